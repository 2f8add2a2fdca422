#pragma once
// The check before the communication settings open the web analysis
// service's login page: 1 when this computer is on a network; 0 after the
// warning "インターネットに接続されていません。" when it is not, and 0 without a
// word when the state cannot be read.

#include <cstdint>
#include <functional>

namespace comm {

std::int32_t CheckInternetConnection(const std::function<bool()>& connected);
// With the platform's network state.
std::int32_t CheckInternetConnection();

}  // namespace comm
