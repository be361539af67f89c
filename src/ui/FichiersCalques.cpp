// Writing and reading the layer list text and the layer setup text. Numbers and names are written
// in the C locale; names keep their Mac Roman bytes.
#include "ui/FichiersCalques.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <vector>

#include "database/ECalque.h"
#include "platform/Clock.h"
#include "platform/FileAccess.h"

namespace {

std::string Nom(ElemListe* e) {
  char nom[256] = {};
  e->GetName(nom);
  return std::string(nom, strnlen(nom, sizeof nom));
}

bool Blanc(char c) { return c == ' ' || c == '\t'; }
bool Controle(unsigned char c) { return c < 0x20 || c == 0x7F; }

// One layer line after its heading word: index, state, one separator, name. False when the index
// or the state cannot be read.
bool LireDonnees(const char* p, int16_t& etat, std::string& nom) {
  char* fin = nullptr;
  errno = 0;
  (void)std::strtol(p, &fin, 10);
  if (fin == p || errno != 0) return false;
  p = fin;
  errno = 0;
  const long e = std::strtol(p, &fin, 0);
  if (fin == p || errno != 0) return false;
  if (e < 1 || e > 3) return false;
  etat = static_cast<int16_t>(e);
  p = fin;
  if (*p != 0) ++p;  // the separator
  size_t n = 0;
  while (p[n] != 0 && !Controle(static_cast<unsigned char>(p[n])) && n < kLongueurNomLu) ++n;
  nom.assign(p, n);
  return true;
}

// The heading word of a layer line: the word less its last character (the colon) is compared with
// "LAYERS[]" over its own length, nine characters at most, so that a shorter word that begins the
// heading passes ("L:" compares its one "L"), and a longer one never does.
bool EnteteCalque(const std::string& mot) {
  static constexpr char kEntete[] = "LAYERS[]";
  const size_t n = std::min<size_t>(mot.size() - 1, 9);
  return std::strncmp(mot.c_str(), kEntete, n) == 0;
}

// The next line of a text, its line feed taken off: at most one character more than a line may
// keep is stored (so that a longer line shows), the rest is passed over. False at the end.
bool LigneBornee(std::istream& in, std::string& ligne) {
  ligne.clear();
  std::streambuf* tampon = in.rdbuf();
  if (tampon == nullptr) return false;
  bool lue = false;
  for (int c = tampon->sbumpc(); c != std::char_traits<char>::eof(); c = tampon->sbumpc()) {
    lue = true;
    if (c == '\n') return true;
    if (ligne.size() <= kLongueurLigneCalque) ligne += static_cast<char>(c);
  }
  return lue;
}

}  // namespace

int LireFichierCalques(const std::filesystem::path& chemin, std::string* texte) {
  std::vector<uint8_t> octets;
  const int erreur = platform::readRegularFile(chemin, kTailleMaxFichierCalques, &octets);
  if (erreur != 0) return erreur;
  texte->assign(octets.begin(), octets.end());
  return 0;
}

std::string DateFichierCalques() {
  const std::tm t = platform::localDateTime();
  static const char* const kJours[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMois[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char tampon[64];
  std::snprintf(tampon, sizeof tampon, "%.3s %.3s%3d %.2d:%.2d:%.2d %d ",
                kJours[(t.tm_wday % 7 + 7) % 7], kMois[(t.tm_mon % 12 + 12) % 12], t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900);
  return tampon;
}

// ---- Layer list text

std::string TexteListeCalques(LCalque& calques, const std::string& date) {
  std::string texte = "//Session : " + date + "\n\n";
  texte += "//\t'state': enabled=1|shown=2|hidden=3\n";
  texte += "//\t'name' : 32 characters max \n";
  texte += "//\tLAYERS[]: index\tstate name\n";
  const uint32_t nb = calques.GetNbElem();
  for (uint32_t i = 1; i <= nb; ++i) {
    ECalque* c = calques.GetCalque(i);
    if (c == nullptr) continue;
    char ligne[128];
    std::snprintf(ligne, sizeof ligne, "\tLAYERS[]: %05d\t%#x\t", static_cast<int32_t>(i),
                  static_cast<uint32_t>(static_cast<uint16_t>(c->GetState())));
    texte += ligne;
    texte += Nom(c);
    texte += '\n';
  }
  calques.Unlock();
  texte += "\nFIN\n";
  return texte;
}

LectureListeCalques LireTexteListeCalques(std::istream& in) {
  LectureListeCalques lecture;
  std::string ligne;
  while (LigneBornee(in, ligne)) {
    const bool longue = ligne.size() > kLongueurLigneCalque;
    if (longue) ligne.resize(kLongueurLigneCalque);
    if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
    // The line feed counts in the length.
    if (ligne.size() + 1 < 4) continue;
    size_t debut = 0;
    while (debut < ligne.size() && Blanc(ligne[debut])) ++debut;
    size_t fin = debut;
    while (fin < ligne.size() && !Blanc(ligne[fin])) ++fin;
    const std::string mot = ligne.substr(debut, fin - debut);
    if (mot.empty() || mot[0] == '/') continue;
    if (!EnteteCalque(mot)) {
      if (mot.compare(0, 3, "FIN") == 0) {
        lecture.fin = true;
        break;
      }
      ++lecture.sautees;
      continue;
    }
    LigneCalque lu{0, {}};
    if (!LireDonnees(ligne.c_str() + fin, lu.etat, lu.nom)) {
      ++lecture.sautees;
      continue;
    }
    if (longue) ++lecture.sautees;
    lecture.lignes.push_back(std::move(lu));
  }
  return lecture;
}

int32_t AppliquerListeCalques(LCalque& calques, const LectureListeCalques& lecture, bool ajout) {
  uint32_t suivant = ajout ? calques.GetNbElem() + 1 : 1;
  int32_t crees = 0;
  for (const LigneCalque& l : lecture.lignes) {
    if (calques.GetCalque(suivant) == nullptr) {
      calques.Unlock();
      if (calques.AddECalque("") == 0) break;
      ++crees;
    }
    ECalque* c = calques.GetCalque(suivant);
    if (c == nullptr) break;
    c->SetName(l.nom.c_str());
    c->SetState(l.etat);
    calques.Unlock();
    ++suivant;
  }
  calques.Unlock();
  if (crees != 0 || !lecture.lignes.empty()) calques.Modified(1);
  return crees;
}

// ---- Layer setup text

std::string TexteReglagesCalques(LReglageCalque& reglages, const std::string& date) {
  std::string texte = "LAYERSETUP\n//Layer setup : " + date + "\n\n";
  texte += "//name, state [actif:1 visible:2 cache:3] \n";
  const uint32_t nb = reglages.GetNbElem();
  for (uint32_t i = 1; i <= nb; ++i) {
    EReglageCalque* r = reglages.GetReglage(i);
    if (r == nullptr) continue;
    texte += Nom(r);
    texte += '\t';
    for (int32_t k = 1; k <= r->GetNb(); ++k) {
      const int16_t etat =
          static_cast<int16_t>(*r->GetCalquePos(static_cast<uint32_t>(k)) & ~kCalqueNonAffichable);
      texte += static_cast<char>('0' + (etat >= 0 && etat <= 9 ? etat : 0));
    }
    texte += '\n';
  }
  reglages.Unlock();
  texte += "//THE END";
  return texte;
}

int32_t MaxEtatsLusReglage() { return kMaxEtatsReglage; }

namespace {

// The setup text as its reader sees it: comments ("//" to the line end, "/* ... */") taken out,
// runs of blanks made one blank, each line trimmed.
std::vector<std::string> LignesNettoyees(const std::string& texte) {
  std::vector<std::string> lignes(1);
  bool bloc = false;
  for (size_t i = 0; i < texte.size(); ++i) {
    const char c = texte[i];
    if (bloc) {
      if (c == '*' && i + 1 < texte.size() && texte[i + 1] == '/') {
        bloc = false;
        ++i;
      } else if (c == '\n') {
        lignes.emplace_back();
      }
      continue;
    }
    if (c == '/' && i + 1 < texte.size() && texte[i + 1] == '*') {
      bloc = true;
      ++i;
      continue;
    }
    if (c == '/' && i + 1 < texte.size() && texte[i + 1] == '/') {
      while (i < texte.size() && texte[i] != '\n') ++i;
      lignes.emplace_back();
      continue;
    }
    if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < texte.size() && texte[i + 1] == '\n') ++i;
      lignes.emplace_back();
      continue;
    }
    std::string& l = lignes.back();
    if (Blanc(c)) {
      if (!l.empty() && l.back() != ' ') l += ' ';
    } else {
      l += c;
    }
  }
  for (std::string& l : lignes)
    while (!l.empty() && l.back() == ' ') l.pop_back();
  return lignes;
}

}  // namespace

int32_t LireTexteReglagesCalques(const std::string& texte, LCalque& calques,
                                 LReglageCalque& cible) {
  const std::vector<std::string> lignes = LignesNettoyees(texte);
  if (lignes.empty() || lignes[0] != "LAYERSETUP") return -1;
  int32_t lus = 0;
  const uint32_t nbCalques = calques.GetNbElem();
  for (size_t k = 1; k < lignes.size(); ++k) {
    const std::string& l = lignes[k];
    if (l.empty() || l[0] == '/') continue;
    const size_t blanc = l.find(' ');
    if (blanc == std::string::npos || blanc + 1 >= l.size()) continue;
    const std::string nom = l.substr(0, blanc < 31 ? blanc : 31);
    std::string etats = l.substr(blanc + 1);
    if (etats.size() > static_cast<size_t>(MaxEtatsLusReglage()))
      etats.resize(static_cast<size_t>(MaxEtatsLusReglage()));
    const uint32_t n = static_cast<uint32_t>(etats.size());
    const uint32_t taille = EReglageCalque::TaillePour(n);
    // The preset is made over a list of n layers holding the states it is to store.
    LCalque modele;
    if (modele.IListe(kTypeLCalque, nullptr, static_cast<int32_t>(n)) != 0) break;
    bool ok = true;
    for (uint32_t i = 1; i <= n && ok; ++i) {
      int16_t etat = kCalqueCache;
      if (i <= nbCalques) {
        ECalque* c = calques.GetCalque(i);
        if (c != nullptr) etat = c->GetEtatStocke();
        calques.Unlock();
      }
      const char d = etats[i - 1];
      if (d >= '1' && d <= '3') etat = static_cast<int16_t>(d - '0');
      if (modele.AddECalque("") == 0) {
        ok = false;
        break;
      }
      ECalque* m = modele.GetCalque(i);
      const bool cache = (etat & kCalqueNonAffichable) != 0;
      m->SetState(static_cast<int16_t>(etat & ~kCalqueNonAffichable));
      m->Affichable(cache ? 0 : 1);
      modele.Unlock();
    }
    if (!ok) break;
    void* place = cible.GetNouveau(taille);
    if (place == nullptr) break;
    auto* reglage = new (place) EReglageCalque;
    reglage->SetTailleMax(taille);
    if (reglage->IEReglageCalque(nom.c_str(), &modele) == 0) {
      cible.AjouterNouveau();
      ++lus;
    } else {
      reglage->~EReglageCalque();
    }
    cible.Unlock();
  }
  if (lus != 0) cible.Modified(1);
  return lus;
}
