// The browser engine's entry points: plain C functions that the module's
// JavaScript (gauss4_api.js) calls with UTF-8 texts and that hand UTF-8 texts
// back, exactly the bytes gauss4 writes. Nothing is kept between calls: each
// call builds its run from its request and returns the whole result, which
// the caller frees.
#include <cstddef>
#include <cstdint>
#include <emscripten/emscripten.h>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "web/engine/engine.h"

namespace {

using gauss::web::TRequest;
using gauss::web::TResult;

}  // namespace

extern "C" {

// A call of command (TCommand) on count texts: bytes holds them one after
// the other, lengths their sizes in bytes; they are (name, value) pairs.
// Null when the memory ran out before the result was made.
EMSCRIPTEN_KEEPALIVE TResult* gauss4_call(int command, const char* bytes,
                                          const std::uint32_t* lengths, std::uint32_t count) {
  try {
    std::vector<std::string_view> texts;
    texts.reserve(count);
    std::size_t at = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
      texts.emplace_back(bytes + at, lengths[i]);
      at += lengths[i];
    }
    auto result = std::make_unique<TResult>(gauss::web::Call(command, TRequest(texts)));
    return result.release();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

EMSCRIPTEN_KEEPALIVE int gauss4_status(const TResult* result) {
  return result->Status;
}
EMSCRIPTEN_KEEPALIVE const char* gauss4_output(const TResult* result) {
  return result->Output.data();
}
EMSCRIPTEN_KEEPALIVE std::size_t gauss4_output_size(const TResult* result) {
  return result->Output.size();
}
EMSCRIPTEN_KEEPALIVE const char* gauss4_errors(const TResult* result) {
  return result->Errors.data();
}
EMSCRIPTEN_KEEPALIVE std::size_t gauss4_errors_size(const TResult* result) {
  return result->Errors.size();
}
EMSCRIPTEN_KEEPALIVE void gauss4_free(TResult* result) {
  delete result;
}

}  // extern "C"
