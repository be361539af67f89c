// The document's Edit family: cut, copy and paste through the application's paste buffer (so that
// elements travel between the documents open in the program), deletion, grouping, hiding, the
// selection helpers and the database's clean-ups, each one undo step; the file family's numbers;
// a point made from two construction points; the paste buffer's picture on the system clipboard.
// EditionAtLaunch enters the commands in the command table with their enable conditions.
#include <cstdint>
#include <vector>

#include "app/Fonction.h"
#include "app/RegistreCommandes.h"
#include "app/TApplicationKiV.h"
#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ElemTypes.h"
#include "database/Groupe.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "database/ServicesDocument.h"
#include "elements/building/Accessoire.h"
#include "elements/drafting/PntB.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "params/PntBParam.h"
#include "params/PreferenceDoc.h"
#include "platform/framework/Clipboard.h"
#include "platform/framework/Services.h"

namespace {

constexpr int16_t kMessageSansSelection = 550;  // nothing selected that may be edited
constexpr int16_t kMessagePressePapierVide = 551;
constexpr int16_t kMessageInfoBase = 553;     // the database information box
constexpr int16_t kMessageGrouperDeux = 554;  // a group needs two elements
constexpr int16_t kMessageSansGroupe = 555;   // no selected group to dissolve
constexpr int16_t kQuestionHistoriques = 183;
constexpr int16_t kBoiteHistoriques = 1054;

// The selection tool, built for the commands that hand over to it once they are done.
constexpr int16_t kCommandeSelection = 9997;

TKivDoc::FabriquePicture gFabriquePicture = nullptr;

bool AvecElements(TKivDoc& doc) {
  return doc.GetBase() != nullptr && doc.GetBase()->GetNbElem() > 0;
}

bool AvecDeuxSelectionnes(TKivDoc& doc) {
  return RegistreCommandes::NbSelection(doc) >= 2;
}

bool AvecGroupeSelectionne(TKivDoc& doc) { return RegistreCommandes::Elements(doc).groupe; }

bool AvecCaches(TKivDoc& doc) { return RegistreCommandes::Elements(doc).caches; }

bool PressePapierPlein(TKivDoc& doc) {
  return gPressePapier != nullptr && gPressePapier != doc.GetBase() &&
         gPressePapier->GetNbElem() > 0;
}

// The condition a command needs, checked again when it runs (a key or a posted command does not
// pass through the menus): true after the message that says why, and the command answers 3 so
// that no prompt replaces it.
bool Refuser(TKivDoc& doc, bool possible, int16_t message) {
  if (possible) return false;
  doc.AfficheMessageSon(0x40000, "%s", GetKivMessage(message));
  return true;
}

// The repetitive tool's current point may be snapped to an element about to disappear: it becomes
// a free point where it is, so that it names no element.
void LibererPointOutil(TKivDoc& doc) {
  Fonction* outil = doc.FonctionRepetitive();
  if (outil == nullptr) return;
  PntC point = outil->GetLastPntC();
  point.ForceALaVole();
  outil->SetLastPntS(nullptr, &point, nullptr, nullptr);
}

// Once the elements are gone, the pointer moves where it was, so that the tool snaps again on what
// is left.
void ResaisirPointOutil(TKivDoc& doc) {
  Fonction* outil = doc.FonctionRepetitive();
  auto* vue = dynamic_cast<TKiVView*>(doc.GetKiVView());
  if (outil == nullptr || vue == nullptr) return;
  vue->doMouseMoved(platform::Point{outil->fPositionCourante.h, outil->fPositionCourante.v},
                    platform::keyboardState().modifiers());
}

// The pasted library objects (elements from `premier` on) look for their libraries at once: the
// library list tells the user, once for each, of a library this document cannot reach, and the
// objects that use it are drawn as boxes until it is found.
void ChercherBibliotheques(BaseDD& base, uint32_t premier) {
  const bool verrouille = base.IsLocked();
  for (uint32_t id = premier; id <= base.GetNbElem(); ++id) {
    ElemBase* e = base.GetElemBase(id);
    if (e == nullptr || e->GetType() != kTypeAccessoire3D || e->Is(kElemTue)) continue;
    auto* acc = static_cast<Accessoire*>(e);
    if (!acc->IsImageExt()) acc->GetAccBase();
  }
  if (!verrouille) base.Unlock();
}

// The edit dialog of the selection: the element's own for one element, the edit-all dialog of
// the database for several.
bool EditerSelection(TKivDoc& doc, BaseDD& base) {
  if (base.GetNbSelection(0) >= 2) return base.EditAll(&doc) != 0;
  uint32_t id = 0;
  for (uint32_t i = 1; i <= base.GetNbElem() && id == 0; ++i) {
    ElemBase* e = base.GetElemBase(i);
    if (e != nullptr && e->Is(kElemSelectEditable)) id = i;
  }
  base.Unlock();
  ElemBase* e = id != 0 ? base.GetElemBase(id) : nullptr;
  const bool change = e != nullptr && e->Edit(&doc) != 0;
  base.Unlock();
  return change;
}

// What the database holds, in a box with one button.
void InformationBase(BaseDD& base) {
  const int32_t nb = static_cast<int32_t>(base.GetNbElem());
  const int32_t selection = static_cast<int32_t>(base.GetNbSelection(0));
  const int32_t taille = static_cast<int32_t>(base.GetTaille());
  const int32_t annulables = static_cast<int32_t>(base.GetUndoDepth());
  Question1(kMessageInfoBase, nb, selection, taille, annulables);
}

}  // namespace

int16_t TKivDoc::DoCmdEdit(int16_t command) {
  BaseDD* base = fBase;
  if (base == nullptr) return 2;
  const bool selection = RegistreCommandes::AvecSelection(*this);
  switch (command) {
    case 103:
      if (Refuser(*this, selection, kMessageSansSelection)) return 3;
      base->ReserveData();
      LibererPointOutil(*this);
      base->Couper();
      AddPictToScrap();
      ResaisirPointOutil(*this);
      return 0;
    case 104:
      if (Refuser(*this, selection, kMessageSansSelection)) return 3;
      base->Copier();
      AddPictToScrap();
      return 0;
    case 105: {
      if (Refuser(*this, PressePapierPlein(*this), kMessagePressePapierVide)) return 3;
      base->ReserveData();
      const uint32_t premier = base->GetNbElem() + 1;
      base->Coller(this);
      ChercherBibliotheques(*base, premier);
      // The pasted elements stay selected under the selection tool, once it is there.
      const int16_t r = RegistreCommandes::Instance().Executer(*this, kCommandeSelection);
      return r == 2 ? 0 : r;
    }
    case 106:
      if (Refuser(*this, selection, kMessageSansSelection)) return 3;
      base->ReserveData();
      LibererPointOutil(*this);
      base->Effacer(1);
      ResaisirPointOutil(*this);
      return 0;
    case 318:
      // Nothing selected: nothing to deselect, which is no failure (Escape with the selection
      // tool comes here): no word, no undo step, and no prompt over what the line says.
      if (!selection) return 3;
      // The deselected elements are drawn again one by one: no full redraw.
      base->ReserveData();
      base->DeselectAll(this, 1);
      return 0;
    case 319:
      if (Refuser(*this, selection, kMessageSansSelection)) return 3;
      {
        const uint32_t avant = base->GetNbReserves();
        base->ReserveData();
        const bool change = EditerSelection(*this, *base);
        base->FinGeste(avant, change);
      }
      return 0;
    case 333:
      if (Refuser(*this, selection, kMessageSansSelection)) return 3;
      if (Refuser(*this, AvecDeuxSelectionnes(*this), kMessageGrouperDeux)) return 3;
      base->ReserveData();
      base->Grouper(fPrefs != nullptr ? fPrefs->fElemParam : nullptr, 1, 0, 0, 0);
      return 0;
    case 334:
      if (Refuser(*this, selection, kMessageSansSelection)) return 3;
      if (Refuser(*this, AvecGroupeSelectionne(*this), kMessageSansGroupe)) return 3;
      base->ReserveData();
      base->Degrouper();
      return 0;
    case 335:
    case 338:
      if (Refuser(*this, selection, kMessageSansSelection)) return 3;
      base->ReserveData();
      if (command == 335) {
        base->Cacher();
      } else {
        base->Isoler();
      }
      return 0;
    case 336:
    case 337:
      base->ReserveData();
      if (command == 336) {
        base->AnnulerCacher();
      } else {
        base->InverserCacher();
      }
      return 0;
    case 9991:
    case 9992:
    case 9993:
      if (Refuser(*this, selection, kMessageSansSelection)) return 3;
      base->ReserveData();
      if (command == 9991) {
        base->SelectConjoint(this);
      } else if (command == 9992) {
        base->SelectAntecedant(this);
      } else {
        base->SelectDependant(this);
      }
      return 0;
    case 20007:
      // A box that only tells: no undo step.
      InformationBase(*base);
      return 0;
    case 23004:
      if (Question(kBoiteHistoriques, kQuestionHistoriques) != FourCC("remo")) return 0;
      base->ReserveData();
      base->EffaceAllHist();
      return 0;
    case 23005:
      if (Refuser(*this, selection, kMessageSansSelection)) return 3;
      base->ReserveData();
      base->EffaceHist();
      return 0;
    case 23006:
      // An empty drawing has no extent to centre.
      if (base->GetNbElem() == 0) return 0;
      base->ReserveData();
      base->Recentre();
      return 0;
    case 23007:
      base->ReserveData();
      base->CleanUp();
      return 0;
    case 23011:
      if (Refuser(*this, selection, kMessageSansSelection)) return 3;
      base->ReserveData();
      base->EffaceLiaison();
      return 0;
    default: return 2;
  }
}

int16_t TKivDoc::DoCmdFile(int16_t command) {
  if ((command >= 10007 && command <= 10009) || (command >= 10011 && command <= 10020)) return 0;
  return 2;
}

int32_t TKivDoc::AddPntB(PntC& a, PntC& b, double t) {
  BaseDD* base = fBase;
  PntBParam* param = fPrefs != nullptr ? fPrefs->fPntBParam : nullptr;
  if (base == nullptr || param == nullptr) return 0;
  const bool verrouille = base->IsLocked();
  // A list is locked again by reading one of its records.
  auto fin = [&](int32_t id) {
    base->Unlock();
    if (verrouille && base->GetNbElem() > 0) base->GetElemBase(1);
    return id;
  };
  const double force = param->fTaille.Get();
  const uint32_t taille = static_cast<uint32_t>(sizeof(PntB)) + Historique::GetTaille(2, 2);
  base->Unlock();  // a locked list cannot grow
  void* lieu = base->GetNouveau(taille);
  ElemBase* e = lieu != nullptr ? ConstruireElem(lieu, kTypePntB) : nullptr;
  if (e == nullptr) return fin(0);
  auto* point = static_cast<PntB*>(e);
  const XPoint3 origine(0, 0, 0);
  point->IPntB(&origine, base, param, force);
  point->SetTaille(taille);
  point->SetTailleMax(taille);
  Historique* h = nullptr;
  if (point->GetNewHistorique(&h, kFnPntBDistance, 2, 2) != 0 || h == nullptr) return fin(0);
  h->SetPntC(a, 1);
  h->SetPntC(b, 2);
  h->SetParam(force, 1);
  h->SetParam(t, 2);
  if (point->ExecuteHistos() != 0 || base->AjouterElement(point, 1, 1) == -1) return fin(0);
  const uint32_t id = point->GetID();
  ServicesDocument& services = ServicesDocument::Actifs();
  if (services.DebutDessinDocument(this)) {
    services.TracerFamilleDansDessin(this, base->GetElemBase(id));
    services.FinDessinDocument(this, base);
  }
  return fin(static_cast<int32_t>(id));
}

void TKivDoc::InstallerFabriquePicture(FabriquePicture fabrique) { gFabriquePicture = fabrique; }

void TKivDoc::AddPictToScrap() {
  if (gPressePapier == nullptr || gFabriquePicture == nullptr) return;
  auto* vue = dynamic_cast<TKiVView*>(GetKiVView());
  if (vue == nullptr || vue->GetDessin() == nullptr) return;
  std::vector<uint8_t> picture;
  if (!gFabriquePicture(*this, *gPressePapier, &picture)) return;
  platform::Clipboard& clipboard = platform::systemClipboard();
  clipboard.clear();
  clipboard.putPicture(FourCC("PICT"), picture);
}

// ---- Start-up

namespace {

const int16_t kAvecSelection[] = {103, 104,  106,  318,  319,   335,
                                  338, 9991, 9992, 9993, 23005, 23011};
const int16_t kSansCondition[] = {20007, 23007};
const int16_t kAvecElements[] = {337, 23004, 23006};

int16_t Edition(TKivDoc& doc, int16_t command) { return doc.DoCmdEdit(command); }
int16_t Fichier(TKivDoc& doc, int16_t command) { return doc.DoCmdFile(command); }

}  // namespace

int16_t EditionAtLaunch() {
  RegistreCommandes& r = RegistreCommandes::Instance();
  for (int16_t c : kAvecSelection) {
    r.Commande(c, &Edition);
    r.Possible(c, &RegistreCommandes::AvecSelection);
  }
  for (int16_t c : kSansCondition) r.Commande(c, &Edition);
  for (int16_t c : kAvecElements) {
    r.Commande(c, &Edition);
    r.Possible(c, &AvecElements);
  }
  r.Commande(105, &Edition);
  r.Possible(105, &PressePapierPlein);
  r.Passagere(105);
  r.Commande(333, &Edition);
  r.Possible(333, &AvecDeuxSelectionnes);
  r.Commande(334, &Edition);
  r.Possible(334, &AvecGroupeSelectionne);
  r.Commande(336, &Edition);
  r.Possible(336, &AvecCaches);
  for (int16_t c = 10007; c <= 10020; ++c)
    if (c != 10010) r.Commande(c, &Fichier);
  return 0;
}

void EditionAtExit() {
  RegistreCommandes& r = RegistreCommandes::Instance();
  for (int16_t c : kAvecSelection) r.Retirer(c);
  for (int16_t c : kSansCondition) r.Retirer(c);
  for (int16_t c : kAvecElements) r.Retirer(c);
  for (int16_t c : {105, 333, 334, 336}) r.Retirer(c);
  for (int16_t c = 10007; c <= 10020; ++c)
    if (c != 10010) r.Retirer(c);
  gFabriquePicture = nullptr;
}
