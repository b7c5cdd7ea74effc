// The common part of the layers whose drawing arrives with their own work:
// Init looks up the textures the layer will draw with (the first one not
// registered makes it fail, as for every effect); until the drawing comes,
// the layer updates nothing and draws nothing.
#pragma once

#include "effects/Effect.h"
#include "effects/TextureLookup.h"

class Texture;

template <int Count> class PendingEffect : public Effect {
public:
    int Shutdown() override { return 0; }
    void Render() override {}
    int Update(unsigned) override { return 0; }

protected:
    ~PendingEffect() = default;
    int LookUp(const char* const (&names)[Count])
    {
        return LookUpTextures(textures, names, pictures, Count);
    }

    Texture* pictures[Count] = {};
};
