#pragma once

#include <string>
#include <vector>

#include "platform/native_plugin/url_opener.h"

namespace testing_support {

/// Records the addresses the game asks the system to open, instead of opening them.
class RecordingOpener : public native_plugin::UrlOpener {
public:
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

}  // namespace testing_support
