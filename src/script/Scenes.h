// The scenes of the presentation, by the numbers scripts address them with
// ("scene.N"): the effects' places in the demo's list. A script may address
// any of its MaxScenes blocks; only these six are drawn.
// Does not: build the effects (the show does) or check a script's numbers.
#pragma once

enum SceneNumber {
    SceneBackground = 0,
    SceneRoad = 1,
    SceneMolecule = 2,
    SceneEyeMontage = 3,
    SceneParticles = 4,
    ScenePostProcess = 5,
    SceneCount = 6,
};

// The short name of a scene for tools ("road"), or null past the six.
inline const char* SceneName(int scene)
{
    static const char* const names[SceneCount] = {"background",  "road",      "molecule",
                                                  "eye montage", "particles", "post-processing"};
    return scene >= 0 && scene < SceneCount ? names[scene] : nullptr;
}
