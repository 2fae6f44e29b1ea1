// What the browser engine does for each call of its JavaScript API: a
// request of named texts in, gauss4's standard output, standard error and
// exit status out. Every call stands alone; nothing is kept between calls.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gauss::web {

// The calls, numbered as gauss4_api.js numbers them.
enum class TCommand {
  coVersion = 0,       // the version text, as `gauss4 --version` without the name
  coSolve = 1,         // one system: its `gauss4 --json` line
  coProtocol = 2,      // one system: its `gauss4 --steps --exact --json` line
  coProtocolHtml = 3,  // one system: its `gauss4 --html` page
  coReport = 4,        // gauss4 on one input text
  coGenerate = 5,      // gauss4 generate
  coCheck = 6,         // gauss4 check on one work text
};

// A call's request: (name, value) pairs of texts in the order given. The
// texts stay the caller's.
class TRequest {
 public:
  // texts holds the names and values in turn (an odd last one is ignored).
  explicit TRequest(const std::vector<std::string_view>& texts);
  // The last value given for name; nothing when none was.
  std::optional<std::string_view> Value(std::string_view name) const;
  // Every value given for name, in order.
  std::vector<std::string_view> Values(std::string_view name) const;
  // Every pair, in order.
  const std::vector<std::pair<std::string_view, std::string_view>>& Fields() const noexcept {
    return fields_;
  }

 private:
  std::vector<std::pair<std::string_view, std::string_view>> fields_;
};

// What gauss4 would have written and ended with.
struct TResult {
  int Status = 0;
  std::string Output;  // standard output
  std::string Errors;  // standard error
};

// Runs command on request. A request gauss4 would refuse as bad usage gives
// status 2 and the message gauss4 writes. Throws only std::bad_alloc.
TResult Call(int command, const TRequest& request);

}  // namespace gauss::web
