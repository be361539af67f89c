// The face mesh in a perspective: it is always taken as concave, so each of its triangles and
// quadrilaterals is a volume and a mask of its own; its edges (degenerate ones left out) and its
// facets are its output objects.
#include <algorithm>

#include "database/FamillePers.h"
#include "elements/building/MultiFace.h"
#include "foundation/BilanPers.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/EqPers.h"
#include "hiddenline/PersFac.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PersSeg.h"
#include "hiddenline/PrmPers.h"
#include "hiddenline/VolPers.h"
#include "render/ProcAction.h"

namespace {

constexpr const char* kFichier = "Source/S2/Pers/S/PrsMltFc";

void Bug(int32_t code, int32_t ligne) { gBilanPers.SetBug(code, ligne, kFichier, "MultiFace"); }

// Emptiness is read from the box, which may not be computed yet.
bool Vide(MultiFace& mf) {
  XPoint3 min, max;
  return !mf.GetEncombrement(&min, &max) || mf.EstVide();
}

}  // namespace

int32_t MultiFace::ExactVisibleGlobal(EqListe& masks) {
  if (Vide(*this)) {
    Bug(171, __LINE__);
    return kCodeVI;
  }
  CodeVue r = kCodeND;
  auto combine = [&](CodeVue v) {
    if (r == kCodePA) return;
    r = (v == kCodePA || (r != kCodeND && v != r)) ? kCodePA : v;
  };
  for (uint32_t i = 0; i < GetNbSegment() && r != kCodePA; ++i) {
    XPoint3 t[2];
    GetSegment(i, t[0], t[1]);
    if (!(t[0] == t[1])) combine(masks.ExactVoirB(t));
  }
  for (uint32_t i = 0; i < GetNbFacette3() && r != kCodePA; ++i) {
    XPoint3 t[3];
    GetFacette3(i, t[0], t[1], t[2]);
    combine(masks.ExactVoirNP(3, t));
  }
  for (uint32_t i = 0; i < GetNbFacette4() && r != kCodePA; ++i) {
    XPoint3 t[4];
    GetFacette4(i, t[0], t[1], t[2], t[3]);
    combine(masks.ExactVoirNP(4, t));
  }
  if (r == kCodeND) {
    Bug(172, __LINE__);
    return kCodeVI;
  }
  return r;
}

void MultiFace::CreeVolume(PrmPers& prm) {
  if (Vide(*this) || !HasFacettes() || !prm.IsVolume()) return;
  VolGroupe* g = prm.GetVolume();
  if (g->GetTailleDispo() < sizeof(VolGroupe)) return;
  VolGroupe* s = g->GetSGroupe();
  if (s == nullptr) return;
  for (uint32_t i = 0; i < GetNbFacette3(); ++i) {
    XPoint3 t[3];
    GetFacette3(i, t[0], t[1], t[2]);
    s->AjouteFac3(t);
  }
  for (uint32_t i = 0; i < GetNbFacette4(); ++i) {
    XPoint3 t[4];
    GetFacette4(i, t[0], t[1], t[2], t[3]);
    s->AjouteFac4(t);
  }
  if (!s->EstVide()) g->AjouteLeSuivant();
}

void MultiFace::CreeMasque(PrmPers& prm) {
  if (Vide(*this) || !HasFacettes()) return;
  const PVec3 obs = prm.GetObs();
  if (obs.IsNul()) {
    Bug(174, __LINE__);
    return;
  }
  PrmPers s;
  if (!s.InitSousMasque(prm, prm.GetCacheInt())) {
    Bug(175, __LINE__);
    return;
  }
  EqListe& liste = *s.GetMasque();
  liste.AjouteFixe(kCodePA);
  const bool cache = prm.IsCacheInt();
  for (uint32_t i = 0; i < GetNbFacette3(); ++i) {
    XPoint3 t[3];
    GetFacette3(i, t[0], t[1], t[2]);
    VolFac3 f;
    f.Init(t);
    if (cache)
      f.CalculEqV(liste, obs);
    else
      f.CalculAntiEq(liste, obs);
  }
  for (uint32_t i = 0; i < GetNbFacette4(); ++i) {
    XPoint3 t[4];
    GetFacette4(i, t[0], t[1], t[2], t[3]);
    VolFac4 f;
    f.Init(t);
    if (cache)
      f.CalculEqV(liste, obs);
    else
      f.CalculAntiEq(liste, obs);
  }
  prm.AjouteSousMasque();
  prm.SetObsInStone(s);
}

void MultiFace::CreeSeg(PrmPers& prm) {
  PersGroupe* g = prm.GetObjet();
  if (g == nullptr) return;
  const Attribut a = GetAttributPers(*this);
  for (uint32_t i = 0; i < GetNbSegment(); ++i) {
    XPoint3 p, q;
    GetSegment(i, p, q);
    if (!(p == q)) g->AjouteSeg(p, q, a);
  }
}

void MultiFace::CreeFac(PrmPers& prm) {
  PersGroupe* g = prm.GetObjet();
  if (g == nullptr) return;
  const Attribut a = GetAttributPers(*this);
  for (uint32_t i = 0; i < GetNbFacette3(); ++i) {
    XPoint3 t[3];
    GetFacette3(i, t[0], t[1], t[2]);
    PersFac f;
    f.Init3(t);
    f.SetAttribut(a);
    g->Ajoute(f);
  }
  for (uint32_t i = 0; i < GetNbFacette4(); ++i) {
    XPoint3 t[4];
    GetFacette4(i, t[0], t[1], t[2], t[3]);
    PersFac f;
    f.Init(t, a);
    g->Ajoute(f);
  }
}

void MultiFace::CreeObj(PrmPers& prm) {
  if (Vide(*this) || (!prm.IsSeg() && !prm.IsFac())) return;
  PrmPers s;
  if (!s.InitSousObjet(prm)) {
    Bug(181, __LINE__);
    return;
  }
  if (s.IsSeg()) CreeSeg(s);
  if (s.IsFac()) CreeFac(s);
  prm.AjouteSousObjet();
}

int32_t MultiFace::GetTailleSeg(PrmPers&) {
  return static_cast<int32_t>(PersSeg::EvalueTaille() * GetNbSegment());
}

int32_t MultiFace::GetTailleFac(PrmPers&) {
  return static_cast<int32_t>(PersFac::EvalueTaille() * (GetNbFacette3() + GetNbFacette4()));
}

int32_t MultiFace::GetTailleVolume(PrmPers&) {
  if (Vide(*this) || !HasFacettes()) return 0;
  return static_cast<int32_t>(sizeof(VolGroupe) + sizeof(VolFac3) * GetNbFacette3() +
                              sizeof(VolFac4) * GetNbFacette4());
}

int32_t MultiFace::GetTailleMasque(PrmPers&) {
  if (Vide(*this) || !HasFacettes()) return 0;
  return static_cast<int32_t>(EqListe::EvalueTaille() + Faclip::EvalueTaille(11) +
                              Faclip::EvalueTaille(4) * (GetNbFacette3() + 2 * GetNbFacette4()));
}

int16_t MultiFace::DoSegFac34(ProcAction& sink) const {
  int16_t statut = 0;
  auto garde = [&statut](int16_t s) {
    if (s != 0) statut = s;
  };
  const ElemBase* pere = GetIDPere() != 0 ? Element(GetIDPere()) : nullptr;
  const bool deBloc = pere != nullptr && pere->GetType() == kTypeBloc;
  if (deBloc) sink.ActionNormal(pere->GetNormal(static_cast<uint32_t>(GetTypeMF())));
  if (!deBloc || sink.mode != kModeFaces) {
    for (uint32_t i = 0; i < fNbSegment; ++i) {
      XPoint3 a, b;
      GetSegment(i, a, b);
      garde(sink.ActionSeg(a, b));
    }
  }
  for (uint32_t i = 0; i < fNbFacette3; ++i) {
    XPoint3 a, b, c;
    GetFacette3(i, a, b, c);
    if (!deBloc) {
      XVecteur3 n = (b - a) ^ (c - a);
      if (n.Norme() > 0.0) n.Normer(1.0);
      sink.ActionNormal(n);
    }
    garde(sink.ActionFac3(a, b, c));
  }
  for (uint32_t i = 0; i < fNbFacette4; ++i) {
    XPoint3 a, b, c, d;
    GetFacette4(i, a, b, c, d);
    if (!deBloc) {
      XVecteur3 n = (c - a) ^ (d - b);
      if (n.Norme() > 0.0) n.Normer(1.0);
      sink.ActionNormal(n);
    }
    garde(sink.ActionFac4(a, b, c, d));
  }
  return statut;
}
