// The explosion sinks of the Explode command. A record is reserved at the end of the database's
// list, built in place, given the exploded element's parameters and the remembered pen, selected,
// and committed without a new user step; the command reserved the room beforehand (counted by
// ProcExploseTaille), so the list does not move under the element being exploded.
#include "elements/drafting/ProcExplose.h"

#include <new>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/StyleTexte.h"
#include "elements/drafting/Cercle.h"
#include "elements/drafting/Segment3.h"
#include "elements/drafting/Texte.h"
#include "foundation/Palette.h"
#include "params/ElemParam.h"

// Every segment, circle, arc or text received takes the same two steps: Nouveau builds an element
// in the room the base hands out, then Enregistre puts the current pen on it and adds it.
// ActionPlume and ActionStyleTxt only store state that later calls read, so they must come before
// the geometry they apply to. Likewise origine must be set before the first primitive, or the new
// elements get default parameters. The counting class answers the same calls by summing record
// sizes and never reaches the base.
ProcExplose::ProcExplose() : ProcExplose(nullptr) {}

ProcExplose::ProcExplose(BaseDD* b)
    : base(b),
      origine(0),
      lineType(0),
      width(0),
      colour(ColorFromClut(0)),
      brush(0),
      textStyle(0) {
  mode = kModeExplosion;
  ownColour = 1;
}

ElemParam* ProcExplose::GetElemParam(ElemParam* p) {
  if (base == nullptr || origine == 0) return p;
  // Taken before the lookup, so that the base is unlocked afterwards only if it was not locked on
  // entry; a caller already holding the lock keeps it.
  const bool verrouillee = base->IsLocked();
  if (ElemBase* e = base->GetElemBase(origine)) e->GetElemParam(p);
  if (!verrouillee) base->Unlock();
  return p;
}

void ProcExplose::ActionPlume(uint32_t t, uint32_t w, uint32_t c, uint32_t b) {
  lineType = t;
  width = w;
  colour = c;
  brush = b;
}

template <class E>
E* ProcExplose::Nouveau() {
  if (base == nullptr) return nullptr;
  ElemParam param;
  // Copied into a local before room is asked for: the Unlock that GetElemParam may do then falls
  // before GetNouveau, not between it and the Unlock in Enregistre.
  GetElemParam(&param);
  void* lieu = base->GetNouveau(sizeof(E));
  if (lieu == nullptr) return nullptr;
  // Built in memory the base handed out, so the pointer must not be deleted here.
  E* e = new (lieu) E();
  e->SetTailleMax(sizeof(E));
  e->SetTaille(sizeof(E));
  e->IElement3D(base, &param);
  e->FlagON(kElemSelect);
  return e;
}

// Expects an element from Nouveau, which also guarantees a base. The lock is released whether or
// not the element was accepted.
int16_t ProcExplose::Enregistre(ElemBase* e) {
  e->SetTexture(lineType);
  e->SetEpaisseur(width);
  e->SetCouleur(colour);
  e->SetBrosse(brush);
  const int16_t status = base->AjouterElement(e, 0, 0);
  base->Unlock();
  return status == 0 ? 0 : -1;
}

int16_t ProcExplose::ActionSeg(const XPoint3& a, const XPoint3& b) {
  Segment3* s = Nouveau<Segment3>();
  if (s == nullptr) return -1;
  s->SetPt1(&a);
  s->SetPt2(&b);
  return Enregistre(s);
}

int16_t ProcExplose::ActionCer(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3) {
  ::Cercle* c = Nouveau<::Cercle>();
  if (c == nullptr) return -1;
  c->FlagON(kCercleEntier);
  c->SetPDep(&p1);
  c->SetPInter(&p2);
  c->SetPFin(&p3);
  return Enregistre(c);
}

int16_t ProcExplose::ActionArc(const XPoint3& start, const XPoint3& end, const XPoint3& through) {
  ::Cercle* c = Nouveau<::Cercle>();
  if (c == nullptr) return -1;
  c->FlagOFF(kCercleEntier);
  c->SetPDep(&start);
  // The arguments arrive as start, end, through, so the intermediate point is the third one,
  // whereas ActionCer takes it second.
  c->SetPInter(&through);
  c->SetPFin(&end);
  return Enregistre(c);
}

int16_t ProcExplose::ActionStyleTxt(StyleTexte& style) {
  STxtListe* styles = base != nullptr ? base->GetListeStyleTxt() : nullptr;
  if (styles == nullptr) return -1;
  const uint32_t index = styles->AddElem(style);
  // Index 0 means failure; textStyle then keeps the style set before.
  if (index == 0) return -1;
  textStyle = index;
  return 0;
}

int16_t ProcExplose::ActionTxt(const XPoint3& origin, const XVecteur3& height,
                               const XVecteur3& w, double, double, const char* text) {
  Texte* t = Nouveau<Texte>();
  if (t == nullptr) return -1;
  t->FlagON(kTexteHauteurPropre);
  t->SetTexteMac(text != nullptr ? text : "");
  t->SetOrigine(&origin);
  t->SetVecHauteur(&height);
  t->SetVecLargeur(&w);
  t->SetAttachPt(0);
  t->SetStyleIndex(textStyle);
  return Enregistre(t);
}

int16_t ProcExploseTaille::Compter(uint32_t octets) {
  // Each record is rounded on its own before it is added, since rounding only the total could give
  // less than the separate records take.
  taille += ArrondiListe(octets);
  ++nombre;
  return 0;
}

int16_t ProcExploseTaille::ActionSeg(const XPoint3&, const XPoint3&) {
  return Compter(sizeof(Segment3));
}

int16_t ProcExploseTaille::ActionCer(const XPoint3&, const XPoint3&, const XPoint3&) {
  return Compter(sizeof(::Cercle));
}

int16_t ProcExploseTaille::ActionArc(const XPoint3&, const XPoint3&, const XPoint3&) {
  return Compter(sizeof(::Cercle));
}

int16_t ProcExploseTaille::ActionTxt(const XPoint3&, const XVecteur3&, const XVecteur3&, double,
                                     double, const char*) {
  return Compter(sizeof(Texte));
}
