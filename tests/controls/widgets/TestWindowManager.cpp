// The smallest window manager that frames windows as an office's desktop
// does, for the tests on a real display: each top-level window that asks to
// be mapped is put into a frame of its own with a title bar of the given
// height above it (the window at the frame's left edge, the title bar's
// height below its top), and the frame is where the window asked to be.
// A window learns its frame only once it is mapped, as with every window
// manager: until then it cannot know what the title bar takes.
//
//   test-window-manager <title bar height> [--frame-when-told]
//
// It writes "ready" once it manages the screen (no other window manager
// does), and runs until it is killed or the display goes. With
// --frame-when-told it maps windows unframed and frames them only when a
// line "frame" comes on its standard input, as a window manager that is
// slow to come round does: each window keeps its place and its frame goes
// around it, the title bar above; it answers "framed".

#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Freed {
    void operator()(void* p) const { std::free(p); }
};

class WindowManager {
public:
    WindowManager(xcb_connection_t* connection, xcb_screen_t* screen, int titleHeight, bool whenTold)
        : connection_(connection), screen_(screen), title_(titleHeight), whenTold_(whenTold)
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
        pollfd watched[2] = {{xcb_get_file_descriptor(connection_), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        std::string input;
        for (;;) {
            while (std::unique_ptr<xcb_generic_event_t, Freed> event{xcb_poll_for_event(connection_)})
                Handle(*event);
            xcb_flush(connection_);
            if (xcb_connection_has_error(connection_))
                return;
            watched[1].fd = whenTold_ ? STDIN_FILENO : -1;
            if (::poll(watched, 2, -1) < 0)
                continue;
            if (watched[1].revents & (POLLIN | POLLHUP)) {
                char buffer[256];
                const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
                if (got <= 0) {
                    whenTold_ = false;
                    continue;
                }
                input.append(buffer, static_cast<std::size_t>(got));
                for (std::size_t end; (end = input.find('\n')) != std::string::npos; input.erase(0, end + 1))
                    if (input.compare(0, end, "frame") == 0)
                        FrameTheUnframed();
            }
        }
    }

private:
    void Handle(const xcb_generic_event_t& event)
    {
        switch (event.response_type & ~0x80) {
        case XCB_MAP_REQUEST: {
            const xcb_window_t window = reinterpret_cast<const xcb_map_request_event_t&>(event).window;
            if (whenTold_ && !frames_.count(window)) {
                xcb_map_window(connection_, window);
                unframed_.push_back(window);
            } else {
                Frame(window);
            }
            break;
        }
        case XCB_CONFIGURE_REQUEST:
            Configure(reinterpret_cast<const xcb_configure_request_event_t&>(event));
            break;
        case XCB_UNMAP_NOTIFY: {
            const xcb_window_t window = reinterpret_cast<const xcb_unmap_notify_event_t&>(event).window;
            // The unmap that reparenting a mapped window brings is no hide.
            if (int& ignored = reparentUnmaps_[window]; ignored > 0) {
                --ignored;
                break;
            }
            Forget(window);
            Unframe(window, true);
            break;
        }
        case XCB_DESTROY_NOTIFY:
            Forget(reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window);
            Unframe(reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window, false);
            break;
        default:
            break;
        }
    }

    void Forget(xcb_window_t window)
    {
        for (auto it = unframed_.begin(); it != unframed_.end();)
            it = *it == window ? unframed_.erase(it) : it + 1;
    }

    // Each window mapped unframed gets its frame around it where it stands.
    void FrameTheUnframed()
    {
        for (const xcb_window_t window : unframed_) {
            std::unique_ptr<xcb_get_geometry_reply_t, Freed> geometry(
                xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
            if (!geometry)
                continue;
            const xcb_window_t frame = xcb_generate_id(connection_);
            const std::uint32_t values[] = {screen_->white_pixel,
                                            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
            xcb_create_window(connection_, XCB_COPY_FROM_PARENT, frame, screen_->root, geometry->x,
                              static_cast<std::int16_t>(geometry->y - title_), geometry->width,
                              static_cast<std::uint16_t>(geometry->height + title_), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                              screen_->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
            ++reparentUnmaps_[window];
            xcb_reparent_window(connection_, window, frame, 0, static_cast<std::int16_t>(title_));
            xcb_map_window(connection_, frame);
            xcb_map_window(connection_, window);
            frames_[window] = frame;
            SayWhere(window);
        }
        unframed_.clear();
        xcb_flush(connection_);
        std::printf("framed\n");
        std::fflush(stdout);
    }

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
    bool whenTold_;
    std::map<xcb_window_t, xcb_window_t> frames_;
    std::vector<xcb_window_t> unframed_;
    std::map<xcb_window_t, int> reparentUnmaps_;
};

}  // namespace

int main(int argc, char** argv)
{
    const bool whenTold = argc == 3 && std::string(argv[2]) == "--frame-when-told";
    if (argc != 2 && !whenTold)
        return 2;
    const int title = std::atoi(argv[1]);
    if (title <= 0)
        return 2;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 3;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    WindowManager manager(connection, screen, title, whenTold);
    if (!manager.TakeTheScreen())
        return 4;
    std::printf("ready\n");
    std::fflush(stdout);
    manager.Run();
    xcb_disconnect(connection);
    return 0;
}
