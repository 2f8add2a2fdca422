#pragma once
// A wizard screen for the flows' tests: it keeps, in order, what the flows
// asked of the form's window (the progress window opened with its caption
// and line, closed, its animation stopped, a turn of the message loop), so
// that a test can say what a person would have seen without a form.

#include "app/flow/WizardScreen.h"

#include <string>
#include <vector>

namespace flowtest {

class RecordingWizardScreen final : public IWizardScreen {
public:
    void OpenProgress(const std::string& caption, const std::string& info) override
    {
        calls.push_back("open " + caption + " / " + info);
        ++open;
    }
    void CloseProgress() override
    {
        calls.push_back("close");
        --open;
    }
    void StopProgressAnimation() override { calls.push_back("stop"); }
    void ProcessPendingEvents() override { calls.push_back("events"); }

    std::vector<std::string> calls;
    // Progress windows open now: 0 once every scope has ended.
    int open = 0;
};

}  // namespace flowtest
