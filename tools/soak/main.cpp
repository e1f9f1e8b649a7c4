/*
 * Parses the options and runs the soak; bad options print the error and usage to stderr and return
 * 2.
 */
#include <cstdio>
#include <string>

#include "tools/soak/soak_run.h"

int main(int argc, char** argv) {
    soak::SoakOptions options;
    std::string error;
    if (!soak::ParseSoakOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "soak: %s\n\n%s", error.c_str(), soak::SOAK_USAGE);
        return 2;
    }
    if (options.help) {
        std::fputs(soak::SOAK_USAGE, stdout);
        return 0;
    }
    return soak::RunSoak(options);
}
