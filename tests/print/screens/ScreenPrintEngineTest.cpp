// The engine's start in a program with screens, and the hint window it sets.

#include "print/PrintEngine.h"
#include "print/PrintHost.h"
#include "print/device/QtPrintJobSink.h"
#include "print/screens/ScreenPrintHost.h"
#include "print/screens/TBigHintWindow.h"
#include "FakePrinter.h"
#include "RecordingPrintHost.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

// Finds the visible tooltip among the top-level widgets by Qt's internal class name QTipLabel, and
// returns nullptr when none is showing.
QLabel* ShownHint()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible())
            return qobject_cast<QLabel*>(w);
    return nullptr;
}

TEST(ScreenPrintEngineTest, StartKeepsWhatIsInAndSetsTheHintWindow)
{
    fol::FakePrinter printer;
    ASSERT_TRUE(fol::StartPrintEngine(std::make_unique<fol::FakeBackend>(printer)));
    fol::TVDBPrint* vdb = fol::Vdb();
    fol::RecordingPrintHost host;
    fol::QtPrintJobSink sink("/nonexistent/job");
    fol::SetPrintHost(&host);
    fol::SetPrintJobSink(&sink);
    // The screen start runs after the engine, host and sink are set; the checks below require all
    // three to be kept unchanged, with the hint window added.
    StartScreenPrintEngine();
    EXPECT_EQ(fol::Vdb(), vdb);
    EXPECT_EQ(&fol::CurrentPrintHost(), &host);
    EXPECT_EQ(fol::CurrentPrintJobSink(), &sink);
    EXPECT_TRUE(TBigHintWindow::Installed());
    EXPECT_EQ(QToolTip::font().family(), QStringLiteral("System"));

    // The window shows a hint's short part; a hint without one shows none.
    QWidget form;
    form.resize(100, 40);
    form.show();
    struct Case {
        const char* Hint;
        const char* Shown;  // nullptr: no hint window
    };
    // A hint is split at '|': only the part before it shows, a hint without '|' shows whole, and
    // an empty first part shows no window at all.
    for (const Case& c : {Case{"印刷します。|帳票を印刷します。", "印刷します。"}, Case{"一行だけ", "一行だけ"},
                          Case{"|長い説明だけ", nullptr}}) {
        SCOPED_TRACE(c.Hint);
        // The previous tooltip is hidden and waited out, so ShownHint cannot pick up the last
        // case's label.
        QToolTip::hideText();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000));
        form.setToolTip(QString::fromUtf8(c.Hint));
        // A help event sent straight to the form shows the tooltip at once, without any hover
        // delay.
        QHelpEvent event(QEvent::ToolTip, QPoint(5, 5), form.mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(&form, &event);
        QLabel* shown = ShownHint();
        if (!c.Shown) {
            EXPECT_EQ(shown, nullptr);
            continue;
        }
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->text(), QString::fromUtf8(c.Shown));
        EXPECT_EQ(shown->font().family(), QStringLiteral("System"));
    }
    QToolTip::hideText();
    // Teardown runs in the reverse order of set-up.
    fol::SetPrintJobSink(nullptr);
    fol::SetPrintHost(nullptr);
    fol::EndPrintEngine();
}

}  // namespace
