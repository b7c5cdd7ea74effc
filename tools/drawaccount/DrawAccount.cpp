// The draw account: plays a project off-screen at a fixed step, as
// `demo --headless --fixed-step MS --frames-to` does, and measures every draw
// each scene makes through its GLState: the pixels it covers (an occlusion
// query; a clear or a copy counts its rectangle) and the pixels whose colour
// it changes (the frame read back before and after it, RGB). It writes one
// line a draw (draws.tsv) and one a frame (frames.tsv) into a folder, and
// prints a summary by scene, kind of draw and picture.
// Draws for which GLState::LeavesUnchanged holds are drawn and measured
// (leaving out is turned off) unless --leave-out is given; one of them that
// changes a pixel is a fault of that rule, and the tool exits with status 1.
// Does not: time anything (reading each draw back costs far more than it).
#include "display/PlatformWindow.h"
#include "gl/GLState.h"
#include "gl/GLWindow.h"
#include "script/SceneDescription.h"
#include "show/Demo.h"
#include "show/Presentation.h"
#include "show/RunContext.h"
#include "textures/Texture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <epoxy/gl.h>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Plays the demo off-screen and brackets each draw with a measurement. main gives every scene's
// GLState a SceneProbe, then steps the demo until it finishes. The probes add their scene number
// and pass each call on to one shared Account, which writes the line for the draw and adds it to
// the totals of its scene, kind and picture. The calls have to come in order: StartFrame, then
// Before and After in pairs around the draws, EndFrame, and Summary once at the end. Within a
// frame, the pixels read after one draw serve as the pixels before the next.
const char* const Usage =
    "Usage: draw_account [--step MS] [--start TIME] [--end TIME] [--out DIR] [--leave-out]\n"
    "                    [PROJECT]\n"
    "Plays PROJECT (default: the current folder) off-screen at a fixed step (default 50 ms)\n"
    "and measures every draw: the pixels it covers and the pixels it changes. Writes\n"
    "DIR/draws.tsv and DIR/frames.tsv (default DIR: draw-account) and prints a summary.\n"
    "--leave-out leaves out the draws that change nothing, as a run does; without it they\n"
    "are drawn and measured, and one that changes a pixel makes the status 1.\n";

// One row of the summary. draws counts only draws that were made: one left out adds to leftOut and
// ruled alone, so ruled - leftOut is how many were drawn although the rule held.
struct Group {
    long draws = 0;
    long unchanging = 0; // changed no pixel
    long ruled = 0;      // LeavesUnchanged held
    long ruleBroken = 0; // it held, yet a pixel changed
    long leftOut = 0;
    long offScreen = 0; // covered no pixel
    long sliver = 0;    // changed some, but under 1% of what it covered
    double covered = 0;
    double coveredUnchanging = 0;
    double changed = 0;
};

using GroupKey = std::tuple<int, std::string, std::string>; // scene, kind, picture

class Account {
public:
    // Needs a current GL context for the query. The buffers are sized here once, so the window has
    // to keep its size while the account is in use.
    Account(GLWindow& window, FILE* draws) : window(window), drawsFile(draws)
    {
        glGenQueries(1, &query);
        // Three bytes a pixel: 640 x 480 takes 921600. The cast comes first so that the whole
        // product is worked out in size_t.
        const size_t size = static_cast<size_t>(window.width) * window.height * 3;
        before.resize(size);
        after.resize(size);
    }

    // The key is the texture's address, so the texture must stay where it is during the run.
    // Naming it again replaces the name: a picture reached by two handles shows the later one.
    void Name(const Texture* texture, const std::string& name) { names[texture] = name; }

    void StartFrame(unsigned long number, unsigned ms)
    {
        frame = number;
        at = ms;
        // The kept pixels are the end of the previous frame, and the buffer need not hold them any
        // more, so the first draw has to read afresh.
        haveBefore = false;
        frameDraws = frameUnchanging = 0;
        frameCovered = frameCoveredUnchanging = frameChanged = 0;
    }

    void EndFrame(FILE* frames)
    {
        std::fprintf(frames, "%lu\t%u\t%ld\t%ld\t%.0f\t%.0f\t%.0f\n", frame, at, frameDraws,
                     frameUnchanging, frameCovered, frameCoveredUnchanging, frameChanged);
    }

    // Opens the measurement that After closes. Only one draw can be open at a time: current,
    // currentRuled and the query hold a single draw, and GL allows one active query of this
    // target.
    void Before(int scene, const char* kind, const Texture* texture, bool ruled)
    {
        current = {scene, kind, NameOf(texture)};
        currentRuled = ruled;
        // Only a frame's first draw reads here, so five draws cost six reads instead of ten.
        // Whatever alters the frame between two measured draws is therefore counted to the later
        // one.
        if (!haveBefore)
            Read(before);
        glBeginQuery(GL_SAMPLES_PASSED, query);
    }

    // Closes the draw opened by Before: works out its cover, compares the frame with the one kept,
    // and files the result under the group, the frame and the rule.
    void After()
    {
        glEndQuery(GL_SAMPLES_PASSED);
        GLuint samples = 0;
        // Asking for GL_QUERY_RESULT waits until GL has finished the draw, so the count is final.
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
        const std::string& kind = std::get<1>(current);
        double covered = samples;
        // Clears and copies rasterise nothing, so the query gives 0 for them and their area is put
        // in by hand. A depth clear touches no colour, so it ends up among the draws that changed
        // nothing, with the whole window as its cover.
        const bool clear = kind == "Clear" || kind == "ClearDepth";
        if (clear)
            covered = static_cast<double>(window.width) * window.height;
        else if (kind == "CopyToTexture")
            covered = static_cast<double>(window.Scaled(512)) * window.Scaled(512);
        Read(after);
        long changed = 0;
        // A pixel counts once, however many of its three channels differ.
        for (size_t i = 0; i < after.size(); i += 3)
            if (after[i] != before[i] || after[i + 1] != before[i + 1] ||
                after[i + 2] != before[i + 2])
                ++changed;
        // This draw's result becomes the next draw's starting point without copying; the old
        // pixels left in after are overwritten by the next Read.
        before.swap(after);
        haveBefore = true;

        Group& group = groups[current];
        ++group.draws;
        group.covered += covered;
        group.changed += static_cast<double>(changed);
        if (changed == 0) {
            ++group.unchanging;
            group.coveredUnchanging += covered;
            ++frameUnchanging;
            frameCoveredUnchanging += covered;
        } else if (static_cast<double>(changed) < covered * 0.01) {
            // Of 10000 covered pixels, 99 changed make a sliver and 100 do not. A draw that
            // changed none was taken by the branch above.
            ++group.sliver;
        }
        // No sample passed: besides lying outside the view, a draw can get here by failing the
        // depth test everywhere.
        if (covered == 0 && !clear && kind != "CopyToTexture")
            ++group.offScreen;
        if (currentRuled) {
            ++group.ruled;
            if (changed != 0) {
                ++group.ruleBroken;
                // This total over all groups is what RuleBroken returns, and it decides the exit
                // status.
                ++ruleBroken;
            }
        }
        ++frameDraws;
        frameCovered += covered;
        frameChanged += static_cast<double>(changed);
        // The order of the columns has to match the heading main writes to draws.tsv; the one in
        // EndFrame likewise for frames.tsv.
        std::fprintf(drawsFile, "%lu\t%u\t%d\t%s\t%s\t%d\t%.0f\t%ld\n", frame, at,
                     std::get<0>(current), kind.c_str(), std::get<2>(current).c_str(),
                     currentRuled ? 1 : 0, covered, changed);
    }

    // Stands alone, without Before or After, because nothing is drawn. The frame's totals stay as
    // they are, so frames.tsv counts only draws that were made.
    void LeftOut(int scene, const char* kind, const Texture* texture)
    {
        Group& group = groups[{scene, kind, NameOf(texture)}];
        ++group.leftOut;
        ++group.ruled;
        // The covered column holds the words "left out" here instead of a number, which a reader
        // of the table has to allow for.
        std::fprintf(drawsFile, "%lu\t%u\t%d\t%s\t%s\t1\tleft out\t0\n", frame, at, scene, kind,
                     NameOf(texture).c_str());
    }

    // Counts a setting as a repeat when both factors equal the last ones set. That last pair
    // carries over between scenes and frames, so a scene can repeat what another one set.
    void BlendSet(int scene, unsigned source, unsigned destination)
    {
        ++blendSets[scene];
        if (blendKnown && source == blendSource && destination == blendDestination)
            ++blendRepeats[scene];
        blendKnown = true;
        blendSource = source;
        blendDestination = destination;
    }

    void Summary(unsigned long frames) const
    {
        std::printf("frames: %lu\n\n", frames);
        std::printf("| scene | draw | picture | draws | changed nothing | of them by the rule "
                    "| left out | off screen | changed <1%% of cover | covered (Mpx) | covered by "
                    "draws that changed nothing (Mpx) |\n");
        std::printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
        Group total;
        // The map is ordered by its key, so rows come out by scene, then kind, then picture.
        for (const auto& [key, group] : groups) {
            std::printf("| %d %s | %s | %s | %ld | %ld | %ld | %ld | %ld | %ld | %.1f | %.1f |\n",
                        std::get<0>(key), SceneName(std::get<0>(key)), std::get<1>(key).c_str(),
                        std::get<2>(key).c_str(), group.draws, group.unchanging,
                        group.ruled - group.leftOut, group.leftOut, group.offScreen, group.sliver,
                        group.covered / 1e6, group.coveredUnchanging / 1e6);
            total.draws += group.draws;
            total.unchanging += group.unchanging;
            // Left-out draws are taken off here as in the rows, so the column counts only draws
            // that were made.
            total.ruled += group.ruled - group.leftOut;
            total.leftOut += group.leftOut;
            total.offScreen += group.offScreen;
            total.sliver += group.sliver;
            total.covered += group.covered;
            total.coveredUnchanging += group.coveredUnchanging;
        }
        std::printf("| all | | | %ld | %ld | %ld | %ld | %ld | %ld | %.1f | %.1f |\n\n",
                    total.draws, total.unchanging, total.ruled, total.leftOut, total.offScreen,
                    total.sliver, total.covered / 1e6, total.coveredUnchanging / 1e6);
        std::printf("blending set, by scene (of which to the blending already in force):");
        for (const auto& [scene, count] : blendSets) {
            // A scene that never repeated a setting has no entry here, and operator[] could not be
            // used in a const method.
            const auto repeats = blendRepeats.find(scene);
            std::printf(" %d: %ld (%ld)", scene, count,
                        repeats == blendRepeats.end() ? 0L : repeats->second);
        }
        std::printf("\ndraws that changed a pixel where the rule said none: %ld\n", ruleBroken);
    }

    long RuleBroken() const { return ruleBroken; }

private:
    // "-" stands for a draw without a texture, "(own)" for a texture that was never given to Name.
    std::string NameOf(const Texture* texture) const
    {
        if (!texture)
            return "-";
        const auto found = names.find(texture);
        return found == names.end() ? "(own)" : found->second;
    }

    void Read(std::vector<unsigned char>& pixels)
    {
        // Rows must be packed tightly to fit the buffer. At a width of 853 a row is 2559 bytes;
        // the default alignment of 4 would pad it to 2560 and write past the end. The default is
        // put back afterwards.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, window.width, window.height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
    }

    GLWindow& window;
    // Not owned: main opens it and closes it after the account is gone.
    FILE* drawsFile;
    GLuint query = 0;
    std::vector<unsigned char> before;
    std::vector<unsigned char> after;
    bool haveBefore = false;
    std::map<const Texture*, std::string> names;
    std::map<GroupKey, Group> groups;
    GroupKey current;
    bool currentRuled = false;
    unsigned long frame = 0;
    unsigned at = 0;
    long frameDraws = 0;
    long frameUnchanging = 0;
    double frameCovered = 0;
    double frameCoveredUnchanging = 0;
    double frameChanged = 0;
    long ruleBroken = 0;
    std::map<int, long> blendSets;
    std::map<int, long> blendRepeats;
    bool blendKnown = false;
    unsigned blendSource = 0;
    unsigned blendDestination = 0;
};

// One scene's probe: its draws go to the account under its number.
class SceneProbe final : public DrawProbe {
public:
    SceneProbe(Account& account, int scene) : account(account), scene(scene) {}
    void BeforeDraw(const char* kind, const Texture* texture, bool unchanged) override
    {
        account.Before(scene, kind, texture, unchanged);
    }
    void AfterDraw() override { account.After(); }
    void LeftOut(const char* kind, const Texture* texture) override
    {
        account.LeftOut(scene, kind, texture);
    }
    void BlendSet(unsigned source, unsigned destination) override
    {
        account.BlendSet(scene, source, destination);
    }

private:
    Account& account;
    int scene;
};

} // namespace

// Returns 2 for a command line it cannot use, 1 when the setup fails or the rule was broken, and 0
// otherwise.
int main(int argc, char** argv)
{
    unsigned step = 50;
    std::string start;
    std::string end;
    std::string out = "draw-account";
    std::string project = ".";
    bool leaveOut = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that lacks its value matches no branch that needs one and falls through to the
        // "cannot use" message.
        const bool hasValue = i + 1 < argc;
        if (arg == "--step" && hasValue) {
            step = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--start" && hasValue) {
            start = argv[++i];
        } else if (arg == "--end" && hasValue) {
            end = argv[++i];
        } else if (arg == "--out" && hasValue) {
            out = argv[++i];
        } else if (arg == "--leave-out") {
            leaveOut = true;
        } else if (arg == "--help") {
            std::fputs(Usage, stdout);
            return 0;
        } else if (arg[0] != '-') {
            project = arg;
        } else {
            std::fprintf(stderr, "draw_account: cannot use %s\n%s", arg.c_str(), Usage);
            return 2;
        }
    }
    // Also catches a value that is not a number, since strtoul gives 0 for it.
    if (step == 0) {
        std::fprintf(stderr, "draw_account: --step takes 1 ms or more\n");
        return 2;
    }
    if (std::system(("mkdir -p '" + out + "'").c_str()) != 0) {
        std::fprintf(stderr, "draw_account: cannot make the folder %s\n", out.c_str());
        return 1;
    }
    FILE* draws = std::fopen((out + "/draws.tsv").c_str(), "w");
    FILE* frames = std::fopen((out + "/frames.tsv").c_str(), "w");
    if (!draws || !frames) {
        std::fprintf(stderr, "draw_account: cannot write into %s\n", out.c_str());
        return 1;
    }
    std::fputs("frame\tms\tscene\tkind\tpicture\tby_rule\tcovered\tchanged\n", draws);
    std::fputs("frame\tms\tdraws\tchanged_nothing\tcovered\tcovered_by_those\tchanged\n", frames);

    RunContext context;
    context.project = ProjectFolder(project);
    PlatformUseHeadless();
    context.boxes.SetBatchMode(true);
    context.clock.SetFixedStep(step);
    WindowSettings settings;
    settings.vsync = false;
    if (!context.window.Create(settings)) {
        std::fprintf(stderr, "draw_account: no off-screen GL context: %s\n", PlatformLastError());
        return 1;
    }
    // Declared outside the block below because the account is destroyed at the block's end, before
    // the files it writes to are closed.
    long broken = 0;
    {
        Demo demo(context, nullptr, DefaultScriptPath);
        Presentation effects;
        effects.AddTo(demo);
        demo.ShowLoading(false);
        demo.SetSchedule(FrameSchedule::FixedStep(step));
        demo.SetBounds(start, end);
        if (demo.Init() != 0)
            return 1;
        Account account(context.window, draws);
        // Textures are looked up only after Init has succeeded; a handle that yields none is
        // skipped.
        for (int scene = 0; scene < SceneCount; ++scene)
            for (const char* handle : DescribeScene(scene).handles)
                if (const Texture* texture = demo.Textures().Get(handle))
                    account.Name(texture, handle);
        account.Name(&effects.postProcess.screenTexture, "(the frame's copy)");
        std::vector<SceneProbe> probes;
        // The GLStates keep pointers to the probes, so the vector must not reallocate while it is
        // filled.
        probes.reserve(SceneCount);
        // The position is the scene number under which an effect's draws are reported, so this
        // order must follow the scenes' numbering.
        Effect* const inSceneOrder[SceneCount] = {&effects.background, &effects.road,
                                                  &effects.molecule,   &effects.pupil,
                                                  &effects.particles,  &effects.postProcess};
        for (int scene = 0; scene < SceneCount; ++scene) {
            probes.emplace_back(account, scene);
            inSceneOrder[scene]->gl.probe = &probes.back();
            inSceneOrder[scene]->gl.leaveOutUnchanged = leaveOut;
        }
        unsigned long frame = 0;
        do {
            ++frame;
            // Called before the step, so the time is given as the one the step leads to: at 100 ms
            // with a step of 50 the frame is labelled 150.
            account.StartFrame(frame, demo.Timeline().Now() + step);
            demo.Step(step, Demo::StepDraw);
            account.EndFrame(frames);
            if (frame % 500 == 0)
                std::fprintf(stderr, "draw_account: frame %lu, %u ms\n", frame,
                             demo.Timeline().Now());
        } while (!demo.Finished());
        account.Summary(frame);
        broken = account.RuleBroken();
        demo.Shutdown();
    }
    std::fclose(draws);
    std::fclose(frames);
    return broken == 0 ? 0 : 1;
}
