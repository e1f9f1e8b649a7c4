#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/native_plugin/dialog_presenter.h"

namespace testing_support {

/// A message box that a test answers the way a person would: Present blocks on the
/// plugin's thread until the test taps a label (or closes the box) from its own thread.
class PersonPresenter : public native_plugin::DialogPresenter {
public:
    native_plugin::DialogAnswer Present(const native_plugin::DialogRequest& request) override {
        std::unique_lock lock(mutex);
        const size_t index = requests.size();
        requests.push_back(request);
        changed.notify_all();
        // The person answers the boxes in the order they appeared.
        changed.wait(lock, [&] { return index < decisions.size() || leaving; });
        if (index >= decisions.size()) return {};
        const std::optional<std::string> label = decisions[index];
        if (!label) return {};
        for (size_t i = 0; i < request.buttons.size(); ++i)
            if (request.buttons[i] == *label) return native_plugin::DialogAnswer{i, {}};
        return {};
    }

    /// Waits until `count` boxes have been shown and returns the last one.
    native_plugin::DialogRequest WaitForRequest(size_t count = 1) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return requests.size() >= count; });
        return requests[count - 1];
    }
    /// The person taps the button with this label on the oldest box not yet answered.
    void Tap(std::string label) { Decide(std::move(label)); }
    /// The person closes the oldest open box without choosing.
    void Close() { Decide(std::nullopt); }
    /// The person closes every box without an answer yet, and any that opens later.
    void CloseAll() {
        std::lock_guard lock(mutex);
        leaving = true;
        changed.notify_all();
    }

    size_t RequestCount() {
        std::lock_guard lock(mutex);
        return requests.size();
    }

private:
    void Decide(std::optional<std::string> label) {
        std::lock_guard lock(mutex);
        decisions.push_back(std::move(label));
        changed.notify_all();
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<native_plugin::DialogRequest> requests;
    std::vector<std::optional<std::string>> decisions;
    bool leaving = false;
};

}  // namespace testing_support
