#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace scenario_testing {

/// The police-station program itself, run headless and quiet in a folder of the test's own
/// ("mps-<name>-<pid>" in the temporary folder, made empty for each test and removed after).
class ProgramRun : public ::testing::Test {
protected:
    explicit ProgramRun(const std::string& name)
        : dir(std::filesystem::temp_directory_path() / ("mps-" + name + "-" + std::to_string(::getpid()))) {}

    std::filesystem::path dir;

    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    /// Runs the program with `arguments`, its output into "out.txt"; system()'s status.
    int Run(const std::string& arguments) {
        const std::string command = std::string("'") + MPS_POLICE_STATION + "' --headless --quiet " + arguments +
                                    " > '" + (dir / "out.txt").string() + "' 2>&1";
        return std::system(command.c_str());
    }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

}  // namespace scenario_testing
