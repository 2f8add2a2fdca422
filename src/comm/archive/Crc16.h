#pragma once
// The CRC-16 of LZH archives (polynomial 0xA001 reflected, start value 0):
// it guards each member's data and each level-2 header.

#include <cstddef>
#include <cstdint>

namespace comm {

std::uint16_t UpdateCrc16(std::uint16_t crc, const std::uint8_t* data, std::size_t size);

}  // namespace comm
