// The communication screen: its window and keys, the kinds it runs (the
// process interface's kinds 1 to 10 with their checks, the cash-book
// kinds' send or receive, the reading of the server information for the
// lists, the area choice of the communication settings), and the company
// data its transfers connect, back up and restore.

#include "comm/screens/TfmDataTusin.h"

#include "comm/cashbookexchange/CashBookKindRun.h"
#include "comm/cloud/CloudShareOperations.h"
#include "comm/cloud/RelayDataReceive.h"
#include "comm/cloud/RelayDataSend.h"
#include "comm/cloud/ServerDataDeletion.h"
#include "comm/cloud/TransferParts.h"
#include "comm/datafile/CommSettingsStore.h"
#include "comm/datafile/ProcessKindChecks.h"
#include "comm/datafile/TransferDataFile.h"
#include "comm/meeting/MeetingSettings.h"
#include "comm/relay/ExceptionReport.h"
#include "comm/relay/ProcessKind.h"
#include "comm/relay/RelayAreaRows.h"
#include "comm/screens/DataTusinTransferScreen.h"
#include "comm/screens/ModalRunChecks.h"
#include "comm/screens/OpenCompanyFacts.h"
#include "comm/screens/RelayDifferenceWindows.h"
#include "comm/screens/TfmTusinSettiPas.h"
#include "comm/screens/TfmWaitMess.h"
#include "comm/screens/WaitCursor.h"
#include "controls/dialogs/HtmlHelp.h"
#include "controls/dialogs/TMessageBox.h"
#include "controls/widgets/FunctionKeyCaption.h"
#include "controls/widgets/TPerfectGrid.h"
#include "controls/widgets/TxPlButton.h"
#include "foundation/companydata/AccInfoReader.h"
#include "foundation/data/AccInf.h"
#include "foundation/data/DataModule.h"
#include "foundation/hooks/EdgeGuard.h"
#include "foundation/hooks/ScreenServices.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/program/InstallationNames.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "foundation/text/StringUtils.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <chrono>
#include <memory>
#include <thread>

using comm::ProcessKind;

namespace {

// The communication screen has a fixed size; the ten key buttons are laid out along its bottom.
constexpr int FormWidth = 989;
constexpr int FormHeight = 397;

struct TColumn {
    const char* Header;
    int Width;
};

// Widths at 96 dpi.
constexpr TColumn kFolderColumns[] = {{"No.", 40},       {"データ名", 300}, {"会計年度", 80},   {"会計期間", 180},
                                      {"送信日時", 134}, {"受信日時", 134}, {"バージョン", 85}, {"", 0}};
// The area columns replace them for the area-choice kinds; column 2 holds the data name that
// ChooseArea and ReleaseArea read.
constexpr TColumn kAreaColumns[] = {{"No.", 40},           {"状況", 75},      {"データ名", 266},
                                    {"年度", 53},          {"会計期間", 175}, {"使用開始日時", 128},
                                    {"最終更新日時", 128}, {"バージョン", 85}};

const char* kHintSend =
    "［F12］を押すと現在利用中のデータが中継先サーバーの選択したフォルダに送信されます。\r\n\r\n"
    "［F5］を押すと中継先サーバーのデータが削除されます。";
const char* kHintReceive =
    "［F12］を押すと選択したデータを受信して、現在利用中のデータに上書きします。\r\n\r\n"
    "［F5］を押すと中継先サーバーのデータが削除されます。";
const char* kHintCheck =
    "１行目は現金出納帳から送信されたデータです。　　　２行目はLedrix財務が送信したデータです。\r\n"
    "３行目はLedrix財務が送信したマスターデータです。\r\n\r\n"
    "［F5］を押すと中継先サーバーのデータが削除されます。";
// Shown on its own when ProgramKind is 2, where F4 and F5 are disabled; the other programs append
// kHintAreaRest.
const char* kHintAreaFirst = "どの行でクラウドシェアするかを選んで［F12：選択］を押します。";
const char* kHintAreaRest =
    "\r\nこれからクラウドシェアを始める場合は空白行を、クラウドシェアがスタートしている場合は該当行を選択します。\r\n"
    "［F4：解除］は誰も使用してない筈なのに「使用中」のままになってしまった場合に使用します。\r\n"
    "［F5：削除］は既にクラウドシェアを止めたデータがリストに残っている場合に使用します。";

struct TKindText {
    ProcessKind Kind;
    const char* Caption;
    const char* HelpPage;
    // The kinds of the cash-book program's side: only its caption table
    // knows them, the other programs leave caption and help page as they are.
    bool CashBookSide = false;
};

// SetKindCaption walks the whole table, so when a kind is listed more than once the last matching
// row wins.
constexpr TKindText kKindTexts[] = {
    {ProcessKind::RelaySend, "データ送信", "tsusin01.html"},
    {ProcessKind::RelayReceive, "データ受信", "tsusin02.html"},
    {ProcessKind::CashBookSend, "現金出納帳送信", "tsusin06.html"},
    {ProcessKind::CashBookReceive, "現金出納帳受信", "tsusin07.html"},
    {ProcessKind::MasterSend, "マスター送信", "tsusin10.html"},
    {ProcessKind::AutoReceive, "自動受信", "tsusin07.html", true},
    {ProcessKind::AutoSend, "自動送信", "tsusin06.html", true},
    {ProcessKind::ServerCheck, "サーバー確認", "tsusin09.html"},
    {ProcessKind::CashBookSideSend, "現金出納帳送信", "tsusin06.html", true},
    {ProcessKind::CashBookSideReceive, "現金出納帳受信", "tsusin07.html", true},
};

// The leading full-width space line and the trailing space line pad the message box.
constexpr const char* ReconnectFailed = "　\r\nデータの接続に失敗したため、データ選択画面を開きます。\r\n ";

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// A key without a task is disabled; which of the others may act depends
// on the chosen area, and the screen decides that itself.
void SetCaption(TxPlButton* button, const char* caption)
{
    button->SetCaptionA({QString::fromUtf8(caption)});
    // Re-applied each time a caption is set, so keys such as "F2:" stay disabled.
    if (IsBareKey(button))
        button->setEnabled(false);
}

// The comma expression registers the factory when the file's statics are initialised; the bool
// only holds that call.
const bool registered = (RegisterProcessClass(&CreateProcessForm<TfmDataTusin>, "QvDataTusin"), true);

// A colour value of the operator's settings (BGR order) as a colour.
QColor FromBgr(int value)
{
    // The low byte is red and the high byte is blue. For example, 0x0000FF gives red 255, green 0,
    // blue 0.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The relay's stored kind number, as a ProcessKind.
ProcessKind KindOf(const TfmDataTusin& screen)
{
    return comm::ToProcessKind(screen.SyoriType());
}

// The progress window of the information check: the authentication line
// and the server line, the first one under way.
std::unique_ptr<TfmWaitMess> CheckProgress(QWidget* owner, const QString& serverLine)
{
    auto wait = std::make_unique<TfmWaitMess>(owner);
    wait->SetTexts({{},
                    {QStringLiteral("認証チェック　実行中"), QStringLiteral("認証チェック　実行中"),
                     QStringLiteral("認証チェック　終了")},
                    {serverLine, serverLine + QStringLiteral("　実行中"), serverLine + QStringLiteral("　終了")}});
    wait->Lines[0]->hide();
    wait->setFixedSize(435, 194);
    wait->Step(2, comm::TProgressStep::Running);
    wait->show();
    wait->repaint();
    // The caller holds the window, so it goes away when the unique_ptr is reset or leaves its
    // scope.
    return wait;
}

// The open data's facts as its accounting information holds them.
comm::TOpenDataFacts OpenDataFacts()
{
    comm::TOpenDataFacts facts;
    facts.CloudLine = AccInf.CLOUD_LINE;
    facts.CloudTime = AccInf.CLOUD_TIME;
    facts.CommId = AccInf.WEB_HOLDER;
    facts.Password = AccInf.PASWORD;
    facts.Name = AccInf.ENTTEXT;
    facts.Nendo = AccInf.NENDO;
    facts.Kishu = AccInf.KISHU;
    facts.Kimatu = AccInf.KIMATU;
    return facts;
}

}  // namespace

TfmDataTusin::TfmDataTusin(QWidget* owner, comm::TRelaySettings settings, webanalysis::TWebAnalysisSettings webAnalysis)
    : TBSDI(owner, bsDialog),
      relay_(std::move(settings), comm::ProgramRelayOperator()),
      transfer_(TTransferScreenHooks{nullptr, nullptr, [this] { setWindowFlag(Qt::WindowStaysOnTopHint, false); },
                                     [this] {
                                         if (!isVisible())
                                             show();
                                     },
                                     comm::OpenTransferSetting}),
      webAnalysis_(std::move(webAnalysis))
{
    // A comparison that finds differences lists them in a message box; the transfer goes on only
    // when the box answers mrOk.
    transfer_.Comparison.Consent = [this](const std::string& kind, const std::vector<std::string>& lines) {
        TMessageInfoRec info;
        InitMessageInfo(info);
        info.Kind = 2;
        // The unseen cloud-share kinds centre it on the screen.
        info.Position = comm::IsCloudShareKind(KindOf(*this)) ? 0 : 7;
        info.Caption = "データ照合チェックの結果";
        info.LabelText = "以下の項目に違いが検出されました。";
        info.LabelColor = 255;
        info.Lines = lines;
        info.AgreeText = "データ" + kind + "処理の続行に同意します。";
        return ShowMessageBox(info) == mrOk;
    };
    setObjectName(QStringLiteral("fmDataTusin"));
    setWindowTitle(QStringLiteral("データ通信"));
    setFixedSize(FormWidth, FormHeight);

    Label1 = new QLabel(QStringLiteral("中継サーバー情報"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(12, 8, 300, 20);

    PerfectGrid1 = new TPerfectGrid(this);
    PerfectGrid1->setObjectName(QStringLiteral("PerfectGrid1"));
    PerfectGrid1->setGeometry(12, 28, FormWidth - 24, 242);
    PerfectGrid1->verticalHeader()->setDefaultSectionSize(21);  // the ten rows in view
    PerfectGrid1->SetCols(8);
    // All eight columns then get their header, width and header alignment from the folder table;
    // FillAreaGrid sets them again for the current kind.
    PerfectGrid1->SetColWidth(-1, 0);
    PerfectGrid1->AllowSelCol = false;
    PerfectGrid1->AllowSelRow = false;
    for (int col = 0; col < 8; ++col) {
        PerfectGrid1->SetHeaderText(col, QString::fromUtf8(kFolderColumns[col].Header));
        PerfectGrid1->SetColWidth(col, kFolderColumns[col].Width);
        PerfectGrid1->SetHeaderAlignment(col, 2);
    }

    PanelHint = new QWidget(this);
    PanelHint->setObjectName(QStringLiteral("PanelHint"));
    PanelHint->setGeometry(12, 276, FormWidth - 24, 72);
    // The hint panel is disabled, so its text area cannot take focus or input.
    PanelHint->setEnabled(false);
    HintArea = new QPlainTextEdit(PanelHint);
    HintArea->setObjectName(QStringLiteral("HintArea"));
    HintArea->setGeometry(0, 0, FormWidth - 24, 72);
    HintArea->setReadOnly(true);

    const auto key = [this](const char* name, int index) {
        auto* button = new TxPlButton(QString::fromLatin1(name), this);
        button->setObjectName(QString::fromLatin1(name));
        // Key i sits at x = 12 + 97 × i. For example, F12 at index 9 sits at x 885, with its right
        // edge at 976, 13 pixels inside the form.
        button->setGeometry(12 + index * 97, FormHeight - 42, 92, 32);
        // Keys take no focus, so focus stays on the grid while they are clicked.
        button->setFocusPolicy(Qt::NoFocus);
        // Every key goes through F1Click with its own pointer; only ESC is rewired, just below.
        button->OnClick = AtEdge([this, button](QObject*) { F1Click(button); });
        return button;
    };
    ESC = key("ESC", 0);
    ESC->OnClick = AtEdge([this](QObject*) { ESCClick(); });
    F1 = key("F1", 1);
    F2 = key("F2", 2);
    F3 = key("F3", 3);
    F4 = key("F4", 4);
    F5 = key("F5", 5);
    F6 = key("F6", 6);
    F7 = key("F7", 7);
    F8 = key("F8", 8);
    F12 = key("F12", 9);
    // F6 to F8 are hidden, and keyReleaseEvent ignores hidden buttons, so their keys do nothing.
    for (TxPlButton* hidden : {F6, F7, F8})
        hidden->hide();

    FormCreate();
    KeepOnClose = true;
    SetPerfectGridColors(PerfectGrid1, 0);
    // The focus colour is saved before any kind changes it; the receive kind's own
    // FocusBorderColor later leaves this saved value as it is.
    focusColour_ = PerfectGrid1->FocusBorderColor;
    PerfectGrid1->OnCellGotFocus = AtEdge([this](int row, int col) { PerfectGrid1CellGotFocus(row, col); });
    PerfectGrid1->OnCellLostFocus = AtEdge([this](int row, int col) { PerfectGrid1CellLostFocus(row, col); });
    // A lost connection disables deleting and running, but the list stays as it is.
    relay_.ConnectionLost = [this] {
        F5->setEnabled(false);
        F12->setEnabled(false);
    };
    // The transfer screen needs the finished window, so it is created after the widgets.
    transferScreen_ = std::make_unique<TDataTusinTransferScreen>(*this);
    relay_.CloseProgressDialog = [this] { transferScreen_->CloseProgress(); };
    UpdateFunctionKeys();
    // The constructor always succeeds; the checks of a kind happen in Execute.
    CreatedOK = true;
}

TfmDataTusin::~TfmDataTusin() = default;

void TfmDataTusin::UseWebAnalysis(int analysisSwitch, webanalysis::TWebAnalysisSettings service)
{
    analysisSwitch_ = analysisSwitch;
    webAnalysis_ = std::move(service);
}

void TfmDataTusin::SetParams(const TProcessParams& params)
{
    params_ = params;
    // Parameters without a kind keep the relay's current one.
    relay_.SyoriType = ProcessSyoriType(params, relay_.SyoriType);
    // There are no MDI windows: the MDI styles are plain windows.
    setWindowFlag(Qt::WindowStaysOnTopHint, ProcessFormStyle(params) == TProcessFormStyle::StayOnTop);
}

// ---- The window: list, keys and their handlers

void TfmDataTusin::PrepareSyoriType()
{
    const ProcessKind kind = KindOf(*this);
    if (kind == ProcessKind::RelaySend) {
        setWindowTitle(QStringLiteral("データ送信"));
        HintArea->setPlainText(QString::fromUtf8(kHintSend));
    } else if (kind == ProcessKind::RelayReceive) {
        // A receive replaces the open data: the host's show hook is not
        // asked, and the paths a data selection left are no longer the
        // data the program has.
        CallMenuHook = false;
        // The path a data selection left is cleared so it is not taken as the data the program has
        // after the receive.
        SystemDef.DataSelectResult.clear();
        setWindowTitle(QStringLiteral("データ受信"));
        PerfectGrid1->BackColor = QColor(255, 255, 255);
        PerfectGrid1->OddRowBackColor = FromBgr(16767419);
        PerfectGrid1->FocusBorderColor = FromBgr(8404992);
        // The receive kind repaints the grid in its own colours after the focus colour was saved,
        // so the row colouring still uses the saved colour.
        PerfectGrid1->ApplyColors();
        HintArea->setPlainText(QString::fromUtf8(kHintReceive));
    } else if (kind == ProcessKind::ServerCheck) {
        setWindowTitle(QStringLiteral("サーバー確認"));
        F12->hide();
        HintArea->setPlainText(QString::fromUtf8(kHintCheck));
    } else if (kind == ProcessKind::AreaChoiceForSetting) {
        setWindowTitle(QStringLiteral("クラウドシェア領域を選択"));
        if (ProgramKind == 2) {
            // F4 and F5 are disabled for ProgramKind 2, and only the first hint line is shown
            // there.
            F4->setEnabled(false);
            F5->setEnabled(false);
            HintArea->setPlainText(QString::fromUtf8(kHintAreaFirst));
        } else {
            HintArea->setPlainText(QString::fromUtf8(kHintAreaFirst) + QString::fromUtf8(kHintAreaRest));
        }
    }
    if (comm::IsAreaChoiceKind(kind)) {
        Label1->clear();
        helpPage_ = "cloudshare_sel.html";
    }
    // The relay lists and the settings' area choice are filled later, after CheckServerInfo has
    // read the server; every other kind is filled here.
    if (!comm::IsRelayListKind(kind) && kind != ProcessKind::AreaChoiceForSetting)
        FillAreaGrid();
    UpdateFunctionKeys();
    PositionPending = false;
}

void TfmDataTusin::FillAreaGrid()
{
    // The operator's group without data has nothing to send or receive.
    if (DM != nullptr && transfer_.DataList.GetDataListRecord(comm::OpenDataListPlace()) == 0)
        return;
    const ProcessKind kind = KindOf(*this);
    const bool areas = comm::IsAreaChoiceKind(kind);
    const bool check = kind == ProcessKind::ServerCheck;
    // Rows come from the information the relay last read: areas for the area choices, check rows
    // for the server check, and folders otherwise.
    const comm::TGridRows rows = areas   ? comm::CloudAreaRows(relay_.ServerInfo)
                                 : check ? comm::ServerCheckRows(relay_.ServerInfo)
                                         : comm::RelayFolderRows(relay_.ServerInfo);
    PerfectGrid1->DeleteRows(0, PerfectGrid1->Rows());
    PerfectGrid1->InsertRows(0, static_cast<int>(rows.size()));
    for (int col = 0; col < 8; ++col) {
        const TColumn& c = areas ? kAreaColumns[col] : kFolderColumns[col];
        // For the server check, the first two columns become a process column (55 wide, headed 処理)
        // and a 285-wide column instead of the folder headers.
        const bool checkCol = check && col < 2;
        PerfectGrid1->SetHeaderText(col, QString::fromUtf8(checkCol && col == 0 ? "処理" : c.Header));
        PerfectGrid1->SetColWidth(col, ScalePPI(checkCol ? (col == 0 ? 55 : 285) : c.Width, PixelsPerInch(), 96));
        PerfectGrid1->SetColAlignment(col, col == (areas ? 2 : 1) ? 0 : 2);  // name left, the rest centred
    }
    for (int row = 0; row < static_cast<int>(rows.size()); ++row)
        for (int col = 0; col < 8; ++col)
            PerfectGrid1->SetCellText(row, col, Q(rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]));
    if (areas) {
        const int line = AccInf.CLOUD_LINE;
        choice_.DataName = line >= 1 && line <= 10
                               ? TrimZen(relay_.ServerInfo.Areas[static_cast<std::size_t>(line - 1)].DataName)
                               : "";
        PerfectGrid1->MoveCursor(line >= 1 && line <= 10 ? line - 1 : 0, 1);
    }
}

// All ten keys are recaptioned on each call, so SetCaption disables the bare ones again each time.
void TfmDataTusin::SetKeyCaptions(const char* f4, const char* f5, const char* f12)
{
    SetCaption(ESC, "ESC:ｷｬﾝｾﾙ");
    SetCaption(F1, "F1:ヘルプ");
    SetCaption(F2, "F2:");
    SetCaption(F3, "F3:");
    SetCaption(F4, f4);
    SetCaption(F5, f5);
    SetCaption(F6, "F6:");
    SetCaption(F7, "F7:");
    SetCaption(F8, "F8:");
    SetCaption(F12, f12);
}

void TfmDataTusin::UpdateFunctionKeys()
{
    if (comm::IsAreaChoiceKind(KindOf(*this)))
        SetKeyCaptions("F4: 解除", "F5: 削除", "F12: 選択");
    else
        SetKeyCaptions("F4:", "F5:ﾃﾞｰﾀ削除", "F12:実  行");
}

void TfmDataTusin::SetKeysUsable(bool usable)
{
    // The whole window is disabled or enabled with the two working keys.
    setEnabled(usable);
    F12->setEnabled(usable);
    F5->setEnabled(usable);
}

void TfmDataTusin::PerfectGrid1CellGotFocus(int row, int)
{
    // Calls for no row or for a row outside the grid are ignored.
    if (row == TPerfectGrid::NoRow || row < 0 || row >= PerfectGrid1->Rows())
        return;
    PerfectGrid1->SetRowForeColor(row, focusColour_);
    // For the cloud-share kinds, status "1" allows deleting (F5) and status "2" allows releasing
    // (F4); any other status disables both. Only the first ten rows have an area.
    if (comm::IsCloudShareKind(KindOf(*this)) && row < 10) {
        const std::string& status = relay_.ServerInfo.Areas[static_cast<std::size_t>(row)].AreaStatus;
        F5->setEnabled(status == "1");
        F4->setEnabled(status == "2");
    }
    UpdateFunctionKeys();
}

void TfmDataTusin::PerfectGrid1CellLostFocus(int row, int)
{
    if (row == TPerfectGrid::NoRow || row < 0 || row >= PerfectGrid1->Rows())
        return;
    PerfectGrid1->SetRowForeColor(row, PerfectGrid1->palette().color(QPalette::Text));
}

void TfmDataTusin::ESCClick()
{
    // A bare "ESC:" caption means Escape has no task, and nothing happens.
    if (ESC->CaptionA().Caption != QStringLiteral("ESC:"))
        done(mrCancel);
}

void TfmDataTusin::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Function keys map to their buttons; other keys give no button.
    TxPlButton* button = key == Qt::Key_F1    ? F1
                         : key == Qt::Key_F2  ? F2
                         : key == Qt::Key_F3  ? F3
                         : key == Qt::Key_F4  ? F4
                         : key == Qt::Key_F5  ? F5
                         : key == Qt::Key_F6  ? F6
                         : key == Qt::Key_F7  ? F7
                         : key == Qt::Key_F8  ? F8
                         : key == Qt::Key_F12 ? F12
                                              : nullptr;
    if (key == Qt::Key_Escape)
        AtEdge([this] { ESCClick(); })();
    else if (button != nullptr && button->isEnabled() && button->isVisible())
        AtEdge([this, button] { F1Click(button); })();
    else
        TBSDI::keyReleaseEvent(event);
}

void TfmDataTusin::F1Click(TxPlButton* button)
{
    const ProcessKind kind = KindOf(*this);
    const int row = PerfectGrid1->CurRow();
    // The order of the branches decides the task. F4 acts only in the cloud-share kinds; F12
    // chooses for the area-choice kinds, sends for the relay send, and receives for every other
    // kind except the server check, which falls through.
    if (button == F1) {
        if (!IsBareKey(F1))
            OpenHtmlHelp(helpPage_);
    } else if (button == F4 && comm::IsCloudShareKind(kind)) {
        ReleaseArea(row);
        return;
    } else if (button == F5) {
        DeleteServerData();
    } else if (button == F12 && comm::IsAreaChoiceKind(kind)) {
        ChooseArea(row);
        return;
    } else if (button == F12 && kind == ProcessKind::RelaySend) {
        RunTransfer([this] { return SendRelayData(); }, "送信処理中にエラーになりました。\r\n");
        return;
    } else if (button == F12 && kind != ProcessKind::ServerCheck) {
        RunTransfer([this] { return ReceiveRelayData(); }, "受信処理中にエラーになりました。\r\n");
        return;
    }
    UpdateFunctionKeys();
}

void TfmDataTusin::RunTransfer(const std::function<int()>& operation, const char* failureHead)
{
    try {
        // A nonzero result leaves the screen open. Zero marks success and closes.
        if (operation() != 0)
            return;
        done_ = true;
    } catch (const std::exception& e) {
        // On an exception, the keys are made usable again if the operation had disabled the
        // window, the error is reported, and the screen still closes with mrOk; done_ stays false,
        // so ShowList answers 0.
        if (!isEnabled())
            SetKeysUsable(true);
        ShowUserMessage(comm::ExceptionReport(failureHead, e), TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
    }
    done(mrOk);
    UpdateFunctionKeys();
}

void TfmDataTusin::ReleaseArea(int row)
{
    // Only one of the ten area rows that holds a data name and is marked in use (status "2") can
    // be released.
    if (row < 0 || row >= 10 || TrimZen(PerfectGrid1->CellText(row, 2).toStdString()).empty())
        return;
    comm::TRelayAreaRecord& area = relay_.ServerInfo.Areas[static_cast<std::size_t>(row)];
    if (area.AreaStatus != "2")
        return;
    TfmTusinSettiPas dialog(this);
    dialog.setWindowTitle(QStringLiteral("解除"));
    dialog.CheckBox1->setText(QStringLiteral("解除処理を実行します"));
    dialog.HintArea->setPlainText(QStringLiteral("「解除処理を実行します」をチェックして、パスワードを入力します。"));
    // The area's password is handed to the password dialog before it runs.
    dialog.Label2->setText(Q(area.Password));
    if (dialog.exec() != mrOk)
        return;
    bool released = false;
    try {
        // Server areas are numbered from 1, so row 0 is area 1.
        released = relay_.SetCloudAreaShareFlag(row + 1, 1);
    } catch (const std::exception&) {
        // Unreachable or silent server: the screen stays usable.
        ShowUserMessage(comm::kMsgCannotConnect, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
    }
    if (released) {
        // After a release the row shows unused and its last update time, and the status becomes
        // "1", so F5 may now delete it.
        PerfectGrid1->SetCellText(row, 1, QStringLiteral("未使用"));
        PerfectGrid1->SetCellText(row, 5, QStringLiteral("-"));
        PerfectGrid1->SetCellText(row, 6, Q(area.SentAtText));
        area.AreaStatus = "1";
        F4->setEnabled(false);
        F5->setEnabled(true);
        ShowUserMessage("使用中を解除しました。", TMsgDlgType::mtInformation, {TMsgDlgBtn::mbYes});
    }
    UpdateFunctionKeys();
}

void TfmDataTusin::ChooseArea(int row)
{
    if (row < 0 || row >= PerfectGrid1->Rows())
        return;
    // The row's name, state and area number are kept before any check, so a refused choice still
    // leaves them in choice_, with Chosen unset.
    choice_.DataName = TrimZen(PerfectGrid1->CellText(row, 2).toStdString());
    choice_.StateText = TrimZen(PerfectGrid1->CellText(row, 1).toStdString());
    choice_.AreaNo = row + 1;
    const bool holdsData = !choice_.DataName.empty();
    const ProcessKind kind = KindOf(*this);
    const auto refuse = [](const char* text, TMsgDlgType type, TMsgDlgBtn button) {
        ShowUserMessage(text, type, {button});
    };
    // The checks run in order: a filled area must carry the open data's password; the
    // communication settings' kind needs an empty row; the settings' own kind refuses an empty row
    // on ProgramKind 2 and otherwise announces the upload.
    if (holdsData && relay_.ServerInfo.Areas[static_cast<std::size_t>(row)].Password != AccInf.PASWORD)
        return refuse("クラウド領域のデータと現在選択中のデータのパスワードが一致しません。", TMsgDlgType::mtWarning,
                      TMsgDlgBtn::mbYes);
    if (kind == ProcessKind::AreaChoiceForCommSettings && holdsData)
        return refuse("翌年度更新処理中の場合は、空白行を選択してください。", TMsgDlgType::mtInformation,
                      TMsgDlgBtn::mbYes);
    if (kind == ProcessKind::AreaChoiceForSetting && !holdsData) {
        if (ProgramKind == 2)
            return refuse("経営Navigoreでは空白行は選択できません。", TMsgDlgType::mtInformation, TMsgDlgBtn::mbOK);
        ShowUserMessage("お手元のデータをアップロードしてクラウドシェアを開始します。", TMsgDlgType::mtInformation,
                        {TMsgDlgBtn::mbOK});
    }
    choice_.Chosen = true;
    done(mrOk);
    UpdateFunctionKeys();
}

void TfmDataTusin::showEvent(QShowEvent* event)
{
    TBSDI::showEvent(event);
    // FormActivate is queued so it runs after the show has finished, with the window on screen.
    if (checkPending_)
        QTimer::singleShot(0, this, AtEdge([this] { FormActivate(); }));
}

void TfmDataTusin::FormActivate()
{
    // checkPending_ is cleared by CheckServerInfo, so the server is read once per run.
    if (!checkPending_ || !isVisible())
        return;
    if (PerfectGrid1->isEnabled())
        PerfectGrid1->setFocus();
    const ProcessKind kind = KindOf(*this);
    if (!comm::IsRelayListKind(kind) && kind != ProcessKind::AreaChoiceForSetting)
        return;
    CheckServerInfo();
    // An empty list leaves nothing to run or delete.
    if (PerfectGrid1->Rows() == 0) {
        F12->setEnabled(false);
        F5->setEnabled(false);
        return;
    }
    PerfectGrid1->MoveCursor(0, 0);
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
}

void TfmDataTusin::done(int result)
{
    // FormCloseQuery may reconnect the data and decide on disconnectAtClose_, so it runs before
    // the disconnect check.
    RunAtEdge([this] { FormCloseQuery(); });
    if (disconnectAtClose_ && DM != nullptr)
        RunAtEdge([this] { DM->fnAccDatDisConnected(DataPath(), true, false); });
    TBSDI::done(result);
}

void TfmDataTusin::FormCloseQuery()
{
    if (DM == nullptr)
        return;
    // Reconnects data that a transfer left disconnected. A failed reconnect clears the data
    // folder; a reconnect whose data lacks the facility definition is disconnected again when the
    // screen closes.
    if (!DM->IBDatabaseDAT.Connected() && !DataPath().empty()) {
        if (!DM->fnAccDatConnected("", DataPath(), true) || !fnGetAccInfo()) {
            ShowUserMessage(ReconnectFailed, TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK});
            SystemDef.DataDir.clear();
        } else if (!DM->HasOpeDefSisetu()) {
            disconnectAtClose_ = true;
        }
    }
    // An open transaction on the definition database is rolled back when the screen closes.
    if (DM->IBTransactionDEF.InTransaction())
        DM->IBTransactionDEF.Rollback();
}

void TfmDataTusin::StepPause() const
{
    // Pauses between progress steps only when a pause has been set.
    if (stepPauseMs_ > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(stepPauseMs_));
}

// ---- The relay and cloud-share transfers

comm::TTransferParts TfmDataTusin::Parts()
{
    // The environment is built fresh for each transfer from the current globals. EraDates is true
    // only for an era display setting of 1.
    comm::TTransferEnvironment environment;
    environment.ProgramKind = ProgramKind;
    environment.Mode = static_cast<db::ConnectionMode>(ConnectionMode);
    environment.EraDates = SystemDef.EraDisplay == 1;
    environment.WorkFolder = SystemDef.WinTempDir;
    environment.Login = comm::OpenDataFileLogin();
    environment.TempDir = SystemDef.TempDir;
    return {*transferScreen_, *this, transfer_, environment};
}

void TfmDataTusin::KeepCloudTime(const std::optional<TDateTime>& stamp)
{
    // Only a stamp the transfer actually returned replaces the data's cloud time.
    if (stamp)
        AccInf.CLOUD_TIME = *stamp;
}

int TfmDataTusin::SendRelayData()
{
    comm::TSendSource source;
    source.DataPath = DataPath();
    source.BackupFileName = backupFileName_;
    source.WebAnalysisSwitch = analysisSwitch_;
    source.WebAnalysis = webAnalysis_;
    source.WebDump = webanalysis::DumpSourceOf(DM->IBDatabaseDAT, AccInf, SystemDef);
    source.Data = OpenDataFacts();
    // Read right before the reset: the meeting prompt may just have changed them.
    source.ResetMeetingDate = [] {
        // When no data is connected, a default-constructed set of settings is reset.
        TMeetingSettings settings;
        if (DM != nullptr && DM->IBDatabaseDAT.Connected())
            RunAtEdge([&settings] {
                settings = LoadMeetingSettings(DM->IBDatabaseDAT);
                AccInf.CloudKind = settings.WebAnalysisSwitch;
            });
        ResetMeetingDate(settings);
    };
    // The send works on the relay and the parts of this screen; its cloud time is kept even when
    // the send failed.
    comm::TRelayDataSend send(relay_, Parts());
    const int result = send.SendRelayData(source);
    KeepCloudTime(send.CloudTime());
    return result;
}

int TfmDataTusin::ReceiveRelayData()
{
    comm::TRelayDataReceive receive(relay_, Parts());
    const int result = receive.ReceiveRelayData({DataPath(), backupFileName_, OpenDataFacts()});
    KeepCloudTime(receive.CloudTime());
    return result;
}

void TfmDataTusin::DeleteServerData()
{
    comm::TServerDataDeletion deletion(relay_, *transferScreen_);
    // The server check deletes the folder of the current row. The other kinds delete the selected
    // area and answer its number, or zero or below when nothing was deleted.
    if (KindOf(*this) == ProcessKind::ServerCheck) {
        deletion.DeleteRelayFolderData(PerfectGrid1->CurRow());
        return;
    }
    const int area = deletion.DeleteSelectedServerData();
    if (area > 0 && comm::IsCloudShareKind(KindOf(*this))) {
        F5->setEnabled(false);
        // The communication settings then take the data's own area for empty.
        if (area == AccInf.CLOUD_LINE)
            choice_.DataName.clear();
    }
}

std::int32_t TfmDataTusin::SendCloudShareData(const std::string& path, const std::string& caption,
                                              std::int32_t automatic)
{
    // Each cloud-share operation gets fresh parts and the facts as they are now, and keeps the
    // cloud time the operation leaves.
    comm::TCloudShareOperations operations(relay_, Parts(), OpenDataFacts());
    const std::int32_t result = operations.SendCloudShareData(path, caption, automatic);
    KeepCloudTime(operations.CloudTime());
    return result;
}

std::int32_t TfmDataTusin::ReceiveCloudShareData(const std::string& path, std::int32_t automatic,
                                                 std::int32_t checkInUse)
{
    comm::TCloudShareOperations operations(relay_, Parts(), OpenDataFacts());
    const std::int32_t result = operations.ReceiveCloudShareData(path, automatic, checkInUse);
    KeepCloudTime(operations.CloudTime());
    return result;
}

std::int32_t TfmDataTusin::ReceiveCloudShareDataForServer(const std::string& path, std::int32_t automatic)
{
    comm::TCloudShareOperations operations(relay_, Parts(), OpenDataFacts());
    const std::int32_t result = operations.ReceiveCloudShareDataForServer(path, automatic);
    KeepCloudTime(operations.CloudTime());
    return result;
}

std::int32_t TfmDataTusin::ReleaseCloudShareArea(const std::string& path)
{
    // Releasing leaves the data's cloud time as it is.
    return comm::TCloudShareOperations(relay_, Parts(), OpenDataFacts()).ReleaseCloudShareArea(path);
}

// ---- The company data the transfers work on

std::string TfmDataTusin::DataPath() const
{
    // The cloud-share kinds work on the path given by UseCloudData or ChooseCloudArea; all other
    // kinds work on the program's data folder.
    return comm::IsCloudShareKind(KindOf(*this)) ? cloudDataPath_ : SystemDef.DataDir;
}

void TfmDataTusin::UseCloudData(const std::string& path)
{
    cloudDataPath_ = path;
    // Cloud-share data always backs up under this fixed name.
    backupFileName_ = "cpacc.fbk";
}

comm::TOpenDataFacts TfmDataTusin::Connect()
{
    // The same reconnect as when the screen closes, except that a failure leaves the data folder
    // as it is. The facts are read afterwards, so they follow a successful reload of the
    // accounting information.
    if (!DM->IBDatabaseDAT.Connected()) {
        if (!DM->fnAccDatConnected("", DataPath(), true) || !fnGetAccInfo())
            ShowUserMessage(ReconnectFailed, TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK});
        else if (!DM->HasOpeDefSisetu())
            disconnectAtClose_ = true;
    }
    if (DM->IBTransactionDEF.InTransaction())
        DM->IBTransactionDEF.Rollback();
    return OpenDataFacts();
}

bool TfmDataTusin::Disconnect()
{
    // Any exception during the disconnect or the rollback answers false.
    try {
        if (DM->IBDatabaseDAT.Connected())
            DM->fnAccDatDisConnected(DataPath(), true, false);
        if (DM->IBTransactionDEF.InTransaction())
            DM->IBTransactionDEF.Rollback();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TfmDataTusin::CommitDataListChanges()
{
    if (DM != nullptr && DM->IBTransactionDEF.InTransaction())
        DM->IBTransactionDEF.Commit();
}

void TfmDataTusin::SyncTransfer()
{
    // Copies the current kind, mode, data path and grid row into the transfer state before the
    // transfer reads them.
    transfer_.SyoriType = SyoriType();
    transfer_.Mode = static_cast<db::ConnectionMode>(ConnectionMode);
    transfer_.DataPath = DataPath();
    transfer_.GridRow = PerfectGrid1->CurRow();
}

// ---- The process interface's kinds

void TfmDataTusin::SetKindCaption()
{
    for (const TKindText& text : kKindTexts)
        if (text.Kind == KindOf(*this) && (!text.CashBookSide || ProgramKind == 3)) {
            setWindowTitle(QString::fromUtf8(text.Caption));
            helpPage_ = text.HelpPage;
        }
}

bool TfmDataTusin::ConfirmDataInUse()
{
    // Data not in use by another operator needs no question. ProgramKind 3 refuses outright; the
    // other programs ask whether to go on.
    if (!DM->AccDatInConnection(1, SystemDef.HOSTNAME, SystemDef.DataDir, false))
        return true;
    if (ProgramKind == 3) {
        ShowUserMessage("　\r\nこのデータは他のオペレータが使用中なので、データ受信は行えません。\r\n ",
                        TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK});
        return false;
    }
    return ShowUserMessage(
               "　\r\nこのデータは他のオペレータが使用中です。" + windowTitle().toStdString() + "を開始しますか？\r\n ",
               TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) == mrYes;
}

std::int32_t TfmDataTusin::Execute(bool modal)
{
    comm::TKindFacts facts;
    facts.Kind = comm::ToProcessKind(SyoriType());
    facts.ProgramKind = ProgramKind;
    facts.ConnectionMode = static_cast<db::ConnectionMode>(ConnectionMode);
    facts.EditionFlag = EditionFlag;
    facts.CloudLine = AccInf.CLOUD_LINE;
    facts.MergedKind = AccInf.GassanKind;
    facts.CommId = AccInf.WEB_HOLDER;
    facts.CommPassword = AccInf.PASWORD;
    facts.CashBookId = AccInf.CommHolders[1];
    facts.CashBookPassword = AccInf.CommPasswords[1];
    facts.OpenScreens = OpenScreens;
    // Read only if the check asks for it, from the data folder's file.
    facts.HasApprovedJournals = [] {
        return TTransferDataFile(comm::OpenDataFileLogin(), SystemDef.DataDir).HasApprovedJournals();
    };
    // The cash-book program and its updater do not exist on this platform.
    facts.CashBookUpdaterOpen = [] { return false; };
    analysisSwitch_ = 0;
    // The check may change the kind. The relay takes the checked kind and the IDs even when the
    // run is refused.
    const comm::TKindCheck check = comm::CheckProcessKind(facts);
    relay_.SyoriType = comm::KindNumber(check.Kind);
    relay_.CommId = AccInf.WEB_HOLDER;
    relay_.CashBookId = AccInf.CommHolders[1];
    if (!check.Go)
        return check.Result;
    // The analysis switch stays 0 for ProgramKind 2 and for refused runs.
    if (ProgramKind != 2)
        analysisSwitch_ = comm::ReadWebAnalysisSwitch();
    backupFileName_ = comm::IsCloudShareAfterSend(KindOf(*this)) ? "cpacc.fbk" : DataBackupFileName;
    // A shown list reads the server in FormActivate while this is set.
    checkPending_ = true;
    if (comm::IsRelayListKind(KindOf(*this)))
        return ShowList(modal);

    // The server check and the cash-book kinds read the server information;
    // the cash-book kinds then send or receive.
    int result = -1;
    bool historyOpened = false;
    {
        WaitCursor hourglass;
        std::unique_ptr<TfmWaitMess> wait = CheckProgress(this, QStringLiteral("中継サーバー情報確認"));
        StepPause();
        SetKindCaption();
        if (KindOf(*this) == ProcessKind::ServerCheck)
            PrepareSyoriType();
        // The history is opened before the in-use question, so it is opened even when the user
        // declines.
        historyOpened = OpenProcessHistory();
        if (ConfirmDataInUse()) {
            wait->Step(2, comm::TProgressStep::Done);
            wait->Step(3, comm::TProgressStep::Running);
            StepPause();
            // The wait window is closed before the kind runs. The result stays -1 for the server
            // check, for a declined in-use question, and when the information could not be read.
            const bool informed = relay_.QueryServerInfo() == 1;
            wait.reset();
            masterReceive_ = false;
            if (informed && KindOf(*this) != ProcessKind::ServerCheck)
                result = RunCashBookKind();
        }
    }
    SetKindCaption();
    if (historyOpened) {
        try {
            WriteProcessHistory();
        } catch (const std::exception&) {
            // Reported where it failed; the kind's result stands.
        }
    }
    return result;
}

bool TfmDataTusin::OpenProcessHistory()
{
    const ProcessKind kind = KindOf(*this);
    const bool cashBookSide = ProgramKind == 3 && comm::IsCashBookSideKind(kind);
    // Only cash-book send and receive, master send, and, on ProgramKind 3, the cash-book-side
    // kinds keep a process history.
    if (kind != ProcessKind::CashBookSend && kind != ProcessKind::CashBookReceive && kind != ProcessKind::MasterSend &&
        !cashBookSide)
        return false;
    try {
        PutProcRirekiInfo(0);
        return true;
    } catch (const std::exception&) {
        // Reported where it failed; the kind runs all the same.
        return false;
    }
}

void TfmDataTusin::WriteProcessHistory()
{
    PutProcRirekiInfo(1);
}

int TfmDataTusin::RunCashBookKind()
{
    // The transfer screen fills two roles for the run. Its master-receive flag and receive source
    // are copied out after the run, for the callers.
    comm::TCashBookKindRun run(relay_, *transferScreen_, *transferScreen_, backupFileName_,
                               comm::OpenCashBookCompany());
    const int result = run.Run();
    masterReceive_ = run.MasterReceive;
    receiveSource_ = run.ReceiveSource;
    return result;
}

int TfmDataTusin::CompareRelayData(int folderIndex)
{
    // Only the first three folders can be compared; any other index answers -1 without asking.
    if (folderIndex < 0 || folderIndex > 2)
        return -1;
    const comm::TRelayAreaRecord& folder = relay_.ServerInfo.Areas[static_cast<std::size_t>(folderIndex)];
    return AskOverwriteRelayData(this, comm::CompareWithFolder(folder, comm::OpenCashBookCompany()));
}

int TfmDataTusin::ShowList(bool modal)
{
    // A modeless list shows and answers 0 at once.
    if (!modal) {
        PrepareSyoriType();
        SetKindCaption();
        show();
        return 0;
    }
    if (ModalRunRefused(*this))
        return -1;
    PrepareSyoriType();
    SetKindCaption();
    done_ = false;
    exec();
    // 1 only when a transfer finished with zero; Escape, a failed transfer, or an area choice
    // answer 0.
    return done_ ? 1 : 0;
}

void TfmDataTusin::CheckServerInfo()
{
    const ProcessKind kind = KindOf(*this);
    // Other kinds return at once and leave checkPending_ as it is.
    if (!comm::IsRelayListKind(kind) && !comm::IsAreaChoiceKind(kind))
        return;
    checkPending_ = false;
    backupFileName_ = comm::IsCloudShareAfterSend(kind) ? "cpacc.fbk" : DataBackupFileName;
    // ProgramKind 2 can only receive from the relay lists, so its kind is switched to receive.
    if (ProgramKind == 2 && !comm::IsAreaChoiceKind(kind))
        relay_.SyoriType = comm::KindNumber(ProcessKind::RelayReceive);
    // While other screens are open, the server is not read and the grid is not refilled.
    if (OpenScreens() > 0) {
        ShowUserMessage(
            "　\r\n現在メニュー以外の画面を表示中なので、" + comm::ProcessWord(EditionFlag) + "処理は行えません。\r\n ",
            TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK});
        return;
    }
    const bool areas = comm::IsAreaChoiceKind(KindOf(*this));
    const QString serverLine =
        areas ? QStringLiteral("クラウドシェア情報確認") : QStringLiteral("中継サーバー情報確認");
    {
        WaitCursor hourglass;
        std::unique_ptr<TfmWaitMess> wait = CheckProgress(this, serverLine);
        StepPause();
        // The query marks authentication done, starts the server line, and reads the information.
        const auto query = [&] {
            wait->Step(2, comm::TProgressStep::Done);
            wait->Step(3, comm::TProgressStep::Running);
            StepPause();
            relay_.QueryServerInfo();
        };
        // ProgramKind 2 refuses the receive when the data is in use. ProgramKind 2's area choice
        // and ProgramKind 3 read at once. The other programs ask about data in use for the lists,
        // and refuse the area choice when the cloud data is in use.
        if (ProgramKind == 2 && !areas) {
            setWindowTitle(QStringLiteral("データ受信"));
            helpPage_ = "tsusin02.html";
            if (DM->AccDatInConnection(1, SystemDef.HOSTNAME, SystemDef.DataDir, false))
                ShowUserMessage("　\r\nこのデータは他のオペレータが使用中なので、データ受信は行えません。\r\n ",
                                TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK});
            else
                query();
        } else if (ProgramKind == 2 || ProgramKind == 3) {
            query();
        } else if (!areas) {
            SetKindCaption();
            if (ConfirmDataInUse()) {
                query();
            } else {
                // A declined in-use question disables deleting and running; the grid is still
                // filled from what the relay already holds.
                F5->setEnabled(false);
                F12->setEnabled(false);
            }
        } else if (DM->AccDatInConnection(1, SystemDef.HOSTNAME, DataPath(), false)) {
            ShowUserMessage("このデータは他のオペレータが使用中です。 ", TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK});
        } else {
            query();
        }
    }
    // Refills the grid, whichever branch ran, unless the open-screens refusal returned above.
    FillAreaGrid();
}

TfmDataTusin::TAreaChoice TfmDataTusin::SelectCloudShareAreaForSetting(const std::string& path)
{
    return ChooseCloudArea(comm::KindNumber(ProcessKind::AreaChoiceForSetting), path);
}

TfmDataTusin::TAreaChoice TfmDataTusin::SelectCloudShareArea(const std::string& path)
{
    return ChooseCloudArea(comm::KindNumber(ProcessKind::AreaChoiceForCommSettings), path);
}

TfmDataTusin::TAreaChoice TfmDataTusin::ChooseCloudArea(int kind, const std::string& path)
{
    relay_.SyoriType = kind;
    cloudDataPath_ = path;
    relay_.AutoMode = false;
    backupFileName_ = "cpacc.fbk";
    // Result 1 means the settings' own kind could not read the server information; 0 means the
    // list was shown.
    choice_.Result = 0;
    try {
        // The settings' own kind shows the list of the information read
        // when it opens.
        if (comm::ToProcessKind(kind) == ProcessKind::AreaChoiceForCommSettings && relay_.QueryServerInfo() == 0) {
            choice_.Result = 1;
            return choice_;
        }
        // The information is read again, the screen is prepared for the kind, and the list runs
        // modally; the choice is read from choice_ after it closes.
        CheckServerInfo();
        PrepareSyoriType();
        exec();
    } catch (const std::exception& e) {
        // An exception is reported, and choice_ is still returned with whatever had been set
        // before it.
        ShowUserMessage(comm::ExceptionReport("クラウドシェアデータ処理中にエラーになりました。\r\n", e),
                        TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
    }
    return choice_;
}
