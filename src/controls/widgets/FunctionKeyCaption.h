#pragma once
// The caption of a function-key button ("F5:削除"). A key with nothing
// after its colon ("F5:") does nothing where it stands and looks it: it is
// disabled; given something to do again, it is enabled again.

#include <QString>

class TxPlButton;

void SetKeyCaption(TxPlButton* button, const QString& caption);
// True when the key's caption names the key and nothing it does.
bool IsBareKey(const TxPlButton* button);
