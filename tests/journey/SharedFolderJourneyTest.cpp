// Saving in a folder that other people write too.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>
#include <thread>
#include <vector>

#include "journey/Journey.h"

namespace {

// Someone else in the folder: every new hidden temporary name of a save (".kiv-….tmp") is
// exchanged with a link of hers, again and again (renameat2 RENAME_EXCHANGE, one atomic step
// each), until the name goes away or she tires. Whatever the save looked at before its rename, the rename
// may find either file under the name.
class Voisine {
 public:
  Voisine(const fs::path& folder, const fs::path& hers) : folder_(folder), hers_(hers) {
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ >= 0) inotify_add_watch(inotify_, folder_.c_str(), IN_CREATE);
    thread_ = std::thread([this] { Loop(); });
  }
  ~Voisine() {
    stop_ = true;
    thread_.join();
    if (inotify_ >= 0) close(inotify_);
  }
  bool watching() const { return inotify_ >= 0; }

 private:
  void Loop() {
    alignas(inotify_event) char buf[8192];
    int n = 0;
    while (!stop_) {
      pollfd p{inotify_, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      const ssize_t len = read(inotify_, buf, sizeof buf);
      for (char* q = buf; len > 0 && q < buf + len;) {
        const auto* e = reinterpret_cast<const inotify_event*>(q);
        q += sizeof *e + e->len;
        const std::string name = e->len ? e->name : "";
        if (name.rfind(".kiv-", 0) != 0 || name.size() < 4 ||
            name.compare(name.size() - 4, 4, ".tmp") != 0)
          continue;
        const fs::path theirs = folder_ / name;
        const fs::path mine = folder_ / ("hers-" + std::to_string(n++));
        if (symlink(hers_.c_str(), mine.c_str()) != 0) continue;
        // Until the name goes, or for a while: a save that refused the name may leave both
        // names there, and the neighbour would go on for ever.
        for (int k = 0; k < 200000 && !stop_; ++k)
          if (syscall(SYS_renameat2, AT_FDCWD, theirs.c_str(), AT_FDCWD, mine.c_str(),
                      RENAME_EXCHANGE) != 0)
            break;
      }
    }
  }

  fs::path folder_, hers_;
  int inotify_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

bool EndsWhole(const std::string& bytes) {
  // A document ends with its closing tag, written little-endian.
  return bytes.size() > 4 && bytes.compare(bytes.size() - 4, 4, "INIF") == 0;
}

}  // namespace

// A plan saved again and again while a neighbour exchanges the temporary names beside it: each
// save either succeeds, and the plan is a whole regular file, or says that the previous version
// is unchanged, and the plan is that previous version, byte for byte. The plan never becomes
// the neighbour's link.
TEST(Journey, SaveWhileANeighbourSwapsTheTemporary) {
  JOURNEY_SESSION(s, "swapped-temporary");
  const fs::path plan = s.folder() / "plan.kiv";
  const fs::path hers = s.folder() / "hers.kiv";
  ASSERT_EQ(s.OpenHouse("plan.kiv"), "plan.kiv") << s.error();
  fs::copy_file(plan, hers);
  const auto w = s.Window("plan.kiv");
  ASSERT_TRUE(w);
  ASSERT_TRUE(s.Menu("Building", "Wall")) << s.error();
  s.Settle();
  JOURNEY_QUIET(s);

  Voisine voisine(s.folder(), hers);
  ASSERT_TRUE(voisine.watching());
  for (int i = 0; i < 12 && !::testing::Test::HasFailure(); ++i) {
    const std::string before = journey::ReadBytes(plan);
    const int y = w->y + 60 + 25 * i;
    s.Click(w->x + 40, y);
    s.Click(w->x + 120, y);
    s.Settle();
    s.Key("ctrl+s");
    s.Settle();
    const std::vector<std::string> titles = s.Titles();
    const bool refused = std::find(titles.begin(), titles.end(), "KiV") != titles.end();
    if (refused) {
      ASSERT_TRUE(s.AnswerAlert("could not be saved")) << s.error();
    }
    JOURNEY_QUIET(s);
    ASSERT_FALSE(fs::is_symlink(plan))
        << "save " << i << (refused ? ", refused," : ", accepted,")
        << " left the plan the neighbour's link";
    const std::string after = journey::ReadBytes(plan);
    if (refused) {
      EXPECT_EQ(after, before) << "save " << i << " refused, yet the plan changed";
    } else {
      EXPECT_TRUE(EndsWhole(after)) << "save " << i << " left the plan cut short";
    }
  }
}
