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

// Only the temporaries of processes that have ended go, in the short form of any save in the folder
// and in the older form named after the file; a running save's file and other names stay.
TEST_F(FileAccessTest, StaleSaveTemporariesOfEndedProcessesAreRemoved) {
  const pid_t ended = ::fork();
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  ::waitpid(ended, nullptr, 0);
  const fs::path target = root_ / "Plan d'été.kiv";
  const fs::path stale = platform::saveTemporaryPath(target, ended, 3);
  const fs::path running = platform::saveTemporaryPath(target, ::getppid(), 1);
  const fs::path own = platform::saveTemporaryPath(target, ::getpid());
  const fs::path older = root_ / (".Plan d'été.kiv.tmp" + std::to_string(ended));
  EXPECT_EQ(stale.filename().string(), ".kiv-" + std::to_string(ended) + "-3.tmp");
  EXPECT_EQ(own.filename().string(), ".kiv-" + std::to_string(::getpid()) + ".tmp");
  const std::vector<fs::path> kept = {running, own, root_ / ".Plan d'été.kiv.tmpx1",
                                      root_ / ".autre.kiv.tmp1", root_ / ".kiv-1-x.tmp"};
  for (const fs::path& p : kept) std::ofstream(p) << "x";
  std::ofstream(stale) << "x";
  std::ofstream(older) << "x";

  EXPECT_EQ(platform::removeStaleSaveTemporaries(target), 2);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_FALSE(fs::exists(older));
  for (const fs::path& p : kept) EXPECT_TRUE(fs::exists(p)) << p;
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
