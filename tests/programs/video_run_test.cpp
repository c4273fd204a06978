// Whole runs recorded as videos, read back with FFmpeg's own tools.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

// Records sample programs headless with --video and checks the result against the run's own
// index.html and sound.wav. Tests that expect a video go through the fixture's record(), which
// starts the program and checks that the file exists. What needs no decoding is checked first, so
// a host without ffprobe and ffmpeg still tests that much before skipping. The rest is read back
// as text through output_of(), mostly by searching for key=value pairs.
bool have_ffmpeg_tools() { return std::system("command -v ffprobe >/dev/null 2>&1 && command -v ffmpeg >/dev/null 2>&1") == 0; }

// Standard output of a shell command.
std::string output_of(const std::string& command) {
    std::string text;
    std::FILE* pipe = popen(command.c_str(), "r");
    // A pipe that cannot be opened gives the same empty string as a silent command, and the exit
    // status is dropped below, so callers can judge by the text alone.
    if (!pipe) return text;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    pclose(pipe);
    return text;
}

std::string probe(const fs::path& video, const std::string& entries) {
    // Without wrappers ffprobe prints bare key=value lines, the shape the tests search for.
    return output_of("ffprobe -v error -show_entries " + entries + " -of default=noprint_wrappers=1 " + quoted(video));
}

class VideoRun : public ::testing::Test {
protected:
    // Runs `program` with --video; skips the test when the build has no FFmpeg.
    void record(const std::string& program, const fs::path& out, const fs::path& video, const std::string& more = "") {
        const ProgramResult result =
            run_program(program, "--headless --quiet " + more + " --out " + quoted(out) + " --video " + quoted(video));
        // Status 2 alone does not decide it: a refused --video name ends with 2 as well, so only
        // the message leads to a skip.
        if (result.status == 2 && result.output.find("has no FFmpeg") != std::string::npos) {
            GTEST_SKIP() << "this build has no FFmpeg";
        }
        ASSERT_EQ(result.status, 0) << result.output;
        ASSERT_TRUE(fs::exists(video)) << result.output;
    }
};

TEST_F(VideoRun, CgademoLosslessLastsTheRunAtTheDisplaysRateWithSoundWavsSamples) {
    const fs::path out = scratch_dir("video-cgademo");
    const fs::path video = out / "run.mkv";
    record("cgademo", out, video);
    // GTEST_SKIP inside record() returns from record() alone, so the test has to stop itself here.
    if (IsSkipped()) return;
    EXPECT_NE(file_bytes(out / "index.html").find("<a href=\"run.mkv\">run.mkv</a>"), std::string::npos);
    if (!have_ffmpeg_tools()) GTEST_SKIP() << "no ffprobe and ffmpeg to read the video back";

    const std::string streams = probe(video, "stream=codec_name,r_frame_rate,sample_rate,channels:format=duration");
    EXPECT_NE(streams.find("codec_name=ffv1"), std::string::npos) << streams;
    EXPECT_NE(streams.find("codec_name=pcm_s16le"), std::string::npos) << streams;
    EXPECT_NE(streams.find("sample_rate=48000"), std::string::npos) << streams;
    // 14,318,180 / 3 / 79,648 frames a second, as a fraction ffprobe reduces from the file's frame duration.
    const std::size_t rate = streams.find("r_frame_rate=");
    ASSERT_NE(rate, std::string::npos) << streams;
    // The 13 steps over "r_frame_rate=" and the rest of the line is a quotient: 60000/1001, say,
    // would be divided out to 59.94.
    const std::string fraction = streams.substr(rate + 13, streams.find('\n', rate) - rate - 13);
    const double fps = std::stod(fraction.substr(0, fraction.find('/'))) / std::stod(fraction.substr(fraction.find('/') + 1));
    // The expected rate is about 59.923; the tolerance is tight enough to fail both 60 and 59.94.
    EXPECT_NEAR(fps, 59.92, 0.005) << fraction;
    const std::size_t duration = streams.find("duration=");
    ASSERT_NE(duration, std::string::npos);
    EXPECT_NEAR(std::stod(streams.substr(duration + 9)), 102.3, 0.05) << streams;

    // The frames: one per frame of the run's virtual time.
    const std::string packets = output_of("ffprobe -v error -select_streams v -count_packets -show_entries "
                                          "stream=nb_read_packets -of csv=p=0 " + quoted(video));
    // About 6130 packets, give or take 6, which is a tenth of a second.
    EXPECT_NEAR(std::stod(packets), 102.3 * 59.92, 6) << packets;

    // The picture follows the run: a frame every ten seconds shows the pages going by (the title
    // holds the first 40 s), not one screen held from start to end.
    std::set<std::string> pictures;
    // Ten samples, from 5 s to 95 s. If the four inside the title hash alike, at most seven
    // different pictures remain, and five must turn up.
    for (int second = 5; second < 100; second += 10) {
        pictures.insert(output_of("ffmpeg -v error -ss " + std::to_string(second) + " -i " + quoted(video) +
                                  " -map 0:v -frames:v 1 -f md5 -"));
    }
    EXPECT_GE(pictures.size(), 5u);

    // The sound track is sound.wav's samples, every one.
    const fs::path samples = out / "track.raw";
    ASSERT_EQ(std::system(("ffmpeg -v error -i " + quoted(video) + " -map 0:a -f s16le -y " + quoted(samples)).c_str()), 0);
    const std::string wav = file_bytes(out / "sound.wav");
    // Past the 44-byte WAV header there must be samples, or two empty tracks would compare equal
    // below.
    ASSERT_GT(wav.size(), 44u);
    // Compared inside EXPECT_TRUE so that a failure does not print both tracks.
    EXPECT_TRUE(file_bytes(samples) == wav.substr(44)) << "the video's sound is not sound.wav's";
}

TEST_F(VideoRun, LosslessIsTheSameBytesOnARerunAndSharingIsVp9AndOpus) {
    const fs::path first = scratch_dir("video-first"), second = scratch_dir("video-second");
    record("sysinfo", first, first / "run.mkv", "--monitor composite");
    if (IsSkipped()) return;
    record("sysinfo", second, second / "run.mkv", "--monitor composite");
    // The two runs write to different folders, so the folder's path must not find its way into the
    // video.
    EXPECT_TRUE(file_bytes(first / "run.mkv") == file_bytes(second / "run.mkv")) << "a rerun's video differs";

    const fs::path shared = scratch_dir("video-shared");
    // The .webm ending is what asks for the sharing format; no other option names it.
    record("sysinfo", shared, shared / "run.webm");
    if (!have_ffmpeg_tools()) GTEST_SKIP() << "no ffprobe to read the video back";
    EXPECT_NE(file_bytes(shared / "index.html").find("<video controls width=\"704\" src=\"run.webm\">"),
              std::string::npos);
    const std::string streams = probe(shared / "run.webm", "stream=codec_name:format=format_name");
    EXPECT_NE(streams.find("codec_name=vp9"), std::string::npos) << streams;
    EXPECT_NE(streams.find("codec_name=opus"), std::string::npos) << streams;
    // ffprobe reports this container as "matroska,webm", hence a search for part of the name.
    EXPECT_NE(streams.find("webm"), std::string::npos) << streams;
}

TEST_F(VideoRun, ABadVideoNameIsRefusedBeforeTheRun) {
    const fs::path out = scratch_dir("video-refused"), blocker = scratch_dir("video-blocker");
    { std::ofstream(blocker.string()) << "a file, not a folder"; }
    // The first name has an ending that is refused; the second ends well, but its parent is a
    // plain file, so nothing can be created under it.
    for (const std::string& name : {std::string("run.avi"), (blocker / "run.mkv").string()}) {
        const ProgramResult result =
            run_program("sysinfo", "--headless --quiet --out " + quoted(out) + " --video " + quoted(name));
        EXPECT_EQ(result.status, 2) << name << ": " << result.output;
        EXPECT_NE(result.output.find("--video"), std::string::npos) << result.output;
        // Both names share one output folder, so an index left by the first would show up in the
        // second round too.
        EXPECT_FALSE(fs::exists(out / "index.html")) << name;
    }
}

}  // namespace
