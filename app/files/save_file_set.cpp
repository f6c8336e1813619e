#include "app/files/save_file_set.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
  throw EOutputError(path + ": cannot write: " + reason);
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A link to an existing file is followed, so the file it names is replaced
// and the link stays.
std::string ResolvedTarget(const std::string& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// New files get what the umask allows; a replaced file keeps its mode.
mode_t ModeFor(const std::string& target) {
  struct stat info;
  if (::stat(target.c_str(), &info) == 0) return info.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

struct TSaveFileSet::TStaged {
  std::string Path;    // as the caller named it, for messages
  std::string Target;  // where the file goes
  std::string Temporary;
  std::string Backup;  // the replaced file's contents while committing
  bool Moved = false;
};

TSaveFileSet::TSaveFileSet() = default;

TSaveFileSet::~TSaveFileSet() { Discard(); }

void TSaveFileSet::Write(const std::string& path, const TWriter& write) {
  auto staged = std::make_unique<TStaged>();
  staged->Path = path;
  staged->Target = ResolvedTarget(path);
  struct stat info;
  if (path.empty()) Fail(path, "empty file name");
  if (::stat(staged->Target.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
    Fail(path, std::strerror(EISDIR));

  // Hidden, unique and in the target's folder, so the final rename stays
  // within one file system.
  std::string name = FolderOf(staged->Target) + "/." + NameOf(staged->Target) + ".XXXXXX";
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) Fail(path, std::strerror(errno));
  staged->Temporary = name;
  staged_.push_back(std::move(staged));
  TStaged& file = *staged_.back();
  auto failAndDrop = [&](const std::string& reason) {
    ::unlink(file.Temporary.c_str());
    staged_.pop_back();
    Fail(path, reason);
  };
  if (::fchmod(fd, ModeFor(file.Target)) != 0) {
    const int error = errno;
    ::close(fd);
    failAndDrop(std::strerror(error));
  }

  QFile device;
  if (!device.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    failAndDrop(device.errorString().toStdString());
  }
  const bool written = write(device) && device.flush();
  device.close();
  if (!written || device.error() != QFileDevice::NoError)
    failAndDrop(device.error() == QFileDevice::NoError
                    ? std::string("the contents could not be made")
                    : device.errorString().toStdString());
}

void TSaveFileSet::Commit() {
  for (size_t i = 0; i < staged_.size(); ++i) {
    TStaged& file = *staged_[i];
    // Keep the file being replaced, to put it back if a later move fails.
    std::string backup = file.Temporary + "~";
    if (::link(file.Target.c_str(), backup.c_str()) == 0) file.Backup = backup;
    if (::rename(file.Temporary.c_str(), file.Target.c_str()) == 0) {
      file.Moved = true;
      continue;
    }
    const int error = errno;
    // Roll back what has been moved, newest first.
    for (size_t j = i + 1; j-- > 0;) {
      TStaged& done = *staged_[j];
      if (!done.Moved) continue;
      if (done.Backup.empty())
        ::unlink(done.Target.c_str());
      else if (::rename(done.Backup.c_str(), done.Target.c_str()) == 0)
        done.Backup.clear();
      done.Moved = false;
    }
    const std::string path = file.Path;
    Discard();
    Fail(path, std::strerror(error));
  }
  for (auto& file : staged_)
    if (!file->Backup.empty()) ::unlink(file->Backup.c_str());
  staged_.clear();
}

void TSaveFileSet::Discard() {
  for (auto& file : staged_) {
    if (!file->Moved) ::unlink(file->Temporary.c_str());
    if (!file->Backup.empty()) ::unlink(file->Backup.c_str());
  }
  staged_.clear();
}
