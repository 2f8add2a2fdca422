#pragma once
// What the area operations of the shared-data screen ask of it: its
// message boxes and the progress window of a copy. Nothing is cancelled
// there and no process reports back to it.

#include "dataselect/flows/DataSentakuScreen.h"

#include <QWidget>

class TServerSentakuScreen final : public IDataSentakuScreen {
public:
    explicit TServerSentakuScreen(QWidget& form) : form_(form) {}

    TModalResult ShowNotice(const TDataSentakuNotice& notice) override;
    TModalResult ShowMessage2(TMessage2InfoRec& info) override;
    std::unique_ptr<ProgressStep> OpenProgress(const std::string& caption, const std::string& label,
                                               bool cancelButton) override;
    void SetProgressLabel(const std::string&) override {}
    void HideProgress() override;
    void ShowProgress() override;
    bool ProgressCancelled() const override { return false; }
    void ProcessMessages() override;
    std::uint64_t WindowHandle() override;

private:
    class Step;
    QWidget& form_;
    Step* step_ = nullptr;
};
