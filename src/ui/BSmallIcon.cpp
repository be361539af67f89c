// The small-icon arrow buttons: an icon and the camera command it stands for, drawn as a plain
// bevelled button, repeating its command at every step of a press.
#include "ui/BSmallIcon.h"

#include "app/Fonction.h"
#include "app/TKivDoc.h"
#include "platform/gfx/Surface.h"
#include "ui/ImagesBoutons.h"

namespace {

bool gEnregistre = false;

constexpr struct {
  int32_t icone;
  int32_t commande;
} kCommandes[] = {{2000, 32213}, {2001, 32212}, {2002, 32214}, {2003, 32211}, {2004, 32216},
                  {2005, 32215}, {2006, 32233}, {2007, 32232}, {2008, 32234}, {2009, 32231}};

}  // namespace

int32_t CommandeIcone(int32_t icone) {
  for (const auto& c : kCommandes)
    if (c.icone == icone) return c.commande;
  return icone;
}

void BSmallIcon::readTemplate(const platform::ViewNode& node) {
  platform::Control::readTemplate(node);
  fIcone = node.intSetting("icon", 0);
}

void BSmallIcon::SetIcon(int32_t icone, bool redraw) {
  fIcone = icone;
  if (redraw) invalidateAll();
}

int16_t BSmallIcon::SetUpIcon(bool controle) {
  if (controle && fIcone >= 2000 && fIcone <= 2003) {
    SetIcon(fIcone + 6, true);
    return 1;
  }
  if (!controle && fIcone >= 2006 && fIcone <= 2009) {
    SetIcon(fIcone - 6, true);
    return 1;
  }
  return 0;
}

void BSmallIcon::SetHilite(bool on) {
  if (fHilite == on) return;
  fHilite = on;
  invalidateAll();
}

std::string BSmallIcon::helpText() const {
  const char* texte = Fonction::GetTexte(static_cast<uint32_t>(GetCommande()), 0);
  return texte != nullptr ? texte : "";
}

void BSmallIcon::draw(platform::gfx::Surface* s, const platform::Rect&) {
  if (s == nullptr) return;
  const platform::Rect r = extent();
  s->setFillColour(0.93, 0.93, 0.93, 1);
  s->fillRect(0, 0, r.width(), r.height());
  DessinerImage(s, r, fIcone, isEnabled());
  DessinerBord(s, r, fHilite);
}

bool BSmallIcon::doMouseCommand(platform::Point where, const platform::MouseEvent& event,
                                platform::Point) {
  if (!isEnabled()) return false;
  trackMouse(std::make_unique<TSIconTracker>(this, where), event);
  return true;
}

TSIconTracker::TSIconTracker(BSmallIcon* icone, platform::Point debut)
    : platform::Tracker(400, icone, false, false, icone, debut), fIcone(icone) {}

// The command goes to the icon's document at the press and at every step while the pointer is
// on the icon, so the observer moves for as long as it is held.
platform::Tracker* TSIconTracker::trackMouse(platform::TrackPhase phase, platform::Point,
                                             platform::Point, platform::Point next, bool) {
  const bool dedans = fIcone->extent().contains(next);
  fIcone->SetHilite(dedans && phase != platform::TrackPhase::End);
  if (phase == platform::TrackPhase::End) return nullptr;
  const int32_t commande = fIcone->GetCommande();
  auto* doc = dynamic_cast<TKivDoc*>(fIcone->document());
  if (dedans && commande != 0 && doc != nullptr && fIcone->window() != nullptr)
    doc->doMenuCommand(commande);
  return this;
}

void InitUIconKiV() {
  if (gEnregistre) return;
  platform::ViewRegistry::shared().add<BSmallIcon>("BSmallIcon", kSignatureSmallIcon);
  gEnregistre = true;
}
