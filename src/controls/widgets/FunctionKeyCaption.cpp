/*
 * Sets a function key's caption as its single caption and enables the key only when text follows
 * the colon.
 */
#include "controls/widgets/FunctionKeyCaption.h"

#include "controls/widgets/TxPlButton.h"

void SetKeyCaption(TxPlButton* button, const QString& caption)
{
    button->SetCaptionA({caption});
    button->setEnabled(!IsBareKey(button));
}

bool IsBareKey(const TxPlButton* button)
{
    return button->CaptionA().Caption.trimmed().endsWith(QLatin1Char(':'));
}
