// Draws the web-meeting settings page and the start prompt to PNGs, for
// looking at them.

#include "comm/screens/TMeetingToolSettingBox.h"
#include "foundation/data/AccInf.h"

#include <QApplication>
#include <QPixmap>

// Mode 0 draws the settings page and mode 1 the start prompt, each in a fresh box with the same
// settings, so the two pictures differ only in SyoriType.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    AccInf.CloudKind = 1;
    AccInf.WEB_HOLDER = "abcd12345678";
    AccInf.PASWORD = "ABC123";
    for (int mode : {0, 1}) {
        TMeetingToolSettingBox box;
        box.CreatedOK = true;
        box.Settings = {1, "https://zoom.example/j/123456789?pwd=abc", mdGiven,
                        EncodeDate(2026, 5, 1) + EncodeTime(10, 30, 45, 0)};
        box.SyoriType = mode;
        box.Setup(true);
        box.show();
        // processEvents lets the shown box lay out and paint before grab takes its picture.
        QApplication::processEvents();
        box.grab().save(folder + QStringLiteral("/meetingtool-mode%1.png").arg(mode));
    }
    return 0;
}
