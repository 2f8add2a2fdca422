/*
 * Decodes -lh5- to -lh7- members. BitReader pulls bits from the byte source, most significant
 * first. CodeTable turns each stored set of lengths into a 65536-entry lookup on the next 16 bits.
 * DecodeLh reads each block's token count and its T, C and P tables, then copies literals and
 * matches into a ring of the method's window size, passing each written stretch of the ring to the
 * sink. Decoding stops once the header's original size is produced, and malformed data raises
 * LzhError.
 */
#include "comm/archive/LhDecoder.h"

#include <algorithm>
#include <array>
#include <vector>

namespace comm {
namespace {

using namespace lh;

constexpr std::uint16_t kNoSymbol = 0xFFFF;

class BitReader final {
public:
    explicit BitReader(const ByteSource& source) : source_(source) {}

    unsigned Peek16()
    {
        // Peeking may pull zero padding from past the end. Only Skip checks whether real bits were
        // used up.
        Fill(16);
        return static_cast<unsigned>(bits_ >> (count_ - 16)) & 0xFFFF;
    }

    void Skip(int n)
    {
        Fill(n);
        count_ -= n;
        // The padding bytes are the last padding_ * 8 bits held. Consuming any of them means the
        // stream ran out.
        if (padding_ * 8 > count_)
            throw LzhError("the compressed data ends early");
    }

    unsigned Get(int n)
    {
        if (n == 0)
            return 0;
        Fill(n);
        const unsigned value = static_cast<unsigned>(bits_ >> (count_ - n)) & ((1u << n) - 1);
        Skip(n);
        return value;
    }

private:
    void Fill(int need)
    {
        while (count_ < need) {
            if (pos_ == size_) {
                size_ = source_(buffer_.data(), buffer_.size());
                pos_ = 0;
            }
            std::uint8_t byte = 0;
            if (size_ > 0) {
                byte = buffer_[pos_++];
            } else {
                // Zeros past the end let Peek16 look 16 bits ahead near the stream's end, and
                // padding_ records how many were added.
                ++padding_;  // past the end: zero bits, counted
            }
            bits_ = (bits_ << 8) | byte;
            count_ += 8;
        }
        // Keeps only the unread bits. Fill adds bytes only while count_ is below need, which is at
        // most 16, so the shift stays small.
        bits_ &= (std::uint64_t{1} << count_) - 1;  // count_ stays below 32
    }

    const ByteSource& source_;
    std::array<std::uint8_t, 1 << 14> buffer_{};
    std::size_t pos_ = 0;
    std::size_t size_ = 0;
    std::uint64_t bits_ = 0;
    int count_ = 0;
    int padding_ = 0;
};

// A Huffman table as a direct lookup on the next 16 bits.
class CodeTable final {
public:
    void SetSingle(unsigned symbol)
    {
        single_ = true;
        symbol_ = static_cast<std::uint16_t>(symbol);
    }

    void SetLengths(const std::vector<std::uint8_t>& lengths)
    {
        single_ = false;
        lengths_ = lengths;
        std::uint32_t space = 0;
        for (std::uint8_t l : lengths)
            if (l > 0)
                space += 1u << (16 - l);
        // The lengths' share of the 2^16 code space may not exceed it, and all-zero lengths are
        // rejected. Any space a short code leaves stays kNoSymbol.
        if (space > 0x10000u || space == 0)
            throw LzhError("a Huffman table of the archive is not a valid code");
        table_.assign(0x10000, kNoSymbol);
        std::uint32_t code = 0;
        // Same canonical order as the encoder: a code of length len fills 2^(16-len) entries. For
        // example, a length-1 code fills 32768 entries.
        for (int len = 1; len <= 16; ++len)
            for (std::size_t s = 0; s < lengths.size(); ++s)
                if (lengths[s] == len) {
                    const std::uint32_t span = 1u << (16 - len);
                    std::fill_n(table_.begin() + static_cast<std::ptrdiff_t>(code), span,
                                static_cast<std::uint16_t>(s));
                    code += span;
                }
    }

    unsigned Decode(BitReader& in) const
    {
        if (single_)
            return symbol_;
        const std::uint16_t s = table_[in.Peek16()];
        if (s == kNoSymbol)
            throw LzhError("a code of the archive names no symbol");
        // Only the code's own length is consumed; the rest of the peeked bits stay for the next
        // read.
        in.Skip(lengths_[s]);
        return s;
    }

private:
    bool single_ = true;
    std::uint16_t symbol_ = 0;
    std::vector<std::uint8_t> lengths_;
    std::vector<std::uint16_t> table_;
};

// A table's count of lengths; 0 when the table names its one symbol instead
// (then set in the table).
int ReadTableCount(BitReader& in, CodeTable& table, int symbols, int countBits)
{
    const int n = static_cast<int>(in.Get(countBits));
    // A count of 0 means the next countBits bits name the one symbol.
    if (n == 0) {
        const unsigned symbol = in.Get(countBits);
        if (static_cast<int>(symbol) >= symbols)
            throw LzhError("a Huffman table of the archive names a symbol out of range");
        table.SetSingle(symbol);
    } else if (n > symbols) {
        throw LzhError("a Huffman table of the archive is too long");
    }
    return n;
}

void ReadLengthTable(BitReader& in, CodeTable& table, int symbols, int countBits, int special)
{
    const int n = ReadTableCount(in, table, symbols, countBits);
    if (n == 0)
        return;
    std::vector<std::uint8_t> lengths(static_cast<std::size_t>(symbols), 0);
    int i = 0;
    while (i < n) {
        int length = static_cast<int>(in.Get(3));
        // For 7 and above, each 1 bit adds one to the length and a 0 bit ends it.
        if (length == 7)
            while (in.Get(1) == 1)
                if (++length > kMaxCodeLength)
                    throw LzhError("a code length of the archive is too long");
        lengths[static_cast<std::size_t>(i++)] = static_cast<std::uint8_t>(length);
        // The 2-bit count of zero lengths only advances i, because the lengths are already 0.
        if (i == special) {
            const int zeros = static_cast<int>(in.Get(2));
            if (i + zeros > symbols)
                throw LzhError("a Huffman table of the archive is too long");
            i += zeros;
        }
    }
    table.SetLengths(lengths);
}

void ReadCTable(BitReader& in, const CodeTable& tTable, CodeTable& cTable)
{
    const int n = ReadTableCount(in, cTable, kNC, kCBits);
    if (n == 0)
        return;
    std::vector<std::uint8_t> lengths(kNC, 0);
    int i = 0;
    while (i < n) {
        const unsigned c = tTable.Decode(in);
        // T symbols above 2 are lengths plus 2. Symbol 0 is one zero, 1 is 3 to 18 zeros (4 bits),
        // and 2 is 20 or more (9 bits).
        if (c > 2) {
            lengths[static_cast<std::size_t>(i++)] = static_cast<std::uint8_t>(c - 2);
            continue;
        }
        const int zeros = c == 0 ? 1 : c == 1 ? static_cast<int>(in.Get(4)) + 3 : static_cast<int>(in.Get(kCBits)) + 20;
        if (i + zeros > kNC)
            throw LzhError("a Huffman table of the archive is too long");
        i += zeros;
    }
    cTable.SetLengths(lengths);
}

}  // namespace

void DecodeLh(const lh::TMethod& method, const ByteSource& source, std::uint64_t originalSize, const ByteSink& sink)
{
    BitReader in(source);
    const std::size_t window = std::size_t{1} << method.DicBits;
    // The window starts as blanks, as the archivers that wrote these methods
    // first assumed; a sound stream never reads them.
    std::vector<std::uint8_t> ring(window, 0x20);
    std::size_t at = 0;
    std::uint64_t produced = 0;
    std::size_t flushedFrom = 0;
    // Hands the sink the bytes written since the last flush, straight from the ring.
    auto flush = [&] {
        if (at > flushedFrom)
            sink(ring.data() + flushedFrom, at - flushedFrom);
        flushedFrom = at;
    };
    auto put = [&](std::uint8_t byte) {
        ring[at++] = byte;
        ++produced;
        // The ring is passed on whole before it wraps, so no byte is overwritten before the sink
        // has seen it.
        if (at == window) {
            flush();
            at = 0;
            flushedFrom = 0;
        }
    };

    CodeTable tTable, cTable, pTable;
    unsigned blockLeft = 0;
    while (produced < originalSize) {
        if (blockLeft == 0) {
            // Each block opens with its token count and its three tables.
            blockLeft = in.Get(16);
            if (blockLeft == 0)
                throw LzhError("an empty block in the compressed data");
            ReadLengthTable(in, tTable, kNT, kTBits, kTSpecial);
            ReadCTable(in, tTable, cTable);
            ReadLengthTable(in, pTable, method.NP, method.PBits, -1);
        }
        --blockLeft;
        const unsigned c = cTable.Decode(in);
        if (c < 256) {
            put(static_cast<std::uint8_t>(c));
            continue;
        }
        const unsigned length = c - 256 + kThreshold;
        unsigned p = pTable.Decode(in);
        if (p > 1)
            p = (1u << (p - 1)) + in.Get(static_cast<int>(p - 1));
        const std::uint64_t distance = std::uint64_t{p} + 1;
        // A distance past the bytes produced, or past the window, would read blanks or a byte
        // already overwritten.
        if (distance > produced || distance > window)
            throw LzhError("a match of the compressed data reaches before its start");
        // More than the header declares is a damaged or hostile member: the
        // size is what the free-space check and the caller count on.
        if (length > originalSize - produced)
            throw LzhError("the member holds more data than its header declares");
        // The window is a power of two, so the mask wraps the index. Copying byte by byte lets a
        // match overlap its own output, so distance 1 repeats the last byte.
        std::size_t from = (at + window - static_cast<std::size_t>(distance)) & (window - 1);
        for (unsigned k = 0; k < length; ++k) {
            put(ring[from]);
            from = (from + 1) & (window - 1);
        }
    }
    // Tokens left in the block once the size is reached mean more data than declared.
    if (blockLeft != 0)
        throw LzhError("the member holds more data than its header declares");
    // Passes on the last partial stretch of the ring.
    flush();
}

}  // namespace comm
