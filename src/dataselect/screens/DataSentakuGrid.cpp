/*
 * Drives a TPerfectGrid as the data-selection list. Columns are set up once. Fill writes one row
 * per shown entry of TDataSentakuList, plus one row for each child, and the other methods read
 * back what the rows hold. Zero-width cells carry each row's bookkeeping: the entry's index in the
 * loaded list, the child number, the grouping value, the lock holder, the update flag and the
 * status. Lookups such as RowRecord and ParentRow therefore parse cell text. Row colours follow
 * the status, the update flag and the connection mode.
 */
#include "dataselect/screens/DataSentakuGrid.h"

#include "dataselect/screens/DataListColours.h"

#include "controls/widgets/TBSDI.h"
#include "controls/widgets/TPerfectGrid.h"
#include "dataselect/screens/CloudShareSettingFactory.h"
#include "dataselect/screens/DataSentakuPictures.h"
#include "dbupdate/apply/DbUpdateCheck.h"
#include "foundation/data/DataModule.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"

#include <algorithm>

namespace {

struct ColumnDef {
    const char* Header;
    int Width;
    int Alignment;  // 0 left, 1 right, 2 centre
};

// Widths of the columns whose width depends on the mode are set apart.
constexpr ColumnDef Columns[TDataSentakuGrid::ColumnCount] = {{"No", 40, 1},
                                                              {"コード", 70, 0},
                                                              {"ｸﾗｳﾄﾞ", 40, 2},
                                                              {"データ名  ", 280, 0},
                                                              {"会計年度", 80, 2},
                                                              {"会計期間", 180, 2},
                                                              {"データフォルダ", 200, 0},
                                                              {"バージョン", 90, 2},
                                                              {"", 0, 2},
                                                              {"", 0, 2},
                                                              {"鍵", 0, 1},
                                                              {"共有", 0, 1},
                                                              {"バージョン", 0, 0},
                                                              {"データ更新", 0, 0},
                                                              {"合算区分", 0, 0},
                                                              {"", 0, 0},
                                                              {"", 0, 0},
                                                              {"データステータス", 0, 0},
                                                              {"ｸﾗｳﾄﾞ", 0, 1},
                                                              {"参照専用ﾞ", 0, 0}};

const QColor& DamagedBack = DamagedRowBack;
const QColor BlockedText(128, 128, 128);
const QColor& ServerFocus = ServerFocusText;
constexpr int NoTopRow = 32700;

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

bool IsFreeAreaName(const std::string& name)
{
    return name == FreeAreaText || name == NewAreaText;
}

// The folder as the grid shows it: the home folder as "~".
QString ShownFolder(const std::string& path)
{
    QString folder = Text(path);
    // Every occurrence is replaced, ignoring case; with no home folder set, the path is shown
    // unchanged.
    if (!SystemDef.HomeDir.empty())
        folder.replace(Text(SystemDef.HomeDir), QStringLiteral("~"), Qt::CaseInsensitive);
    return folder;
}

}  // namespace

TDataSentakuGrid::TDataSentakuGrid(TPerfectGrid& grid, TDataSentakuList& list, std::function<bool()> filtered)
    : grid_(grid), list_(list), filtered_(std::move(filtered)), updateCheck_(std::make_unique<TDbUpdateCheck>())
{
    // The three pictures are used by index: 1 for a locked row in the lock column, 2 for share
    // state 1, and 0 otherwise.
    for (int i = 0; i < 3; ++i)
        pictures_[i] = DataListPicture(i);
}

TDataSentakuGrid::~TDataSentakuGrid() = default;

bool TDataSentakuGrid::CloudShareUsable()
{
    // SetUp hides the cloud column unless the data module reports cloud-share mode and a setting
    // factory is installed.
    return TDM::IsCloudShareMode(false) && HasCloudShareSettingFactory();
}

void TDataSentakuGrid::SetUp()
{
    grid_.SetCols(ColumnCount);
    // Column -1 gets width 0, yet FillRow stores REC there as the cell value that Reload matches
    // on.
    grid_.SetColWidth(-1, 0);
    for (int col = 0; col < ColumnCount; ++col) {
        grid_.SetHeaderText(col, QString::fromUtf8(Columns[col].Header));
        grid_.SetColWidth(col, Columns[col].Width);
        grid_.SetColAlignment(col, Columns[col].Alignment);
        if (col <= 9 || col == colVersionText || col == colUpdateLock)
            grid_.SetHeaderAlignment(col, 2);
    }
    for (int col : {colCloud, colLockPic, colSharePic})
        grid_.SetColPictureType(col, 1);
    grid_.AllowSelCol = false;
    grid_.AllowSelRow = false;
    // A row is one line high: a wrapped server path ("host:/…/…") would show
    // its first line only, and the tail that tells the folders apart would be
    // lost. One line, cut in the middle, keeps the host and the last folder.
    grid_.setWordWrap(false);
    grid_.setTextElideMode(Qt::ElideMiddle);

    TBSDI::SetPerfectGridColors(&grid_, 0);
    int iconColumn = colSharePic;
    // In modes 1 and 2 the lock column takes 32 pixels and the share column stays at 0; otherwise
    // the share column is the one shown. iconColumn records which.
    if (ConnectionMode == 1 || ConnectionMode == 2) {
        grid_.OddRowBackColor = ServerOddRowBack;
        grid_.FocusBorderColor = ServerFocus;
        grid_.SetColWidth(colLockPic, 32);
        grid_.SetHeaderText(colLockPic, QStringLiteral("鍵"));
        iconColumn = colLockPic;
    } else {
        grid_.SetColWidth(colSharePic, 32);
        grid_.SetHeaderText(colSharePic, QStringLiteral("共有"));
    }
    grid_.ApplyColors();
    if (!CloudShareUsable())
        grid_.SetColWidth(colCloud, 0);
    // The name column gives up what the cloud and icon columns take, so the three stay at 280. For
    // example, cloud 40 and icon 32 leave 208; with no cloud column, 248.
    grid_.SetColWidth(colName, 280 - grid_.ColWidth(colCloud) - grid_.ColWidth(iconColumn));
}

// With a negative index, clears and rebuilds the whole grid, with rowCounter_ tracking the next
// row to write. With index i, writes shown entry i at rowCounter_ and replaces its child rows. It
// leaves rowCounter_ on the last child, and the rebuild loop's increment steps past it.
void TDataSentakuGrid::Fill(std::int32_t index)
{
    const std::vector<std::int32_t>& shown = list_.Shown();
    if (index < 0) {
        grid_.DeleteRows(0, grid_.Rows());
        for (int col : {colNo, colCode, colName, colNendo, colKikan, colFolder, colVersion}) {
            QString header = QString::fromUtf8(Columns[col].Header);
            // A SortColumn below zero is treated as 0 when the sort arrow is placed.
            if (col == std::max(list_.SortColumn, 0))
                header += list_.SortDescending ? QStringLiteral("▼") : QStringLiteral("▲");
            grid_.SetHeaderText(col, header);
        }
        if (ConnectionMode == 0)
            grid_.SetHeaderText(colSharePic, QStringLiteral("共有"));
        else
            grid_.SetHeaderText(colLockPic, QStringLiteral("鍵"));
        // Only RowCapacity entries get rows; child rows count against the same capacity further
        // down.
        const int count = std::min<int>(static_cast<int>(shown.size()), TPerfectGrid::RowCapacity);
        grid_.InsertRows(0, count);
        rowCounter_ = 0;
        for (int i = 0; i < count; ++i) {
            Fill(i);
            ++rowCounter_;
        }
        if (grid_.Rows() > 0)
            grid_.MoveCursor(0, 0);
        return;
    }

    const std::int32_t loaded = shown.at(static_cast<std::size_t>(index));
    TDataSentakuRec& entry = list_.Entries().at(static_cast<std::size_t>(loaded));
    if (entry.Data.GASSAN > 2)
        return;
    // The loaded index, as text in colIndex, ties the row and its children to the entry; lookups
    // compare this text.
    const QString loadedText = QString::number(loaded);
    FillRow(rowCounter_, entry.Data);
    grid_.SetCellText(rowCounter_, colIndex, loadedText);
    SetShareColumns(rowCounter_, entry.Data);

    // The child rows shown before go; the current ones follow, numbered.
    while (rowCounter_ + 1 < grid_.Rows() && grid_.CellText(rowCounter_ + 1, colIndex) == loadedText &&
           grid_.CellText(rowCounter_ + 1, colGassan) == QStringLiteral("10"))
        grid_.DeleteRows(rowCounter_ + 1, 1);
    // The earlier child rows were removed just above by matching the index text and the "10"
    // grouping cell, so refilling one entry does not duplicate them.
    TDataSentakuListCtl::NumberChildNames(entry);
    for (std::size_t k = 0; k < entry.Children.size(); ++k) {
        if (grid_.Rows() >= TPerfectGrid::RowCapacity)
            break;
        // Each child goes directly below the previous row; its empty No, the parent's index text
        // and its position k in colChild let RowRecord find it again.
        grid_.InsertRows(rowCounter_ + 1, 1);
        ++rowCounter_;
        FillRow(rowCounter_, entry.Children[k]);
        grid_.SetCellText(rowCounter_, colNo, QString());
        grid_.SetCellText(rowCounter_, colIndex, loadedText);
        grid_.SetCellText(rowCounter_, colChild, QString::number(k));
        SetShareColumns(rowCounter_, entry.Children[k]);
    }
}

void TDataSentakuGrid::FillRow(int row, const TDataListRec& rec)
{
    // A row counts as named when ENTTEXT is non-empty and is neither free-area text; an unnamed
    // row shows "～" as its period and no year.
    const bool named = !rec.ENTTEXT.empty() && !IsFreeAreaName(rec.ENTTEXT);
    grid_.SetCellValue(row, -1, rec.REC);
    grid_.SetCellText(row, colNo, QString::number(rec.REC));
    grid_.SetCellText(row, colCode, Text(rec.DATACODE));
    grid_.SetCellPicture(row, colCloud, CloudPicture(rec.CLOUD == 1 ? 1 : 0));
    grid_.SetCellText(row, colName, Text(rec.DISPNAME));
    // A distributed child's list row need not carry the year or the period
    // (their columns stay empty): a blank says so, "0 期" or the zero date
    // would name a year and a period the data does not have.
    const bool hasPeriod = rec.KISHU != 0 && rec.KIMATU != 0;
    // For example, NENDO 12 on a named row shows "12 期"; a NENDO of 0, or an unnamed row, shows
    // nothing.
    grid_.SetCellText(row, colNendo, named && rec.NENDO > 0 ? QStringLiteral("%1 期").arg(rec.NENDO) : QString());
    grid_.SetCellText(row, colKikan, !named ? QStringLiteral("～") : hasPeriod ? Text(rec.KIKANTEXT) : QString());
    grid_.SetCellText(row, colFolder, ShownFolder(rec.PASNAME));
    grid_.SetCellText(row, colVersion, Text(rec.VER_TEXT));
    grid_.SetCellPicture(row, colLockPic, pictures_[rec.DATALOCK != 0 ? 1 : 0]);
    grid_.SetCellPicture(row, colSharePic, pictures_[0]);
    grid_.SetCellText(row, colLock, QString::number(rec.DATALOCK));
    grid_.SetCellText(row, colShareTaken, QString::number(GetShareState(rec) == 2 ? 1 : 0));
    grid_.SetCellText(row, colVersionText,
                      QStringLiteral("%1.%2.%3").arg(rec.VER_MAJOR).arg(rec.VER_MINOR1).arg(rec.VER_MINOR2));
    grid_.SetCellText(row, colUpdateLock, QString::number(rec.UPDATE_LOCK));
    grid_.SetCellText(row, colGassan, QString::number(rec.GASSAN));
    grid_.SetCellText(row, colChild, QStringLiteral("0"));
    grid_.SetCellText(row, colStatus, QString::number(rec.DATA_STATUS));
    grid_.SetCellText(row, colCloudFlag, QString::number(rec.CLOUD));
    grid_.SetCellText(row, colReadOnly, QString::number(rec.READ_ONLY));
    // The update check runs before the colours, so SetRowColors reads the refreshed flag when it
    // greys the text.
    CheckDataUpdate(row, true);
    SetRowColors(row);
}

void TDataSentakuGrid::SetShareColumns(int row, const TDataListRec& rec)
{
    const int state = GetShareState(rec);
    // Share states other than 1 and 2 keep the cells FillRow wrote.
    if (state == 1) {
        grid_.SetCellText(row, colShareTaken, QStringLiteral("0"));
        grid_.SetCellPicture(row, colSharePic, pictures_[2]);
    } else if (state == 2) {
        grid_.SetCellText(row, colShareTaken, QStringLiteral("1"));
        grid_.SetCellPicture(row, colSharePic, pictures_[0]);
    }
}

// The row's normal colours: alternating backgrounds, red for damaged data,
// grey text while the data forbids the update it needs.
void TDataSentakuGrid::SetRowColors(int row)
{
    // Status "1" wins over the alternating colours. Otherwise odd rows, such as row 3, take
    // OddRowBackColor and even rows take BackColor.
    if (grid_.CellText(row, colStatus) == QStringLiteral("1"))
        grid_.SetRowBackColor(row, DamagedBack);
    else
        grid_.SetRowBackColor(row, row % 2 == 1 ? grid_.OddRowBackColor : grid_.BackColor);
    grid_.SetRowForeColor(row, CheckDataUpdate(row, false) ? BlockedText : grid_.ForeColor);
}

bool TDataSentakuGrid::CheckDataUpdate(int row, bool run)
{
    const QString version = grid_.CellText(row, colVersionText);
    // A row without version text never counts as update-forbidden.
    if (version.isEmpty())
        return false;
    bool answer = grid_.CellText(row, colUpdateLock) == QStringLiteral("1");
    // With run true and the stored flag set, TDbUpdateCheck recomputes the flag for this version
    // and writes it back; calls with run false only read the cell.
    if (run && answer) {
        // Only the flag: the screen never runs an update itself.
        updateCheck_->CheckUpdate(1, version.toStdString());
        answer = updateCheck_->Pending;
        grid_.SetCellText(row, colUpdateLock, answer ? QStringLiteral("1") : QStringLiteral("0"));
    }
    return answer;
}

bool TDataSentakuGrid::SortBy(int col)
{
    // Nothing is queried again or redrawn when the list refuses the column.
    if (!list_.SortBy(col))
        return false;
    // The cursor stays on the data set it was on.
    const TDataListRec* current = RowRecord(grid_.CurRow());
    // The current data set is remembered by REC and ROWNO, because after the query and refill its
    // grid row may differ.
    const bool hadCurrent = current != nullptr;
    const std::int32_t rec = current ? current->REC : 0;
    const std::int32_t rowNo = current ? current->ROWNO : 0;
    list_.Query();
    Fill(-1);
    // With no current row, the cursor stays where Fill(-1) put it.
    if (!hadCurrent)
        return true;
    for (int row = 0; row < grid_.Rows(); ++row) {
        const TDataListRec* r = RowRecord(row);
        if (r && r->REC == rec && r->ROWNO == rowNo) {
            grid_.MoveCursor(row, colName);
            grid_.MakeRowVisible(row);
            break;
        }
    }
    return true;
}

void TDataSentakuGrid::ShowFocused(int row)
{
    if (row < 0 || row >= grid_.Rows())
        return;
    QColor text;
    // The focused row's text colour is chosen in this order: grey when the update is forbidden,
    // normal text when damaged (the red background stays), otherwise the connection mode's focus
    // colour.
    if (CheckDataUpdate(row, false))
        text = BlockedText;
    else if (grid_.CellText(row, colStatus) == QStringLiteral("1"))
        text = grid_.ForeColor;
    else
        text = ConnectionMode == 0 ? grid_.FocusBorderColor : ServerFocus;
    grid_.SetRowForeColor(row, text);
    // Only the colour marks the row: in a larger font its cells would no
    // longer fit their columns.
    grid_.SetRowFont(row, grid_.font());
}

void TDataSentakuGrid::ShowUnfocused(int row)
{
    if (row < 0 || row >= grid_.Rows())
        return;
    SetRowColors(row);
    grid_.SetRowFont(row, grid_.font());
}

int TDataSentakuGrid::Rows() const
{
    return grid_.Rows();
}

int TDataSentakuGrid::CurrentRow() const
{
    const int row = grid_.CurRow();
    // The grid's NoRow becomes -1, so callers test a single sentinel.
    return row == TPerfectGrid::NoRow ? -1 : row;
}

int TDataSentakuGrid::LoadedIndex(int row) const
{
    if (row < 0 || row >= grid_.Rows())
        return -1;
    bool ok = false;
    const int loaded = grid_.CellText(row, colIndex).toInt(&ok);
    // Text that does not parse, or an index outside the loaded list, gives -1, and RowRecord then
    // finds no entry.
    if (!ok || loaded < 0 || loaded >= static_cast<int>(list_.Entries().size()))
        return -1;
    return loaded;
}

TDataSentakuRec* TDataSentakuGrid::LoadedEntry(int row)
{
    return list_.Entry(LoadedIndex(row));
}

TDataListRec* TDataSentakuGrid::RowRecord(int row)
{
    TDataSentakuRec* entry = LoadedEntry(row);
    if (!entry)
        return nullptr;
    // A grouping value of 2 or less means the row is the entry itself. Above 2, colChild picks the
    // child, and a child number outside the list gives nullptr.
    if (grid_.CellText(row, colGassan).toInt() <= 2)
        return &entry->Data;
    const int child = grid_.CellText(row, colChild).toInt();
    if (child < 0 || child >= static_cast<int>(entry->Children.size()))
        return nullptr;
    return &entry->Children[static_cast<std::size_t>(child)];
}

int TDataSentakuGrid::ParentRow(int row) const
{
    if (grid_.CellText(row, colGassan).toInt() <= 2)
        return row;
    const QString loaded = grid_.CellText(row, colIndex);
    // The parent is the first non-child row with the same index text and child "0"; when none is
    // found, the row is its own parent.
    for (int r = 0; r < grid_.Rows(); ++r)
        if (grid_.CellText(r, colGassan).toInt() <= 2 && grid_.CellText(r, colIndex) == loaded &&
            grid_.CellText(r, colChild) == QStringLiteral("0"))
            return r;
    return row;
}

bool TDataSentakuGrid::IsChildRow(int row) const
{
    return grid_.CellText(row, colGassan).toInt() > 2;
}

int TDataSentakuGrid::ChildIndex(int row) const
{
    return grid_.CellText(row, colChild).toInt();
}

bool TDataSentakuGrid::ShowsName(int row) const
{
    return !grid_.CellText(row, colName).isEmpty();
}

bool TDataSentakuGrid::UpdateForbidden(int row) const
{
    return grid_.CellText(row, colUpdateLock).toInt() != 0;
}

int TDataSentakuGrid::LockHolder(int row) const
{
    return grid_.CellText(row, colLock).toInt();
}

void TDataSentakuGrid::ShowDamaged(int row)
{
    grid_.SetCellText(row, colStatus, QStringLiteral("1"));
    grid_.SetRowBackColor(row, DamagedBack);
}

void TDataSentakuGrid::ShowDamagedChildren(int row)
{
    // Only the background changes; unlike ShowDamaged, the status cell keeps its value.
    grid_.SetRowBackColor(row, DamagedBack);
}

void TDataSentakuGrid::ShowLockHolder(int row, int holder)
{
    grid_.SetCellPicture(row, colLockPic, pictures_[holder != 0 ? 1 : 0]);
    grid_.SetCellText(row, colLock, QString::number(holder));
}

// Turns the row's loaded index into the index Fill takes. While filtered_ reports true, that is
// its position in Shown(), or 0 if absent; otherwise it is the loaded index itself. For example,
// shown {4,9,12} with loaded 9 gives 1.
std::int32_t TDataSentakuGrid::DispIndex(int row) const
{
    const std::int32_t loaded = grid_.CellText(row, colIndex).toInt();
    if (filtered_()) {
        const std::vector<std::int32_t>& shown = list_.Shown();
        const auto at = std::find(shown.begin(), shown.end(), loaded);
        return at == shown.end() ? 0 : static_cast<std::int32_t>(at - shown.begin());
    }
    return loaded;
}

void TDataSentakuGrid::RefillEntry(int row)
{
    // Fill writes at rowCounter_, so pointing it at this row makes the entry rewrite itself in
    // place, with its child rows replaced.
    rowCounter_ = row;
    Fill(DispIndex(row));
}

void TDataSentakuGrid::Reload(const TDataListRec& rec)
{
    // The top row is kept across the query so the view does not jump; it is restored only when it
    // is below NoTopRow and inside the new grid.
    const int topRow = grid_.TopRow();
    list_.Query();
    Fill(-1);
    if (topRow >= 0 && topRow < NoTopRow && topRow < grid_.Rows())
        grid_.SetTopRow(topRow);
    const QString path = ShownFolder(rec.PASNAME);
    for (int r = 0; r < grid_.Rows(); ++r) {
        // The row is matched by the REC stored in column -1 and, when rec has a path, also by the
        // shown folder compared without case.
        if (grid_.CellValue(r, -1).toInt() != rec.REC)
            continue;
        if (!path.isEmpty() && grid_.CellText(r, colFolder).compare(path, Qt::CaseInsensitive) != 0)
            continue;
        grid_.MoveCursor(r, colName);
        grid_.MakeRowVisible(r);
        return;
    }
    // If the data set is no longer found, the cursor falls back to the old top row clamped into
    // the grid. For example, top 50 with 20 rows gives row 19.
    if (grid_.Rows() > 0)
        grid_.MoveCursor(std::clamp(topRow, 0, grid_.Rows() - 1), colName);
}

void TDataSentakuGrid::MoveCursor(int row)
{
    grid_.MoveCursor(row, 0);
}

void TDataSentakuGrid::MoveCursorToName(int row)
{
    grid_.MoveCursor(row, colName);
}
