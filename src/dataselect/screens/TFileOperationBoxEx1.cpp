/*
 * Extends the location dialog with two radio choices: use the chosen location (Choice 1) or run
 * from the default place (Choice 2). The constructor moves the inherited location controls down
 * and to the right, under the first choice, and places the second choice below them. The first
 * choice's state enables or disables those controls. OK with Choice 1 runs the base class's
 * checks; Choice 2 closes at once. Setup reads OperationKind, so the caller sets it first.
 */
#include "dataselect/screens/TFileOperationBoxEx1.h"

#include "controls/widgets/TxComboBox.h"
#include "controls/widgets/TxEdit.h"
#include "controls/widgets/TxPlButton.h"
#include "controls/widgets/TxRadioButton.h"

#include <QLabel>
#include <QPlainTextEdit>

#include <cmath>

namespace {

// The form is larger than the base one (475 by 267), so the hint area and buttons are placed again
// below.
constexpr int FormWidth = 495;
constexpr int FormHeight = 327;
// The location controls sit below the first choice.
constexpr int ShiftDown = 26;

void MoveDown(QWidget* widget, int by)
{
    widget->move(widget->x(), widget->y() + by);
}

}  // namespace

TFileOperationBoxEx1::TFileOperationBoxEx1(QWidget* owner) : TFileOperationBox(owner)
{
    setObjectName(QStringLiteral("FileOperationBoxEx1"));
    resize(FormWidth, FormHeight);
    btnSelect1 = new TxRadioButton(QStringLiteral("ファイルの場所を選択する"), this);
    btnSelect1->setObjectName(QStringLiteral("btnSelect1"));
    btnSelect1->setGeometry(24, 54, 300, 22);
    btnSelect1->setChecked(true);
    // Each location control moves 26 down and 20 right. For example, the combo box moves from (24,
    // 76) to (44, 102).
    for (QWidget* widget : LocationControls()) {
        MoveDown(widget, ShiftDown);
        widget->move(widget->x() + 20, widget->y());
    }
    btnSelect2 = new TxRadioButton(QStringLiteral("既定の場所から実行する"), this);
    btnSelect2->setObjectName(QStringLiteral("btnSelect2"));
    // The file name field now sits at 132 + 26 = 158 and is 24 high, so the second choice goes to
    // y 194.
    btnSelect2->setGeometry(24, txtFileName->y() + txtFileName->height() + 12, 300, 22);
    // With this size the hint area goes to y 231 and the buttons to y 287.
    HintArea->setGeometry(12, FormHeight - 96, FormWidth - 24, 48);
    btnOK->move(FormWidth - 196, FormHeight - 40);
    btnCancel->move(FormWidth - 100, FormHeight - 40);
    // Both toggles call the same handler, which reads only btnSelect1's state.
    connect(btnSelect1, &TxRadioButton::toggled, this, [this] { btnSelect1Click(); });
    connect(btnSelect2, &TxRadioButton::toggled, this, [this] { btnSelect1Click(); });
    Choice = 1;
}

void TFileOperationBoxEx1::Setup(std::uint8_t value)
{
    // Choosing a folder hides the file name: the second choice takes its
    // place.
    if (!IsFileKind())
        btnSelect2->move(btnSelect2->x(), txtFileName->y());
    // The second choice is moved before the base Setup runs.
    TFileOperationBox::Setup(value);
}

void TFileOperationBoxEx1::ApplySettings()
{
    TFileOperationBox::ApplySettings();
    // Runs once per dialog. The height becomes 3.75 inches in pixels, for example 360 at 96 pixels
    // per inch. The hint area and buttons are placed at 264 and 320 from that height; the width
    // stays as it is.
    if (!heightSet_) {
        heightSet_ = true;
        resize(width(), static_cast<int>(std::lround(PixelsPerInch() * 3.75)));
        HintArea->move(HintArea->x(), height() - 96);
        btnOK->move(btnOK->x(), height() - 40);
        btnCancel->move(btnCancel->x(), height() - 40);
    }
}

void TFileOperationBoxEx1::SetHints()
{
    TFileOperationBox::SetHints();
    btnSelect1->setToolTip(
        QStringLiteral("選択した場所に保存されているﾃﾞｰﾀを復元する場合に選択します。|"
                       "選択した場所に保存されているﾃﾞｰﾀを復元する場合に選択します。"));
    btnSelect2->setToolTip(QStringLiteral(
        "ｼｽﾃﾑが随所で行う自動ﾊﾞｯｸｱｯﾌﾟﾃﾞｰﾀを復元し、ﾃﾞｰﾀを元に戻す場合に選択します。|"
        "「仕訳の全削除」、「仕訳のｲﾝﾎﾟｰﾄ」は処理実行時に実行前ﾃﾞｰﾀをﾊﾞｯｸｱｯﾌﾟするように設定されています。\r\n"
        "［OK］を押すと現在のﾃﾞｰﾀをこれらの処理を実行する前の状態に戻す事ができます。\r\n"
        "尚、ﾊﾞｯｸｱｯﾌﾟを取らずにこれらの処理を実行することも出来ますので、確実に実行前の状態に戻せるとは限りません。"));
}

std::array<QWidget*, 6> TFileOperationBoxEx1::LocationControls() const
{
    return {lblFileSelect, cmbFileSelect, btnSansyo, btnHistDelete, lblFileName, txtFileName};
}

void TFileOperationBoxEx1::btnOKClick()
{
    // Choice is set before the checks. If AcceptLocation refuses the entry, the dialog stays open
    // with Choice at 1.
    if (btnSelect1->isChecked()) {
        Choice = 1;
        AcceptLocation();
        return;
    }
    // Choice 2 checks nothing and leaves ResultPath as it was.
    Choice = 2;
    done(1);
}

void TFileOperationBoxEx1::btnSelect1Click()
{
    const bool chosen = btnSelect1->isChecked();
    for (QWidget* widget : LocationControls())
        widget->setEnabled(chosen);
}

void TFileOperationBoxEx1::SetChoice1Caption(const std::string& caption)
{
    btnSelect1->setText(QString::fromStdString(caption));
}

void TFileOperationBoxEx1::SetChoice2Caption(const std::string& caption)
{
    btnSelect2->setText(QString::fromStdString(caption));
}

void TFileOperationBoxEx1::SetChoice(int choice)
{
    (choice == 2 ? btnSelect2 : btnSelect1)->setChecked(true);
    // Called directly because checking an already checked button emits no toggle, so this keeps
    // the controls' enabled state in step.
    btnSelect1Click();
}
