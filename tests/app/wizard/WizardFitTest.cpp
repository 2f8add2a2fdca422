// The wizard on the screen this process has: on one too small for the form
// (1024 × 768 at a 150 % font leaves 683 × 512 of the form's pixels) the
// window, every page's controls, the month strip with all its cells and the
// buttons lie on the screen, none cut by what holds it; where the form fits
// it keeps its layout. The suite runs on the default offscreen screen and
// again on 1024 × 768 screens at 96, 120 and 144 dots per inch (see
// CMakeLists.txt).

#include "WizardTestSupport.h"

#include "controls/widgets/TxKikanPanel16.h"
#include "controls/widgets/TxWizard.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>

#include <string>

namespace {

using namespace wizardtest;

const bool registered = (RegisterProcessClass(&CreateProcessForm<TestDataSelection>, "QvDataSenkaku"), true);

std::string Describe(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

std::string NameOf(const QWidget* w)
{
    if (!w->objectName().isEmpty())
        return w->objectName().toStdString();
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->text().left(12).toStdString();
    return w->metaObject()->className();
}

class WizardFitTest : public WizardTest {
protected:
    // The window and its buttons inside the free area of the screen.
    void ExpectWindowOnTheScreen()
    {
        TForm1& form = *form_;
        const QRect area = form.screen()->availableGeometry();
        EXPECT_TRUE(area.contains(form.frameGeometry())) << "window at " << Describe(form.frameGeometry());
        for (QPushButton* button : {form.Button1, form.Button2, form.btnCancel}) {
            if (button->isHidden())
                continue;
            EXPECT_TRUE(form.rect().contains(button->geometry()))
                << button->text().toStdString() << " at " << Describe(button->geometry());
            EXPECT_TRUE(area.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())))
                << button->text().toStdString();
        }
    }

    void ExpectPageOnTheScreen()
    {
        ExpectWindowOnTheScreen();
        ExpectPageWhole();
    }

    // Every control of the current page whole inside each widget that holds
    // it, up to the window, and on the screen; the page's controls apart,
    // and a wrapped text whole in its label. What a scrolled view holds
    // inside it is the view's own.
    void ExpectPageWhole()
    {
        TForm1& form = *form_;
        QWidget* page = form.Wizard1->currentWidget();
        SCOPED_TRACE(form.CurrentPageName().toStdString());
        const QRect area = form.screen()->availableGeometry();
        const QList<QWidget*> controls = page->findChildren<QWidget*>();
        ASSERT_FALSE(controls.isEmpty());
        for (QWidget* control : controls) {
            if (!control->isVisible() || InsideScrolledView(control, page))
                continue;
            for (QWidget* holder = control->parentWidget(); holder != nullptr; holder = holder->parentWidget()) {
                const QRect inHolder(control->mapTo(holder, QPoint(0, 0)), control->size());
                EXPECT_TRUE(holder->rect().contains(inHolder))
                    << NameOf(control) << " at " << Describe(inHolder) << " cut by " << NameOf(holder) << " "
                    << Describe(holder->rect());
                if (holder == &form)
                    break;
            }
            EXPECT_TRUE(area.contains(QRect(control->mapToGlobal(QPoint(0, 0)), control->size()))) << NameOf(control);
            const auto* label = qobject_cast<const QLabel*>(control);
            if (label && label->wordWrap()) {
                EXPECT_LE(label->heightForWidth(label->width()), label->height()) << NameOf(control);
            }
        }
        for (QWidget* a : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            for (QWidget* b : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                EXPECT_TRUE(a == b || !a->geometry().intersects(b->geometry())) << NameOf(a) << " over " << NameOf(b);
    }

    static bool InsideScrolledView(const QWidget* control, const QWidget* page)
    {
        for (const QWidget* w = control->parentWidget(); w != page; w = w->parentWidget())
            if (qobject_cast<const QAbstractScrollArea*>(w))
                return true;
        return false;
    }

    void Next() { QTest::mouseClick(form_->Button2, Qt::LeftButton); }
};

TEST_F(WizardFitTest, EveryPageItsControlsAndTheButtonsLieOnTheScreen)
{
    TForm1& form = Start({});
    const QRect area = form.screen()->availableGeometry();
    const QSize frame = form.frameGeometry().size() - form.size();
    // Before the window system knows the decorations the form keeps a
    // title bar free.
    const int titleBar = frame.height() > 0 ? 0 : form.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const bool roomy = area.width() >= 771 + frame.width() && area.height() >= 543 + frame.height() + titleBar;
    SCOPED_TRACE("screen " + Describe(area) + ", form " + Describe(form.frameGeometry()));

    ASSERT_EQ(form.CurrentPageName(), "page1");
    ExpectPageOnTheScreen();
    Next();
    ASSERT_EQ(form.CurrentPageName(), "page2");
    QTest::mouseClick(form.btnDataSentaku, Qt::LeftButton);
    ASSERT_EQ(form.listDataInfo->rowCount(), 4);
    ExpectPageOnTheScreen();
    Next();
    ASSERT_EQ(form.CurrentPageName(), "page3");
    ExpectPageOnTheScreen();

    // Every cell of the month strip, the settlement's among them, whole
    // with its caption.
    TxKikanPanel16& strip = *form.xKikanPanel3a;
    ASSERT_EQ(strip.CellCount(), 16);
    EXPECT_EQ(strip.Cell(15)->text(), QStringLiteral("決"));
    for (int i = 0; i < strip.CellCount(); ++i) {
        const QLabel* cell = strip.Cell(i);
        EXPECT_TRUE(cell->isVisible()) << i;
        EXPECT_GE(cell->width(), cell->fontMetrics().horizontalAdvance(cell->text())) << i;
    }

    Next();
    ASSERT_EQ(form.CurrentPageName(), "page4");
    ExpectPageOnTheScreen();
    form.Edit4a->setText(QStringLiteral("ug.xml"));
    Next();
    ASSERT_EQ(form.CurrentPageName(), "page5");
    ExpectPageOnTheScreen();

    if (roomy) {
        // Room enough: the form as laid out.
        EXPECT_EQ(form.size(), QSize(771, 543));
        EXPECT_EQ(form.Wizard1->geometry(), QRect(0, 0, 771, 488));
        EXPECT_EQ(form.Button1->geometry(), QRect(470, 505, 90, 27));
        EXPECT_EQ(form.btnCancel->geometry(), QRect(668, 505, 90, 27));
        EXPECT_EQ(form.Memo5b->geometry(), QRect(24, 76, 723, 396));
        EXPECT_EQ(form.Edit4a->geometry(), QRect(12, 30, 600, 24));
        EXPECT_EQ(strip.geometry(), QRect(12, 28, 696, 48));
    }
}

}  // namespace
