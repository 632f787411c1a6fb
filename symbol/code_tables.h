// EAN-13 module patterns, one character per module, "1" dark.
#pragma once

#include <array>
#include <string_view>

namespace label {

using CodeTable = std::array<std::string_view, 10>;

// Number sets A, B and C of EAN/UPC (ISO/IEC 15420:2009, Table 1), digits
// 0..9: set A (odd parity) and set B (even parity) for the left half, set C
// for the right half.
inline constexpr CodeTable kNumberSetA = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                          "0110001", "0101111", "0111011", "0110111", "0001011"};
inline constexpr CodeTable kNumberSetB = {"0100111", "0110011", "0011011", "0100001", "0011101",
                                          "0111001", "0000101", "0010001", "0001001", "0010111"};
inline constexpr CodeTable kNumberSetC = {"1110010", "1100110", "1101100", "1000010", "1011100",
                                          "1001110", "1010000", "1000100", "1001000", "1110100"};

// The number sets of left-half positions 1..6 for a leading 9 (ISO/IEC
// 15420:2009, Table 2): A B B A B A.
inline constexpr std::array<const CodeTable*, 6> kLeftSetsFor9 = {&kNumberSetA, &kNumberSetB, &kNumberSetB,
                                                                  &kNumberSetA, &kNumberSetB, &kNumberSetA};

// The add-on symbols (ISO/IEC 15420:2009, Annex D, as GS1's General
// Specifications 5.2.2.6 set them): the start pattern, the separator
// between characters, and each character in number set A or B.
inline constexpr std::string_view kAddOnStart = "1011";
inline constexpr std::string_view kAddOnSeparator = "01";
// EAN-2: the sets of its two characters by the value modulo 4.
inline constexpr std::array<std::string_view, 4> kTwoDigitSets = {"AA", "AB", "BA", "BB"};
// EAN-5: the sets of its five characters by the check value, 3 times the
// sum of digits 1, 3 and 5 and 9 times that of digits 2 and 4, modulo 10.
inline constexpr std::array<std::string_view, 10> kFiveDigitSets = {"BBAAA", "BABAA", "BAABA", "BAAAB", "ABBAA",
                                                                    "AABBA", "AAABB", "ABABA", "ABAAB", "AABAB"};

}  // namespace label
