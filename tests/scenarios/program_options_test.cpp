/*
 * Feeds command lines to app::ParseOptions in process and checks which values it takes and how it
 * words a refusal. A helper turns a line of text into an argument array, and one test walks a
 * table of good and bad values for --step and --frames. A good row is judged by the options it
 * leaves, a bad one by the start of its message and an untouched step.
 */
#include "app/options.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Parses "police-station <arguments>" split at spaces.
bool Parse(const std::string& arguments, app::Options& options, std::string& error) {
    std::vector<std::string> words{"police-station"};
    for (size_t start = 0; start <= arguments.size();) {
        size_t end = arguments.find(' ', start);
        if (end == std::string::npos) end = arguments.size();
        // An empty stretch between two spaces yields no word, so doubled or trailing spaces do no
        // harm.
        if (end > start) words.push_back(arguments.substr(start, end - start));
        start = end + 1;
    }
    std::vector<char*> argv;
    // The pointers lead into the strings of `words`, so they are taken only once that vector has
    // stopped growing.
    for (std::string& w : words) argv.push_back(w.data());
    return app::ParseOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

TEST(ProgramOptionsTest, StepAndFramesTakeOnlyNumbersTheRunCanUse) {
    struct Case {
        const char* arguments;
        /// Empty when the arguments are accepted.
        const char* error;
        // Read only for accepted rows; refused rows leave both numbers at 0.
        float step;
        int frames;
    };
    // Taken from a fresh Options, so the --frames rows still hold if the default step changes.
    const float defaultStep = app::Options{}.step;
    const Case cases[] = {
        {"--step 0.02", "", 0.02f, 120},
        {"--step 1", "", 1.0f, 120},
        {"--step 1e-30", "", 1e-30f, 120},
        {"--step nan", "--step takes seconds above 0 and at most 1, got 'nan'", 0, 0},
        {"--step -nan", "--step takes seconds", 0, 0},
        {"--step inf", "--step takes seconds", 0, 0},
        {"--step 0", "--step takes seconds", 0, 0},
        {"--step -0.5", "--step takes seconds", 0, 0},
        {"--step 1.01", "--step takes seconds", 0, 0},
        {"--step 0.1s", "--step takes seconds", 0, 0},
        {"--step 1e-50", "--step 1e-50 is too short: as a float it is 0 seconds", 0, 0},
        {"--frames 0", "", defaultStep, 0},
        {"--frames 10000000", "", defaultStep, 10000000},
        {"--frames 2e3", "", defaultStep, 2000},
        {"--frames nan", "--frames takes a whole number of frames from 0 to 10000000, got 'nan'", 0, 0},
        {"--frames -nan", "--frames takes a whole number", 0, 0},
        {"--frames inf", "--frames takes a whole number", 0, 0},
        {"--frames 10000001", "--frames takes a whole number", 0, 0},
        {"--frames 3e9", "--frames takes a whole number", 0, 0},
        {"--frames 1e300", "--frames takes a whole number", 0, 0},
        {"--frames -1", "--frames takes a whole number", 0, 0},
        {"--frames 2.5", "--frames takes a whole number", 0, 0},
        {"--frames ten", "--frames takes a whole number", 0, 0},
        {"--frames", "--frames needs a value", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        app::Options options;
        std::string error;
        const bool accepted = Parse(std::string("--headless ") + c.arguments, options, error);
        if (*c.error == '\0') {
            ASSERT_TRUE(accepted) << error;
            EXPECT_EQ(options.step, c.step);
            EXPECT_EQ(options.frames, c.frames);
        } else {
            ASSERT_FALSE(accepted);
            // rfind from position 0 matches only at the start, so a row may give just the
            // beginning of the message.
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
            EXPECT_EQ(options.step, defaultStep) << "a refused step leaves the option as it was";
        }
    }
}

}  // namespace
