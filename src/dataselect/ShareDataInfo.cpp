/*
 * Keeps the installed information-object factory and status-box hook in function-local statics, so
 * each exists on first use whatever order files are initialised in. Creating an object fails with
 * the same exception when no factory is installed and when the factory returns none. Without a
 * hook, the status box becomes an error message whose text is the headline followed by each memo
 * line after a "\r".
 */
#include "dataselect/ShareDataInfo.h"

#include "foundation/hooks/UserMessage.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace {

TShareDataInfoFactory& Factory()
{
    static TShareDataInfoFactory factory;
    return factory;
}

TShareStatusBoxHook& StatusBoxHook()
{
    static TShareStatusBoxHook hook;
    return hook;
}

}  // namespace

TShareDataInfoFactory SetShareDataInfoFactory(TShareDataInfoFactory factory)
{
    // std::exchange hands back the factory installed before, so a caller can put it back later.
    return std::exchange(Factory(), std::move(factory));
}

std::unique_ptr<IShareDataInfo> CreateShareDataInfo(std::uint8_t listMode)
{
    if (!Factory())
        throw std::runtime_error("共有データの情報ファイルを扱う機能が組み込まれていません。");
    std::unique_ptr<IShareDataInfo> info = Factory()(listMode);
    if (!info)
        throw std::runtime_error("共有データの情報ファイルを扱う機能が組み込まれていません。");
    return info;
}

TShareStatusBoxHook SetShareStatusBoxHook(TShareStatusBoxHook hook)
{
    return std::exchange(StatusBoxHook(), std::move(hook));
}

void ShowShareStatusBox(const std::string& text, const std::vector<std::string>& lines)
{
    if (StatusBoxHook()) {
        StatusBoxHook()(text, lines);
        return;
    }
    TUserMessage message;
    message.Caption = "選択データの状態";
    message.Type = TMsgDlgType::mtError;
    message.Text = text;
    for (const std::string& line : lines)
        message.Text += "\r" + line;
    ShowUserMessage(message);
}
