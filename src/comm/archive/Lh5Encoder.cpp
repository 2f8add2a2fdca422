/*
 * Compresses a byte stream in -lh5- form. Write copies input into a 128 KiB buffer, and Process
 * turns it into literal and match tokens, finding matches through hash chains over three-byte
 * prefixes. Every 65535 tokens, and at Finish, EmitBlock derives the C, T and P Huffman tables,
 * writes them and codes the tokens. Bits gather most significant first in out and reach the sink
 * in pieces of about 64 KiB. Positions are absolute from the stream's start, base maps them into
 * the buffer, and Slide drops all but the last window. Finish must come last.
 */
#include "comm/archive/Lh5Encoder.h"

#include "comm/archive/HuffmanLengths.h"
#include "comm/archive/LhCodes.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace comm {
namespace {

using namespace lh;

// 2^13 = 8192 bytes.
constexpr int kWindow = 1 << kLh5.DicBits;
// The farthest match back. One less than the window: a decoder's ring of
// exactly the window's size would read the byte it is about to replace.
constexpr std::int64_t kMaxDistance = kWindow - 1;
// 131072 bytes: the kept window of 8192 plus room for new input and the 256-byte look-ahead.
constexpr std::size_t kBufferSize = std::size_t{1} << 17;
constexpr int kHashBits = 15;
constexpr int kMaxChain = 96;
// A block opens with a 16-bit token count, so a block holds at most 65535 tokens.
constexpr std::size_t kMaxBlockTokens = 0xFFFF;
constexpr std::size_t kOutFlush = std::size_t{1} << 16;

// The number of lengths up to the last one that is not 0.
int UsedCount(const std::vector<std::uint8_t>& lengths)
{
    // Trailing zero lengths are left out of a stored table. For example, lengths 3, 0, 2, 0, 0
    // give 3.
    int n = static_cast<int>(lengths.size());
    while (n > 0 && lengths[static_cast<std::size_t>(n - 1)] == 0)
        --n;
    return n;
}

int OffsetClass(unsigned offset)
{
    // The P symbol is the offset's bit width: 0 for offset 0, 1 for 1, 2 for 2 and 3, and 7 for
    // 100. The bits below the top one follow as extra bits.
    return offset == 0 ? 0 : std::bit_width(offset);
}

struct TToken {
    std::uint16_t Code;    // 0-255 a literal, 256 and above a match length
    std::uint16_t Offset;  // distance - 1 of a match
};

}  // namespace

struct Lh5Encoder::State {
    Sink sink;
    std::vector<std::uint8_t> out;
    // Between calls, bits holds at most 7 pending bits, and a call adds at most 16, so 64 bits do
    // not overflow.
    std::uint64_t bits = 0;
    int bitCount = 0;

    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(kBufferSize);
    std::int64_t base = 0;  // absolute position of buffer[0]
    std::int64_t pos = 0;   // next position to code
    std::int64_t end = 0;   // end of the data read so far
    // head maps a hash to the latest position that had it. prev, indexed by position modulo the
    // window, links each position to the earlier one with the same hash. A value of -1 ends a
    // chain.
    std::vector<std::int64_t> head = std::vector<std::int64_t>(std::size_t{1} << kHashBits, -1);
    std::vector<std::int64_t> prev = std::vector<std::int64_t>(kWindow, -1);
    std::vector<TToken> tokens;
    bool finished = false;

    // Meaningful only for positions from base up to end.
    const std::uint8_t* At(std::int64_t p) const { return buffer.data() + (p - base); }

    void PutBits(int n, unsigned value)
    {
        if (n == 0)
            return;
        // The value's low n bits go below the pending ones, and whole bytes leave from the top, so
        // the stream is most significant bit first.
        bits = (bits << n) | (value & ((1u << n) - 1));
        bitCount += n;
        while (bitCount >= 8) {
            bitCount -= 8;
            out.push_back(static_cast<std::uint8_t>(bits >> bitCount));
        }
        bits &= (std::uint64_t{1} << bitCount) - 1;
        if (out.size() >= kOutFlush)
            FlushOut();
    }

    void FlushOut()
    {
        if (!out.empty())
            sink(out.data(), out.size());
        out.clear();
    }

    unsigned Hash(std::int64_t p) const
    {
        const std::uint8_t* b = At(p);
        // Reads three bytes. Callers hash only where at least three bytes lie before end.
        return ((unsigned{b[0]} << 10) ^ (unsigned{b[1]} << 5) ^ b[2]) & ((1u << kHashBits) - 1);
    }

    void Insert(std::int64_t p)
    {
        const unsigned h = Hash(p);
        prev[static_cast<std::size_t>(p & (kWindow - 1))] = head[h];
        head[h] = p;
    }

    // The longest earlier match at pos (length, distance), then pos joins
    // the chains.
    std::pair<int, int> FindMatch(int limit)
    {
        int bestLength = 0;
        int bestDistance = 0;
        const std::uint8_t* here = At(pos);
        std::int64_t candidate = head[Hash(pos)];
        // The walk looks at no more than 96 candidates and none farther than 8191 bytes back.
        for (int chain = kMaxChain; chain > 0 && candidate >= 0 && pos - candidate <= kMaxDistance; --chain) {
            const std::uint8_t* there = At(candidate);
            // A candidate that differs at the current best length cannot beat it, so the full
            // comparison is skipped.
            if (there[bestLength] == here[bestLength]) {
                int length = 0;
                while (length < limit && there[length] == here[length])
                    ++length;
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = static_cast<int>(pos - candidate);
                    // A match of the full limit cannot be bettered, so the walk stops.
                    if (length == limit)
                        break;
                }
            }
            const std::int64_t next = prev[static_cast<std::size_t>(candidate & (kWindow - 1))];
            // Chains only run back in position. A link that does not go back is taken as the
            // chain's end.
            if (next >= candidate)
                break;
            candidate = next;
        }
        // pos joins its chain only after the search, so it never matches itself.
        Insert(pos);
        return {bestLength, bestDistance};
    }

    void Process(bool final)
    {
        // Unless final, coding stops 256 bytes short of end, so any match can run its full length
        // over bytes already read.
        while (pos < end && (final || end - pos >= kMaxMatch)) {
            const int limit = static_cast<int>(std::min<std::int64_t>(kMaxMatch, end - pos));
            // Fewer than three bytes left can only happen when final. They become literals without
            // hashing, because Hash reads three bytes.
            if (limit < kThreshold) {
                AddToken({At(pos)[0], 0});
                ++pos;
                continue;
            }
            const auto [length, distance] = FindMatch(limit);
            if (length >= kThreshold) {
                AddToken(
                    {static_cast<std::uint16_t>(256 + length - kThreshold), static_cast<std::uint16_t>(distance - 1)});
                for (int k = 1; k < length; ++k)
                    if (end - (pos + k) >= kThreshold)
                        Insert(pos + k);
                pos += length;
            } else {
                AddToken({At(pos)[0], 0});
                ++pos;
            }
        }
    }

    void Slide()
    {
        // Keeps the 8192 bytes before pos, the farthest a match reaches, and everything not yet
        // coded. For example, base 0 and pos 131000 shift the buffer by 122808. head and prev hold
        // absolute positions, so they stay valid.
        const std::int64_t keepFrom = std::max(base, pos - kWindow);
        const std::size_t shift = static_cast<std::size_t>(keepFrom - base);
        std::memmove(buffer.data(), buffer.data() + shift, static_cast<std::size_t>(end - keepFrom));
        base = keepFrom;
    }

    void AddToken(TToken token)
    {
        tokens.push_back(token);
        // A full block is emitted at once, from within Process, so the token list never grows past
        // one block.
        if (tokens.size() == kMaxBlockTokens)
            EmitBlock();
    }

    // Writes a table of lengths in the form of the T and P tables: a count,
    // then each length in 3 bits (7 and above as a run of ones), with a
    // two-bit run of zeros after the special position.
    void WriteLengthTable(const std::vector<std::uint8_t>& lengths, int countBits, int special)
    {
        const int n = UsedCount(lengths);
        PutBits(countBits, static_cast<unsigned>(n));
        int i = 0;
        while (i < n) {
            const int k = lengths[static_cast<std::size_t>(i++)];
            if (k <= 6)
                PutBits(3, static_cast<unsigned>(k));
            else
                PutBits(k - 3, (1u << (k - 3)) - 2);
            // After the special position, for example the 3rd T length, comes a 2-bit count of the
            // zero lengths that follow, which are then skipped. j < 6 caps that count at 3.
            if (i == special) {
                int j = i;
                while (j < 6 && j < n && lengths[static_cast<std::size_t>(j)] == 0)
                    ++j;
                PutBits(2, static_cast<unsigned>(j - i));
                i = j;
            }
        }
    }

    // Writes a table, or names its one symbol when it has fewer than two.
    // True when the symbols then need codes.
    bool WriteTable(const std::vector<std::uint32_t>& freq, const std::vector<std::uint8_t>& lengths, int countBits,
                    int special)
    {
        // With one used symbol or none, the table is a zero count followed by the symbol (0 when
        // there is none). The decoder then makes a single-symbol table, and its codes take no
        // bits.
        if (std::all_of(lengths.begin(), lengths.end(), [](std::uint8_t l) { return l == 0; })) {
            const auto used = std::find_if(freq.begin(), freq.end(), [](std::uint32_t f) { return f > 0; });
            PutBits(countBits, 0);
            PutBits(countBits, used == freq.end() ? 0u : static_cast<unsigned>(used - freq.begin()));
            return false;
        }
        WriteLengthTable(lengths, countBits, special);
        return true;
    }

    // Walks the C lengths as T symbols (runs of zeros folded), calling
    // emit(symbol, extraBits, extraValue) for each.
    template <typename Emit>
    static void WalkCLengths(const std::vector<std::uint8_t>& cLengths, Emit emit)
    {
        const int n = UsedCount(cLengths);
        int i = 0;
        while (i < n) {
            const int k = cLengths[static_cast<std::size_t>(i++)];
            if (k != 0) {
                // A non-zero C length k is sent as T symbol k + 2, because symbols 0 to 2 stand
                // for runs of zeros.
                emit(k + 2, 0, 0u);
                continue;
            }
            int count = 1;
            while (i < n && cLengths[static_cast<std::size_t>(i)] == 0) {
                ++i;
                ++count;
            }
            // Runs of zeros: one or two are sent as T symbol 0 each. A run of 3 to 18 is symbol 1
            // with 4 bits of count - 3. A run of 20 and up is symbol 2 with 9 bits of count - 20.
            // A run of 19 is a single zero plus a run of 18.
            if (count <= 2) {
                for (int r = 0; r < count; ++r)
                    emit(0, 0, 0u);
            } else if (count <= 18) {
                emit(1, 4, static_cast<unsigned>(count - 3));
            } else if (count == 19) {
                emit(0, 0, 0u);
                emit(1, 4, 15u);
            } else {
                emit(2, kCBits, static_cast<unsigned>(count - 20));
            }
        }
    }

    void EmitBlock()
    {
        if (tokens.empty())
            return;
        // 510 entries, since match codes run up to 256 + 256 - 3 = 509.
        std::vector<std::uint32_t> cFreq(kNC, 0);
        std::vector<std::uint32_t> pFreq(static_cast<std::size_t>(kLh5.NP), 0);
        for (const TToken& t : tokens) {
            ++cFreq[t.Code];
            if (t.Code >= 256)
                ++pFreq[static_cast<std::size_t>(OffsetClass(t.Offset))];
        }
        const auto cLengths = HuffmanCodeLengths(cFreq, kMaxCodeLength);
        const auto cCodes = CanonicalCodes(cLengths);
        const auto pLengths = HuffmanCodeLengths(pFreq, kMaxCodeLength);
        const auto pCodes = CanonicalCodes(pLengths);

        // The token count lets the decoder know when to read the next block's tables.
        PutBits(16, static_cast<unsigned>(tokens.size()));
        bool cCoded = false;
        // A lone C symbol still needs a T table in the stream. A zero count and symbol 0 make it a
        // single-symbol table, and then the C table names its symbol.
        if (std::all_of(cLengths.begin(), cLengths.end(), [](std::uint8_t l) { return l == 0; })) {
            PutBits(kTBits, 0);
            PutBits(kTBits, 0);
            WriteTable(cFreq, cLengths, kCBits, -1);
        } else {
            std::vector<std::uint32_t> tFreq(kNT, 0);
            // The first walk only counts T symbols to size the T table. The second walk writes
            // them.
            WalkCLengths(cLengths, [&](int symbol, int, unsigned) { ++tFreq[static_cast<std::size_t>(symbol)]; });
            const auto tLengths = HuffmanCodeLengths(tFreq, kMaxCodeLength);
            const auto tCodes = CanonicalCodes(tLengths);
            const bool tCoded = WriteTable(tFreq, tLengths, kTBits, kTSpecial);
            // The C count comes before the T-coded lengths. When T has a single symbol, its codes
            // take no bits and only the extra bits are written.
            PutBits(kCBits, static_cast<unsigned>(UsedCount(cLengths)));
            WalkCLengths(cLengths, [&](int symbol, int extraBits, unsigned extra) {
                const auto s = static_cast<std::size_t>(symbol);
                if (tCoded)
                    PutBits(tLengths[s], tCodes[s]);
                PutBits(extraBits, extra);
            });
            cCoded = true;
        }
        // 4 bits hold a P count of up to the 14 P symbols.
        const bool pCoded = WriteTable(pFreq, pLengths, kLh5.PBits, -1);

        for (const TToken& t : tokens) {
            if (cCoded)
                PutBits(cLengths[t.Code], cCodes[t.Code]);
            if (t.Code < 256)
                continue;
            const int p = OffsetClass(t.Offset);
            if (pCoded)
                PutBits(pLengths[static_cast<std::size_t>(p)], pCodes[static_cast<std::size_t>(p)]);
            // Offset classes 0 and 1 need no extra bits. For example, offset 100 is class 7 and
            // sends 6 extra bits holding 36.
            if (p > 1)
                PutBits(p - 1, t.Offset - (1u << (p - 1)));
        }
        tokens.clear();
    }
};

Lh5Encoder::Lh5Encoder(Sink sink) : s_(std::make_unique<State>())
{
    s_->sink = std::move(sink);
    // Reserving one block's tokens keeps push_back from reallocating.
    s_->tokens.reserve(kMaxBlockTokens);
}

Lh5Encoder::~Lh5Encoder() = default;

void Lh5Encoder::Write(const std::uint8_t* data, std::size_t size)
{
    State& s = *s_;
    while (size > 0) {
        // A full buffer is slid before copying. Process(false) leaves at most 255 bytes uncoded,
        // so the slide frees most of the buffer.
        if (static_cast<std::size_t>(s.end - s.base) == kBufferSize)
            s.Slide();
        const std::size_t room = kBufferSize - static_cast<std::size_t>(s.end - s.base);
        const std::size_t n = std::min(size, room);
        std::memcpy(s.buffer.data() + (s.end - s.base), data, n);
        s.end += static_cast<std::int64_t>(n);
        data += n;
        size -= n;
        s.Process(false);
    }
}

void Lh5Encoder::Finish()
{
    State& s = *s_;
    // A second Finish does nothing.
    if (s.finished)
        return;
    s.finished = true;
    s.Process(true);
    s.EmitBlock();
    // The last byte is padded with zero bits.
    if (s.bitCount > 0)
        s.PutBits(8 - s.bitCount, 0);
    s.FlushOut();
}

}  // namespace comm
