// A face of a block as a mesh: the block's face cut by its openings and by the blocks joined to it
// through the hidden-line engine's facet and mask lists, written into the mesh as quads and edges,
// and the lines where L joints meet the face as extra edges. Also the mask lists themselves.
#include <cmath>
#include <new>

#include "database/BaseDD.h"
#include "database/Historique.h"
#include "database/Raccord.h"
#include "elements/building/Bloc.h"
#include "elements/building/MultiFace.h"
#include "elements/building/Ouv.h"
#include "elements/building/VolBlocSansOuv.h"
#include "geometry/XPlan.h"
#include "hiddenline/ActionPers.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PersFac.h"
#include "hiddenline/PersSeg.h"
#include "hiddenline/VolBloc.h"
#include "hiddenline/VolTrou.h"
#include "params/ElemParam.h"

namespace {

Bloc* CommeBloc(ElemBase* e) {
  return e != nullptr && e->GetType() == kTypeBloc ? static_cast<Bloc*>(e) : nullptr;
}

// Empties a mask list: hidden by default, a fixed '__PA' global entry so that it asks its members.
void Vider(EqListe& liste) {
  liste.Init(liste.GetTailleMax(), kCodeCA);
  liste.AjouteFixe(kCodePA);
}

// The hole an opening cuts through its host: of the three families of four parallel edges of the
// opening's hexahedron, the one whose two ends lie on faces of the host (a window's sides run from
// one face of its wall to the opposite one). Each family's starts and ends go round a ring.
void TrouDeOuv(const Ouv& ouv, const BlocGeo& hote, VolTrou& trou) {
  XPoint3 b[4], h[4];
  ouv.GetPtBasHaut(b, h);
  const XPoint3 debuts[3][4] = {{b[0], b[3], h[3], h[0]}, {b[0], b[1], h[1], h[0]},
                                {b[0], b[1], b[2], b[3]}};
  const XPoint3 fins[3][4] = {{b[1], b[2], h[2], h[1]}, {b[3], b[2], h[2], h[3]},
                              {h[0], h[1], h[2], h[3]}};
  XPlan faces[6];
  for (uint32_t f = 0; f < 6; ++f) hote.GetPlan(faces[f], f);
  // How far four points are from lying on one face of the host.
  auto ecart = [&faces](const XPoint3* t) {
    double meilleur = HUGE_VAL;
    for (const XPlan& q : faces) {
      double d = 0.0;
      for (int i = 0; i < 4; ++i) d = std::fmax(d, q.Distance(t[i]));
      meilleur = std::fmin(meilleur, d);
    }
    return meilleur;
  };
  int choix = 0;
  double minimum = HUGE_VAL;
  for (int k = 0; k < 3; ++k) {
    const double e = std::fmax(ecart(debuts[k]), ecart(fins[k]));
    if (e < minimum) {
      minimum = e;
      choix = k;
    }
  }
  trou.Init(debuts[choix], fins[choix], 4);
}

// The face filter of a neighbour: its face hides, except through its own openings.
void FiltreFace(EqListe& liste, uint8_t flag, ElemBase* autre, int16_t face) {
  Bloc* bloc = CommeBloc(autre);
  if (bloc == nullptr) return;
  VolBloc v;
  InitSansOuv(v, *bloc);
  if (v.EstVide()) return;
  EqListe* sous = liste.GetSGroupe(kCodeVI);
  if (sous == nullptr) return;
  sous->SetIDElem(static_cast<int32_t>(bloc->GetID()));
  sous->AjouteFixe(kCodePA);
  v.CalculEqT(*sous, face);
  for (ElemBase* e = autre->GetFirstEnfant(kTypeOuverture); e != nullptr;
       e = autre->GetNextEnfant(e, kTypeOuverture)) {
    VolTrou t;
    TrouDeOuv(*static_cast<const Ouv*>(e), *bloc, t);
    t.GetEqTrou(*sous);
  }
  liste.AjouteLeSuivant();
  if (flag == 1) bloc->VisibiliteFaceOFF(face);
}

// The visible pieces of a segment through a list: each (start, end) to f; their number.
template <class F>
int32_t Morceaux(const XPoint3& a, const XPoint3& b, EqListe* l1, EqListe* l2, F f) {
  PersSeg s;
  s.Init(a, b);
  s.SetCoupe(kCodeVI);
  if (l1 != nullptr) s.PartVisible(*l1);
  if (l2 != nullptr && s.GetCoupe().VisibleGlobal() != kCodeCA && !l2->EstVide())
    s.PartVisible(*l2);
  if (s.GetCoupe().VisibleGlobal() == kCodeCA) return 0;
  const int32_t n = s.GetNbSousElement();
  for (int32_t i = 0; i < n; ++i) f(s.GetDebutSousElement(i), s.GetFinSousElement(i));
  return n;
}

// The facet's walks into the mesh: sub-facets as quads, outline pieces as filtered edges.
class VersMaille final : public ActionSF, public ProcActionP {
 public:
  VersMaille(MultiFace& m, EqListe& l1, EqListe& l2) : fM(m), fL1(l1), fL2(l2) {}
  bool ActionFace4(const XPoint3* q) override {
    fM.AjouterFacette4(q[0], q[1], q[2], q[3]);
    return true;
  }
  int16_t ActionSeg(const XPoint3& p, const XPoint3& q) override {
    if (!p.EstProcheDe(q)) fM.AddSegFiltre(p, q, fL1, fL2);
    return 0;
  }

 private:
  MultiFace& fM;
  EqListe& fL1;
  EqListe& fL2;
};

// a-b lies on the line where two non-parallel planes meet.
bool TestSegIntersection(const XPlan& p1, const XPlan& p2, const XPoint3& a, const XPoint3& b) {
  if (!(p1.Distance(a) < 1.0 && p1.Distance(b) < 1.0 && p2.Distance(a) < 1.0 &&
        p2.Distance(b) < 1.0))
    return false;
  XVecteur3 n1 = p1.GetNormal();
  XVecteur3 n2 = p2.GetNormal();
  n1.Normer(1000.0);
  n2.Normer(1000.0);
  return !p1.EstParallele(p2) && (n1 ^ n2).Norme() > 1e-6;
}

int16_t OctetBas(int16_t w) { return static_cast<int16_t>(w & 0xFF); }
int16_t OctetHaut(int16_t w) { return static_cast<int16_t>((w >> 8) & 0xFF); }

// The end face's side faces: h the kept side, l the first other side face.
void FacesL(int16_t w, int16_t* h, int16_t* oh, int16_t* l, int16_t* ol) {
  *h = OctetHaut(w);
  *oh = BlocGeo::GetFaceOppose(*h);
  int16_t lat[4] = {0, 0, 0, 0};
  BlocGeo::GetFaceLateral(OctetBas(w) <= 5 ? OctetBas(w) : 0, lat);
  *l = lat[0];
  for (int i = 0; i < 3; ++i)
    if (lat[i] != *h && lat[i] != *oh) {
      *l = lat[i];
      break;
    }
  *ol = BlocGeo::GetFaceOppose(*l);
}

// A mask list placed in a scratch zone, sized to it.
EqListe* ListeDans(char* zone, uint32_t taille) {
  if (zone == nullptr || taille < EqListe::EvalueTaille() + 64) return nullptr;
  auto* l = new (zone) EqListe;
  l->Init(taille, kCodeCA);
  return l;
}

}  // namespace

// ---- Edges through masks ----

uint32_t MultiFace::AjoutSegmentFiltre(XPoint3 a, XPoint3 b, EqListe* masque) {
  if (masque == nullptr || masque->EstVide()) {
    AjouterSegment(a, b);
    return 1;
  }
  return static_cast<uint32_t>(Morceaux(a, b, masque, nullptr, [this](const XPoint3& p,
                                                                       const XPoint3& q) {
    AjouterSegment(p, q);
  }));
}

void MultiFace::AddSegFiltre(const XPoint3& a, const XPoint3& b, EqListe& l1, EqListe& l2) {
  Morceaux(a, b, &l1, &l2, [this](const XPoint3& p, const XPoint3& q) { AjouterSegment(p, q); });
}

void MultiFace::AjouterPersSur(PersSur& facette, EqListe& l1, EqListe& l2) {
  VersMaille v(*this, l1, l2);
  facette.DoExploseSousFac(v);
  facette.BalayageContour(v);
}

// ---- Mask lists ----

void MultiFace::CalculFiltreEnfant(EqListe& liste, uint32_t idBloc, uint8_t flag) {
  Vider(liste);
  ElemBase* eb = Element(idBloc);
  const Bloc* bloc = CommeBloc(eb);
  if (bloc == nullptr) return;
  for (ElemBase* e = eb->GetFirstEnfant(kTypeOuverture); e != nullptr;
       e = eb->GetNextEnfant(e, kTypeOuverture)) {
    if (!e->Is(kElemDessinable)) continue;
    VolTrou t;
    TrouDeOuv(*static_cast<const Ouv*>(e), *bloc, t);
    t.CalculEqT(liste);
  }
  for (ElemBase* e = eb->GetFirstEnfant(); e != nullptr; e = eb->GetNextEnfant(e)) {
    const uint32_t type = e->GetType();
    if (type != kTypeRaccordL && type != kTypeRaccordT && type != kTypeRaccord0) continue;
    auto* r = static_cast<ElemRelation*>(e);
    if (r->GetIDPere() == 0 || r->GetIDMere() == 0) continue;
    // An L joint's face word carries the end face in its low byte; the others the face itself.
    auto face = [type](int16_t w) { return type == kTypeRaccordL ? OctetBas(w) : w; };
    if (face(r->GetFace2()) == fTypeMF && r->GetIDMere() == idBloc)
      FiltreFace(liste, flag, Element(r->GetIDPere()), face(r->GetFace1()));
    else if (face(r->GetFace1()) == fTypeMF && r->GetIDPere() == idBloc)
      FiltreFace(liste, flag, Element(r->GetIDMere()), face(r->GetFace2()));
  }
}

namespace {

// The air bags of the blocks joined by T and straight joints on the block's other faces.
template <class Trouve, class Sac>
void Voisins(Trouve trouve, uint32_t idBloc, int16_t typeMF, bool sansZero, EqListe& liste,
             Sac sac) {
  ElemBase* eb = trouve(idBloc);
  if (eb != nullptr) {
    for (ElemBase* e = eb->GetFirstEnfant(); e != nullptr; e = eb->GetNextEnfant(e)) {
      const uint32_t type = e->GetType();
      if (type != kTypeRaccordT && type != kTypeRaccord0) continue;
      auto* r = static_cast<ElemRelation*>(e);
      uint32_t autre = 0;
      if (r->GetFace2() != typeMF && r->GetIDMere() == idBloc)
        autre = r->GetIDPere();
      else if (r->GetFace1() != typeMF && r->GetIDPere() == idBloc)
        autre = r->GetIDMere();
      else
        continue;
      if (sansZero && autre == 0) continue;
      const Bloc* b = CommeBloc(trouve(autre));
      if (b == nullptr) continue;
      VolBloc v;
      InitSansOuv(v, *b);
      if (!v.EstVide()) sac(v, liste);
    }
  }
  if (liste.GetNbElem() < 2) liste.AjouteFixe(kCodeVI);
}

}  // namespace

void MultiFace::CalculFiltreVoisin1(EqListe& liste, uint32_t idBloc) {
  Vider(liste);
  Voisins([this](uint32_t id) { return Element(id); }, idBloc, fTypeMF, false, liste,
          [](const VolBloc& v, EqListe& l) { v.CalculAirBag(l); });
}

void MultiFace::CalculFiltreVoisin2(EqListe& liste, uint32_t idBloc) {
  Vider(liste);
  Voisins([this](uint32_t id) { return Element(id); }, idBloc, fTypeMF, true, liste,
          [](const VolBloc& v, EqListe& l) { v.CalculBigAirBag(l); });
}

namespace {

void FiltreOuv(ElemBase* eb, EqListe& liste, bool sansTableauSeulement) {
  const Bloc* bloc = CommeBloc(eb);
  if (bloc == nullptr) return;
  for (ElemBase* e = eb->GetFirstEnfant(kTypeOuverture); e != nullptr;
       e = eb->GetNextEnfant(e, kTypeOuverture)) {
    const auto* o = static_cast<const Ouv*>(e);
    if (sansTableauSeulement && !o->IsOuvSansTab()) continue;
    VolTrou t;
    TrouDeOuv(*o, *bloc, t);
    t.GetAntiEqTrouEtroite(liste);
  }
}

}  // namespace

void MultiFace::CalculFiltreOuv(EqListe& liste, uint32_t idBloc) {
  Vider(liste);
  FiltreOuv(Element(idBloc), liste, false);
}

void MultiFace::CalculFiltreOuvSansTab(EqListe& liste, uint32_t idBloc) {
  Vider(liste);
  FiltreOuv(Element(idBloc), liste, true);
}

EqListe* MultiFace::CalculFiltreOuvSansTableau(uint32_t idBloc) {
  EqListe* liste = ListeDans(BaseDD::gBuffer2Ptr, BaseDD::gBuffer2Size);
  if (liste == nullptr) return nullptr;
  CalculFiltreOuvSansTab(*liste, idBloc);
  return liste;
}

// ---- L joints ----

void MultiFace::AjoutSegments(EqListe* masque, uint32_t idBloc) {
  ElemBase* eb = Element(idBloc);
  if (eb == nullptr || eb->GetType() != kTypeBloc) return;
  auto* bloc = static_cast<BlocGeo*>(eb);
  XPoint3 p[4];
  bloc->GetContourFace(fTypeMF, p);
  for (ElemBase* e = eb->GetFirstEnfant(kTypeRaccordL); e != nullptr;
       e = eb->GetNextEnfant(e, kTypeRaccordL)) {
    auto* r = static_cast<ElemRelation*>(e);
    int16_t w1 = 0, w2 = 0;
    uint32_t idAutre = 0;
    if (OctetBas(r->GetFace1()) == fTypeMF && r->GetIDPere() == idBloc) {
      w1 = r->GetFace1();
      w2 = r->GetFace2();
      idAutre = r->GetIDMere();
    } else if (OctetBas(r->GetFace2()) == fTypeMF && r->GetIDMere() == idBloc) {
      w1 = r->GetFace2();
      w2 = r->GetFace1();
      idAutre = r->GetIDPere();
    } else {
      continue;
    }
    ElemBase* ea = Element(idAutre);
    if (ea == nullptr || ea->GetType() != kTypeBloc) continue;
    const auto* autre = static_cast<const BlocGeo*>(ea);
    int16_t h, oh, l, ol, k, ok, m, om;
    FacesL(w1, &h, &oh, &l, &ol);
    FacesL(w2, &k, &ok, &m, &om);
    XPlan a[6], b[6];
    for (uint32_t i = 0; i < 6; ++i) {
      bloc->GetPlan(a[i], i);
      autre->GetPlan(b[i], i);
    }
    const int16_t paires[5][2] = {{h, k}, {oh, ok}, {l, m}, {ol, m}, {ol, om}};
    for (int c = 0; c < 4; ++c) {
      const XPoint3& s0 = p[c];
      const XPoint3& s1 = p[(c + 1) % 4];
      for (const auto& pr : paires)
        if (TestSegIntersection(a[pr[0]], b[pr[1]], s0, s1)) AjoutSegmentFiltre(s0, s1, masque);
    }
  }
}

// ---- The face of a block ----

// The face rebuilt from nothing at each replay:
//  1. empty mesh with room for its empty history; the parent block (none: -1) lends its colour
//     and creation parameters and is marked for a new display list;
//  2. the block's face as a facet (second scratch zone) is cut by list A (third zone): the
//     openings and the faces of blocks joined on it; then by A refilled with the volumes of the
//     blocks joined on its other faces;
//  3. list B (fourth zone) takes the openings without reveals, A the enlarged joined volumes; the
//     facet's visible sub-facets become quads, their sides and cut lines edges filtered by A and B;
//  4. B refilled with every opening: the L-joint lines, filtered by it, become edges.
// A face that does not fit the room it was given asks the replay for a larger work area rather
// than stopping short.
int16_t MultiFace::FaceDeBloc(Historique*) {
  fPlaceManquee = false;
  fNbPoint = fNbSegment = fNbFacette3 = fNbFacette4 = 0;
  SetTaille(static_cast<uint32_t>(sizeof(MultiFace)) + kTailleHistoVide);
  const uint32_t idBloc = GetIDPere();
  ElemBase* pere = Element(idBloc);
  if (pere == nullptr || pere->GetType() != kTypeBloc) return -1;
  pere->FlagON(kElemListeGL);
  SetCouleur(pere->GetCouleur(1));
  ElemParam param;
  pere->GetElemParam(&param);
  SetElemParam(&param);
  XPoint3 c[4];
  static_cast<BlocGeo*>(pere)->GetContourFace(fTypeMF, c);

  EqListe* a = ListeDans(BaseDD::gBuffer2Ptr, BaseDD::gBuffer2Size);
  EqListe* b = ListeDans(BaseDD::gBuffer3Ptr, BaseDD::gBuffer3Size);
  const bool facetteOk = BaseDD::gBuffer1Ptr != nullptr &&
                         BaseDD::gBuffer1Size >= PersFac::EvalueTaille();
  if (a == nullptr || b == nullptr || !facetteOk) {
    // Without the scratch zones (the module not started) the face stays whole.
    AjouterFacette4(c[0], c[1], c[2], c[3]);
    for (int i = 0; i < 4; ++i) AjouterSegment(c[i], c[(i + 1) % 4]);
  } else {
    auto* facette = new (BaseDD::gBuffer1Ptr) PersFac;
    facette->Init(c);
    facette->SetTaille(BaseDD::gBuffer1Size);
    CalculFiltreEnfant(*a, idBloc, 1);
    facette->PartVisible(*a);
    CalculFiltreVoisin1(*a, idBloc);
    facette->PartVisible(*a);
    CalculFiltreOuvSansTab(*b, idBloc);
    CalculFiltreVoisin2(*a, idBloc);
    AjouterPersSur(*facette, *a, *b);
    CalculFiltreOuv(*b, idBloc);
  }
  AjoutSegments(b, idBloc);
  if (fPlaceManquee) return BaseDD::kHistoPlaceManque;
  Modified();
  return 0;
}
