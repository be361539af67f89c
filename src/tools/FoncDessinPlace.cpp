// The placed-drawing tools: the history each placing tool writes from the 2D drawing parameters,
// the move of a drawing's content inside its frame, and the frame edits, each one undo step.
#include "tools/FoncDessinPlace.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/RegistreCommandes.h"
#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/BddListe.h"
#include "database/ElemTypes.h"
#include "elements/building/Accessoire2D.h"
#include "foundation/Messages.h"
#include "foundation/Numeric.h"
#include "geometry/Geo3D.h"
#include "geometry/XDroite.h"
#include "params/Acc2Param.h"
#include "params/PreferenceDoc.h"
#include "params/ViewParams.h"
#include "platform/framework/Application.h"
#include "platform/framework/Services.h"
#include "platform/gfx/Surface.h"
#include "render/CalageBase.h"
#include "render/DessinElements.h"
#include "render/TDessin.h"
#include "tools/FoncAcc.h"
#include "tools/NouvelElement.h"

namespace {

// Null when the document, its preferences or the drawing parameters are missing, so each caller
// tests the result before using it.
Acc2Param* Parametres(TKivDoc* doc) {
  PreferenceDoc* p = doc != nullptr ? doc->GetPrefs() : nullptr;
  return p != nullptr ? p->fAcc2Param : nullptr;
}

// Missing preferences count as "not kept": the history is then erased once it has built the
// drawing.
bool HistoriqueGarde(TKivDoc* doc) {
  PreferenceDoc* p = doc != nullptr ? doc->GetPrefs() : nullptr;
  return p != nullptr && p->fPrefSnap != nullptr && p->fPrefSnap->fOption[PrefSnap::kHistorique] != 0;
}

// Id 0 is refused before the lookup, and so is an element of another type or a killed one. The
// callers finish with the pointer, then unlock the base, also when the answer is null.
Accessoire2D* DessinVivant(BaseDD* base, uint32_t id) {
  ElemBase* e = id != 0 ? base->GetElemBase(id) : nullptr;
  return e != nullptr && e->GetType() == kTypeAccessoire2D && !e->Is(kElemTue)
             ? static_cast<Accessoire2D*>(e)
             : nullptr;
}

// The rectangle of two corners, as the fitted construction makes it.
void Rectangle(const XPoint3& a, const XPoint3& b, XPoint3* r) {
  // The sides follow the x and y axes: corners (0,0) and (4,3) give (0,0), (0,3), (4,3), (4,0).
  // The third point takes its z from b, the other three from a.
  r[0] = XPoint3(a.x, a.y, a.z);
  r[1] = XPoint3(a.x, b.y, a.z);
  r[2] = XPoint3(b.x, b.y, b.z);
  r[3] = XPoint3(b.x, a.y, a.z);
}

void DessinerPolygone(TDessin* d, const XPoint3* pts) {
  if (d == nullptr) return;
  d->StartPath();
  d->MoveTo(&pts[0]);
  // The index runs to 4 and wraps, so the last segment returns to pts[0] and closes the outline.
  for (int i = 1; i <= 4; ++i) d->LineTo(&pts[i % 4]);
  d->EndPath();
}

// The four corners of a drawing's frame; false without a four-point frame.
bool Coins(Accessoire2D* a, XPoint3* coins) {
  // A null drawing is accepted, so the result of DessinVivant can be passed straight in. The
  // corners are copied out, which lets the caller unlock the base before it draws them; on false
  // the array is left untouched.
  if (a == nullptr || !a->HasClip()) return false;
  ClipAccessoire2D clip = a->GetClipAccessoire2D();
  if (clip.GetNbPt() != 4) return false;
  for (uint32_t i = 0; i < 4; ++i) coins[i] = clip.GetPt(i);
  return true;
}

// A drawing built in the room for new elements and not added: its sub-base is given back, since
// the room is reused without destroying what it held.
void Abandonner(Accessoire2D* a) {
  // Null is accepted, so Ajouter can hand over a construction that failed without testing it
  // first.
  if (a == nullptr) return;
  delete a->GetSousBase();
  a->SetAccBaseToNull();
}

}  // namespace

// Finds a placed drawing near p, within the selection radius at the drawing's scale. Only the id
// leaves this function, since the base is unlocked before the return; callers look the element up
// again through DessinVivant. The answer is 0 when nothing is found or when the base, the drawing
// surface or the preferences are missing.
uint32_t DessinPlaceSous(FonctionT& f, XPoint3 p, uint32_t masque) {
  BaseDD* base = f.GetBase();
  TDessin* d = f.GetDessin();
  TKivDoc* doc = f.GetDocument();
  PreferenceDoc* prefs = doc != nullptr ? doc->GetPrefs() : nullptr;
  if (base == nullptr || d == nullptr || prefs == nullptr || prefs->fSelectParam == nullptr)
    return 0;
  const double rayon = prefs->fSelectParam->GetRayonCalage(d->GetNum(), d->GetDen());
  ElemBase* e = ChercherUn(*base, &p, rayon, masque, Acc2DSeul);
  const uint32_t id = e != nullptr ? e->GetID() : 0;
  base->Unlock();
  return id;
}

// ---- Placing

FoncPoseDrawing::FoncPoseDrawing(uint32_t commande) : FonctionT(commande) {
  // The history holds one point and five parameters. These counts must agree with those passed to
  // ReserverElement and EcrireHistorique in CalculNewDrawing.
  fNbClicks = 1;
  fNbPntCHisto = 1;
  fNbParamHisto = 5;
}

// The drawing is built by its own history: the record is written, then executed, then erased if
// the preferences do not keep histories. The element returned is not yet in the database, so the
// caller must either add it or pass it to Abandonner.
Accessoire2D* FoncPoseDrawing::CalculNewDrawing(const PntC& last) {
  Acc2Param* p = Parametres(fDoc);
  if (p == nullptr || fBase == nullptr) return nullptr;
  const uint32_t bib = p->fBibliotheque.GetValeur();
  // Tested before any room is reserved, so a missing library leaves nothing to give back.
  if (fBase->GetAcc2Base(bib) == nullptr) {
    if (fDoc != nullptr) fDoc->AfficheMessageSon(0x40000, "%s", GetKivMessage(kMessageSansAcc2));
    return nullptr;
  }
  auto* a = static_cast<Accessoire2D*>(
      ReserverElement(*fBase, kTypeAccessoire2D, sizeof(Accessoire2D), 1, 5));
  if (a == nullptr) return nullptr;
  a->IAccessoire2D(fBase, p, bib, 0);
  // Scale and angle are written in thousandths: a scale of 0.5 becomes 500. The fitted tool writes
  // no scale, so each later parameter sits one place earlier there: the angle is at index 1 here
  // and at index 0 in the fitted record.
  const double params[5] = {1000.0 * p->fEchelle.Get(), 1000.0 * p->fAngle.Get(),
                            static_cast<double>(p->fDessin.GetValeur()),
                            static_cast<double>(p->fReglageCalque1.GetValeur()),
                            static_cast<double>(p->fCoupe.GetValeur())};
  if (!EcrireHistorique(*fBase, *a, fCommande, &last, 1, params, 5)) return nullptr;
  // Anything but 0 means that the drawing could not be built; its sub-base must be given back here
  // because the caller receives only null.
  if (a->ExecuteHistos() != 0) {
    Abandonner(a);
    fBase->Unlock();
    return nullptr;
  }
  // The size passed is that of the element without its history. The fitted tool adds the room of
  // its frame points to it, so that they are counted with the element.
  if (!HistoriqueGarde(fDoc)) a->EffaceHistorique(sizeof(Accessoire2D));
  return a;
}

// The preview is a real drawing, built through CalculNewDrawing at the pointer, traced and
// abandoned again at each call. It never reaches the database.
void FoncPoseDrawing::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  Acc2Param* p = Parametres(fDoc);
  TDessin* d = GetDessin();
  if (d == nullptr || fBase == nullptr || p == nullptr || fEtape != 0) return;
  // Tested here as well because CalculNewDrawing answers a missing library with a message, which
  // would otherwise come back at every pointer move.
  if (fBase->GetAcc2Base(p->fBibliotheque.GetValeur()) == nullptr) return;
  if (Accessoire2D* a = CalculNewDrawing(GetLastPntC())) {
    a->FlagON(kElemSeul);
    a->CalculEncombrement();
    a->Trace(d);
    Abandonner(a);
  }
  fBase->Unlock();
}

namespace {
// Adds a drawing just built as a new undo step and draws it.
void Ajouter(BaseDD* base, TDessin* d, Accessoire2D* a) {
  // A drawing that was not built and one that the database refuses (-1) end the same way: given
  // back, base unlocked, nothing drawn.
  if (a == nullptr || base->AjouterElement(a, 1, 0) == -1) {
    Abandonner(a);
    base->Unlock();
    return;
  }
  a->CalculEncombrement();
  if (d != nullptr) TraceUneFamille(*a, d);
  base->Unlock();
}
}  // namespace

// The step returns to 0 before anything can fail, so the tool is ready for a new click whatever
// happens. A drawing that could not be built still gives 0, since Ajouter handles the null.
int16_t FoncPoseDrawing::Do() {
  fEtape = 0;
  if (fBase == nullptr) return -1;
  Ajouter(fBase, GetDessin(), CalculNewDrawing(GetPntC(1)));
  return 0;
}

// Two corners given by a drag, and four parameters: the scale is not among them.
FoncPoseDrawingFit::FoncPoseDrawingFit(uint32_t commande) : FonctionT(commande) {
  fNbClicks = 2;
  fUseMouseUp = 1;
  fNbPntCHisto = 2;
  fNbParamHisto = 4;
}

Accessoire2D* FoncPoseDrawingFit::CalculNewDrawing(const PntC& last) {
  Acc2Param* p = Parametres(fDoc);
  if (p == nullptr || fBase == nullptr) return nullptr;
  // Room for the four frame points is reserved together with the object. The same sum must be
  // passed when the history is erased below.
  const uint32_t clip = ClipAccessoire2D::Taille(4);
  auto* a = static_cast<Accessoire2D*>(
      ReserverElement(*fBase, kTypeAccessoire2D, sizeof(Accessoire2D) + clip, 2, 4));
  if (a == nullptr) return nullptr;
  a->IAccessoire2D(fBase, p, p->fBibliotheque.GetValeur(), 4);
  const PntC refs[2] = {GetPntC(1), last};
  const double params[4] = {1000.0 * p->fAngle.Get(), static_cast<double>(p->fDessin.GetValeur()),
                            static_cast<double>(p->fReglageCalque1.GetValeur()),
                            static_cast<double>(p->fCoupe.GetValeur())};
  // The command is written as a constant and not as fCommande: FonctionMoveInClipAccessoire2D
  // inherits this method under its own number, and the drawings it places must carry the history
  // of the fitted placing.
  if (!EcrireHistorique(*fBase, *a, kCmdPoseDrawingFit, refs, 2, params, 4)) return nullptr;
  if (a->ExecuteHistos() != 0) {
    Abandonner(a);
    fBase->Unlock();
    return nullptr;
  }
  if (!HistoriqueGarde(fDoc)) a->EffaceHistorique(sizeof(Accessoire2D) + clip);
  return a;
}

// Once the first corner is set, only the future frame is outlined; no drawing is built until Do.
void FoncPoseDrawingFit::Reticule(XPoint3& point) {
  TDessin* d = GetDessin();
  if (fEtape == 0 || d == nullptr) {
    Fonction::Reticule(point);
    return;
  }
  XPoint3 a, r[4];
  GetPnt3(&a, 1);
  Rectangle(a, GetLastPnt3(), r);
  DessinerPolygone(d, r);
}

int16_t FoncPoseDrawingFit::Do() {
  fEtape = 0;
  if (fBase == nullptr) return -1;
  Ajouter(fBase, GetDessin(), CalculNewDrawing(GetPntC(2)));
  return 0;
}

// ---- Moving the content inside the frame

FonctionMoveInClipAccessoire2D::FonctionMoveInClipAccessoire2D()
    : FoncPoseDrawingFit(kCmdMoveInClipAcc2) {
  // The parent works by dragging; this tool takes separate clicks instead, and Do itself sorts out
  // a second click on the same spot.
  fUseMouseUp = 0;
  fMemePoint = 1;
}

// With a live target the content slides with the pointer. Without one the tool behaves as the
// fitted placing, and the parent's rubber band is shown.
void FonctionMoveInClipAccessoire2D::Reticule(XPoint3& point) {
  TDessin* d = GetDessin();
  if (fBase == nullptr || d == nullptr) return;
  Accessoire2D* cible = DessinVivant(fBase, fCible);
  if (cible == nullptr) {
    fBase->Unlock();
    FoncPoseDrawingFit::Reticule(point);
    return;
  }
  if (fEtape == 1) {
    XPoint3 a;
    GetPnt3(&a, 1);
    // The drawing's picture follows the pointer inside its fixed frame; without the view's
    // picture, the drag is the segment from the first click to the pointer.
    if (!GlisserImage(*cible, *d, a, GetLastPnt3())) {
      d->StartPath();
      d->DrawSeg(a, GetLastPnt3(), 0);
      d->EndPath();
    }
  }
  fBase->Unlock();
}

// Copies the view's picture row by row into the frame, shifted by the drag. Each false is returned
// before the first pixel is drawn, so the caller can safely draw its segment instead.
bool FonctionMoveInClipAccessoire2D::GlisserImage(Accessoire2D& cible, TDessin& d,
                                                  const XPoint3& a, const XPoint3& b) {
  TKiVView* vue = GetVue();
  platform::gfx::Surface* image = vue != nullptr ? vue->ImageModele() : nullptr;
  platform::gfx::Surface* cible_ = d.GetCurrentCGContext();
  if (cible_ == nullptr) cible_ = d.GetGrafPort();
  if (image == nullptr || cible_ == nullptr) return false;
  // One conversion serves both needs: points 0 and 1 are the ends of the drag, points 2 and 3 the
  // corners of the drawing's extent.
  XPoint3 pts[4] = {a, b, {}, {}};
  if (!cible.GetEncombrement(&pts[2], &pts[3])) return false;
  DevPointReel dev[4];
  if (d.User3ToDeviceCoord(pts, dev, 4) != 0) return false;
  CTempRegion_AC region;
  cible.GetClipRgn(&region, &d);
  const std::vector<CTempRegion_AC::Bande> bandes = region.Bandes();
  if (bandes.empty()) return false;
  // The picture's rectangle under the drawing's extent, and the drag in pixels.
  const int32_t gauche = std::max(0, static_cast<int32_t>(std::floor(std::fmin(dev[2].x, dev[3].x))));
  // The two corners may come in either order on the device, hence fmin and fmax. Floor and ceil
  // widen to whole pixels (10.3 to 20.6 becomes 10 to 21), and the clamping keeps the copy from
  // reading outside the picture.
  const int32_t haut = std::max(0, static_cast<int32_t>(std::floor(std::fmin(dev[2].y, dev[3].y))));
  const int32_t droite =
      std::min(image->width(), static_cast<int32_t>(std::ceil(std::fmax(dev[2].x, dev[3].x))));
  const int32_t bas =
      std::min(image->height(), static_cast<int32_t>(std::ceil(std::fmax(dev[2].y, dev[3].y))));
  // Rounded to whole pixels, because rows are copied one pixel high and a source row must be an
  // exact row of the picture.
  const int32_t dx = arrondit(dev[1].x - dev[0].x), dy = arrondit(dev[1].y - dev[0].y);
  cible_->saveState();
  cible_->setFillColour(1.0, 1.0, 1.0, 1.0);
  for (const CTempRegion_AC::Bande& bande : bandes) {
    // Row y of the frame shows row y - dy of the picture, shifted by dx; the rest is erased.
    const int32_t sy = bande.y - dy;
    // Starts as an empty span at the left of the band. A row whose source lies above or below the
    // picture keeps it, and the last fillRect then erases the whole band.
    int32_t x0 = bande.x0, x1 = bande.x0;
    if (sy >= haut && sy < bas) {
      // For a band 100 to 200, a picture 80 to 150 and dx = 30, the span is 110 to 180: columns 80
      // to 150 are copied there, and 100 to 110 and 180 to 200 are erased.
      x0 = std::max(bande.x0, gauche + dx);
      x1 = std::min(bande.x1, droite + dx);
    }
    if (x1 > x0) {
      cible_->copyBits(*image, {x0 - dx, sy, x1 - dx, sy + 1}, {x0, bande.y, x1, bande.y + 1});
    } else {
      // The picture has slid out of this band. With dx = 130 in the example above, x0 = 210 and x1
      // = 200; back to an empty span at 100, the whole band is erased once.
      x0 = x1 = bande.x0;
    }
    if (x0 > bande.x0) cible_->fillRect(bande.x0, bande.y, x0 - bande.x0, 1);
    if (bande.x1 > x1) cible_->fillRect(x1, bande.y, bande.x1 - x1, 1);
  }
  cible_->restoreState();
  return true;
}

int16_t FonctionMoveInClipAccessoire2D::Do0() {
  switch (fEtape) {
    case 1: return Do1();
    case 2: return Do2();
    default: return 0;
  }
}

// Chooses the target for the rest of the gesture: first the element attached to the clicked point,
// then a search around that point. When both fail fCible stays 0, and Do places a new drawing
// instead.
int16_t FonctionMoveInClipAccessoire2D::Do1() {
  FonctionT::Do1();
  XPoint3 p;
  GetPnt3(&p, 1);
  fCible = 0;
  if (fBase == nullptr) return 0;
  const uint32_t id = GetLastPntC().GetId1();
  ElemBase* e = id != 0 ? fBase->GetElemBase(id) : nullptr;
  // The whole mask must be present: an element with only some of these bits is not taken, and the
  // search below decides.
  if (e != nullptr && e->GetType() == kTypeAccessoire2D && (e->GetFlag() & 0x87E2u) == 0x87E2u)
    fCible = id;
  // The base is unlocked before DessinPlaceSous, which makes its own search and unlocks in its
  // turn.
  fBase->Unlock();
  if (fCible == 0) fCible = DessinPlaceSous(*this, p);
  return 0;
}

// Three outcomes: a double click on a target edits it, two distinct points move its content, and
// two points without a target place a fitted drawing.
int16_t FonctionMoveInClipAccessoire2D::Do() {
  platform::Application* app = platform::Application::current();
  const bool double_ = app != nullptr && app->doubleClick();
  XPoint3 a, b;
  GetPnt3(&a, 1);
  GetPnt3(&b, 2);
  // A plain second click exactly on the first gives no displacement. The tool goes back to step 1
  // with its target kept and waits for another second point.
  if (!double_ && a.x == b.x && a.y == b.y && a.z == b.z) {
    fEtape = 1;
    return 0;
  }
  fEtape = 0;
  if (fBase == nullptr) return -1;
  TDessin* d = GetDessin();
  if (fCible != 0) {
    // The undo snapshot comes before the change, and the pointer is fetched by id only after it.
    fBase->ReserveData();
    const uint32_t id = fCible;
    fCible = 0;
    Accessoire2D* dessin = DessinVivant(fBase, id);
    if (dessin == nullptr) {
      fBase->Unlock();
      return -1;
    }
    // Erased while the drawing still has its old content, drawn again once it has changed. The
    // same pairing is used by the frame tools below.
    if (d != nullptr) EffaceUneFamille(*dessin, d);
    if (double_) {
      dessin->Edit(fDoc);
    } else {
      TMatrice4 m;
      m.Identite();
      // The displacement is taken in x and y only; a difference of level between the two clicks is
      // dropped.
      m.SetTranslate(b.x - a.x, b.y - a.y, 0.0);
      // The flag is up for this one call. Left on, it would still be set when some later
      // modification reaches the drawing.
      dessin->FlagON(kAcc2BougerDansClip);
      dessin->ModifierElem(&m, 0);
      dessin->FlagOFF(kAcc2BougerDansClip);
      dessin->CalculEncombrement();
    }
    if (d != nullptr) TraceUneFamille(*dessin, d);
    fBase->Unlock();
    return 0;
  }
  Ajouter(fBase, d, CalculNewDrawing(GetPntC(2)));
  return 0;
}

// ---- Opening the library document

FoncOpenAcc2D::FoncOpenAcc2D(uint32_t commande) : FonctionT(commande) { fNbClicks = 1; }

void FoncOpenAcc2D::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  const uint32_t id = DessinPlaceSous(*this, GetLastPnt3(), 0x7E0);
  // Moving off a drawing does not clear the target: the last one found stays, and Do uses it.
  if (id != 0) fCible = id;
}

int16_t FoncOpenAcc2D::Do() {
  fEtape = 0;
  if (fBase == nullptr || fDoc == nullptr) return -1;
  XPoint3 p;
  GetPnt3(&p, 1);
  // The drawing found while hovering comes first; the click is searched only when there was none.
  // Both searches use the same mask.
  const uint32_t id = fCible != 0 ? fCible : DessinPlaceSous(*this, p, 0x7E0);
  Accessoire2D* a = DessinVivant(fBase, id);
  const uint32_t bib = a != nullptr ? a->GetBibID() : 0;
  // The library's id is read before the unlock. After it, the pointer is only compared with null
  // and no longer followed.
  fBase->Unlock();
  if (a == nullptr) {
    fDoc->AfficheMessageSon(0x40000, "%s", GetKivMessage(kMessageOuvrirDessinPlace));
    return 0;
  }
  BddListe* liste = fBase->GetAcc2Liste();
  // Library ids run from 1 to the number of entries, and 0 means none. With three entries, 3 is
  // accepted and 4 is refused.
  if (liste != nullptr && bib != 0 && bib <= liste->GetNbElem()) {
    ElemBddListe* entree = liste->GetEntree(bib);
    if (!entree->EstEffacable()) entree->OpenNewDocument();
    liste->Unlock();
  }
  return 0;
}

// ---- The frame

FonctionAddClipAccessoire2D::FonctionAddClipAccessoire2D() : FonctionT(kCmdAddClipAcc2) {
  // The first click designates the drawing, the next two give opposite corners of its frame.
  fNbClicks = 3;
}

void FonctionAddClipAccessoire2D::Reticule(XPoint3& point) {
  TDessin* d = GetDessin();
  if (fEtape < 2 || d == nullptr) {
    Fonction::Reticule(point);
    return;
  }
  XPoint3 a, r[4];
  GetPnt3(&a, 2);
  Rectangle(a, GetLastPnt3(), r);
  DessinerPolygone(d, r);
}

int16_t FonctionAddClipAccessoire2D::Do() {
  fEtape = 0;
  if (fBase == nullptr) return -1;
  XPoint3 p1, p2, p3;
  GetPnt3(&p1, 1);
  GetPnt3(&p2, 2);
  GetPnt3(&p3, 3);
  const uint32_t id = DessinPlaceSous(*this, p1);
  Accessoire2D* a = DessinVivant(fBase, id);
  if (a == nullptr) {
    fBase->Unlock();
    return -1;
  }
  XPoint3 r[4];
  Rectangle(p2, p3, r);
  TDessin* d = GetDessin();
  // The history's size is read while the pointer is valid, because AgrandirElement needs it after
  // the base has been unlocked.
  const uint32_t histo = a->GetTailleHistorique();
  if (d != nullptr) EffaceUneFamille(*a, d);
  const bool avait = a->HasClip();
  // A frame of another count than four is left alone: it has no room for these four points.
  if (avait && a->GetClipAccessoire2D().GetNbPt() != 4) {
    fBase->Unlock();
    return -1;
  }
  fBase->Unlock();
  // From here on the old pointer is not used again: the element may be enlarged, so it is looked
  // up anew by its id.
  fBase->ReserveData();
  // True when the four points can be written: either the drawing already had a frame, or
  // AgrandirElement returned 0.
  bool place = avait;
  if (!avait)
    place = fBase->AgrandirElement(id, static_cast<int32_t>(ClipAccessoire2D::Taille(4)), histo) == 0;
  fBase->Unlock();
  if (Accessoire2D* g = DessinVivant(fBase, id)) {
    // When no room could be made the frame is skipped, but the drawing is still traced, since it
    // was erased above.
    if (place) {
      g->FlagON(kAcc2AvecClip);
      g->GetClipAccessoire2D().IClipAccessoire2D(4, r);
      g->Modified();
      g->CalculEncombrement();
    }
    if (d != nullptr) TraceUneFamille(*g, d);
  }
  fBase->Unlock();
  return 0;
}

FonctionFitToClipAccessoire2D::FonctionFitToClipAccessoire2D() : FonctionT(kCmdFitToClipAcc2) {
  fNbClicks = 1;
}

void FonctionFitToClipAccessoire2D::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  if (fEtape != 0 || fBase == nullptr) return;
  const uint32_t id = DessinPlaceSous(*this, GetLastPnt3());
  if (id == 0) return;
  // The target is kept even if the drawing has no frame; only the outline depends on one.
  fCible = id;
  // The frame the click would fit the drawing into, outlined with the current pen.
  XPoint3 c[4];
  const bool cadre = Coins(DessinVivant(fBase, id), c);
  fBase->Unlock();
  if (cadre) DessinerPolygone(GetDessin(), c);
}

int16_t FonctionFitToClipAccessoire2D::Do() {
  fEtape = 0;
  if (fBase == nullptr) return -1;
  fBase->ReserveData();
  XPoint3 p;
  GetPnt3(&p, 1);
  // Here the click comes first, and the drawing found while hovering serves only when the click
  // finds nothing.
  if (const uint32_t id = DessinPlaceSous(*this, p)) fCible = id;
  Accessoire2D* a = DessinVivant(fBase, fCible);
  if (a == nullptr) {
    fBase->Unlock();
    return -1;
  }
  TDessin* d = GetDessin();
  if (d != nullptr) EffaceUneFamille(*a, d);
  // The drawing is traced again whatever FitToClip answers, and that answer becomes the tool's
  // own.
  const int16_t r = a->FitToClip();
  if (d != nullptr) TraceUneFamille(*a, d);
  fBase->Unlock();
  return r;
}

// ---- Dragging the frame

FonctionDragClipAccessoire2D::FonctionDragClipAccessoire2D(uint32_t commande)
    : FonctionT(commande) {
  // One class serves three commands: the whole frame, one side or one corner. fCommande tells them
  // apart in Deplacer and Reticule.
  fNbClicks = 2;
  fUseMouseUp = 1;
}

// Computes the new frame without touching the drawing. Reticule and Do both call it, so the
// outline shown is the frame that will be stored. False means that the new frame is refused.
bool FonctionDragClipAccessoire2D::Deplacer(const XPoint3* avant, const XPoint3& a,
                                            const XPoint3& b, XPoint3* apres) const {
  for (int i = 0; i < 4; ++i) apres[i] = avant[i];
  // Side i joins corner i to the next one, so side 3 joins corner 3 to corner 0.
  const uint32_t i = fIndice % 4, j = (fIndice + 1) % 4;
  // A translation keeps the frame's shape, so this case needs no coherence test.
  if (fCommande == static_cast<uint32_t>(kCmdMoveClipAcc2) && !fSommet) {
    const XVecteur3 v = b - a;
    for (int k = 0; k < 4; ++k) apres[k] = avant[k] + v;
    return true;
  }
  if (fCommande == static_cast<uint32_t>(kCmdMoveCoteClipAcc2)) {
    // The side slides parallel to itself onto the line through the pointer: its ends are projected
    // there. Side (0,0) to (0,3) with the pointer at (5,1) gives (5,0) and (5,3).
    const XDroiteInfinie ligne(b, avant[j] - avant[i]);
    apres[i] = ligne.PlusProche(avant[i]);
    apres[j] = ligne.PlusProche(avant[j]);
  } else {
    // One corner moves alone, so the frame need not stay a rectangle.
    apres[i] = b;
  }
  return IsCoherent(apres);
}

// While hovering (step 0) this method chooses the drawing, the side or corner and the Option mode.
// The click makes no search of its own: Do1 and Do rely on what was stored here.
void FonctionDragClipAccessoire2D::Reticule(XPoint3& point) {
  TDessin* d = GetDessin();
  if (fBase == nullptr || d == nullptr) return;
  if (fEtape == 0) {
    Fonction::Reticule(point);
    const XPoint3 p = GetLastPnt3();
    const uint32_t id = DessinPlaceSous(*this, p);
    if (id == 0) return;
    fCible = id;
    XPoint3 c[4];
    if (!Coins(DessinVivant(fBase, id), c)) {
      fBase->Unlock();
      return;
    }
    fBase->Unlock();
    // A start above the distances expected, so the first corner or side is taken. The strict
    // comparison leaves a tie to the lower index.
    double meilleure = 2e20;
    for (uint32_t i = 0; i < 4; ++i) {
      // A side is measured as an infinite line, a corner as a point.
      const double di = fCommande == static_cast<uint32_t>(kCmdMoveCoteClipAcc2)
                            ? XDroiteInfinie(c[i], c[(i + 1) % 4]).Distance(p)
                            : (c[i] - p).Norme();
      if (di < meilleure) {
        meilleure = di;
        fIndice = i;
      }
    }
    // The Option key is read only while hovering, so releasing it during the drag changes nothing.
    // It turns the move of the whole frame into the move of its nearest corner.
    fSommet = fCommande == static_cast<uint32_t>(kCmdMoveClipAcc2) &&
              platform::keyboardState().optionDown();
    DessinerPolygone(d, c);
    return;
  }
  XPoint3 c[4], n[4], a;
  // The stored frame is read again at each move, so the displacement always starts from it and
  // does not add up from one preview to the next.
  if (!Coins(DessinVivant(fBase, fCible), c)) {
    fBase->Unlock();
    return;
  }
  fBase->Unlock();
  GetPnt3(&a, 1);
  // A refused frame is shown as the old outline, which is also what Do would leave.
  if (!Deplacer(c, a, GetLastPnt3(), n)) {
    DessinerPolygone(d, c);
    return;
  }
  DessinerPolygone(d, n);
  // For a whole move, the old place stays outlined beside the new one.
  if (fCommande == static_cast<uint32_t>(kCmdMoveClipAcc2) && !fSommet) DessinerPolygone(d, c);
}

// Without a target the first click is cancelled: back at step 0, the tool waits for another one.
int16_t FonctionDragClipAccessoire2D::Do1() {
  if (fCible == 0) {
    fEtape = 0;
    if (fDoc != nullptr)
      fDoc->AfficheMessageSon(0x40000, "%s", GetKivMessage(kMessagePasDeDessinPlace));
  }
  return 0;
}

int16_t FonctionDragClipAccessoire2D::Do() {
  fEtape = 0;
  if (fBase == nullptr) return -1;
  fBase->ReserveData();
  const uint32_t id = fCible;
  fCible = 0;
  Accessoire2D* dessin = DessinVivant(fBase, id);
  XPoint3 c[4], n[4], a, b;
  if (!Coins(dessin, c)) {
    fBase->Unlock();
    return -1;
  }
  GetPnt3(&a, 1);
  GetPnt3(&b, 2);
  // A refused frame leaves the drawing as it was, neither erased nor marked modified, and the
  // method still returns 0.
  if (Deplacer(c, a, b, n)) {
    TDessin* d = GetDessin();
    if (d != nullptr) EffaceUneFamille(*dessin, d);
    ClipAccessoire2D clip = dessin->GetClipAccessoire2D();
    for (uint32_t i = 0; i < 4; ++i) clip.SetPt(&n[i], i);
    dessin->Modified();
    dessin->CalculEncombrement();
    if (d != nullptr) TraceUneFamille(*dessin, d);
  }
  fBase->Unlock();
  return 0;
}

// ---- Registration

namespace {

// The library is checked before the tool is created, so a placing tool is not started without one.
int16_t CommandePose(TKivDoc& doc, int16_t commande) {
  BaseDD* base = doc.GetBase();
  Acc2Param* p = Parametres(&doc);
  if (base == nullptr || p == nullptr) return -1;
  if (base->GetAcc2Base(p->fBibliotheque.GetValeur()) == nullptr)
    return BibliothequeManquante(doc, kMessageSansAcc2, kPaletteAcc2);
  if (commande == kCmdPoseDrawing) return doc.ActiverOutil(new FoncPoseDrawing, 0);
  return doc.ActiverOutil(new FoncPoseDrawingFit, 0);
}

Fonction* Fabriquer(int16_t c) {
  switch (c) {
    case kCmdMoveInClipAcc2: return new FonctionMoveInClipAccessoire2D;
    case kCmdOpenAcc2: return new FoncOpenAcc2D;
    case kCmdAddClipAcc2: return new FonctionAddClipAccessoire2D;
    case kCmdFitToClipAcc2: return new FonctionFitToClipAccessoire2D;
    // The three frame drags share this case; the number passed on decides which of them the tool
    // performs.
    default: return new FonctionDragClipAccessoire2D(static_cast<uint32_t>(c));
  }
}

// Registration and removal both walk this list. A new tool needs an entry here and its own case in
// Fabriquer, or it becomes a frame drag.
constexpr int16_t kOutils[] = {kCmdMoveInClipAcc2, kCmdOpenAcc2,         kCmdAddClipAcc2,
                               kCmdFitToClipAcc2,  kCmdMoveClipAcc2,     kCmdMoveCoteClipAcc2,
                               kCmdMoveCoinClipAcc2};

}  // namespace

void EnregistrerOutilsDessinPlace() {
  RegistreCommandes& r = RegistreCommandes::Instance();
  constexpr auto kMiseEnPage = RegistreCommandes::Documents::kMisesEnPage;
  // The two placing commands pass through CommandePose for its library check; the other tools are
  // created directly by Fabriquer.
  r.Commande(kCmdPoseDrawing, &CommandePose, kMiseEnPage);
  r.Commande(kCmdPoseDrawingFit, &CommandePose, kMiseEnPage);
  for (int16_t c : kOutils) r.Outil(c, &Fabriquer, kMiseEnPage);
}

void RetirerOutilsDessinPlace() {
  RegistreCommandes& r = RegistreCommandes::Instance();
  // The placing commands are not in kOutils, so they are removed by name.
  r.Retirer(kCmdPoseDrawing);
  r.Retirer(kCmdPoseDrawingFit);
  for (int16_t c : kOutils) r.Retirer(c);
}
