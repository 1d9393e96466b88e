// The one way from a module function into the library.
//
// The work runs with the interpreter lock released (`call_library_for`
// keeps it for small texts), on what the function owns or the call's
// arguments keep alive: the text of a `str` argument is read in place (the
// argument holds the object for the whole call, and a `str` never changes),
// dialects are the ones resolved with the lock held, trees are the
// function's own copies. A failure becomes the module's exception through
// the function's error mapping, with the lock back, and gives nothing.
#pragma once

#include <cstddef>
#include <optional>
#include <utility>

#include "error.h"
#include "pyref.h"

namespace tarnwick::python {

template <class R>
struct ResultValue;
template <class T>
struct ResultValue<Result<T>> {
  using type = T;
};

template <class Raise, class Work>
auto call_library(Raise&& raise, Work&& work) -> std::optional<typename ResultValue<decltype(work())>::type> {
  auto result = without_gil(std::forward<Work>(work));
  if (!result.ok()) {
    raise(std::move(result).error());
    return std::nullopt;
  }
  return std::move(*result);
}

// `call_library` for work on an SQL text of `input_bytes` bytes: a text too
// small to gain from giving the lock up keeps it (`without_gil_for`).
template <class Raise, class Work>
auto call_library_for(std::size_t input_bytes, Raise&& raise, Work&& work)
    -> std::optional<typename ResultValue<decltype(work())>::type> {
  auto result = without_gil_for(input_bytes, std::forward<Work>(work));
  if (!result.ok()) {
    raise(std::move(result).error());
    return std::nullopt;
  }
  return std::move(*result);
}

}  // namespace tarnwick::python
