// History actions: dispatch of the function number to the block, opening and segment
// modifications, and the segment joins and deformations, which work on a copy of the segment's
// ends and write it back only when the result is a proper segment.
#include "database/Action.h"

#include <cmath>
#include <cstring>

#include "database/BaseDD.h"
#include "database/ElemTypes.h"
#include "database/Historique.h"
#include "database/Raccord.h"
#include "database/ServicesElements.h"
#include "foundation/Numeric.h"
#include "geometry/XDroite.h"
#include "geometry/XPlan.h"

XPoint3 Action::gNewPt;
XPoint3 Action::gOldPt;

namespace {

// Parameter j of the history, 0 when it has none.
double Param(Historique* h, uint32_t j) {
  double v = 0.0;
  h->GetParam(&v, j);
  return v;
}
int16_t ParamShort(Historique* h, uint32_t j) { return SaturerShort(Param(h, j)); }

// A working copy of a segment: its two ends.
struct Seg {
  XPoint3 p1;
  XPoint3 p2;
  XPoint3& Fin(bool deux) { return deux ? p2 : p1; }
  XVecteur3 Dir() const { return p2 - p1; }
  bool IsCoherent() const { return p1 != p2; }
};

bool LireSeg(ElemBase* e, Seg* s) {
  ServicesElements* elements = ServicesElements::Actifs();
  if (e == nullptr || e->GetType() != kTypeSegment || elements == nullptr) return false;
  elements->GetPts(e, &s->p1, &s->p2);
  return true;
}

// Only after LireSeg succeeded on e.
void EcrireSeg(ElemBase* e, const Seg& s) {
  ServicesElements::Actifs()->SetPts(e, &s.p1, &s.p2);
  e->Modified();
}

// Meeting point of the line through `origine` along `dir` with the plane through `point` spanned
// by v1 and v2.
bool Rencontre(const XPoint3& origine, const XVecteur3& dir, const XPoint3& point,
               const XVecteur3& v1, const XVecteur3& v2, XPoint3* out) {
  XDroiteInfinie ligne;
  ligne.Init(origine, dir);
  XPlan plan;
  plan.Init(point, v1, v2);
  return ligne.Intersection(plan, *out) && out->IsCoherent();
}

// Intersections of the line from a to b with an element and its family, as distances from a.
int32_t InterDroiteFamille(ElemBase* e, XPoint3& a, XPoint3& b, double* t, int32_t max) {
  int32_t n = e->InterDroite(a, b, t, max);
  if (n < 0) return n;
  for (ElemBase* c : EnfantsDe(e)) {
    if (n >= max) break;
    const int32_t k = InterDroiteFamille(c, a, b, t + n, max - n);
    if (k < 0) return k;
    n += k;
  }
  return n;
}

}  // namespace

// The circle's centre is the circumcentre of the three points; the plane meets the circle's plane
// along a line, whose points at the radius from the centre are the answers.
int32_t CoupeCerclePlan(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3, const XPlan& plan,
                        XPoint3* out) {
  const XVecteur3 a = p2 - p1;
  const XVecteur3 b = p3 - p1;
  const XVecteur3 axb = a ^ b;
  const double n2 = axb * axb;
  if (n2 == 0.0) return 0;
  const XPoint3 centre = p1 + ((b * (a * a) - a * (b * b)) ^ axb) / (2.0 * n2);
  const double rayon = (p1 - centre).Norme();
  XVecteur3 normaleCercle = axb;
  normaleCercle.Normer(1.0);
  XVecteur3 normalePlan = plan.GetNormal();
  if (normalePlan.EstVide()) return 0;
  normalePlan.Normer(1.0);
  XVecteur3 u = normaleCercle ^ normalePlan;  // direction of the common line
  if (u.EstPresqueVide()) return 0;
  u.Normer(1.0);
  const XVecteur3 w = normaleCercle ^ u;  // in the circle's plane, across the common line
  const double d = (centre - plan.GetOrigine()) * normalePlan;
  const double s = -d / (w * normalePlan);
  const XPoint3 pied = centre + w * s;
  const double h2 = rayon * rayon - s * s;
  if (h2 < 0.0) return 0;
  const double h = std::sqrt(h2);
  if (h <= 1e-9) {
    out[0] = pied;
    return 1;
  }
  out[0] = pied + u * h;
  out[1] = pied - u * h;
  return 2;
}

// ---------------------------------------------------------------------------------------------
Action::Action() { SetTaille(static_cast<uint32_t>(sizeof(Action))); }

int16_t Action::IAction(BaseDD* base, ElemParam* param, uint32_t pere, uint32_t mere) {
  const int16_t status = IElemBase(base, param);
  SetIDPere(pere);
  SetIDMere(mere);
  FlagOFF(kElemSelectionnable | kElemDessinable);
  return status;
}

void Action::GetName(char* buffer) { std::strcpy(buffer, "Action"); }

Historique* Action::GetHistoriquePos() {
  return reinterpret_cast<Historique*>(reinterpret_cast<char*>(this) + sizeof(Action));
}

int16_t Action::ModifierElem(TMatrice4* m, uint8_t mode) {
  Historique* h = nullptr;
  if (m != nullptr && GetHistorique(&h) == 0) h->Modifier(m);
  return ElemBase::ModifierElem(m, mode);
}

int16_t Action::ExecuteHisto(Historique* h) {
  switch (h->GetNumFonction()) {
    case kActElargirBloc:
    case kActElargirBlocDist:
    case kActForceLargeur:
    case kActChangeCoin:
    case kActRotFacePoint:
    case kActElargirBlocDist2:
    case kActRotFaceAngle:
    case kActForceFaceAng:
    case kActForceFaceAngSans:
    case kActForceLargeurSym: return SurBloc(h);
    case kActElargirOuv:
    case kActElargirOuvMode1:
    case kActDep4FacesOuv: return SurOuv(h);
    case kActRaccordTSeg: return RaccordTSeg(h);
    case kActRaccordLSeg: return RaccordLSeg(h);
    case kActAllongerSeg:
    case kActDeplacerFinSeg:
    case kActDeplacerFinCommune: return DeformerSeg(h);
    default: return -1;
  }
}

int16_t Action::SurBloc(Historique* h) {
  ElemBase* pere = Element(GetIDPere());
  if (pere == nullptr) return -1;
  pere->Modified();
  XPoint3 p;
  h->GetPt(&p, 1, GetBase());
  const int16_t f1 = ParamShort(h, 1);
  const int16_t f2 = ParamShort(h, 2);
  double angle = Param(h, 3);
  ServicesElements* elements = ServicesElements::Actifs();
  if (elements == nullptr) return -1;
  switch (h->GetNumFonction()) {
    case kActElargirBloc: return elements->Elargir(pere, &p, 0.0, f1, 0);
    case kActElargirBlocDist:
    case kActElargirBlocDist2: return elements->Elargir(pere, &p, Param(h, 2), f1, 0);
    case kActForceLargeur: return elements->ForceLargeur(pere, Param(h, 2), f1);
    case kActChangeCoin: return elements->ChangeCoin(pere, &p, f1);
    case kActRotFacePoint: return elements->RotFacePoint(pere, &p, f1, f2);
    case kActRotFaceAngle: return elements->RotFaceAngle(pere, &angle, f1, f2);
    case kActForceFaceAng: return elements->ForceFaceAng(pere, &angle, f1, f2, 1);
    case kActForceFaceAngSans: return elements->ForceFaceAng(pere, &angle, f1, f2, 0);
    case kActForceLargeurSym: return elements->ForceLargeurSym(pere, Param(h, 2), f1);
    default: return -1;
  }
}

int16_t Action::SurOuv(Historique* h) {
  ElemBase* pere = Element(GetIDPere());
  if (pere == nullptr) return -1;
  pere->Modified();
  XPoint3 p1;
  h->GetPt(&p1, 1, GetBase());
  ServicesElements* elements = ServicesElements::Actifs();
  if (elements == nullptr) return -1;
  switch (h->GetNumFonction()) {
    case kActElargirOuv:
      return elements->Elargir(pere, &p1, 0.0, ParamShort(h, 1),
                               static_cast<uint8_t>(ParamShort(h, 2)));
    case kActElargirOuvMode1: return elements->ElargirSym(pere, &p1, ParamShort(h, 1));
    case kActDep4FacesOuv: {
      XPoint3 p2;
      h->GetPt(&p2, 2, GetBase());
      return elements->Dep4Faces(pere, &p1, &p2);
    }
    default: return -1;
  }
}

// Stretching (1212), moving one end (1213), moving an end shared by every segment (1214).
int16_t Action::DeformerSeg(Historique* h) {
  ElemBase* pere = Element(GetIDPere());
  Seg w;
  if (!LireSeg(pere, &w)) return -1;
  const bool fin2 = Param(h, 1) != 0.0;
  XPoint3 p;
  switch (h->GetNumFonction()) {
    case kActAllongerSeg: {
      // The moving end goes where the line meets the plane through p across the segment.
      h->GetPt(&p, 1, GetBase());
      const XVecteur3 dir = w.Dir();
      XDroiteInfinie ligne;
      ligne.Init(w.p1, dir);
      XPlan plan;
      plan.Init(p, dir);
      XPoint3 i;
      if (ligne.Intersection(plan, i)) w.Fin(fin2) = i;
      break;
    }
    case kActDeplacerFinSeg:
      h->GetPt(&p, 1, GetBase());
      w.Fin(fin2) = p;
      break;
    case kActDeplacerFinCommune:
      h->GetPt(&gNewPt, 1, GetBase());
      gOldPt = w.Fin(fin2);
      if (GetBase() != nullptr) GetBase()->DoToAll(ActionSurSeg, nullptr);
      return 0;
    default: return -1;
  }
  if (!w.IsCoherent()) return -1;
  EcrireSeg(pere, w);
  return 0;
}

void Action::ActionSurSeg(ElemListe* e, void*) {
  ElemBase* el = static_cast<ElemBase*>(e);
  Seg s;
  if (!LireSeg(el, &s)) return;
  if (s.p1.EstProcheDe(gOldPt))
    s.p1 = gNewPt;
  else if (s.p2.EstProcheDe(gOldPt))
    s.p2 = gNewPt;
  EcrireSeg(el, s);
}

// Each segment is extended or cut to the common perpendicular of the two lines: the meeting of
// each line with the plane that holds the other line and the common perpendicular's direction.
int16_t Action::RaccordLSeg(Historique* h) {
  ElemBase* a = Element(GetIDPere());
  ElemBase* b = Element(GetIDMere());
  Seg w1;
  Seg w2;
  if (!LireSeg(a, &w1) || !LireSeg(b, &w2)) return -1;
  const bool fin1 = Param(h, 1) != 0.0;
  const bool fin2 = Param(h, 2) != 0.0;
  const XVecteur3 dA = w1.Dir();
  const XVecteur3 dB = w2.Dir();
  const XVecteur3 n = dA ^ dB;
  XPoint3 i1;
  XPoint3 i2;
  if (!Rencontre(w1.p1, dA, w2.p1, dB, n, &i1) || !Rencontre(w2.p1, dB, w1.p1, dA, n, &i2))
    return -1;
  w1.Fin(fin1) = i1;
  w2.Fin(fin2) = i2;
  if (!w1.IsCoherent() || !w2.IsCoherent()) return -1;
  EcrireSeg(a, w1);
  EcrireSeg(b, w2);
  return 0;
}

// The moving end of the segment goes onto the mere: a segment's line, the nearest crossing with a
// block's family along the segment, or the cut of a circle by the plane that holds the segment
// and the circle's normal (the cut on the side the segment points to).
int16_t Action::RaccordTSeg(Historique* h) {
  ElemBase* s = Element(GetIDPere());
  ElemBase* m = Element(GetIDMere());
  Seg w;
  if (m == nullptr || !LireSeg(s, &w)) return -1;
  const bool fin2 = Param(h, 1) != 0.0;
  const uint32_t type = m->GetType();
  if (type == kTypeSegment) {
    Seg cible;
    LireSeg(m, &cible);
    const XVecteur3 dS = w.Dir();
    const XVecteur3 dM = cible.Dir();
    XPoint3 i;
    if (Rencontre(w.p1, dS, cible.p1, dM, dS ^ dM, &i)) w.Fin(fin2) = i;
  }
  XPoint3 f = w.Fin(!fin2);
  XPoint3 g = w.Fin(fin2);
  if (type == kTypeBloc) {
    double t[20];
    const int32_t n = InterDroiteFamille(m, f, g, t, 20);
    if (n <= 0) return -1;
    int32_t k = 0;
    for (int32_t i = 1; i < n; ++i)
      if (std::fabs(t[i]) < std::fabs(t[k])) k = i;
    XVecteur3 dir = g - f;
    dir.Normer(1.0);
    w.Fin(fin2) = f + dir * t[k];
  } else if (type == kTypeCercle) {
    ServicesElements* elements = ServicesElements::Actifs();
    if (elements == nullptr) return -1;
    XPlan planCercle;
    m->GetPlan(planCercle, 0);
    if (!planCercle.ContientPresque(f) || !planCercle.ContientPresque(g)) return -1;
    XPoint3 dep, fin, inter, centre;
    double rayon = 0.0;
    elements->GetCercle(m, &dep, &fin, &inter, &centre, &rayon);
    XPlan coupe;
    coupe.Init(f, g - f, m->GetNormal(0));
    XPoint3 q[2];
    const int32_t n = CoupeCerclePlan(dep, fin, inter, coupe, q);
    if (n == 0) return -1;
    XPoint3 choisi = q[0];
    if (n == 2) {
      if ((g - centre).Norme() > rayon + 1e-9) {
        choisi = (q[0] - f).Norme() < (q[1] - f).Norme() ? q[0] : q[1];
      } else {
        const XVecteur3 v1 = q[0] - f;
        choisi = (!(g - f).EstDeMemeSens(v1) || v1.EstPresqueVide()) ? q[1] : q[0];
      }
    }
    w.Fin(fin2) = choisi;
  }
  if (!w.IsCoherent()) return -1;
  EcrireSeg(s, w);
  return 0;
}

bool Action::ClnAutorisationMere() {
  Historique* h = nullptr;
  if (GetHistorique(&h) == 0 && h->GetNumFonction() == kActRaccordTSeg) return true;
  return ElemBase::ClnAutorisationMere();
}

int16_t EnregistrerAction() {
  return EnregistrerTypeElem<Action>(kTypeAction, kTailleOrigineElemBase);
}
