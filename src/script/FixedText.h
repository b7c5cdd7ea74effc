// A message put together when the program is compiled, from fixed words and
// the constants it names: a limit is written once, as a constant, and its
// message still lives as long as the program (the reader keeps its errors'
// texts by pointer).
// Does not: format anything while the program runs, or grow past its room
// (a text that would is refused by the compiler).
#pragma once

#include <cstddef>
#include <string_view>

struct FixedText {
    char text[96] = {};
    size_t size = 0;

    constexpr FixedText& operator<<(std::string_view words)
    {
        for (const char c : words)
            Put(c);
        return *this;
    }
    constexpr FixedText& operator<<(long number)
    {
        if (number < 0) {
            Put('-');
            number = -number;
        }
        long place = 1;
        while (number / place >= 10)
            place *= 10;
        for (; place > 0; place /= 10)
            Put(static_cast<char>('0' + number / place % 10));
        return *this;
    }
    constexpr const char* c_str() const { return text; }

private:
    constexpr void Put(char c)
    {
        if (size + 1 >= sizeof text)
            throw "FixedText: the message needs more room";
        text[size++] = c;
    }
};

// parts, words and numbers, one after the other.
template <typename... Parts> constexpr FixedText MakeText(Parts... parts)
{
    FixedText made;
    (made << ... << parts);
    return made;
}
