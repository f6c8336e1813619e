#include "app/files/save_file_set.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

class SaveFileSet : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }
  // Every entry of the folder, hidden temporaries included.
  QStringList Entries() const {
    return QDir(dir_.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }
  static std::string Contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  static TSaveFileSet::TWriter Text(std::string text) {
    return [text](QIODevice& device) {
      return device.write(text.data(), text.size()) == qint64(text.size());
    };
  }

  QTemporaryDir dir_;
};

TEST_F(SaveFileSet, CommitsEveryFileTogether) {
  std::ofstream(Path("old.txt")) << "previous";
  {
    TSaveFileSet files;
    files.Write(Path("a.txt"), Text("first"));
    files.Write(Path("old.txt"), Text("second"));
    // Nothing is visible before the commit.
    EXPECT_EQ(Contents(Path("old.txt")), "previous");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("a.txt"))));
    files.Commit();
  }
  EXPECT_EQ(Contents(Path("a.txt")), "first");
  EXPECT_EQ(Contents(Path("old.txt")), "second");
  EXPECT_EQ(Entries(), QStringList({"a.txt", "old.txt"}));
}

// The case that once left plot.png behind: the second file's folder is missing.
TEST_F(SaveFileSet, OneFileThatCannotBeWrittenStopsThemAll) {
  struct Case {
    const char* name;
    std::string path;
    TSaveFileSet::TWriter write;
  } cases[] = {
      {"missing folder", Path("missing/k.png"), Text("x")},
      {"a folder in the way", Path("sub"), Text("x")},
      {"the writer gives up", Path("b.txt"), [](QIODevice&) { return false; }},
      {"an empty name", "", Text("x")},
  };
  ASSERT_TRUE(QDir(dir_.path()).mkdir("sub"));
  for (const Case& c : cases) {
    TSaveFileSet files;
    files.Write(Path("a.txt"), Text("first"));
    EXPECT_THROW(
        {
          try {
            files.Write(c.path, c.write);
          } catch (const EOutputError& error) {
            EXPECT_EQ(std::string(error.what()).rfind(c.path + ": cannot write: ", 0), 0u)
                << error.what();
            throw;
          }
        },
        EOutputError)
        << c.name;
  }
  EXPECT_EQ(Entries(), QStringList({"sub"}));
}

// A move that fails half-way puts back what the earlier moves replaced.
TEST_F(SaveFileSet, AFailedCommitRestoresTheReplacedFiles) {
  std::ofstream(Path("old.txt")) << "previous";
  TSaveFileSet files;
  files.Write(Path("new.txt"), Text("1"));
  files.Write(Path("old.txt"), Text("2"));
  files.Write(Path("late"), Text("3"));
  // A folder takes the last file's name after it was staged: its move fails.
  ASSERT_TRUE(QDir(dir_.path()).mkdir("late"));
  EXPECT_THROW(files.Commit(), EOutputError);
  EXPECT_EQ(Contents(Path("old.txt")), "previous");
  EXPECT_EQ(Entries(), QStringList({"late", "old.txt"}));
}

// The last file moved before the failure was a new one: it goes again.
TEST_F(SaveFileSet, AFailedCommitRemovesTheFilesItCreated) {
  std::ofstream(Path("old.txt")) << "previous";
  TSaveFileSet files;
  files.Write(Path("old.txt"), Text("1"));
  files.Write(Path("new.txt"), Text("2"));
  files.Write(Path("late"), Text("3"));
  ASSERT_TRUE(QDir(dir_.path()).mkdir("late"));
  EXPECT_THROW(files.Commit(), EOutputError);
  EXPECT_EQ(Contents(Path("old.txt")), "previous");
  EXPECT_EQ(Entries(), QStringList({"late", "old.txt"}));
}

// A file whose writer fails after writing part of it leaves no temporary,
// even when the rest of the set is then committed.
TEST_F(SaveFileSet, APartlyWrittenFileLeavesNoTemporaryBehind) {
  TSaveFileSet files;
  files.Write(Path("a.txt"), Text("first"));
  const TSaveFileSet::TWriter partly = [](QIODevice& device) {
    device.write("part", 4);
    return false;
  };
  EXPECT_THROW(files.Write(Path("b.txt"), partly), EOutputError);
  files.Commit();
  EXPECT_EQ(Contents(Path("a.txt")), "first");
  EXPECT_EQ(Entries(), QStringList({"a.txt"}));
}

TEST_F(SaveFileSet, KeepsTheModeOfAReplacedFileAndFollowsLinks) {
  std::ofstream(Path("target.txt")) << "previous";
  ASSERT_EQ(::chmod(Path("target.txt").c_str(), 0640), 0);
  ASSERT_EQ(::symlink("target.txt", Path("link.txt").c_str()), 0);
  TSaveFileSet files;
  files.Write(Path("link.txt"), Text("new"));
  files.Commit();
  struct stat info;
  ASSERT_EQ(::lstat(Path("link.txt").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  ASSERT_EQ(::stat(Path("target.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(Contents(Path("target.txt")), "new");
}

TEST_F(SaveFileSet, ASetDroppedBeforeItsCommitLeavesNothing) {
  {
    TSaveFileSet files;
    files.Write(Path("a.txt"), Text("first"));
  }
  EXPECT_TRUE(Entries().isEmpty());
}

}  // namespace
