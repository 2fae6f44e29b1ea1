/*
 * Raises the fault for a rounded result that is not finite.
 */
#include "core/extended.h"

#include <cmath>

#include "core/exceptions.h"

namespace gauss {

void ThrowStoreFault(double rounded) {
  // Whatever is not a NaN counts as overflow, unchecked.
  if (std::isnan(rounded)) throw EInvalidOp();
  throw EOverflow();
}

}  // namespace gauss
