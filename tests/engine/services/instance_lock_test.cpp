/*
 * Tests a lock that lets one holder at a time use a folder. acquire returns the lock in an
 * optional, or an empty optional with the reason in the string it is given. The lock lasts as long
 * as the object that owns it, so the tests release it by ending a scope, resetting the optional or
 * assigning over it. They then probe the folder with another acquire. One test holds the lock in a
 * forked child to see what is left after the process is killed.
 */
#include "engine/services/instance_lock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <utility>

#include "test_support.h"

namespace {

using engine::InstanceLock;
using test_support::runInChild;
using test_support::TempDir;
using ::testing::HasSubstr;

// The refusal holds within one process too, not just between two. The inner scope ends the first
// lock, after which the same call must succeed.
TEST(InstanceLockTest, ASecondLockOnTheSameFolderIsRefusedUntilTheFirstIsReleased) {
  TempDir dir;
  std::string whyNot;
  {
    std::optional<InstanceLock> first = InstanceLock::acquire(dir.path(), whyNot);
    ASSERT_TRUE(first.has_value()) << whyNot;
    EXPECT_EQ(first->lockFile(), dir / InstanceLock::kFileName);

    std::string refusal;
    EXPECT_FALSE(InstanceLock::acquire(dir.path(), refusal).has_value());
    EXPECT_THAT(refusal, HasSubstr(dir.path().string()));
    EXPECT_THAT(refusal, HasSubstr("already running"));
  }
  EXPECT_TRUE(InstanceLock::acquire(dir.path(), whyNot).has_value()) << whyNot;
}

TEST(InstanceLockTest, LocksOnDifferentFoldersAreIndependent) {
  TempDir a, b;
  std::string whyNot;
  auto first = InstanceLock::acquire(a.path(), whyNot);
  auto second = InstanceLock::acquire(b.path(), whyNot);
  EXPECT_TRUE(first.has_value());
  EXPECT_TRUE(second.has_value()) << whyNot;
}

// Tests move construction and then move assignment. After the first move the optional still
// contains the emptied object, so reset runs its destructor.
TEST(InstanceLockTest, AMovedLockKeepsHoldingTheFolder) {
  TempDir dir;
  std::string whyNot;
  auto taken = InstanceLock::acquire(dir.path(), whyNot);
  ASSERT_TRUE(taken.has_value());
  InstanceLock moved = std::move(*taken);
  taken.reset();  // the moved-from object must not release the lock
  EXPECT_FALSE(InstanceLock::acquire(dir.path(), whyNot).has_value());

  TempDir other;
  auto otherLock = InstanceLock::acquire(other.path(), whyNot);
  ASSERT_TRUE(otherLock.has_value());
  moved = std::move(*otherLock);  // releases the first folder, takes over the second
  // A probe that succeeds is a temporary and gives the folder back at the end of the statement.
  EXPECT_TRUE(InstanceLock::acquire(dir.path(), whyNot).has_value()) << whyNot;
  EXPECT_FALSE(InstanceLock::acquire(other.path(), whyNot).has_value());
}

// The child takes the lock, tells the parent, and dies by SIGKILL when told.
TEST(InstanceLockTest, ALockHeldByAProcessKilledWithSigkillIsNotStale) {
  TempDir dir;
  int toParent[2], toChild[2];
  // Both pipes must exist before the fork so that parent and child share them.
  ASSERT_EQ(::pipe(toParent), 0);
  ASSERT_EQ(::pipe(toChild), 0);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  // The child leaves through _exit on its error paths, so it neither returns into the test runner
  // nor runs the parent's exit handlers.
  if (pid == 0) {
    std::string whyNot;
    auto lock = InstanceLock::acquire(dir.path(), whyNot);
    char held = lock ? 'L' : 'X';
    if (::write(toParent[1], &held, 1) != 1) ::_exit(3);
    char go = 0;
    // Waits here with the lock held until the parent has made its own attempt; without this the
    // child could be dead before the refusal is tested.
    if (::read(toChild[0], &go, 1) != 1) ::_exit(4);
    ::kill(::getpid(), SIGKILL);
    ::_exit(5);
  }
  char held = 0;
  // Blocks until the child has reported, so the parent's attempt cannot come before the child's.
  ASSERT_EQ(::read(toParent[0], &held, 1), 1);
  ASSERT_EQ(held, 'L');

  std::string refusal;
  EXPECT_FALSE(InstanceLock::acquire(dir.path(), refusal).has_value()) << "held by the child";
  EXPECT_THAT(refusal, HasSubstr(dir.path().string()));

  char go = 'K';
  ASSERT_EQ(::write(toChild[1], &go, 1), 1);
  int status = 0;
  // Waiting for the child's end comes before the last acquire, since until then the child may
  // still be alive and holding the lock.
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(test_support::killedBySigkill(status)) << "status " << status;
  for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) ::close(fd);

  std::string whyNot;
  EXPECT_TRUE(InstanceLock::acquire(dir.path(), whyNot).has_value()) << whyNot;
}

// Neither a nor b exists, so more than one level has to be made.
TEST(InstanceLockTest, AMissingFolderIsCreated) {
  TempDir dir;
  std::string whyNot;
  auto lock = InstanceLock::acquire(dir / "a" / "b", whyNot);
  ASSERT_TRUE(lock.has_value()) << whyNot;
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "a" / "b" / InstanceLock::kFileName));
}

// A regular file stands where a parent folder is needed. This fails for root as well, which a
// permission bit would not ensure.
TEST(InstanceLockTest, AFolderThatCannotBeMadeIsRefusedWithAReason) {
  TempDir dir;
  test_support::writeFile(dir / "file", "x");
  std::string whyNot;
  EXPECT_FALSE(InstanceLock::acquire(dir / "file" / "sub", whyNot).has_value());
  EXPECT_THAT(whyNot, HasSubstr((dir / "file" / "sub").string()));
}

}  // namespace

namespace {

// A lock file planted as a link must not make the game write elsewhere.
TEST(InstanceLockTest, ALockFileThatIsASymbolicLinkIsRefusedAndItsTargetUntouched) {
  // The link has the lock file's own name, so opening it without a check would reach the victim
  // file. Both the refusal and the unchanged text are tested.
  TempDir dir;
  test_support::writeFile(dir / "victim", "precious\n");
  std::filesystem::create_symlink(dir / "victim", dir / InstanceLock::kFileName);
  std::string whyNot;
  EXPECT_FALSE(InstanceLock::acquire(dir.path(), whyNot).has_value());
  EXPECT_THAT(whyNot, HasSubstr("symbolic link"));
  EXPECT_EQ(test_support::readFile(dir / "victim"), "precious\n");
}

// The holder's pid replaces the old text without truncating the file; a
// file too long to be a pid line is left alone.
TEST(InstanceLockTest, ThePidIsWrittenInPlaceAndTheFileNeverTruncated) {
  const std::string pid = std::to_string(::getpid());
  struct Case {
    std::string before;
    std::string after;
  };
  // With pid 4321 the 13-byte second case becomes 4321, eight spaces and the newline: the old
  // length stays and no old digit is left over. The 100-byte file keeps its text, but the lock is
  // still granted.
  const Case cases[] = {
      {"", pid + "\n"},
      {"123456789012\n", pid + std::string(12 - pid.size(), ' ') + "\n"},
      {std::string(100, 'z'), std::string(100, 'z')},
  };
  for (const Case& c : cases) {
    TempDir dir;
    test_support::writeFile(dir / InstanceLock::kFileName, c.before);
    std::string whyNot;
    auto lock = InstanceLock::acquire(dir.path(), whyNot);
    ASSERT_TRUE(lock.has_value()) << whyNot;
    // Read while the lock is still held, so this is the text another process would find.
    EXPECT_EQ(test_support::readFile(dir / InstanceLock::kFileName), c.after);
  }
}

}  // namespace
