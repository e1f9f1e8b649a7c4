#pragma once

#include <filesystem>
#include <string>

#include <unistd.h>

namespace fuzz {

/// Ends the run as a finding when an expectation about accepted input fails.
inline void Check(bool condition) {
    if (!condition) __builtin_trap();
}

/// A scratch folder of this process's own under the temporary folder, emptied and made.
inline std::filesystem::path FreshScratchFolder(const std::string& name) {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("mps-fuzz-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace fuzz
