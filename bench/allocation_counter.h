// Counts every heap allocation made in this program, so that a benchmark can
// show that a piece of code allocates nothing: malloc, calloc, realloc and
// the aligned forms are replaced here by counting wrappers around the C
// library's own allocator, and operator new in all its forms ends in them.
// (The benchmarks are not built with the sanitizers, whose allocators would
// stand where these wrappers do.)
#pragma once

#include <cstdint>

namespace gauss::bench {

// Allocations made so far, by any of the functions above and by operator new.
std::uint64_t AllocationCount();

// True when an allocation made here through operator new, malloc, calloc
// and realloc is seen by AllocationCount, that is, when the counting
// functions are the ones in use.
bool AllocationCounterWorks();

}  // namespace gauss::bench
