// Setting the run's project.
#include "app/ProjectSetup.h"

#include "platform/PlatformProject.h"
#include "project/ProjectLocation.h"

bool UseProject(Options& options, std::string& error)
{
    const ProjectChoice choice = ChooseProject(options.project, BundledProjectFolder());
    if (!choice.error.empty()) {
        error = choice.error;
        return false;
    }
    SetProjectFolder(choice.folder);
    options.scriptPath = choice.scriptPath;
    return true;
}
