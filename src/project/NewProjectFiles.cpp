// The texts of a new project, and the files every project needs.
#include "project/NewProjectFiles.h"

#include "script/SceneDescription.h"

// Holds the script and README of a new project and lists the files it needs besides those the
// script loads. RunNewProject loads StarterScript to collect its file names before writing it out,
// so a line that does not load, or names a file the bundled presentation lacks, stops the project
// being made. Times in the script depend on its tempo: #3.3.75 is 6000 + 1500 + 375 = 7875 ms, one
// 125 ms row before bar 4 at 8000, where the first hit falls. DisablePattern at #13.3.5, 27750 ms,
// comes after the hit at 27500 and before the one due at 28000.
const char* const StarterScript = R"(// The timeline of this project.
//
// One command a line; "//" starts a comment. A line may start with a time:
// =MS in milliseconds, or #BAR.BEAT at the tempo of the LoadMusic line
// (bars and beats count from 0; at 120 beats a minute and four to the bar a
// beat is 500 ms, a bar two seconds).
// The music's sections, from data/music/starter.txt:
//   intro  #0   the pad alone, off-beat hats from #2   (no kick)
//   groove #4   a kick on every beat, snare and bass
//   lead   #8   as groove, with the lead
//   ending #14  one last kick; the chord rings out until #16
// Run `demo --edit` in the project's folder (the one above data/) and edit
// this file beside it: every save is shown at once. `demo --check` there
// lists any line that is wrong.

// Every scene looks up its pictures by these handles when the program
// starts, so keep all of them: change a file, not a handle.
Define _IMG_DIR=data/
LoadImage particle png/particle.png
LoadImage particle2 png/particle2.png
LoadImage road png/road.png
LoadImage carlights png/carlights.png
LoadImage clouds png/clouds.png
LoadImage eye png/eye.png
LoadImage pupil png/pupil.png
LoadImage tv png/tv.png
LoadImage noise png/noise.png
LoadImage metal png/metal.png
LoadImage text_0 png/text_0.png
LoadImage text_1 png/text_1.png
LoadImage text_2 png/text_2.png
LoadImage text_greets png/text_greets.png
LoadImage text_3 png/text_3.png
LoadImage text_orlan png/text_orlan.png
LoadImage doll1 png/doll1.png
LoadImage doll2 png/doll2.png
LoadImage doll3 png/doll3.png
LoadImage doll4 png/doll4.png
LoadImage avi_lungs avi/avi_lungs.avi
LoadImage avi_hand avi/avi_hand.avi
LoadImage avi_hand2 avi/avi_hand2.avi
LoadImage avi_eyes avi/avi_eyes.avi
LoadImage avi_face avi/avi_face.avi
LoadImage avi_face2 avi/avi_face2.avi

// The music, and its tempo: 120 beats a minute, 4 beats to the bar.
Define _MUSIC_DIR=data/music/
LoadMusic starter.ogg 120 4

// ---------------------------------------------------------------------------
// Names. A slot is scene.N.TYPE.I (TYPE dbl, lng or bool); a Define gives
// it a name. Defines replace text everywhere, inside words too, so no name
// is part of another. RUN and STOP are built in: ROAD.RUN starts scene 1.
Define BACK=scene.0
Define ROAD=scene.1
Define MOLECULE=scene.2
Define MONTAGE=scene.3
Define PARTICLES=scene.4
// Scene 1: brightness at the near edge, and the cloud ceiling.
Define NEAR=scene.1.dbl.0
Define CLOUDS=scene.1.bool.1
// Scene 2: a new pose in every frame while set.
Define FLICKER=scene.2.bool.2
// Scene 3: the layers (a sum: 1 eye, 4 TV, 16 caption, ...), the caption
// (2 is THE EYE), grey level, caption light, how far the pupil opens.
Define LAYERS=scene.3.lng.0
Define CAPTION=scene.3.lng.1
Define GREY=scene.3.dbl.0
Define INK=scene.3.dbl.1
Define PUPIL=scene.3.dbl.2
// Scene 4: the figure (0 swarm, 1 sprites), the swarm's depth, its clock.
Define FIGURE=scene.4.lng.0
Define DEPTH=scene.4.dbl.1
Define SPEED=scene.4.dbl.2

// ---------------------------------------------------------------------------
// The sync pulse. While a pattern runs, each of its hits gives every scene a
// one-frame pulse; the molecule jumps to a new pose on each. A row is a
// sixteenth (125 ms). The first row of a UsePattern never pulses, so the
// pattern begins with a rest and starts one row early: #3.3.75 puts its hit
// on bar 4, then on every beat.
DefinePattern 0 .x..

// ---------------------------------------------------------------------------
// Intro #0: an eye opens in the dark, a caption comes and goes.
#0 Set BACK.RUN
#0 Set MONTAGE.RUN
#0 Set LAYERS 17                     // eye 1 + caption 16
#0 Set CAPTION 2                     // THE EYE
#0 Fade GREY from 0 to 1 time #2
#0 Fade PUPIL from 0 to 36 time #4
#1 Fade INK from 0 to 1 time #1
#3 Fade INK from 1 to 0 time #0.3

// Groove #4: cut to the road on the first kick; a molecule over it jumps on
// every kick, and the clouds come in.
#3.3.75 UsePattern 0
#4 Set MONTAGE.STOP
#4 Set ROAD.RUN
#4 Fade NEAR from 0 to 1 time #2
#4 Set MOLECULE.RUN
#6 Set CLOUDS true

// Lead #8: the road gives way to a swarm flying in out of the distance,
// then to the sprites.
#8 Set ROAD.STOP
#8 Set PARTICLES.RUN
#8 Set FIGURE 0
#8 Set SPEED 0.001
#8 Fade DEPTH from 60 to -20 time #4
#12 Set FIGURE 1
#12 Set SPEED 0.0006

// Ending #14: no pattern; one Trig gives the molecule its last pose on the
// last kick. Then the eye closes while the chord rings out.
#13.3.5 DisablePattern
#14 Set PARTICLES.STOP
#14 Trig FLICKER
#15 Set MOLECULE.STOP
#15 Set MONTAGE.RUN
#15 Set LAYERS 1                     // eye 1
#15 Fade PUPIL from 36 to 0 time #1
#15 Fade GREY from 1 to 0 time #1
End #16
)";

// Fills a template in two passes, first the project's name wherever NAME stands, then the sentence
// on where the documentation is. An empty docs picks a general wording instead of a path. The name
// goes in as it is, without quoting, also in the example commands.
std::string StarterReadme(const std::string& name, const std::string& docs)
{
    // The passes below look for bare letters, not whole words, so NAME in capitals may stand in
    // this text only where the folder's name belongs: a word such as FILENAME would be changed
    // too.
    std::string text = R"(# NAME

A project for `demo`: a timeline script, the short piece of music it runs on,
and the pictures, clips, model and programs its scenes draw with.

## Play it

From the folder that holds this one:

    demo NAME                # play it (Escape ends it)
    demo --check NAME        # check the script: each problem as FILE:LINE: MESSAGE
    demo --edit NAME         # play it, and read the script again on every save

Inside this folder, `demo`, `demo --check` and `demo --edit` do the same.

## Change it

Everything happens in `data/script.txt`: open it in an editor beside
`demo --edit`. The first lines to change:

1. `LoadMusic starter.ogg 120 4`: your own music, put in `data/music/`, with
   its beats a minute and beats to the bar. Every `#BAR.BEAT` time follows it.
2. The `Define` lines: each names a scene's slot (`Define PUPIL=scene.3.dbl.2`).
   SCENES.md lists every scene and what its slots do.
3. The timed lines, section by section: `#4 Set ROAD.RUN` starts a scene at
   bar 4, `Fade` moves a value over a time, `UsePattern` gives a pulse on
   every beat, `Trig` a single pulse, and `End #16` is where it stops.
4. A picture: put your own in `data/png/` under the same name, or point its
   `LoadImage` line at a new file. Keep every handle: the scenes look their
   pictures up by handle when the program starts.

`data/music/starter.txt` gives the music's tempo and the bar at which each
section starts. Keep one like it beside your own music, and

    demo --timeline-image timeline.png NAME

draws your timeline against the music and its sections.

## The program's documentation

SCRIPT.md is the script's language, SCENES.md what each scene draws and
what its slots do: @DOCS@
)";
    const std::string placeholder = "NAME";
    // The search goes on behind the name just put in, not at its start. With the name "NAME2" the
    // first match, at 2 in "# NAME", is replaced and the search resumes at 7; starting again at 2
    // would find the same letters for ever.
    for (size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + name.size()))
        text.replace(at, placeholder.size(), name);
    // After the name, which might hold the placeholder's letters.
    const std::string docsPlaceholder = "@DOCS@";
    // Searched from the end, because a folder name holding @DOCS@ has by now been copied into the
    // text above, while the template's own mark is in its last line. That mark has to stay in the
    // template: without it rfind gives npos and replace throws std::out_of_range. The slash is
    // added here, so docs comes without one.
    text.replace(text.rfind(docsPlaceholder), docsPlaceholder.size(),
                 docs.empty() ? "in the docs/ folder of the program's source, and of its "
                                "installed documentation."
                              : "both in " + docs + "/.");

    return text;
}

// The paths are relative to the project's folder and serve both as source and as target of the
// copy. Repeats do no harm: ProjectFiles passes each path to FileListHost::Add, which keeps the
// first and drops the rest, so a picture named by the script and by a scene is copied once.
const std::vector<std::string>& FixedProjectFiles()
{
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid and later calls cost nothing.
    static const std::vector<std::string> files = [] {
        std::vector<std::string> list = {LoadingPicturePath};
        // The order of the scenes decides only the order in which files are checked and copied,
        // and so which missing one is reported first. A scene that comes to need another file is
        // covered by naming it in its description, with no change here.
        for (int scene = SceneCount - 1; scene >= 0; --scene)
            for (const char* path : DescribeScene(scene).files)
                list.emplace_back(path);
        // Named inside the model file, as the picture of its material; the
        // model finds it in its own folder.
        list.emplace_back("data/3ds/atom.png");
        return list;
    }();
    return files;
}
