// Dear ImGui over SDL2 and OpenGL 2.
#include "overlay/PlatformOverlay.h"
#include "display/PlatformWindow.h"

#include <SDL.h>
#include <cstdint>
#include <cstdio>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl2.h>
#include <imgui_impl_sdl.h>

namespace {

bool started = false;

// The mouse's buttons, the keys and the text typed, as the window system
// reported them, handed to the toolkit in order but at most one change of a
// button or key a frame: its back end sees only whether each is down at each
// frame, so at a few frames a second a key tapped within one frame (Enter,
// Backspace) would go unseen, two clicks would be one, and a double-click
// would never be.
constexpr int InputQueueSize = 64;
SDL_Event inputQueue[InputQueueSize];
int inputQueueCount = 0;
bool buttonsDown[3] = {};

int ToolkitButton(Uint8 button)
{
    return button == SDL_BUTTON_LEFT     ? 0
           : button == SDL_BUTTON_RIGHT  ? 1
           : button == SDL_BUTTON_MIDDLE ? 2
                                         : -1;
}

bool Queued(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return ToolkitButton(event.button.button) >= 0;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
        return true;
    default:
        return false;
    }
}

// A key with the modifiers it was pressed with, not those held now.
void FeedKey(const SDL_Event& event)
{
    ImGui_ImplSDL2_ProcessEvent(&event);
    ImGuiIO& io = ImGui::GetIO();
    const Uint16 mod = event.key.keysym.mod;
    io.KeyShift = (mod & KMOD_SHIFT) != 0;
    io.KeyCtrl = (mod & KMOD_CTRL) != 0;
    io.KeyAlt = (mod & KMOD_ALT) != 0;
}

// Every window event, while the toolkit runs. A key pressed or text typed
// while one of its fields has the keyboard is the field's alone; a key's
// release always goes on, so that no key stays held for the program.
bool FeedEvent(const SDL_Event& event)
{
    if (Queued(event)) {
        if (inputQueueCount == InputQueueSize) {
            // Far behind: the oldest goes over now, as it would have at once.
            const SDL_Event& oldest = inputQueue[0];
            if (oldest.type == SDL_MOUSEBUTTONDOWN || oldest.type == SDL_MOUSEBUTTONUP)
                buttonsDown[ToolkitButton(oldest.button.button)] =
                    oldest.type == SDL_MOUSEBUTTONDOWN;
            else if (oldest.type == SDL_TEXTINPUT)
                ImGui_ImplSDL2_ProcessEvent(&oldest);
            else
                FeedKey(oldest);
            for (int i = 1; i < inputQueueCount; ++i)
                inputQueue[i - 1] = inputQueue[i];
            --inputQueueCount;
        }
        inputQueue[inputQueueCount++] = event;
    } else {
        ImGui_ImplSDL2_ProcessEvent(&event);
    }
    const bool typed = event.type == SDL_KEYDOWN || event.type == SDL_TEXTINPUT;
    return typed && ImGui::GetIO().WantTextInput;
}

// Hands the queued input to the toolkit up to the second change of one
// button or key; returns whether a press was a double-click's second, as the
// system counts clicks (whatever time the frames between them took).
bool TakeQueuedInput(ImGuiIO& io)
{
    bool doubleClick = false;
    int changedKeys[8];
    int changedKeyCount = 0;
    bool changedButtons[3] = {};
    int taken = 0;
    for (; taken < inputQueueCount; ++taken) {
        const SDL_Event& event = inputQueue[taken];
        if (event.type == SDL_TEXTINPUT) {
            ImGui_ImplSDL2_ProcessEvent(&event);
            continue;
        }
        if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
            const int key = event.key.keysym.scancode;
            const bool down = event.type == SDL_KEYDOWN;
            if (key < 0 || key >= IM_ARRAYSIZE(io.KeysDown) || io.KeysDown[key] == down)
                continue; // a repeat, or nothing the toolkit knows
            bool again = changedKeyCount == IM_ARRAYSIZE(changedKeys);
            for (int i = 0; i < changedKeyCount; ++i)
                again = again || changedKeys[i] == key;
            if (again)
                break;
            changedKeys[changedKeyCount++] = key;
            FeedKey(event);
            continue;
        }
        const int button = ToolkitButton(event.button.button);
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        if (buttonsDown[button] == down)
            continue;
        if (changedButtons[button])
            break;
        changedButtons[button] = true;
        buttonsDown[button] = down;
        doubleClick = doubleClick || (down && button == 0 && event.button.clicks >= 2);
    }
    for (int i = taken; i < inputQueueCount; ++i)
        inputQueue[i - taken] = inputQueue[i];
    inputQueueCount -= taken;
    for (int i = 0; i < 3; ++i)
        io.MouseDown[i] = buttonsDown[i];
    return doubleClick;
}

// What the toolkit's GL 2 back end does not put back: the program, the
// texture unit and the buffers it would draw from. The attribute stacks
// carry the rest (the current colour and the texture generation included,
// which the effects rely on from one frame to the next).
struct SavedGL {
    GLint program = 0;
    GLint activeTexture = GL_TEXTURE0;
    GLint clientTexture = GL_TEXTURE0;
    GLint arrayBuffer = 0;
    GLint elementBuffer = 0;
    GLint unpackBuffer = 0;
    GLint matrixMode = GL_MODELVIEW;

    void Save()
    {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &clientTexture);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer);
        glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &unpackBuffer);
        glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
        glUseProgram(0);
        glActiveTexture(GL_TEXTURE0);
        glClientActiveTexture(GL_TEXTURE0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
        // The overlay may cover the bars beside the picture.
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        glDisable(GL_FOG);
        glDisable(GL_ALPHA_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    void Restore() const
    {
        glPopClientAttrib();
        glPopAttrib();
        glMatrixMode(static_cast<GLenum>(matrixMode));
        glBindBuffer(GL_PIXEL_UNPACK_BUFFER, static_cast<GLuint>(unpackBuffer));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(elementBuffer));
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
        glClientActiveTexture(static_cast<GLenum>(clientTexture));
        glActiveTexture(static_cast<GLenum>(activeTexture));
        glUseProgram(static_cast<GLuint>(program));
    }
};

} // namespace

struct PlatformOverlayImage {
    GLuint name = 0;
    int width = 0, height = 0;
};

void PlatformOverlayImageCloser::operator()(PlatformOverlayImage* image) const
{
    if (image && image->name)
        glDeleteTextures(1, &image->name);
    delete image;
}

PlatformOverlayImageHandle PlatformMakeOverlayImage(int width, int height)
{
    if (!SDL_GL_GetCurrentContext() || width <= 0 || height <= 0)
        return nullptr;
    PlatformOverlayImageHandle image(new PlatformOverlayImage);
    image->width = width;
    image->height = height;
    SavedGL saved;
    saved.Save();
    glGenTextures(1, &image->name);
    glBindTexture(GL_TEXTURE_2D, image->name);
    // Drawn a pixel to a pixel: nothing to filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    saved.Restore();
    return image;
}

void PlatformWriteOverlayImage(PlatformOverlayImage* image, const std::uint32_t* pixels)
{
    if (!image || !image->name)
        return;
    SavedGL saved;
    saved.Save();
    glBindTexture(GL_TEXTURE_2D, image->name);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image->width, image->height, GL_RGBA, GL_UNSIGNED_BYTE,
                    pixels);
    saved.Restore();
}

int PlatformOverlayImageWidth(const PlatformOverlayImage* image)
{
    return image ? image->width : 0;
}
int PlatformOverlayImageHeight(const PlatformOverlayImage* image)
{
    return image ? image->height : 0;
}

void* PlatformOverlayImageId(const PlatformOverlayImage* image)
{
    return image ? reinterpret_cast<void*>(static_cast<std::uintptr_t>(image->name)) : nullptr;
}

bool PlatformOverlayStart()
{
    if (started)
        return true;
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    if (!window || !context) {
        std::fprintf(stderr, "demo: no overlay: no window with a GL context\n");
        return false;
    }
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Nothing is read or written: no settings file, no log.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // The overlay takes the mouse, so the pointer shows (also in full
    // screen); once, here: the toolkit would set it every frame, a round
    // trip to the X server each time.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    SDL_ShowCursor(SDL_ENABLE);
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(window, context) || !ImGui_ImplOpenGL2_Init()) {
        std::fprintf(stderr, "demo: no overlay: its back ends did not start\n");
        ImGui::DestroyContext();
        return false;
    }
    started = true;
    inputQueueCount = 0;
    for (bool& down : buttonsDown)
        down = false;
    PlatformSetEventTap(FeedEvent);
    return true;
}

void PlatformOverlayStop()
{
    if (!started)
        return;
    ImGui_ImplOpenGL2_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    started = false;
    PlatformSetEventTap(nullptr);
}

bool PlatformOverlayStarted() { return started; }

void PlatformOverlayBegin()
{
    // The font texture is made on the first frame: keep the state around it.
    SavedGL saved;
    saved.Save();
    ImGui_ImplOpenGL2_NewFrame();
    saved.Restore();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    const bool doubleClick = TakeQueuedInput(io);
    ImGui::NewFrame();
    // The system's own count of clicks decides, whatever time the frames
    // between them took.
    if (doubleClick && io.MouseClicked[0])
        io.MouseDoubleClicked[0] = true;
}

void PlatformOverlayEnd()
{
    ImGui::Render();
    SavedGL saved;
    saved.Save();
    ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
    saved.Restore();
}
