// The command table's lookup and the cutting of each command's words.
#include "script/ScriptCommands.h"

#include "script/TextTokens.h"

SlotWords CutSlotWords(std::string_view rest)
{
    SlotWords words;
    words.identifier = NextToken(rest, ' ');
    // A second view to cut up, so that words.identifier stays whole.
    std::string_view identifier = words.identifier;
    words.head = NextToken(identifier, '.');
    words.scene = NextToken(identifier, '.');
    // Taken before the type is cut off, so it still holds both type and index.
    words.slot = identifier;
    words.type = NextToken(identifier, '.');
    words.index = identifier;
    words.value = NextToken(rest, ' ');
    words.rest = rest;
    return words;
}

FadeWords CutFadeWords(std::string_view rest)
{
    FadeWords words;
    words.identifier = NextToken(rest, ' ');
    std::string_view identifier = words.identifier;
    words.head = NextToken(identifier, '.');
    words.scene = NextToken(identifier, '.');
    words.slot = identifier;
    words.type = NextToken(identifier, '.');
    words.index = identifier;
    // Filled strictly in order: "from 0 to 1 time 500" puts 0, 1 and 500 at places 1, 3 and 5.
    // Leaving out "from" would shift every later word one place.
    for (std::string_view& word : words.words)
        word = NextToken(rest, ' ');
    words.rest = rest;
    return words;
}

DefineWords CutDefineWords(std::string_view rest)
{
    DefineWords words;
    // Cut at '=' rather than a space; the value then ends at the next space, so "A=x y" leaves "y"
    // in rest.
    words.name = NextToken(rest, '=');
    words.value = NextToken(rest, ' ');
    words.rest = rest;
    return words;
}

PatternWords CutPatternWords(std::string_view rest)
{
    PatternWords words;
    words.number = NextToken(rest, ' ');
    words.rest = rest;
    return words;
}

ImageWords CutImageWords(std::string_view rest)
{
    ImageWords words;
    words.handle = NextToken(rest, ' ');
    words.file = NextToken(rest, ' ');
    words.rest = rest;
    return words;
}

MusicWords CutMusicWords(std::string_view rest)
{
    MusicWords words;
    words.file = NextToken(rest, ' ');
    words.bpm = NextToken(rest, ' ');
    words.beatsPerBar = NextToken(rest, ' ');
    words.rest = rest;
    return words;
}
