// Cutting by a plane. A block is halved by moving a copy's cut face, then the opposite face of a
// second copy, onto the plane; both halves are added as new blocks (room for both is had before
// the old block is touched), the openings are copied into the half or halves they lie in, the L
// joins made again on the half that carries the joined end, and the old block killed with its whole
// family. Segments are split at the plane's crossing.
#include "tools/FoncCoupePlan.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/RegistreCommandes.h"
#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemTypes.h"
#include "database/Raccord.h"
#include "elements/building/Bloc.h"
#include "elements/building/Ouv.h"
#include "elements/drafting/Segment3.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "geometry/XPlan.h"
#include "params/ElemParam.h"
#include "params/PreferenceDoc.h"
#include "params/RaccordParam.h"
#include "params/ViewParams.h"
#include "render/CalageBase.h"
#include "render/DessinElements.h"
#include "render/TDessin.h"
#include "tools/FoncRaccord.h"

namespace {

TDessin* Dessin(TKivDoc& doc) {
  auto* vue = dynamic_cast<TKiVView*>(doc.GetKiVView());
  return vue != nullptr ? vue->GetDessin() : nullptr;
}

Bloc* BlocVivant(BaseDD* base, uint32_t id) {
  ElemBase* e = id != 0 ? base->GetElemBase(id) : nullptr;
  return e != nullptr && e->GetType() == kTypeBloc && !e->Is(kElemTue) ? static_cast<Bloc*>(e)
                                                                       : nullptr;
}

// The side of the plane on which the corners lie: -1 or +1 when every corner off the plane is on
// that side, 2 when they lie on both sides, 0 when all lie on it.
int16_t Cote(const XPlan& plan, const XPoint3* coins, int n) {
  bool moins = false, plus = false;
  for (int i = 0; i < n; ++i) {
    const int16_t s = plan.Sens(coins[i]);
    moins = moins || s < 0;
    plus = plus || s > 0;
  }
  return moins && plus ? 2 : (moins ? -1 : (plus ? 1 : 0));
}

void Coins8(const BlocGeo& b, XPoint3 out[8]) {
  XPoint3 bas[4], haut[4];
  b.GetPtBasHaut(bas, haut);
  for (int i = 0; i < 4; ++i) out[i] = bas[i], out[i + 4] = haut[i];
}

// A new block in room reserved for it, with the old block's common part, colour, transparency and
// composition and the corners of a half; null without room.
Bloc* NouveauBloc(BaseDD* base, const Bloc& moitie, ElemParam& commun, uint32_t couleur,
                  bool transparent, uint32_t composition) {
  void* lieu = base->GetNouveau(static_cast<uint32_t>(sizeof(Bloc)));
  auto* b = lieu != nullptr ? static_cast<Bloc*>(ConstruireElem(lieu, kTypeBloc)) : nullptr;
  if (b == nullptr) return nullptr;
  b->SetTaille(static_cast<uint32_t>(sizeof(Bloc)));
  b->SetTailleMax(static_cast<uint32_t>(sizeof(Bloc)));
  XPoint3 bas[4], haut[4];
  moitie.GetCoins(bas, haut);
  b->IBloc(bas, haut, base, &commun, composition);
  b->SetCouleur(couleur);
  b->SetFlag(kElemTransparent, transparent);
  b->Modified();
  return b;
}

// A copy of opening `ouv` as a child of block `bloc`, without history, within the current step.
void CreerNewOuv(BaseDD* base, uint32_t ouv, uint32_t bloc) {
  auto* o = static_cast<Ouv*>(base->GetElemBase(ouv));
  if (o == nullptr) {
    base->Unlock();
    return;
  }
  XPoint3 bas[4], haut[4];
  o->GetPtBasHaut(bas, haut);
  ElemParam commun;
  o->GetElemParam(&commun);
  const bool sansTableau = o->IsOuvSansTab();
  base->Unlock();
  void* lieu = base->GetNouveau(static_cast<uint32_t>(sizeof(Ouv)));
  auto* n = lieu != nullptr ? static_cast<Ouv*>(ConstruireElem(lieu, kTypeOuverture)) : nullptr;
  if (n == nullptr) {
    base->Unlock();
    return;
  }
  n->SetTaille(static_cast<uint32_t>(sizeof(Ouv)));
  n->SetTailleMax(static_cast<uint32_t>(sizeof(Ouv)));
  n->IOuv(bas, haut, base, &commun, 0, bloc);
  n->SetOuvSansTab(sansTableau ? 1 : 0);
  n->Modified();
  base->AjouterElement(n, 0, 0);
  base->Unlock();
}

// Message n formatted with the numbers given, on the document's message line.
void Annoncer(TKivDoc& doc, int16_t n, int32_t a, int32_t b, int nb) {
  const std::string format = GetKivMessage(n);
  char texte[256];
  if (!ArgumentsConviennent(format.c_str(), nb == 1 ? "i" : "ii")) {
    std::snprintf(texte, sizeof(texte), "%s", format.c_str());
  } else {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    std::snprintf(texte, sizeof(texte), format.c_str(), a, b);
#pragma GCC diagnostic pop
  }
  doc.AfficheMessage("%s", texte);
}

}  // namespace

bool CouperBloc(const Bloc& bloc, Bloc& partie1, Bloc& partie2, const XPlan& plan, int16_t* face) {
  *face = -1;
  int16_t f = -1;
  for (int16_t i = 0; i < 6 && f < 0; ++i) {
    XPoint3 c[4];
    bloc.GetContourFace(i, c);
    int32_t somme = 0;
    for (const XPoint3& p : c) somme += plan.Sens(p);
    if (somme == 4 || somme == -4) f = i;
  }
  if (f < 0) return false;
  partie1.IBloc(bloc);
  partie2.IBloc(bloc);
  XPlan p1 = plan, p2 = plan;
  if (!partie1.AjusteSurPlan(&p1, f, 1) || !partie1.IsCoherent()) return false;
  if (!partie2.AjusteSurPlan(&p2, BlocGeo::GetFaceOppose(f), 1) || !partie2.IsCoherent())
    return false;
  partie1.Modified();
  partie2.Modified();
  *face = f;
  return true;
}

namespace {

// Compacts the database now, or notes it for a caller still walking the elements by number.
void Compacter(BaseDD& base, bool* compacterApres) {
  if (compacterApres != nullptr) *compacterApres = true;
  else base.Compacter();
}

}  // namespace

int16_t CoupeBloc(TKivDoc& doc, uint32_t id, const XPlan& plan, bool nouvelleEtape,
                  bool signaler, bool* compacterApres) {
  BaseDD* base = doc.GetBase();
  TDessin* d = Dessin(doc);
  PreferenceDoc* prefs = doc.GetPrefs();
  if (base == nullptr || d == nullptr || prefs == nullptr) return -1;
  // Room for both halves, had before anything is touched.
  if (base->GetNouveau(2 * static_cast<uint32_t>(sizeof(Bloc))) == nullptr) {
    base->Unlock();
    return -1;
  }
  base->Unlock();
  Bloc* ancien = BlocVivant(base, id);
  if (ancien == nullptr) {
    base->Unlock();
    return -1;
  }
  Bloc moitie1, moitie2;
  int16_t f = -1;
  const bool coupe = CouperBloc(*ancien, moitie1, moitie2, plan, &f);
  if (!coupe) {
    base->Unlock();
    if (signaler) Question1(kMessagePlanHorsBloc);
    return -1;
  }
  if (ancien->IsUsedInHistoric()) {
    base->Unlock();
    if (Question2(kMessageCoupeHistorique) != FourCC("okok")) return -1;
    ancien = BlocVivant(base, id);
    if (ancien == nullptr) {
      base->Unlock();
      return -1;
    }
    ancien->EffaceUtilisation();
  }
  ElemParam commun;
  ancien->GetElemParam(&commun);
  const uint32_t couleur = ancien->GetCouleur(1);
  const bool transparent = ancien->Is(kElemTransparent);
  const uint32_t composition = ancien->GetComposition();
  base->Unlock();

  // The L joins on the two ends: the other block, its face, this block's face, the half.
  struct Joint {
    uint32_t autre;
    int16_t faceAutre, face, moitie;
  };
  std::vector<Joint> joints;
  std::vector<uint32_t> ouvertures;
  for (uint32_t k = 1; k <= base->GetNbElem(); ++k) {
    ElemBase* e = base->GetElemBase(k);
    if (e == nullptr || e->Is(kElemTue)) continue;
    if (e->GetType() == kTypeOuverture && e->GetIDPere() == id) ouvertures.push_back(k);
    if (e->GetType() != kTypeRaccordL || joints.size() >= 2) continue;
    const auto* r = static_cast<const ElemRelation*>(e);
    Joint j{};
    if (e->GetIDPere() == id) {
      j = {e->GetIDMere(), static_cast<int16_t>(r->GetFace2() & 0xFF),
           static_cast<int16_t>(r->GetFace1() & 0xFF), 0};
    } else if (e->GetIDMere() == id) {
      j = {e->GetIDPere(), static_cast<int16_t>(r->GetFace1() & 0xFF),
           static_cast<int16_t>(r->GetFace2() & 0xFF), 0};
    } else {
      continue;
    }
    if (j.face == BlocGeo::GetFaceOppose(f)) j.moitie = 1;
    else if (j.face == f) j.moitie = 2;
    else continue;
    joints.push_back(j);
  }
  base->Unlock();

  d->BeginDrawing(0);
  if (Bloc* b = BlocVivant(base, id)) EffaceFamille(*b, d);
  base->Unlock();
  Bloc* b1 = NouveauBloc(base, moitie1, commun, couleur, transparent, composition);
  if (b1 == nullptr) {
    base->Unlock();
    d->EndDrawing(base);
    return -1;
  }
  base->AjouterElement(b1, nouvelleEtape ? 1 : 0, 0);
  const uint32_t id1 = b1->GetID();
  base->Unlock();
  Bloc* b2 = NouveauBloc(base, moitie2, commun, couleur, transparent, composition);
  if (b2 == nullptr) {
    // Both halves or none: the first goes again and the old block stays as it was.
    base->Unlock();
    if (ElemBase* e = base->GetElemBase(id1)) e->TuerFamille(base->GetNOFonc());
    base->Unlock();
    Compacter(*base, compacterApres);
    d->EndDrawing(base);
    return -1;
  }
  base->AjouterElement(b2, 0, 0);
  const uint32_t id2 = b2->GetID();
  base->Unlock();

  uint8_t supprime = 0;
  for (const Joint& j : joints) {
    uint8_t s = 0;
    FoncRaccordL::FaireRaccordL(base, prefs->fRaccordParam, j.moitie == 1 ? id1 : id2, j.face,
                                j.autre, j.faceAutre,
                                prefs->fRaccordParam != nullptr ? prefs->fRaccordParam->fRaccord : 1,
                                &s, 1);
    supprime |= s;
    base->Unlock();
  }

  // The openings go to the half they lie in, or to both when the plane crosses them.
  XPoint3 c1[8];
  Coins8(moitie1, c1);
  const int16_t cote1 = Cote(plan, c1, 8);
  for (uint32_t o : ouvertures) {
    XPoint3 c[8];
    ElemBase* e = base->GetElemBase(o);
    if (e == nullptr) continue;
    Coins8(*static_cast<Ouv*>(e), c);
    base->Unlock();
    const int16_t cote = Cote(plan, c, 8);
    if (cote == 2 || cote == 0 || cote == cote1) CreerNewOuv(base, o, id1);
    if (cote == 2 || (cote != 0 && cote != cote1)) CreerNewOuv(base, o, id2);
  }

  if (ElemBase* e = base->GetElemBase(id)) {
    const uint32_t naissance = base->GetElemBase(id2)->GetNaissance();
    e->TuerFamille(naissance);
  }
  base->Unlock();
  for (uint32_t n : {id1, id2}) {
    if (ElemBase* e = base->GetElemBase(n)) {
      e->MiseAJourFamille(1);
      e->TraceFamille(d);
    }
    base->Unlock();
  }
  d->EndDrawing(base);
  if (supprime != 0) Compacter(*base, compacterApres);
  return 0;
}

int16_t CoupeSeg(TKivDoc& doc, uint32_t id, const XPlan& plan, bool nouvelleEtape,
                 bool* compacterApres) {
  BaseDD* base = doc.GetBase();
  TDessin* d = Dessin(doc);
  if (base == nullptr || d == nullptr) return -1;
  ElemBase* e = base->GetElemBase(id);
  if (e == nullptr || e->GetType() != kTypeSegment3 || e->Is(kElemTue)) {
    base->Unlock();
    return -1;
  }
  auto* s = static_cast<Segment3*>(e);
  const XPoint3 p1 = s->GetPt1(), p2 = s->GetPt2();
  const double a = plan * p1, b = plan * p2;
  if (a == b) {
    base->Unlock();
    return -1;
  }
  const XPoint3 x = p1 + (p2 - p1) * (a / (a - b));
  ElemParam commun;
  s->GetElemParam(&commun);
  const uint32_t couleur = s->GetCouleur(1);
  const uint32_t epaisseur = static_cast<uint32_t>(s->GetEpaisseur());
  const uint32_t texture = static_cast<uint32_t>(s->GetTexture());
  base->Unlock();
  auto piece = [&](const XPoint3& u, const XPoint3& v, uint8_t etape) -> uint32_t {
    void* lieu = base->GetNouveau(static_cast<uint32_t>(sizeof(Segment3)));
    auto* n = lieu != nullptr ? static_cast<Segment3*>(ConstruireElem(lieu, kTypeSegment3))
                              : nullptr;
    if (n == nullptr) {
      base->Unlock();
      return 0;
    }
    n->SetTaille(static_cast<uint32_t>(sizeof(Segment3)));
    n->SetTailleMax(static_cast<uint32_t>(sizeof(Segment3)));
    n->ISegment3(&u, &v, base, &commun);
    n->SetCouleur(couleur);
    n->SetEpaisseur(epaisseur);
    n->SetTexture(texture);
    base->AjouterElement(n, etape, 0);
    const uint32_t nouveau = n->GetID();
    base->Unlock();
    return nouveau;
  };
  d->BeginDrawing(0);
  if (ElemBase* v = base->GetElemBase(id)) EffaceFamille(*v, d);
  base->Unlock();
  const uint32_t id1 = piece(p1, x, nouvelleEtape ? 1 : 0);
  const uint32_t id2 = id1 != 0 ? piece(x, p2, 0) : 0;
  if (id2 == 0) {
    if (id1 != 0) {
      if (ElemBase* v = base->GetElemBase(id1)) v->TuerFamille(base->GetNOFonc());
      base->Unlock();
      Compacter(*base, compacterApres);
    }
    d->EndDrawing(base);
    return -1;
  }
  if (ElemBase* v = base->GetElemBase(id)) v->TuerFamille(base->GetElemBase(id2)->GetNaissance());
  base->Unlock();
  for (uint32_t n : {id1, id2}) {
    if (ElemBase* v = base->GetElemBase(n)) TraceUneFamille(*v, d);
    base->Unlock();
  }
  d->EndDrawing(base);
  return 0;
}

// ---- The tool

FoncCouperBloc::FoncCouperBloc(uint32_t commande) : FonctionT(commande) {
  fNbClicks = commande == static_cast<uint32_t>(kCmdCouperLigne) ? 2 : 1;
}

void FoncCouperBloc::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  TDessin* d = GetDessin();
  if (d == nullptr || fEtape == 0) return;
  XPoint3 a;
  GetPnt3(&a, 1);
  d->DrawSeg(a, GetLastPnt3(), 0);
}

namespace {

// Whether the line from a to b goes in and out of the block's sides, both ends outside.
// Deliberately not the block's InterBip: that query answers only the ends of the pieces in the
// material that lie inside the block (the jambs of its openings) and leaves out those on its own
// faces, so a line across a plain wall would give nothing and no wall would ever be cut; a line
// along a wall through two jambs would pass instead.
bool Traverse(const Bloc& b, const XPoint3& a, const XPoint3& fin) {
  const XPoint3 centre = b.GetCentre();
  double t0 = 0.0, t1 = 1.0;
  bool dehorsA = false, dehorsB = false;
  for (uint32_t f = 0; f < 4; ++f) {
    XPlan plan;
    b.GetPlan(plan, f);
    const double signe = plan * centre >= 0.0 ? 1.0 : -1.0;
    const double c0 = signe * (plan * a);
    const double c1 = signe * ((plan * fin) - (plan * a));
    dehorsA = dehorsA || c0 < 0.0;
    dehorsB = dehorsB || c0 + c1 < 0.0;
    if (c1 == 0.0) {
      if (c0 < 0.0) return false;
    } else if (c1 > 0.0) {
      t0 = std::max(t0, -c0 / c1);
    } else {
      t1 = std::min(t1, -c0 / c1);
    }
  }
  return dehorsA && dehorsB && t1 > t0;
}

}  // namespace

int16_t FoncCouperBloc::Do() {
  fEtape = 0;
  TDessin* d = GetDessin();
  PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPrefs() : nullptr;
  if (d == nullptr || fBase == nullptr || prefs == nullptr || prefs->fSelectParam == nullptr)
    return -1;
  XPoint3 p1;
  GetPnt3(&p1, 1);
  XPoint3 origine;
  XVecteur3 w;
  d->GetPlanTravail(origine, w);
  w.Normer(1000.0);
  const double rayon = prefs->fSelectParam->GetRayonCalage(d->GetNum(), d->GetDen());

  if (fCommande == static_cast<uint32_t>(kCmdCouperBloc)) {
    ElemBase* e = ChercherUn(*fBase, &p1, rayon, 0x87E2, SegmentBlocCercle);
    if (e == nullptr) {
      fBase->Unlock();
      return -1;
    }
    const uint32_t id = e->GetID();
    const uint32_t type = e->GetType();
    XVecteur3 n(0, 0, 0);
    if (type == kTypeSegment3) {
      n = static_cast<Segment3*>(e)->GetDir();
    } else if (type == kTypeBloc) {
      const int32_t f = static_cast<Bloc*>(e)->FaceProche(&p1, d, 0);
      if (f >= 0) {
        n = static_cast<Bloc*>(e)->GetNormal(static_cast<uint32_t>(f));
        n.Normer(1000.0);
        n = n ^ w;
      }
    }
    fBase->Unlock();
    if (type == kTypeCercle) return 0;
    if (n.Norme() == 0.0) return -1;
    fBase->ReserveData();
    fBase->SetHold(1);
    const XPlan plan(p1, n);
    if (type == kTypeSegment3) CoupeSeg(*fDoc, id, plan, true);
    else CoupeBloc(*fDoc, id, plan, true, true);
    fBase->ReleaseHold();
    return 0;
  }

  if (fCommande == static_cast<uint32_t>(kCmdCouperFace) ||
      fCommande == static_cast<uint32_t>(kCmdCouperPlanTravail)) {
    // The block under the click: lengthwise at the join cut length inside its nearest face, or
    // by the working plane.
    ElemBase* e = ChercherUn(*fBase, &p1, rayon, 0x87E2, BlocSeul);
    if (e == nullptr) {
      fBase->Unlock();
      return -1;
    }
    const uint32_t id = e->GetID();
    XPlan plan(origine, w);
    if (fCommande == static_cast<uint32_t>(kCmdCouperFace)) {
      auto* b = static_cast<Bloc*>(e);
      const int32_t f = b->FaceProche(&p1, d, 0);
      if (f < 0) {
        fBase->Unlock();
        return -1;
      }
      b->GetPlan(plan, static_cast<uint32_t>(f));
      XVecteur3 n = plan.GetNormal();
      n.Normer(1.0);
      const double coupe =
          prefs->fRaccordParam != nullptr ? prefs->fRaccordParam->fCoupe.Get() : 10000.0;
      plan.SetOrigine(plan.GetOrigine() + n * (coupe * plan.Sens(p1)));
    }
    fBase->Unlock();
    fBase->ReserveData();
    fBase->SetHold(1);
    CoupeBloc(*fDoc, id, plan, true, true);
    fBase->ReleaseHold();
    return 0;
  }

  // Along the line of the two clicks: everything it crosses, in one step.
  XPoint3 p2;
  GetPnt3(&p2, 2);
  XVecteur3 n = (p2 - p1) ^ w;
  if (n.Norme() == 0.0) return -1;
  const XPlan plan(p1, n);
  fBase->ReserveData();
  fBase->SetHold(1);
  int32_t reussies = 0, ratees = 0;
  // The elements are walked by number: compacting in the middle would renumber those not yet
  // reached, and skip some.
  bool compacter = false;
  const uint32_t nb = fBase->GetNbElem();
  fBase->Unlock();
  for (uint32_t id = 1; id <= nb; ++id) {
    ElemBase* e = fBase->GetElemBase(id);
    if (e == nullptr || !e->Is(0x87E2) || e->Is(kElemTue)) {
      fBase->Unlock();
      continue;
    }
    const uint32_t type = e->GetType();
    bool essayer = false;
    if (type == kTypeBloc) {
      essayer = Traverse(*static_cast<Bloc*>(e), p1, p2);
    } else if (type == kTypeSegment3) {
      auto* s = static_cast<Segment3*>(e);
      // The segment's ends on either side of the plane, the crossing within the drawn line.
      const XPoint3 a = s->GetPt1(), b = s->GetPt2();
      const double sa = plan * a, sb = plan * b;
      if ((sa < 0.0 && sb > 0.0) || (sa > 0.0 && sb < 0.0)) {
        const XPoint3 x = a + (b - a) * (sa / (sa - sb));
        const XVecteur3 l = p2 - p1;
        const double t = ((x - p1) * l) / (l * l);
        essayer = t >= 0.0 && t <= 1.0;
      }
    }
    fBase->Unlock();
    if (!essayer) continue;
    const bool premiere = reussies == 0;
    const int16_t r = type == kTypeBloc ? CoupeBloc(*fDoc, id, plan, premiere, false, &compacter)
                                        : CoupeSeg(*fDoc, id, plan, premiere, &compacter);
    if (r == 0) ++reussies;
    else ++ratees;
  }
  if (compacter) fBase->Compacter();
  fBase->ReleaseHold();
  if (reussies == 0 && ratees > 0) {
    Question1(kMessageRienCoupe);
    return -1;
  }
  return 0;
}

int16_t CommandeCouperSelection(TKivDoc& doc, int16_t) {
  BaseDD* base = doc.GetBase();
  TDessin* d = Dessin(doc);
  if (base == nullptr || d == nullptr) return 0;
  XPoint3 origine;
  XVecteur3 w;
  d->GetPlanTravail(origine, w);
  const XPlan plan(origine, w);
  base->ReserveData();
  base->SetHold(1);
  base->Unlock();
  int32_t reussies = 0, essais = 0;
  bool compacter = false;  // once the walk by number is over
  const uint32_t nb = base->GetNbElem();
  for (uint32_t id = 1; id <= nb; ++id) {
    ElemBase* e = base->GetElemBase(id);
    const bool bloc = e != nullptr && e->GetType() == kTypeBloc && e->Is(kElemSelectEditable) &&
                      !e->Is(kElemTue);
    base->Unlock();
    if (!bloc) continue;
    if (CoupeBloc(doc, id, plan, essais == 0, false, &compacter) == 0) ++reussies;
    ++essais;
  }
  if (compacter) base->Compacter();
  base->ReleaseHold();
  if (essais > 0 && reussies == essais) Annoncer(doc, kMessageCoupesFaites, reussies, 0, 1);
  else Annoncer(doc, kMessageCoupesPartielles, reussies, essais, 2);
  // The count stays on the message line in place of the command's prompt.
  return 3;
}

void EnregistrerCoupes() {
  RegistreCommandes& r = RegistreCommandes::Instance();
  for (int16_t c : {kCmdCouperBloc, kCmdCouperFace, kCmdCouperPlanTravail, kCmdCouperLigne})
    r.Outil(c, [](int16_t commande) -> Fonction* {
      return new FoncCouperBloc(static_cast<uint32_t>(commande));
    });
  r.Commande(kCmdCouperSelection, &CommandeCouperSelection);
  r.Possible(kCmdCouperSelection, &RegistreCommandes::AvecSelection);
}

void RetirerCoupes() {
  RegistreCommandes& r = RegistreCommandes::Instance();
  for (int16_t c : {kCmdCouperBloc, kCmdCouperFace, kCmdCouperPlanTravail, kCmdCouperSelection,
                    kCmdCouperLigne})
    r.Retirer(c);
}
