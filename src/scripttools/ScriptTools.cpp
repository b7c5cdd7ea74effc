// Script checking and frame-by-frame tracing, without a window.
#include "scripttools/ScriptTools.h"

#include "script/SceneDescription.h"
#include "script/Script.h"
#include "script/ScriptPath.h"
#include "scripttools/CheckingHost.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The shortest text that reads back to the same double; JSON has no
// infinity, so 1e999 stands for it (it reads back as infinity).
void PrintDouble(std::FILE* out, double value)
{
    // JSON has no NaN either, and null keeps the line parseable.
    if (std::isnan(value)) {
        std::fputs("null", out);
        return;
    }
    if (std::isinf(value)) {
        std::fputs(value > 0 ? "1e999" : "-1e999", out);
        return;
    }
    char text[32];
    // 0.1 already reads back at 15 digits, while 0.1 + 0.2 needs all 17 (0.30000000000000004).
    // Seventeen digits are enough for a finite double, so text is right even when the loop runs
    // out.
    for (int digits = 15; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value)
            break;
    }
    std::fputs(text, out);
}

void PrintJsonString(std::FILE* out, const char* text)
{
    std::fputc('"', out);
    for (const char* c = text; *c; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte == '"' || byte == '\\')
            std::fprintf(out, "\\%c", byte);
        else if (byte < 0x20)
            std::fprintf(out, "\\u%04x", byte);
        else
            std::fputc(byte, out);
    }
    std::fputc('"', out);
}

// The three arrays are keyed by the slot type names, and a value's place in its array is its slot
// number. Flags are written as 0 or 1, not as true or false.
void PrintBlock(std::FILE* out, const EffectParams& block)
{
    std::fprintf(out, "{\"%s\":[", SlotTypeName(ValueDbl));
    for (int i = 0; i < ParamsDblSlots; ++i) {
        if (i)
            std::fputc(',', out);
        PrintDouble(out, block.dbl[i]);
    }
    std::fprintf(out, "],\"%s\":[", SlotTypeName(ValueLng));
    for (int i = 0; i < ParamsLngSlots; ++i)
        std::fprintf(out, i ? ",%d" : "%d", static_cast<int>(block.lng[i]));
    std::fprintf(out, "],\"%s\":[", SlotTypeName(ValueBool));
    for (int i = 0; i < ParamsFlagSlots; ++i)
        std::fprintf(out, i ? ",%d" : "%d", block.flag[i] ? 1 : 0);
    std::fputs("]}", out);
}

} // namespace

namespace {

// Loads the script through a checking host; false when the load failed.
bool LoadChecked(Script& script, CheckingHost& host, const char* path, std::FILE* err)
{
    // The host has to be set before Load, so that it is there for what loading finds.
    script.SetHost(&host);
    if (script.Load(path, nullptr))
        return true;
    // A failed load with no problem counted is taken as a file that did not open. Otherwise the
    // count already explains the failure and no line is added.
    if (host.Problems() == 0)
        // Line 0 stands for the file as a whole.
        std::fprintf(err, "%s:0: Cannot open the script file\n", path);
    return false;
}

} // namespace

std::vector<int> AllScenes()
{
    std::vector<int> scenes;
    for (int scene = 0; scene < SceneCount; ++scene)
        scenes.push_back(scene);
    return scenes;
}

namespace {

int Check(const char* scriptPath, std::FILE* err, bool strict, bool warnings,
          const ProjectFolder& project)
{
    auto script = std::make_unique<Script>();
    CheckingHost host(scriptPath, *script, err, DiskFileProbe(), project);
    // These switches are set before loading, since they govern what is done and reported during
    // it. RunTrace leaves DecodeAssets alone.
    host.DecodeAssets(true);
    host.ReportWarnings(warnings);
    script->ReportWarnings(warnings);
    if (!LoadChecked(*script, host, scriptPath, err))
        return 1;
    if (warnings)
        script->WarnOfUnreachedEvents();
    host.CheckSceneNeeds();
    // Problems are counted again because a script can load and still have some. With no problems
    // and two warnings the result is 1 when strict and 0 when not.
    if (host.Problems() > 0 || (strict && host.Warnings() > 0))
        return 1;
    return 0;
}

} // namespace

int RunCheck(const char* scriptPath, std::FILE* err, bool strict, const ProjectFolder& project)
{
    return Check(scriptPath, err, strict, true, project);
}

int RunCheckProblems(const char* scriptPath, std::FILE* err, const ProjectFolder& project)
{
    return Check(scriptPath, err, false, false, project);
}

int RunTrace(const TraceRequest& request, std::FILE* out, std::FILE* err)
{
    auto script = std::make_unique<Script>();
    CheckingHost host(request.scriptPath.c_str(), *script, err, DiskFileProbe(), request.project);
    if (!LoadChecked(*script, host, request.scriptPath.c_str(), err))
        return 1;
    std::vector<int> scenes = request.scenes;
    std::sort(scenes.begin(), scenes.end());
    // unique drops only equal neighbours, hence the sort. Scenes 3, 1, 3 become 1, 3; a repeat
    // would put the same key twice in the blocks object.
    scenes.erase(std::unique(scenes.begin(), scenes.end()), scenes.end());

    script->Start();
    // With no frame limit, only the script finishing ends the loop. A limit of 0 frames prints no
    // line.
    for (unsigned long frame = 1;; ++frame) {
        if (request.frameLimit && frame > request.frames)
            break;
        // With steps 16 and 20, frame 1 takes 16, and frame 2 and all later ones take 20. dt must
        // hold at least one entry, or size() - 1 wraps round.
        const size_t step = frame - 1 < request.dt.size() ? frame - 1 : request.dt.size() - 1;
        const unsigned dt = request.dt[step];
        script->Advance(dt);
        // Read after Advance and acted on only after printing, so the frame on which the script
        // finishes still gets its line, with finished true.
        const bool finished = script->IsFinished();
        std::fprintf(out, "{\"frame\":%lu,\"dt\":%u,\"now\":%u,\"title\":", frame, dt,
                     script->Now());
        PrintJsonString(out, host.Title());
        std::fprintf(out, ",\"sync\":%s,\"finished\":%s,\"blocks\":{",
                     script->LastFrameSynced() ? "true" : "false", finished ? "true" : "false");
        for (size_t i = 0; i < scenes.size(); ++i) {
            std::fprintf(out, i ? ",\"%d\":" : "\"%d\":", scenes[i]);
            PrintBlock(out, *script->Params(scenes[i]));
        }
        std::fputs("}}\n", out);
        if (finished)
            break;
    }
    std::fflush(out);
    return 0;
}
