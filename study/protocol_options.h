// What a run records beside the window's outputs: gauss4's --steps and
// --exact, and the cells as typed for --html.
#pragma once

namespace gauss::batch {

struct TProtocolOptions {
  bool Steps = false;
  bool Exact = false;
  bool Input = false;
  bool Any() const noexcept { return Steps || Exact || Input; }
};

}  // namespace gauss::batch
