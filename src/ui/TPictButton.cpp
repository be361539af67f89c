// The picture buttons: pictures, highlight and bevel, the clicks (callback, double click, press),
// the tracker of a press with its family pop-up and tear-off, the direction pads and the picture
// radio buttons.
#include "ui/TPictButton.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "app/CommandesKiV.h"
#include "app/Fonction.h"
#include "app/TKivDoc.h"
#include "foundation/Messages.h"
#include "params/PreferenceApp.h"
#include "platform/framework/Application.h"
#include "platform/framework/Services.h"
#include "platform/framework/Window.h"
#include "platform/gfx/Surface.h"
#include "ui/ImagesBoutons.h"
#include "ui/PalKiV.h"

namespace {

struct Paire {
  int32_t primaire, alternatif;
};

// Primary picture → alternate picture (option key).
constexpr Paire kAlternatifs[] = {
    {1100, 1120},   {1122, 1102},   {1119, 1118},   {1107, 1106},   {27002, 32191},
    {27003, 32192}, {32016, 32019}, {32010, 32011}, {32012, 32017}, {32239, 32251},
    {32223, 32238}, {1012, 1004},   {27011, 27014}, {1300, 1303},   {1312, 1313},
    {1308, 1311},   {1202, 1203},   {1205, 1206},   {1200, 1208},   {1213, 1214},
    {1210, 1215},   {32221, 32240}, {32222, 32241}, {32199, 32189}, {27000, 27012},
    {27013, 32217}, {1497, 1498},   {31029, 31037}, {31036, 31038}, {1509, 1510},
    {1603, 1601},   {1604, 1602},   {1600, 1605},   {1613, 1614},   {1615, 1616},
    {1701, 1709},   {3000, 3010},   {3001, 3011},   {3002, 3012},   {3003, 3013},
    {3004, 3014},   {23009, 332},   {23000, 23001}, {23002, 23003}, {11000, 11021},
    {11010, 11022}, {11001, 11007}, {11012, 11008}, {11005, 11019}, {11017, 11020},
    {1002, 1018},   {31054, 31055}, {1904, 1907},   {1905, 1909},   {32334, 32332},
    {32335, 32333}, {2107, 2108},   {32193, 1519},
};

constexpr uint32_t kFenetreDocument = platform::fourCharCode("bwin");
constexpr int32_t kMarge = 10;      // the pop-up keeps the pointer this close
constexpr int32_t kPalettePlan = 1015;
bool gEnregistres = false;

bool InvertirBoutons() { return gPref == nullptr || gPref->fInverseBoutons != 0; }

void Poster(std::unique_ptr<platform::Command> c) {
  if (platform::Application* app = platform::Application::current()) app->postCommand(std::move(c));
}

void PosterCommande(int32_t commande, TKivDoc* doc) {
  Poster(std::make_unique<TCommandKiV>(static_cast<platform::CommandNumber>(commande), doc));
}

// Closes a palette after the current event (its button may be the one still tracking).
class TCmdFermerPalette : public platform::Command {
 public:
  TCmdFermerPalette(TKivDoc* doc, platform::Window* w)
      : platform::Command(31, doc, false, false), fDoc(doc), fFenetre(w) {}
  void doIt() override {
    if (fDoc == nullptr) return;
    for (platform::Window* w : fDoc->windows())
      if (w == fFenetre) {
        w->close();
        return;
      }
  }

 private:
  TKivDoc* fDoc;
  platform::Window* fFenetre;
};

platform::Rect FrameGlobal(platform::View& v) {
  const platform::Point p = v.localToGlobal(platform::Point{0, 0});
  return platform::Rect{p.x, p.y, p.x + v.frame().width(), p.y + v.frame().height()};
}

bool Contient(const platform::Rect& r, platform::Point p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

platform::Rect Agrandi(const platform::Rect& r, int32_t d) {
  return platform::Rect{r.left - d, r.top - d, r.right + d, r.bottom + d};
}

platform::Rect Decale(const platform::Rect& r, int32_t dx, int32_t dy) {
  return platform::Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// The window's whole extent on the screen for the frame `cadre`: its title bar and borders with it.
platform::Rect Etendue(const platform::Window& w, const platform::Rect& cadre) {
  platform::Application* app = platform::Application::current();
  platform::WindowSystem* ws = app != nullptr ? app->windowSystem() : nullptr;
  const platform::Rect bords = ws != nullptr ? ws->frameOutset(w) : platform::Rect{};
  return platform::Rect{cadre.left - bords.left, cadre.top - bords.top, cadre.right + bords.right,
                        cadre.bottom + bords.bottom};
}

// The free area of the screen that holds `p`.
platform::Rect EcranDe(platform::Point p) {
  platform::Application* app = platform::Application::current();
  platform::WindowSystem* ws = app != nullptr ? app->windowSystem() : nullptr;
  return ws != nullptr ? ws->screenBoundsAt(p) : platform::Rect{0, 0, 1280, 1024};
}

// The frame `cadre` of the window moved as little as it takes for the window to lie on `ecran`;
// a window larger than the screen keeps its top-left corner, and so its title bar, on it.
platform::Rect SurEcran(const platform::Window& w, const platform::Rect& cadre,
                        const platform::Rect& ecran) {
  const platform::Rect e = Etendue(w, cadre);
  const int32_t dx = std::max(ecran.left - e.left, std::min(0, ecran.right - e.right));
  const int32_t dy = std::max(ecran.top - e.top, std::min(0, ecran.bottom - e.bottom));
  return Decale(cadre, dx, dy);
}

void ParcourirBoutons(platform::View& v, const std::function<void(TPictButton&)>& f) {
  for (const auto& s : v.subViews()) {
    if (auto* b = dynamic_cast<TPictButton*>(s.get())) f(*b);
    ParcourirBoutons(*s, f);
  }
}

}  // namespace

int32_t ImageAlternative(int32_t primaire) {
  for (const Paire& p : kAlternatifs)
    if (p.primaire == primaire) return p.alternatif;
  return primaire;
}

// ---- TPictButton -------------------------------------------------------------------------------

void TPictButton::readTemplate(const platform::ViewNode& node) {
  platform::Control::readTemplate(node);
  fPicture = node.intSetting("picture", 0);
  fPopView = static_cast<int16_t>(node.intSetting("popup", 0));
}

void TPictButton::doPostCreate(platform::Document* document) {
  platform::Control::doPostCreate(document);
  fPrimaire = fPicture;
  fAlternatif = ImageAlternative(fPicture);
}

void TPictButton::Init(int16_t kind, ProcItem proc) {
  fKind = kind;
  fProc = proc;
}

int16_t TPictButton::SetUpPict(bool alternatif) {
  if (fPrimaire == fAlternatif) return 0;
  if (alternatif && fPicture == fPrimaire) {
    SetPictureRsrcID(fAlternatif, true);
    return 1;
  }
  if (!alternatif && fPicture == fAlternatif) {
    SetPictureRsrcID(fPrimaire, true);
    return 1;
  }
  return 0;
}

void TPictButton::SetPictureRsrcID(int32_t picture, bool redraw) {
  fPicture = picture;
  if (redraw) invalidateAll();
}

void TPictButton::SetEnfonce(bool pressed) {
  fEnfonce = pressed;
  invalidateAll();
}

void TPictButton::SetHilite(bool on) {
  if (fHilite == on) return;
  fHilite = on;
  invalidateAll();
}

std::string TPictButton::helpText() const {
  const char* texte = Fonction::GetTexte(static_cast<uint32_t>(fPicture), 0);
  return texte != nullptr ? texte : "";
}

void TPictButton::draw(platform::gfx::Surface* s, const platform::Rect&) {
  if (s == nullptr) return;
  const platform::Rect r = extent();
  s->setFillColour(0.93, 0.93, 0.93, 1);
  s->fillRect(0, 0, r.width(), r.height());
  DessinerImage(s, r, fPicture, isEnabled());
  if (fKind != 1) return;
  if (fEnfonce && InvertirBoutons()) {
    // The active tool: a dark face under a light picture.
    s->setFillColour(0.2, 0.35, 0.6, 0.45);
    s->fillRect(0, 0, r.width(), r.height());
  }
  DessinerBord(s, r, fHilite || fEnfonce);
}

bool TPictButton::doMouseCommand(platform::Point where, const platform::MouseEvent& event,
                                 platform::Point) {
  platform::Window* fenetre = window();
  auto* doc = dynamic_cast<TKivDoc*>(document());
  if (fProc != nullptr) {
    SetHilite(true);
    fProc(this);
    SetHilite(false);
    return true;
  }
  // New palettes open one button height below this palette, one pixel in from its left.
  if (fenetre != nullptr) {
    const platform::Rect f = fenetre->frame();
    SetPositionPalettes(platform::Point{f.left + 1, f.bottom + frame().height()});
  }
  if (event.clickCount == 2) {
    if (fenetre == nullptr || doc == nullptr) return true;
    if (fenetre->signature() == kFenetreDocument ||
        fenetre->standardSignature() == kFenetreDocument) {
      const int32_t suite = fPicture == 31025 || fPicture == 31026 ? 32102
                            : fPicture == 31027                    ? 32101
                            : fPicture == 31039                    ? 31040
                                                                   : 0;
      if (suite != 0) {
        PosterCommande(fPicture, doc);
        PosterCommande(suite, doc);
      }
      return true;
    }
    const uint32_t id = fenetre->identifier();
    if (id == platform::fourCharCode("PRF1") || id == platform::fourCharCode("PRF2") ||
        id == platform::fourCharCode("PRFA"))
      return true;
    const bool famille = id == 1001 || id == 1017 ||
                         (id == kPalettePlan && gPref != nullptr && gPref->fDoubleClicPalette != 0);
    if (famille)
      Poster(std::make_unique<TCmdOpenPalette>(32236, doc, static_cast<uint32_t>(fPopView),
                                               PositionPalettes(), kTaillePleine));
    else
      Poster(std::make_unique<TCmdOpenPalette>(32237, doc, id, PositionPalettes(),
                                               kTailleEchange));
    return true;
  }
  SetUpPict((event.modifiers & platform::kOptionKey) != 0 || platform::keyboardState().optionDown());
  trackMouse(std::make_unique<TPictButtonTracker>(this, where), event);
  return true;
}

// ---- Direction pads ----------------------------------------------------------------------------

void TPictDiamond::TrackMouse(platform::TrackPhase phase, platform::Point where) {
  int32_t choix = fPicture;
  if (phase == platform::TrackPhase::Begin) {
    const int32_t dv = where.y - frame().height() / 2, dh = where.x - frame().width() / 2;
    if (dh > std::abs(dv))
      choix = 3002;
    else if (-dh > std::abs(dv))
      choix = 3004;
    else if (dv > std::abs(dh))
      choix = 3003;
    else if (-dv > std::abs(dh))
      choix = 3001;
    else
      return;
  } else if (phase == platform::TrackPhase::End) {
    choix = 3000;
  } else {
    return;
  }
  fPrimaire = choix;
  fAlternatif = choix + 10;
  SetPictureRsrcID(platform::keyboardState().optionDown() ? fAlternatif : fPrimaire, true);
}

void TPictArrow::TrackMouse(platform::TrackPhase phase, platform::Point where) {
  int32_t choix;
  if (phase == platform::TrackPhase::Begin)
    choix = where.y - frame().height() / 2 <= 0 ? 3022 : 3021;
  else if (phase == platform::TrackPhase::End)
    choix = 3020;
  else
    return;
  fPrimaire = fAlternatif = choix;
  SetPictureRsrcID(choix, true);
}

// ---- TPictRadio --------------------------------------------------------------------------------

void TPictRadio::Init(int32_t* valeur, int32_t vaut, ProcItem proc) {
  fValeur = valeur;
  fVaut = vaut;
  fProc = proc;
}

int16_t TPictRadio::StoreValue() {
  if (fValeur == nullptr) return 0;
  *fValeur = fVaut;
  return 1;
}

void TPictRadio::RestoreValue() {
  if (fValeur != nullptr && *fValeur == fVaut && fProc != nullptr) fProc(this);
}

bool TPictRadio::doMouseCommand(platform::Point, const platform::MouseEvent&, platform::Point) {
  StoreValue();
  if (fProc != nullptr) fProc(this);
  return true;
}

// ---- The tracker -------------------------------------------------------------------------------

TPictButtonTracker::TPictButtonTracker(TPictButton* bouton, platform::Point debut)
    : platform::Tracker(400, bouton, false, false, bouton, debut),
      fPopView(bouton->GetPopViewID()),
      fBouton(bouton),
      fCommande(bouton->GetPictID()) {}

TPictButtonTracker::~TPictButtonTracker() {
  if (fPopUp != nullptr) fPopUp->close();
  if (fDetachee != nullptr && !fDetache) fDetachee->close();
}

TKivDoc* TPictButtonTracker::Document() const {
  return dynamic_cast<TKivDoc*>(fBouton->document());
}

void TPictButtonTracker::Debut(platform::Point presse) {
  fEnfonceDebut = fBouton->IsEnfonce();
  if (fPopView == 0) return;
  TKivDoc* doc = Document();
  fPrecedente = PaletteDuDocument(doc, static_cast<uint32_t>(fPopView));
  const platform::Rect b = FrameGlobal(*fBouton);
  fPopUp = CreatePal(kGabaritPopUp, static_cast<uint32_t>(fPopView), doc, b.topLeft());
  fDetachee = CreatePal(kGabaritPalette, static_cast<uint32_t>(fPopView), doc, {0, 0});
  if (fPopUp == nullptr || fDetachee == nullptr) {
    // A family without its palette: said, and the press issues nothing.
    fEchec = true;
    if (doc != nullptr) Poster(std::make_unique<TCommandMessageKiV>(doc, 5));
    return;
  }
  // The pop-up is not a palette of the document: it has no id while it lives. It is kept above
  // the palette of the pressed button.
  fPopUp->setIdentifier(0);
  fPopUp->setOwner(fBouton->window());
  fPopUp->setFrame(PlacePopUp(b, presse), false);
}

platform::Rect TPictButtonTracker::PlacePopUp(const platform::Rect& bouton,
                                              platform::Point presse) const {
  // The pop-up opens with one of its buttons under the pressed one, so that the pointer starts on
  // a tool: its first button, unless the pop-up would then leave the screen that holds the
  // pressed button. Then it goes, whole on that screen, as near that first place as it can with
  // a tool still under the pointer: it reaches to the left of the pressed button at the screen's
  // right edge, above it at the bottom.
  const platform::Rect ecran =
      EcranDe(platform::Point{(bouton.left + bouton.right) / 2, (bouton.top + bouton.bottom) / 2});
  const platform::Rect f = fPopUp->frame();
  const platform::Rect aLOrigine{0, 0, f.width(), f.height()};
  std::vector<platform::Rect> outils;  // in the pop-up's window coordinates
  ParcourirBoutons(*fPopUp, [&](TPictButton& b) {
    const platform::Point dans = b.localToWindow(platform::Point{0, 0});
    outils.push_back(
        platform::Rect{dans.x, dans.y, dans.x + b.frame().width(), dans.y + b.frame().height()});
  });
  if (outils.empty()) return SurEcran(*fPopUp, Decale(aLOrigine, bouton.left, bouton.top), ecran);
  const auto place = [&](const platform::Rect& outil) {
    return SurEcran(*fPopUp, Decale(aLOrigine, bouton.left - outil.left, bouton.top - outil.top),
                    ecran);
  };
  const platform::Rect premier =
      Decale(aLOrigine, bouton.left - outils.front().left, bouton.top - outils.front().top);
  std::optional<platform::Rect> retenu;
  int32_t ecart = 0;
  for (const platform::Rect& outil : outils) {
    const platform::Rect cadre = place(outil);
    const platform::Point pointeur{presse.x - cadre.left, presse.y - cadre.top};
    if (std::none_of(outils.begin(), outils.end(),
                     [&](const platform::Rect& o) { return Contient(o, pointeur); }))
      continue;
    const int32_t d = std::abs(cadre.left - premier.left) + std::abs(cadre.top - premier.top);
    if (!retenu || d < ecart) {
      retenu = cadre;
      ecart = d;
    }
  }
  if (retenu) return *retenu;
  // Else beside the pointer, within the pop-up's margin so that the slide onto it starts there:
  // above or below it, or to its left or right.
  const platform::Rect pousse = SurEcran(*fPopUp, premier, ecran);
  constexpr int32_t kPres = kMarge / 2;
  const platform::Rect cotes[] = {
      Decale(pousse, 0, presse.y - kPres - pousse.bottom),
      Decale(pousse, 0, presse.y + kPres + 1 - pousse.top),
      Decale(pousse, presse.x - kPres - pousse.right, 0),
      Decale(pousse, presse.x + kPres + 1 - pousse.left, 0),
  };
  for (const platform::Rect& c : cotes) {
    const platform::Rect cadre = SurEcran(*fPopUp, c, ecran);
    if (Contient(cadre, presse) || !Contient(Agrandi(cadre, kMarge), presse)) continue;
    const int32_t d = std::abs(cadre.left - premier.left) + std::abs(cadre.top - premier.top);
    if (!retenu || d < ecart) {
      retenu = cadre;
      ecart = d;
    }
  }
  return retenu.value_or(pousse);
}

void TPictButtonTracker::Etape(platform::Point global) {
  if (fEchec) return;
  if (fDetache) {
    // Centred on the pointer, but whole on the pointer's screen, title bar included, where it fits.
    const platform::Rect f = fDetachee->frame();
    const platform::Rect centre{global.x - f.width() / 2, global.y - f.height() / 2,
                                global.x - f.width() / 2 + f.width(),
                                global.y - f.height() / 2 + f.height()};
    fPosition = SurEcran(*fDetachee, centre, EcranDe(global)).topLeft();
    if (Contient(Agrandi(fPopUp->frame(), kMarge), global)) {
      // Back by the pop-up: the tear-off is undone.
      fDetache = false;
      fDetachee->showWindow(false);
      return;
    }
    if (fSauts > 0) {
      --fSauts;
      return;
    }
    fDetachee->setFrame(platform::Rect{fPosition.x, fPosition.y, fPosition.x + f.width(),
                                       fPosition.y + f.height()},
                        false);
    if (!fDetachee->isOpen()) fDetachee->open();
    fDetachee->showWindow(true);
    fDetachee->select();
    return;
  }
  const bool dedans = Contient(FrameGlobal(*fBouton), global);
  fBouton->SetHilite(dedans);
  fBouton->SetEnfonce(dedans);
  if (fPopUp != nullptr) {
    if (!fOuvert) {
      fPopUp->open();
      fPopUp->showWindow(true);
      // A new window stands at the back of its layer: the pop-up comes in front of the palette
      // whose button opened it, and of the other floating windows.
      fPopUp->select();
      fOuvert = true;
    }
    TPictButton* sous = nullptr;
    ParcourirBoutons(*fPopUp, [&](TPictButton& b) {
      const bool ici = Contient(FrameGlobal(b), global);
      b.SetHilite(ici);
      if (ici) sous = &b;
    });
    fCommande = sous != nullptr ? sous->GetPictID() : 0;
    const platform::Rect p = fPopUp->frame();
    if (sous == nullptr && !Contient(Agrandi(p, kMarge), global)) {
      fDetache = true;
      fSauts = 2;
    } else if (sous == nullptr && Contient(p, global)) {
      fDetache = true;
      fSauts = 2;
    }
  } else {
    fCommande = dedans ? fBouton->GetPictID() : 0;
  }
}

void TPictButtonTracker::Fin() {
  TKivDoc* doc = Document();
  platform::Window* fenetre = fBouton->window();
  if (!fEchec && !fDetache && fCommande != 0 && fenetre != nullptr && doc != nullptr &&
      doc->GetKiVView() != nullptr) {
    const int32_t c = fCommande;
    const bool garde = c == 9999 || c == 9995 || c == 9994 || (c >= 32100 && c <= 32199);
    if (!garde) fBouton->SetPictureRsrcID(c, true);
    if (c != 9999) {
      PosterCommande(c, doc);
      doc->GetKiVView()->becomeTarget();
    }
    const bool fenetreDocument = fenetre->standardSignature() == kFenetreDocument ||
                                 fenetre->signature() == kFenetreDocument;
    if (!fenetreDocument && (platform::keyboardState().modifiers() & platform::kControlKey) != 0)
      Poster(std::make_unique<TCmdFermerPalette>(doc, fenetre));
    return;
  }
  fBouton->SetHilite(false);
  fBouton->SetEnfonce(fEnfonceDebut);
  if (doc != nullptr) doc->MAJPictButton();
  if (fDetache && fDetachee != nullptr) {
    // The torn-off palette replaces the document's palette of its id.
    if (fPrecedente != nullptr) fPrecedente->close();
    const platform::Rect f = fDetachee->frame();
    fDetachee->setFrame(platform::Rect{fPosition.x, fPosition.y, fPosition.x + f.width(),
                                       fPosition.y + f.height()},
                        false);
    if (!fDetachee->isOpen()) fDetachee->open();
    fDetachee->showWindow(true);
    fDetachee = nullptr;
  }
}

platform::Tracker* TPictButtonTracker::trackMouse(platform::TrackPhase phase, platform::Point,
                                                  platform::Point, platform::Point next, bool) {
  const platform::Point global = fBouton->localToGlobal(next);
  switch (phase) {
    case platform::TrackPhase::Begin:
      fBouton->TrackMouse(phase, next);
      fCommande = fBouton->GetPictID();
      Debut(global);
      fBouton->SetHilite(true);
      return this;
    case platform::TrackPhase::Continue: {
      fBouton->TrackMouse(phase, next);
      Etape(global);
      // The pads and arrows repeat their command while held.
      if (fCommande >= 3000 && fCommande <= 3022 && fPopView == 0)
        if (TKivDoc* doc = Document()) doc->doMenuCommand(fCommande);
      return this;
    }
    case platform::TrackPhase::End:
      fBouton->TrackMouse(phase, next);
      Fin();
      fBouton->SetHilite(false);
      return nullptr;
  }
  return nullptr;
}

void InitUPictButton() {
  if (gEnregistres) return;
  platform::ViewRegistry& r = platform::ViewRegistry::shared();
  r.add<TPictButton>("TPictButton", kSignaturePictButton);
  r.add<TPictButtonState>("TPictButtonState", kSignaturePictButtonState);
  r.add<TPictDiamond>("TPictDiamond", kSignaturePictDiamond);
  r.add<TPictArrow>("TPictArrow", kSignaturePictArrow);
  r.add<TPictRadio>("TPictRadio", kSignaturePictRadio);
  gEnregistres = true;
}
