#pragma once
// The send progress window: one check box per step of a transfer. The step
// under way is ticked and blue, finished steps are ticked and grey, steps to
// come are black and not ticked. After each change the window repaints at
// once, since the caller works on the main thread meanwhile.
//
// Beside the lines plays the program's progress animation ("progress.avi"
// in the program's folder; none when it is missing). The caller's work
// keeps the main thread and so the animation's timer busy: each change of
// a line moves the animation on a frame as well.

#include <QDialog>
#include <QStringList>
#include <vector>

#include "comm/transfer/TransferRoad.h"

class QCheckBox;
class QLabel;
class QMovie;

class TfmWaitMess : public QDialog {
    Q_OBJECT
public:
    explicit TfmWaitMess(QWidget* owner = nullptr);

    std::vector<QCheckBox*> Lines;  // CheckBox1 to CheckBox5
    QLabel* Animate;
    QMovie* Animation() const { return movie_; }

    // The road's texts: line -> start, running and done texts.
    struct TLineTexts {
        QString Start, Running, Done;
    };
    void SetTexts(const std::vector<TLineTexts>& texts);
    // The send road's or the receive road's texts (cloud-share wording for
    // cloud kinds); the fifth line hidden.
    void UseSendTexts(bool cloudShare);
    void UseReceiveTexts(bool cloudShare);
    // The send's fifth line, the web-analysis upload after the relay send:
    // shown black and not ticked, or hidden. The caller sizes the window.
    void ShowAnalysisLine(bool shown);
    // A step of the road (line 1 to 4, 5 when shown).
    void Step(int line, comm::TProgressStep step);

protected:
    TfmWaitMess(QWidget* owner, const QStringList& captions);
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<TLineTexts> texts_;
    QMovie* movie_ = nullptr;
};
