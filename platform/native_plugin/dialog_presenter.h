#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;

namespace native_plugin {

/// A system message box to show: a title, a message and one button per label, in order.
struct DialogRequest {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
};

/// How a message box ended: the index of the tapped button, none when the person closed
/// the box without choosing, or an error when no box could be shown.
struct DialogAnswer {
    std::optional<size_t> button;
    std::string error;

    bool Shown() const { return error.empty(); }
};

/// Shows a message box and waits for the person's answer. Present blocks for as long as
/// the box is open; the plugin calls it on the thread that owns the window (the main
/// thread), which SDL requires, with the window as the box's parent, or null without one.
class DialogPresenter {
public:
    virtual ~DialogPresenter() = default;
    virtual DialogAnswer Present(const DialogRequest& request, SDL_Window* parent) = 0;
};

}  // namespace native_plugin
