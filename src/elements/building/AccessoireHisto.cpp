// Construction of a 3D accessory from its history: one click (1700), a row along a line at a fixed
// step (1701) or spread evenly to the end (1709), a grid over a parallelogram (1702), a direction
// by two points (1703), a fit on three points (1704 uniform, 1705 free), and the door and window
// frame in its opening (1750) with its mirror, half turn and quarter turn.
//
// The constructions that count copies or fit the object need the library's box: without a library
// (or with a box of no size where they divide by it) they answer 1 and leave the element as it was,
// as they do for a zero step. Copy counts are at least 1 and at most 100 per direction.
#include <algorithm>
#include <cmath>

#include "database/BaseDD.h"
#include "database/Historique.h"
#include "elements/building/Accessoire.h"
#include "elements/building/Bloc.h"

namespace {

// Reads of one history. The reads given a code pointer leave the code there; the others count:
// their codes are ORed into code.
struct Lecture {
  Historique* h;
  BaseDD* base;
  int16_t code = 0;

  XPoint3 Pt(uint32_t i, int16_t* r) {
    XPoint3 p;
    *r = h->GetPt(&p, i, base);
    return p;
  }
  XVecteur3 Vec(uint32_t i, int16_t* r) {
    XVecteur3 v;
    *r = h->GetVec(&v, i);
    return v;
  }
  double Param(uint32_t j, int16_t* r) {
    double v = 0.0;
    *r = h->GetParam(&v, j);
    return *r == 0 ? v : 0.0;
  }
  XPoint3 Pt(uint32_t i) {
    int16_t r = 0;
    const XPoint3 p = Pt(i, &r);
    code |= r;
    return p;
  }
  XVecteur3 Vec(uint32_t i) {
    int16_t r = 0;
    const XVecteur3 v = Vec(i, &r);
    code |= r;
    return v;
  }
  double Param(uint32_t j) {
    int16_t r = 0;
    const double v = Param(j, &r);
    code |= r;
    return v;
  }
};

// The axes of a row or a grid: X along the line, Z the recorded vector and Y square to both,
// stood upright on the vertical option, then each given the length of its recorded vector.
void PoserAxes(Accessoire3D& a, const XVecteur3& ligne, const XVecteur3& dx, const XVecteur3& dy,
               const XVecteur3& dz, bool vertical) {
  a.SetDirs(ligne, dz ^ ligne, dz);
  if (vertical) a.OptionVerticale();
  XVecteur3 x = a.GetDirX(), y = a.GetDirY(), z = a.GetDirZ();
  x.Normer(dx.Norme());
  y.Normer(dy.Norme());
  z.Normer(dz.Norme());
  a.SetDirs(x, y, z);
}

// A flag stored as a double: truncated toward zero, the low byte deciding.
bool Drapeau(double v) {
  const double t = std::trunc(v);
  return std::isfinite(t) && std::fmod(t, 256.0) != 0.0;
}

// trunc(longueur / |pas|) clamped to 0 .. 4294967295, plus 1, at most 100.
uint32_t NombreCopies(double longueur, double pas) {
  double n = std::trunc(longueur / std::fabs(pas));
  if (!(n > 0.0)) n = 0.0;
  if (n > 4294967295.0) n = 4294967295.0;
  return static_cast<uint32_t>(std::min<double>(kMaxRepetitions, n + 1.0));
}

// Insertion indices on the library box's minimum-X and maximum-X faces.
bool SurFaceXMin(int16_t t) {
  static constexpr int16_t k[] = {0, 3, 4, 7, 11, 12, 15, 19, 24};
  return std::find(std::begin(k), std::end(k), t) != std::end(k);
}
bool SurFaceXMax(int16_t t) {
  static constexpr int16_t k[] = {1, 2, 5, 6, 9, 13, 14, 17, 22};
  return std::find(std::begin(k), std::end(k), t) != std::end(k);
}

}  // namespace

int16_t Accessoire3D::ExecuteHisto(Historique* h) {
  switch (h->GetNumFonction()) {
    case kFnAcces: return FCreaAcces(h);
    case kFnAccesLigne:
    case kFnAccesLigneRepartie: return FCreaAccesLigne(h);
    case kFnAccesPlan: return FCreaAccesPlan(h);
    case kFnAcces2Pt: return FCreaAcces2Pt(h);
    case kFnAcces3PtUniforme: return FCreaAcces3Pt(h, 1);
    case kFnAcces3PtLibre: return FCreaAcces3Pt(h, 0);
    case kFnHuisserie: return FCreaHuisserie(h);
    default: return -1;
  }
}

void Accessoire3D::Reinitialiser() {
  fPasX = fPasY = fPasZ = XVecteur3();
  fNbRepX = fNbRepY = fNbRepZ = 1;
  Modified();
  FlagOFF(kAccHuisserie);
}

// Outline: with Z already vertical nothing changes; a horizontal Z becomes the Y axis and the
// vertical the new Z; an oblique Z is replaced by the vertical and X, Y made square to it. Z keeps
// its length; X and Y take the lengths the cross products give.
void Accessoire3D::OptionVerticale() {
  const double longueur = fDirZ.Norme();
  const XVecteur3 haut(0.0, 0.0, 1.0);
  if ((fDirZ ^ haut).EstVide()) return;
  if (fDirZ.z == 0.0) {
    fDirY = fDirZ;
    fDirZ = haut;
    fDirX = fDirY ^ fDirZ;
  } else {
    fDirZ = haut;
    fDirY = fDirZ ^ fDirX;
    fDirX = fDirY ^ fDirZ;
  }
  fDirZ.Normer(longueur);
}

int16_t Accessoire3D::FCreaAcces(Historique* h) {
  Lecture l{h, GetBase()};
  int16_t c = 0;
  // Of the point and the axes, only the Z axis's read counts.
  fOrigine = l.Pt(1, &c);
  fDirX = l.Vec(2, &c);
  fDirY = l.Vec(3, &c);
  fDirZ = l.Vec(4);
  fOrientation = l.Param(1) / 1000.0;
  const double vertical = l.Param(3);
  if (Drapeau(vertical)) OptionVerticale();
  Reinitialiser();
  return l.code;
}

// Outline: the X axis runs from P1 to P2 and Y lies square to it in the work plane; the copies
// stand |t| apart along the line. 1701 keeps the step and counts the copies that fit with the
// object's width; 1709 spreads them so that the first and last stand at the ends of the line, the
// length first adjusted by the object's width when the insertion point lies on one of its X faces.
int16_t Accessoire3D::FCreaAccesLigne(Historique* h) {
  Lecture l{h, GetBase()};
  const uint32_t fn = h->GetNumFonction();
  const XPoint3 p1 = l.Pt(1);
  const XPoint3 p2 = l.Pt(2);
  const XVecteur3 dx = l.Vec(3);
  const XVecteur3 dy = l.Vec(4);
  const XVecteur3 dz = l.Vec(5);
  const double orientation = l.Param(1) / 1000.0;
  const double vertical = l.Param(3);
  double t = l.Param(4);

  XPoint3 mn, mx;
  if (!BoiteLibrairie(&mn, &mx) || t == 0.0 || !std::isfinite(t)) return 1;
  const XVecteur3 ligne = p2 - p1;
  if (ligne.EstVide()) return 1;
  double longueur = ligne.Norme();
  const double w = (fBoite[1] - fBoite[0]).Norme();

  fOrigine = p1;
  fOrientation = orientation;
  PoserAxes(*this, ligne, dx, dy, dz, Drapeau(vertical));
  fPasX = ligne;
  fPasY = dz ^ fPasX;
  fPasY.Normer(t);

  if (fn == kFnAccesLigneRepartie) {
    if (fInsertPtType <= 24) {
      if (SurFaceXMin(fInsertPtType))
        longueur -= w;
      else if (SurFaceXMax(fInsertPtType))
        longueur += w;
    }
    fNbRepX = NombreCopies(longueur, t);
    // One copy stands at P1 with the given step; more are spread over the adjusted length.
    if (fNbRepX > 1) t = longueur / static_cast<double>(fNbRepX - 1);
  } else {
    fNbRepX = NombreCopies(longueur - w, t);
  }
  fNbRepY = 1;
  fPasX.Normer(t);
  fPasZ = dz;
  fPasZ.Normer(t);
  fNbRepZ = 1;
  Modified();
  FlagOFF(kAccHuisserie);
  return l.code;
}

int16_t Accessoire3D::FCreaAccesPlan(Historique* h) {
  Lecture l{h, GetBase()};
  const XPoint3 p1 = l.Pt(1);
  const XPoint3 p2 = l.Pt(2);
  const XPoint3 p3 = l.Pt(3);
  const XVecteur3 dx = l.Vec(4);
  const XVecteur3 dy = l.Vec(5);
  const XVecteur3 dz = l.Vec(6);
  const double orientation = l.Param(1) / 1000.0;
  const double vertical = l.Param(3);
  const double tx = l.Param(4);
  const double ty = l.Param(5);

  XPoint3 mn, mx;
  if (!BoiteLibrairie(&mn, &mx) || tx == 0.0 || ty == 0.0 || !std::isfinite(tx) ||
      !std::isfinite(ty))
    return 1;
  const XVecteur3 cote = p2 - p1;
  if (cote.EstVide()) return 1;
  const double w = (fBoite[1] - fBoite[0]).Norme();
  const double d = (fBoite[3] - fBoite[0]).Norme();

  fOrigine = p1;
  fOrientation = orientation;
  PoserAxes(*this, cote, dx, dy, dz, Drapeau(vertical));
  fPasX = cote;
  fPasY = p3 - p2;
  fNbRepX = NombreCopies(fPasX.Norme() - w, tx);
  fNbRepY = NombreCopies(fPasY.Norme() - d, ty);
  fPasX.Normer(tx);
  fPasY.Normer(ty);
  fPasZ = dz;
  fPasZ.Normer(ty);
  fNbRepZ = 1;
  Modified();
  FlagOFF(kAccHuisserie);
  return l.code;
}

// The clicked distance gives the direction only: the sizes come from the proportions recorded
// with the history (or, in an older history without them, from the Z vector's length).
int16_t Accessoire3D::FCreaAcces2Pt(Historique* h) {
  Lecture l{h, GetBase()};
  fOrigine = l.Pt(1);
  const XPoint3 p2 = l.Pt(2);
  fDirZ = l.Vec(3);
  const double lz = fDirZ.Norme();
  fOrientation = l.Param(1) / 1000.0;
  const double vertical = l.Param(3);
  int16_t c4 = 0, c5 = 0, c6 = 0;
  const double sx = l.Param(4, &c4);
  const double sy = l.Param(5, &c5);
  const double sz = l.Param(6, &c6);
  fDirX = p2 - fOrigine;
  fDirY = fDirZ ^ fDirX;
  if (fDirX.EstVide()) return 1;
  if (Drapeau(vertical)) OptionVerticale();
  if (c4 != 0 || c5 != 0 || c6 != 0) {
    fDirX.Normer(lz);
    fDirY.Normer(lz);
    fDirZ.Normer(lz);
  } else {
    fDirX.Normer(sx);
    fDirY.Normer(sy);
    fDirZ.Normer(sz);
  }
  Reinitialiser();
  return l.code;
}

// Outline: the library's X size spans P1 to P2; Y lies square to X in the work plane on the side
// of P3, with the X scale (uniform) or fitted to the distance of P3 from the line (free, by the
// insertion point: from a Y face of the box, or from its middle); Z takes the recorded height.
int16_t Accessoire3D::FCreaAcces3Pt(Historique* h, uint8_t uniforme) {
  Lecture l{h, GetBase()};
  const XPoint3 p1 = l.Pt(1);
  const XPoint3 p2 = l.Pt(2);
  const XPoint3 p3 = l.Pt(3);
  const XVecteur3 dz = l.Vec(4);
  l.Param(1);
  l.Param(2);
  const double hauteur = l.Param(3);

  XPoint3 mn, mx;
  if (!BoiteLibrairie(&mn, &mx)) return 1;
  const double w = (fBoite[1] - fBoite[0]).Norme();
  const double d = (fBoite[3] - fBoite[0]).Norme();
  if (w == 0.0 || (!uniforme && d == 0.0)) return 1;

  fOrigine = p1;
  fDirZ = dz;
  fDirX = p2 - p1;
  const double longueur = fDirX.Norme();
  XVecteur3 u = fDirZ ^ fDirX;
  u.Normer(1.0);
  const double composante = (p3 - p2).GetComposantLineaire(u);
  fDirY = u;
  fDirX.Normer(longueur / w * 1000.0);
  double ly = 0.0;
  if (uniforme) {
    const double signe = composante > 0.0 ? 1.0 : composante < 0.0 ? -1.0 : 0.0;
    ly = 1000.0 * signe * longueur / w;
  } else if (fInsertPtType == 3) {
    ly = 1000.0 * composante / d;
  } else if (fInsertPtType == 0) {
    ly = 1000.0 * -composante / d;
  } else {
    ly = 2.0 * 1000.0 * -composante / d;
  }
  fDirY.Normer(ly);
  fDirZ.Normer(hauteur);
  if (fDirX.EstVide() || fDirY.EstVide() || fDirZ.EstVide()) return 1;
  Reinitialiser();
  return l.code;
}

// =============================================================================================
// Frames

// Outline: the frame takes the opening's edges as axes, is stretched per auto-size flag to the
// opening, and mirrored while its mirrored flag is set, so that every replay follows the opening
// and keeps the mirror. An axis without auto-size keeps the scale it has: the frame tools give a
// new frame the uniform scale of parameter 3, and a scale typed later in the frame's dialogs
// stays through every replay. Only an axis with no length yet takes parameter 3.
int16_t Accessoire3D::FCreaHuisserie(Historique* h) {
  PntC* point = nullptr;
  const int16_t r = h->GetPntCPtr(&point, 1);
  if (r != 0) return r;
  const uint32_t id = point->GetId1();
  if (id == 0) return 1;
  SetIDPere(id);
  ElemBase* e = Element(id);
  if (e == nullptr || e->GetType() != kTypeOuverture) return -1;
  const auto* ouverture = static_cast<const BlocGeo*>(e);
  Lecture l{h, GetBase()};
  fOrigine = l.Pt(1);
  fOrientation = l.Param(1) / 1000.0;
  const double echelle = l.Param(3);
  FlagON(kAccHuisserie);
  const auto longueur = [echelle, this](const XVecteur3& v, uint32_t automatique) {
    const double n = v.Norme();
    return Is(automatique) || n == 0.0 ? echelle : n;
  };
  const double lx = longueur(fDirX, kAccAutoX), ly = longueur(fDirY, kAccAutoY),
               lz = longueur(fDirZ, kAccAutoZ);
  fDirX = ouverture->GetPtBas(1) - ouverture->GetPtBas(0);
  fDirY = ouverture->GetPtBas(3) - ouverture->GetPtBas(0);
  fDirZ = ouverture->GetPtHaut(0) - ouverture->GetPtBas(0);
  fDirX.Normer(lx);
  fDirY.Normer(ly);
  fDirZ.Normer(lz);
  CalculVecteurDirAuto();
  fPasX = fPasY = fPasZ = XVecteur3();
  fNbRepX = fNbRepY = fNbRepZ = 1;
  if (Is(kAccMiroir)) fDirX = -fDirX;
  CalerSurOuverture(*ouverture);
  Modified();
  return l.code;
}

void Accessoire3D::CalerSurOuverture(const BlocGeo& ouverture) {
  if (!Is(kAccAutoX) && !Is(kAccAutoY) && !Is(kAccAutoZ)) return;
  XPoint3 mn, mx;
  if (!BoiteLibrairie(&mn, &mx)) return;
  XPoint3 coins[8];
  for (uint32_t i = 0; i < 8; ++i) coins[i] = fBoite[i];
  TMatrice4 m;
  GetMatriceTrans(&m, 0, 0, XVecteur3(1.0, 1.0, 1.0));
  m.Transforme(coins, 8);
  const XPoint3 b0 = ouverture.GetPtBas(0);
  const struct {
    uint32_t flag;
    XVecteur3 arete;
  } axes[] = {{kAccAutoX, ouverture.GetPtBas(1) - b0},
              {kAccAutoY, ouverture.GetPtBas(3) - b0},
              {kAccAutoZ, ouverture.GetPtHaut(0) - b0}};
  for (const auto& a : axes) {
    const double longueur = a.arete.Norme();
    if (!Is(a.flag) || longueur == 0.0) continue;
    XVecteur3 u = a.arete;
    u.Normer(1.0);
    double bas = 2e20, haut = -2e20;
    for (const XPoint3& c : coins) {
      const double t = (c - b0) * u;
      bas = std::min(bas, t);
      haut = std::max(haut, t);
    }
    // The box's middle onto the edge's middle: exact when the box was stretched to the edge.
    const XVecteur3 decalage = u * (longueur / 2.0 - (bas + haut) / 2.0);
    fOrigine = fOrigine + decalage;
    for (XPoint3& c : coins) c = c + decalage;
  }
}

void Accessoire3D::CalerSurPere() {
  const ElemBase* e = Element(GetIDPere());
  if (e != nullptr && e->GetType() == kTypeOuverture)
    CalerSurOuverture(*static_cast<const BlocGeo*>(e));
}

void Accessoire3D::RotHui(uint32_t k) {
  fDirX = -fDirX;
  FlagONOFF(kAccMiroir);
  Modified();
  if ((k & 1u) == 0) {
    CalerSurPere();
    return;
  }
  fOrientation += 180.0;
  if (fOrientation > 360.0) fOrientation -= 360.0;
  Historique* h = nullptr;
  if (GetHistorique(&h) == 0 && h->GetNumFonction() == kFnHuisserie)
    h->SetParam(1000.0 * fOrientation, 1);
  static constexpr int16_t kPaires[][2] = {{0, 3},   {1, 2},   {4, 7},   {5, 6},  {8, 10},
                                           {13, 14}, {12, 15}, {16, 18}, {21, 23}};
  for (const auto& p : kPaires) {
    if (fInsertPtType == p[0] || fInsertPtType == p[1]) {
      PermuteInsertPt(fInsertPtType, p[0], p[1]);
      break;
    }
  }
  CalerSurPere();
}

// Outline: the opening's front and back faces turn by one corner, so that its width and height
// edges exchange roles; X and Z of the frame follow, auto-size runs again and the insertion index
// moves one step along its cycle. Only the opening's stored corners turn: an opening that keeps
// its history rebuilds them from its construction at its next replay, without the turn.
int16_t Accessoire3D::Rot2Hui(uint32_t) {
  ElemBase* e = Element(GetIDPere());
  if (e == nullptr || e->GetType() != kTypeOuverture) return -1;
  auto* ouverture = static_cast<BlocGeo*>(e);
  XPoint3 b[4], t[4];
  ouverture->GetCoins(b, t);
  const XPoint3 nb[4] = {b[1], t[1], t[2], b[2]};
  const XPoint3 nt[4] = {b[0], t[0], t[3], b[3]};
  ouverture->SetPtBasHaut(nb, nt);
  ouverture->Modified();
  const XVecteur3 ancienX = fDirX;
  fDirX = -fDirZ;
  fDirZ = ancienX;
  static constexpr int16_t kCycles[][4] = {{0, 4, 5, 1},     {3, 7, 6, 2},    {8, 12, 16, 13},
                                           {10, 15, 18, 14}, {11, 19, 17, 9}, {20, 24, 25, 22}};
  bool fait = false;
  for (const auto& cycle : kCycles) {
    for (int k = 0; k < 4 && !fait; ++k) {
      if (fInsertPtType == cycle[k]) {
        fInsertPtType = cycle[(k + 1) % 4];
        fait = true;
      }
    }
  }
  // The frame is fitted once its insertion point has turned: the placement reads it, and a
  // frame fitted before would sit half its size away, as a replay of its history shows.
  CalculVecteurDirAuto();
  CalerSurOuverture(*ouverture);
  Modified();
  return 0;
}

void Accessoire3D::EffaceHist(uint32_t opNumber) {
  const ElemBase* pere = Element(GetIDPere());
  if (pere != nullptr && pere->GetType() == kTypeOuverture) return;
  ElemBase::EffaceHist(opNumber);
}
