#include "dataselect/screens/TDataSentakuBox.h"

#include "dataselect/flows/CloudShareButton.h"
#include "dataselect/screens/CloudShareSettingFactory.h"

#include "controlrules/MessageBox2Info.h"
#include "controls/dialogs/HtmlHelp.h"
#include "controls/dialogs/TMessageBox2.h"
#include "controls/widgets/FocusAfterKey.h"
#include "controls/widgets/TPerfectGrid.h"
#include "controls/widgets/TxCheckBox.h"
#include "controls/widgets/TxPlButton.h"
#include "dataselect/DataKeepingScope.h"
#include "dataselect/DataListFilter.h"
#include "dataselect/flows/DataDetailsSave.h"
#include "dataselect/flows/DataFolderCheck.h"
#include "dataselect/flows/DataListRefresh.h"
#include "dataselect/flows/DataLockToggle.h"
#include "dataselect/flows/DataPlaceChoice.h"
#include "dataselect/flows/DataRowChoice.h"
#include "dataselect/flows/DataSetBackupSteps.h"
#include "dataselect/flows/DataSentakuKeys.h"
#include "dataselect/flows/ShareDataTransfer.h"
#include "dataselect/flows/ShareUnassign.h"
#include "dataselect/screens/DataListPrinting.h"
#include "dataselect/screens/DataSentakuFit.h"
#include "dataselect/screens/GridIncSearch.h"
#include "dataselect/screens/DataSentakuHints.h"
#include "dataselect/screens/DataSentakuMaintenance.h"
#include "dataselect/screens/DataSentakuProgramAdapter.h"
#include "dataselect/screens/DataSentakuProgress.h"
#include "dataselect/screens/DataSentakuScreenAdapter.h"
#include "dataselect/screens/TDataListKensakuBox.h"
#include "dataselect/screens/TDataPlaceBox.h"
#include "dataselect/screens/TDataSyosaiInfoBox.h"
#include "dataselect/screens/TServerSentakuBox.h"
#include "foundation/companydata/DataStepJournal.h"
#include "foundation/data/DataModule.h"
#include "foundation/hooks/EdgeGuard.h"
#include "foundation/hooks/HostHooks.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/program/InstallationNames.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "foundation/stores/SystemSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace {

constexpr const char* RangeMessage = "処理タイプに範囲外の値が設定されました。";
constexpr const char* OtherScreensMessage =
    "メニュー以外の処理が開いています。\r全ての処理を閉じてから処理を実行してください。";
constexpr const char* DeletedMessage = "前回、選択したデータは削除されています。\r";
constexpr const char* HelpPage = "file01.html";
constexpr const char* NotResponding = "データリストが応答状態ではないので処理は行えません。";
constexpr const char* RefreshQuestion = "データリストの更新を行います。\rよろしいですか？";
constexpr const char* RefreshingLabel = "データリストの更新中…";
constexpr const char* NothingShown = "データリストが絞り込みにより表示されていません。\r";

// Whether a line names the parameter (the text before its "=", ASCII
// letters without regard to case); the value may be empty.
bool HasParam(const TProcessParams& params, std::string_view name)
{
    for (const std::string& line : params) {
        const std::string_view key = std::string_view(line).substr(0, line.find('='));
        if (key.size() != name.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < key.size() && same; ++i)
            same =
                std::tolower(static_cast<unsigned char>(key[i])) == std::tolower(static_cast<unsigned char>(name[i]));
        if (same)
            return true;
    }
    return false;
}

std::string WithoutTrailingSeparator(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

TxPlButton* PictureButton(const char* name, const char* caption, QWidget* parent, int left, int top)
{
    auto* button = new TxPlButton(QString::fromLatin1(name), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->SetButtonStyle(bsFlat);
    button->SetCaptionA({QString::fromUtf8(caption)});
    button->setGeometry(left, top, 65, 49);
    return button;
}

TxPlButton* KeyButton(const char* name, QWidget* parent, int left, int top)
{
    auto* button = new TxPlButton(QString::fromLatin1(name), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, top, 90, 26);
    return button;
}

}  // namespace

TDataSentakuBox::TDataSentakuBox(QWidget* parent) : TBSDI(parent, bsDialog)
{
    setObjectName(QStringLiteral("DataSentakuBox"));
    setWindowTitle(QStringLiteral("データ選択"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    BuildControls();
    // CreatedOK stays false when the set-up fails: Execute and the first
    // show report it.
    RunAtEdge([this] { FormCreate(); });
}

TDataSentakuBox::~TDataSentakuBox()
{
    // The controls go after the list and its grid rows: neither a focus
    // change nor a cell event while they are destroyed may reach the
    // handlers any more, and no event may reach the form's application-wide
    // filter while its members go.
    qApp->removeEventFilter(this);
    disconnect(qApp, nullptr, this, nullptr);
    PerfectGrid1->OnCellGotFocus = nullptr;
    PerfectGrid1->OnCellLostFocus = nullptr;
}

void TDataSentakuBox::BuildControls()
{
    resize(992, 564);
    setFixedSize(992, 564);

    pnlTop = new QWidget(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setGeometry(0, 0, 992, 436);

    pnlDataMan = new QWidget(pnlTop);
    pnlDataMan->setObjectName(QStringLiteral("pnlDataMan"));
    pnlDataMan->setGeometry(15, 8, 420, 28);
    lblDataMan = new QLabel(QStringLiteral("データの場所:"), pnlDataMan);
    lblDataMan->setGeometry(0, 5, 80, 18);
    cmbDataMan = new QComboBox(pnlDataMan);
    cmbDataMan->setObjectName(QStringLiteral("cmbDataMan"));
    cmbDataMan->setGeometry(82, 2, 260, 24);
    cmbDataMan->setMaxVisibleItems(10);
    cmbDataMan->setAttribute(Qt::WA_InputMethodEnabled, false);
    btnDataMan = new TxPlButton(QStringLiteral("btnDataMan"), pnlDataMan);
    btnDataMan->setObjectName(QStringLiteral("btnDataMan"));
    btnDataMan->SetCaptionA({QStringLiteral("設定")});
    btnDataMan->setGeometry(348, 1, 65, 26);

    cboxKyoyuDataAuto = new TxCheckBox(QStringLiteral("共有データの取得と保管を自動化する"), pnlTop);
    cboxKyoyuDataAuto->setObjectName(QStringLiteral("cboxKyoyuDataAuto"));
    cboxKyoyuDataAuto->setGeometry(15, 40, 300, 20);

    // The picture buttons, right-aligned along the top.
    int left = 976 - 7 * 65 - 6 * 2;
    btnCloudShare = PictureButton("btnCloudShare", "ｸﾗｳﾄﾞ", pnlTop, left, 8);
    btnKyoyuDataUp = PictureButton("btnKyoyuDataUp", "共有保管", pnlTop, left += 67, 8);
    btnKyoyuDataDown = PictureButton("btnKyoyuDataDown", "共有取得", pnlTop, left += 67, 8);
    btnSearchCancel = PictureButton("btnSearchCancel", "検索解除", pnlTop, left += 67, 8);
    btnSearch = PictureButton("btnSearch", "検索", pnlTop, left += 67, 8);
    btnDataInfo = PictureButton("btnDataInfo", "情報", pnlTop, left += 67, 8);
    btnListUpdate = PictureButton("btnListUpdate", "更新", pnlTop, left += 67, 8);
    btnKyoyuDataUp->setEnabled(false);
    btnKyoyuDataDown->setEnabled(false);
    btnSearchCancel->setEnabled(false);

    PerfectGrid1 = new TPerfectGrid(pnlTop);
    PerfectGrid1->setObjectName(QStringLiteral("PerfectGrid1"));
    PerfectGrid1->setGeometry(15, 64, 961, 368);

    incSearch_ = std::make_unique<TGridIncSearch>(*PerfectGrid1, *pnlTop, *this, colCode);
    txtIncSerch = incSearch_->Edit();
    IncSerchTimer = incSearch_->Timer();

    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setGeometry(0, 436, 992, 128);
    HintArea = new QPlainTextEdit(pnlBottom);
    HintArea->setObjectName(QStringLiteral("HintArea"));
    HintArea->setGeometry(15, 4, 961, 65);
    HintArea->setReadOnly(true);
    HintArea->setFocusPolicy(Qt::NoFocus);

    const int keysTop = 84;
    ESC = KeyButton("ESC", pnlBottom, 15, keysTop);
    TxPlButton** keys[] = {&F1, &F2, &F3, &F4, &F5, &F6, &F7, &F8};
    for (int i = 0; i < 8; ++i)
        *keys[i] = KeyButton(("F" + std::to_string(i + 1)).c_str(), pnlBottom, 111 + 96 * i, keysTop);
    F12 = KeyButton("F12", pnlBottom, 886, keysTop);
}

void TDataSentakuBox::FormCreate()
{
    TBSDI::FormCreate();
    CallMenuHook = false;
    SkipOtherScreensCheck = false;
    UseSizeMemory = false;
    ActivateHookValue = 0;
    HintMemo = HintArea;

    request_.SyoriType = TSyoriType::Choose;
    cursorPlacedForCall_ = false;

    DataListKensakuBox = new TDataListKensakuBox(this);
    DataListKensakuBox->ListType = 0;
    list_ = std::make_unique<TDataSentakuList>(ProgramConnectionMode());
    list_->PlaceNo = SystemDef.DataPlaceNo;
    list_->PlacePath = SystemDef.SYSDIR;
    grid_ = std::make_unique<TDataSentakuGrid>(*PerfectGrid1, *list_, [this] {
        return request_.SyoriType == TSyoriType::ChooseOnly || btnSearchCancel->isEnabled();
    });
    screen_ = std::make_unique<TDataSentakuScreenAdapter>(*this);
    program_ = std::make_unique<TDataSentakuProgramAdapter>();
    context_ = std::make_unique<TDataSentakuContext>(request_, chosen_, *list_, *grid_, *screen_, *program_);
    context_->Cloud.Data = [this]() -> ICloudShareData* {
        if (!cloudSetting_)
            cloudSetting_ = CreateCloudShareSetting(this);
        return cloudSetting_.get();
    };
    context_->Cloud.SetPanelsEnabled = [this](bool on) {
        pnlTop->setEnabled(on);
        PerfectGrid1->setEnabled(on);
        pnlBottom->setEnabled(on);
        UpdateFunctionKeys();
    };
    places_ = std::make_unique<TDataPlaceChoice>(*list_, SystemDef.SYSDIR, DM->IBDatabaseDEF);
    maintenance_ = std::make_unique<TDataSentakuMaintenance>(this, *context_);
    DataPlaceBox = new TDataPlaceBox(this);
    ServerSentakuBox = new TServerSentakuBox(this);
    DataSyosaiInfoBox = new TDataSyosaiInfoBox(this);

    setWindowTitle(ProgramConnectionMode() == db::ConnectionMode::ClientServer
                       ? QStringLiteral("データ選択（サーバー）")
                       : QStringLiteral("データ選択"));
    SetUpGrid();

    // The buttons' own click handling: none of them closes the form by a
    // modal result of its own; F12 closes only when the choice passes.
    ESC->OnClick = AtEdge([this] { ESCClick(); });
    F1->OnClick = AtEdge([this] { F1Click(); });
    for (TxPlButton* key : {F2, F3, F5, F6, F7})
        key->OnClick = AtEdge([this, key] { MaintenanceKeyClick(key); });
    F8->OnClick = AtEdge([this] { PrintDataList(); });
    F12->OnClick = AtEdge([this] { F12Click(); });
    btnSearch->OnClick = AtEdge([this] { btnSearchClick(); });
    btnSearchCancel->OnClick = AtEdge([this] { btnSearchCancelClick(); });
    btnListUpdate->OnClick = AtEdge([this] { btnListUpdateClick(); });
    PerfectGrid1->OnCellClick = AtEdge([this](int row, int col) { PerfectGrid1CellClick(row, col); });
    PerfectGrid1->OnCellGotFocus = AtEdge([this](int row, int col) { PerfectGrid1CellGotFocus(row, col); });
    PerfectGrid1->OnCellLostFocus = AtEdge([this](int row, int col) { PerfectGrid1CellLostFocus(row, col); });
    PerfectGrid1->OnKeyDown =
        AtEdge([this](int& key, Qt::KeyboardModifiers shift) { PerfectGrid1KeyDown(key, shift); });
    PerfectGrid1->OnDblClick = AtEdge([this] { PerfectGrid1DblClick(); });
    btnDataMan->OnClick = AtEdge([this] { btnDataManClick(); });
    btnKyoyuDataDown->OnClick = AtEdge([this] { btnKyoyuDataDownClick(); });
    btnKyoyuDataUp->OnClick = AtEdge([this] { btnKyoyuDataUpClick(); });
    F4->OnClick = AtEdge([this] { F4Click(); });
    btnDataInfo->OnClick = AtEdge([this] { btnDataInfoClick(); });
    btnCloudShare->OnClick = AtEdge([this] { btnCloudShareClick(); });
    connect(cboxKyoyuDataAuto, &QCheckBox::clicked, this, AtEdge([this] { cboxKyoyuDataAutoClick(); }));
    connect(cmbDataMan, &QComboBox::activated, this, AtEdge([this] { cmbDataManChange(); }));
    connect(IncSerchTimer, &QTimer::timeout, this, AtEdge([this] { IncSerchTimerTimer(); }));
    connect(qApp, &QApplication::focusChanged, this, AtEdge([this] { UpdateFunctionKeys(); }));

    CreatedOK = true;
}

void TDataSentakuBox::SetUpGrid()
{
    grid_->SetUp();
    if (TDataSentakuFacts::IsServerMode(ProgramConnectionMode())) {
        btnKyoyuDataDown->hide();
        btnKyoyuDataUp->hide();
        cboxKyoyuDataAuto->hide();
        pnlDataMan->show();
        btnCloudShare->move(btnKyoyuDataDown->pos());
    } else {
        pnlDataMan->hide();
    }
    if (!TDataSentakuGrid::CloudShareUsable())
        btnCloudShare->hide();
}

void TDataSentakuBox::SetSyoriType(std::int32_t kind)
{
    if (kind > LastSyoriType)
        throw std::out_of_range(RangeMessage);
    if (kind >= 0)
        request_.SyoriType = static_cast<TSyoriType>(kind);
}

void TDataSentakuBox::SetParams(const TProcessParams& params)
{
    params_ = params;
    const std::int32_t kind = ProcessSyoriType(params, -1);
    if (kind >= 0)
        SetSyoriType(kind);

    // There are no MDI windows: the MDI styles are plain windows.
    setWindowFlag(Qt::WindowStaysOnTopHint, ProcessFormStyle(params) == TProcessFormStyle::StayOnTop);

    DataListKensakuBox->ResetRecord(paramKensaku_);
    if (HasParam(params, "JyokenSet")) {
        paramKensaku_.JYOKENUSE = 1;
        paramKensaku_.DATATYPE = std::atoi(ProcessParamValue(params, "DataType").c_str());
        paramKensaku_.CODETYPE = std::atoi(ProcessParamValue(params, "CodeType").c_str());
        // The last of the three keys in this order decides.
        const std::pair<const char*, std::int32_t> versionKeys[] = {
            {"DataVer", VersionModeEqual}, {"DataVerMajor", VersionModeMajor}, {"DataVerMore", VersionModeAtLeast}};
        for (const auto& [key, mode] : versionKeys) {
            if (!HasParam(params, key))
                continue;
            paramKensaku_.DATAVER = ProcessParamValue(params, key);
            paramKensaku_.DATAVER2.clear();
            paramKensaku_.VERMODE = mode;
        }
        if (ProcessParamValue(params, "ManualFree") == "1")
            KeepOnClose = true;
    }

    request_.CarryMode = 0;
    request_.BackupFolder.clear();
    if (request_.SyoriType == TSyoriType::Carry) {
        const std::string carry = ProcessParamValue(params, "OnlySA_Syori");
        if (carry == "Backup")
            request_.CarryMode = 0;
        else if (carry == "Restore")
            request_.CarryMode = 1;
        request_.BackupFolder = ProcessParamValue(params, "OnlySA_BackupPath");
    }
}

std::int32_t TDataSentakuBox::Execute(bool modal)
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (!modal) {
        show();
        return 1;
    }
    if (MenuCallbackHook && MenuCallbackHook(10, "") > 0) {
        ShowUserMessage(OtherScreensMessage, TMsgDlgType::mtWarning);
        return -1;
    }
    if (!CreatedOK) {
        ShowUserMessage(windowTitle().toStdString() + "画面の初期化に失敗しました。\r処理を終了します。",
                        TMsgDlgType::mtError);
        return -1;
    }
    SetFormPosition(0, 0, 0, 0, 3);
    PrepareSyoriType(true);
    // A form that frees itself on close is gone when exec returns; only the
    // local result is used afterwards.
    const int result = exec();
    return result;
}

void TDataSentakuBox::PrepareSyoriType(bool)
{
    const bool standAlone = ProgramConnectionMode() == db::ConnectionMode::StandAlone;
    switch (request_.SyoriType) {
    case TSyoriType::EmptyPlace:
        SystemDef.DataSelectResult.clear();
        CallMenuHook = false;
        btnCloudShare->hide();
        if (standAlone) {
            savedKyoyuAuto_ = SystemDef.AutoShareData;
            SystemDef.AutoShareData = 0;
        }
        break;
    case TSyoriType::ChooseOnly:
    case TSyoriType::PlainEmptyPlace:
        btnCloudShare->hide();
        break;
    case TSyoriType::Carry:
        SystemDef.DataSelectResult.clear();
        CallMenuHook = false;
        break;
    default:
        break;
    }
    InitDataList();
    PositionPending = false;
}

void TDataSentakuBox::showEvent(QShowEvent* event)
{
    TBSDI::showEvent(event);
    RunAtEdge([this] {
        if (!CreatedOK) {
            CheckCreatedOK();
            return;
        }
        if (!isVisible())
            return;
        // Once, after the first show's zoom to the operator's font, with the
        // keys' captions the row must hold.
        if (!fittedToScreen_) {
            fittedToScreen_ = true;
            UpdateFunctionKeys();
            const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
            if (shownOn)
                FitDataSentakuForm(*this, shownOn->availableGeometry());
        }
        repaint();
        if (!cursorPlacedForCall_) {
            cursorPlacedForCall_ = true;
            FocusLastSelectedRow();
        }
        PerfectGrid1->setFocus();
        UpdateFunctionKeys();
    });
}

bool TDataSentakuBox::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the place combo (not for its own drop-down list, nor for
    // another window: a dialog or a nested screen opened over the form)
    // takes the place chosen.
    if (watched == cmbDataMan && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason)
        RunAtEdge([this] { cmbDataManExit(); });
    if (event->type() == QEvent::KeyRelease) {
        auto* widget = qobject_cast<QWidget*>(watched);
        QWidget* focus = QApplication::focusWidget();
        const bool focusHere = focus && focus->window() == this;
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        if (widget && widget->window() == this && widget == (focusHere ? focus : this) && !keyEvent->isAutoRepeat()) {
            int key = keyEvent->key();
            RunAtEdge([&, this] { DataFormKeyUp(key, keyEvent->modifiers()); });
            if (key == 0) {
                TakeBackFocusAfterKey(this);
                return true;
            }
        }
    }
    return TBSDI::eventFilter(watched, event);
}

void TDataSentakuBox::done(int result)
{
    // A step running on the form (a save, a restore, the list's update:
    // the form disabled under its progress window) keeps it open; the
    // window's close button does nothing until the step has ended.
    if (!isEnabled())
        return;
    int r = result;
    bool close = true;
    RunAtEdge([&, this] { close = FormCloseQuery(r); });
    if (!close) {
        cancelled_ = false;
        setResult(0);
        return;
    }
    RunAtEdge([this] { FormClose(); });
    TBSDI::done(r);
}

void TDataSentakuBox::reject()
{
    done(2);
}

bool TDataSentakuBox::FormCloseQuery(int& result)
{
    const TSyoriType kind = request_.SyoriType;
    if (!KeepsPreviousOnCancel(kind)) {
        if (kind == TSyoriType::EmptyPlace && DM && !DM->IBDatabaseDAT.Connected() && !SystemDef.DataDir.empty())
            DM->fnAccDatConnected("", SystemDef.DataDir, true);
        return true;
    }
    if (result == 1)
        return true;
    if (kind == TSyoriType::ChooseAtStart && result == 2 && !cancelled_) {
        result = 3;
        TMessage2InfoRec info;
        InitMessage2Info(3, info);
        info.Lines[0].Text = SystemDef.ProgramTitle + "を終了します。よろしいですか？";
        if (ShowMessageBox2(info) != mrOk) {
            result = 0;
            return false;
        }
        return true;
    }
    // Cancelled: the data chosen before must still be there.
    chosen_.Path = WithoutTrailingSeparator(previousPath_);
    chosen_.PasName.clear();
    TFolderCheck check = TFolderCheck::NoPath;
    try {
        if (context_)
            check = TDataFolderCheck(*context_).CheckDataFolder(chosen_.Path);
    } catch (const std::exception&) {
        // An empty previous folder in kind 1 is a refusal like any other.
        check = TFolderCheck::NoPath;
    }
    if (check == TFolderCheck::Empty)
        ShowUserMessage(DeletedMessage, TMsgDlgType::mtInformation);
    if (check == TFolderCheck::HoldsData) {
        SystemDef.DataDir = chosen_.Path;
        SystemDef.DataPathRegistered = chosen_.PasName;
        return true;
    }
    chosen_.Clear();
    if (kind == TSyoriType::ChooseAtStart) {
        result = 0;
        return false;
    }
    return true;
}

void TDataSentakuBox::FormClose()
{
    // The call ends: the form's next show starts another, on the data
    // chosen last.
    cursorPlacedForCall_ = false;
    if (context_)
        EndCopyMode(*context_);
    savedKensaku_.SORTCOL = SortColumn();
    savedKensaku_.SORTTYPE = SortDescending() ? 1 : 0;
    if (savedKensaku_.OPCODE != 0)
        DataListKensakuBox->UpdateRecordSortField(savedKensaku_);
    if (request_.SyoriType == TSyoriType::Carry)
        return;
    SystemDef.DataPlaceNo = TDataSentakuFacts::IsServerMode(ProgramConnectionMode()) ? DataPlaceNo() : 0;
    if (request_.SyoriType == TSyoriType::EmptyPlace) {
        CallMenuHook = false;
        if (ProgramConnectionMode() == db::ConnectionMode::StandAlone)
            SystemDef.AutoShareData = savedKyoyuAuto_;
    } else {
        fnPutSysDef();
    }
}

// The list.

void TDataSentakuBox::InitDataList()
{
    SetHints();
    // A step over a data set that no live process runs any more (killed,
    // or its server stopped) would hold the data's state or row lock for
    // ever; it is set back before the list shows it.
    RecoverInterruptedStepsOfList(DM->IBDatabaseDEF, ProgramConnectionMode() == db::ConnectionMode::StandAlone,
                                  SystemDef.SYSDIR, SystemDef.TempDir, DataDbFileName);
    if (TDataSentakuFacts::IsServerMode(ProgramConnectionMode()))
        FillDataPlaceCombo();
    DataListKensakuBox->SelectRecord(savedKensaku_);
    TDataKensakuRec& conditions = list_->Conditions;
    conditions = savedKensaku_;
    if (conditions.JYOKENUSE == 0)
        ClearKensakuConditions(conditions);
    if (paramKensaku_.JYOKENUSE == 1) {
        paramKensaku_.SORTCOL = savedKensaku_.SORTCOL;
        paramKensaku_.SORTTYPE = savedKensaku_.SORTTYPE;
        conditions = paramKensaku_;
    }
    btnSearchCancel->setEnabled(conditions.JYOKENUSE == 1);
    list_->SortColumn = conditions.SORTCOL;
    list_->SortDescending = conditions.SORTTYPE != 0 ? 1 : 0;

    if (QueryDataList() == 0)
        return;
    grid_->Fill(-1);
    // A list that names no data at all is built from the data folders.
    if (ProgramConnectionMode() == db::ConnectionMode::StandAlone && request_.SyoriType == TSyoriType::Choose &&
        list_->Store().IsDataListEmpty())
        DataListRefresh(-1);

    cboxKyoyuDataAuto->blockSignals(true);
    cboxKyoyuDataAuto->setChecked(SystemDef.AutoShareData == 1);
    cboxKyoyuDataAuto->blockSignals(false);
    previousPath_ = SystemDef.DataDir;
    cancelled_ = false;
}

std::int32_t TDataSentakuBox::QueryDataList()
{
    return list_->Query();
}

TDataListRec* TDataSentakuBox::GetRowRecord(int row)
{
    return grid_->RowRecord(row);
}

bool TDataSentakuBox::DataListRefresh(int row)
{
    TDataListRefresh(*context_).Run(row);
    return false;
}

void TDataSentakuBox::SaveRowRecord(const TDataListRec& rec)
{
    TDataListRefresh(*context_).SaveRowRecord(rec);
}

const TRestoreSourceRec& TDataSentakuBox::RestoreSource() const
{
    return context_->RestoreSource;
}

const TDataKensakuRec& TDataSentakuBox::EffectiveConditions() const
{
    return list_->Conditions;
}

std::int32_t TDataSentakuBox::SortColumn() const
{
    return list_ ? list_->SortColumn : -1;
}

bool TDataSentakuBox::SortDescending() const
{
    return list_ && list_->SortDescending != 0;
}

const std::vector<std::int32_t>& TDataSentakuBox::DisplayList() const
{
    return list_->Shown();
}

void TDataSentakuBox::FocusLastSelectedRow()
{
    previousPath_ = SystemDef.DataDir;
    // Paths keep their case: the file system tells folders apart by it.
    for (int row = 0; row < PerfectGrid1->Rows(); ++row) {
        if (grid_->RowDataPath(row) != previousPath_)
            continue;
        PerfectGrid1->MoveCursor(row, 0);
        PerfectGrid1->SetTopRow(std::max(0, row - 6));
        break;
    }
}

void TDataSentakuBox::btnListUpdateClick()
{
    if (!PerfectGrid1->isEnabled()) {
        ShowUserMessage(NotResponding, TMsgDlgType::mtInformation);
        return;
    }
    if (ShowUserMessage(RefreshQuestion, TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) != mrYes)
        return;
    // The window closes and the form comes back whatever the refresh did.
    {
        const TDataSentakuProgress progress(*this, QStringLiteral("更新中"), QString::fromUtf8(RefreshingLabel), true);
        DataListRefresh(-1);
    }
    // The progress window took the activation and the button the focus: the
    // form comes to the front and the operator goes on in the list, on the
    // row kept or on the first one.
    raise();
    activateWindow();
    if (PerfectGrid1->Rows() > 0) {
        if (PerfectGrid1->CurRow() < 0)
            PerfectGrid1->MoveCursor(0, 0);
        PerfectGrid1->setFocus();
    }
    UpdateFunctionKeys();
}

void TDataSentakuBox::btnSearchClick()
{
    if (!btnSearch->isEnabled())
        return;
    DataListKensakuBox->ListType = 0;
    DataListKensakuBox->Record = savedKensaku_;
    DataListKensakuBox->SetDataListKensakuMode(1);
    if (DataListKensakuBox->exec() != 1) {
        UpdateFunctionKeys();
        return;
    }
    // The stored row takes the order the list is shown in, so the
    // conditions do not bring back an order the operator has left.
    savedKensaku_ = DataListKensakuBox->Record;
    savedKensaku_.SORTCOL = SortColumn();
    savedKensaku_.SORTTYPE = list_->SortDescending;
    DataListKensakuBox->UpdateRecord(savedKensaku_);
    list_->Conditions = savedKensaku_;
    QueryDataList();
    grid_->Fill(-1);
    btnSearchCancel->setEnabled(true);
    PerfectGrid1->setFocus();
    UpdateFunctionKeys();
}

void TDataSentakuBox::btnSearchCancelClick()
{
    if (!btnSearchCancel->isEnabled())
        return;
    ClearKensakuConditions(list_->Conditions);
    QueryDataList();
    grid_->Fill(-1);
    btnSearchCancel->setEnabled(false);
    UpdateFunctionKeys();
}

// Choosing.

void TDataSentakuBox::F12Click()
{
    setResult(0);
    SystemDef.DataDamaged = 0;
    if (IsBare(F12))
        return;
    const TRowChoice choice = TDataRowChoice(*context_).Run(grid_->CurrentRow());
    if (choice == TRowChoice::NoRow)
        return;
    if (choice == TRowChoice::Chosen)
        done(1);
    UpdateFunctionKeys();
}

// Keys and hints.

void TDataSentakuBox::SetCaption(TxPlButton* button, const char* caption)
{
    button->SetCaptionA({QString::fromUtf8(caption)});
    // A key with nothing after its colon does nothing: it looks it too.
    button->setEnabled(!IsBare(button));
}

bool TDataSentakuBox::IsBare(const TxPlButton* button) const
{
    return button->CaptionA().Caption.endsWith(QLatin1Char(':'));
}

void TDataSentakuBox::SetHints()
{
    for (const TDataSentakuControlHint& hint : DataSentakuControlHints)
        if (auto* control = findChild<QWidget*>(QString::fromLatin1(hint.Control)))
            control->setToolTip(QString::fromUtf8(hint.Hint));
    if (context_ && context_->Copy.Active)
        PerfectGrid1->setToolTip(QString::fromUtf8(DataSentakuCopyModeHint));
    else if (const char* grid = DataSentakuGridHint(ProgramConnectionMode(), request_.SyoriType))
        PerfectGrid1->setToolTip(QString::fromStdString(HintWithLine(grid, OtherVersionsHintLine(OtherVersionRows()))));
}

std::vector<TOtherVersionRow> TDataSentakuBox::OtherVersionRows() const
{
    std::vector<TOtherVersionRow> rows;
    if (!list_)
        return rows;
    for (const std::int32_t index : RowsOfOtherVersions(list_->Entries(), list_->Conditions)) {
        const TDataListRec& row = list_->Entries()[static_cast<std::size_t>(index)].Data;
        rows.push_back({row.REC, row.ENTTEXT.empty() ? row.SHOUGOU : row.ENTTEXT, row.VER_TEXT,
                        IsNewerThanListVersion(row, list_->Conditions)});
    }
    return rows;
}

bool TDataSentakuBox::GridIsActive() const
{
    // The form's active control, also while a message box is in front.
    const QWidget* focus = focusWidget();
    return focus == PerfectGrid1 || qobject_cast<const TxPlButton*>(focus) != nullptr;
}

void TDataSentakuBox::UpdateFunctionKeys()
{
    TDataSentakuKeyInput input;
    input.SyoriType = request_.SyoriType;
    input.ConnectionMode = ProgramConnectionMode();
    input.AutoShareTicked = cboxKyoyuDataAuto->isChecked();
    input.AutoShareData = SystemDef.AutoShareData;
    input.Usable = PerfectGrid1->isEnabled() && pnlBottom->isEnabled();
    input.CopyMode = context_ && context_->Copy.Active;
    if (GridIsActive()) {
        SetHints();
        const int row = grid_->CurrentRow();
        input.Row = grid_->RowRecord(row);
        if (input.Row && input.Row->GASSAN == 10)
            input.Parent = grid_->RowRecord(grid_->ParentRow(row));
        // A button with a hint of its own keeps it in the hint box.
        if (focusWidget() == PerfectGrid1 || focusWidget()->toolTip().isEmpty())
            ShowControlHint(PerfectGrid1, HintArea);
    }
    const TDataSentakuKeyState keys = DataSentakuKeys(input);
    if (keys.ShareTake)
        btnKyoyuDataDown->setEnabled(*keys.ShareTake);
    if (keys.ShareStore)
        btnKyoyuDataUp->setEnabled(*keys.ShareStore);
    btnCloudShare->setEnabled(keys.Cloud);
    if (keys.SearchOff) {
        btnSearch->setEnabled(false);
        btnSearchCancel->setEnabled(false);
    }
    TxPlButton* buttons[] = {ESC, F1, F2, F3, F4, F5, F6, F7, F8, F12};
    for (int k = 0; k < 10; ++k)
        SetCaption(buttons[k], keys.Captions[static_cast<std::size_t>(k)].c_str());
}

void TDataSentakuBox::DataFormKeyUp(int& key, Qt::KeyboardModifiers)
{
    // While a step runs (a save, a restore, the list's update) the form is
    // disabled under its progress window and the step processes messages:
    // a key released then starts no other command and neither chooses nor
    // closes the form under the running step. The form's own keys are
    // taken here so that the base form does not close it on Esc either.
    if (!pnlBottom->isEnabled()) {
        if (key == Qt::Key_Escape || (key >= Qt::Key_F1 && key <= Qt::Key_F12))
            key = 0;
        return;
    }
    switch (key) {
    case Qt::Key_Escape:
        ESCClick();
        key = 0;
        break;
    case Qt::Key_F1:
        F1Click();
        break;
    case Qt::Key_F2:
    case Qt::Key_F3: {
        TxPlButton* button = key == Qt::Key_F2 ? F2 : F3;
        RunAtEdge([this, button] { MaintenanceKeyClick(button); });
        key = 0;
        break;
    }
    case Qt::Key_F4:
        RunAtEdge([this] { F4Click(); });
        key = 0;
        break;
    case Qt::Key_F5:
    case Qt::Key_F6:
    case Qt::Key_F7: {
        TxPlButton* const keys[] = {F5, F6, F7};
        TxPlButton* button = keys[key - Qt::Key_F5];
        RunAtEdge([this, button] { MaintenanceKeyClick(button); });
        key = 0;
        break;
    }
    case Qt::Key_F8:
        RunAtEdge([this] { PrintDataList(); });
        key = 0;
        break;
    case Qt::Key_F12:
        F12Click();
        key = 0;
        break;
    default:
        break;
    }
}

void TDataSentakuBox::MaintenanceKeyClick(TxPlButton* button)
{
    if (IsBare(button) || !pnlBottom->isEnabled())
        return;
    const QString caption = button->CaptionA().Caption;
    if (caption == QStringLiteral("F2:コピー") || caption == QStringLiteral("F2:貼り付け"))
        maintenance_->PasteData();
    else if (caption == QStringLiteral("F3:新規作成"))
        maintenance_->CreateNewData();
    else if (caption == QStringLiteral("F4:領域追加"))
        maintenance_->AddDataArea();
    else if (caption == QStringLiteral("F5:ﾃﾞｰﾀ削除"))
        maintenance_->DeleteData(true);
    else if (caption == QStringLiteral("F6:保存"))
        maintenance_->BackupData();
    else if (caption == QStringLiteral("F7:復元"))
        maintenance_->RestoreData();
    else if (caption == QStringLiteral("F3:分散追加"))
        maintenance_->AddBunsanData();
    else if (caption == QStringLiteral("F3:持ち出し"))
        maintenance_->CarryOutData();
    // The keys follow the grid's row again, whatever window had the focus
    // meanwhile.
    PerfectGrid1->setFocus();
    UpdateFunctionKeys();
}

void TDataSentakuBox::ESCClick()
{
    if (IsBare(ESC) || !pnlBottom->isEnabled())
        return;
    // In copy mode Esc gives up the copy, not the screen.
    if (context_ && context_->Copy.Active) {
        EndCopyMode(*context_);
        UpdateFunctionKeys();
        return;
    }
    cancelled_ = true;
    done(2);
}

void TDataSentakuBox::F1Click()
{
    if (IsBare(F1))
        return;
    OpenHtmlHelp(HelpPage);
    UpdateFunctionKeys();
}

void TDataSentakuBox::PrintDataList()
{
    if (IsBare(F8))
        return;
    if (list_->Shown().empty()) {
        ShowUserMessage(NothingShown, TMsgDlgType::mtInformation);
        return;
    }
    PrintDataListWithDialog(this, QStringLiteral("データリストの印刷"), QStringLiteral("データリストを印刷します。"), 0,
                            list_->Entries(), list_->Shown());
}

// Data places (connection modes 1 and 2) and the lock column.

void TDataSentakuBox::FillDataPlaceCombo()
{
    const TDataPlaceNames names = places_->Load();
    cmbDataMan->blockSignals(true);
    cmbDataMan->clear();
    for (const std::string& name : names.Names)
        cmbDataMan->addItem(QString::fromStdString(name));
    cmbDataMan->setCurrentIndex(names.Current);
    cmbDataMan->blockSignals(false);
}

std::int32_t TDataSentakuBox::DataPlaceNo() const
{
    return list_ ? list_->PlaceNo : 0;
}

const std::string& TDataSentakuBox::DataPlacePath() const
{
    return list_->PlacePath;
}

void TDataSentakuBox::cmbDataManChange()
{
    // The list shown belongs to the place before until the choice is
    // complete: nothing may be chosen from it meanwhile.
    btnDataMan->setFocusPolicy(Qt::TabFocus);
    btnSearch->setEnabled(false);
    btnSearchCancel->setEnabled(false);
    PerfectGrid1->setEnabled(false);
    UpdateFunctionKeys();
}

void TDataSentakuBox::cmbDataManExit()
{
    places_->Take(cmbDataMan->currentIndex());
    btnDataMan->setFocusPolicy(Qt::NoFocus);
    btnSearch->setEnabled(true);
    btnSearchCancel->setEnabled(list_->Conditions.JYOKENUSE == 1);
    PerfectGrid1->setEnabled(true);
    // The grid always shows the list of the place now chosen, also when that
    // list is empty: rows of the place before would name other folders.
    const bool rows = QueryDataList() > 0;
    grid_->Fill(-1);
    if (rows)
        PerfectGrid1->setFocus();
    UpdateFunctionKeys();
}

void TDataSentakuBox::btnDataManClick()
{
    DataPlaceBox->SetDataPlaceMode(1);
    DataPlaceBox->exec();
    // Every action of the dialog is saved at once, so the combo follows it
    // however the dialog was closed. A place that lost its name gives way
    // to place 0, whose list is shown instead.
    const std::int32_t before = DataPlaceNo();
    FillDataPlaceCombo();
    if (DataPlaceNo() != before)
        cmbDataManExit();
    UpdateFunctionKeys();
}

void TDataSentakuBox::LockColumnClick(int row)
{
    TDataLockToggle(*context_).Run(row);
}

// Grid handlers.

void TDataSentakuBox::PerfectGrid1CellClick(int row, int col)
{
    if (row < 0) {
        grid_->SortBy(col);
        UpdateFunctionKeys();
    } else if (col == colLockPic) {
        LockColumnClick(row);
    }
}

void TDataSentakuBox::PerfectGrid1CellGotFocus(int row, int)
{
    if (row < 0 || row >= PerfectGrid1->Rows())
        return;
    grid_->ShowFocused(row);
    UpdateFunctionKeys();
}

void TDataSentakuBox::PerfectGrid1CellLostFocus(int row, int)
{
    grid_->ShowUnfocused(row);
}

void TDataSentakuBox::PerfectGrid1DblClick()
{
    const int row = PerfectGrid1->CurRow();
    if (PerfectGrid1->Rows() > 0 && row >= 0 && row != TPerfectGrid::NoRow)
        F12Click();
}

void TDataSentakuBox::PerfectGrid1KeyDown(int& key, Qt::KeyboardModifiers shift)
{
    if (PerfectGrid1->Rows() == 0)
        return;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        key = 0;
        PerfectGrid1DblClick();
        return;
    }
    incSearch_->KeyDown(key, shift);
}

void TDataSentakuBox::IncSerchTimerTimer()
{
    incSearch_->Search();
}

// Shared data.

void TDataSentakuBox::btnKyoyuDataDownClick()
{
    const TDataListRec* rec = grid_->RowRecord(grid_->CurrentRow());
    if (!btnKyoyuDataDown->isEnabled() || !rec)
        return;
    const int row = grid_->CurrentRow();
    if (rec->NETDRIVE == 1) {
        GetShareData(false);
    } else if (grid_->ShowsName(row)) {
        ShowUserMessage("選択したフォルダには既にデータが登録されています。\r", TMsgDlgType::mtInformation,
                        {TMsgDlgBtn::mbYes});
    } else {
        // A blank row is given an area chosen on the shared-data screen,
        // with this form out of the way meanwhile. The form comes back on
        // this row (its shows within a call keep the cursor), not on the
        // data chosen last, where Enter would choose that data.
        ServerSentakuBox->SetServerSentakuMode(1);
        int chosen = 0;
        RunOutOfSight([this, &chosen] { chosen = ServerSentakuBox->exec(); });
        if (chosen == 1)
            TShareDataTransfer(*context_).AssignArea(row, ServerSentakuBox->ChosenPath, ServerSentakuBox->ChosenName);
    }
    raise();
    // As after the store: the list has the focus back for the row's keys.
    PerfectGrid1->setFocus();
    UpdateFunctionKeys();
}

void TDataSentakuBox::btnKyoyuDataUpClick()
{
    const TDataListRec* rec = grid_->RowRecord(grid_->CurrentRow());
    if (!btnKyoyuDataUp->isEnabled() || !rec)
        return;
    if (ProgramConnectionMode() == db::ConnectionMode::StandAlone && request_.SyoriType == TSyoriType::EmptyPlace &&
        rec->PASNAME == SystemDef.DataPathRegistered) {
        ShowUserMessage("このデータは自分で使用中の為、共有保管は行えません。", TMsgDlgType::mtInformation);
        return;
    }
    PutShareData(false);
    raise();
    // The form was disabled under the step's progress window, which took
    // the focus off the list: the row's keys follow the list again.
    PerfectGrid1->setFocus();
    UpdateFunctionKeys();
}

void TDataSentakuBox::cboxKyoyuDataAutoClick()
{
    SystemDef.AutoShareData = cboxKyoyuDataAuto->isChecked() ? 1 : 0;
    PerfectGrid1->setFocus();
    UpdateFunctionKeys();
}

std::int32_t TDataSentakuBox::GetShareData(bool automatic)
{
    return TShareDataTransfer(*context_).GetShareData(automatic);
}

std::int32_t TDataSentakuBox::PutShareData(bool automatic)
{
    return TShareDataTransfer(*context_).PutShareData(automatic);
}

bool TDataSentakuBox::AutoShareData()
{
    return TShareDataTransfer(*context_).AutoShareData();
}

bool TDataSentakuBox::UnassignShareData()
{
    return TShareUnassign(*context_).Run(grid_->CurrentRow()) == TUnassignResult::Unassigned;
}

void TDataSentakuBox::F4Click()
{
    if (IsBare(F4))
        return;
    // Stand-alone, F4 gives a shared row's area back; in the server modes it
    // adds a data area.
    if (ProgramConnectionMode() != db::ConnectionMode::StandAlone) {
        MaintenanceKeyClick(F4);
        return;
    }
    UnassignShareData();
    PerfectGrid1->setFocus();
    UpdateFunctionKeys();
}

void TDataSentakuBox::btnDataInfoClick()
{
    const int row = grid_->CurrentRow();
    TDataListRec* rec = grid_->RowRecord(row);
    if (!rec)
        return;
    if (!PerfectGrid1->isEnabled()) {
        ShowUserMessage(NotResponding, TMsgDlgType::mtInformation);
        return;
    }
    const std::string folder = grid_->RowDataPath(row);
    // Data another operator has open cannot be checked; the details show
    // its state.
    if ((rec->KISHU != 0 || rec->KIMATU != 0) && rec->DATA_STATUS == 0 && DM && !FolderDataInUse(*context_, folder) &&
        DM->CallDataCheckEvent(SystemDef.HOSTNAME, folder, 0, false) == 0) {
        grid_->MarkDamaged(row);
        DataListRefresh(row);
        UpdateFunctionKeys();
        return;
    }
    TDataSyosaiInfoBox& box = *DataSyosaiInfoBox;
    box.ServerMode = 0;
    box.Row = *rec;
    box.DataPlaceNo = TDataSentakuFacts::IsServerMode(ProgramConnectionMode()) ? DataPlaceNo() : 0;
    // Paths keep their case here: the file system tells folders apart by it.
    box.DataPath = folder;
    box.UpdateLock = rec->UPDATE_LOCK;
    box.ReadOnly = rec->READ_ONLY;
    box.DisplayName = rec->ENTTEXT;
    box.NameEditable = GetShareState(*rec) == 1 ? 0 : 1;
    box.SetDataSyosaiMode(1);
    if (box.exec() == 1) {
        TDataDetails details;
        details.Name = box.DisplayName;
        details.UpdateLock = box.UpdateLock;
        details.ReadOnly = box.ReadOnly;
        details.ClearStatus = box.StatusClear == 1;
        TDataDetailsSave(*context_).Run(row, details);
    }
    if (box.Rebuilt == 1) {
        if (TDataListRec* again = grid_->RowRecord(row))
            again->DATA_STATUS = 0;
        DataListRefresh(row);
        grid_->MoveCursor(row);
    }
    UpdateFunctionKeys();
}

void TDataSentakuBox::btnCloudShareClick()
{
    if (!btnCloudShare->isEnabled() || !grid_->RowRecord(grid_->CurrentRow()) || !TDataSentakuGrid::CloudShareUsable())
        return;
    if (!context_->Cloud.Data())
        return;
    TCloudShareButton(*context_).Run(*cloudSetting_, context_->Cloud.SetPanelsEnabled);
    PerfectGrid1->setFocus();
    UpdateFunctionKeys();
}
