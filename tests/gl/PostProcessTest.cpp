// The post-processing pass and its program wrapper on real GL: the six
// programs compile, the invert program inverts, the invert toggle takes
// turns over two sync pulses, the wave program's phase stays 0, and a
// program that failed to load leaves the one bound before it in use.
#include "GLHelpers.h"
#include "gltextures/GLTextureFactory.h"
#include "helpers/TestContext.h"

#include "effects/MoleculeEffect.h"
#include "effects/PostProcessEffect.h"
#include "gl/CgShader.h"
#include "gl/GLWindow.h"
#include "script/SceneDescription.h"
#include "textures/TextureManager.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

class PostProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string black = WriteTwoColourPng("black.png", 4, 4, {0, 0, 0}, {0, 0, 0});
        registry.LoadTexture("noise", black.c_str()); // no grain: pixels stay exact
        pass = std::make_unique<PostProcessEffect>();
        pass->random = &TestContext().random;
        pass->textures = &registry;
        pass->gl.window = &TestContext().window;
        ASSERT_EQ(pass->Init(), 0);
        pass->params.flag[0] = 1;
    }

    // A frame of one colour, run through the pass; the pixel in the middle.
    Rgb Pass(float r, float g, float b)
    {
        glViewport(0, 0, TestContext().window.width, TestContext().window.height);
        glLoadIdentity();
        glClearColor(r, g, b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        pass->Update(16);
        pass->Render();
        return ReadPixel(400, 300);
    }

    float Uniform(int program)
    {
        GLint location = glGetUniformLocation(pass->phaseParams[program].program, "phase");
        float value = -1.0f;
        glGetUniformfv(pass->phaseParams[program].program, location, &value);
        return value;
    }

    TextureManager registry{MakeGLTextureFactory(TestContext().ShowErrors())};
    std::unique_ptr<PostProcessEffect> pass;
};

void ExpectNear(Rgb seen, Rgb expected, int tolerance, const char* what)
{
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(seen[c], expected[c], tolerance) << what << " channel " << c;
}

TEST_F(PostProcessTest, AllSixProgramsCompile)
{
    for (int k = 0; k < PostProcessEffect::ProgramCount; ++k)
        EXPECT_EQ(pass->programIndex[k], k) << DescribeScene(ScenePostProcess).files[k];
    EXPECT_EQ(pass->shader.numPrograms, 6);
    EXPECT_NE(pass->phaseParams[2].location, -1); // the wave uses its phase
}

// A program saved while it plays is compiled again: a broken save keeps the
// one that drew, its error at its line; the mended one takes its place.
// A project of a test's own holding a copy of one of the presentation's
// folders, and a registry that reads from it; gone with it.
struct ScratchProject {
    ScratchProject(const char* name, const char* folder)
        : root(std::filesystem::path(::testing::TempDir()) / name)
    {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "data");
        std::filesystem::copy(folder, root / folder);
    }
    ~ScratchProject() { std::filesystem::remove_all(root); }
    std::string In(const char* path) const { return (root / path).string(); }
    // An effect drawing in the test window from this project.
    template <class SomeEffect> void Hold(SomeEffect& effect)
    {
        Attach(effect).textures = &registry;
        effect.gl.window = &TestContext().window;
    }

    const std::filesystem::path root;
    TextureManager registry{MakeGLTextureFactory(TestContext().ShowErrors()),
                            ProjectFolder(root.string())};
};

TEST(PostProcessReload, ABrokenSaveKeepsTheLastGoodProgram)
{
    ScratchProject project("reloaded", "data/cg");
    const std::string black = WriteTwoColourPng("black.png", 4, 4, {0, 0, 0}, {0, 0, 0});
    project.registry.LoadTexture("noise", black.c_str());
    PostProcessEffect pass;
    project.Hold(pass);
    ASSERT_EQ(pass.Init(), 0);
    const int wave = PostProcessEffect::StillWaveProgram;
    const unsigned before = pass.phaseParams[wave].program;
    ASSERT_NE(before, 0u);
    const std::string path = project.In("data/cg/frag_wave.cg");
    std::string good;
    {
        std::ifstream in(path);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::ofstream(path, std::ios::trunc) << "void main() { gl_FragColor = nonsense; }\n";
    std::string problems;
    EXPECT_FALSE(pass.ReloadFile(path.c_str(), problems));
    EXPECT_EQ(problems.rfind(path + ":1: error: ", 0), 0u) << problems;
    EXPECT_EQ(pass.phaseParams[wave].program, before);
    EXPECT_TRUE(glIsProgram(before));
    EXPECT_FALSE(pass.ReloadFile(project.In("data/cg/other.cg").c_str(), problems));

    std::ofstream(path, std::ios::trunc) << good;
    EXPECT_TRUE(pass.ReloadFile(path.c_str(), problems));
    EXPECT_NE(pass.phaseParams[wave].program, before);
    EXPECT_NE(pass.phaseParams[wave].location, -1);
    EXPECT_FALSE(glIsProgram(before)); // the one it replaced is gone
    pass.Shutdown();
}

// The model saved while it plays is read again, where it was and turning as
// it did; a save that gives no model keeps the one drawn.
TEST(MoleculeReload, TheModelIsReadAgainAndABrokenSaveKeepsTheLast)
{
    ScratchProject project("remodelled", "data/3ds");
    project.registry.LoadTexture(
        "metal", WriteTwoColourPng("metal.png", 4, 4, {9, 9, 9}, {9, 9, 9}).c_str());
    MoleculeEffect molecule;
    project.Hold(molecule);
    ASSERT_EQ(molecule.Init(), 0);
    ASSERT_GT(molecule.model.objectCount, 1);
    molecule.Update(500);
    const float turned = molecule.model.rotation[1];
    const std::string path = project.In("data/3ds/molecyle.3ds");

    std::filesystem::copy_file("tests/fuzz/corpus/model3ds/triangle.3ds", path,
                               std::filesystem::copy_options::overwrite_existing);
    std::string problems;
    EXPECT_TRUE(molecule.ReloadFile(path.c_str(), problems));
    EXPECT_EQ(problems, "");
    EXPECT_EQ(molecule.model.objectCount, 1);
    EXPECT_EQ(molecule.model.rotation[1], turned);
    EXPECT_EQ(molecule.pictures[MoleculeMetal], project.registry.Get("metal"));

    std::ofstream(path, std::ios::trunc) << "not a model";
    EXPECT_FALSE(molecule.ReloadFile(path.c_str(), problems));
    EXPECT_EQ(problems, path + ": no model could be read from it; the last one stays\n");
    EXPECT_EQ(molecule.model.objectCount, 1);
}

TEST_F(PostProcessTest, InvertProgramInvertsTheWholeWindow)
{
    pass->params.lng[0] = PostProcessEffect::InvertProgram;
    ExpectNear(Pass(0.2f, 0.4f, 0.6f), {204, 153, 102}, 2, "middle");
    ExpectNear(ReadPixel(790, 590), {204, 153, 102}, 2, "corner");
}

TEST_F(PostProcessTest, InvertToggleTakesTurnsOverTwoSyncPulses)
{
    pass->params.lng[0] = 1; // the zoom: a flat picture stays as it is
    pass->params.flag[1] = 1;
    ExpectNear(Pass(0.2f, 0.2f, 0.2f), {51, 51, 51}, 2, "before");
    pass->params.flag[ParamsSyncFlag] = 1;
    ExpectNear(Pass(0.2f, 0.2f, 0.2f), {204, 204, 204}, 2, "first pulse");
    pass->params.flag[ParamsSyncFlag] = 0;
    ExpectNear(Pass(0.2f, 0.2f, 0.2f), {204, 204, 204}, 2, "between");
    pass->params.flag[ParamsSyncFlag] = 1;
    ExpectNear(Pass(0.2f, 0.2f, 0.2f), {51, 51, 51}, 2, "second pulse");
}

TEST_F(PostProcessTest, WavePhaseStaysZeroWhileTheOthersGrow)
{
    pass->params.lng[0] = 2;
    for (int i = 0; i < 5; ++i)
        Pass(0.5f, 0.5f, 0.5f);
    EXPECT_EQ(Uniform(2), 0.0f);
    pass->params.lng[0] = 4;
    Pass(0.5f, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(Uniform(4), 0.96f); // six frames of 16 ms at 10 per second
    EXPECT_EQ(Uniform(2), 0.0f);
}

TEST(CgShader, AFailedProgramLeavesTheLastBoundInUse)
{
    const std::string broken = ::testing::TempDir() + "broken.cg";
    std::FILE* file = std::fopen(broken.c_str(), "wb");
    std::fputs("#version 120\nvoid main() { gl_FragColor = nonsense; }\n", file);
    std::fclose(file);

    CgShader shader;
    const int profile = shader.AddFragmentProfile();
    ASSERT_EQ(profile, 0);
    EXPECT_EQ(shader.LoadProgram("data/cg/frag_invert.cg", profile), 0);
    EXPECT_EQ(shader.LoadProgram("data/cg/no_such_program.cg", profile), -1);
    EXPECT_EQ(shader.LoadProgram(broken.c_str(), profile), -1);
    EXPECT_EQ(shader.numPrograms, 1);
    EXPECT_EQ(shader.GetParameter(-1, "phase").program, 0u);
    CgShader::SetParameter(shader.GetParameter(5, "phase"), 1.0f); // goes nowhere

    TextureManager registry{MakeGLTextureFactory(TestContext().ShowErrors())};
    Texture* grey = registry.CreateColorTexture("grey", 40, 80, 120);
    glViewport(0, 0, TestContext().window.width, TestContext().window.height);
    glLoadIdentity();
    glDisable(GL_BLEND);
    glColor3f(1.0f, 1.0f, 1.0f);
    GLState gl{&TestContext().window};
    gl.PushMatrix();
    gl.Ortho();
    shader.EnableProfile(profile);
    shader.BindProgram(0);
    shader.DisableProfile(profile);
    shader.EnableProfile(profile);
    shader.BindProgram(1); // names nothing: the invert program stays
    gl.DrawFullScreen(grey);
    shader.DisableProfile(profile);
    gl.PopMatrix();
    ExpectNear(ReadPixel(400, 300), {215, 175, 135}, 2, "inverted grey");
}

TEST(MoleculeRender, DrawsTheModelAndLeavesTheStateThePartsExpect)
{
    TextureManager registry{MakeGLTextureFactory(TestContext().ShowErrors())};
    registry.LoadTexture("metal", "data/png/metal.png");
    auto molecule = std::make_unique<MoleculeEffect>();
    molecule->random = &TestContext().random;
    molecule->textures = &registry;
    molecule->gl.window = &TestContext().window;
    ASSERT_EQ(molecule->Init(), 0);
    if (molecule->model.objectCount == 0)
        GTEST_SKIP() << "the generated model is missing (build first)";
    molecule->params.flag[1] = 1; // normals too
    molecule->Update(0);
    molecule->model.position[2] = -12.0f;
    glViewport(0, 0, TestContext().window.width, TestContext().window.height);
    glLoadIdentity();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    molecule->Render();
    int lit = 0;
    for (int y = 200; y < 400; y += 10)
        for (int x = 300; x < 500; x += 10)
            lit += ReadPixel(x, y)[1] > 20 ? 1 : 0;
    EXPECT_GT(lit, 20);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)); // the normal lines leave texturing off
    glEnable(GL_TEXTURE_2D);
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);
}

} // namespace
