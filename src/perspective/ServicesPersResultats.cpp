#include "perspective/ServicesPersResultats.h"

#include "database/BaseDD.h"
#include "elements/building/MultiFace.h"
#include "elements/drafting/Cercle.h"
#include "elements/drafting/PntB.h"
#include "elements/drafting/Segment3.h"
#include "foundation/BilanPers.h"
#include "hiddenline/Attribut.h"
#include "hiddenline/PersFac.h"
#include "params/ElemParam.h"
#include "render/Projection.h"

namespace {

constexpr uint32_t kMultiFaceResultat = 0x80000000u;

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

}  // namespace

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
  a.GetElemParam(param);
  return b->AjouteSeg(&p, &q, a, &param);
}

bool ServicesPersResultats::AjouteCercle(BaseDD* b, const XPoint3* trois, bool entier,
                                         const Attribut& a) {
  if (b == nullptr) return false;
  ElemParam param;
  a.GetElemParam(param);
  return b->AjouteCercle(trois, entier ? 1 : 0, a, param);
}

bool ServicesPersResultats::AjoutePntB(BaseDD* b, const XPoint3& p, double taille,
                                       const Attribut& a) {
  if (b == nullptr) return false;
  ElemParam param;
  a.GetElemParam(param);
  return b->AjoutePntB(p, taille, a, param);
}

ServicesPers::Aretes ServicesPersResultats::EcritAretes(BaseDD* b, uint32_t taille,
                                                        const XPoint3* extremites, int32_t nbAretes,
                                                        const Attribut& a) {
  MultiFace* m = b != nullptr ? b->GetMultiFace(taille, a) : nullptr;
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
  if (quoi != EcritureFace::kMultiFace || b == nullptr) return;
  const uint32_t n = static_cast<uint32_t>(face.GetNbSousFacette());
  MultiFace* m = b->GetMultiFace(MultiFace::EvalueTaille(4 * n, 0, 0, n), face.GetAttribut());
  if (m == nullptr) {
    gBilanPers.SetBug(p == nullptr ? 311 : 312, __LINE__, "Source/S2/Pers/S/PersFac", "PersFac");
    return;
  }
  m->FlagON(kMultiFaceResultat);
  QuadsDansMultiFace quads(*m, *this, p);
  face.DoExploseSousFac(quads);
  if (p == nullptr) m->SetTailleMax(m->GetTaille());
  // A face whose sub-facets all collapsed leaves an empty mesh, which is not kept.
  m->CalculEncombrement();
  if (!m->EstVide()) b->AjouterElement(m, 0, 0);
  b->Unlock();
}
