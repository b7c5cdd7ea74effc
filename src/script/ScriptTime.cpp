// Reading a time value.
#include "script/ScriptTime.h"

#include "script/TextTokens.h"

#include <cmath>
#include <cstdint>

namespace {

// Truncates toward zero and keeps the low 32 bits, so that a negative time
// reads back as a negative signed number.
unsigned TimeFromDouble(double t)
{
    if (std::isnan(t))
        return 0;
    if (t >= 9.2e18)
        t = 9.2e18;
    if (t <= -9.2e18)
        t = -9.2e18;
    return static_cast<unsigned>(static_cast<std::uint64_t>(static_cast<std::int64_t>(t)));
}

} // namespace

unsigned ParseTimeAt(std::string_view text, Tempo tempo)
{
    if (text.empty())
        return 0;
    if (text[0] == '#') {
        std::string_view rest = text.substr(1);
        const std::string_view barPart = NextToken(rest, '.');
        const int bar = TokenToInt(barPart);
        const double beat = rest.empty() ? 0.0 : TokenToDouble(rest);
        return TimeFromDouble(static_cast<double>(bar) * tempo.msPerBar + beat * tempo.msPerBeat);
    }
    if (text[0] == '=')
        return static_cast<unsigned>(TokenToInt(text.substr(1)));
    return 0;
}
