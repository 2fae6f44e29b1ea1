// The build variant: the one difference between the two programs that the
// core knows of.
#pragma once

#include "core/names.h"

namespace gauss {

// Which program is being built. Kivo_Pro stops at the last pivot only when it
// is exactly zero and never announces a stop; Ternova stops when the last pivot
// is negligible and announces every stop with "Neumim resit".
enum class TSolverVariant { svKivoPro, svTernova };

// The programs' names on gauss4's command line.
inline constexpr TName<TSolverVariant> kVariantNames[] = {{"kivo-pro", TSolverVariant::svKivoPro},
                                                          {"ternova", TSolverVariant::svTernova}};

}  // namespace gauss
