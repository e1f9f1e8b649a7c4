/*
 * Lends the request's strings to SDL's message box structures, blocks until the box ends, and
 * turns the outcome into an answer: a label index, nothing chosen, or an error text.
 */
#include "platform/native_plugin/sdl_dialog_presenter.h"

#include <SDL.h>

namespace native_plugin {

DialogAnswer SdlDialogPresenter::Present(const DialogRequest& request, SDL_Window* parent) {
    if (request.buttons.empty()) return DialogAnswer{std::nullopt, "A message box needs at least one button"};

    std::vector<SDL_MessageBoxButtonData> buttons(request.buttons.size());
    for (size_t i = 0; i < request.buttons.size(); ++i) {
        buttons[i].flags = 0;
        if (i == 0) buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        // A lone button gets both flags, so Return and Escape both answer 0; with two, Return
        // answers 0 and Escape 1.
        if (i + 1 == request.buttons.size()) buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        buttons[i].buttonid = static_cast<int>(i);
        buttons[i].text = request.buttons[i].c_str();
    }
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    data.window = parent;
    data.title = request.title.c_str();
    data.message = request.message.c_str();
    data.numbuttons = static_cast<int>(buttons.size());
    data.buttons = buttons.data();
    data.colorScheme = nullptr;

    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        const char* why = SDL_GetError();
        return DialogAnswer{std::nullopt, why && *why ? why : "SDL could not show a message box"};
    }
    // An id outside the labels, such as the initial -1, means no choice: button and error both
    // stay empty, so Shown() is still true.
    if (pressed < 0 || static_cast<size_t>(pressed) >= request.buttons.size()) return DialogAnswer{};
    return DialogAnswer{static_cast<size_t>(pressed), {}};
}

}  // namespace native_plugin
