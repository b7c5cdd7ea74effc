// One visual layer. The demo hands it the texture registry before Init,
// overwrites params before every Update, and calls Render while bool.0 of
// the timeline's block is set. Init returns 1 when a texture it needs is
// not registered.
// The seam every effect follows: its pictures sit in a table in the order of
// its scene's handles (script/SceneDescription.h), looked up in Init and
// again whenever the script is read again; what Update changes lives in plain
// fields, so Update runs in a unit test without GL or files; Render is the
// only operation that issues GL calls.
// Does not: own its textures (the registry does) or choose when it runs.
#pragma once

#include <string>

#include "effects/Random.h"
#include "gl/GLState.h"
#include "script/EffectParams.h"

#include <cassert>

class TextureManager;

class Effect {
public:
    virtual int Init() = 0;
    virtual int Shutdown() = 0;
    virtual void Render() = 0;
    virtual int Update(unsigned dt) = 0;
    // A frame that is not drawn (fast-forward): what Render would change
    // besides the picture, which is the random numbers it would draw.
    virtual void RenderSkipped() {}
    // Puts what Update changes back to what Init left (for jumping about
    // the timeline: a jump is a restart and a fast-forward). Each Init ends
    // by calling it, so a start and a jump share one rule.
    virtual void Restart() {}
    // Fills the picture table from the registry by the scene's handles
    // (LookUpSceneHandles); 1 when one is not registered. Init calls it; so
    // does the demo after a reload, as a handle may name a new file.
    virtual int LookUpPictures() { return 0; }
    // A file the scene reads by a fixed path (path as opened) was saved:
    // read it again. True when this scene reads it and read it well; when it
    // could not, what went wrong is added to problems (FILE:LINE: MESSAGE
    // lines) and the scene keeps what it had.
    virtual bool ReloadFile(const char* path, std::string& problems)
    {
        (void)path, (void)problems;
        return false;
    }

    TextureManager* textures = nullptr;
    alignas(8) EffectParams params{};
    GLState gl; // sets the GL defaults when built while a GL context is current
    // The run's one generator, which every effect draws from in turn.
    RandomGenerator* random = nullptr;

protected:
    ~Effect() = default;
    int Rand()
    {
        assert(random && "Effect::random is null: Demo::AddEffect hands the run's generator to "
                         "each effect; a test sets it itself");
        return random->Next();
    }
};
