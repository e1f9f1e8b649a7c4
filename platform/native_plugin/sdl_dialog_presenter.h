#pragma once

#include "platform/native_plugin/dialog_presenter.h"

namespace native_plugin {

/// The desktop message box: SDL_ShowMessageBox with one button per label, the first
/// answering Return and the last Escape, modal to the parent window when there is one.
/// Without a display SDL refuses the box, and Present answers at once with SDL's reason.
class SdlDialogPresenter : public DialogPresenter {
public:
    DialogAnswer Present(const DialogRequest& request, SDL_Window* parent) override;
};

}  // namespace native_plugin
