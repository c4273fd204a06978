// ffmpeg_library.h - FFmpeg's libraries, opened when a video is wanted.
//
// The programs are not linked with FFmpeg: a run without --video never maps
// its libraries (well over a hundred with theirs). open_ffmpeg() loads them
// with dlopen and fills in a pointer for each function the video writer
// calls; the pointers carry the functions' own names inside namespace pc, so
// that the writer's calls, written as usual, go through them. A call to a
// function not listed here fails to link with "undefined reference": add it
// to the list.
//
//   std::string why;
//   if (!open_ffmpeg(why)) ...   // "cannot load libavcodec.so.59: ..."
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <string>

#define TALVANE_FFMPEG_FUNCTIONS(F)                                                                            \
    F(av_channel_layout_copy) F(av_channel_layout_default) F(av_dict_free) F(av_dict_set) F(av_frame_alloc)    \
    F(av_frame_free) F(av_frame_get_buffer) F(av_frame_make_writable) F(av_interleaved_write_frame)            \
    F(av_log_set_level) F(av_packet_alloc) F(av_packet_free) F(av_packet_ref) F(av_packet_rescale_ts)          \
    F(av_packet_unref) F(av_strerror) F(av_write_trailer) F(avcodec_alloc_context3)                            \
    F(avcodec_find_encoder_by_name) F(avcodec_free_context) F(avcodec_open2) F(avcodec_parameters_from_context) \
    F(avcodec_receive_packet) F(avcodec_send_frame) F(avformat_alloc_output_context2) F(avformat_free_context)  \
    F(avformat_new_stream) F(avformat_write_header) F(avio_closep) F(avio_open) F(sws_freeContext)             \
    F(sws_getContext) F(sws_scale)

namespace pc {

#define TALVANE_LOADED_FUNCTION(name) inline decltype(&::name) name = nullptr;
TALVANE_FFMPEG_FUNCTIONS(TALVANE_LOADED_FUNCTION)
#undef TALVANE_LOADED_FUNCTION

// Loads the libraries (the major versions the writer is built for) once for
// the process; false with `why_not` set when one of them or a function is missing.
bool open_ffmpeg(std::string& why_not);

}  // namespace pc
