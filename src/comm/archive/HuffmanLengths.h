#pragma once
// Huffman code lengths and canonical codes as the LZH -lhN- methods use
// them: a symbol's code follows from the lengths alone (shorter codes first,
// within one length by symbol number), so a block stores only the lengths.

#include <cstdint>
#include <vector>

namespace comm {

// Code lengths for the frequencies, none longer than maxLength; 0 for an
// unused symbol. With fewer than two used symbols every length is 0 (the
// block then names its one symbol instead of a table).
std::vector<std::uint8_t> HuffmanCodeLengths(const std::vector<std::uint32_t>& frequencies, int maxLength);

// The canonical codes of the lengths (a length of 0 gets no code).
std::vector<std::uint16_t> CanonicalCodes(const std::vector<std::uint8_t>& lengths);

}  // namespace comm
