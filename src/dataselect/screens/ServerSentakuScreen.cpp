/*
 * Serves the flows' screen requests for the shared-data form, with a progress window made per step
 * rather than one kept on the form. OpenProgress returns a Step that shows its window at once and
 * records itself in step_. HideProgress and ShowProgress act through step_. ShowNotice and
 * ShowMessage2 hide the window first, so their boxes are not left under it. Destroying the Step
 * clears step_, closes the window and brings the form back to the front.
 */
#include "dataselect/screens/ServerSentakuScreen.h"

#include "controls/dialogs/TMessageBox2.h"
#include "controls/dialogs/TxAnimeProgressDialog.h"
#include "dataselect/screens/DataSentakuScreenAdapter.h"
#include "foundation/program/SystemDef.h"

#include <QApplication>

// The progress window over the form while a step runs; the form comes back
// to the front however the step ends.
class TServerSentakuScreen::Step final : public IDataSentakuScreen::ProgressStep {
public:
    Step(TServerSentakuScreen& owner, const std::string& caption, const std::string& label, bool cancelButton)
        : owner_(owner), window_(&owner.form_)
    {
        window_.SetCaption(QString::fromStdString(caption));
        window_.SetInfoLabel(QString::fromStdString(label));
        // The animation is read from progress.avi in the program directory.
        window_.SetAviFile(QString::fromStdString(SystemDef.ProgramDir + "/progress.avi"));
        window_.CancelBtnShow = cancelButton;
        // While registered, the screen's HideProgress and ShowProgress reach this window; step_
        // always holds the step opened last.
        owner_.step_ = this;
        Show();
    }
    ~Step() override
    {
        // Cleared before the window closes, so the screen no longer reaches a Step that is being
        // destroyed.
        owner_.step_ = nullptr;
        Hide();
        // show, raise and activateWindow together bring the form forward again once the progress
        // window has gone.
        owner_.form_.show();
        owner_.form_.raise();
        owner_.form_.activateWindow();
    }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

    void Hide()
    {
        // The Active checks let Hide and Show be called any number of times, as the message-box
        // calls do before each box.
        if (window_.Active)
            window_.CloseProgressDialog();
    }
    void Show()
    {
        if (!window_.Active)
            window_.ShowProgressDialog(&owner_.form_);
    }

private:
    TServerSentakuScreen& owner_;
    TxAnimeProgressDialog window_;
};

TModalResult TServerSentakuScreen::ShowNotice(const TDataSentakuNotice& notice)
{
    HideProgress();
    return ShowDataSentakuNotice(notice);
}

TModalResult TServerSentakuScreen::ShowMessage2(TMessage2InfoRec& info)
{
    HideProgress();
    return ShowMessageBox2(info);
}

std::unique_ptr<IDataSentakuScreen::ProgressStep> TServerSentakuScreen::OpenProgress(const std::string& caption,
                                                                                     const std::string& label,
                                                                                     bool cancelButton)
{
    return std::make_unique<Step>(*this, caption, label, cancelButton);
}

void TServerSentakuScreen::HideProgress()
{
    if (step_)
        step_->Hide();
}

void TServerSentakuScreen::ShowProgress()
{
    if (step_)
        step_->Show();
}

void TServerSentakuScreen::ProcessMessages()
{
    QApplication::processEvents();
}

std::uint64_t TServerSentakuScreen::WindowHandle()
{
    return static_cast<std::uint64_t>(form_.winId());
}
