// The fonts of a label's text lines: the base-14 Helvetica and
// Helvetica-Bold in PDF's WinAnsiEncoding, which holds every letter of the
// languages a bookshop's titles come in (Spanish, Catalan's "l·l",
// Galician, Basque, Portuguese, French, German) and the euro sign,
// guillemets, dashes and curly quotes. The ISBN captions keep their own
// font (render/pdf_font.h). Constant data and plain functions: any thread
// may use them.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "symbol/helvetica_metrics.h"

namespace label {

enum class TextFont { kRegular, kBold };

// WinAnsiEncoding's characters of codes 0x80 to 0x9F, as Unicode (PDF
// Reference, third edition, appendix D); 0 where it has none. Codes 0xA0
// to 0xFF are Latin-1's, U+00A0 to U+00FF.
inline constexpr std::array<char16_t, 32> kWinAnsiHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};
inline constexpr unsigned char kWinAnsiEllipsis = 0x85;

// Helvetica's glyphs of codes 0x80 to 0xFF, as Adobe's Helvetica AFM
// (Core 14, version 002.000) gives their WX and B (the euro's box, which
// that AFM leaves empty, from URW's Nimbus Sans AFM, the readers' stand-in).
inline constexpr std::array<HelveticaGlyph, 128> kHelveticaWinAnsiHigh = {{
    {556, 2, -22, 543, 709},    // 80 Euro
    {0, 0, 0, 0, 0},            // 81 (none)
    {222, 53, -149, 157, 106},  // 82 quotesinglbase
    {556, -11, -207, 501, 737}, // 83 florin
    {333, 26, -149, 295, 106},  // 84 quotedblbase
    {1000, 115, 0, 885, 106},   // 85 ellipsis
    {556, 43, -159, 514, 718},  // 86 dagger
    {556, 43, -159, 514, 718},  // 87 daggerdbl
    {333, 21, 593, 312, 734},   // 88 circumflex
    {1000, 7, -19, 994, 703},   // 89 perthousand
    {667, 49, -19, 620, 929},   // 8A Scaron
    {333, 88, 108, 245, 446},   // 8B guilsinglleft
    {1000, 36, -19, 965, 737},  // 8C OE
    {0, 0, 0, 0, 0},            // 8D (none)
    {611, 23, 0, 588, 929},     // 8E Zcaron
    {0, 0, 0, 0, 0},            // 8F (none)
    {0, 0, 0, 0, 0},            // 90 (none)
    {222, 65, 470, 169, 725},   // 91 quoteleft
    {222, 53, 463, 157, 718},   // 92 quoteright
    {333, 38, 470, 307, 725},   // 93 quotedblleft
    {333, 26, 463, 295, 718},   // 94 quotedblright
    {350, 18, 202, 333, 517},   // 95 bullet
    {556, 0, 240, 556, 313},    // 96 endash
    {1000, 0, 240, 1000, 313},  // 97 emdash
    {333, -4, 606, 337, 722},   // 98 tilde
    {1000, 46, 306, 903, 718},  // 99 trademark
    {500, 32, -15, 464, 734},   // 9A scaron
    {333, 88, 108, 245, 446},   // 9B guilsinglright
    {944, 35, -15, 902, 538},   // 9C oe
    {0, 0, 0, 0, 0},            // 9D (none)
    {500, 31, 0, 469, 734},     // 9E zcaron
    {667, 14, 0, 653, 901},     // 9F Ydieresis
    {278, 0, 0, 0, 0},          // A0 space
    {333, 118, -195, 215, 523}, // A1 exclamdown
    {556, 51, -115, 513, 623},  // A2 cent
    {556, 33, -16, 539, 718},   // A3 sterling
    {556, 28, 99, 528, 603},    // A4 currency
    {556, 3, 0, 553, 688},      // A5 yen
    {260, 94, -150, 167, 700},  // A6 brokenbar
    {556, 43, -191, 512, 737},  // A7 section
    {333, 40, 604, 293, 706},   // A8 dieresis
    {737, -14, -19, 752, 737},  // A9 copyright
    {370, 24, 405, 346, 737},   // AA ordfeminine
    {556, 97, 108, 459, 446},   // AB guillemotleft
    {584, 39, 108, 545, 390},   // AC logicalnot
    {333, 44, 232, 289, 322},   // AD hyphen
    {737, -14, -19, 752, 737},  // AE registered
    {333, 10, 627, 323, 684},   // AF macron
    {400, 54, 411, 346, 703},   // B0 degree
    {584, 39, 0, 545, 506},     // B1 plusminus
    {333, 4, 281, 323, 703},    // B2 twosuperior
    {333, 5, 270, 325, 703},    // B3 threesuperior
    {333, 122, 593, 319, 734},  // B4 acute
    {556, 68, -207, 489, 523},  // B5 mu
    {537, 18, -173, 497, 718},  // B6 paragraph
    {278, 77, 190, 202, 315},   // B7 periodcentered
    {333, 45, -225, 259, 0},    // B8 cedilla
    {333, 43, 281, 222, 703},   // B9 onesuperior
    {365, 25, 405, 341, 737},   // BA ordmasculine
    {556, 97, 108, 459, 446},   // BB guillemotright
    {834, 73, -19, 756, 703},   // BC onequarter
    {834, 43, -19, 773, 703},   // BD onehalf
    {834, 45, -19, 810, 703},   // BE threequarters
    {611, 91, -201, 527, 525},  // BF questiondown
    {667, 14, 0, 654, 929},     // C0 Agrave
    {667, 14, 0, 654, 929},     // C1 Aacute
    {667, 14, 0, 654, 929},     // C2 Acircumflex
    {667, 14, 0, 654, 917},     // C3 Atilde
    {667, 14, 0, 654, 901},     // C4 Adieresis
    {667, 14, 0, 654, 931},     // C5 Aring
    {1000, 8, 0, 951, 718},     // C6 AE
    {722, 44, -225, 681, 737},  // C7 Ccedilla
    {667, 86, 0, 616, 929},     // C8 Egrave
    {667, 86, 0, 616, 929},     // C9 Eacute
    {667, 86, 0, 616, 929},     // CA Ecircumflex
    {667, 86, 0, 616, 901},     // CB Edieresis
    {278, -13, 0, 188, 929},    // CC Igrave
    {278, 91, 0, 292, 929},     // CD Iacute
    {278, -6, 0, 285, 929},     // CE Icircumflex
    {278, 13, 0, 266, 901},     // CF Idieresis
    {722, 0, 0, 674, 718},      // D0 Eth
    {722, 76, 0, 646, 917},     // D1 Ntilde
    {778, 39, -19, 739, 929},   // D2 Ograve
    {778, 39, -19, 739, 929},   // D3 Oacute
    {778, 39, -19, 739, 929},   // D4 Ocircumflex
    {778, 39, -19, 739, 917},   // D5 Otilde
    {778, 39, -19, 739, 901},   // D6 Odieresis
    {584, 39, 0, 545, 506},     // D7 multiply
    {778, 39, -19, 740, 737},   // D8 Oslash
    {722, 79, -19, 644, 929},   // D9 Ugrave
    {722, 79, -19, 644, 929},   // DA Uacute
    {722, 79, -19, 644, 929},   // DB Ucircumflex
    {722, 79, -19, 644, 901},   // DC Udieresis
    {667, 14, 0, 653, 929},     // DD Yacute
    {667, 86, 0, 622, 718},     // DE Thorn
    {611, 67, -15, 571, 728},   // DF germandbls
    {556, 36, -15, 530, 734},   // E0 agrave
    {556, 36, -15, 530, 734},   // E1 aacute
    {556, 36, -15, 530, 734},   // E2 acircumflex
    {556, 36, -15, 530, 722},   // E3 atilde
    {556, 36, -15, 530, 706},   // E4 adieresis
    {556, 36, -15, 530, 756},   // E5 aring
    {889, 36, -15, 847, 538},   // E6 ae
    {500, 30, -225, 477, 538},  // E7 ccedilla
    {556, 40, -15, 516, 734},   // E8 egrave
    {556, 40, -15, 516, 734},   // E9 eacute
    {556, 40, -15, 516, 734},   // EA ecircumflex
    {556, 40, -15, 516, 706},   // EB edieresis
    {278, -13, 0, 184, 734},    // EC igrave
    {278, 95, 0, 292, 734},     // ED iacute
    {278, -6, 0, 285, 734},     // EE icircumflex
    {278, 13, 0, 266, 706},     // EF idieresis
    {556, 35, -15, 522, 737},   // F0 eth
    {556, 65, 0, 491, 722},     // F1 ntilde
    {556, 35, -14, 521, 734},   // F2 ograve
    {556, 35, -14, 521, 734},   // F3 oacute
    {556, 35, -14, 521, 734},   // F4 ocircumflex
    {556, 35, -14, 521, 722},   // F5 otilde
    {556, 35, -14, 521, 706},   // F6 odieresis
    {584, 39, -19, 545, 524},   // F7 divide
    {611, 28, -22, 537, 545},   // F8 oslash
    {556, 68, -15, 489, 734},   // F9 ugrave
    {556, 68, -15, 489, 734},   // FA uacute
    {556, 68, -15, 489, 734},   // FB ucircumflex
    {556, 68, -15, 489, 706},   // FC udieresis
    {500, 11, -214, 489, 734},  // FD yacute
    {556, 58, -207, 517, 718},  // FE thorn
    {500, 11, -214, 489, 706},  // FF ydieresis
}};

// Helvetica-Bold's glyphs of codes 0x20 to 0xFF, from Adobe's
// Helvetica-Bold AFM (Core 14, version 002.000; the euro's box from URW's Nimbus Sans Bold AFM).
inline constexpr std::array<HelveticaGlyph, 224> kHelveticaBoldWinAnsi = {{
    {278, 0, 0, 0, 0},          // 20 space
    {333, 90, 0, 244, 718},     // 21 exclam
    {474, 98, 447, 376, 718},   // 22 quotedbl
    {556, 18, 0, 538, 698},     // 23 numbersign
    {556, 30, -115, 523, 775},  // 24 dollar
    {889, 28, -19, 861, 710},   // 25 percent
    {722, 54, -19, 701, 718},   // 26 ampersand
    {238, 70, 447, 168, 718},   // 27 quotesingle
    {333, 35, -208, 314, 734},  // 28 parenleft
    {333, 19, -208, 298, 734},  // 29 parenright
    {389, 27, 387, 362, 718},   // 2A asterisk
    {584, 40, 0, 544, 506},     // 2B plus
    {278, 64, -168, 214, 146},  // 2C comma
    {333, 27, 215, 306, 345},   // 2D hyphen
    {278, 64, 0, 214, 146},     // 2E period
    {278, -33, -19, 311, 737},  // 2F slash
    {556, 32, -19, 524, 710},   // 30 zero
    {556, 69, 0, 378, 710},     // 31 one
    {556, 26, 0, 511, 710},     // 32 two
    {556, 27, -19, 516, 710},   // 33 three
    {556, 27, 0, 526, 710},     // 34 four
    {556, 27, -19, 516, 698},   // 35 five
    {556, 31, -19, 520, 710},   // 36 six
    {556, 25, 0, 528, 698},     // 37 seven
    {556, 32, -19, 524, 710},   // 38 eight
    {556, 30, -19, 522, 710},   // 39 nine
    {333, 92, 0, 242, 512},     // 3A colon
    {333, 92, -168, 242, 512},  // 3B semicolon
    {584, 38, -8, 546, 514},    // 3C less
    {584, 40, 87, 544, 419},    // 3D equal
    {584, 38, -8, 546, 514},    // 3E greater
    {611, 60, 0, 556, 727},     // 3F question
    {975, 118, -19, 856, 737},  // 40 at
    {722, 20, 0, 702, 718},     // 41 A
    {722, 76, 0, 669, 718},     // 42 B
    {722, 44, -19, 684, 737},   // 43 C
    {722, 76, 0, 685, 718},     // 44 D
    {667, 76, 0, 621, 718},     // 45 E
    {611, 76, 0, 587, 718},     // 46 F
    {778, 44, -19, 713, 737},   // 47 G
    {722, 71, 0, 651, 718},     // 48 H
    {278, 64, 0, 214, 718},     // 49 I
    {556, 22, -18, 484, 718},   // 4A J
    {722, 87, 0, 722, 718},     // 4B K
    {611, 76, 0, 583, 718},     // 4C L
    {833, 69, 0, 765, 718},     // 4D M
    {722, 69, 0, 654, 718},     // 4E N
    {778, 44, -19, 734, 737},   // 4F O
    {667, 76, 0, 627, 718},     // 50 P
    {778, 44, -52, 737, 737},   // 51 Q
    {722, 76, 0, 677, 718},     // 52 R
    {667, 39, -19, 629, 737},   // 53 S
    {611, 14, 0, 598, 718},     // 54 T
    {722, 72, -19, 651, 718},   // 55 U
    {667, 19, 0, 648, 718},     // 56 V
    {944, 16, 0, 929, 718},     // 57 W
    {667, 14, 0, 653, 718},     // 58 X
    {667, 15, 0, 653, 718},     // 59 Y
    {611, 25, 0, 586, 718},     // 5A Z
    {333, 63, -196, 309, 722},  // 5B bracketleft
    {278, -33, -19, 311, 737},  // 5C backslash
    {333, 24, -196, 270, 722},  // 5D bracketright
    {584, 62, 323, 522, 698},   // 5E asciicircum
    {556, 0, -125, 556, -75},   // 5F underscore
    {333, -23, 604, 225, 750},  // 60 grave
    {556, 29, -14, 527, 546},   // 61 a
    {611, 61, -14, 578, 718},   // 62 b
    {556, 34, -14, 524, 546},   // 63 c
    {611, 34, -14, 551, 718},   // 64 d
    {556, 23, -14, 528, 546},   // 65 e
    {333, 10, 0, 318, 727},     // 66 f
    {611, 40, -217, 553, 546},  // 67 g
    {611, 65, 0, 546, 718},     // 68 h
    {278, 69, 0, 209, 725},     // 69 i
    {278, 3, -214, 209, 725},   // 6A j
    {556, 69, 0, 562, 718},     // 6B k
    {278, 69, 0, 209, 718},     // 6C l
    {889, 64, 0, 826, 546},     // 6D m
    {611, 65, 0, 546, 546},     // 6E n
    {611, 34, -14, 578, 546},   // 6F o
    {611, 62, -207, 578, 546},  // 70 p
    {611, 34, -207, 552, 546},  // 71 q
    {389, 64, 0, 373, 546},     // 72 r
    {556, 30, -14, 519, 546},   // 73 s
    {333, 10, -6, 309, 676},    // 74 t
    {611, 66, -14, 545, 532},   // 75 u
    {556, 13, 0, 543, 532},     // 76 v
    {778, 10, 0, 769, 532},     // 77 w
    {556, 15, 0, 541, 532},     // 78 x
    {556, 10, -214, 539, 532},  // 79 y
    {500, 20, 0, 480, 532},     // 7A z
    {389, 48, -196, 365, 722},  // 7B braceleft
    {280, 84, -225, 196, 775},  // 7C bar
    {389, 24, -196, 341, 722},  // 7D braceright
    {584, 61, 163, 523, 343},   // 7E asciitilde
    {0, 0, 0, 0, 0},            // 7F (none)
    {556, 6, -23, 546, 724},    // 80 Euro
    {0, 0, 0, 0, 0},            // 81 (none)
    {278, 69, -146, 209, 127},  // 82 quotesinglbase
    {556, -10, -210, 516, 737}, // 83 florin
    {500, 64, -146, 436, 127},  // 84 quotedblbase
    {1000, 92, 0, 908, 146},    // 85 ellipsis
    {556, 36, -171, 520, 718},  // 86 dagger
    {556, 36, -171, 520, 718},  // 87 daggerdbl
    {333, -10, 604, 343, 750},  // 88 circumflex
    {1000, -3, -19, 1003, 710}, // 89 perthousand
    {667, 39, -19, 629, 936},   // 8A Scaron
    {333, 83, 76, 250, 484},    // 8B guilsinglleft
    {1000, 37, -19, 961, 737},  // 8C OE
    {0, 0, 0, 0, 0},            // 8D (none)
    {611, 25, 0, 586, 936},     // 8E Zcaron
    {0, 0, 0, 0, 0},            // 8F (none)
    {0, 0, 0, 0, 0},            // 90 (none)
    {278, 69, 454, 209, 727},   // 91 quoteleft
    {278, 69, 445, 209, 718},   // 92 quoteright
    {500, 64, 454, 436, 727},   // 93 quotedblleft
    {500, 64, 445, 436, 718},   // 94 quotedblright
    {350, 10, 194, 340, 524},   // 95 bullet
    {556, 0, 227, 556, 333},    // 96 endash
    {1000, 0, 227, 1000, 333},  // 97 emdash
    {333, -17, 610, 350, 737},  // 98 tilde
    {1000, 44, 306, 956, 718},  // 99 trademark
    {556, 30, -14, 519, 750},   // 9A scaron
    {333, 83, 76, 250, 484},    // 9B guilsinglright
    {944, 34, -14, 912, 546},   // 9C oe
    {0, 0, 0, 0, 0},            // 9D (none)
    {500, 20, 0, 480, 750},     // 9E zcaron
    {667, 15, 0, 653, 915},     // 9F Ydieresis
    {278, 0, 0, 0, 0},          // A0 space
    {333, 90, -186, 244, 532},  // A1 exclamdown
    {556, 34, -118, 524, 628},  // A2 cent
    {556, 28, -16, 541, 718},   // A3 sterling
    {556, -3, 76, 559, 636},    // A4 currency
    {556, -9, 0, 565, 698},     // A5 yen
    {280, 84, -150, 196, 700},  // A6 brokenbar
    {556, 34, -184, 522, 727},  // A7 section
    {333, 6, 614, 327, 729},    // A8 dieresis
    {737, -11, -19, 749, 737},  // A9 copyright
    {370, 22, 401, 347, 737},   // AA ordfeminine
    {556, 88, 76, 468, 484},    // AB guillemotleft
    {584, 40, 108, 544, 419},   // AC logicalnot
    {333, 27, 215, 306, 345},   // AD hyphen
    {737, -11, -19, 748, 737},  // AE registered
    {333, -6, 604, 339, 678},   // AF macron
    {400, 57, 426, 343, 712},   // B0 degree
    {584, 40, 0, 544, 506},     // B1 plusminus
    {333, 9, 283, 324, 710},    // B2 twosuperior
    {333, 8, 271, 326, 710},    // B3 threesuperior
    {333, 108, 604, 356, 750},  // B4 acute
    {611, 66, -207, 545, 532},  // B5 mu
    {556, -8, -191, 539, 700},  // B6 paragraph
    {278, 58, 172, 220, 334},   // B7 periodcentered
    {333, 6, -228, 245, 0},     // B8 cedilla
    {333, 26, 283, 237, 710},   // B9 onesuperior
    {365, 6, 401, 360, 737},    // BA ordmasculine
    {556, 88, 76, 468, 484},    // BB guillemotright
    {834, 26, -19, 766, 710},   // BC onequarter
    {834, 26, -19, 794, 710},   // BD onehalf
    {834, 16, -19, 799, 710},   // BE threequarters
    {611, 55, -195, 551, 532},  // BF questiondown
    {722, 20, 0, 702, 936},     // C0 Agrave
    {722, 20, 0, 702, 936},     // C1 Aacute
    {722, 20, 0, 702, 936},     // C2 Acircumflex
    {722, 20, 0, 702, 923},     // C3 Atilde
    {722, 20, 0, 702, 915},     // C4 Adieresis
    {722, 20, 0, 702, 962},     // C5 Aring
    {1000, 5, 0, 954, 718},     // C6 AE
    {722, 44, -228, 684, 737},  // C7 Ccedilla
    {667, 76, 0, 621, 936},     // C8 Egrave
    {667, 76, 0, 621, 936},     // C9 Eacute
    {667, 76, 0, 621, 936},     // CA Ecircumflex
    {667, 76, 0, 621, 915},     // CB Edieresis
    {278, -50, 0, 214, 936},    // CC Igrave
    {278, 64, 0, 329, 936},     // CD Iacute
    {278, -37, 0, 316, 936},    // CE Icircumflex
    {278, -21, 0, 300, 915},    // CF Idieresis
    {722, -5, 0, 685, 718},     // D0 Eth
    {722, 69, 0, 654, 923},     // D1 Ntilde
    {778, 44, -19, 734, 936},   // D2 Ograve
    {778, 44, -19, 734, 936},   // D3 Oacute
    {778, 44, -19, 734, 936},   // D4 Ocircumflex
    {778, 44, -19, 734, 923},   // D5 Otilde
    {778, 44, -19, 734, 915},   // D6 Odieresis
    {584, 40, 1, 545, 505},     // D7 multiply
    {778, 33, -27, 744, 745},   // D8 Oslash
    {722, 72, -19, 651, 936},   // D9 Ugrave
    {722, 72, -19, 651, 936},   // DA Uacute
    {722, 72, -19, 651, 936},   // DB Ucircumflex
    {722, 72, -19, 651, 915},   // DC Udieresis
    {667, 15, 0, 653, 936},     // DD Yacute
    {667, 76, 0, 627, 718},     // DE Thorn
    {611, 69, -14, 579, 731},   // DF germandbls
    {556, 29, -14, 527, 750},   // E0 agrave
    {556, 29, -14, 527, 750},   // E1 aacute
    {556, 29, -14, 527, 750},   // E2 acircumflex
    {556, 29, -14, 527, 737},   // E3 atilde
    {556, 29, -14, 527, 729},   // E4 adieresis
    {556, 29, -14, 527, 776},   // E5 aring
    {889, 29, -14, 858, 546},   // E6 ae
    {556, 34, -228, 524, 546},  // E7 ccedilla
    {556, 23, -14, 528, 750},   // E8 egrave
    {556, 23, -14, 528, 750},   // E9 eacute
    {556, 23, -14, 528, 750},   // EA ecircumflex
    {556, 23, -14, 528, 729},   // EB edieresis
    {278, -50, 0, 209, 750},    // EC igrave
    {278, 69, 0, 329, 750},     // ED iacute
    {278, -37, 0, 316, 750},    // EE icircumflex
    {278, -21, 0, 300, 729},    // EF idieresis
    {611, 34, -14, 578, 737},   // F0 eth
    {611, 65, 0, 546, 737},     // F1 ntilde
    {611, 34, -14, 578, 750},   // F2 ograve
    {611, 34, -14, 578, 750},   // F3 oacute
    {611, 34, -14, 578, 750},   // F4 ocircumflex
    {611, 34, -14, 578, 737},   // F5 otilde
    {611, 34, -14, 578, 729},   // F6 odieresis
    {584, 40, -42, 544, 548},   // F7 divide
    {611, 22, -29, 589, 560},   // F8 oslash
    {611, 66, -14, 545, 750},   // F9 ugrave
    {611, 66, -14, 545, 750},   // FA uacute
    {611, 66, -14, 545, 750},   // FB ucircumflex
    {611, 66, -14, 545, 729},   // FC udieresis
    {556, 10, -214, 539, 750},  // FD yacute
    {611, 62, -208, 578, 718},  // FE thorn
    {556, 10, -214, 539, 729},  // FF ydieresis
}};

// The code of a character in WinAnsiEncoding, or 0 when it has none (a
// control character among them).
unsigned char win_ansi_code(char32_t c);

// A UTF-8 text in WinAnsiEncoding: each character the encoding holds as
// its code; any other, and a byte that is no UTF-8, as "?".
std::string win_ansi_text(std::string_view utf8);
// How many characters of a UTF-8 text win_ansi_text() sets as "?".
std::size_t unprintable_characters(std::string_view utf8);

// A code's glyph in a font.
const HelveticaGlyph& win_ansi_glyph(TextFont font, unsigned char code);
// The ink of a WinAnsi text set from the origin, in ems, from its glyphs'
// boxes.
TextInk win_ansi_ink(TextFont font, std::string_view bytes);

// The font's box, bottom and top (the AFM's FontBBox), in ems: no glyph
// reaches further.
struct FontHeight {
    double bottom, top;
};
FontHeight font_height(TextFont font);

}  // namespace label
