// The document's print handler: page setup and print through the platform's print host, the
// layout of the model over the tiled pages at the print scale, and the print frame of the view.
//
// A print, step by step:
//  1. refuse a print scale that is not positive or a page that the margins fill, before asking
//     anything; run the job dialog with pages 1 to nx × ny; without a printer a file is needed;
//  2. the fraction f / g of the printer device: e = k × 2540 / rh model units a dot;
//  3. for each page asked for, column c and row r (from the top left) of the nx × ny grid: the
//     printer device takes the page's surface, the page's size in dots, the drawing view's
//     projection for the time of the page and the scale f / g centred on the page's own centre,
//     which rebuilds its clip volume from the page's four corners carried back into the model;
//     then the database is drawn on it. Pages are centred as the print frame draws them, so the
//     paper shows exactly what the frame encloses; the frame itself is never drawn on paper.
#include "app/TKiVPrintHandler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/RegistreCommandes.h"
#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "app/TKivDocPers.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/SelectionLevee.h"
#include "foundation/Messages.h"
#include "hiddenline/PrmPers.h"
#include "params/PreferenceDoc.h"
#include "params/PrintingParam.h"
#include "platform/framework/Busy.h"
#include "platform/framework/Commands.h"
#include "platform/framework/Services.h"
#include "render/Interruption.h"
#include "render/Projection.h"
#include "render/TDessinPrinter.h"
#include "render/TraceBase.h"

namespace {

// One inch in model units of 10 micrometres.
constexpr double kPouce = 2540.0;
// The most pages the print frame draws one by one in a view.
constexpr int64_t kPagesCadre = 4096;

// PostScript mode as it was before a print that turned it off.
class ModePostScript {
 public:
  explicit ModePostScript(bool couper) : fAvant(PS_USE_POSTSCRIPT) {
    if (couper) PS_USE_POSTSCRIPT = 0;
  }
  ~ModePostScript() { PS_USE_POSTSCRIPT = fAvant; }

 private:
  uint8_t fAvant;
};

TDessin* DessinEcran(TKivDoc& doc) {
  auto* vue = dynamic_cast<TKiVView*>(doc.GetKiVView());
  return vue != nullptr ? vue->GetDessin() : nullptr;
}

// The box of the displayed elements as the projection shows it (x0, y0)-(x1, y1): false when
// nothing is shown or a corner has no image.
bool BoiteProjetee(BaseDD& base, const Projection& projection, double* x0, double* y0, double* x1,
                   double* y1) {
  if (base.CalculEncombrement(0) == 0) return false;
  XPoint3 a, b;
  base.GetEncombrement(&a, &b);
  *x0 = HUGE_VAL, *y0 = HUGE_VAL, *x1 = -HUGE_VAL, *y1 = -HUGE_VAL;
  for (int i = 0; i < 8; ++i) {
    const XPoint2 q = projection.Projette(XPoint3((i & 1) != 0 ? b.x : a.x,
                                                  (i & 2) != 0 ? b.y : a.y,
                                                  (i & 4) != 0 ? b.z : a.z));
    if (!std::isfinite(q.x) || !std::isfinite(q.y)) return false;
    *x0 = std::min(*x0, q.x), *y0 = std::min(*y0, q.y);
    *x1 = std::max(*x1, q.x), *y1 = std::max(*y1, q.y);
  }
  return true;
}

// Whether the hidden-line result the view shows is cut by the view's window: a run computes what
// the window holds only, so a model that reaches beyond it (or whose box cannot be projected) is
// in the result in part.
bool ResultatCoupeParLaVue(TKivDoc& doc) {
  TDessin* ecran = DessinEcran(doc);
  BaseDD* base = doc.GetBase();
  const PrmPers* prm = doc.GetPrmPers();
  if (ecran == nullptr || base == nullptr || !ecran->IsPers() || ecran->UseOpenGL() ||
      ecran->GetProj() == nullptr || prm == nullptr || prm->GetObjet() == nullptr)
    return false;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (!BoiteProjetee(*base, *ecran->GetProj(), &x0, &y0, &x1, &y1))
    return base->CalculEncombrement(0) != 0;
  const Rect2& fenetre = ecran->GetUserRect();
  return x0 < fenetre.xmin || y0 < fenetre.ymin || x1 > fenetre.xmax || y1 > fenetre.ymax;
}

int16_t Imprimer(TKivDoc& doc, int16_t commande) {
  TKiVPrintHandler* h = doc.GetPrintHandler();
  if (h == nullptr) return 0;
  if (platform::printHost() == nullptr) {
    Question1(TKiVPrintHandler::kQuestionImprimante);
    return 0;
  }
  // The print command with Shift held is page setup.
  const bool majuscule = (platform::keyboardState().modifiers() & platform::kShiftKey) != 0;
  const bool miseEnPage = commande == 32304 || commande == platform::kCommandPageSetup ||
                          (commande == 32306 && majuscule);
  h->DoPrintCommand(miseEnPage ? platform::kCommandPageSetup : platform::kCommandPrint);
  // The handler has said what became of the print: no prompt over it.
  return 3;
}

}  // namespace

// =============================================================================================
// Borrowed projection

ProjectionEmpruntee::ProjectionEmpruntee(TDessin& emprunteur, Projection* pret)
    : fEmprunteur(emprunteur), fPropre(emprunteur.GetProj()) {
  emprunteur.SetProj(pret);
}

ProjectionEmpruntee::~ProjectionEmpruntee() { fEmprunteur.SetProj(fPropre); }

// =============================================================================================
// Handler

TKiVPrintHandler::TKiVPrintHandler(TKivDoc& doc) : fDoc(doc) {}

TKiVPrintHandler* TKivDoc::GetPrintHandler() {
  if (fPrintHandler == nullptr) fPrintHandler = new TKiVPrintHandler(*this);
  return fPrintHandler;
}

MiseEnPage TKiVPrintHandler::MiseEnPageDocument() const {
  const platform::PrintSettings defaut;
  const platform::PrintSettings& s = fReglages;
  MiseEnPage m;
  m.fLargeur = s.paperWidth;
  m.fHauteur = s.paperHeight;
  m.fPaysage = s.landscape ? 1 : 0;
  m.fMarges[0] = s.marginLeft, m.fMarges[1] = s.marginTop;
  m.fMarges[2] = s.marginRight, m.fMarges[3] = s.marginBottom;
  const bool parDefaut = s.paperWidth == defaut.paperWidth && s.paperHeight == defaut.paperHeight &&
                         s.landscape == defaut.landscape && s.marginLeft == defaut.marginLeft &&
                         s.marginTop == defaut.marginTop && s.marginRight == defaut.marginRight &&
                         s.marginBottom == defaut.marginBottom;
  m.fPresente = parDefaut || !m.Valide() ? 0 : 1;
  return m;
}

void TKiVPrintHandler::PrendreMiseEnPage(const MiseEnPage& m) {
  const platform::PrintSettings defaut;
  const bool gardee = m.fPresente != 0 && m.Valide();
  platform::PrintSettings& s = fReglages;
  s.paperWidth = gardee ? m.fLargeur : defaut.paperWidth;
  s.paperHeight = gardee ? m.fHauteur : defaut.paperHeight;
  s.landscape = gardee ? m.fPaysage != 0 : defaut.landscape;
  s.marginLeft = gardee ? m.fMarges[0] : defaut.marginLeft;
  s.marginTop = gardee ? m.fMarges[1] : defaut.marginTop;
  s.marginRight = gardee ? m.fMarges[2] : defaut.marginRight;
  s.marginBottom = gardee ? m.fMarges[3] : defaut.marginBottom;
}

int32_t TKiVPrintHandler::PagesH() const {
  const PreferenceDoc* p = fDoc.GetPrefs();
  if (p == nullptr || p->fPrintingParam == nullptr) return 1;
  return std::max<int32_t>(1, p->fPrintingParam->fNbPagesH.GetValeur());
}

int32_t TKiVPrintHandler::PagesV() const {
  const PreferenceDoc* p = fDoc.GetPrefs();
  if (p == nullptr || p->fPrintingParam == nullptr) return 1;
  return std::max<int32_t>(1, p->fPrintingParam->fNbPagesV.GetValeur());
}

void TKiVPrintHandler::AfficherPage(int16_t n, int32_t page, int32_t nombre) {
  const char* format = GetKivMessage(n);
  if (ArgumentsConviennent(format, "ii"))
    fDoc.AfficheMessage(format, page, nombre);
  else
    fDoc.AfficheMessage("%s", format);
}

void TKiVPrintHandler::Message(int16_t n, const char* detail) {
  if (detail != nullptr && detail[0] != 0)
    fDoc.AfficheMessage("%s %s", GetKivMessage(n), detail);
  else
    fDoc.AfficheMessage("%s", GetKivMessage(n));
}

bool TKiVPrintHandler::DoPrintCommand(int32_t command) {
  platform::PrintHost* host = platform::printHost();
  if (host == nullptr) {
    Question1(kQuestionImprimante);
    return false;
  }
  const bool option = platform::keyboardState().optionDown();
  if (command == platform::kCommandPageSetup) {
    if (option) {
      fDoc.DoMenuChoice(kCommandeCadrage);
      return false;
    }
    platform::PrintSettings s = fReglages;
    if (!host->poseSetupDialog(s)) return false;
    if (!s.usable()) {
      Message(kMessagePagePetite);
      return false;
    }
    // A new paper or orientation is a change of the document, which its file keeps (the
    // document's notice after the command sees it).
    fReglages = s;
    return true;
  }
  if (command != platform::kCommandPrint) return false;
  BaseDD* base = fDoc.GetBase();
  if (base == nullptr || !(base->GetEchelleImp().Get() > 0)) {
    Message(kMessageEchelleNulle);
    return false;
  }
  if (!fReglages.usable()) {
    Message(kMessagePagePetite);
    return false;
  }
  // The dialog starts from the output of the last print: its file, or the printer.
  platform::PrintSettings s = fReglages;
  s.firstPage = 1;
  s.lastPage = PagesH() * PagesV();
  if (!host->poseJobDialog(s)) return false;
  if (s.file.empty() && !host->hasPrinter()) {
    Message(kMessageSansSortie);
    return false;
  }
  fReglages = s;
  if (!ConfirmerCadrage(s)) return false;
  const ModePostScript mode(option);
  return Imprimer(s) == 0;
}

bool TKiVPrintHandler::ConfirmerCadrage(const platform::PrintSettings& s) {
  const Cadrage c = CadrageDessin(s);
  if (c.place == Place::kDedans) return true;
  BaseDD* base = fDoc.GetBase();
  const double k = base != nullptr ? base->GetEchelleImp().Get() : 0.0;
  const int16_t n = c.place == Place::kDehors ? kMessageHorsPages : kMessageEnPartieHors;
  const char* format = GetKivMessage(n);
  char texte[512];
  if (ArgumentsConviennent(format, "dii"))
    std::snprintf(texte, sizeof texte, format, k, c.pagesH, c.pagesV);
  else
    std::snprintf(texte, sizeof texte, "%s", format);
  return QuestionStr(kVueHorsPages, texte) == platform::fourCharCode("okok");
}

TKiVPrintHandler::Cadrage TKiVPrintHandler::CadrageDessin(const platform::PrintSettings& s) {
  Cadrage c;
  BaseDD* base = fDoc.GetBase();
  TDessin* ecran = DessinEcran(fDoc);
  const Projection* projection = ecran != nullptr ? ecran->GetProj() : nullptr;
  const double k = base != nullptr ? base->GetEchelleImp().Get() : 0.0;
  if (base == nullptr || projection == nullptr || !(k > 0) || !s.usable() || !(s.resolution > 0))
    return c;
  // Nothing shown, nothing to miss.
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (!BoiteProjetee(*base, *projection, &x0, &y0, &x1, &y1)) return c;
  // Each page as DessinerPage lays it: h × v dots of e model units about its centre.
  const double e = k * kPouce / s.resolution;
  const int32_t h = s.printableWidth(), v = s.printableHeight();
  const double largeur = static_cast<double>(h) * e, hauteur = static_cast<double>(v) * e;
  c.pagesH = static_cast<int32_t>(std::clamp(std::ceil((x1 - x0) / largeur), 1.0, 1e6));
  c.pagesV = static_cast<int32_t>(std::clamp(std::ceil((y1 - y0) / hauteur), 1.0, 1e6));
  const int32_t nx = PagesH(), ny = PagesV(), total = nx * ny;
  const int32_t premiere = std::clamp(s.firstPage, 1, total);
  const int32_t derniere = std::clamp(s.lastPage, premiere, total);
  const XPoint2 origine(base->GetOrigineImpX().Get(), base->GetOrigineImpY().Get());
  // A dot's width of play, so that a drawing laid exactly on the pages' edge counts as held.
  const auto chevauche = [&](int32_t n, double jeu) {
    const XPoint2 m = CentrePage(origine, (n - 1) % nx + 1, ny - (n - 1) / nx, nx, ny, h, v, e, e);
    return x0 < m.x + largeur / 2 - jeu && x1 > m.x - largeur / 2 + jeu &&
           y0 < m.y + hauteur / 2 - jeu && y1 > m.y - hauteur / 2 + jeu;
  };
  bool touche = false;
  for (int32_t n = premiere; n <= derniere && !touche; ++n) touche = chevauche(n, -e);
  if (!touche) {
    c.place = Place::kDehors;
    return c;
  }
  // A layout's sheet is laid out on its own paper, its frame at the pages' edge: only one that the
  // pages miss altogether is said.
  if (fDoc.IsLayout()) return c;
  // Held when it lies within the whole of the pages and meets none of those left out.
  const XPoint2 bas = CentrePage(origine, 1, 1, nx, ny, h, v, e, e);
  const XPoint2 haut = CentrePage(origine, nx, ny, nx, ny, h, v, e, e);
  bool dedans = x0 >= bas.x - largeur / 2 - e && x1 <= haut.x + largeur / 2 + e &&
                y0 >= bas.y - hauteur / 2 - e && y1 <= haut.y + hauteur / 2 + e;
  for (int32_t n = 1; n <= total && dedans; ++n)
    if (n < premiere || n > derniere) dedans = !chevauche(n, e);
  if (!dedans) c.place = Place::kEnPartie;
  return c;
}

XPoint2 TKiVPrintHandler::CentrePage(const XPoint2& o, int32_t i, int32_t j, int32_t nx,
                                     int32_t ny, int32_t h, int32_t v, double ex, double ey) {
  const int64_t dx = (static_cast<int64_t>(h) * (1 - nx) + 2LL * h * (i - 1)) / 2;
  const int64_t dy = (static_cast<int64_t>(v) * (1 - ny) + 2LL * v * (j - 1)) / 2;
  return XPoint2(o.x + static_cast<double>(dx) * ex, o.y + static_cast<double>(dy) * ey);
}

int16_t TKiVPrintHandler::Imprimer(const platform::PrintSettings& s) {
  platform::PrintHost* host = platform::printHost();
  if (host == nullptr) {
    Message(kMessageSansSortie);
    return kMessageSansSortie;
  }
  BaseDD* base = fDoc.GetBase();
  const double k = base != nullptr ? base->GetEchelleImp().Get() : 0.0;
  int32_t f = 0, g = 0;
  if (!(k > 0) || !TDessinPrinter::FacteursEchelle(k, s.resolution, &f, &g)) {
    Message(kMessageEchelleNulle);
    return kMessageEchelleNulle;
  }
  if (!s.usable()) {
    Message(kMessagePagePetite);
    return kMessagePagePetite;
  }
  if (s.file.empty() && !host->hasPrinter()) {
    Message(kMessageSansSortie);
    return kMessageSansSortie;
  }
  const int32_t total = PagesH() * PagesV();
  const int32_t premiere = std::clamp(s.firstPage, 1, total);
  const int32_t derniere = std::clamp(s.lastPage, premiere, total);
  // The pages are laid out on their own, whatever the view's window holds: a hidden-line result
  // that window cut is computed again whole first. Stopped or failed, that run has said so and
  // nothing is printed.
  // The windows are served while the print goes, the document's views held as they are: a view
  // drawn meanwhile would cut that result by its window again.
  platform::BusyScope occupe;
  TenirVuesDocument(fDoc);
  if (ResultatCoupeParLaVue(fDoc)) {
    const int16_t r = fDoc.CalculPersEntier();
    if (r != kCalculPersFait && r != kCalculPersIncomplet) return kMessagePersArretee;
  }
  std::string erreur;
  std::unique_ptr<platform::PrintJob> job = host->openJob(s, &erreur);
  if (job == nullptr) {
    Message(kMessageEchec, erreur.c_str());
    return kMessageEchec;
  }
  TDessinPrinter imprimante;
  if (imprimante.ITDessinDevice(nullptr, 1, 0) != 0) {
    job->finish(&erreur);
    Message(kMessageEchec);
    return kMessageEchec;
  }
  imprimante.SetPreference(fDoc.GetPrefs());
  const double e = k * kPouce / s.resolution;
  // A print of many pages tells which page it is at, and Escape stops it between two pages: the
  // pages done so far go out. A page begun is drawn whole, however late in it Escape comes: paper
  // never shows half a plan. The windows are served meanwhile (the message line repainted at
  // every page, no command reaching the document), so that a tap of Escape, which comes as an
  // event, is heard; the view whose projection the pages borrow is not drawn again until the end.
  const int32_t nombre = derniere - premiere + 1;
  KbArretStart(0);
  for (int32_t n = premiere; n <= derniere; ++n) {
    if (nombre > 1) {
      AfficherPage(kMessagePage, n - premiere + 1, nombre);
      TKiVView::MontrerMaintenant(fDoc);
      platform::BusyScope::serveNow();
    }
    // A stop heard while the last page was drawn or the windows were served: the pages done go
    // out.
    if (n > premiere && KbArretClavier() != 0) {
      KbArretEnd();
      if (!job->finish(&erreur)) {
        Message(kMessageEchec, erreur.c_str());
        return kMessageEchec;
      }
      AfficherPage(kMessageArrete, n - premiere, nombre);
      return kMessageArrete;
    }
    platform::gfx::Surface* page = job->newPage();
    if (page == nullptr) {
      KbArretEnd();
      job->finish(&erreur);
      Message(kMessageEchec, erreur.c_str());
      return kMessageEchec;
    }
    {
      const KbArretDiffere entiere;
      DessinerPage(imprimante, *page, n, s.printableWidth(), s.printableHeight(), f, g, e);
    }
  }
  // A stop that came during the last page found nothing left to stop: every page went out. The
  // last look all the same, so that an Escape pressed meanwhile is the print's.
  KbArretClavier();
  KbArretEnd();
  if (!job->finish(&erreur)) {
    Message(kMessageEchec, erreur.c_str());
    return kMessageEchec;
  }
  Message(kMessageImprime);
  return 0;
}

void TKiVPrintHandler::DessinerPage(TDessin& imprimante, platform::gfx::Surface& page,
                                   int32_t numero, int32_t h, int32_t v, int32_t f, int32_t g,
                                   double e) {
  const int32_t nx = PagesH(), ny = PagesV();
  const int32_t colonne = (numero - 1) % nx, rangee = (numero - 1) / nx;
  BaseDD* base = fDoc.GetBase();
  const XPoint2 origine(base->GetOrigineImpX().Get(), base->GetOrigineImpY().Get());
  const XPoint2 centre = CentrePage(origine, colonne + 1, ny - rangee, nx, ny, h, v, e, e);
  if (const PreferenceDoc* p = fDoc.GetPrefs())
    TDessinPrinter::ResetPostScriptOptions(p->fPrintingParam);
  TDessin* ecran = DessinEcran(fDoc);
  const ProjectionEmpruntee pret(imprimante, ecran != nullptr ? ecran->GetProj() : nullptr);
  if (ecran != nullptr) {
    Photo camera;
    ecran->GetCurrentPhoto(&camera);
    imprimante.SetIndexPhoto(ecran->GetIndexPhoto());
    imprimante.SetCurrentPhoto(camera);
    XPoint3 o;
    XVecteur3 n;
    ecran->GetPlanTravail(o, n);
    imprimante.SetPlanTravail(o, n);
  }
  imprimante.GetDrawPort(&page, 0);
  platform::gfx::setCurrentPort(&page);
  imprimante.SetDrawArea(static_cast<int16_t>(std::min(h, 32767)),
                         static_cast<int16_t>(std::min(v, 32767)));
  imprimante.SetScale(&centre, f, g, 0);
  imprimante.MiseAJourClipVol();
  imprimante.SetPhotoScale();
  // The paper is blank already: the pass erases nothing.
  imprimante.BeginDrawing(0);
  imprimante.SetWrMode(kModeCopie);
  // What the view shows: its hidden-line result when it shows one, else the model.
  {
    const SelectionLevee sansSelection(*base);
    if (ecran != nullptr && !TracerVuePersSur(fDoc, imprimante))
      TracerBase(*base, &imprimante, nullptr, 1);
  }
  imprimante.EndDrawing(base);
  imprimante.ReleaseDrawPort(&page, 0);
  platform::gfx::setCurrentPort(nullptr);
}

// =============================================================================================
// Print frame

void TKiVPrintHandler::DrawCadreImpression(TKivDoc& doc, TDessin& device, const XPoint2* origine) {
  if (dynamic_cast<TDessinPrinter*>(&device) != nullptr) return;
  BaseDD* base = doc.GetBase();
  const PreferenceDoc* prefs = doc.GetPrefs();
  if (base == nullptr || prefs == nullptr || prefs->fPrintingParam == nullptr) return;
  const PrintingParam& p = *prefs->fPrintingParam;
  if (p.fCadreVisible == 0 || platform::printHost() == nullptr) return;
  TKiVPrintHandler* handler = doc.GetPrintHandler();
  if (handler == nullptr) return;
  const platform::PrintSettings& s = handler->Reglages();
  const double k = base->GetEchelleImp().Get();
  if (!(k > 0) || !s.usable()) return;
  const int32_t nx = handler->PagesH(), ny = handler->PagesV();
  const int64_t h = s.printableWidth(), v = s.printableHeight();
  const double ex = kPouce / s.resolution * k, ey = kPouce / s.resolution * k;
  const XPoint2 o = origine != nullptr
                        ? *origine
                        : XPoint2(base->GetOrigineImpX().Get(), base->GetOrigineImpY().Get());
  device.SelectPen(0, 0, p.fCouleurCadre.GetValeur());
  device.StartPath();
  // The bottom and right edges of the whole, the halving of its size taken in whole dots.
  const double vx = static_cast<double>(h * nx / 2) * ex, vy = static_cast<double>(v * ny / 2) * ey;
  Rect2 tout;
  tout.IRect2(XPoint2(o.x - vx, o.y - vy), XPoint2(o.x + vx, o.y + vy));
  device.MoveTo2(tout.xmin, tout.ymin, 1);
  device.LineTo2(tout.xmax, tout.ymin);
  device.LineTo2(tout.xmax, tout.ymax);
  // Then the top and left edges of every page, from its top right corner, each page half a page
  // (in whole dots) about its centre; together they draw every inner line once. Only the pages
  // that meet the view are drawn, so that the most pages the print settings allow cost no more
  // than those on the screen.
  const double wx = static_cast<double>(h / 2) * ex, wy = static_cast<double>(v / 2) * ey;
  const Rect2& vue = device.GetUserRect();
  const bool limitee = vue.xmax > vue.xmin && vue.ymax > vue.ymin;  // a view without an area: all
  // The pages whose centre lies within a page of the view, from the centres' spacing.
  const auto rang = [](double debut, double pas, double bas, double haut, int32_t n, int32_t* i0,
                       int32_t* i1) {
    *i0 = 1;
    *i1 = n;
    if (!(pas > 0)) return;
    const double a = std::floor((bas - debut) / pas), b = std::ceil((haut - debut) / pas);
    *i0 = static_cast<int32_t>(std::clamp(a, 1.0, static_cast<double>(n) + 1));
    *i1 = static_cast<int32_t>(std::clamp(b + 2, 0.0, static_cast<double>(n)));
  };
  int32_t i0 = 1, i1 = nx, j0 = 1, j1 = ny;
  if (limitee) {
    const XPoint2 premier = CentrePage(o, 1, 1, nx, ny, static_cast<int32_t>(h),
                                       static_cast<int32_t>(v), ex, ey);
    rang(premier.x, static_cast<double>(h) * ex, vue.xmin - wx, vue.xmax + wx, nx, &i0, &i1);
    rang(premier.y, static_cast<double>(v) * ey, vue.ymin - wy, vue.ymax + wy, ny, &j0, &j1);
  }
  if (static_cast<int64_t>(std::max(0, i1 - i0 + 1)) * std::max(0, j1 - j0 + 1) <= kPagesCadre) {
    for (int32_t i = i0; i <= i1; ++i)
      for (int32_t j = j0; j <= j1; ++j) {
        const XPoint2 c = CentrePage(o, i, j, nx, ny, static_cast<int32_t>(h),
                                     static_cast<int32_t>(v), ex, ey);
        Rect2 page;
        page.IRect2(XPoint2(c.x - wx, c.y - wy), XPoint2(c.x + wx, c.y + wy));
        device.MoveTo2(page.xmax, page.ymax, 1);
        device.LineTo2(page.xmin, page.ymax);
        device.LineTo2(page.xmin, page.ymin);
      }
  } else {
    // Pages too small to tell apart on the screen: one line per column and per row of those in
    // the view, across the whole.
    for (int32_t i = i0; i <= i1; ++i) {
      const double x = CentrePage(o, i, 1, nx, ny, static_cast<int32_t>(h),
                                  static_cast<int32_t>(v), ex, ey).x - wx;
      device.MoveTo2(x, tout.ymax, 1);
      device.LineTo2(x, tout.ymin);
    }
    for (int32_t j = j0; j <= j1; ++j) {
      const double y = CentrePage(o, 1, j, nx, ny, static_cast<int32_t>(h),
                                  static_cast<int32_t>(v), ex, ey).y + wy;
      device.MoveTo2(tout.xmax, y, 1);
      device.LineTo2(tout.xmin, y);
    }
  }
  device.EndPath();
}

// =============================================================================================
// Commands

int16_t ImpressionAtLaunch() {
  // With context drawing the pages carry their own lines: no PostScript beside them.
  if (gUseQuartz) PS_USE_POSTSCRIPT = 0;
  TDessinPrinter::ResetPostScriptOptions(nullptr);
  if (TDessinPrinter::AllouerBufferPostScript(2048) != 0) PS_USE_POSTSCRIPT = 0;
  RegistreCommandes& r = RegistreCommandes::Instance();
  for (int16_t c : {int16_t(platform::kCommandPageSetup), int16_t(platform::kCommandPrint),
                    int16_t(32304), int16_t(32306)}) {
    // Takes over the state commands' answer without a print handler.
    r.Retirer(c);
    r.Commande(c, Imprimer);
  }
  return 0;
}
