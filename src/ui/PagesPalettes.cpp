// The palette pages: the table of palette ids with their page and title, the page initialisers
// that bind the items of a palette to its document's parameter blocks, and the opening page's
// computation of sill, height and lintel.
#include "ui/PagesPalettes.h"

#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "database/StyleCotation.h"
#include "database/StyleHachure.h"
#include "foundation/Messages.h"
#include "foundation/EValue.h"
#include "params/BlocParam.h"
#include "params/CercleParam.h"
#include "params/CotaParam.h"
#include "params/ContourParam.h"
#include "params/ElargirBlocParam.h"
#include "params/OuvParam.h"
#include "params/PntBParam.h"
#include "params/RaccordParam.h"
#include "params/PreferenceDoc.h"
#include "params/SegParam.h"
#include "params/ViewParams.h"
#include "ui/ActionsStyles.h"
#include "ui/BEditVal.h"
#include "ui/BPopMenu.h"
#include "ui/Binders.h"
#include "ui/PalKiV.h"
#include "ui/TPictButton.h"
#include "ui/PagesBiblio.h"
#include "ui/PagesSelection.h"
#include "ui/PagesVues.h"
#include "ui/PagesVueGL.h"

namespace {

// The parameter type takes only a literal of four characters plus its terminator, so a shorter or
// longer identifier does not compile. Short names are therefore padded, as in "pas-" and "uni ",
// and the padding is part of the identifier.
constexpr uint32_t C(const char (&s)[5]) { return platform::fourCharCode(s); }

// Gives null for a palette without a document. The initialisers fold that case into their test for
// a missing parameter block, so one early return covers both and leaves the items unbound.
PreferenceDoc* Prefs(PalKiV& p) {
  TKivDoc* doc = p.Document();
  return doc != nullptr ? doc->GetPrefs() : nullptr;
}

// The layer pop-up of a page: the block's layer over the document's layers.
void Calque(PalKiV& p, ElemParam* param, bool premier) {
  TKivDoc* doc = p.Document();
  // Without a database there is no layer list to offer, so the pop-up stays unbound while the rest
  // of the page is still initialised.
  if (doc == nullptr || doc->GetBase() == nullptr || param == nullptr) return;
  // The pop-up works on the block's own fCalque. Only with `premier` does it also get message 205
  // and ActionEditDestination; the block itself is passed along in both cases.
  IPopMenu(&p, C("lmnu"), &param->fCalque, doc->GetBase()->GetListeCalque(), 0,
           premier ? GetKivMessage(205) : nullptr, premier ? ActionEditDestination : nullptr,
           reinterpret_cast<char*>(param));
}

// Each binder receives the address of a field in the document's BlocParam, so the page keeps no
// values of its own.
void InitPalBloc(PalKiV& p) {
  PreferenceDoc* prefs = Prefs(p);
  BlocParam* b = prefs != nullptr ? prefs->fBlocParam : nullptr;
  if (b == nullptr) return;
  IEdit(&p, C("larg"), &b->fLargeur, nullptr);
  IEdit(&p, C("basB"), &b->fBase, nullptr);
  IEdit(&p, C("haut"), &b->fHauteur, nullptr);
  IEdit(&p, C("long"), &b->fLongueur, nullptr);
  IEdit(&p, C("angl"), &b->fAngle, nullptr);
  IEdit(&p, C("angt"), &b->fPente, nullptr);
  // Radios of one group share a field and differ in the number they stand for: here 1, 2 or 3 in
  // fPosition. The two junction groups below follow the same scheme on separate fields, so start
  // and end are chosen independently.
  IBRadio(&p, C("gauc"), &b->fPosition, 1, nullptr);
  IBRadio(&p, C("cent"), &b->fPosition, 2, nullptr);
  IBRadio(&p, C("droi"), &b->fPosition, 3, nullptr);
  IBRadio(&p, C("debL"), &b->fJonctionDebut, 1, nullptr);
  IBRadio(&p, C("deb-"), &b->fJonctionDebut, 2, nullptr);
  IBRadio(&p, C("debT"), &b->fJonctionDebut, 3, nullptr);
  IBRadio(&p, C("finL"), &b->fJonctionFin, 1, nullptr);
  IBRadio(&p, C("fin-"), &b->fJonctionFin, 2, nullptr);
  IBRadio(&p, C("finT"), &b->fJonctionFin, 3, nullptr);
  IBCheckBox(&p, C("vert"), &b->fVert, nullptr);
  IBCheckBox(&p, C("tran"), &b->fTransfert, nullptr);
  IBCheckBox(&p, C("acta"), &b->fOptionJonction, nullptr);
  IColor(&p, C("coul"), &b->fCouleur, nullptr, nullptr);
  Calque(p, b, true);
}

void InitPalOuv(PalKiV& p) {
  PreferenceDoc* prefs = Prefs(p);
  OuvParam* o = prefs != nullptr ? prefs->fOuvParam : nullptr;
  if (o == nullptr) return;
  IEdit(&p, C("larg"), &o->fLargeur, nullptr);
  // Height, sill and lintel share one action because a change to any of them can alter the one
  // being computed. The width takes no part in that sum and has no action.
  IEdit(&p, C("haut"), &o->fHauteur, ActionAlegeLinteau);
  IEdit(&p, C("aleg"), &o->fAllege, ActionAlegeLinteau);
  IEdit(&p, C("lint"), &o->fLinteau, ActionAlegeLinteau);
  // The order carries meaning: the index of a radio is the number it is bound to in fCalcul, so 0
  // is "cala", 1 is "calh" and 2 is "call". ActionCalculAHL lists its radios and fields in the
  // same order, and the three must be changed together.
  const uint32_t radios[] = {C("cala"), C("calh"), C("call")};
  for (int32_t i = 0; i < 3; ++i)
    if (auto* r = dynamic_cast<TPictRadio*>(p.findSubView(radios[i])))
      r->Init(&o->fCalcul, i, ActionCalculAHL);
  IBCheckBox(&p, C("stab"), &o->fSansTableau, nullptr);
  IBCheckBox(&p, C("dupl"), &o->fGardeHistorique, nullptr);
  IBCheckBox(&p, C("ptrv"), &o->fOptionBase, nullptr);
  IBCheckBox(&p, C("vert"), &o->fVert, nullptr);
  // Runs the radio's action once so that the fields and pictures match the stored choice when the
  // page opens. With fCalcul at 1, "calh" is taken and the height field is disabled. The range
  // test protects the array index; another value leaves the three fields as they were.
  if (o->fCalcul >= 0 && o->fCalcul <= 2)
    if (platform::View* r = p.findSubView(radios[o->fCalcul])) ActionCalculAHL(r);
}

void InitPalDeformerBloc(PalKiV& p) {
  PreferenceDoc* prefs = Prefs(p);
  ElargirBlocParam* e = prefs != nullptr ? prefs->fElargirBlocParam : nullptr;
  if (e == nullptr) return;
  IEdit(&p, C("elar"), &e->fElargissement, nullptr);
  IEdit(&p, C("eang"), &e->fAngle, nullptr);
}

void InitPalSeg(PalKiV& p) {
  PreferenceDoc* prefs = Prefs(p);
  SegParam* s = prefs != nullptr ? prefs->fSegParam : nullptr;
  if (s == nullptr) return;
  IEdit(&p, C("pas-"), &s->fPas, nullptr);
  IEdit(&p, C("nomb"), &s->fNombre, nullptr);
  IEdit(&p, C("long"), &s->fLongueur, nullptr);
  ISelTx(&p, C("txtr"), &s->fTexture, nullptr, nullptr);
  ISelEp(&p, C("epai"), &s->fEpaisseur, nullptr, nullptr);
  // The side on which the parallel copies are drawn: left, centred, right.
  IBRadio(&p, C("typg"), &s->fTypeSegment, 1, nullptr);
  IBRadio(&p, C("typc"), &s->fTypeSegment, 2, nullptr);
  IBRadio(&p, C("typd"), &s->fTypeSegment, 3, nullptr);
  IColor(&p, C("coul"), &s->fCouleur, nullptr, nullptr);
  Calque(p, s, true);
}

void InitPalCer(PalKiV& p) {
  PreferenceDoc* prefs = Prefs(p);
  CercleParam* c = prefs != nullptr ? prefs->fCercleParam : nullptr;
  if (c == nullptr) return;
  IEdit(&p, C("rayo"), &c->fRayon, nullptr);
  IEdit(&p, C("angd"), &c->fAngleDebut, nullptr);
  IEdit(&p, C("angf"), &c->fAngleFin, nullptr);
  ISelTx(&p, C("txtr"), &c->fTexture, nullptr, nullptr);
  ISelEp(&p, C("epai"), &c->fEpaisseur, nullptr, nullptr);
  IColor(&p, C("coul"), &c->fCouleur, nullptr, nullptr);
  Calque(p, c, true);
}

// Shares its SelectParam with InitPalSel2, but the two pages bind different fields of it.
void InitPalSel(PalKiV& p) {
  PreferenceDoc* prefs = Prefs(p);
  SelectParam* s = prefs != nullptr ? prefs->fSelectParam : nullptr;
  if (s == nullptr) return;
  IEdit(&p, C("slsh"), &s->fSelectionHaut, nullptr);
  IEdit(&p, C("slsb"), &s->fSelectionBas, nullptr);
  IEdit(&p, C("snpp"), &s->fRayon, nullptr);
  IBCheckBox(&p, C("mvwp"), &s->fDeplacerGreen, nullptr);
  IEdit(&p, C("pang"), &s->fPasAngle, nullptr);
}

void InitPalSel2(PalKiV& p) {
  PreferenceDoc* prefs = Prefs(p);
  SelectParam* s = prefs != nullptr ? prefs->fSelectParam : nullptr;
  if (s == nullptr) return;
  IEdit(&p, C("rept"), &s->fRepetition, nullptr);
  IEdit(&p, C("homx"), &s->fEchelleX, nullptr);
  IEdit(&p, C("homy"), &s->fEchelleY, nullptr);
  IEdit(&p, C("homz"), &s->fEchelleZ, nullptr);
  // The displacement lives in a block of its own, tested apart: if it is missing, only these three
  // fields stay unbound and the rotation angle below is still bound.
  if (DepParam* d = prefs->fDepParam) {
    IEdit(&p, C("depx"), &d->fDepX, nullptr);
    IEdit(&p, C("depy"), &d->fDepY, nullptr);
    IEdit(&p, C("depz"), &d->fDepZ, nullptr);
  }
  IEdit(&p, C("rang"), &s->fAngleRotation, nullptr);
}

void InitPalCot(PalKiV& p) {
  PreferenceDoc* prefs = Prefs(p);
  CotaParam* c = prefs != nullptr ? prefs->fCotaParam : nullptr;
  if (c == nullptr) return;
  Calque(p, c, true);
  IBCheckBox(&p, C("hist"), &c->fHistorique, nullptr);
  // The document needs no test here, since a parameter block could only be reached through it. The
  // database can still be missing, and then the style pop-up alone is left out.
  if (BaseDD* base = p.Document()->GetBase())
    // In the list's own order, the one its page sorts it by.
    IPopMenu(&p, C("styl"), &c->fStyle, base->GetListeStyleCot(), 0, GetKivMessage(403),
             ActionAddStyleCotation, nullptr);
}

void InitPalRaccord(PalKiV& p) {
  PreferenceDoc* prefs = Prefs(p);
  RaccordParam* r = prefs != nullptr ? prefs->fRaccordParam : nullptr;
  if (r == nullptr) return;
  Calque(p, r, false);
  IEdit(&p, C("refe"), &r->fReference, nullptr);
  IEdit(&p, C("coup"), &r->fCoupe, nullptr);
  IBCheckBox(&p, C("srac"), &r->fRaccord, nullptr);
}

// Binds the same RaccordParam as InitPalRaccord, so the layer and the reference are common to both
// palettes. This page leaves out the cut and the "srac" box.
void InitPalRaccordSeg(PalKiV& p) {
  PreferenceDoc* prefs = Prefs(p);
  RaccordParam* r = prefs != nullptr ? prefs->fRaccordParam : nullptr;
  if (r == nullptr) return;
  Calque(p, r, false);
  IEdit(&p, C("refe"), &r->fReference, nullptr);
}

void InitPalContour(PalKiV& p) {
  PreferenceDoc* prefs = Prefs(p);
  ContourParam* c = prefs != nullptr ? prefs->fContourParam : nullptr;
  if (c == nullptr) return;
  // The only box of this page with an action, because its state decides whether the interior
  // colour or the hatch is visible.
  IBCheckBox(&p, C("uni "), &c->fUni, ActionCheckBoxContour);
  IBCheckBox(&p, C("clos"), &c->fFerme, nullptr);
  IBCheckBox(&p, C("cont"), &c->fContour, nullptr);
  ISelTx(&p, C("txtr"), &c->fTexture, nullptr, nullptr);
  ISelEp(&p, C("epai"), &c->fEpaisseur, nullptr, nullptr);
  IColor(&p, C("coul"), &c->fCouleur, nullptr, nullptr);
  IColor(&p, C("cint"), &c->fCouleurInterieur, nullptr, nullptr);
  Calque(p, c, true);
  IEdit(&p, C("rayo"), &c->fRayon, nullptr);
  IEdit(&p, C("text"), &c->fNomPiece, nullptr);
  IEdit(&p, C("haut"), &c->fHauteurPiece, nullptr);
  IEdit(&p, C("plgn"), &c->fNbCotes, nullptr);
  if (BaseDD* base = p.Document()->GetBase())
    IPopMenu(&p, C("hach"), &c->fHachure, base->GetListeHachure(), 1, GetKivMessage(403),
             ActionAddHachure, nullptr);
  // Sets the visibility for the stored state when the page opens. It has to follow the binding of
  // "uni ", because the action reads the box's value and not fUni.
  if (platform::View* uni = p.findSubView(C("uni "))) ActionCheckBoxContour(uni);
}

void InitPalPntB(PalKiV& p) {
  PreferenceDoc* prefs = Prefs(p);
  PntBParam* b = prefs != nullptr ? prefs->fPntBParam : nullptr;
  if (b == nullptr) return;
  IEdit(&p, C("forc"), &b->fTaille, nullptr);
  IEdit(&p, C("posi"), &b->fPosition, nullptr);
  IEdit(&p, C("prop"), &b->fProportion, nullptr);
  IEdit(&p, C("nomb"), &b->fNombre, nullptr);
  Calque(p, b, true);
}

void InitPalRot(PalKiV& p) {
  PreferenceDoc* prefs = Prefs(p);
  RotParam* r = prefs != nullptr ? prefs->fRotParam : nullptr;
  if (r == nullptr) return;
  IEdit(&p, C("angl"), &r->fAngle, nullptr);
  IEdit(&p, C("pbas"), &r->fBase, nullptr);
  IEdit(&p, C("phau"), &r->fHaut, nullptr);
  IEdit(&p, C("nomb"), &r->fNombre, nullptr);
}

void InitPalProj(PalKiV& p) {
  PreferenceDoc* prefs = Prefs(p);
  ProjParam* r = prefs != nullptr ? prefs->fProjParam : nullptr;
  if (r == nullptr) return;
  IEdit(&p, C("pas-"), &r->fPas, nullptr);
  IEdit(&p, C("angl"), &r->fPasAngle, nullptr);
  IBCheckBox(&p, C("hori"), &r->fHorizontal, nullptr);
  IBCheckBox(&p, C("enav"), &r->fNavigation, nullptr);
  // Reached only when the ProjParam block exists; the early return above skips this second part of
  // the page as well.
  InitPalProjPers(p);
}

void InitPalGreen(PalKiV& p) {
  PreferenceDoc* prefs = Prefs(p);
  GreenParam* g = prefs != nullptr ? prefs->fGreenParam : nullptr;
  if (g == nullptr) return;
  IEdit(&p, C("pas-"), &g->fPas, nullptr);
  IBCheckBox(&p, C("uplt"), &g->fUplt, nullptr);
  IBCheckBox(&p, C("uplp"), &g->fUplp, nullptr);
  IBCheckBox(&p, C("uzoo"), &g->fZoom, nullptr);
  // The clip-type radios bind themselves; the page only shows their value.
  for (uint32_t id : {C("clpn"), C("clpc"), C("clps")}) UpdateValue(&p, id);
  InitPalGreenVues(p);
}

// One row of the palette table. A null `page` means that the palette has a title but nothing to
// bind; `titre` is a message number, not the text.
struct Page {
  uint32_t id;
  InitPage page;
  int16_t titre;
};

// Ids must stay unique, since the search stops at the first match. Titles do not follow the order
// of the ids (1008 has 362, 1064 has 363), so a title cannot be worked out from an id.
const Page kPages[] = {
    {1001, nullptr, 352},
    {1003, InitPalBloc, 355},
    {1004, InitPalOuv, 356},
    {1008, InitPalRaccord, 362},
    {1010, InitPalSel, 357},
    {1012, InitPalSeg, 359},
    {1013, InitPalCer, 360},
    {1014, InitPalCot, 361},
    {1015, InitPalGreen, 365},
    {1017, nullptr, 353},
    {1018, InitPalDeformerBloc, 366},
    {1019, InitPalProj, 367},
    {1020, nullptr, 368},
    {1021, InitPalAcc, 369},
    {1022, InitPalHui, 370},
    {1023, InitPalTexte, 364},
    {1025, InitPalRot, 371},
    {1026, InitPalSel2, 358},
    {1039, InitPalAcc2D, 372},
    {1047, InitPalPntB, 373},
    {1048, InitPalContour, 374},
    {1064, InitPalRaccordSeg, 363},
    {1065, InitPalSelCrit, 376},
    {1068, InitPalOpenGL, 375},
    {1077, nullptr, 377},
};

// Null covers three cases alike: no root, no item with this id, or an item that is not a BEditVal.
// Callers test the result before using it.
BEditVal* Champ(platform::View* racine, uint32_t id) {
  return racine != nullptr ? dynamic_cast<BEditVal*>(racine->findSubView(id)) : nullptr;
}

// The widest view to search from: the window when the view is in one, otherwise the topmost view
// above it. This lets an action find items that are not beneath the one that triggered it.
platform::View* Racine(platform::View* v) {
  if (v == nullptr) return nullptr;
  if (platform::Window* w = v->window()) return w;
  while (v->superView() != nullptr) v = v->superView();
  return v;
}

// Goes from an item to the opening block through the item's document, because an action receives
// only the item. Null when any step of that path is missing.
OuvParam* ParamOuverture(platform::View* v) {
  auto* doc = v != nullptr ? dynamic_cast<TKivDoc*>(v->document()) : nullptr;
  return doc != nullptr && doc->GetPrefs() != nullptr ? doc->GetPrefs()->fOuvParam : nullptr;
}

}  // namespace

// True does not promise an initialiser: id 1017 gives a null page with title 353, so the caller
// must test `page` before calling it.
bool PageDeLaPalette(uint32_t id, InitPage* page, int16_t* titre) {
  for (const Page& p : kPages)
    if (p.id == id) {
      *page = p.page;
      *titre = p.titre;
      return true;
    }
  return false;
}

// Outline: the clicked radio names the computed value; that field stops its typing, loses its
// permission to be enabled and is disabled; the other two get both back; each radio shows 700
// when it is the computed one, 701 otherwise.
void ActionCalculAHL(void* radio) {
  auto* r = static_cast<TPictRadio*>(radio);
  if (r == nullptr) return;
  // This action changes only how the page looks: it does not assign fCalcul and computes no
  // measure. The sum is done in ActionAlegeLinteau.
  platform::View* racine = Racine(r);
  // Parallel arrays: entry i of the fields is the value that radio i has computed. Clicking "calh"
  // gives index 1, so "haut" is disabled, "aleg" and "lint" are enabled, and the pictures become
  // 701, 700, 701.
  const uint32_t champs[] = {C("aleg"), C("haut"), C("lint")};
  const uint32_t radios[] = {C("cala"), C("calh"), C("call")};
  int32_t calcule = -1;
  for (int32_t i = 0; i < 3; ++i)
    if (r->identifier() == radios[i]) calcule = i;
  // An item other than the three radios changes nothing.
  if (calcule < 0) return;
  for (int32_t i = 0; i < 3; ++i) {
    BEditVal* champ = Champ(racine, champs[i]);
    if (champ != nullptr) {
      if (i == calcule) {
        // Typing ends first, so that the field is not disabled in the middle of an edit.
        champ->StopEdit();
        champ->SetPermission(0);
        champ->SetEnable(false);
      } else {
        // The permission comes back before the enabling that depends on it.
        champ->SetPermission(1);
        champ->SetEnable(true);
      }
    }
    // Radios are looked up beside the clicked one, unlike the fields, which are searched from the
    // root. The root serves only when the radio has no parent view.
    platform::View* parent = r->superView() != nullptr ? r->superView() : racine;
    if (auto* autre = dynamic_cast<TPictRadio*>(parent->findSubView(radios[i])))
      autre->SetPictureRsrcID(i == calcule ? 700 : 701, true);
  }
}

// Keeps the rule lintel = sill + height by recomputing the one measure that fCalcul names. With
// sill 90 and height 120 the lintel becomes 210; if the sill is the computed one and the height is
// then typed as 130, the sill becomes 210 - 130 = 80.
void ActionAlegeLinteau(void* champ) {
  auto* v = static_cast<BEditVal*>(champ);
  OuvParam* o = ParamOuverture(v);
  if (o == nullptr) return;
  platform::View* racine = Racine(v);
  // The three measures are read from the block and not from the fields, so a typed value must
  // already be stored when this action runs.
  const double hauteur = o->fHauteur.Get(), allege = o->fAllege.Get(), linteau = o->fLinteau.Get();
  BEditVal* montrer = nullptr;
  switch (o->fCalcul) {
    case kOuvCalculAllege:
      o->fAllege.Set(linteau - hauteur);
      montrer = Champ(racine, C("aleg"));
      break;
    case kOuvCalculHauteur:
      o->fHauteur.Set(linteau - allege);
      montrer = Champ(racine, C("haut"));
      break;
    case kOuvCalculLinteau:
      o->fLinteau.Set(allege + hauteur);
      montrer = Champ(racine, C("lint"));
      break;
    // Any other fCalcul leaves the three measures independent, and no field is refreshed.
    default: return;
  }
  // The result was set in the block directly, so the computed field is told to restore its value.
  // The palette may lack that field; the block is updated all the same.
  if (montrer != nullptr) montrer->RestoreValue();
}

void ActionCheckBoxContour(void* boite) {
  auto* box = static_cast<platform::Control*>(boite);
  platform::View* racine = Racine(box);
  if (racine == nullptr) return;
  const bool uni = box->value() != 0;
  // The colour and the hatch get opposite states from the same flag, so one is shown while the
  // other is hidden. Each is looked up separately, so a page with only one of them still works.
  if (platform::View* v = racine->findSubView(C("cint"))) v->show(uni, true);
  if (platform::View* v = racine->findSubView(C("hach"))) v->show(!uni, true);
}
