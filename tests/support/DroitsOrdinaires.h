// Checks of what an ordinary user meets (a file it may not read, a folder it may not write), run
// whoever runs the tests. For the super-user, the check runs on a thread of its own that has given
// up the capabilities that let it pass over a file's permissions and owner, in every set (a
// super-user's access() would take them back from the permitted set), so that the kernel answers
// it as it answers the file's owner without them. Capabilities are each thread's own: the rest of
// the process keeps its rights.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>
#include <utility>

namespace kivtest {

// Runs `f` as an ordinary user would and waits for it; false when the rights could not be given up
// (f has not run then).
template <class F>
bool CommeUtilisateurOrdinaire(F&& f) {
  if (::geteuid() != 0) {
    std::forward<F>(f)();
    return true;
  }
  bool fait = false;
  std::thread t([&] {
    __user_cap_header_struct tete{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct donnees[2] = {};
    if (::syscall(SYS_capget, &tete, donnees) != 0) return;
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER, CAP_CHOWN}) {
      const unsigned bit = 1u << (cap % 32);
      donnees[cap / 32].effective &= ~bit;
      donnees[cap / 32].permitted &= ~bit;
      donnees[cap / 32].inheritable &= ~bit;
    }
    if (::syscall(SYS_capset, &tete, donnees) != 0) return;
    std::forward<F>(f)();
    fait = true;
  });
  t.join();
  return fait;
}

}  // namespace kivtest
