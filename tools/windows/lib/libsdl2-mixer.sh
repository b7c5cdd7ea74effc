# SDL2_mixer with the decoders it carries, stb_vorbis (OGG), dr_flac, dr_mp3
# and WAV/AIFF/VOC, and with opusfile (Opus) and ModPlug (tracker modules)
# from the prefix, linked rather than loaded by name. No MIDI: it would need
# a synthesiser and its sounds.
build_library() {
    cmake_library -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
        -DSDL2MIXER_CMD=OFF \
        -DSDL2MIXER_VORBIS=STB \
        -DSDL2MIXER_FLAC=ON -DSDL2MIXER_FLAC_LIBFLAC=OFF -DSDL2MIXER_FLAC_DRFLAC=ON \
        -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
        -DSDL2MIXER_WAVE=ON \
        -DSDL2MIXER_OPUS=ON -DSDL2MIXER_OPUS_SHARED=OFF \
        -DSDL2MIXER_MOD=ON -DSDL2MIXER_MOD_MODPLUG=ON -DSDL2MIXER_MOD_MODPLUG_SHARED=OFF \
        -DSDL2MIXER_MOD_XMP=OFF \
        -DSDL2MIXER_MIDI=OFF
}
