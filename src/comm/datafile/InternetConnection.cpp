#include "comm/datafile/InternetConnection.h"

#include "foundation/hooks/UserMessage.h"
#include "platform/NetworkState.h"

namespace comm {

std::int32_t CheckInternetConnection(const std::function<bool()>& connected)
{
    try {
        if (connected())
            return 1;
        ShowUserMessage("インターネットに接続されていません。", TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK});
    } catch (...) {
        // An unreadable state is no reason to bother the operator: the page
        // simply is not opened.
    }
    return 0;
}

std::int32_t CheckInternetConnection()
{
    return CheckInternetConnection(InternetGetConnectedState);
}

}  // namespace comm
