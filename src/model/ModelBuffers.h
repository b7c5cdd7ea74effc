// A model's arrays in GL buffer objects: one buffer of vertex data (each
// object's positions, normals and texture coordinates one after the other)
// and one of indices (each face group's), filled once when the model is
// loaded with a GL context current. Drawing from them hands the driver
// nothing per frame; from client arrays, a software driver copies every
// array into memory of its own on every draw, and keeps those copies until
// the frame is rasterised.
// Does not: draw, or know what the arrays mean; offsets are the caller's.
// Owns its two buffer names and gives them back when it goes (GL context
// current); one made without a context holds none and makes no GL call.
// Declared here, beside the model that holds one; the GL calls are in the
// model's drawing (modeldraw/ModelBuffers.cpp), so that a model that is only
// read, never filled, needs no GL at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class ModelBuffers {
public:
    ModelBuffers() = default;
    ~ModelBuffers() { Release(); }
    // Gives both names back (GL context current); Fill may be called again.
    void Release()
    {
        if (release)
            release(vertexBuffer, indexBuffer);
        release = nullptr;
        vertexBuffer = indexBuffer = 0;
    }
    ModelBuffers(const ModelBuffers&) = delete;
    ModelBuffers& operator=(const ModelBuffers&) = delete;

    // Makes both buffers with the bytes given (the current context's), and
    // leaves no buffer bound. Fill once; false without a current context.
    bool Fill(const std::vector<float>& vertexData, const std::vector<std::uint16_t>& indexData);
    bool Filled() const { return vertexBuffer != 0; }
    // Binds both for drawing, or unbinds them (name 0).
    void Bind() const;
    static void Unbind();

private:
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    // Set by Fill: gives both names back.
    void (*release)(unsigned vertexBuffer, unsigned indexBuffer) = nullptr;
};
