#pragma once
// The data-selection screen's progress window for one long step (the list
// update, a save, a restore): shown over the form while the step runs, and
// however the step ends, closed with the form brought to the front again.
// A message box may need the window out of its way for a moment: Hide and
// Show close and reopen it.

#include "controls/dialogs/TxAnimeProgressDialog.h"

#include <QString>

class TDataSentakuBox;

class TDataSentakuProgress final {
public:
    TDataSentakuProgress(TDataSentakuBox& form, const QString& caption, const QString& label, bool cancelButton);
    ~TDataSentakuProgress();
    TDataSentakuProgress(const TDataSentakuProgress&) = delete;
    TDataSentakuProgress& operator=(const TDataSentakuProgress&) = delete;

    void Hide();
    void Show();
    void SetLabel(const QString& label);

private:
    TDataSentakuBox& form_;
    TxAnimeProgressDialog window_;
};
