#include "comm/screens/TfmDataTusin.h"

#include "comm/cloud/CloudShareOperations.h"
#include "comm/cloud/RelayDataReceive.h"
#include "comm/cloud/RelayDataSend.h"
#include "comm/cloud/ServerDataDeletion.h"
#include "comm/relay/ExceptionReport.h"
#include "comm/relay/RelayAreaRows.h"
#include "comm/screens/DataTusinTransferScreen.h"
#include "comm/screens/TfmTusinSettiPas.h"
#include "controls/dialogs/HtmlHelp.h"
#include "controls/dialogs/TMessageBox.h"
#include "foundation/companydata/AccInfoReader.h"
#include "foundation/data/DataModule.h"
#include "foundation/program/SystemDef.h"
#include "controls/widgets/FunctionKeyCaption.h"
#include "controls/widgets/TPerfectGrid.h"
#include "controls/widgets/TxPlButton.h"
#include "foundation/data/AccInf.h"
#include "foundation/hooks/EdgeGuard.h"
#include "foundation/hooks/ScreenServices.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/text/StringUtils.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

constexpr int FormWidth = 989;
constexpr int FormHeight = 397;

struct TColumn {
    const char* Header;
    int Width;
};

// Widths at 96 dpi.
constexpr TColumn kFolderColumns[] = {{"No.", 40},       {"データ名", 300}, {"会計年度", 80},   {"会計期間", 180},
                                      {"送信日時", 134}, {"受信日時", 134}, {"バージョン", 85}, {"", 0}};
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
const char* kHintAreaFirst = "どの行でクラウドシェアするかを選んで［F12：選択］を押します。";
const char* kHintAreaRest =
    "\r\nこれからクラウドシェアを始める場合は空白行を、クラウドシェアがスタートしている場合は該当行を選択します。\r\n"
    "［F4：解除］は誰も使用してない筈なのに「使用中」のままになってしまった場合に使用します。\r\n"
    "［F5：削除］は既にクラウドシェアを止めたデータがリストに残っている場合に使用します。";

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// A key without a task is disabled; which of the others may act depends
// on the chosen area, and the screen decides that itself.
void SetCaption(TxPlButton* button, const char* caption)
{
    button->SetCaptionA({QString::fromUtf8(caption)});
    if (IsBareKey(button))
        button->setEnabled(false);
}

const bool registered = (RegisterProcessClass(&CreateProcessForm<TfmDataTusin>, "QvDataTusin"), true);

constexpr const char* ReconnectFailed = "　\r\nデータの接続に失敗したため、データ選択画面を開きます。\r\n ";

// A colour value of the operator's settings (BGR order) as a colour.
QColor FromBgr(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

}  // namespace

TfmDataTusin::TfmDataTusin(QWidget* owner, comm::TRelaySettings settings)
    : TBSDI(owner, bsDialog),
      Relay(std::move(settings)),
      Transfer(TTransferScreenHooks{nullptr, nullptr, [this] { setWindowFlag(Qt::WindowStaysOnTopHint, false); },
                                    [this] {
                                        if (!isVisible())
                                            show();
                                    }})
{
    Transfer.Comparison.Consent = [this](const std::string& kind, const std::vector<std::string>& lines) {
        TMessageInfoRec info;
        InitMessageInfo(info);
        info.Kind = 2;
        // The unseen cloud-share kinds centre it on the screen.
        info.Position = SyoriType() >= 20 ? 0 : 7;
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
    PanelHint->setEnabled(false);
    HintArea = new QPlainTextEdit(PanelHint);
    HintArea->setObjectName(QStringLiteral("HintArea"));
    HintArea->setGeometry(0, 0, FormWidth - 24, 72);
    HintArea->setReadOnly(true);

    const auto key = [this](const char* name, int index) {
        auto* button = new TxPlButton(QString::fromLatin1(name), this);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(12 + index * 97, FormHeight - 42, 92, 32);
        button->setFocusPolicy(Qt::NoFocus);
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
    for (TxPlButton* hidden : {F6, F7, F8})
        hidden->hide();

    FormCreate();
    KeepOnClose = true;
    SetPerfectGridColors(PerfectGrid1, 0);
    focusColour_ = PerfectGrid1->FocusBorderColor;
    PerfectGrid1->OnCellGotFocus = AtEdge([this](int row, int col) { PerfectGrid1CellGotFocus(row, col); });
    PerfectGrid1->OnCellLostFocus = AtEdge([this](int row, int col) { PerfectGrid1CellLostFocus(row, col); });
    Relay.ConnectionLost = [this] {
        F5->setEnabled(false);
        F12->setEnabled(false);
    };
    transferScreen_ = std::make_unique<TDataTusinTransferScreen>(*this);
    Relay.CloseProgressDialog = [this] { transferScreen_->CloseProgress(); };
    SendRelayData = [this] {
        const comm::TSendSource source{DataPath(), BackupFileName, "", 0, 0, 0, CloudKind, WebAnalysis};
        return comm::TRelayDataSend(Relay, *transferScreen_).SendRelayData(source);
    };
    ReceiveRelayData = [this] {
        return comm::TRelayDataReceive(Relay, *transferScreen_).ReceiveRelayData({DataPath(), BackupFileName});
    };
    DeleteServerData = [this] {
        comm::TServerDataDeletion deletion(Relay, *transferScreen_);
        if (SyoriType() == 8) {
            deletion.DeleteRelayFolderData(PerfectGrid1->CurRow());
            return;
        }
        const int area = deletion.DeleteSelectedServerData();
        if (area > 0 && SyoriType() >= 20) {
            F5->setEnabled(false);
            // The communication settings then take the data's own area for empty.
            if (area == AccInf.CLOUD_LINE)
                ChosenDataName.clear();
        }
    };
    UpdateFunctionKeys();
    CreatedOK = true;
}

TfmDataTusin::~TfmDataTusin() = default;

void TfmDataTusin::SetParams(const TProcessParams& params)
{
    params_ = params;
    Relay.SyoriType = ProcessSyoriType(params, Relay.SyoriType);
    // There are no MDI windows: the MDI styles are plain windows.
    setWindowFlag(Qt::WindowStaysOnTopHint, ProcessFormStyle(params) == TProcessFormStyle::StayOnTop);
}

void TfmDataTusin::PrepareSyoriType()
{
    const int kind = SyoriType();
    if (kind == 1) {
        setWindowTitle(QStringLiteral("データ送信"));
        HintArea->setPlainText(QString::fromUtf8(kHintSend));
    } else if (kind == 2) {
        setWindowTitle(QStringLiteral("データ受信"));
        PerfectGrid1->BackColor = QColor(255, 255, 255);
        PerfectGrid1->OddRowBackColor = FromBgr(16767419);
        PerfectGrid1->FocusBorderColor = FromBgr(8404992);
        PerfectGrid1->ApplyColors();
        HintArea->setPlainText(QString::fromUtf8(kHintReceive));
    } else if (kind == 8) {
        setWindowTitle(QStringLiteral("サーバー確認"));
        F12->hide();
        HintArea->setPlainText(QString::fromUtf8(kHintCheck));
    } else if (kind == 25) {
        setWindowTitle(QStringLiteral("クラウドシェア領域を選択"));
        if (ProgramKind == 2) {
            F4->setEnabled(false);
            F5->setEnabled(false);
            HintArea->setPlainText(QString::fromUtf8(kHintAreaFirst));
        } else {
            HintArea->setPlainText(QString::fromUtf8(kHintAreaFirst) + QString::fromUtf8(kHintAreaRest));
        }
    }
    if (kind >= 25) {
        Label1->clear();
        helpPage_ = "cloudshare_sel.html";
    }
    if (kind != 1 && kind != 2 && kind != 25)
        FillAreaGrid();
    UpdateFunctionKeys();
    PositionPending = false;
}

void TfmDataTusin::FillAreaGrid()
{
    // The operator's group without data has nothing to send or receive.
    if (DM != nullptr && Transfer.DataList.GetDataListRecord() == 0)
        return;
    const int kind = SyoriType();
    const bool areas = kind >= 25;
    const comm::TGridRows rows = areas       ? comm::CloudAreaRows(Relay.ServerInfo)
                                 : kind == 8 ? comm::ServerCheckRows(Relay.ServerInfo)
                                             : comm::RelayFolderRows(Relay.ServerInfo);
    PerfectGrid1->DeleteRows(0, PerfectGrid1->Rows());
    PerfectGrid1->InsertRows(0, static_cast<int>(rows.size()));
    for (int col = 0; col < 8; ++col) {
        const TColumn& c = areas ? kAreaColumns[col] : kFolderColumns[col];
        const bool check = kind == 8 && col < 2;
        PerfectGrid1->SetHeaderText(col, QString::fromUtf8(check && col == 0 ? "処理" : c.Header));
        PerfectGrid1->SetColWidth(col, ScalePPI(check ? (col == 0 ? 55 : 285) : c.Width, PixelsPerInch(), 96));
        PerfectGrid1->SetColAlignment(col, col == (areas ? 2 : 1) ? 0 : 2);  // name left, the rest centred
    }
    for (int row = 0; row < static_cast<int>(rows.size()); ++row)
        for (int col = 0; col < 8; ++col)
            PerfectGrid1->SetCellText(row, col, Q(rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]));
    if (areas) {
        const int line = AccInf.CLOUD_LINE;
        ChosenDataName =
            line >= 1 && line <= 10 ? TrimZen(Relay.ServerInfo.Areas[static_cast<std::size_t>(line - 1)].DataName) : "";
        PerfectGrid1->MoveCursor(line >= 1 && line <= 10 ? line - 1 : 0, 1);
    }
}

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
    if (SyoriType() >= 25)
        SetKeyCaptions("F4: 解除", "F5: 削除", "F12: 選択");
    else
        SetKeyCaptions("F4:", "F5:ﾃﾞｰﾀ削除", "F12:実  行");
}

void TfmDataTusin::PerfectGrid1CellGotFocus(int row, int)
{
    if (row == TPerfectGrid::NoRow || row < 0 || row >= PerfectGrid1->Rows())
        return;
    PerfectGrid1->SetRowForeColor(row, focusColour_);
    if (SyoriType() >= 20 && row < 10) {
        const std::string& status = Relay.ServerInfo.Areas[static_cast<std::size_t>(row)].AreaStatus;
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
    if (ESC->CaptionA().Caption != QStringLiteral("ESC:"))
        done(mrCancel);
}

void TfmDataTusin::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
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
    const int kind = SyoriType();
    const int row = PerfectGrid1->CurRow();
    if (button == F1) {
        if (!IsBareKey(F1))
            OpenHtmlHelp(helpPage_);
    } else if (button == F4 && kind >= 20) {
        ReleaseArea(row);
        return;
    } else if (button == F5) {
        if (DeleteServerData)
            DeleteServerData();
    } else if (button == F12 && kind >= 25) {
        ChooseArea(row);
        return;
    } else if (button == F12 && kind == 1) {
        RunTransfer(SendRelayData, "送信処理中にエラーになりました。\r\n");
        return;
    } else if (button == F12 && kind != 8) {
        RunTransfer(ReceiveRelayData, "受信処理中にエラーになりました。\r\n");
        return;
    }
    UpdateFunctionKeys();
}

void TfmDataTusin::RunTransfer(const std::function<int()>& operation, const char* failureHead)
{
    if (!operation)
        return;
    try {
        if (operation() != 0)
            return;
        Done = true;
    } catch (const std::exception& e) {
        if (!isEnabled()) {
            setEnabled(true);
            F12->setEnabled(true);
            F5->setEnabled(true);
        }
        ShowUserMessage(comm::ExceptionReport(failureHead, e), TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
    }
    done(mrOk);
    UpdateFunctionKeys();
}

void TfmDataTusin::ReleaseArea(int row)
{
    if (row < 0 || row >= 10 || TrimZen(PerfectGrid1->CellText(row, 2).toStdString()).empty())
        return;
    comm::TRelayAreaRecord& area = Relay.ServerInfo.Areas[static_cast<std::size_t>(row)];
    if (area.AreaStatus != "2")
        return;
    TfmTusinSettiPas dialog(this);
    dialog.setWindowTitle(QStringLiteral("解除"));
    dialog.CheckBox1->setText(QStringLiteral("解除処理を実行します"));
    dialog.HintArea->setPlainText(QStringLiteral("「解除処理を実行します」をチェックして、パスワードを入力します。"));
    dialog.Label2->setText(Q(area.Password));
    if (dialog.exec() != mrOk)
        return;
    bool released = false;
    try {
        released = Relay.SetCloudAreaShareFlag(row + 1, 1);
    } catch (const std::exception&) {
        // Unreachable or silent server: the screen stays usable.
        ShowUserMessage(comm::kMsgCannotConnect, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
    }
    if (released) {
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
    ChosenDataName = TrimZen(PerfectGrid1->CellText(row, 2).toStdString());
    ChosenStateText = TrimZen(PerfectGrid1->CellText(row, 1).toStdString());
    ChosenAreaNo = row + 1;
    const bool holdsData = !ChosenDataName.empty();
    const int kind = SyoriType();
    const auto refuse = [](const char* text, TMsgDlgType type, TMsgDlgBtn button) {
        ShowUserMessage(text, type, {button});
    };
    if (holdsData && Relay.ServerInfo.Areas[static_cast<std::size_t>(row)].Password != AccInf.PASWORD)
        return refuse("クラウド領域のデータと現在選択中のデータのパスワードが一致しません。", TMsgDlgType::mtWarning,
                      TMsgDlgBtn::mbYes);
    if (kind == 26 && holdsData)
        return refuse("翌年度更新処理中の場合は、空白行を選択してください。", TMsgDlgType::mtInformation,
                      TMsgDlgBtn::mbYes);
    if (kind == 25 && !holdsData) {
        if (ProgramKind == 2)
            return refuse("経営Navigoreでは空白行は選択できません。", TMsgDlgType::mtInformation, TMsgDlgBtn::mbOK);
        ShowUserMessage("お手元のデータをアップロードしてクラウドシェアを開始します。", TMsgDlgType::mtInformation,
                        {TMsgDlgBtn::mbOK});
    }
    AreaChosen = true;
    done(mrOk);
    UpdateFunctionKeys();
}

std::int32_t TfmDataTusin::SendCloudShareData(const std::string& path, const std::string& caption,
                                             std::int32_t automatic)
{
    return comm::TCloudShareOperations(Relay, *transferScreen_).SendCloudShareData(path, caption, automatic);
}

std::int32_t TfmDataTusin::ReceiveCloudShareData(const std::string& path, std::int32_t automatic,
                                                std::int32_t checkInUse)
{
    return comm::TCloudShareOperations(Relay, *transferScreen_).ReceiveCloudShareData(path, automatic, checkInUse);
}

std::int32_t TfmDataTusin::ReceiveCloudShareDataForServer(const std::string& path, std::int32_t automatic)
{
    return comm::TCloudShareOperations(Relay, *transferScreen_).ReceiveCloudShareDataForServer(path, automatic);
}

std::int32_t TfmDataTusin::ReleaseCloudShareArea(const std::string& path)
{
    return comm::TCloudShareOperations(Relay, *transferScreen_).ReleaseCloudShareArea(path);
}

std::string TfmDataTusin::DataPath() const
{
    return SyoriType() >= 20 ? CloudDataPath : SystemDef.DataDir;
}

void TfmDataTusin::ConnectCurrentData()
{
    if (!DM->IBDatabaseDAT.Connected()) {
        if (!DM->fnAccDatConnected("", DataPath(), true) || !fnGetAccInfo())
            ShowUserMessage(ReconnectFailed, TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK});
        else if (!DM->HasOpeDefSisetu())
            disconnectAtClose_ = true;
    }
    if (DM->IBTransactionDEF.InTransaction())
        DM->IBTransactionDEF.Rollback();
}

bool TfmDataTusin::DisconnectCurrentData()
{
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

void TfmDataTusin::SyncTransfer()
{
    Transfer.SyoriType = SyoriType();
    Transfer.Mode = static_cast<db::ConnectionMode>(ConnectionMode);
    Transfer.DataPath = DataPath();
    Transfer.GridRow = PerfectGrid1->CurRow();
}

bool TfmDataTusin::BackupDataForSend(const std::string& backupPath, bool showFailure)
{
    SyncTransfer();
    return Transfer.BackupDataForSend(backupPath, showFailure);
}

bool TfmDataTusin::RestoreReceivedData(const std::string& receivedBackup)
{
    SyncTransfer();
    return Transfer.RestoreReceivedData(receivedBackup);
}

void TfmDataTusin::done(int result)
{
    RunAtEdge([this] { FormCloseQuery(); });
    if (disconnectAtClose_ && DM != nullptr)
        RunAtEdge([this] { DM->fnAccDatDisConnected(DataPath(), true, false); });
    TBSDI::done(result);
}

void TfmDataTusin::FormCloseQuery()
{
    if (DM == nullptr)
        return;
    if (!DM->IBDatabaseDAT.Connected() && !DataPath().empty()) {
        if (!DM->fnAccDatConnected("", DataPath(), true) || !fnGetAccInfo()) {
            ShowUserMessage(ReconnectFailed, TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK});
            SystemDef.DataDir.clear();
        } else if (!DM->HasOpeDefSisetu()) {
            disconnectAtClose_ = true;
        }
    }
    if (DM->IBTransactionDEF.InTransaction())
        DM->IBTransactionDEF.Rollback();
}
