#pragma once

namespace app {

/// Registers every component type of every layer under its document name; safe to repeat.
void RegisterComponents();

/// Runs the police-station program with its command line; returns the exit code.
int Run(int argc, char** argv);

}  // namespace app
