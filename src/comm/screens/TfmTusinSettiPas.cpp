/*
 * Sets up the password dialog before a deletion or release. The constructor builds a tick box, a
 * six-character password field with a key filter and an exit check, and a read-only hint area. The
 * OK button does not close the dialog by itself: btnOKClick closes with mrOk only when the box is
 * ticked and the typed text equals the hidden Label2. Otherwise it keeps the dialog open with a
 * message.
 */
#include "comm/screens/TfmTusinSettiPas.h"

#include "comm/screens/CommPasswordEdit.h"

#include "controls/widgets/TxEdit.h"
#include "controls/widgets/TxPlButton.h"
#include "foundation/hooks/EdgeGuard.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/screens/LogonWidgets.h"
#include "foundation/text/StringUtils.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

namespace {

constexpr int FormWidth = 452;
constexpr int FormHeight = 242;
// The field's limit, matching the label's six-character hint.
constexpr int MaxPasswordLength = 6;
// btnOKClick compares the box's caption with this one to word its reminder.
const QString DeleteCaption = QStringLiteral("削除処理を実行します");

// Informational message with a single Yes button.
void Inform(const char* text)
{
    ShowUserMessage(text, TMsgDlgType::mtInformation, {TMsgDlgBtn::mbYes});
}

}  // namespace

TfmTusinSettiPas::TfmTusinSettiPas(QWidget* owner) : TBSDI(owner, bsDialog)
{
    setObjectName(QStringLiteral("fmTusinSettiPas"));
    setWindowTitle(QStringLiteral("削除"));
    setFixedSize(FormWidth, FormHeight);

    CheckBox1 = new QCheckBox(DeleteCaption, this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(40, 20, 300, 24);
    Label16 = MakeLabel(QStringLiteral("Label16"), QStringLiteral("パスワード:"), this, 40, 64);
    txtConPasswd = MakeEdit(QStringLiteral("txtConPasswd"), this, 130, 60, 100);
    txtConPasswd->setMaxLength(MaxPasswordLength);
    txtConPasswd->SetImeMode(imDisable);
    txtConPasswd->OnKeyPress = AtEdge([this](QChar& key) { txtConPasswdKeyPress(key); });
    WatchEditExit(txtConPasswd, [this] { txtConPasswdExit(); });
    Label1 = MakeLabel(QStringLiteral("Label1"), QStringLiteral("例： ABC123"), this, 240, 64);
    Label3 = MakeLabel(QStringLiteral("Label3"), QStringLiteral("（英数半角６桁以内）"), this, 130, 90);
    // Hidden and placed at 0,0; the caller stores the expected password in its text.
    Label2 = MakeLabel(QStringLiteral("Label2"), QString(), this, 0, 0);
    Label2->hide();

    HintArea = new QPlainTextEdit(this);
    HintArea->setObjectName(QStringLiteral("HintArea"));
    HintArea->setGeometry(12, 124, FormWidth - 24, 60);
    HintArea->setReadOnly(true);
    HintArea->setFocusPolicy(Qt::NoFocus);
    HintArea->setPlainText(QStringLiteral("「削除処理を実行します」 にチェックをして、パスワードを入力します。"));

    // The button closes the dialog itself, and only after the checks.
    btnOK = MakeDialogButton(QStringLiteral("btnOK"), QStringLiteral("ＯＫ"), 0, this);
    btnOK->setGeometry(FormWidth - 200, FormHeight - 46, 90, 32);
    btnOK->OnClick = AtEdge([this](QObject*) { btnOKClick(); });
    ESC = MakeDialogButton(QStringLiteral("ESC"), QStringLiteral("ESC:ｷｬﾝｾﾙ"), mrCancel, this);
    ESC->setGeometry(FormWidth - 102, FormHeight - 46, 90, 32);

    FormCreate();
    KeepOnClose = true;
    CreatedOK = true;
}

void TfmTusinSettiPas::btnOKClick()
{
    if (CheckBox1->isChecked()) {
        // A plain, case-sensitive comparison of the whole text.
        if (txtConPasswd->text() == Label2->text()) {
            done(mrOk);
            return;
        }
        Inform("パスワードが違います。");
    } else {
        // If the caller renamed the box, its caption no longer equals DeleteCaption and the
        // reminder asks for the release box instead.
        Inform(CheckBox1->text() != DeleteCaption ? "「解除処理を実行します」をチェックしてください。"
                                                  : "「削除処理を実行します」をチェックしてください。");
    }
    // Returns focus to the field while the dialog stays open for another try.
    setResult(0);
    txtConPasswd->setFocus();
}

void TfmTusinSettiPas::txtConPasswdKeyPress(QChar& key)
{
    FilterKey(key, IsCommTextKey);
}

void TfmTusinSettiPas::txtConPasswdExit()
{
    RefuseBlankPassword(txtConPasswd);
}
