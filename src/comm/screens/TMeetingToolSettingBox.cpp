/*
 * Builds the web-meeting settings dialog as two panels on one form: the settings page with the
 * meeting switch, address, notification mail and communication ID and password, and the prompt for
 * how the meeting start is announced. SyoriType picks which panel ArrangeControls shows. The
 * constructor loads the stored settings from the open company data into Settings, and CreatedOK
 * only becomes true when that load finishes. OK runs ValidateInput, asks for confirmation, writes
 * either the page or the date choice into Settings and the database, and closes with mrOk. Clicks
 * on the link label and the keys and focus changes of the ID and password fields arrive through
 * eventFilter, not through signals.
 */
#include "comm/screens/TMeetingToolSettingBox.h"

#include "calctables/FiscalDates.h"
#include "controls/dialogs/HtmlHelp.h"
#include "controls/widgets/TLedrixExDateEdit.h"
#include "controls/widgets/TxCheckBox.h"
#include "controls/widgets/TxEdit.h"
#include "controls/widgets/TxMaskEdit.h"
#include "controls/widgets/TxPlButton.h"
#include "controls/widgets/TxRadioButton.h"
#include "foundation/data/AccInf.h"
#include "foundation/data/DataModule.h"
#include "foundation/hooks/EdgeGuard.h"
#include "foundation/hooks/HostHooks.h"
#include "foundation/hooks/ScreenServices.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/program/AppInfo.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/screens/LogonWidgets.h"
#include "foundation/text/StringUtils.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QUrl>

namespace {

constexpr int FormWidth = 660;
constexpr int FormHeight = 470;
// Height at 96 dpi that the date prompt takes while the form's position is still pending;
// ArrangeControls passes it through ScalePPI with the screen's pixels per inch.
constexpr int PromptHeight = 400;
// Both panels are this tall: pnlContact starts below pnlSetting at y = 340, and only the date
// prompt moves it up into pnlSetting's place.
constexpr int PanelHeight = 340;
// Colour of the link label: it is set to blue each time the settings page is arranged, and to
// purple once the link has been clicked.
const QColor LinkBlue(0, 0, 255);
const QColor LinkVisited(128, 0, 128);

// Evaluating the comma expression registers the factory under the process name when the file's
// statics are initialised; the bool only holds that call, and the constructor names it so that it
// is used.
const bool registered =
    (RegisterProcessClass(&CreateProcessForm<TMeetingToolSettingBox>, "QvMeetingToolSetting"), true);

// Used by NoServer when the installation has no server name.
constexpr const char* NoServerMessage = "接続先のサーバーが設定されていないため、ページを開けません。";

// Every notice and validation failure in this dialog goes through here, as an information box with
// a single Yes button.
void Inform(const std::string& text)
{
    ShowUserMessage(text, TMsgDlgType::mtInformation, {TMsgDlgBtn::mbYes});
}

// The whole text, including its '|' between the short and the long hint, becomes the tooltip.
void SetHint(QWidget* widget, const char* hint)
{
    widget->setToolTip(QString::fromUtf8(hint));
}

void OpenInBrowser(const std::string& address)
{
    QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

// Used for the explanatory labels beside the ID and password fields, whose text and colour
// cboxMeetingUseClick rewrites.
QLabel* Note(const QString& name, const QString& caption, QWidget* parent, int left, int top)
{
    return MakeLabel(name, caption, parent, left, top);
}

}  // namespace

TMeetingToolSettingBox::TMeetingToolSettingBox(QWidget* owner) : TBSDI(owner, bsDialog)
{
    (void)registered;
    setObjectName(QStringLiteral("MeetingToolSettingBox"));
    setWindowTitle(QStringLiteral("Web会議設定"));
    resize(FormWidth, FormHeight);

    // The settings page fills the top 340 pixels of the form; the hint area and the buttons lie
    // below it.
    pnlSetting = new QWidget(this);
    pnlSetting->setGeometry(0, 0, FormWidth, PanelHeight);
    cboxMeetingUse = new TxCheckBox(QStringLiteral("Web会議を使用する"), pnlSetting);
    cboxMeetingUse->setObjectName(QStringLiteral("cboxMeetingUse"));
    cboxMeetingUse->setGeometry(20, 14, 300, 24);
    Label1 = MakeLabel(QStringLiteral("Label1"), QStringLiteral("Web会議のURL:"), pnlSetting, 44, 46);
    MemoUrl = new QPlainTextEdit(pnlSetting);
    MemoUrl->setObjectName(QStringLiteral("MemoUrl"));
    MemoUrl->setGeometry(44, 66, 480, 56);
    btnPaste = MakeDialogButton(QStringLiteral("btnPaste"), QStringLiteral("貼り付け"), 0, pnlSetting);
    btnPaste->setGeometry(534, 66, 90, 28);
    lblLinkUrl = MakeLabel(QStringLiteral("lblLinkUrl"), QStringLiteral("URLの発行方法を確認する（Zoomの場合） >>"),
                           pnlSetting, 44, 128);
    // The label is made to look like a link (underlined, with a hand cursor); its clicks come
    // through eventFilter.
    QFont underlined = lblLinkUrl->font();
    underlined.setUnderline(true);
    lblLinkUrl->setFont(underlined);
    lblLinkUrl->setCursor(Qt::PointingHandCursor);
    cboxMailSousin = new TxCheckBox(QStringLiteral("顧問先に通知メールを送信する"), pnlSetting);
    cboxMailSousin->setObjectName(QStringLiteral("cboxMailSousin"));
    cboxMailSousin->setGeometry(20, 160, 300, 24);
    Panel1 = MakeLabel(QStringLiteral("Panel1"),
                       QStringLiteral("※顧問先側の通信IDを登録して「メールアドレス登録」ボタンを押してください"),
                       pnlSetting, 44, 190);
    lblConID = MakeLabel(QStringLiteral("lblConID"), QStringLiteral("通信 ＩＤ:"), pnlSetting, 64, 226);
    txtConID = new TxMaskEdit(pnlSetting);
    txtConID->setObjectName(QStringLiteral("txtConID"));
    txtConID->setGeometry(160, 222, 140, 24);
    // Each 'n' accepts a letter or a digit but does not require one, and '_' marks the unfilled
    // places. This makes 14 characters including the two hyphens, which is why the maximum length
    // is 14.
    txtConID->setInputMask(QStringLiteral("nnnn-nnnn-nnnn;_"));
    txtConID->setMaxLength(14);
    // The input method is turned off so that only direct key presses reach the mask; eventFilter
    // also filters them to digits and letters.
    txtConID->setAttribute(Qt::WA_InputMethodEnabled, false);
    lblConIDNote = Note(QStringLiteral("lblConIDNote"), QStringLiteral("（英数半角１２桁）"), pnlSetting, 310, 226);
    lblConIDExample =
        Note(QStringLiteral("lblConIDExample"), QStringLiteral("例： abcd-1234-5678"), pnlSetting, 160, 250);
    lblConPasswd = MakeLabel(QStringLiteral("lblConPasswd"), QStringLiteral("パスワード:"), pnlSetting, 64, 282);
    txtConPasswd = MakeEdit(QStringLiteral("txtConPasswd"), pnlSetting, 160, 278, 80);
    // At most six characters, each a digit or a letter through the key filter; spaces are caught
    // when focus leaves the field, in txtConPasswdExit.
    txtConPasswd->setMaxLength(6);
    txtConPasswd->SetImeMode(imDisable);
    txtConPasswd->OnKeyPress = AtEdge([](QChar& key) { FilterKey(key, IsDigitOrLetterKey); });
    lblConPasswdNote =
        Note(QStringLiteral("lblConPasswdNote"), QStringLiteral("（英数半角６桁以内）"), pnlSetting, 310, 282);
    lblConPasswdExample =
        Note(QStringLiteral("lblConPasswdExample"), QStringLiteral("例： ABC123"), pnlSetting, 160, 306);
    btnMailAddress =
        MakeDialogButton(QStringLiteral("btnMailAddress"), QStringLiteral("メールアドレス登録"), 0, pnlSetting);
    btnMailAddress->setGeometry(474, 298, 150, 30);

    pnlContact = new QWidget(this);
    pnlContact->setGeometry(0, PanelHeight, FormWidth, PanelHeight);
    Label2 = MakeLabel(
        QStringLiteral("Label2"),
        QStringLiteral("このデータにはWeb会議用のＵＲＬが設定されていますので、Ledrix経営Navigoreクラウドで指定した"),
        pnlContact, 16, 16);
    Label3 = MakeLabel(
        QStringLiteral("Label3"),
        QStringLiteral("アドレス宛に、Web会議のURLとミーティング開始日時を記載したお知らせメールを送信します。"),
        pnlContact, 16, 38);
    btnContactHizuke = new TxRadioButton(QStringLiteral("開始日時を記載する"), pnlContact);
    btnContactHizuke->setObjectName(QStringLiteral("btnContactHizuke"));
    btnContactHizuke->setGeometry(24, 76, 300, 24);
    // The date edit may be empty, so btnHizukeClear and ArrangeControls can clear it and
    // ValidateInput then sees no start date.
    txtContactHizuke = new TLedrixExDateEdit(pnlContact);
    txtContactHizuke->setObjectName(QStringLiteral("txtContactHizuke"));
    txtContactHizuke->SetEditStyle(desYearMonthDayHM);
    txtContactHizuke->SetCanEmpty(true);
    txtContactHizuke->SetWarekiTable(GengoTable());
    txtContactHizuke->SetEditGengo(true);
    txtContactHizuke->SetGengo(rsWareki);
    txtContactHizuke->SetYeardigit(yddigit4);
    // The date edit is only positioned and sized to its content here; ArrangeControls places the
    // clear button next to it once that size is known.
    txtContactHizuke->DialogCaption = QStringLiteral("日付時刻入力");
    txtContactHizuke->move(52, 106);
    txtContactHizuke->adjustSize();
    btnHizukeClear = MakeDialogButton(QStringLiteral("btnHizukeClear"), QStringLiteral("クリア"), 0, pnlContact);
    btnHizukeClear->resize(70, 28);
    btnContactLater = new TxRadioButton(QStringLiteral("開始日時を「別途連絡」とする"), pnlContact);
    btnContactLater->setObjectName(QStringLiteral("btnContactLater"));
    btnContactLater->setGeometry(24, 150, 400, 24);
    btnContactNone = new TxRadioButton(
        QStringLiteral("今回はWeb会議を行わない（お知らせメールのWeb会議についての記載を省略）"), pnlContact);
    btnContactNone->setObjectName(QStringLiteral("btnContactNone"));
    btnContactNone->setGeometry(24, 182, 600, 24);

    HintArea = new QPlainTextEdit(this);
    HintArea->setObjectName(QStringLiteral("HintArea"));
    HintArea->setReadOnly(true);
    // The hint area is read-only and takes no focus, so Tab skips it; it is handed to the base
    // form as HintMemo further down.
    HintArea->setFocusPolicy(Qt::NoFocus);
    F1 = MakeDialogButton(QStringLiteral("F1"), QStringLiteral("F1:ヘルプ"), 0, this);
    F1->OnClick = AtEdge([](QObject*) { OpenHtmlHelp("web_meeting.html"); });
    btnOK = MakeDialogButton(QStringLiteral("btnOK"), QStringLiteral("F12:閉じる"), 0, this);
    btnOK->OnClick = AtEdge([this](QObject*) { btnOKClick(); });
    // Cancel has no handler: its mrCancel result closes the dialog without storing anything.
    btnCancel = MakeDialogButton(QStringLiteral("btnCancel"), QStringLiteral("ESC:ｷｬﾝｾﾙ"), mrCancel, this);

    SetHint(cboxMeetingUse, "Web会議の使用の有無を設定します。|ZoomなどのWeb会議を使用する場合はチェックを入れます。");
    const char* urlHint =
        "Web会議のURLを入力します。|Web会議のURLを入力します。\r\n"
        "[Ctrl]+[v]キーまたは[貼り付け]ボタンでクリップボードの内容を貼り付けます。";
    SetHint(MemoUrl, urlHint);
    SetHint(btnPaste, urlHint);
    SetHint(cboxMailSousin,
            "メールを使って自動通知する場合は設定します。|メールを使って自動通知する場合はチェックを入れます。");
    SetHint(txtConID,
            "通信ＩＤを入力します。|通信ＩＤとパスワードは通信相手と同一の設定を行います。\r\n"
            "この設定は、現在利用中のデータのみ有効となります。");
    SetHint(txtConPasswd,
            "パスワードを入力します。|通信ＩＤとパスワードは通信相手と同一の設定を行います。\r\n"
            "この設定は、現在利用中のデータのみ有効となります。");
    SetHint(btnMailAddress, "メールアドレスを登録します。|通知先のメールアドレスを登録します。");
    // The casts give the initializer list one element type; all three radio buttons share one
    // hint.
    for (QWidget* radio : {static_cast<QWidget*>(btnContactHizuke), static_cast<QWidget*>(btnContactLater),
                           static_cast<QWidget*>(btnContactNone)})
        SetHint(radio, "開催日時の連絡方法を設定します。|開催日時の連絡方法を設定します。");
    const char* dateHint = "開催日時を入力します。|開催日時を入力します。\r\n[クリア]ボタンで開催日時をクリアします。";
    SetHint(txtContactHizuke, dateHint);
    SetHint(btnHizukeClear, dateHint);
    SetHint(btnOK, "設定情報を登録します。|設定情報を登録します。");
    SetHint(btnCancel, "設定情報の登録を取り止めます。|設定情報の登録を取り止めます。");

    // Both check boxes call the same handler with their own pointer. Only cboxMeetingUse
    // re-enables the address group, and both recompute the ID group.
    connect(cboxMeetingUse, &QCheckBox::clicked, this, AtEdge([this] { cboxMeetingUseClick(cboxMeetingUse); }));
    connect(cboxMailSousin, &QCheckBox::clicked, this, AtEdge([this] { cboxMeetingUseClick(cboxMailSousin); }));
    // toggled fires for the button that is cleared and for the one that is set, so the handler
    // runs twice per change. It reads only btnContactHizuke's state, so both runs give the same
    // result.
    for (TxRadioButton* radio : {btnContactHizuke, btnContactLater, btnContactNone})
        connect(radio, &QRadioButton::toggled, this, AtEdge([this] { btnContactHizukeClick(); }));
    btnHizukeClear->OnClick = AtEdge([this](QObject*) { txtContactHizuke->ClearExDateEdit(); });
    // The clipboard text goes in at the cursor and replaces any selection, the same as Ctrl+V.
    btnPaste->OnClick = AtEdge([this](QObject*) { MemoUrl->insertPlainText(QApplication::clipboard()->text()); });
    btnMailAddress->OnClick = AtEdge([this](QObject*) { btnMailAddressClick(); });

    // FormCreate runs before the base form's flags and the hint and F12 bindings are set.
    FormCreate();
    UseProcHistory = true;
    SkipOtherScreensCheck = false;
    UseSizeMemory = false;
    ReloadAccInfo = true;
    HintMemo = HintArea;
    F12Button = btnOK;
    KeepOnClose = true;
    // Without open company data there is nothing to set: the dialog then
    // reports a failed start when it is shown.
    if (DM && DM->IBDatabaseDAT.Connected())
        RunAtEdge([this] {
            // Settings is loaded before anything is shown, because ArrangeControls and
            // AskMeetingDate read it.
            Settings = LoadMeetingSettings(DM->IBDatabaseDAT);
            // The mail switch is mirrored into AccInf.CloudKind because the settings page reads
            // its check from there, not from Settings.
            AccInf.CloudKind = Settings.WebAnalysisSwitch;
            // Set only when the load before it has finished; otherwise showEvent reports the
            // failed start and rejects the dialog.
            CreatedOK = true;
        });
    // Runs after resize, so the hint area and the buttons are placed against the 660 × 470 form.
    ArrangeButtons();
}

void TMeetingToolSettingBox::SetParams(const TProcessParams& params)
{
    params_ = params;
    // A missing kind in the parameters leaves the settings page (0).
    SyoriType = ProcessSyoriType(params, 0);
}

void TMeetingToolSettingBox::Setup(bool flag)
{
    modal_ = flag;
    // ArrangeControls runs while PositionPending is still true, so the date prompt can take its
    // scaled height; the flag is cleared only afterwards.
    ArrangeControls();
    PositionPending = false;
}

std::int32_t TMeetingToolSettingBox::Execute(bool modal)
{
    // Pops every override cursor on the application's stack, so a wait cursor left by the caller
    // does not stay over the dialog.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    // Kind 2 never shows the form: it opens the stored address, closes, and answers -1.
    if (SyoriType == 2) {
        OpenMeetingUrl();
        close();
        return -1;
    }
    if (!modal) {
        show();
        // A modeless start shows the form and answers 1 at once.
        return 1;
    }
    // When the host's menu hook answers above zero to query 10, the message says other processes
    // are open, and the run is refused with -1 before anything is shown.
    if (!SkipOtherScreensCheck && MenuCallbackHook && MenuCallbackHook(10, "") > 0) {
        Inform("メニュー以外の処理が開いています。\r全ての処理を閉じてから処理を実行してください。");
        return -1;
    }
    SetFormPosition(0, 0, 0, 0, 3);
    Setup(true);
    const std::int32_t result = exec();
    // A dialog that could not be set up has said so when it showed and
    // closed itself: its start failed, whatever its close answered.
    return CreatedOK ? result : -1;
}

// Switches the dialog to the date prompt (kind 1) before running it, so it shows pnlContact with
// OK and Cancel captions.
std::int32_t TMeetingToolSettingBox::AskMeetingDate()
{
    if (!AnnouncesMeeting(Settings))
        return 0;
    SyoriType = 1;
    Setup(true);
    return Execute(true);
}

std::int32_t TMeetingToolSettingBox::ResetMeetingDate()
{
    ::ResetMeetingDate(Settings);
    return 1;
}

// Places the buttons against the current size. At 660 × 470 the hint area starts at y 348 and the
// buttons at y 420; Cancel sits at x 660 − 12 − 110 = 538 and OK at 538 − 8 − 110 = 420.
void TMeetingToolSettingBox::ArrangeButtons()
{
    const int hintTop = height() - 122;
    HintArea->setGeometry(12, hintTop, width() - 24, 56);
    const int buttonTop = height() - 50;
    F1->setGeometry(12, buttonTop, 100, 32);
    btnCancel->setGeometry(width() - 12 - 110, buttonTop, 110, 32);
    btnOK->setGeometry(width() - 12 - 110 - 8 - 110, buttonTop, 110, 32);
}

void TMeetingToolSettingBox::ArrangeControls()
{
    // Both panels are hidden first, so only the panel of the current kind shows.
    pnlSetting->hide();
    pnlContact->hide();
    if (SyoriType == 0) {
        pnlSetting->show();
        QPalette blue = lblLinkUrl->palette();
        blue.setColor(QPalette::WindowText, LinkBlue);
        lblLinkUrl->setPalette(blue);
        cboxMeetingUse->setChecked(Settings.MeetingUse == 1);
        MemoUrl->setPlainText(QString::fromStdString(Settings.MeetingUrl));
        cboxMailSousin->setChecked(AccInf.CloudKind == 1);
        // The stored ID goes through CommunicationIdForEdit before it fills the mask; btnOKClick
        // reverses that with CommunicationIdFromEdit.
        txtConID->setText(QString::fromStdString(CommunicationIdForEdit(AccInf.WEB_HOLDER)));
        txtConPasswd->setText(QString::fromStdString(AccInf.PASWORD));
        // Applies the enabling rules to the values just loaded, as if the meeting box had been
        // clicked.
        cboxMeetingUseClick(cboxMeetingUse);
        ArrangeButtons();
    } else if (SyoriType == 1) {
        if (PositionPending)
            resize(width(), ScalePPI(PromptHeight, PixelsPerInch(), 96));
        setWindowTitle(QStringLiteral("Web会議　ミーティング日時を指定"));
        pnlContact->move(pnlSetting->pos());
        pnlContact->show();
        // geometry().right() is x + width − 1, so the + 1 + 4 leaves a 4-pixel gap between the
        // date edit and the clear button.
        btnHizukeClear->move(txtContactHizuke->geometry().right() + 1 + 4, txtContactHizuke->y());
        // "No meeting" is the default choice; a stored choice of "given" or "announced later"
        // overrides it.
        btnContactNone->setChecked(true);
        if (Settings.DateChoice == mdGiven)
            btnContactHizuke->setChecked(true);
        else if (Settings.DateChoice == mdAnnouncedLater)
            btnContactLater->setChecked(true);
        // The date is cleared first, so a stored start of zero or below leaves the field empty.
        txtContactHizuke->ClearExDateEdit();
        promptDate_ = PromptStartDate(Settings.StartDate);
        if (promptDate_ > 0)
            txtContactHizuke->SetExDateEditValue(promptDate_);
        // Enables the date edit only when the "given" choice is set.
        btnContactHizukeClick();
        ArrangeButtons();
        btnCancel->SetCaptionA({QStringLiteral("キャンセル")});
        // The buttons are first placed by ArrangeButtons and then recaptioned. Cancel's right edge
        // is set 16 pixels inside the hint area's right edge, and OK sits 12 pixels to the left of
        // Cancel.
        btnCancel->move(HintArea->geometry().right() + 1 - 16 - btnCancel->width(), btnCancel->y());
        btnOK->SetCaptionA({QStringLiteral("ＯＫ")});
        btnOK->move(btnCancel->x() - 12 - btnOK->width(), btnOK->y());
        F1->hide();
    }
}

void TMeetingToolSettingBox::FocusChoice()
{
    if (SyoriType == 0) {
        cboxMeetingUse->setFocus();
    } else if (SyoriType == 1) {
        TxRadioButton* choice = Settings.DateChoice == mdGiven            ? btnContactHizuke
                                : Settings.DateChoice == mdAnnouncedLater ? btnContactLater
                                                                          : btnContactNone;
        // Focus goes to the radio button of the stored choice, or to "no meeting" when the stored
        // choice is neither of the other two.
        choice->setFocus();
    }
}

void TMeetingToolSettingBox::showEvent(QShowEvent* event)
{
    TBSDI::showEvent(event);
    RunAtEdge([this] {
        if (!CreatedOK) {
            Inform(windowTitle().toStdString() + "画面の初期化に失敗しました。\r処理を終了します。");
            // The reject is queued, so the dialog closes after the show has finished and exec
            // returns; Execute then answers -1.
            QTimer::singleShot(0, this, [this] { reject(); });
            return;
        }
        FocusChoice();
    });
}

void TMeetingToolSettingBox::cboxMeetingUseClick(QObject* sender)
{
    // Only the meeting box controls the address group and the mail box; a click on the mail box
    // leaves them as they are.
    if (sender == cboxMeetingUse) {
        const bool use = cboxMeetingUse->isChecked();
        for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(MemoUrl),
                           static_cast<QWidget*>(btnPaste), static_cast<QWidget*>(cboxMailSousin)})
            w->setEnabled(use);
    }
    // The ID group is usable only with both boxes checked. For example, with the meeting on and
    // the mail off, all ten ID controls are disabled.
    const bool on = cboxMeetingUse->isChecked() && cboxMailSousin->isChecked();
    QWidget* const idControls[] = {txtConID,         txtConPasswd,       btnMailAddress,  Panel1,
                                   lblConID,         lblConIDNote,       lblConIDExample, lblConPasswd,
                                   lblConPasswdNote, lblConPasswdExample};
    for (QWidget* w : idControls)
        w->setEnabled(on);
    // The notes' text and colour are reset on each call, so a red cloud-share note does not remain
    // once the condition no longer holds.
    lblConIDNote->setText(QStringLiteral("（英数半角１２桁）"));
    lblConPasswdNote->setText(QStringLiteral("（英数半角６桁以内）"));
    for (QLabel* note : {lblConIDNote, lblConPasswdNote})
        note->setStyleSheet(QString());
    // Cloud-shared data carries its ID and password with the shared area;
    // they change only through the cloud-share settings.
    if (ConnectionMode != 2 && AccInf.CLOUD_LINE != 0) {
        for (QWidget* w : {static_cast<QWidget*>(txtConID), static_cast<QWidget*>(txtConPasswd),
                           static_cast<QWidget*>(lblConID), static_cast<QWidget*>(lblConIDExample),
                           static_cast<QWidget*>(lblConPasswd), static_cast<QWidget*>(lblConPasswdExample)})
            w->setEnabled(false);
        // The two notes stay enabled even when the rest of the ID group is off, so the red reason
        // can be read.
        for (QLabel* note : {lblConIDNote, lblConPasswdNote}) {
            note->setEnabled(true);
            note->setText(QStringLiteral("クラウドシェアデータのため変更できません"));
            note->setStyleSheet(QStringLiteral("color: red"));
        }
    }
}

void TMeetingToolSettingBox::btnContactHizukeClick()
{
    txtContactHizuke->setEnabled(btnContactHizuke->isChecked());
}

std::string TMeetingToolSettingBox::CommunicationIdText() const
{
    // displayText shows '_' for places not filled in; these become spaces. For example, typing
    // only "abcd" gives "abcd-    -    ", still 14 characters.
    return txtConID->displayText().replace(QLatin1Char('_'), QLatin1Char(' ')).toStdString();
}

bool TMeetingToolSettingBox::ValidateInput()
{
    if (SyoriType == 0) {
        // Whether the ID field is enabled is passed on with the values, so the check knows if the
        // ID takes part.
        const TMeetingCheck check =
            CheckMeetingSettings(cboxMeetingUse->isChecked(), MemoUrl->toPlainText().toStdString(),
                                 txtConID->isEnabled(), CommunicationIdText());
        if (check.Field == TMeetingField::None)
            return true;
        Inform(check.Message);
        (check.Field == TMeetingField::Url ? static_cast<QWidget*>(MemoUrl) : txtConID)->setFocus();
        return false;
    }
    if (SyoriType == 1 && btnContactHizuke->isChecked()) {
        TDateTime value = 0;
        // A date the edit cannot turn into a value counts as no date, the same as an empty one.
        try {
            value = txtContactHizuke->GetExDateEditValue();
        } catch (...) {
            value = 0;
        }
        if (value <= 0) {
            Inform("会議の開始日時が入力されていません。");
            txtContactHizuke->setFocus();
            return false;
        }
    }
    return true;
}

void TMeetingToolSettingBox::btnOKClick()
{
    if (!ValidateInput())
        return;
    // Nothing is stored unless the user answers Yes; the dialog stays open on No.
    if (ShowUserMessage("Web会議の情報を登録します。よろしいですか？", TMsgDlgType::mtConfirmation,
                        {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) != mrYes)
        return;
    if (SyoriType == 0) {
        Settings.MeetingUse = BoolToInt(cboxMeetingUse->isChecked());
        Settings.MeetingUrl = MemoUrl->toPlainText().toStdString();
        Settings.WebAnalysisSwitch = BoolToInt(cboxMailSousin->isChecked());
        const std::string id = CommunicationIdFromEdit(CommunicationIdText());
        const std::string password = txtConPasswd->text().toStdString();
        // The open data's copies follow the page whether or not the database
        // took the ID and password.
        AccInf.CloudKind = Settings.WebAnalysisSwitch;
        AccInf.WEB_HOLDER = id;
        AccInf.PASWORD = password;
        // The database gets the boxes' states, the address, and the ID in its stored form.
        SaveMeetingSettings(DM->IBDatabaseDAT, cboxMeetingUse->isChecked(), Settings.MeetingUrl,
                            cboxMailSousin->isChecked(), id, password);
    } else if (SyoriType == 1) {
        const TMeetingDateChoice choice = btnContactHizuke->isChecked()  ? mdGiven
                                          : btnContactLater->isChecked() ? mdAnnouncedLater
                                                                         : mdNoMeeting;
        // The start is kept only with "given"; the other two choices store zero.
        const TDateTime start = choice == mdGiven ? txtContactHizuke->GetExDateEditValue() : 0;
        SaveMeetingDate(choice, start);
        // Settings follows only after SaveMeetingDate has returned, so a failure there leaves the
        // old choice in memory.
        Settings.DateChoice = choice;
        Settings.StartDate = start;
    }
    done(mrOk);
}

void TMeetingToolSettingBox::btnMailAddressClick()
{
    const std::string idText = CommunicationIdText();
    // An ID that is not fully filled in is refused before any server is looked at.
    if (IncompleteCommunicationId(idText)) {
        Inform(CommunicationIdMessage);
        txtConID->setFocus();
        return;
    }
    if (NoServer())
        return;
    // The address is built from the configured server and the ID in its stored form.
    OpenInBrowser(MailAccountUrl(AppInfo.Application.WebNavigoreServer, CommunicationIdFromEdit(idText)));
}

// The service's pages lie on the server the installation names; without
// one there is no page to open, only an address without a host.
bool TMeetingToolSettingBox::NoServer()
{
    if (!AppInfo.Application.WebNavigoreServer.empty())
        return false;
    Inform(NoServerMessage);
    return true;
}

void TMeetingToolSettingBox::lblLinkUrlClick()
{
    if (EditionFlag == 1 || EditionFlag == 2)
        OpenInBrowser(std::string());
    else if (!NoServer())
        OpenInBrowser(MeetingGuideUrl(AppInfo.Application.WebNavigoreServer));
    // The label turns purple whether or not a page was opened.
    QPalette visited = lblLinkUrl->palette();
    visited.setColor(QPalette::WindowText, LinkVisited);
    lblLinkUrl->setPalette(visited);
}

void TMeetingToolSettingBox::OpenMeetingUrl()
{
    // A switched-off meeting counts as having no address, even when one is stored.
    const std::string address = Settings.MeetingUse == 0 ? std::string() : Settings.MeetingUrl;
    if (address.empty())
        Inform("Web会議が設定されていません。");
    else
        OpenInBrowser(address);
}

void TMeetingToolSettingBox::txtConPasswdExit()
{
    const std::string text = txtConPasswd->text().toStdString();
    // DelSpaceAll shortens the text only when it holds a space. For example, "AB 12" (5
    // characters) becomes "AB12" (4), so the warning shows.
    if (DelSpaceAll(text).size() != text.size()) {
        Inform("パスワードはスペース（空白）なしの英数６桁以内で入力してください。");
        // Focus is set back through a queued call, after the focus change that caused this check
        // has finished.
        QTimer::singleShot(0, txtConPasswd, [edit = txtConPasswd] { edit->setFocus(); });
    }
}

// The base form already watches every event of the application, so the
// link and the fields are seen here without filters of their own (with them,
// each click on the link opened the page twice).
bool TMeetingToolSettingBox::eventFilter(QObject* watched, QEvent* event)
{
    // A release over the link label counts as its click.
    if (watched == lblLinkUrl && event->type() == QEvent::MouseButtonRelease)
        AtEdge([this] { lblLinkUrlClick(); })();
    if (watched == txtConID && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        QChar key = text.isEmpty() ? QChar() : text.front();
        // Control characters such as backspace (0x08) are not filtered. A printable key that
        // FilterKey turns null is swallowed by returning true.
        if (!text.isEmpty() && key.unicode() >= 0x20) {
            FilterKey(key, IsDigitOrLetterKey);
            if (key.isNull())
                return true;
        }
    }
    // One check per stay in the password field.
    if (watched == txtConPasswd && event->type() == QEvent::FocusIn)
        passwordEntered_ = true;
    // isVisible keeps the check from firing while the dialog is closing or hidden.
    if (watched == txtConPasswd && event->type() == QEvent::FocusOut && isVisible() && passwordEntered_) {
        passwordEntered_ = false;
        AtEdge([this] { txtConPasswdExit(); })();
    }
    // Every other event, and every event handled above that was not swallowed, still goes on to
    // the base form.
    return TBSDI::eventFilter(watched, event);
}
