// A script with a host that records instead of showing or loading.
#pragma once

#include "script/Script.h"
#include "script/ScriptHost.h"

#include <memory>
#include <string>
#include <vector>

// Strings arrive as const char* and are copied, so tests can read them after the load has
// returned.
struct RecordingHost final : ScriptHost {
    struct Error {
        std::string message;
        int line;
        std::string text;
    };
    std::vector<Error> errors;
    std::vector<std::pair<std::string, std::string>> images; // handle, path
    std::vector<std::string> music;
    std::vector<unsigned> seeks;
    std::vector<std::string> titles;
    // Images and music share this list, so it shows the order in which their lines were met.
    std::vector<std::pair<int, std::string>> assetLines; // each asset's line: number, text

    void LineError(const char* message, int lineNumber, const char* line) override
    {
        errors.push_back({message, lineNumber, line});
    }
    void LoadImage(TextureManager*, const char* handle, const char* path,
                   const LinePlace& place) override
    {
        images.emplace_back(handle, path);
        assetLines.emplace_back(place.number, place.text);
    }
    void LoadMusic(const char* path, const LinePlace& place) override
    {
        music.emplace_back(path);
        assetLines.emplace_back(place.number, place.text);
    }
    void SeekMusic(unsigned ms) override { seeks.push_back(ms); }
    void SetTitle(const char* text) override { titles.emplace_back(text); }
};

// The Script is large (1000 events); it lives on the heap.
struct ScriptUnderTest {
    // Declared before script so that it is destroyed after it: the script keeps a pointer to it.
    RecordingHost host;
    std::unique_ptr<Script> script = std::make_unique<Script>();

    ScriptUnderTest() { script->SetHost(&host); }
    // s.Load takes script text, while s->Load goes through operator-> to Script and takes a path.
    bool Load(const std::string& text) { return script->LoadText(text, nullptr); }
    Script* operator->() { return script.get(); }
    // The pointer from Params is used unchecked, so scene has to be one the script has a block
    // for.
    const EffectParams& Block(int scene) const { return *script->Params(scene); }
};
