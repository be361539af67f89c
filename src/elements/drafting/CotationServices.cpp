// The drafting folder's answers to the database about dimensions: the points the consistency
// check tests, the uses of dimension and text styles, the splitting of a chained linear
// dimension, and dimensions brought into another database along a projection.
#include <cstring>

#include "database/BaseDD.h"
#include "database/StyleCotation.h"
#include "elements/drafting/CotationA.h"
#include "elements/drafting/CotationL.h"
#include "elements/drafting/Drafting.h"
#include "elements/drafting/ProcExploseElem.h"
#include "elements/drafting/Texte.h"
#include "foundation/DFlag.h"
#include "params/ElemParam.h"
#include "render/Projection.h"

namespace {

constexpr uint32_t kBasCotation = 0x0C;  // low byte of every dimension kind

bool UneCotationVivante(ElemBase* e) {
  return e != nullptr && !e->Is(kElemTue) && (e->GetType() & 0xFF) == kBasCotation;
}

// Counts the live dimensions of the base that pass the test, the list's lock state kept.
template <class Test>
int32_t Compter(BaseDD* base, Test test) {
  if (base == nullptr) return 0;
  const bool verrouillee = base->IsLocked();
  int32_t n = 0;
  for (uint32_t id = 1; id <= base->GetNbElem(); ++id) {
    ElemBase* e = base->GetElemBase(id);
    if (UneCotationVivante(e) && test(static_cast<Cotation*>(e))) ++n;
  }
  if (!verrouillee) base->Unlock();
  return n;
}

bool PlanParallele(const Cotation& d, const Projection& p) {
  XPoint3 o;
  XVecteur3 n;
  p.GetPlanProj(o, n);
  return d.GetNormal(0).EstParallele(n);
}

// The element's explosion made into elements of the base along the projection; 0.
int16_t Exploser(BaseDD* base, ElemBase& e, Projection* p) {
  base->Unlock();
  ProcExploseElem sink(&e, base, p, nullptr);
  e.DoExplosion(sink);
  base->Unlock();
  return 0;
}

}  // namespace

int32_t CompterCotationsStyleTexte(BaseDD* base, uint32_t id) {
  return Compter(base, [id](Cotation* c) {
    StyleCotation style;
    if (!c->GetStyleCotation(&style)) return false;
    return style.GetStyleTexteIndex() == id;
  });
}

void ServicesDessin::CotationGetPoints(ElemBase* e, XPoint3* origine, XPoint3* extremite) {
  if (e == nullptr || e->GetType() != kTypeCotationL) return;
  auto* c = static_cast<CotationL*>(e);
  *origine = c->GetOrigine();
  c->GetExtremite(extremite);
}

int32_t ServicesDessin::CompterStyleCotation(BaseDD* base, uint32_t id) {
  return Compter(base,
                 [id](Cotation* c) { return static_cast<uint32_t>(c->GetStyleIndex()) == id; }) +
         ServicesBatiment::CompterStyleCotation(base, id);
}

// Outline (in this order): n parts (nothing below 2), room for n entries and n dimensions; each
// part k becomes a new selected dimension without history from station k - 1 to station k, with
// the source's style, parameters, pen and normal and the running first extension length (the
// extension length of the part before); the source dies at the current step. Running out of
// room halfway keeps what was made and the source.
void ServicesDessin::ExploseCotationL(BaseDD* base, uint32_t id) {
  if (base == nullptr) return;
  auto source = [&]() -> CotationL* {
    ElemBase* e = base->GetElemBase(id);
    return e != nullptr && e->GetType() == kTypeCotationL ? static_cast<CotationL*>(e) : nullptr;
  };
  CotationL* s = source();
  if (s == nullptr || s->GetNbSousCotL() < 2) {
    base->Unlock();
    return;
  }
  const uint32_t n = s->GetNbSousCotL();
  double r = s->GetLRap1F();
  const uint32_t taille = static_cast<uint32_t>(sizeof(CotationL) + sizeof(SousCotL));
  base->Unlock();
  if (base->AjouterPossible(n) != 0 || base->GetNouveau((taille + 8) * n) == nullptr) {
    base->Unlock();
    return;
  }
  s = source();
  const int16_t style = s->GetStyleIndex();
  ElemParam param;
  s->GetElemParam(&param);
  const XVecteur3 normale = s->NormaleStockee();
  for (uint32_t k = 1; k <= n; ++k) {
    void* place = base->GetNouveau(taille);
    if (place == nullptr) {
      base->Unlock();
      return;
    }
    s = source();
    auto* c = new (place) CotationL;
    c->SetStyleIndex(static_cast<uint32_t>(static_cast<int32_t>(style)));
    c->ICotationL(base, &param, 1);
    c->SetTexture(static_cast<uint32_t>(s->GetTexture()));
    c->SetEpaisseur(static_cast<uint32_t>(s->GetEpaisseur()));
    c->SetCouleur(s->GetCouleur(1));
    c->FlagOFF(kElemHistorique);
    c->FlagON(kElemSelect);
    c->Init2(r);
    std::memcpy(static_cast<void*>(c->GetSousCotL(1)), s->GetSousCotL(k), sizeof(SousCotL));
    XPoint3 a, b;
    s->GetPt(&a, k - 1);
    s->GetPt(&b, k);
    c->SetCotation(a, b, normale, style);
    c->SetTailleMax(taille);
    if (base->AjouterElement(c, 0, 0) != 0) {
      base->Unlock();
      return;
    }
    r = c->GetSousCotL(1)->fLRap;
  }
  if ((s = source()) != nullptr) s->Tuer(base->GetNOFonc());
  base->Unlock();
}

// Outline: a dimension whose plane is parallel to the projection plane of an axonometry comes
// over as a dimension of its kind, its points carried onto the projection plane; any other is
// exploded into segments and texts of the base through the conversion sink. The dimension must
// not lie in the base itself: making room there would move it.
int16_t ServicesDessin::CreerCotaL(BaseDD* base, CotationL* d, Projection* p) {
  if (base == nullptr || d == nullptr || p == nullptr) return -1;
  if (!PlanParallele(*d, *p) || p->EstDeTypeAxo() == 0) return Exploser(base, *d, p);
  const uint32_t taille =
      static_cast<uint32_t>(sizeof(CotationL) + sizeof(SousCotL) * d->GetNbSousCotL());
  base->Unlock();
  void* place = base->GetNouveau(taille);
  if (place == nullptr) return -1;
  auto* c = new (place) CotationL;
  c->SetTaille(taille);
  c->SetTailleMax(taille);
  c->ICotationL(base, d, p);
  const int16_t s = base->AjouterElement(c, 0, 0) == -1 ? -1 : 0;
  base->Unlock();
  return s;
}

int16_t ServicesDessin::CreerCotaA(BaseDD* base, CotationA* d, Projection* p) {
  if (base == nullptr || d == nullptr || p == nullptr) return -1;
  if (!PlanParallele(*d, *p) || p->EstDeTypeAxo() == 0) return Exploser(base, *d, p);
  const uint32_t taille = static_cast<uint32_t>(sizeof(CotationA));
  base->Unlock();
  void* place = base->GetNouveau(taille);
  if (place == nullptr) return -1;
  auto* c = new (place) CotationA;
  c->SetTaille(taille);
  c->SetTailleMax(taille);
  c->ICotationA(base, d, p);
  const int16_t s = base->AjouterElement(c, 0, 0) == -1 ? -1 : 0;
  base->Unlock();
  return s;
}

int16_t ServicesDessin::CreerTexte(BaseDD* base, Texte* t, Projection* p) {
  if (base == nullptr || t == nullptr) return 0;
  return Exploser(base, *t, p);
}

void ServicesDessin::GetDrawingAdd(BaseDD* base, BaseDD* source, DFlag* drawings, Projection* p) {
  if (base == nullptr || source == nullptr || source == base || drawings == nullptr) return;
  const bool verrouillee = source->IsLocked();
  for (uint32_t id = 1; id <= source->GetNbElem(); ++id) {
    ElemBase* e = source->GetElemBase(id);
    if (e == nullptr || e->Is(kElemTue)) continue;
    if ((e->GetType() & 0xFF) != kBasCotation && e->GetType() != kTypeTexte) continue;
    const DFlag dessins = e->GetDrawingFlag();
    bool montre = false;
    for (int16_t i = 0; i < 4; ++i)
      montre = montre || (dessins.GetFlag(i) & drawings->GetFlag(i)) != 0;
    if (montre) Exploser(base, *e, p);
  }
  if (!verrouillee) source->Unlock();
}
