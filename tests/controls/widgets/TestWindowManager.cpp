// The smallest window manager that frames windows as an office's desktop
// does, for the tests on a real display: each top-level window that asks to
// be mapped is put into a frame of its own with a title bar of the given
// height above it (the window at the frame's left edge, the title bar's
// height below its top), and the frame is where the window asked to be.
// A window learns its frame only once it is mapped, as with every window
// manager: until then it cannot know what the title bar takes.
//
//   test-window-manager <title bar height>
//
// It writes "ready" once it manages the screen (no other window manager
// does), and runs until it is killed or the display goes.

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

struct Freed {
    void operator()(void* p) const { std::free(p); }
};

class WindowManager {
public:
    WindowManager(xcb_connection_t* connection, xcb_screen_t* screen, int titleHeight)
        : connection_(connection), screen_(screen), title_(titleHeight)
    {}

    bool TakeTheScreen()
    {
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        const xcb_void_cookie_t cookie =
            xcb_change_window_attributes_checked(connection_, screen_->root, XCB_CW_EVENT_MASK, &mask);
        std::unique_ptr<xcb_generic_error_t, Freed> error(xcb_request_check(connection_, cookie));
        return !error;
    }

    void Run()
    {
        for (;;) {
            std::unique_ptr<xcb_generic_event_t, Freed> event(xcb_wait_for_event(connection_));
            if (!event)
                return;
            switch (event->response_type & ~0x80) {
            case XCB_MAP_REQUEST:
                Frame(reinterpret_cast<xcb_map_request_event_t*>(event.get())->window);
                break;
            case XCB_CONFIGURE_REQUEST:
                Configure(*reinterpret_cast<xcb_configure_request_event_t*>(event.get()));
                break;
            case XCB_UNMAP_NOTIFY:
                Unframe(reinterpret_cast<xcb_unmap_notify_event_t*>(event.get())->window, true);
                break;
            case XCB_DESTROY_NOTIFY:
                Unframe(reinterpret_cast<xcb_destroy_notify_event_t*>(event.get())->window, false);
                break;
            default:
                break;
            }
            xcb_flush(connection_);
        }
    }

private:
    void Frame(xcb_window_t window)
    {
        if (frames_.count(window)) {
            xcb_map_window(connection_, window);
            return;
        }
        std::unique_ptr<xcb_get_geometry_reply_t, Freed> geometry(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
        if (!geometry) {
            xcb_map_window(connection_, window);
            return;
        }
        const xcb_window_t frame = xcb_generate_id(connection_);
        const std::uint32_t values[] = {screen_->white_pixel,
                                        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, frame, screen_->root, geometry->x, geometry->y,
                          geometry->width, static_cast<std::uint16_t>(geometry->height + title_), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK,
                          values);
        xcb_reparent_window(connection_, window, frame, 0, static_cast<std::int16_t>(title_));
        xcb_map_window(connection_, frame);
        xcb_map_window(connection_, window);
        frames_[window] = frame;
    }

    // The window's own size and place as it asks; a framed window's place is
    // its frame's, its size the frame's less the title bar.
    void Configure(const xcb_configure_request_event_t& request)
    {
        const auto framed = frames_.find(request.window);
        std::uint32_t values[7];
        std::uint16_t mask = 0;
        int n = 0;
        if (framed == frames_.end()) {
            const std::pair<std::uint16_t, std::int32_t> asked[] = {
                {XCB_CONFIG_WINDOW_X, request.x},
                {XCB_CONFIG_WINDOW_Y, request.y},
                {XCB_CONFIG_WINDOW_WIDTH, request.width},
                {XCB_CONFIG_WINDOW_HEIGHT, request.height},
                {XCB_CONFIG_WINDOW_BORDER_WIDTH, request.border_width}};
            for (const auto& [bit, value] : asked)
                if (request.value_mask & bit) {
                    mask |= bit;
                    values[n++] = static_cast<std::uint32_t>(value);
                }
            xcb_configure_window(connection_, request.window, mask, values);
            return;
        }
        std::uint32_t frameValues[4];
        std::uint16_t frameMask = 0;
        int f = 0;
        if (request.value_mask & XCB_CONFIG_WINDOW_X) {
            frameMask |= XCB_CONFIG_WINDOW_X;
            frameValues[f++] = static_cast<std::uint32_t>(request.x);
        }
        if (request.value_mask & XCB_CONFIG_WINDOW_Y) {
            frameMask |= XCB_CONFIG_WINDOW_Y;
            frameValues[f++] = static_cast<std::uint32_t>(request.y);
        }
        if (request.value_mask & XCB_CONFIG_WINDOW_WIDTH) {
            frameMask |= XCB_CONFIG_WINDOW_WIDTH;
            frameValues[f++] = request.width;
            mask |= XCB_CONFIG_WINDOW_WIDTH;
            values[n++] = request.width;
        }
        if (request.value_mask & XCB_CONFIG_WINDOW_HEIGHT) {
            frameMask |= XCB_CONFIG_WINDOW_HEIGHT;
            frameValues[f++] = static_cast<std::uint32_t>(request.height + title_);
            mask |= XCB_CONFIG_WINDOW_HEIGHT;
            values[n++] = request.height;
        }
        if (frameMask)
            xcb_configure_window(connection_, framed->second, frameMask, frameValues);
        if (mask)
            xcb_configure_window(connection_, request.window, mask, values);
        SayWhere(request.window);
    }

    // A window moved inside its frame learns where it now is on the screen,
    // as the window managers tell it (a synthetic configure notify).
    void SayWhere(xcb_window_t window)
    {
        std::unique_ptr<xcb_get_geometry_reply_t, Freed> frame(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, frames_[window]), nullptr));
        std::unique_ptr<xcb_get_geometry_reply_t, Freed> inner(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
        if (!frame || !inner)
            return;
        xcb_configure_notify_event_t notify{};
        notify.response_type = XCB_CONFIGURE_NOTIFY;
        notify.event = window;
        notify.window = window;
        notify.x = frame->x;
        notify.y = static_cast<std::int16_t>(frame->y + title_);
        notify.width = inner->width;
        notify.height = inner->height;
        xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&notify));
    }

    // A hidden window goes back to the screen's root before its frame goes
    // (the frame would take it along); a destroyed one is gone already.
    void Unframe(xcb_window_t window, bool stays)
    {
        const auto framed = frames_.find(window);
        if (framed == frames_.end())
            return;
        if (stays) {
            std::unique_ptr<xcb_get_geometry_reply_t, Freed> frame(
                xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, framed->second), nullptr));
            xcb_reparent_window(connection_, window, screen_->root, frame ? frame->x : 0,
                                static_cast<std::int16_t>(frame ? frame->y + title_ : title_));
        }
        xcb_destroy_window(connection_, framed->second);
        frames_.erase(framed);
    }

    xcb_connection_t* connection_;
    xcb_screen_t* screen_;
    int title_;
    std::map<xcb_window_t, xcb_window_t> frames_;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const int title = std::atoi(argv[1]);
    if (title <= 0)
        return 2;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 3;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    WindowManager manager(connection, screen, title);
    if (!manager.TakeTheScreen())
        return 4;
    std::printf("ready\n");
    std::fflush(stdout);
    manager.Run();
    xcb_disconnect(connection);
    return 0;
}
