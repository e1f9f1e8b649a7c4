#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/native_plugin/dialog_presenter.h"

namespace testing_support {

/// A message box that a test answers the way a person would, decided beforehand: the
/// boxes take the planned answers (Tap a label, Close) in the order they are shown; a box
/// shown when no answer is left is closed. Present returns at once, on whichever thread
/// shows the boxes, and notes that thread and the parent window of each box.
class PersonPresenter : public native_plugin::DialogPresenter {
public:
    struct Shown {
        native_plugin::DialogRequest request;
        SDL_Window* parent = nullptr;
        std::thread::id thread;
    };

    native_plugin::DialogAnswer Present(const native_plugin::DialogRequest& request, SDL_Window* parent) override {
        std::lock_guard lock(mutex);
        shown.push_back({request, parent, std::this_thread::get_id()});
        if (nextDecision >= decisions.size()) return {};
        const std::optional<std::string> label = decisions[nextDecision++];
        if (!label) return {};
        for (size_t i = 0; i < request.buttons.size(); ++i)
            if (request.buttons[i] == *label) return native_plugin::DialogAnswer{i, {}};
        return {};
    }

    /// The person will tap the button with this label on the next box without an answer.
    void Tap(std::string label) { Decide(std::move(label)); }
    /// The person will close the next box without an answer, choosing nothing.
    void Close() { Decide(std::nullopt); }

    /// The `count`th box shown (1 is the first); the test fails when fewer were shown.
    native_plugin::DialogRequest Request(size_t count = 1) { return Box(count).request; }
    Shown Box(size_t count = 1) {
        std::lock_guard lock(mutex);
        if (count == 0 || count > shown.size()) {
            ADD_FAILURE() << "box " << count << " asked for, " << shown.size() << " shown";
            return {};
        }
        return shown[count - 1];
    }
    size_t RequestCount() {
        std::lock_guard lock(mutex);
        return shown.size();
    }

private:
    void Decide(std::optional<std::string> label) {
        std::lock_guard lock(mutex);
        decisions.push_back(std::move(label));
    }

    std::mutex mutex;
    std::vector<Shown> shown;
    std::vector<std::optional<std::string>> decisions;
    size_t nextDecision = 0;
};

}  // namespace testing_support
