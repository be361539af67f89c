// Writing a result back as elements: the segments, arcs, construction points, face meshes, texts
// and dimensions a result becomes, and the cut faces and support faces traced on a model device,
// hatched as the element that made them asks.

#include "perspective/ServicesPersResultats.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "database/AttributElement.h"
#include "database/BaseDD.h"
#include "database/FamillePers.h"
#include "database/StyleHachure.h"
#include "database/StyleTexte.h"
#include "elements/building/BlocGeo.h"
#include "elements/building/MultiFace.h"
#include "elements/building/PersSurMultiFace.h"
#include "elements/drafting/Cercle.h"
#include "elements/drafting/Contour.h"
#include "elements/drafting/CotationA.h"
#include "elements/drafting/CotationL.h"
#include "elements/drafting/PntB.h"
#include "elements/drafting/Segment3.h"
#include "elements/drafting/Texte.h"
#include "foundation/BilanPers.h"
#include "hiddenline/Attribut.h"
#include "hiddenline/PersFac.h"
#include "params/ElemParam.h"
#include "perspective/ActionSF.h"
#include "perspective/ResultatsPers.h"
#include "render/DessinPersAction.h"
#include "render/DessinPersDevice.h"
#include "render/ProcAction.h"
#include "render/Projection.h"
#include "render/TDessin.h"

namespace {

constexpr uint32_t kMultiFaceResultat = 0x80000000u;

void Bug(int32_t code, int32_t ligne, const char* classe) {
  gBilanPers.SetBug(code, ligne, "Source/S2/Pers/S/PersFac", classe);
}

// The visible sub-facets of a face as quads of a face mesh, mapped into the drawing plane when a
// projection is given.
class QuadsDansMultiFace : public ActionSF {
 public:
  QuadsDansMultiFace(MultiFace& m, ServicesPers& s, Projection* p) : fM(m), fS(s), fP(p) {}
  bool ActionFace4(const XPoint3* quatre) override {
    XPoint3 q[4];
    for (int i = 0; i < 4; ++i) q[i] = fP != nullptr ? fS.ProjettePlan(fP, quatre[i]) : quatre[i];
    fM.AjouterFacette4(q[0], q[1], q[2], q[3]);
    return true;
  }

 private:
  MultiFace& fM;
  ServicesPers& fS;
  Projection* fP;
};

// The model device behind the engine's drawing interface; none for any other interface.
TDessin* Modele(DessinPers* d) {
  auto* m = dynamic_cast<DessinPersDevice*>(d);
  return m != nullptr ? &m->GetDessin() : nullptr;
}

// The geometry sink behind the engine's drawing interface, when it traces into one (an export).
ProcAction* Sink(DessinPers* d) {
  auto* a = dynamic_cast<DessinPersAction*>(d);
  return a != nullptr ? &a->GetAction() : nullptr;
}

// The visible sub-facets of a cut face, each loaded into the 4-point contour and drawn on the
// device, or exploded into the sink.
class QuadsEnContour : public ActionSF {
 public:
  QuadsEnContour(Contour4& c, TDessin* d, ProcAction* sink) : fC(c), fD(d), fSink(sink) {}
  bool ActionFace4(const XPoint3* quatre) override {
    fC.Set4Pt(quatre);
    fC.FlagON(kElemEncombrement);
    if (fD != nullptr)
      fC.Trace(fD);
    else if (fSink != nullptr)
      fC.DoExplosion(*fSink);
    return true;
  }

 private:
  Contour4& fC;
  TDessin* fD;
  ProcAction* fSink;
};

}  // namespace

int32_t ServicesPersResultats::GetGenreHachure(const PHachure& h) {
  BaseDD* base = h.GetBase();
  SHachureListe* liste = base != nullptr ? base->GetListeHachure() : nullptr;
  if (liste == nullptr) return 0;
  const bool verrouillee = liste->IsLocked();
  int32_t genre = 0;
  if (StyleHachure* style = liste->GetStyle(h.GetIndex()); style != nullptr && style->fEfface == 0)
    genre = style->fType;
  if (!verrouillee) liste->Unlock();
  return genre;
}

// Outline: the contour lives on the stack for the trace only; it carries the face's colours and
// pens, names the face's hatch style by its brush in the hatch's base, is filled and never
// outlined (the cut face's outline is made of the engine's own segments). Each visible piece of
// the face becomes its four points in turn.
void ServicesPersResultats::TraceFaceCoupe(PersFace& face, DessinPers* d, bool hachure) {
  TDessin* dessin = Modele(d);
  ProcAction* sink = dessin == nullptr ? Sink(d) : nullptr;
  if (dessin == nullptr && sink == nullptr) return;
  const Attribut& a = face.GetAttribut();
  const PHachure& h = face.GetHachure();
  Contour4 c;
  c.SetCouleur(a.GetCouleurSeg());
  c.SetCouleurInt(a.GetCouleurFac());
  c.SetTexture(static_cast<uint32_t>(a.GetTexture() < 0 ? 0 : a.GetTexture()));
  c.SetEpaisseur(static_cast<uint32_t>(a.GetEpais() < 0 ? 0 : a.GetEpais()));
  c.FlagON(kElemDessinable);
  c.FlagON(kContourRempli | kContourOption);
  c.FlagOFF(kContourTrace | kContourFerme);
  c.FlagOFF(kElemSelect | kElemSeul);
  c.SetBrosse(h.GetIndex());
  c.SetBase(h.GetBase());
  if (hachure) c.FlagON(kContourFerme);
  QuadsEnContour quads(c, dessin, sink);
  face.DoExploseSousFacK(quads);
}

// Outline: the origin element is looked up in its base, whose element list stays locked while
// it is drawn and is released at the end. A text draws in its style and colour at the face's
// frame, its box too when it is framed; a linear dimension draws with the face's matrix as the
// base's placement (the base's own put back after); an angular one draws as a copy moved by that
// matrix.
void ServicesPersResultats::TraceFaceSupport(PersFace& face, DessinPers* d) {
  TDessin* dessin = Modele(d);
  ProcAction* sink = dessin == nullptr ? Sink(d) : nullptr;
  if (dessin == nullptr && sink == nullptr) return;
  // A dimension drawn on the device, or exploded into the sink.
  const auto dessiner = [&](ElemBase& e) {
    if (dessin != nullptr)
      e.Trace(dessin);
    else
      e.DoExplosion(*sink);
  };
  BaseDD* base = face.GetAttribut().GetBase();
  ElemBase* origine = face.GetAttribut().GetElemOrigine();
  const uint32_t type = origine != nullptr ? origine->GetType() : 0;
  // A run that draws every line in one colour gave it to the face: the element draws in it, as
  // a selected family draws in the selection colour (the base's forced colour for the drawing).
  const uint32_t couleurRun = face.GetAttribut().GetCouleurSeg();
  const bool forcer =
      base != nullptr && origine != nullptr && couleurRun != GetAttributPers(*origine).GetCouleurSeg();
  uint32_t couleurAvant = 0;
  const uint8_t forceeAvant = forcer ? base->GetCouleurForcee(&couleurAvant) : 0;
  if (forcer) base->SetCouleurForcee(1, couleurRun);
  struct Remise {
    BaseDD* base;
    bool active;
    uint8_t on;
    uint32_t couleur;
    ~Remise() {
      if (active) base->SetCouleurForcee(on, couleur);
    }
  } remise{base, forcer, forceeAvant, couleurAvant};
  if (type == kTypeTexte) {
    auto* t = static_cast<Texte*>(origine);
    // Into a sink the text goes as its own explosion, at its place in the model.
    if (sink != nullptr) {
      t->DoExplosion(*sink);
      if (base != nullptr) base->Unlock();
      return;
    }
    StyleTexte style;
    t->GetStyleTexte(style);
    XPoint3 o;
    XVecteur3 hauteur, largeur;
    double interligne = 0.0, paragraphe = 0.0;
    t->GetParamDessin(style, o, hauteur, largeur, interligne, paragraphe);
    dessin->SetStyleTexte(style);
    dessin->SelectPen(0, 0, forcer ? couleurRun : t->GetCouleur(0));
    if (t->GetEncadrement() == kTexteCadre) {
      XPoint3 coins[4];
      t->Get4Pt(coins, nullptr);
      dessin->StartPath();
      dessin->DrawPLine(coins, 4, 1);
      dessin->EndPath();
    }
    const PTexte& cadre = face.GetPTexte();
    dessin->DrawText(cadre.GetOrigine(), cadre.GetHaut(), cadre.GetBase(), cadre.GetTaille(),
                     paragraphe, t->GetTexte());
  } else if (type == kTypeCotationL && base != nullptr) {
    TMatrice4 matrice;
    XVecteur3 v;
    base->GetMatrice(&matrice, &v);
    const uint8_t utilise = base->UseMatrice();
    const TMatrice4& m = face.GetPCotation().GetMatrice();
    base->SetMatrice(&m, &v);
    base->SetUseMatrice(1);
    dessiner(*origine);
    base->SetMatrice(&matrice, &v);
    base->SetUseMatrice(utilise);
  } else if (type == kTypeCotationA) {
    // Elements are copied as bytes; the copy is never destroyed as an object.
    const size_t taille = std::max<size_t>(origine->GetTaille(), sizeof(CotationA));
    std::vector<uint64_t> place((taille + 7) / 8, 0);
    std::memcpy(static_cast<void*>(place.data()), static_cast<const void*>(origine),
                std::min<size_t>(origine->GetTaille(), taille));
    auto* copie = reinterpret_cast<CotationA*>(place.data());
    copie->FlagOFF(kElemHistorique);
    TMatrice4 m = face.GetPCotation().GetMatrice();
    copie->ModifierElem(&m, 1);
    dessiner(*copie);
  } else {
    Bug(0, __LINE__, "PersFace");
  }
  if (base != nullptr) base->Unlock();
}

bool ServicesPersResultats::GetNormaleBloc(const Attribut& a, XVecteur3& n) {
  BaseDD* b = a.GetBase();
  if (b == nullptr) return false;
  const bool verrouillee = b->IsLocked();
  const ElemBase* e = GetElemOrigine(b, a.GetId());
  const bool bloc = e != nullptr && e->GetType() == kTypeBloc;
  if (bloc) {
    XPoint3 origine;
    static_cast<const BlocGeo*>(e)->GetPlanCN(static_cast<int16_t>(a.GetSousId()), &origine, &n);
  }
  if (!verrouillee) b->Unlock();
  return bloc;
}

XPoint3 ServicesPersResultats::ProjettePlan(Projection* p, const XPoint3& point) {
  return p != nullptr ? p->BDDToProj2Z0(point) : point;
}

uint32_t ServicesPersResultats::TailleElement(ElementResultat k) {
  switch (k) {
    case ElementResultat::kSegment: return sizeof(Segment3);
    case ElementResultat::kCercle: return sizeof(Cercle);
    case ElementResultat::kPntB: return sizeof(PntB);
  }
  return 0;
}

uint32_t ServicesPersResultats::TailleMultiFace(uint32_t p, uint32_t s, uint32_t t, uint32_t q) {
  return MultiFace::EvalueTaille(p, s, t, q);
}

bool ServicesPersResultats::AjouteSeg(BaseDD* b, const XPoint3& p, const XPoint3& q,
                                      const Attribut& a) {
  if (b == nullptr) return false;
  ElemParam param;
  GetElemParam(a, param);
  return AjouteSegResultat(*b, &p, &q, a, &param);
}

bool ServicesPersResultats::AjouteCercle(BaseDD* b, const XPoint3* trois, bool entier,
                                         const Attribut& a) {
  if (b == nullptr) return false;
  ElemParam param;
  GetElemParam(a, param);
  return AjouteCercleResultat(*b, trois, entier ? 1 : 0, a, param);
}

bool ServicesPersResultats::AjoutePntB(BaseDD* b, const XPoint3& p, double taille,
                                       const Attribut& a) {
  if (b == nullptr) return false;
  ElemParam param;
  GetElemParam(a, param);
  return AjoutePntBResultat(*b, p, taille, a, param);
}

ServicesPers::Aretes ServicesPersResultats::EcritAretes(BaseDD* b, uint32_t taille,
                                                        const XPoint3* extremites, int32_t nbAretes,
                                                        const Attribut& a) {
  MultiFace* m = b != nullptr ? MultiFaceResultat(*b, taille, a) : nullptr;
  if (m == nullptr) return Aretes::kSansPlace;
  m->FlagON(kMultiFaceResultat);
  // The counts start from nothing.
  if (m->SetNbPointSegFac3Fac4(0, 0, 0, 0) != 0) {
    b->Unlock();
    return Aretes::kRemiseAZero;
  }
  for (int32_t i = 0; i < nbAretes; ++i) {
    const XPoint3& p = extremites[2 * i];
    const XPoint3& q = extremites[2 * i + 1];
    if (!p.EstProcheDe(q)) m->AjouterSegment(p, q);
  }
  m->SetAttribut(a);
  b->AjouterElement(m, 0, 0);
  b->Unlock();
  return Aretes::kEcrites;
}

void ServicesPersResultats::EcritFacePers(PersSur& face, BaseDD* b, Projection* p,
                                          EcritureFace quoi) {
  if (b == nullptr) return;
  const int32_t n = face.GetNbSousFacette();
  const Attribut& a = face.GetAttribut();
  if (quoi == EcritureFace::kMultiFace && face.GetType() == kTypePersFace) {
    // A face of an element: one face mesh of its visible quadrilaterals.
    if (p == nullptr) {
      ActionSFMultiFace action;
      if (!action.Init(b, &a, n)) return Bug(776, __LINE__, "PersFace");
      if (!face.DoExploseSousFacK(action)) Bug(777, __LINE__, "PersFace");
      action.Termine();
    } else {
      ActionSFPMultiFace action;
      if (!action.Init(b, p, &a, n)) return Bug(774, __LINE__, "PersFace");
      if (!face.DoExploseSousFacK(action)) Bug(775, __LINE__, "PersFace");
      action.Termine();
    }
  } else if (quoi == EcritureFace::kMultiFace) {
    EcritFacette(face, b, p);
  } else if (quoi == EcritureFace::kHachure) {
    // A cut face: each visible quadrilateral as a contour hatched in the face's style.
    const uint32_t brosse = static_cast<PersFace&>(face).GetHachure().GetIndex();
    if (p == nullptr) {
      ActionSFHachure action;
      action.Init(b, &a, brosse);
      if (!face.DoExploseSousFacK(action)) Bug(773, __LINE__, "PersFace");
    } else {
      ActionSFPHachure action;
      action.Init(b, p, &a, brosse);
      if (!face.DoExploseSousFacK(action)) Bug(772, __LINE__, "PersFace");
    }
  } else if (quoi == EcritureFace::kTexte && face.GetType() == kTypePersFace) {
    EcritTexte(static_cast<PersFace&>(face), b, p);
  } else if (quoi == EcritureFace::kCotation && face.GetType() == kTypePersFace) {
    EcritCotation(static_cast<PersFace&>(face), b, p);
  }
}

// Outline: the origin text is copied aside first (the result may be written into the database
// that holds it, where making room moves it) and its list released; the copy takes the face's
// frame and its own height. Without a projection a new text is registered in the base; with one
// the copy, attach point 0, goes to the base's CreerTexte, which lays it along the projection.
// The written text is a new element: it keeps neither the history nor the family links nor the
// use count of its origin, which name elements of the origin's database.
void ServicesPersResultats::EcritTexte(PersFace& face, BaseDD* b, Projection* p) {
  BaseDD* origineBase = face.GetAttribut().GetBase();
  ElemBase* origine = face.GetTexte();
  if (origine == nullptr || origine->GetType() != kTypeTexte) {
    if (origineBase != nullptr) origineBase->Unlock();
    return Bug(0, __LINE__, "PersFace");
  }
  Texte copie;
  copie = *static_cast<Texte*>(origine);
  origineBase->Unlock();
  const PTexte& cadre = face.GetPTexte();
  const XPoint3 o = cadre.GetOrigine();
  const XVecteur3 h = cadre.GetHaut(), l = cadre.GetBase();
  copie.SetOrigine(&o);
  copie.SetVecHauteur(&h);
  copie.SetVecLargeur(&l);
  copie.FlagON(kTexteHauteurPropre | kElemEncombrement);
  copie.FlagOFF(kElemHistorique);
  copie.SetIDPere(0);
  copie.SetIDFrereP(0);
  copie.SetIDMere(0);
  copie.SetIDFrereM(0);
  copie.SetIDFils(0);
  copie.SetNbUtilisation(0);
  copie.SetDeces(0);
  copie.SetBase(b);
  copie.SetTaille(sizeof(Texte));
  copie.SetTailleMax(sizeof(Texte));
  if (p != nullptr) {
    copie.SetAttachPt(0);
    b->CreerTexte(&copie, p);
    return;
  }
  b->Unlock();
  void* lieu = b->GetNouveau(sizeof(Texte));
  if (lieu == nullptr) return Bug(0, __LINE__, "PersFace");
  auto* t = new (lieu) Texte();
  *t = copie;
  // Registered as every other element of the result: no new user step.
  b->AjouterElement(t, 0, 0);
  b->Unlock();
}

// A linear dimension goes to the base's CreerCotaL, an angular one to CreerCotaA, along the
// projection or, without one, the neutral projection; the face's matrix is not used. The
// dimension's record is copied aside first, as for a text.
void ServicesPersResultats::EcritCotation(PersFace& face, BaseDD* b, Projection* p) {
  BaseDD* origineBase = face.GetAttribut().GetBase();
  ElemBase* origine = face.GetCotation();
  const uint32_t type = origine != nullptr ? origine->GetType() : 0;
  if (type != kTypeCotationL && type != kTypeCotationA) {
    if (origineBase != nullptr) origineBase->Unlock();
    return;
  }
  // Elements are copied as bytes; the copy is never destroyed as an object.
  const size_t taille = origine->GetTaille();
  const size_t fixe = std::max(sizeof(CotationL), sizeof(CotationA));
  std::vector<uint64_t> place((std::max(taille, fixe) + 7) / 8, 0);
  std::memcpy(static_cast<void*>(place.data()), static_cast<const void*>(origine), taille);
  origineBase->Unlock();
  ProjRien neutre;
  Projection* vers = p != nullptr ? p : &neutre;
  if (type == kTypeCotationL)
    b->CreerCotaL(reinterpret_cast<CotationL*>(place.data()), vers);
  else
    b->CreerCotaA(reinterpret_cast<CotationA*>(place.data()), vers);
}

void ServicesPersResultats::EcritFacette(PersSur& face, BaseDD* b, Projection* p) {
  const uint32_t n = static_cast<uint32_t>(face.GetNbSousFacette());
  MultiFace* m = MultiFaceResultat(*b, MultiFace::EvalueTaille(4 * n, 0, 0, n), face.GetAttribut());
  if (m == nullptr) {
    if (p == nullptr)
      Bug(311, __LINE__, "PersFac");
    else
      Bug(312, __LINE__, "PersFac");
    return;
  }
  m->FlagON(kMultiFaceResultat);
  if (p == nullptr) {
    StoreFInMultiFace(face, *m);
  } else {
    QuadsDansMultiFace quads(*m, *this, p);
    face.DoExploseSousFac(quads);
  }
  if (p == nullptr) m->SetTailleMax(m->GetTaille());
  // A face whose sub-facets all collapsed leaves an empty mesh, which is not kept.
  m->CalculEncombrement();
  if (!m->EstVide()) b->AjouterElement(m, 0, 0);
  b->Unlock();
}
