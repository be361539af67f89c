// The view items of the projection and working-plane pages: the working environment and section
// the perspective uses, its automatic centring, and the saved working environments of the
// working-plane page (restore one, or with the option key delete, rename or update it).
#include "ui/PagesVues.h"

#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemCoupe.h"
#include "database/EnvironnementTrv.h"
#include "foundation/Messages.h"
#include "params/PersParam.h"
#include "params/PreferenceDoc.h"
#include "params/ViewParams.h"
#include "render/DessinElements.h"
#include "render/TDessin.h"
#include "ui/BPopMenu.h"
#include "ui/Binders.h"
#include "ui/PalKiV.h"

namespace {

constexpr uint32_t C(const char (&s)[5]) { return platform::fourCharCode(s); }

constexpr int16_t kMessageNouveau = 403;       // "New…"
constexpr int16_t kMessageSansPlan = 405;      // no working environment
constexpr int16_t kVueQuestionPlan = 1053;     // delete, rename or update
constexpr int16_t kMessageQuestionPlan = 981;  // what to do with the saved environment
constexpr int16_t kPaletteProjection = 1019;

TKivDoc* DocDe(void* item) {
  auto* v = static_cast<platform::View*>(item);
  return v != nullptr ? dynamic_cast<TKivDoc*>(v->document()) : nullptr;
}

PersParam* Pers(TKivDoc* doc) {
  return doc != nullptr && doc->GetPrefs() != nullptr ? doc->GetPrefs()->fPersParam : nullptr;
}

platform::View* Racine(platform::View* v) {
  if (v == nullptr) return nullptr;
  if (platform::Window* w = v->window()) return w;
  while (v->superView() != nullptr) v = v->superView();
  return v;
}

// 'plan' or 'sens' changed: 'sens' shows only with an environment; a perspective on display is
// computed again.
void ActionAutoRedraw(void* item) {
  auto* v = static_cast<platform::View*>(item);
  TKivDoc* doc = DocDe(item);
  PersParam* p = Pers(doc);
  if (v == nullptr || p == nullptr) return;
  if (v->identifier() == C("plan")) {
    if (auto* menu = dynamic_cast<ui::TPopup*>(v); menu != nullptr && menu->ItemCourant() == 1)
      p->fEnvironnement.Set(static_cast<uint16_t>(0));
    platform::View* parent = v->superView() != nullptr ? v->superView() : Racine(v);
    if (platform::View* sens = parent->findSubView(C("sens")))
      sens->show(p->fEnvironnement.GetValeur() != 0, true);
  }
  if (p->fPersAffichee != 0) {
    if (platform::View* vue = doc->GetKiVView()) vue->becomeTarget();
    doc->CalculPers();
  }
}

// The document preference page shows the same centring flag.
void ActionAutoCenter(void* item) {
  if (TKivDoc* doc = DocDe(item)) doc->UpdatePalPref(C("acen"));
}

TDessin* Dessin(TKivDoc& doc) {
  auto* vue = dynamic_cast<TKiVView*>(doc.GetKiVView());
  return vue != nullptr ? vue->GetDessin() : nullptr;
}

}  // namespace

void InitPalProjPers(PalKiV& p) {
  TKivDoc* doc = p.Document();
  PersParam* pers = Pers(doc);
  BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
  if (pers == nullptr || base == nullptr) return;
  IBCheckBox(&p, C("acen"), &pers->fCentrageAuto, ActionAutoCenter);
  IBCheckBox(&p, C("sens"), &pers->fSensCoupe, ActionAutoRedraw);
  if (platform::View* sens = p.findSubView(C("sens")))
    sens->show(pers->fEnvironnement.GetValeur() != 0);
  IPopMenu(&p, C("plan"), &pers->fEnvironnement, static_cast<Liste*>(base->GetListeEnvTrv()), 1,
           GetKivMessage(kMessageSansPlan), ActionAutoRedraw, nullptr);
  IPopMenu(&p, C("stig"), &pers->fCoupe, static_cast<Liste*>(base->GetCoupeListe()), 0, nullptr,
           nullptr, nullptr);
}

void InitPalGreenVues(PalKiV& p) {
  TKivDoc* doc = p.Document();
  BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
  if (base == nullptr) return;
  IPopMenu(&p, C("popg"), nullptr, static_cast<Liste*>(base->GetListeEnvTrv()), 1,
           GetKivMessage(kMessageNouveau), ActionGreenSelection, nullptr);
}

// Outline: item 1 saves the current view as a new environment. A saved environment chosen
// plainly is restored on the drawing (camera, plane and scale as the page's three boxes say),
// the clip radios follow, and the view is redrawn: at level 4 when the plane alone changes, else
// at level 3. With the option key the user deletes, renames or updates it from the current view.
void ActionGreenSelection(void* popup) {
  auto* pop = static_cast<BPopMenu*>(popup);
  TKivDoc* doc = DocDe(popup);
  PreferenceDoc* prefs = doc != nullptr ? doc->GetPrefs() : nullptr;
  BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
  EnvListe* liste = base != nullptr ? base->GetListeEnvTrv() : nullptr;
  TDessin* dessin = doc != nullptr ? Dessin(*doc) : nullptr;
  if (pop == nullptr || prefs == nullptr || liste == nullptr || prefs->fGreenParam == nullptr)
    return;
  const int32_t courant = pop->ItemCourant();
  if (courant == 1) {
    pop->Add();
    pop->invalidateAll();
    doc->UpdatePalKiV(kPaletteProjection, C("plan"));
    return;
  }
  const uint32_t id = pop->IdentifiantItem(courant);
  if (id == 0 || dessin == nullptr) return;
  const GreenParam& g = *prefs->fGreenParam;
  if (IsKivOptionKeyDown()) {
    const uint32_t reponse = Question(kVueQuestionPlan, kMessageQuestionPlan);
    if (reponse == C("dele")) {
      pop->SetItemCourant(2, true);
      if (auto* env = static_cast<EnvironnementTrv*>(liste->GetElement(id))) env->Effacer();
      liste->Unlock();
      pop->RestoreValue();
      doc->UpdatePalKiV(TKivDoc::kPalettePlan, 0);
      doc->UpdatePalKiV(kPaletteProjection, 0);
      liste->Modified(1);
    } else if (reponse == C("rena")) {
      auto* env = static_cast<EnvironnementTrv*>(liste->GetElement(id));
      const int16_t change = env != nullptr ? env->Edit(doc) : 0;
      liste->Unlock();
      if (change != 0) {
        pop->RestoreValue();
        pop->invalidateAll();
        doc->UpdatePalKiV(TKivDoc::kPalettePlan, 0);
        doc->UpdatePalKiV(kPaletteProjection, 0);
        liste->Modified(1);
        pop->SetItemCourant(courant, true);
      }
    } else if (reponse == C("upda")) {
      if (auto* env = static_cast<EnvironnementTrv*>(liste->GetElement(id))) {
        char nom[EnvironnementTrv::kTailleNom] = {};
        env->GetName(nom);
        InitVueDepuisDessin(*env, dessin, nom);
      }
      liste->Unlock();
      pop->invalidateAll();
      liste->Modified(1);
      pop->SetItemCourant(courant, true);
    }
    return;
  }
  if (auto* env = static_cast<EnvironnementTrv*>(liste->GetElement(id)))
    AppliquerVue(*env, dessin, g.fUplp, g.fUplt, g.fZoom);
  liste->Unlock();
  for (uint32_t radio : {C("clpn"), C("clpc"), C("clps")})
    doc->UpdatePalKiV(TKivDoc::kPalettePlan, radio);
  if (platform::View* vue = doc->GetKiVView()) vue->invalidateAll();
  doc->UpdateScrolls();
  pop->SetItemCourant(courant, true);
}
