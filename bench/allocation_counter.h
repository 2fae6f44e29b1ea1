// Counts every allocation made through the global operator new in this
// program, so that a benchmark can show that a piece of code allocates
// nothing. The replacement operators live in allocation_counter.cpp.
#pragma once

#include <cstdint>

namespace gauss::bench {

// Allocations made so far by operator new in any of its forms.
std::uint64_t AllocationCount();

// True when an allocation made here is seen by AllocationCount, that is,
// when the replacement operators are the ones in use.
bool AllocationCounterWorks();

}  // namespace gauss::bench
