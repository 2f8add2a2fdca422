#pragma once
// The edge of a screen's handler: no exception may leave it into the
// window system's event loop, which cannot carry one. Every slot, event
// handler and queued call of a screen runs its work through RunAtEdge.
//
// An EAbort (controlrules/Abort.h) means the user has already been told what is
// wrong: it just stops the work. Any other error is shown as an error
// message through the message interface (UserMessage.h).

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

// The text shown for an error that carries no message of its own.
inline constexpr const char* UnknownErrorMessage = "予期しないエラーが発生しました。";

// Runs the work; true when it ended without an exception.
bool RunAtEdge(const std::function<void()>& work);

// A handler wrapped so that it runs at the edge: the wrapper takes whatever
// arguments the caller passes (a signal's, a control's event's) and hands
// them on when the handler takes them, or calls it without them. Use it for
// every slot, event property and queued call of a screen instead of writing
// a guard by hand:
//     F2->OnClick = AtEdge([this] { F2Click(); });
template <class Handler>
auto AtEdge(Handler handler)
{
    return [handler = std::move(handler)](auto&&... args) {
        RunAtEdge([&] {
            if constexpr (std::is_invocable_v<const Handler&, decltype(args)...>) {
                handler(std::forward<decltype(args)>(args)...);
            } else {
                handler();
            }
        });
    };
}
