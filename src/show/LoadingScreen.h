// The picture shown while the demo initialises: it fades in from black,
// stays while the script and effects load, and fades out before the music
// starts. Each fade presents 101 frames. Lives only for the demo's Init.
// Does not: load the script or the effects (the demo does between the fades).
#pragma once

#include <memory>

class GLWindow;
class Texture;

class LoadingScreen {
public:
    explicit LoadingScreen(GLWindow& window);
    virtual ~LoadingScreen();
    LoadingScreen(const LoadingScreen&) = delete;
    LoadingScreen& operator=(const LoadingScreen&) = delete;

    bool Load(const char* path);
    void FadeIn();
    void FadeOut();
    void Draw(float brightness);

private:
    GLWindow& window;
    std::unique_ptr<Texture> picture;
};
