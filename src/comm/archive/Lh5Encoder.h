#pragma once
// Streaming -lh5- compressor: LZ77 over an 8 KiB window with Huffman-coded
// blocks. Bytes go in through Write in pieces of any size; compressed bytes
// leave through the sink as they are made, so memory stays at the window,
// a small look-ahead and one block's tokens whatever the input's size.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace comm {

class Lh5Encoder final {
public:
    using Sink = std::function<void(const std::uint8_t* data, std::size_t size)>;

    explicit Lh5Encoder(Sink sink);
    ~Lh5Encoder();
    Lh5Encoder(const Lh5Encoder&) = delete;
    Lh5Encoder& operator=(const Lh5Encoder&) = delete;

    void Write(const std::uint8_t* data, std::size_t size);
    // Codes what is left and flushes the last bits; Write may not follow.
    void Finish();

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace comm
