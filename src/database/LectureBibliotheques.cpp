// Library documents met in one reading: the documents being read, the libraries read so far (kept
// as databases of their own until the reading ends) and the count against the bound.
#include "database/LectureBibliotheques.h"

#include <map>
#include <system_error>
#include <vector>

#include "database/BaseDD.h"
#include "foundation/Messages.h"

namespace fs = std::filesystem;

namespace {

struct Lecture {
  std::vector<fs::path> enCours;     // documents being read, outermost first
  std::map<fs::path, BaseDD*> lues;  // libraries read in this reading, owned
  int32_t nbLues = 0;
  bool alerteDonnee = false;
  // A library opened outside any reading starts its reading when it is counted, before its
  // document is marked as being read.
  bool commencee = false;
};

void Commencer(Lecture& l) {
  l.nbLues = 0;
  l.alerteDonnee = false;
  l.commencee = true;
}

Lecture& LectureCourante() {
  static Lecture lecture;
  return lecture;
}

// The same file under one name however it was reached.
fs::path Canonique(const fs::path& path) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(path, ec);
  return ec ? path.lexically_normal() : p;
}

}  // namespace

DocumentEnLecture::DocumentEnLecture(const fs::path& path) {
  Lecture& l = LectureCourante();
  if (l.enCours.empty() && !l.commencee) Commencer(l);
  l.commencee = false;
  l.enCours.push_back(Canonique(path));
}

DocumentEnLecture::~DocumentEnLecture() {
  Lecture& l = LectureCourante();
  l.enCours.pop_back();
  if (!l.enCours.empty()) return;
  for (auto& [chemin, base] : l.lues) delete base;
  l.lues.clear();
}

bool EstEnLecture(const fs::path& path) {
  const Lecture& l = LectureCourante();
  const fs::path p = Canonique(path);
  for (const fs::path& c : l.enCours)
    if (c == p) return true;
  return false;
}

BaseDD* CopieBibliothequeLue(const fs::path& path) {
  Lecture& l = LectureCourante();
  const auto it = l.lues.find(Canonique(path));
  if (it == l.lues.end()) return nullptr;
  return new BaseDD(it->second);
}

void RetenirBibliotheque(const fs::path& path, BaseDD& base) {
  Lecture& l = LectureCourante();
  if (l.enCours.empty()) return;  // outside a reading nothing is kept
  const fs::path p = Canonique(path);
  if (l.lues.count(p) != 0) return;
  l.lues.emplace(p, new BaseDD(&base));
}

bool LectureBibliothequePermise() {
  Lecture& l = LectureCourante();
  if (l.enCours.empty()) Commencer(l);
  if (l.nbLues >= kMaxBibliothequesParLecture) {
    if (!l.alerteDonnee) {
      l.alerteDonnee = true;
      Alerte(kMsgTropDeBibliotheques, static_cast<int>(kMaxBibliothequesParLecture));
    }
    return false;
  }
  ++l.nbLues;
  return true;
}

int32_t BibliothequesLues() { return LectureCourante().nbLues; }
