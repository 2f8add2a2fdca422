/*
 * Runs the screen's maintenance keys by building the flow object for each key from the shared
 * context and the current row. It also answers those flows as their location and carry-way
 * chooser, since the save, restore and carry-out flows get *this and call SaveFolder,
 * RestoreFolder or CarryWay back. The save, restore and input dialogs are made on first use with
 * owner_ and kept for later calls. PrepareLocationDialog sets their shared fields again before
 * each showing, so values from an earlier run do not carry over.
 */
#include "dataselect/screens/DataSentakuMaintenance.h"

#include "controls/dialogs/TInputDlgBox.h"
#include "dataselect/LocationHistory.h"
#include "dataselect/flows/BunsanDataAdd.h"
#include "dataselect/flows/DataAreaAdd.h"
#include "dataselect/flows/DataListRefresh.h"
#include "dataselect/flows/DataPaste.h"
#include "dataselect/flows/DataSetDelete.h"
#include "dataselect/flows/DataSetRestore.h"
#include "dataselect/flows/DataSetSave.h"
#include "dataselect/flows/NewDataCreate.h"
#include "dataselect/screens/DataSentakuProgramAdapter.h"
#include "dataselect/screens/TFileOperationBoxEx1.h"
#include "dataselect/screens/TWhichDataSetBox.h"
#include "foundation/program/SystemDef.h"

#include <QApplication>
#include <QPalette>

namespace {

// Tool tip and hint-area text joined by "|", as with the screen's other hints.
constexpr const char* SaveHint =
    "ﾃﾞｰﾀを保存する場所を選択します。変更する場合は［参照］を押してください。|ﾃﾞｰﾀを保存する場所を選択します。\r\n"
    "前回保存又は復元を行った場所を初期値として表示しています。それ以前の場所もリストから選択できます。"
    "その他の場所を指定する場合は［参照］を押してください。\r\n［OK］を押すと処理を実行します。";
constexpr const char* RestoreHint =
    "ﾃﾞｰﾀが保存されている場所を選択します。変更する場合は［参照］を押してください。|"
    "ﾃﾞｰﾀが保存されている場所を選択します。\r\n"
    "前回保存又は復元を行った場所を初期値として表示しています。それ以前の場所もリストから選択できます。"
    "その他の場所を指定する場合は［参照］を押してください。\r\n［OK］を押すと処理を実行します。";

// What both location dialogs share: the history and the first place.
void PrepareLocationDialog(TFileOperationBox& box, std::int32_t kind, const char* caption, const char* message,
                           const char* hint)
{
    // The operation kind comes from the caller: 3 for saving and 2 for restoring.
    box.OperationKind = kind;
    // Both dialogs read the same history of places, from the DataBackFolder section of history.ini
    // in the ini folder.
    box.UseHistory = 1;
    box.IniFolder = SystemDef.IniDir;
    box.IniFileName = "history.ini";
    box.IniSection = "DataBackFolder";
    box.DialogCaption = caption;
    box.MainMessage = message;
    box.MainMessageColor = Qt::red;
    box.LocationCaption = "保存先の場所:";
    // Used when the history offers no place.
    box.DefaultFolder = SystemDef.DocumentsDir;
    box.LocationHint = hint;
}

}  // namespace

TDataSentakuMaintenance::TDataSentakuMaintenance(QWidget* owner, TDataSentakuContext& context)
    : owner_(owner), ctx_(context)
{}

TFileOperationBox* TDataSentakuMaintenance::SaveDialog()
{
    // Made on the first call and returned again by each later call, so the save flow and this
    // class use the same dialog.
    if (!saveDialog_)
        saveDialog_ = new TFileOperationBox(owner_);
    return saveDialog_;
}

TFileOperationBoxEx1* TDataSentakuMaintenance::RestoreDialog()
{
    if (!restoreDialog_)
        restoreDialog_ = new TFileOperationBoxEx1(owner_);
    return restoreDialog_;
}

std::optional<std::string> TDataSentakuMaintenance::SaveFolder()
{
    TFileOperationBox& box = *SaveDialog();
    PrepareLocationDialog(box, 3, "データの保存", "選択中のデータを保存します。", SaveHint);
    // Called after every field is set, so the dialog is laid out from them.
    box.Setup(1);
    // Any result other than 1 counts as a cancel and gives nullopt.
    if (box.exec() != 1)
        return std::nullopt;
    return LocationWithoutSlash(box.ResultPath);
}

std::optional<std::string> TDataSentakuMaintenance::RestoreFolder()
{
    TFileOperationBoxEx1& box = *RestoreDialog();
    PrepareLocationDialog(box, 2, "データの復元",
                          "指定された保存先の場所にバックアップファイルがある場合は、商号、会計期間および仕訳数を"
                          "チェックし、条件が満たされれば復元されます。",
                          RestoreHint);
    box.SetChoice1Caption("保存先の場所を選択して復元する");
    box.SetChoice2Caption("プログラムの既定の保存先の場所より復元する");
    box.Setup(1);
    if (box.exec() != 1)
        return std::nullopt;
    // The program's default place comes back as an empty string. This keeps it apart from nullopt,
    // which means cancelled.
    if (box.Choice == 2)
        return std::string();
    return LocationWithoutSlash(box.ResultPath);
}

int TDataSentakuMaintenance::PasteData()
{
    // The current row is the paste target.
    return static_cast<int>(TDataPaste(ctx_).Run(ctx_.Rows.CurrentRow()));
}

int TDataSentakuMaintenance::CreateNewData()
{
    const int row = ctx_.Rows.CurrentRow();
    // A row with no record is ignored, but the result is still 1.
    if (!ctx_.Rows.RowRecord(row))
        return 1;
    TNewDataCreate(ctx_).Run(row);
    // The list is refreshed from the same row so the new data shows up.
    TDataListRefresh(ctx_).Run(row);
    return 1;
}

int TDataSentakuMaintenance::BackupData()
{
    return static_cast<int>(TDataSetSave(ctx_).Run(*this));
}

int TDataSentakuMaintenance::RestoreData()
{
    return static_cast<int>(TDataSetRestore(ctx_).Run(*this, false));
}

bool TDataSentakuMaintenance::AddDataArea()
{
    TDataAreaAdd add(ctx_);
    // When adding is not allowed, false is returned before any dialog opens.
    if (!add.MayAdd())
        return false;
    if (!inputDialog_)
        inputDialog_ = new TInputDlgBox(owner_);
    TInputDlgBox& input = *inputDialog_;
    input.InputKind = 0;
    input.DlgCaption = "データの領域追加";
    input.Prompt = "新しく作成するフォルダ名を入力して下さい。";
    input.PromptColor = QApplication::palette().color(QPalette::WindowText);
    // The input starts with the next folder name the flow proposes and allows at most 8
    // characters.
    input.Value = add.NextFolderName();
    input.MaxInputLength = 8;
    input.CharFilter = 40;
    input.InputHint = "新しく作成するフォルダ名を入力します。";
    input.SetupInputDlg(true);
    if (input.exec() != 1)
        return false;
    // The result of adding the entered name decides the return value; a cancel gives false.
    return add.Run(input.Value);
}

bool TDataSentakuMaintenance::DeleteData(bool reportFailure)
{
    const int row = ctx_.Rows.CurrentRow();
    // True only for Deleted. Every other result gives false.
    return TDataSetDelete(ctx_).Run(row, reportFailure) == TDeleteResult::Deleted;
}

int TDataSentakuMaintenance::AddBunsanData()
{
    // Made once from the facts read on the first call. Later calls reuse that controller.
    if (!gassan_) {
        const TDataSentakuFacts facts = ctx_.Facts();
        gassan_ =
            std::make_unique<TGassanDataCtl>(facts.Mode, facts.HostName, ctx_.CompanyData(), ProgramGassanDataFacts);
    }
    return static_cast<int>(TBunsanDataAdd(ctx_, *gassan_).Run(ctx_.Rows.CurrentRow()));
}

std::optional<std::int32_t> TDataSentakuMaintenance::CarryWay(bool takenOut)
{
    // A fresh box for each question, freed when the call returns.
    TWhichDataSetBox box(owner_);
    box.TakenOut = takenOut ? 1 : 0;
    // The answer is reset first, so an accepted box that sets nothing gives 0.
    box.Answer = 0;
    box.SetWhichDataSetMode(1);
    if (box.exec() != 1)
        return std::nullopt;
    return box.Answer;
}

bool TDataSentakuMaintenance::CarryOutData()
{
    // True only when the flow ran to its end.
    return TDataCarryOut(ctx_).CarryOutData(*this) == TCarryOutResult::RanToEnd;
}
