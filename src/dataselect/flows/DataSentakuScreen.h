#pragma once
// What the selection screen's flows ask of the screen beyond its rows and
// the plain messages of UserMessage.h: the screen's own message boxes, the
// progress window of a long step, its message loop, and the window handle a
// started process reports back to. The screen hands its own to the flows'
// context.

#include "controlrules/MessageBox2Info.h"
#include "foundation/hooks/UserMessage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A box of the older kind: a headline in red over lines, with one OK button
// (kind 1), or with OK, Cancel and an agree box that must be ticked before
// OK (kind 2). Centred over the screen.
struct TDataSentakuNotice {
    std::int32_t Kind = 1;
    std::string Caption;
    std::string LabelText;
    std::vector<std::string> Lines;
    std::string AgreeText;
};

class IDataSentakuScreen {
public:
    // The progress window of one step: open while the object lives, and
    // when it goes the window closes and the screen comes to the front.
    class ProgressStep {
    public:
        virtual ~ProgressStep() = default;
    };

    virtual ~IDataSentakuScreen() = default;

    // Shows the box modally; 1 OK, 2 Cancel.
    virtual TModalResult ShowNotice(const TDataSentakuNotice& notice) = 0;
    // Shows the rich message box modally; its modal result.
    virtual TModalResult ShowMessage2(TMessage2InfoRec& info) = 0;

    // Opens the progress window for a step.
    virtual std::unique_ptr<ProgressStep> OpenProgress(const std::string& caption, const std::string& label,
                                                       bool cancelButton) = 0;
    // The window of the step running now; without one these do nothing
    // (and nothing is cancelled). Hide takes it out of the way of a
    // message box, Show brings it back.
    virtual void SetProgressLabel(const std::string& label) = 0;
    virtual void HideProgress() = 0;
    virtual void ShowProgress() = 0;
    virtual bool ProgressCancelled() const = 0;

    // Lets the screens handle what is pending (a cancel press among it)
    // between two pieces of long work.
    virtual void ProcessMessages() = 0;

    // The screen's native window handle.
    virtual std::uint64_t WindowHandle() = 0;
};
