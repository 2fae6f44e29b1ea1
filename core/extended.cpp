#include "core/extended.h"

namespace gauss {

void ThrowStoreFault(double rounded) {
  if (std::isnan(rounded)) throw EInvalidOp();
  throw EOverflow();
}

}  // namespace gauss
