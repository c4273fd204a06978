// code_page_437.h - the PC's 256 character codes as Unicode, for the font generator.
//
// code_page_437[c] is the character code c shows: its code point and, where
// it is not plain ASCII, its Unicode name (written into the generated
// source beside each picture). 00h is U+0000, drawn blank; 01h-1Fh and 7Fh
// are the PC's pictures for the control codes, not controls.
#pragma once

#include <cstdint>

namespace rom_font {

struct CodePoint {
    std::uint32_t unicode;
    const char* name;  // "" for printable ASCII
};

inline constexpr CodePoint code_page_437[256] = {
    {0x0000, "null"},  // 00h
    {0x263A, "white smiling face"},  // 01h
    {0x263B, "black smiling face"},  // 02h
    {0x2665, "black heart suit"},  // 03h
    {0x2666, "black diamond suit"},  // 04h
    {0x2663, "black club suit"},  // 05h
    {0x2660, "black spade suit"},  // 06h
    {0x2022, "bullet"},  // 07h
    {0x25D8, "inverse bullet"},  // 08h
    {0x25CB, "white circle"},  // 09h
    {0x25D9, "inverse white circle"},  // 0Ah
    {0x2642, "male sign"},  // 0Bh
    {0x2640, "female sign"},  // 0Ch
    {0x266A, "eighth note"},  // 0Dh
    {0x266B, "beamed eighth notes"},  // 0Eh
    {0x263C, "white sun with rays"},  // 0Fh
    {0x25BA, "black right-pointing pointer"},  // 10h
    {0x25C4, "black left-pointing pointer"},  // 11h
    {0x2195, "up down arrow"},  // 12h
    {0x203C, "double exclamation mark"},  // 13h
    {0x00B6, "pilcrow sign"},  // 14h
    {0x00A7, "section sign"},  // 15h
    {0x25AC, "black rectangle"},  // 16h
    {0x21A8, "up down arrow with base"},  // 17h
    {0x2191, "upwards arrow"},  // 18h
    {0x2193, "downwards arrow"},  // 19h
    {0x2192, "rightwards arrow"},  // 1Ah
    {0x2190, "leftwards arrow"},  // 1Bh
    {0x221F, "right angle"},  // 1Ch
    {0x2194, "left right arrow"},  // 1Dh
    {0x25B2, "black up-pointing triangle"},  // 1Eh
    {0x25BC, "black down-pointing triangle"},  // 1Fh
    {0x0020, "space"},  // 20h
    {0x0021, ""},  // 21h
    {0x0022, ""},  // 22h
    {0x0023, ""},  // 23h
    {0x0024, ""},  // 24h
    {0x0025, ""},  // 25h
    {0x0026, ""},  // 26h
    {0x0027, ""},  // 27h
    {0x0028, ""},  // 28h
    {0x0029, ""},  // 29h
    {0x002A, ""},  // 2Ah
    {0x002B, ""},  // 2Bh
    {0x002C, ""},  // 2Ch
    {0x002D, ""},  // 2Dh
    {0x002E, ""},  // 2Eh
    {0x002F, ""},  // 2Fh
    {0x0030, ""},  // 30h
    {0x0031, ""},  // 31h
    {0x0032, ""},  // 32h
    {0x0033, ""},  // 33h
    {0x0034, ""},  // 34h
    {0x0035, ""},  // 35h
    {0x0036, ""},  // 36h
    {0x0037, ""},  // 37h
    {0x0038, ""},  // 38h
    {0x0039, ""},  // 39h
    {0x003A, ""},  // 3Ah
    {0x003B, ""},  // 3Bh
    {0x003C, ""},  // 3Ch
    {0x003D, ""},  // 3Dh
    {0x003E, ""},  // 3Eh
    {0x003F, ""},  // 3Fh
    {0x0040, ""},  // 40h
    {0x0041, ""},  // 41h
    {0x0042, ""},  // 42h
    {0x0043, ""},  // 43h
    {0x0044, ""},  // 44h
    {0x0045, ""},  // 45h
    {0x0046, ""},  // 46h
    {0x0047, ""},  // 47h
    {0x0048, ""},  // 48h
    {0x0049, ""},  // 49h
    {0x004A, ""},  // 4Ah
    {0x004B, ""},  // 4Bh
    {0x004C, ""},  // 4Ch
    {0x004D, ""},  // 4Dh
    {0x004E, ""},  // 4Eh
    {0x004F, ""},  // 4Fh
    {0x0050, ""},  // 50h
    {0x0051, ""},  // 51h
    {0x0052, ""},  // 52h
    {0x0053, ""},  // 53h
    {0x0054, ""},  // 54h
    {0x0055, ""},  // 55h
    {0x0056, ""},  // 56h
    {0x0057, ""},  // 57h
    {0x0058, ""},  // 58h
    {0x0059, ""},  // 59h
    {0x005A, ""},  // 5Ah
    {0x005B, ""},  // 5Bh
    {0x005C, ""},  // 5Ch
    {0x005D, ""},  // 5Dh
    {0x005E, ""},  // 5Eh
    {0x005F, ""},  // 5Fh
    {0x0060, ""},  // 60h
    {0x0061, ""},  // 61h
    {0x0062, ""},  // 62h
    {0x0063, ""},  // 63h
    {0x0064, ""},  // 64h
    {0x0065, ""},  // 65h
    {0x0066, ""},  // 66h
    {0x0067, ""},  // 67h
    {0x0068, ""},  // 68h
    {0x0069, ""},  // 69h
    {0x006A, ""},  // 6Ah
    {0x006B, ""},  // 6Bh
    {0x006C, ""},  // 6Ch
    {0x006D, ""},  // 6Dh
    {0x006E, ""},  // 6Eh
    {0x006F, ""},  // 6Fh
    {0x0070, ""},  // 70h
    {0x0071, ""},  // 71h
    {0x0072, ""},  // 72h
    {0x0073, ""},  // 73h
    {0x0074, ""},  // 74h
    {0x0075, ""},  // 75h
    {0x0076, ""},  // 76h
    {0x0077, ""},  // 77h
    {0x0078, ""},  // 78h
    {0x0079, ""},  // 79h
    {0x007A, ""},  // 7Ah
    {0x007B, ""},  // 7Bh
    {0x007C, ""},  // 7Ch
    {0x007D, ""},  // 7Dh
    {0x007E, ""},  // 7Eh
    {0x2302, "house"},  // 7Fh
    {0x00C7, "latin capital letter c with cedilla"},  // 80h
    {0x00FC, "latin small letter u with diaeresis"},  // 81h
    {0x00E9, "latin small letter e with acute"},  // 82h
    {0x00E2, "latin small letter a with circumflex"},  // 83h
    {0x00E4, "latin small letter a with diaeresis"},  // 84h
    {0x00E0, "latin small letter a with grave"},  // 85h
    {0x00E5, "latin small letter a with ring above"},  // 86h
    {0x00E7, "latin small letter c with cedilla"},  // 87h
    {0x00EA, "latin small letter e with circumflex"},  // 88h
    {0x00EB, "latin small letter e with diaeresis"},  // 89h
    {0x00E8, "latin small letter e with grave"},  // 8Ah
    {0x00EF, "latin small letter i with diaeresis"},  // 8Bh
    {0x00EE, "latin small letter i with circumflex"},  // 8Ch
    {0x00EC, "latin small letter i with grave"},  // 8Dh
    {0x00C4, "latin capital letter a with diaeresis"},  // 8Eh
    {0x00C5, "latin capital letter a with ring above"},  // 8Fh
    {0x00C9, "latin capital letter e with acute"},  // 90h
    {0x00E6, "latin small letter ae"},  // 91h
    {0x00C6, "latin capital letter ae"},  // 92h
    {0x00F4, "latin small letter o with circumflex"},  // 93h
    {0x00F6, "latin small letter o with diaeresis"},  // 94h
    {0x00F2, "latin small letter o with grave"},  // 95h
    {0x00FB, "latin small letter u with circumflex"},  // 96h
    {0x00F9, "latin small letter u with grave"},  // 97h
    {0x00FF, "latin small letter y with diaeresis"},  // 98h
    {0x00D6, "latin capital letter o with diaeresis"},  // 99h
    {0x00DC, "latin capital letter u with diaeresis"},  // 9Ah
    {0x00A2, "cent sign"},  // 9Bh
    {0x00A3, "pound sign"},  // 9Ch
    {0x00A5, "yen sign"},  // 9Dh
    {0x20A7, "peseta sign"},  // 9Eh
    {0x0192, "latin small letter f with hook"},  // 9Fh
    {0x00E1, "latin small letter a with acute"},  // A0h
    {0x00ED, "latin small letter i with acute"},  // A1h
    {0x00F3, "latin small letter o with acute"},  // A2h
    {0x00FA, "latin small letter u with acute"},  // A3h
    {0x00F1, "latin small letter n with tilde"},  // A4h
    {0x00D1, "latin capital letter n with tilde"},  // A5h
    {0x00AA, "feminine ordinal indicator"},  // A6h
    {0x00BA, "masculine ordinal indicator"},  // A7h
    {0x00BF, "inverted question mark"},  // A8h
    {0x2310, "reversed not sign"},  // A9h
    {0x00AC, "not sign"},  // AAh
    {0x00BD, "vulgar fraction one half"},  // ABh
    {0x00BC, "vulgar fraction one quarter"},  // ACh
    {0x00A1, "inverted exclamation mark"},  // ADh
    {0x00AB, "left-pointing double angle quotation mark"},  // AEh
    {0x00BB, "right-pointing double angle quotation mark"},  // AFh
    {0x2591, "light shade"},  // B0h
    {0x2592, "medium shade"},  // B1h
    {0x2593, "dark shade"},  // B2h
    {0x2502, "box drawings light vertical"},  // B3h
    {0x2524, "box drawings light vertical and left"},  // B4h
    {0x2561, "box drawings vertical single and left double"},  // B5h
    {0x2562, "box drawings vertical double and left single"},  // B6h
    {0x2556, "box drawings down double and left single"},  // B7h
    {0x2555, "box drawings down single and left double"},  // B8h
    {0x2563, "box drawings double vertical and left"},  // B9h
    {0x2551, "box drawings double vertical"},  // BAh
    {0x2557, "box drawings double down and left"},  // BBh
    {0x255D, "box drawings double up and left"},  // BCh
    {0x255C, "box drawings up double and left single"},  // BDh
    {0x255B, "box drawings up single and left double"},  // BEh
    {0x2510, "box drawings light down and left"},  // BFh
    {0x2514, "box drawings light up and right"},  // C0h
    {0x2534, "box drawings light up and horizontal"},  // C1h
    {0x252C, "box drawings light down and horizontal"},  // C2h
    {0x251C, "box drawings light vertical and right"},  // C3h
    {0x2500, "box drawings light horizontal"},  // C4h
    {0x253C, "box drawings light vertical and horizontal"},  // C5h
    {0x255E, "box drawings vertical single and right double"},  // C6h
    {0x255F, "box drawings vertical double and right single"},  // C7h
    {0x255A, "box drawings double up and right"},  // C8h
    {0x2554, "box drawings double down and right"},  // C9h
    {0x2569, "box drawings double up and horizontal"},  // CAh
    {0x2566, "box drawings double down and horizontal"},  // CBh
    {0x2560, "box drawings double vertical and right"},  // CCh
    {0x2550, "box drawings double horizontal"},  // CDh
    {0x256C, "box drawings double vertical and horizontal"},  // CEh
    {0x2567, "box drawings up single and horizontal double"},  // CFh
    {0x2568, "box drawings up double and horizontal single"},  // D0h
    {0x2564, "box drawings down single and horizontal double"},  // D1h
    {0x2565, "box drawings down double and horizontal single"},  // D2h
    {0x2559, "box drawings up double and right single"},  // D3h
    {0x2558, "box drawings up single and right double"},  // D4h
    {0x2552, "box drawings down single and right double"},  // D5h
    {0x2553, "box drawings down double and right single"},  // D6h
    {0x256B, "box drawings vertical double and horizontal single"},  // D7h
    {0x256A, "box drawings vertical single and horizontal double"},  // D8h
    {0x2518, "box drawings light up and left"},  // D9h
    {0x250C, "box drawings light down and right"},  // DAh
    {0x2588, "full block"},  // DBh
    {0x2584, "lower half block"},  // DCh
    {0x258C, "left half block"},  // DDh
    {0x2590, "right half block"},  // DEh
    {0x2580, "upper half block"},  // DFh
    {0x03B1, "greek small letter alpha"},  // E0h
    {0x00DF, "latin small letter sharp s"},  // E1h
    {0x0393, "greek capital letter gamma"},  // E2h
    {0x03C0, "greek small letter pi"},  // E3h
    {0x03A3, "greek capital letter sigma"},  // E4h
    {0x03C3, "greek small letter sigma"},  // E5h
    {0x00B5, "micro sign"},  // E6h
    {0x03C4, "greek small letter tau"},  // E7h
    {0x03A6, "greek capital letter phi"},  // E8h
    {0x0398, "greek capital letter theta"},  // E9h
    {0x03A9, "greek capital letter omega"},  // EAh
    {0x03B4, "greek small letter delta"},  // EBh
    {0x221E, "infinity"},  // ECh
    {0x03C6, "greek small letter phi"},  // EDh
    {0x03B5, "greek small letter epsilon"},  // EEh
    {0x2229, "intersection"},  // EFh
    {0x2261, "identical to"},  // F0h
    {0x00B1, "plus-minus sign"},  // F1h
    {0x2265, "greater-than or equal to"},  // F2h
    {0x2264, "less-than or equal to"},  // F3h
    {0x2320, "top half integral"},  // F4h
    {0x2321, "bottom half integral"},  // F5h
    {0x00F7, "division sign"},  // F6h
    {0x2248, "almost equal to"},  // F7h
    {0x00B0, "degree sign"},  // F8h
    {0x2219, "bullet operator"},  // F9h
    {0x00B7, "middle dot"},  // FAh
    {0x221A, "square root"},  // FBh
    {0x207F, "superscript latin small letter n"},  // FCh
    {0x00B2, "superscript two"},  // FDh
    {0x25A0, "black square"},  // FEh
    {0x00A0, "no-break space"},  // FFh
};

}  // namespace rom_font
