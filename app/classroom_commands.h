// The classroom subcommands of gauss4: "generate" (exercises, their sheet)
// and "check" (a student's hand work). The main command stays as it is.
#pragma once

#include <optional>
#include <ostream>

#include <CLI/CLI.hpp>

namespace gauss::app {

// Adds the subcommands to app; call before parsing.
void AddClassroomCommands(CLI::App& app);

// After a successful parse: the exit status of the subcommand that was
// given, its output written to out, or nothing when the main command is to
// run.
std::optional<int> RunClassroomCommand(std::ostream& out);

}  // namespace gauss::app
