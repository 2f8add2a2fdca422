#include "metafile/Metafile.h"
#include "MetafileWriter.h"

#include "platform/Cp932.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <random>

using namespace metafile;
using namespace metafile::testing;

namespace {

constexpr std::uint32_t Red = 0x0000FF, Blue = 0xFF0000, Green = 0x00FF00, Yellow = 0x00FFFF;

// The picture goes into (100, 100)-(500, 500) of a white 600 x 600 image: a
// picture unit of 1000 across is 0.4 pixels.
const QRectF Target(100, 100, 400, 400);

QString DecodeCp932(std::string_view bytes)
{
    return QString::fromStdString(cp932::ToUtf8(bytes));
}

QImage Play(const std::string& bytes, PlayReport* report = nullptr)
{
    QImage image(600, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PlayOptions options;
    options.DecodeAnsi = DecodeCp932;
    const PlayReport r = PlayMetafile(bytes, painter, Target, options);
    if (report)
        *report = r;
    return image;
}

int CountOf(const QImage& image, const QRect& area, const QColor& colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixelColor(x, y) == colour;
    return n;
}

// The same picture in both formats: a red line 100 units down, a blue
// polygon, a green "■" at (600, 300), a yellow bitmap at (100, 700), a line
// below the frame that the frame cuts off, and a record kind no player knows.
std::string Wmf()
{
    WmfWriter w;
    w.Placeable(0, 0, 1000, 1000, 1000);
    w.Record(0x020B, Words({0, 0}))                          // window origin
        .Record(0x020C, Words({1000, 1000}))                 // window extent
        .Record(0x02FA, U16(0) + Words({20, 0}) + U32(Red))  // pen 0
        .Record(0x02FC, U16(0) + U32(Blue) + U16(0))         // brush 1
        .Record(0x02FA, U16(5) + Words({0, 0}) + U32(0))     // null pen 2
        .Record(0x012D, Words({0}))                          // select the red pen
        .Record(0x0214, Words({100, 0}))                     // move to (0, 100)
        .Record(0x0213, Words({100, 1000}))                  // line to (1000, 100)
        .Record(0x0214, Words({1200, 0}))
        .Record(0x0213, Words({1200, 1000}))  // below the frame
        .Record(0x012D, Words({1}))
        .Record(0x012D, Words({2}))
        .Record(0x0324, Words({4, 100, 300, 500, 300, 500, 600, 100, 600}))  // polygon
        .Record(0x0999, Words({1, 2, 3}));                                   // unknown
    std::string face = "IPAGothic";
    face.resize(32, '\0');
    w.Record(0x02FB, Words({-200, 0, 0, 0, 400}) + std::string{0, 0, 0, static_cast<char>(128), 0, 0, 0, 0} + face)
        .Record(0x012D, Words({3}))
        .Record(0x0209, U32(Green))
        .Record(0x0102, Words({1, 0}));  // transparent
    const std::string square = cp932::FromUtf8("■");
    w.Record(0x0521, U16(static_cast<std::uint16_t>(square.size())) + square + Words({300, 600}));
    w.Record(0x0F43, U32(0x00CC0020) + Words({0, 2, 2, 0, 0, 200, 200, 700, 100}) + SolidDib(2, 2, Yellow));
    return w.Bytes();
}

std::string Emf()
{
    EmfWriter w(1000, 1000);
    std::u16string face = u"IPAGothic";
    std::string faceBytes;
    for (char16_t c : face)
        faceBytes += U16(c);
    faceBytes.resize(64, '\0');
    const std::string dib = SolidDib(2, 2, Yellow);
    // Logical units are half the device's: window 2000 on a viewport of 1000.
    w.Record(17, U32(8))
        .Record(9, Longs({2000, 2000}))
        .Record(11, Longs({1000, 1000}))
        .Record(38, Longs({1, 0, 40, 0}) + U32(Red))
        .Record(37, U32(1))
        .Record(27, Longs({0, 200}))
        .Record(54, Longs({2000, 200}))
        .Record(39, Longs({2, 0}) + U32(Blue) + U32(0))
        .Record(37, U32(2))
        .Record(37, U32(0x80000008))  // the stock null pen
        .Record(86, Longs({0, 0, 0, 0, 4}) + Words({200, 600, 1000, 600, 1000, 1200, 200, 1200}))
        .Record(82, U32(3) + Longs({-400, 0, 0, 0, 400}) + std::string{0, 0, 0, static_cast<char>(128), 0, 0, 0, 0} +
                        faceBytes)
        .Record(37, U32(3))
        .Record(24, U32(Green))
        .Record(18, U32(1))
        .Record(84, Longs({0, 0, 0, 0, 1, 0, 0, 1200, 600, 1, 76, 0, 0, 0, 0, 0, 0}) + U16(0x25A0))
        .Record(81, Longs({0, 0, 0, 0, 200, 1400, 0, 0, 2, 2, 80, 40, 120, 16, 0}) + U32(0x00CC0020) +
                        Longs({400, 400}) + dib)
        .Record(200, Longs({7}))
        // A red rectangle that only its clip rectangle shows.
        .Record(39, Longs({4, 0}) + U32(Red) + U32(0))
        .Record(37, U32(4))
        .Record(30, Longs({0, 1800, 1000, 2000}))
        .Record(43, Longs({0, 1700, 2000, 2000}));
    return w.Bytes();
}

struct PictureCase {
    const char* Name;
    std::string (*Make)();
};

std::ostream& operator<<(std::ostream& out, const PictureCase& c)
{
    return out << c.Name;
}

class PictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureTest, DrawsItsRecordsWhereTheyBelong)
{
    PlayReport report;
    const QImage image = Play(GetParam().Make(), &report);
    EXPECT_TRUE(report.Recognised);
    EXPECT_EQ(report.Error, "");
    EXPECT_EQ(image.pixelColor(300, 140), QColor(255, 0, 0));                     // the line
    EXPECT_EQ(image.pixelColor(220, 280), QColor(0, 0, 255));                     // the polygon
    EXPECT_EQ(image.pixelColor(180, 420), QColor(255, 255, 0));                   // the bitmap
    EXPECT_GT(CountOf(image, QRect(340, 220, 80, 80), QColor(0, 255, 0)), 1500);  // the square
    // Nothing outside the picture's rectangle.
    EXPECT_EQ(CountOf(image, QRect(0, 0, 600, 100), QColor(Qt::white)), 600 * 100);
    EXPECT_EQ(CountOf(image, QRect(0, 501, 600, 99), QColor(Qt::white)), 600 * 99);
    ASSERT_EQ(report.Skipped.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Formats, PictureTest, ::testing::Values(PictureCase{"Wmf", &Wmf}, PictureCase{"Emf", &Emf}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(MetafilePlayerTest, ClipRectangleLimitsTheFill)
{
    const QImage image = Play(Emf());
    EXPECT_EQ(image.pixelColor(200, 480), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(300, 450), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(400, 480), QColor(Qt::white));
}

TEST(MetafilePlayerTest, WindowWithoutPlaceableHeaderMapsOntoTheTarget)
{
    // An old metafile without the placeable header: its window is the frame.
    WmfWriter w;
    w.Record(0x020C, Words({200, 200}))
        .Record(0x02FC, U16(0) + U32(Blue) + U16(0))
        .Record(0x012D, Words({0}))
        .Record(0x041B, Words({200, 200, 100, 100}));  // rectangle (100,100)-(200,200)
    const QImage image = Play(w.Bytes());
    EXPECT_EQ(image.pixelColor(400, 400), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(250, 250), QColor(Qt::white));
}

TEST(MetafilePlayerTest, TextIsReadAsCp932)
{
    // A Japanese text in the record's bytes, drawn large enough to see.
    WmfWriter w;
    w.Placeable(0, 0, 100, 100, 1000);
    std::string face = "IPAGothic";
    face.resize(32, '\0');
    const std::string text = cp932::FromUtf8("日本");
    w.Record(0x02FB, Words({-40, 0, 0, 0, 400}) + std::string{0, 0, 0, static_cast<char>(128), 0, 0, 0, 0} + face)
        .Record(0x012D, Words({0}))
        .Record(0x0521, U16(static_cast<std::uint16_t>(text.size())) + text + Words({10, 10}));
    const QImage image = Play(w.Bytes());
    EXPECT_GT(CountOf(image, QRect(140, 140, 320, 160), QColor(Qt::black)), 500);
}

TEST(MetafilePlayerTest, WhatIsNoMetafileIsReported)
{
    for (const std::string& bytes : {std::string("not a metafile at all"), std::string(), Wmf().substr(0, 20)}) {
        PlayReport report;
        const QImage image = Play(bytes, &report);
        EXPECT_NE(report.Error, "") << bytes.size();
        EXPECT_EQ(CountOf(image, image.rect(), QColor(Qt::white)), 600 * 600);
    }
}

// Damaged pictures: each mutation of the two fixtures must play to its end
// or stop with an error, never crash or run on. The rounds can be raised
// for a longer run (LEDRIX_METAFILE_FUZZ_ROUNDS).
std::string Mutate(std::string bytes, std::mt19937& random)
{
    std::uniform_int_distribution<int> kind(0, 9);
    const int edits = 1 + static_cast<int>(random() % 8);
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
        const std::size_t at = random() % bytes.size();
        switch (kind(random)) {
        case 0:
            bytes.resize(at);
            break;
        case 1:
            bytes.insert(at, bytes.substr(at, random() % 64));
            break;
        case 2:  // a large or negative 16- or 32-bit value
            bytes.replace(at, 4,
                          random() % 2 ? std::string("\xFF\xFF\xFF\x7F", 4) : std::string("\x00\x80\x00\x80", 4));
            break;
        default:
            bytes[at] = static_cast<char>(random());
            break;
        }
    }
    return bytes;
}

// Inputs the fuzz found faults with, kept so that they stay mended: each
// plays to its end without a warning of the toolkit (and, built with the
// sanitizers, without undefined behaviour).
struct FoundFault {
    const char* Name;
    std::string Records;  // appended to an EMF with a font and a pen selected
};

std::ostream& operator<<(std::ostream& out, const FoundFault& c)
{
    return out << c.Name;
}

class FoundFaultTest : public ::testing::TestWithParam<FoundFault> {};

QStringList warnings;

TEST_P(FoundFaultTest, PlaysWithoutWarnings)
{
    EmfWriter w(1000, 1000);
    std::string face;
    for (char16_t c : std::u16string(u"IPAGothic"))
        face += U16(c);
    face.resize(64, '\0');
    const std::string picture = w.Bytes();
    // The fault's records go in before the end-of-file record.
    std::string bytes =
        picture.substr(0, picture.size() - 20) + GetParam().Records + picture.substr(picture.size() - 20);
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg && text.startsWith("QPen"))
                warnings << text;
        });
    PlayReport report;
    Play(bytes, &report);
    qInstallMessageHandler(previous);
    EXPECT_EQ(report.Error, "");
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
}

std::string Record(std::uint32_t type, const std::string& payload)
{
    return U32(type) + U32(static_cast<std::uint32_t>(8 + payload.size())) + payload;
}

INSTANTIATE_TEST_SUITE_P(Fuzz, FoundFaultTest,
                         ::testing::Values(
                             // A font turned by the lowest 32-bit escapement: its negation overflowed.
                             FoundFault{"EscapementOfTheLowestInteger",
                                        Record(82, U32(1) + Longs({-40, 0, -2147483647 - 1, 0, 400}) +
                                                       std::string(8, '\0') + std::string(64, '\0')) +
                                            Record(37, U32(1)) +
                                            Record(84, Longs({0, 0, 0, 0, 1, 0, 0, 100, 100, 1, 76, 0, 0, 0, 0, 0, 0}) +
                                                           U16(0x41) + U16(0))},
                             // A pen wider than the toolkit takes: refused with a warning, the line
                             // drawn with the previous width.
                             FoundFault{"PenWiderThanTheToolkitTakes",
                                        Record(38, Longs({2, 0, 50472, 0}) + U32(0)) + Record(37, U32(2)) +
                                            Record(27, Longs({0, 0})) + Record(54, Longs({100, 100}))}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(MetafileFuzzTest, DamagedPicturesNeverCrash)
{
    int rounds = 300;
    if (const char* env = std::getenv("LEDRIX_METAFILE_FUZZ_ROUNDS"))
        rounds = std::max(1, std::atoi(env));
    QImage image(120, 120, QImage::Format_RGB32);
    for (std::uint32_t seed = 1; seed <= static_cast<std::uint32_t>(rounds); ++seed) {
        std::mt19937 random(seed);
        const std::string bytes = Mutate(seed % 2 ? Wmf() : Emf(), random);
        image.fill(Qt::white);
        QPainter painter(&image);
        PlayMetafile(bytes, painter, QRectF(10, 10, 100, 100), PlayOptions{DecodeCp932});
    }
}

}  // namespace
