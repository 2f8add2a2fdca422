/*
 * Builds and runs the data-server settings dialog. The constructor lays out the header, the host,
 * drive and data-path fields and the hidden login fields, then fills them from AppInfo and
 * SystemDef. showEvent reloads the section for SectionMode into the fields, and a false result
 * from RunAtEdge cancels the dialog. OK validates through InputError, copies the fields into
 * SystemDef and writes the settings file, closing only when that write succeeds.
 */
#include "foundation/screens/TAppIniCreateBox.h"

#include "controls/widgets/TxComboBox.h"
#include "controls/widgets/TxEdit.h"
#include "controls/widgets/TxPlButton.h"
#include "foundation/hooks/EdgeGuard.h"
#include "foundation/program/AppInfo.h"
#include "foundation/program/AppIniSettings.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/screens/FolderDialogs.h"
#include "foundation/screens/LogonWidgets.h"
#include "platform/AsciiText.h"
#include "platform/IniFile.h"

#include <QGroupBox>
#include <QLabel>
#include <filesystem>

namespace {

constexpr int FormWidth = 440;
constexpr int FormHeight = 226;

// The server's folders are paths of its own file system: there are no drive
// letters, and the data folder of the installation is an absolute path from
// the root, which is the one choice the drive box offers.
const char* const RootDrive = "/";

// Q and S convert between std::string and QString as UTF-8.
QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string S(const QString& text)
{
    return text.toStdString();
}

// Refusals of OK: error dialogs with "Yes" as their only button.
void Refuse(const std::string& text)
{
    ShowUserMessage(text, TMsgDlgType::mtError, {TMsgDlgBtn::mbYes});
}

}  // namespace

TAppIniCreateBox::TAppIniCreateBox(QWidget* owner) : TBSDI(owner, bsDialog)
{
    setObjectName(QStringLiteral("AppIniCreateBox"));
    setWindowTitle(QStringLiteral("データサーバーの設定"));
    setFixedSize(FormWidth, FormHeight);

    // A 56-pixel header; the labels start at x 56, right of the 32-pixel icon placed at x 12.
    const THeaderPanel header = MakeHeaderPanel(this, 56);
    Label1 = MakeHeaderLabel(header, QStringLiteral("Label1"), 56, 10);
    Label2 = MakeHeaderLabel(header, QStringLiteral("Label2"), 56, 30);

    GroupBox1 = new QGroupBox(QStringLiteral("データサーバー"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(12, 66, FormWidth - 24, 100);
    MakeLabel(QStringLiteral("lblHostName"), QStringLiteral("コンピュータ名:"), GroupBox1, 14, 30);
    txtHostName = MakeEdit(QStringLiteral("txtHostName"), GroupBox1, 120, 26, 200,
                           QStringLiteral("接続先のコンピューター名またはIPアドレスを入力して下さい。"));
    txtHostName->SetImeMode(imDisable);
    btnCompShow = MakeDialogButton(QStringLiteral("btnCompShow"), QStringLiteral("参照"), 0, GroupBox1);
    btnCompShow->setGeometry(326, 24, 76, 26);
    btnCompShow->OnClick = AtEdge([this] { btnCompShowClick(); });

    MakeLabel(QStringLiteral("lblDataPath"), QStringLiteral("データパス:"), GroupBox1, 14, 64);
    cmbDrive = new TxComboBox(GroupBox1);
    cmbDrive->setObjectName(QStringLiteral("cmbDrive"));
    cmbDrive->setGeometry(120, 60, 56, 22);
    cmbDrive->addItem(QString::fromLatin1(RootDrive));
    // Chosen as the operator would choose it: the box puts back the item it
    // remembers whenever the focus leaves it, and a plain index is not one.
    cmbDrive->SetItemIndex(0);
    txtDataPath = MakeEdit(QStringLiteral("txtDataPath"), GroupBox1, 182, 60, 220);
    // Read-only: the data path comes from AppInfo and is stored on OK, never typed.
    txtDataPath->setReadOnly(true);

    // Hidden: the database login stays as loaded.
    txtUserName = MakeEdit(QStringLiteral("txtUserName"), GroupBox1, 120, 94, 140);
    txtPassWord = MakeEdit(QStringLiteral("txtPassWord"), GroupBox1, 266, 94, 136);
    txtPassWord->setEchoMode(QLineEdit::Password);
    txtPassWord->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    for (TxEdit* edit : {txtUserName, txtPassWord}) {
        edit->setVisible(false);
        // They are disabled as well as hidden, so they take no focus or input. InputError still
        // requires them to be non-empty, and OK copies them.
        edit->setEnabled(false);
    }

    btnOK = MakeDialogButton(QStringLiteral("btnOK"), QStringLiteral("OK"), 0, this);
    btnOK->setGeometry(FormWidth - 196, FormHeight - 48, 88, 32);
    btnOK->OnClick = AtEdge([this] { btnOKClick(); });
    btnCancel = MakeDialogButton(QStringLiteral("btnCancel"), QStringLiteral("キャンセル"), mrCancel, this);
    btnCancel->setGeometry(FormWidth - 100, FormHeight - 48, 88, 32);

    FormCreate();
    KeepOnClose = true;
    F12Button = btnOK;

    Label1->setText(QStringLiteral("データサーバーを利用するための設定を行います。"));
    Label2->setText(QStringLiteral("データサーバーの情報を入力して下さい。"));
    txtDataPath->setText(Q(AppInfo.Zaimu.ServerDir));
    txtUserName->setText(Q(SystemDef.USER));
    txtPassWord->setText(Q(SystemDef.PASSWORD));
    // Ready and CreatedOK are set last, once the fields hold their loaded values.
    Ready = true;
    CreatedOK = true;
}

void TAppIniCreateBox::showEvent(QShowEvent* event)
{
    TBSDI::showEvent(event);
    const bool loaded = RunAtEdge([this] {
        // Only when shown on its own: a missing settings file is written first, so the section
        // load has a file to read.
        if (StandAloneUse) {
            if (SystemDef.HomeDir.empty())
                throw std::runtime_error("アプリケーションの初期化に失敗しました。\r" + SystemDef.ProgramTitle +
                                         "を終了します。\rデータフォルダの取得に失敗しました。");
            std::error_code ignored;
            if (!std::filesystem::exists(SystemDef.AppIniPath, ignored))
                WriteAppIni(false);
        }
        // The section of SectionMode is reloaded on every showing, overwriting edits left from an
        // earlier one.
        LoadAppIniSection(SectionMode);
        txtHostName->setText(Q(SystemDef.HOSTNAME));
        // Reselects the only drive item so the box keeps it after the focus leaves.
        cmbDrive->SetItemIndex(0);
        txtUserName->setText(Q(SystemDef.USER));
        txtPassWord->setText(Q(SystemDef.PASSWORD));
        update();
    });
    // A failed load closes the dialog as cancelled right after it appears.
    if (!loaded)
        done(mrCancel);
}

void TAppIniCreateBox::btnCompShowClick()
{
    std::string name = S(txtHostName->text());
    // The host field's current text is the browser's starting point; only a confirmed choice
    // replaces it.
    if (SelectComputerDlg("サーバーのコンピュータを選択して下さい。サーバーのコンピュータがリストに無い場合は、"
                          "[ｷｬﾝｾﾙ]を押してコンピュータ名を入力して下さい。",
                          name))
        txtHostName->setText(Q(name));
}

std::string TAppIniCreateBox::InputError() const
{
    // Mode 0 needs no host. Modes 1 and 2 refuse an empty normalized name, with slightly different
    // messages.
    const bool noHost = NormalizeHostName(S(txtHostName->text())).empty();
    if (ConnectionMode == 1 && noHost)
        return "コンピュータ名が指定されていません。\r入力してください。";
    if (ConnectionMode == 2 && noHost)
        return "コンピュータ名が指定されていません。\r";
    // The login checks apply in every mode, to the hidden fields as loaded.
    if (ascii::TrimBlanks(S(txtUserName->text())).empty())
        return "データベースのユーザーが指定されていません。\r入力してください。";
    if (ascii::TrimBlanks(S(txtPassWord->text())).empty())
        return "データベースのパスワードが指定されていません。\r入力してください。";
    return {};
}

void TAppIniCreateBox::btnOKClick()
{
    // A refused input leaves the settings in memory as they were.
    if (const std::string error = InputError(); !error.empty()) {
        Refuse(error);
        return;
    }
    const std::string drive = S(cmbDrive->currentText());
    const std::string dataPath = S(txtDataPath->text());
    // Mode 0 stores no host name, whatever the field holds.
    SystemDef.HOSTNAME = ConnectionMode == 0 ? std::string() : NormalizeHostName(S(txtHostName->text()));
    // With the root drive, the path is stored as it is: drive "/" and path "/data" give "/data".
    // Any other drive text would be prefixed.
    SystemDef.SYSDIR = drive == RootDrive ? dataPath : drive + dataPath;
    // The user name is stored in upper case; the password keeps its case.
    SystemDef.USER = ascii::Upper(S(txtUserName->text()));
    SystemDef.PASSWORD = S(txtPassWord->text());
    // GOGLOBAL is 1 only in server-based mode 2, and GROUP is reset to 0.
    SystemDef.GOGLOBAL = ConnectionMode == 2 ? 1 : 0;
    SystemDef.GROUP = 0;
    // Only an IniFileError is caught. Its message shows and the dialog stays open, with SystemDef
    // already holding the new values.
    try {
        WriteAppIni(false);
    } catch (const IniFileError& error) {
        ShowUserMessage(std::string("設定ファイルの書き込みに失敗しました。\r") + error.what(), TMsgDlgType::mtError);
        return;
    }
    done(mrOk);
}
