/*
 * Carries out the selection screen's side of the flows' requests on a TDataSentakuBox form.
 * Notices and the second message box go to the shared message-box functions. A progress step is a
 * TDataSentakuProgress built over the form. The label, show, hide and cancel calls act on the
 * form's xAnimeProgressDialog1. Each of these checks that pointer first, so with no dialog they do
 * nothing and ProgressCancelled answers false. ProcessMessages runs the Qt event loop once, so a
 * long step can repaint and see a cancel.
 */
#include "dataselect/screens/DataSentakuScreenAdapter.h"

#include "controls/dialogs/TMessageBox.h"
#include "controls/dialogs/TMessageBox2.h"
#include "controls/dialogs/TxAnimeProgressDialog.h"
#include "dataselect/screens/DataSentakuProgress.h"
#include "dataselect/screens/TDataSentakuBox.h"

#include <QApplication>

TModalResult TDataSentakuScreenAdapter::ShowNotice(const TDataSentakuNotice& notice)
{
    return ShowDataSentakuNotice(notice);
}

TModalResult ShowDataSentakuNotice(const TDataSentakuNotice& notice)
{
    TMessageInfoRec box;
    // Fields of the record that the notice does not set stay as InitMessageInfo left them; only
    // the five below are overwritten.
    InitMessageInfo(box);
    box.Kind = notice.Kind;
    box.Caption = notice.Caption;
    box.LabelText = notice.LabelText;
    box.Lines = notice.Lines;
    box.AgreeText = notice.AgreeText;
    return ShowMessageBox(box);
}

TModalResult TDataSentakuScreenAdapter::ShowMessage2(TMessage2InfoRec& info)
{
    return ShowMessageBox2(info);
}

std::unique_ptr<IDataSentakuScreen::ProgressStep> TDataSentakuScreenAdapter::OpenProgress(const std::string& caption,
                                                                                          const std::string& label,
                                                                                          bool cancelButton)
{
    return std::make_unique<TDataSentakuProgress>(form_, QString::fromStdString(caption), QString::fromStdString(label),
                                                  cancelButton);
}

void TDataSentakuScreenAdapter::SetProgressLabel(const std::string& label)
{
    if (form_.xAnimeProgressDialog1)
        form_.xAnimeProgressDialog1->SetInfoLabel(QString::fromStdString(label));
}

void TDataSentakuScreenAdapter::HideProgress()
{
    if (form_.xAnimeProgressDialog1)
        form_.xAnimeProgressDialog1->CloseProgressDialog();
}

void TDataSentakuScreenAdapter::ShowProgress()
{
    // The Active test keeps a repeated call from showing the dialog again while it is already up.
    if (form_.xAnimeProgressDialog1 && !form_.xAnimeProgressDialog1->Active)
        form_.xAnimeProgressDialog1->ShowProgressDialog(&form_);
}

bool TDataSentakuScreenAdapter::ProgressCancelled() const
{
    return form_.xAnimeProgressDialog1 && form_.xAnimeProgressDialog1->Cancelled;
}

void TDataSentakuScreenAdapter::ProcessMessages()
{
    QApplication::processEvents();
}

std::uint64_t TDataSentakuScreenAdapter::WindowHandle()
{
    // winId is widened to 64 bits for the interface; on a form that has no native window yet,
    // asking for it gives the form one.
    return static_cast<std::uint64_t>(form_.winId());
}
