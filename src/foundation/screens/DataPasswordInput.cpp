/*
 * Plugs the shared password input dialog into the data-password hook. Each request passes its
 * attempt number through, together with fixed texts built once on first use.
 */
#include "foundation/screens/DataPasswordInput.h"

#include "foundation/hooks/DataPasswordPrompt.h"
#include "foundation/screens/PasswordInput.h"

namespace {

std::optional<std::string> AskPassword(int attempt)
{
    static const TPasswordInputTexts texts{
        "パスワードの確認", "パスワードを入力して下さい。",
        "パスワード(英数字8文字以内)を入力し、[OK]ボタンを押して下さい。3回続けて失敗すると「データ選択」画面に"
        "戻ります。"};
    return AskPasswordOnInputDialog(texts, attempt);
}

}  // namespace

void InstallDataPasswordPrompt()
{
    SetDataPasswordPrompt(&AskPassword);
}
