#pragma once

namespace app {

/// Runs the police-station program with its command line; returns the exit code.
int Run(int argc, char** argv);

}  // namespace app
