#pragma once
// The password confirmation before deleting server data or releasing a
// cloud-share area: OK closes with modal result 1 only when the box is
// ticked and the typed password equals the expected one; Esc cancels (2).
// The caller sets the expected password (Label2) and may change the
// caption, the box's caption and the first hint line.

#include "controls/widgets/TBSDI.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class TxEdit;
class TxPlButton;

class TfmTusinSettiPas : public TBSDI {
    Q_OBJECT
public:
    explicit TfmTusinSettiPas(QWidget* owner = nullptr);

    QCheckBox* CheckBox1;
    QLabel* Label16;
    TxEdit* txtConPasswd;
    QLabel* Label1;
    QLabel* Label3;
    QLabel* Label2;  // invisible: the expected password
    QPlainTextEdit* HintArea;
    TxPlButton* btnOK;
    TxPlButton* ESC;

    void btnOKClick();
    void txtConPasswdKeyPress(QChar& key);
    void txtConPasswdExit();
};
