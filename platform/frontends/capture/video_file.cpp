/*
 * Encodes a run's screens and sound into one video file through FFmpeg, on a thread of its own.
 * The caller's side turns the machine's clock into frames due, copies the adapter when its screen
 * differs from the last one queued, and puts jobs in a queue under a mutex. The thread takes the
 * jobs in order and drives the Encoder, which renders, encodes and writes them. The file grows as
 * PATH.part and gets its own name once finish() has closed it; otherwise the destructor removes
 * it. Built without FFmpeg, the constructor throws.
 */
#include "frontends/capture/video_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "devices/display.h"
#include "devices/speaker_audio.h"
#include "machine/machine.h"
#include "tables/beam.h"

#ifdef TALVANE_HAVE_FFMPEG
#include "frontends/capture/ffmpeg_library.h"
#endif

namespace pc {

namespace {

bool ends_with(const std::string& text, const char* suffix) {
    const std::size_t length = std::strlen(suffix);
    // The text must be longer than the suffix, so a bare ".mkv" is turned down. Case counts:
    // "run.MKV" does not match.
    return text.size() > length && text.compare(text.size() - length, length, suffix) == 0;
}

}  // namespace

// Sets `error` just when it returns nothing; on success the caller's string stays as it was.
std::optional<VideoFile::Form> VideoFile::form_of(const std::string& path, std::string& error) {
    if (ends_with(path, ".mkv")) return Form::lossless;
    if (ends_with(path, ".webm")) return Form::sharing;
    error = "a video's name ends in .mkv (lossless) or .webm (to share)";
    return std::nullopt;
}

#ifdef TALVANE_HAVE_FFMPEG

namespace {

// What a still screen is made of: the same bytes, the same picture.
std::vector<std::uint8_t> screen_key(const VideoAdapter& video) {
    // The registers go in beside the buffer, since a new palette or display page makes a new
    // screen out of unchanged memory.
    std::vector<std::uint8_t> key(video.buffer(), video.buffer() + video.buffer_size());
    key.insert(key.end(), {video.mode, video.colour_select, video.mode_control, video.display_page});
    key.insert(key.end(), video.palette.begin(), video.palette.end());
    return key;
}

std::string ffmpeg_error(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Frames a second of the display as a fraction: the processor's clock
// (14,318,180 / 3 Hz) over a frame's cycles.
constexpr AVRational frame_rate{14318180, 3 * static_cast<int>(beam::cycles_per_frame)};
// The rate turned over: one tick is one frame, so a frame's number serves as its timestamp.
constexpr AVRational frame_time{frame_rate.den, frame_rate.num};

// To share, a still screen is one frame that lasts, sent again each second
// so that a player can seek into it.
constexpr std::uint64_t still_frames_sent_every = 60;

}  // namespace

// Owns the FFmpeg objects of one file. It is built on the caller's thread and then used by the
// encoding thread, until that is joined. Errors do not throw here: check() keeps the first as text
// in `failure`, and later calls see it and do no more encoding.
class VideoFile::Encoder {
public:
    Encoder(const std::string& path, Form form, Monitor monitor);
    ~Encoder();

    // The next frame: `changed` is its screen, or null when it is the one
    // before's. `last`: the run's final frame, which the sharing form always sends.
    void add_frame(const VideoAdapter* changed, bool last);
    void add_sound(const std::int16_t* samples, std::size_t count);
    void finish();

    // Counts frames held on a still screen too, so it is also the timestamp of the next one.
    std::uint64_t frames = 0;
    std::string failure;  // the first error; nothing more is done after it
    std::string refused;  // why the file could not be made: the constructor's failure

private:
    void refuse(std::string why) {
        refused = std::move(why);
        if (failure.empty()) failure = refused;
    }
    // FFmpeg reports errors as negative codes. A later error is often the result of the first, so
    // it does not replace it.
    void check(int code, const char* what) {
        if (code < 0 && failure.empty()) failure = std::string(what) + ": " + ffmpeg_error(code);
    }
    AVCodecContext* open_codec(const char* name, AVStream*& stream);
    void send(AVCodecContext* codec, AVStream* stream, const AVFrame* frame);
    void write_packet(AVPacket* packet, AVCodecContext* codec, AVStream* stream);
    void send_sound(int count);

    Form form_;
    Monitor monitor_;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* video_codec_ = nullptr;
    AVCodecContext* audio_codec_ = nullptr;
    AVStream* video_stream_ = nullptr;
    AVStream* audio_stream_ = nullptr;
    AVFrame* picture_ = nullptr;
    AVFrame* sound_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVPacket* last_packet_ = nullptr;  // lossless: the last frame's, sent again for a still screen
    SwsContext* to_yuv_ = nullptr;
    std::uint64_t last_sent_ = 0;       // the last frame handed to the encoder
    std::vector<std::int16_t> pending_sound_;
    // Stays at 1024 for a codec that reports no frame size of its own, as PCM does.
    int sound_frame_ = 1024;           // samples an audio frame holds
    // Counted in samples, the audio codec's time base.
    std::int64_t sound_pts_ = 0;
    bool header_written_ = false;
};

// Goes from muxer to codecs to file to header, as each step needs the one before. A failure on the
// way sets `refused` and returns; the members not yet made stay null, which the destructor
// accepts.
VideoFile::Encoder::Encoder(const std::string& path, Form form, Monitor monitor) : form_(form), monitor_(monitor) {
    const bool lossless = form == Form::lossless;
    // The muxer is asked for by name, as the file's .part ending would not tell FFmpeg the format.
    check(avformat_alloc_output_context2(&format_, nullptr, lossless ? "matroska" : "webm", nullptr), "muxer");
    if (!failure.empty()) {
        refuse("cannot make video " + path + ": " + failure);
        return;
    }
    format_->flags |= AVFMT_FLAG_BITEXACT;  // no date or random identifier: the same bytes each run

    // Both streams must be in place before the header is written, because it describes them.
    video_codec_ = open_codec(lossless ? "ffv1" : "libvpx-vp9", video_stream_);
    audio_codec_ = open_codec(lossless ? "pcm_s16le" : "libopus", audio_stream_);
    if (!failure.empty()) {
        refuse("cannot make video " + path + ": " + failure);
        return;
    }

    // Its folder made as the capture's is; the name a file, never a
    // protocol or device FFmpeg might read it as.
    std::error_code made;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // An error in making the folder is not looked at: opening the file then fails and gives the
    // reason.
    if (!folder.empty()) std::filesystem::create_directories(folder, made);
    const int opened = avio_open(&format_->pb, ("file:" + path + ".part").c_str(), AVIO_FLAG_WRITE);
    if (opened < 0) {
        refuse("cannot write video " + path + ": " + ffmpeg_error(opened));
        return;
    }
    check(avformat_write_header(format_, nullptr), "header");
    // Remembered for finish(), since a trailer may be written just after a header that succeeded.
    header_written_ = failure.empty();
    if (!failure.empty()) {
        refuse("cannot write video " + path + ": " + failure);
        return;
    }

    picture_ = av_frame_alloc();
    picture_->format = video_codec_->pix_fmt;
    picture_->width = Frame::width;
    picture_->height = Frame::height;
    // Format, width and height are set before this call, which works out the buffer's size from
    // them.
    check(av_frame_get_buffer(picture_, 0), "picture");
    if (!lossless) {
        // The size stays the same; the conversion is from RGB to YUV, with colour at half the
        // resolution each way.
        to_yuv_ = sws_getContext(Frame::width, Frame::height, AV_PIX_FMT_0RGB32, Frame::width, Frame::height,
                                 AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
        if (!to_yuv_ && failure.empty()) failure = "no conversion to YUV";
    }
    if (audio_codec_->frame_size > 0) sound_frame_ = audio_codec_->frame_size;
    sound_ = av_frame_alloc();
    sound_->format = audio_codec_->sample_fmt;
    sound_->nb_samples = sound_frame_;
    sound_->sample_rate = static_cast<int>(audio_sample_rate);
    check(av_channel_layout_copy(&sound_->ch_layout, &audio_codec_->ch_layout), "sound");
    check(av_frame_get_buffer(sound_, 0), "sound");
    packet_ = av_packet_alloc();
    last_packet_ = av_packet_alloc();
    if (!failure.empty()) {
        refuse("cannot make video " + path + ": " + failure);
        return;
    }
}

// Opens the named encoder and adds its stream to the file. After an error it may still return the
// context, so that the caller's member owns it and the destructor frees it; null means the encoder
// was not found.
AVCodecContext* VideoFile::Encoder::open_codec(const char* name, AVStream*& stream) {
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    if (!codec) {
        if (failure.empty()) failure = std::string("this FFmpeg has no ") + name + " encoder";
        return nullptr;
    }
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->flags |= AV_CODEC_FLAG_BITEXACT;
    // Such a container keeps the codec's headers once, in its own header, and not in the packets.
    // The encoder has to know before it is opened.
    if (format_->oformat->flags & AVFMT_GLOBALHEADER) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    if (codec->type == AVMEDIA_TYPE_VIDEO) {
        context->width = Frame::width;
        context->height = Frame::height;
        context->time_base = frame_time;
        context->framerate = frame_rate;
        context->sample_aspect_ratio = {1, 1};
        if (form_ == Form::lossless) {
            context->pix_fmt = AV_PIX_FMT_0RGB32;
            context->gop_size = 1;  // each frame stands alone, so a still one can be sent again
            // Version 3 of FFV1 can cut a frame into slices that are coded in parallel: four here,
            // for the four threads below.
            av_dict_set(&options, "level", "3", 0);
            av_dict_set(&options, "slices", "4", 0);
            av_dict_set(&options, "coder", "range_def", 0);
            context->thread_count = 4;
        } else {
            context->pix_fmt = AV_PIX_FMT_YUV420P;
            // The longest run between key frames, counted in frames sent to the encoder. A held
            // screen sends fewer, so in playing time the run can be longer.
            context->gop_size = 600;
            // With a zero bit rate, libvpx takes crf as a constant quality and does not aim at a
            // size.
            context->bit_rate = 0;
            av_dict_set(&options, "crf", "32", 0);
            av_dict_set(&options, "deadline", "realtime", 0);
            av_dict_set(&options, "cpu-used", "8", 0);
            av_dict_set(&options, "row-mt", "1", 0);
            // No look-ahead: the encoder does not hold frames back to study those that follow.
            av_dict_set(&options, "lag-in-frames", "0", 0);
            context->thread_count = 4;
        }
    } else {
        context->sample_rate = static_cast<int>(audio_sample_rate);
        // Matches the samples add_sound() receives, which lets it copy them in unconverted. With
        // one channel they all lie in data[0].
        context->sample_fmt = AV_SAMPLE_FMT_S16;
        av_channel_layout_default(&context->ch_layout, 1);
        context->time_base = {1, static_cast<int>(audio_sample_rate)};
        if (form_ == Form::sharing) context->bit_rate = 96000;
    }
    check(avcodec_open2(context, codec, &options), name);
    // avcodec_open2 leaves the options it did not recognise in the dictionary, and they are freed
    // here unread.
    av_dict_free(&options);
    stream = avformat_new_stream(format_, nullptr);
    if (!stream) {
        if (failure.empty()) failure = "no stream";
        return context;
    }
    stream->time_base = context->time_base;
    if (codec->type == AVMEDIA_TYPE_VIDEO) {
        stream->avg_frame_rate = frame_rate;
        stream->r_frame_rate = frame_rate;
    }
    // Comes after avcodec_open2, which fills in the codec's extra data that the file's header
    // needs.
    check(avcodec_parameters_from_context(stream->codecpar, context), name);
    return context;
}

VideoFile::Encoder::~Encoder() {
    // avformat_free_context does not close the file, so that comes first. After finish() the
    // pointer is null and nothing is closed twice.
    if (format_ && format_->pb) avio_closep(&format_->pb);
    avformat_free_context(format_);
    avcodec_free_context(&video_codec_);
    avcodec_free_context(&audio_codec_);
    av_frame_free(&picture_);
    av_frame_free(&sound_);
    av_packet_free(&packet_);
    av_packet_free(&last_packet_);
    sws_freeContext(to_yuv_);
}

void VideoFile::Encoder::add_frame(const VideoAdapter* changed, bool last) {
    if (!failure.empty()) return;
    const bool still = changed == nullptr;
    // If frame 100 was the last one sent, still frames 101 to 159 are just counted and 160 is sent
    // (160 - 100 is no longer below 60). The gap in the timestamps is what makes frame 100 last.
    if (still && form_ == Form::sharing && !last && frames - last_sent_ < still_frames_sent_every) {
        // Held on screen: the frame before simply lasts longer.
        ++frames;
        return;
    }
    last_sent_ = frames;
    if (still && form_ == Form::lossless && last_packet_->size > 0) {
        // The same picture: its packet again, a frame later.
        check(av_packet_ref(packet_, last_packet_), "packet");
        packet_->pts = packet_->dts = static_cast<std::int64_t>(frames);
        packet_->duration = 1;
        write_packet(packet_, video_codec_, video_stream_);
    } else {
        // A still frame that gets here skips the drawing: picture_ holds the last screen yet and
        // is sent again with a new timestamp.
        if (!still) {
            const Frame frame = render_monitor(*changed, changed->display_page, monitor_);
            // The encoder may still hold a reference to the last picture's buffer. This gives
            // picture_ a buffer of its own then, so drawing does not alter a frame in use.
            check(av_frame_make_writable(picture_), "picture");
            if (!failure.empty()) return;
            if (form_ == Form::lossless) {
                // Row by row, because FFmpeg may pad its rows: linesize can be more than the width
                // times 4.
                for (int y = 0; y < Frame::height; ++y) {
                    std::memcpy(picture_->data[0] + static_cast<std::ptrdiff_t>(y) * picture_->linesize[0],
                                frame.pixels.data() + static_cast<std::size_t>(y) * Frame::width, Frame::width * 4);
                }
            } else {
                const auto* source = reinterpret_cast<const std::uint8_t*>(frame.pixels.data());
                const int source_stride = Frame::width * 4;
                sws_scale(to_yuv_, &source, &source_stride, 0, Frame::height, picture_->data, picture_->linesize);
            }
        }
        picture_->pts = static_cast<std::int64_t>(frames);
        send(video_codec_, video_stream_, picture_);
    }
    ++frames;
}

// One frame in may give no packet, one or several, so packets are taken until the encoder wants
// more input (EAGAIN) or is drained (EOF). A null frame tells it that no more will come.
void VideoFile::Encoder::send(AVCodecContext* codec, AVStream* stream, const AVFrame* frame) {
    if (!failure.empty()) return;
    check(avcodec_send_frame(codec, frame), "encode");
    while (failure.empty()) {
        const int received = avcodec_receive_packet(codec, packet_);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) break;
        check(received, "encode");
        if (!failure.empty()) break;
        // Kept before write_packet(), which changes the times in packet_ and gives its data away.
        if (codec == video_codec_ && form_ == Form::lossless) {
            av_packet_unref(last_packet_);
            check(av_packet_ref(last_packet_, packet_), "packet");
        }
        write_packet(packet_, codec, stream);
    }
}

void VideoFile::Encoder::write_packet(AVPacket* packet, AVCodecContext* codec, AVStream* stream) {
    packet->stream_index = stream->index;
    // Writing the header may have changed the stream's time base (Matroska counts in
    // milliseconds), so the codec's ticks are converted for each packet.
    av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
    check(av_interleaved_write_frame(format_, packet), "write");  // takes the packet's data
}

// Takes blocks of any size and cuts them into the codec's frames. With frames of 1024, 900 samples
// pending and 1500 new make 2400: two frames go out and 352 samples wait for the next call.
void VideoFile::Encoder::add_sound(const std::int16_t* samples, std::size_t count) {
    if (!failure.empty()) return;
    pending_sound_.insert(pending_sound_.end(), samples, samples + count);
    std::size_t used = 0;
    while (pending_sound_.size() - used >= static_cast<std::size_t>(sound_frame_) && failure.empty()) {
        check(av_frame_make_writable(sound_), "sound");
        if (!failure.empty()) break;
        std::memcpy(sound_->data[0], pending_sound_.data() + used, static_cast<std::size_t>(sound_frame_) * 2);
        send_sound(sound_frame_);
        used += static_cast<std::size_t>(sound_frame_);
    }
    pending_sound_.erase(pending_sound_.begin(), pending_sound_.begin() + static_cast<std::ptrdiff_t>(used));
}

void VideoFile::Encoder::send_sound(int count) {
    sound_->nb_samples = count;
    // The number of samples sent before this frame: with frames of 1024, the timestamps run 0,
    // 1024, 2048.
    sound_->pts = sound_pts_;
    sound_pts_ += count;
    send(audio_codec_, audio_stream_, sound_);
}

void VideoFile::Encoder::finish() {
    if (failure.empty() && !pending_sound_.empty()) {
        check(av_frame_make_writable(sound_), "sound");
        if (failure.empty()) {
            // The last frame of sound may be short (PCM, Opus), else filled out with silence.
            const bool short_frame = (audio_codec_->codec->capabilities &
                                      (AV_CODEC_CAP_SMALL_LAST_FRAME | AV_CODEC_CAP_VARIABLE_FRAME_SIZE)) != 0;
            // Less than a full frame is pending, as add_sound() takes out the whole ones. Clearing
            // the buffer first leaves silence behind the rest.
            std::memset(sound_->data[0], 0, static_cast<std::size_t>(sound_frame_) * 2);
            std::memcpy(sound_->data[0], pending_sound_.data(), pending_sound_.size() * 2);
            send_sound(short_frame ? static_cast<int>(pending_sound_.size()) : sound_frame_);
        }
        pending_sound_.clear();
    }
    // Both encoders are drained before the trailer, as they may still hold packets that belong in
    // the file.
    send(video_codec_, video_stream_, nullptr);
    send(audio_codec_, audio_stream_, nullptr);
    if (header_written_) check(av_write_trailer(format_), "trailer");
    // Closing writes out what is still buffered, so a full disk may first show here.
    if (format_->pb) check(avio_closep(&format_->pb), "close");
}

bool VideoFile::available() { return true; }

VideoFile::VideoFile(const std::string& path, Monitor monitor) : path_(path) {
    std::string error;
    const std::optional<Form> form = form_of(path, error);
    if (!form) throw std::runtime_error(path + ": " + error);
    form_ = *form;
    if (!open_ffmpeg(error)) throw std::runtime_error(path + ": " + error);
    // This level holds for FFmpeg in the whole process, not just for this file.
    av_log_set_level(AV_LOG_ERROR);
    encoder_ = std::make_unique<Encoder>(path, *form, monitor);
    if (!encoder_->refused.empty()) {
        // Copied because the text goes with the encoder, which has to go first to close the .part
        // file before it is removed.
        const std::string refused = encoder_->refused;
        encoder_.reset();
        std::remove((path + ".part").c_str());
        throw std::runtime_error(refused);
    }
    // Started last: a constructor that throws runs no destructor, and a thread left joinable would
    // end the program.
    thread_ = std::thread([this] { encode(); });
}

VideoFile::~VideoFile() {
    if (thread_.joinable()) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            // Without finish() the jobs still queued are dropped: the thread leaves at its next
            // look at the queue, after the job in hand.
            abandoned_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    if (!named_) {
        encoder_.reset();  // closes the file before it goes
        std::remove((path_ + ".part").c_str());
    }
}

// The encoder's thread: every job in turn, until the end.
void VideoFile::encode() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return abandoned_ || !jobs_.empty(); });
            if (abandoned_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // Just the jobs that carry a screen are counted, the same ones queue() counts in.
            if (job.screen) --screens_queued_;
        }
        room_.notify_all();
        // The lock is free by now, so the caller can queue more while this job is encoded.
        switch (job.kind) {
            case Job::Kind::frame: encoder_->add_frame(job.screen.get(), job.last); break;
            case Job::Kind::same_frame: encoder_->add_frame(nullptr, job.last); break;
            case Job::Kind::sound: encoder_->add_sound(job.samples.data(), job.samples.size()); break;
            case Job::Kind::end: encoder_->finish(); return;
        }
        // The thread goes on taking jobs after an error, so that a caller waiting in queue() gets
        // its room; the encoder then returns from them at once.
        if (!encoder_->failure.empty()) failed_ = true;
    }
}

// Screens waiting to be encoded are copies of the adapter: a few at most,
// the run waiting for room beyond.
void VideoFile::queue(Job job) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Sound and repeated frames skip the wait, as they carry no copy of the adapter.
    if (job.screen) {
        room_.wait(lock, [&] { return screens_queued_ < max_screens_queued; });
        ++screens_queued_;
    }
    jobs_.push_back(std::move(job));
    lock.unlock();
    wake_.notify_one();
}

void VideoFile::queue_frame(const VideoAdapter& video, bool last) {
    std::vector<std::uint8_t> key = screen_key(video);
    Job job{Job::Kind::same_frame, nullptr, last, {}};
    if (key != last_screen_) {
        job.kind = Job::Kind::frame;
        job.screen = std::make_unique<VideoAdapter>(video);
        last_screen_ = std::move(key);
    }
    queue(std::move(job));
    ++frames_;
}

// Queues each frame finished since the last call, all with the screen as it is now. With 10 frames
// queued and the beam in frame 13, frames 10, 11 and 12 go in: the first with a screen if it
// changed, the others as repeats.
void VideoFile::advance(const Machine& machine) {
    // Frame n is done when frame n + 1 begins.
    const std::uint64_t finished = beam_at(machine.clock.cycles()).frame;
    while (frames_ < finished && !failed_) queue_frame(machine.video, false);
}

void VideoFile::add_sound(const std::int16_t* samples, std::size_t count) {
    if (failed_ || count == 0) return;
    // The samples are copied, since the encoding thread reads them after this call has returned.
    queue({Job::Kind::sound, nullptr, false, std::vector<std::int16_t>(samples, samples + count)});
}

void VideoFile::finish(const Machine& machine) {
    advance(machine);
    if (!failed_) queue_frame(machine.video, true);  // the frame being drawn
    // Queued after an error too: the thread leaves its loop on this job, and the join below would
    // otherwise wait for ever.
    queue({Job::Kind::end, nullptr, false, {}});
    thread_.join();
    // Read without the lock, as the joined thread can no longer change it.
    if (!encoder_->failure.empty()) throw std::runtime_error("cannot write video " + path_ + ": " + encoder_->failure);
    if (std::rename((path_ + ".part").c_str(), path_.c_str()) != 0) {
        throw std::runtime_error("cannot write video " + path_ + ": " + std::strerror(errno));
    }
    named_ = true;
}

std::uint64_t VideoFile::frames() const { return frames_; }

#else  // built without FFmpeg

// Empty but complete, so that the owning pointer to it can be destroyed in this build as well.
class VideoFile::Encoder {};

bool VideoFile::available() { return false; }

VideoFile::VideoFile(const std::string& path, Monitor) : path_(path) {
    throw std::runtime_error(path + ": this build has no FFmpeg (libavformat, libavcodec, libswscale)");
}

VideoFile::~VideoFile() = default;
// These are here for the linker: the constructor throws, so there is no object to call them on.
void VideoFile::encode() {}
void VideoFile::queue(Job) {}
void VideoFile::queue_frame(const VideoAdapter&, bool) {}
void VideoFile::advance(const Machine&) {}
void VideoFile::add_sound(const std::int16_t*, std::size_t) {}
void VideoFile::finish(const Machine&) {}
std::uint64_t VideoFile::frames() const { return frames_; }

#endif

}  // namespace pc
