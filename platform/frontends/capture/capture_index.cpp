/*
 * Builds the HTML pages that list a capture, and holds disk space for them while the run goes on.
 * The free functions at the top return pieces of markup as strings; write() joins them into whole
 * pages in memory and hands each to write_file(). keep_room() grows a file of zeros step by step,
 * with room_ and room_bytes_ telling whether it is open and how far it is filled. write() and the
 * destructor both let it go through give_room_back(), which does nothing when no room is held.
 */
#include "frontends/capture/capture_index.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "frontends/capture/output_file.h"
#include "frontends/capture/printable.h"

namespace pc {

namespace {

// What the index takes on the disk, a little more than it needs: the page's
// frame, each screen's figure, each printed page's and each note's line.
constexpr std::uint64_t frame_bytes = 4096;
constexpr std::uint64_t bytes_per_screen = 640;
// The room grows in whole steps: one lasts for about 102 more screens (65536 / 640), and the calls
// in between touch no file.
constexpr std::uint64_t room_step = 64 * 1024;

// Zeros written from `from` to `to`; 0 or the error. Written rather than
// allocated (posix_fallocate): the file system holds the room all the same
// (ext4 reserves the blocks of a delayed write), and a room not yet written
// back is given back at once, where allocated blocks are freed one by one,
// and discarded on a disk mounted so.
int write_zeros(int file, std::uint64_t from, std::uint64_t to) {
    // Static, so that the 64 KiB do not go on the stack; a longer stretch is written in several
    // pieces of this size.
    static const char zeros[room_step] = {};
    while (from < to) {
        const std::size_t bytes = static_cast<std::size_t>(std::min<std::uint64_t>(to - from, sizeof zeros));
        const ssize_t written = ::pwrite(file, zeros, bytes, static_cast<off_t>(from));
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return errno;
        // Taken as a full disk, since going round again could repeat the same call without end.
        if (written == 0) return ENOSPC;
        // A short write is no error: the next turn starts at the first byte not yet written.
        from += static_cast<std::uint64_t>(written);
    }
    return 0;
}

// Goes character by character, so an & it has just put out is not escaped again. Text that is
// already escaped would be, so each text goes through here once.
std::string html_escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Leaves the body open: whoever starts a page with this has to end it with page_foot.
std::string page_head(const std::string& program) {
    std::string html;
    html += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    html += "<title>" + html_escape(program) + " on the virtual PC</title>\n";
    html += "<style>body{font-family:sans-serif;background:#222;color:#ddd;margin:2em}"
            "figure{display:inline-block;margin:1em;vertical-align:top}"
            "img{image-rendering:pixelated;border:1px solid #555;max-width:100%}"
            "a{color:#8cf}figcaption{margin-top:.3em}</style>\n</head>\n<body>\n";
    html += "<h1>" + html_escape(program) + "</h1>\n";
    return html;
}

constexpr const char* page_foot = "</body>\n</html>\n";

std::string screen_figure(const SnapshotRecord& shot) {
    char caption[160];
    // A long stem or reason is cut to fit the buffer, at 159 bytes.
    std::snprintf(caption, sizeof caption, "%s &mdash; %s at %.3f s, mode %u", shot.stem.c_str(), shot.reason.c_str(),
                  shot.seconds, shot.mode);
    std::string repeats;
    if (shot.repeats > 0) {
        char text[160];
        std::snprintf(text, sizeof text, "; the same screen %zu more %s, the last at %.3f s", shot.repeats,
                      shot.repeats == 1 ? "time" : "times", shot.last_seconds);
        repeats = text;
    }
    // Only files that are there are linked; the rest are named as missing.
    auto there = [&](const char* extension) {
        // The list holds whole file names, so the stem is joined on first: for ".json" the name
        // looked up is 001-key.json.
        return std::find(shot.missing.begin(), shot.missing.end(), shot.stem + extension) == shot.missing.end();
    };
    std::string missing;
    for (const std::string& name : shot.missing) missing += (missing.empty() ? std::string("; not written: ") : std::string(", ")) + name;
    // On another monitor its picture is shown, the RGB one linked.
    const std::string shown = shot.monitor_picture.empty() ? shot.stem + ".png" : shot.monitor_picture;
    // This name is already whole, so it is looked up as it is. When it is missing, the figure
    // keeps its caption and loses only the picture.
    const bool shown_there = std::find(shot.missing.begin(), shot.missing.end(), shown) == shot.missing.end();
    std::string html = "<figure>";
    if (shown_there) {
        html += "<a href=\"" + shown + "\"><img src=\"" + shown + "\" width=\"704\" alt=\"" + shot.stem + "\"></a>";
    }
    html += "<figcaption>" + std::string(caption) + repeats + html_escape(missing);
    std::string links;
    // Without a monitor picture the .png is the picture itself, linked above if it is there, so it
    // gets no second link.
    if (!shot.monitor_picture.empty() && there(".png")) links += "<a href=\"" + shot.stem + ".png\">rgb</a>";
    // The comma depends on what came before, so any of the three links can be absent without
    // leaving a stray one.
    if (there(".json")) links += std::string(links.empty() ? "" : ", ") + "<a href=\"" + shot.stem + ".json\">json</a>";
    if (there(".bin")) links += std::string(links.empty() ? "" : ", ") + "<a href=\"" + shot.stem + ".bin\">raw</a>";
    if (!links.empty()) html += " (" + links + ")";
    return html + "</figcaption></figure>\n";
}

// Links to every page of screens, the one shown plain.
std::string page_links(std::size_t pages, std::size_t shown, std::size_t screens) {
    std::string html = "<p>Screens, " + std::to_string(CaptureIndex::screens_per_page) + " a page (" +
                       std::to_string(screens) + " in all):";
    for (std::size_t page = 1; page <= pages; ++page) {
        const std::string number = std::to_string(page);
        html += page == shown ? " <b>" + number + "</b>"
                              : " <a href=\"" + CaptureIndex::page_name(page) + "\">" + number + "</a>";
    }
    return html + "</p>\n";
}

}  // namespace

CaptureIndex::CaptureIndex(std::string directory) : directory_(std::move(directory)) {}

// A run that never got to write() still leaves no room file behind, provided the destructor runs.
CaptureIndex::~CaptureIndex() { give_room_back(); }

std::string CaptureIndex::page_name(std::size_t page) {
    // Pages count from 1; 0 is taken as the first page too.
    return page <= 1 ? "index.html" : "index-" + std::to_string(page) + ".html";
}

bool is_numbered_name(const std::string& name, const std::string& prefix, const std::string& suffix) {
    // The name must be longer than prefix and suffix together. That asks for at least one digit,
    // keeps the two from overlapping and keeps the subtraction below from wrapping: index-.html
    // has 11 characters, 6 + 5, and is refused.
    if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    for (std::size_t i = prefix.size(); i < name.size() - suffix.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
    }
    return true;
}

bool CaptureIndex::is_page_name(const std::string& name) {
    // Leading zeros pass too, as does index-1.html, though page_name() gives neither.
    return name == "index.html" || is_numbered_name(name, "index-", ".html");
}

void CaptureIndex::write_placeholder(const std::string& program) {
    write_file(directory_ + "/index.html",
               page_head(program) +
                   "<p>This run has not finished: it is still running, or it ended before it could finish its "
                   "capture (killed outright, a crash, the power gone). Each file here is from this run and whole "
                   "as far as it goes (sound.wav, console.txt and lpt1.prn up to where the run got); the screens are "
                   "listed when the run finishes.</p>\n" +
                   page_foot);
}

void CaptureIndex::keep_room(std::size_t snapshots) {
    // Room for one screen more than asked, rounded up to whole steps: 95 screens want 4096 + 640 *
    // 96 = 65536, exactly one step; 96 want 66176 and get two, 131072. A smaller number than
    // before returns at once, so the room does not shrink here.
    const std::uint64_t wanted = frame_bytes + bytes_per_screen * (snapshots + 1);
    if (wanted <= room_bytes_) return;
    const std::uint64_t size = (wanted + room_step - 1) / room_step * room_step;
    const std::string path = directory_ + "/" + room_name;
    if (room_ < 0) {
        ::unlink(path.c_str());
        // O_EXCL accepts only a file made by this very call, which is why one left by an earlier
        // run is unlinked first.
        room_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (room_ < 0) throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
    }
    // Only the stretch past room_bytes_ is written; what earlier calls filled stays as it is.
    if (const int error = write_zeros(room_, room_bytes_, size); error != 0) {
        // With no step complete the file is dropped, and a later call starts anew. Otherwise the
        // steps already counted stay held, and room_bytes_ still gives their size.
        if (room_bytes_ == 0) give_room_back();
        throw std::runtime_error("cannot keep room for " + printable(directory_) + "/index.html: " +
                                 std::strerror(error));
    }
    room_bytes_ = size;
}

void CaptureIndex::give_room_back() {
    if (room_ < 0) return;
    ::close(room_);
    // Marks the room as gone, so that the destructor's call after write() returns at once.
    room_ = -1;
    // A later keep_room() makes an empty file and has to fill it from offset 0.
    room_bytes_ = 0;
    ::unlink((directory_ + "/" + room_name).c_str());
}

void CaptureIndex::write(const IndexContents& contents) {
    // This has to come before the first page is written, as the pages are to take the space the
    // room held.
    give_room_back();
    static const std::vector<SnapshotRecord> none;
    // A null list counts as no screens.
    const std::vector<SnapshotRecord>& snapshots = contents.snapshots ? *contents.snapshots : none;
    // Rounded up, and at least 1 so that index.html is written for a run without screens: 100
    // screens give 1 page, 101 give 2, 250 give 3.
    const std::size_t pages = snapshots.empty() ? 1 : (snapshots.size() + screens_per_page - 1) / screens_per_page;
    auto screens_of = [&](std::size_t page) {
        std::string html;
        // Page 2 starts at index 100; with 101 screens it holds just that one.
        const std::size_t first = (page - 1) * screens_per_page;
        for (std::size_t i = first; i < snapshots.size() && i < first + screens_per_page; ++i) {
            html += screen_figure(snapshots[i]);
        }
        return html;
    };

    std::string html = page_head(contents.program);
    html += "<p>" + std::to_string(snapshots.size()) + (snapshots.size() == 1 ? " screen" : " screens") + "; run " +
            html_escape(contents.ended) + ".</p>\n";
    for (const std::string& note : contents.notes) html += "<p>" + html_escape(note) + "</p>\n";
    html += "<h2>Sound</h2>\n<audio controls src=\"sound.wav\"></audio> "
            "<a href=\"sound.wav\">sound.wav</a>" + html_escape(contents.sound_note) + "\n";
    if (!contents.video_link.empty()) {
        const std::string link = html_escape(contents.video_link);
        html += "<h2>Video</h2>\n";
        if (contents.video_plays) html += "<video controls width=\"704\" src=\"" + link + "\"></video> ";
        html += "<a href=\"" + link + "\">" + link + "</a> (the whole run" + html_escape(contents.video_note) + ")\n";
    }
    html += "<h2>Screens</h2>\n";
    if (pages > 1) html += page_links(pages, 1, snapshots.size());
    html += screens_of(1);
    // Put in as it stands, unlike the notes, so it has to be finished HTML.
    html += contents.screenshots_html;
    if (!contents.pages.empty()) {
        html += "<h2>Printed pages</h2>\n";
        for (const std::string& page : contents.pages) {
            // The length is tested first so that size() - 4 cannot wrap; a name that is nothing
            // but .png is listed as a plain link.
            const bool image = page.size() > 4 && page.compare(page.size() - 4, 4, ".png") == 0;
            if (image) {
                html += "<figure><a href=\"" + page + "\"><img src=\"" + page + "\" width=\"600\" alt=\"" + page +
                        "\"></a><figcaption>" + page + "</figcaption></figure>\n";
            } else {
                html += "<p><a href=\"" + page + "\">" + page + "</a></p>\n";
            }
        }
    }
    html += "<h2>Files</h2>\n<p><a href=\"console.txt\">console.txt</a> (console output), "
            "<a href=\"lpt1.prn\">lpt1.prn</a> (bytes sent to the printer)</p>\n";
    html += page_foot;

    // The further pages first: index.html, written last, links only pages that are there.
    for (std::size_t page = 2; page <= pages; ++page) {
        std::string more = page_head(contents.program);
        more += "<p><a href=\"index.html\">The run</a>: its sound, printed pages and files.</p>\n";
        more += page_links(pages, page, snapshots.size()) + screens_of(page) + page_links(pages, page, snapshots.size());
        // A failure here throws past the last line, and index.html stays what it was before.
        write_file(directory_ + "/" + page_name(page), more + page_foot);
    }
    write_file(directory_ + "/index.html", html);
}

}  // namespace pc
