// A text of the model on the model device: broken into lines, each line projected into the view
// and handed to the device's line-of-text step with the size, width factor, angles and slant that
// make its glyphs follow the projected height and width vectors.
#include <cmath>
#include <string>
#include <vector>

#include "foundation/Numeric.h"
#include "render/Fontes.h"
#include "render/TDessin.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTailleMiseEnPage = 20.0;  // points of the line breaker
constexpr size_t kMaxCaracteres = 2047;

double Plier(double a) {
  a = std::fmod(a, 2.0 * kPi);
  if (a < 0) a += 2.0 * kPi;
  return a;
}

bool EstRetour(char16_t c) { return c == 13 || c == 10; }

// The advance of the units [debut, fin) at the breaker's size, as the text layout measures it.
double Avance(const std::string& police, const std::u16string& t, size_t debut, size_t fin) {
  if (fin <= debut) return 0.0;
  FixedPt coins[4];
  if (MesurerTexteTourne(police.c_str(), kTailleMiseEnPage, 0.0, t.substr(debut, fin - debut), 0, 0,
                         coins) != 0)
    return 0.0;
  return static_cast<double>(coins[1].x - coins[0].x) / 65536.0;
}

struct Ligne {
  size_t debut, fin;  // the end is past the line's return when it has one
  bool retour;
};

// Lines end at returns and, with a width, where the next word no longer fits: a line takes as
// many words as fit (spaces after a word hang past the width), and a word wider than the width
// alone is cut between characters, at least one to a line. The rules of the text layout, so that
// a text's own lines come out whole.
std::vector<Ligne> Couper(const std::string& police, const std::u16string& t, double largeur,
                          bool limite) {
  std::vector<Ligne> lignes;
  size_t debut = 0;
  const size_t n = t.size();
  for (;;) {
    size_t dur = debut;
    while (dur < n && !EstRetour(t[dur])) ++dur;
    size_t s = debut;
    auto mesure = [&](size_t fin) {
      size_t f = fin;
      while (f > s && t[f - 1] == u' ') --f;
      return Avance(police, t, s, f);
    };
    while (limite && s < dur && mesure(dur) > largeur) {
      size_t coupe = 0;
      for (size_t e = s + 1; e < dur; ++e) {
        if (!(t[e - 1] == u' ' && t[e] != u' ')) continue;
        if (mesure(e) > largeur) break;
        coupe = e;
      }
      if (coupe == 0) {
        coupe = s + 1;
        while (coupe < dur && Avance(police, t, s, coupe + 1) <= largeur) ++coupe;
      }
      lignes.push_back({s, coupe, false});
      s = coupe;
    }
    if (dur < n) {
      lignes.push_back({s, dur + 1, true});
      debut = dur + 1;
    } else {
      lignes.push_back({s, n, false});
      break;
    }
  }
  return lignes;
}

// A device vector with y upwards, as the angles are measured.
struct Vec {
  double x, y;
  double Norme() const { return std::hypot(x, y); }
  double Angle() const { return std::atan2(y, x); }
};

Vec Depuis(const DevPointReel& o, const DevPointReel& p) { return {p.x - o.x, o.y - p.y}; }

}  // namespace

// Per line: the device size is the part of the projected height across the projected base line;
// the width factor the projected width per model unit over the projected height per model unit,
// corrected for the slant, times the style's own width ratio.
void TDessin::DrawText(const XPoint3& origin, const XVecteur3& a, const XVecteur3& b, double s,
                       double w, const std::u16string& text) {
  const double la = a.Norme(), lb = b.Norme();
  if (la == 0.0 || lb == 0.0 || fProj == nullptr) return;
  const std::u16string t = text.substr(0, kMaxCaracteres);
  const std::string police = PoliceDuStyle(fStyleTexte);
  int32_t fixe = SaturerLong(std::trunc(w / la * kTailleMiseEnPage * 65536.0));
  const bool limite = w != 0.0 && fixe > 0;
  if (fixe <= 0) fixe = 0x7FFFFFFF;
  const std::vector<Ligne> lignes = Couper(police, t, fixe / 65536.0, limite);
  const XVecteur3 descente = XVecteur3(-a).Normer(s != 0.0 ? s : 1.0);
  const XVecteur3 largeurLigne = w != 0.0 ? XVecteur3(b).Normer(w) : b;
  platform::gfx::TextLayout layout{t};
  XPoint3 o = origin;
  for (const Ligne& l : lignes) {
    // The next device text call applies font and size again.
    fPoliceAppliquee = -1;
    fTailleAppliquee = -1.0;
    const XPoint3 pts[4] = {o, o + a, o + b, o + largeurLigne};
    DevPointReel dev[4];
    if (User3ToDeviceCoord(pts, dev, 4) == 0) {
      const Vec va = Depuis(dev[0], dev[1]), vb = Depuis(dev[0], dev[2]),
                pw = Depuis(dev[0], dev[3]);
      const double alpha = Plier(pw.Angle());
      const double delta = Plier(va.Angle() - alpha);
      const bool miroir = delta > kPi;
      const double sinus = std::fabs(std::sin(delta));
      const double taille = sinus * va.Norme();
      if (std::trunc(taille * 65536.0) != 0.0) {
        const double facteur =
            (vb.Norme() / lb) * (la / va.Norme()) / sinus * fStyleTexte.GetLargeurSurHauteur();
        layout.justifiedWidth = limite && !l.retour ? pw.Norme() : 0.0;
        DrawTextRc(&dev[0], &dev[3], &dev[1], taille, facteur, alpha, delta, miroir, &layout,
                   static_cast<uint32_t>(l.debut), static_cast<uint32_t>(l.fin - l.debut));
      }
    }
    o = o + descente;
  }
}
