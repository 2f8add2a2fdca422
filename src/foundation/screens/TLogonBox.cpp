/*
 * Builds the logon dialog and runs its two flows: the operator logon for program kind 0, and the
 * password confirmation for kinds 1 to 3. The constructor lays out every control once, then
 * CreateNormalMode or CreatePasswordMode hides, moves and resizes them, and only those two paths
 * set Ready. OK leads to OKBtnClickNormal or OKBtnClickPassword. Each checks the input, reconnects
 * the system database in ConnectionCheck, then runs CallLogonUserTest inside GuardLogon and writes
 * the answer into SystemDef before closing with mrOk. An application-wide key filter feeds
 * ChordKey, whose set of held keys drives the support chords.
 */
#include "foundation/screens/TLogonBox.h"

#include <QScreen>
#include <QShowEvent>

#include "controlrules/MessageBox2Info.h"
#include "controls/dialogs/TMessageBox2.h"
#include "controls/widgets/TxEdit.h"
#include "controls/widgets/TxPlButton.h"
#include "controls/widgets/TxRadioButton.h"
#include "foundation/hooks/EdgeGuard.h"
#include "foundation/program/AppIniSettings.h"
#include "foundation/data/DataModule.h"
#include "foundation/errors/ErrorHandling.h"
#include "foundation/data/OperatorLogon.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/screens/LogonWidgets.h"
#include "foundation/screens/TAppIniCreateBox.h"
#include "foundation/screens/TUpPasswordBox.h"
#include "foundation/hooks/ScreenServices.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QTimer>
#include <initializer_list>

namespace {

constexpr int FormWidth = 420;
constexpr int HeaderHeight = 72;
constexpr int BodyHeight = 250;
// Location passed to HandleIBError for a database error in either logon flow.
const char* const kLocation = "TLogonBox.OKBtnClick";
const char* const kLoggedOnElsewhere =
    "指定したユーザーは既にシステムへログインしているため、ログインできませんでした。";
// Shared by two refusals in the normal logon: a typed code that is not accepted, and answer -1
// from CallLogonUserTest.
const char* const kWrongCode = "コードまたはパスワードが違います。\r正しいコードまたはパスワードを入力して下さい。";

std::string S(const QString& text)
{
    return text.toStdString();
}

// The code typed: a number, or -1.
std::int64_t TypedNumber(const QString& text)
{
    bool ok = false;
    // Blanks around the text are dropped. Negative values and text that is not a whole number both
    // give -1: " 42 " gives 42, while "4a" and "-3" give -1.
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return ok && value >= 0 ? value : -1;
}

}  // namespace

// Esc gives up the logon the way its キャンセル does (the dialog's own Esc
// would end it with another result); F1 means nothing to it. Both are taken
// before the form's own key handling sees them, whichever of its controls
// has the focus. The key chords of the password mode are watched here too.
class TLogonBox::KeySwallow final : public QObject {
public:
    // Installed on the whole application, not on the form, so it sees key events for every child
    // control before they are handled. Being a child of the form, it goes when the form goes, and
    // the destructor then removes the filter.
    explicit KeySwallow(TLogonBox* form) : QObject(form), form_(form) { qApp->installEventFilter(this); }
    ~KeySwallow() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // Every event other than the three key kinds passes through untouched.
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        // Only widgets inside this form are handled. Keys in other windows, such as the message
        // boxes opened from here, pass through.
        if (!widget || widget->window() != form_)
            return false;
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int key = keyEvent->key();
        // ChordKey gets one call per physical press and per release, made for the focused control
        // only. ShortcutOverride and auto-repeat events are skipped so that holding a key does not
        // count twice.
        if (type != QEvent::ShortcutOverride && !keyEvent->isAutoRepeat() && widget == QApplication::focusWidget())
            form_->ChordKey(key, keyEvent->modifiers(), type == QEvent::KeyPress);
        // Esc clicks キャンセル once, on its first press, and only while that button is enabled. The
        // return below then swallows Esc and F1 in all three event types, so the form's own
        // handling of them never runs.
        if (key == Qt::Key_Escape && type == QEvent::KeyPress && !keyEvent->isAutoRepeat() &&
            form_->CancelBtn->isEnabled())
            form_->CancelBtn->Click();
        return key == Qt::Key_Escape || key == Qt::Key_F1;
    }

private:
    TLogonBox* form_;
};

// Every control of both modes is built here at its full-size position. The mode function chosen at
// the end then hides, moves or resizes what its mode does not use.
TLogonBox::TLogonBox(QWidget* owner) : TBSDI(owner, bsDialog)
{
    setObjectName(QStringLiteral("LogonBox"));
    setWindowTitle(QStringLiteral("ログイン"));
    setFixedSize(FormWidth, HeaderHeight + BodyHeight);

    const THeaderPanel header = MakeHeaderPanel(this, HeaderHeight);
    pnlHeader = header.Panel;
    Label1 = MakeHeaderLabel(header, QStringLiteral("Label1"), 56, 10);
    Label2 = MakeHeaderLabel(header, QStringLiteral("Label2"), 56, 30);
    Label3 = MakeHeaderLabel(header, QStringLiteral("Label3"), 56, 50);
    Image1 = header.Picture;
    Image2 = new QLabel(pnlHeader);
    Image2->setObjectName(QStringLiteral("Image2"));
    // Image2 takes Image1's place and stays hidden until the office chord in ChordKey swaps the
    // two.
    Image2->setGeometry(Image1->geometry());
    Image2->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(Image1->size()));
    Image2->setVisible(false);

    pnlBody = new QWidget(this);
    pnlBody->setObjectName(QStringLiteral("pnlBody"));
    pnlBody->setGeometry(0, HeaderHeight, FormWidth, BodyHeight);

    GroupBox2 = new QGroupBox(pnlBody);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(12, 8, FormWidth - 24, 110);
    lblGroupID = MakeLabel(QStringLiteral("lblGroupID"), QStringLiteral("グループ:"), GroupBox2, 20, 16);
    txtGroupID = MakeEdit(QStringLiteral("txtGroupID"), GroupBox2, 120, 12, 140);
    txtGroupID->setMaxLength(16);
    txtGroupID->setEchoMode(QLineEdit::Password);
    lblOpCode = MakeLabel(QStringLiteral("lblOpCode"), QStringLiteral("コード:"), GroupBox2, 20, 46);
    txtOpCode = MakeEdit(QStringLiteral("txtOpCode"), GroupBox2, 120, 42, 140);
    // Nine characters keep any accepted code at 999999999 or less, which fits the int32 it is cast
    // to in OKBtnClickNormal.
    txtOpCode->setMaxLength(9);
    lblPassword = MakeLabel(QStringLiteral("lblPassword"), QStringLiteral("パスワード:"), GroupBox2, 20, 76);
    txtPassword = MakeEdit(QStringLiteral("txtPassword"), GroupBox2, 120, 72, 140);
    txtPassword->setMaxLength(16);
    txtPassword->setEchoMode(QLineEdit::Password);
    for (TxEdit* edit : {txtGroupID, txtPassword})
        edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    for (TxEdit* edit : {txtGroupID, txtOpCode}) {
        edit->SetImeMode(imDisable);
        // Group and code fields accept digit keys only.
        edit->OnKeyPress = [](QChar& key) { FilterKey(key, IsDigitKey); };
    }
    txtPassword->SetImeMode(imDisable);
    // Enter in the password field moves focus to OK. It is then cleared to 0 so that it does not
    // press anything by itself.
    txtPassword->OnKeyPress = [this](QChar& key) {
        if (key == QLatin1Char('\r')) {
            OKBtn->setFocus();
            key = QChar(0);
        }
    };

    GroupBox1 = new QGroupBox(pnlBody);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(12, 126, FormWidth - 24, 62);
    btnSA = new TxRadioButton(QStringLiteral("スタンドアロン"), GroupBox1);
    btnSA->setObjectName(QStringLiteral("btnSA"));
    btnSA->setToolTip(QStringLiteral("このコンピュータで管理しているデータを処理します。"));
    btnSA->setGeometry(16, 10, 200, 20);
    btnCS = new TxRadioButton(QStringLiteral("クライアント(C/S)"), GroupBox1);
    btnCS->setObjectName(QStringLiteral("btnCS"));
    btnCS->setToolTip(QStringLiteral("ネットワークに接続して、サーバーで管理しているデータを処理します。"));
    btnCS->setGeometry(16, 34, 200, 20);
    btnServerSettei = MakeDialogButton(QStringLiteral("btnServerSettei"), QStringLiteral("サーバー設定"), 0, GroupBox1);
    btnServerSettei->setGeometry(262, 18, 120, 30);
    btnServerSettei->OnClick = AtEdge([this] { btnServerSetteiClick(); });

    btnUpPassword = MakeDialogButton(QStringLiteral("btnUpPassword"), QStringLiteral("パスワードを変更 "), 0, pnlBody);
    btnUpPassword->setGeometry(12, BodyHeight - 46, 140, 32);
    btnUpPassword->setVisible(false);
    OKBtn = MakeDialogButton(QStringLiteral("OKBtn"), QStringLiteral("OK"), 0, pnlBody);
    OKBtn->setGeometry(FormWidth - 196, BodyHeight - 46, 88, 32);
    OKBtn->OnClick = AtEdge([this] { OKBtnClick(); });
    CancelBtn = MakeDialogButton(QStringLiteral("CancelBtn"), QStringLiteral("キャンセル"), mrCancel, pnlBody);
    CancelBtn->setGeometry(FormWidth - 100, BodyHeight - 46, 88, 32);

    FormCreate();
    KeepOnClose = true;
    F12Button = OKBtn;
    keySwallow_ = new KeySwallow(this);
    btnUpPassword->OnClick = AtEdge([this] { btnUpPasswordClick(); });
    // Selecting either radio button runs btnSAClick. The off-toggle of the other button is
    // ignored, so each change is handled once.
    for (TxRadioButton* radio : {btnSA, btnCS})
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                btnSAClick();
        });
    // Kind 0 gets the operator logon, and kinds up to 3 get the password check. Any larger kind
    // returns here, leaving Ready and CreatedOK false, so RunLogonBox never shows the box.
    if (ProgramKind == 0)
        CreateNormalMode();
    else if (ProgramKind <= 3)
        CreatePasswordMode();
    else
        return;
    Ready = true;
    CreatedOK = true;
}

void TLogonBox::CreateNormalMode()
{
    // The group row is shown only for ConnectionMode 2 when SystemDef has a non-zero GROUP.
    GroupFlag = ConnectionMode == 2 && SystemDef.GROUP != 0;
    Label1->setText(QString::fromStdString(SystemDef.ProgramTitle + " を利用するには"));
    Label2->setText(GroupFlag ? QStringLiteral("グループ、オペレータコードとパスワードを入力して下さい。")
                              : QStringLiteral("オペレータコードとパスワードを入力して下さい。"));
    Label3->clear();
    lblGroupID->setVisible(GroupFlag);
    txtGroupID->setVisible(GroupFlag);
    if (!GroupFlag) {
        // Code and password take the middle of their group.
        for (QWidget* w : std::initializer_list<QWidget*>{lblOpCode, txtOpCode, lblPassword, txtPassword})
            w->move(w->x(), w->y() - 15);
    }

    // Only this mode creates the server-settings dialog. In password mode AppIniBox stays empty
    // and btnServerSetteiClick does nothing.
    AppIniBox = std::make_unique<TAppIniCreateBox>();
    (ReadConnectMode() != 0 ? btnCS : btnSA)->setChecked(true);
    // Called directly so that ConnectionMode and the server button follow the radio just checked.
    btnSAClick();

    // With ConnectionMode 2 or EditionFlag 2, the connection choice is hidden and stand-alone is
    // forced. The body shrinks to 250 * 7 / 10 = 175 pixels and the buttons move up to 175 - 46 =
    // 129.
    if (ConnectionMode == 2 || EditionFlag == 2) {
        GroupBox1->setVisible(false);
        btnSA->setChecked(true);
        const int body = BodyHeight * 7 / 10;
        setFixedSize(FormWidth, HeaderHeight + body);
        pnlBody->resize(FormWidth, body);
        OKBtn->move(OKBtn->x(), body - 46);
        CancelBtn->move(CancelBtn->x(), body - 46);
    }
}

void TLogonBox::CreatePasswordMode()
{
    // Kind 3 confirms operator 2, and kinds 1 and 2 confirm operator 1.
    FixedOpCode = ProgramKind == 3 ? 2 : 1;
    setWindowTitle(QStringLiteral("パスワードの確認"));
    // Only the form height is scaled. The header keeps its 72 pixels and the body gets the rest.
    const int height = ScalePPI(250, PixelsPerInch(), 96);
    setFixedSize(FormWidth, height);
    pnlBody->resize(FormWidth, height - HeaderHeight);
    for (TxPlButton* button : {btnUpPassword, OKBtn, CancelBtn})
        button->move(button->x(), height - HeaderHeight - 46);
    Label1->setText(QString::fromStdString(SystemDef.ProgramTitle + " を利用するには"));
    Label2->setText(QStringLiteral("パスワードを入力して下さい。"));
    Label3->clear();
    // Only the password row stays; the operator code is filled in by OKBtnClickPassword.
    for (QWidget* w : std::initializer_list<QWidget*>{lblGroupID, txtGroupID, lblOpCode, txtOpCode, GroupBox1})
        w->setVisible(false);
    lblPassword->move(lblPassword->x(), ScalePPI(42, PixelsPerInch(), 96));
    txtPassword->move(txtPassword->x(), ScalePPI(38, PixelsPerInch(), 96));
    // Only kinds 2 and 3 keep their own password, so only they can change it here.
    btnUpPassword->setVisible(ProgramKind == 2 || ProgramKind == 3);
    btnSA->setChecked(true);
    btnSAClick();
    // The result is ignored here; OKBtnClickPassword loads the settings again and refuses when
    // that gives 0.
    LoadConnectionSettings(0);
}

TLogonBox::~TLogonBox() = default;

void TLogonBox::showEvent(QShowEvent* event)
{
    // The box opens centred over the window that asked for it (the wizard),
    // on the screen when that is not showing.
    if (!Shown) {
        const QWidget* owner = parentWidget();
        const QRect area = owner && owner->isVisible() ? owner->frameGeometry()
                           : screen()                  ? screen()->availableGeometry()
                                                       : QRect();
        // With neither a visible owner nor a screen, the rectangle is invalid and the box stays
        // where it is.
        if (area.isValid()) {
            const QRect frame = frameGeometry();
            move(area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2);
        }
    }
    TBSDI::showEvent(event);
    update();
    // Checked on each show, so the server button follows the radio even if the state changed while
    // the box was hidden.
    btnServerSettei->setEnabled(btnCS->isChecked());
    // Focus goes to the first of these that applies: OK for LaunchKind 2, then the password for
    // the password modes, then the group when its row is shown, and otherwise the code.
    QWidget* focus = txtOpCode;
    if (LaunchKind == 2)
        focus = OKBtn;
    else if (ProgramKind != 0)
        focus = txtPassword;
    else if (GroupFlag)
        focus = txtGroupID;
    focus->setFocus();
    raise();
    activateWindow();
    // Run only after showing, so that its messages and the set-password dialog open over a visible
    // box.
    if (ProgramKind == 2 || ProgramKind == 3)
        RunAtEdge([this] { ShowPasswordState(); });
}

void TLogonBox::ShowPasswordState()
{
    // Without SYSDIR there is no database to read, so OK and the password change are closed and
    // only キャンセル is left.
    if (SystemDef.SYSDIR.empty()) {
        ShowUserMessage("設定ファイルからデータベース情報の取得に失敗しました。", TMsgDlgType::mtError);
        OKBtn->setEnabled(false);
        btnUpPassword->setEnabled(false);
        CancelBtn->setFocus();
        return;
    }
    PasswordKnown = GetEntryPassword();
    // A failed read leaves PasswordKnown false, so OK stays closed without a dialog. A read that
    // succeeds with an empty password also keeps OK closed, until a password is set.
    OKBtn->setEnabled(PasswordKnown && !StoredPassword.empty());
    // A password must be set before anybody can log on; the dialog opens
    // once this one is up.
    if (PasswordKnown && StoredPassword.empty())
        QTimer::singleShot(0, this, AtEdge([this] { btnUpPasswordClick(); }));
}

bool TLogonBox::ReconnectSystemDatabase()
{
    // Detaches first so that the connection starts from a closed state. Any std::exception from
    // either step is reported and gives false; otherwise the result of fnAccDefConnected is passed
    // on.
    try {
        DM->IBDatabaseDEF.Detach();
        return DM->fnAccDefConnected("", false);
    } catch (const std::exception& error) {
        ShowErrorMessage(
            "システムデータベースの接続処理に失敗しました。\riniファイルの情報が正しいか確認してください。",
            error.what(), TMsgDlgType::mtError);
        return false;
    }
}

bool TLogonBox::GetEntryPassword()
{
    // Cleared first, so a failed read leaves no stale password behind.
    StoredPassword.clear();
    if (!ReconnectSystemDatabase())
        return false;
    bool ok = true;
    try {
        StoredPassword = ReadOperatorPassword(FixedOpCode);
    } catch (const db::FbError& error) {
        HandleIBError(error, "TLogonBox.GetEntryPassword", "パスワードの確認処理に失敗しました。");
        ok = false;
    }
    // The connection is detached whether or not the read worked. Errors from the detach are
    // dropped, so the result reflects only the read.
    try {
        DM->IBDatabaseDEF.Detach();
    } catch (const db::FbError&) {
    }
    return ok;
}

bool TLogonBox::UpdatePassword(const std::string& password)
{
    // Follows the same reconnect, write and detach steps as GetEntryPassword, and is true only
    // when the write succeeded. The Ctrl+Alt+R+P chord passes an empty password.
    if (!ReconnectSystemDatabase())
        return false;
    bool ok = true;
    try {
        StoreOperatorPassword(FixedOpCode, password);
    } catch (const db::FbError& error) {
        HandleIBError(error, "TLogonBox.UpdatePassword", "パスワードの更新処理に失敗しました。");
        ok = false;
    }
    try {
        DM->IBDatabaseDEF.Detach();
    } catch (const db::FbError&) {
    }
    return ok;
}

void TLogonBox::btnUpPasswordClick()
{
    // Created on first use and then reused. SetCurrentPassword clears its fields each time, and an
    // empty stored password puts it into set mode instead of change mode.
    if (!PasswordBox)
        PasswordBox = std::make_unique<TUpPasswordBox>(this);
    PasswordBox->SetCurrentPassword(StoredPassword);
    if (PasswordBox->exec() != mrOk)
        return;
    // If the database write fails, the old password and the state of OK are kept.
    if (!UpdatePassword(PasswordBox->NewPassword))
        return;
    StoredPassword = PasswordBox->NewPassword;
    PasswordKnown = true;
    OKBtn->setEnabled(true);
    txtPassword->setFocus();
}

void TLogonBox::ChordKey(int key, Qt::KeyboardModifiers modifiers, bool pressed)
{
    // Releases are recorded for every kind, so the set never keeps a key that is no longer down.
    if (!pressed) {
        heldKeys_.erase(key);
        return;
    }
    heldKeys_.insert(key);
    if (ProgramKind != 2 && ProgramKind != 3)
        return;
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool alt = modifiers.testFlag(Qt::AltModifier);
    // Both letter keys must be down at once. With Ctrl held, pressing J and then M makes held(J,
    // M) true at M's press.
    const auto held = [this](int a, int b) { return heldKeys_.count(a) != 0 && heldKeys_.count(b) != 0; };
    if (ProgramKind == 2 && ctrl && !alt && held(Qt::Key_J, Qt::Key_M)) {
        OfficeSwitch = true;
        Image1->setVisible(false);
        Image2->setVisible(true);
    } else if (ctrl && alt && held(Qt::Key_R, Qt::Key_P)) {
        // Cleared before anything opens another window. Releases made in that window are not
        // reported to ChordKey, and without this R and P would stay counted as held.
        heldKeys_.clear();
        if (UpdatePassword(""))
            ShowPasswordState();
    }
}

void TLogonBox::btnSAClick()
{
    // ConnectionMode 2 is fixed by the configuration; the radio buttons never change it.
    if (ConnectionMode == 2)
        return;
    ConnectionMode = btnCS->isChecked() ? 1 : 0;
    btnServerSettei->setEnabled(ConnectionMode == 1);
}

void TLogonBox::btnServerSetteiClick()
{
    // Does nothing in password mode, or when the settings dialog did not become Ready.
    if (AppIniBox && AppIniBox->Ready)
        AppIniBox->exec();
}

void TLogonBox::Refuse(const char* text, QWidget* focus)
{
    ShowUserMessage(text, TMsgDlgType::mtWarning);
    // A null focus leaves the focus where it was.
    if (focus)
        focus->setFocus();
}

bool TLogonBox::ConnectionCheck()
{
    std::vector<std::string> lines;
    try {
        DM->IBDatabaseDEF.Detach();
        DM->fnAccDefConnected("", false);
        return true;
    } catch (const db::FbError& error) {
        // A database error gives the detailed failure lines; any other exception passes only its
        // text.
        lines = ConnectionFailureLines(&error, {}, ConnectionMode, LaunchKind);
    } catch (const std::exception& error) {
        lines = ConnectionFailureLines(nullptr, error.what(), ConnectionMode, LaunchKind);
    }
    TMessage2InfoRec info;
    InitMessage2Info(2, info);
    info.Caption = "情報";
    // Lines beyond what the message box has room for are dropped.
    for (std::size_t i = 0; i < lines.size() && i < info.Lines.size(); ++i)
        info.Lines[i].Text = lines[i];
    ShowMessageBox2(info);
    return false;
}

void TLogonBox::GuardLogon(const std::string& failed, const std::function<void()>& steps)
{
    // Reset so that only a logon recorded by this attempt is removed.
    recorded_ = false;
    const auto cleanUp = [this] {
        // Rollback errors are swallowed so that the recorded logon can still be deleted.
        if (DM->IBTransactionDEF.InTransaction()) {
            try {
                DM->IBTransactionDEF.Rollback();
            } catch (const db::FbError&) {
            }
        }
        // A logon the procedure recorded but this program does not complete
        // must not be left behind to keep the operator out.
        if (recorded_)
            DM->DeleteLogonInfo();
    };
    // Refuse returns normally, so a refusal inside steps leaves the box open for another try. Only
    // an exception closes it with mrCancel.
    try {
        steps();
    } catch (const db::FbError& error) {
        cleanUp();
        HandleIBError(error, kLocation, "");
        ShowUserMessage(failed, TMsgDlgType::mtError);
        done(mrCancel);
    } catch (const std::exception& error) {
        cleanUp();
        ShowErrorMessage(failed, error.what(), TMsgDlgType::mtError);
        done(mrCancel);
    }
}

void TLogonBox::OKBtnClick()
{
    if (ProgramKind == 0)
        OKBtnClickNormal();
    else
        OKBtnClickPassword();
}

void TLogonBox::OKBtnClickNormal()
{
    // ConnectionMode 2 overrides the radio buttons; otherwise client gives 1 and stand-alone gives
    // 0.
    const std::int32_t mode = ConnectionMode == 2 ? 2 : (btnCS->isChecked() ? 1 : 0);
    LoadAppIniSection(mode);
    if (GroupFlag && SystemDef.GROUP != 0) {
        const std::int64_t group = TypedNumber(txtGroupID->text());
        // A group outside 0 to 99999, or one that is not a number, becomes 0: "12" gives 12, and
        // "123456" or "" gives 0.
        SystemDef.GROUPID = group < 0 || group > 99999 ? 0 : static_cast<std::int32_t>(group);
    }
    const std::int64_t code = TypedNumber(txtOpCode->text());
    // Codes 0 to 9 and anything that is not a number are refused: "5" and "abc" fail, and "10"
    // passes.
    if (code <= 9)
        return Refuse(kWrongCode, txtOpCode);
    if (mode != 0) {
        std::string missing;
        // The host name is checked before the data path, and only the first missing setting is
        // reported.
        if (SystemDef.HOSTNAME.empty())
            missing = "データサーバーのコンピュータ名が設定されていません。\r";
        else if (SystemDef.SYSDIR.empty())
            missing = "データサーバー上のデータパスが設定されていません。\r";
        if (!missing.empty()) {
            // Mode 1 points to this box's server button, and mode 2 to the separate server setup.
            missing += mode == 1 ? "[サーバー設定]ボタンを押して正しい情報を入力して下さい。"
                                 : "[データサーバーの設定]を起動し正しい情報を入力して下さい。";
            ShowUserMessage(missing, TMsgDlgType::mtWarning);
            return;
        }
    }
    if (!ConnectionCheck())
        return;

    GuardLogon("ログイン処理に失敗しました。\r" + SystemDef.ProgramTitle + "を終了します。", [&] {
        // Cleared before the call, so a refused or failed attempt leaves no operator set.
        SystemDef.OPCODE = 0;
        const TLogonAnswer answer = CallLogonUserTest(LogonPCName(), SystemDef.GROUPID, static_cast<std::int32_t>(code),
                                                      2, S(txtPassword->text()));
        // Any answer other than -1, -3, 0 or 1 returns without a message and leaves the box open.
        switch (answer.NUM) {
        case -1:
            return Refuse(kWrongCode, txtOpCode);
        case -3:
            return Refuse(kLoggedOnElsewhere, nullptr);
        case 0:
        case 1:
            break;
        default:
            return;
        }
        // Set before the remaining steps, so an exception in any of them makes GuardLogon delete
        // the logon.
        recorded_ = true;
        // Group and login code are joined: GROUPID 3 with LOGINCODE 125 gives 30125.
        SystemDef.OPCODE = SystemDef.GROUPID * 10000 + answer.LOGINCODE;
        LoadLogonOperator(answer.LOGINCODE);
        SystemDef.JOBLEVEL = answer.JOBLEVEL;
        SystemDef.LOGINCODE = answer.LOGINCODE;
        SystemDef.ServerTempDir = LogonServerTempDir(mode);
        // EditionFlag 2 overrides the values LoadLogonOperator and the answer just set.
        if (EditionFlag == 2) {
            SystemDef.JOBLEVEL = 0;
            SystemDef.JIMUSHO = 0;
        }
        // The mode is saved only on success; the next box opens with it selected.
        WriteConnectMode(static_cast<std::uint32_t>(mode));
        done(mrOk);
    });
}

void TLogonBox::OKBtnClickPassword()
{
    // Fills the hidden code field with the fixed operator's number.
    txtOpCode->setText(QString::number(FixedOpCode));
    if (LoadConnectionSettings(0) == 0) {
        ShowUserMessage("iniファイルよりデータベース情報の取得に失敗しました。", TMsgDlgType::mtError);
        return;
    }
    if (!ConnectionCheck())
        return;
    GuardLogon("パスワードの確認処理に失敗しました。\r" + SystemDef.ProgramTitle + "を終了します。", [&] {
        SystemDef.OPCODE = 0;
        // Passes SystemDef.AppKind, where the normal logon passes 2.
        const TLogonAnswer answer =
            CallLogonUserTest(LogonPCName(), SystemDef.GROUPID, FixedOpCode, SystemDef.AppKind, S(txtPassword->text()));
        switch (answer.NUM) {
        case -1:
            return Refuse("パスワードが違います。\r正しいパスワードを入力して下さい。", txtPassword);
        case -3:
            return Refuse(kLoggedOnElsewhere, nullptr);
        case 0:
        case 1:
            break;
        default:
            return;
        }
        recorded_ = true;
        // The fixed login code 9999 gives GROUPID 3 an OPCODE of 39999.
        SystemDef.OPCODE = SystemDef.GROUPID * 10000 + 9999;
        LoadLogonOperator(answer.LOGINCODE);
        if (ProgramKind == 2)
            SystemDef.JIMUSHO = OfficeSwitch ? 1 : 0;
        SystemDef.JOBLEVEL = answer.JOBLEVEL;
        SystemDef.LOGINCODE = 9999;
        SystemDef.MYNUMBER_ADM = ProgramKind == 3 ? 0 : 1;
        SystemDef.SHONIN = 0;
        // Any kind other than 1 and 2 gets the last name.
        SystemDef.OPNAME = ProgramKind == 1 ? "電子帳簿" : ProgramKind == 2 ? "経営Navigore" : "現金出納帳";
        done(mrOk);
    });
}

bool RunLogonBox(QWidget* owner)
{
    TLogonBox box(owner);
    // The box is never shown when its kind set no mode.
    if (!box.Ready)
        return false;
    return box.exec() == mrOk;
}
