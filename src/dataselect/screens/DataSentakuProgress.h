#pragma once
// The data-selection screen's progress window for one long step (the list
// update, a save, a restore): shown over the form while the step runs, and
// however the step ends, closed with the form brought to the front again.
// While it is open it is the form's xAnimeProgressDialog1, through which
// the flows label it, hide it for a message box and show it again.

#include "controls/dialogs/TxAnimeProgressDialog.h"
#include "dataselect/flows/DataSentakuScreen.h"

#include <QString>

class TDataSentakuBox;

class TDataSentakuProgress final : public IDataSentakuScreen::ProgressStep {
public:
    TDataSentakuProgress(TDataSentakuBox& form, const QString& caption, const QString& label, bool cancelButton);
    ~TDataSentakuProgress() override;
    TDataSentakuProgress(const TDataSentakuProgress&) = delete;
    TDataSentakuProgress& operator=(const TDataSentakuProgress&) = delete;

private:
    void Hide();
    void Show();

    TDataSentakuBox& form_;
    // Owned here alone: as a child of the form it would be freed a second
    // time by a form that goes first.
    TxAnimeProgressDialog window_;
};
