/*
 * Builds the data-place dialog: a grid of the places in a TDataPlaceStore, with side buttons that
 * name, rename, clear or reorder them. SetDataPlaceMode loads the places, fills one grid row per
 * entry with the record number in hidden column -1, and puts the cursor on the place now in use.
 * Each button edits the entry under the cursor in places_.List, marks its State, repaints the
 * affected rows and saves at once, then resets the keys. Keys F2 to F7 reach the same handlers
 * through eventFilter on key release.
 */
#include "dataselect/screens/TDataPlaceBox.h"

#include "controls/dialogs/TInputDlgBox.h"
#include "controls/widgets/FocusAfterKey.h"
#include "controls/widgets/FunctionKeyCaption.h"
#include "controls/widgets/TPerfectGrid.h"
#include "controls/widgets/TxPlButton.h"
#include "foundation/program/AppInfo.h"
#include "foundation/data/DataModule.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/text/StringUtils.h"
#include "foundation/program/SystemDef.h"
#include "foundation/hooks/EdgeGuard.h"
#include "foundation/hooks/UserMessage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include <utility>

namespace {

constexpr int FormWidth = 691;
constexpr int FormHeight = 437;
constexpr const char* NoNameMessage = "名称が入力されていません。";

TxPlButton* SideButton(const char* name, const char* caption, QWidget* parent, int top)
{
    auto* button = new TxPlButton(QString::fromLatin1(name), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->SetCaptionA({QString::fromUtf8(caption)});
    // All side buttons share the column right of the grid at x 548; F1 and F2 share the top slot,
    // with F1 kept hidden.
    button->setGeometry(548, top, 130, 28);
    return button;
}

void SetCaption(TxPlButton* button, const char* caption)
{
    // UpdateFunctionKeys gives a bare "Fn:" caption to a key that does not apply to the current
    // row, and each handler returns early when IsBareKey reports it.
    SetKeyCaption(button, QString::fromUtf8(caption));
}

}  // namespace

TDataPlaceBox::TDataPlaceBox(QWidget* owner) : TBSDI(owner, bsDialog), places_(DM->IBDatabaseDEF)
{
    setObjectName(QStringLiteral("DataPlaceBox"));
    setWindowTitle(QStringLiteral("データの場所の設定"));
    setFixedSize(FormWidth, FormHeight);

    PerfectGrid1 = new TPerfectGrid(this);
    PerfectGrid1->setObjectName(QStringLiteral("PerfectGrid1"));
    PerfectGrid1->setGeometry(12, 12, 522, 289);
    PerfectGrid1->SetCols(3);
    // Column -1 gets no width, so the record number stored there stays out of sight.
    PerfectGrid1->SetColWidth(-1, 0);
    const std::pair<const char*, int> columns[] = {{"No", 40}, {"名称", 230}, {"フォルダパス", 230}};
    for (int col = 0; col < 3; ++col) {
        PerfectGrid1->SetHeaderText(col, QString::fromUtf8(columns[col].first));
        PerfectGrid1->SetColWidth(col, columns[col].second);
        PerfectGrid1->SetColAlignment(col, col == 0 ? 1 : 0);
        PerfectGrid1->SetHeaderAlignment(col, 2);
    }
    PerfectGrid1->AllowSelCol = false;
    PerfectGrid1->AllowSelRow = false;

    F1 = SideButton("F1", "F1:ヘルプ", this, 12);
    F1->hide();
    F2 = SideButton("F2", "F2:新規作成", this, 12);
    F3 = SideButton("F3", "F3:名称変更", this, 46);
    F5 = SideButton("F5", "F5:削除", this, 80);
    F6 = SideButton("F6", "上へ", this, 134);
    F7 = SideButton("F7", "下へ", this, 168);
    // Close sits at 273 and the hidden Cancel just above it at 239; Close ends with result 1,
    // Cancel and Esc with 2.
    btnOK = SideButton("btnOK", "閉じる", this, 273);
    btnOK->ModalResult = 1;
    btnCancel = SideButton("btnCancel", "キャンセル", this, 239);
    btnCancel->ModalResult = 2;
    btnCancel->hide();

    HintArea = new QPlainTextEdit(this);
    HintArea->setObjectName(QStringLiteral("HintArea"));
    HintArea->setGeometry(12, 312, FormWidth - 24, FormHeight - 324);
    HintArea->setReadOnly(true);
    HintArea->setFocusPolicy(Qt::NoFocus);

    InputDlg = new TInputDlgBox(this);

    FormCreate();
    CallMenuHook = false;
    SkipOtherScreensCheck = true;
    UseSizeMemory = false;
    KeepOnClose = true;
    HintMemo = HintArea;
    SetPerfectGridColors(PerfectGrid1, 0);

    // Each click runs through AtEdge, as the keys in eventFilter do through RunAtEdge.
    F2->OnClick = AtEdge([this] { F2Click(); });
    F3->OnClick = AtEdge([this] { F3Click(); });
    F5->OnClick = AtEdge([this] { F5Click(); });
    F6->OnClick = AtEdge([this] { F6Click(); });
    F7->OnClick = AtEdge([this] { F7Click(); });
    // Moving the cursor re-evaluates the keys for the new row.
    PerfectGrid1->OnCellGotFocus = AtEdge([this] { UpdateFunctionKeys(); });
    CreatedOK = true;
}

TDataPlaceBox::~TDataPlaceBox() = default;

void TDataPlaceBox::LoadHints()
{
    // The standard place is the data root; editions 1 and 2 name the
    // configured server data folder instead.
    const std::string standard = (EditionFlag == 1 || EditionFlag == 2) && !AppInfo.Zaimu.ServerDir.empty()
                                     ? AppInfo.Zaimu.ServerDir
                                     : SystemDef.SYSDIR;
    // The standard folder's path is spliced into the grid's hint, naming the row that may not be
    // deleted.
    PerfectGrid1->setToolTip(QString::fromStdString(
        "データ管理フォルダの情報を管理します。|[F2]で新規作成、[F3]で名称変更、[F5]で削除します。（例外：\"" +
        standard + "\"行の削除は禁止）\r\n[上へ][下へ]でリストの並べ替えが行えます。"));
    btnOK->setToolTip(QStringLiteral("内容を登録して画面を閉じます。|内容を登録して画面を閉じます。"));
    btnCancel->setToolTip(QStringLiteral("画面を閉じます。|画面を閉じます。"));
}

void TDataPlaceBox::SetDataPlaceMode(std::uint8_t mode)
{
    mode_ = mode;
    LoadHints();
    places_.LoadPlaces(false);
    FillGrid();
    // A place number not found gives -1 and the cursor goes to the first row; an empty grid gets
    // no cursor at all.
    const int row = places_.IndexOfDataPlaceRec(SystemDef.DataPlaceNo);
    if (PerfectGrid1->Rows() > 0)
        PerfectGrid1->MoveCursor(row < 0 ? 0 : row, 0);
    UpdateFunctionKeys();
    PositionPending = true;
}

void TDataPlaceBox::FillGrid()
{
    // The grid is emptied and rebuilt with one row per entry, so row r always stands for List[r].
    PerfectGrid1->DeleteRows(0, PerfectGrid1->Rows());
    PerfectGrid1->InsertRows(0, static_cast<int>(places_.List.size()));
    for (int row = 0; row < PerfectGrid1->Rows(); ++row)
        FillRow(row);
}

void TDataPlaceBox::FillRow(int row)
{
    const TDataPlaceRec& place = places_.List.at(static_cast<std::size_t>(row));
    PerfectGrid1->SetCellValue(row, -1, place.REC);
    // The No column shows the row's position, not the record number, so it renumbers when rows
    // move.
    PerfectGrid1->SetCellText(row, 0, QString::number(row + 1));
    PerfectGrid1->SetCellText(row, 1, QString::fromStdString(place.NAME));
    PerfectGrid1->SetCellText(row, 2, QString::fromStdString(place.PATH));
}

TDataPlaceRec* TDataPlaceBox::CurrentPlace()
{
    const int row = PerfectGrid1->CurRow();
    // Null when the grid has no cursor or the cursor is past the list; every handler checks for
    // it.
    if (row < 0 || row >= static_cast<int>(places_.List.size()))
        return nullptr;
    return &places_.List[static_cast<std::size_t>(row)];
}

void TDataPlaceBox::UpdateFunctionKeys()
{
    const TDataPlaceRec* place = CurrentPlace();
    // An unnamed entry is an empty slot that only F2 can name. A named entry can be renamed, and
    // deleted only when its REC is not 0.
    const bool named = place && !place->NAME.empty();
    SetCaption(F2, place && !named ? "F2:新規作成" : "F2:");
    SetCaption(F3, named ? "F3:名称変更" : "F3:");
    SetCaption(F5, named && place->REC != 0 ? "F5:削除" : "F5:");
    const int row = PerfectGrid1->CurRow();
    const int last = PerfectGrid1->Rows() - 1;
    // F6 needs a row above and F7 a row below; with no cursor (-1) both are off. For example, with
    // 3 rows and the cursor on row 2, up is on and down is off.
    F6->setEnabled(row > 0 && row <= last);
    F7->setEnabled(row >= 0 && row < last);
}

bool TDataPlaceBox::AskName(const char* caption, const char* prompt, const char* hint, std::string& name)
{
    InputDlg->InputKind = 0;
    InputDlg->DlgCaption = caption;
    InputDlg->Prompt = prompt;
    InputDlg->PromptColor = QApplication::palette().color(QPalette::WindowText);
    InputDlg->Value = name;
    // The column holds 20 characters; 20 bytes never exceed that.
    InputDlg->MaxInputLength = 20;
    InputDlg->InputImeMode = imDontCare;
    InputDlg->Required = true;
    InputDlg->CharFilter = 0;
    InputDlg->InputHint = hint;
    InputDlg->SetupInputDlg(true);
    if (InputDlg->exec() != 1)
        return false;
    // After TrimZen, an empty name shows the no-name message and counts as a cancel.
    name = TrimZen(InputDlg->Value);
    if (name.empty()) {
        ShowUserMessage(NoNameMessage, TMsgDlgType::mtInformation);
        return false;
    }
    return true;
}

void TDataPlaceBox::SaveChanges()
{
    places_.SaveChanges();
}

void TDataPlaceBox::F2Click()
{
    TDataPlaceRec* place = CurrentPlace();
    if (IsBareKey(F2) || !place)
        return;
    std::string name;
    if (!AskName("新規作成", "新しく作成するデータ管理フォルダの名称を入力して下さい。",
                 "新しく作成するデータ管理フォルダの名称を入力します。", name))
        return;
    // An existing server folder is reused after a notice; only a failed creation stops the naming.
    if (DM->ServerDirExists(place->PATH, ConnectionMode)) {
        ShowUserMessage("既にデータサーバーにフォルダが作成されています。", TMsgDlgType::mtInformation);
    } else if (!DM->ServerMkDir(place->PATH, ConnectionMode)) {
        ShowUserMessage("データサーバーへフォルダの作成に失敗しました。", TMsgDlgType::mtInformation);
        return;
    }
    place->NAME = name;
    place->State = TDataPlaceStore::StateNamed;
    PerfectGrid1->SetCellText(PerfectGrid1->CurRow(), 1, QString::fromStdString(name));
    // Each change goes to the store at once, not when the dialog closes.
    SaveChanges();
    UpdateFunctionKeys();
}

void TDataPlaceBox::F3Click()
{
    TDataPlaceRec* place = CurrentPlace();
    if (IsBareKey(F3) || !place)
        return;
    std::string name = place->NAME;
    if (!AskName("名称の変更", "データ管理フォルダの名称を入力して下さい。",
                 "データ管理フォルダの管理名称を変更します。", name))
        return;
    place->NAME = name;
    place->State = TDataPlaceStore::StateChanged;
    PerfectGrid1->SetCellText(PerfectGrid1->CurRow(), 1, QString::fromStdString(name));
    SaveChanges();
    UpdateFunctionKeys();
}

void TDataPlaceBox::F5Click()
{
    TDataPlaceRec* place = CurrentPlace();
    if (IsBareKey(F5) || !place)
        return;
    // A place that still holds data cannot be cleared; the check goes by record number, not by
    // row.
    if (places_.IsPlaceInUse(place->REC)) {
        ShowUserMessage(
            "このフォルダ配下には会計データが存在しているため削除することが出来ません。\r"
            "どうしても削除を行いたい場合は、配下の会計データをすべて削除してから処理して下さい。",
            TMsgDlgType::mtInformation);
        return;
    }
    if (ShowUserMessage("[" + place->NAME + "]を削除します。よろしいですか？", TMsgDlgType::mtConfirmation,
                        {TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel}) != mrOk)
        return;
    // Deleting keeps the row: the entry loses its name and becomes an empty slot that F2 can name
    // again.
    place->NAME.clear();
    place->State = TDataPlaceStore::StateDeleted;
    PerfectGrid1->SetCellText(PerfectGrid1->CurRow(), 1, QString());
    SaveChanges();
    UpdateFunctionKeys();
}

void TDataPlaceBox::F6Click()
{
    MoveRow(-1);
}

void TDataPlaceBox::F7Click()
{
    MoveRow(1);
}

void TDataPlaceBox::MoveRow(int by)
{
    const int row = PerfectGrid1->CurRow();
    const int target = row + by;
    const int rows = PerfectGrid1->Rows();
    // Moves past either end, with fewer than two rows or with no cursor do nothing.
    if (rows < 2 || row < 0 || row >= rows || target < 0 || target >= rows)
        return;
    std::swap(places_.List[static_cast<std::size_t>(row)], places_.List[static_cast<std::size_t>(target)]);
    // ORDERKBN is renumbered 1 to n over the whole list, and only entries whose number changed are
    // marked. With the list already in order, swapping rows 1 and 2 marks just those two.
    for (int r = 0; r < rows; ++r) {
        TDataPlaceRec& place = places_.List[static_cast<std::size_t>(r)];
        if (place.ORDERKBN != r + 1) {
            place.ORDERKBN = r + 1;
            place.State = TDataPlaceStore::StateChanged;
        }
    }
    // Only the two swapped rows are repainted; their No cells keep showing position.
    FillRow(row);
    FillRow(target);
    // The cursor follows the moved entry and keeps its column, or goes to column 0 when there is
    // none.
    PerfectGrid1->MoveCursor(target, PerfectGrid1->CurCol() < 0 ? 0 : PerfectGrid1->CurCol());
    SaveChanges();
    UpdateFunctionKeys();
}

void TDataPlaceBox::reject()
{
    // Esc ends with 2, the Cancel button's result.
    done(2);
}

bool TDataPlaceBox::eventFilter(QObject* watched, QEvent* event)
{
    // Keys act on release, and auto-repeat is ignored, so holding a key runs its action once.
    if (event->type() == QEvent::KeyRelease && isVisible()) {
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        // Only the focused widget inside this dialog counts; key events from other windows or
        // unfocused children go on to the base filter.
        if (widget && widget == QApplication::focusWidget() && widget->window() == this && !keyEvent->isAutoRepeat()) {
            switch (keyEvent->key()) {
            case Qt::Key_F2:
                RunAtEdge([this] { F2Click(); });
                TakeBackFocusAfterKey(this);
                return true;
            case Qt::Key_F3:
                RunAtEdge([this] { F3Click(); });
                TakeBackFocusAfterKey(this);
                return true;
            case Qt::Key_F5:
                RunAtEdge([this] { F5Click(); });
                TakeBackFocusAfterKey(this);
                return true;
            case Qt::Key_F6:
            case Qt::Key_F7: {
                // The move keys act as their buttons do, only where these can.
                TxPlButton* button = keyEvent->key() == Qt::Key_F6 ? F6 : F7;
                if (button->isEnabled())
                    RunAtEdge([button] { button->Click(); });
                return true;
            }
            // F4, F8 and F12 are consumed here, so they have no effect in this dialog and do not
            // reach the base filter.
            case Qt::Key_F4:
            case Qt::Key_F8:
            case Qt::Key_F12:
                return true;
            default:
                break;
            }
        }
    }
    return TBSDI::eventFilter(watched, event);
}
