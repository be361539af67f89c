// Named files opened without ever waiting (FIFOs, devices and folders refused), whole reads under
// a size limit, UTF-8 text streams fed Mac Roman, and the temporaries of crashed saves.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/FileAccess.h"
#include "support/TempHome.h"

namespace fs = std::filesystem;

namespace {

class FileAccessTest : public ::testing::Test {
 protected:
  kivtest::TempHome temp_{"acces"};
  fs::path root_ = temp_.root();
};

// A FIFO with no writer would hold a plain open() for ever; here it is refused at once, as are a
// device, a folder and a missing name. A regular file comes back in blocking mode.
TEST_F(FileAccessTest, OnlyRegularFilesOpenAndNothingWaits) {
  const fs::path fifo = root_ / "plan.kiv";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::ofstream(root_ / "vrai.kiv") << "KF01";
  const struct {
    fs::path path;
    int flags;
    int error;
  } cases[] = {
      {fifo, O_RDONLY, ENODEV},          {fifo, O_RDWR, ENODEV},
      {"/dev/null", O_RDONLY, ENODEV},   {root_, O_RDONLY, EISDIR},
      {root_ / "absent", O_RDONLY, ENOENT}, {root_ / "vrai.kiv", O_RDWR | O_CREAT, EINVAL},
  };
  for (const auto& c : cases) {
    int error = 0;
    EXPECT_EQ(platform::openRegularFile(c.path, c.flags, &error), -1) << c.path;
    EXPECT_EQ(error, c.error) << c.path;
  }
  EXPECT_EQ(platform::openRegularFileStream(fifo, "r"), nullptr);

  int error = -1;
  const int fd = platform::openRegularFile(root_ / "vrai.kiv", O_RDONLY, &error);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
  ::close(fd);
  FILE* stream = platform::openRegularFileStream(root_ / "vrai.kiv", "rb");
  ASSERT_NE(stream, nullptr);
  char text[5] = {};
  EXPECT_EQ(std::fread(text, 1, 4, stream), 4u);
  EXPECT_STREQ(text, "KF01");
  std::fclose(stream);
}

TEST_F(FileAccessTest, WholeReadsKeepToTheirLimit) {
  std::ofstream(root_ / "image.png") << "0123456789";
  std::vector<uint8_t> bytes;
  EXPECT_EQ(platform::readRegularFile(root_ / "image.png", 10, &bytes), 0);
  EXPECT_EQ(bytes.size(), 10u);
  EXPECT_EQ(platform::readRegularFile(root_ / "image.png", 9, &bytes), EFBIG);
  EXPECT_TRUE(bytes.empty());
  ASSERT_EQ(::mkfifo((root_ / "tube.png").c_str(), 0600), 0);
  EXPECT_EQ(platform::readRegularFile(root_ / "tube.png", 1 << 20, &bytes), ENODEV);
  EXPECT_EQ(platform::readRegularFile("/dev/zero", 1 << 20, &bytes), ENODEV);
}

// The program's texts are Mac Roman; the journal and the reports are read by people in UTF-8.
TEST_F(FileAccessTest, TextFilesForPeopleAreWrittenInUtf8) {
  const fs::path journal = root_ / "Journal.txt";
  FILE* f = platform::openUtf8TextFile(journal, "w");
  ASSERT_NE(f, nullptr);
  std::fputs("Plan d'\x8E" "t\x8E \xD0 \xA1\n", f);  // é, en dash and the degree sign
  std::fclose(f);
  f = platform::openUtf8TextFile(journal, "a");
  ASSERT_NE(f, nullptr);
  std::fprintf(f, "%s", "fin\r");
  std::fclose(f);
  EXPECT_EQ(kivtest::FileText(journal), "Plan d'été – °\nfin\r");

  // A folder or a FIFO in the journal's place is not written into (nor waited on).
  ASSERT_EQ(::mkfifo((root_ / "Bilan.txt").c_str(), 0600), 0);
  EXPECT_EQ(platform::openUtf8TextFile(root_ / "Bilan.txt", "w"), nullptr);
  EXPECT_EQ(platform::openUtf8TextFile(root_, "a"), nullptr);
}

// A save's temporary is made under a name nobody holds, and only this process's own are ever
// removed: a name already taken is left as it is, whoever's it is, and so are the temporaries of
// processes that have ended (another user's, or a save on another machine of a network folder).
TEST_F(FileAccessTest, OnlyThisProcesssOwnSaveTemporariesAreRemoved) {
  const pid_t ended = ::fork();
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  ::waitpid(ended, nullptr, 0);
  const fs::path target = root_ / "Plan d'été.kiv";
  fs::path first;
  const int fd = platform::createSaveTemporary(target, 0600, &first);
  ASSERT_GE(fd, 0);
  const std::string own = ".kiv-" + std::to_string(::getpid()) + "-";
  ASSERT_EQ(first.filename().string().rfind(own, 0), 0u) << first;
  const uint32_t n = static_cast<uint32_t>(
      std::stoul(first.filename().string().substr(own.size())));
  // The next names of this process taken by others, and temporaries of an ended process.
  std::vector<fs::path> others = {platform::saveTemporaryPath(target, ended, 3),
                                  platform::saveTemporaryPath(target, ended),
                                  root_ / (".Plan d'été.kiv.tmp" + std::to_string(ended))};
  for (uint32_t k = n + 1; k <= n + 3; ++k)
    others.push_back(platform::saveTemporaryPath(target, ::getpid(), k));
  for (const fs::path& p : others) std::ofstream(p) << "theirs";
  fs::path second;
  const int fd2 = platform::createSaveTemporary(target, 0600, &second);
  ASSERT_GE(fd2, 0);
  EXPECT_EQ(second, platform::saveTemporaryPath(target, ::getpid(), n + 4));
  EXPECT_EQ(platform::removeStaleSaveTemporaries(target), 0);
  for (const fs::path& p : others) EXPECT_EQ(kivtest::FileText(p), "theirs") << p;

  // A temporary goes only while its name holds the file made: another file put there stays.
  EXPECT_TRUE(platform::nameHoldsFile(first, fd));
  fs::remove(first);
  std::ofstream(first) << "theirs";
  EXPECT_FALSE(platform::nameHoldsFile(first, fd));
  platform::discardSaveTemporary(first, fd);
  EXPECT_EQ(kivtest::FileText(first), "theirs");
  platform::discardSaveTemporary(second, fd2);
  EXPECT_FALSE(fs::exists(second));
  ::close(fd);
  ::close(fd2);
}

// A save follows links as the kernel does: a link's relative text is read from the folder the link
// really is in, never from the path that reached it.
TEST_F(FileAccessTest, TheFileASaveReplacesIsTheOneTheKernelWouldOpen) {
  const fs::path real = fs::canonical(root_);
  fs::create_directories(root_ / "real" / "sub");
  fs::create_directories(root_ / "other");
  std::ofstream(root_ / "real" / "doc.kiv") << "x";
  std::ofstream(root_ / "other" / "doc.kiv") << "decoy";
  fs::create_symlink("../real/sub", root_ / "other" / "alias");
  fs::create_symlink("../doc.kiv", root_ / "real" / "sub" / "link.kiv");
  fs::create_symlink("link.kiv", root_ / "real" / "sub" / "chain.kiv");
  fs::create_symlink("../real/sub/chain.kiv", root_ / "other" / "far.kiv");
  fs::create_symlink(real / "real" / "missing.kiv", root_ / "absolute.kiv");
  fs::create_symlink("nowhere/x.kiv", root_ / "dangling.kiv");
  fs::create_symlink("loop2.kiv", root_ / "loop1.kiv");
  fs::create_symlink("loop1.kiv", root_ / "loop2.kiv");
  fs::create_symlink("..", root_ / "up.kiv");
  const struct {
    fs::path asked, replaced;
    int error;
  } cases[] = {
      {root_ / "plain.kiv", root_ / "plain.kiv", 0},
      {root_ / "other" / "alias" / "link.kiv", real / "real" / "doc.kiv", 0},
      {root_ / "other" / "alias" / "chain.kiv", real / "real" / "doc.kiv", 0},
      {root_ / "other" / "far.kiv", real / "real" / "doc.kiv", 0},
      {root_ / "absolute.kiv", real / "real" / "missing.kiv", 0},
      {root_ / "dangling.kiv", real / "nowhere" / "x.kiv", 0},
      {root_ / "loop1.kiv", {}, ELOOP},
      {root_ / "up.kiv", {}, EISDIR},
  };
  for (const auto& c : cases) {
    int error = 0;
    EXPECT_EQ(platform::fileReplacedBySave(c.asked, &error), c.replaced) << c.asked;
    EXPECT_EQ(error, c.error) << c.asked;
  }
}

}  // namespace
