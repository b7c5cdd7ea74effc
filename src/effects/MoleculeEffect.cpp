// The tumbling molecule.
#include "effects/MoleculeEffect.h"

#include "effects/Random.h"
#include "effects/TextureLookup.h"
#include "textures/Texture.h"
#include "textures/TextureManager.h"

#include <cstdio>
#include <epoxy/gl.h>

namespace {

constexpr int ReseedFlag = 2;
constexpr int NormalsFlag = 1;

} // namespace

bool MoleculeEffect::ReadModel()
{
    const char* const modelPath = DescribeScene(SceneMolecule).files[ModelFile];
    model.Load(modelPath, textures);
    model.UploadBuffers();
    if (model.objectCount == 0) // drawn as nothing; the user should know why
        std::fprintf(stderr, "%s: no model could be read from it\n",
                     textures->Project().In(modelPath).c_str());
    else if (const std::string partial = model.PartialReadText(); !partial.empty())
        // Drawn as far as it could be read.
        std::fprintf(stderr, "%s: %s\n", textures->Project().In(modelPath).c_str(),
                     partial.c_str());
    return model.objectCount > 0;
}

bool MoleculeEffect::ReloadFile(const char* path, std::string& problems)
{
    if (textures->Project().In(DescribeScene(SceneMolecule).files[ModelFile]) != path)
        return false;
    // A save that gives no model keeps the one drawn: read it aside first.
    Model3DS trial;
    trial.Load(path, nullptr);
    if (trial.objectCount == 0) {
        const std::string said =
            std::string(path) + ": no model could be read from it; the last one stays\n";
        std::fputs(said.c_str(), stderr);
        problems += said;
        return false;
    }
    model.Clear();
    const bool read = ReadModel();
    model.useMaterials = 0;
    return read && LookUpPictures() == 0;
}

int MoleculeEffect::Init()
{
    // The model's materials are registered first; a missing model stops nothing.
    ReadModel();
    model.useNormals = true;
    Restart();
    model.useMaterials = 0; // the metal bound before drawing stays on the whole model
    return LookUpPictures();
}

int MoleculeEffect::LookUpPictures()
{
    // The model's own textures may have been given anew under their names too.
    model.LookUpTextures();
    return LookUpSceneHandles(textures, SceneMolecule, pictures);
}

int MoleculeEffect::Update(unsigned dt)
{
    if (params.flag[ParamsSyncFlag] || params.flag[ReseedFlag]) {
        model.rotation[0] = static_cast<float>(Rand());
        model.rotation[1] = static_cast<float>(Rand());
        model.rotation[2] = static_cast<float>(Rand());
        // The remainder of a negative number is not positive: -11 to 0.
        model.position[2] = static_cast<float>((-Rand()) % 12);
    }
    model.showNormals = params.flag[NormalsFlag] != 0;
    model.rotation[0] = static_cast<float>(model.rotation[0] + dt * 0.01);
    model.rotation[1] = static_cast<float>(model.rotation[1] + dt * 0.011);
    model.rotation[2] = static_cast<float>(model.rotation[2] + dt * 0.012);
    model.position[2] = static_cast<float>(model.position[2] - dt * 0.001);
    return 0;
}

void MoleculeEffect::Render()
{
    gl.PushMatrix();
    gl.DisableBlend();
    gl.Perspective();
    gl.SphereMap(true);
    pictures[MoleculeMetal]->Bind();
    glColor4f(0.75f, 0.75f, 0.75f, 1.0f);
    gl.Sending("model", pictures[MoleculeMetal]);
    model.Render();
    gl.Sent();
    gl.SphereMap(false);
    gl.PopMatrix();
}

void MoleculeEffect::Restart()
{
    for (float& angle : model.rotation)
        angle = 0.0f;
    model.position[2] = 0.0f;
    model.showNormals = false;
}
