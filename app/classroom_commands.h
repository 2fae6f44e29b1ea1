// The classroom subcommands of gauss4: "generate" (exercises, their sheet)
// and "check" (a student's hand work). The main command stays as it is.
#pragma once

#include <memory>
#include <optional>
#include <ostream>

#include <CLI/CLI.hpp>

namespace gauss::app {

// The subcommands on a command line, with what their options read.
class TClassroomCommands {
 public:
  // Adds the subcommands to app, which must not parse after this object is
  // gone; call before parsing.
  explicit TClassroomCommands(CLI::App& app);
  ~TClassroomCommands();
  TClassroomCommands(const TClassroomCommands&) = delete;
  TClassroomCommands& operator=(const TClassroomCommands&) = delete;

  // After a successful parse: the exit status of the subcommand that was
  // given, its output written to out, or nothing when the main command is to
  // run.
  std::optional<int> Run(std::ostream& out) const;

  struct TGenerateCommand;
  struct TCheckCommand;

 private:
  std::unique_ptr<TGenerateCommand> generate_;
  std::unique_ptr<TCheckCommand> check_;
};

}  // namespace gauss::app
