/*
 * Checks where the data folder is placed, how it is made, and which output paths count as the
 * store's own files. The folder choice is tested twice: as a function of two given strings, and
 * through the process environment, which a scoped guard changes and puts back. The kept-file tests
 * build a real tree in a temporary directory, with links, hard links and a bind mount, and ask
 * about one spelling of a path after another. The environment and the working directory belong to
 * the whole process, so a test that changes them restores them before it ends.
 */
#include "engine/services/data_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "test_support.h"

namespace {

using engine::dataDirFor;

TEST(DataDirTest, XdgDataHomeWhenAbsoluteElseHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // A relative XDG value counts as unset: "relative/data" with home "/home/ann" gives the path
  // under home. Home must be absolute too, so "relative" for both gives the empty path, which
  // stands for no folder.
  const Case cases[] = {
      {"/data", "/home/ann", "/data/liftsiege"},
      {"/data/", "/home/ann", "/data/liftsiege"},
      {nullptr, "/home/ann", "/home/ann/.local/share/liftsiege"},
      {"", "/home/ann", "/home/ann/.local/share/liftsiege"},
      {"relative/data", "/home/ann", "/home/ann/.local/share/liftsiege"},
      {nullptr, nullptr, ""},
      {nullptr, "", ""},
      {"relative", "relative", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " / " + (c.home ? c.home : "(unset)"));
    // Both sides are normalized, so the cases compare locations and not spellings such as a
    // doubled or trailing slash.
    EXPECT_EQ(dataDirFor(c.xdg, c.home).lexically_normal(), std::filesystem::path(c.expected).lexically_normal());
  }
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before the change, because setenv may invalidate the pointer getenv
    // returned. A variable that was unset leaves old_ empty, which differs from one set to an
    // empty string.
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  // The name is not copied, so it must outlive the object; the tests pass string literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataDirTest, DefaultDataDirReadsTheEnvironment) {
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/tmp/xdg-test");
    ScopedEnv home("HOME", "/tmp/home-test");
    EXPECT_EQ(engine::defaultDataDir(), "/tmp/xdg-test/liftsiege");
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", "/tmp/home-test");
    EXPECT_EQ(engine::defaultDataDir(), "/tmp/home-test/.local/share/liftsiege");
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    EXPECT_FALSE(engine::defaultDataDir().empty()) << "falls back to the user database";
  }
}

TEST(DataDirTest, StoreFileIsInTheFolder) { EXPECT_EQ(engine::storeFileIn("/d"), "/d/store.sqlite"); }

TEST(DataDirTest, EnsureDataDirCreatesParentsAndRefusesWhatIsNoFolder) {
  test_support::TempDir dir;
  std::string whyNot;
  EXPECT_TRUE(engine::ensureDataDir(dir / "a" / "b" / "c", whyNot)) << whyNot;
  EXPECT_TRUE(std::filesystem::is_directory(dir / "a" / "b" / "c"));
  EXPECT_TRUE(engine::ensureDataDir(dir / "a", whyNot)) << "an existing folder is fine";

  test_support::writeFile(dir / "file", "x");
  EXPECT_FALSE(engine::ensureDataDir(dir / "file", whyNot));
  EXPECT_THAT(whyNot, ::testing::HasSubstr((dir / "file").string()));
  // The parent is a regular file here, so the folder cannot be made, and the message must name the
  // path asked for rather than the parent.
  EXPECT_FALSE(engine::ensureDataDir(dir / "file" / "sub", whyNot));
  EXPECT_THAT(whyNot, ::testing::HasSubstr((dir / "file" / "sub").string()));
}

}  // namespace

namespace {

// Output paths that would overwrite the saved progress, however they are spelled.
TEST(DataDirTest, TheStoresFilesAreKeptFilesByNameThroughLinksAndHardLinks) {
  test_support::TempDir dir;
  std::filesystem::path data = dir / "data";
  std::filesystem::create_directories(data / "sub");
  test_support::writeFile(data / "store.sqlite", "store");
  std::filesystem::create_symlink(data / "store.sqlite", dir / "link");
  std::filesystem::create_hard_link(data / "store.sqlite", dir / "hard");
  test_support::writeFile(dir / "other", "x");
  // the folder under another name, and links to names the game makes later
  std::filesystem::create_directory_symlink(data, dir / "alias");
  // The log does not exist at this point, so this link has no target and can be matched only by
  // where it points; "chain" needs two such steps.
  std::filesystem::create_symlink(data / "store.sqlite-wal", dir / "dangling");
  std::filesystem::create_symlink(dir / "dangling", dir / "chain");
  struct Case {
    std::filesystem::path output;
    bool kept;
  };
  // A kept name counts only directly in the data folder: "store.sqlite" under "sub" is free to
  // use, and so is "store.sqlite.json", although it begins with the store's name.
  const Case cases[] = {
      {data / "store.sqlite", true},
      {data / "store.sqlite-wal", true},
      {data / "store.sqlite-shm", true},
      {data / "store.sqlite-journal", true},
      {data / "store.sqlite.corrupt-3", true},
      {data / "instance.lock", true},
      {data / "sub" / ".." / "store.sqlite", true},
      {dir / "link", true},
      {dir / "hard", true},
      {data / "store.sqlite.kept-1", true},
      {dir / "alias" / "store.sqlite-wal", true},
      {dir / "alias" / "store.sqlite-shm", true},
      {dir / "alias" / "sub" / ".." / "instance.lock", true},
      {dir / "dangling", true},
      {dir / "chain", true},
      {dir / "alias" / "dump.json", false},
      {data / "dump.json", false},
      {data / "store.sqlite.json", false},
      {data / "sub" / "store.sqlite", false},
      {dir / "other", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::isKeptFile(c.output, data), c.kept) << c.output;
  }
  // a relative output path, seen from the working directory
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(data);
  EXPECT_TRUE(engine::isKeptFile("store.sqlite", data));
  EXPECT_TRUE(engine::isKeptFile("./instance.lock", "."));
  // Restored before the temporary directory goes away, so that later tests do not run in a removed
  // folder.
  std::filesystem::current_path(before);
}

}  // namespace

namespace {

// A bind mount shows the data folder at another path with the same device
// and inode: names made there later (the log, the index) are the store's.
TEST(DataDirTest, TheStoresFilesAreKeptFilesThroughABindMount) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting needs root";
  test_support::TempDir dir;
  std::filesystem::path data = dir / "data", bound = dir / "bound";
  std::filesystem::create_directories(data);
  std::filesystem::create_directories(bound);
  test_support::writeFile(data / "store.sqlite", "store");
  std::string mount = "mount --bind " + data.string() + " " + bound.string() + " 2>/dev/null";
  if (std::system(mount.c_str()) != 0) GTEST_SKIP() << "cannot bind-mount here";
  // Of these names only store.sqlite exists, so the others must be recognized by the identity of
  // their folder, not by that of the file.
  for (const char* name :
       {"store.sqlite", "store.sqlite-wal", "store.sqlite-shm", "store.sqlite.corrupt-1", "instance.lock"}) {
    EXPECT_TRUE(engine::isKeptFile(bound / name, data)) << name;
  }
  EXPECT_FALSE(engine::isKeptFile(bound / "dump.json", data));
  std::string unmount = "umount " + bound.string();
  // The checks above do not stop the test when they fail, so control still gets here and the mount
  // is gone before the temporary directory is cleaned up.
  EXPECT_EQ(std::system(unmount.c_str()), 0);
}

}  // namespace
