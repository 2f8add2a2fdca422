// Return on a focused tool button of the toolkit's file dialog clicks that
// button instead of choosing the file.

#include "controls/widgets/ToolButtonReturn.h"

#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(ToolButtonReturnTest, ReturnClicksTheFocusedToolButtonOfTheFileDialog)
{
    QTemporaryDir folder;
    QFileDialog dialog(nullptr, QStringLiteral("中間ﾌｧｲﾙの指定"), folder.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(QStringLiteral("ug.xml"));
    ReturnClicksToolButtons(dialog);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const std::pair<const char*, QFileDialog::ViewMode> modes[] = {{"detailModeButton", QFileDialog::Detail},
                                                                   {"listModeButton", QFileDialog::List}};
    for (const auto& [name, mode] : modes) {
        SCOPED_TRACE(name);
        auto* button = dialog.findChild<QToolButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        EXPECT_EQ(dialog.viewMode(), mode);
        EXPECT_TRUE(dialog.isVisible()) << "the file was chosen";
        EXPECT_EQ(dialog.result(), 0);
    }
    // Enter of the number pad as well.
    auto* newFolder = dialog.findChild<QToolButton*>(QStringLiteral("newFolderButton"));
    ASSERT_NE(newFolder, nullptr);
    newFolder->setFocus();
    QTest::keyClick(newFolder, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(QDir(folder.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty()) << "no folder was made";
}

}  // namespace
