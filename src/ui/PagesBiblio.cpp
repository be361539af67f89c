// The library object pages of the palettes: 3D accessories (1021), door and window frames (1022)
// and placed 2D drawings (1039), bound to the parameter blocks the placing tools read, and the
// actions of their library pop-ups (add, choose, and with the option key open, remove, locate or
// read again a library; a library that placed elements use is never removed).
#include "ui/PagesBiblio.h"

#include <algorithm>

#include "app/BibliothequeDepart.h"
#include "app/TKivDoc.h"
#include "database/ApercuDocument.h"
#include "database/BaseDD.h"
#include "database/BddListe.h"
#include "database/ECalque.h"
#include "database/ElemD.h"
#include "foundation/Messages.h"
#include "params/Acc2Param.h"
#include "params/Acc3Param.h"
#include "params/HuiParam.h"
#include "params/PreferenceDoc.h"
#include "platform/Resources.h"
#include "platform/framework/Application.h"
#include "platform/framework/Dialogs.h"
#include "ui/ApercusBiblio.h"
#include "ui/BPopMenu.h"
#include "ui/Binders.h"
#include "ui/DialoguesBiblio.h"
#include "ui/PalKiV.h"

namespace {

constexpr uint32_t C(const char (&s)[5]) { return platform::fourCharCode(s); }

constexpr int16_t kMessageNouveau = 403;   // "New…", the first item of the library pop-ups
constexpr int16_t kMessageCalques = 205;   // the first item of the layer pop-ups

PreferenceDoc* Prefs(platform::View* v) {
  auto* doc = v != nullptr ? dynamic_cast<TKivDoc*>(v->document()) : nullptr;
  return doc != nullptr ? doc->GetPrefs() : nullptr;
}

BaseDD* Base(platform::View* v) {
  auto* doc = v != nullptr ? dynamic_cast<TKivDoc*>(v->document()) : nullptr;
  return doc != nullptr ? doc->GetBase() : nullptr;
}

// What a library pop-up acts on: its list, the parameter field it chooses, the palette refreshed
// after a removal, the kind of library, and the count of its uses.
struct Bibliotheque {
  BddListe* liste = nullptr;
  EULong* valeur = nullptr;
  int16_t palette = 0;
  uint32_t quoi = 0;
};

Bibliotheque BibliothequeDe(BPopMenu& pop) {
  Bibliotheque b;
  PreferenceDoc* prefs = Prefs(&pop);
  BaseDD* base = Base(&pop);
  if (prefs == nullptr || base == nullptr) return b;
  const uint32_t id = pop.identifier();
  if (id == C("popa") && prefs->fAcc3Param != nullptr) {
    b = {base->GetAcc3Liste(), &prefs->fAcc3Param->fAccessoire, 1021, kBddAcc3};
  } else if (id == C("poph") && prefs->fHuiParam != nullptr) {
    b = {base->GetHuiListe(), &prefs->fHuiParam->fHuisserie, 1022, kBddHui};
  } else if (id == C("popd") && prefs->fAcc2Param != nullptr) {
    b = {base->GetAcc2Liste(), &prefs->fAcc2Param->fBibliotheque, 1039, kBddAcc2};
  }
  return b;
}

uint32_t Utilisations(BaseDD& base, uint32_t quoi, uint32_t id) {
  if (quoi == kBddHui) return base.GetNbUseHui(id);
  if (quoi == kBddAcc2) return base.GetNbUseAcc2D(id);
  return base.GetNbUseAcc(id);
}

// Outline of an option choice: the entry at the item chosen (none for a fixed item or the
// separator) is offered to the library entry dialog.
// - 'remo': the parameter block forgets the library, the entry takes its use count and is
//   erased only when nothing uses it; then the pop-up shows no library, the list is sorted again
//   and the palette of that library page shows its values anew. A used library stays, still
//   chosen, and the user is told.
// - 'repl': the user locates the library file again; the extents follow; every view is redrawn.
// - 'upda': the library document is read again; every view is redrawn.
// - 'open': the library document opens in a window of its own.
void ChoixOption(BPopMenu& pop, const Bibliotheque& b) {
  auto* doc = dynamic_cast<TKivDoc*>(pop.document());
  BaseDD* base = Base(&pop);
  const int32_t courant = pop.ItemCourant();
  const uint32_t id = pop.IdentifiantItem(courant);
  if (doc == nullptr || base == nullptr || b.liste == nullptr || id == 0) return;
  ElemBddListe* entree = b.liste->GetEntree(id);
  if (entree == nullptr) {
    b.liste->Unlock();
    return;
  }
  // The dialog may read files; the entry is fetched again after it.
  const uint32_t reponse = entree->Question(doc);
  b.liste->Unlock();
  if (reponse == C("remo")) {
    const uint32_t avant = b.valeur->GetValeur();
    b.valeur->Set(0u);
    // The drawing page lets go of the library's lists before the library may go.
    if (b.quoi == kBddAcc2)
      if (auto* palette = dynamic_cast<PalKiV*>(doc->GetPal(b.palette))) UpdatePalAcc2D(*palette);
    const uint32_t n = Utilisations(*base, b.quoi, id);
    entree = b.liste->GetEntree(id);
    entree->SetCompteur(static_cast<int32_t>(n));
    const int16_t efface = entree->Effacer();
    b.liste->Unlock();
    if (efface != 0) {
      pop.SetVal(0);
      pop.SetItemCourant(2, true);
      b.liste->Trier(kTriCourant);
      pop.RestoreValue();
      doc->UpdatePalKiV(b.palette, 0);
      b.liste->Modified(1);
    } else {
      // The library stays, and stays chosen.
      b.valeur->Set(avant);
      Question(kVueBddEnUsage, kMsgBddEnUsage);
    }
  } else if (reponse == C("repl")) {
    entree = b.liste->GetEntree(id);
    const int16_t change = entree->Edit(doc);
    b.liste->Unlock();
    if (change != 0) {
      b.liste->Modified(1);
      if (b.quoi != kBddAcc2) base->CalculEncombrement(1);
    }
  } else if (reponse == C("upda")) {
    entree = b.liste->GetEntree(id);
    entree->IElemBddListe(b.quoi);
    b.liste->Unlock();
    // The entry read again from its file marks no list changed.
    doc->Tracer(2);
  } else if (reponse == C("open")) {
    entree = b.liste->GetEntree(id);
    entree->OpenNewDocument();
    b.liste->Unlock();
  }
}

// The picture the library pages show for a library: the preview its document was saved with, or
// the application's picture 0 for a library without one.
std::vector<uint8_t> ImageBibliotheque(const ElemBddListe& entree) {
  std::vector<uint8_t> apercu = entree.GetPictHandle();
  int32_t w = 0, h = 0;
  if (!apercu.empty() && TailleImage(apercu, &w, &h)) return apercu;
  const platform::Application* app = platform::Application::current();
  const platform::ResourceBundle& bundle =
      app != nullptr ? app->bundle() : platform::ResourceBundle::shared();
  const std::vector<uint8_t>* image = bundle.pictureData(0);
  return image != nullptr ? *image : std::vector<uint8_t>{};
}

// The preview of the library the pop-up shows: the item 'PICT' beside it takes the picture's size
// about the centre of its frame and shows it. Nothing without an entry, a picture or the item.
// The pages keep room for the previews the program writes (kCoteApercu on the longer side); a
// larger picture (a preview made elsewhere) is shown within that room, its proportions kept, so
// that it covers no other item.
void MontrerApercu(BPopMenu& pop, const Bibliotheque& b) {
  const uint32_t id = pop.GetValCur() != nullptr ? pop.GetVal() : 0;
  if (b.liste == nullptr || id == 0) return;
  const ElemBddListe* entree = b.liste->GetEntree(id);
  const std::vector<uint8_t> image =
      entree != nullptr ? ImageBibliotheque(*entree) : std::vector<uint8_t>{};
  b.liste->Unlock();
  if (entree == nullptr) return;
  platform::View* dessus = pop.superView();
  auto* item =
      dessus != nullptr ? dynamic_cast<TVueImage*>(dessus->findSubView(C("PICT"))) : nullptr;
  int32_t w = 0, h = 0;
  if (image.empty() || item == nullptr || !TailleImage(image, &w, &h)) return;
  if (w > kCoteApercu || h > kCoteApercu) {
    const double r = static_cast<double>(std::max(w, h)) / kCoteApercu;
    w = std::max(1, static_cast<int32_t>(w / r));
    h = std::max(1, static_cast<int32_t>(h / r));
  }
  const platform::Rect f = item->frame();
  const int32_t cx = (f.left + f.right) / 2, cy = (f.top + f.bottom) / 2;
  const int32_t gauche = cx - w / 2, haut = cy - h / 2;
  item->setFrame(platform::Rect{gauche, haut, gauche + w, haut + h}, true);
  item->SetImage(image, true);
}

// A plain choice of a 2D library traces its document into the item 'DIS2' of the window, when
// the window has one of some height and the library loads.
void DessinerApercu2D(BPopMenu& pop, const Bibliotheque& b) {
  const uint32_t id = pop.GetValCur() != nullptr ? pop.GetVal() : 0;
  platform::Window* w = pop.window();
  auto* item = w != nullptr ? dynamic_cast<TVueBiblio2D*>(w->findSubView(C("DIS2"))) : nullptr;
  if (item == nullptr || item->frame().height() <= 0 || b.liste == nullptr || id == 0) return;
  ElemBddListe* entree = b.liste->GetEntree(id);
  const bool charge = entree != nullptr && entree->GetBase() != nullptr;
  b.liste->Unlock();
  if (charge) item->SetBibliotheque(id);
}

PalKiV* PaletteDe(platform::View* v) {
  return v != nullptr ? dynamic_cast<PalKiV*>(v->window()) : nullptr;
}

// Outline: the drawing and layer-setting pop-ups are emptied and made inactive, then, when the
// block's library loads, filled from its drawings and layer settings and made active again. After
// a change of library (`nouvelle`) the first drawing and the first layer setting are chosen. The
// layer settings always start with the item that keeps the library's own layers, named as the
// placed drawing's dialog names it.
void LierDessins(PalKiV& p, Acc2Param& a, bool nouvelle) {
  TKivDoc* doc = p.Document();
  BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
  if (base == nullptr) return;
  auto* popr = dynamic_cast<BPopMenu*>(p.findSubView(C("popr")));
  auto* lset = dynamic_cast<BPopMenu*>(p.findSubView(C("lset")));
  IPopMenu(&p, C("popr"), &a.fDessin, nullptr, 0, nullptr, nullptr, nullptr);
  IPopMenu(&p, C("lset"), &a.fReglageCalque1, nullptr, 0, nullptr, nullptr, nullptr);
  for (BPopMenu* m : {popr, lset}) {
    if (m == nullptr) continue;
    m->SupprimerItems();
    m->setEnabled(false);
  }
  BaseDD* bib = base->GetAcc2Base(a.fBibliotheque.GetValeur());
  if (bib != nullptr) {
    if (nouvelle) {
      a.fDessin.Set(static_cast<int16_t>(1));
      a.fReglageCalque1.Set(1u);
    }
    IPopMenu(&p, C("popr"), &a.fDessin, bib->GetDrawingListe(), 0, nullptr, nullptr, nullptr);
    IPopMenu(&p, C("lset"), &a.fReglageCalque1, bib->GetReglageCalque(), 0,
             GetKivMessage(kMessageSansReglage), ActionSelectReglageCalque, nullptr);
    for (BPopMenu* m : {popr, lset})
      if (m != nullptr) m->setEnabled(true);
  }
  for (BPopMenu* m : {popr, lset})
    if (m != nullptr) m->invalidateAll();
}

}  // namespace

void InitPalAcc(PalKiV& p) {
  TKivDoc* doc = p.Document();
  PreferenceDoc* prefs = doc != nullptr ? doc->GetPrefs() : nullptr;
  Acc3Param* a = prefs != nullptr ? prefs->fAcc3Param : nullptr;
  if (a == nullptr || doc->GetBase() == nullptr) return;
  BaseDD* base = doc->GetBase();
  OffrirBibliothequeDepart(*doc, kBddAcc3);
  IEdit(&p, C("dilx"), &a->fEchelleX, nullptr);
  IEdit(&p, C("dily"), &a->fEchelleY, nullptr);
  IEdit(&p, C("dilz"), &a->fEchelleZ, nullptr);
  IEdit(&p, C("pasx"), &a->fPasX, nullptr);
  IEdit(&p, C("pasy"), &a->fPasY, nullptr);
  IEdit(&p, C("angl"), &a->fAngle, nullptr);
  IInsertPt(&p, C("inpt"), &a->fPointInsertion, nullptr, nullptr);
  IBCheckBox(&p, C("vert"), &a->fVertical, nullptr);
  IPopMenu(&p, C("popa"), &a->fAccessoire, base->GetAcc3Liste(), 1, GetKivMessage(kMessageNouveau),
           ActionAddDocAcc, nullptr);
  IPopMenu(&p, C("lmnu"), &a->fCalque, base->GetListeCalque(), 0, GetKivMessage(kMessageCalques),
           ActionEditDestination, reinterpret_cast<char*>(a));
}

void InitPalHui(PalKiV& p) {
  TKivDoc* doc = p.Document();
  PreferenceDoc* prefs = doc != nullptr ? doc->GetPrefs() : nullptr;
  HuiParam* h = prefs != nullptr ? prefs->fHuiParam : nullptr;
  if (h == nullptr || doc->GetBase() == nullptr) return;
  OffrirBibliothequeDepart(*doc, kBddHui);
  IEdit(&p, C("dila"), &h->fEchelle, nullptr);
  IEdit(&p, C("angl"), &h->fAngle, nullptr);
  IInsertPt(&p, C("inpt"), &h->fPointInsertion, nullptr, nullptr);
  IBCheckBox(&p, C("bcol"), &h->fOptionCouleur, nullptr);
  IPopMenu(&p, C("poph"), &h->fHuisserie, doc->GetBase()->GetHuiListe(), 1,
           GetKivMessage(kMessageNouveau), ActionAddDocAcc, nullptr);
  IBCheckBox(&p, C("xaut"), &h->fAutoX, nullptr);
  IBCheckBox(&p, C("yaut"), &h->fAutoY, nullptr);
  IBCheckBox(&p, C("zaut"), &h->fAutoZ, nullptr);
}

void InitPalAcc2D(PalKiV& p) {
  TKivDoc* doc = p.Document();
  PreferenceDoc* prefs = doc != nullptr ? doc->GetPrefs() : nullptr;
  Acc2Param* a = prefs != nullptr ? prefs->fAcc2Param : nullptr;
  if (a == nullptr || doc->GetBase() == nullptr) return;
  IEdit(&p, C("angl"), &a->fAngle, nullptr);
  IPopMenu(&p, C("popd"), &a->fBibliotheque, doc->GetBase()->GetAcc2Liste(), 1,
           GetKivMessage(kMessageNouveau), ActionAddDocAcc2D, nullptr);
  LierDessins(p, *a, false);
}

void ActionAddDocAcc(void* popup) {
  auto* pop = static_cast<BPopMenu*>(popup);
  if (pop == nullptr) return;
  const Bibliotheque b = BibliothequeDe(*pop);
  if (b.liste == nullptr) return;
  if (pop->ItemCourant() == 1) {
    pop->Add();
    pop->invalidateAll();
  } else if (IsKivOptionKeyDown()) {
    ChoixOption(*pop, b);
  }
  // A plain choice: the pop-up has stored the library chosen. In every case its preview follows.
  MontrerApercu(*pop, b);
}

void ActionAddDocAcc2D(void* popup) {
  auto* pop = static_cast<BPopMenu*>(popup);
  if (pop == nullptr) return;
  const Bibliotheque b = BibliothequeDe(*pop);
  if (pop->ItemCourant() == 1) {
    pop->Add();
    pop->invalidateAll();
  } else if (b.liste == nullptr) {
    return;
  } else if (IsKivOptionKeyDown()) {
    ChoixOption(*pop, b);
  } else {
    DessinerApercu2D(*pop, b);
  }
  if (PalKiV* palette = PaletteDe(pop)) UpdatePalAcc2D(*palette);
}

namespace {

void MontrerValeur(PalKiV& p, uint32_t id) {
  UpdateValue(&p, id);
  if (auto* pop = dynamic_cast<BPopMenu*>(p.findSubView(id)))
    MontrerApercu(*pop, BibliothequeDe(*pop));
}

}  // namespace

void UpdatePalAcc(PalKiV& p) { MontrerValeur(p, C("popa")); }

void UpdatePalHui(PalKiV& p) { MontrerValeur(p, C("poph")); }

// After a change of library the drawing and layer setting start again from the first of each.
void UpdatePalAcc2D(PalKiV& p) {
  TKivDoc* doc = p.Document();
  PreferenceDoc* prefs = doc != nullptr ? doc->GetPrefs() : nullptr;
  Acc2Param* a = prefs != nullptr ? prefs->fAcc2Param : nullptr;
  if (a == nullptr) return;
  LierDessins(p, *a, true);
  if (platform::View* popd = p.findSubView(C("popd"))) popd->invalidateAll();
}
