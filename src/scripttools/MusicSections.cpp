// Reading the music's sections file.
#include "scripttools/MusicSections.h"

#include "platform/PlatformPath.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>

// Turns the text file beside the music into sections in milliseconds. ReadMusicSections finds the
// file and leaves a note when it yields nothing. ParseMusicSections first collects the starts in
// bars and the tempo, and converts only after the last line, so the tempo may stand below the
// sections it measures.
std::string MusicSectionsPath(const std::string& musicPath)
{
    return PathWithExtension(musicPath, ".txt");
}

std::vector<MusicSection> ParseMusicSections(const std::string& text, double scriptMsPerBar,
                                             unsigned endMs)
{
    double msPerBar = 0.0, bpm = 0.0, beatsPerBar = 0.0;
    std::vector<std::pair<double, std::string>> starts; // bar, name
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string key, name, barWord;
        double bar = 0.0;
        words >> key;
        // A line with a missing name or an unreadable or negative bar fails this test, matches no
        // other key and is dropped.
        if (key == "section" && words >> name >> barWord >> bar && barWord == "bar" && bar >= 0)
            starts.emplace_back(bar, name);
        else if (key == "ms_per_bar")
            words >> msPerBar;
        else if (key == "bpm")
            words >> bpm;
        else if (key == "beats_per_bar")
            words >> beatsPerBar;
    }
    // The sections are counted in the music's own bars: its tempo wins over the script's.
    if (!(msPerBar > 0.0))
        msPerBar = bpm > 0.0 && beatsPerBar > 0.0 ? 60000.0 / bpm * beatsPerBar : scriptMsPerBar;
    // Stable, so of two sections at the same bar the one written later survives: the earlier gets
    // no length and is dropped below.
    std::stable_sort(starts.begin(), starts.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<MusicSection> sections;
    for (size_t i = 0; i < starts.size(); ++i) {
        const double from = starts[i].first * msPerBar;
        // At 2000 ms per bar, starts at bars 0 and 8 with endMs 20000 give 0 to 16000 and 16000 to
        // 20000.
        const double to = i + 1 < starts.size() ? starts[i + 1].first * msPerBar : endMs;
        if (from < endMs && to > from)
            sections.push_back({starts[i].second, from, std::min<double>(to, endMs)});
    }
    return sections;
}

MusicSections ReadMusicSections(const std::string& musicPath, double scriptMsPerBar, unsigned endMs)
{
    MusicSections sections;
    if (musicPath.empty()) {
        sections.note = "no sections: no music";
        return sections;
    }
    const std::string path = MusicSectionsPath(musicPath);
    std::ifstream file(path);
    if (!file) {
        sections.note = "no sections: " + path + " cannot be read";
        return sections;
    }
    std::ostringstream text;
    text << file.rdbuf();
    sections.list = ParseMusicSections(text.str(), scriptMsPerBar, endMs);
    if (sections.list.empty())
        sections.note = "no sections in " + path;
    return sections;
}
