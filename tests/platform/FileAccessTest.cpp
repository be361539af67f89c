// Named files opened without ever waiting (FIFOs, devices and folders refused), whole reads under
// a size limit, UTF-8 text streams fed Mac Roman, and the temporaries of crashed saves.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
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

// A save's temporary is made under a name nobody can guess, and only this process's own are ever
// removed: names already taken are left as they are, whoever's they are, and so are the
// temporaries of other processes (another user's, or a save on another machine of a network
// folder).
TEST_F(FileAccessTest, OnlyThisProcesssOwnSaveTemporariesAreRemoved) {
  const fs::path target = root_ / "Plan d'été.kiv";
  const platform::WriteTarget cible = platform::WriteTarget::resolve(target);
  ASSERT_TRUE(cible.ok());
  const std::vector<fs::path> others = {root_ / (".kiv-" + std::to_string(::getpid()) + "-1.tmp"),
                                        root_ / (".kiv-" + std::to_string(::getpid()) + ".tmp"),
                                        root_ / ".kiv-AAAAAAAAAAAA.tmp",
                                        root_ / ".Plan d'été.kiv.tmp1"};
  for (const fs::path& p : others) std::ofstream(p) << "theirs";
  std::set<std::string> names;
  for (int i = 0; i < 50; ++i) {
    platform::SaveTemporary t(cible, 0600);
    ASSERT_GE(t.fd(), 0);
    EXPECT_EQ(t.path().parent_path(), target.parent_path());
    EXPECT_EQ(t.name().size(), 21u) << t.name();
    names.insert(t.name());
  }
  EXPECT_EQ(names.size(), 50u) << "names drawn twice";
  EXPECT_EQ(platform::removeStaleSaveTemporaries(cible), 0);
  for (const fs::path& p : others) EXPECT_EQ(kivtest::FileText(p), "theirs") << p;

  // A temporary goes only while its name holds the file made: another file put there stays.
  fs::path first;
  {
    platform::SaveTemporary t(cible, 0600);
    first = t.path();
    fs::remove(first);
    std::ofstream(first) << "theirs";
  }
  EXPECT_EQ(kivtest::FileText(first), "theirs");
  fs::path second;
  {
    platform::SaveTemporary t(cible, 0600);
    second = t.path();
  }
  EXPECT_FALSE(fs::exists(second));
  // Only this process's own: the files of other processes all stay.
  size_t left = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(root_)) left += e.is_regular_file();
  EXPECT_EQ(left, others.size() + 1);
}

// A write follows links as the kernel does: a link's relative text is read from the folder the link
// really is in, never from the path that reached it. A link to a missing file is not followed to
// make it.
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
  using platform::LinkRefusal;
  const struct {
    fs::path asked, replaced;
    int error;
    LinkRefusal refusal;
  } cases[] = {
      {root_ / "plain.kiv", root_ / "plain.kiv", 0, LinkRefusal::kNone},
      {root_ / "other" / "alias" / "link.kiv", real / "real" / "doc.kiv", 0, LinkRefusal::kNone},
      {root_ / "other" / "alias" / "chain.kiv", real / "real" / "doc.kiv", 0, LinkRefusal::kNone},
      {root_ / "other" / "far.kiv", real / "real" / "doc.kiv", 0, LinkRefusal::kNone},
      {root_ / "absolute.kiv", {}, ENOENT, LinkRefusal::kDanglingLink},
      {root_ / "dangling.kiv", {}, ENOENT, LinkRefusal::kDanglingLink},
      {root_ / "loop1.kiv", {}, ELOOP, LinkRefusal::kNone},
      {root_ / "up.kiv", {}, EISDIR, LinkRefusal::kNone},
  };
  for (const auto& c : cases) {
    const platform::WriteTarget t = platform::WriteTarget::resolve(c.asked);
    EXPECT_EQ(t.error(), c.error) << c.asked;
    EXPECT_EQ(t.refusal(), c.refusal) << c.asked;
    if (c.error == 0) {
      EXPECT_EQ(t.file(), c.replaced) << c.asked;
      EXPECT_GE(t.folder(), 0);
    } else {
      EXPECT_LT(t.folder(), 0);
    }
  }
}

// In a sticky folder that others may write, a link is followed only when it is this user's or the
// folder owner's, whoever runs the program (root too); elsewhere every link is followed.
TEST_F(FileAccessTest, LinksOthersPutInASharedStickyFolderAreNotFollowed) {
  ASSERT_EQ(::geteuid(), 0u) << "links of other users are made as root";
  constexpr uid_t kOther = 4321, kOwner = 4322;
  const fs::path target = root_ / "target.kiv";
  std::ofstream(target) << "mine";
  const struct {
    const char* name;
    mode_t folderMode;
    uid_t folderOwner, linkOwner;
    bool followed;
  } cases[] = {
      {"another's link, sticky and open to all", 01777, kOwner, kOther, false},
      {"another's link, sticky and open to the group", 01770, kOwner, kOther, false},
      {"the folder owner's link", 01777, kOwner, kOwner, true},
      {"this user's link", 01777, kOwner, 0, true},
      {"another's link, not sticky", 0777, kOwner, kOther, true},
      {"another's link, sticky but closed", 01755, kOwner, kOther, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = root_ / ("shared" + std::to_string(n++));
    fs::create_directory(folder);
    ASSERT_EQ(::chown(folder.c_str(), c.folderOwner, c.folderOwner), 0);
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    const fs::path link = folder / "plan.kiv";
    fs::create_symlink(target, link);
    ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
    const platform::WriteTarget t = platform::WriteTarget::resolve(link);
    EXPECT_EQ(t.ok(), c.followed);
    if (c.followed) {
      EXPECT_EQ(t.file(), fs::canonical(target));
    } else {
      EXPECT_EQ(t.refusal(), platform::LinkRefusal::kForeignLink);
      EXPECT_EQ(t.link(), fs::canonical(folder) / "plan.kiv");
      EXPECT_EQ(t.linkOwner(), c.linkOwner);
    }
    // Not followed, the link itself is the name written.
    const platform::WriteTarget nom = platform::WriteTarget::resolve(link, false);
    EXPECT_TRUE(nom.ok());
    EXPECT_TRUE(nom.status().link);
  }
}

}  // namespace
