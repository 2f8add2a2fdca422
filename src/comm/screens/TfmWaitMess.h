#pragma once
// The send progress window: one check box per step of a transfer. The step
// under way is ticked and blue, finished steps are ticked and grey, steps to
// come are black and not ticked. After each change the window repaints at
// once, since the caller works on the main thread meanwhile.

#include <QDialog>
#include <QStringList>
#include <vector>

#include "comm/transfer/TransferRoad.h"

class QCheckBox;

class TfmWaitMess : public QDialog {
    Q_OBJECT
public:
    explicit TfmWaitMess(QWidget* owner = nullptr);

    std::vector<QCheckBox*> Lines;   // CheckBox1 to CheckBox5

    // The road's texts: line -> start, running and done texts.
    struct TLineTexts {
        QString Start, Running, Done;
    };
    void SetTexts(const std::vector<TLineTexts>& texts);
    // The send road's or the receive road's texts (cloud-share wording for
    // cloud kinds); the fifth line hidden.
    void UseSendTexts(bool cloudShare);
    void UseReceiveTexts(bool cloudShare);
    // A step of the road (line 1 to 4).
    void Step(int line, comm::TProgressStep step);

protected:
    TfmWaitMess(QWidget* owner, const QStringList& captions);

private:
    std::vector<TLineTexts> texts_;
};
