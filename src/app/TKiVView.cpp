// The drawing view's work: drawing the model through the view's device and keeping the traced
// picture, the rubber band drawn in the overlay over that picture, the conversion between view
// pixels and the user's coordinates, pointer moves, presses, the wheel and the keys handed to the
// document's active tool, the crosshair, dragging elements out of the view, and the scroll bars
// kept in step with the view's scale and centre.

#include "app/TKiVView.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "app/CommandesKiV.h"
#include "app/Fonction.h"
#include "app/TKiVPrintHandler.h"
#include "app/TKiVScrollBar.h"
#include "app/TKivDoc.h"
#include "app/TKivDocPers.h"
#include "database/BaseDD.h"
#include "foundation/FourCC.h"
#include "foundation/Numeric.h"
#include "foundation/Palette.h"
#include "geometry/TMatrice4.h"
#include "params/PreferenceApp.h"
#include "platform/framework/Application.h"
#include "platform/framework/Command.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/Menus.h"
#include "platform/framework/Services.h"
#include "platform/framework/Window.h"
#include "platform/gfx/Surface.h"
#include "render/ProcDessinGL.h"
#include "render/TDessin.h"
#include "render/TraceBase.h"

namespace {

TKiVView::TraceSousModele gTraceSousModele = nullptr;

// The view holding the rubber band's overlay, or none.
TKiVView* gProprietaireCalque = nullptr;

// Milliseconds after each frame drawn over a view.
int32_t gPauseAnimation = 0;

// The rubber band's overlay, the size of the view: the band is drawn over the model on the view's
// own surface, so the overlay passes every drawing on and only refuses to clear what lies under
// it.
class CalqueReticule : public platform::gfx::Surface {
 public:
  CalqueReticule(platform::gfx::Surface& s, int32_t largeur, int32_t hauteur)
      : s_(s), largeur_(largeur), hauteur_(hauteur) {}
  int32_t width() const override { return largeur_; }
  int32_t height() const override { return hauteur_; }
  void penSize(int16_t h, int16_t v) override { s_.penSize(h, v); }
  platform::gfx::IntPoint getPenSize() const override { return s_.getPenSize(); }
  void penMode(platform::gfx::PenMode mode) override { s_.penMode(mode); }
  void penPattern(const platform::gfx::Pattern8& p) override { s_.penPattern(p); }
  platform::gfx::Pattern8 getPenPattern() const override { return s_.getPenPattern(); }
  void foreColour(const platform::gfx::RGB16& c) override { s_.foreColour(c); }
  void backColour(const platform::gfx::RGB16& c) override { s_.backColour(c); }
  void moveTo(int32_t h, int32_t v) override { s_.moveTo(h, v); }
  void lineTo(int32_t h, int32_t v) override { s_.lineTo(h, v); }
  platform::gfx::IntPoint getPen() const override { return s_.getPen(); }
  void paintRect(const platform::LongRect& r) override { s_.paintRect(r); }
  void eraseRect(const platform::LongRect&) override {}
  void frameArc(const platform::LongRect& r, int16_t a, int16_t b) override {
    s_.frameArc(r, a, b);
  }
  void frameOval(const platform::LongRect& r) override { s_.frameOval(r); }
  void paintOval(const platform::LongRect& r) override { s_.paintOval(r); }
  void fillPoly(const std::vector<platform::gfx::IntPoint>& p,
                const platform::gfx::Pattern8& pattern) override {
    s_.fillPoly(p, pattern);
  }
  void erasePoly(const std::vector<platform::gfx::IntPoint>&) override {}
  void framePoly(const std::vector<platform::gfx::IntPoint>& p) override { s_.framePoly(p); }
  void setOrigin(int32_t h, int32_t v) override { s_.setOrigin(h, v); }
  void picComment(int16_t kind, const char* data, int32_t length) override {
    s_.picComment(kind, data, length);
  }
  void textFont(int16_t f) override { s_.textFont(f); }
  void textFace(int16_t f) override { s_.textFace(f); }
  void textSize(int16_t z) override { s_.textSize(z); }
  void textMode(platform::gfx::TextMode m) override { s_.textMode(m); }
  int16_t getTextFont() const override { return s_.getTextFont(); }
  int16_t getTextFace() const override { return s_.getTextFace(); }
  int16_t getTextSize() const override { return s_.getTextSize(); }
  void drawChar(char16_t c) override { s_.drawChar(c); }
  std::unique_ptr<Surface> newOffscreen(const platform::LongRect& r) override {
    return s_.newOffscreen(r);
  }
  void copyBits(Surface& source, const platform::LongRect& from,
                const platform::LongRect& to) override {
    s_.copyBits(source, from, to);
  }
  std::vector<uint8_t> grabJpeg(const platform::LongRect& from, int32_t w, int32_t h,
                                int32_t q) override {
    return s_.grabJpeg(from, w, h, q);
  }
  void beginPath() override { s_.beginPath(); }
  void moveToPoint(double x, double y) override { s_.moveToPoint(x, y); }
  void addLineToPoint(double x, double y) override { s_.addLineToPoint(x, y); }
  void addArc(double cx, double cy, double r, double a0, double a1) override {
    s_.addArc(cx, cy, r, a0, a1);
  }
  void closePath() override { s_.closePath(); }
  void strokePath() override { s_.strokePath(); }
  void fillPath() override { s_.fillPath(); }
  void setLineWidth(double w) override { s_.setLineWidth(w); }
  void setLineDash(double phase, const std::vector<double>& l) override {
    s_.setLineDash(phase, l);
  }
  void setStrokeColour(double r, double g, double b, double a) override {
    s_.setStrokeColour(r, g, b, a);
  }
  void setFillColour(double r, double g, double b, double a) override {
    s_.setFillColour(r, g, b, a);
  }
  void fillRect(double x, double y, double w, double h) override { s_.fillRect(x, y, w, h); }
  void clearRect(double, double, double, double) override {}
  void clipToRect(double x, double y, double w, double h) override { s_.clipToRect(x, y, w, h); }
  void resetClip() override { s_.resetClip(); }
  void setShouldAntialias(bool on) override { s_.setShouldAntialias(on); }
  void saveState() override { s_.saveState(); }
  void restoreState() override { s_.restoreState(); }
  void concatTransform(double a, double b, double c, double d, double tx, double ty) override {
    s_.concatTransform(a, b, c, d, tx, ty);
  }
  bool drawImage(double x, double y, double w, double h, const std::vector<uint8_t>& f) override {
    return s_.drawImage(x, y, w, h, f);
  }
  void selectFont(const std::string& name, double size) override { s_.selectFont(name, size); }
  void setFontSize(double size) override { s_.setFontSize(size); }
  void showText(double x, double y, double degrees, double shear, double scale,
                const std::string& font, double size, const std::u16string& text,
                int16_t face = 0) override {
    s_.showText(x, y, degrees, shear, scale, font, size, text, face);
  }
  void flush() override {}

 private:
  platform::gfx::Surface& s_;
  int32_t largeur_, hauteur_;
};

class DessinModele : public DessinDocument {
 public:
  // The grid under the model, then the database's box and its elements.
  void Tracer(TKivDoc& doc, platform::View& view) override {
    auto* vue = dynamic_cast<TKiVView*>(&view);
    if (vue == nullptr || vue->GetDessin() == nullptr || doc.GetBase() == nullptr) return;
    TDessin* d = vue->GetDessin();
    // Through OpenGL the pass compiles the lists and the frame shows them; without a context
    // the device falls back to its plain drawing.
    const bool gl = d->UseOpenGL() && d->SetupOpenGL() == 0;
    TKiVPrintHandler::DrawCadreImpression(doc, *d, nullptr);
    if (gTraceSousModele != nullptr) gTraceSousModele(doc, *d);
    // The hidden-line result the view shows, in place of the wire-frame.
    if (!gl && TracerVuePers(doc, *d)) return;
    TraceBoite(*doc.GetBase(), d);
    Fonction* outil = doc.FonctionActive();
    d->SetFamilleCachee(outil != nullptr ? outil->FamilleCachee() : 0);
    TracerBase(*doc.GetBase(), d, nullptr, 1);
    d->SetFamilleCachee(0);
    if (gl) FlushGL(*doc.GetBase(), d, nullptr);
  }
  void EtatVersBase(TKivDoc& doc, BaseDD& base) override {
    TDessin* d = Dessin(doc);
    if (d == nullptr) return;
    d->GetCurrentPhoto(&base.GetPhoto());
    base.SetIndexPhoto(static_cast<int32_t>(d->GetIndexPhoto()));
    XPoint3 origine;
    XVecteur3 normale;
    d->GetPlanTravail(origine, normale);
    base.SetPlanTravail(&origine, &normale);
  }
  void EtatDepuisBase(TKivDoc& doc, BaseDD& base) override {
    TDessin* d = Dessin(doc);
    if (d == nullptr) return;
    const int32_t slot = base.GetIndexPhoto();
    // The camera of the slot shown at the save comes back with its centre and scale.
    if (slot >= 0 && slot < TDessin::kNbPhotos)
      d->SelectPhoto(static_cast<uint32_t>(slot), base.GetPhoto());
    XPoint3 origine;
    XVecteur3 normale;
    base.GetPlanTravail(&origine, &normale);
    d->SetPlanTravail(origine, normale);
    // The bars show the centre and scale that came back, so that the first scroll starts there.
    if (auto* vue = dynamic_cast<TKiVView*>(doc.GetKiVView())) vue->UpdateScrolls();
  }
  bool Camera(TKivDoc& doc, Photo* camera, int32_t* slot) override {
    TDessin* d = Dessin(doc);
    if (d == nullptr) return false;
    d->GetCurrentPhoto(camera);
    *slot = static_cast<int32_t>(d->GetIndexPhoto());
    return true;
  }

 private:
  static TDessin* Dessin(TKivDoc& doc) {
    auto* vue = dynamic_cast<TKiVView*>(doc.GetKiVView());
    return vue != nullptr ? vue->GetDessin() : nullptr;
  }
};

// Follows a press in a drawing view. Every phase snaps the pointer; the press and the release
// reach the document as the snapped points, the moves in between draw the tool's rubber band.
class TTrackerKiV : public platform::Tracker {
 public:
  TTrackerKiV(TKiVView* vue, platform::Point debut)
      : Tracker(kCommandeSuivi, vue, false, false, vue, debut), fVue(vue) {}
  platform::Tracker* trackMouse(platform::TrackPhase phase, platform::Point anchor,
                                platform::Point previous, platform::Point next,
                                bool moved) override {
    // A press held back from the tool reaches it once it moves, from where it was pressed; a
    // release that never moved ends it without the tool seeing anything.
    bool retenue = fVue->PresseRetenue();
    if (retenue && moved && phase != platform::TrackPhase::Begin) {
      fVue->FinPresseRetenue(true);
      retenue = false;
    } else if (retenue && phase == platform::TrackPhase::End) {
      fVue->FinPresseRetenue(false);
    }
    if (!retenue) Suivre(phase, next);
    // While the press lasts the pointer shows the drag of the active tool; once it is over, what
    // the view shows under it (the tool may have changed).
    if (platform::Application* app = platform::Application::current())
      if (platform::WindowSystem* ws = app->windowSystem())
        ws->setCursor(phase == platform::TrackPhase::End ? fVue->cursorAt(next)
                                                           : fVue->trackingCursor());
    (void)anchor, (void)previous;
    return this;
  }

 private:
  void Suivre(platform::TrackPhase phase, platform::Point next) {
    auto* doc = dynamic_cast<TKivDoc*>(fVue->document());
    if (doc == nullptr || platform::inModalState() || !fVue->extent().contains(next)) return;
    const bool suite = phase == platform::TrackPhase::Continue;
    fVue->DoReticule(next, !suite);
    // A continuing phase comes from a pointer movement whose band is drawn already: the document
    // has nothing more to do with it.
    if (suite || !fVue->PointValide()) return;
    if (phase == platform::TrackPhase::Begin) doc->SetPointDepot(fVue->PointCourant());
    doc->DoTrackMouse(fVue->PointCourant(), static_cast<int16_t>(phase));
    fVue->SetPointValide(false);
  }

  static constexpr platform::CommandNumber kCommandeSuivi = 403;
  TKiVView* fVue;
};

// Follows a drag of the selection over a drawing view (the press began in the source view, whose
// tool has had its begin phase). Over the source view it feeds the tool as the mouse tracker does,
// and a drop there ends the press at the drop point. Dropped over a drawing view of another
// document while the source's tool is the selection tool, it copies the source's selection there
// (cuts it with Option), moved from the press point to the snapped drop point, as one undo step of
// that document; the source's tool is then issued again, which ends its press. The elements go
// through the application's paste buffer, never through the drag.
class TDragTrackerKiV : public platform::DragTracker {
 public:
  explicit TDragTrackerKiV(TKiVView* vue)
      : DragTracker(vue), fVue(vue), fDoc(dynamic_cast<TKivDoc*>(vue->document())) {}

  void doDragEnter() override { fVue->DoReticule(fVue->PositionPointeur(), true); }
  void doDragWithin(platform::Point where) override {
    fDerniere = where;
    fVue->DoReticule(where, false);
  }
  void doDragLeave() override {
    fVue->DoReticule(fVue->PositionPointeur(), true);
    if (fDepose && Source() == fVue && fDoc != nullptr && fVue->PointValide()) {
      fDoc->DoTrackMouseEnd(fVue->PointCourant());
      fVue->SetPointValide(false);
    }
  }
  std::unique_ptr<platform::Command> doMakeDragDropCommand(
      const platform::DragContent&) override {
    fDepose = true;
    TKiVView* source = Source();
    if (source == nullptr || source == fVue) return nullptr;
    auto* docSource = dynamic_cast<TKivDoc*>(source->document());
    if (docSource == nullptr || fDoc == nullptr || docSource == fDoc) return nullptr;
    // The tool's own command: the default tool of the palette (9998) is the selection tool too.
    Fonction* outil = docSource->FonctionActive();
    if (outil == nullptr || outil->GetCommande() != kCommandeSelection) return nullptr;
    BaseDD* de = docSource->GetBase();
    BaseDD* vers = fDoc->GetBase();
    if (de == nullptr || vers == nullptr) return nullptr;
    // Option (which the preferences may invert) cuts.
    const bool couper =
        platform::keyboardState().optionDown() != (gPref != nullptr && gPref->fInverseOption != 0);
    if (couper) {
      de->ReserveData();
      de->Couper();
    } else {
      de->Copier();
    }
    source->InvalidateAll();
    const XPoint3 q = fDoc->Saisie(fVue, fDerniere.x, fDerniere.y, false);
    const XPoint3 depart = docSource->GetPointDepot();
    if (gPressePapier != nullptr && gPressePapier != vers) {
      TMatrice4 m;
      m.InitTranslate(q.x - depart.x, q.y - depart.y, q.z - depart.z);
      gPressePapier->Transformer(m, 1);
      vers->ReserveData();
      vers->Coller(fDoc);
    }
    if (platform::Application* app = platform::Application::current())
      app->postCommand(std::make_unique<TCommandKiV>(kCommandeRedessiner, fDoc));
    return std::make_unique<TCommandKiV>(docSource->GetCommandeActive(), docSource);
  }
  // The receiver's request for the promised elements: the source's tool is issued again; the
  // elements themselves are in the paste buffer already.
  void doFulfillPromise(platform::DragItem&) override {
    TKiVView* source = Source();
    auto* docSource = source != nullptr ? dynamic_cast<TKivDoc*>(source->document()) : nullptr;
    platform::Application* app = platform::Application::current();
    if (docSource == nullptr || app == nullptr) return;
    app->postCommand(std::make_unique<TCommandKiV>(docSource->GetCommandeActive(), docSource));
  }

 private:
  static constexpr uint32_t kCommandeSelection = 9997;
  static constexpr platform::CommandNumber kCommandeRedessiner = 31013;
  static TKiVView* Source() {
    platform::Application* app = platform::Application::current();
    return app != nullptr ? dynamic_cast<TKiVView*>(app->dragSource()) : nullptr;
  }

  TKiVView* fVue;
  TKivDoc* fDoc;
  platform::Point fDerniere{0, 0};  // the last position within the view
  bool fDepose = false;
};

// A snapped point beyond this on any axis is no point.
constexpr double kLimitePoint = 2e20;
// The limits of database lengths.
constexpr double kLBDDMin = -1e20;
constexpr double kLBDDMax = 1e20;

}  // namespace

TKiVView::TKiVView() : fDessin(std::make_unique<TDessin>()) {
  if (fDessin->ITDessinDevice(this, 0, 0) != 0) fDessin.reset();
}

TKiVView::~TKiVView() {
  if (gProprietaireCalque == this) gProprietaireCalque = nullptr;
}

TKiVView* TKiVView::ProprietaireCalque() { return gProprietaireCalque; }

DessinDocument& TKiVView::DessinModele() {
  static ::DessinModele modele;
  return modele;
}

namespace {

// Through OpenGL: the band compiled into the database's band list, or the list left empty when
// the view shows no band.
void CompilerBande(TKiVView& vue, BaseDD& base, TDessin& d, bool bande, XPoint3 point) {
  if (!bande) {
    ViderBandeGL(base, d);
    return;
  }
  if (!DebutBandeGL(base, d)) return;
  vue.DrawReticule(point);
  FinBandeGL(base, d);
}

}  // namespace

// A drawing for the band alone, over the whole view and with the model's picture kept, puts the
// picture back; any other drawing traces the model, and when it covers the whole view keeps its
// pixels as the new picture. The band comes last in both. A redraw writes nothing on the message
// line (no count or duration of its own): the line keeps the tool's prompt and the last message.
void TKiVView::draw(platform::gfx::Surface* surface, const platform::Rect& area) {
  View::draw(surface, area);
  auto* doc = dynamic_cast<TKivDoc*>(document());
  if (doc == nullptr) return;
  if (fDessin == nullptr || surface == nullptr) {
    doc->Tracer(*this);
    return;
  }
  const platform::Rect e = extent();
  const platform::LongRect vue{0, 0, e.width(), e.height()};
  fEnDessin = true;
  fDessin->SetPreference(doc->GetPrefs());
  // The view is cleared in the document's background colour.
  if (doc->GetBase() != nullptr) fDessin->SetBackGroundColor(doc->GetBase()->AdresseCouleurFond());
  fDessin->GetDrawPort(surface, 0);
  OublierBandePerimee();
  // Through OpenGL the band is the database's band list, drawn within the frame: a band alone
  // shows the frame again with the new list.
  const bool gl = fDessin->UseOpenGL() && fDessin->SetupOpenGL() == 0 && doc->GetBase() != nullptr;
  if (gl) CompilerBande(*this, *doc->GetBase(), *fDessin, fBandeAffichee, fPointCourant);
  if (gl && fBandeSeule && area == e && doc->GetBase()->GetListeGLBase() != 0) {
    FlushGL(*doc->GetBase(), fDessin.get(), nullptr);
  } else if (!gl && fBandeSeule && area == e && ImageModeleValide()) {
    surface->copyBits(*fImage, vue, vue);
  } else {
    AjusterAire();
    // The model is traced on the document's background colour (OpenGL clears its frame in it).
    if (!gl) {
      fDessin->ApplyBackGroundColor();
      surface->eraseRect(platform::LongRect{area.left, area.top, area.right, area.bottom});
    }
    doc->Tracer(*this);
    GarderImage(*surface, area == e);
  }
  if (fBandeAffichee && !gl) {
    CalqueReticule calque(*surface, e.width(), e.height());
    fCalque = &calque;
    DrawReticule(fPointCourant);
    fCalque = nullptr;
  }
  if (fTraceCalque != nullptr) {
    CalqueReticule calque(*surface, e.width(), e.height());
    fDessin->SetReticuleContext(&calque);
    (*fTraceCalque)(*fDessin);
    fDessin->UnsetReticuleContext(&calque);
  }
  fDessin->ReleaseDrawPort(surface, 0);
  fEnDessin = false;
}

void TKiVView::ModeleChange(TKivDoc& doc) {
  for (platform::Window* w : doc.windows()) {
    auto* vue = dynamic_cast<TKiVView*>(w->findSubView(kIdentifiantVue));
    if (vue != nullptr && !vue->fEnDessin) vue->InvalidateAll();
  }
}

void TKiVView::MontrerMaintenant(TKivDoc& doc) {
  platform::Application* app = platform::Application::current();
  if (app == nullptr || app->windowSystem() == nullptr) return;
  for (platform::Window* w : doc.windows())
    if (w != nullptr && w->isOpen() && !w->invalidArea().empty())
      app->windowSystem()->updateNow(*w);
}

void TKiVView::GarderImage(platform::gfx::Surface& surface, bool complete) {
  fImageValide = false;
  if (!complete) return;
  const platform::Rect e = extent();
  const platform::LongRect vue{0, 0, e.width(), e.height()};
  if (fImage == nullptr || fImage->width() != vue.width() || fImage->height() != vue.height())
    fImage = surface.newOffscreen(vue);
  if (fImage == nullptr) return;
  fImage->copyBits(surface, vue, vue);
  fImageValide = true;
}

void TKiVView::RafraichirBande() {
  platform::Window* w = window();
  // Within a drawing the band's change shows in that drawing.
  if (w == nullptr || fEnDessin) return;
  // Something else waiting to be drawn here may be a change of the model.
  fBandeSeule = w->invalidArea().intersected(localToWindow(extent())).empty();
  invalidateAll();
  update();
  fBandeSeule = false;
}

void TKiVView::AfficherCalque(const TraceCalque& trace) {
  if (window() == nullptr || fEnDessin) return;
  fTraceCalque = &trace;
  RafraichirBande();
  fTraceCalque = nullptr;
  if (gPauseAnimation > 0) std::this_thread::sleep_for(std::chrono::milliseconds(gPauseAnimation));
}

void TKiVView::SetPauseAnimation(int32_t millisecondes) {
  gPauseAnimation = std::max(millisecondes, 0);
}

int32_t TKiVView::PauseAnimation() { return gPauseAnimation; }

void TKiVView::AjusterAire() {
  if (fDessin == nullptr) return;
  fImageValide = false;
  const platform::Rect e = extent();
  fDessin->SetDrawArea(static_cast<int16_t>(e.width()), static_cast<int16_t>(e.height()));
  fDessin->MiseAJourClipVol();
}

void TKiVView::doPostCreate(platform::Document* document) {
  View::doPostCreate(document);
  AjusterAire();
  UpdateScrolls();
}

void TKiVView::frameChanged(const platform::Rect& oldFrame) {
  View::frameChanged(oldFrame);
  AjusterAire();
  UpdateScrolls();
}

void TKiVView::ResetPalGreen() {
  auto* doc = dynamic_cast<TKivDoc*>(document());
  platform::Window* palette = doc != nullptr ? doc->GetPal(TKivDoc::kPalettePlan) : nullptr;
  if (palette == nullptr) return;
  if (auto* popup = dynamic_cast<platform::Control*>(palette->findSubView(FourCC("popg"))))
    popup->setValue(1, true);
}

void TKiVView::UpdateScrolls() {
  platform::View* parent = superView();
  if (parent == nullptr || fDessin == nullptr || fDessin->GetNum() == 0) return;
  // The coordinates window's scale follows the view's as the bars do.
  Fonction::ShowEchelle(dynamic_cast<TKivDoc*>(document()), fDessin.get());
  TKiVScrollBar* verticale = nullptr;
  TKiVScrollBar* horizontale = nullptr;
  for (const auto& v : parent->subViews()) {
    if (v->identifier() == FourCC("vsrl")) verticale = dynamic_cast<TKiVScrollBar*>(v.get());
    if (v->identifier() == FourCC("hsrl")) horizontale = dynamic_cast<TKiVScrollBar*>(v.get());
  }
  if (verticale == nullptr || horizontale == nullptr) return;
  // Every view keeps both bars, a perspective too: they pan its projection plane as they pan the
  // plan, and a bar hidden by an earlier state comes back.
  for (TKiVScrollBar* barre : {verticale, horizontale}) {
    barre->setEnabled(true);
    if (!barre->isShown()) barre->show(true, true);
  }
  const double s = static_cast<double>(fDessin->GetDen()) / fDessin->GetNum();  // units per pixel
  const XPoint2 c = fDessin->GetCentre();
  const platform::Rect e = extent();
  auto regler = [s](TKiVScrollBar* barre, double taille, double valeur) {
    double mini = std::rint(kLBDDMin / s + 0.5 * taille);
    mini = mini > 0 ? 0 : std::max(mini, -32767.0);
    double maxi = std::rint(kLBDDMax / s - 0.5 * taille);
    maxi = maxi < 0 ? 0 : std::min(maxi, 32767.0);
    double page = std::rint(taille / 10 * 9);
    if (page > maxi) page = 0.5 * maxi;
    barre->SetPageStep(SaturerLong(page));
    barre->SetValues(SaturerLong(valeur), SaturerLong(mini), SaturerLong(maxi), true);
  };
  // The view's v runs down while the drawing's y runs up.
  regler(verticale, e.height(), -std::rint(c.y / s));
  regler(horizontale, e.width(), std::rint(c.x / s));
}

XPoint2 TKiVView::ViewToUserCoord(int32_t h, int32_t v) const {
  XPoint2 p(0, 0);
  if (fDessin != nullptr) fDessin->DeviceToUserCoord(h, v, &p.x, &p.y);
  return p;
}

bool TKiVView::doMouseCommand(platform::Point where, const platform::MouseEvent& event,
                              platform::Point) {
  auto* doc = dynamic_cast<TKivDoc*>(document());
  if (doc == nullptr) return false;
  // A first click in a view that is not the target only makes it the target, unless the target
  // was in a palette: a palette is used on the way to the drawing, whose click goes on to the tool.
  // The press that brings the view's window to the front is such a first click: the window made
  // the view its target on the way.
  bool premier = event.activatesWindow;
  platform::Application* app = platform::Application::current();
  if (app != nullptr && app->target() != this) {
    auto* cible = dynamic_cast<platform::View*>(app->target());
    const platform::Window* fenetre = cible != nullptr ? cible->window() : nullptr;
    const bool palette = fenetre != nullptr && fenetre->isFloating();
    if (!becomeTarget()) return true;
    premier = premier || !palette;
  }
  // A first press that moves is a drag all the same: it is held back until it moves, and then
  // goes to the tool as any press.
  fPresseRetenue = premier && event.stillDown;
  fPositionRetenue = where;
  if (premier && !event.stillDown) return true;
  if (!premier) {
    fPositionPress = fPositionPointeur;
    fTenirPress = true;
  }
  if (event.stillDown) {
    trackMouse(std::make_unique<TTrackerKiV>(this, where), event);
    return true;
  }
  // Released already: a press and a release at the current point, which is not snapped again
  // (the press makes the pointer move, which would).
  const XPoint3 point = fPointCourant;
  doc->DoTrackMouse(point, 0);
  doc->DoTrackMouse(point, 2);
  return true;
}

bool TKiVView::willDrag() const { return document() != nullptr; }

void TKiVView::FinPresseRetenue(bool debut) {
  if (!fPresseRetenue) return;
  fPresseRetenue = false;
  auto* doc = dynamic_cast<TKivDoc*>(document());
  if (!debut || doc == nullptr || platform::inModalState()) return;
  fPositionPress = fPositionRetenue;
  fTenirPress = true;
  DoReticule(fPositionRetenue, true);
  if (!fPointValide) return;
  doc->SetPointDepot(fPointCourant);
  doc->DoTrackMouse(fPointCourant, static_cast<int16_t>(platform::TrackPhase::Begin));
  fPointValide = false;
}

namespace {

constexpr int16_t kCurseurOutil = 1000;  // the plain arrow
constexpr uint32_t kOutilSelection = 9997;
constexpr uint32_t kOutilRotation = 9996;

uint32_t OutilActif(const platform::View& vue) {
  auto* doc = dynamic_cast<TKivDoc*>(vue.document());
  return doc != nullptr && doc->FonctionActive() != nullptr ? doc->FonctionActive()->GetCommande()
                                                            : 0;
}

// The bundle has no cursor 1000: the tools without a cursor of their own keep the arrow.
int16_t Curseur(int16_t id) { return id == kCurseurOutil ? platform::kArrowCursor : id; }

}  // namespace

int16_t TKiVView::GetWillDragCursorID() const {
  const uint32_t outil = OutilActif(*this);
  return outil == kOutilSelection ? 1001 : outil == kOutilRotation ? 1003 : kCurseurOutil;
}

int16_t TKiVView::GetIsDraggingCursorID() const {
  const uint32_t outil = OutilActif(*this);
  return outil == kOutilSelection ? 1002 : outil == kOutilRotation ? 1004 : kCurseurOutil;
}

int16_t TKiVView::trackingCursor() const { return Curseur(GetIsDraggingCursorID()); }

int16_t TKiVView::cursorAt(platform::Point where) const {
  platform::Application* app = platform::Application::current();
  if (app == nullptr || app->target() != this) return platform::View::cursorAt(where);
  return Curseur(GetWillDragCursorID());
}

void TKiVView::doAddDragContent(platform::DragContent& content) {
  // A press held back becomes a drag before it moved within the view: the tool has its press.
  FinPresseRetenue(true);
  platform::DragItem item;
  item.flavor = kSaveurDrag;
  item.promised = true;
  content.items.push_back(item);
}

bool TKiVView::acceptsDrag(const platform::DragContent& content) const {
  return document() != nullptr && content.isOnly(kSaveurDrag);
}

std::unique_ptr<platform::DragTracker> TKiVView::doMakeDragTracker(const platform::DragContent&) {
  return std::make_unique<TDragTrackerKiV>(this);
}

// Only the target view follows the pointer: a move over another view draws no band there.
void TKiVView::doMouseMoved(platform::Point where, platform::Modifiers) {
  platform::Application* app = platform::Application::current();
  if (app != nullptr && app->target() != this) return;
  DoReticule(where, false);
}

void TKiVView::doMouseLeft() {
  if (gProprietaireCalque == this) gProprietaireCalque = nullptr;
  OterBande();
}

bool TKiVView::EstVisible(platform::Point p) const {
  if (!extent().contains(p)) return false;
  // A palette above the view hides the part of it that it covers.
  platform::Application* app = platform::Application::current();
  if (app == nullptr) return true;
  const platform::Point global = localToGlobal(p);
  for (platform::Window* w : app->windows())
    if (w->isFloating() && w->isOpen() && w->isShown() && w->frame().contains(global)) return false;
  return true;
}

void TKiVView::DoReticule(platform::Point where, bool noDraw) {
  auto* doc = dynamic_cast<TKivDoc*>(document());
  if (doc == nullptr || doc->FonctionActive() == nullptr) return;
  platform::Point p = where;
  if (fTenirPress) {
    if (doc->FonctionActive()->EqualViewPoint(PositionVue{fPositionPress.x, fPositionPress.y},
                                              PositionVue{p.x, p.y})) {
      p = fPositionPress;
    } else {
      fTenirPress = false;
    }
  }
  const bool avant = fBandeAffichee;
  fBandeAffichee = false;
  // Outside the visible part nothing is snapped and the point keeps its value; the overlay is
  // freed.
  if (!EstVisible(p)) {
    if (gProprietaireCalque == this) gProprietaireCalque = nullptr;
    if (avant) RafraichirBande();
    return;
  }
  const XPoint3 q = doc->Saisie(this, p.x, p.y, !noDraw);
  if (std::fabs(q.x) > kLimitePoint || std::fabs(q.y) > kLimitePoint ||
      std::fabs(q.z) > kLimitePoint) {
    fPointValide = false;
  } else {
    fPositionPointeur = p;
    fPointCourant = q;
    fPointValide = true;
  }
  if (!noDraw) {
    if (gProprietaireCalque != this) ResetOverlayWindow();
    fBandeAffichee = true;
    fPointBande = PointBandeVue();
    Fonction* outil = doc->FonctionActive();
    outil->SetVue(this);
    outil->ShowCoord(&fPointCourant);
  }
  if (avant || fBandeAffichee) RafraichirBande();
}

bool TKiVView::doKeyEvent(const platform::KeyEvent& event) {
  if (event.text[0] == 'q' && event.text[1] == '\0') return true;
  return View::doKeyEvent(event);
}

void TKiVView::InstallerTraceSousModele(TraceSousModele trace) { gTraceSousModele = trace; }

void TKiVView::DrawReticule(XPoint3& point) {
  auto* doc = dynamic_cast<TKivDoc*>(document());
  Fonction* outil = doc != nullptr ? doc->FonctionActive() : nullptr;
  if (outil == nullptr || fDessin == nullptr || doc->GetBase() == nullptr) return;
  fDessin->SelectBrush(0, ColorFromClut(0));
  outil->SetVue(this);
  if (fCalque != nullptr) fDessin->SetReticuleContext(fCalque);
  fDessin->SelectPen(0, 0,
                     gPref != nullptr ? gPref->fCouleurReticule.GetValeur() : ColorFromClut(0));
  outil->Reticule(point);
  if (fCalque != nullptr) fDessin->UnsetReticuleContext(fCalque);
  outil->Reticule2(point);
}

void TKiVView::becameTarget() {
  platform::View::becameTarget();
  if (auto* doc = dynamic_cast<TKivDoc*>(document())) {
    for (uint32_t item : {FourCC("clpn"), FourCC("clpc"), FourCC("clps")})
      doc->UpdatePalKiV(static_cast<int16_t>(TKivDoc::kPalettePlan), item);
  }
  ResetOverlayWindow();
}

void TKiVView::ResetOverlayWindow() {
  KillOverlayWindow();
  gProprietaireCalque = this;
}

void TKiVView::KillOverlayWindow() {
  TKiVView* proprietaire = gProprietaireCalque;
  gProprietaireCalque = nullptr;
  if (proprietaire != nullptr && proprietaire != this) proprietaire->OterBande();
  OterBande();
}

XPoint2 TKiVView::PointBandeVue() const {
  if (fDessin == nullptr || fDessin->GetProj() == nullptr) return XPoint2(0, 0);
  const XPoint2 projete = fDessin->Projette(fPointCourant);
  DevPointReel ecran{};
  fDessin->UserToDeviceCoord(&projete, &ecran, 1);
  return XPoint2(ecran.x, ecran.y);
}

void TKiVView::OublierBandePerimee() {
  if (!fBandeAffichee) return;
  if (platform::inModalState()) {
    fBandeAffichee = false;
    return;
  }
  if (fDessin == nullptr || fDessin->GetProj() == nullptr) return;
  const XPoint2 ici = PointBandeVue();
  if (std::fabs(ici.x - fPointBande.x) > 0.5 || std::fabs(ici.y - fPointBande.y) > 0.5)
    fBandeAffichee = false;
}

void TKiVView::OterBandeOutilQuitte() {
  if (!fBandeAffichee) return;
  fBandeAffichee = false;
  platform::Window* w = window();
  if (w == nullptr || fEnDessin) return;
  // A drawing of the view already waits (the command changes what the view shows): it shows no
  // band. Otherwise the model's picture is put back over the band; the model is not traced again
  // for a band.
  if (!w->invalidArea().intersected(localToWindow(extent())).empty()) return;
  RafraichirBande();
}

void TKiVView::OterBande() {
  if (!fBandeAffichee) return;
  fBandeAffichee = false;
  RafraichirBande();
}

bool TKiVView::doMouseWheel(platform::Point, int32_t deltaX, int32_t deltaY, platform::Modifiers) {
  auto* doc = dynamic_cast<TKivDoc*>(document());
  if (doc == nullptr || fDessin == nullptr) return false;
  const int32_t delta = deltaY != 0 ? deltaY : deltaX;
  const XPoint2 c = fDessin->GetCentre();
  const double z = static_cast<double>(fDessin->GetNum()) / static_cast<double>(fDessin->GetDen());
  const XPoint2 p = doc->FonctionActive() != nullptr ? doc->FonctionActive()->GetLastPntP() : c;
  const double k = delta < 0 ? -0.1 : 0.1;
  const double z2 = delta < 0 ? z * 90 / 100 : z * 110 / 100;
  const XPoint2 centre(c.x + (p.x - c.x) * k, c.y + (p.y - c.y) * k);
  int32_t num, den;
  if (z2 > 10) {
    num = SaturerLong(z2);
    den = 1;
  } else if (z2 > 1) {
    num = SaturerLong(10 * z2);
    den = 10;
  } else if (z2 > 0.1) {
    num = 10;
    den = SaturerLong(10 / z2);
  } else {
    num = 1;
    den = SaturerLong(1 / z2);
  }
  fDessin->SetScale(&centre, num, den, 0);
  fImageValide = false;
  UpdateScrolls();
  invalidateAll();
  if (platform::Application* app = platform::Application::current()) app->sendMouseMoved();
  return true;
}

void TKiVView::doSetupMenus(platform::MenuSetup& menus) {
  View::doSetupMenus(menus);
  for (platform::CommandNumber c = 31007; c <= 31020; ++c) menus.enable(c, true);
  menus.enable(31022, true);
  menus.enable(31044, true);
  auto* doc = dynamic_cast<TKivDoc*>(document());
  const bool dessin = doc != nullptr && !doc->IsLayout();
  // Placing a drawing (2100) is a sheet's tool: a drawing document has no dispatcher for it, so it
  // is offered in sheets only rather than enabled everywhere and then refused.
  menus.enable(2100, doc != nullptr && doc->IsLayout());
  for (platform::CommandNumber c = 32200; c <= 32207; ++c) menus.enable(c, dessin);
  for (platform::CommandNumber c : {32210, 32252, 32253, 27000, 27001, 32013})
    menus.enable(c, dessin);
  for (platform::CommandNumber c = 32336; c <= 32345; ++c) menus.enable(c, dessin);
}
