// demo --timeline-image: one PNG picture of a script against its music,
// without a window or a sound device. Ties the pieces together: the script
// loaded as --check loads it, its TimelineModel, the music's sections and
// envelope, the drawing, the file.
// Does not: draw (TimelineDrawing does), decode pictures or clips, or change
// the script.
#pragma once

#include "platform/PlatformProject.h"

#include <cstdio>
#include <string>

// Loads scriptPath as --check does and draws it to imagePath. A script that
// does not load gets its problems on err and no picture; missing pictures or
// music are reported the same way but still drawn (music that cannot be
// decoded is a flat line and a note). The music's sections come from the
// file MusicSectionsPath names. Returns the exit status: 0, or 1 with one
// line on err when the script does not load or the picture cannot be written.
int RunTimelineImage(const std::string& imagePath, const std::string& scriptPath, std::FILE* err,
                     const ProjectFolder& project = ProjectFolder());
