// A failed "Create" run, explained: the run's message stays as raised, a hint
// line says what caused it where that is plain (run_failure.h), and a bad
// cell is selected and scrolled into view, so the user sees where it is.
#pragma once

#include <QString>
#include <exception>

class TStringGrid;

// Throws EExplainedError (handler_errors.h) with error's message and the
// hint for a run of grid and countText.
[[noreturn]] void ThrowExplainedRunError(const std::exception& error, TStringGrid& grid,
                                         const QString& countText);
