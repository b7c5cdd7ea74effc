# SDL2_mixer with the decoders it carries: stb_vorbis (OGG), dr_flac, dr_mp3,
# and WAV/AIFF/VOC. No Opus, tracker modules or MIDI: those need libraries
# (opusfile, libxmp or modplug, a synthesiser) this package does not build.
build_library() {
    cmake_library -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
        -DSDL2MIXER_CMD=OFF \
        -DSDL2MIXER_VORBIS=STB \
        -DSDL2MIXER_FLAC=ON -DSDL2MIXER_FLAC_LIBFLAC=OFF -DSDL2MIXER_FLAC_DRFLAC=ON \
        -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
        -DSDL2MIXER_WAVE=ON -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF
}
