// GLState against real GL: state switches, viewport, and where quads land.
#include "GLHelpers.h"
#include "gltextures/GLTextureFactory.h"
#include "helpers/TestContext.h"

#include "gl/GLState.h"
#include "gl/GLWindow.h"
#include "gltextures/PngTexture.h"
#include "textures/TextureManager.h"

namespace {

// Checks GLState by asking GL for the state it leaves and by reading back pixels drawn through it.
// Each fixture test has its own GLState on the one shared window, but GL's own state carries over
// between tests, so SetUp resets part of it and the tests that shrink the viewport widen it again
// at their end. A drawing test pushes the matrix, calls Ortho, draws, pops and then reads pixels.
// Quads are placed in units of 640 by 480, while ReadPixel counts window pixels, 800 by 600 under
// the full viewport. The TextureManager tests cover names, extensions and replacement.
class GLStateTest : public ::testing::Test {
protected:
    // Runs after the gl member is built, so whatever GLState's constructor set is already in
    // place. It leaves the depth test and the texture switches alone, which lets
    // ConstructionSetsTheDefaults see the constructor's work.
    void SetUp() override
    {
        glLoadIdentity();
        glDisable(GL_BLEND);
        // The current colour multiplies a texture under GL's default texture environment, so a
        // tint left by an earlier test would change the exact colours read back.
        glColor3f(1.0f, 1.0f, 1.0f);
    }
    GLState gl{&TestContext().window};
};

// Nothing is called on gl here: all the values come from its constructor and from a SetUp that
// touches none of them.
TEST_F(GLStateTest, ConstructionSetsTheDefaults)
{
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLint value = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &value);
    EXPECT_EQ(value, GL_LEQUAL);
    glGetIntegerv(GL_SHADE_MODEL, &value);
    EXPECT_EQ(value, GL_SMOOTH);
    // The sphere map mode is chosen in advance while coordinate generation itself stays off, so
    // switching the mapping on later is a matter of enabling S and T.
    glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &value);
    EXPECT_EQ(value, GL_SPHERE_MAP);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    // These are the drawing units, not the window: they read 640 by 480 although the window is 800
    // by 600.
    EXPECT_EQ(gl.width, 640.0);
    EXPECT_EQ(gl.height, 480.0);
    EXPECT_GT(gl.nearPlane, 0.0);
}

// Blending and depth testing are exchanged as a pair: EnableBlend turns the depth test off and
// DisableBlend turns it on again. Code that needs both at once has to set the depth test itself
// after EnableBlend.
TEST_F(GLStateTest, BlendSwitchesTurnTheDepthTestTheOtherWay)
{
    gl.EnableBlend(BlendAdd);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    GLint dst = 0;
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_EQ(dst, GL_ONE);
    // Changes the blend with no DisableBlend in between, so the new destination factor has to
    // replace GL_ONE from the additive blend.
    gl.EnableBlend(BlendAlpha);
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
    gl.DisableBlend();
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    gl.SphereMap(true);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_S) && glIsEnabled(GL_TEXTURE_GEN_T));
    gl.SphereMap(false);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S) || glIsEnabled(GL_TEXTURE_GEN_T));
}

// Width and height fall back separately, and a negative size counts like zero: 512 by 0 gives 512
// by 600, and -3 by 300 gives 800 by 300.
TEST_F(GLStateTest, ViewportFallsBackToTheWindowSize)
{
    struct Case {
        int w, h;
        GLint expected[4];
    };
    const Case cases[] = {
        {0, 0, {0, 0, 800, 600}},    {512, 0, {0, 0, 512, 600}},   {512, 512, {0, 0, 512, 512}},
        {-3, 300, {0, 0, 800, 300}}, {300, 300, {0, 0, 300, 300}},
    };
    for (const Case& c : cases) {
        gl.SetViewport(c.w, c.h);
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(viewport[i], c.expected[i]) << c.w << "x" << c.h;
    }
    // The viewport belongs to the shared context, so the last case's 300 by 300 would otherwise
    // still hold for whatever draws next.
    gl.SetViewport(0, 0);
}

// A window whose picture had bars beside it and then fills it again (a
// window resized back) draws to its edges: the bars' scissor goes with them.
TEST_F(GLStateTest, AWindowThatLosesItsBarsDrawsToItsEdgesAgain)
{
    GLWindow& window = TestContext().window;
    window.Resize(800, 450); // a 4:3 picture of 600 by 450, bars left and right
    // The bars are (800 - 600) / 2 = 100 pixels wide each. This call sets up the state under test,
    // because glClear obeys the scissor: a rectangle left from here would keep the red clear below
    // away from x = 10, which lies in the left bar.
    window.ClearBars();
    window.Resize(800, 600);
    window.ClearBars();
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Black is put back because the clear colour is context state and outlives this test.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(ReadPixel(10, 300), (Rgb{255, 0, 0}));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

// Draws a 256 by 128 white picture centred in a 640 by 480 viewport.
TEST_F(GLStateTest, CentredQuadCoversItsHalfExtents)
{
    PngTexture picture;
    picture.Load(
        WriteTwoColourPng("white.png", 256, 128, {255, 255, 255}, {255, 255, 255}).c_str());
    ASSERT_NE(picture.id, 0u);
    struct Case {
        float scale;
        int left, right, bottom, top;
    };
    // The edges follow from the centre (320, 240) and the scaled half size. At scale 1 that is 320
    // - 128 = 192 to 448 across and 240 - 64 = 176 to 304 up; at 0.5 the halves are 64 and 32,
    // giving 256 to 384 and 208 to 272.
    for (const Case& c : {Case{1.0f, 192, 448, 176, 304}, Case{0.5f, 256, 384, 208, 272}}) {
        // With a viewport of 640 by 480 one drawing unit is one pixel, so the expected edges can
        // be used directly as window positions.
        gl.SetViewport(640, 480);
        gl.Clear(0, 0, 0);
        gl.PushMatrix();
        gl.Ortho();
        gl.DisableBlend();
        gl.DrawCentred(&picture, c.scale);
        gl.PopMatrix();
        glFinish();
        // Two opposite corners are probed just inside the quad, then a point beyond each of its
        // four sides. The outer probes leave a pixel of room at the edge, so a rounding difference
        // there does not fail the test.
        EXPECT_EQ(ReadPixel(c.left + 1, c.bottom + 1), (Rgb{255, 255, 255})) << c.scale;
        EXPECT_EQ(ReadPixel(c.right - 1, c.top - 1), (Rgb{255, 255, 255})) << c.scale;
        EXPECT_EQ(ReadPixel(c.left - 2, 240), (Rgb{0, 0, 0})) << c.scale;
        EXPECT_EQ(ReadPixel(c.right + 1, 240), (Rgb{0, 0, 0})) << c.scale;
        EXPECT_EQ(ReadPixel(320, c.top + 1), (Rgb{0, 0, 0})) << c.scale;
        EXPECT_EQ(ReadPixel(320, c.bottom - 2), (Rgb{0, 0, 0})) << c.scale;
    }
    gl.SetViewport(0, 0);
}

// A vertical flip could come from the file, the upload or the quad, so the test needs a picture
// whose halves differ. ReadPixel counts y from the bottom: 550 lies in the upper half of 600 rows
// and must be red, 50 in the lower half and must be blue.
TEST_F(GLStateTest, PictureIsUprightTopRedBottomBlue)
{
    PngTexture picture;
    picture.Load(WriteTwoColourPng("redblue.png", 64, 64, {255, 0, 0}, {0, 0, 255}).c_str());
    EXPECT_EQ(picture.width, 64);
    EXPECT_EQ(picture.depth, 8);
    gl.SetViewport(0, 0);
    gl.PushMatrix();
    gl.Ortho();
    gl.DrawFullScreen(&picture);
    gl.PopMatrix();
    glFinish();
    EXPECT_EQ(ReadPixel(400, 550), (Rgb{255, 0, 0}));
    EXPECT_EQ(ReadPixel(400, 50), (Rgb{0, 0, 255}));

    // An inset of 1 mirrors the picture both ways.
    gl.PushMatrix();
    gl.Ortho();
    // With both shifts at 0 the inset alone moves the texture coordinates. Only the vertical
    // mirroring shows, since each half of the picture has one colour from left to right.
    gl.DrawFullScreenShifted(&picture, 0.0f, 0.0f, 1.0f);
    gl.PopMatrix();
    glFinish();
    EXPECT_EQ(ReadPixel(400, 550), (Rgb{0, 0, 255}));

    // A quad with bottom above top draws mirrored.
    gl.PushMatrix();
    gl.Ortho();
    gl.DrawQuad(QuadRect{0.0f, 0.0f, 640.0f, 480.0f}, &picture);
    gl.PopMatrix();
    glFinish();
    EXPECT_EQ(ReadPixel(400, 550), (Rgb{0, 0, 255}));
}

// Pictures that cannot be read are not errors to the caller: Load still returns true, and the
// failure shows in an id and a width of 0. Code that needs to know whether there is a picture must
// look at the id.
TEST_F(GLStateTest, ColourTextureDrawsItsColourAndBrokenPngsDrawUntextured)
{
    TextureManager registry(MakeGLTextureFactory(TestContext().ShowErrors()));
    Texture* red = registry.CreateColorTexture("red", 255, 0, 0);
    EXPECT_EQ(red->width, 2);
    EXPECT_EQ(red->height, 2);
    gl.PushMatrix();
    gl.Ortho();
    gl.DrawFullScreen(red);
    gl.PopMatrix();
    glFinish();
    EXPECT_EQ(ReadPixel(400, 300), (Rgb{255, 0, 0}));

    const std::string broken = ::testing::TempDir() + "broken.png";
    std::FILE* file = std::fopen(broken.c_str(), "wb");
    // The file starts with the real eight-byte PNG signature and goes wrong after it, so it fails
    // later than a file that is not a PNG at all.
    std::fputs("\x89PNG\r\n\x1a\n not really", file);
    std::fclose(file);
    for (const std::string& path : {broken, std::string("no/such/file.png")}) {
        PngTexture picture;
        EXPECT_TRUE(picture.Load(path.c_str()));
        EXPECT_EQ(picture.id, 0u);
        EXPECT_EQ(picture.width, 0);
    }
}

// The extension decides whether LoadTexture accepts a path, and it is compared exactly, case
// included. A refused path registers nothing, while an accepted one is registered even if the file
// is missing, so a non-null Get does not prove that a picture was loaded.
TEST(TextureManagerTest, ExtensionsNamesAndReplacement)
{
    const std::string png = WriteTwoColourPng("pic.png", 8, 8, {1, 2, 3}, {4, 5, 6});
    TextureManager registry(MakeGLTextureFactory(TestContext().ShowErrors()));
    EXPECT_TRUE(registry.LoadTexture("logo", png.c_str()));
    Texture* first = registry.Get("logo");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(dynamic_cast<PngTexture*>(first), nullptr);
    EXPECT_EQ(registry.Get("LOGO"), nullptr);
    EXPECT_EQ(registry.Get("nothing"), nullptr);

    EXPECT_FALSE(registry.LoadTexture("upper", "picture.PNG"));
    EXPECT_EQ(registry.Get("upper"), nullptr);
    EXPECT_FALSE(registry.LoadTexture("longer", "picture.pngx"));
    EXPECT_TRUE(registry.LoadTexture("noext", "png")); // no dot: the whole path is the extension
    EXPECT_NE(registry.Get("noext"), nullptr);
    EXPECT_TRUE(registry.LoadTexture("missing", "no/such/file.png"));
    EXPECT_NE(registry.Get("missing"), nullptr); // registered although it did not load

    EXPECT_TRUE(registry.LoadTexture("logo", png.c_str()));
    Texture* second = registry.Get("logo");
    // Loading under a used name makes a new object instead of refilling the old one. Pointers
    // taken before keep their own GL texture and can still be bound, but they show the old picture
    // until the caller asks Get again.
    EXPECT_NE(second, first);
    EXPECT_NE(first->id, 0u); // the first texture lives on
    first->Bind();
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<unsigned>(bound), first->id);
}

// The search does not stop at a path separator: in data.dir/picture the last dot is in the
// folder's name, so the extension becomes dir/picture. With no dot the whole path is returned.
TEST(TextureManagerTest, ExtensionIsTakenAfterTheLastDot)
{
    EXPECT_EQ(TextureManager::Extension("data/v1.2/clip.avi"), "avi");
    EXPECT_EQ(TextureManager::Extension("data.dir/picture"), "dir/picture");
    EXPECT_EQ(TextureManager::Extension("png"), "png");
}

// A draw in a colour that changes no pixel under its blend is left out: the
// picture, the texture bound and the current texture coordinate are what
// drawing it gives. Colours just above nothing are drawn.
TEST_F(GLStateTest, DrawsThatChangeNoPixelAreLeftOutAsIfDrawn)
{
    PngTexture picture;
    picture.Load(WriteTwoColourPng("leftout.png", 64, 64, {250, 200, 30}, {40, 90, 255}).c_str());
    PngTexture other;
    other.Load(WriteTwoColourPng("other.png", 8, 8, {0, 0, 0}, {0, 0, 0}).c_str());
    struct Case {
        BlendPair blend;
        float r, g, b, a;
        bool unchanged;
    };
    // The limits follow from 8-bit channels: an alpha of 0.001 moves a channel by at most 0.255 of
    // a step, which rounds away, while 0.01 can move it by 2.55. A negative alpha counts as 0.
    // Black changes nothing when added but does when alpha blended at full alpha, and white added
    // at alpha 0 changes nothing either.
    const Case cases[] = {
        {BlendAlpha, 1, 1, 1, 0, true},      {BlendAlpha, 1, 1, 1, -0.5f, true},
        {BlendAlpha, 1, 1, 1, 0.001f, true}, {BlendAlpha, 1, 1, 1, 0.01f, false},
        {BlendAlpha, 0, 0, 0, 1, false},     {BlendAdd, 0, 0, 0, 1, true},
        {BlendAdd, 1, 1, 1, 0, true},        {BlendAdd, 0, 0.01f, 0, 1, false},
    };
    const size_t size =
        static_cast<size_t>(TestContext().window.width) * TestContext().window.height * 3;
    const auto frame = [size] {
        std::vector<unsigned char> pixels(size);
        // Rows must be packed without padding, since the buffer holds exactly width * height * 3
        // bytes.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, TestContext().window.width, TestContext().window.height, GL_RGB,
                     GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    for (const Case& c : cases) {
        const bool unchanged = GLState::LeavesUnchanged(c.blend, c.r, c.g, c.b, c.a);
        EXPECT_EQ(unchanged, c.unchanged) << c.a;
        std::vector<unsigned char> pictures[2];
        std::vector<unsigned char> cleared;
        GLint bound[2] = {};
        GLfloat coords[2][4] = {};
        // The first pass forces the draw and the second allows leaving it out; everything else is
        // the same, so any difference between the two results comes from the shortcut.
        for (int leaveOut = 0; leaveOut < 2; ++leaveOut) {
            gl.SetViewport(0, 0);
            gl.Clear(0.4f, 0.5f, 0.6f);
            cleared = frame();
            // Another texture is bound first so that the binding read afterwards must come from
            // the draw call itself, not from the pass before.
            other.Bind();
            gl.PushMatrix();
            gl.Ortho();
            gl.EnableBlend(c.blend);
            glColor4f(c.r, c.g, c.b, c.a);
            gl.leaveOutUnchanged = leaveOut == 1;
            gl.DrawFullScreenShifted(&picture, 0.1f, 0.2f, 0.05f, unchanged);
            gl.PopMatrix();
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound[leaveOut]);
            glGetFloatv(GL_CURRENT_TEXTURE_COORDS, coords[leaveOut]);
            pictures[leaveOut] = frame();
        }
        gl.leaveOutUnchanged = true;
        gl.DisableBlend();
        EXPECT_EQ(bound[1], static_cast<GLint>(picture.id)) << c.a;
        EXPECT_EQ(bound[0], bound[1]) << c.a;
        // The current texture coordinate is state that a later vertex without its own coordinate
        // would take over, so leaving the draw out has to set the same four values as drawing.
        EXPECT_EQ(std::vector<float>(coords[0], coords[0] + 4),
                  std::vector<float>(coords[1], coords[1] + 4))
            << c.a;
        EXPECT_TRUE(pictures[0] == pictures[1]) << c.a;
        // Left out, the picture is the cleared one; drawn, it is not.
        EXPECT_EQ(pictures[1] == cleared, c.unchanged) << c.a;
    }
}

} // namespace
