/*
 * Decides whether a communication screen may run modally: the open-screen test comes first and can
 * be skipped by the form, then the form's own set-up check, and the form is placed only when both
 * pass.
 */
#include "comm/screens/ModalRunChecks.h"

#include "controls/widgets/TBSDI.h"
#include "foundation/hooks/HostHooks.h"
#include "foundation/hooks/UserMessage.h"

int OpenScreens()
{
    // With no menu hook set, the count is 0, so the open-screen test never refuses.
    return MenuCallbackHook ? MenuCallbackHook(10, "") : 0;
}

bool ModalRunRefused(TBSDI& form)
{
    if (!form.SkipOtherScreensCheck && OpenScreens() > 0) {
        ShowUserMessage("メニュー以外の処理が開いています。\r全ての処理を閉じてから処理を実行してください。",
                        TMsgDlgType::mtWarning, {TMsgDlgBtn::mbYes});
        return true;
    }
    // This refusal shows no message here, unlike the open-screen refusal above.
    if (!form.CheckCreatedOK())
        return true;
    form.SetFormPosition(0, 0, 0, 0, 3);
    return false;
}
