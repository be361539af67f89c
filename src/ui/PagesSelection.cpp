// The selection-criteria page of the palettes (1065): a box per criterion and its value (a value
// changed ticks its box), the drawings wanted and ignored, and the buttons that select, add or
// remove every element of the database that meets the ticked criteria.
#include "ui/PagesSelection.h"

#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "database/ElemBase.h"
#include "database/ElemD.h"
#include "database/ElemTypes.h"
#include "database/StyleCotation.h"
#include "database/StyleHachure.h"
#include "database/StyleTexte.h"
#include "elements/drafting/Cotation.h"
#include "elements/drafting/Texte.h"
#include "params/PreferenceDoc.h"
#include "params/ViewParams.h"
#include "render/TDessin.h"
#include "ui/Binders.h"
#include "ui/DialogueEditAll.h"
#include "ui/PalKiV.h"

namespace {

constexpr uint32_t C(const char (&s)[5]) { return platform::fourCharCode(s); }

constexpr uint32_t kMasqueSelectionnable = 0x83E2;  // selectable: displayed and editable
constexpr uint32_t kMasqueSelectionEditable = 0x83E3;
constexpr uint32_t kFlagBrosse = 0x40000000;        // a contour that fills with its hatch
constexpr uint32_t kFlagTraitContour = 0x10000000;  // a contour outlined with its own line
constexpr uint32_t kListesGLARefaire = 0x60000;

bool Contour(uint32_t type) { return (type & 0xFF) == 11; }
bool Cote(uint32_t type) { return (type & 0xFF) == 12; }

// Outline: the ticked criteria in a fixed order, the first that fails ends the test; the drawing
// memberships are always tested: every drawing not ignored must hold the element exactly when it
// is wanted.
bool Convient(ElemBase& e, const SelectParam& s, TDessin* dessin, uint32_t nbDessins) {
  const uint8_t* c = s.fCritere;
  const uint32_t type = e.GetType();
  if (c[SelectParam::kCritereGreen] != 0 && (dessin == nullptr || e.CoupeGreen(dessin) == 0))
    return false;
  if (c[SelectParam::kCritereCouleur] != 0 && e.GetCouleur(1) != s.fCritCouleur.GetValeur())
    return false;
  if (c[SelectParam::kCritereCalque] != 0 && e.GetCalque() != s.fCritCalque.GetValeur())
    return false;
  if (c[SelectParam::kCritereReference] != 0 && e.GetReference() != s.fCritReference.GetValeur())
    return false;
  const DFlag dessins = e.GetDrawingFlag();
  for (uint32_t k = 1; k <= nbDessins; ++k) {
    if (s.fCritDessins2.IsOn(k)) continue;
    if (dessins.IsOn(k) != s.fCritDessins.IsOn(k)) return false;
  }
  if (c[SelectParam::kCritereHachure] != 0) {
    if (!Contour(type)) return false;
    if (e.Is(kFlagBrosse) && e.GetBrosse() != s.fCritStyleHachure.GetValeur()) return false;
  }
  const bool texture = c[SelectParam::kCritereTexture] != 0;
  const bool epaisseur = c[SelectParam::kCritereEpaisseur] != 0;
  if (texture || epaisseur) {
    const bool trait = type == kTypeSegment3 || type == kTypeCercle;
    if (trait || (Contour(type) && e.Is(kFlagTraitContour))) {
      if (texture && e.GetTexture() != s.fCritTexture.GetValeur()) return false;
      if (epaisseur && e.GetEpaisseur() != s.fCritEpaisseur.GetValeur()) return false;
    } else if (!Contour(type)) {
      return false;
    }
  }
  if (c[SelectParam::kCritereTexte] != 0) {
    if (type != kTypeTexte) return false;
    if (static_cast<Texte&>(e).GetStyleIndex() != s.fCritStyleTexte.GetValeur()) return false;
  }
  if (c[SelectParam::kCritereCota] != 0) {
    if (!Cote(type)) return false;
    const int16_t style = static_cast<Cotation&>(e).GetStyleIndex();
    if (static_cast<uint32_t>(style) != s.fCritStyleCota.GetValeur()) return false;
  }
  return true;
}

}  // namespace

void InitPalSelCrit(PalKiV& p) {
  TKivDoc* doc = p.Document();
  PreferenceDoc* prefs = doc != nullptr ? doc->GetPrefs() : nullptr;
  SelectParam* s = prefs != nullptr ? prefs->fSelectParam : nullptr;
  BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
  if (s == nullptr || base == nullptr) return;
  const struct {
    uint32_t boite;
    int16_t critere;
  } boites[] = {
      {C("bcwp"), SelectParam::kCritereGreen},    {C("bcou"), SelectParam::kCritereCouleur},
      {C("bcal"), SelectParam::kCritereCalque},   {C("bref"), SelectParam::kCritereReference},
      {C("btxt"), SelectParam::kCritereTexte},    {C("bcot"), SelectParam::kCritereCota},
      {C("bbrs"), SelectParam::kCritereHachure},  {C("btxr"), SelectParam::kCritereTexture},
      {C("bepa"), SelectParam::kCritereEpaisseur}};
  for (const auto& b : boites) IBCheckBox(&p, b.boite, &s->fCritere[b.critere], nullptr);
  IColor(&p, C("coul"), &s->fCritCouleur, ActionAutoCheck, nullptr);
  IPopMenu(&p, C("lmnu"), &s->fCritCalque, base->GetListeCalque(), 0, nullptr, ActionAutoCheck,
           nullptr);
  IEditAutoCheck(&p, C("refe"), &s->fCritReference);
  IPopMenu(&p, C("tsty"), &s->fCritStyleTexte, base->GetListeStyleTxt(), 1, nullptr,
           ActionAutoCheck, nullptr);
  IPopMenu(&p, C("csty"), &s->fCritStyleCota, base->GetListeStyleCot(), 0, nullptr, ActionAutoCheck,
           nullptr);
  IPopMenu(&p, C("hsty"), &s->fCritStyleHachure, base->GetListeHachure(), 0, nullptr,
           ActionAutoCheck, nullptr);
  ISelTx(&p, C("txtr"), &s->fCritTexture, ActionAutoCheck, nullptr);
  ISelEp(&p, C("epai"), &s->fCritEpaisseur, ActionAutoCheck, nullptr);
  IDrawingFlagList3(&p, C("DRAF"), &s->fCritDessins, &s->fCritDessins2,
                    static_cast<Liste*>(base->GetDrawingListe()), nullptr);
  for (uint32_t b : {C("adds"), C("subs"), C("only")}) IButton(&p, b, ActionSelectCriteria);
}

// Outline: one walk over the database in identifier order. 'only' first deselects each element;
// a matching element is then selected ('adds', 'only') when it is selectable, or deselected
// ('subs') when it is selected and editable. An element whose selection changed while the view
// draws through OpenGL has its lists compiled again. The document is redrawn at the end.
void ActionSelectCriteria(void* bouton) {
  auto* b = static_cast<platform::View*>(bouton);
  auto* doc = b != nullptr ? dynamic_cast<TKivDoc*>(b->document()) : nullptr;
  PreferenceDoc* prefs = doc != nullptr ? doc->GetPrefs() : nullptr;
  BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
  if (prefs == nullptr || prefs->fSelectParam == nullptr || base == nullptr) return;
  const uint32_t quoi = b->identifier();
  if (quoi != C("adds") && quoi != C("subs") && quoi != C("only")) return;
  const SelectParam& s = *prefs->fSelectParam;
  auto* vue = dynamic_cast<TKiVView*>(doc->GetKiVView());
  TDessin* dessin = vue != nullptr ? vue->GetDessin() : nullptr;
  const bool gl = dessin != nullptr && dessin->UseOpenGL();
  const uint32_t nbDessins =
      base->GetDrawingListe() != nullptr ? base->GetDrawingListe()->GetNbElem() : 0;
  const uint32_t nb = base->GetNbElem();
  for (uint32_t id = 1; id <= nb; ++id) {
    ElemBase* e = base->GetElemBase(id);
    if (e == nullptr) continue;
    const bool avant = e->Is(kElemSelect);
    if (quoi == C("only")) e->FlagOFF(kElemSelect);
    if (Convient(*e, s, dessin, nbDessins)) {
      if (quoi != C("subs")) {
        if (e->Is(kMasqueSelectionnable)) e->FlagON(kElemSelect);
      } else if (e->Is(kMasqueSelectionEditable)) {
        e->FlagOFF(kElemSelect);
      }
    }
    if (gl && e->Is(kElemSelect) != avant) e->FlagON(kListesGLARefaire);
  }
  base->Unlock();
  // The selected set may change and keep its size, which is all the notice reads of it.
  doc->Tracer(3);
}
