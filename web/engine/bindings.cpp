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

// A call's result as JavaScript reads it from the module's memory: five
// 32-bit words (status, output, its size, errors, their size), then the
// result they point into.
struct TResultView {
  std::uint32_t Words[5];
  gauss::web::TResult Result;
};

}  // namespace

extern "C" {

// A call of command (TCommand) on count texts: lengths holds the size of
// each in bytes, and the texts follow one another from bytes on; they are
// (name, value) pairs. The result is freed by gauss4_free; null when the
// memory ran out before it was made.
EMSCRIPTEN_KEEPALIVE TResultView* gauss4_call(int command, const std::uint32_t* lengths,
                                              std::uint32_t count, const char* bytes) {
  try {
    std::vector<std::string_view> texts;
    texts.reserve(count);
    std::size_t at = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
      texts.emplace_back(bytes + at, lengths[i]);
      at += lengths[i];
    }
    auto view = std::make_unique<TResultView>();
    view->Result = gauss::web::Call(command, gauss::web::TRequest(texts));
    const gauss::web::TResult& result = view->Result;
    view->Words[0] = static_cast<std::uint32_t>(result.Status);
    view->Words[1] =
        static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(result.Output.data()));
    view->Words[2] = static_cast<std::uint32_t>(result.Output.size());
    view->Words[3] =
        static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(result.Errors.data()));
    view->Words[4] = static_cast<std::uint32_t>(result.Errors.size());
    return view.release();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

EMSCRIPTEN_KEEPALIVE void gauss4_free(TResultView* view) {
  delete view;
}

}  // extern "C"
