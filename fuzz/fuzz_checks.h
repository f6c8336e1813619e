// Shared by the fuzz targets: how a broken invariant is reported, and the
// messages a run may end with.
//
// A broken invariant prints what broke and aborts, which libFuzzer saves as a
// crash file and the replay test reports as a failure.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/plot/build_mesh.h"
#include "app/plot/plot_limits.h"
#include "platform/float_errors.h"

namespace fuzz {

[[noreturn]] inline void Broken(const std::string& what) {
  std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
  std::abort();
}

inline void Check(bool holds, const std::string& what) {
  if (!holds) Broken(what);
}

inline bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

inline bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// "'<text>' is not a valid floating point value", whatever the text.
inline bool IsConversionMessage(std::string_view message) {
  return StartsWith(message, "'") && EndsWith(message, "' is not a valid floating point value");
}

// Every message a plot run may end with: the user's own mistakes and the
// limits the program states, never an internal failure.
inline bool IsRunMessage(std::string_view message) {
  static constexpr std::string_view kExact[] = {
      platform::kInvalidOpMessage,
      platform::kZeroDivideMessage,
      platform::kOverflowMessage,
      kEmptyGridMessage,
      "The number of contour levels must not be negative",
      kOutOfMemoryMessage,
  };
  for (std::string_view exact : kExact)
    if (message == exact) return true;
  return IsConversionMessage(message) || StartsWith(message, kShortRowMessage) ||
         StartsWith(message, "Too many contour levels: ") ||
         StartsWith(message, "Too many data points");
}

}  // namespace fuzz
