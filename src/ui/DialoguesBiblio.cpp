// The dialogs of the library elements (3D library object, placed drawing) and of the heights of
// three vertical edges of a block, on the common frame of the element dialogs: the working values
// read from the element, bound to the items, written back after OK in one undo step.
#include "ui/DialoguesBiblio.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/BddListe.h"
#include "database/ECalque.h"
#include "database/ElemBaseDial.h"
#include "database/ElemD.h"
#include "database/ElemTypes.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "elements/building/Accessoire.h"
#include "elements/building/Accessoire2D.h"
#include "elements/building/Bloc.h"
#include "foundation/ELBDD.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "platform/framework/Window.h"
#include "tools/FoncEditBloc.h"
#include "ui/BControles.h"
#include "ui/BEditVal.h"
#include "ui/BPopMenu.h"
#include "ui/Binders.h"
#include "ui/DialoguesDessin.h"
#include "ui/DialoguesElements.h"
#include "ui/PagesBiblio.h"
#include "ui/PagesPreferences.h"

// At most one of these two flags is 1; both at 0 is treated as a library drawing. EditAccessoire2D
// sets them at opening, ActionAddDocAcc2Dbis again when an entry is chosen, and after OK the PDF
// flag decides which items are written back.
uint8_t gEditedAccIsPdf = 0;
uint8_t gEditedAccIsExt = 0;

namespace {

constexpr double kPi = 3.141592653589793;

// Puts up to four characters in one word, the first in the highest byte: "fixx" gives 0x66697878.
// It serves the ids kept in tables as strings; the cast keeps a character above 127 from spreading
// its sign into the other bytes.
uint32_t Code(const char* id) {
  uint32_t code = 0;
  for (int i = 0; i < 4 && id[i] != 0; ++i) code = code << 8 | static_cast<uint8_t>(id[i]);
  return code;
}

// Shows or hides an item of the window; nothing when the template lacks it.
void Montrer(platform::Window* f, const char* id, bool montre, bool redessiner) {
  if (f == nullptr) return;
  if (platform::View* v = f->findSubView(Code(id))) v->show(montre, redessiner);
}

platform::Window* FenetreDe(void* item) {
  return item != nullptr ? static_cast<platform::View*>(item)->window() : nullptr;
}

}  // namespace

// ---- 3D library object ---------------------------------------------------------------------------

namespace {

// These three tables share the index 0 to 2 for X, Y and Z with fixe, pro and dirs in
// EditAccessoire3D, so their order must stay the same.
constexpr uint32_t kFixe[3] = {kAccFixeX, kAccFixeY, kAccFixeZ};
constexpr const char* kBoitesFixe[3] = {"fixx", "fixy", "fixz"};
constexpr const char* kChampsPro[3] = {"prox", "proy", "proz"};

// A history parameter; 0 when it cannot be read.
double ParamHisto(Historique* h, uint32_t j) {
  double v = 0.0;
  return h != nullptr && h->GetParam(&v, j) == 0 ? v : 0.0;
}

// Construction reference i becomes the vector v.
void VecteurHisto(Historique* h, uint32_t i, const XVecteur3& v) {
  PntC p;
  p.Init(&v);
  h->SetPntC(p, i);
}

}  // namespace

// Reads the element into local values, binds them, and after OK fetches the element again by id to
// write it. With a history, the steps live in the construction's parameters and the known
// constructions are replayed; without one, counts and steps are written directly. Returns 1 when
// written, 0 on cancel, a missing window or an element no longer found; another class goes to
// EditElement3D.
int16_t EditAccessoire3D(ElemBase& e, TKivDoc* doc) {
  auto* acc = dynamic_cast<Accessoire3D*>(&e);
  if (acc == nullptr) return EditElement3D(e, doc);
  BaseDD* base = e.GetBase();
  const uint32_t id = e.GetID();
  AttributsElement a;
  a.Lire(e);
  uint8_t fixe[3], mono = e.Is(kAccMonoCouleur) ? 1 : 0;
  EReel pro[3];
  const XVecteur3 dirs[3] = {acc->GetDirX(), acc->GetDirY(), acc->GetDirZ()};
  for (int i = 0; i < 3; ++i) {
    fixe[i] = e.Is(kFixe[i]) ? 1 : 0;
    // An axis vector of length 1000 shows as 1: a length of 1500 reads 1.5, and the write-back
    // multiplies by 1000 again.
    pro[i].Set(dirs[i].Norme() / 1000.0);
  }
  EReel angle;
  angle.Set(acc->GetOrientationDegres());
  EULong bib;
  bib.Set(acc->GetBibID());
  EShort insertion;
  insertion.Set(acc->GetInsertPtType());
  EULong rep[2];
  const uint32_t nbRep[2] = {acc->GetNbRepX(), acc->GetNbRepY()};
  for (int i = 0; i < 2; ++i) {
    rep[i].SetLimits(1, 1000);
    rep[i].Set(std::clamp<uint32_t>(nbRep[i], 1, 1000));
  }
  ELBDD pas[2];
  pas[0].Set(acc->GetPasX().Norme());
  pas[1].Set(acc->GetPasY().Norme());
  const bool historique = e.HasHistorique();
  Historique* h = historique ? e.GetHistoriquePos() : nullptr;
  const uint32_t fonction = h != nullptr ? h->GetNumFonction() : 0;

  CadreDialogue cadre(doc, kDialAccessoire3D, kDialAccessoire3D);
  platform::Window* f = cadre.Fenetre();
  if (f == nullptr) return 0;
  a.Lier(f, base);
  for (int i = 0; i < 3; ++i) {
    IBCheckBox(f, Code(kBoitesFixe[i]), &fixe[i], nullptr);
    IEdit(f, Code(kChampsPro[i]), &pro[i], nullptr);
  }
  IBCheckBox(f, FourCC("mono"), &mono, nullptr);
  IEdit(f, FourCC("angl"), &angle, nullptr);
  IPopMenu(f, FourCC("popd"), &bib, base != nullptr ? base->GetAcc3Liste() : nullptr, 0, nullptr,
           nullptr, nullptr);
  IEdit(f, FourCC("inse"), &insertion, nullptr);
  // Which repetition items show; a shown item is bound.
  bool montreX = true, montreY = true;
  // Without a history, a direction with a zero step is not repeated, so its count and step items
  // are hidden and left unbound.
  if (!historique) {
    montreX = pas[0].Get() != 0.0;
    montreY = pas[1].Get() != 0.0;
    if (montreX) IEdit(f, FourCC("repx"), &rep[0], nullptr);
    if (montreY) IEdit(f, FourCC("repy"), &rep[1], nullptr);
    cadre.Montrer("repx", montreX);
    cadre.Montrer("repy", montreY);
    if (!montreX && !montreY) {
      cadre.Montrer("stas", false);
      cadre.Montrer("stac", false);
    }
  } else {
    // The counts belong to the construction.
    cadre.Montrer("repx", false);
    cadre.Montrer("repy", false);
    cadre.Montrer("stac", false);
    // This construction takes no step, the line ones take one in parameter 4, the plan takes two
    // in parameters 4 and 5. The write-back after OK uses the same numbers, so both places must
    // change together.
    if (fonction == kFnAcces) {
      montreX = montreY = false;
      cadre.Montrer("stas", false);
    } else if (fonction == kFnAccesLigne || fonction == kFnAccesLigneRepartie) {
      pas[0].Set(ParamHisto(h, 4));
      montreY = false;
    } else if (fonction == kFnAccesPlan) {
      pas[0].Set(ParamHisto(h, 4));
      pas[1].Set(ParamHisto(h, 5));
    }
  }
  // Bound after the branches above, which may replace the lengths by the history's parameters and
  // which settle the directions that show.
  if (montreX) IEdit(f, FourCC("pasx"), &pas[0], nullptr);
  if (montreY) IEdit(f, FourCC("pasy"), &pas[1], nullptr);
  cadre.Montrer("pasx", montreX);
  cadre.Montrer("stax", montreX);
  cadre.Montrer("pasy", montreY);
  cadre.Montrer("stay", montreY);
  if (!cadre.Ok()) return 0;

  // One snapshot for the whole change, the history's rewrite included, so that one undo gives
  // the object back as it was.
  if (base != nullptr) base->ReserveData();
  // Fetched again by id once the snapshot is taken, and unlocked when the writing is done; an
  // element outside a base is written directly.
  auto* el = dynamic_cast<Accessoire3D*>(base != nullptr ? base->GetElemBase(id) : &e);
  if (el == nullptr) {
    if (base != nullptr) base->Unlock();
    return 0;
  }
  a.EcrireBase(*el, false);
  el->SetBibID(bib.GetValeur());
  el->SetInsertPtType(insertion.GetValeur());
  el->SetOrientation(angle.Get());
  for (int i = 0; i < 3; ++i) el->SetFlag(kFixe[i], fixe[i] != 0);
  el->SetFlag(kAccMonoCouleur, mono != 0);
  // The direction is the element's, the length is the typed one. A null vector is left alone, as
  // it has no direction to stretch.
  XVecteur3 v[3] = {el->GetDirX(), el->GetDirY(), el->GetDirZ()};
  for (int i = 0; i < 3; ++i)
    if (v[i].Norme() > 0.0) v[i].Normer(pro[i].Get() * 1000.0);
  el->SetDirs(v[0], v[1], v[2]);
  Historique* hist = historique ? el->GetHistoriquePos() : nullptr;
  if (hist != nullptr) {
    // The replay takes the turn from parameter 1 (degrees x 1000): the typed one goes there too.
    uint32_t premier = 0;
    if (fonction == kFnAcces || fonction == kFnAccesLigne || fonction == kFnAccesLigneRepartie ||
        fonction == kFnAccesPlan)
      hist->SetParam(angle.Get() * 1000.0, 1);
    if (fonction == kFnAcces) {
      // The first construction reference that receives an axis. kFnAcces rewrites references 2 to
      // 4, the line constructions 3 to 5 and the plan 4 to 6; any other function leaves 0, and
      // then nothing is rewritten or replayed.
      premier = 2;
    } else if (fonction == kFnAccesLigne || fonction == kFnAccesLigneRepartie) {
      hist->SetParam(pas[0].Get(), 4);
      premier = 3;
    } else if (fonction == kFnAccesPlan) {
      hist->SetParam(pas[1].Get(), 5);
      hist->SetParam(pas[0].Get(), 4);
      premier = 4;
    }
    if (premier != 0) {
      for (uint32_t i = 0; i < 3; ++i) VecteurHisto(hist, premier + i, v[i]);
      el->ExecuteHisto(hist);
    }
  } else {
    el->SetNbRep(rep[0].GetValeur(), rep[1].GetValeur());
    XVecteur3 px = el->GetPasX(), py = el->GetPasY();
    // The vector is stretched when both lengths are positive: a step of (300, 400, 0) with 1000
    // typed becomes (600, 800, 0). A typed 0 leaves the former step.
    if (pas[0].Get() > 0.0 && px.Norme() > 0.0) px.Normer(pas[0].Get());
    if (pas[1].Get() > 0.0 && py.Norme() > 0.0) py.Normer(pas[1].Get());
    el->SetPasX(px);
    el->SetPasY(py);
    el->Modified();
  }
  if (base != nullptr) base->Unlock();
  return 1;
}

// ---- Placed drawing ------------------------------------------------------------------------------

namespace {

// The element the placed-drawing dialog edits and the scale field's value, while it is open.
struct EditionAcc2 {
  BaseDD* base = nullptr;
  uint32_t id = 0;
  EReel* echelle = nullptr;
  EULong* dessin = nullptr;
  EULong* reglage = nullptr;
};
EditionAcc2 gEdition;

// What library entry `bib` names, as the element itself tells it: its entry is set to `bib` for
// the question and given back.
void GenreEntree(uint32_t bib, uint8_t* pdf, uint8_t* ext) {
  *pdf = *ext = 0;
  if (gEdition.base == nullptr) return;
  auto* acc = dynamic_cast<Accessoire2D*>(gEdition.base->GetElemBase(gEdition.id));
  if (acc != nullptr) {
    const uint32_t avant = acc->GetBibID();
    acc->SetBibID(bib);
    *pdf = acc->IsImagePDF() ? 1 : 0;
    *ext = *pdf == 0 && acc->IsImageExt() ? 1 : 0;
    acc->SetBibID(avant);
  }
  gEdition.base->Unlock();
}

// The items of a PDF page, of a library drawing, shown for their kind only. The labels of the
// drawing and layer-setting pop-ups go with them: the page's label takes the drawing's place.
constexpr const char* kItemsPdf[] = {"mdia", "bmml", "sta1", "nump"};
constexpr const char* kItemsDessin[] = {"popr", "stdr", "lset", "stls",
                                        "notx", "fnbc", "aclc", "calc"};

// Three layouts: a PDF page shows the first group, a library drawing the second, and an external
// image neither.
void Disposer(platform::Window* f, bool pdf, bool ext, bool redessiner) {
  for (const char* id : kItemsPdf) Montrer(f, id, pdf, redessiner);
  for (const char* id : kItemsDessin) Montrer(f, id, !pdf && !ext, redessiner);
}

// The drawing and layer-setting pop-ups on the lists of library entry `bib` (none when its
// document is not loaded: no list, no first item, no action).
void LierListes(platform::Window* f, uint32_t bib) {
  BaseDD* lib = gEdition.base != nullptr && bib != 0 ? gEdition.base->GetAcc2Base(bib) : nullptr;
  IPopMenu(f, FourCC("popr"), gEdition.dessin, lib != nullptr ? lib->GetDrawingListe() : nullptr, 0,
           nullptr, nullptr, nullptr);
  if (lib != nullptr)
    IPopMenu(f, FourCC("lset"), gEdition.reglage, lib->GetReglageCalque(), 0,
             GetKivMessage(kMessageSansReglage), &ActionSelectReglageCalque, nullptr);
  else
    IPopMenu(f, FourCC("lset"), gEdition.reglage, nullptr, 0, nullptr, nullptr, nullptr);
}

}  // namespace

void ActionAddDocAcc2Dbis(void* item) {
  auto* popup = dynamic_cast<BPopMenu*>(static_cast<platform::View*>(item));
  if (popup == nullptr) return;
  // The palette's action: the new-entry item adds a library document, which becomes the value; a
  // choice with the option key asks what to do with that library (open, remove, locate, read
  // again); a plain choice has already stored its entry.
  ActionAddDocAcc2D(popup);
  const uint32_t bib = popup->GetValCur() != nullptr ? popup->GetVal() : 0;
  GenreEntree(bib, &gEditedAccIsPdf, &gEditedAccIsExt);
  platform::Window* f = FenetreDe(item);
  Disposer(f, gEditedAccIsPdf != 0, gEditedAccIsExt != 0, true);
  if (gEditedAccIsPdf == 0 && gEditedAccIsExt == 0 && gEdition.dessin != nullptr) {
    // Drawing and setting numbers count within one library document, so the former ones give way
    // to 1 before the lists of the chosen entry are bound.
    gEdition.dessin->Set(1);
    gEdition.reglage->Set(1);
    LierListes(f, bib);
  }
}

void ActionSelectReglageCalque(void* item) {
  auto* popup = dynamic_cast<BPopMenu*>(static_cast<platform::View*>(item));
  if (popup == nullptr || popup->GetValCur() == nullptr) return;
  // Positions 1 and 2 come before the list's own settings and are both stored as 0; a choice from
  // position 3 on is left as it is.
  if (popup->ItemCourant() <= 2) popup->SetVal(0);
}

void ActionShowFrame(void* item) {
  auto* boite = static_cast<platform::Control*>(item);
  if (auto* b = dynamic_cast<BCheckBox*>(boite)) b->StoreValue();
  // "vfrm" shows while the box is ticked; EditAccessoire2D applies the same rule when the dialog
  // opens, so the two must agree.
  Montrer(FenetreDe(item), "vfrm", boite->value() != 0, true);
}

void ActionFit(void* item) {
  auto* boite = static_cast<platform::Control*>(item);
  if (auto* b = dynamic_cast<BCheckBox*>(boite)) b->StoreValue();
  // The opposite of ActionShowFrame: "fitv" hides while the box is ticked. After OK a ticked box
  // makes FitToClip run in place of the typed scale.
  Montrer(FenetreDe(item), "fitv", boite->value() == 0, true);
}

void ActionPrintScaleSelection2D(void* item) {
  auto* menu = dynamic_cast<ui::TPopup*>(static_cast<platform::View*>(item));
  if (menu == nullptr || gEdition.echelle == nullptr) return;
  const int32_t i = menu->ItemCourant();
  // ItemCourant is 0 when there is no current item, and Item(0) would throw: position - 1 wraps to
  // a huge index that at() refuses.
  if (i < 1 || i > menu->NbItems()) return;
  double denominateur = 0.0;
  if (!EchelleImpression(menu->Item(i).texte, &denominateur)) return;
  // This points to the value bound to "echl", so it is set first and UpdateValue then brings the
  // field in line with it.
  gEdition.echelle->Set(denominateur);
  if (platform::Window* f = FenetreDe(item)) UpdateValue(f, FourCC("echl"));
}

// Keeps the values on entry beside the edited ones: after OK, a different entry, drawing, page or
// layer setting, or a tick in "calc", calls for a recalculation, while colour, thickness and
// texture are written without one. Returns 1 when written, 0 on cancel or when the window or the
// element cannot be had; another class goes to EditElement3D.
int16_t EditAccessoire2D(ElemBase& e, TKivDoc* doc) {
  auto* acc = dynamic_cast<Accessoire2D*>(&e);
  if (acc == nullptr) return EditElement3D(e, doc);
  BaseDD* base = e.GetBase();
  const uint32_t id = e.GetID();
  AttributsElement a;
  a.Lire(e);
  gEditedAccIsPdf = acc->IsImagePDF() ? 1 : 0;
  gEditedAccIsExt = gEditedAccIsPdf == 0 && acc->IsImageExt() ? 1 : 0;
  const uint32_t bibAvant = acc->GetBibID();
  const int16_t numAvant = acc->GetNumDrawing();
  const int16_t reglageAvant = acc->GetNumReglageCalque();
  const double echelleAvant = acc->GetEchelle();
  EULong bib, dessin, reglage;
  bib.Set(bibAvant);
  // The pop-up values are unsigned, so a negative stored number shows as 0. `page` below takes the
  // same stored number unchanged, since for a PDF it is the page.
  dessin.Set(static_cast<uint32_t>(std::max<int16_t>(numAvant, 0)));
  reglage.Set(static_cast<uint32_t>(std::max<int16_t>(reglageAvant, 0)));
  EShort page;
  page.Set(numAvant);
  uint8_t multiplie = e.Is(kAcc2Multiplie) ? 1 : 0, pageEntiere = e.Is(kAcc2PageEntiere) ? 1 : 0;
  // The same two element flags serve two purposes. For a PDF they are the boxes "bmml" and "mdia",
  // otherwise "notx" and "fnbc"; each box has its own byte, and the kind at OK time decides which
  // pair is written.
  uint8_t sansTextes = multiplie, fondBlanc = pageEntiere;
  uint8_t auto_ = e.Is(kAcc2RecalculAuto) ? 1 : 0, calculer = 0;
  uint8_t cadreVisible = e.Is(kAcc2CadreVisible) ? 1 : 0, ajuster = 0;
  EReel echelle;
  // The dialog shows the inverse of the stored scale: 0.02 reads 50, and 50 is written back as
  // 0.02. A stored 0 shows 0 instead of dividing.
  echelle.Set(echelleAvant != 0.0 ? 1.0 / echelleAvant : 0.0);
  EReel angle;
  // Stored in radians, typed in degrees: pi / 2 reads 90.
  angle.Set(180.0 * acc->GetOrientation() / kPi);

  CadreDialogue cadre(doc, kDialAccessoire2D, kDialAccessoire2D);
  platform::Window* f = cadre.Fenetre();
  if (f == nullptr) return 0;
  // Must precede LierListes, which takes its base and the bound values from here. The pointers aim
  // at locals of this function, so they are cleared right after Ok.
  gEdition = {base, id, &echelle, &dessin, &reglage};
  IPopMenu(f, FourCC("popd"), &bib, base != nullptr ? base->GetAcc2Liste() : nullptr, 0,
           GetKivMessage(kMessageNouveauStyle), &ActionAddDocAcc2Dbis, nullptr);
  IEdit(f, FourCC("nump"), &page, nullptr);
  LierListes(f, gEditedAccIsPdf == 0 && gEditedAccIsExt == 0 ? bibAvant : 0);
  IBCheckBox(f, FourCC("bmml"), &multiplie, nullptr);
  IBCheckBox(f, FourCC("mdia"), &pageEntiere, nullptr);
  IBCheckBox(f, FourCC("notx"), &sansTextes, nullptr);
  IBCheckBox(f, FourCC("fnbc"), &fondBlanc, nullptr);
  IBCheckBox(f, FourCC("aclc"), &auto_, nullptr);
  IBCheckBox(f, FourCC("calc"), &calculer, nullptr);
  IBCheckBox(f, FourCC("sfrm"), &cadreVisible, &ActionShowFrame);
  IBCheckBox(f, FourCC("fitc"), &ajuster, &ActionFit);
  IEdit(f, FourCC("echl"), &echelle, nullptr);
  IPopEchelleImpression(f, echelle.Get(), &ActionPrintScaleSelection2D);
  IColor(f, FourCC("coul"), &a.couleur, nullptr, nullptr);
  ISelTx(f, FourCC("txtr"), &a.texture, nullptr, nullptr);
  ISelEp(f, FourCC("epai"), &a.epaisseur, nullptr, nullptr);
  IPopMenu(f, FourCC("lmnu"), &a.calque, base != nullptr ? base->GetListeCalque() : nullptr, 0,
           nullptr, nullptr, nullptr);
  IEdit(f, FourCC("refe"), &a.reference, nullptr);
  IEdit(f, FourCC("angl"), &angle, nullptr);
  Disposer(f, gEditedAccIsPdf != 0, gEditedAccIsExt != 0, false);
  cadre.Montrer("vfrm", cadreVisible != 0);
  const bool ok = cadre.Ok();
  gEdition = {};
  if (!ok) return 0;

  if (base != nullptr) base->ReserveData();
  auto* el = dynamic_cast<Accessoire2D*>(base != nullptr ? base->GetElemBase(id) : &e);
  if (el == nullptr) {
    if (base != nullptr) base->Unlock();
    return 0;
  }
  el->SetCalque(static_cast<uint16_t>(a.calque.GetValeur()));
  el->SetReference(a.reference.GetValeur());
  bool recalculer = false;
  if (bib.GetValeur() != bibAvant) {
    el->SetBibID(bib.GetValeur());
    recalculer = true;
  }
  el->SetOrientation(angle.Get() * kPi / 180.0);
  // The flag may have changed while the dialog was open, so this is the kind of the entry chosen
  // last, not of the one at opening.
  if (gEditedAccIsPdf != 0) {
    el->SetFlag(kAcc2PageEntiere, pageEntiere != 0);
    el->SetFlag(kAcc2Multiplie, multiplie != 0);
    if (page.GetValeur() != numAvant) {
      el->SetNumDrawing(page.GetValeur());
      recalculer = true;
    }
  } else {
    el->SetFlag(kAcc2Multiplie, sansTextes != 0);
    el->SetFlag(kAcc2PageEntiere, fondBlanc != 0);
    el->SetFlag(kAcc2RecalculAuto, auto_ != 0);
    if (static_cast<int16_t>(dessin.GetValeur()) != numAvant) {
      el->SetNumDrawing(static_cast<int16_t>(dessin.GetValeur()));
      recalculer = true;
    }
    if (static_cast<int16_t>(reglage.GetValeur()) != reglageAvant) {
      el->SetNumReglageCalque(static_cast<int16_t>(reglage.GetValeur()));
      recalculer = true;
    }
  }
  el->SetCouleur(a.couleur.GetValeur());
  el->SetEpaisseur(static_cast<uint32_t>(a.epaisseur.GetValeur()));
  el->SetTexture(static_cast<uint32_t>(a.texture.GetValeur()));
  el->Modified();
  // Comes after the numbers and flags above are set and before the extent is measured below, so
  // that both work on the final content.
  if (recalculer || calculer != 0) el->RecalculPers();
  if (ajuster != 0) {
    el->FitToClip();
  } else if (el->GetEchelle() != 0.0) {
    // The new scale about the centre of the element's extent, which stays in place.
    XPoint3 mn, mx;
    el->CalculEncombrement();
    el->GetEncombrement(&mn, &mx);
    const XPoint3 c((mn.x + mx.x) / 2.0, (mn.y + mx.y) / 2.0, (mn.z + mx.z) / 2.0);
    const XPoint3 o = el->GetOrigineStockee();
    // v runs from the stored origin to the centre; x and y are brought to scale 1, then to the new
    // scale. Centre at 10, origin at 4, scale going from 0.02 to 0.01: v is 6, then 300, then 3,
    // and the new origin 7 puts the centre at 10 again. z is not scaled.
    XVecteur3 v = c - o;
    v.x /= el->GetEchelle();
    v.y /= el->GetEchelle();
    // A typed 0 leaves the former scale: v then comes back to its first length and the origin does
    // not move.
    if (echelle.Get() != 0.0) el->SetEchelle(1.0 / echelle.Get());
    v.x *= el->GetEchelle();
    v.y *= el->GetEchelle();
    const XPoint3 origine = c - v;
    el->SetOrigine(&origine);
    // The box was measured at the former scale: it is measured again at the new one.
    el->Modified();
  }
  el->SetFlag(kAcc2CadreVisible, cadreVisible != 0);
  if (base != nullptr) base->Unlock();
  return 1;
}

// ---- Heights of three vertical edges -------------------------------------------------------------

int16_t EditTroisHauteurs(ElemBase& e, TKivDoc* doc, int16_t a, int16_t b, int16_t c) {
  auto* bloc = dynamic_cast<Bloc*>(&e);
  const int16_t aretes[3] = {a, b, c};
  if (bloc == nullptr) return 0;
  // The numbers index the four corners that GetCoins fills; one outside 0 to 3 is refused before
  // the block is read.
  for (int16_t i : aretes)
    if (i < 0 || i > 3) return 0;
  BaseDD* base = e.GetBase();
  const uint32_t id = e.GetID();
  XPoint3 bas[4], haut[4];
  bloc->GetCoins(bas, haut);
  ELBDD hauteurs[3];
  char textes[3][64] = {};
  for (int k = 0; k < 3; ++k) {
    hauteurs[k].Set((haut[aretes[k]] - bas[aretes[k]]).Norme());
    hauteurs[k].Get(textes[k]);
  }

  CadreDialogue cadre(doc, kVueTroisHauteurs, kPlaceBloc);
  platform::Window* f = cadre.Fenetre();
  if (f == nullptr || base == nullptr) return 0;
  IEdit(f, FourCC("zzz1"), &hauteurs[0], nullptr);
  IEdit(f, FourCC("zzz2"), &hauteurs[1], nullptr);
  IEdit(f, FourCC("zzz3"), &hauteurs[2], nullptr);
  if (!cadre.Ok()) return 0;

  double valeurs[3];
  for (int k = 0; k < 3; ++k) {
    // A height shown and left as it was keeps its exact value.
    char texte[64] = {};
    hauteurs[k].Get(texte);
    const int16_t i = aretes[k];
    // If 2.50004 is displayed as 2.50, reading the field back could give 2.5; equal texts take the
    // distance between the corners instead, which bas and haut still hold from the opening.
    valeurs[k] = std::string(texte) == textes[k] ? (haut[i] - bas[i]).Norme() : hauteurs[k].Get();
  }
  if (AppliquerTroisHauteurs(*base, id, aretes, valeurs) != 0) return 1;
  // The new top could not be built: the block stays as it was.
  if (doc != nullptr)
    doc->AfficheMessage("%s", GetKivMessage(TKivDoc::kMessageRefus));
  else
    PrintMessage("%s", GetKivMessage(TKivDoc::kMessageRefus));
  return 0;
}

// ---- Installation --------------------------------------------------------------------------------

void InstallerDialoguesBiblio() {
  InstallerDialogueElement(kTypeAccessoire2D, &EditAccessoire2D);
  InstallerDialogueHauteurs(&EditTroisHauteurs);
}

// Mirrors InstallerDialoguesBiblio: a dialog added there needs its nullptr here, or its function
// stays registered after the removal.
void RetirerDialoguesBiblio() {
  InstallerDialogueElement(kTypeAccessoire2D, nullptr);
  InstallerDialogueHauteurs(nullptr);
}
