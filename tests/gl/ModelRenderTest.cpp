// Drawing a model on real GL: where its placement puts it, what `visible`
// and the polygon modes do, and the state the normal lines leave behind.
#include "GLHelpers.h"
#include "gltextures/GLTextureFactory.h"
#include "helpers/TestContext.h"

#include "gl/GLState.h"
#include "gl/GLWindow.h"
#include "model/Model3DS.h"
#include "textures/TextureManager.h"

namespace {

class ModelRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One triangle of the seed corpus: (0,0,0), (1,0,0), (0,0,1) in the
        // file, which stores z up: (0,0,0), (1,0,0), (0,1,0) in the model.
        model.Load("tests/fuzz/corpus/model3ds/triangle.3ds", &registry);
        model.UploadBuffers();
        ASSERT_EQ(model.objectCount, 1);
        glViewport(0, 0, TestContext().window.width, TestContext().window.height);
        glLoadIdentity();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        glColor3f(1.0f, 1.0f, 1.0f);
    }
    void TearDown() override
    {
        glEnable(GL_TEXTURE_2D);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
    // Orthographic view of the model's x-y plane: one unit is 100 pixels
    // across and 75 up, (0, 0) in the middle of the window.
    void Draw()
    {
        glPushMatrix();
        glOrtho(-4.0, 4.0, -4.0, 4.0, -4.0, 4.0);
        model.Render();
        glPopMatrix();
    }

    TextureManager registry{MakeGLTextureFactory(TestContext().ShowErrors())};
    Model3DS model;
};

TEST_F(ModelRenderTest, InvisibleDrawsNothingAndSetsNoMode)
{
    model.visible = false;
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    Draw();
    GLint modes[2] = {};
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(modes[0], GL_LINE);
    for (int x = 400; x < 600; x += 20)
        EXPECT_EQ(ReadPixel(x, 300), (Rgb{0, 0, 0})) << x;
}

TEST_F(ModelRenderTest, PlacementScalesAndMovesTheModel)
{
    Draw();
    // The triangle covers x 0..1, y 0..1 below the diagonal.
    EXPECT_EQ(ReadPixel(420, 320), (Rgb{255, 255, 255}));
    EXPECT_EQ(ReadPixel(380, 320), (Rgb{0, 0, 0}));
    EXPECT_EQ(ReadPixel(420, 290), (Rgb{0, 0, 0}));
    EXPECT_EQ(ReadPixel(490, 365), (Rgb{0, 0, 0})); // above the diagonal
    GLint modes[2] = {};
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(modes[0], GL_FILL);
    // Drawn from the model's buffers, which it leaves unbound: client arrays
    // drawn after it read memory, not offsets into them.
    GLint arrays = -1, indices = -1;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrays);
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &indices);
    EXPECT_EQ(arrays, 0);
    EXPECT_EQ(indices, 0);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    model.scale = 2.0f;
    model.position[0] = -1.0f; // moved, then scaled about its own origin
    Draw();
    // Now (-1, 0), (1, 0), (-1, 2).
    EXPECT_EQ(ReadPixel(350, 337), (Rgb{255, 255, 255})); // (-0.5, 0.5)
    EXPECT_EQ(ReadPixel(480, 310), (Rgb{255, 255, 255})); // (0.8, 0.13)
    EXPECT_EQ(ReadPixel(580, 310), (Rgb{0, 0, 0}));       // (1.8, 0.13)
    EXPECT_EQ(ReadPixel(250, 337), (Rgb{0, 0, 0}));       // (-1.5, 0.5)
}

TEST_F(ModelRenderTest, NormalLinesAreBlueAndLeaveTexturingOff)
{
    glEnable(GL_TEXTURE_2D);
    model.showNormals = true;
    model.visible = true;
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    model.frontPolygonMode = GL_LINE;
    model.backPolygonMode = GL_LINE;
    Draw();
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 1.0f);
    EXPECT_EQ(colour[2], 1.0f);
}

} // namespace
