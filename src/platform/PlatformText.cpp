// The glyph atlas.
#include "platform/PlatformText.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace {

const char* const DefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr int AtlasWidth = 512;

} // namespace

bool PlatformMakeGlyphAtlas(const std::string& fontPath, int pixelSize, GlyphAtlas& atlas,
                            std::string& error)
{
    // The library is started on the first call and stays up, since nothing here shuts it down;
    // later calls skip this step.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("cannot start the font library: ") + TTF_GetError();
        return false;
    }
    const std::string path = fontPath.empty() ? DefaultFont : fontPath;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        error = "cannot open the font " + path + ": " + TTF_GetError();
        return false;
    }
    // Reset only once the font is open, so either failure above leaves the caller's atlas as it
    // was.
    atlas = GlyphAtlas{};
    atlas.lineHeight = TTF_FontLineSkip(font);
    const int cell = TTF_FontHeight(font);
    // Lay the glyphs out in rows of the atlas's width.
    int x = 0, y = 0;
    // Surfaces wait here between two passes: the atlas height is known only when the last glyph
    // has its place.
    SDL_Surface* rendered[GlyphAtlas::Count] = {};
    const SDL_Color white{255, 255, 255, 255};
    for (int i = 0; i < GlyphAtlas::Count; ++i) {
        const Uint16 code = static_cast<Uint16>(GlyphAtlas::First + i);
        int advance = 0;
        TTF_GlyphMetrics(font, code, nullptr, nullptr, nullptr, nullptr, &advance);
        SDL_Surface* surface = TTF_RenderGlyph_Blended(font, code, white);
        // In this format the bytes of a pixel are R, G, B, A on a little-endian machine, so alpha
        // is the fourth. A glyph that cannot be rendered stays null, with zero size but its
        // advance kept.
        SDL_Surface* rgba =
            surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
        SDL_FreeSurface(surface);
        rendered[i] = rgba;
        GlyphAtlas::Glyph& glyph = atlas.glyphs[i];
        glyph.advance = advance;
        glyph.width = rgba ? rgba->w : 0;
        glyph.height = rgba ? rgba->h : 0;
        // A glyph 10 wide at x = 505 would end at 515, past 512, so it starts the next row. The
        // added 1 leaves an empty pixel between neighbours.
        if (x + glyph.width > AtlasWidth) {
            x = 0;
            y += cell + 1;
        }
        glyph.x = x;
        glyph.y = y;
        x += glyph.width + 1;
    }
    atlas.width = AtlasWidth;
    atlas.height = y + cell + 1;
    atlas.alpha.assign(static_cast<size_t>(atlas.width) * atlas.height, 0);
    for (int i = 0; i < GlyphAtlas::Count; ++i) {
        SDL_Surface* rgba = rendered[i];
        if (!rgba)
            continue;
        const GlyphAtlas::Glyph& glyph = atlas.glyphs[i];
        SDL_LockSurface(rgba);
        // Rows below the atlas's end are cut off.
        for (int row = 0; row < rgba->h && glyph.y + row < atlas.height; ++row) {
            // Rows are stepped by pitch, which may be larger than width times 4.
            const auto* source = static_cast<const Uint8*>(rgba->pixels) + row * rgba->pitch;
            for (int column = 0; column < rgba->w; ++column)
                atlas.alpha[static_cast<size_t>(glyph.y + row) * atlas.width + glyph.x + column] =
                    source[column * 4 + 3];
        }
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
    }
    TTF_CloseFont(font);
    return true;
}
