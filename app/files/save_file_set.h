// TSaveFileSet: several output files written all or nothing.
//
// Each Write() puts a file's whole contents into a hidden temporary file in
// the target's folder, so every failure that can be foreseen (a missing or
// read-only folder, a full disk, a writer that gives up) happens before any
// target is touched. Commit() then renames the temporaries into place one by
// one; should a rename fail half-way, the targets already replaced get their
// previous contents back (kept as hard links until the end) or are removed,
// as far as the file system allows. A set that is destroyed without a
// successful Commit() removes its temporaries, so an exception anywhere
// between the first Write() and Commit() leaves the folders as they were.
//
// Used for everything the program saves: the command line's pictures and
// mesh export, and the window's exports.
#pragma once

#include <QIODevice>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// A file that could not be written; the message names it:
// "<path>: cannot write: <reason>".
class EOutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TSaveFileSet {
 public:
  // Writes the contents into device; false (or an error left on the
  // device) means the file could not be written.
  using TWriter = std::function<bool(QIODevice& device)>;

  TSaveFileSet();
  ~TSaveFileSet();
  TSaveFileSet(const TSaveFileSet&) = delete;
  TSaveFileSet& operator=(const TSaveFileSet&) = delete;

  // Writes path's contents to a temporary file beside it. Throws
  // EOutputError when that fails; the set's other files stay staged.
  void Write(const std::string& path, const TWriter& write);

  // Moves every staged file into place, replacing files of the same name
  // with their permissions kept. Throws EOutputError when one cannot be
  // moved; then no target has changed (best effort, see above) and no
  // temporary is left. A set commits once.
  void Commit();

  // Removes the staged temporaries; nothing appears.
  void Discard();

 private:
  struct TStaged;
  std::vector<std::unique_ptr<TStaged>> staged_;
};
