// Measuring and breaking a text: the advance of a run of characters in a font at a size, and its
// lines ended by returns and wrapped between words within a width.

#include "render/LignesTexte.h"

#include "render/Fontes.h"

namespace {

// Splits a text into ranges of positions without copying the lines. CouperLignes takes the stretch
// up to the next return and peels lines off its front while the rest measures too wide; widths
// come from AvanceUnites, which reads them off the unrotated image of the run.
bool EstRetour(char16_t c) { return c == 13 || c == 10; }

}  // namespace

double AvanceUnites(const std::string& police, double taille, const std::u16string& texte,
                    size_t debut, size_t fin, int16_t face) {
  if (fin <= debut) return 0.0;
  FixedPt coins[4];
  if (MesurerTexteTourne(police.c_str(), taille, 0.0, texte.substr(debut, fin - debut), 0, 0,
                         coins, face) != 0)
    return 0.0;
  return static_cast<double>(coins[1].x - coins[0].x) / 65536.0;
}

std::vector<LigneTexte> CouperLignes(const std::string& police, double taille,
                                     const std::u16string& t, double largeur, bool limite,
                                     int16_t face) {
  std::vector<LigneTexte> lignes;
  size_t debut = 0;
  const size_t n = t.size();
  for (;;) {
    size_t dur = debut;
    while (dur < n && !EstRetour(t[dur])) ++dur;
    size_t s = debut;
    auto mesure = [&](size_t fin) {
      size_t f = fin;
      while (f > s && t[f - 1] == u' ') --f;
      return AvanceUnites(police, taille, t, s, f, face);
    };
    while (limite && s < dur && mesure(dur) > largeur) {
      size_t coupe = 0;
      for (size_t e = s + 1; e < dur; ++e) {
        // A break is possible only where a word starts after a space, so the spaces stay with the
        // line before.
        if (!(t[e - 1] == u' ' && t[e] != u' ')) continue;
        if (mesure(e) > largeur) break;
        coupe = e;
      }
      // 0 means not even the first word fits; starting from s + 1 guarantees progress at any
      // width.
      if (coupe == 0) {
        coupe = s + 1;
        while (coupe < dur && AvanceUnites(police, taille, t, s, coupe + 1, face) <= largeur) ++coupe;
      }
      lignes.push_back({s, coupe, false});
      s = coupe;
    }
    if (dur < n) {
      lignes.push_back({s, dur + 1, true});
      debut = dur + 1;
    } else {
      // Reached even with nothing left: "ab\r" yields {0, 3, true} and then the empty line {3, 3,
      // false}.
      lignes.push_back({s, n, false});
      break;
    }
  }
  return lignes;
}
