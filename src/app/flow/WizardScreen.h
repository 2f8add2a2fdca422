#pragma once
// What the wizard's flows ask of the form while they work: its progress
// window (caption, line, the animation beside the program, no cancel
// button) and a turn of its message loop. The form installs itself; the
// flows never touch a widget. Messages go through the message interface
// (foundation/hooks/UserMessage.h).

#include <string>

class IWizardScreen {
public:
    virtual ~IWizardScreen() = default;
    // Shows the progress window over the form.
    virtual void OpenProgress(const std::string& caption, const std::string& info) = 0;
    virtual void CloseProgress() = 0;
    // A failure shown while the window is open is shown over a still
    // animation.
    virtual void StopProgressAnimation() = 0;
    // Processes the window messages that are waiting.
    virtual void ProcessPendingEvents() = 0;
};

// The progress window open for the scope, closed however the scope ends.
class TProgressScope final {
public:
    TProgressScope(IWizardScreen& screen, const std::string& caption, const std::string& info) : screen_(screen)
    {
        screen_.OpenProgress(caption, info);
    }
    ~TProgressScope() { screen_.CloseProgress(); }
    TProgressScope(const TProgressScope&) = delete;
    TProgressScope& operator=(const TProgressScope&) = delete;

private:
    IWizardScreen& screen_;
};
