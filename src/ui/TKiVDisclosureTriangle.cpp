// Folding and unfolding a group of views under a disclosure triangle.
#include "ui/TKiVDisclosureTriangle.h"

#include "platform/framework/Window.h"
#include "ui/UBItem.h"

platform::View* TKiVDisclosureTriangle::GetModifiedView() const {
  platform::View* parent = superView();
  if (parent == nullptr) return nullptr;
  const uint32_t cible = identifier() + 1;
  for (const auto& vue : parent->subViews())
    if (vue->identifier() == cible) return vue.get();
  return nullptr;
}

void TKiVDisclosureTriangle::doPostCreate(platform::Document* document) {
  TDisclosureTriangle::doPostCreate(document);
  if (platform::View* vue = GetModifiedView()) {
    fHauteur = vue->frame().height();
    fLargeur = vue->frame().width();
  }
  if (value() == 0) ChangeSize(false);
}

void TKiVDisclosureTriangle::doEvent(int32_t eventNumber, platform::EventHandler* source) {
  if (source == this && eventNumber == platform::kDisclosureHit) ChangeSize(value() != 0);
  TDisclosureTriangle::doEvent(eventNumber, source);
}

// Outline:
//   1. the folded view T; nothing without it;
//   2. its target height (full or 0) and the shift d (+h or -h);
//   3. the window's height grows by d;
//   4. the controls of T's inner view are hidden and moved 1000 pixels away (folding) or brought
//      back and shown (unfolding), and the inner view disabled or enabled;
//   5. T takes its target size;
//   6. every view of T's superview whose top lies below T's top moves by d;
//   7. the window takes the height of step 3 again and is redrawn whole.
void TKiVDisclosureTriangle::ChangeSize(bool ouvrir) {
  platform::View* t = GetModifiedView();
  if (t == nullptr) return;
  // The triangle points the way its group is: folded from the code, it points right too.
  if ((value() != 0) != ouvrir) setValue(ouvrir ? 1 : 0);
  const int32_t h = fHauteur;
  const int32_t cible = ouvrir ? h : 0;
  // Folding what is folded, or unfolding what is open, changes nothing.
  if (t->frame().height() == cible) return;
  const int32_t d = ouvrir ? h : -h;

  platform::Window* fenetre = window();
  int32_t hauteurFenetre = 0;
  if (fenetre != nullptr) {
    hauteurFenetre = fenetre->frame().height() + d;
    fenetre->resize(fenetre->frame().width(), hauteurFenetre);
  }
  if (!t->subViews().empty()) {
    platform::View* c = t->subViews().front().get();
    if (!c->subViews().empty()) {
      platform::View* v = c->subViews().front().get();
      for (const auto& x : v->subViews()) {
        const platform::Rect f = x->frame();
        if (ouvrir) {
          x->show(true);
          x->moveTo(platform::Point{f.left - 1000, f.top});
        } else {
          x->show(false);
          x->moveTo(platform::Point{f.left + 1000, f.top});
        }
      }
      v->setEnabled(ouvrir);
      v->show(ouvrir);
    }
  }
  const int32_t haut = t->frame().top;
  t->resize(fLargeur, cible);
  for (const auto& vue : t->superView()->subViews()) {
    if (vue.get() == t || vue->frame().top <= haut) continue;
    const platform::Rect f = vue->frame();
    vue->moveTo(platform::Point{f.left, f.top + d});
  }
  if (fenetre != nullptr) {
    fenetre->resize(fenetre->frame().width(), hauteurFenetre);
    fenetre->invalidateAll();
  }
}

std::unique_ptr<TKiVDisclosureTriangle> TKiVDisclosureTriangle::Clone() const {
  auto copie = std::make_unique<TKiVDisclosureTriangle>();
  CopierVue(*this, *copie);
  copie->fHauteur = fHauteur;
  copie->fLargeur = fLargeur;
  return copie;
}
