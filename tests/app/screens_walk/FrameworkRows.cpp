// The rows of the framework's own windows: the message and input boxes, the
// logon and its settings, the print dialogs, the preview and its dialogs,
// the update box.

#include "ScreenRows.h"
#include "ScreenWorld.h"

#include "controls/dialogs/TInputDlgBox.h"
#include "controls/dialogs/TMessageBox.h"
#include "controls/dialogs/TMessageBox2.h"
#include "controls/dialogs/TxProgressForm.h"
#include "controls/printdialogs/TDataSentakuPrintDlg.h"
#include "controls/printdialogs/TPrintDlgBox.h"
#include "controls/printdialogs/TPrnColorSetBox.h"
#include "dataselect/screens/DataListPrinting.h"
#include "dbupdate/accounting/AccountingUpdates.h"
#include "dbupdate/screens/TDbUpdateBox.h"
#include "foundation/data/DataModule.h"
#include "foundation/screens/TAppIniCreateBox.h"
#include "foundation/screens/TLogonBox.h"
#include "foundation/screens/TSelectComputerForm.h"
#include "foundation/screens/TUpPasswordBox.h"
#include "platform/Cp932.h"
#include "platform/DateTime.h"
#include "print/FolDef.h"
#include "print/PrintEngine.h"
#include "print/screens/ScreenPrintHost.h"
#include "print/screens/TImageDispForm.h"
#include "print/screens/TNowPrintingdlg.h"
#include "print/screens/Tfmyohaku.h"

#include <QTimer>

#include <fstream>

namespace screenwalk {
namespace {

// A base ScreenWorld with nothing more, for screens that need neither a data module nor the print
// engine.
std::shared_ptr<void> PlainWorld()
{
    return std::make_shared<ScreenWorld>();
}

// A data module without databases: the dialogs that read the operator's
// settings show their defaults.
class ModuleWorld final : public ScreenWorld {
public:
    // The module is created without attaching any database and released when the world is
    // destroyed, so DM lasts only as long as the row's world.
    ModuleWorld() { DM = std::make_unique<TDM>(); }
    ~ModuleWorld() override { DM.reset(); }
};

// The print engine as the program starts it, on a computer with no
// printer, and a page to preview.
class PrintWorld final : public ScreenWorld {
public:
    PrintWorld()
    {
        // DM is created and the engine started before the page file is written and the FolDef
        // record pointed at it. The destructor ends the engine before releasing DM, in reverse
        // order.
        DM = std::make_unique<TDM>();
        StartScreenPrintEngine();
        const std::string file = (Root() / "page.fol").string();
        std::ofstream f(file, std::ios::binary);
        // Each line is converted from UTF-8 to CP932 and ended with CRLF. The file is closed
        // before SetDataFile so its whole content is on disk.
        for (const char* line : {"*FOLIANTO*", "TEXT;1050;150;データリスト;ＭＳ 明朝;16;;黒;OFF;CENTER;0;0;",
                                 "LINE;150;300;2000;300;4;0;0;", "E;", "TEXT;300;400;2;ＭＳ 明朝;10;;黒;OFF;LEFT;0;0;"})
            f << cp932::FromUtf8(line) << "\r\n";
        f.close();
        fol::TFOLDEF& record = fol::FolDef();
        record.SetDataFile(file);
        record.SetTitle("印刷プレビュー");
        record.PrevPaperButton = true;
        record.NextPaperButton = true;
    }

    ~PrintWorld() override
    {
        fol::EndPrintEngine();
        DM.reset();
    }
};

std::shared_ptr<void> PrintWorldMaker()
{
    return std::make_shared<PrintWorld>();
}

TDefaultPrintRec& PrintRec()
{
    // Filled by InitDefaultPrintRec once, on first use. Every ReportPrint build gets this same
    // record, so choices made in one build carry into the next.
    static TDefaultPrintRec rec = [] {
        TDefaultPrintRec r;
        InitDefaultPrintRec(r);
        return r;
    }();
    return rec;
}

BuiltScreen InputBox(int kind)
{
    auto* dlg = new TInputDlgBox;
    dlg->InputKind = kind;
    dlg->DlgCaption = "データパスワード";
    dlg->Prompt = "データパスワードを入力して下さい。";
    dlg->InputHint = "パスワード|データを開くためのパスワードを入力します。";
    // Kind 3 gets a digits-only value, kind 2 the second combo entry, and every other kind a plain
    // text; both dates are set for every kind.
    dlg->Value = kind == 3 ? "1234567" : kind == 2 ? "002:普通預金" : "secret12";
    dlg->ComboItems = {"001:現金", "002:普通預金"};
    TryEncodeDate(2024, 4, 1, dlg->Date1);
    TryEncodeDate(2025, 3, 31, dlg->Date2);
    dlg->SetupInputDlg(true);
    return Own(dlg);
}

}  // namespace

// Each row gives a name, a function that makes the world the screen needs, and a function that
// builds the screen. The Preview row adds a call on the built window, and its Skipped list is set
// afterwards through rows.back().
std::vector<ScreenRow> FrameworkRows()
{
    std::vector<ScreenRow> rows;
    rows.push_back({"MessageBox", PlainWorld, [] {
                        TMessageInfoRec info;
                        info.Kind = 2;
                        info.Caption = "データの削除";
                        info.Lines = {"0003 医療法人社団さくら会"};
                        info.LabelText = "次のデータを削除します。削除したデータは元に戻せません。";
                        info.AgreeText = "削除に同意する";
                        auto* box = new TMessageBox;
                        box->SetupMessageBox(info);
                        return Own(box);
                    }});
    rows.push_back({"MessageBox2Question", PlainWorld, [] {
                        TMessage2InfoRec info;
                        InitMessage2Info(1, info);
                        info.Lines[0].Text = "データリストの更新を行います。よろしいですか？";
                        info.Buttons = Msg2Bit(mb2Yes) | Msg2Bit(mb2No) | Msg2Bit(mb2Cancel);
                        auto* box = new TMessageBox2;
                        box->SetupMessage(info);
                        return Own(box);
                    }});
    rows.push_back({"MessageBox2Catalogue", PlainWorld, [] {
                        TMessage2InfoRec info;
                        // Built from a MessageId and an agree text instead of explicit lines and
                        // buttons.
                        info.MessageId = 0x10003011;
                        info.AgreeMode = 1;
                        info.AgreeText = "内容を確認しました";
                        auto* box = new TMessageBox2;
                        box->SetupMessage(info);
                        return Own(box);
                    }});
    // Names follow kinds 0 to 4 by position. kind is captured by value, so each row builds its own
    // kind.
    const char* inputNames[] = {"InputText", "InputPassword", "InputCombo", "InputAmount", "InputDates"};
    for (int kind = 0; kind < 5; ++kind)
        rows.push_back({inputNames[kind], PlainWorld, [kind] { return InputBox(kind); }});
    rows.push_back({"Logon", PlainWorld, [] { return Own(new TLogonBox); }});
    rows.push_back({"ServerSettings", PlainWorld, [] { return Own(new TAppIniCreateBox); }});
    rows.push_back({"PasswordChange", PlainWorld, [] {
                        auto* box = new TUpPasswordBox;
                        box->SetCurrentPassword("Abc1");
                        return Own(box);
                    }});
    rows.push_back({"SelectComputer", PlainWorld, [] {
                        auto* form = new TSelectComputerForm;
                        form->SetInstructions(QStringLiteral("コンピュータを選択して下さい"));
                        form->SetComputerName(QStringLiteral("accsrv"));
                        return Own(form);
                    }});
    rows.push_back({"ReportPrint", PrintWorldMaker, [] {
                        auto* report = new TPrintDlgBox;
                        report->PrintRec = &PrintRec();
                        report->DlgCaption = QStringLiteral("残高試算表の印刷");
                        report->DlgMessage = QStringLiteral("残高試算表を印刷します。");
                        report->ShowColorChoice = report->ShowStartPage = report->ShowBothSides = true;
                        report->ShowPreview = report->ShowCopy = true;
                        report->Setup(true);
                        return Own(report);
                    }});
    rows.push_back({"DataListPrint", PrintWorldMaker, [] {
                        auto* list = new TDataSentakuPrintDlg;
                        // A separate static record for the data-list dialog, kept across builds as
                        // PrintRec is.
                        static TDefaultPrintRec listRec;
                        PrepareDataListPrintDlg(*list, listRec, QStringLiteral("データリストの印刷"),
                                                QStringLiteral("データリストを印刷します。"));
                        return Own(list);
                    }});
    // The world is returned as shared_ptr<void> so this lambda has the same return type as
    // PlainWorld.
    rows.push_back({"ReportColours", [] { return std::shared_ptr<void>(std::make_shared<ModuleWorld>()); },
                    [] {
                        auto* colours = new TPrnColorSetBox;
                        colours->PerReport = true;
                        colours->Setup(true);
                        return Own(colours);
                    }});
    rows.push_back({"Preview", PrintWorldMaker,
                    [] {
                        // Shows the page file that PrintWorld wrote, through the same FolDef
                        // record.
                        auto* preview = new TImageDispForm(fol::FolDef());
                        preview->resize(1100, 900);
                        return Own(preview);
                    },
                    [](QWidget* w) { static_cast<TImageDispForm*>(w)->FormActivate(); }});
    // The page is shown whole and first when the preview opens; "▶|" is
    // walked after "▶" reached the last page.
    rows.back().Skipped = {"全体", "|◀", "◀", "▶|"};
    rows.push_back({"PreviewMargins", PlainWorld, [] {
                        auto* margins = new Tfmyohaku;
                        margins->SetTopMargin(30);
                        margins->SetVRatio(1020);
                        return Own(margins);
                    }});
    rows.push_back({"Printing", PlainWorld, [] {
                        // The progress callback does nothing and the timer is stopped, so the
                        // dialog keeps the fixed page label set next.
                        auto* printing = new TNowPrintingdlg([](fol::PrintProgress&) {});
                        printing->Timer->stop();
                        printing->SetPageLabel("(2ページ目)");
                        return Own(printing);
                    }});
    rows.push_back({"UpdateBox", [] { return std::shared_ptr<void>(std::make_shared<ModuleWorld>()); },
                    [] {
                        auto* box = new TDbUpdateBox;
                        const std::vector<std::string> versions = RegisteredAccountingUpdateVersions();
                        // Checks from the version seventh from the end of the registered list;
                        // with 10 versions that is versions[3]. With six or fewer it starts from
                        // "0.0.0".
                        box->CheckUpdate(1, versions.size() > 6 ? versions[versions.size() - 7] : "0.0.0");
                        return Own(box);
                    }});
    return rows;
}

}  // namespace screenwalk
