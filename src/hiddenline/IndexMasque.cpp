// The culling index of a mask list.
//
// Outline:
// 1. The picture plane faces the centre of the members' boxes from the eye (depth axis d, right
//    and up axes u, v). A point p in front of the eye (w = (p - eye).d > 0) goes to
//    ((p - eye).u / w, (p - eye).v / w): the central projection, which maps a convex body in front
//    of the eye onto the convex hull of its corners' images.
// 2. A member's box is grown by kMarge; its eight corners give its picture box, and its distance
//    to the eye its nearest distance. A member hides only points whose ray from the eye passes
//    through its volume beyond the volume's nearest point, so an object whose picture box misses
//    the member's, or whose far end is nearer the eye than the member, is not hidden by it at all.
// 3. A grid of about one cell per member covers the members' picture boxes; each member is listed
//    in every cell its box overlaps, and knows the first cell it is listed in. A question
//    visits the cells of the object's picture box, takes each member once (in the first of those
//    cells that lists it), keeps those that overlap and stand nearer, and merges them with the
//    members met by every object, in the list's order: the pass then makes the same cuts in the
//    same order as over the whole list, less the ones that could change nothing.
// The user's stop request is asked as the members are placed: a stopped index lists every member as
// met by every object, which is the whole list's pass again.
#include "hiddenline/IndexMasque.h"

#include <algorithm>
#include <cmath>

#include "hiddenline/EqListe.h"
#include "hiddenline/PersObj.h"
#include "hiddenline/ServicesPers.h"

namespace {

constexpr int32_t kCotesMax = 2048;

double Norme(const double* a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

void Unitaire(double* a) {
  const double n = Norme(a);
  for (int k = 0; k < 3; ++k) a[k] /= n;
}

void Produit(const double* a, const double* b, double* c) {
  c[0] = a[1] * b[2] - a[2] * b[1];
  c[1] = a[2] * b[0] - a[0] * b[2];
  c[2] = a[0] * b[1] - a[1] * b[0];
}

}  // namespace

bool IndexMasque::Projette(int32_t n, const XPoint3* t, Boite& b, double* loin) const {
  b.x0 = b.y0 = HUGE_VAL;
  b.x1 = b.y1 = -HUGE_VAL;
  for (int32_t i = 0; i < n; ++i) {
    const double r[3] = {t[i].x - fOeil.x, t[i].y - fOeil.y, t[i].z - fOeil.z};
    double w = 1.0;
    if (!fParallele) {
      w = r[0] * fAxe[2][0] + r[1] * fAxe[2][1] + r[2] * fAxe[2][2];
      const double d = Norme(r);
      // Nearly level with the eye the image runs away: such a body counts as not in front.
      if (!(w > 1e-6 * d)) return false;
      if (loin != nullptr) *loin = std::max(*loin, d);
    }
    const double x = (r[0] * fAxe[0][0] + r[1] * fAxe[0][1] + r[2] * fAxe[0][2]) / w;
    const double y = (r[0] * fAxe[1][0] + r[1] * fAxe[1][1] + r[2] * fAxe[1][2]) / w;
    b.x0 = std::min(b.x0, x);
    b.x1 = std::max(b.x1, x);
    b.y0 = std::min(b.y0, y);
    b.y1 = std::max(b.y1, y);
  }
  return n > 0;
}

// The cell's floor, clamped to the grid: below 0 (its floor below 0) the first, from the count on
// (its floor too) the last, otherwise the truncation, which is the floor of a positive number.
int32_t IndexMasque::Colonne(double x) const {
  const double c = (x - fX0) / fPasX;
  return c < 0.0 ? 0 : (c >= fNx ? fNx - 1 : static_cast<int32_t>(c));
}

int32_t IndexMasque::Ligne(double y) const {
  const double c = (y - fY0) / fPasY;
  return c < 0.0 ? 0 : (c >= fNy ? fNy - 1 : static_cast<int32_t>(c));
}

std::vector<EqPers*> IndexMasque::Adresses(EqListe& liste) {
  const int32_t nb = liste.GetNbElem();
  std::vector<EqPers*> a(static_cast<size_t>(std::max(nb, 1)), nullptr);
  EqPers* m = liste.GetFirst();
  for (int32_t i = 1; i < nb; ++i, m = liste.GetNext(m)) a[static_cast<size_t>(i)] = m;
  return a;
}

void IndexMasque::Init(const XPoint3& oeil, EqListe& liste, const std::vector<Envelope>& boites) {
  Init(oeil, Adresses(liste), boites);
}

void IndexMasque::Init(const XPoint3& oeil, const std::vector<EqPers*>& membres,
                       const std::vector<Envelope>& boites) {
  fOeil = oeil;
  fParallele = false;
  const int32_t nb = static_cast<int32_t>(membres.size());
  // The depth axis towards the centre of the members' boxes.
  Envelope tout;
  for (int32_t i = 1; i < nb && i < static_cast<int32_t>(boites.size()); ++i)
    if (boites[static_cast<size_t>(i)].EstPrete()) tout.Ajoute(boites[static_cast<size_t>(i)]);
  double d[3] = {0.0, 0.0, 1.0};
  if (tout.EstPrete()) {
    const XPoint3 c = tout.GetCentre();
    const double v[3] = {c.x - oeil.x, c.y - oeil.y, c.z - oeil.z};
    if (Norme(v) > 0.0) std::copy(v, v + 3, d);
  }
  Construit(d, membres, boites);
}

void IndexMasque::InitParallele(const XVecteur3& direction, EqListe& liste,
                                const std::vector<Envelope>& boites) {
  fOeil = XPoint3(0.0, 0.0, 0.0);
  fParallele = true;
  double d[3] = {direction.x, direction.y, direction.z};
  if (!(Norme(d) > 0.0)) d[2] = 1.0;
  Construit(d, Adresses(liste), boites);
}

void IndexMasque::Construit(const double* profondeur, const std::vector<EqPers*>& membres,
                            const std::vector<Envelope>& boites) {
  const XPoint3 oeil = fOeil;
  const int32_t nb = static_cast<int32_t>(membres.size());
  fAdresses.assign(membres.begin(), membres.end());
  if (fAdresses.empty()) fAdresses.push_back(nullptr);
  fGrille.clear();
  fToujours.clear();
  fDebut.clear();
  fCases.clear();
  fNx = fNy = 0;
  double d[3] = {profondeur[0], profondeur[1], profondeur[2]};
  Unitaire(d);
  const double z[3] = {0.0, 0.0, 1.0};
  const double x[3] = {1.0, 0.0, 0.0};
  double u[3];
  Produit(d, z, u);
  if (Norme(u) < 1e-6) Produit(d, x, u);
  Unitaire(u);
  double v[3];
  Produit(u, d, v);
  for (int k = 0; k < 3; ++k) {
    fAxe[0][k] = u[k];
    fAxe[1][k] = v[k];
    fAxe[2][k] = d[k];
  }

  // Stopped: every member met by every object.
  const auto arrete = [&] {
    fGrille.clear();
    fToujours.clear();
    for (int32_t i = 1; i < nb; ++i) fToujours.push_back(i);
  };
  // Each member in the grid or met by every object.
  for (int32_t i = 1; i < nb; ++i) {
    if (i % 256 == 0 && KbArret()) return arrete();
    const Envelope* e = i < static_cast<int32_t>(boites.size()) ? &boites[static_cast<size_t>(i)]
                                                                 : nullptr;
    Boite b{};
    bool devant = false;
    if (e != nullptr && e->EstPrete()) {
      Envelope g;
      g.InitMinMax(e->GetMin() - kMarge, e->GetMax() + kMarge);
      XPoint3 coins[8];
      g.GetBasHaut(coins, coins + 4);
      devant = Projette(8, coins, b);
      if (devant && fParallele) {
        // Every depth is in front of an eye at infinity.
        b.proche = -HUGE_VAL;
        b.membre = i;
      } else if (devant) {
        const XPoint3 p(std::clamp(oeil.x, g.GetMin().x, g.GetMax().x),
                        std::clamp(oeil.y, g.GetMin().y, g.GetMax().y),
                        std::clamp(oeil.z, g.GetMin().z, g.GetMax().z));
        const double r[3] = {p.x - oeil.x, p.y - oeil.y, p.z - oeil.z};
        b.proche = Norme(r);
        b.membre = i;
      }
    }
    if (devant)
      fGrille.push_back(b);
    else
      fToujours.push_back(i);
  }
  if (fGrille.empty()) return;

  // The grid: about one cell per member, shaped like the members' picture extent.
  double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
  for (const Boite& b : fGrille) {
    x0 = std::min(x0, b.x0);
    y0 = std::min(y0, b.y0);
    x1 = std::max(x1, b.x1);
    y1 = std::max(y1, b.y1);
  }
  const double la = std::max(x1 - x0, 1e-12);
  const double ha = std::max(y1 - y0, 1e-12);
  const double n = static_cast<double>(fGrille.size());
  fNx = static_cast<int32_t>(std::clamp(std::round(std::sqrt(n * la / ha)), 1.0, double(kCotesMax)));
  fNy = static_cast<int32_t>(std::clamp(std::round(n / fNx), 1.0, double(kCotesMax)));
  fX0 = x0;
  fY0 = y0;
  fPasX = la / fNx;
  fPasY = ha / fNy;
  fDebut.assign(static_cast<size_t>(fNx * fNy + 1), 0);
  for (const Boite& b : fGrille)
    for (int32_t l = Ligne(b.y0); l <= Ligne(b.y1); ++l)
      for (int32_t c = Colonne(b.x0); c <= Colonne(b.x1); ++c) ++fDebut[size_t(l * fNx + c + 1)];
  for (size_t k = 1; k < fDebut.size(); ++k) fDebut[k] += fDebut[k - 1];
  if (KbArret()) {
    fNx = fNy = 0;
    fDebut.clear();
    return arrete();
  }
  fCases.resize(static_cast<size_t>(fDebut.back()));
  std::vector<int32_t> suite(fDebut.begin(), fDebut.end() - 1);
  for (size_t k = 0; k < fGrille.size(); ++k) {
    Boite& b = fGrille[k];
    b.colonne = Colonne(b.x0);
    b.ligne = Ligne(b.y0);
    const Entree e{b.x0,
                   b.y0,
                   b.x1,
                   b.y1,
                   b.proche,
                   b.membre,
                   static_cast<int16_t>(b.colonne),
                   static_cast<int16_t>(b.ligne)};
    for (int32_t l = b.ligne; l <= Ligne(b.y1); ++l)
      for (int32_t c = b.colonne; c <= Colonne(b.x1); ++c)
        fCases[size_t(suite[size_t(l * fNx + c)]++)] = e;
  }
}

void IndexMasque::Cherche(int32_t n, const XPoint3* t, Requete& r) const {
  r.fMembres.clear();
  Boite o{};
  // The farthest point's distance from the eye (any, for an eye at infinity).
  double loin = fParallele ? HUGE_VAL : 0.0;
  if (!Projette(n, t, o, &loin)) {
    // Not wholly in front of the eye: every member.
    for (size_t i = 1; i < fAdresses.size(); ++i) r.fMembres.push_back(fAdresses[i]);
    return;
  }
  r.fTrouves.clear();
  if (fNx > 0 && o.x1 >= fX0 && o.y1 >= fY0 && o.x0 <= fX0 + fPasX * fNx &&
      o.y0 <= fY0 + fPasY * fNy) {
    const int32_t c0 = Colonne(o.x0), c1 = Colonne(o.x1);
    const int32_t l0 = Ligne(o.y0), l1 = Ligne(o.y1);
    const int32_t* const debut = fDebut.data();
    const Entree* const cases = fCases.data();
    for (int32_t l = l0; l <= l1; ++l)
      for (int32_t c = c0; c <= c1; ++c) {
        const size_t cas = static_cast<size_t>(l * fNx + c);
        for (const Entree *e = cases + debut[cas], *fin = cases + debut[cas + 1]; e < fin; ++e) {
          if (!(e->x0 <= o.x1 && o.x0 <= e->x1 && e->y0 <= o.y1 && o.y0 <= e->y1 &&
                e->proche < loin))
            continue;
          // Each member once: in the first of the question's cells that lists it.
          if (c == std::max<int32_t>(e->colonne, c0) && l == std::max<int32_t>(e->ligne, l0))
            r.fTrouves.push_back(e->membre);
        }
      }
    // Few members as a rule: sorted in place.
    int32_t* const t = r.fTrouves.data();
    const size_t nt = r.fTrouves.size();
    if (nt > 16) {
      std::sort(r.fTrouves.begin(), r.fTrouves.end());
    } else {
      for (size_t i = 1; i < nt; ++i) {
        const int32_t v = t[i];
        size_t j = i;
        for (; j > 0 && t[j - 1] > v; --j) t[j] = t[j - 1];
        t[j] = v;
      }
    }
  }
  // Both ascending: merged in the list's order.
  if (fToujours.empty()) {
    r.fMembres.resize(r.fTrouves.size());
    for (size_t k = 0; k < r.fTrouves.size(); ++k)
      r.fMembres[k] = fAdresses[static_cast<size_t>(r.fTrouves[k])];
    return;
  }
  size_t a = 0, b = 0;
  while (a < r.fTrouves.size() || b < fToujours.size()) {
    const bool prendA =
        b == fToujours.size() || (a < r.fTrouves.size() && r.fTrouves[a] < fToujours[b]);
    const int32_t i = prendA ? r.fTrouves[a++] : fToujours[b++];
    r.fMembres.push_back(fAdresses[static_cast<size_t>(i)]);
  }
}

void IndexMasque::PartVisible(EqListe& liste, PersObj& obj, int32_t n, const XPoint3* t,
                              Requete& r) const {
  Cherche(n, t, r);
  liste.PartVisible(obj, obj.GetVolume(), r.GetMembres(), r.GetNb());
}
