// Running the real program in the tests: the program started with variables added to the
// environment and its error stream kept, a file read whole, the pixels of a binary PPM picture
// of a view, and the session every such test opens with (KIV_SEANCE_PROGRAMME).
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "../app/HeldDisplay.h"
#include "support/OptionsFuites.h"
#include "support/TempHome.h"

namespace programme_essai {

namespace fs = std::filesystem;

// Runs the program with these variables added to the test's environment, its error stream into
// `errors`; its exit status, or -1 when it had to be killed after a minute or died by a signal.
inline int Lancer(const std::vector<std::pair<std::string, std::string>>& variables,
                  const fs::path& errors) {
  const pid_t pid = fork();
  if (pid == 0) {
    for (const auto& [name, value] : variables) setenv(name.c_str(), value.c_str(), 1);
    if (std::getenv("LSAN_OPTIONS") == nullptr)
      setenv("LSAN_OPTIONS", OptionsFuites().c_str(), 1);
    const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) dup2(fd, STDERR_FILENO);
    char* argv[] = {const_cast<char*>(KIV_EXECUTABLE), nullptr};
    execv(KIV_EXECUTABLE, argv);
    _exit(127);
  }
  if (pid < 0) return -1;
  // The process's descriptor becomes readable when it ends: wait on it, five minutes at most (a
  // guard against a hang only: a loaded machine may take well over a minute for a long script).
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (pidfd >= 0) {
    pollfd attente{pidfd, POLLIN, 0};
    int pret;
    do pret = poll(&attente, 1, 300000);
    while (pret < 0 && errno == EINTR);
    close(pidfd);
    if (pret == 0) kill(pid, SIGKILL);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string LireTout(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A binary PPM picture (P6, 8 bits a channel).
struct Image {
  int largeur = 0, hauteur = 0;
  std::string octets;
  bool Lire(const fs::path& file) {
    const std::string tout = LireTout(file);
    int maximum = 0, lus = 0;
    if (std::sscanf(tout.c_str(), "P6 %d %d %d%n", &largeur, &hauteur, &maximum, &lus) != 3 ||
        maximum != 255)
      return false;
    octets = tout.substr(static_cast<size_t>(lus) + 1);
    return octets.size() >= static_cast<size_t>(largeur) * hauteur * 3;
  }
  // Dark: a drawn line on the white plan.
  bool Sombre(int x, int y) const {
    if (x < 0 || y < 0 || x >= largeur || y >= hauteur) return false;
    const size_t i = (static_cast<size_t>(y) * largeur + x) * 3;
    int somme = 0;
    for (int c = 0; c < 3; ++c) somme += static_cast<unsigned char>(octets[i + c]);
    return somme < 3 * 128;
  }
  // The colour of (x, y) as 0xRRGGBB.
  uint32_t Couleur(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * largeur + x) * 3;
    uint32_t rgb = 0;
    for (int c = 0; c < 3; ++c) rgb = (rgb << 8) | static_cast<unsigned char>(octets[i + c]);
    return rgb;
  }
  // Dark within a pixel of (x, y) across the line's direction.
  bool SombrePres(int x, int y, bool horizontale) const {
    for (int d = -1; d <= 1; ++d)
      if (horizontale ? Sombre(x, y + d) : Sombre(x + d, y)) return true;
    return false;
  }
};

// The pixels of two pictures that differ, outside row `ligne` and column `colonne` (the pointer's
// cross, which a new run does not show); -1 when their sizes differ.
inline int PixelsDifferents(const Image& a, const Image& b, int ligne, int colonne) {
  if (a.largeur != b.largeur || a.hauteur != b.hauteur) return -1;
  int differents = 0;
  for (int y = 0; y < a.hauteur; ++y)
    for (int x = 0; x < a.largeur; ++x)
      if (y != ligne && x != colonne && a.Couleur(x, y) != b.Couleur(x, y)) ++differents;
  return differents;
}

// The document `plan` opened in a new run of the program and its plan's picture taken into `vue`;
// false, with the run's error stream in `sortie`, when the run or the picture failed.
inline bool Rouvrir(const fs::path& plan, const fs::path& image, const fs::path& erreurs,
                    Image* vue, std::string* sortie) {
  const int statut = Lancer({{"QT_QPA_PLATFORM", "xcb"},
                             {"KIV_AUTOMATION_SCRIPT", "20; shot:VKIV:" + image.string() + "; 36"},
                             {"KIV_AUTOMATION_FILES", plan.string()}},
                            erreurs);
  *sortie = LireTout(erreurs);
  return statut == 0 && vue->Lire(image);
}

// A test's session with the real program: the test's display held while it runs (see
// HeldDisplay.h), a home folder of its own (KIV_HOME) named after `nom` and the test, and the runs
// of the program on that display with their error stream in errors.txt of that folder. A test
// opens it with KIV_SEANCE_PROGRAMME.
class Seance {
 public:
  explicit Seance(const std::string& nom) : home_(nom) {}
  bool Tenue() const { return held_.held(); }
  const fs::path& Racine() const { return home_.root(); }
  fs::path Erreurs() const { return home_.root() / "errors.txt"; }
  // What the last run said on its error stream.
  const std::string& Sortie() const { return sortie_; }

  // Runs the program on the display with these variables added; fails, with what it said, unless
  // it ended with status 0.
  ::testing::AssertionResult Lancer(
      const std::vector<std::pair<std::string, std::string>>& variables) {
    std::vector<std::pair<std::string, std::string>> toutes{{"QT_QPA_PLATFORM", "xcb"}};
    toutes.insert(toutes.end(), variables.begin(), variables.end());
    const int statut = programme_essai::Lancer(toutes, Erreurs());
    sortie_ = LireTout(Erreurs());
    if (statut == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "status " << statut << "\n" << sortie_;
  }
  // The last run said nothing on its error stream ("kiv: ..."), but for `permis` (once) when it
  // is given.
  void Muette(const std::string& permis = {}) const {
    std::string reste = sortie_;
    if (const size_t i = permis.empty() ? std::string::npos : reste.find(permis);
        i != std::string::npos)
      reste.erase(i, permis.size());
    EXPECT_EQ(reste.find("kiv:"), std::string::npos) << sortie_;
  }

 private:
  kivtest::HeldDisplay held_;
  kivtest::TempHome home_;
  std::string sortie_;
};

}  // namespace programme_essai

// Opens a real-program test's session `seance` (a programme_essai::Seance named `nom`): the test
// is skipped without a display, and fails when the display cannot be held.
#define KIV_SEANCE_PROGRAMME(seance, nom)                               \
  if (const char* affichage_ = std::getenv("DISPLAY");                  \
      affichage_ == nullptr || affichage_[0] == '\0')                   \
    GTEST_SKIP() << "DISPLAY is not set: run the tests under xvfb-run"; \
  programme_essai::Seance seance(nom);                                  \
  ASSERT_TRUE(seance.Tenue()) << "the test's display cannot be opened"
