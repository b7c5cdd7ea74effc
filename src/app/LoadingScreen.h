// The picture shown while the demo initialises: it fades in from black,
// stays while the script and effects load, and fades out before the music
// starts. Each fade presents 101 frames. Lives only for the demo's Init.
#pragma once

class Texture;

class LoadingScreen {
public:
    LoadingScreen() = default;
    virtual ~LoadingScreen();
    LoadingScreen(const LoadingScreen&) = delete;
    LoadingScreen& operator=(const LoadingScreen&) = delete;

    bool Load(const char* path);
    void FadeIn();
    void FadeOut();
    void Draw(float brightness);

private:
    Texture* picture = nullptr;
};
