// Scene 2: the molecule model in perspective, chrome-like: the picture
// "metal" wrapped over it by sphere mapping. It tumbles about all three axes
// and drifts away from the viewer; on every sync pulse (bool.10), or in every
// frame while bool.2 is set, it jumps to a new random orientation and
// distance. bool.1 shows the model's vertex normals.
// Does not: own the metal picture. Reads the model again when its file is
// saved (ReloadFile), keeping where it is and how it turns.
#pragma once

#include "effects/Effect.h"
#include "model/Model3DS.h"
#include "script/SceneDescription.h"

class Texture;

class MoleculeEffect : public Effect {
public:
    virtual ~MoleculeEffect() = default;
    int Init() override;
    int Shutdown() override { return 0; }
    void Render() override;
    int Update(unsigned dt) override;
    void Restart() override;
    bool ReloadFile(const char* path, std::string& problems) override;
    int LookUpPictures() override;

    Model3DS model; // its rotation, position z and showNormals are this effect's state
    Texture* pictures[MoleculeHandleCount] = {}; // by MoleculeHandle

private:
    // Reads the model's file into model, saying on stderr what went wrong;
    // false when nothing could be read.
    bool ReadModel();
};
