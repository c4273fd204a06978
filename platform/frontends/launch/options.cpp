/*
 * Turns the command line of a program's executable into a HostOptions, and words the help that
 * describes it. parse_options starts from defaults taken from the ProgramInfo, then walks argv
 * once from left to right. Each value goes through a strict parser that accepts the whole text or
 * nothing, and the first bad one ends the parse with a one-line error. The starting moment of the
 * calendar is settled in two steps: --clock is resolved during the parse, and start_moment later
 * fills in a default when it was not given.
 */
#include "frontends/launch/options.h"

#include <charconv>
#include <ctime>
#include <string_view>

#include "devices/printer_models.h"
#include "frontends/capture/printable.h"
#include "frontends/keys/key_names.h"

namespace pc {

namespace {

// An unsigned number in decimal or, with 0x, hexadecimal, up to `max`.
std::optional<std::uint32_t> parse_number(std::string_view text, std::uint32_t max) {
    // from_chars does not skip a 0x prefix itself, so it is removed here and the base switched:
    // 0x1F becomes 1F in base 16, which is 31. A bare "0x" fails the length test, is read as
    // decimal, stops at the x and is refused below.
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    if (text.empty()) return std::nullopt;
    // Wider than the result, so that a number just past 32 bits is still read correctly and then
    // fails the comparison with `max` instead of wrapping.
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The end test refuses trailing characters, so "12k" is no number. A sign or a leading space
    // fails too, as from_chars takes neither for an unsigned type, and digits too many for 64 bits
    // come back as an error.
    if (error != std::errc{} || end != text.data() + text.size() || value > max) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// `words` broken at spaces into lines of at most `width` columns, each starting with `indent`.
std::string wrapped(std::string_view words, std::string_view indent, std::size_t width) {
    // Fills a line greedily, word by word, and moves it to `text` when the next word would not
    // fit. The width counts the indent: with 21 columns of indent and a width of 80, 59 are left
    // for words. Empty `words` still give one line holding just the indent.
    std::string text;
    std::string line(indent);
    while (!words.empty()) {
        const std::size_t space = words.find(' ');
        const std::string_view word = words.substr(0, space);
        // The last word has no space after it, so all that remains is dropped; adding 1 to npos
        // would wrap round to 0 and the loop would never end.
        words.remove_prefix(space == std::string_view::npos ? words.size() : space + 1);
        // A line longer than its indent already holds a word. Without that first test a word too
        // long for the width would push out an empty line before itself; as it is, it stands alone
        // and overruns. The 1 is the joining space: 74 columns plus a word of 5 make exactly 80
        // and still fit.
        if (line.size() > indent.size() && line.size() + 1 + word.size() > width) {
            text += line + "\n";
            line = indent;
        }
        if (line.size() > indent.size()) line += ' ';
        line += word;
    }
    return text + line + "\n";
}

// "1984-03-01T09:30:00", or the date alone for its midnight.
std::optional<Moment> parse_moment(std::string_view text) {
    // Reads exactly `width` digits off the front of `text`, then the separator `after`, and leaves
    // `text` at what follows, so the calls must come in the order of the fields. With '\0' no
    // separator is expected and the caller looks at the rest itself. "1984-3-01" fails because the
    // month must have two digits.
    auto field = [&text](std::size_t width, char after, std::uint32_t& value) {
        if (text.size() < width) return false;
        value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            value = value * 10 + static_cast<std::uint32_t>(text[i] - '0');
        }
        text.remove_prefix(width);
        if (after == '\0') return true;
        if (text.empty() || text[0] != after) return false;
        text.remove_prefix(1);
        return true;
    };
    std::uint32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!field(4, '-', year) || !field(2, '-', month) || !field(2, '\0', day)) return std::nullopt;
    // Nothing after the day means midnight, since hour, minute and second are still 0. Otherwise a
    // T or a single space must lead to a complete time.
    if (!text.empty()) {
        if (text[0] != 'T' && text[0] != ' ') return std::nullopt;
        text.remove_prefix(1);
        // The last test refuses whatever follows the seconds, such as a fraction or a time zone.
        if (!field(2, ':', hour) || !field(2, ':', minute) || !field(2, '\0', second) || !text.empty()) {
            return std::nullopt;
        }
    }
    // Four digits for the year and two for the others fit the narrower types, so the casts below
    // lose nothing. Whether the date and time really exist is asked of is_dos_date and
    // is_time_of_day afterwards.
    if (year > 9999 || month > 12 || day > 31 || hour > 99 || minute > 99 || second > 99) return std::nullopt;
    const Moment moment{{static_cast<std::uint16_t>(year), static_cast<std::uint8_t>(month), static_cast<std::uint8_t>(day)},
                        {static_cast<std::uint8_t>(hour), static_cast<std::uint8_t>(minute),
                         static_cast<std::uint8_t>(second), 0}};
    if (!is_dos_date(moment.date) || !is_time_of_day(moment.time)) return std::nullopt;
    return moment;
}

}  // namespace

// Uses localtime_r, which fills the caller's own struct rather than one shared between threads. If
// the conversion fails, the result is the fixed moment that headless runs start with.
Moment host_now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return default_start_moment;
    // tm_year counts from 1900 and tm_mon from 0, so March 1984 arrives as 84 and 2.
    const int year = local.tm_year + 1900;
    Moment moment{{static_cast<std::uint16_t>(year), static_cast<std::uint8_t>(local.tm_mon + 1),
                   static_cast<std::uint8_t>(local.tm_mday)},
                  {static_cast<std::uint8_t>(local.tm_hour), static_cast<std::uint8_t>(local.tm_min),
                   static_cast<std::uint8_t>(local.tm_sec % 60), 0}};  // a leap second as the next minute's first
    // Outside the DOS years the whole date moves to the nearest end of the range, while the time
    // of day stays the host's. The tests use the int `year`, not the narrowed copy in `moment`.
    if (year < first_dos_year) moment.date = {first_dos_year, 1, 1};
    if (year > last_dos_year) moment.date = {last_dos_year, 12, 31};
    return moment;
}

// An explicit --clock wins in either mode. Without one, the host's time is read at the moment of
// this call.
Moment start_moment(const HostOptions& options, bool shown_to_a_person) {
    if (options.clock) return *options.clock;
    return shown_to_a_person ? host_now() : default_start_moment;
}

// Builds the help as one string and leaves the printing to the caller. Option names start in
// column 2 and their descriptions after 21 columns; new lines should keep to that. The key names,
// printer names and snapshot limit are taken from the code that defines them, but the other
// defaults are plain text and have to be changed here by hand when they change elsewhere.
std::string usage_text(const ProgramInfo& program) {
    std::string text;
    text += "usage: " + std::string(program.name) + " [options]\n";
    text += std::string(program.summary) + "\n\n";
    text += "It runs on a virtual PC; these options set up the PC and how it is shown.\n\n";
    text += "  --help             show this text and exit\n";
    text += "  --headless         run without a window: every screen is saved to files\n";
    text += "                     (the default where there is no display or no SDL2)\n";
    text += "  --window           show the PC in a window, or fail if none can be opened\n";
    text += "  --fast             in the window, run as fast as the host can, silent\n";
    text += "  --exit-at-end      close the window as soon as the program ends (for scripts)\n";
    text += "  --out DIR          where the capture goes (default out/" + std::string(program.name) + ")\n";
    text += "  --keys LIST        keys to press, comma-separated, one per wait for a key\n";
    text += "                     (then Enter when headless, real keys in the window):\n";
    // The list of key names has no fixed length, so it is broken to 80 columns here, unlike the
    // lines around it.
    text += wrapped(key_name_summary(), "                     ", 80);
    text += "                     Headless, a key may name the virtual time it is pressed\n";
    text += "                     at (2.5s:space); a program polling the keyboard gets\n";
    text += "                     each other key once it has polled for --poll-wait\n";
    text += "  --poll-wait SECS   how long a polling program waits for its next key,\n";
    text += "                     headless, in seconds of virtual time (default 1)\n";
    text += "  --clock WHEN       the date and time DOS starts with: now (the host's local\n";
    text += "                     time) or 1984-03-01T09:30:00 (default: now in a window,\n";
    text += "                     1985-01-01T00:00:00 headless, so that reruns are the same)\n";
    text += "  --trace FILE       write every port access and BIOS call with its time to FILE\n";
    text += "  --monitor NAME     the monitor the PC is shown on: rgb (the colour display,\n";
    text += "                     default), composite (an NTSC colour monitor on the\n";
    text += "                     composite output), green, amber or white (monochrome);\n";
    text += "                     headless, each screen is also saved as NNN-reason.NAME.png\n";
    text += "  --crt              in the window, draw scan lines and a little glow\n";
    text += "  --video FILE       record the whole run with its sound: FILE.mkv lossless\n";
    text += "                     (FFV1, PCM), FILE.webm to share (VP9, Opus)\n";
    text += "  --max-snapshots N  headless: save at most N screens (default " + std::to_string(default_max_snapshots) +
            "); a screen\n                     the same as the one before is counted, not saved again\n";
    text += "  --quiet            no progress messages\n";
    text += "  --printer KIND     printer on the first parallel port: " + printer_names() + "\n";
    text += "  --equipment WORD   equipment word the BIOS reports (default 0x426D)\n";
    text += "  --memory KB        memory size the BIOS reports, in kilobytes (default 640;\n";
    text += "                     608 on the Tandy 1000, whose video memory is its top 32)\n";
    text += "  --model BYTE       machine model byte in ROM at F000:FFFE (default 0xFF)\n";
    text += "\nIn the window every key of the PC's keyboard is the program's (Ctrl+Break is\n";
    text += "Ctrl+Pause or Ctrl+Scroll Lock; Alt with keypad digits types a character by its\n";
    text += "code). The window's own keys are those the PC's keyboard lacks:\n";
    text += "  F11                full screen on and off\n";
    text += "  Shift+F11          pause and go on (the clock and the sound stop)\n";
    text += "  Ctrl+F11           speed: the PC's pace, twice as fast, as fast as it can\n";
    text += "  F12                save the screen to screenshot-NNN.png in the --out folder\n";
    text += "  Shift+F12          sound off and on\n";
    text += "  Ctrl+F12           volume down (Ctrl+Shift+F12 up)\n";
    text += "The line under the picture says what happens. The window opens at the size and\n";
    text += "place it was closed with, kept in $XDG_CONFIG_HOME/talvane/window.conf\n";
    text += "(~/.config/talvane/window.conf where XDG_CONFIG_HOME is not set).\n";
    return text;
}

// An option given twice takes its last value. --help only sets a flag and does not end the parse,
// so a bad option after it is still an error.
std::optional<HostOptions> parse_options(int argc, const char* const* argv, const ProgramInfo& program,
                                         std::string& error) {
    HostOptions options;
    // The program's own defaults go in before the loop, so that an option on the command line
    // replaces them.
    options.out_dir = "out/" + std::string(program.name);
    options.printer = program.printer;
    options.machine.video = program.video;

    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        // Takes the next argument as the option's value and advances the loop's `i`, so that the
        // value is not then read as an option. It is taken whatever it looks like: "--out --quiet"
        // names a directory called --quiet.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(option) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view text;
        if (option == "--help" || option == "-h") {
            options.help = true;
        } else if (option == "--headless") {
            options.headless = true;
        } else if (option == "--window") {
            options.window = true;
        } else if (option == "--fast") {
            options.fast = true;
        } else if (option == "--exit-at-end") {
            options.exit_at_end = true;
        } else if (option == "--quiet") {
            options.quiet = true;
        } else if (option == "--out") {
            if (!value(text)) return std::nullopt;
            // An empty argument, as in --out "", counts as a value for the lambda above, so it has
            // to be refused separately.
            if (text.empty()) {
                error = "--out needs a directory";
                return std::nullopt;
            }
            options.out_dir = text;
        } else if (option == "--keys") {
            if (!value(text)) return std::nullopt;
            std::optional<std::vector<ScriptedKey>> keys = parse_key_list(text, error);
            if (!keys) {
                // parse_key_list has already put its reason in `error`; this only adds the
                // option's name in front.
                error = "--keys: " + error;
                return std::nullopt;
            }
            // A second --keys replaces the first list rather than adding to it.
            options.keys = *keys;
        } else if (option == "--poll-wait") {
            if (!value(text)) return std::nullopt;
            const std::optional<std::uint64_t> cycles = seconds_as_cycles(text);
            if (!cycles) {
                error = "--poll-wait: '" + printable(text) + "' is not a time in seconds from 0 to 86400 (e.g. 0.5)";
                return std::nullopt;
            }
            options.poll_wait_cycles = *cycles;
        } else if (option == "--clock") {
            if (!value(text)) return std::nullopt;
            // "now" is read here, during the parse, and kept as a fixed moment. It holds headless
            // as well, where the calendar would otherwise start at default_start_moment.
            const std::optional<Moment> moment = text == "now" ? std::optional<Moment>(host_now()) : parse_moment(text);
            if (!moment) {
                error = "--clock: '" + printable(text) +
                        "' is not now or a date and time from 1980 to 2099 (e.g. 1984-03-01T09:30:00)";
                return std::nullopt;
            }
            options.clock = moment;
        } else if (option == "--trace") {
            if (!value(text)) return std::nullopt;
            if (text.empty()) {
                error = "--trace needs a file name";
                return std::nullopt;
            }
            options.trace_file = text;
        } else if (option == "--monitor") {
            if (!value(text)) return std::nullopt;
            const std::optional<Monitor> monitor = monitor_named(text);
            if (!monitor) {
                error = "--monitor: '" + printable(text) + "' is not rgb, composite, green, amber or white";
                return std::nullopt;
            }
            options.monitor = *monitor;
        } else if (option == "--crt") {
            options.crt = true;
        } else if (option == "--video") {
            if (!value(text)) return std::nullopt;
            if (text.empty()) {
                error = "--video needs a file name";
                return std::nullopt;
            }
            options.video_file = text;
        } else if (option == "--max-snapshots") {
            if (!value(text)) return std::nullopt;
            const std::optional<std::uint32_t> count = parse_number(text, 0xFFFFFFFF);
            // Zero is a valid number to parse_number, so it is refused here.
            if (!count || *count == 0) {
                error = "--max-snapshots: '" + printable(text) + "' is not a number of screens from 1 up";
                return std::nullopt;
            }
            options.max_snapshots = *count;
        } else if (option == "--printer") {
            if (!value(text)) return std::nullopt;
            const PrinterRow* printer = find_printer(text);
            if (!printer) {
                error = "--printer: '" + printable(text) + "' is not " + printer_names();
                return std::nullopt;
            }
            options.printer = printer->kind;
        } else if (option == "--equipment") {
            if (!value(text)) return std::nullopt;
            // The limit is what makes the cast below lossless: 0x10000 is refused instead of being
            // cut down to 0. --memory and --model are bounded by their types in the same way.
            const std::optional<std::uint32_t> word = parse_number(text, 0xFFFF);
            if (!word) {
                error = "--equipment: '" + printable(text) + "' is not a 16-bit number (e.g. 0x4461)";
                return std::nullopt;
            }
            options.machine.equipment = static_cast<std::uint16_t>(*word);
        } else if (option == "--memory") {
            if (!value(text)) return std::nullopt;
            const std::optional<std::uint32_t> kb = parse_number(text, 0xFFFF);
            if (!kb) {
                error = "--memory: '" + printable(text) + "' is not a size in kilobytes from 0 to 65535";
                return std::nullopt;
            }
            options.machine.memory_kb = static_cast<std::uint16_t>(*kb);
        } else if (option == "--model") {
            if (!value(text)) return std::nullopt;
            const std::optional<std::uint32_t> byte = parse_number(text, 0xFF);
            if (!byte) {
                error = "--model: '" + printable(text) + "' is not a byte (e.g. 0xFF)";
                return std::nullopt;
            }
            options.machine.model_byte = static_cast<std::uint8_t>(*byte);
        } else {
            // Options are compared whole, so "--out=DIR" and stray words without dashes end up
            // here too.
            error = "unknown option '" + printable(option) + "' (see --help)";
            return std::nullopt;
        }
    }
    // Checked after the loop, so the order of the two does not matter. Giving neither is allowed
    // and leaves both flags false for the caller to decide.
    if (options.headless && options.window) {
        error = "--headless and --window exclude each other";
        return std::nullopt;
    }
    return options;
}

}  // namespace pc
