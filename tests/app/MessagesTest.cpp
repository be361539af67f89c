// The message lists against the code: every message number the code shows has a text of its own
// in list 1999, and every line of the tool prompt list 2000 is one a tool can show.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "platform/Resources.h"

namespace fs = std::filesystem;

namespace {

// The message numbers written in the code: the messages shown, asked or posted with a number
// (GetKivMessage, Question1, Question2, PostAlerte, PostAlerteCommand), the constants that name
// messages (kMessage..., kQuestion..., kAlerte..., kModele...) and the export prompts of the save
// dialog ({191, ".DWG"}). Each number with a file where it is used.
std::map<int, std::string> NumerosDuCode() {
  static const std::regex kAppels(
      R"((?:GetKivMessage|Question1|Question2|PostAlerte|PostAlerteCommand)\((\d+)[,)])");
  static const std::regex kConstantes(R"(\bk(?:Message|Question|Alerte|Modele)\w*\s*=\s*(\d+))");
  static const std::regex kExports(R"(\{(\d+), "\.[A-Za-z0-9]+"\})");
  // Numbers of alert templates, not of messages.
  static const std::regex kGabarits(R"(\bk(?:AlerteKiV|AlerteDebug)\s*=)");
  std::map<int, std::string> numeros;
  for (const auto& entree : fs::recursive_directory_iterator(fs::path(KIV_SOURCE_DIR) / "src")) {
    const fs::path& p = entree.path();
    if (p.extension() != ".cpp" && p.extension() != ".h") continue;
    // The platform layer speaks for itself, without message numbers.
    if (p.string().find("/src/platform/") != std::string::npos) continue;
    std::ifstream in(p);
    for (std::string ligne; std::getline(in, ligne);) {
      // A pattern is tried only on a line that holds one of the words it cannot match without:
      // most lines hold none, and the patterns are slow.
      const auto tient = [&](std::initializer_list<const char*> mots) {
        return std::any_of(mots.begin(), mots.end(),
                           [&](const char* mot) { return ligne.find(mot) != std::string::npos; });
      };
      if (tient({"kAlerteKiV", "kAlerteDebug"}) && std::regex_search(ligne, kGabarits)) continue;
      const auto releve = [&](const std::regex& motif) {
        for (auto m = std::sregex_iterator(ligne.begin(), ligne.end(), motif);
             m != std::sregex_iterator(); ++m)
          numeros.emplace(std::stoi((*m)[1]), p.filename().string());
      };
      if (tient({"GetKivMessage", "Question1", "Question2", "PostAlerte"})) releve(kAppels);
      if (tient({"kMessage", "kQuestion", "kAlerte", "kModele"})) releve(kConstantes);
      if (tient({"\"."})) releve(kExports);
    }
  }
  return numeros;
}

TEST(MessagesTest, EveryMessageTheCodeShowsHasATextOfItsOwn) {
  const std::map<int, std::string> numeros = NumerosDuCode();
  // The walk finds what it looks for: a call, a constant and an export prompt.
  for (int n : {3, 13, 161, 191, 236}) EXPECT_TRUE(numeros.count(n)) << n;
  ASSERT_GE(numeros.size(), 150u);  // 184 numbers today: a walk that misses folders finds fewer

  const platform::StringList* liste = platform::ResourceBundle::shared().findStringList(1999);
  ASSERT_NE(liste, nullptr);
  std::map<std::string, int> parTexte;
  for (const auto& [n, fichier] : numeros) {
    const std::string texte = liste->at(n);
    EXPECT_FALSE(texte.empty()) << "message " << n << " (" << fichier << ") has no text";
    if (texte.empty()) continue;
    auto [autre, nouveau] = parTexte.emplace(texte, n);
    EXPECT_TRUE(nouveau) << "messages " << autre->second << " and " << n
                         << " say the same: " << texte;
  }
}

TEST(MessagesTest, EveryToolPromptLineNamesACommandAndAStep) {
  const platform::StringList* liste = platform::ResourceBundle::shared().findStringList(2000);
  ASSERT_NE(liste, nullptr);
  static const std::regex kLigne(R"(\s*\d+\s*:\s*\d+\s*:\s*\S.*)");
  int32_t lignes = 0;
  for (int32_t n = 1; n <= liste->count(); ++n) {
    const std::string texte = liste->at(n);
    if (texte.empty()) continue;  // a gap in the numbers
    ++lignes;
    EXPECT_TRUE(std::regex_match(texte, kLigne)) << "line " << n << " can never show: " << texte;
  }
  EXPECT_GE(lignes, 500);  // 599 prompt lines today, in the files of the tool families
}

}  // namespace
