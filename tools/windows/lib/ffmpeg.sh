# FFmpeg, shared, with only what the program reads and writes: clips (AVI
# with MJPEG and the other usual video codecs), music (OGG, MP3, WAV, FLAC,
# AIFF, MP4/MOV, Matroska, and tracker modules through ModPlug), PNG, and
# videos written as H.264 (x264) with AAC in MP4, MOV or Matroska. With x264
# the build is under the GPL.
build_library() {
    "$SRC/configure" --prefix="$PREFIX" --target-os=mingw32 --arch=x86_64 \
        --cross-prefix="$TRIPLET-" --cc="$TRIPLET-gcc-posix" --cxx="$TRIPLET-g++-posix" \
        --pkg-config=pkg-config --pkg-config-flags=--static \
        --enable-shared --disable-static --disable-programs --disable-doc --disable-debug \
        --disable-autodetect --enable-w32threads --enable-zlib \
        --enable-gpl --enable-libx264 --enable-libmodplug \
        --disable-everything --disable-avdevice --disable-avfilter --disable-postproc \
        --disable-network \
        --enable-protocol=file \
        --enable-demuxer=avi,ogg,mp3,wav,flac,aiff,mov,matroska,libmodplug \
        --enable-decoder=mjpeg,h264,mpeg4,png,rawvideo,vorbis,opus,mp3,mp3float,flac,aac \
        --enable-decoder='pcm_*,adpcm_*' \
        --enable-parser=h264,mpeg4video,mjpeg,png,vorbis,opus,mpegaudio,flac,aac \
        --enable-encoder=libx264,aac \
        --enable-muxer=mp4,mov,matroska \
        --enable-bsf=aac_adtstoasc,h264_mp4toannexb,extract_extradata \
        --extra-cflags="-I$PREFIX/include" --extra-ldflags="-L$PREFIX/lib"
    make -j "$JOBS"
    make install
}
