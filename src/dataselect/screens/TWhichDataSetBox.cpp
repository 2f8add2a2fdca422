/*
 * Builds a fixed-size dialog that asks which way a data set is copied, through two radio buttons,
 * with a read-only hint area and OK and Cancel buttons. The caller first sets TakenOut and Answer.
 * SetWhichDataSetMode then enables and checks the buttons from those values and marks the dialog
 * for centring. showEvent centres the dialog on the owner's window once, focuses the checked
 * choice and shows that choice's hint. btnOKClick writes Answer from the button that is both
 * enabled and checked, then ends with result 1.
 */
#include "dataselect/screens/TWhichDataSetBox.h"

#include "controls/widgets/TxPlButton.h"
#include "controls/widgets/TxRadioButton.h"
#include "foundation/hooks/EdgeGuard.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

// Every button made here sits on the same row, at y 200, 110 by 30; only the left edge differs.
TxPlButton* Button(const char* name, const char* caption, QWidget* parent, int left)
{
    auto* button = new TxPlButton(QString::fromLatin1(name), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->SetCaptionA({QString::fromUtf8(caption)});
    button->setGeometry(left, 200, 110, 30);
    return button;
}

}  // namespace

TWhichDataSetBox::TWhichDataSetBox(QWidget* owner) : TBSDI(owner, bsDialog)
{
    setObjectName(QStringLiteral("WhichDataSetBox"));
    setWindowTitle(QStringLiteral("データの持ち出し／持ち帰り"));
    setFixedSize(492, 246);

    lblSyori = new QLabel(QStringLiteral("データの処理方法:"), this);
    lblSyori->setGeometry(16, 16, 120, 20);
    grpSyori = new QGroupBox(this);
    grpSyori->setGeometry(140, 8, 336, 84);
    btnMochidashi = new TxRadioButton(QStringLiteral("データを持ち出します"), grpSyori);
    btnMochidashi->setObjectName(QStringLiteral("btnMochidashi"));
    btnMochidashi->setGeometry(16, 14, 300, 24);
    btnMochikaeri = new TxRadioButton(QStringLiteral("データを持ち帰りました"), grpSyori);
    btnMochikaeri->setObjectName(QStringLiteral("btnMochikaeri"));
    btnMochikaeri->setGeometry(16, 46, 300, 24);
    btnMochidashi->setChecked(true);

    HintArea = new QPlainTextEdit(this);
    HintArea->setObjectName(QStringLiteral("HintArea"));
    HintArea->setGeometry(16, 102, 460, 88);
    HintArea->setReadOnly(true);
    HintArea->setFocusPolicy(Qt::NoFocus);

    btnOK = Button("btnOK", "OK", this, 250);
    btnCancel = Button("btnCancel", "キャンセル", this, 366);
    btnCancel->ModalResult = 2;

    FormCreate();
    SkipOtherScreensCheck = true;
    KeepOnClose = true;
    HintMemo = HintArea;
    F12Button = btnOK;
    btnOK->OnClick = AtEdge([this] { btnOKClick(); });
    CreatedOK = true;
}

void TWhichDataSetBox::SetWhichDataSetMode(std::uint8_t mode)
{
    Mode = mode;
    btnMochidashi->setToolTip(QStringLiteral(
        "データの処理方法を選択します。|データを持ち出すため、「データ選択（サーバ）」画面で選択した場所にあるデータを"
        "コンピュータ内のデータエリアへコピーします。"));
    btnMochikaeri->setToolTip(QStringLiteral(
        "データの処理方法を選択します。|データを持ち帰ったため、「データ選択（サーバ）」画面で選択した場所へコンピュータ"
        "内のデータエリアよりコピーします。"));
    btnOK->setToolTip(QStringLiteral("内容を登録して画面を閉じます。|内容を登録して画面を閉じます。"));
    btnCancel->setToolTip(QStringLiteral("画面を閉じます。|画面を閉じます。"));
    // While TakenOut is 1, take-out cannot be chosen. With TakenOut 1, bring-back is the only
    // enabled button, and the next lines check it.
    btnMochidashi->setEnabled(TakenOut != 1);
    btnMochikaeri->setEnabled(true);
    // Any nonzero TakenOut, or an earlier Answer of 1, preselects bring-back; only TakenOut 0 with
    // Answer 0 preselects take-out.
    if (TakenOut != 0 || Answer != 0)
        btnMochikaeri->setChecked(true);
    else
        btnMochidashi->setChecked(true);
    // Centring waits for showEvent, where the owner's window geometry is read.
    PositionPending = true;
}

void TWhichDataSetBox::btnOKClick()
{
    // A choice counts only while its button is enabled. When neither branch matches, Answer keeps
    // the value the caller set.
    if (btnMochidashi->isEnabled() && btnMochidashi->isChecked())
        Answer = 0;
    else if (btnMochikaeri->isEnabled() && btnMochikaeri->isChecked())
        Answer = 1;
    done(1);
}

void TWhichDataSetBox::showEvent(QShowEvent* event)
{
    TBSDI::showEvent(event);
    // This places the dialog's centre on the owner window's centre. For example, with the window
    // centre at (600,400) and rect().center() (245,122) for 492 by 246, the top-left goes to
    // (355,278).
    if (PositionPending && parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    // The flag is cleared even when there is no parent, so later shows keep the dialog where it
    // is.
    PositionPending = false;
    (btnMochikaeri->isChecked() ? btnMochikaeri : btnMochidashi)->setFocus();
    ShowControlHint(focusWidget(), HintArea);
}
