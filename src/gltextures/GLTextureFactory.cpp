// The GL texture kinds, chosen by file extension.
#include "gltextures/GLTextureFactory.h"
#include "gltextures/AviTexture.h"
#include "gltextures/PngTexture.h"
#include "gltextures/RawTexture.h"

#include <epoxy/gl.h>

namespace {

// Chooses a texture class by file extension and builds small one-colour textures in memory. The
// caller owns each texture returned. The error box and the filter are kept for the factory's
// lifetime, because every clip made gets its own copy of both.
class GLTextureFactory final : public TextureFactory {
public:
    GLTextureFactory(ErrorBox box, PictureFilter sampling)
        : showError(std::move(box)), filter(sampling)
    {
    }

    std::unique_ptr<Texture> MakeForExtension(const std::string& extension) override
    {
        if (extension == "png")
            return std::make_unique<PngTexture>(filter);
        if (extension == "avi")
            return std::make_unique<AviTexture>(showError, filter);
        // The match is exact and case-sensitive: "PNG" or ".png" ends here with null too, so
        // callers must check.
        return nullptr;
    }

    std::unique_ptr<Texture> MakeColor(unsigned char r, unsigned char g, unsigned char b) override
    {
        unsigned char pixels[12];
        for (int i = 0; i < 4; ++i) {
            pixels[i * 3] = r;
            pixels[i * 3 + 1] = g;
            pixels[i * 3 + 2] = b;
        }
        // glTexSubImage2D writes into the storage of the bound texture, so Create and Bind must
        // come first.
        auto texture = std::make_unique<RawTexture>();
        texture->Create(2, 3, GL_REPEAT);
        texture->Bind();
        // A row is 2 * 3 = 6 bytes. Under GL's default alignment of 4 the second row would be read
        // from byte 8 to 14, past the 12-byte array.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 2, 2, GL_RGB, GL_UNSIGNED_BYTE, pixels);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        return texture;
    }

private:
    ErrorBox showError;
    PictureFilter filter;
};

} // namespace

std::unique_ptr<TextureFactory> MakeGLTextureFactory(ErrorBox showError, PictureFilter filter)
{
    return std::make_unique<GLTextureFactory>(std::move(showError), filter);
}
