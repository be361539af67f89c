// The frame tools: the frame's history written from the frame parameters for the opening the click
// snapped to, and the tools that find the frame of the opening under the pointer to delete, turn,
// swap, open or copy it. Frames always keep their history so that they follow their opening.
#include "tools/FoncHui.h"

#include <vector>

#include "app/BibliothequeDepart.h"
#include "app/RegistreCommandes.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/BddListe.h"
#include "database/ElemTypes.h"
#include "elements/building/Accessoire.h"
#include "foundation/Messages.h"
#include "params/ElemParam.h"
#include "params/HuiParam.h"
#include "params/PreferenceDoc.h"
#include "platform/framework/Services.h"
#include "render/DessinElements.h"
#include "render/TDessin.h"
#include "tools/NouvelElement.h"

namespace {

// Null when the document, its preferences or the frame parameters are missing, so callers make one
// test before using the result.
HuiParam* Parametres(TKivDoc* doc) {
  PreferenceDoc* p = doc != nullptr ? doc->GetPrefs() : nullptr;
  return p != nullptr ? p->fHuiParam : nullptr;
}

// Gives null for the id 0, an unknown id, an element of another type and a killed one alike. The
// exact type test is what allows the callers to cast the result to Accessoire3D.
ElemBase* Vivant(BaseDD* base, uint32_t id, uint32_t type) {
  ElemBase* e = id != 0 ? base->GetElemBase(id) : nullptr;
  return e != nullptr && e->GetType() == type && !e->Is(kElemTue) ? e : nullptr;
}

}  // namespace

// ---- Placing

FoncPoseHui::FoncPoseHui() : FoncPoseAcc(kCmdPoseHui) { fNbClicks = 1; }

bool FoncPoseHui::AvecSnapSpecial(uint32_t* masque) {
  // 0x102 is 258, the same mask as FoncCrOuvHui gives for the click that places its frame.
  if (masque != nullptr) *masque = 0x102;
  return true;
}

Accessoire3D* FoncPoseHui::CalculNewAcc(const PntC& last) {
  HuiParam* p = Parametres(fDoc);
  if (p == nullptr || fBase == nullptr) return nullptr;
  uint32_t bib = p->fHuisserie.GetValeur();
  // A library number that is not loaded is replaced by the one SetHuiBase gives, written back to
  // the parameters so that the next frame finds it. Zero or a negative result means that there is
  // none, and no frame is built.
  if (fBase->GetHuiBase(bib) == nullptr) {
    const int16_t ajout = fBase->SetHuiBase();
    if (ajout <= 0) return nullptr;
    bib = static_cast<uint32_t>(ajout);
    p->fHuisserie.Set(bib);
  }
  // The opening the point snapped to; a click inside an opening that snapped to none of its
  // points names the opening under it, the point kept where it fell.
  PntC clic = last;
  // The id can be 0 or name something other than an opening, such as a wall. Vivant rejects both,
  // and the search by position then takes over.
  uint32_t idOuv = last.GetId1();
  ElemBase* o = Vivant(fBase, idOuv, kTypeOuverture);
  fBase->Unlock();
  if (o == nullptr) {
    XPoint3 point;
    last.GetPt(&point, fBase);
    fBase->Unlock();
    idOuv = OuvertureProche(fDoc, GetDessin(), point);
    if (idOuv == 0) return nullptr;
    // The point is tied to the opening found, so that the history written below refers to the
    // opening and not to a free point.
    clic.Init(eSurElement, &point, idOuv, 0, 0, 0);
  }
  // Looked up again by id, since the list has been unlocked since the first lookup.
  o = Vivant(fBase, idOuv, kTypeOuverture);
  if (o == nullptr) {
    fBase->Unlock();
    return nullptr;
  }
  // The frame takes the opening's layer, reference, drawings and other common settings.
  ElemParam commun;
  // Copied to a local while the opening is still locked: the reservation comes after the Unlock
  // and no longer reads the opening.
  o->GetElemParam(&commun);
  fBase->Unlock();
  // Room for one reference and three parameters: these counts must agree with those given to
  // EcrireHistorique below.
  auto* a = static_cast<Accessoire3D*>(
      ReserverElement(*fBase, kTypeAccessoire3D, sizeof(Accessoire3D), 1, 3));
  if (a == nullptr) return nullptr;
  a->IAccessoire(fBase, &commun, bib);
  // No axis has a scale yet: the first build gives each the history's uniform scale.
  a->SetLLH(0.0, 0.0, 0.0);
  a->SetInsertPtType(p->fPointInsertion.GetValeur());
  // The option flags are all cleared first, so that those set below depend on the parameters
  // alone, whatever IAccessoire left in them.
  a->FlagOFF(static_cast<uint32_t>(kElemSelectionnable) | kAccMiroir | kAccMonoCouleur |
             kAccAutoX | kAccAutoY | kAccAutoZ);
  a->FlagON(kAccHuisserie);
  if (p->fOptionCouleur != 0) a->FlagON(kAccMonoCouleur);
  if (p->fAutoX != 0) a->FlagON(kAccAutoX);
  if (p->fAutoY != 0) a->FlagON(kAccAutoY);
  if (p->fAutoZ != 0) a->FlagON(kAccAutoZ);
  // Do reads this parent back after adding the frame, to update the opening's family.
  a->SetIDPere(idOuv);
  // Angle and scale are stored in thousandths and the insertion point as it is: a scale of 1.5 is
  // written as 1500. FoncCrOuvHui::CalculNewHui writes the same three values in the same order.
  const double params[3] = {1000.0 * p->fAngle.Get(), static_cast<double>(p->fPointInsertion.GetValeur()),
                            1000.0 * p->fEchelle.Get()};
  if (!EcrireHistorique(*fBase, *a, kCmdPoseHui, &clic, 1, params, 3)) return nullptr;
  // A failed replay gives no frame. Nothing has been added to the database yet, so nothing has to
  // be taken back.
  if (a->ExecuteHistos() != 0) {
    fBase->Unlock();
    return nullptr;
  }
  return a;
}

void FoncPoseHui::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  HuiParam* p = Parametres(fDoc);
  if (GetDessin() == nullptr || fBase == nullptr || p == nullptr || fEtape != 0) return;
  // Tested before the preview so that moving the pointer never reaches the SetHuiBase branch of
  // CalculNewAcc, which changes the parameters.
  if (fBase->GetHuiBase(p->fHuisserie.GetValeur()) == nullptr) return;
  Apercu(CalculNewAcc(GetLastPntC()), true);
}

int16_t FoncPoseHui::Do() {
  fEtape = 0;
  if (fBase == nullptr) return -1;
  Accessoire3D* a = CalculNewAcc(GetPntC(1));
  if (a == nullptr) {
    fBase->Unlock();
    // A click on no opening says so; nothing is built.
    const PntC clic = GetPntC(1);
    // CalculNewAcc gives null for several causes. The message is kept for the case where neither
    // the snap nor the search by position finds an opening; a failed library, reservation or
    // replay stays silent.
    const bool surOuv = Vivant(fBase, clic.GetId1(), kTypeOuverture) != nullptr;
    fBase->Unlock();
    XPoint3 point;
    clic.GetPt(&point, fBase);
    fBase->Unlock();
    if (!surOuv && OuvertureProche(fDoc, GetDessin(), point) == 0 && fDoc != nullptr)
      fDoc->AfficheMessageSon(0x40000, "%s", GetKivMessage(kMessageCliquerOuv));
    return 0;
  }
  if (fBase->AjouterElement(a, 1, 0) == -1) {
    fBase->Unlock();
    return -1;
  }
  // Both ids are read before the Unlock; from here on the frame and its opening are reached by
  // lookup only.
  const uint32_t id = a->GetID(), idOuv = a->GetIDPere();
  fBase->Unlock();
  if (ElemBase* o = Vivant(fBase, idOuv, kTypeOuverture)) o->MiseAJourFamille(1);
  fBase->Unlock();
  TDessin* d = GetDessin();
  if (d != nullptr) d->BeginDrawing(0);
  if (ElemBase* e = fBase->GetElemBase(id)) {
    e->CalculEncombrement();
    if (d != nullptr) TraceUneFamille(*e, d);
  }
  fBase->Unlock();
  if (d != nullptr) d->EndDrawing(fBase);
  return 0;
}

// ---- Acting on the frame of an opening

FoncHui::FoncHui(uint32_t commande) : FoncEffaceOuv(commande) {}

// Finds the opening again from the recorded click, takes its first accessory child as the frame
// and hands both to Agir as ids. Each Agir looks up what it needs, since the list is unlocked
// before the call.
int16_t FoncHui::Do() {
  fEtape = 0;
  if (fBase == nullptr || fDoc == nullptr) return -1;
  const uint32_t idOuv = Choisi();
  if (idOuv == 0) {
    fDoc->AfficheMessageSon(0x40000, "%s", GetKivMessage(kMessagePasDOuverture));
    return 0;
  }
  ElemBase* o = Vivant(fBase, idOuv, kTypeOuverture);
  ElemBase* frame = o != nullptr ? o->GetFirstEnfant(kTypeAccessoire3D) : nullptr;
  const uint32_t idFrame = frame != nullptr ? frame->GetID() : 0;
  fBase->Unlock();
  // The pointer is only compared with null here; it must not be followed after the Unlock.
  if (o == nullptr) return 0;
  if (idFrame == 0) {
    if (DireSansHuisserie())
      fDoc->AfficheMessageSon(0x40000, "%s", GetKivMessage(kMessagePasDeHuisserie));
    return 0;
  }
  const int16_t r = Agir(idOuv, idFrame);
  // Also covers an Agir that returns with its element still locked, as FoncReprendHui's does.
  fBase->Unlock();
  return r;
}

// The family is erased before the change because erasing needs the shape still on the screen.
// Without a drawing the change is made all the same; with a frame no longer alive it is skipped
// and the family is just drawn again.
template <class Change>
void FoncHui::Modifier(uint32_t ouverture, uint32_t frame, Change change) {
  TDessin* d = GetDessin();
  // The change is a step of its own: without it an undo would take back the step before too.
  fBase->ReserveData();
  if (d != nullptr) {
    d->BeginDrawing(0);
    if (ElemBase* o = fBase->GetElemBase(ouverture)) EffaceFamille(*o, d);
    fBase->Unlock();
    d->EndDrawing(fBase);
  }
  if (auto* a = static_cast<Accessoire3D*>(Vivant(fBase, frame, kTypeAccessoire3D))) change(*a);
  fBase->Unlock();
  if (d != nullptr) {
    if (ElemBase* o = fBase->GetElemBase(ouverture)) TraceUneFamille(*o, d);
    fBase->Unlock();
  }
}

FoncEffaceHui::FoncEffaceHui() : FoncEffaceOuv(kCmdEffaceHui) {}

// Does not go through FoncHui::Do: no frame is looked for, so an opening whose children are of
// other types is emptied too.
int16_t FoncEffaceHui::Do() {
  fEtape = 0;
  if (fBase == nullptr || fDoc == nullptr) return -1;
  const uint32_t idOuv = Choisi();
  fIdElem = 0;
  if (idOuv == 0) {
    fDoc->AfficheMessageSon(0x40000, "%s", GetKivMessage(kMessagePasDOuverture));
    return 0;
  }
  ElemBase* o = Vivant(fBase, idOuv, kTypeOuverture);
  const uint32_t idMur = o != nullptr ? o->GetIDPere() : 0;
  // The ids are gathered first, so that the walk from child to child is over before any of them is
  // killed.
  std::vector<uint32_t> enfants;
  if (o != nullptr)
    for (ElemBase* e = o->GetFirstEnfant(); e != nullptr; e = o->GetNextEnfant(e))
      enfants.push_back(e->GetID());
  fBase->Unlock();
  if (o == nullptr) return 0;
  const int16_t r = fBase->ReserveData();
  TDessin* d = GetDessin();
  if (d != nullptr) d->BeginDrawing(0);
  if (ElemBase* mur = fBase->GetElemBase(idMur); mur != nullptr && d != nullptr)
    EffaceFamille(*mur, d);
  fBase->Unlock();
  // Read after ReserveData, as in FoncEffaceOuv::Do, so that the kills carry the number of the
  // operation now under way.
  const uint32_t op = fBase->GetNOFonc();
  for (uint32_t id : enfants)
    if (ElemBase* e = fBase->GetElemBase(id); e != nullptr && !e->Is(kElemTue)) e->Tuer(op);
  fBase->Unlock();
  // 0 after a removal, where FoncPoseHui::Do passes 1 after an addition; the opening tools do the
  // same.
  if (ElemBase* ouv = fBase->GetElemBase(idOuv)) ouv->MiseAJourFamille(0);
  fBase->Unlock();
  if (ElemBase* mur = fBase->GetElemBase(idMur)) {
    mur->Modified();
    if (d != nullptr) mur->TraceFamille(d);
  }
  fBase->Unlock();
  if (d != nullptr) d->EndDrawing(fBase);
  // Left to the end, when no element pointer is in use.
  fBase->Compacter();
  return r;
}

FoncReprendHui::FoncReprendHui() : FoncHui(kCmdReprendHui) {}

// Angle, scale, insertion point and automatic axes are not taken from the frame: the parameters
// keep their earlier values for these.
int16_t FoncReprendHui::Agir(uint32_t, uint32_t frame) {
  HuiParam* p = Parametres(fDoc);
  auto* a = static_cast<Accessoire3D*>(Vivant(fBase, frame, kTypeAccessoire3D));
  if (p == nullptr || a == nullptr) return 0;
  p->fHuisserie.Set(a->GetBibID());
  p->fCalque.Set(a->GetCalque());
  p->fDessins = a->GetDrawingFlag();
  p->fReference.Set(a->GetReference());
  fDoc->UpdatePalKiV(1022, 0);
  return 0;
}

FoncEditHui::FoncEditHui() : FoncHui(kCmdEditHui) {}

// Modifier is not used here because it reserves an undo step at once, which a cancelled dialog
// would leave empty. The family is drawn again whether or not the dialog changed anything.
int16_t FoncEditHui::Agir(uint32_t ouverture, uint32_t frame) {
  TDessin* d = GetDessin();
  if (d != nullptr) {
    d->BeginDrawing(0);
    if (ElemBase* o = fBase->GetElemBase(ouverture)) EffaceFamille(*o, d);
    fBase->Unlock();
    d->EndDrawing(fBase);
  }
  if (ElemBase* h = Vivant(fBase, frame, kTypeAccessoire3D)) {
    fBase->Unlock();
    h->Edit(fDoc);
  }
  fBase->Unlock();
  if (d != nullptr) {
    if (ElemBase* o = fBase->GetElemBase(ouverture)) TraceUneFamille(*o, d);
    fBase->Unlock();
  }
  return 0;
}

FoncRotHui::FoncRotHui() : FoncHui(kCmdRotHui) {}
FoncRotHui::FoncRotHui(uint32_t commande) : FoncHui(commande) {}

// The count is passed before it advances, so successive clicks give 0, 1, 2, 3, then 0 again. It
// belongs to the tool and not to the frame: a click on another frame goes on from the same count,
// and a new tool starts at 0.
int16_t FoncRotHui::Agir(uint32_t ouverture, uint32_t frame) {
  const auto n = static_cast<uint32_t>(fCompteur);
  Modifier(ouverture, frame, [n](Accessoire3D& a) { a.RotHui(n); });
  fCompteur = static_cast<int16_t>(fCompteur + 1 >= 4 ? 0 : fCompteur + 1);
  return 0;
}

FoncRot2Hui::FoncRot2Hui() : FoncRotHui(kCmdRot2Hui) {}

// Same cycle as FoncRotHui::Agir, on this tool's own counter: four quarter turns make the full
// circle.
int16_t FoncRot2Hui::Agir(uint32_t ouverture, uint32_t frame) {
  const auto n = static_cast<uint32_t>(fCompteur);
  Modifier(ouverture, frame, [n](Accessoire3D& a) { a.Rot2Hui(n); });
  fCompteur = static_cast<int16_t>(fCompteur + 1 >= 4 ? 0 : fCompteur + 1);
  return 0;
}

FoncPermuteHui::FoncPermuteHui(uint32_t commande) : FoncHui(commande) {}

int16_t FoncPermuteHui::Agir(uint32_t ouverture, uint32_t frame) {
  auto* a = static_cast<Accessoire3D*>(Vivant(fBase, frame, kTypeAccessoire3D));
  const uint32_t bib = a != nullptr ? a->GetBibID() : 0;
  fBase->Unlock();
  BddListe* liste = fBase->GetHuiListe();
  // Only 1755 keeps to the folder of the present document; Option reverses the direction for both
  // commands.
  const uint32_t nouvelle =
      liste != nullptr ? BibliothequeSuivante(*liste, bib, fCommande == kCmdPermuteHuiDossier,
                                              platform::keyboardState().optionDown())
                       : 0;
  // Leaving before Modifier means that no undo step is taken when there is no other document to
  // show.
  if (nouvelle == 0) return 0;
  Modifier(ouverture, frame, [nouvelle](Accessoire3D& h) {
    // The new document is set first, so that the direction vectors are worked out with it in
    // place.
    h.SetBibID(nouvelle);
    h.CalculVecteurDirAuto();
    h.Modified();
  });
  return 0;
}

FoncOpenHui::FoncOpenHui(uint32_t commande) : FoncHui(commande) {}

int16_t FoncOpenHui::Agir(uint32_t, uint32_t frame) {
  auto* a = static_cast<Accessoire3D*>(Vivant(fBase, frame, kTypeAccessoire3D));
  const uint32_t bib = a != nullptr ? a->GetBibID() : 0;
  fBase->Unlock();
  BddListe* liste = fBase->GetHuiListe();
  // Library numbers start at 1 and the last is included: with five entries, 5 is accepted while 0
  // and 6 are ignored.
  if (liste != nullptr && bib != 0 && bib <= liste->GetNbElem()) {
    ElemBddListe* entree = liste->GetEntree(bib);
    if (!entree->EstEffacable()) entree->OpenNewDocument();
    liste->Unlock();
  }
  return 0;
}

// ---- Registration

namespace {

// The library is tested after the starter library has been offered, since the offer may supply the
// one that was lacking. The tool is made only once a library is there.
int16_t CommandePoseHui(TKivDoc& doc, int16_t) {
  BaseDD* base = doc.GetBase();
  HuiParam* p = Parametres(&doc);
  if (base == nullptr || p == nullptr) return -1;
  OffrirBibliothequeDepart(doc, kBddHui);
  if (base->GetHuiBase(p->fHuisserie.GetValeur()) == nullptr)
    return BibliothequeManquante(doc, kMessageSansHui, kPaletteHui);
  return doc.ActiverOutil(new FoncPoseHui, 0);
}

// The default case serves both 1755 and 1756, and the tool keeps the number to tell them apart. A
// number added to kCommandesHui without a case here would also become a swap tool.
Fonction* Fabriquer(int16_t c) {
  switch (c) {
    case kCmdEffaceHui: return new FoncEffaceHui;
    case kCmdReprendHui: return new FoncReprendHui;
    case kCmdEditHui: return new FoncEditHui;
    case kCmdRotHui: return new FoncRotHui;
    case kCmdRot2Hui: return new FoncRot2Hui;
    case kCmdOpenHui: return new FoncOpenHui;
    default: return new FoncPermuteHui(static_cast<uint32_t>(c));
  }
}

// Read by both registration and removal, so the two stay in step. 1750 is left out because it goes
// through CommandePoseHui, which checks the library before making its tool.
constexpr int16_t kCommandesHui[] = {kCmdEffaceHui, kCmdReprendHui,        kCmdEditHui,
                                     kCmdRotHui,    kCmdPermuteHuiDossier, kCmdPermuteHui,
                                     kCmdOpenHui,   kCmdRot2Hui};

}  // namespace

void EnregistrerOutilsHui() {
  RegistreCommandes& r = RegistreCommandes::Instance();
  r.Commande(kCmdPoseHui, &CommandePoseHui);
  for (int16_t c : kCommandesHui) r.Outil(c, &Fabriquer);
}

// Must withdraw the same numbers as EnregistrerOutilsHui enters, 1750 being handled apart in both.
void RetirerOutilsHui() {
  RegistreCommandes& r = RegistreCommandes::Instance();
  r.Retirer(kCmdPoseHui);
  for (int16_t c : kCommandesHui) r.Retirer(c);
}
