/*
 * A dialog that lists the data areas under a share drive's folder and lets the operator pick one,
 * copy one into another, add or delete areas and print the list. SetServerSentakuMode prepares
 * each use: it finds the drives that hold the share folder, queries list_ for the chosen drive and
 * fills the grid. Hidden grid columns keep each row's area index, child index and record facts,
 * which the key handlers read back. UpdateFunctionKeys rewrites the key captions after each
 * change. A caption that ends in ':' ("bare") turns its key off, and every handler checks this.
 * copy_ carries a pending copy across F2 presses, and done stores the search and sort for the next
 * use.
 */
#include "dataselect/screens/TServerSentakuBox.h"

#include "controls/dialogs/HtmlHelp.h"
#include "controls/dialogs/TInputDlgBox.h"
#include "controls/widgets/FocusAfterKey.h"
#include "controls/widgets/FunctionKeyCaption.h"
#include "controls/widgets/TPerfectGrid.h"
#include "controls/widgets/TxCheckBox.h"
#include "controls/widgets/TxPlButton.h"
#include "dataselect/DataListRecords.h"
#include "dataselect/ServerAreaInfo.h"
#include "dataselect/flows/DataStepHold.h"
#include "dataselect/screens/DataListColours.h"
#include "dataselect/screens/CloudShareSettingFactory.h"
#include "dataselect/screens/DataListPrinting.h"
#include "dataselect/screens/DataSentakuProgramAdapter.h"
#include "dataselect/screens/DataSentakuScreenAdapter.h"
#include "dataselect/screens/GridIncSearch.h"
#include "dataselect/screens/DataSentakuPictures.h"
#include "dataselect/screens/ServerSentakuFit.h"
#include "dataselect/screens/ServerSentakuScreen.h"
#include "dataselect/screens/TDataListKensakuBox.h"
#include "dataselect/screens/TDataSyosaiInfoBox.h"
#include "dataselect/screens/TShareDriveAssignBox.h"
#include "foundation/companydata/DataInfomation.h"
#include "foundation/data/DataModule.h"
#include "foundation/hooks/EdgeGuard.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/program/AppInfo.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "foundation/stores/SysRegStore.h"
#include "foundation/stores/SystemSettings.h"
#include "platform/NetworkDrive.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <optional>

namespace {

constexpr const char* GridHint =
    "［ENTER］又はﾀﾞﾌﾞﾙｸﾘｯｸ又は［F12］で選択します。|［ENTER］又はﾀﾞﾌﾞﾙｸﾘｯｸ又は［F12］で選択します。\r\n"
    "［共有］欄にｱｲｺﾝが付いているﾃﾞｰﾀは他のｵﾍﾟﾚｰﾀが使用しているため取得できません。\r\n"
    "［F4］で新規にﾃﾞｰﾀ領域を作成できます。\r\n"
    "行を選択すると［ﾃﾞｰﾀ選択］に戻ります。「新しい領域」行への新規ﾃﾞｰﾀ作成や、共有ﾃﾞｰﾀのﾌﾗｯｼｭﾒﾓﾘなどへの保存は［ﾃﾞｰﾀ選択］で行います。";
// The drive hint names the folder a share drive must hold at its top.
constexpr const char* DriveHintHead =
    "ﾘｽﾄからﾃﾞｰﾀを管理しているﾄﾞﾗｲﾌﾞを選択します。|ﾘｽﾄからﾃﾞｰﾀを管理しているﾄﾞﾗｲﾌﾞを選択します。\r\n"
    "ﾏｲｺﾝﾋﾟｭｰﾀに表示されるﾄﾞﾗｲﾌﾞの中からﾄﾞﾗｲﾌﾞ直下に“";
constexpr const char* DriveHintTail = "”ﾌｫﾙﾀﾞのあるﾄﾞﾗｲﾌﾞのみを表示しています。";
constexpr struct {
    const char* Control;
    const char* Hint;
} ButtonHints[] = {
    {"btnMount", "ネットワーク上の共有フォルダをドライブに割り当てます。|"},
    {"btnSearchCancel", "検索状態を解除します。|"},
    {"btnSearch", "［検索条件の設定］画面を開きます。一定条件に該当するﾃﾞｰﾀを抽出表示する場合に使用します。|"},
    {"btnDataInfo", "「ﾃﾞｰﾀの詳細情報」画面を開きます。選択ﾃﾞｰﾀの基本情報を表示します。ﾃﾞｰﾀの表示名を変更できます。|"},
    {"btnListUpdate", "ﾃﾞｰﾀﾘｽﾄを更新します。ﾌﾟﾛｸﾞﾗﾑの機能を使わずに移行したﾃﾞｰﾀを表示できます。|"},
};
constexpr const char* PasteHint =
    "貼り付け先を選択して［F2］を押します。|貼り付け先を選択して［F2］を押します。\r\n"
    "ｺﾋﾟｰ処理を中断する場合は［ESC］を押します。";
constexpr const char* NoDriveHint = "|[共有割当]ボタンよりネットワーク上の共有フォルダをドライブに割り当てて下さい。";
constexpr const char* NoAreaHint = "|［F4］でﾃﾞｰﾀ領域を作成してください。";
constexpr const char* Unreachable =
    "共有サーバーが起動していない、接続が切断されている または 共有サーバー上のデータ領域が削除された可能性があります。";

// The folder a share drive must hold; the fallback name is used when AppInfo gives none.
std::string ShareFolderName()
{
    return AppInfo.Zaimu.ShareDir.empty() ? std::string("ledrixzaimu") : AppInfo.Zaimu.ShareDir;
}

// An area counts as empty when its name is blank or one of the free-area and new-area texts.
bool IsEmptyAreaName(const std::string& name)
{
    return name.empty() || name == FreeAreaText || name == NewAreaText;
}

TxPlButton* TopButton(const char* name, const char* caption, QWidget* parent, int left)
{
    auto* button = new TxPlButton(QString::fromLatin1(name), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->SetButtonStyle(bsFlat);
    button->SetCaptionA({QString::fromUtf8(caption)});
    button->setGeometry(left, 4, 65, 49);
    return button;
}

TxPlButton* KeyButton(const char* name, const char* caption, QWidget* parent, int left)
{
    auto* button = new TxPlButton(QString::fromLatin1(name), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->SetCaptionA({QString::fromUtf8(caption)});
    button->setGeometry(left, 84, 90, 26);
    return button;
}

void SetCaption(TxPlButton* button, const std::string& caption)
{
    SetKeyCaption(button, QString::fromStdString(caption));
}

// Keeps the caption up to and including its first ':', so "F2:コピー" becomes "F2:". A caption with
// no ':' becomes empty, because npos + 1 wraps to 0.
std::string Bare(const char* caption)
{
    const std::string text = caption;
    return text.substr(0, text.find(':') + 1);
}

}  // namespace

TServerSentakuBox::TServerSentakuBox(QWidget* owner) : TBSDI(owner, bsDialog)
{
    setObjectName(QStringLiteral("ServerSentakuBox"));
    setWindowTitle(QStringLiteral("共有データの選択"));
    BuildControls();
    FormCreate();
    SkipOtherScreensCheck = true;
    UseSizeMemory = false;
    KeepOnClose = true;
    HintMemo = HintArea;
    F12Button = F12;
    // The screen adapter is built after the controls exist, since it is handed the form itself.
    screen_ = std::make_unique<TServerSentakuScreen>(*this);
    DataListKensakuBox = new TDataListKensakuBox(this);
    DataListKensakuBox->ListType = 1;
    DataSyosaiInfoBox = new TDataSyosaiInfoBox(this);
    SetUpGrid();

    ESC->OnClick = AtEdge([this] { ESCClick(); });
    F1->OnClick = AtEdge([this] { F1Click(); });
    // F2, F4, F5 and F8 give the focus back to the grid and re-evaluate the keys. ESC, F1 and F12
    // do not.
    F2->OnClick = AtEdge([this] {
        F2Click();
        AfterKey();
    });
    F4->OnClick = AtEdge([this] {
        F4Click();
        AfterKey();
    });
    F5->OnClick = AtEdge([this] {
        F5Click();
        AfterKey();
    });
    F8->OnClick = AtEdge([this] {
        F8Click();
        AfterKey();
    });
    F12->OnClick = AtEdge([this] { F12Click(); });
    btnMount->OnClick = AtEdge([this] { btnMountClick(); });
    btnSearch->OnClick = AtEdge([this] { btnSearchClick(); });
    btnSearchCancel->OnClick = AtEdge([this] { btnSearchCancelClick(); });
    btnDataInfo->OnClick = AtEdge([this] { btnDataInfoClick(); });
    btnListUpdate->OnClick = AtEdge([this] { btnListUpdateClick(); });
    connect(cboxDataListUpdate, &QCheckBox::clicked, this, AtEdge([this] { cboxDataListUpdateClick(); }));
    connect(cmbDrive, &QComboBox::activated, this, AtEdge([this] { cmbDriveChange(); }));
    connect(IncSerchTimer, &QTimer::timeout, this, AtEdge([this] { IncSerchTimerTimer(); }));
    // Any focus change in the application re-evaluates the keys; the destructor removes this
    // connection.
    connect(qApp, &QApplication::focusChanged, this, AtEdge([this] { UpdateFunctionKeys(); }));
    PerfectGrid1->OnCellClick = AtEdge([this](int row, int col) { PerfectGrid1CellClick(row, col); });
    PerfectGrid1->OnCellGotFocus = AtEdge([this](int row, int) { PerfectGrid1CellGotFocus(row); });
    PerfectGrid1->OnCellLostFocus = AtEdge([this](int row, int) { PerfectGrid1CellLostFocus(row); });
    PerfectGrid1->OnKeyDown =
        AtEdge([this](int& key, Qt::KeyboardModifiers shift) { PerfectGrid1KeyDown(key, shift); });
    // A double click selects only when the grid has rows.
    PerfectGrid1->OnDblClick = AtEdge([this] {
        if (PerfectGrid1->Rows() > 0)
            F12Click();
    });
    CreatedOK = true;
}

TServerSentakuBox::~TServerSentakuBox()
{
    // The application-wide focus connection and the grid's focus callbacks are removed, so none of
    // them reaches this form while it is being destroyed.
    disconnect(qApp, nullptr, this, nullptr);
    PerfectGrid1->OnCellGotFocus = nullptr;
    PerfectGrid1->OnCellLostFocus = nullptr;
}

void TServerSentakuBox::BuildControls()
{
    setFixedSize(992, 566);
    pnlClient = new QWidget(this);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    pnlClient->setGeometry(0, 0, 992, 438);
    lblDrive = new QLabel(QStringLiteral("共有ドライブ:"), pnlClient);
    lblDrive->setGeometry(15, 18, 80, 20);
    cmbDrive = new QComboBox(pnlClient);
    cmbDrive->setObjectName(QStringLiteral("cmbDrive"));
    cmbDrive->setGeometry(98, 16, 250, 24);
    cmbDrive->view()->setMinimumWidth(300);
    // 976 - 325 - 8 = 643. The buttons then start at 643, 710, 777 and 844, each 65 wide with a
    // gap of 2.
    int left = 976 - 5 * 65 - 4 * 2;
    btnMount = TopButton("btnMount", "共有割当", pnlClient, 360);
    btnSearchCancel = TopButton("btnSearchCancel", "検索解除", pnlClient, left);
    btnSearch = TopButton("btnSearch", "検索", pnlClient, left += 67);
    btnDataInfo = TopButton("btnDataInfo", "情報", pnlClient, left += 67);
    btnListUpdate = TopButton("btnListUpdate", "更新", pnlClient, left += 67);
    btnSearchCancel->setEnabled(false);
    cboxDataListUpdate = new TxCheckBox(QStringLiteral("データリストを自動更新する"), pnlClient);
    cboxDataListUpdate->setObjectName(QStringLiteral("cboxDataListUpdate"));
    cboxDataListUpdate->setGeometry(440, 18, 220, 20);

    PerfectGrid1 = new TPerfectGrid(pnlClient);
    PerfectGrid1->setObjectName(QStringLiteral("PerfectGrid1"));
    PerfectGrid1->setGeometry(15, 60, 961, 374);

    // The incremental search owns the edit and the timer, and it searches the code column.
    incSearch_ = std::make_unique<TGridIncSearch>(*PerfectGrid1, *pnlClient, *this, colCode);
    txtIncSerch = incSearch_->Edit();
    IncSerchTimer = incSearch_->Timer();

    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setGeometry(0, 438, 992, 128);
    HintArea = new QPlainTextEdit(pnlBottom);
    HintArea->setObjectName(QStringLiteral("HintArea"));
    HintArea->setGeometry(15, 4, 961, 65);
    HintArea->setReadOnly(true);
    HintArea->setFocusPolicy(Qt::NoFocus);
    ESC = KeyButton("ESC", "ESC:ｷｬﾝｾﾙ", pnlBottom, 15);
    const char* captions[] = {"F1:ヘルプ", "F2:", "F3:", "F4:", "F5:", "F6:", "F7:", "F8:印刷"};
    TxPlButton** keys[] = {&F1, &F2, &F3, &F4, &F5, &F6, &F7, &F8};
    // F1 to F8 sit at 111 + 96 × i, so F1 is at 111 and F8 at 783; F12 is at 886.
    for (int i = 0; i < 8; ++i)
        *keys[i] = KeyButton(("F" + std::to_string(i + 1)).c_str(), captions[i], pnlBottom, 111 + 96 * i);
    F12 = KeyButton("F12", "F12:閉じる", pnlBottom, 886);
}

void TServerSentakuBox::SetUpGrid()
{
    struct ColumnRec {
        const char* Title;
        int Width;
        int Align;  // 0 left, 1 right, 2 centre
    };
    // Editions without cloud share show no cloud column.
    const int cloudWidth = EditionFlag != 0 ? 0 : 40;
    // With the cloud column the data name is 280 - 72 = 208 wide. Without it the width is 248, so
    // the visible total stays the same.
    const ColumnRec columns[] = {{"No", 40, 1},
                                 {"コード", 70, 0},
                                 {"ｸﾗｳﾄﾞ", cloudWidth, 2},
                                 {"データ名", 280 - (cloudWidth + 32), 0},
                                 {"会計年度", 80, 2},
                                 {"会計期間", 180, 2},
                                 {"データフォルダ", 200, 0},
                                 {"バージョン", 90, 2},
                                 {"共有", 32, 2},
                                 {"共有値", 0, 0},
                                 {"バージョン", 0, 0},
                                 {"データ更新", 0, 0},
                                 {"", 0, 0},
                                 {"", 0, 0},
                                 {"", 0, 0},
                                 {"データステータス", 0, 0},
                                 {"ｸﾗｳﾄﾞ", 0, 0},
                                 {"参照専用", 0, 0}};
    // There are 18 columns. The last nine are zero wide and hold the values the handlers read
    // back: share value, version, update lock, GASSAN, area index, child index, data status, cloud
    // value and read-only.
    PerfectGrid1->SetCols(18);
    PerfectGrid1->SetColWidth(-1, 0);
    for (int col = 0; col < 18; ++col) {
        PerfectGrid1->SetHeaderText(col, QString::fromUtf8(columns[col].Title));
        PerfectGrid1->SetColWidth(col, columns[col].Width);
        PerfectGrid1->SetColAlignment(col, columns[col].Align);
        PerfectGrid1->SetHeaderAlignment(col, 2);
    }
    // The cloud column and the share column show pictures rather than text.
    PerfectGrid1->SetColPictureType(colCloud, 1);
    PerfectGrid1->SetColPictureType(colSharePic, 1);
    PerfectGrid1->AllowSelCol = false;
    PerfectGrid1->AllowSelRow = false;
    // SetPerfectGridColors sets the shared colours first; the server-list colours below then
    // replace the background, odd-row and focus colours.
    SetPerfectGridColors(PerfectGrid1, 0);
    // The share server's areas look the same to every operator: the rows
    // and the focus take the server list's own colours, not the operator's.
    PerfectGrid1->BackColor = ServerListBack;
    PerfectGrid1->OddRowBackColor = ServerOddRowBack;
    PerfectGrid1->FocusBorderColor = ServerFocusText;
    PerfectGrid1->ApplyColors();
}

void TServerSentakuBox::SetServerSentakuMode(std::uint8_t mode)
{
    // Each use starts with no chosen path or name and no copy in progress.
    mode_ = mode;
    ChosenPath.clear();
    ChosenName.clear();
    copy_ = TAreaCopyState{};
    PerfectGrid1->setToolTip(QString::fromUtf8(GridHint));
    for (const auto& hint : ButtonHints)
        if (auto* control = findChild<QWidget*>(QString::fromLatin1(hint.Control)))
            control->setToolTip(QString::fromUtf8(hint.Hint));
    // The hint names the configured share folder for editions 1 and 2 and the fixed name
    // otherwise. ListShareDrives always searches for ShareFolderName().
    const std::string folder = EditionFlag == 1 || EditionFlag == 2 ? ShareFolderName() : std::string("ledrixzaimu");
    cmbDrive->setToolTip(QString::fromUtf8(DriveHintHead) + QString::fromStdString(folder) +
                         QString::fromUtf8(DriveHintTail));
    // The stored conditions of this operator for the shared list; from the
    // second use on the dialog's own order stands.
    DataListKensakuBox->SelectRecord(savedKensaku_);
    list_.Conditions = savedKensaku_;
    // Conditions that are switched off are cleared, so no leftover filter applies.
    if (list_.Conditions.JYOKENUSE == 0)
        ClearKensakuConditions(list_.Conditions);
    btnSearchCancel->setEnabled(list_.Conditions.JYOKENUSE == 1);
    // Only the first use takes the sort from the stored record. SORTCOL 0 means the folder column,
    // ascending.
    if (!setUpOnce_) {
        list_.SortColumn = savedKensaku_.SORTCOL == 0 ? colFolder : savedKensaku_.SORTCOL;
        list_.Descending = savedKensaku_.SORTCOL != 0 && savedKensaku_.SORTTYPE != 0;
        setUpOnce_ = true;
    }
    ListShareDrives();
    cboxDataListUpdate->setChecked(SystemDef.ShareListAutoUpdate == 1);
    ClearRows();
    // Without a share drive the grid stays empty and only the keys are updated.
    if (list_.DriveLetter().empty()) {
        UpdateFunctionKeys();
        return;
    }
    QueryServerDataList(false);
    FillGrid();
    // The list is rebuilt from the folders when auto update is on, or when the stored list gave no
    // rows.
    if (SystemDef.ShareListAutoUpdate == 1 || PerfectGrid1->Rows() == 0)
        RefreshFromFolders();
    UpdateFunctionKeys();
}

void TServerSentakuBox::ListShareDrives()
{
    cmbDrive->clear();
    letters_.clear();
    const std::string share = ShareFolderName();
    // Each letter A to Z that maps to a remote path holding the share folder is listed, for
    // example "K: (remote path)". Errors while checking count as not found.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string folder = netdrive::RemotePath(letter);
        std::error_code ec;
        if (folder.empty() || !std::filesystem::is_directory(std::filesystem::path(folder) / share, ec))
            continue;
        letters_.emplace_back(1, letter);
        cmbDrive->addItem(QString::fromStdString(std::string(1, letter) + ": (" + folder + ")"));
    }
    // With no drive found, a single message item is paired with an empty letter, so index 0 maps
    // to "". DriveLetter and the list's drive are emptied too.
    if (letters_.empty()) {
        cmbDrive->addItem(QString::fromStdString("[" + share + "]が見つかりません"));
        letters_.emplace_back();
        DriveLetter.clear();
        list_.SetDrive("");
        return;
    }
    // The previous drive stays selected while it is still listed; otherwise the first drive is
    // taken.
    auto at = std::find(letters_.begin(), letters_.end(), DriveLetter);
    if (at == letters_.end())
        at = letters_.begin();
    cmbDrive->setCurrentIndex(static_cast<int>(at - letters_.begin()));
    DriveLetter = *at;
    list_.SetDrive(DriveLetter);
}

void TServerSentakuBox::cmbDriveChange()
{
    const int index = cmbDrive->currentIndex();
    // The list is queried again only when the chosen index is valid and names a different letter.
    // Choosing the message item changes nothing, because its "" equals the empty DriveLetter.
    if (index >= 0 && index < static_cast<int>(letters_.size()) &&
        letters_[static_cast<std::size_t>(index)] != DriveLetter) {
        DriveLetter = letters_[static_cast<std::size_t>(index)];
        list_.SetDrive(DriveLetter);
        QueryServerDataList(false);
        FillGrid();
        if (SystemDef.ShareListAutoUpdate == 1 || PerfectGrid1->Rows() == 0)
            RefreshFromFolders();
    }
    UpdateFunctionKeys();
}

void TServerSentakuBox::QueryServerDataList(bool refresh)
{
    list_.Query(refresh);
}

void TServerSentakuBox::RefreshFromFolders()
{
    // The grid is filled once after a query with refresh and again after a plain query.
    QueryServerDataList(true);
    FillGrid();
    QueryServerDataList(false);
    FillGrid();
}

void TServerSentakuBox::FillRow(int row, const TDataListRec& rec, std::int32_t areaIndex, std::int32_t childIndex)
{
    // An empty area, or books whose facts could not be read: no year and
    // no period to show (not the calendar's day zero).
    const bool empty = rec.ENTTEXT == FreeAreaText || rec.ENTTEXT == NewAreaText || (rec.KISHU == 0 && rec.KIMATU == 0);
    // The visible cells take the record's texts. The value cells below keep its facts, together
    // with the area index and the child index (0 for the area's own row).
    PerfectGrid1->SetCellText(row, colCode, QString::fromStdString(rec.DATACODE));
    PerfectGrid1->SetCellPicture(row, colCloud, CloudPicture(rec.CLOUD == 1 ? 1 : 0));
    PerfectGrid1->SetCellText(row, colName, QString::fromStdString(rec.DISPNAME));
    PerfectGrid1->SetCellText(row, colNendo,
                              empty ? QString() : QString::fromStdString(std::to_string(rec.NENDO) + " 期"));
    PerfectGrid1->SetCellText(row, colKikan, empty ? QStringLiteral("～") : QString::fromStdString(rec.KIKANTEXT));
    PerfectGrid1->SetCellText(row, colFolder, QString::fromStdString(rec.PASNAME));
    PerfectGrid1->SetCellText(row, colVersion, QString::fromStdString(rec.VER_TEXT));
    PerfectGrid1->SetCellValue(row, colUpdateLock, rec.UPDATE_LOCK);
    PerfectGrid1->SetCellValue(row, colGassan, rec.GASSAN);
    PerfectGrid1->SetCellValue(row, colAreaIndex, areaIndex);
    PerfectGrid1->SetCellValue(row, colChildIndex, childIndex);
    PerfectGrid1->SetCellValue(row, colDataStatus, rec.DATA_STATUS);
    PerfectGrid1->SetCellValue(row, colCloudValue, rec.CLOUD);
    PerfectGrid1->SetCellValue(row, colReadOnly, rec.READ_ONLY);
    SetRowColors(row);
    SetShareColumns(row, rec.PASNAME);
}

// Odd and even rows by their background, damaged data in red behind its
// text.
void TServerSentakuBox::SetRowColors(int row)
{
    // Data status 1 gets the damaged background. Other rows alternate, so rows 1, 3 and so on get
    // the odd-row colour.
    if (PerfectGrid1->CellValue(row, colDataStatus).toInt() == 1)
        PerfectGrid1->SetRowBackColor(row, DamagedRowBack);
    else
        PerfectGrid1->SetRowBackColor(row, row % 2 == 1 ? PerfectGrid1->OddRowBackColor : PerfectGrid1->BackColor);
    PerfectGrid1->SetRowForeColor(row, PerfectGrid1->ForeColor);
}

// The focused row shows by its text; a damaged one keeps the normal text
// over its red.
void TServerSentakuBox::ShowFocusedRow(int row)
{
    if (row < 0 || row >= PerfectGrid1->Rows())
        return;
    const bool damaged = PerfectGrid1->CellValue(row, colDataStatus).toInt() == 1;
    // The focused row shows in the server focus colour, unless it is damaged.
    PerfectGrid1->SetRowForeColor(row, damaged ? PerfectGrid1->ForeColor : ServerFocusText);
    PerfectGrid1->SetRowFont(row, PerfectGrid1->font());
}

void TServerSentakuBox::PerfectGrid1CellGotFocus(int row)
{
    ShowFocusedRow(row);
    UpdateFunctionKeys();
}

void TServerSentakuBox::PerfectGrid1CellLostFocus(int row)
{
    if (row < 0 || row >= PerfectGrid1->Rows())
        return;
    // Losing the focus gives the row back its normal colours.
    SetRowColors(row);
    PerfectGrid1->SetRowFont(row, PerfectGrid1->font());
}

void TServerSentakuBox::SetShareColumns(int row, const std::string& folder)
{
    // Share status 2 marks data in use: value 1 and picture 2. Any other status gives 0 and
    // picture 0.
    const bool inUse = list_.ShareStatus(folder) == 2;
    PerfectGrid1->SetCellValue(row, colShareValue, inUse ? 1 : 0);
    PerfectGrid1->SetCellPicture(row, colSharePic, DataListPicture(inUse ? 2 : 0));
}

void TServerSentakuBox::FillGrid()
{
    ClearRows();
    // The titles are indexed by column. Column 2 (cloud) is skipped, so it keeps the header
    // SetUpGrid gave it. The sorted column gets an arrow, for example "データフォルダ▼" when sorting by
    // folder in descending order.
    const char* titles[] = {"No", "コード", "", "データ名", "会計年度", "会計期間", "データフォルダ", "バージョン"};
    for (int col : {0, 1, 3, 4, 5, 6, 7}) {
        QString title = QString::fromUtf8(titles[col]);
        if (col == list_.SortColumn)
            title += list_.Descending ? QStringLiteral("▼") : QStringLiteral("▲");
        PerfectGrid1->SetHeaderText(col, title);
    }
    PerfectGrid1->SetHeaderText(colSharePic, QStringLiteral("共有"));
    int row = 0;
    int number = 0;
    // Each shown area gets one numbered row, followed by its children's rows. The children have no
    // number and child indexes 1, 2 and so on.
    for (const std::int32_t index : list_.Shown()) {
        TDataSentakuRec* area = list_.Area(index);
        if (!area)
            continue;
        PerfectGrid1->InsertRows(row, 1);
        FillRow(row, area->Data, index, 0);
        PerfectGrid1->SetCellText(row, colNo, QString::number(++number));
        ++row;
        // The children's names are numbered before their rows are filled, so the rows show the
        // numbered names.
        TDataSentakuListCtl::NumberChildNames(*area);
        for (std::size_t c = 0; c < area->Children.size(); ++c) {
            PerfectGrid1->InsertRows(row, 1);
            FillRow(row, area->Children[c], index, static_cast<std::int32_t>(c) + 1);
            ++row;
        }
    }
    if (PerfectGrid1->Rows() > 0) {
        // After a refill the cursor goes to the first row's name column.
        PerfectGrid1->MoveCursor(0, colName);
        // The cursor may have stood there before the refill, which painted
        // the row afresh.
        ShowFocusedRow(PerfectGrid1->CurRow());
    }
}

TDataSentakuRec* TServerSentakuBox::RowArea(int row)
{
    if (row < 0 || row >= PerfectGrid1->Rows())
        return nullptr;
    // The area is found through the index in the row's hidden column, so a child row yields its
    // parent area.
    return list_.Area(PerfectGrid1->CellValue(row, colAreaIndex).toInt());
}

TDataListRec* TServerSentakuBox::RowRecord(int row)
{
    TDataSentakuRec* area = RowArea(row);
    if (!area)
        return nullptr;
    // Child 0 means the area's own record, and child n means Children[n - 1]. An index beyond the
    // children gives null.
    const int child = PerfectGrid1->CellValue(row, colChildIndex).toInt();
    if (child <= 0)
        return &area->Data;
    if (child > static_cast<int>(area->Children.size()))
        return nullptr;
    return &area->Children[static_cast<std::size_t>(child - 1)];
}

bool TServerSentakuBox::IsChildRow(int row) const
{
    return row >= 0 && row < PerfectGrid1->Rows() && PerfectGrid1->CellValue(row, colChildIndex).toInt() > 0;
}

void TServerSentakuBox::MoveToFolder(const std::string& folder)
{
    const QString wanted = QString::fromStdString(folder);
    for (int row = 0; row < PerfectGrid1->Rows(); ++row) {
        // Folders are compared without regard to case, and the first match takes the cursor. With
        // no match the cursor stays where it is.
        if (PerfectGrid1->CellText(row, colFolder).compare(wanted, Qt::CaseInsensitive) == 0) {
            PerfectGrid1->MoveCursor(row, colName);
            PerfectGrid1->MakeRowVisible(row);
            return;
        }
    }
}

void TServerSentakuBox::ClearRows()
{
    if (PerfectGrid1->Rows() > 0)
        PerfectGrid1->DeleteRows(0, PerfectGrid1->Rows());
}

bool TServerSentakuBox::IsBare(const TxPlButton* button) const
{
    // A key whose caption ends in ':' offers nothing. Each handler and the key filter test this.
    return button->CaptionA().Caption.endsWith(QLatin1Char(':'));
}

void TServerSentakuBox::UpdateFunctionKeys()
{
    // The captions that are offered at most. The checks below strip them to their bare form.
    std::string captions[] = {"ESC:ｷｬﾝｾﾙ",   "F1:ヘルプ", "F2:コピー", "F3:",     "F4:領域追加",
                              "F5:ﾃﾞｰﾀ削除", "F6:",       "F7:",       "F8:印刷", "F12:選択"};
    enum { kEsc, kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF12 };
    bool anyMode = false;
    bool childRow = false;
    // The grid stays the form's active control while one of the form's
    // buttons has the focus: a click on a key acts on the grid's current
    // row and must not take away what the keys offer.
    const QWidget* focus = focusWidget();
    if (focus == PerfectGrid1 || qobject_cast<const TxPlButton*>(focus)) {
        QString hint = QString::fromUtf8(GridHint);
        // A missing drive or an empty area list replaces the grid hint with the matching
        // instruction.
        if (list_.DriveLetter().empty())
            hint = QString::fromUtf8(NoDriveHint);
        else if (list_.Areas().empty())
            hint = QString::fromUtf8(NoAreaHint);
        const int row = PerfectGrid1->CurRow();
        const TDataListRec* rec = RowRecord(row);
        if (rec) {
            anyMode = true;
            // During a copy, F2 pastes instead of copying.
            if (copy_.Pending) {
                captions[kF2] = "F2:貼り付け";
                hint = QString::fromUtf8(PasteHint);
            }
            childRow = IsChildRow(row);
            // Child rows cannot be copied, deleted or selected.
            if (childRow) {
                captions[kF2] = Bare(captions[kF2].c_str());
                captions[kF5] = Bare(captions[kF5].c_str());
                captions[kF12] = Bare(captions[kF12].c_str());
            }
            // An empty area cannot be copied, but it can still take a paste.
            if (IsEmptyAreaName(rec->ENTTEXT) && !copy_.Pending)
                captions[kF2] = Bare(captions[kF2].c_str());
            // Data in use cannot be deleted or pasted into.
            if (PerfectGrid1->CellValue(row, colShareValue).toInt() == 1) {
                captions[kF5] = Bare(captions[kF5].c_str());
                if (copy_.Pending)
                    captions[kF2] = Bare(captions[kF2].c_str());
            }
            // Data with a nonzero status cannot be selected or used as a copy source.
            if (rec->DATA_STATUS != 0) {
                captions[kF12] = Bare(captions[kF12].c_str());
                if (!copy_.Pending)
                    captions[kF2] = Bare(captions[kF2].c_str());
            }
        }
        PerfectGrid1->setToolTip(hint);
        ShowControlHint(PerfectGrid1, HintArea);
    }
    // While a cloud step has disabled the panels, F8, F12 and F2 to F7 all go bare.
    if (!PerfectGrid1->isEnabled() || !pnlBottom->isEnabled()) {
        anyMode = false;
        captions[kF8] = Bare(captions[kF8].c_str());
        captions[kF12] = Bare(captions[kF12].c_str());
    }
    // Without a record under the cursor, F2 to F7 are bare.
    if (!anyMode)
        for (int k = kF2; k <= kF7; ++k)
            captions[k] = Bare(captions[k].c_str());
    // Adding an area is offered whenever a drive is chosen, even with no rows and even while the
    // panels are disabled.
    if (!list_.DriveLetter().empty())
        captions[kF4] = "F4:領域追加";
    TxPlButton* buttons[] = {ESC, F1, F2, F3, F4, F5, F6, F7, F8, F12};
    for (int k = 0; k < 10; ++k)
        SetCaption(buttons[k], captions[k]);
    // On a child row F12 is also disabled, not only left without a caption.
    F12->setEnabled(!childRow);
}

// A new ops object is built for each action. It works on list_, screen_ and copy_, so a copy's
// state outlives it. The cloud share setting is created at its first use and kept in cloudShare_.
TServerAreaOps TServerSentakuBox::Ops()
{
    TAreaCloudShare cloud;
    cloud.Usable = TDM::IsCloudShareMode(false);
    cloud.Access.Data = [this]() -> ICloudShareData* {
        if (!cloudShare_)
            cloudShare_ = CreateCloudShareSetting(this);
        return cloudShare_.get();
    };
    // Cloud steps turn both panels on and off, and the keys are re-evaluated each time.
    cloud.Access.SetPanelsEnabled = [this](bool on) {
        pnlClient->setEnabled(on);
        pnlBottom->setEnabled(on);
        UpdateFunctionKeys();
    };
    cloud.Company = &companyData_;
    cloud.Host = SystemDef.HOSTNAME;
    return TServerAreaOps(list_, *screen_, copy_, ProgramDataSentakuFacts(), std::move(cloud));
}

void TServerSentakuBox::AfterKey()
{
    PerfectGrid1->setFocus();
    UpdateFunctionKeys();
}

bool TServerSentakuBox::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        QWidget* focus = QApplication::focusWidget();
        const bool focusHere = focus && focus->window() == this;
        // Only a release that reaches the focused widget of this window (or the form when nothing
        // here has the focus) is handled, without auto-repeat or modifiers, so each key acts once.
        if (watched == (focusHere ? static_cast<QObject*>(focus) : this) && !keyEvent->isAutoRepeat() &&
            keyEvent->modifiers() == Qt::NoModifier) {
            TxPlButton* const keys[] = {F1, F2, F3, F4, F5, F6, F7, F8};
            const int key = keyEvent->key();
            if (key == Qt::Key_Escape) {
                RunAtEdge([this] { ESCClick(); });
                return true;
            }
            if (key >= Qt::Key_F1 && key <= Qt::Key_F8) {
                TxPlButton* button = keys[key - Qt::Key_F1];
                // F1 to F8 run only when not bare, but the key is consumed either way. F12 leaves
                // the bare check to F12Click.
                if (button->OnClick && !IsBare(button))
                    button->OnClick(button);
                TakeBackFocusAfterKey(this);
                return true;
            }
            if (key == Qt::Key_F12) {
                RunAtEdge([this] { F12Click(); });
                TakeBackFocusAfterKey(this);
                return true;
            }
        }
    }
    return TBSDI::eventFilter(watched, event);
}

void TServerSentakuBox::showEvent(QShowEvent* event)
{
    TBSDI::showEvent(event);
    // The fit runs once, then the grid takes the focus and the keys are updated.
    RunAtEdge([this] {
        // Once, after the first show's zoom to the operator's font.
        if (!fittedToScreen_) {
            fittedToScreen_ = true;
            const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
            if (shownOn)
                FitServerSentakuForm(*this, shownOn->availableGeometry());
        }
        PerfectGrid1->setFocus();
        UpdateFunctionKeys();
    });
}

void TServerSentakuBox::done(int result)
{
    RunAtEdge([this] {
        // Closing cancels a copy in progress, then stores the conditions and sort. The search
        // dialog's stored sort fields are updated only when OPCODE is nonzero.
        if (copy_.Pending || !copy_.SourceFolder.empty())
            Ops().CancelCopy();
        savedKensaku_ = list_.Conditions;
        savedKensaku_.SORTCOL = list_.SortColumn;
        savedKensaku_.SORTTYPE = list_.Descending ? 1 : 0;
        if (savedKensaku_.OPCODE != 0)
            DataListKensakuBox->UpdateRecordSortField(savedKensaku_);
    });
    TBSDI::done(result);
}

// Keys.

void TServerSentakuBox::ESCClick()
{
    if (!pnlBottom->isEnabled() || IsBare(ESC))
        return;
    // During a copy, ESC only cancels the copy; a second ESC closes with 2.
    if (copy_.Pending) {
        Ops().CancelCopy();
        UpdateFunctionKeys();
        return;
    }
    done(2);
}

void TServerSentakuBox::F1Click()
{
    OpenHtmlHelp("kyoyudata.html");
}

void TServerSentakuBox::F2Click()
{
    const int row = PerfectGrid1->CurRow();
    if (IsBare(F2) || !RowRecord(row))
        return;
    // A child row gives its parent's area index, but copying and pasting are bare on child rows.
    const std::int32_t index = PerfectGrid1->CellValue(row, colAreaIndex).toInt();
    TServerAreaOps ops = Ops();
    if (!copy_.Pending) {
        ops.CopyStep(index);
        return;
    }
    const TPasteResult result = ops.PasteStep(index);
    // After a paste that worked or failed, the grid is refilled and the cursor goes to the target
    // area. Its folder is read before the refill.
    if (result == TPasteResult::Pasted || result == TPasteResult::Failed) {
        const std::string folder = list_.Area(index) ? list_.Area(index)->Data.PASNAME : std::string();
        FillGrid();
        MoveToFolder(folder);
    }
}

void TServerSentakuBox::F4Click()
{
    if (IsBare(F4) || list_.DriveLetter().empty())
        return;
    TServerAreaOps ops = Ops();
    // At the area limit, AddDataArea is called with an empty name and no input dialog; its result
    // is not used.
    if (list_.Areas().size() >= static_cast<std::size_t>(TServerAreaOps::MaxAreas)) {
        std::string none;
        ops.AddDataArea("", none);
        return;
    }
    // The input dialog is created on first use and reused afterwards.
    if (!InputDlg)
        InputDlg = new TInputDlgBox(this);
    InputDlg->InputKind = 0;
    InputDlg->DlgCaption = "データの領域追加";
    InputDlg->Prompt = "新しく作成するフォルダ名を入力して下さい。";
    InputDlg->PromptColor = QApplication::palette().color(QPalette::WindowText);
    InputDlg->Value = ops.NewAreaName();
    InputDlg->MaxInputLength = 10;
    InputDlg->InputImeMode = imDisable;
    InputDlg->Required = false;
    InputDlg->CharFilter = 40;
    InputDlg->InputHint =
        "ﾌｫﾙﾀﾞ名を指定して［OK］するとﾃﾞｰﾀ領域が追加されます。|"
        "ﾌｫﾙﾀﾞ名を指定して［OK］するとﾃﾞｰﾀ領域が追加されます。";
    InputDlg->SetupInputDlg(true);
    if (InputDlg->exec() != 1)
        return;
    std::string folder;
    // Only a successful add refreshes the grid and moves the cursor to the new folder.
    if (ops.AddDataArea(InputDlg->Value, folder) != TAddAreaResult::Added)
        return;
    QueryServerDataList(false);
    FillGrid();
    MoveToFolder(folder);
}

void TServerSentakuBox::F5Click()
{
    const int row = PerfectGrid1->CurRow();
    // Only an area's own row can be deleted, and the whole area is deleted by its index.
    if (IsBare(F5) || !RowRecord(row) || IsChildRow(row))
        return;
    Ops().DeleteData(PerfectGrid1->CellValue(row, colAreaIndex).toInt(), true);
    FillGrid();
}

void TServerSentakuBox::F8Click()
{
    if (IsBare(F8))
        return;
    if (PerfectGrid1->Rows() == 0) {
        ShowUserMessage("共有データリストが表示されていません。", TMsgDlgType::mtInformation);
        return;
    }
    PrintDataListWithDialog(this, QStringLiteral("共有データリストの印刷"),
                            QStringLiteral("共有データリストを印刷します。"), 1, list_.Areas(), list_.Shown());
}

void TServerSentakuBox::F12Click()
{
    // The result is reset first, so any refusal below leaves 0.
    setResult(0);
    const int row = PerfectGrid1->CurRow();
    TDataSentakuRec* area = RowArea(row);
    if (IsBare(F12) || !area || IsChildRow(row))
        return;
    const TDataListRec& rec = area->Data;
    ChosenPath = rec.PASNAME;
    ChosenName = rec.ENTTEXT;
    // An empty area that is in use may be receiving new data, so it cannot be chosen.
    if (list_.ShareStatus(rec.PASNAME) == 2 && (rec.ENTTEXT == FreeAreaText || rec.ENTTEXT == NewAreaText)) {
        ShowUserMessage("この領域は、現在データが作成されている可能性があるため選択できません。",
                        TMsgDlgType::mtInformation);
        return;
    }
    std::error_code ec;
    // The area's folder must be reachable through the drive before the dialog closes.
    if (!std::filesystem::is_directory(netdrive::ResolvePath(rec.PASNAME), ec)) {
        ShowUserMessage(std::string(Unreachable) +
                            "\r共有サーバーが起動している場合は [更新]ボタンを押しデータリストの再作成を行って下さい。",
                        TMsgDlgType::mtInformation);
        return;
    }
    // For GASSAN 1 or 2, the first child with data status 1 stops the choice with a notice naming
    // that child's folder.
    if (rec.GASSAN == 1 || rec.GASSAN == 2) {
        for (const TDataListRec& child : area->Children) {
            if (child.DATA_STATUS != 1)
                continue;
            TDataSentakuNotice notice;
            notice.Caption = "選択データの状態";
            notice.LabelText =
                "共有サーバー上のデータが破損しているため、共有データの取得を中止します。\r"
                "データのバックアップを行っている場合は、適正な方法で破損前の状態へ戻して下さい。";
            notice.Lines = {
                "【データフォルダ】", "　" + child.PASNAME, "", "【オペレータ】", "", "【オペレータ名】", ""};
            screen_->ShowNotice(notice);
            return;
        }
    }
    done(1);
}

// Buttons.

void TServerSentakuBox::btnDataInfoClick()
{
    const int row = PerfectGrid1->CurRow();
    TDataListRec* rec = RowRecord(row);
    if (!rec)
        return;
    TDataSyosaiInfoBox& box = *DataSyosaiInfoBox;
    // The box is opened in shared mode with the name locked, so DisplayName is not read back here.
    box.ServerMode = 1;
    box.Row = *rec;
    box.DataPath = rec->PASNAME;
    box.UpdateLock = rec->UPDATE_LOCK;
    box.ReadOnly = rec->READ_ONLY;
    box.DisplayName = rec->ENTTEXT;
    box.NameEditable = 0;
    box.SetDataSyosaiMode(1);
    const int result = box.exec();
    // A state another program holds the data in is no stuck state: the
    // state is written only under the data's lock, and data another
    // program holds stays as it is, with the box naming its holder.
    const auto holdData = [rec] {
        return HoldStepData([](const TDataSentakuNotice& notice) { ShowDataSentakuNotice(notice); },
                            ProgramDataSentakuFacts(), {rec->PASNAME});
    };
    if (result == 1 && box.StatusClear == 1) {
        // The clear runs only while the hold is kept. It unlocks the record, writes status 1,
        // resets the share columns and saves the area.
        if (const std::optional<TDataStepHold> hold = holdData(); hold) {
            rec->DATALOCK = 0;
            TDataInfomation info;
            info.ConnectionMode = ConnectionMode;
            info.SetDataStatus(rec->PASNAME, 1);
            PerfectGrid1->SetCellValue(row, colShareValue, 0);
            PerfectGrid1->SetCellPicture(row, colSharePic, DataListPicture(0));
            list_.SaveArea(*rec);
        }
    }
    // After a rebuild the status is written under a hold, the record's status is set to 0 and the
    // list is rebuilt from the folders.
    if (const std::optional<TDataStepHold> hold = box.Rebuilt == 1 ? holdData() : std::nullopt; hold) {
        TDataInfomation info;
        info.ConnectionMode = ConnectionMode;
        info.SetDataStatus(rec->PASNAME, 1);
        rec->DATA_STATUS = 0;
        list_.SaveArea(*rec);
        RefreshFromFolders();
    }
    AfterKey();
}

void TServerSentakuBox::btnListUpdateClick()
{
    if (list_.DriveLetter().empty())
        return;
    const bool searching = list_.Conditions.JYOKENUSE == 1;
    const std::string question = std::string("データリストの更新を行います。") +
                                 (searching ? "検索実行中のため検索は解除されます。" : "") + "\rよろしいですか？";
    if (ShowUserMessage(question, TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) != mrYes)
        return;
    {
        // The progress display lasts for this block, so it closes before the focus goes back to
        // the grid.
        const auto progress = screen_->OpenProgress("更新中", "データリストの更新中…", true);
        // An active search is cancelled before the refresh, as the question told the operator.
        if (searching)
            btnSearchCancelClick();
        RefreshFromFolders();
    }
    AfterKey();
}

void TServerSentakuBox::btnMountClick()
{
    // The dialog maps the drive itself and refuses what it cannot map.
    TShareDriveAssignBox box(this);
    if (box.exec() == QDialog::Accepted) {
        // After a new mapping the drives are listed again; the list is refreshed only when a drive
        // is chosen.
        ListShareDrives();
        if (!list_.DriveLetter().empty())
            RefreshFromFolders();
    }
    // The form is brought back to the front after the mapping dialog.
    raise();
    UpdateFunctionKeys();
}

void TServerSentakuBox::btnSearchClick()
{
    DataListKensakuBox->ListType = 1;
    // The search opens with the stored conditions. Cancelling it leaves the list and the stored
    // conditions as they were.
    DataListKensakuBox->Record = savedKensaku_;
    DataListKensakuBox->SetDataListKensakuMode(1);
    if (DataListKensakuBox->exec() != 1) {
        AfterKey();
        return;
    }
    // Accepted conditions are stored both here and in the search dialog's store, then applied to
    // the list.
    savedKensaku_ = DataListKensakuBox->Record;
    DataListKensakuBox->UpdateRecord(savedKensaku_);
    list_.Conditions = savedKensaku_;
    list_.Filter();
    FillGrid();
    btnSearchCancel->setEnabled(true);
    AfterKey();
}

void TServerSentakuBox::btnSearchCancelClick()
{
    ClearKensakuConditions(list_.Conditions);
    list_.Filter();
    FillGrid();
    btnSearchCancel->setEnabled(false);
    UpdateFunctionKeys();
}

// The choice is the operator's: kept in his settings at once, whichever
// screen opened this dialog.
void TServerSentakuBox::cboxDataListUpdateClick()
{
    SystemDef.ShareListAutoUpdate = cboxDataListUpdate->isChecked() ? 1 : 0;
    PutSysRegOp(ShareListAutoUpdateKey, "整数", SystemDef.ShareListAutoUpdate);
}

// Grid.

void TServerSentakuBox::PerfectGrid1CellClick(int row, int col)
{
    // Only clicks with a negative row, while the grid has a current row, sort the list. The
    // sortable columns are the code and the name through version columns.
    if (row >= 0 || PerfectGrid1->CurRow() < 0)
        return;
    if (col != colCode && (col < colName || col > colVersion))
        return;
    // Clicking the sorted column again reverses its order; a new column starts ascending.
    if (col == list_.SortColumn) {
        list_.Descending = !list_.Descending;
    } else {
        list_.SortColumn = col;
        list_.Descending = false;
    }
    QueryServerDataList(false);
    FillGrid();
    UpdateFunctionKeys();
}

void TServerSentakuBox::PerfectGrid1KeyDown(int& key, Qt::KeyboardModifiers shift)
{
    if (PerfectGrid1->Rows() == 0)
        return;
    // Enter selects the row and is zeroed, so the grid does not act on it as well.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        F12Click();
        return;
    }
    // Every other key goes to the incremental search, which the timer then runs.
    incSearch_->KeyDown(key, shift);
}

void TServerSentakuBox::IncSerchTimerTimer()
{
    incSearch_->Search();
}

// For the data-selection screen.

bool TServerSentakuBox::WriteDataListInfo(const TDataListRec& row)
{
    // Both writes go through the area information of the store behind list_, for the drive chosen
    // here.
    return TServerAreaInfo(list_.Store()).WriteDataListInfo(row);
}

bool TServerSentakuBox::WriteServerShareStatus(const std::string& folder, std::uint8_t kind)
{
    return TServerAreaInfo(list_.Store()).WriteServerShareStatus(folder, kind);
}
