// make_rom_font - writes the virtual PC's 8 x 8 character set source
// (rom_font.cpp, one text picture per code) from the IBM PC fonts that
// Debian packages as pixel-exact outlines.
//
//   make_rom_font [--bios FILE] [--cga FILE] [--out FILE]
//
// Codes 00h-7Fh come from the BIOS's graphics-mode set (Px_IBM_BIOS.ttf,
// package fonts-pc-extra), codes 80h-FFh from the CGA's character ROM
// (Px_IBM_CGA.ttf, package fonts-pc). Each glyph is rendered by FreeType in
// monochrome at 8 pixels per em, unhinted: the outlines lie on a grid of
// 1/8 em, so every pixel is either wholly inside or wholly outside them. The
// cell's top row is the font's ascender. A glyph that is missing, or that
// reaches outside the 8 x 8 cell, stops the run with a message.
// Depends on FreeType.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "code_page_437.h"

namespace {

constexpr const char* default_bios_font = "/usr/share/fonts/pc/Px_IBM_BIOS.ttf";
constexpr const char* default_cga_font = "/usr/share/fonts/pc/Px_IBM_CGA.ttf";
// Serves as the pixel size asked of FreeType and as both dimensions of a glyph. A row is stored in
// one byte, so it cannot grow past 8 without changing Glyph.
constexpr int cell = 8;

using Glyph = std::uint8_t[cell];

// Owns one FreeType face, sized once in the constructor and reused for each render. The library
// passed in must outlive the object, because the destructor still needs it.
class Font {
public:
    // Throws unless the font opens, can be sized and is exactly 8 pixels high. If a check fails
    // after the face is opened, the destructor does not run; the face then goes when main calls
    // FT_Done_FreeType.
    Font(FT_Library library, const std::string& path) : path_(path) {
        if (FT_New_Face(library, path.c_str(), 0, &face_) != 0) throw std::runtime_error(path + ": cannot read the font");
        // A width of 0 tells FreeType to use the same value as the height.
        if (FT_Set_Pixel_Sizes(face_, 0, cell) != 0) throw std::runtime_error(path + ": cannot size the font to 8 pixels");
        // FreeType's metrics are in 1/64 pixel, hence the shift by 6.
        ascender_ = static_cast<int>(face_->size->metrics.ascender >> 6);
        // The descender is negative below the baseline, so subtracting it adds: an ascender of 7
        // and a descender of -1 give 8.
        const int height = ascender_ - static_cast<int>(face_->size->metrics.descender >> 6);
        if (height != cell) {
            throw std::runtime_error(path + ": not an 8 x 8 font (" + std::to_string(height) + " pixels high at 8 ppem)");
        }
    }
    ~Font() { FT_Done_Face(face_); }
    // A copy would release the same face twice.
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Fills glyph with one byte per row, top row first, bit 80h being the leftmost pixel. FreeType
    // keeps only the latest glyph in the face's slot, so the pixels are copied out before the next
    // call replaces them. Any failure throws with the font's path and the code point.
    void render(std::uint32_t unicode, Glyph& glyph) const {
        char where[64];
        std::snprintf(where, sizeof where, ": U+%04X", static_cast<unsigned>(unicode));
        const FT_UInt index = FT_Get_Char_Index(face_, unicode);
        if (index == 0) throw std::runtime_error(path_ + where + " has no glyph");
        if (FT_Load_Glyph(face_, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_NO_HINTING) != 0) {
            throw std::runtime_error(path_ + where + " cannot be rendered");
        }
        const FT_GlyphSlot slot = face_->glyph;
        if (slot->bitmap.pixel_mode != FT_PIXEL_MODE_MONO) throw std::runtime_error(path_ + where + " is not monochrome");
        if ((slot->advance.x >> 6) != cell) throw std::runtime_error(path_ + where + " is not 8 pixels wide");
        // The bitmap covers only the inked part of the cell, so the rest must start clear; a space
        // leaves all eight rows at zero.
        std::memset(glyph, 0, cell);
        for (unsigned r = 0; r < slot->bitmap.rows; ++r) {
            // pitch is the signed byte distance between rows, padding included, so it cannot be
            // replaced by the width. The cast keeps the product signed, as r is unsigned.
            const unsigned char* bits = slot->bitmap.buffer + static_cast<std::ptrdiff_t>(r) * slot->bitmap.pitch;
            for (unsigned c = 0; c < slot->bitmap.width; ++c) {
                // Pixels are packed eight to a byte, highest bit first: c = 10 is bit 5 of byte 1.
                if (((bits[c / 8] >> (7 - c % 8)) & 1) == 0) continue;
                // bitmap_top counts upwards from the baseline, while rows count down from the
                // ascender: with an ascender of 7 and a bitmap_top of 5, the bitmap's first line
                // falls on row 2.
                const int row = ascender_ - slot->bitmap_top + static_cast<int>(r);
                const int column = slot->bitmap_left + static_cast<int>(c);
                // Tested for set pixels only, so a blank margin of the bitmap may lie outside the
                // cell. It also guards the write to glyph below.
                if (row < 0 || row >= cell || column < 0 || column >= cell) {
                    throw std::runtime_error(path_ + where + " reaches outside the 8 x 8 cell");
                }
                glyph[row] = static_cast<std::uint8_t>(glyph[row] | (0x80u >> column));
            }
        }
    }

private:
    std::string path_;
    FT_Face face_ = nullptr;
    // Pixel rows from the top of the cell down to the baseline.
    int ascender_ = 0;
};

// Encodes at most three bytes, enough below U+10000, and the code page table stays under that.
// U+00C7 becomes C3 87, and U+263A becomes E2 98 BA.
std::string utf8(std::uint32_t unicode) {
    std::string s;
    if (unicode < 0x80) {
        s += static_cast<char>(unicode);
    } else if (unicode < 0x800) {
        s += static_cast<char>(0xC0 | (unicode >> 6));
        s += static_cast<char>(0x80 | (unicode & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (unicode >> 12));
        s += static_cast<char>(0x80 | ((unicode >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (unicode & 0x3F));
    }
    return s;
}

// What the picture's comment calls the code: the character and its name,
// or the name alone for a code that shows nothing.
std::string label(int code) {
    const rom_font::CodePoint& point = rom_font::code_page_437[code];
    // Code 00h would put a NUL byte into the generated source, and a no-break space would be
    // invisible there, so both show their name alone.
    if (point.unicode == 0x0000 || point.unicode == 0x00A0) return std::string(point.name) + " (blank)";
    if (point.unicode == 0x0020) return point.name;
    std::string s(1, '\'');  // appended piecewise: g++ 12 warns falsely on "'" + std::string
    s += utf8(point.unicode);
    // The closing quote also matters for code 5Ch: a backslash ending the comment line would join
    // the next line to the comment.
    s += '\'';
    // Printable ASCII other than the space has an empty name, so 41h gives just 'A'.
    if (point.name[0] != '\0') s += std::string(" ") + point.name;
    return s;
}

// Ends inside the open pictures array; font_source appends the entries and file_tail closes it. As
// a raw string it is copied out unchanged, so it must not contain a closing parenthesis directly
// followed by a double quote.
const char* const file_head = R"(// rom_font.cpp - the 8 x 8 character set (code page 437) as text pictures.
//
// One picture per code, '#' a set dot and '.' a clear one, turned into
// rom_font_8x8 at compile time (glyph_rows.h); a malformed picture stops the
// build.
//
// Generated by tools/rom_font/make_rom_font from the IBM PC's own glyphs as
// Debian packages them (see NOTICE, "8x8 character set"): codes 00h-7Fh from
// the BIOS's graphics-mode set (Px_IBM_BIOS.ttf, fonts-pc-extra), codes
// 80h-FFh from the CGA's character ROM (Px_IBM_CGA.ttf, fonts-pc). Change the
// generator, not this file: a test checks that it reproduces this file.

#include "tables/rom_font.h"

#include <iterator>
#include <utility>

#include "tables/glyph_rows.h"

namespace pc {
namespace {

using glyph_rows::Picture8x8;

constexpr Picture8x8 pictures[] = {
)";

// Begins by closing the array that file_head opened. The fixed 256 here must agree with the loop
// in font_source.
const char* const file_tail = R"(};

static_assert(std::size(pictures) == 256, "one picture for each of the 256 codes");

struct GlyphTable {
    std::uint8_t glyph[256][8];
};

// One instantiation per code, so a malformed picture's error names its code.
template <int code>
consteval void convert_picture(GlyphTable& table) {
    for (int row = 0; row < 8; ++row) {
        table.glyph[code][row] = glyph_rows::row_byte(pictures[code].rows[row]);
    }
}

template <int... codes>
consteval GlyphTable convert_pictures(std::integer_sequence<int, codes...>) {
    GlyphTable table{};
    (convert_picture<codes>(table), ...);
    return table;
}

constexpr GlyphTable converted = convert_pictures(std::make_integer_sequence<int, 256>{});

}  // namespace

// A plain array cannot be initialised from another one, so these macros only
// spell out the indices 0-255 of the converted table.
#define PC_FONT_GLYPH(c)                                                              \
    {                                                                                 \
        converted.glyph[c][0], converted.glyph[c][1], converted.glyph[c][2],          \
            converted.glyph[c][3], converted.glyph[c][4], converted.glyph[c][5],      \
            converted.glyph[c][6], converted.glyph[c][7]                              \
    }
#define PC_FONT_GLYPHS_8(c)                                                           \
    PC_FONT_GLYPH(c), PC_FONT_GLYPH(c + 1), PC_FONT_GLYPH(c + 2), PC_FONT_GLYPH(c + 3), \
        PC_FONT_GLYPH(c + 4), PC_FONT_GLYPH(c + 5), PC_FONT_GLYPH(c + 6), PC_FONT_GLYPH(c + 7)
#define PC_FONT_GLYPHS_64(c)                                                          \
    PC_FONT_GLYPHS_8(c), PC_FONT_GLYPHS_8(c + 8), PC_FONT_GLYPHS_8(c + 16),           \
        PC_FONT_GLYPHS_8(c + 24), PC_FONT_GLYPHS_8(c + 32), PC_FONT_GLYPHS_8(c + 40), \
        PC_FONT_GLYPHS_8(c + 48), PC_FONT_GLYPHS_8(c + 56)

constinit const std::uint8_t rom_font_8x8[256][8] = {
    PC_FONT_GLYPHS_64(0), PC_FONT_GLYPHS_64(64), PC_FONT_GLYPHS_64(128), PC_FONT_GLYPHS_64(192)};

#undef PC_FONT_GLYPHS_64
#undef PC_FONT_GLYPHS_8
#undef PC_FONT_GLYPH

}  // namespace pc
)";

// Builds the whole source in memory, in code order, so a glyph that fails to render throws before
// main has opened or written the output.
std::string font_source(const Font& bios, const Font& cga) {
    std::ostringstream out;
    out << file_head;
    for (int code = 0; code < 256; ++code) {
        Glyph glyph;
        (code < 0x80 ? bios : cga).render(rom_font::code_page_437[code].unicode, glyph);
        char number[8];
        std::snprintf(number, sizeof number, "0x%02X", code);
        out << "    // " << number << ' ' << label(code) << '\n';
        for (int row = 0; row < cell; ++row) {
            // The first row opens the entry's brace and the last closes it; the extra space on the
            // other rows keeps the pictures aligned. A row byte of 18h is written as ...##...
            out << (row == 0 ? "    {\"" : "     \"");
            for (int column = 0; column < cell; ++column) out << ((glyph[row] & (0x80u >> column)) ? '#' : '.');
            out << (row == cell - 1 ? "\"},\n" : "\",\n");
        }
    }
    out << file_tail;
    return out.str();
}

const char* const usage =
    "usage: make_rom_font [--bios FILE] [--cga FILE] [--out FILE]\n"
    "Writes the 8 x 8 character set source (rom_font.cpp) to FILE, or to standard output.\n"
    "  --bios FILE  codes 00h-7Fh (default /usr/share/fonts/pc/Px_IBM_BIOS.ttf, package fonts-pc-extra)\n"
    "  --cga FILE   codes 80h-FFh (default /usr/share/fonts/pc/Px_IBM_CGA.ttf, package fonts-pc)\n"
    "  --out FILE   where to write (default: standard output)\n";

}  // namespace

int main(int argc, char** argv) {
    std::string bios_path = default_bios_font, cga_path = default_cga_font, out_path;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            std::fputs(usage, stdout);
            return 0;
        }
        // Points at the path this option sets, so all three share the code that reads the value; a
        // repeated option overrides the earlier one.
        std::string* value = option == "--bios" ? &bios_path
                             : option == "--cga" ? &cga_path
                             : option == "--out" ? &out_path
                                                 : nullptr;
        if (value == nullptr) {
            std::fprintf(stderr, "make_rom_font: unknown option '%s' (try --help)\n", option.c_str());
            return 2;
        }
        // The next argument is taken as the file whatever it looks like, even if it begins with
        // dashes.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "make_rom_font: %s needs a file\n", option.c_str());
            return 2;
        }
        *value = argv[++i];
    }

    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        std::fputs("make_rom_font: cannot start FreeType\n", stderr);
        return 1;
    }
    int status = 0;
    // The fonts live inside this block so that their destructors release the faces before
    // FT_Done_FreeType runs, on success and on failure alike.
    try {
        const Font bios(library, bios_path), cga(library, cga_path);
        const std::string source = font_source(bios, cga);
        if (out_path.empty()) {
            // The flush matters because fwrite may only fill a buffer; a full disk can show up
            // first here.
            if (std::fwrite(source.data(), 1, source.size(), stdout) != source.size() || std::fflush(stdout) != 0) {
                throw std::runtime_error("standard output: cannot write");
            }
        } else {
            // Binary mode keeps line ends as written on every platform, so the output has the same
            // bytes everywhere.
            std::ofstream file(out_path, std::ios::binary);
            file << source;
            // Closing first flushes the stream, so the test below catches a failed open, a failed
            // write and a failed flush together.
            file.close();
            if (!file) throw std::runtime_error(out_path + ": cannot write");
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_rom_font: %s\n", error.what());
        // Recorded rather than returned, so that the library is still released below.
        status = 1;
    }
    FT_Done_FreeType(library);
    return status;
}
