#pragma once

#include <string>

namespace ToviPlugin {

/// The unit identifiers of one advert, one for each platform (settings of the build).
struct AdID {
    std::string android;
    std::string ios;

    /// The identifier every request uses: the Android one.
    const std::string& GetId() const { return android; }
};

}  // namespace ToviPlugin
