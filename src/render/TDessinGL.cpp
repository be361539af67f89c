// The OpenGL road of the model device and of the database's drawing: the view's context (made
// through the platform's GL interface, shown in the view's picture), the elements' display lists
// compiled through the device's OpenGL sink, the database's own lists (model, grid, rubber band,
// box), the device's segments and crosshair as GL lines, and one frame of the database with the
// camera's matrices and the document's lighting. Without a context everything here does nothing
// and answers 0, and the device draws as it does without OpenGL.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/Photo.h"
#include "foundation/Messages.h"
#include "foundation/Palette.h"
#include "geometry/PlanProj.h"
#include "params/PreferenceApp.h"
#include "params/PreferenceDoc.h"
#include "params/Trame.h"
#include "params/ViewParams.h"
#include "platform/framework/Busy.h"
#include "platform/gfx/GLInterface.h"
#include "render/DessinElements.h"
#include "render/Interruption.h"
#include "render/PhotoProjection.h"
#include "render/ProcDessinGL.h"
#include "render/Projection.h"
#include "render/ServicesRendu.h"
#include "render/TDessin.h"

namespace gl = platform::gfx::gl;
using platform::gfx::GLInterface;

namespace {

constexpr int16_t kMessageSansOpenGL = 700;

// Indices of the database's own lists.
constexpr int16_t kListeTrame = 0, kListeBande = 1, kListeBoite = 2;

ExplosionTrameGL gExplosionTrame = nullptr;
// The view whose context holds each database's lists (and its elements'): the last one that
// compiled or drew them, with that context's generation. A view forgets its databases when its
// context goes.
struct VueDesListes {
  TDessin2D* vue;
  uint32_t generation;
};
std::unordered_map<const BaseDD*, VueDesListes> gVuesDesListes;

void OublierNomsListes(BaseDD& base, TDessin2D& device);
void LibererListes(BaseDD& base, TDessin2D& vue);

// The view whose context holds the database's lists now; none when no view drew the database or
// that view's context went.
TDessin2D* VueDesListes(const BaseDD* base) {
  const auto it = base != nullptr ? gVuesDesListes.find(base) : gVuesDesListes.end();
  if (it == gVuesDesListes.end() || it->second.vue->ContexteGL() == nullptr ||
      it->second.generation != it->second.vue->GetGenerationGL())
    return nullptr;
  return it->second.vue;
}

// The database's lists are about to be compiled or drawn in this view's context. Names given by
// another context (another view's, or this view's before it was made again) mean nothing here,
// and this context may give the same numbers to other lists: the lists are released in the
// context that still holds them (two views of one document drawn in turn would otherwise leave a
// whole set behind in the other's context at every turn), their names forgotten, and every list
// is compiled anew under a name of this context.
void NoterVue(BaseDD& base, TDessin2D& device) {
  const auto it = gVuesDesListes.find(&base);
  if (it == gVuesDesListes.end() || it->second.vue != &device ||
      it->second.generation != device.GetGenerationGL()) {
    if (TDessin2D* ancienne = VueDesListes(&base); ancienne != nullptr && ancienne != &device)
      LibererListes(base, *ancienne);
    OublierNomsListes(base, device);
  }
  gVuesDesListes[&base] = {&device, device.GetGenerationGL()};
}

// The slices of the model's lists. Mesa's software renderer spends tens of microseconds on every
// list it compiles, so a run of stale roots in a row (a model opened, a mode changed) goes into
// lists of up to kRacinesParTranche roots, which each member names as its own. A slice stands
// while each member is a root, names it and is unmarked, and no other root lies between its
// first and last members; otherwise it is released and its members compiled again. An element
// compiled alone (after an edit) takes a list of its own, which releases its slice. A few roots in
// a row keep a list each, so that a small model's edits compile one element.
constexpr size_t kRacinesMinTranche = 16;

struct TrancheModele {
  uint32_t nom = 0;
  std::vector<uint32_t> membres;
};

// The slices of each database in each view's context.
using VueEtBase = std::pair<const TDessin2D*, const BaseDD*>;
std::map<VueEtBase, std::vector<TrancheModele>> gTranchesModele;

bool EstTranche(const TDessin2D& device, const BaseDD* base, uint32_t nom) {
  const auto it = gTranchesModele.find({&device, base});
  if (it == gTranchesModele.end()) return false;
  for (const TrancheModele& t : it->second)
    if (t.nom == nom) return true;
  return false;
}
// Every list of the database, its elements' and the model's slices, released in the context of
// the view that holds them (made current for it; the one current before comes back).
void LibererListes(BaseDD& base, TDessin2D& vue) {
  platform::gfx::GLContext* contexte = vue.ContexteGL();
  platform::gfx::GLContext* avant = platform::gfx::currentGLContext();
  if (contexte == nullptr || (avant != contexte && !contexte->use())) return;
  GLInterface& g = contexte->gl();
  // A slice's members share its name: it is released once, with the slices.
  std::vector<uint32_t> tranches;
  if (const auto it = gTranchesModele.find({&vue, &base}); it != gTranchesModele.end())
    for (const TrancheModele& t : it->second) tranches.push_back(t.nom);
  std::sort(tranches.begin(), tranches.end());
  const bool verrouillee = base.IsLocked();
  const uint32_t nb = base.GetNbElem();
  for (uint32_t id = 1; id <= nb; ++id) {
    const ElemBase* e = base.GetElemBase(id);
    const uint32_t nom = e != nullptr ? e->GetIndexGL() : 0;
    if (nom != 0 && !std::binary_search(tranches.begin(), tranches.end(), nom))
      g.deleteLists(nom, 1);
  }
  if (!verrouillee) base.Unlock();
  for (uint32_t nom : tranches) g.deleteLists(nom, 1);
  for (int16_t i = 0; i < 4; ++i)
    if (base.GetListeGL(i) != 0) g.deleteLists(static_cast<uint32_t>(base.GetListeGL(i)), 1);
  if (base.GetListeGLBase() != 0) g.deleteLists(static_cast<uint32_t>(base.GetListeGLBase()), 1);
  if (avant != nullptr && avant != contexte) avant->use();
}

// Every list name the database, its elements and the view's model slices hold, forgotten: each
// is asked of the view's context again as its list is compiled, and every list is marked stale.
// The lists themselves were released in the context that held them (LibererListes), or went
// with it. The view's working-plane slices keep their names while its context stands (they are
// the view's own, compiled again under the same names); a new context starts with none.
void OublierNomsListes(BaseDD& base, TDessin2D& device) {
  const bool verrouillee = base.IsLocked();
  const uint32_t nb = base.GetNbElem();
  for (uint32_t id = 1; id <= nb; ++id) {
    if (ElemBase* e = base.GetElemBase(id)) {
      e->SetIndexGL(0);
      e->FlagON(kElemListeGL | kElemListeGreenGL);
    }
  }
  if (!verrouillee) base.Unlock();
  for (int16_t i = 0; i < 4; ++i) base.SetListeGL(i, 0);
  for (int16_t i = 0; i < 3; ++i) base.SetListeGLPerimee(i, 1);
  base.SetListeGLBase(0);
  base.SetChangeGL(1);
  gTranchesModele.erase({&device, &base});
  if (auto* vue = dynamic_cast<TDessin*>(&device);
      vue != nullptr && !vue->TranchesGreenDuContexte())
    vue->TranchesGreen().clear();
}

// While the lists are compiled with their progress shown, the windows drawn meanwhile compile
// nothing themselves.
bool gCompilationSuivie = false;
DernierPointOutilGL gDernierPointOutil = nullptr;

XVecteur3 Unitaire(XVecteur3 v) {
  v.Normer(1.0);
  return v;
}

// The grid of the device's document, when it has one.
Trame* TrameDe(TDessin* device) {
  PreferenceDoc* prefs = device->GetPreference();
  return prefs != nullptr ? prefs->fTrame : nullptr;
}

// A list of the database by its index, named (and compiled empty) when it has no name yet.
uint32_t NommerListe(BaseDD& base, GLInterface& g, int16_t i) {
  if (base.GetListeGL(i) == 0) {
    base.SetListeGL(i, static_cast<int32_t>(g.genLists(1)));
    g.newList(static_cast<uint32_t>(base.GetListeGL(i)), gl::kCompile);
    g.endList();
  }
  return static_cast<uint32_t>(base.GetListeGL(i));
}

// The element is one the walk draws itself (its family draws the others).
bool Racine(const ElemBase* e) {
  return e->Is(kElemAffichable) && e->GetIDPere() == 0 && e->GetIDMere() == 0 &&
         !e->Is(kElemTardif);
}

// The root elements a working-plane list holds at most: Mesa's software renderer spends tens of
// microseconds on every list it compiles, and more the more lists there are, so the working-plane
// drawing of a whole slice of the model goes into one list; an element that changes compiles its
// slice again.
constexpr size_t kRacinesParTranche = 128;

void CompilerTranche(BaseDD& base, TDessin& device, ProcDessin* sink, TDessin::TrancheGreen& t) {
  GLInterface& g = *device.GL();
  // A slice compiled again keeps its name; a new context starts with no slice (NoterVue).
  if (t.nom == 0) t.nom = g.genLists(1);
  platform::BusyScope::Pause pause;
  g.newList(t.nom, gl::kCompile);
  auto* lot = dynamic_cast<ProcDessinGL*>(sink);
  for (uint32_t id : t.membres) {
    ElemBase* e = base.GetElemBase(id);
    if (sink != nullptr) {
      if (lot != nullptr) lot->DebutLot();
      e->DoExplosionGreenFamille(*sink);
      if (lot != nullptr) lot->FinLot();
    }
    e->FlagOFF(kElemListeGreenGL);
  }
  g.endList();
}

// The working-plane slices brought up to the root elements `racines` (in order): a slice is
// compiled again when its roots changed or one of them is marked (all of them with `toutes`); the
// last slice takes up to kRacinesParTranche roots after the previous one, and the roots beyond go
// into new slices.
void CompilerTranchesGreen(BaseDD& base, TDessin& device, ProcDessin* sink, bool toutes,
                           const std::vector<uint32_t>& racines) {
  std::vector<TDessin::TrancheGreen>& tranches = device.TranchesGreen();
  size_t r = 0;
  for (size_t k = 0; k < tranches.size(); ++k) {
    TDessin::TrancheGreen& t = tranches[k];
    const bool derniere = k + 1 == tranches.size();
    std::vector<uint32_t> membres;
    while (r < racines.size() &&
           (derniere ? membres.size() < kRacinesParTranche : racines[r] <= t.fin))
      membres.push_back(racines[r++]);
    if (derniere && !membres.empty()) t.fin = membres.back();
    bool perimee = toutes || membres != t.membres;
    for (size_t i = 0; !perimee && i < membres.size(); ++i)
      perimee = base.GetElemBase(membres[i])->Is(kElemListeGreenGL);
    if (!perimee) continue;
    t.membres = std::move(membres);
    CompilerTranche(base, device, sink, t);
  }
  while (r < racines.size()) {
    TDessin::TrancheGreen t;
    while (r < racines.size() && t.membres.size() < kRacinesParTranche)
      t.membres.push_back(racines[r++]);
    t.fin = t.membres.back();
    CompilerTranche(base, device, sink, t);
    tranches.push_back(std::move(t));
  }
}

// The slices that no longer stand are released; their members are left to compile.
void DissoudreTranches(BaseDD& base, GLInterface& g, std::vector<TrancheModele>& tranches) {
  for (size_t k = tranches.size(); k-- > 0;) {
    const TrancheModele& t = tranches[k];
    bool tient = true;
    size_t m = 0;
    for (uint32_t id = t.membres.front(); tient && id <= t.membres.back(); ++id) {
      ElemBase* e = base.GetElemBase(id);
      const bool membre = m < t.membres.size() && t.membres[m] == id;
      if (membre) {
        ++m;
        tient = e != nullptr && Racine(e) && e->GetIndexGL() == t.nom && !e->Is(kElemListeGL);
      } else {
        tient = e == nullptr || !Racine(e);
      }
    }
    if (tient) continue;
    g.deleteLists(t.nom, 1);
    for (uint32_t id : t.membres)
      if (ElemBase* e = base.GetElemBase(id); e != nullptr && e->GetIndexGL() == t.nom) {
        e->SetIndexGL(0);
        e->FlagON(kElemListeGL);
      }
    tranches.erase(tranches.begin() + static_cast<std::ptrdiff_t>(k));
  }
}

// The stale roots `ids` (in order): one list for them all when they are many, else one each.
void CompilerSuite(BaseDD& base, TDessin& device, ProcDessin* sink, std::vector<uint32_t>& ids) {
  if (ids.size() < kRacinesMinTranche) {
    for (uint32_t id : ids) base.GetElemBase(id)->TraceGL(sink);
    ids.clear();
    return;
  }
  GLInterface& g = *device.GL();
  TrancheModele t;
  platform::BusyScope::Pause pause;
  t.nom = g.genLists(1);
  g.newList(t.nom, gl::kCompile);
  // Each member draws straight into the slice, as into a band list.
  device.SetBandeGL(2);
  for (uint32_t id : ids) {
    ElemBase* e = base.GetElemBase(id);
    if (e->GetIndexGL() != 0) g.deleteLists(e->GetIndexGL(), 1);
    e->TraceGL(sink);
    e->SetIndexGL(t.nom);
    e->FlagOFF(kElemListeGL);
  }
  device.SetBandeGL(0);
  g.endList();
  t.membres = std::move(ids);
  ids.clear();
  gTranchesModele[{&device, &base}].push_back(std::move(t));
}

// What the device's OpenGL sink gathered is drawn before a line of the device's own.
void ViderLots(TDessin& device) {
  if (auto* lot = dynamic_cast<ProcDessinGL*>(device.GetProcDessin())) lot->Vider();
}

}  // namespace

// =============================================================================================
// The device's context

// The context draws into a frame buffer of the view's size that carries its own depth and stencil
// buffer, and the frame is then copied into the view: no pixel format is chosen for the window, so
// the accelerated switch of the OpenGL settings only makes the context again.
int16_t TDessin2D::SetupOpenGL() {
  if (fContexteGL == nullptr) {
    std::unique_ptr<platform::gfx::GLContext> contexte = platform::gfx::newGLContext();
    if (contexte == nullptr) {
      // No OpenGL on this machine (or this run): the view goes on with its plain drawing.
      fSansGL = 1;
      static bool dit = false;
      if (!dit) {
        dit = true;
        PrintMessage("%s", GetKivMessage(kMessageSansOpenGL));
      }
      return -1;
    }
    fContexteGL = contexte.release();
    ++fGenerationGL;
    fTexturesGL.clear();
  }
  int32_t w, h;
  GetGLWidthHeight(w, h);
  if (w <= 0 || h <= 0 || !fContexteGL->makeCurrent(w, h)) return -1;
  // The brushes' textures, once for the context, before any list is compiled in it.
  if (fTexturesGL.empty()) fTexturesGL = CreerTexturesBrossesGL(fContexteGL->gl());
  fContexteGL->gl().viewport(0, 0, w, h);
  return 0;
}

void TDessin2D::CleanupOpenGL() {
  if (fContexteGL == nullptr) return;
  // The lists go with the context: nothing is left to release for its databases.
  for (auto it = gVuesDesListes.begin(); it != gVuesDesListes.end();)
    it = it->second.vue == this ? gVuesDesListes.erase(it) : std::next(it);
  for (auto it = gTranchesModele.begin(); it != gTranchesModele.end();)
    it = it->first.first == this ? gTranchesModele.erase(it) : std::next(it);
  delete fContexteGL;
  fContexteGL = nullptr;
  fTexturesGL.clear();
  fModeListesGL = -1;
}

uint32_t TDessin2D::TextureBrosseGL(uint32_t brush) const {
  if (fContexteGL == nullptr || fTexturesGL.empty()) return 0;
  return fTexturesGL[std::min<size_t>(brush, fTexturesGL.size() - 1)];
}

void TDessin2D::SwapBuffers() {
  if (fContexteGL == nullptr) return;
  fContexteGL->swapBuffers(fOffScreen != nullptr ? fOffScreen : fPort,
                           static_cast<int32_t>(fBornes.left), static_cast<int32_t>(fBornes.top));
  FlushPixMap(1);
}

void TDessin2D::GetGLWidthHeight(int32_t& width, int32_t& height) const {
  width = static_cast<int32_t>(fBornes.right - fBornes.left);
  height = static_cast<int32_t>(fBornes.bottom - fBornes.top);
}

// Every view has its own context and the calls go to the one current: a list compiled, called or
// released through the view's interface while another window's context is current would land
// there (and under a name that context may have handed out for one of its own lists). The view's
// context is made current first.
GLInterface* TDessin2D::GL() const {
  if (fContexteGL == nullptr) return nullptr;
  if (platform::gfx::currentGLContext() != fContexteGL && !fContexteGL->use()) return nullptr;
  return &fContexteGL->gl();
}

// =============================================================================================
// The model device

bool TDessin::ListesGreenAJour(const BaseDD* base) const {
  XPoint3 o;
  XVecteur3 n;
  GetPlanTravail(o, n);
  const uint32_t couleur = gPref != nullptr ? gPref->fCouleurPlanTravail.GetValeur() : 0;
  return fListesGreen.base == base && fListesGreen.origine == o && fListesGreen.normale == n &&
         fListesGreen.couleur == couleur && fListesGreen.mode == fModeOpenGL &&
         fListesGreen.generation == GetGenerationGL() && fContexteGL != nullptr;
}

void TDessin::NoterListesGreen(const BaseDD* base) {
  fListesGreen.base = base;
  GetPlanTravail(fListesGreen.origine, fListesGreen.normale);
  fListesGreen.couleur = gPref != nullptr ? gPref->fCouleurPlanTravail.GetValeur() : 0;
  fListesGreen.mode = fModeOpenGL;
  fListesGreen.generation = GetGenerationGL();
}

void QuitterOpenGL(TDessin& device) { device.SetModeOpenGL(kOpenGLAucun); }

void ReprendreOpenGL(TDessin& device, BaseDD* base, int32_t mode) {
  const bool garder = device.GL() != nullptr && device.GetModeListesGL() == mode &&
                      base != nullptr && base->ModifiedCount() == base->GetModifiedCountGL();
  device.SetModeOpenGL(mode);
  if (garder || base == nullptr) return;
  base->SetChangeGL(1);
  const uint32_t nb = base->GetNbElem();
  for (uint32_t id = 1; id <= nb; ++id)
    if (ElemBase* e = base->GetElemBase(id)) e->FlagON(kElemListeGL | kElemListeGreenGL);
  base->Unlock();
}

ProcDessin* TDessin::GetProcDessin() const {
  TDessin* self = const_cast<TDessin*>(this);
  if (self->UseOpenGL()) {
    ProcDessin* gl = fModeOpenGL == kOpenGLLignes ? fProcDessinGL[0] : fProcDessinGL[1];
    if (gl != nullptr) return gl;
  }
  return fProcDessin;
}

// In OpenGL mode the database's frame stands in for the offscreen picture's flush.
void TDessin::EndDrawing(BaseDD* base) {
  if (UseOpenGL() && base != nullptr) FlushGL(*base, this, nullptr);
  TDessin2D::EndDrawing(base);
}

bool SegmentGL(TDessin& device, const XPoint3& a, const XPoint3& b) {
  GLInterface* g = device.GL();
  if (g == nullptr) return false;
  ViderLots(device);
  uint32_t type, largeur, couleur;
  device.GetPen(&type, &largeur, &couleur);
  const RGBColour c = BColor2RGBColor(couleur);
  g->colour3us(c.red, c.green, c.blue);
  g->begin(gl::kLines);
  g->vertex(a.x, a.y, a.z);
  g->vertex(b.x, b.y, b.z);
  g->end();
  return true;
}

// The crosshair: the working plane seen edge-on in an axonometry leaves a marker (drawn by the
// plane road); otherwise two solid lines of 1e8 along the plane's axes, turned by the grid angle,
// in the working plane's colour.
bool ReticuleGL(TDessin& device, const XPoint3& p, double angle) {
  GLInterface* g = device.GL();
  Projection* projection = device.GetProj();
  if (g == nullptr || projection == nullptr) return false;
  ViderLots(device);
  PlanProj travail, proj;
  projection->GetPlanTravail(travail);
  projection->GetPlanProj(proj);
  const XVecteur3 nw = Unitaire(travail.GetNormal()), np = Unitaire(proj.GetNormal());
  if (np.EstPresqueOrtho(nw) && projection->EstDeTypeAxo() != 0) return false;
  XVecteur3 u, v;
  travail.GetVecDir(u, v);
  if (angle != 0.0) {
    const double c = std::cos(angle), s = std::sin(angle);
    const XVecteur3 x = u * c + v * s, y = u * -s + v * c;
    u = x;
    v = y;
  }
  u.Normer(1e8);
  v.Normer(1e8);
  g->lineStipple(1, 0xFFFF);
  g->lineWidth(1.0f);
  const RGBColour c =
      BColor2RGBColor(gPref != nullptr ? gPref->fCouleurPlanTravail.GetValeur() : ColorFromClut(0));
  g->colour3us(c.red, c.green, c.blue);
  g->begin(gl::kLines);
  for (const XVecteur3& axe : {u, v}) {
    const XPoint3 a = p + (-axe), b = p + axe;
    g->vertex(a.x, a.y, a.z);
    g->vertex(b.x, b.y, b.z);
  }
  g->end();
  return true;
}

// =============================================================================================
// The elements' lists

namespace {

// The name of the element's own list in the device's context: a new one when it has none, or when
// its name is that of a model slice, which it leaves (the slice is released with the next
// frame's compile, and the model list then calls the element's own list).
uint32_t ListePropre(ElemBase& e, TDessin& device, GLInterface& g) {
  BaseDD* base = e.GetBase();
  if (base != nullptr) NoterVue(*base, device);
  uint32_t nom = e.GetIndexGL();
  if (nom != 0 && EstTranche(device, base, nom)) {
    nom = 0;
    if (base != nullptr) base->SetChangeGL(1);
  }
  if (nom == 0) {
    nom = g.genLists(1);
    e.SetIndexGL(nom);
  }
  return nom;
}

}  // namespace

void ServicesRendu::CompilerListeGL(ElemBase& e, ProcDessin* sink, uint8_t green) {
  TDessin* device = sink != nullptr ? sink->device : nullptr;
  GLInterface* g = device != nullptr ? device->GL() : nullptr;
  if (g == nullptr) return;
  // The family's primitives go in as vertex arrays (the sinks of other devices one by one).
  auto* lot = dynamic_cast<ProcDessinGL*>(sink);
  const auto exploser = [&] {
    const bool dejaEnLot = lot != nullptr && lot->EnLot();
    if (lot != nullptr && !dejaEnLot) lot->DebutLot();
    green != 0 ? e.DoExplosionGreenFamille(*sink) : e.DoExplosionFamille(*sink);
    if (lot != nullptr && !dejaEnLot) lot->FinLot();
  };
  // A tool's band is drawn straight into the band list being compiled.
  if (device->GetBandeGL() != 0) {
    exploser();
    return;
  }
  if (green != 0) {
    // The working-plane drawing lives in the device's slices: the element's is compiled again
    // with the next frame, which compiles the model list too.
    e.FlagON(kElemListeGreenGL);
    if (BaseDD* base = e.GetBase()) base->SetChangeGL(1);
    return;
  }
  const uint32_t nom = ListePropre(e, *device, *g);
  // The windows served while the family is drawn would draw into the open list.
  platform::BusyScope::Pause pause;
  g->newList(nom, gl::kCompile);
  exploser();
  g->endList();
  e.FlagOFF(kElemListeGL);
}

// Erasing on an OpenGL device: the family's list is compiled empty, so that the frames show
// nothing of it until it is drawn again. Nothing goes into a band list being compiled.
void ViderListeGL(ElemBase& e, TDessin& device) {
  GLInterface* g = device.GL();
  if (g == nullptr || device.GetBandeGL() != 0) return;
  const uint32_t nom = ListePropre(e, device, *g);
  platform::BusyScope::Pause pause;
  g->newList(nom, gl::kCompile);
  g->endList();
  e.FlagOFF(kElemListeGL);
}

// The list lives in the context of the view that compiled the database's lists, which need not be
// the one current now (another document's window may have drawn since, and its lists go by the
// same numbers): that context is made current for the release, and the one current before comes
// back. A database no view drew, or whose view's context went, has nothing left to release.
void ServicesRendu::LibererListeGL(const BaseDD* base, uint32_t name) {
  const auto it = base != nullptr ? gVuesDesListes.find(base) : gVuesDesListes.end();
  platform::gfx::GLContext* contexte =
      it != gVuesDesListes.end() && it->second.generation == it->second.vue->GetGenerationGL()
          ? it->second.vue->ContexteGL()
          : nullptr;
  // A slice is the view's: it goes when it no longer stands, or with the context.
  if (contexte == nullptr || EstTranche(*it->second.vue, base, name)) return;
  platform::gfx::GLContext* avant = platform::gfx::currentGLContext();
  if (avant != contexte && !contexte->use()) return;
  contexte->gl().deleteLists(name, 1);
  if (avant != nullptr && avant != contexte) avant->use();
}

// A database that goes, its elements and its own lists released: what is left in the context of
// the view that holds its lists (the model's slices, which its elements named but did not release)
// goes as for any other view, and the database is forgotten by every view: the maps are keyed by
// its address, which a database made later may take.
void ServicesRendu::OublierBaseGL(const BaseDD* base) {
  if (TDessin2D* vue = VueDesListes(base)) LibererListes(const_cast<BaseDD&>(*base), *vue);
  for (auto it = gTranchesModele.begin(); it != gTranchesModele.end();)
    it = it->first.second == base ? gTranchesModele.erase(it) : std::next(it);
  gVuesDesListes.erase(base);
}

// =============================================================================================
// The database

int16_t CreerGL(BaseDD& base, TDessin* device) {
  GLInterface* g = device != nullptr ? device->GL() : nullptr;
  if (g == nullptr || gCompilationSuivie) return 0;
  NoterVue(base, *device);
  const RGBColour fond = BColor2RGBColor(base.GetCouleurFondGL());
  g->clearColour(float(fond.red / 65535.0), float(fond.green / 65535.0), float(fond.blue / 65535.0),
                 1.0f);
  g->enable(gl::kDepthTest);
  CompilerListesGL(base, *device, nullptr);
  ProcDessin* sink = device->GetProcDessin();
  const uint32_t nb = base.GetNbElem();
  // The working-plane lists follow the plane: all of them are compiled again when it moved (or
  // its colour, the mode or the database changed), else only the slices whose roots changed or
  // hold a marked one. Only the roots are drawn: the model list calls nothing else.
  const bool toutesGreen = !device->ListesGreenAJour(&base);
  std::vector<uint32_t> racines;
  for (uint32_t id = 1; id <= nb; ++id) {
    ElemBase* e = base.GetElemBase(id);
    if (e != nullptr && Racine(e)) racines.push_back(id);
  }
  CompilerTranchesGreen(base, *device, sink, toutesGreen, racines);
  device->NoterListesGreen(&base);
  // The grid lies in the working plane: a new plane makes its list stale.
  if (device->IsNewGreen()) base.SetListeGLPerimee(kListeTrame, 1);
  device->SetNewGreen(0);
  if (base.GetListeGLBase() == 0) base.SetListeGLBase(static_cast<int32_t>(g->genLists(1)));
  platform::BusyScope::Pause pause;
  g->newList(static_cast<uint32_t>(base.GetListeGLBase()), gl::kCompile);
  CreateGL(base, device, nullptr);
  g->endList();
  base.SetChangeGL(0);
  return 1;
}

void CreateGL(BaseDD& base, TDessin* device, EqListe*) {
  GLInterface* g = device->GL();
  base.RemettreCompteTraces();
  const int16_t clip = device->GetTypeClip();
  if (clip == kClipCoupe) {
    XPoint3 p;
    XVecteur3 n;
    device->GetPlanTravail(p, n);
    const double equation[4] = {-n.x, -n.y, -n.z, n.x * p.x + n.y * p.y + n.z * p.z};
    g->clipPlane(gl::kClipPlane0, equation);
    g->enable(gl::kClipPlane0);
  }
  g->enable(gl::kLineSmooth);
  PreferenceDoc* prefs = device->GetPreference();
  OpenGLParam* param = prefs != nullptr ? prefs->fOpenGLParam : nullptr;
  if (param != nullptr && param->fLumiereDirect != 0) {
    // The light's ray, from the light to the origin.
    g->lineWidth(1.0f);
    g->colour3us(0x7FFF, 0x7FFF, 0x7FFF);
    g->lineStipple(1, 0xFFFF);
    g->begin(gl::kLines);
    g->vertex(param->fLumiereX.Get(), param->fLumiereY.Get(), param->fLumiereZ.Get());
    g->vertex(0.0, 0.0, 0.0);
    g->end();
  }
  g->lineStipple(1, 0xFFFF);
  g->lineWidth(1.0f);
  g->disable(gl::kLineSmooth);
  const uint32_t nb = base.GetNbElem();
  if (clip != kClipSection) {
    uint32_t derniere = 0;
    for (uint32_t id = 1; id <= nb; ++id) {
      ElemBase* e = base.GetElemBase(id);
      if (e == nullptr) continue;
      if (!Racine(e)) {
        base.CompterTrace(false);
        continue;
      }
      base.CompterTrace(true);
      // The members of a slice follow one another: it is called once.
      if (e->GetIndexGL() != 0 && e->GetIndexGL() != derniere) g->callList(e->GetIndexGL());
      derniere = e->GetIndexGL();
    }
    if (clip == kClipCoupe) g->disable(gl::kClipPlane0);
  }
  for (const TDessin::TrancheGreen& t : device->TranchesGreen())
    if (t.nom != 0 && !t.membres.empty()) g->callList(t.nom);
  base.Unlock();
}

int16_t FlushGL(BaseDD& base, TDessin* device, EqListe*) {
  if (device->GetBandeGL() == 1) return 1;
  if (device->GL() == nullptr || device->SetupOpenGL() != 0) return 0;
  GLInterface* g = device->GL();
  NoterVue(base, *device);
  for (int16_t i = 0; i < 4; ++i) NommerListe(base, *g, i);
  PreferenceDoc* prefs = device->GetPreference();
  int32_t w, h;
  device->GetGLWidthHeight(w, h);
  Photo photo;
  device->GetCurrentPhoto(&photo);
  const int16_t slot = static_cast<int16_t>(device->GetIndexPhoto());

  // The scene's box, widened by its own size on every side so that nothing touches the depth
  // range's ends.
  XPoint3 a, b;
  base.GetEncombrement(&a, &b);
  if (a == b) {
    base.CalculEncombrement(0);
    base.GetEncombrement(&a, &b);
  }
  const XVecteur3 taille = b - a;
  a = a + (-taille);
  b = b + taille;
  // The active tool's last point (clamped to the coordinates a box can hold) must be seen too.
  XPoint3 dernier;
  if (gDernierPointOutil != nullptr && gDernierPointOutil(base, &dernier)) {
    const auto elargir = [](double c, double& bas, double& haut) {
      c = std::clamp(c, -1e20, 1e20);
      bas = std::min(bas, c);
      haut = std::max(haut, c);
    };
    elargir(dernier.x, a.x, b.x);
    elargir(dernier.y, a.y, b.y);
    elargir(dernier.z, a.z, b.z);
  }

  double m[16];
  g->matrixMode(gl::kProjection);
  CalculMatrixProjection(photo, slot, w, h, a, b, m);
  g->loadMatrix(m);
  g->matrixMode(gl::kModelView);
  CalculMatrixView(photo, slot, m);
  g->loadMatrix(m);

  if (device->GetModeOpenGL() == kOpenGLLignes) {
    g->polygonMode(gl::kFront, gl::kLine);
    g->disable(gl::kLight0);
    g->disable(gl::kLighting);
    g->disable(gl::kColorMaterial);
    g->disable(gl::kLineSmooth);
  } else {
    SetLighting(prefs != nullptr ? prefs->fOpenGLParam : nullptr, device);
  }
  g->enable(gl::kDepthTest);
  g->disable(gl::kPolygonSmooth);
  if (base.GetChangeGL() != 0 || base.GetListeGLBase() == 0) {
    CreerGL(base, device);
  } else {
    const RGBColour fond = BColor2RGBColor(base.GetCouleurFondGL());
    g->clearColour(float(fond.red / 65535.0), float(fond.green / 65535.0),
                   float(fond.blue / 65535.0), 1.0f);
  }
  Trame* trame = TrameDe(device);
  if (base.GetListeGLPerimee(kListeTrame) != 0) CreerTrameGL(base, trame, *device);
  g->clear(gl::kColorBufferBit | gl::kDepthBufferBit);
  if (trame != nullptr && trame->fVisible != 0 && base.GetListeGL(kListeTrame) != 0)
    g->callList(static_cast<uint32_t>(base.GetListeGL(kListeTrame)));
  if (base.GetListeGL(kListeBande) != 0)
    g->callList(static_cast<uint32_t>(base.GetListeGL(kListeBande)));
  if (base.GetBoiteVisible() != 0 && base.GetListeGL(kListeBoite) != 0)
    g->callList(static_cast<uint32_t>(base.GetListeGL(kListeBoite)));
  g->callList(static_cast<uint32_t>(base.GetListeGLBase()));
  device->SwapBuffers();
  return 1;
}

bool CompilerListesGL(BaseDD& base, TDessin& device,
                      const std::function<void(uint32_t, uint32_t)>& avancement) {
  if (device.GL() == nullptr) return true;
  NoterVue(base, device);
  base.SetModifiedCountGL(base.ModifiedCount());
  device.SetModeListesGL(device.GetModeOpenGL());
  ProcDessin* sink = device.GetProcDessin();
  const uint32_t nb = base.GetNbElem();
  const bool suivi = static_cast<bool>(avancement);
  const bool verrouillee = base.IsLocked();
  if (suivi) KbArretStart(0);
  gCompilationSuivie = suivi;
  const auto quart = std::chrono::milliseconds(250);
  auto dernier = std::chrono::steady_clock::now();
  bool fini = true, montre = false;
  DissoudreTranches(base, *device.GL(), gTranchesModele[{&device, &base}]);
  std::vector<uint32_t> suite;
  for (uint32_t id = 1; id <= nb; ++id) {
    // Only the lists the model list calls: a child is drawn in its family's list, and a hidden
    // element keeps its mark until it shows. Stale roots in a row are gathered.
    ElemBase* e = base.GetElemBase(id);
    if (e != nullptr && Racine(e)) {
      if (e->GetIndexGL() == 0 || e->Is(kElemListeGL)) {
        suite.push_back(id);
        if (suite.size() == kRacinesParTranche) CompilerSuite(base, device, sink, suite);
      } else {
        CompilerSuite(base, device, sink, suite);
      }
    }
    // The clock is read every 64 elements, the keys at most as often as the poll allows.
    if (!suivi || (id & 63) != 0) continue;
    if (KbArretClavier() != 0) {
      fini = false;
      break;
    }
    const auto maintenant = std::chrono::steady_clock::now();
    if (maintenant - dernier >= quart) {
      dernier = maintenant;
      montre = true;
      avancement(id, nb);
    }
  }
  CompilerSuite(base, device, sink, suite);
  if (!verrouillee) base.Unlock();
  if (suivi) KbArretEnd();
  gCompilationSuivie = false;
  if (montre && fini) avancement(nb, nb);
  return fini;
}

void CreerTrameGL(BaseDD& base, Trame* grid, TDessin& device) {
  GLInterface* g = device.GL();
  if (g == nullptr) return;
  NoterVue(base, device);
  if (base.GetListeGL(kListeTrame) == 0) return;
  g->newList(static_cast<uint32_t>(base.GetListeGL(kListeTrame)), gl::kCompile);
  ProcDessin* sink = device.GetProcDessin();
  auto* lot = dynamic_cast<ProcDessinGL*>(sink);
  if (lot != nullptr) lot->DebutLot();
  if (grid != nullptr && sink != nullptr && gExplosionTrame != nullptr)
    gExplosionTrame(*grid, *sink);
  if (lot != nullptr) lot->FinLot();
  g->endList();
  base.SetListeGLPerimee(kListeTrame, 0);
}

void InstallerExplosionTrameGL(ExplosionTrameGL explosion) { gExplosionTrame = explosion; }

void InstallerDernierPointOutilGL(DernierPointOutilGL dernier) { gDernierPointOutil = dernier; }

// =============================================================================================
// The box and the rubber band

void CompilerBoiteGL(BaseDD& base, TDessin& device, const XPoint3& a, const XPoint3& b) {
  GLInterface* g = device.GL();
  ProcDessin* sink = device.GetProcDessin();
  if (g == nullptr || sink == nullptr) return;
  const XPoint3 c[8] = {{a.x, a.y, a.z}, {a.x, a.y, b.z}, {a.x, b.y, b.z}, {a.x, b.y, a.z},
                        {b.x, a.y, a.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z}, {b.x, b.y, a.z}};
  constexpr int kAretes[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                  {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  NoterVue(base, device);
  const uint32_t nom = NommerListe(base, *g, kListeBoite);
  g->newList(nom, gl::kCompile);
  sink->ActionPlume(0, 0, gPref != nullptr ? gPref->fCouleurBoite.GetValeur() : ColorFromClut(5),
                    0);
  for (const auto& arete : kAretes) sink->ActionSeg(c[arete[0]], c[arete[1]]);
  g->endList();
}

bool DebutBandeGL(BaseDD& base, TDessin& device) {
  GLInterface* g = device.GL();
  if (g == nullptr || device.GetBandeGL() != 0) return false;
  NoterVue(base, device);
  g->newList(NommerListe(base, *g, kListeBande), gl::kCompile);
  device.SetBandeGL(1);
  return true;
}

void FinBandeGL(BaseDD&, TDessin& device) {
  GLInterface* g = device.GL();
  if (g == nullptr || device.GetBandeGL() == 0) return;
  g->endList();
  device.SetBandeGL(0);
}

void ViderBandeGL(BaseDD& base, TDessin& device) {
  GLInterface* g = device.GL();
  if (g == nullptr || device.GetBandeGL() != 0) return;
  NoterVue(base, device);
  if (base.GetListeGL(kListeBande) == 0) return;
  g->newList(static_cast<uint32_t>(base.GetListeGL(kListeBande)), gl::kCompile);
  g->endList();
}
