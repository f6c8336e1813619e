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
      "Invalid floating point operation",
      "Floating point division by zero",
      "Floating point overflow",
      "The grid holds no data: type X, Y and a value into the first row",
      "The number of contour levels must not be negative",
      "Not enough memory to complete this plot",
  };
  for (std::string_view exact : kExact)
    if (message == exact) return true;
  return IsConversionMessage(message) || StartsWith(message, "Every data row needs X, Y and a value") ||
         StartsWith(message, "Too many contour levels: ") || StartsWith(message, "Too many data points");
}

}  // namespace fuzz
