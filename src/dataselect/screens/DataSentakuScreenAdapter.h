#pragma once
// The selection screen as its flows ask for it (IDataSentakuScreen): its
// message boxes, the progress window of the step running now
// (TDataSentakuBox::xAnimeProgressDialog1), its message loop and its
// window handle.

#include "dataselect/flows/DataSentakuScreen.h"

class TDataSentakuBox;

class TDataSentakuScreenAdapter final : public IDataSentakuScreen {
public:
    explicit TDataSentakuScreenAdapter(TDataSentakuBox& form) : form_(form) {}

    TModalResult ShowNotice(const TDataSentakuNotice& notice) override;
    TModalResult ShowMessage2(TMessage2InfoRec& info) override;
    std::unique_ptr<ProgressStep> OpenProgress(const std::string& caption, const std::string& label,
                                               bool cancelButton) override;
    void SetProgressLabel(const std::string& label) override;
    void HideProgress() override;
    void ShowProgress() override;
    bool ProgressCancelled() const override;
    void ProcessMessages() override;
    std::uint64_t WindowHandle() override;

private:
    TDataSentakuBox& form_;
};

// The older message box for a notice of the flows, centred over the
// active form; its modal result.
TModalResult ShowDataSentakuNotice(const TDataSentakuNotice& notice);
