// What each option of the command line is: its name, its value, how it
// fills Options, its help lines and the options it needs or excludes, in
// one table that parsing, the refusals and --help (app/Options.cpp) read.
// Does not: read the command line or lay out the help.
#pragma once

#include "app/Options.h"

#include <cstddef>
#include <cstdint>

enum OptionId : unsigned {
    OptWindowed,
    OptFullscreen,
    OptBatch,
    OptFixedStep,
    OptFramesTo,
    OptNoVsync,
    OptFast,
    OptEdit,
    OptStats,
    OptHeadless,
    OptSize,
    OptStart,
    OptEnd,
    OptNew,
    OptHelp,
    OptVersion,
    OptCapture,
    OptFps,
    OptCheck,
    OptStrict,
    OptTrace,
    OptDt,
    OptFrames,
    OptScenes,
    OptTimelineImage,
    // Not an option: a project or script typed (alone, or after a tool option).
    OptProject,
    OptionIdCount
};

using OptionSet = std::uint32_t;
static_assert(OptionIdCount <= 32, "an OptionSet holds one bit per option");

template <typename... Ids> constexpr OptionSet SetOf(Ids... ids)
{
    return ((OptionSet(1) << ids) | ... | OptionSet(0));
}

enum ValueKind {
    ValueNone,   // --name alone; --name=VALUE is refused unless a script may follow
    ValueNeeded, // --name VALUE or --name=VALUE
};

// Where --help lists an option: the groups in this order, each under its heading.
enum HelpGroup { HelpPlaying, HelpVideo, HelpTools, HelpGroupCount };

// Stores the value (nullptr for an option without one) in options; false
// when the value cannot be used, with the reason in error, or error left
// empty for the option's own refusal (OptionDef::badValue).
using Setter = bool (*)(Options& options, const char* value, std::string& error);

// A combination the program cannot use: the option given with any of with.
struct Refusal {
    OptionSet with = 0;
    const char* text = nullptr;
};

// One row of the table: Option(...) for the name, the setter and the help,
// then only what differs (.Value, .Needs, ...), as each of git's OPT_ lines
// says only what its option is.
struct OptionDef {
    OptionId id;
    const char* name;
    ValueKind value;
    const char* valueName; // in the help: "DIR", "FILE"
    Setter set;
    const char* help; // lines broken where the help breaks them
    const char* badValue = nullptr;
    const char* alias = nullptr;
    // A script or project may follow as the next word (--check [SCRIPT]);
    // an option without a value of its own takes it after '=' too.
    bool takesScript = false;
    HelpGroup group = HelpPlaying;
    bool under = false; // listed under the option before it, as one of its own
    // Alone it does nothing: one of these must be given with it.
    OptionSet needs = 0;
    const char* needsText = nullptr;
    Refusal excludes[2] = {}; // each with a message of its own

    constexpr OptionDef Value(const char* shown, const char* refused) const
    {
        OptionDef def = *this;
        def.value = ValueNeeded;
        def.valueName = shown;
        def.badValue = refused;
        return def;
    }
    constexpr OptionDef Script(const char* refusedEmpty) const
    {
        OptionDef def = *this;
        def.takesScript = true;
        if (def.value == ValueNone)
            def.badValue = refusedEmpty;
        return def;
    }
    constexpr OptionDef Alias(const char* other) const
    {
        OptionDef def = *this;
        def.alias = other;
        return def;
    }
    constexpr OptionDef In(HelpGroup where, bool underThePrevious = false) const
    {
        OptionDef def = *this;
        def.group = where;
        def.under = underThePrevious;
        return def;
    }
    constexpr OptionDef Needs(OptionSet set, const char* text) const
    {
        OptionDef def = *this;
        def.needs = set;
        def.needsText = text;
        return def;
    }
    constexpr OptionDef Excludes(OptionSet set, const char* text) const
    {
        OptionDef def = *this;
        (def.excludes[0].with ? def.excludes[1] : def.excludes[0]) = {set, text};
        return def;
    }
};

// The rows, in the order --help lists them.
struct OptionRows {
    const OptionDef* first;
    size_t count;
    const OptionDef* begin() const { return first; }
    const OptionDef* end() const { return first + count; }
};
OptionRows AllOptions();
// The heading --help prints above a group's options ("" for none).
const char* HelpHeading(HelpGroup group);
// A word that starts with "--": never a value or a script.
bool IsOption(const char* word);
