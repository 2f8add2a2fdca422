#pragma once
// Streaming decoder of the LZH -lh5-, -lh6- and -lh7- methods. It reads the
// compressed bytes through a source and hands the decoded bytes to a sink in
// pieces, so memory stays at the window and the tables whatever the size.
//
// A damaged stream (a table that is not a valid code, a code that names no
// symbol, a match reaching before the data, input ending early) raises
// LzhError; nothing is guessed.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>

#include "comm/archive/LhCodes.h"

namespace comm {

class LzhError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads up to size compressed bytes into data; 0 at the end of the stream.
using ByteSource = std::function<std::size_t(std::uint8_t* data, std::size_t size)>;
using ByteSink = std::function<void(const std::uint8_t* data, std::size_t size)>;

// Decodes exactly originalSize bytes of one member.
void DecodeLh(const lh::TMethod& method, const ByteSource& source, std::uint64_t originalSize, const ByteSink& sink);

}  // namespace comm
