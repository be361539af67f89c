// A text of the model on the model device: broken into lines, each line projected into the view
// and handed to the device's line-of-text step with the size, width factor, angles and slant that
// make its glyphs follow the projected height and width vectors.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/Messages.h"
#include "foundation/Numeric.h"
#include "geometry/Geo3D.h"
#include "render/Fontes.h"
#include "render/LignesTexte.h"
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
  const int16_t face = ToStyleTexteSysteme(fStyleTexte.GetFace());
  int32_t fixe = SaturerLong(std::trunc(w / la * kTailleMiseEnPage * 65536.0));
  const bool limite = w != 0.0 && fixe > 0;
  if (fixe <= 0) fixe = 0x7FFFFFFF;
  const std::vector<LigneTexte> lignes =
      CouperLignes(police, kTailleMiseEnPage, t, fixe / 65536.0, limite, face);
  const XVecteur3 descente = XVecteur3(-a).Normer(s != 0.0 ? s : 1.0);
  const XVecteur3 largeurLigne = w != 0.0 ? XVecteur3(b).Normer(w) : b;
  platform::gfx::TextLayout layout{t};
  XPoint3 o = origin;
  for (const LigneTexte& l : lignes) {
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

void TDessin::EncombrementText(const XPoint3& origin, const XVecteur3& a, const XVecteur3& b,
                               double s, const char* text, XPoint3& min, XPoint3& max) {
  const std::string copie =
      text != nullptr ? std::string(text, strnlen(text, kMaxCaracteres)) : std::string();
  const XVecteur3 descente = XVecteur3(-a).Normer(s != 0.0 ? s : 1.0);
  XPoint3 o = origin;
  size_t debut = 0;
  for (size_t ligne = 0;; ++ligne) {
    const size_t fin = copie.find('\r', debut);
    const size_t longueur = (fin == std::string::npos ? copie.size() : fin) - debut;
    if (ligne > 0) o = o + descente;
    if (ligne == 0 || longueur > 0) {
      min = Min(min, o, o + a);
      min = Min(min, o + b);
      max = Max(max, o, o + a);
      max = Max(max, o + b);
    }
    if (fin == std::string::npos) break;
    debut = fin + 1;
  }
}
