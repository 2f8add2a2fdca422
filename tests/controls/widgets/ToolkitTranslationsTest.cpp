// The toolkit's own menus and dialogs speak Japanese once the screens'
// services are installed at start (the test main does as the program does).

#include <QAction>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMimeDatabase>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

bool HasJapanese(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x3000)
            return true;
    return false;
}

TEST(ToolkitTranslationsTest, ContextMenuAndDialogButtonsAreJapanese)
{
    QLineEdit edit;
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    int texts = 0;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        ++texts;
        EXPECT_TRUE(HasJapanese(action->text())) << action->text().toStdString();
    }
    EXPECT_GT(texts, 0);

    // "OK" reads the same in Japanese.
    QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Yes | QDialogButtonBox::No);
    for (QAbstractButton* button : buttons.buttons())
        EXPECT_TRUE(HasJapanese(button->text())) << button->text().toStdString();

    QColorDialog colours;
    colours.setOption(QColorDialog::DontUseNativeDialog);
    EXPECT_TRUE(HasJapanese(colours.windowTitle())) << colours.windowTitle().toStdString();
}

// The file dialog names the kinds of files in the program's language.
TEST(ToolkitTranslationsTest, FileKindsAreNamedInJapanese)
{
    const QString kind = QMimeDatabase().mimeTypeForName(QStringLiteral("application/xml")).comment();
    EXPECT_TRUE(HasJapanese(kind)) << kind.toStdString();
}

}  // namespace
