// Setting the run's project.
#include "app/ProjectSetup.h"

#include "project/ProjectLocation.h"

bool UseProject(Options& options, std::string& error, std::string& note)
{
    const ProjectChoice choice = ChooseProject(options.project, BundledProjectFolder());
    if (!choice.error.empty()) {
        error = choice.error;
        return false;
    }
    // Saves to the presentation that comes with the program would be lost
    // with the next install, or land in the source tree.
    if (choice.bundled && options.edit) {
        error = "--edit needs a project: there is none here; make one with demo --new DIR";
        return false;
    }
    options.projectFolder = choice.folder;
    options.scriptPath = choice.scriptPath;
    if (choice.bundled)
        note = "no project here or in a folder above: using the presentation that comes "
               "with the program, " +
               choice.folder;
    return true;
}
