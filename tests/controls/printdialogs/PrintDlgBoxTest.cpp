/*
 * Tests the print dialog TPrintDlgBox, its data-list form TDataSentakuPrintDlg and the report
 * colour box TPrnColorSetBox against a fresh copy of the system database. The fixture copies a
 * master database file, sets the operator code and environment colours in SystemDef, and attaches
 * the global data module DM to the copy. Helpers then read STYLECOLOR and SYSDEF rows back through
 * a separate connection, to check what the dialogs stored. Modal boxes are answered through
 * WhenModalShows and a recording message presenter, which also lets tests check that no message
 * was shown. A few fixture-free tests cover the palette line format and black-and-white print
 * colours.
 */
#include "controls/print/DefaultPrintRec.h"
#include "controls/printdialogs/TDataSentakuPrintDlg.h"
#include "controls/printdialogs/TPrnColorSetBox.h"
#include "controls/widgets/TxCheckBox.h"
#include "controls/widgets/TxEdit.h"
#include "controls/widgets/TxPlButton.h"
#include "controls/widgets/TxRadioButton.h"
#include "foundation/data/DataModule.h"
#include "foundation/stores/StyleColorStore.h"
#include "foundation/program/SystemDef.h"
#include "foundation/stores/SystemSettings.h"
#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/MasterCache.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "print/Folianto.h"
#include "support/DatabaseMasters.h"
#include "support/ModalDriver.h"
#include "support/RecordingMessagePresenter.h"
#include "support/UserKeys.h"

#include <QColorDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Operator code put into SystemDef; Read and SysDefInteger select rows by it.
constexpr std::int32_t OpCode = 100000010;

// One STYLECOLOR row as read back. Found stays false when no row matched, so a test can tell a
// missing row from zero values.
struct StyleRow {
    std::int32_t LineColour1 = 0;
    std::int32_t NetColour2 = 0;
    std::string Text;
    bool Found = false;
};

class PrintDlgBoxTest : public dbtest::FirebirdTest {
protected:
    void SetUp() override
    {
        FirebirdTest::SetUp();
        // The master path is computed once per process, but each test copies it afresh to path_,
        // so no test sees another's writes.
        static const fs::path master = dbtest::BaseMaster(dbupdate::BaseSchema::SystemDatabase);
        path_ = DbPath("qhaccdef.fdb");
        dbtest::CopyMasterFile(master, path_);
        // SystemDef is global; TearDown restores this copy.
        saved_ = SystemDef;
        SystemDef.OPCODE = OpCode;
        // Colours are packed as PanelColour packs them, red in the low byte. Later tests expect
        // these environment values in the colour box, for example 0x000080 in row 0 and 0xE0E0E0
        // in row 3.
        SystemDef.PLineColor1 = 0x000080;
        SystemDef.PLineColor2 = 0x808080;
        SystemDef.NetColor1 = 0xC0C0C0;
        SystemDef.NetColor2 = 0xE0E0E0;
        // Created after SystemDef is set, then attached to the copied file, so the dialogs read
        // and write that copy.
        DM = std::make_unique<TDM>();
        DM->IBDatabaseDEF.Attach(path_, dbtest::User, dbtest::Password);
    }
    void TearDown() override
    {
        // DM goes first, then SystemDef is restored, then the database fixture tears down.
        DM.reset();
        SystemDef = saved_;
        FirebirdTest::TearDown();
    }

    // Opens its own connection and transaction, so it sees only what the dialogs committed. If
    // several rows match, the last one read wins.
    StyleRow Read(const std::string& styleName)
    {
        db::Database database;
        database.Attach(path_, dbtest::User, dbtest::Password);
        db::Transaction tr(database);
        tr.Start();
        db::Query q(database, tr,
                    "SELECT LINECOLOR1,NETCOLOR2,SSTR FROM STYLECOLOR WHERE OPCODE=:OPCODE AND STYLENAME=:STYLENAME");
        q.ParamByName("OPCODE").SetInteger(OpCode);
        q.ParamByName("STYLENAME").SetString(styleName);
        StyleRow row;
        for (q.Open(); !q.Eof(); q.Next()) {
            row.LineColour1 = q.FieldByName("LINECOLOR1").AsInteger();
            row.NetColour2 = q.FieldByName("NETCOLOR2").AsInteger();
            row.Text = q.FieldByName("SSTR").AsString();
            row.Found = true;
        }
        q.Close();
        tr.Commit();
        return row;
    }

    // Shows the dialog and acts on it; the result it ended with.
    static int Run(TPrintDlgBox& dialog, const std::function<void(TPrintDlgBox&)>& act)
    {
        // The dialog must be visible before act runs, and act is expected to close it itself.
        dialog.show();
        EXPECT_TRUE(dialog.isVisible());
        act(dialog);
        // Fails the test if act left the dialog open.
        EXPECT_TRUE(dialog.isHidden());
        return dialog.result();
    }

    // A value of the operator's SYSDEF row.
    std::int32_t SysDefInteger(const char* column)
    {
        db::Database database;
        database.Attach(path_, dbtest::User, dbtest::Password);
        db::Transaction tr(database);
        tr.Start();
        db::Query q(database, tr, std::string("SELECT ") + column + " FROM SYSDEF WHERE OPCODE=:OPCODE");
        q.ParamByName("OPCODE").SetInteger(OpCode);
        q.Open();
        // -2 stands for "no SYSDEF row for OpCode".
        const std::int32_t value = q.Eof() ? -2 : q.FieldByIndex(0).AsInteger();
        q.Close();
        tr.Commit();
        return value;
    }

    static std::int32_t PanelColour(const TPrnColorSetBox& box, int row)
    {
        const QColor c = box.Panels[static_cast<std::size_t>(row)]->palette().color(QPalette::Window);
        // Packs red into the low byte and blue into the third, so QColor(0x80, 0, 0) gives
        // 0x000080, the same form as SystemDef's colours.
        return c.red() | c.green() << 8 | c.blue() << 16;
    }

    // Clicks a row's "変更" and answers the colour dialog with colour.
    static void ChangeRow(TPrnColorSetBox& box, int row, std::int32_t colour)
    {
        // Set before the click, because the click opens a QColorDialog modal that does not return
        // until the handler accepts it.
        WhenModalShows([colour](QWidget* w) {
            auto* dialog = qobject_cast<QColorDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            // Unpacks the colour in the reverse of PanelColour's order.
            dialog->setCurrentColor(QColor(colour & 0xFF, colour >> 8 & 0xFF, colour >> 16 & 0xFF));
            dialog->accept();
        });
        QTest::mouseClick(box.ChangeButtons[static_cast<std::size_t>(row)], Qt::LeftButton);
    }

    std::string path_;
    TSystemDef saved_;
    // Collects every message box text in shown and answers from answers.
    RecordingMessagePresenter messages_;
};

TEST_F(PrintDlgBoxTest, DataListDialogKeepsTheOrientationPerOperator)
{
    // Runs twice on the same database, landscape then portrait, so the second round starts from
    // what the first one stored.
    for (const bool landscape : {true, false}) {
        SCOPED_TRACE(landscape);
        TDefaultPrintRec rec;
        InitDefaultPrintRec(rec);
        rec.ReportName = "DataSentakuList";
        TDataSentakuPrintDlg dialog;
        dialog.PrintRec = &rec;
        dialog.DlgCaption = "データリストの印刷";
        dialog.Setup(true);
        EXPECT_TRUE(dialog.grpColor->isHidden());
        EXPECT_TRUE(dialog.txtStartPage->isHidden());
        EXPECT_TRUE(dialog.chkBothSides->isHidden());
        EXPECT_EQ(dialog.F12Button, dialog.btnOK);
        // 174 is the height with the colour, start page and both-sides rows hidden.
        EXPECT_EQ(dialog.height(), 174);
        // The second round starts from what the first one stored.
        EXPECT_EQ(dialog.rbLandscape->isChecked(), !landscape);
        const int result = Run(dialog, [landscape](TPrintDlgBox& d) {
            auto& data = static_cast<TDataSentakuPrintDlg&>(d);
            QTest::mouseClick(landscape ? data.rbLandscape : data.rbPortrait, Qt::LeftButton);
            QTest::mouseClick(d.btnOK, Qt::LeftButton);
        });
        EXPECT_EQ(result, mrOk);
        // OK gives PrintAction 1; the preview button gives 2 (see ChoicesFollowTheRowsShown).
        EXPECT_EQ(dialog.PrintAction, 1);
        EXPECT_EQ(dialog.PaperOrientation, landscape ? 1 : 0);
        // The style name is "020-" followed by the report name in capitals.
        const StyleRow row = Read("020-DATASENTAKULIST");
        ASSERT_TRUE(row.Found);
        // The P010 entry holds the orientation: 1 for landscape, 0 for portrait.
        EXPECT_EQ(row.Text, landscape ? "P010=1\r\n" : "P010=0\r\n");
        // -1 in a colour column marks a colour that is not stored for the report, as in
        // ReportColoursAreStoredOnlyWhereTheyDiffer.
        EXPECT_EQ(row.LineColour1, -1);
    }
    EXPECT_TRUE(messages_.shown.empty());
}

// The hint memo shows the long part of each control's hint, with no bar
// of the hint's own format left in it.
TEST_F(PrintDlgBoxTest, DataListDialogHintsShowNoBar)
{
    TDefaultPrintRec rec;
    InitDefaultPrintRec(rec);
    rec.ReportName = "DataSentakuList";
    TDataSentakuPrintDlg dialog;
    dialog.PrintRec = &rec;
    dialog.Setup(true);
    dialog.show();
    dialog.activateWindow();
    // The window must be active before setFocus delivers the focus changes that refill the hint
    // memo.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    for (QWidget* control : std::initializer_list<QWidget*>{dialog.btnPreview, dialog.btnOK, dialog.btnCancel,
                                                            dialog.rbPortrait, dialog.rbLandscape}) {
        control->setFocus();
        const QString shown = dialog.memHint->toPlainText();
        SCOPED_TRACE(shown.toStdString());
        EXPECT_FALSE(shown.isEmpty());
        EXPECT_FALSE(shown.contains(QLatin1Char('|')));
    }
    dialog.btnOK->setFocus();
    const QString ok = dialog.memHint->toPlainText();
    // OK's hint begins with its printing line and ends with the preview line on a line of its own.
    EXPECT_TRUE(ok.startsWith(QStringLiteral("帳票を印刷します。"))) << ok.toStdString();
    EXPECT_TRUE(ok.endsWith(QStringLiteral("\n[ﾌﾟﾚﾋﾞｭｰ]ﾎﾞﾀﾝを押すと画面上に印刷ｲﾒｰｼﾞを出力します。")))
        << ok.toStdString();
    dialog.reject();
}

TEST_F(PrintDlgBoxTest, ChoicesFollowTheRowsShown)
{
    struct Case {
        const char* Name;
        bool ColourShown;
        const char* StartText;
        int StartPage;
        const char* Saved;
    };
    // "0" and the non-numeric "abc" both give start page 1. C010 is kept in SavedChoices only when
    // the colour row is shown.
    const Case cases[] = {
        {"colour shown", true, "5", 5, "C010=1\r\n"},
        {"colour hidden", false, "0", 1, ""},
        {"not a number", true, "abc", 1, "C010=1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TDefaultPrintRec rec;
        InitDefaultPrintRec(rec);
        // A stored colour choice, read back by Setup.
        rec.SavedChoices = "C010=1\r\n";
        TPrintDlgBox dialog;
        dialog.PrintRec = &rec;
        dialog.ShowColorChoice = c.ColourShown;
        dialog.ShowStartPage = true;
        dialog.ShowPreview = true;
        dialog.Setup(true);
        // The height is 300 in both cases, whether or not the colour row is shown.
        EXPECT_EQ(dialog.height(), 300);
        // A stored colour choice comes back only where it can be seen.
        EXPECT_EQ(dialog.rbColor->isChecked(), c.ColourShown);
        // Checked even where the row is hidden, which shows that ColorPrint still ends up 1 in
        // every case.
        dialog.rbColor->setChecked(true);
        Run(dialog, [&c](TPrintDlgBox& d) {
            d.txtStartPage->setText(QString::fromUtf8(c.StartText));
            // The preview button closes the dialog with PrintAction 2.
            QTest::mouseClick(d.btnPreview, Qt::LeftButton);
        });
        EXPECT_EQ(dialog.PrintAction, 2);
        EXPECT_EQ(rec.StartPage, c.StartPage);
        EXPECT_EQ(rec.SavedChoices, c.Saved);
        EXPECT_EQ(rec.ColorPrint, 1);
    }
    // Without a report name nothing is kept.
    EXPECT_FALSE(Read("020-").Found);
}

TEST_F(PrintDlgBoxTest, ReportColoursAreStoredOnlyWhereTheyDiffer)
{
    // Not per report, then per report. rec.NetColor2 differs from the environment's 0xE0E0E0,
    // which SetUp put in SystemDef.
    for (const bool perReport : {false, true}) {
        TDefaultPrintRec rec;
        InitDefaultPrintRec(rec);
        rec.ReportName = "Zandaka";
        rec.NetColor2 = 0x00FF00;
        TPrintDlgBox dialog;
        dialog.PrintRec = &rec;
        dialog.PerReportColors = perReport;
        dialog.Setup(true);
        // Even a Cancel stores the report's colours when PerReportColors is set; without it no row
        // is written.
        EXPECT_EQ(Run(dialog, [](TPrintDlgBox& d) { QTest::mouseClick(d.btnCancel, Qt::LeftButton); }), mrCancel);
        EXPECT_EQ(Read("020-ZANDAKA").Found, perReport);
    }
    // Only the net colour that differs is stored; the line colour, equal to the environment's,
    // stays -1.
    const StyleRow row = Read("020-ZANDAKA");
    EXPECT_EQ(row.LineColour1, -1);
    EXPECT_EQ(row.NetColour2, 0x00FF00);

    // A later change of the environment colours reaches the report.
    SystemDef.PLineColor1 = 0x0000FF;
    TDefaultPrintRec rec;
    InitDefaultPrintRec(rec);
    // Lower case reads the same "020-ZANDAKA" row.
    rec.ReportName = "zandaka";
    TPrintDlgBox dialog;
    dialog.PrintRec = &rec;
    dialog.PerReportColors = true;
    dialog.Setup(true);
    // The line colour follows the changed environment colour because the row holds -1 for it,
    // while NetColor2 keeps the stored value.
    EXPECT_EQ(rec.LineColor1, 0x0000FF);
    EXPECT_EQ(rec.NetColor2, 0x00FF00);
}

TEST_F(PrintDlgBoxTest, ColourSelectionGoesBackIntoTheRecordAndIsStoredAtOnce)
{
    // Entry B with "0000FF" loads as custom colour 1, red, because the hex is read with red in its
    // last two digits.
    PutStyleColor(OpCode, "Pallet_CustomColor", "ColorB=0000FF\r\n");
    TDefaultPrintRec rec;
    InitDefaultPrintRec(rec);
    rec.ReportName = "Zandaka";
    TPrintDlgBox dialog;
    dialog.PrintRec = &rec;
    dialog.PerReportColors = true;
    dialog.ShowColorChoice = true;
    dialog.Setup(true);
    ASSERT_TRUE(dialog.btnColorSelect->isEnabled());
    const int result = Run(dialog, [this, &rec](TPrintDlgBox& d) {
        WhenModalShows([](QWidget* w) {
            auto* box = qobject_cast<TPrnColorSetBox*>(w);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("帳票色の選択"));
            // The reset label shows only in per-report mode;
            // EnvironmentColoursAreWrittenToTheOperatorsRow sees it hidden otherwise.
            EXPECT_TRUE(box->lblReset->isVisible());
            // The operator's palette is in the colour dialog's custom colours.
            EXPECT_EQ(QColorDialog::customColor(1), QColor(255, 0, 0));
            // Custom colour 0 has no palette entry and comes out white.
            EXPECT_EQ(QColorDialog::customColor(0), QColor(255, 255, 255));
            EXPECT_EQ(PanelColour(*box, 0), 0x000080);
            // Rows 0 and 3 start from the environment's PLineColor1 and NetColor2 set in SetUp.
            EXPECT_EQ(PanelColour(*box, 3), 0xE0E0E0);
            ChangeRow(*box, 3, 0x00FF00);
            EXPECT_EQ(PanelColour(*box, 3), 0x00FF00);
            QTest::mouseClick(box->btnOK, Qt::LeftButton);
        });
        // Blocks until the handler above presses OK in the colour box; the checks after it run
        // with the print dialog still open.
        QTest::mouseClick(d.btnColorSelect, Qt::LeftButton);
        EXPECT_EQ(rec.NetColor2, 0x00FF00);
        EXPECT_EQ(rec.LineColor1, 0x000080);
        // Stored before the print dialog closes.
        const StyleRow row = Read("020-ZANDAKA");
        EXPECT_TRUE(row.Found);
        EXPECT_EQ(row.NetColour2, 0x00FF00);
        // The line colour was not changed, so it stays unstored (-1).
        EXPECT_EQ(row.LineColour1, -1);
        QTest::mouseClick(d.btnCancel, Qt::LeftButton);
    });
    EXPECT_EQ(result, mrCancel);
    const std::string palette = GetStyleColor(OpCode, "Pallet_CustomColor");
    // The palette row is rewritten in full. Each entry is a 15-character line, so the first 30
    // characters are entries A and B, and entry P shows that all sixteen are written.
    EXPECT_EQ(palette.substr(0, 30), "ColorA=FFFFFF\r\nColorB=0000FF\r\n");
    EXPECT_NE(palette.find("ColorP=FFFFFF\r\n"), std::string::npos);
    // Per report, the operator's environment colours stay as they were.
    EXPECT_EQ(SystemDef.NetColor2, 0xE0E0E0);
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(PrintDlgBoxTest, EscOnTheColourChoiceClosesItAlone)
{
    TDefaultPrintRec rec;
    InitDefaultPrintRec(rec);
    rec.ReportName = "Zandaka";
    TPrintDlgBox dialog;
    dialog.PrintRec = &rec;
    dialog.ShowColorChoice = true;
    dialog.Setup(true);
    const int result = Run(dialog, [](TPrintDlgBox& d) {
        bool shown = false;
        WhenModalShows([&shown](QWidget* w) {
            shown = qobject_cast<TPrnColorSetBox*>(w) != nullptr;
            // Esc goes to the focused colour box and should close only that box.
            UserKeyClick(Qt::Key_Escape);
        });
        QTest::mouseClick(d.btnColorSelect, Qt::LeftButton);
        EXPECT_TRUE(shown);
        // Pending events are processed, so an Esc reaching the print dialog would already have
        // hidden it.
        QApplication::processEvents();
        EXPECT_TRUE(d.isVisible());
        QTest::mouseClick(d.btnCancel, Qt::LeftButton);
    });
    EXPECT_EQ(result, mrCancel);
}

TEST_F(PrintDlgBoxTest, EnvironmentColoursAreWrittenToTheOperatorsRow)
{
    // Loads the operator's SYSDEF row into SystemDef; the two lines after it set colours matching
    // what the box is given.
    ASSERT_TRUE(fnGetSysDef());
    SystemDef.PLineColor1 = 0x000080;
    SystemDef.NetColor1 = 0xC0C0C0;
    const std::int32_t stored = SysDefInteger("PLineColor1");
    // The chosen colour must differ from the stored one, or the Cancel round could not show that
    // nothing was written.
    ASSERT_NE(stored, 0x123456);
    // Cancel runs first, against the unchanged row; then OK writes.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        TPrnColorSetBox box;
        box.FrameLineColor = 0x000080;
        box.HeadingColor = 0xC0C0C0;
        box.Setup(true);
        box.show();
        EXPECT_TRUE(box.lblReset->isHidden());
        ChangeRow(box, 0, 0x123456);
        QTest::mouseClick(ok ? box.btnOK : box.btnCancel, Qt::LeftButton);
        EXPECT_TRUE(box.isHidden());
        EXPECT_EQ(box.result(), ok ? mrOk : mrCancel);
        // OK writes the new frame colour to both SystemDef and the SYSDEF row; Cancel leaves both
        // as they were.
        EXPECT_EQ(SystemDef.PLineColor1, ok ? 0x123456 : 0x000080);
        EXPECT_EQ(SysDefInteger("PLineColor1"), ok ? 0x123456 : stored);
    }
    // Only row 0 was changed, so NetColor1 keeps its value.
    EXPECT_EQ(SystemDef.NetColor1, 0xC0C0C0);
}

TEST_F(PrintDlgBoxTest, ResetToEnvironmentColoursOnlyWhenConfirmed)
{
    for (const TModalResult answer : {mrNo, mrYes}) {
        SCOPED_TRACE(answer);
        TPrnColorSetBox box;
        box.PerReport = true;
        box.FrameLineColor = 0x0000FF;
        box.TotalColor = 0x00FF00;
        box.Setup(true);
        box.show();
        // Queued before the click, because the reset click asks for confirmation and takes this
        // answer.
        messages_.answers.push_back(answer);
        QTest::mouseClick(box.lblReset, Qt::LeftButton);
        ASSERT_FALSE(messages_.shown.empty());
        EXPECT_EQ(messages_.shown.back().Text, "帳票の色を環境設定の色に戻します。\rよろしいですか？");
        const bool reset = answer == mrYes;
        // Yes brings back the environment colours from SetUp; No keeps the box's own colours.
        EXPECT_EQ(PanelColour(box, 0), reset ? 0x000080 : 0x0000FF);
        EXPECT_EQ(PanelColour(box, 3), reset ? 0xE0E0E0 : 0x00FF00);
        // The label turns purple (128, 0, 128) after a reset and stays blue when declined.
        EXPECT_EQ(box.lblReset->palette().color(QPalette::WindowText), reset ? QColor(128, 0, 128) : QColor(Qt::blue));
        QTest::mouseClick(box.btnOK, Qt::LeftButton);
        // OK copies the panels back into the fields; TotalColor is row 3.
        EXPECT_EQ(box.TotalColor, reset ? 0xE0E0E0 : 0x00FF00);
    }
    // Per report nothing reaches the operator's environment colours.
    EXPECT_EQ(SystemDef.PLineColor1, 0x000080);
}

TEST_F(PrintDlgBoxTest, FailedInitialisationIsShownAndCloses)
{
    TPrnColorSetBox box;
    TPrintDlgBox dialog;
    dialog.DlgCaption = "残高試算表の印刷";
    dialog.Setup(true);
    // With CreatedOK false, showing a form reports the failure and hides it again, for both the
    // colour box and the print dialog.
    for (TBSDI* form : std::initializer_list<TBSDI*>{&box, &dialog}) {
        form->CreatedOK = false;
        form->show();
        ASSERT_FALSE(messages_.shown.empty());
        EXPECT_EQ(messages_.shown.back().Text,
                  form->windowTitle().toStdString() + "画面の初期化に失敗しました。\r処理を終了します。");
        EXPECT_TRUE(form->isHidden());
    }
    EXPECT_EQ(messages_.shown.size(), 2u);
    // The first message came from the colour box, whose title is "帳票色の選択".
    EXPECT_EQ(messages_.shown.front().Text.rfind("帳票色の選択画面", 0), 0u);
}

TEST(PrnColorSetBoxPaletteTest, LinesGiveTheSixteenCustomColours)
{
    // C holds no hex value and Q lies past P, the sixteenth letter. So C falls back to white, Q is
    // ignored, and A, missing altogether, is white too.
    const auto colours =
        TPrnColorSetBox::PaletteFromLines("ColorB=0000FF\r\nColorC=zz\r\nColorQ=000000\r\nColorP=FF0000");
    EXPECT_EQ(colours[1], QColor(255, 0, 0));
    EXPECT_EQ(colours[2], QColor(255, 255, 255));
    EXPECT_EQ(colours[15], QColor(0, 0, 255));
    EXPECT_EQ(colours[0], QColor(255, 255, 255));
    // Writes all sixteen entries, A to P, in order, each ending in "\r\n".
    const std::string lines = TPrnColorSetBox::PaletteLines(colours);
    EXPECT_EQ(lines.substr(0, 30), "ColorA=FFFFFF\r\nColorB=0000FF\r\n");
    EXPECT_EQ(lines.substr(lines.size() - 15), "ColorP=FF0000\r\n");
    // Reading the written lines gives back the same sixteen colours.
    EXPECT_EQ(TPrnColorSetBox::PaletteFromLines(lines), colours);
}

TEST(SetMonoPrintColorsTest, BlackAndWhiteClearsColoursAndGreysTheNets)
{
    fol::TFolianto writer;
    writer.Colours.Net1 = 0x0000FF;
    writer.Colours.User1 = 0x123456;
    // Mode 1 leaves the colours alone. Mode 0 clears the user and OCR colours to 0 and sets the
    // two nets to fixed greys.
    SetMonoPrintColors(1, writer);
    EXPECT_EQ(writer.Colours.User1, 0x123456);
    SetMonoPrintColors(0, writer);
    EXPECT_EQ(writer.Colours.User1, 0);
    EXPECT_EQ(writer.Colours.OcrGreen, 0);
    EXPECT_EQ(writer.Colours.OcrPurple, 0);
    EXPECT_EQ(writer.Colours.Net1, 0x555555);
    EXPECT_EQ(writer.Colours.Net2, 0xC0C0C0);
    // PrintFontName maps a font index to a face name.
    EXPECT_STREQ(PrintFontName(3), "ＭＳ Ｐゴシック");
    EXPECT_STREQ(PrintFontName(7), "ＭＳ 明朝");
}

}  // namespace
