/*
 * Ties the progress window to this object's lifetime. The constructor sets up the window,
 * registers it on the form and shows it. The destructor unregisters it, closes it and brings the
 * form to the front again.
 */
#include "dataselect/screens/DataSentakuProgress.h"

#include "dataselect/screens/TDataSentakuBox.h"
#include "foundation/program/SystemDef.h"

TDataSentakuProgress::TDataSentakuProgress(TDataSentakuBox& form, const QString& caption, const QString& label,
                                           bool cancelButton)
    : form_(form)
{
    window_.SetCaption(caption);
    window_.SetInfoLabel(label);
    window_.SetAviFile(QString::fromStdString(SystemDef.ProgramDir + "/progress.avi"));
    window_.CancelBtnShow = cancelButton;
    form_.xAnimeProgressDialog1 = &window_;
    Show();
}

TDataSentakuProgress::~TDataSentakuProgress()
{
    // The form's pointer is cleared before closing, so the flows can no longer reach the window.
    form_.xAnimeProgressDialog1 = nullptr;
    Hide();
    form_.raise();
    form_.activateWindow();
    form_.show();
}

void TDataSentakuProgress::Hide()
{
    // Checking Active keeps repeated calls from closing the window twice.
    if (window_.Active)
        window_.CloseProgressDialog();
}

void TDataSentakuProgress::Show()
{
    // Likewise, the window is shown only when it is not already showing.
    if (!window_.Active)
        window_.ShowProgressDialog(&form_);
}
