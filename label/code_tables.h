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

}  // namespace label
