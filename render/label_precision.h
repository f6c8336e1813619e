// How level values are written on the key and in readouts, and which levels
// the key has room to label.
//
// A label carries the decimals its level step needs: enough that the step's
// first significant digit shows (0.00033, 0.00041 for a step of 0.00008;
// "330" for a step of 50), and one more for a step of a digit and a half
// (2.5, 0.75), written in full. Never fewer, so neighbouring levels never
// share a label.
//
// Where the key's labels would overlap or fall below a readable height, only
// every k-th level is labelled, k being 1, 2 or 5 x 10^n, the roundest level
// among them (0 where it is a level) so that labels fall on round values
// where the levels do.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Below this a key label cannot be read.
inline constexpr long double kMinKeyLabelHeight = 8.0L;

// Decimals (0 .. 18) for levels step apart; 0 for a step that is not a
// positive finite number (a single level, equal levels).
int32_t StepDecimals(long double step);

// The decimals for a list of ascending levels: those of their smallest step.
int32_t LevelDecimals(std::span<const long double> levels);

// value in fixed-point notation with decimals digits after the decimal
// separator (FormatNumber with 18 significant digits).
std::string FormatLevel(long double value, int32_t decimals);

// The indices of the levels the key labels when levels.size() levels divide
// keyHeight pixels into levels.size() + 1 equal bands, their labels centred on
// the band boundaries and labelHeight (at least kMinKeyLabelHeight) high:
// every k-th, for the smallest k in 1, 2, 5, 10, 20, 50, ... at which labels
// do not overlap, placed so that the level whose value written with
// decimals ends in the most zeros (0 before all, the first on a tie) is one
// of them. One label when not even two fit.
std::vector<int32_t> KeyLabelLevels(std::span<const long double> levels, long double keyHeight,
                                    long double labelHeight, int32_t decimals);
