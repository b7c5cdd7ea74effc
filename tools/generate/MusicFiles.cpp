// A finished track's level, its Ogg Vorbis file and its sections file.
#include "MusicFiles.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace synth {

// Finishes a mix and puts it on disk. Master changes the samples in place and has to run before
// EncodeVorbis, which reads them as they are and streams them through libvorbis into Ogg pages.
// WriteSectionsFile needs no samples: it prints the tempo and section starts from the same
// TrackInfo that gives the encoder its tags and serial. Both writers report failures from opening
// and closing their files.
void Master(Mix& mix)
{
    // A steady level without clipping: a gentle limiter, then the peak at the
    // ceiling. The ceiling is what goes into the encoder; Vorbis overshoots it
    // (by 0.96 dB on the presentation's track at -1 dBFS), and what a player
    // decodes must stay below -1 dBFS, so the ceiling leaves that much room
    // and more.
    constexpr float Ceiling = 0.75f; // -2.5 dBFS
    float peak = 0.0f;
    for (size_t i = 0; i < mix.Frames(); ++i) {
        // tanh bends loud samples towards 1 and nearly spares quiet ones: with the gain of 1.2,
        // 0.5 becomes about 0.54 and 1.0 about 0.83.
        mix.left[i] = std::tanh(mix.left[i] * 1.2f);
        mix.right[i] = std::tanh(mix.right[i] * 1.2f);
        // One peak for both channels, so that scaling keeps the stereo balance.
        peak = std::max({peak, std::fabs(mix.left[i]), std::fabs(mix.right[i])});
    }
    // A silent mix has peak 0 and is left unscaled, avoiding a division by zero.
    const float scale = peak > 0 ? Ceiling / peak : 1.0f;
    const size_t fade = At(0.8);
    for (size_t i = 0; i < mix.Frames(); ++i) {
        float g = scale;
        // Written as a sum because the sizes are unsigned: Frames() - fade would wrap round for a
        // mix shorter than the fade.
        if (i + fade > mix.Frames()) // the reverb's tail fades to silence
            g *= static_cast<float>(mix.Frames() - i) / static_cast<float>(fade);
        mix.left[i] *= g;
        mix.right[i] *= g;
    }
}

bool EncodeVorbis(const std::string& path, const Mix& mix, const TrackInfo& track)
{
    // Both channels must have the same length; left's size alone controls the loop.
    const std::vector<float>& left = mix.left;
    const std::vector<float>& right = mix.right;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "generate: cannot write %s\n", path.c_str());
        return false;
    }
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 2, Rate, 0.4f) != 0) {
        std::fclose(file);
        std::fprintf(stderr, "generate: the Vorbis encoder refused %s\n", path.c_str());
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", track.title);
    const std::string bpm = std::to_string(track.bpm);
    vorbis_comment_add_tag(&comment, "BPM", bpm.c_str());
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, track.serial);
    ogg_packet header, headerComment, headerCode;
    // A Vorbis stream must open with these three packets, in this order.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    bool ok = true;
    // Flushing forces out pages that are not yet full, so the audio starts on a page of its own,
    // as the format requires. A failed write clears ok but lets the loop go on, so the cleanup is
    // still reached.
    while (ogg_stream_flush(&stream, &page)) {
        ok &= std::fwrite(page.header, 1, page.header_len, file) == size_t(page.header_len);
        ok &= std::fwrite(page.body, 1, page.body_len, file) == size_t(page.body_len);
    }
    const size_t chunk = 4096;
    size_t done = 0;
    bool eos = false;
    while (!eos) {
        const size_t n = std::min(chunk, left.size() - done);
        // Once the samples run out, a count of 0 tells the encoder that the stream has ended,
        // which makes it release the remaining blocks and mark the last packet.
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            // The encoder's buffer is planar, with one array per channel.
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            std::copy(left.begin() + done, left.begin() + done + n, buffer[0]);
            std::copy(right.begin() + done, right.begin() + done + n, buffer[1]);
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            done += n;
        }
        // A chunk may yield no block or several, as the encoder gathers samples until it has
        // enough. Each block goes through analysis and the bitrate stage, whose packets are then
        // packed into pages.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (!eos && ogg_stream_pageout(&stream, &page)) {
                    ok &= std::fwrite(page.header, 1, page.header_len, file) ==
                          size_t(page.header_len);
                    ok &= std::fwrite(page.body, 1, page.body_len, file) == size_t(page.body_len);
                    eos = ogg_page_eos(&page) != 0;
                }
            }
        }
        // Ends the loop even if no page carried the end mark.
        if (n == 0 && !eos) // everything is out once the last page is written
            eos = true;
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    // Cleared last, because the encoder state was set up from it.
    vorbis_info_clear(&info);
    ok &= std::fclose(file) == 0;
    if (!ok)
        std::fprintf(stderr, "generate: writing %s failed\n", path.c_str());
    return ok;
}

bool WriteSectionsFile(const std::string& path, const TrackInfo& track)
{
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        std::fprintf(stderr, "generate: cannot write %s\n", path.c_str());
        return false;
    }
    // Whole milliseconds: 125 beats per minute give 480 a beat and 1920 a bar of four. Other
    // tempos are cut down, 130 giving 461. The tempo must not be 0.
    const int msPerBeat = 60000 / track.bpm;
    std::fprintf(file,
                 "# %s: tempo and sections, for the script author.\n"
                 "# In the script: LoadMusic %s %d %d, then #BAR times.\n"
                 "bpm %d\nbeats_per_bar %d\nms_per_beat %d\nms_per_bar %d\n",
                 track.title, track.fileName, track.bpm, track.beatsPerBar, track.bpm,
                 track.beatsPerBar, msPerBeat, msPerBeat * track.beatsPerBar);
    for (const Section& section : track.sections)
        std::fprintf(file, "section %-7s bar %d\n", section.name, section.startBar);
    const bool ok = std::fclose(file) == 0;
    if (!ok)
        std::fprintf(stderr, "generate: writing %s failed\n", path.c_str());
    return ok;
}

} // namespace synth
