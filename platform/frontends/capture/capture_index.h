// capture_index.h - index.html: what a capture holds, in order, and what it lacks.
//
//   CaptureIndex index("out/cgademo");
//   index.write_placeholder("cgademo");   // at the start: the earlier run's index goes
//   index.keep_room(snapshots);           // as the run goes: room for the index kept on the disk
//   index.write(contents);                // at the end: index.html (and index-2.html ... past
//                                         // screens_per_page screens), each written whole
//
// The room kept is a hidden file of about the index's size, given back just
// before the index is written, so that a disk filled by the run still takes
// the index that says so.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pc {

// Whether `name` is `prefix`, one or more digits, `suffix` ("page-3.png").
bool is_numbered_name(const std::string& name, const std::string& prefix, const std::string& suffix);

// Screens a capture saves at most, unless told otherwise (--max-snapshots).
constexpr std::size_t default_max_snapshots = 1000;

struct SnapshotRecord {
    std::string stem;    // "001-key"
    std::string reason;  // "key", "mode" or "exit"
    double seconds;      // virtual time
    std::uint8_t mode;
    std::string monitor_picture;  // "001-key.composite.png", or empty for the RGB monitor
    std::size_t repeats = 0;      // the same screen again at later waits, not saved again
    double last_seconds = 0.0;    // virtual time of the last of those
    std::vector<std::string> missing;  // its files that could not be written ("001-key.png")
};

struct IndexContents {
    std::string program;
    std::string ended;       // "to the end", "stopped by SIGTERM at 1.234 s of virtual time", ...
    std::string sound_note;  // after the sound's link: " (the first 44739 s: ...)"
    std::string video_link;  // the run's video as the index links it, or empty
    bool video_plays = true; // a browser plays it in the page
    std::string video_note;  // after "the whole run"
    const std::vector<SnapshotRecord>* snapshots = nullptr;
    std::string screenshots_html;
    std::vector<std::string> pages;  // printed pages, PDF and log, by name
    std::vector<std::string> notes;  // lines below the summary: limits met, files not written
};

class CaptureIndex {
public:
    static constexpr std::size_t screens_per_page = 100;

    explicit CaptureIndex(std::string directory);
    ~CaptureIndex();  // gives the room back
    CaptureIndex(const CaptureIndex&) = delete;
    CaptureIndex& operator=(const CaptureIndex&) = delete;

    // index.html saying that the run has not finished (what a run killed
    // outright leaves). Throws on a write error.
    void write_placeholder(const std::string& program);

    // Keeps room on the disk for the index of `snapshots` screens. Throws
    // std::runtime_error when the disk has no more.
    void keep_room(std::size_t snapshots);

    // Gives the room back and writes index.html and its further pages.
    // Throws on a write error.
    void write(const IndexContents& contents);

    // The names the index's pages are written under: index.html, index-2.html, ...
    static std::string page_name(std::size_t page);
    static bool is_page_name(const std::string& name);
    static constexpr const char* room_name = ".index-room";

private:
    void give_room_back();

    std::string directory_;
    int room_ = -1;
    std::uint64_t room_bytes_ = 0;
};

}  // namespace pc
