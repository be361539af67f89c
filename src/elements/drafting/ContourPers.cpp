// The contour in a perspective: its outline (with end symbols) and hatch lines as segments in a
// nested group of its own, and, for a contour filled with a pattern, one facet covering exactly its
// inside. Sizes from counting sinks.
#include "database/BaseDD.h"
#include "database/FamillePers.h"
#include "database/StyleHachure.h"
#include "elements/drafting/Contour.h"
#include "elements/drafting/RelaisPers.h"
#include "foundation/BilanPers.h"
#include "hiddenline/PersFac.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PrmPers.h"

namespace {

constexpr const char* kFichier = "Source/S2/Pers/S/PersBDDC";

void Bug(int32_t code, int32_t ligne) { gBilanPers.SetBug(code, ligne, kFichier, "Contour"); }

// The kind of the contour's fill style: 0 without a fill or without a style.
int32_t GenreStyle(const Contour& c) {
  if (!c.Is(kContourRempli)) return 0;
  StyleHachure st;
  return c.CopieStyle(&st) ? st.fType : 0;
}

}  // namespace

bool Contour::IsOpaque() const { return GenreStyle(*this) == kHachureMotifBitmap; }

int32_t Contour::GetTailleSeg(PrmPers&) {
  ProcActionNbSegPers n;
  n.RAZ();
  RelaisPers r(n);
  if (DoExplosionContour(r) != 0) Bug(750, __LINE__);
  if (Is(kContourRempli) && DoExplosion(r) != 0) Bug(751, __LINE__);
  return static_cast<int32_t>(n.GetTailleNecessaire());
}

int32_t Contour::GetTailleFac(PrmPers&) {
  return static_cast<int32_t>(GetNbPt() * PersFac::EvalueTaille());
}

int32_t Contour::GetTailleObj(PrmPers& prm) {
  int32_t t = 0;
  if (prm.IsSeg() || prm.IsCer()) t += GetTailleSeg(prm);
  if (prm.IsFac()) t += GetTailleFac(prm);
  return t;
}

void Contour::CreeObj(PrmPers& prm) {
  PrmPers s;
  if (!s.InitSousObjet(prm)) {
    Bug(145, __LINE__);
    return;
  }
  if (prm.IsSeg() || prm.IsCer()) CreeSeg(s);
  if (s.IsFac() && IsOpaque()) CreeFac(s);
  prm.AjouteSousObjet();
}

// The outline when it is drawn, then, for a hatch of lines (or a style that cannot be found), the
// whole explosion in the hatch's attribute; a pattern is never exploded into segments.
void Contour::CreeSeg(PrmPers& prm) {
  if (prm.GetObjet() == nullptr) {
    Bug(681, __LINE__);
    return;
  }
  ProcActionSegPers puits;
  puits.SetBuffer(prm.GetObjet());
  RelaisPers r(puits);
  if (Is(kContourTrace)) {
    puits.SetAttribut(GetAttributPers(*this));
    if (DoExplosionContour(r) != 0) {
      Bug(752, __LINE__);
      return;
    }
  }
  const int32_t genre = GenreStyle(*this);
  if (!Is(kContourRempli) || genre == kHachureMotifBitmap) return;
  Attribut a = GetAttributPers(*this);
  StyleHachure st;
  if (Is(kContourCouleurInt)) {
    a.SetTexture(0), a.SetEpais(0), a.SetBrosse(0);
    a.SetCouleurFac(GetCouleurInt());
  } else if (CopieStyle(&st)) {
    a.SetCouleur(st.GetCouleur(nullptr, 1));
  } else {
    Bug(747, __LINE__);
  }
  puits.SetAttribut(a);
  if (DoExplosionHachure(r) != 0) Bug(682, __LINE__);
}

// The facet: the rectangle enclosing the outline in the contour's plane, cut down to the inside
// by the outline itself.
void Contour::CreeFac(PrmPers& prm) {
  if (prm.GetObjet() == nullptr) return;
  XPlan plan;
  GetPlan(plan, 0);
  FaceEnglobante englobe;
  englobe.Init(plan);
  RelaisPers r(englobe);
  if (DoExplosionContour(r) != 0) {
    Bug(748, __LINE__);
    return;
  }
  XPoint3 rect[4];
  if (!englobe.GetEnglobante(rect)) return;
  PersFac f;
  f.Init(rect, GetAttributPers(*this));
  ProcActionConcave concave;
  concave.Init(&f);
  RelaisPers rc(concave);
  if (DoExplosionContour(rc) != 0) {
    Bug(0, __LINE__);
    return;
  }
  concave.Termine();
  prm.GetObjet()->Ajoute(f);
}
