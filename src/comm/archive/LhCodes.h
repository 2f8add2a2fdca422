#pragma once
// The code alphabets of the LZH -lh5- to -lh7- methods. A block holds three
// Huffman tables: the "C" table of literals and match lengths, the small "T"
// table that codes the C table's lengths, and the "P" table of match-offset
// bit counts.

namespace comm::lh {

constexpr int kMaxMatch = 256;
constexpr int kThreshold = 3;                          // shortest match
constexpr int kNC = 255 + kMaxMatch + 2 - kThreshold;  // 510 C symbols
constexpr int kCBits = 9;                              // bits of a C count
constexpr int kNT = 16 + 3;                            // 19 T symbols
constexpr int kTBits = 5;
constexpr int kTSpecial = 3;  // T lengths: zero run after the 3rd
constexpr int kMaxCodeLength = 16;

// The window and offset-table size of one method.
struct TMethod final {
    int DicBits;  // log2 of the window
    int NP;       // P symbols: DicBits + 1
    int PBits;    // bits of a P count
};

constexpr TMethod kLh5{13, 14, 4};
constexpr TMethod kLh6{15, 16, 5};
constexpr TMethod kLh7{16, 17, 5};

}  // namespace comm::lh
