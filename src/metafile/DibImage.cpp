/*
 * Turns device-independent bitmaps into QImage. DecodeDib reads a core or info header, its colour
 * table and uncompressed rows of 1, 4, 8, 16, 24 or 32 bits per pixel. DecodePackedDib first finds
 * where the pixels start in one buffer and hands both parts to DecodeDib. A header or bitmap it
 * cannot read gives a Dib with no image set, and a MetafileError from short data is caught.
 */
#include "metafile/DibImage.h"

#include "metafile/ByteReader.h"

#include <cstdint>
#include <vector>

namespace metafile {
namespace {

// Bitmaps beyond this are refused rather than allocated: a damaged header
// must not ask for gigabytes.
constexpr std::uint64_t MaxPixels = 16u * 1024 * 1024;

// Fields as read from the header; Core marks the 12-byte form, whose colour entries have three
// bytes, not four.
struct Header {
    std::int64_t Width = 0, Height = 0;
    int BitCount = 0;
    std::uint32_t Compression = 0;
    std::uint32_t ColoursUsed = 0;
    std::size_t HeaderSize = 0;
    bool Core = false;
    std::uint32_t Masks[3] = {0, 0, 0};
};

// Example: mask 0x03E0 gives 5, the position of its lowest set bit; a mask of 0 gives 0.
int Shift(std::uint32_t mask)
{
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

// Scales the masked field to 0..255: with mask 0x7C00 the field runs up to 31, so a field of 16
// gives 16 × 255 / 31 = 131.
int Scaled(std::uint32_t value, std::uint32_t mask)
{
    if (!mask)
        return 0;
    const std::uint32_t max = mask >> Shift(mask);
    return static_cast<int>(((value & mask) >> Shift(mask)) * 255 / max);
}

}  // namespace

Dib DecodeDib(std::string_view headerBytes, std::string_view bits)
{
    Dib dib;
    try {
        ByteReader r(headerBytes);
        Header h;
        h.HeaderSize = r.U32();
        // A 12-byte header holds 16-bit sizes. A header of at least 40 bytes is the longer form,
        // and Seek skips its further fields.
        if (h.HeaderSize == 12) {
            h.Core = true;
            h.Width = r.U16();
            h.Height = r.S16();
            r.U16();
            h.BitCount = r.U16();
        } else if (h.HeaderSize >= 40) {
            h.Width = r.S32();
            h.Height = r.S32();
            r.U16();
            h.BitCount = r.U16();
            h.Compression = r.U32();
            r.Skip(12);
            h.ColoursUsed = r.U32();
            r.U32();
            if (h.HeaderSize >= 52)
                for (auto& m : h.Masks)
                    m = r.U32();
            r.Seek(h.HeaderSize);
        } else {
            return dib;
        }
        // A positive height stores the rows bottom first, a negative one top first.
        dib.BottomUp = h.Height > 0;
        const std::int64_t height = h.Height < 0 ? -h.Height : h.Height;
        // The product is taken in 64 bits, so large sizes cannot wrap before the limit check.
        if (h.Width <= 0 || height <= 0 || static_cast<std::uint64_t>(h.Width * height) > MaxPixels)
            return dib;
        const int bpp = h.BitCount;
        if (h.Compression == 3 && (bpp == 16 || bpp == 32)) {
            // After a 40-byte header, the three bit-field masks follow the header itself.
            if (h.HeaderSize == 40)
                for (auto& m : h.Masks)
                    m = r.U32();
        } else if (h.Compression != 0) {
            return dib;  // run-length and embedded JPEG/PNG rows are not read here
        } else if (bpp == 16) {
            // Without bit fields, 16 bits mean 5 bits per colour and 32 bits mean 8 bits per
            // colour, red highest.
            h.Masks[0] = 0x7C00;
            h.Masks[1] = 0x03E0;
            h.Masks[2] = 0x001F;
        } else if (bpp == 32) {
            h.Masks[0] = 0xFF0000;
            h.Masks[1] = 0x00FF00;
            h.Masks[2] = 0x0000FF;
        }
        if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
            return dib;
        std::vector<QRgb> palette;
        if (bpp <= 8) {
            // A ColoursUsed of 0 means a full table, and a larger count is cut to what the bit
            // count can index; padding with black below keeps every index in the rows valid.
            std::size_t n = h.ColoursUsed ? h.ColoursUsed : (1u << bpp);
            n = std::min<std::size_t>(n, 1u << bpp);
            for (std::size_t i = 0; i < n; ++i) {
                const int b = r.U8(), g = r.U8(), red = r.U8();
                if (!h.Core)
                    r.U8();
                palette.push_back(qRgb(red, g, b));
            }
            palette.resize(1u << bpp, qRgb(0, 0, 0));
        }
        const std::size_t width = static_cast<std::size_t>(h.Width);
        // Rows are padded to whole 4-byte units: 3 pixels at 24 bits take 9 bytes but are stored
        // in 12.
        const std::size_t stride = (width * bpp + 31) / 32 * 4;
        if (stride * static_cast<std::size_t>(height) > bits.size())
            return dib;
        QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
        for (std::int64_t row = 0; row < height; ++row) {
            const auto* src = reinterpret_cast<const unsigned char*>(bits.data()) + row * stride;
            auto* dst =
                reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(dib.BottomUp ? height - 1 - row : row)));
            for (std::size_t x = 0; x < width; ++x) {
                switch (bpp) {
                case 1:
                    // The leftmost pixel is the highest bit of its byte; with 4 bits per pixel,
                    // the even pixel is the high nibble.
                    dst[x] = palette[(src[x / 8] >> (7 - x % 8)) & 1];
                    break;
                case 4:
                    dst[x] = palette[(src[x / 2] >> (x % 2 ? 0 : 4)) & 0xF];
                    break;
                case 8:
                    dst[x] = palette[src[x]];
                    break;
                case 16: {
                    const std::uint32_t v = src[2 * x] | src[2 * x + 1] << 8;
                    dst[x] = qRgb(Scaled(v, h.Masks[0]), Scaled(v, h.Masks[1]), Scaled(v, h.Masks[2]));
                    break;
                }
                case 24:
                    dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
                    break;
                default: {
                    const std::uint32_t v = src[4 * x] | src[4 * x + 1] << 8 | src[4 * x + 2] << 16 |
                                            static_cast<std::uint32_t>(src[4 * x + 3]) << 24;
                    dst[x] = qRgb(Scaled(v, h.Masks[0]), Scaled(v, h.Masks[1]), Scaled(v, h.Masks[2]));
                }
                }
            }
        }
        dib.Image = image;
    } catch (const MetafileError&) {
        dib.Image = QImage();
    }
    return dib;
}

Dib DecodePackedDib(std::string_view packed)
{
    // The pixels follow the header and its colour table; their offset is
    // found by decoding the header alone first.
    try {
        ByteReader r(packed);
        const std::uint32_t size = r.U32();
        std::size_t offset = size;
        if (size == 12) {
            r.Skip(6);
            const int bpp = r.U16();
            // The core colour table has 2^bpp entries of 3 bytes each; bit counts above 8 have no
            // table.
            offset += bpp <= 8 ? 3u << bpp : 0;
        } else if (size >= 40) {
            r.Skip(10);
            const int bpp = r.U16();
            const std::uint32_t compression = r.U32();
            r.Skip(12);
            std::size_t colours = r.U32();
            if (bpp <= 8)
                colours = std::min<std::size_t>(colours ? colours : (1u << bpp), 1u << bpp);
            else
                colours = 0;
            // Each colour takes four bytes, plus the 12 bytes of masks that DecodeDib reads after
            // a 40-byte header with bit fields.
            offset += colours * 4 + (compression == 3 && size == 40 ? 12 : 0);
        } else {
            return {};
        }
        // A header that claims more than the buffer holds gives an empty Dib.
        if (offset > packed.size())
            return {};
        return DecodeDib(packed.substr(0, offset), packed.substr(offset));
    } catch (const MetafileError&) {
        return {};
    }
}

}  // namespace metafile
