// The six effects of the presentation, built in the order the system builds
// them (background, pupil, post-processing, road, particles, molecule) and
// destroyed in the reverse order, with the GL context current. AddTo hands
// them to the demo in scene order: 0 background, 1 road, 2 molecule, 3 eye
// montage, 4 particles, 5 post-processing.
// Does not: initialise the effects (the demo does) or own the demo.
#pragma once

#include "effects/BackgroundEffect.h"
#include "effects/MoleculeEffect.h"
#include "effects/ParticleEffect.h"
#include "effects/PostProcessEffect.h"
#include "effects/PupilEffect.h"
#include "effects/RoadEffect.h"
#include "script/SceneDescription.h"
#include "show/Demo.h"

struct Presentation {
    BackgroundEffect background;
    PupilEffect pupil;
    PostProcessEffect postProcess;
    RoadEffect road;
    ParticleEffect particles;
    MoleculeEffect molecule;

    // The order of adding gives the scene numbers the script addresses.
    void AddTo(Demo& demo)
    {
        Effect* inSceneOrder[SceneCount] = {};
        inSceneOrder[SceneBackground] = &background;
        inSceneOrder[SceneRoad] = &road;
        inSceneOrder[SceneMolecule] = &molecule;
        inSceneOrder[SceneEyeMontage] = &pupil;
        inSceneOrder[SceneParticles] = &particles;
        inSceneOrder[ScenePostProcess] = &postProcess;
        for (Effect* effect : inSceneOrder)
            demo.AddEffect(effect);
    }
};
