/*
 * Computes Huffman code lengths with a length limit: it builds a plain Huffman tree and, while
 * that tree is too deep, halves the frequencies and builds it again. CanonicalCodes then numbers
 * the codes from the lengths alone, in the same order that LhDecoder's CodeTable fills its lookup.
 */
#include "comm/archive/HuffmanLengths.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <utility>

namespace comm {
namespace {

// Plain Huffman lengths (unbounded); the tree is built over node indexes so
// that each leaf's depth can be read back from its parents.
std::vector<int> UnboundedLengths(const std::vector<std::uint64_t>& freq)
{
    const std::size_t n = freq.size();
    // Leaves use indexes 0 to n-1 and merged nodes take n upward. At most n-1 merges happen, so 2n
    // entries suffice, and the root keeps parent -1.
    std::vector<int> parent(2 * n, -1);
    using Item = std::pair<std::uint64_t, int>;
    // A min-heap on (frequency, index): equal frequencies go by lower index, so the same input
    // always gives the same lengths.
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> heap;
    for (std::size_t i = 0; i < n; ++i)
        if (freq[i] > 0)
            heap.emplace(freq[i], static_cast<int>(i));
    int next = static_cast<int>(n);
    while (heap.size() > 1) {
        const Item a = heap.top();
        heap.pop();
        const Item b = heap.top();
        heap.pop();
        parent[static_cast<std::size_t>(a.second)] = next;
        parent[static_cast<std::size_t>(b.second)] = next;
        heap.emplace(a.first + b.first, next++);
    }
    std::vector<int> lengths(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        if (freq[i] == 0)
            continue;
        int depth = 0;
        // A leaf's depth is the number of parents up to the root. For example, frequencies 5, 1, 1
        // merge 1 and 1 first and give lengths 1, 2, 2.
        for (int p = parent[i]; p >= 0; p = parent[static_cast<std::size_t>(p)])
            ++depth;
        lengths[i] = depth;
    }
    return lengths;
}

}  // namespace

std::vector<std::uint8_t> HuffmanCodeLengths(const std::vector<std::uint32_t>& frequencies, int maxLength)
{
    std::vector<std::uint8_t> result(frequencies.size(), 0);
    const auto used = std::count_if(frequencies.begin(), frequencies.end(), [](std::uint32_t f) { return f > 0; });
    if (used < 2)
        return result;
    std::vector<std::uint64_t> freq(frequencies.begin(), frequencies.end());
    for (;;) {
        const std::vector<int> lengths = UnboundedLengths(freq);
        if (*std::max_element(lengths.begin(), lengths.end()) <= maxLength) {
            for (std::size_t i = 0; i < lengths.size(); ++i)
                result[i] = static_cast<std::uint8_t>(lengths[i]);
            return result;
        }
        // Flatten the distribution and try again: halving keeps every used
        // symbol used and shortens the deepest branches.
        for (auto& f : freq)
            if (f > 0)
                f = (f + 1) / 2;
    }
}

std::vector<std::uint16_t> CanonicalCodes(const std::vector<std::uint8_t>& lengths)
{
    std::vector<std::uint16_t> codes(lengths.size(), 0);
    std::uint32_t code = 0;
    // Codes go shortest length first and, within a length, by symbol number. The code doubles
    // after each length to go one bit deeper. For example, lengths 1, 2, 2 give codes 0, 10, 11.
    for (int len = 1; len <= 16; ++len) {
        for (std::size_t i = 0; i < lengths.size(); ++i)
            if (lengths[i] == len)
                codes[i] = static_cast<std::uint16_t>(code++);
        code <<= 1;
    }
    return codes;
}

}  // namespace comm
