// The conversion commands. Each takes its undo snapshot first and works on the elements that are
// selected and editable; without such an element it says so and changes nothing.
#include "app/TKivDocConversion.h"

#include <new>
#include <vector>

#include "app/RegistreCommandes.h"
#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/BddListe.h"
#include "database/ElemBase.h"
#include "database/ElemTypes.h"
#include "database/Groupe.h"
#include "elements/building/MultiFace.h"
#include "elements/drafting/Cotation.h"
#include "elements/drafting/ProcExplose.h"
#include "elements/drafting/Texte.h"
#include "foundation/Messages.h"
#include "params/BlocParam.h"
#include "params/PreferenceDoc.h"
#include "render/ProcPlanTravail.h"
#include "render/TDessin.h"

namespace conversion {

namespace {

// Whether the command has something to work on; message 560 otherwise.
bool AvecSelection(TKivDoc& doc) {
  if (RegistreCommandes::AvecSelection(doc)) return true;
  doc.AfficheMessage("%s", GetKivMessage(kMessageSansSelection));
  return false;
}

// Both passes of Explose go through this one test, so the room measured in the first matches what
// the second writes. A type added to the switch is left out of both at once.
bool PrendPart(const ElemBase* e) {
  if (!e->Is(kElemSelectEditable) || e->Is(kElemTue) || e->Is(kElemTardif)) return false;
  switch (e->GetType()) {
    case kTypeSegment3:
    case kTypeCercle:
    case kTypeOuverture:
    case kTypeGroupe:
      return false;
    default:
      return true;
  }
}

// Runs a per-element step over the elements present before it starts (the elements it makes are
// not walked); the list is released afterwards.
template <class Etape>
void PourChaque(BaseDD& base, Etape etape) {
  // The count is read once. With 10 elements at the start, an eleventh made by the step keeps its
  // place in the list but is not visited. Identifiers run from 1, and a null record is skipped.
  const uint32_t n = base.GetNbElem();
  for (uint32_t id = 1; id <= n; ++id) {
    ElemBase* e = base.GetElemBase(id);
    if (e != nullptr) etape(e, id);
  }
  base.Unlock();
}

// Done, the message line shows the command's prompt (0); refused, it keeps the message saying why
// (3).
int16_t CommandeExploseCotAcc(TKivDoc& doc, int16_t) {
  if (!AvecSelection(doc)) return 3;
  ExploseCotationsAccessoires(doc);
  return 0;
}

int16_t CommandeExplose(TKivDoc& doc, int16_t) {
  if (!AvecSelection(doc)) return 3;
  Explose(doc);
  return 0;
}

int16_t CommandeCourbeNiveau(TKivDoc& doc, int16_t) {
  if (!AvecSelection(doc)) return 3;
  // The result is the new face's identifier, so any nonzero value means success, and 0 leads to
  // the message and the answer 3.
  if (CrCourbeNiveau(doc) != 0) return 0;
  doc.AfficheMessage("%s", GetKivMessage(kMessageSansCoupe));
  return 3;
}

int16_t CommandeRetourneTxt(TKivDoc& doc, int16_t) {
  if (!AvecSelection(doc)) return 3;
  RetourneTxt(doc);
  return 0;
}

int16_t CommandeRetourneCota(TKivDoc& doc, int16_t) {
  if (!AvecSelection(doc)) return 3;
  RetourneCota(doc);
  return 0;
}

}  // namespace

// Enters each command with its handler and its enabling condition. The handlers test the selection
// again through AvecSelection, so a command that runs without one answers 3 and leaves the
// document alone.
int16_t ConversionAtLaunch() {
  RegistreCommandes& registre = RegistreCommandes::Instance();
  const std::pair<int16_t, RegistreCommandes::Execution> commandes[] = {
      {kCommandeExploseCotAcc, CommandeExploseCotAcc},
      {kCommandeExplose, CommandeExplose},
      {kCommandeCourbeNiveau, CommandeCourbeNiveau},
      {kCommandeRetourneTxt, CommandeRetourneTxt},
      {kCommandeRetourneCota, CommandeRetourneCota},
  };
  for (const auto& [numero, action] : commandes) {
    registre.Commande(numero, action, RegistreCommandes::Documents::kDessins);
    registre.Possible(numero, RegistreCommandes::AvecSelection);
  }
  return 0;
}

// ---- 9994

void ExploseCotationsAccessoires(TKivDoc& doc) {
  // Works in two steps: the identifiers are gathered during the walk, then each element is
  // exploded with no walk in progress. Identifiers are kept rather than pointers, since a record
  // may move when the list grows.
  BaseDD* base = doc.GetBase();
  if (base == nullptr) return;
  base->ReserveData();
  std::vector<uint32_t> ids;
  PourChaque(*base, [&](ElemBase* e, uint32_t id) {
    if (e->Is(kElemSelectEditable) && !e->Is(kElemTue)) ids.push_back(id);
  });
  for (uint32_t id : ids) {
    ElemBase* e = base->GetElemBase(id);
    // An earlier explosion in this loop may have removed or killed this element. It then gets type
    // 0, which matches neither branch, and is skipped.
    const uint32_t type = e != nullptr && !e->Is(kElemTue) ? e->GetType() : 0;
    // The type is already copied, so the list can be released here. It must be, because a locked
    // list cannot grow and the explosions below add elements.
    base->Unlock();
    if (type == kTypeCotationL)
      base->ExploseCotationL(id);
    else if (type == kTypeAccessoire3D)
      base->ExploseAcc3D(id);
  }
  base->Compacter();
}

// ---- 9995

void ActionExploseTaille(ElemBase* e, ProcExplose* sink) {
  if (!PrendPart(e)) return;
  // The sink must know the source element before DoExplosion starts writing into it.
  sink->SetOrigine(e->GetID());
  e->DoExplosion(*sink);
}

void ActionExplosion(ElemBase* e, ProcExplose* sink) {
  if (!PrendPart(e)) return;
  BaseDD* base = sink->base;
  // The identifier is copied first because e may no longer be valid once DoExplosion returns.
  const uint32_t id = e->GetID();
  sink->SetOrigine(id);
  // A nonzero result is a failure: the original stays alive instead of being killed with its
  // family.
  if (e->DoExplosion(*sink) != 0) return;
  // The new records went into room reserved beforehand, but the sink released the list: the
  // element is found again.
  if (ElemBase* encore = base->GetElemBase(id)) encore->TuerFamille(base->GetNOFonc());
}

// Runs the same walk twice: a measuring sink adds up the number and size of the new elements, room
// is made for that total, then a second sink writes them. Both failure exits come before the
// second walk, so no element is exploded or killed when room is lacking.
void Explose(TKivDoc& doc) {
  BaseDD* base = doc.GetBase();
  if (base == nullptr) return;
  base->ReserveData();
  ProcExploseTaille taille;
  PourChaque(*base, [&](ElemBase* e, uint32_t) { ActionExploseTaille(e, &taille); });
  // With only groups selected the count is 0, since PrendPart refuses them. The reservation is
  // skipped, but the code still goes on to Degrouper, which dissolves those groups.
  if (taille.GetNbNewElem() > 0) {
    if (base->AgrandirTable(taille.GetNbNewElem()) != 0) return;
    // Only whether the room could be had matters here: the pointer is tested, not kept, and the
    // list is released before the second pass.
    const bool place = base->GetNouveau(taille.GetTaille()) != nullptr;
    base->Unlock();
    if (!place) return;
  }
  ProcExplose sink(base);
  PourChaque(*base, [&](ElemBase* e, uint32_t) { ActionExplosion(e, &sink); });
  base->Degrouper();
  base->Compacter();
}

// ---- 1025

void CalculCourbeNiveau(ElemListe* e, void* data) {
  auto* element = static_cast<ElemBase*>(e);
  if (element->Is(kElemSelectEditable) && !element->Is(kElemTue))
    element->DoExplosionGreenFamille(*static_cast<ProcCourbeNiveau*>(data));
}

uint32_t CrCourbeNiveau(TKivDoc& doc) {
  BaseDD* base = doc.GetBase();
  auto* vue = dynamic_cast<TKiVView*>(doc.GetKiVView());
  TDessin* dessin = vue != nullptr ? vue->GetDessin() : nullptr;
  PreferenceDoc* prefs = doc.GetPrefs();
  if (base == nullptr || dessin == nullptr || prefs == nullptr) return 0;
  ProcCourbeNiveau sink(dessin, kModeExplosion);
  base->DoToAll(CalculCourbeNiveau, &sink);
  const uint32_t n = sink.points.GetNbElem(), m = sink.segments.GetNbElem();
  // Points without a segment make no face. Leaving here also means that no room is asked for and
  // no undo step is made.
  if (m == 0) return 0;
  const uint32_t taille = MultiFace::EvalueTaille(n, m, 0, 0);
  void* lieu = base->GetNouveau(taille);
  if (lieu == nullptr) {
    base->Unlock();
    return 0;
  }
  BlocParam* param = prefs->fBlocParam;
  // The face is built directly in the room obtained from the list, so it is not to be deleted
  // here.
  auto* face = new (lieu) MultiFace();
  face->SetTailleMax(taille);
  face->IMultiFace(base, param, n, m, 0, 0);
  face->FlagON(kElemSelectionnable);
  face->SetTailleMax(taille);
  face->SetTaille(taille);
  if (param != nullptr) face->SetCouleur(param->fCouleur.GetValeur());
  // The sink's lists count from 1 and the face from 0: with n = 4, points 1 to 4 become points 0
  // to 3.
  for (uint32_t i = 1; i <= n; ++i)
    face->SetPoint(i - 1, *static_cast<const XPoint3*>(sink.points.GetElementFast(i)));
  for (uint32_t j = 1; j <= m; ++j) {
    const auto* paire = static_cast<const int32_t*>(sink.segments.GetElementFast(j));
    // The pair holds point numbers counted from 1, so they are lowered as well: the pair (1, 2)
    // joins the face's points 0 and 1.
    face->SetSegment(j - 1, static_cast<uint32_t>(paire[0] - 1), static_cast<uint32_t>(paire[1] - 1));
  }
  // The undo snapshot comes with the addition: the walk changed nothing.
  const bool ajoute = base->AjouterElement(face, 1, 0) == 0;
  // The identifier is read while the list is still locked, as face points into it. A refused
  // addition gives 0.
  const uint32_t id = ajoute ? face->GetID() : 0;
  base->Unlock();
  return id;
}

// ---- 1402 and 1519

void ActionRetourneTxt(ElemListe* e, void*) {
  auto* element = static_cast<ElemBase*>(e);
  if (element->Is(kElemSelect) && element->GetType() == kTypeTexte)
    static_cast<Texte*>(element)->Retourner();
}

void ActionRetourneCota(ElemListe* e, void*) {
  auto* element = static_cast<ElemBase*>(e);
  if (element->Is(kElemSelect) && element->GetType() == kTypeCotationL) {
    element->FlagONOFF(kCotationRetournee);
    element->Modified();
  }
}

namespace {

// Shared by both flips, which differ only in the action passed. The empty-selection test comes
// before ReserveData, so that no empty undo step is left, and ReserveData comes before the walk,
// so that the snapshot holds the elements as they were.
void Retourne(TKivDoc& doc, ActionListe action) {
  BaseDD* base = doc.GetBase();
  if (base == nullptr || base->GetNbSelection(0) == 0) return;
  base->ReserveData();
  base->DoToAll(action, nullptr);
  // What is built on a turned text (a leader's line) follows it, as after a move.
  base->ExecuteAllHistorique(base->GetHistoriqueAuto());
}

}  // namespace

void RetourneTxt(TKivDoc& doc) { Retourne(doc, ActionRetourneTxt); }
void RetourneCota(TKivDoc& doc) { Retourne(doc, ActionRetourneCota); }

}  // namespace conversion
