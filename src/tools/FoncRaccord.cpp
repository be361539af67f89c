// The joins: T, L and straight joints between two blocks (found by face, stored as elements or
// applied once), the earlier joint killed only once the new one holds, and the tools that join two
// clicked walls.

#include "tools/FoncRaccord.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemTypes.h"
#include "database/Historique.h"
#include "database/Raccord.h"
#include "elements/building/Bloc.h"
#include "elements/building/MultiFace.h"
#include "foundation/Messages.h"
#include "geometry/GeoEspace.h"
#include "params/ElemParam.h"
#include "params/PreferenceDoc.h"
#include "params/RaccordParam.h"
#include "params/ViewParams.h"
#include "platform/framework/Services.h"
#include "render/CalageBase.h"
#include "render/DessinElements.h"
#include "render/TDessin.h"
#include "tools/MurSousClic.h"

namespace {

int16_t OctetBas(int16_t face) { return static_cast<int16_t>(face & 0xFF); }

Bloc* BlocDe(BaseDD* base, uint32_t id) {
  ElemBase* e = id != 0 ? base->GetElemBase(id) : nullptr;
  return e != nullptr && e->GetType() == kTypeBloc && !e->Is(kElemTue) ? static_cast<Bloc*>(e)
                                                                       : nullptr;
}

// The joint that lies on face f of the block as its first block (or, for an L joint, as either);
// 0 when none.
uint32_t RaccordSurFace(BaseDD* base, uint32_t bloc, int16_t f) {
  Bloc* b = BlocDe(base, bloc);
  if (b == nullptr) return 0;
  ElemBase* joint = nullptr;
  return b->GetEnfantRaccord(f, &joint, 0) != 0 && joint != nullptr ? joint->GetID() : 0;
}

// Stored when asked, or when either block follows its history.
bool AGarder(BaseDD* base, uint32_t bloc1, uint32_t bloc2, uint8_t garder) {
  if (garder != 0) return true;
  for (uint32_t id : {bloc1, bloc2})
    if (Bloc* b = BlocDe(base, id); b != nullptr && b->HasHistorique()) return true;
  return false;
}

// Room for a joint of class C, built and initialised between the two blocks; none without room.
template <class C>
C* NouveauRaccord(BaseDD* base, RaccordParam* param, uint32_t bloc1, int16_t face1, uint32_t bloc2,
                  int16_t face2) {
  // The list grows only while nobody holds it.
  base->Unlock();
  void* lieu = base->GetNouveau(sizeof(C));
  if (lieu == nullptr) return nullptr;
  uint32_t code = kTypeRaccord0;
  if constexpr (std::is_same_v<C, RaccordT>) code = kTypeRaccordT;
  if constexpr (std::is_same_v<C, RaccordL>) code = kTypeRaccordL;
  ElemBase* e = ConstruireElem(lieu, code);
  if (e == nullptr) return nullptr;
  auto* r = static_cast<C*>(e);
  if constexpr (std::is_same_v<C, RaccordT>) r->IRaccordT(base, param, bloc1, bloc2, face1, face2);
  if constexpr (std::is_same_v<C, RaccordL>) r->IRaccordL(base, param, bloc1, bloc2, face1, face2);
  if constexpr (std::is_same_v<C, Raccord0>) r->IRaccord0(base, param, bloc1, bloc2, face1, face2);
  r->SetTailleMax(sizeof(C));
  return r;
}

// Kills the earlier joints (0 skipped, the second when it is the first), with the message when
// asked; true when one was killed.
bool TuerAnciens(BaseDD* base, uint32_t a, uint32_t b, bool message) {
  bool tue = false;
  for (uint32_t id : {a, b == a ? 0u : b}) {
    ElemBase* e = id != 0 ? base->GetElemBase(id) : nullptr;
    if (e == nullptr || e->Is(kElemTue)) continue;
    e->Tuer(base->GetNOFonc());
    tue = true;
  }
  if (tue && message) PrintMessage("%s", GetKivMessage(kMessageRaccordRemplace));
  return tue;
}

// The end of a stored joint's making, once it has been applied and added: both families' links,
// the earlier joints killed (whose death shows the joined edges again: the joint is applied once
// more to hide them), the face meshes of the joined faces (the second block's first) and the
// meshes of both blocks replayed. The status of the first block's mesh.
int16_t FinirRaccord(BaseDD* base, uint32_t joint, uint32_t bloc1, int16_t face1, uint32_t bloc2,
                     int16_t face2, uint32_t ancien1, uint32_t ancien2, bool message, bool* tue) {
  for (uint32_t id : {bloc1, bloc2})
    if (Bloc* b = BlocDe(base, id)) b->MiseAJourFamille(1);
  *tue = TuerAnciens(base, ancien1, ancien2, message);
  if (*tue) {
    if (ElemBase* j = base->GetElemBase(joint)) j->ExecuteHistos();
  }
  base->Unlock();
  AjoutMultiface(base, bloc2, OctetBas(face2));
  const int16_t r = AjoutMultiface(base, bloc1, OctetBas(face1));
  base->ExecuteAllEnfantMultiFaceHistorique(bloc1);
  base->ExecuteAllEnfantMultiFaceHistorique(bloc2);
  base->Unlock();
  return r;
}

// Bottom corner k of a block, k taken modulo 4.
XPoint3 Bas(const Bloc* b, int32_t k) { return b->GetPtBas(static_cast<uint32_t>(k & 3)); }

}  // namespace

// ---- Face meshes

int16_t AjoutMultiface(BaseDD* base, uint32_t bloc, int16_t face) {
  Bloc* b = BlocDe(base, bloc);
  if (b == nullptr) {
    base->Unlock();
    return -1;
  }
  if (b->GetEnfantMultiFace(face) != nullptr) {
    base->Unlock();
    return 0;
  }
  ElemParam commun;
  b->GetElemParam(&commun);
  const uint32_t place = MultiFace::CalculTailleMax();
  base->Unlock();
  void* lieu = base->GetNouveau(place);
  ElemBase* e = lieu != nullptr ? ConstruireElem(lieu, kTypeMultiFace) : nullptr;
  if (e == nullptr) {
    base->Unlock();
    return -1;
  }
  auto* mf = static_cast<MultiFace*>(e);
  mf->IMultiFace(base, &commun, 0, 0, 0, 0);
  mf->SetIDPere(bloc);
  mf->SetTypeMF(face);
  mf->FlagOFF(kElemSelectionnable);
  mf->FlagON(kElemTardif);
  mf->SetTaille(MultiFace::EvalueTaille(0, 0, 0, 0));
  Historique* h = nullptr;
  if (mf->GetNewHistorique(&h, kFnMultiFaceBloc, 0, 0) != 0) {
    base->Unlock();
    return -1;
  }
  mf->SetTailleMax(place);
  int16_t r = mf->ExecuteHistos();
  if (r == 0) {
    mf->SetTailleMax(mf->GetTaille());
    r = base->AjouterElement(mf, 0, 0);
    if (r == 0) {
      if (Bloc* pere = BlocDe(base, bloc)) pere->MiseAJourFamille(1);
    }
  }
  base->Unlock();
  return r;
}

// ---- The join functions

int16_t FoncRaccordT::FaireRaccordT(BaseDD* base, RaccordParam* param, uint32_t bloc1,
                                    int16_t face1, uint32_t bloc2, int16_t face2, uint8_t garder) {
  if (base == nullptr) return -1;
  if (BlocDe(base, bloc1) == nullptr || BlocDe(base, bloc2) == nullptr) {
    base->Unlock();
    return -1;
  }
  const uint32_t ancien = RaccordSurFace(base, bloc1, face1);
  const bool stocke = AGarder(base, bloc1, bloc2, garder);
  RaccordT* r = NouveauRaccord<RaccordT>(base, param, bloc1, face1, bloc2, face2);
  if (r == nullptr) {
    base->Unlock();
    return -1;
  }
  r->SetFlag(kRaccordAretesVisibles, !stocke);
  int16_t resultat = r->ExecuteHistos();
  if (resultat != 0 || !stocke) {
    if (resultat == 0) TuerAnciens(base, ancien, 0, true);
    base->Unlock();
    // A joint that would have been kept leaves the blocks' face meshes rebuilt all the same.
    if (stocke) {
      base->ExecuteAllEnfantMultiFaceHistorique(bloc1);
      base->ExecuteAllEnfantMultiFaceHistorique(bloc2);
      base->Unlock();
    }
    return resultat;
  }
  resultat = base->AjouterElement(r, 0, 0);
  if (resultat != 0) {
    base->Unlock();
    return resultat;
  }
  bool tue = false;
  return FinirRaccord(base, r->GetID(), bloc1, face1, bloc2, face2, ancien, 0, true, &tue);
}

int16_t FoncRaccordL::FaireRaccordL(BaseDD* base, RaccordParam* param, uint32_t bloc1,
                                    int16_t face1, uint32_t bloc2, int16_t face2, uint8_t garder,
                                    uint8_t* supprime, uint8_t signaler) {
  uint8_t ignore = 0;
  if (supprime == nullptr) supprime = &ignore;
  *supprime = 0;
  if (base == nullptr) return -1;
  if (BlocDe(base, bloc1) == nullptr || BlocDe(base, bloc2) == nullptr) {
    base->Unlock();
    return -1;
  }
  const uint32_t ancien1 = RaccordSurFace(base, bloc1, OctetBas(face1));
  const uint32_t ancien2 = RaccordSurFace(base, bloc2, OctetBas(face2));
  const bool stocke = AGarder(base, bloc1, bloc2, garder);
  RaccordL* r = NouveauRaccord<RaccordL>(base, param, bloc1, face1, bloc2, face2);
  if (r == nullptr) {
    base->Unlock();
    return -1;
  }
  r->SetFlag(kRaccordAretesVisibles, !stocke);
  int16_t resultat = r->ExecuteHistos();
  if (resultat != 0 || !stocke) {
    if (resultat == 0 && TuerAnciens(base, ancien1, ancien2, signaler != 0)) *supprime = 1;
    base->Unlock();
    return resultat;
  }
  resultat = base->AjouterElement(r, 0, 0);
  if (resultat != 0) {
    base->Unlock();
    return resultat;
  }
  // The kept side chosen by the replay is in the joint's own face number now.
  const int16_t f1 = r->GetFace1(), f2 = r->GetFace2();
  bool tue = false;
  resultat =
      FinirRaccord(base, r->GetID(), bloc1, f1, bloc2, f2, ancien1, ancien2, signaler != 0, &tue);
  if (tue) *supprime = 1;
  return resultat;
}

int16_t FoncRaccord0::FaireRaccord0(BaseDD* base, RaccordParam* param, uint32_t bloc1,
                                    int16_t face1, uint32_t bloc2, int16_t face2, uint8_t garder) {
  if (base == nullptr) return -1;
  Bloc* b1 = BlocDe(base, bloc1);
  Bloc* b2 = BlocDe(base, bloc2);
  if (b1 == nullptr || b2 == nullptr) {
    base->Unlock();
    return -1;
  }
  if (b1->ExisteEnfantRaccord0(face1, b2, face2)) {
    base->Unlock();
    PrintMessage("%s", GetKivMessage(kMessageRaccord0Existe));
    return -1;
  }
  const bool stocke = AGarder(base, bloc1, bloc2, garder);
  Raccord0* r = NouveauRaccord<Raccord0>(base, param, bloc1, face1, bloc2, face2);
  if (r == nullptr) {
    base->Unlock();
    return -1;
  }
  r->FlagON(kRaccordAretesVisibles);
  int16_t resultat = r->ExecuteHistos();
  if (resultat != 0 || !stocke) {
    base->Unlock();
    return resultat;
  }
  resultat = base->AjouterElement(r, 0, 0);
  if (resultat != 0) {
    base->Unlock();
    return resultat;
  }
  bool tue = false;
  return FinirRaccord(base, r->GetID(), bloc1, face1, bloc2, face2, 0, 0, false, &tue);
}

int16_t FaceEnRegard(BaseDD* base, uint32_t bloc1, int16_t face1, uint32_t bloc2, int16_t face2,
                     bool entiers) {
  const Bloc* b1 = BlocDe(base, bloc1);
  const Bloc* b2 = BlocDe(base, bloc2);
  if (b1 == nullptr || b2 == nullptr) {
    base->Unlock();
    return face2;
  }
  const XPoint3 a = Bas(b1, face1);
  const XPoint3 loin = Bas(b1, face1 + 3);
  const int16_t oppose = static_cast<int16_t>((face2 + 2) % 4);
  XPoint3 surFace = loin, surOppose = loin;
  IntersectionDroitePlan(a, loin, b2->GetPtHaut(static_cast<uint32_t>(face2 & 3)), Bas(b2, face2),
                         Bas(b2, face2 + 1), surFace);
  IntersectionDroitePlan(a, loin, b2->GetPtHaut(static_cast<uint32_t>(oppose)), Bas(b2, oppose),
                         Bas(b2, oppose + 1), surOppose);
  base->Unlock();
  double dFace = (surFace - loin).Norme();
  double dOppose = (surOppose - loin).Norme();
  if (entiers) {
    dFace = std::trunc(dFace);
    dOppose = std::trunc(dOppose);
  }
  return dFace > dOppose ? oppose : face2;
}

// ---- The tools

FoncRaccord::FoncRaccord(uint32_t commande) : Fonction(commande) { fNbClicks = 1; }

uint32_t FoncRaccord::ChercherBloc(XPoint3* p) {
  GetPnt3(p, 1);
  TDessin* d = GetDessin();
  PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPrefs() : nullptr;
  if (d == nullptr || fBase == nullptr || prefs == nullptr || prefs->fSelectParam == nullptr)
    return 0;
  // A wall is taken as the opening tools take it: under the click, or the one whose side passes
  // nearest it within the pick radius (a block's own test is inside or out, to the unit).
  const double rayon = prefs->fSelectParam->GetRayonCalage(d->GetNum(), d->GetDen());
  return MurSousPoint(*fBase, *d, *p, rayon, kCotesVerticaux).id;
}

void FoncRaccord::DireSansMur() const {
  if (fDoc == nullptr) return;
  fDoc->AfficheMessageSon(
      0x40000, "%s",
      GetKivMessage(fIdBloc1 == 0 ? kMessageRaccordSansMur1 : kMessageRaccordSansMur2));
}

void FoncRaccord::DireRaccord0(bool garde) const {
  if (fDoc == nullptr) return;
  if (!garde) {
    fDoc->AfficheMessage("%s", GetKivMessage(kMessageRaccord0NonGarde));
    return;
  }
  // Each text is copied out of the message buffer before the next one is read.
  auto nom = [](int16_t face) {
    return std::string(
        GetKivMessage(static_cast<int16_t>(kMessageNomFace + (face >= 0 && face < 6 ? face : 0))));
  };
  const std::string face1 = nom(fFaceBloc1), face2 = nom(fFaceBloc2);
  const std::string format = GetKivMessage(kMessageRaccord0Fait);
  char texte[256];
  if (!ArgumentsConviennent(format.c_str(), "ss")) {
    std::snprintf(texte, sizeof texte, "%s", format.c_str());
  } else {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    std::snprintf(texte, sizeof texte, format.c_str(), face1.c_str(), face2.c_str());
#pragma GCC diagnostic pop
  }
  fDoc->AfficheMessage("%s", texte);
}

int16_t FoncRaccord::FaceParCoin(uint32_t bloc, XPoint3* p, int16_t fin1, int16_t fin3) {
  Bloc* b = BlocDe(fBase, bloc);
  const int32_t coin = b != nullptr ? b->CoinProche8(p) : 0;
  fBase->Unlock();
  return coin == 1 || coin == 2 || coin == 5 || coin == 6 ? fin1 : fin3;
}

int32_t FoncRaccord::FaceProche(uint32_t bloc, XPoint3* p) {
  Bloc* b = BlocDe(fBase, bloc);
  const int32_t f = b != nullptr ? b->FaceProche(p, GetDessin(), 0) : -1;
  fBase->Unlock();
  return f;
}

void FoncRaccord::EffacerBlocs() {
  TDessin* d = GetDessin();
  if (d == nullptr || d->UseOpenGL()) return;
  d->BeginDrawing(0);
  for (uint32_t id : {fIdBloc1, fIdBloc2})
    if (Bloc* b = BlocDe(fBase, id)) EffaceFamille(*b, d);
  d->EndDrawing(fBase);
  fBase->Unlock();
}

void FoncRaccord::RetracerBlocs() {
  TDessin* d = GetDessin();
  if (d != nullptr && !d->UseOpenGL()) {
    d->BeginDrawing(0);
    for (uint32_t id : {fIdBloc1, fIdBloc2})
      if (Bloc* b = BlocDe(fBase, id)) b->TraceFamille(d);
    d->EndDrawing(fBase);
    fBase->Unlock();
  }
  // A straight joint that is not kept takes no undo step and moves no count: the blocks erased
  // for it come back only through this drawing.
  if (fDoc != nullptr) fDoc->Tracer(3);
}

int16_t FoncRaccordT::Do() { return DoPaire(false); }

int16_t FoncRaccord0::Do() { return DoPaire(true); }

int16_t FoncRaccord::DoPaire(bool droit) {
  fEtape = 0;
  if (fBase == nullptr || fDoc == nullptr) return -1;
  if ((platform::keyboardState().modifiers() & platform::kShiftKey) == 0) fIdBloc2 = 0;
  XPoint3 p;
  if (fIdBloc1 == 0) {
    const uint32_t id = ChercherBloc(&p);
    if (id == 0) {
      DireSansMur();
      return 0;
    }
    fIdBloc1 = id;
    fFaceBloc1 = fCommande == kCmdRaccordT ? FaceParCoin(id, &p, 1, 3)
                                           : static_cast<int16_t>(FaceProche(id, &p));
    if (fIdBloc2 == 0) return 0;
  } else {
    const uint32_t id = ChercherBloc(&p);
    if (id == 0) {
      DireSansMur();
      return 0;
    }
    fIdBloc2 = id;
    fFaceBloc2 = static_cast<int16_t>(FaceProche(id, &p));
    if ((fCommande == kCmdRaccordT || fCommande == kCmdRaccord0) &&
        (fFaceBloc2 == 4 || fFaceBloc2 == 5))
      Question1(kQuestionFaceHorizontale);
  }
  if (fIdBloc1 == fIdBloc2) {
    // Both clicks fell in one wall (beside a T, the pixel past the partition's end is the other
    // wall's): nothing to join, and the user is told why.
    fIdBloc1 = fIdBloc2 = 0;
    PrintMessage("%s", GetKivMessage(kMessageRaccordMemeMur));
    return 0;
  }
  if (fFaceBloc1 < 0 || fFaceBloc2 < 0) {
    fIdBloc1 = 0;
    return -1;
  }
  if (fCommande == kCmdRaccordT || fCommande == kCmdRaccord0)
    fFaceBloc2 =
        FaceEnRegard(fBase, fIdBloc1, fFaceBloc1, fIdBloc2, fFaceBloc2, fCommande == kCmdRaccord0);
  if (droit) {
    // The same straight joint twice is refused before anything changes, with its own message.
    Bloc* b1 = BlocDe(fBase, fIdBloc1);
    Bloc* b2 = BlocDe(fBase, fIdBloc2);
    const bool existe = b1 != nullptr && b2 != nullptr &&
                        b1->ExisteEnfantRaccord0(fFaceBloc1, b2, fFaceBloc2);
    fBase->Unlock();
    if (existe) {
      PrintMessage("%s", GetKivMessage(kMessageRaccord0Existe));
      fIdBloc1 = 0;
      return 0;
    }
  }
  EffacerBlocs();
  RaccordParam* param = fDoc->GetPrefs()->fRaccordParam;
  const uint8_t garder = param != nullptr ? param->fRaccord : 1;
  // A straight joint that is not kept changes nothing: it takes no undo step.
  const bool garde = AGarder(fBase, fIdBloc1, fIdBloc2, garder);
  if (!droit || garde) fBase->ReserveData();
  const int16_t r = droit ? FoncRaccord0::FaireRaccord0(fBase, param, fIdBloc1, fFaceBloc1,
                                                        fIdBloc2, fFaceBloc2, garder)
                          : FoncRaccordT::FaireRaccordT(fBase, param, fIdBloc1, fFaceBloc1,
                                                        fIdBloc2, fFaceBloc2, garder);
  // A straight joint changes no shape: the message line is all that shows what it joined, or
  // that it was not kept at all.
  if (droit && r == 0) DireRaccord0(garde);
  RetracerBlocs();
  fIdBloc1 = 0;
  return r;
}

namespace {
// The corners of the two blocks, the database released.
std::vector<XPoint3> CoinsDesBlocs(BaseDD* base, uint32_t bloc1, uint32_t bloc2) {
  std::vector<XPoint3> coins;
  for (const uint32_t id : {bloc1, bloc2}) {
    if (const Bloc* b = BlocDe(base, id)) {
      XPoint3 bas[4], haut[4];
      b->GetCoins(bas, haut);
      coins.insert(coins.end(), bas, bas + 4);
      coins.insert(coins.end(), haut, haut + 4);
    }
    base->Unlock();
  }
  return coins;
}

// The same corners to within a length unit.
bool MemesCoins(const std::vector<XPoint3>& a, const std::vector<XPoint3>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if ((a[i] - b[i]).Norme() > 1.0) return false;
  return true;
}

// An end face of a block (1 or 3), in the low byte of a face code.
bool FaceDeBout(int16_t code) {
  const int16_t face = static_cast<int16_t>(code & 0xFF);
  return face == 1 || face == 3;
}
}  // namespace

int16_t FoncRaccordL::Do() {
  fEtape = 0;
  if (fBase == nullptr || fDoc == nullptr) return -1;
  XPoint3 p;
  const bool parFaces = fCommande == kCmdRaccordLFaces;
  auto face = [&](uint32_t id, int16_t fin1, int16_t fin3) -> int16_t {
    if (!parFaces) return FaceParCoin(id, &p, fin1, fin3);
    const int32_t f = FaceProche(id, &p);
    if (f < 0) return -1;
    Bloc* b = BlocDe(fBase, id);
    const int32_t s =
        b != nullptr ? b->Face2LatProche(static_cast<int16_t>(f), &p, GetDessin(), 0) : -1;
    fBase->Unlock();
    return s < 0 ? -1 : static_cast<int16_t>(f + 256 * s);
  };
  const uint32_t id = ChercherBloc(&p);
  if (id == 0) {
    DireSansMur();
    return 0;
  }
  if (fIdBloc1 == 0) {
    const int16_t f = face(id, 1, 3 + 256 * 2);
    if (f < 0) return -1;
    fIdBloc1 = id;
    fFaceBloc1 = f;
    return 0;
  }
  const int16_t f = face(id, 1 + 256 * 2, 3);
  if (f < 0) return -1;
  fIdBloc2 = id;
  fFaceBloc2 = f;
  if (fIdBloc1 == fIdBloc2) {
    // Both ends of one wall: nothing to join, and the user is told why, as by the other joints.
    fIdBloc1 = fIdBloc2 = 0;
    PrintMessage("%s", GetKivMessage(kMessageRaccordMemeMur));
    return 0;
  }
  // The mitre takes the place of each wall's end: a long side (or the top or bottom) moved onto
  // it would turn the wall into a wedge. Such a pair is refused and said so; nothing changes.
  if (!FaceDeBout(fFaceBloc1) || !FaceDeBout(fFaceBloc2)) {
    PrintMessage("%s", GetKivMessage(kMessageRaccordLFaces));
    fIdBloc1 = fIdBloc2 = 0;
    return 0;
  }
  EffacerBlocs();
  fBase->ReserveData();
  RaccordParam* param = fDoc->GetPrefs()->fRaccordParam;
  const std::vector<XPoint3> avant = CoinsDesBlocs(fBase, fIdBloc1, fIdBloc2);
  uint8_t tue = 0;
  const int16_t r = FaireRaccordL(fBase, param, fIdBloc1, fFaceBloc1, fIdBloc2, fFaceBloc2,
                                  param != nullptr ? param->fRaccord : 1, &tue, 1);
  const bool blocs = BlocDe(fBase, fIdBloc1) != nullptr && BlocDe(fBase, fIdBloc2) != nullptr;
  fBase->Unlock();
  // A joint that leaves both walls as they were says so (one that replaced an earlier joint has
  // said that).
  if (r == 0 && tue == 0 && MemesCoins(CoinsDesBlocs(fBase, fIdBloc1, fIdBloc2), avant))
    PrintMessage("%s", GetKivMessage(kMessageRaccordLSansEffet));
  if (blocs) RetracerBlocs();
  if (tue != 0) fBase->Compacter();
  fIdBloc1 = fIdBloc2 = 0;
  return r;
}
