// The conversion sink: every primitive it receives becomes a new element of the target database,
// reserved, built in place with the source's parameters and pen, laid into the projection's plane
// (BDDToProj2Z0) and registered without a new user step. New elements are not selected.
#include "elements/drafting/ProcExploseElem.h"

#include <new>

#include "database/BaseDD.h"
#include "database/StyleCotation.h"
#include "elements/drafting/Cercle.h"
#include "elements/drafting/Cotation.h"
#include "elements/drafting/Segment3.h"
#include "elements/drafting/Texte.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PersSeg.h"
#include "params/ElemParam.h"
#include "render/Projection.h"

namespace {

// Primitives are laid into the plane by Plan, built in the target by Nouveau and added by
// Enregistre; segments are first cut by the clip list. Attributes are read from the source for
// each new element, while the text style is fixed once, in the constructor. The primitive calls
// return 0 even when nothing could be stored, so a caller cannot learn of a lack of room from
// them.
constexpr uint32_t kBasCotation = 0x0C;  // low byte of every dimension kind

}  // namespace

ProcExploseElem::ProcExploseElem(ElemBase* s, BaseDD* t, Projection* p, EqListe* clip)
    : source(s), target(t), projection(p), clipList(clip), textStyle(0) {
  mode = kModeExplosion;
  ownColour = 0;
  if (source == nullptr) return;
  // Only the low byte is compared, so types 0x010C and 0x020C would both count as dimensions,
  // while a text must match on its whole type. If the dimension gives no style, textStyle stays 0.
  if ((source->GetType() & 0xFF) == kBasCotation) {
    StyleCotation style;
    if (static_cast<Cotation*>(source)->GetStyleCotation(&style))
      textStyle = style.GetStyleTexteIndex();
  } else if (source->GetType() == kTypeTexte) {
    textStyle = static_cast<Texte*>(source)->GetStyleIndex();
  }
}

XPoint3 ProcExploseElem::Plan(const XPoint3& p) const {
  // Without a projection the point is kept as received.
  return projection != nullptr ? projection->BDDToProj2Z0(p) : p;
}

template <class E>
E* ProcExploseElem::Nouveau() {
  if (target == nullptr) return nullptr;
  void* lieu = target->GetNouveau(sizeof(E));
  if (lieu == nullptr) return nullptr;
  E* e = new (lieu) E();
  e->SetTailleMax(sizeof(E));
  e->SetTaille(sizeof(E));
  ElemParam param;
  // Without a source the new element is initialised from a default ElemParam, and the pen calls
  // below are skipped.
  if (source != nullptr) source->GetElemParam(&param);
  e->IElement3D(target, &param);
  e->FlagOFF(kElemSelect);
  if (source != nullptr) {
    e->SetTexture(static_cast<uint32_t>(source->GetTexture()));
    e->SetEpaisseur(static_cast<uint32_t>(source->GetEpaisseur()));
    e->SetCouleur(source->GetCouleur(1));
  }
  return e;
}

// The target is used unchecked: call this only with an element from Nouveau, which returns none
// without a target. The lock is released on failure too.
bool ProcExploseElem::Enregistre(ElemBase* e) {
  const bool ok = target->AjouterElement(e, 0, 0) == 0;
  target->Unlock();
  return ok;
}

int16_t ProcExploseElem::ActionSeg(const XPoint3& a, const XPoint3& b) {
  PersSeg s;
  s.Init(a, b);
  // The cut is made on the ends as received, before Plan moves them; the loop then makes one
  // element for each piece left.
  if (clipList != nullptr) clipList->PartVisible(s);
  for (int32_t i = 0; i < s.GetNbSousElement(); ++i) {
    const XPoint3 p = Plan(s.GetDebutSousElement(i));
    const XPoint3 q = Plan(s.GetFinSousElement(i));
    Segment3* seg = Nouveau<Segment3>();
    if (seg == nullptr) break;
    seg->SetPt1(&p);
    seg->SetPt2(&q);
    Enregistre(seg);
  }
  return 0;
}

int16_t ProcExploseElem::Cercle3(const XPoint3& start, const XPoint3& end, const XPoint3& through,
                                 bool entier) {
  const XPoint3 d = Plan(start), f = Plan(end), m = Plan(through);
  ::Cercle* c = Nouveau<::Cercle>();
  if (c == nullptr) return 0;
  c->SetPDep(&d);
  c->SetPFin(&f);
  c->SetPInter(&m);
  c->SetFlag(kCercleEntier, entier);
  Enregistre(c);
  return 0;
}

int16_t ProcExploseElem::ActionCer(const XPoint3& start, const XPoint3& end,
                                   const XPoint3& through) {
  return Cercle3(start, end, through, true);
}

int16_t ProcExploseElem::ActionArc(const XPoint3& start, const XPoint3& end,
                                   const XPoint3& through) {
  return Cercle3(start, end, through, false);
}

int16_t ProcExploseElem::ActionTxt(const XPoint3& origin, const XVecteur3& height,
                                   const XVecteur3& width, double, double, const char* text) {
  // Tested before room is reserved, so a refused text leaves no half-made record behind.
  if (height.Norme() == 0.0 || width.Norme() == 0.0) return 0;
  const XPoint3 o = Plan(origin);
  // Plan maps points, not vectors, so each vector is rebuilt as the difference of two mapped
  // points and any shift cancels. With a shift of 100 along x, origin 10 and vector 5 give 115 -
  // 110 = 5.
  const XVecteur3 h = Plan(origin + height) - o;
  const XVecteur3 l = Plan(origin + width) - o;
  Texte* t = Nouveau<Texte>();
  if (t == nullptr) return 0;
  t->SetOrigine(&o);
  t->SetVecHauteur(&h);
  t->SetVecLargeur(&l);
  t->SetStyleIndex(textStyle);
  t->FlagON(kTexteHauteurPropre);
  t->SetTexteMac(text != nullptr ? text : "");
  Enregistre(t);
  return 0;
}
