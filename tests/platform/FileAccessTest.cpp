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

// Only the temporaries of processes that have ended go; a running save's file and other names stay.
TEST_F(FileAccessTest, StaleSaveTemporariesOfEndedProcessesAreRemoved) {
  const pid_t ended = ::fork();
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  ::waitpid(ended, nullptr, 0);
  const fs::path target = root_ / "Plan d'été.kiv";
  const fs::path stale = platform::saveTemporaryPath(target, ended);
  const fs::path running = platform::saveTemporaryPath(target, ::getppid());
  const fs::path own = platform::saveTemporaryPath(target, ::getpid());
  EXPECT_EQ(stale.filename().string(), ".Plan d'été.kiv.tmp" + std::to_string(ended));
  for (const fs::path& p : {stale, running, own, root_ / ".Plan d'été.kiv.tmpx1",
                            root_ / ".autre.kiv.tmp1"})
    std::ofstream(p) << "x";

  EXPECT_EQ(platform::removeStaleSaveTemporaries(target), 1);
  EXPECT_FALSE(fs::exists(stale));
  for (const fs::path& p : {running, own, root_ / ".Plan d'été.kiv.tmpx1", root_ / ".autre.kiv.tmp1"})
    EXPECT_TRUE(fs::exists(p)) << p;
}

}  // namespace
