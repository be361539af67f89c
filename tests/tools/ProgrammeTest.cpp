// The main road through the real program on a display: the wall command, two clicks in the plan,
// the plan's picture taken from the window, the document saved; the wall's outline shows where
// the clicks put it, and again once the document is reopened.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../app/HeldDisplay.h"
#include "support/TempHome.h"

namespace fs = std::filesystem;

namespace {

// Runs the program with these variables added to the test's environment, its error stream into
// `errors`; its exit status, or -1 when it had to be killed after a minute or died by a signal.
int Lancer(const std::vector<std::pair<std::string, std::string>>& variables,
           const fs::path& errors) {
  const pid_t pid = fork();
  if (pid == 0) {
    for (const auto& [name, value] : variables) setenv(name.c_str(), value.c_str(), 1);
    if (std::getenv("LSAN_OPTIONS") == nullptr)
      setenv("LSAN_OPTIONS", "suppressions=" KIV_LSAN_SUPPRESSIONS, 1);
    const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) dup2(fd, STDERR_FILENO);
    char* argv[] = {const_cast<char*>(KIV_EXECUTABLE), nullptr};
    execv(KIV_EXECUTABLE, argv);
    _exit(127);
  }
  if (pid < 0) return -1;
  const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > fin) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string LireTout(const fs::path& file) {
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
  // Dark within a pixel of (x, y) across the line's direction.
  bool SombrePres(int x, int y, bool horizontale) const {
    for (int d = -1; d <= 1; ++d)
      if (horizontale ? Sombre(x, y + d) : Sombre(x + d, y)) return true;
    return false;
  }
};

TEST(ProgrammeTest, AWallByTwoClicksShowsInThePlanOfTheRealProgram) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] == '\0')
    GTEST_SKIP() << "DISPLAY is not set: run the tests under xvfb-run";
  kivtest::HeldDisplay held;
  ASSERT_TRUE(held.held()) << "the test's display cannot be opened";
  kivtest::TempHome home("programme");
  const fs::path image = home.root() / "plan.ppm";
  const fs::path plan = home.root() / "plan.kiv";
  const fs::path erreurs = home.root() / "errors.txt";

  // The plan shows 1 pixel for 5 cm around the model's origin, at the view's centre (392, 284):
  // the clicks draw a wall of 20 m along x, 40 cm below the origin and 40 cm (8 pixels) thick.
  const int statut =
      Lancer({{"QT_QPA_PLATFORM", "xcb"},
              {"KIV_AUTOMATION_SCRIPT",
               "1000; VKIV:200,292; VKIV:600,292; shot:VKIV:" + image.string() + "; 32; 36"},
              {"KIV_AUTOMATION_FILES", plan.string()}},
             erreurs);
  const std::string sortie = LireTout(erreurs);
  ASSERT_EQ(statut, 0) << sortie;
  EXPECT_EQ(sortie.find("kiv:"), std::string::npos) << sortie;
  EXPECT_GT(fs::file_size(plan), 32u);

  Image vue;
  ASSERT_TRUE(vue.Lire(image)) << "no picture of the plan";
  // The window's view, less its scroll bars.
  EXPECT_EQ(vue.largeur, 784);
  EXPECT_EQ(vue.hauteur, 568);
  // Its long sides at 4 pixels each side of the clicked line, its ends at the clicks.
  for (int x = 210; x <= 590; x += 20) {
    EXPECT_TRUE(vue.SombrePres(x, 288, true)) << x;
    EXPECT_TRUE(vue.SombrePres(x, 296, true)) << x;
    EXPECT_FALSE(vue.Sombre(x, 280)) << x;
    EXPECT_FALSE(vue.Sombre(x, 304)) << x;
  }
  for (int y = 289; y <= 295; ++y) {
    EXPECT_TRUE(vue.SombrePres(200, y, false)) << y;
    EXPECT_TRUE(vue.SombrePres(600, y, false)) << y;
  }
  // Nothing beyond its ends (the pointer's cross, at the last click, runs along row 292 and
  // column 600).
  for (int y : {288, 296}) {
    EXPECT_FALSE(vue.Sombre(190, y)) << y;
    EXPECT_FALSE(vue.Sombre(610, y)) << y;
  }

  // Opened again in a new run, the plan shows the same picture.
  const fs::path image2 = home.root() / "plan2.ppm";
  ASSERT_EQ(Lancer({{"QT_QPA_PLATFORM", "xcb"},
                    {"KIV_AUTOMATION_SCRIPT", "20; shot:VKIV:" + image2.string() + "; 36"},
                    {"KIV_AUTOMATION_FILES", plan.string()}},
                   erreurs),
            0)
      << LireTout(erreurs);
  Image rouverte;
  ASSERT_TRUE(rouverte.Lire(image2));
  // The same picture but for the pointer's cross, which the new run does not show.
  ASSERT_EQ(rouverte.largeur, vue.largeur);
  ASSERT_EQ(rouverte.hauteur, vue.hauteur);
  int differents = 0;
  for (int y = 0; y < vue.hauteur; ++y)
    for (int x = 0; x < vue.largeur; ++x)
      if (y != 292 && x != 600 && rouverte.Sombre(x, y) != vue.Sombre(x, y)) ++differents;
  EXPECT_EQ(differents, 0) << "the reopened plan is drawn differently";
}

}  // namespace
