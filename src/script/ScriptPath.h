// Where the presentation's script is read from, relative to the working
// folder, unless a tool or test names another file.
// Does not: open or check the file.
#pragma once

constexpr const char* DefaultScriptPath = "data/script.txt";
