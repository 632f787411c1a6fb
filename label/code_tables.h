// EAN-13 module patterns, one character per module, "1" dark.
#pragma once

#include <array>
#include <string_view>

namespace label {

using CodeTable = std::array<std::string_view, 10>;

// Number sets A, B and C of the EAN/UPC symbology (ISO/IEC 15420), digits 0..9.
inline constexpr CodeTable kTableL = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                      "0110001", "0101111", "0111011", "0110111", "0001011"};
inline constexpr CodeTable kTableG = {"0100111", "0110011", "0011011", "0100001", "0011101",
                                      "0111001", "0000101", "0010001", "0001001", "0010111"};
inline constexpr CodeTable kTableR = {"1110010", "1100110", "1101100", "1000010", "1011100",
                                      "1001110", "1010000", "1000100", "1001000", "1110100"};

// Left-half parity for a leading 9 (EAN-13, ISO/IEC 15420): L G G L G L, positions 1..6.
inline constexpr std::array<const CodeTable*, 6> kLeftParityFor9 = {&kTableL, &kTableG, &kTableG,
                                                                    &kTableL, &kTableG, &kTableL};

}  // namespace label
