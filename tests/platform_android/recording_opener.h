#pragma once

#include <string>
#include <vector>

#include "platform/native_plugin/url_opener.h"

namespace testing_support {

/// Records the addresses the game asks the system to open, instead of opening them.
class RecordingOpener : public native_plugin::UrlOpener {
public:
    bool Open(const std::string& url, std::string& error) override {
        opened.push_back(url);
        if (!failWith.empty()) error = failWith;
        return failWith.empty();
    }
    std::vector<std::string> opened;
    /// When set, every address is refused with this reason, as a system without a browser would.
    std::string failWith;
};

}  // namespace testing_support
