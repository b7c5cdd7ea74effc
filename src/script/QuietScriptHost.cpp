// The host of a script that was given none: it does nothing at all.
#include "script/ScriptHost.h"

namespace {

class QuietHost final : public ScriptHost {
public:
    void LineError(const char*, int, const char*) override {}
    void LoadImage(TextureManager*, const char*, const char*, const LinePlace&) override {}
    void LoadMusic(const char*, const LinePlace&) override {}
    void SeekMusic(unsigned) override {}
    void SetTitle(const char*) override {}
};

} // namespace

ScriptHost& QuietScriptHost()
{
    static QuietHost host;
    return host;
}
