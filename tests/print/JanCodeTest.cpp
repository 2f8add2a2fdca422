/*
 * Checks the JAN barcode encoder in two ways. A table of texts goes to EncodeJan, and the digits
 * and module count it returns are compared. TEXT records in the "JAN" face are also drawn through
 * PageInterpreter onto an image, saved as PNG and read back by zbarimg, so the bars themselves are
 * checked. A case with empty Digits expects EncodeJan to return no code. The drawing test needs
 * zbarimg on the path and InstallFontSubstitutes run before a page is drawn.
 */
#include "platform/Cp932.h"
#include "print/FolFile.h"
#include "print/JanCode.h"
#include "print/PageInterpreter.h"
#include "PdfProbe.h"
#include "support/UniqueFolder.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>

namespace fs = std::filesystem;
using namespace fol;

namespace {

struct CodeCase {
    const char* Text;
    const char* Digits;  // what the code holds, empty for no code
};

// Lets gtest name each parameter by its input text in test names and failure messages.
std::ostream& operator<<(std::ostream& out, const CodeCase& c)
{
    return out << c.Text;
}

class JanCodeTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(JanCodeTest, EncodesValidCodesOnly)
{
    const CodeCase& c = GetParam();
    const auto code = EncodeJan(c.Text);
    // An empty Digits marks input that must give no code: a wrong check digit, a length other than
    // 7, 8, 12 or 13, a letter O, an empty text or a leading space.
    if (std::string(c.Digits).empty()) {
        EXPECT_FALSE(code);
        return;
    }
    ASSERT_TRUE(code);
    EXPECT_EQ(code->Digits, c.Digits);
    // A 13-digit code has 3 + 42 + 5 + 42 + 3 = 95 modules and an 8-digit one 3 + 28 + 5 + 28 + 3
    // = 67, so the count follows from the length of Digits.
    EXPECT_EQ(code->Modules.size(), std::string(c.Digits).size() == 13 ? 95u : 67u);
}

// Twelve or seven digits get their check digit appended, as with 490123456789 giving 4901234567894
// and 4912345 giving 49123456, while thirteen or eight must already end in the right one.
INSTANTIATE_TEST_SUITE_P(Texts, JanCodeTest,
                         ::testing::Values(CodeCase{"4901234567894", "4901234567894"},
                                           CodeCase{"490123456789", "4901234567894"},  // check digit added
                                           CodeCase{"4912345678904", "4912345678904"}, CodeCase{"49123456", "49123456"},
                                           CodeCase{"4912345", "49123456"},
                                           CodeCase{"4901234567890", ""},  // wrong check digit
                                           CodeCase{"49123457", ""}, CodeCase{"12345", ""},
                                           CodeCase{"49O1234567894", ""}, CodeCase{"", ""},
                                           CodeCase{" 4901234567894", ""}));

// The codes the page draws in the "JAN" face, read back by an independent
// reader (zbarimg) from the image.
std::string ReadBack(const QImage& image, const fs::path& png)
{
    image.save(QString::fromStdString(png.string()));
    // With --raw and -q, zbarimg prints only the decoded data, and the trailing line ends are
    // trimmed so the result compares directly with the expected digits.
    std::string out = pdfprobe::Run({"zbarimg", "--raw", "-q", png.string()});
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

TEST(JanFaceTest, DrawnCodesReadBackToTheirDigits)
{
    // Fails instead of skipping, so a missing reader cannot pass unnoticed.
    ASSERT_EQ(std::system("command -v zbarimg >/dev/null"), 0) << "zbarimg (zbar-tools) is not installed";
    InstallFontSubstitutes();
    const testsupport::UniqueFolder own("jan");
    const fs::path& folder = own.Path();
    struct Drawn {
        const char* Record;
        const char* Expected;
    };
    // Beside the plain cases, the records use a width field of 800, CENTER alignment at x 1000,
    // and a seven-digit text with a colour field whose check digit is still computed (4512345
    // reads back as 45123450).
    const Drawn cases[] = {
        {"TEXT;100;100;4901234567894;JAN;72;", "4901234567894"},
        {"TEXT;100;100;490123456789;JAN;72;", "4901234567894"},
        {"TEXT;100;100;4912345678904;JAN;60;;;;;800;", "4912345678904"},  // scaled to a width
        {"TEXT;1000;100;9784101092058;JAN;72;;;;CENTER;", "9784101092058"},
        {"TEXT;100;100;49123456;JAN;72;", "49123456"},
        {"TEXT;100;100;4512345;JAN;72;;赤;", "45123450"},
    };
    for (const auto& c : cases) {
        // At 10000 dots per metre the image is 254 dpi, so one page unit of 0.1 mm is one pixel
        // and the 1300×400 image holds each code.
        QImage image(1300, 400, QImage::Format_RGB32);
        image.setDotsPerMeterX(10000);
        image.setDotsPerMeterY(10000);
        image.fill(Qt::white);
        TFOLDEF settings;
        PageInterpreter interpreter(settings);
        // The record is turned into CP932 because FolFile holds its lines in that encoding.
        FolFile file = FolFile::FromLines({cp932::FromUtf8(c.Record)});
        {
            QPainter painter(&image);
            interpreter.DrawPrintPage(file, painter, DrawInputs{});
        }
        EXPECT_EQ(ReadBack(image, folder / "code.png"), c.Expected) << c.Record;
    }
    fs::remove_all(folder);
}

}  // namespace
