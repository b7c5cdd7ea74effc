// A scripted application and message source for run-loop tests: each pass
// of the loop takes the messages queued for it, and the application records
// every call into one journal.
#pragma once

#include "show/RunLoop.h"

#include <deque>
#include <string>
#include <vector>

class FakeHost final : public LoopHost {
public:
    // Messages delivered at the pump of pass n (0-based); later passes see
    // an empty queue unless given one.
    std::vector<std::vector<Message>> passes;
    std::vector<std::string>* journal = nullptr;

    bool TakeMessage(Message& message) override
    {
        if (queue.empty()) {
            if (!pumping) { // the first take of a pump loads that pass's messages
                pumping = true;
                if (pass < passes.size())
                    queue.assign(passes[pass].begin(), passes[pass].end());
                ++pass;
            }
            if (queue.empty()) {
                pumping = false;
                return false;
            }
        }
        message = queue.front();
        queue.pop_front();
        if (journal)
            journal->push_back("msg" + std::to_string(message.kind));
        return true;
    }
    void PostQuit() override
    {
        Message quit;
        quit.kind = MessageQuit;
        queue.push_back(quit);
    }
    void Present() override
    {
        if (journal)
            journal->push_back("present");
    }

private:
    std::deque<Message> queue;
    size_t pass = 0;
    bool pumping = false;
};

class FakeApp final : public Application {
public:
    int initResult = 0;
    std::vector<int> frameResults; // one per frame; FrameContinue after the list
    int shutdownResult = 0;
    std::vector<std::string>* journal = nullptr;

    int Init() override
    {
        journal->push_back("init");
        return initResult;
    }
    int Frame() override
    {
        journal->push_back("frame");
        return frames < frameResults.size() ? frameResults[frames++] : FrameContinue;
    }
    int Shutdown() override
    {
        journal->push_back("shutdown");
        return shutdownResult;
    }

private:
    size_t frames = 0;
};

inline Message MakeMessage(MessageKind kind, unsigned wParam = 0)
{
    Message message;
    message.kind = kind;
    message.wParam = wParam;
    return message;
}

inline Message SizeMessage(int width, int height)
{
    Message message;
    message.kind = MessageSize;
    message.width = width;
    message.height = height;
    return message;
}
