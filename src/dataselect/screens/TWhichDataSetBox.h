#pragma once
// "データの持ち出し／持ち帰り": which way a data set travels between the data
// place chosen on the server's data-selection screen and this computer's
// own data area, asked before the screen copies it. Data already taken out
// can only come back.
//
// The caller sets Answer (0) and TakenOut, calls SetWhichDataSetMode(1),
// runs the dialog and, after OK (modal result 1), reads Answer: 0 take the
// data out, 1 bring it back.

#include "controls/widgets/TBSDI.h"

#include <cstdint>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class TxPlButton;
class TxRadioButton;

class TWhichDataSetBox : public TBSDI {
    Q_OBJECT
public:
    explicit TWhichDataSetBox(QWidget* owner = nullptr);

    std::uint8_t Mode = 0;
    std::int32_t TakenOut = 0;  // 1 while the data is taken out
    std::int32_t Answer = 0;    // 0 take out, 1 bring back

    void SetWhichDataSetMode(std::uint8_t mode);
    void btnOKClick();

    QLabel* lblSyori;
    QGroupBox* grpSyori;
    TxRadioButton* btnMochidashi;
    TxRadioButton* btnMochikaeri;
    QPlainTextEdit* HintArea;
    TxPlButton* btnOK;
    TxPlButton* btnCancel;

protected:
    void showEvent(QShowEvent* event) override;
};
