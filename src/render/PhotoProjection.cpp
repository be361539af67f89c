// The camera's projection and matrices: one projection class per kind of slot, and the matrices
// built from the eye, the target and the scale as the projections place points.
#include "render/PhotoProjection.h"

#include "geometry/Geo3D.h"
#include "geometry/XPlan.h"
#include "render/PConique.h"
#include "render/ProjAxo.h"

namespace {
// Camera slots with a kind of their own; the others are axonometric views.
constexpr int16_t kSlotPlan = 0;
constexpr int16_t kSlotPerspective = 2;
constexpr int16_t kNbSlots = 7;

// The plan's fixed eye and target: straight down from one metre above the origin.
constexpr XPoint3 kOeilPlan(0.0, 0.0, 100000.0);
constexpr XPoint3 kCiblePlan(0.0, 0.0, 0.0);

using Matrice = double[4][4];

void Identite(Matrice m) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] = i == j ? 1.0 : 0.0;
}

// Row i, column j becomes entry j * 4 + i: OpenGL's column order.
void EnColonnes(const Matrice m, double out[16]) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) out[j * 4 + i] = m[i][j];
}

// The eye and target a slot's matrices are built from.
void OeilCible(int16_t slot, const Photo& photo, XPoint3& oeil, XPoint3& cible) {
  if (slot == kSlotPlan) {
    oeil = kOeilPlan;
    cible = kCiblePlan;
  } else {
    oeil = photo.fObservateur;
    cible = photo.fCible;
  }
}
}  // namespace

Projection* InitProjection(const Photo& photo, int16_t slot, const XPlan& travail) {
  if (slot < 0 || slot >= kNbSlots) return nullptr;
  Projection* p;
  if (slot == kSlotPlan) {
    p = new ProjZ();
  } else if (slot == kSlotPerspective) {
    auto* c = new ProjectionConique();
    c->Init(photo.fObservateur, photo.fCible);
    p = c;
  } else {
    auto* a = new ProjectionAxo();
    a->Init(photo.fObservateur, photo.fCible);
    p = a;
  }
  p->InitTravail(travail.GetOrigine(), travail.GetNormal());
  return p;
}

// Scale by s = 2 numerator / denominator (one database unit is two eye units per device unit),
// then look from the eye at the target. The up vector is +z, except for a view exactly along the
// vertical, where it is +y: looking down the view's X axis is then +x and its Y axis +y, looking up
// X is -x and Y +y, as in the two-dimensional view of the same slot. The plan always looks down on
// the origin with +y up. In every case the eye-space axes are the projection plane's own (X =
// forward ^ up, Y = X ^ forward), so the matrices and the drawn view agree.
void CalculMatrixView(const Photo& photo, int16_t slot, double out[16]) {
  XPoint3 oeil, cible;
  OeilCible(slot, photo, oeil, cible);
  XVecteur3 avant = cible - oeil;
  const bool verticale = avant.x == 0.0 && avant.y == 0.0;
  const XVecteur3 haut =
      slot == kSlotPlan || verticale ? XVecteur3(0.0, 1.0, 0.0) : XVecteur3(0.0, 0.0, 1.0);
  avant.Normer(1.0);
  XVecteur3 cote = avant ^ haut;
  cote.Normer(1.0);
  const XVecteur3 dessus = cote ^ avant;

  const double s =
      2.0 * static_cast<double>(photo.fNumerateur) / static_cast<double>(photo.fDenominateur);
  const XVecteur3 o(oeil.x, oeil.y, oeil.z);
  const XVecteur3 lignes[3] = {cote, dessus, -avant};
  Matrice m;
  Identite(m);
  for (int i = 0; i < 3; ++i) {
    m[i][0] = s * lignes[i].x;
    m[i][1] = s * lignes[i].y;
    m[i][2] = s * lignes[i].z;
    m[i][3] = -s * (lignes[i] * o);
  }
  EnColonnes(m, out);
}

// The projection matrix of a slot (k = numerator / denominator):
//  1. depths of the eight corners of the scene box along the unit vector from the eye toward the
//     target (negative behind the eye); near = 2 k dmin - 1, far = 2 k dmax + 1 in eye units, one
//     unit of margin each side;
//  2. perspective slot: near at least 10; the viewport of w / k by h / k database units around the
//     view centre, seen at the target's distance D, gives the frustum's sides at the near plane;
//  3. other slots: an orthographic box of 2 (k c -+ w / 2) by 2 (k c -+ h / 2) eye units around
//     the view centre c, the halves of the viewport taken in whole pixels; near is not clamped.
void CalculMatrixProjection(const Photo& photo, int16_t slot, int32_t largeur, int32_t hauteur,
                            const XPoint3& coin1, const XPoint3& coin2, double out[16]) {
  const double k =
      static_cast<double>(photo.fNumerateur) / static_cast<double>(photo.fDenominateur);
  XPoint3 oeil, cible;
  OeilCible(slot, photo, oeil, cible);
  XVecteur3 axe = cible - oeil;
  axe.Normer(1.0);

  const double xs[2] = {coin1.x, coin2.x}, ys[2] = {coin1.y, coin2.y}, zs[2] = {coin1.z, coin2.z};
  double dmin = 0.0, dmax = 0.0;
  for (int i = 0; i < 8; ++i) {
    const XPoint3 c(xs[i & 1], ys[(i >> 1) & 1], zs[(i >> 2) & 1]);
    const double d = (c - oeil) * axe;
    if (i == 0 || d < dmin) dmin = d;
    if (i == 0 || d > dmax) dmax = d;
  }
  const double proche = 2.0 * k * dmin - 1.0;
  const double loin = 2.0 * k * dmax + 1.0;

  Matrice m;
  Identite(m);
  if (slot == kSlotPerspective) {
    const double n = proche > 10.0 ? proche : 10.0;
    const double distance = Distance(oeil, cible);
    const double w = largeur / k, h = hauteur / k;
    const double gauche = (photo.fCentre.x - w / 2.0) * n / distance;
    const double droite = (photo.fCentre.x + w / 2.0) * n / distance;
    const double bas = (photo.fCentre.y - h / 2.0) * n / distance;
    const double haut = (photo.fCentre.y + h / 2.0) * n / distance;
    m[0][0] = 2.0 * n / (droite - gauche);
    m[0][2] = (droite + gauche) / (droite - gauche);
    m[1][1] = 2.0 * n / (haut - bas);
    m[1][2] = (haut + bas) / (haut - bas);
    m[2][2] = -(loin + n) / (loin - n);
    m[2][3] = -2.0 * loin * n / (loin - n);
    m[3][2] = -1.0;
    m[3][3] = 0.0;
  } else {
    const int32_t dl = largeur / 2, dh = hauteur / 2;
    const double gauche = 2.0 * (k * photo.fCentre.x - dl),
                 droite = 2.0 * (k * photo.fCentre.x + dl);
    const double bas = 2.0 * (k * photo.fCentre.y - dh), haut = 2.0 * (k * photo.fCentre.y + dh);
    m[0][0] = 2.0 / (droite - gauche);
    m[0][3] = -(droite + gauche) / (droite - gauche);
    m[1][1] = 2.0 / (haut - bas);
    m[1][3] = -(haut + bas) / (haut - bas);
    m[2][2] = -2.0 / (loin - proche);
    m[2][3] = -(loin + proche) / (loin - proche);
  }
  EnColonnes(m, out);
}
