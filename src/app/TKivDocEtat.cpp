// The state commands the document runs at once (numbers from 31000, and the immediate moves of the
// selection): each is an entry of the tool command table registered by EtatAtLaunch. Redraws go
// through TKivDoc::Tracer with the level each command asks for.
#include "app/TKivDocEtat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/BoutonImage.h"
#include "app/CommandesKiV.h"
#include "app/PreparationPalette.h"
#include "app/RegistreCommandes.h"
#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/BddListe.h"
#include "database/ElemBase.h"
#include "database/Photo.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "foundation/TFileName.h"
#include "foundation/TKivFile.h"
#include "geometry/TMatrice4.h"
#include "params/PreferenceApp.h"
#include "params/PreferenceDoc.h"
#include "params/Trame.h"
#include "params/ViewParams.h"
#include "platform/framework/Application.h"
#include "platform/framework/Services.h"
#include "platform/framework/View.h"
#include "platform/framework/Window.h"
#include "render/TDessin.h"

namespace {

// ---- Preference pages: the last page opened in each group

constexpr int16_t kPageAffichage = 32100;
constexpr int16_t kPageCalques = 32114;
constexpr int16_t kDernierePage = 32189;
constexpr int16_t kDerniereListe = 32199;

int16_t gLastPreferenceDocCommandNumber = kPageAffichage;
int16_t gLastPreferenceDocListeCommandNumber = kPageCalques;

// A page command, the number its page is opened with, and its group (false: pages, true: lists).
struct Page {
  int16_t commande;
  int16_t canonique;
  bool liste;
};

constexpr Page kPages[] = {
    {32100, 32100, false},
    {32101, 32101, false},
    {32102, 32102, false},
    {32103, 32103, false},
    {32110, 32110, false},
    {32190, 32110, false},
    {32111, 32111, false},
    {32197, 32111, false},
    {32121, 32121, false},
    {32191, 32121, false},
    {32123, 32123, false},
    {32104, 32104, true},
    {32193, 32104, true},
    {32105, 32105, true},
    {32106, 32106, true},
    {32194, 32106, true},
    {32107, 32107, true},
    {32109, 32109, true},
    // The accessory library page has no second number: 32263 is the Window menu's third entry.
    {32112, 32112, true},
    {32113, 32113, true},
    {32114, 32114, true},
    {32117, 32117, true},
    {32196, 32117, true},
    {32120, 32120, true},
    {32192, 32120, true},
    // The layer list and the named drawings, which close when asked again (their commands read the
    // remembered number before it changes).
    {31028, 31028, true},
    {32108, 32108, true},
};

// ---- Messages

constexpr int16_t kMessageInfoBDD = 162;      // elements, bytes, selected elements, their bytes
constexpr int16_t kMessageHistoireOui = 184;  // history recording on
constexpr int16_t kMessageHistoireNon = 185;  // history recording off
constexpr int16_t kMessageTousDessins = 225;  // every drawing shown
constexpr int16_t kMessageUnDessin = 226;     // the current drawing alone
constexpr int16_t kQuestionImprimante = 8;    // no printer
constexpr uint32_t kSonHistoire = 0x50000;

bool Option() { return platform::keyboardState().optionDown(); }

PrefSnap* Snap(TKivDoc& doc) {
  return doc.GetPrefs() != nullptr ? doc.GetPrefs()->fPrefSnap : nullptr;
}

TDessin* Dessin(TKivDoc& doc) {
  auto* vue = dynamic_cast<TKiVView*>(doc.GetKiVView());
  return vue != nullptr ? vue->GetDessin() : nullptr;
}

// Message n formatted with the values, when its text takes them; the text alone otherwise.
void Message4(TKivDoc& doc, int16_t n, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  const char* format = GetKivMessage(n);
  if (ArgumentsConviennent(format, "iiii")) {
    char texte[256];
    std::snprintf(texte, sizeof texte, format, static_cast<int32_t>(a), static_cast<int32_t>(b),
                  static_cast<int32_t>(c), static_cast<int32_t>(d));
    doc.AfficheMessage("%s", texte);
  } else {
    doc.AfficheMessage("%s", format);
  }
}

// ---- Snap and history switches

struct Bascule {
  int16_t commande;
  PrefSnap* (PrefSnap::*inverser)();
  int16_t octet;
  uint32_t bouton;
};

const Bascule kBascules[] = {
    {31026, &PrefSnap::SwapSnap, PrefSnap::kSnap, FourCC("SNAP")},
    {31043, &PrefSnap::SwapAutoHist, PrefSnap::kHistoriqueAuto, FourCC("AHIS")},
    {31045, &PrefSnap::SwapZSnap, PrefSnap::kSnapZ, FourCC("SNPZ")},
    {31046, &PrefSnap::SwapXSnap, PrefSnap::kSnapX, FourCC("SNPX")},
    {31047, &PrefSnap::SwapPSnap, PrefSnap::kSnapP, FourCC("SNPP")},
    {31048, &PrefSnap::SwapOSnap, PrefSnap::kSnapO, FourCC("SNPO")},
    {31049, &PrefSnap::SwapLSnap, PrefSnap::kSnapL, FourCC("SNPL")},
    {31050, &PrefSnap::SwapSnapExtremite, PrefSnap::kSnapExtremite, FourCC("SNPK")},
    {31051, &PrefSnap::SwapSnapGreen1, PrefSnap::kSnapGreen1, FourCC("SNPI")},
    {31052, &PrefSnap::SwapSnapGreen2, PrefSnap::kSnapGreen2, FourCC("SNPY")},
    {31056, &PrefSnap::SwapVSnap, PrefSnap::kSnapV, FourCC("SNPV")},
};

int16_t Basculer(TKivDoc& doc, int16_t commande) {
  PrefSnap* snap = Snap(doc);
  if (snap == nullptr) return 2;
  for (const Bascule& b : kBascules) {
    if (b.commande != commande) continue;
    (snap->*b.inverser)();
    const bool actif = snap->fOption[b.octet] != 0;
    doc.UpdatePictButtonState(b.bouton, actif);
    // The message line says what the switch is now: its text of step 1 when on, of step 2 when off.
    doc.AfficheInvite(static_cast<uint32_t>(commande), actif ? 1 : 2);
    return 0;
  }
  return 2;
}

}  // namespace

void CocherBascules(TKivDoc& doc, platform::MenuSetup& menus) {
  if (PrefSnap* snap = Snap(doc)) {
    // The snap modes act only while the snap switch is on: they keep their marks, greyed, while
    // it is off.
    const bool snapActif = snap->fOption[PrefSnap::kSnap] != 0;
    for (const Bascule& b : kBascules) {
      menus.check(b.commande, snap->fOption[b.octet] != 0);
      if (b.commande != 31026 && b.commande != 31043) menus.enable(b.commande, snapActif);
    }
    menus.check(31025, snap->fOption[PrefSnap::kHistorique] != 0);
  }
  if (PreferenceDoc* prefs = doc.GetPrefs(); prefs != nullptr && prefs->fTrame != nullptr)
    menus.check(31027, prefs->fTrame->fActive != 0);
  if (BaseDD* base = doc.GetBase()) menus.check(31039, base->GetDrawingCourant() > 0);
}

void MontrerBascules(TKivDoc& doc, bool dessin) {
  if (PrefSnap* snap = Snap(doc)) {
    doc.UpdatePictButtonState(FourCC("HIST"), snap->fOption[PrefSnap::kHistorique] != 0);
    doc.UpdatePictButtonState(FourCC("SNAP"), snap->fOption[PrefSnap::kSnap] != 0);
  }
  if (PreferenceDoc* prefs = doc.GetPrefs(); prefs != nullptr && prefs->fTrame != nullptr)
    doc.UpdatePictButtonState(FourCC("GRID"), prefs->fTrame->fActive != 0);
  if (BaseDD* base = doc.GetBase(); dessin && base != nullptr)
    doc.UpdatePictButtonState(FourCC("DRWG"), base->GetDrawingCourant() > 0);
}

namespace {

// 31025: history recording on or off, said with a sound; with Option the snap page instead. The
// message stays on the line (3: no prompt after it).
int16_t SwapHistorique(TKivDoc& doc, int16_t) {
  if (Option()) {
    doc.doMenuCommand(32102);
    return 0;
  }
  PrefSnap* snap = Snap(doc);
  if (snap == nullptr) return 2;
  snap->SwapHist();
  const bool on = snap->fOption[PrefSnap::kHistorique] != 0;
  doc.AfficheMessageSon(kSonHistoire, "%s",
                        GetKivMessage(on ? kMessageHistoireOui : kMessageHistoireNon));
  doc.UpdatePictButtonState(FourCC("HIST"), on);
  doc.SetCouleurMessage(on);
  return 3;
}

// 31037, 31038: the grid turned back square with the axes.
int16_t AngleTrameNul(TKivDoc& doc, int16_t) {
  PreferenceDoc* prefs = doc.GetPrefs();
  if (prefs == nullptr || prefs->fTrame == nullptr) return 2;
  prefs->fTrame->fAngle.Set(0.0);
  // An open grid page would otherwise write its old angle back when its field is left.
  doc.UpdatePalPref(0);
  return 0;
}

// 31039: the current drawing alone or every drawing, in turn; the sign of the current-drawing
// number says which, its magnitude keeps the drawing to come back to. With Option, or without a
// current drawing, the named-drawing page.
int16_t BasculerDessin(TKivDoc& doc, int16_t) {
  BaseDD* base = doc.GetBase();
  if (base == nullptr) return 2;
  int32_t n = base->GetDrawingCourant();
  if (Option() || n == 0) {
    if (RegistreCommandes::Instance().Executer(doc, 32108) != 2) MemoriserPage(32108);
    return 0;
  }
  n = -n;
  base->SetDrawingCourant(n);
  if (n > 0) {
    doc.AfficheMessage("%s", GetKivMessage(kMessageUnDessin));
    uint32_t dessin = static_cast<uint32_t>(n);
    base->DoToAll(BaseDD::ShowOnlyDrawing, &dessin);
  } else {
    doc.AfficheMessage("%s", GetKivMessage(kMessageTousDessins));
    base->DoToAll(BaseDD::ShowAllDrawing, nullptr);
  }
  // Element flags that no count follows.
  doc.Tracer(3);
  doc.UpdatePictButtonState(FourCC("DRWG"), n > 0);
  // The message stays on the line in place of the prompt.
  return 3;
}

// ---- Redraws, replays and library checks

int16_t Retracer(TKivDoc& doc, int16_t) {
  doc.Tracer(1);
  return 0;
}

// 32229: every element rebuilt from its history, as one undoable step.
int16_t RejouerHistoriques(TKivDoc& doc, int16_t) {
  BaseDD* base = doc.GetBase();
  if (base == nullptr) return 2;
  base->ReserveData();
  base->ExecuteAllHistorique(1);
  return 0;
}

// 31033 3D accessories, 31034 frames, 31035 2D drawings: the library list is checked again (a
// library file that came back is reloaded), then the extent, and the placed 2D drawings (all of
// them with Option). When placed elements of a missing library were removed or moved to the file
// the user found, the tool that may still place them gives way to the default tool.
int16_t VerifierBibliotheques(TKivDoc& doc, int16_t commande) {
  BaseDD* base = doc.GetBase();
  if (base == nullptr) return 2;
  BddListe* liste = commande == 31033   ? base->GetAcc3Liste()
                    : commande == 31034 ? base->GetHuiListe()
                                        : base->GetAcc2Liste();
  // The check changes the database only to remove or redraw elements of a missing library.
  const int32_t avant = base->ModifiedCount();
  if (liste != nullptr) liste->UpdateAll();
  if (base->ModifiedCount() != avant)
    if (platform::Application* app = platform::Application::current())
      app->postCommand(std::make_unique<TCommandKiV>(TKivDoc::kCommandeOutilDefaut, &doc));
  if (commande == 31033) doc.UpdatePalKiV(1021, 0);
  if (commande == 31034) doc.UpdatePalKiV(1022, 0);
  base->CalculEncombrement(1);
  if (commande == 31035) {
    doc.UpdatePalAcc2D();
    base->RecalculAcc2(Option() ? 1 : 0);
  }
  // Libraries read again from their files mark no list changed.
  doc.Tracer(1);
  return 0;
}

int16_t Rien(TKivDoc&, int16_t) { return 0; }

// ---- The visible box

void PoserBoite(TKivDoc& doc, const XPoint3& mn, const XPoint3& mx) {
  BaseDD* base = doc.GetBase();
  base->SetBoite(&mn, &mx);
  PreferenceDoc* prefs = doc.GetPrefs();
  if (BaseParam* p = prefs != nullptr ? prefs->fBaseParam : nullptr) {
    p->fXMin.Set(mn.x);
    p->fYMin.Set(mn.y);
    p->fZMin.Set(mn.z);
    p->fXMax.Set(mx.x);
    p->fYMax.Set(mx.y);
    p->fZMax.Set(mx.z);
  }
  base->Modified(1);
  doc.UpdatePalPref(0);
}

// 32209: the six limits to 0; 32255: the limits of everything the database holds.
int16_t RemettreBoite(TKivDoc& doc, int16_t commande) {
  BaseDD* base = doc.GetBase();
  if (base == nullptr) return 2;
  XPoint3 mn(0, 0, 0), mx(0, 0, 0);
  if (commande == 32255) base->GetEncombrement(&mn, &mx);
  PoserBoite(doc, mn, mx);
  return 0;
}

// ---- Diagnostics

void EcrireInfoBDD(BaseDD& base) {
  FILE* f = fopenTextInPrefDir(kNomInfoBDD, "w");
  if (f == nullptr) return;
  // Mac Roman like every text the program writes (\x90 is its e circumflex); the file takes UTF-8.
  std::fputs(
      "tp=type, id=identifier, pr=pere, fp=frere (m\x90me pere), mr=mere, fm frere (m\x90me mere)\n",
      f);
  std::fputs("f=1er fils,flag,tai=taille, tam=taille maxi,tah=taille historique\n\n", f);
  // Read downwards, the columns of the six legends spell the names of the flag bits.
  static const char* const kLegendes[] = {
      "flag++++PERSuuuus---pvvvvvvcecss", "flag++++PERSuuuueHsmrcnecctafaee",
      "flag++++PERSuuuulIiiolecaaylfcll", "flag++++PERSuuuucSmntifrclpaahee",
      "flag++++PERSuuuuaTpmhpfahqebcetc", "flag++++PERSuuuuu----vvvvvv-----",
  };
  for (const char* legende : kLegendes)
    std::fprintf(
        f,
        "type objet\t        id\t  pere\t    fp\t  mere\t    fm\t  fils\tflag----\t%s\ttai\t"
        "tam\ttah\n",
        legende);
  const uint32_t nb = base.GetNbElem();
  for (uint32_t id = 1; id <= nb; ++id)
    if (ElemBase* e = base.GetElemBase(id)) e->PrintElem(f);
  base.Unlock();
  std::fputs(
      "tp\tid\tpr\tfp\tmr\tfm\tf\tflag----\tflag++++PERSuuuuu----vvvvvv-----\ttai\ttam\ttah\n", f);
  std::fputs("\nFIN\n", f);
  std::fclose(f);
}

// 32227: the database's figures on the message line and every element's record in the
// diagnostics file; with Option the element counts by kind instead.
int16_t InfoBDD(TKivDoc& doc, int16_t) {
  if (Option()) {
    doc.CompterElement();
    return 0;
  }
  BaseDD* base = doc.GetBase();
  if (base == nullptr) return 2;
  Message4(doc, kMessageInfoBDD, base->GetNbElem(), base->GetTaille(), base->GetNbSelection(0),
           base->GetTailleSelection());
  EcrireInfoBDD(*base);
  return 0;
}

// ---- Immediate moves of the selection

// 11021 by the move parameters' vector, 11022 the same with the repeat count (copies from 2 on),
// 11023 by the opposite vector; one undoable step.
int16_t DeplacementImmediat(TKivDoc& doc, int16_t commande) {
  BaseDD* base = doc.GetBase();
  PreferenceDoc* prefs = doc.GetPrefs();
  if (base == nullptr || prefs == nullptr || prefs->fDepParam == nullptr) return 2;
  if (!RegistreCommandes::AvecSelection(doc)) {
    doc.AfficheMessage("%s", GetKivMessage(TKivDoc::kMessageRefus));
    return 3;
  }
  const DepParam& dep = *prefs->fDepParam;
  const double signe = commande == 11023 ? -1.0 : 1.0;
  TMatrice4 m;
  m.InitTranslate(signe * dep.fDepX.Get(), signe * dep.fDepY.Get(), signe * dep.fDepZ.Get());
  uint32_t nombre = 1;
  if (commande == 11022 && prefs->fSelectParam != nullptr)
    nombre = prefs->fSelectParam->fRepetition.GetValeur();
  base->ReserveData();
  const int16_t r = base->Transformer(m, nombre);
  if (r != 0) {
    doc.AfficheMessageSon(0x40000, "%s", GetKivMessage(TKivDoc::kMessageRefus));
    return 3;
  }
  return 0;
}

// ---- Palettes and windows

// What the next 31004 does with the palettes: false hides them. It follows the palettes' state
// after each use, so that it never promises a show while a palette is on screen.
bool gShowHidePal = false;

constexpr uint32_t kVueDessin = FourCC("VKIV");

// The floating windows 31004 and 31005 act on: the document's palettes but the tool palette, the
// coordinate palette and the working-plane palette, and the application's preference window.
bool PaletteGardee(uint32_t id) {
  return id == TKivDoc::kPaletteOutils ||
         id == static_cast<uint32_t>(TKivDoc::kPaletteCoordonnees) || id == TKivDoc::kPalettePlan;
}

std::vector<platform::Window*> PalettesFlottantes(TKivDoc& doc) {
  std::vector<platform::Window*> palettes;
  for (platform::Window* w : doc.windows())
    if (w->isFloating() && !PaletteGardee(w->identifier())) palettes.push_back(w);
  if (platform::Application* app = platform::Application::current())
    for (platform::Window* w : app->windows())
      if (w->identifier() == FourCC("PRFA") && w->document() == nullptr) palettes.push_back(w);
  return palettes;
}

constexpr int16_t kMessagePalettesCachees = 1170;   // palettes hidden: their count
constexpr int16_t kMessagePalettesMontrees = 1171;  // palettes shown again: their count
constexpr int16_t kMessagePalettesFermees = 1172;   // palettes closed: their count
constexpr int16_t kMessageRienACacher = 1173;       // no palette on screen to hide
constexpr int16_t kMessageRienAMontrer = 1174;      // no hidden palette to show
constexpr int16_t kMessageRienAFermer = 1175;       // no palette to close
constexpr int16_t kMessagePalettesRestees = 1176;   // the message, then the palettes left alone

// 31004 goes by what the screen shows: when any of its palettes is on screen it hides them, else
// it shows the hidden ones again, so that a palette opened or brought back meanwhile is hidden at
// the next use. 31005 closes them. The message line tells how many palettes the command changed
// and, when it hides or closes, the titles of the palettes it leaves on screen, so that a palette
// still showing is no surprise.
int16_t MontrerCacherPalettes(TKivDoc& doc, int16_t commande) {
  const bool fermer = commande == 31005;
  // Some palettes, none of them on screen: the case where a use shows them.
  auto toutesCachees = [](const std::vector<platform::Window*>& palettes) {
    return !palettes.empty() && std::none_of(palettes.begin(), palettes.end(),
                                             [](platform::Window* w) { return w->isShown(); });
  };
  const std::vector<platform::Window*> palettes = PalettesFlottantes(doc);
  const bool montrer = !fermer && toutesCachees(palettes);
  int32_t nombre = 0;
  for (platform::Window* w : palettes) {
    if (fermer) {
      if (w->close()) ++nombre;
    } else if (w->isShown() != montrer) {
      w->showWindow(montrer);
      ++nombre;
    }
  }
  // The next use shows only when some palette stays hidden and none is on screen.
  gShowHidePal = toutesCachees(PalettesFlottantes(doc));

  int16_t n = 0;
  if (fermer)
    n = nombre > 0 ? kMessagePalettesFermees : kMessageRienAFermer;
  else if (montrer)
    n = nombre > 0 ? kMessagePalettesMontrees : kMessageRienAMontrer;
  else
    n = nombre > 0 ? kMessagePalettesCachees : kMessageRienACacher;
  char texte[256];
  const char* format = GetKivMessage(n);
  if (ArgumentsConviennent(format, "i"))
    std::snprintf(texte, sizeof texte, format, nombre);
  else
    std::snprintf(texte, sizeof texte, "%s", format);

  std::string restees;
  if (!montrer)
    for (platform::Window* w : doc.windows())
      if (w->isFloating() && w->isShown() && PaletteGardee(w->identifier()) && !w->title().empty())
        restees += (restees.empty() ? "" : ", ") + w->title();
  if (!restees.empty()) {
    const char* suite = GetKivMessage(kMessagePalettesRestees);
    if (!ArgumentsConviennent(suite, "ss")) suite = "%s %s";
    char ligne[256];
    std::snprintf(ligne, sizeof ligne, suite, texte, restees.c_str());
    std::snprintf(texte, sizeof texte, "%s", ligne);
  }
  doc.AfficheMessage("%s", texte);
  // The message stays on the line instead of the command's prompt.
  return 3;
}

// 32260: a second window on the document from the document window's template, its drawing device
// given the cameras, the working plane, the scale and the centre of the main view. The window opens
// even without a drawing device (the copy is then skipped).
int16_t NouvelleFenetre(TKivDoc& doc, int16_t) {
  platform::Window* w = doc.makeWindow(TKivDoc::kGabaritFenetre);
  if (w == nullptr) {
    doc.AfficheMessage("%s", GetKivMessage(TKivDoc::kMessageRefus));
    return 3;
  }
  // A drawing window of the document like the first: found and counted as one.
  w->setIdentifier(FourCC("WIND"));
  platform::View* drawing = w->findSubView(kVueDessin);
  auto* vue = dynamic_cast<TKiVView*>(drawing);
  TDessin* courant = Dessin(doc);
  TDessin* nouveau = vue != nullptr ? vue->GetDessin() : nullptr;
  if (courant != nullptr && nouveau != nullptr && courant->GetProj() != nullptr) {
    Photo photo;
    for (uint32_t slot = 0; slot < TDessin::kNbPhotos; ++slot)
      if (courant->GetPhoto(slot, &photo) == 0) nouveau->SetPhoto(slot, photo);
    courant->GetCurrentPhoto(&photo);
    nouveau->SelectPhoto(courant->GetIndexPhoto(), photo);
    XPoint3 origine;
    XVecteur3 normale;
    courant->GetPlanTravail(origine, normale);
    if (nouveau->GetProj() != nullptr) nouveau->SetPlanTravail(origine, normale);
    const XPoint2 centre = courant->GetCentre();
    nouveau->SetScale(&centre, courant->GetNum(), courant->GetDen(), 0);
    vue->UpdateScrolls();
  }
  if (drawing != nullptr) w->setTargetView(drawing);
  w->setTitle(doc.title());
  // It opens one step down the cascade of the open windows, as a document's first window does,
  // never exactly over another.
  if (platform::Application* app = platform::Application::current())
    w->simpleStagger(platform::Window::kStaggerStep, app->openWindowCount(false));
  w->select();
  return 0;
}

// 32302, posted once the views exist: the drawing view of the document window becomes the target
// and takes the focus. Silent (3), so that the message shown before it stays.
int16_t CibleDessin(TKivDoc& doc, int16_t) {
  platform::View* vue = doc.GetKiVView();
  platform::Application* app = platform::Application::current();
  if (vue == nullptr || app == nullptr) return 3;
  if (app->target() != vue) app->setTarget(vue);
  if (!vue->isFocused()) vue->focus();
  return 3;
}

// ---- The user's defaults

constexpr int16_t kQuestionRestaurer = 202;         // bring the settings saved as defaults back?
constexpr int16_t kMessageSansDefauts = 203;        // no settings saved as defaults yet
constexpr int16_t kMessageDefautsIllisibles = 204;  // the saved defaults cannot be read

// The windows whose frames the window parameters keep, in which rectangle, and whether restoring
// them moves the window without resizing it.
struct CadreFenetre {
  uint32_t id;
  int16_t rang;
  bool garderTaille;
  bool restaure;
};

const CadreFenetre kCadres[] = {
    {TKivDoc::kPaletteOutils, WindowParam::kFenetreOutils, false, true},
    {TKivDoc::kPalettePlan, WindowParam::kFenetrePalette1015, true, true},
    {1002, WindowParam::kFenetrePalette1002, false, true},
    {1068, WindowParam::kFenetrePalette1068, true, true},
    {FourCC("PRF1"), WindowParam::kFenetrePRF1, false, true},
    {FourCC("PRF2"), WindowParam::kFenetrePRF2, false, true},
    {1065, WindowParam::kFenetrePalette1065, false, false},
    {1073, WindowParam::kFenetrePalette1073, false, false},
};

constexpr uint32_t kPrefApp = FourCC("PRFA");

platform::Window* FenetreDuDocument(TKivDoc& doc, uint32_t id) {
  for (platform::Window* w : doc.windows())
    if (w->identifier() == id) return w;
  return nullptr;
}

platform::Window* FenetrePrefApp() {
  if (platform::Application* app = platform::Application::current())
    for (platform::Window* w : app->windows())
      if (w->identifier() == kPrefApp && w->document() == nullptr) return w;
  return nullptr;
}

LRect VersLRect(const platform::Rect& r) { return LRect{r.left, r.top, r.right, r.bottom}; }

void Placer(platform::Window* w, const LRect& cadre, bool garderTaille) {
  if (w == nullptr || cadre.isEmpty()) return;
  platform::Rect r{cadre.left, cadre.top, cadre.right, cadre.bottom};
  if (garderTaille) {
    const platform::Rect f = w->frame();
    r.right = r.left + f.width();
    r.bottom = r.top + f.height();
  }
  w->setFrame(r, true);
}

// The state buttons of the switches, as the restored switches say.
struct BoutonSnap {
  uint32_t bouton;
  int16_t octet;
};

const BoutonSnap kBoutonsSnap[] = {
    {FourCC("HIST"), PrefSnap::kHistorique},    {FourCC("SNAP"), PrefSnap::kSnap},
    {FourCC("SNPK"), PrefSnap::kSnapExtremite}, {FourCC("SNPI"), PrefSnap::kSnapGreen1},
    {FourCC("SNPY"), PrefSnap::kSnapGreen2},    {FourCC("SNPX"), PrefSnap::kSnapX},
    {FourCC("SNPO"), PrefSnap::kSnapO},         {FourCC("SNPP"), PrefSnap::kSnapP},
    {FourCC("SNPL"), PrefSnap::kSnapL},         {FourCC("SNPZ"), PrefSnap::kSnapZ},
    {FourCC("SNPV"), PrefSnap::kSnapV},
};

}  // namespace

void MontrerSnaps(TKivDoc& doc) {
  PreferenceDoc* prefs = doc.GetPrefs();
  const PrefSnap* snap = prefs != nullptr ? prefs->fPrefSnap : nullptr;
  if (snap == nullptr) return;
  for (const BoutonSnap& b : kBoutonsSnap)
    if (b.bouton != FourCC("HIST"))
      doc.UpdatePictButtonState(b.bouton, snap->fOption[b.octet] != 0);
}

namespace {

int16_t SauverDefauts(TKivDoc& doc, int16_t) {
  doc.SaveGlobalsPrefsKiv();
  return 0;
}

// The command's prompt, which names what comes back, only once it came back: refused, nothing is
// said; with no defaults saved, or none that can be read, the document keeps its settings and the
// message line says why.
int16_t RestaurerDefauts(TKivDoc& doc, int16_t) {
  if (Question2(kQuestionRestaurer) != FourCC("okok")) return 3;
  const int16_t r = doc.RestoreGlobalsPrefsKiv();
  if (r == 0) return 0;
  doc.AfficheMessage(
      "%s", GetKivMessage(r == kFileNotFound ? kMessageSansDefauts : kMessageDefautsIllisibles));
  return 3;
}

int16_t Green(TKivDoc& doc, int16_t commande) { return doc.DoCmdGreen(commande); }
int16_t Impression(TKivDoc& doc, int16_t commande) { return doc.DoCmdPrint(commande); }

}  // namespace

// ---- Preference pages

int16_t PageMemorisee(int16_t command) {
  if (command == kDernierePage) return gLastPreferenceDocCommandNumber;
  if (command == kDerniereListe) return gLastPreferenceDocListeCommandNumber;
  return command;
}

void MemoriserPage(int16_t command) {
  for (const Page& p : kPages) {
    if (p.commande != command) continue;
    (p.liste ? gLastPreferenceDocListeCommandNumber : gLastPreferenceDocCommandNumber) =
        p.canonique;
    return;
  }
}

int16_t GetLastPreferenceDocCommandNumber() { return gLastPreferenceDocCommandNumber; }
int16_t GetLastPreferenceDocListeCommandNumber() { return gLastPreferenceDocListeCommandNumber; }

void ResetPagesMemorisees() {
  gLastPreferenceDocCommandNumber = kPageAffichage;
  gLastPreferenceDocListeCommandNumber = kPageCalques;
}

// ---- The document's part

void TKivDoc::UpdatePictButtonState(uint32_t id, bool pressed) {
  for (platform::Window* w : windows()) {
    std::function<void(platform::View&)> parcourir = [&](platform::View& v) {
      if (v.identifier() == id)
        if (auto* b = dynamic_cast<BoutonImage*>(&v)) b->SetEnfonce(pressed);
      for (const auto& s : v.subViews()) parcourir(*s);
    };
    parcourir(*w);
  }
}

int16_t TKivDoc::DoCmdGreen(int16_t command) {
  TDessin* dessin = Dessin(*this);
  if (dessin == nullptr || dessin->GetProj() == nullptr) return 2;
  XPoint3 origine;
  XVecteur3 normale;
  switch (command) {
    case 32007:
      dessin->PermuteGreen();
      return 0;
    case 32013: {
      // Looking squarely at the working plane, from one normal's length in front of its origin.
      dessin->GetPlanTravail(origine, normale);
      const Photo photo(origine, origine + normale, dessin->GetNum(), dessin->GetDen(),
                        dessin->GetCentre());
      dessin->InitProjectionPhoto(3, photo);
      for (uint32_t item : {FourCC("clpn"), FourCC("clpc"), FourCC("clps")})
        UpdatePalKiV(static_cast<int16_t>(kPalettePlan), item);
      if (platform::Application* app = platform::Application::current())
        app->postCommand(std::make_unique<TCommandKiV>(31022, this));
      return 0;
    }
    case 32015: {
      dessin->ChangeOldGreen();
      dessin->GetPlanTravail(origine, normale);
      if (Trame* trame = fPrefs != nullptr ? fPrefs->fTrame : nullptr) {
        trame->fOrigineX.Set(-trame->fOrigineX.Get());
        trame->fAngle.Set(-trame->fAngle.Get());
      }
      UpdatePalPref(FourCC("orix"));
      UpdatePalPref(FourCC("angl"));
      dessin->SetPlanTravail(origine, -normale);
      return 0;
    }
    case 32017:
      dessin->GetPlanProj(origine, normale);
      dessin->SetPlanTravail(origine, normale);
      return 0;
    case 32220:
    case 32221:
    case 32222:
    case 32223:
    case 32238:
    case 32240:
    case 32241:
      ChangePlanTrv(command, dessin);
      return 0;
    default: return 2;
  }
}

// Outline: the current plane kept as the previous one; a turn axis by command (none for the
// horizontal plane and the steps along the normal); the step moves the origin along the normal
// (both signs of the step and of the command); the normal turned by the angle step about the
// axis as N cos θ + (N × A) sin θ and given a length of 1,000,000.
int16_t TKivDoc::ChangePlanTrv(int16_t command, TDessin* device) {
  if (device == nullptr || device->GetProj() == nullptr) return 0;
  device->ChangeOldGreen();
  XPoint3 o;
  XVecteur3 n;
  device->GetPlanTravail(o, n);
  GreenParam* green = fPrefs != nullptr ? fPrefs->fGreenParam : nullptr;
  XVecteur3 a(0, 0, 0);
  switch (command) {
    case 32220:
      n = XVecteur3(0, 0, 10);
      o = XPoint3(0, 0, 0);
      break;
    case 32221: a = XVecteur3(0, 1, 0); break;
    case 32240: a = XVecteur3(0, -1, 0); break;
    case 32222: a = XVecteur3(1, 0, 0); break;
    case 32241: a = XVecteur3(-1, 0, 0); break;
    case 32223:
    case 32238: {
      const double d = green != nullptr ? green->fPas.Get() : 0.0;
      const double longueur = n.Norme();
      if (d == 0 || longueur == 0) return 0;
      n *= std::fabs(d) / longueur;
      const bool avant = (d > 0) == (command == 32223);
      if (avant) {
        o += n;
      } else {
        o -= n;
      }
      break;
    }
    default: return 0;
  }
  const double theta = green != nullptr ? green->fPasAngle.Get() : 0.0;
  XVecteur3 tournee = n * std::cos(theta) + (n ^ a) * std::sin(theta);
  const double longueur = tournee.Norme();
  if (longueur == 0) return 0;
  tournee *= 1000000.0 / longueur;
  device->SetPlanTravail(o, tournee);
  return 0;
}

void TKivDoc::SetPalPrefsKiv() {
  WindowParam* p = fPrefs != nullptr ? fPrefs->fWindowParam : nullptr;
  if (p == nullptr) return;
  p->Reset();
  for (const CadreFenetre& c : kCadres)
    if (platform::Window* w = FenetreDuDocument(*this, c.id))
      p->fFenetre[c.rang] = VersLRect(w->frame());
  if (platform::Window* w = FenetrePrefApp()) {
    const LRect cadre = VersLRect(w->frame());
    p->fFenetre[WindowParam::kFenetrePRFA] = cadre;
    if (gPref != nullptr) {
      gPref->fCadrePrefApp[0] = cadre.left;
      gPref->fCadrePrefApp[1] = cadre.top;
      gPref->fCadrePrefApp[2] = cadre.right;
      gPref->fCadrePrefApp[3] = cadre.bottom;
    }
  }
  // The option palettes, and whether each shows its full size (the largest its limits allow).
  for (int i = 0; i < WindowParam::kNbPalettes; ++i)
    if (platform::Window* w =
            FenetreDuDocument(*this, static_cast<uint32_t>(WindowParam::kNumerosPalettes[i]))) {
      p->fPalette[i] = VersLRect(w->frame());
      const platform::Point taille{w->frame().width(), w->frame().height()};
      p->fPleineTaille[i] = taille == w->maximumSize() ? 1 : 0;
    }
}

int16_t TKivDoc::SaveGlobalsPrefsKiv() {
  SetPalPrefsKiv();
  return SaveDocumentPrefs();
}

int16_t TKivDoc::RestoreGlobalsPrefsKiv() {
  const int16_t r = RestoreDocumentPrefs();
  if (r != 0 || fPrefs == nullptr) return r;
  if (const WindowParam* p = fPrefs->fWindowParam) {
    for (const CadreFenetre& c : kCadres)
      if (c.restaure) Placer(FenetreDuDocument(*this, c.id), p->fFenetre[c.rang], c.garderTaille);
    Placer(FenetrePrefApp(), p->fFenetre[WindowParam::kFenetrePRFA], false);
  }
  // The application window shows its values again whether or not it moved.
  if (platform::Window* w = FenetrePrefApp()) RafraichirFenetrePalette(*w, 0);
  // Every window of the document shows the restored values: a field still showing the old one
  // would write it back when left.
  for (platform::Window* w : windows()) RafraichirFenetrePalette(*w, 0);
  if (const PrefSnap* snap = fPrefs->fPrefSnap)
    for (const BoutonSnap& b : kBoutonsSnap)
      UpdatePictButtonState(b.bouton, snap->fOption[b.octet] != 0);
  // The views show the grid and the page frames where the restored settings put them; the
  // preferences read hold more than the parameter blocks the notice reads.
  Tracer(1);
  return 0;
}

// No print handler is installed yet: page setup and print say that no printer is available.
int16_t TKivDoc::DoCmdPrint(int16_t command) {
  switch (command) {
    case 32304:
    case 32306: Question1(kQuestionImprimante); return 0;
    default: return 2;
  }
}

int16_t EtatAtLaunch() {
  ResetPagesMemorisees();
  gShowHidePal = false;
  RegistreCommandes& r = RegistreCommandes::Instance();
  using D = RegistreCommandes::Documents;
  for (const Bascule& b : kBascules) r.Commande(b.commande, Basculer);
  r.Commande(31025, SwapHistorique);
  r.Commande(31037, AngleTrameNul);
  r.Commande(31038, AngleTrameNul);
  r.Commande(31039, BasculerDessin);
  r.Commande(32228, Retracer);
  r.Commande(32229, RejouerHistoriques);
  for (int16_t c : {31033, 31034, 31035}) r.Commande(c, VerifierBibliotheques);
  for (int16_t c : {32099, 32224, 32242}) r.Commande(c, Rien);
  r.Commande(32209, RemettreBoite);
  r.Commande(32255, RemettreBoite);
  r.Commande(32227, InfoBDD);
  for (int16_t c : {32007, 32013, 32015, 32017, 32220, 32221, 32222, 32223, 32238, 32240, 32241})
    r.Commande(c, Green, D::kDessins);
  for (int16_t c : {11021, 11022, 11023}) {
    r.Commande(c, DeplacementImmediat);
    r.Possible(c, RegistreCommandes::AvecSelection);
  }
  r.Commande(31004, MontrerCacherPalettes);
  r.Commande(31005, MontrerCacherPalettes);
  r.Commande(32260, NouvelleFenetre);
  r.Commande(32302, CibleDessin);
  r.Commande(31030, SauverDefauts);
  r.Commande(31031, RestaurerDefauts);
  r.Commande(32304, Impression);
  r.Commande(32306, Impression);
  return 0;
}
