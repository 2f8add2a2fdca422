// The wizard's steps: the checks made when the operator leaves a page, the
// calculation conditions, the summary and the finish that writes the
// intermediate file.

#include "app/export/DataExportError.h"
#include "app/export/RendoFile.h"
#include "app/export/UtiwakesyoDataExport.h"
#include "app/wizard/TForm1.h"
#include "app/flow/WizardSummary.h"
#include "controls/dialogs/TxAnimeProgressDialog.h"
#include "controls/widgets/TxEdit.h"
#include "controls/widgets/TxKikanPanel16.h"
#include "controls/widgets/TxRadioButton.h"
#include "controls/widgets/TxWizard.h"
#include "foundation/data/AccInf.h"
#include "foundation/program/SystemDef.h"
#include "foundation/hooks/UserMessage.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include <filesystem>

namespace {

// Path of progress.avi in the executable's folder.
std::string ProgressAnimation()
{
    return (QCoreApplication::applicationDirPath() + QStringLiteral("/progress.avi")).toStdString();
}

// Adds a trailing '/' only when it is missing, so "C:" and "C:/" both become "C:/". An empty
// folder becomes "/".
std::string WithSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

}  // namespace

// allowChange starts false, so any page not listed here, and each failed check on page 4, keeps
// the wizard where it is. Pages 1 and 5 always pass.
void TForm1::Wizard1NextClicking(QObject*, bool, bool& allowChange)
{
    allowChange = false;
    const QString page = CurrentPageName();
    if (page == QLatin1String("page1") || page == QLatin1String("page5")) {
        allowChange = true;
    } else if (page == QLatin1String("page2")) {
        // Besides checking the selection, this loads page 3's period and tax choice from the
        // chosen data.
        allowChange = CheckDataSelection();
    } else if (page == QLatin1String("page3")) {
        // Without the file-name step the summary follows at once.
        if (!Page(QStringLiteral("page4")))
            MakeSummaryText();
        allowChange = true;
    } else if (page == QLatin1String("page4")) {
        const std::string fileName = Edit4a->text().toStdString();
        // An empty name is caught, and so is a path ending in a separator: "D:/out/" has an empty
        // filename().
        if (std::filesystem::path(fileName).filename().empty()) {
            ShowUserMessage("中間ﾌｧｲﾙが指定されていません。\r指定してから[次へ]をｸﾘｯｸしてください。\r",
                            TMsgDlgType::mtWarning);
            Button2->setText(QStringLiteral("次へ(&N) >"));
            return;
        }
        // Nobody may write in the root folder: refused here rather than
        // failing at the finish.
        const std::string folder = std::filesystem::path(RendoFilePath(fileName)).parent_path().string();
        // Both sides are compared with a trailing slash. For example, a parent folder of "C:"
        // becomes "C:/", which matches a SystemDrive of "C:/", so the file is refused.
        if (WithSlash(folder) == WithSlash(SystemDrive)) {
            ShowUserMessage(
                "ｼｽﾃﾑﾄﾞﾗｲﾌﾞ(" + SystemDrive +
                    ")直下にﾌｧｲﾙは指定できません。\r別のﾄﾞﾗｲﾌﾞまたはﾌｫﾙﾀﾞを指定してから[次へ]をｸﾘｯｸしてください。\r",
                TMsgDlgType::mtWarning);
            Button2->setText(QStringLiteral("次へ(&N) >"));
            return;
        }
        MakeSummaryText();
        allowChange = true;
    }
}

// The file is written only on the final page's Next.
void TForm1::Wizard1NextClick(QObject*, bool finalState)
{
    if (finalState)
        Finish();
}

// With no data shown yet, focus goes to the selection button.
void TForm1::Wizard1PageChanged()
{
    if (CurrentPageName() == QLatin1String("page2") && listDataInfo->rowCount() == 0)
        btnDataSentaku->setFocus();
}

// Both a folder and a non-empty info table are needed. btnDataSentakuClick empties the table
// whenever the selection ends unconnected. The export's company and conditions are refilled on
// every pass, so choosing other data and leaving again replaces them. LastCell here equals EndCell
// until MakeSummaryText takes the panel's LastNo.
bool TForm1::CheckDataSelection()
{
    if (SystemDef.DataDir.empty() || listDataInfo->rowCount() == 0) {
        ShowUserMessage("会計データの選択が行われていません。\r「データ選択を開く」ボタンを押して選択して下さい。",
                        TMsgDlgType::mtWarning);
        btnDataSentaku->setFocus();
        return false;
    }
    xKikanPanel3a->SetupPeriod(AccInf.SIME, AccInf.KISHU, AccInf.KIMATU, AccInf.KAISI);
    xKikanPanel3a->SetStno(AccInf.OpeningPeriodIndex);
    xKikanPanel3a->SetEdno(AccInf.YearEndPeriod);
    // A TAXDEFUH other than 0 or 1 leaves both radio buttons as they were, while TaxMode below
    // still copies the raw value.
    if (AccInf.TAXDEFUH == 0)
        RadioButton3a->setChecked(true);
    else if (AccInf.TAXDEFUH == 1)
        RadioButton3b->setChecked(true);
    Export->Company = ExportCompanyOf(AccInf);
    Export->Conditions.StartCell = xKikanPanel3a->Stno();
    Export->Conditions.EndCell = xKikanPanel3a->Edno();
    Export->Conditions.LastCell = Export->Conditions.EndCell;
    Export->Conditions.TaxMode = AccInf.TAXDEFUH;
    return true;
}

// The operator chooses only where the range ends: it always starts with the
// data's first month.
void TForm1::xKikanPanel3aMouseUp()
{
    // Pins the start back to the data's opening period after every click on the panel.
    xKikanPanel3a->SetStno(AccInf.OpeningPeriodIndex);
}

// A save dialog opening in the documents folder. It preselects the current name only when that
// file exists. A name typed without an extension gets ".xml". A cancel leaves the edit unchanged.
void TForm1::BitBtn4aClick()
{
    QFileDialog dialog(this, QStringLiteral("中間ﾌｧｲﾙの指定"), QString::fromStdString(DocumentsDir));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({QStringLiteral("中間ﾌｧｲﾙ (*.xml *.XML)"), QStringLiteral("すべてのﾌｧｲﾙ(*.*) (*)")});
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    if (QFileInfo::exists(Edit4a->text()))
        dialog.selectFile(Edit4a->text());
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        Edit4a->setText(dialog.selectedFiles().front());
}

// The conditions are read again from page 3's controls, so changes made there override those set
// when page 2 was left. Radio 3a gives 0 and anything else gives 1. The output name comes from the
// edit only when page 4 exists; otherwise Export keeps its own.
void TForm1::MakeSummaryText()
{
    Export->Conditions.StartCell = xKikanPanel3a->Stno();
    Export->Conditions.EndCell = xKikanPanel3a->Edno();
    Export->Conditions.LastCell = xKikanPanel3a->LastNo();
    Export->Conditions.TaxMode = RadioButton3a->isChecked() ? 0 : 1;
    TWizardSummary summary;
    summary.Company = Export->Company;
    summary.Conditions = Export->Conditions;
    summary.WithFile = Page(QStringLiteral("page4")) != nullptr;
    if (summary.WithFile) {
        Export->OutputFileName = Edit4a->text().toStdString();
        summary.FileName = Export->OutputFileName;
    }
    QStringList lines;
    for (const std::string& line : MakeSummaryLines(summary))
        lines << QString::fromStdString(line);
    Memo5b->setPlainText(lines.join(QLatin1Char('\n')));
}

// Only EDataExportError is handled here, shown with its detail. Any other exception passes up to
// Finish.
bool TForm1::MakeRendoFile()
{
    try {
        WriteRendoFile(*Export, Export->OutputFileName);
        return true;
    } catch (const EDataExportError& error) {
        xAnimeProgressDialog1->SetAnimeActive(false);
        ShowUserMessage(std::string(error.what()) + "\r" + error.Detail + "\r", TMsgDlgType::mtError);
        return false;
    }
}

// The progress window and wait cursor are removed before any message. Every outcome ends the
// application with ResultCode set to created or failed. The success message appears only when page
// 4 exists.
void TForm1::Finish()
{
    xAnimeProgressDialog1->SetCaption(QStringLiteral("連動データの作成中"));
    xAnimeProgressDialog1->SetInfoLabel(QStringLiteral("連動データの作成中です…"));
    xAnimeProgressDialog1->SetAviFile(QString::fromStdString(ProgressAnimation()));
    xAnimeProgressDialog1->CancelBtnShow = false;
    xAnimeProgressDialog1->ShowProgressDialog(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool created = false;
    std::string escaped;
    try {
        created = MakeRendoFile();
    } catch (const std::exception& error) {
        escaped = error.what();
    }
    xAnimeProgressDialog1->CloseProgressDialog();
    QApplication::restoreOverrideCursor();
    if (created) {
        if (Page(QStringLiteral("page4")))
            ShowUserMessage("中間ファイルが作成されました。\r", TMsgDlgType::mtInformation);
        ResultCode = WizardCreated;
    } else {
        ShowUserMessage("中間ファイルの作成に失敗しました。\r", TMsgDlgType::mtError);
        // What failed in the document or the file, as it was raised.
        if (!escaped.empty())
            ShowUserMessage(escaped, TMsgDlgType::mtError);
        ResultCode = WizardFailed;
    }
    EndApplication();
}
