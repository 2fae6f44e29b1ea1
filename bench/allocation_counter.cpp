#include "bench/allocation_counter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>

namespace {

std::atomic<std::uint64_t> allocations{0};

void Count() {
  allocations.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

// The C library's allocator under its own names (glibc exports them for
// exactly this use). Defining malloc and its kin in the program puts them in
// the place of the library's for every caller, the C++ library's operator new
// and operator delete included; free is replaced too, so that it always
// returns memory to the allocator it came from.
// NOLINTBEGIN(readability-identifier-naming): the C library's names.
extern "C" {
void* __libc_malloc(std::size_t size) noexcept;
void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
void* __libc_realloc(void* pointer, std::size_t size) noexcept;
void* __libc_memalign(std::size_t alignment, std::size_t size) noexcept;
void __libc_free(void* pointer) noexcept;

void* malloc(std::size_t size) noexcept {
  Count();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
  Count();
  return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) noexcept {
  Count();
  return __libc_realloc(pointer, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  Count();
  return __libc_memalign(alignment, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
  Count();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** result, std::size_t alignment, std::size_t size) noexcept {
  Count();
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* pointer = __libc_memalign(alignment, size);
  if (pointer == nullptr) return ENOMEM;
  *result = pointer;
  return 0;
}
void free(void* pointer) noexcept {
  __libc_free(pointer);
}
}
// NOLINTEND(readability-identifier-naming)

namespace gauss::bench {

std::uint64_t AllocationCount() {
  return allocations.load(std::memory_order_relaxed);
}

bool AllocationCounterWorks() {
  // Each pointer escapes, so the compiler may not leave its allocation out.
  const std::uint64_t before = AllocationCount();
  auto object = std::make_unique<int>(1);
  benchmark::DoNotOptimize(object.get());
  void* block = std::malloc(16);
  benchmark::DoNotOptimize(block);
  void* zeroed = std::calloc(4, 4);
  benchmark::DoNotOptimize(zeroed);
  block = std::realloc(block, 4096);
  benchmark::DoNotOptimize(block);
  std::free(zeroed);
  std::free(block);
  return AllocationCount() == before + 4;
}

}  // namespace gauss::bench
