// The deleters of the FFmpeg handles: one FFmpeg free function each.
#include "encoding/PlatformFFmpegHandles.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

void OutputContextFree::operator()(AVFormatContext* format) const
{
    // avformat_free_context leaves the output's file to its opener.
    if (format->pb)
        avio_closep(&format->pb);
    avformat_free_context(format);
}

void CodecContextFree::operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }

void FrameFree::operator()(AVFrame* frame) const { av_frame_free(&frame); }

void PacketFree::operator()(AVPacket* packet) const { av_packet_free(&packet); }

void SwsContextFree::operator()(SwsContext* converter) const { sws_freeContext(converter); }

void DictionaryFree::operator()(AVDictionary* options) const { av_dict_free(&options); }
