// A modal dialog run from a script, for the dialog and palette tests: the window of a template is
// made, the test binds its items, queues steps ("set item X to V", "type a key", "press 'okok'")
// and poses it; the steps run in the modal state through the framework's own events, and the
// dialog ends when a dismissing button is pressed, when Return reaches the window (the default
// item) or Escape does (the cancel item). Buttons dismiss unless their template says "dismiss": 0.
// Pop-up menus are answered from the same script. As in the program, the data bound to the items
// must outlive the dialog: closing it makes the field that has the focus store its value.
// Made with the application alone, the script answers the dialogs that the code under test poses
// itself (ModalWindow): the test queues the steps, calls the code, and each posed window runs the
// steps left until one of them dismisses it; the templates posed and the items that ended them are
// recorded.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/framework/Application.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/ModalWindow.h"
#include "platform/framework/Window.h"
#include "ui/Controles.h"

namespace kivtest {

// The four-character code of an identifier written as text.
inline uint32_t Code(const char* id) {
  uint32_t code = 0;
  for (int i = 0; i < 4; ++i) code = code << 8 | static_cast<uint8_t>(id[i]);
  return code;
}

class DialogueScripte : public platform::EventHandler,
                        public ui::ChoixMenu,
                        public platform::ModalRunner {
 public:
  // The runner of the dialogs the code under test poses, for the life of the script.
  explicit DialogueScripte(platform::Application& app) : app_(app), modele_(0) {
    coureur_ = std::make_unique<platform::ScopedModalRunner>(this);
    choixPrecedent_ = ui::ChoixMenuInstalle();
    ui::InstallerChoixMenu(this);
  }
  DialogueScripte(platform::Application& app, int16_t modele, platform::Document* doc = nullptr)
      : app_(app), modele_(modele) {
    std::string erreur;
    fenetre_ = app.makeWindow(modele, doc, &erreur);
    EXPECT_NE(fenetre_, nullptr) << erreur;
    if (fenetre_ == nullptr) return;
    setNextHandler(doc != nullptr ? static_cast<platform::EventHandler*>(doc) : &app);
    fenetre_->setNextHandler(this);
    fenetre_->open();
    fenetre_->showWindow(true);
    choixPrecedent_ = ui::ChoixMenuInstalle();
    ui::InstallerChoixMenu(this);
  }
  ~DialogueScripte() override {
    ui::InstallerChoixMenu(choixPrecedent_);
    if (fenetre_ != nullptr) {
      fenetre_->setNextHandler(nullptr);
      app_.setTarget(nullptr);
      fenetre_->close();
      app_.processCommands();
    }
  }
  DialogueScripte(const DialogueScripte&) = delete;
  DialogueScripte& operator=(const DialogueScripte&) = delete;

  platform::Window* Fenetre() const { return fenetre_; }
  template <class T>
  T* Item(const char* id) const {
    return fenetre_ != nullptr ? dynamic_cast<T*>(fenetre_->findSubView(Code(id))) : nullptr;
  }

  // ---- Steps, run by Poser in order --------------------------------------------------------
  // The field becomes the target, its text becomes `texte`, and the target moves to the window
  // (the field stores as it resigns).
  DialogueScripte& Mettre(const char* id, std::string texte) {
    return Etape([this, id, texte] {
      auto* champ = Item<platform::Control>(id);
      ASSERT_NE(champ, nullptr) << id;
      champ->becomeTarget();
      champ->setText(texte);
      fenetre_->becomeTarget();
    });
  }
  // The field becomes the target and stays it.
  DialogueScripte& Cibler(const char* id) {
    return Etape([this, id] {
      auto* vue = Item<platform::View>(id);
      ASSERT_NE(vue, nullptr) << id;
      vue->becomeTarget();
    });
  }
  // A key typed to the current target.
  DialogueScripte& Touche(uint8_t c) {
    return Etape([this, c] { app_.keyDown(platform::KeyEvent::ofChar(c)); });
  }
  // A press and release in the middle of the item (a button, a check box, a radio button, a
  // triangle), or at `ou` in its coordinates.
  DialogueScripte& Presser(const char* id) { return PresserA(id, std::nullopt); }
  DialogueScripte& PresserA(const char* id, std::optional<platform::Point> ou) {
    return Etape([this, id, ou] {
      auto* vue = Item<platform::View>(id);
      ASSERT_NE(vue, nullptr) << id;
      const platform::Point p =
          ou ? *ou : platform::Point{vue->frame().width() / 2, vue->frame().height() / 2};
      const platform::Point w = vue->localToWindow(p);
      app_.mouseDown(*fenetre_, w, platform::kNoModifier);
      app_.mouseUp(*fenetre_, w, platform::kNoModifier);
    });
  }
  // The pop-up menu is clicked and position `position` chosen (0: nothing chosen).
  DialogueScripte& Choisir(const char* id, int32_t position) {
    reponses_.push_back(position);
    return Presser(id);
  }
  // Any step of the test's own.
  DialogueScripte& Etape(std::function<void()> etape) {
    etapes_.push_back(std::move(etape));
    return *this;
  }

  // Runs the steps in the modal state until the dialog is dismissed; the dismissing item, or
  // kNoItem when the script ran out first.
  platform::ItemId Poser() {
    platform::ScopedModalState modal;
    congedie_ = platform::kNoItem;
    while (!etapes_.empty() && congedie_ == platform::kNoItem) {
      std::function<void()> etape = std::move(etapes_.front());
      etapes_.pop_front();
      etape();
    }
    etapes_.clear();
    return congedie_;
  }

  // ---- Dialogs posed by the code under test ---------------------------------------------------
  // The templates of the windows posed, in order, and the items that dismissed them.
  const std::vector<int16_t>& Posees() const { return posees_; }
  const std::vector<platform::ItemId>& Congedies() const { return congedies_; }
  // Where the last posed window opened (global coordinates).
  platform::Point OuvertA() const { return ouvertA_; }
  // Steps left unused.
  size_t EtapesRestantes() const { return etapes_.size(); }

  void runModal(platform::ModalWindow& dialogue) override {
    platform::Window* precedente = fenetre_;
    const int16_t modelePrecedent = modele_;
    fenetre_ = &dialogue.window();
    modele_ = dialogue.templateNumber();
    posees_.push_back(modele_);
    ouvertA_ = fenetre_->frame().topLeft();
    while (!etapes_.empty() && !dialogue.dismissed()) {
      std::function<void()> etape = std::move(etapes_.front());
      etapes_.pop_front();
      etape();
    }
    if (!dialogue.dismissed()) {
      ADD_FAILURE() << "the script ran out before dialog " << modele_ << " was dismissed";
      dialogue.dismiss(dialogue.cancelItem());
    }
    congedies_.push_back(dialogue.dismisser());
    fenetre_ = precedente;
    modele_ = modelePrecedent;
  }

  // The menus the script was asked to answer, with their items as they were shown.
  const std::vector<std::vector<ui::ItemMenu>>& MenusOuverts() const { return menus_; }

  // ---- Framework side ----------------------------------------------------------------------
  void doEvent(int32_t evenement, platform::EventHandler* source) override {
    auto* bouton = dynamic_cast<platform::Control*>(source);
    if (evenement == platform::kButtonHit && bouton != nullptr &&
        bouton->controlKind() == platform::kButtonSignature && bouton->identifier() != 0 &&
        bouton->intSetting("dismiss", 1) != 0) {
      congedie_ = bouton->identifier();
      return;
    }
    EventHandler::doEvent(evenement, source);
  }
  bool doKeyEvent(const platform::KeyEvent& event) override {
    const platform::ViewTemplate* modele =
        platform::inModalState() ? app_.bundle().findView(modele_) : nullptr;
    if (modele != nullptr &&
        (event.charCode == platform::kReturnChar || event.charCode == platform::kEnterChar)) {
      const platform::ItemId defaut = platform::defaultItem(*modele);
      if (defaut != platform::kNoItem) {
        congedie_ = defaut;
        return true;
      }
    }
    if (modele != nullptr && event.charCode == platform::kEscapeChar) {
      congedie_ = platform::cancelItem(*modele);
      return true;
    }
    return EventHandler::doKeyEvent(event);
  }
  int32_t Choisir(ui::TPopup& menu, platform::Modifiers) override {
    menus_.push_back(menu.Items());
    if (reponses_.empty()) return 0;
    const int32_t reponse = reponses_.front();
    reponses_.pop_front();
    return reponse;
  }

 private:
  platform::Application& app_;
  int16_t modele_;
  platform::Window* fenetre_ = nullptr;
  std::deque<std::function<void()>> etapes_;
  std::deque<int32_t> reponses_;
  std::vector<std::vector<ui::ItemMenu>> menus_;
  platform::ItemId congedie_ = platform::kNoItem;
  ui::ChoixMenu* choixPrecedent_ = nullptr;
  std::unique_ptr<platform::ScopedModalRunner> coureur_;
  std::vector<int16_t> posees_;
  std::vector<platform::ItemId> congedies_;
  platform::Point ouvertA_;
};

}  // namespace kivtest
