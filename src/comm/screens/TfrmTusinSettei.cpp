/*
 * Builds the communication settings dialog, fills it from the open data for the chosen kind
 * (mode_), and saves what the fields hold when it closes. Every run goes through Execute.
 * ShowCloudShareSetting first opens a data folder, fixes the kind to 5 and then calls Execute.
 * Execute calls Setup, which calls LoadSettings, which calls ArrangeControls. Each way out (F12,
 * ESC in cloud kinds, the window's close button, a picked area) goes through done. done runs the
 * save in FormCloseQuery first and the confirmations in FormClose second. cancelMark_, ChosenArea
 * and the loaded-field snapshot are shared between the opening and the close.
 */
#include "comm/screens/TfrmTusinSettei.h"

#include "comm/datafile/CommIdText.h"
#include "comm/datafile/CommSettingsStore.h"
#include "comm/datafile/InternetConnection.h"
#include "comm/datafile/TransferDataFile.h"
#include "comm/screens/CommPasswordEdit.h"
#include "comm/screens/ModalRunChecks.h"
#include "comm/screens/OpenCompanyFacts.h"
#include "comm/screens/TfmDataTusin.h"
#include "comm/screens/WaitCursor.h"
#include "controls/dialogs/HtmlHelp.h"
#include "controls/widgets/TxEdit.h"
#include "controls/widgets/TxMaskEdit.h"
#include "controls/widgets/TxPlButton.h"
#include "controls/widgets/TxRadioButton.h"
#include "foundation/companydata/AccInfoReader.h"
#include "foundation/data/AccInf.h"
#include "foundation/data/DataModule.h"
#include "foundation/hooks/EdgeGuard.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/program/AppInfo.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "foundation/screens/LogonWidgets.h"
#include "foundation/text/StringUtils.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QUrl>

namespace {

constexpr int FormWidth = 560;
constexpr int CashBookFormWidth = 618;
constexpr int FormHeight = 346;
// The mode_ values of the cloud-share kinds. ArrangeControls, ESCClick, F1Click and FormCloseQuery
// treat any mode from 5 up as cloud-share.
constexpr int CloudSetting = 5;
constexpr int CloudChoice = 6;

// Shown alone by btnKyouyuClick and as the start of FormClose's confirmation, so both name the
// same ID rule.
const char* const IncompleteId = "通信ＩＤを設定する場合はスペース無しの英数12桁で入力して下さい。(-を含めると14桁)";
const char* const CloudHint =
    "クラウドシェアを利用する場合は「利用する」を選び、通信IDとパスワードを設定してクラウドシェア領域を選択します。";

// The field texts right after loading, one pair for every dialog: the
// area of the data belongs to the ID loaded.
std::string loadedIdText;
// ESCClick puts these back into the fields. txtConIDExit and F1Click compare the ID field with
// loadedIdText to tell whether the chosen area still belongs to the ID.
std::string loadedPassword;

void Inform(const char* text)
{
    ShowUserMessage(text, TMsgDlgType::mtInformation, {TMsgDlgBtn::mbOK});
}

// True only for a Yes answer; any other result counts as No.
bool Confirm(const std::string& text)
{
    return ShowUserMessage(text, TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) == mrYes;
}

// In this edition ArrangeControls hides the web-analysis check box and its button, and
// FormCloseQuery writes no switch.
bool BrendalEdition()
{
    return AppInfo.Application.OEM == "BrendalData";
}

// The settings belong to the company data open on the data module. A
// launcher may start the dialog before any data is open: there is then
// nothing to load, to check or to save, and the dialog only shows itself.
bool CompanyDataOpen()
{
    // DM is tested first, so a missing data module counts as no open data instead of being
    // dereferenced.
    return DM && DM->IBDatabaseDAT.Connected();
}

// Registers the dialog's factory under "QvTusinSettei" during static initialisation. The comma
// expression runs the registration and yields true, so it can sit in a namespace-scope
// initializer.
const bool registered = (RegisterProcessClass(&CreateProcessForm<TfrmTusinSettei>, "QvTusinSettei"), true);

}  // namespace

// Places every control at the plain kinds' fixed positions. ArrangeControls and
// UseCloudShareLayout later hide, show or move them for the kind being run.
TfrmTusinSettei::TfrmTusinSettei(QWidget* owner) : TBSDI(owner, bsDialog), RelaySettings(comm::ProgramRelaySettings())
{
    setObjectName(QStringLiteral("frmTusinSettei"));
    setWindowTitle(QStringLiteral("通信設定"));
    setFixedSize(FormWidth, FormHeight);

    RadioButton1 = new TxRadioButton(QStringLiteral("クラウドシェアを利用する"), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setGeometry(51, 14, 230, 24);
    RadioButton2 = new TxRadioButton(QStringLiteral("クラウドシェアを利用しない"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setGeometry(290, 14, 230, 24);
    // Not sharing is the starting choice; UseCloudShareLayout picks the button again from
    // ChosenArea and mode_.
    RadioButton2->setChecked(true);

    Label1 = MakeLabel(QStringLiteral("Label1"), QStringLiteral("通信 ＩＤ:"), this, 40, 34);
    txtConID = new TxMaskEdit(this);
    txtConID->setObjectName(QStringLiteral("txtConID"));
    // Twelve alphanumeric places in three groups of four, with '_' shown for blanks. That '_' is
    // the character SetIdField writes and IdFieldText passes on as the blank.
    txtConID->setInputMask(QStringLiteral("nnnn-nnnn-nnnn;_"));
    // With the input method off, only directly typed characters reach the ID field.
    txtConID->setAttribute(Qt::WA_InputMethodEnabled, false);
    txtConID->setGeometry(120, 30, 130, 24);
    Label2 = MakeLabel(QStringLiteral("Label2"), QStringLiteral("例： abcd-1234-5678"), this, 260, 34);
    Label3 = MakeLabel(QStringLiteral("Label3"), QStringLiteral("（英数半角１２桁）"), this, 122, 58);
    Label4 = MakeLabel(QStringLiteral("Label4"), QStringLiteral("パスワード:"), this, 40, 94);
    txtConPasswd = MakeEdit(QStringLiteral("txtConPasswd"), this, 120, 90, 64);
    txtConPasswd->setMaxLength(6);
    txtConPasswd->SetImeMode(imDisable);
    // The password field is filtered through txtConIDKeyPress; the ID field is limited by its
    // mask.
    txtConPasswd->OnKeyPress = AtEdge([this](QChar& key) { txtConIDKeyPress(key); });
    Label6 = MakeLabel(QStringLiteral("Label6"), QStringLiteral("例： ABC123"), this, 192, 94);
    Label7 = MakeLabel(QStringLiteral("Label7"), QStringLiteral("（英数半角６桁以内）"), this, 122, 118);

    CheckBox1 = new QCheckBox(this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(40, 156, 330, 24);
    xURLButton = MakeDialogButton(QStringLiteral("xURLButton"), QStringLiteral("ログイン画面を表示"), 0, this);
    xURLButton->setGeometry(380, 152, 150, 30);
    xURLButton->OnClick = AtEdge([this](QObject*) { xURLButtonClick(); });
    // Hidden until ArrangeControls shows it for the plain kinds below 5 in the standard edition.
    xURLButton->hide();

    Label5 = MakeLabel(QStringLiteral("Label5"), QStringLiteral("領域選択：　　 No. --"), this, 51, 196);
    btnKyouyu = MakeDialogButton(QStringLiteral("btnKyouyu"), QStringLiteral("クラウドシェア領域を選択"), 0, this);
    btnKyouyu->setGeometry(300, 189, 220, 30);
    btnKyouyu->OnClick = AtEdge([this](QObject*) { btnKyouyuClick(); });
    // The cloud-share controls stay hidden until UseCloudShareLayout shows them.
    for (QWidget* hidden : {static_cast<QWidget*>(RadioButton1), static_cast<QWidget*>(RadioButton2),
                            static_cast<QWidget*>(Label5), static_cast<QWidget*>(btnKyouyu)})
        hidden->hide();

    HintArea = new QPlainTextEdit(this);
    HintArea->setObjectName(QStringLiteral("HintArea"));
    HintArea->setGeometry(12, 230, FormWidth - 24, 62);
    HintArea->setReadOnly(true);
    HintArea->setFocusPolicy(Qt::NoFocus);

    // Makes a bottom-row function key whose left edge lies `right` pixels from the form's right
    // edge. Example: F12 with 112 sits at x = 560 - 112 = 448, y = 346 - 46 = 300. Every key goes
    // to F1Click, which acts according to which button it was given.
    const auto key = [this](const char* name, const char* caption, int right) {
        TxPlButton* button = MakeDialogButton(QString::fromLatin1(name), QString::fromUtf8(caption), 0, this);
        button->setGeometry(FormWidth - right, FormHeight - 46, 100, 32);
        button->setFocusPolicy(Qt::NoFocus);
        button->OnClick = AtEdge([this, button](QObject*) { F1Click(button); });
        return button;
    };
    ESC = key("ESC", "ESC:ｷｬﾝｾﾙ", 336);
    // ESC's handler is replaced, so ESC reaches ESCClick and not F1Click.
    ESC->OnClick = AtEdge([this](QObject*) { ESCClick(); });
    F1 = key("F1", "F1:ヘルプ", 224);
    F12 = key("F12", "F12:閉じる", 112);
    F12Button = F12;

    WatchEditExit(txtConPasswd, [this] { txtConPasswdExit(); });
    WatchEditExit(txtConID, [this] { txtConIDExit(); });

    FormCreate();
    KeepOnClose = true;
    UseProcHistory = true;
    SkipOtherScreensCheck = false;
    UseSizeMemory = false;
    ReloadAccInfo = true;
    HintArea->setPlainText(
        QStringLiteral("通信ＩＤとパスワードは通信相手と同一の設定を行います。\n"
                       "この設定は、現在利用中のデータのみ有効となります。"));
    CreatedOK = true;
}

TfrmTusinSettei::~TfrmTusinSettei() = default;

std::string TfrmTusinSettei::IdFieldText() const
{
    // Passes the displayed text, mask blanks included, to MaskedCommIdField and names '_' as the
    // blank character.
    return comm::MaskedCommIdField(txtConID->displayText().toStdString(), '_');
}

std::string TfrmTusinSettei::PasswordText() const
{
    return txtConPasswd->text().toStdString();
}

void TfrmTusinSettei::SetIdField(const std::string& fieldText)
{
    // The mask keeps the hyphens; blanks go in as the mask's blanks.
    std::string shown = fieldText;
    // Example: "abcd-12  -5678" is set as "abcd-12__-5678", so the mask sees blanks and not typed
    // spaces.
    for (char& c : shown)
        if (c == ' ')
            c = '_';
    txtConID->setText(QString::fromStdString(shown));
}

void TfrmTusinSettei::SetParams(const TProcessParams& params)
{
    params_ = params;
    // The current mode is the default when the parameters give no kind.
    mode_ = ProcessSyoriType(params, mode_);
}

std::int32_t TfrmTusinSettei::ShowCloudShareSetting(const std::string& dataFolder)
{
    // An empty folder opens nothing. It reports 9 when an earlier run ended cancelled, else 1.
    if (dataFolder.empty())
        return cancelMark_ ? 9 : 1;
    // Starts out cancelled. Only F12 or a picked area, through F1Click, clears the mark, so every
    // other way out reports 9 and skips the save.
    cancelMark_ = true;
    idSaved_ = false;
    dataFolder_ = dataFolder;
    // In connection modes other than 0, a folder already in use by another operator is refused
    // before anything is opened.
    if (ConnectionMode != 0 && DM->AccDatInConnection(1, SystemDef.HOSTNAME, dataFolder, false)) {
        Inform("このデータは他のオペレータが使用中です。 ");
        return 9;
    }
    if (!OpenSettingData()) {
        ShowUserMessage("データに接続できません。", TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK});
        return 9;
    }
    // startArea_ keeps the area the data had on opening, so F12 can tell that sharing is being
    // given up. ChosenArea and ResultArea start from the same value.
    startArea_ = ChosenArea = ResultArea = AccInf.CLOUD_LINE;
    mode_ = CloudSetting;
    AreaEmpty = false;
    // Blocks until the dialog closes. A refused run (-1) leaves cancelMark_ set, so the result is
    // 9.
    Execute(true);
    // The area picked or cleared during the run is what the caller reads, including 0 when sharing
    // was given up.
    ResultArea = ChosenArea;
    CloseSettingData();
    return cancelMark_ ? 9 : 0;
}

bool TfrmTusinSettei::OpenSettingData()
{
    bool ok = true;
    // An existing connection is used as it is. Only a new connection must also read the accounting
    // information and pass HasOpeDefSisetu.
    if (!DM->IBDatabaseDAT.Connected()) {
        ok = DM->fnAccDatConnected(SystemDef.HOSTNAME, dataFolder_, false) && fnGetAccInfo();
        if (!ok) {
            ShowUserMessage("　\r\nデータの接続に失敗したため、データ選択画面を開きます。\r\n ", TMsgDlgType::mtWarning,
                            {TMsgDlgBtn::mbOK});
            // A failed connection clears the current data folder after telling the user the
            // data-selection screen will open.
            SystemDef.DataDir.clear();
        } else {
            ok = DM->HasOpeDefSisetu();
        }
    }
    // Any transaction open on the definition side is rolled back, whether or not the connection
    // was made here.
    if (DM->IBTransactionDEF.InTransaction())
        DM->IBTransactionDEF.Rollback();
    return ok;
}

void TfrmTusinSettei::CloseSettingData()
{
    RunAtEdge([this] {
        // Disconnects whenever the data is connected at this point, whichever code made the
        // connection.
        if (DM->IBDatabaseDAT.Connected())
            DM->fnAccDatDisConnected(dataFolder_, false, false);
        if (DM->IBTransactionDEF.InTransaction())
            DM->IBTransactionDEF.Rollback();
    });
}

bool TfrmTusinSettei::HasApprovedJournals() const
{
    // Reads the data file of the current data folder (SystemDef.DataDir), not dataFolder_.
    return TTransferDataFile(comm::OpenDataFileLogin(), SystemDef.DataDir).HasApprovedJournals();
}

std::int32_t TfrmTusinSettei::Execute(bool modal)
{
    // Kind 1 on cloud-share data (outside connection mode 2) only warns here. ArrangeControls then
    // disables both fields.
    if (mode_ == 1 && ConnectionMode != 2 && AccInf.CLOUD_LINE != 0 && CompanyDataOpen())
        Inform("クラウドシェアデータでは、通信ID及びパスワードは変更できません。");
    // In connection mode 2 the cloud kinds take the plain title and help page.
    const bool cloud = (mode_ == CloudSetting || mode_ == CloudChoice) && ConnectionMode != 2;
    setWindowTitle(mode_ == comm::kCashBookSettings ? QStringLiteral("現金出納帳通信設定")
                   : cloud                          ? QStringLiteral("クラウドシェア設定")
                                                    : QStringLiteral("通信設定"));
    helpPage_ = mode_ == comm::kCashBookSettings ? "tsusin08.html" : cloud ? "cloudshare.html" : "tsusin05.html";
    if (mode_ == comm::kCashBookSettings) {
        // Cash-book settings are refused with -1 before the window shows when the open data has
        // approved journals.
        if (CompanyDataOpen() && HasApprovedJournals()) {
            ShowUserMessage("現在ご利用中のデータは承認済み仕訳が含まれます。\r\n現金出納帳通信処理は行えません。",
                            TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK});
            return -1;
        }
        if (ProgramKind != 2 && ProgramKind != 3)
            HintArea->setPlainText(
                QStringLiteral("現金出納帳用の通信ＩＤとパスワードをセットします。\n"
                               "この設定は、現在利用中のデータのみ有効となります。"));
    }
    // Returns 1 at once. Setup, and with it the loading and arranging, does not run on this path.
    if (!modal) {
        show();
        return 1;
    }
    if (ModalRunRefused(*this))
        return -1;
    // Fields are loaded and arranged just before the modal loop, so their snapshot matches what
    // the user first sees.
    Setup(true);
    return exec();
}

void TfrmTusinSettei::Setup(bool modal)
{
    modalFlag_ = modal;
    LoadSettings();
    PositionPending = false;
}

void TfrmTusinSettei::SaveSettings(const comm::TCommSettingValues& values, std::optional<int> cloudLine,
                                   const char* message)
{
    // The stored values reach the open data's accounting information only when SaveCommSettings
    // returns them.
    if (const auto saved = comm::SaveCommSettings(DM->IBDatabaseDAT, mode_, values, cloudLine, message))
        comm::ApplyCommLogin(*saved, AccInf);
}

void TfrmTusinSettei::LoadSettings()
{
    const bool open = CompanyDataOpen();
    // Without open data nothing is loaded, and the fields keep their current text.
    if (const auto values = open ? comm::LoadCommSettings(DM->IBDatabaseDAT, mode_) : std::nullopt) {
        txtConPasswd->setText(QString::fromStdString(values->Password));
        SetIdField(values->IdField);
    }
    // The snapshot is taken even when nothing was loaded. ESC and the ID checks compare against
    // it.
    loadedIdText = IdFieldText();
    loadedPassword = PasswordText();
    // ArrangeControls re-enables both fields, so the closed-data disabling has to come after it.
    ArrangeControls();
    // What would be typed here could be stored nowhere.
    if (!open)
        for (QWidget* field : {static_cast<QWidget*>(txtConID), static_cast<QWidget*>(txtConPasswd),
                               static_cast<QWidget*>(CheckBox1), static_cast<QWidget*>(btnKyouyu)})
            field->setEnabled(false);
}

void TfrmTusinSettei::ArrangeControls()
{
    // Kind 1 on cloud-share data outside connection mode 2: the ID and password then cannot be
    // edited.
    const bool lockedForCloud = mode_ == 1 && ConnectionMode != 2 && AccInf.CLOUD_LINE != 0;
    txtConID->setEnabled(true);
    txtConPasswd->setEnabled(true);
    // Program kind decides first, then the edition, then mode_. Example: program kind 2 with mode
    // 5 gets the cloud layout. Program kind 3 never does.
    if (ProgramKind == 2 || ProgramKind == 3) {
        CheckBox1->hide();
        xURLButton->hide();
        if (ProgramKind == 2 && mode_ >= CloudSetting)
            UseCloudShareLayout();
        if (ProgramKind == 2 && lockedForCloud) {
            txtConID->setEnabled(false);
            txtConPasswd->setEnabled(false);
        }
    } else if (BrendalEdition()) {
        CheckBox1->hide();
        xURLButton->hide();
    } else if (mode_ == comm::kCashBookSettings) {
        CheckBox1->hide();
        xURLButton->hide();
        // The cash-book layout widens the form to 618 and shifts the fields horizontally, keeping
        // their rows.
        setFixedWidth(CashBookFormWidth);
        for (auto [widget, left] : {std::pair<QWidget*, int>{Label1, 55},
                                    {txtConID, 128},
                                    {Label3, 130},
                                    {Label2, 260},
                                    {Label4, 41},
                                    {txtConPasswd, 128},
                                    {Label7, 130},
                                    {Label6, 197}})
            widget->move(left, widget->y());
    } else if (mode_ < CloudSetting) {
        CheckBox1->setText(QStringLiteral("Ledrix経営Navigore（クラウド）へ送信する"));
        CheckBox1->show();
        xURLButton->show();
        // The switch is read only with open data. Otherwise the box starts unticked.
        CheckBox1->setChecked(CompanyDataOpen() && comm::ReadWebAnalysisSwitch() != 0);
        if (lockedForCloud) {
            txtConID->setEnabled(false);
            txtConPasswd->setEnabled(false);
        }
    } else {
        UseCloudShareLayout();
    }
}

void TfrmTusinSettei::UseCloudShareLayout()
{
    CheckBox1->hide();
    xURLButton->hide();
    for (QWidget* shown : {static_cast<QWidget*>(RadioButton1), static_cast<QWidget*>(RadioButton2),
                           static_cast<QWidget*>(Label5), static_cast<QWidget*>(btnKyouyu)})
        shown->show();
    for (auto [widget, left, top] : {std::tuple<QWidget*, int, int>{Label1, 51, 74},
                                     {txtConID, 132, 68},
                                     {Label3, 137, 96},
                                     {Label2, 265, 74},
                                     {Label4, 51, 134},
                                     {txtConPasswd, 132, 130},
                                     {Label7, 137, 159},
                                     {Label6, 203, 134}})
        widget->move(left, top);
    // "Use" is chosen when an area is already set, or always in choice mode 6.
    TxRadioButton* use = ChosenArea != 0 || mode_ == CloudChoice ? RadioButton1 : RadioButton2;
    use->setChecked(true);
    use->setFocus();
    ShowAreaLine();
    HintArea->setPlainText(QString::fromUtf8(CloudHint));
}

void TfrmTusinSettei::ShowAreaLine()
{
    // Example: ChosenArea 3 shows "No. 3"; 0 shows "No. --".
    Label5->setText(ChosenArea != 0 ? QStringLiteral("領域選択：　　 No. %1").arg(ChosenArea)
                                    : QStringLiteral("領域選択：　　 No. --"));
}

void TfrmTusinSettei::txtConIDKeyPress(QChar& key)
{
    FilterKey(key, IsCommTextKey);
}

void TfrmTusinSettei::txtConPasswdExit()
{
    RefuseBlankPassword(txtConPasswd);
}

void TfrmTusinSettei::txtConIDExit()
{
    // An area belongs to one ID.
    if (IdFieldText() != loadedIdText) {
        ChosenArea = 0;
        ShowAreaLine();
    }
}

void TfrmTusinSettei::ESCClick()
{
    // Without open data nothing was loaded that Esc could put back: it
    // cancels the dialog.
    if (!CompanyDataOpen()) {
        cancelMark_ = true;
        done(mrCancel);
        return;
    }
    // Cloud kinds close as cancelled. With cancelMark_ set, FormCloseQuery saves nothing.
    if (mode_ >= CloudSetting) {
        cancelMark_ = true;
        done(mrCancel);
    }
    // In the plain kinds ESC only puts back the loaded values and leaves the dialog open. This
    // also runs after a cloud-kind close.
    SetIdField(loadedIdText);
    txtConPasswd->setText(QString::fromStdString(loadedPassword));
}

void TfrmTusinSettei::F1Click(TxPlButton* button)
{
    if (button == F1) {
        OpenHtmlHelp(helpPage_);
        return;
    }
    if (button != F12)
        return;
    // Clearing the mark lets the close save, and ShowCloudShareSetting then returns 0.
    if (mode_ >= CloudSetting) {
        cancelMark_ = false;
        // Data that started shared and now has "not use" chosen: answering No keeps the dialog
        // open with the focus on that button.
        if (startArea_ != 0 && RadioButton2->isChecked()) {
            if (!Confirm("クラウドシェアを解除します。よろしいですか？")) {
                RadioButton2->setFocus();
                return;
            }
            ChosenArea = ResultArea = 0;
        }
        // An ID changed without an area being picked under it (idSaved_) loses its area.
        if (!idSaved_ && IdFieldText() != loadedIdText) {
            ChosenArea = 0;
            ShowAreaLine();
        }
    }
    // F12 closes with mrCancel too; whether anything is saved depends on cancelMark_, not on this
    // result.
    done(mrCancel);
}

void TfrmTusinSettei::xURLButtonClick()
{
    // The hourglass shows for the whole check and stays until the function returns.
    const WaitCursor hourglass;
    // Only a result of 1 from the connection check opens the page.
    if (comm::CheckInternetConnection() != 1)
        return;
    const std::string& host = AppInfo.Application.WebNavigoreServer;
    // An empty server name opens nothing.
    if (!host.empty())
        QDesktopServices::openUrl(QUrl(QString::fromStdString("https://" + host + "/")));
}

void TfrmTusinSettei::btnKyouyuClick()
{
    if (!RadioButton1->isChecked()) {
        Inform("「クラウドシェアを利用する」を選択してください。");
        return;
    }
    // The checks run in order (sharing chosen, full ID, non-blank password), and the first one
    // that fails stops the choice.
    const std::string id = IdFieldText();
    if (!comm::IsCompleteCommIdField(id)) {
        Inform(IncompleteId);
        return;
    }
    if (TrimZen(PasswordText()).empty()) {
        Inform("「パスワード」が入力されていません。");
        return;
    }
    // The area list is asked for with this ID and password: they are saved
    // first.
    SaveSettings({PasswordText(), id}, std::nullopt, "クラウドシェア通信ID");
    idSaved_ = true;
    // A run from ShowCloudShareSetting looks in its own folder; a launcher run looks in the
    // current data folder.
    const std::string folder = dataFolder_.empty() ? SystemDef.DataDir : dataFolder_;
    // A fresh area screen is made for each choice and ends with this call.
    TfmDataTusin screen(this, RelaySettings);
    screen.Relay().CommId = comm::StoredCommId(id);
    screen.Relay().PrepareOperatorNames();
    if (PrepareAreaScreen)
        PrepareAreaScreen(screen);
    // Kind 5 uses the setting variant of the area choice; other kinds use the plain one.
    const TfmDataTusin::TAreaChoice choice =
        mode_ == CloudSetting ? screen.SelectCloudShareAreaForSetting(folder) : screen.SelectCloudShareArea(folder);
    // Set from the area's data name whether or not an area was picked.
    AreaEmpty = TrimZen(choice.DataName).empty();
    if (choice.Chosen) {
        ChosenArea = ResultArea = choice.AreaNo;
        ShowAreaLine();
        // A picked area closes the dialog as F12 would. With "use" checked and idSaved_ set, the
        // new area is kept and saved.
        F1Click(F12);
    }
}

void TfrmTusinSettei::keyReleaseEvent(QKeyEvent* event)
{
    // The F1 key opens help from any control; other keys go to the base class.
    if (event->key() == Qt::Key_F1)
        RunAtEdge([this] { F1Click(F1); });
    else
        TBSDI::keyReleaseEvent(event);
}

void TfrmTusinSettei::reject()
{
    // The Esc key and any reject go through ESCClick, so in the plain kinds Esc does not close the
    // window.
    RunAtEdge([this] { ESCClick(); });
}

void TfrmTusinSettei::closeEvent(QCloseEvent* event)
{
    // The window's close button closes like F12 in the plain kinds: what
    // the fields hold is saved.
    event->ignore();
    RunAtEdge([this] { done(mrCancel); });
}

void TfrmTusinSettei::done(int result)
{
    // The save runs on every attempt, including attempts that FormClose then refuses.
    RunAtEdge([this] { FormCloseQuery(); });
    bool close = true;
    RunAtEdge([&] { close = FormClose(); });
    if (close)
        TBSDI::done(result);
}

void TfrmTusinSettei::FormCloseQuery()
{
    // Nothing is saved for a cancelled cloud run or when no data is open.
    if ((mode_ >= CloudSetting && cancelMark_) || !CompanyDataOpen())
        return;
    const comm::TCommSettingValues values{PasswordText(), IdFieldText()};
    const char* message = "クラウドシェア通信設定";
    if (mode_ == CloudSetting) {
        // Kind 5 with "not use" saves area 0 and marks the area empty for the caller.
        if (!RadioButton1->isChecked()) {
            ChosenArea = ResultArea = 0;
            AreaEmpty = true;
        }
        SaveSettings(values, ChosenArea, message);
    } else {
        // Kinds other than 5 save no cloud line, so the stored area is left as it was.
        SaveSettings(values, std::nullopt, message);
    }
    // The web-analysis switch is written only for kind 1 in the standard edition and program kinds
    // other than 2 and 3.
    if (ProgramKind != 2 && ProgramKind != 3 && !BrendalEdition() && mode_ == 1)
        comm::WriteWebAnalysisSwitch(CheckBox1->isChecked() ? 1 : 0);
}

bool TfrmTusinSettei::FormClose()
{
    // The questions are about settings of the open data.
    if (!CompanyDataOpen())
        return true;
    // Choice mode 6 asks before closing without an area.
    if (mode_ == CloudChoice && ChosenArea == 0 &&
        !Confirm("クラウドシェア領域を選択してください。\r\n選択せずに、画面を閉じますか？"))
        return false;
    // An ID field that IsCompleteCommIdField rejects asks before closing, because relay sending
    // needs the ID.
    if (!comm::IsCompleteCommIdField(IdFieldText()) &&
        !Confirm(std::string(IncompleteId) +
                 "\r\n通信ＩＤが設定されていないため中継サーバーを使ったデータの送受信はできません。\r\n"
                 "通信設定を終了しますか？"))
        return false;
    return true;
}
