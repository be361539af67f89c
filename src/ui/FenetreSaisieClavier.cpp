// The window is made from its template; its eight numeric fields are replaced by value fields that
// report every change of their text, bound to the edited record. The radio buttons, the 'abso' box
// and 'rvrt' are answered by the dialog itself, between the window and its document.
#include "ui/FenetreSaisieClavier.h"

#include <memory>
#include <string>

#include "app/TKivDoc.h"
#include "foundation/FourCC.h"
#include "interaction/KbdPnt3.h"
#include "interaction/SaisieClavier.h"
#include "platform/framework/Application.h"
#include "platform/framework/ModalWindow.h"
#include "platform/framework/Window.h"
#include "ui/BEditVal.h"

namespace {

constexpr uint32_t kBase = FourCC("base");
constexpr uint32_t kAbsolu = kSaisieAbsolu;
constexpr uint32_t kRevenir = kSaisieRevenir;
constexpr uint32_t kIgnorer = FourCC("ignr");
constexpr const uint32_t (&kRadios)[4] = kSaisieRadios;

using Champ = ChampSaisieForme;
constexpr const ChampSaisieForme (&kChamps)[8] = kSaisieChamps;
// The field of each form that takes the key focus when the form is chosen.
constexpr uint32_t kCibles[4] = {FourCC("xxxx"), FourCC("xxx2"), FourCC("rayo"), FourCC("rrrr")};

EValue* Valeur(KbdPnt3& k, uint32_t item) { return &ValeurSaisie(k, item); }

int32_t FormeDe(uint32_t item) {
  for (const Champ& c : kChamps)
    if (c.item == item) return c.forme;
  return 0;
}

// A value field that stores and reports each change of its text, not only when it lets the focus
// go. A number beyond what the field reads is not stored, and the field keeps the focus with its
// message when the window would end with the point taken ('okok'); leaving the click
// ('ignr'), Escape and the close box take no value from it.
class ChampSaisie : public BEditVal {
 public:
  bool doKeyEvent(const platform::KeyEvent& event) override {
    const std::string avant = text();
    const bool pris = BEditVal::doKeyEvent(event);
    if (text() != avant && GetEValue() != nullptr && !TexteSaisieHorsLimites(text())) {
      StoreValue();
      if (ProcItem proc = GetProc()) proc(this);
    }
    return pris;
  }
  bool willingToResignTarget() override {
    platform::ModalWindow* dialogue = platform::modalDialogOf(window());
    if (dialogue != nullptr && dialogue->ending() == kIgnorer) return true;
    if ((dialogue == nullptr || !dialogue->cancelling()) && TexteSaisieHorsLimites(text())) {
      RefuserChampSaisie(identifier());
      return false;
    }
    return BEditVal::willingToResignTarget();
  }
};

BEditVal* ChampDe(platform::View& fenetre, uint32_t item) {
  return dynamic_cast<BEditVal*>(fenetre.findSubView(item));
}

// Shows the record again in the fields of every form but `garder` (0: in all of them).
void Rafraichir(platform::View& fenetre, int32_t garder) {
  for (const Champ& c : kChamps)
    if (c.forme != garder)
      if (BEditVal* champ = ChampDe(fenetre, c.item)) champ->RestoreValue();
}

// A field changed: its form is converted into all the others, which show the result.
void ActionConvertir(void* item) {
  auto* champ = static_cast<BEditVal*>(item);
  const int32_t forme = FormeDe(champ->identifier());
  KbdPnt3& k = GetKbdPntEdite();
  switch (forme) {
    case 1: k.RectToOther(); break;
    case 2: k.TrvRectToOther(); break;
    case 3: k.TrvPolToOther(); break;
    default: k.SphToOther(); break;
  }
  if (platform::View* fenetre = champ->window()) Rafraichir(*fenetre, forme);
}

// The chosen form: its fields enabled, all others disabled, its target field given the focus.
void ChoisirForme(platform::Window& fenetre, int32_t forme) {
  SetEditClickType(forme);
  for (int32_t i = 0; i < 4; ++i)
    if (auto* radio = dynamic_cast<platform::Control*>(fenetre.findSubView(kRadios[i])))
      radio->setValue(i + 1 == forme ? 1 : 0);
  platform::View* base = fenetre.findSubView(kBase);
  for (const Champ& c : kChamps) {
    BEditVal* champ = ChampDe(base != nullptr ? *base : fenetre, c.item);
    if (champ == nullptr) continue;
    champ->SetEnable(c.forme == forme);
    champ->invalidateAll();
  }
  if (BEditVal* cible = ChampDe(fenetre, kCibles[forme - 1])) {
    // Before the window shows, the field is the one it gives the focus to as it becomes active.
    fenetre.setTargetView(cible);
    if (fenetre.isShown()) cible->becomeTarget();
  }
}

// The line under the fields says what they are measured from: the last point, or the drawing's
// origin once 'abso' is ticked.
void MontrerMode(platform::Window& fenetre) {
  const bool absolu = GetKbdPntEdite().GetMode() == KbdPnt3::kAbsolu;
  if (platform::View* relatif = fenetre.findSubView(FourCC("mrel"))) relatif->show(!absolu);
  if (platform::View* origine = fenetre.findSubView(FourCC("mabs"))) origine->show(absolu);
}

class DialogueSaisie : public platform::ModalWindow {
 public:
  explicit DialogueSaisie(platform::Window& fenetre) : ModalWindow(fenetre) {}

  void doEvent(int32_t evenement, platform::EventHandler* source) override {
    auto* controle = dynamic_cast<platform::Control*>(source);
    const uint32_t id = controle != nullptr ? controle->identifier() : 0;
    if (evenement == platform::kRadioHit) {
      for (int32_t i = 0; i < 4; ++i)
        if (id == kRadios[i]) {
          ChoisirForme(window(), i + 1);
          return;
        }
    }
    if (evenement == platform::kCheckBoxHit && id == kAbsolu) {
      KbdPnt3& k = GetKbdPntEdite();
      const uint8_t mode = controle->value() != 0 ? KbdPnt3::kAbsolu : KbdPnt3::kRelatif;
      if (mode != k.GetMode()) k.SetMode(mode);
      MontrerMode(window());
      Rafraichir(window(), 0);
      return;
    }
    if (evenement == platform::kButtonHit && id == kRevenir) {
      GetKbdPntEdite() = GetKbdPntReference();
      if (auto* boite = dynamic_cast<platform::Control*>(window().findSubView(kAbsolu)))
        boite->setValue(GetKbdPntEdite().GetMode() == KbdPnt3::kAbsolu ? 1 : 0);
      MontrerMode(window());
      Rafraichir(window(), 0);
      return;
    }
    ModalWindow::doEvent(evenement, source);
  }
};

// The template's numeric field `item` replaced by a value field of the same frame and settings.
BEditVal* Remplacer(platform::Window& fenetre, uint32_t item) {
  platform::View* ancien = fenetre.findSubView(item);
  if (ancien == nullptr || ancien->superView() == nullptr) return nullptr;
  platform::View* parent = ancien->superView();
  auto champ = std::make_unique<ChampSaisie>();
  CopierVue(*ancien, *champ);
  parent->removeSubView(ancien);
  return static_cast<BEditVal*>(parent->addSubView(std::move(champ)));
}

}  // namespace

uint32_t PoserFenetreSaisieClavier(TKivDoc& doc) {
  platform::Application* app = platform::Application::current();
  if (app == nullptr) return 0;
  std::string erreur;
  platform::Window* fenetre = app->makeWindow(kFenetreSaisieClavier, &doc, &erreur);
  if (fenetre == nullptr) {
    app->reportFailure(erreur);
    return 0;
  }
  DialogueSaisie dialogue(*fenetre);
  KbdPnt3& k = GetKbdPntEdite();
  for (const Champ& c : kChamps)
    if (BEditVal* champ = Remplacer(*fenetre, c.item)) {
      champ->Init(Valeur(k, c.item), ActionConvertir);
      // Escape goes on to the window, which it ends as its close box does.
      champ->SetMasqueControle(champ->GetMasqueControle() | 1u << platform::kEscapeChar);
    }
  if (auto* boite = dynamic_cast<platform::Control*>(fenetre->findSubView(kAbsolu)))
    boite->setValue(k.GetMode() == KbdPnt3::kAbsolu ? 1 : 0, false);
  MontrerMode(*fenetre);
  ChoisirForme(*fenetre, GetEditClickType());
  return dialogue.pose();
}

void InstallerFenetreSaisieClavier() { InstallerFenetreSaisie(PoserFenetreSaisieClavier); }
void RetirerFenetreSaisieClavier() { InstallerFenetreSaisie(nullptr); }
