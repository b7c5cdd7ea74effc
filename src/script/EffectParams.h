// The block of typed slots through which the timeline steers one effect:
// ten doubles (dbl.0-9), five 32-bit integers (lng.0-4) and twelve one-byte
// flags (bool.0-11), copied as one value. bool.0 runs the effect; bool.10
// carries the sync pulse.
// Does not: say what a slot means to an effect (each effect's header does).
#pragma once

#include <cstdint>

constexpr int ParamsDblSlots = 10;
constexpr int ParamsLngSlots = 5;
constexpr int ParamsFlagSlots = 12;

struct EffectParams {
    double dbl[ParamsDblSlots];
    std::int32_t lng[ParamsLngSlots];
    std::uint8_t flag[ParamsFlagSlots];
};

static_assert(sizeof(EffectParams) == 112, "the parameter block is 112 bytes");

constexpr int ParamsRunFlag = 0;
constexpr int ParamsSyncFlag = 10;
