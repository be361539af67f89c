// The contour editing tools: the vertex move, insertion and deletion change the stored points of a
// contour without history in place (the record grown or shrunk around the point); the splits build
// two contours of history 1621 on the source and kill it, both pieces or neither.
#include "tools/FoncEditContour.h"

#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemTypes.h"
#include "elements/drafting/Contour.h"
#include "foundation/Messages.h"
#include "params/ElemParam.h"
#include "params/PreferenceDoc.h"
#include "params/ViewParams.h"
#include "render/CalageBase.h"
#include "render/DessinElements.h"
#include "render/TDessin.h"
#include "tools/FoncContour.h"
#include "tools/NouvelElement.h"

namespace {

// The first sub-element is laid out as a 4-byte header followed by 24 bytes per point. QueueDepuis
// and the growing and shrinking of records rest on these two sizes, so they must follow the stored
// layout.
constexpr int32_t kTaillePoint = 24;
constexpr int32_t kTailleEntete = 4;

// A radius of 0 is the answer whenever the document, its preferences or the drawing is missing;
// otherwise the radius depends on the drawing's scale, GetNum over GetDen.
double RayonCalage(TKivDoc* doc, TDessin* d) {
  PreferenceDoc* prefs = doc != nullptr ? doc->GetPrefs() : nullptr;
  if (prefs == nullptr || prefs->fSelectParam == nullptr || d == nullptr) return 0.0;
  return prefs->fSelectParam->GetRayonCalage(d->GetNum(), d->GetDen());
}

// The casts to Contour below rely on this test. It also turns down a killed element, which an
// identifier kept between two clicks may still name.
bool EstContour(const ElemBase* e) {
  return e != nullptr && !e->Is(kElemTue) &&
         (e->GetType() == kTypeContour || e->GetType() == kTypeContourPiece);
}

// Bytes of the record from point i of the first sub-element to its end.
uint32_t QueueDepuis(const Contour& c, int32_t i) {
  // With the sub-element at byte 100 and four points in a record of 200 bytes, point 2 starts at
  // 100 + 4 + 48 = 152, leaving a tail of 48. The signed 64-bit sum lets a start past the end come
  // out negative and be returned as 0.
  const int64_t debut = static_cast<int64_t>(c.OffsetSousElem()) + kTailleEntete + kTaillePoint * i;
  const int64_t reste = static_cast<int64_t>(c.GetTaille()) - debut;
  return reste > 0 ? static_cast<uint32_t>(reste) : 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// FoncContourPt

FoncContourPt::FoncContourPt(uint32_t commande) : FonctionT(commande) {
  fNbClicks = 1;
  fMemePoint = 0;
  fUseMouseUp = 0;
}

void FoncContourPt::Reset() {
  fNbClicks = 1;
  fEtape = 0;
  fContour = 0;
  fIndex = 0;
}

// The contour is looked up again by identifier at each call, since it may have been killed since
// the click. On success the caller owes an Unlock; on null the lock is already given back.
Contour* FoncContourPt::Garde() {
  ElemBase* e = fContour != 0 && fBase != nullptr ? fBase->GetElemBase(fContour) : nullptr;
  if (!EstContour(e)) {
    if (fBase != nullptr) fBase->Unlock();
    return nullptr;
  }
  return static_cast<Contour*>(e);
}

// Only the identifier and the index outlive this call: the lock is released on each path and no
// pointer is kept. A refusal also resets the tool, so the next click picks afresh.
int16_t FoncContourPt::Choisir(bool cote, bool unePolyligne) {
  if (fBase == nullptr) return -1;
  XPoint3 p;
  GetPnt3(&p, 1);
  ElemBase* e = ChercherUn(*fBase, &p, RayonCalage(fDoc, GetDessin()), 0x7E0, ContourSeul);
  if (!EstContour(e)) {
    fBase->Unlock();
    Reset();
    return -1;
  }
  auto* c = static_cast<Contour*>(e);
  if (c->HasHistorique()) {
    fBase->Unlock();
    Reset();
    Question1(kQuestionContourHistorique);
    return -1;
  }
  // Points are inserted and deleted in a single polyline only.
  if (unePolyligne && !c->EstUnePolyligne()) {
    fBase->Unlock();
    Reset();
    return -1;
  }
  // The index has to be worked out before the Unlock, while the contour can still be read.
  fContour = c->GetID();
  fIndex = static_cast<int16_t>(cote ? c->CoteProche(&p) : c->CoinProche(&p));
  fBase->Unlock();
  return 0;
}

void FoncContourPt::TracerBras(const XPoint3& p, const XPoint3& q) {
  TDessin* d = GetDessin();
  if (d == nullptr) return;
  // The middle of the band is the last pointer position, not a recorded click, so the band follows
  // the mouse.
  const XPoint3 m = GetLastPnt3();
  d->StartPath();
  d->DrawSeg(p.x, p.y, p.z, m.x, m.y, m.z);
  d->DrawSeg(m.x, m.y, m.z, q.x, q.y, q.z);
  d->EndPath();
}

// ---------------------------------------------------------------------------------------------
// FoncContourMovePt

FoncContourMovePt::FoncContourMovePt(uint32_t commande) : FoncContourPt(commande) {}

void FoncContourMovePt::Reticule(XPoint3& point) {
  if (fNbClicks != 2) {
    Fonction::Reticule(point);
    return;
  }
  Contour* c = Garde();
  if (c == nullptr) return;
  const int32_t n = static_cast<int32_t>(c->GetNbPt());
  XPoint3 p, q;
  // Neighbours wrap round the ends: with five points, vertex 0 lies between 4 and 1, and vertex 4
  // between 3 and 0.
  c->GetPt(&p, static_cast<uint32_t>(fIndex == 0 ? n - 1 : fIndex - 1));
  c->GetPt(&q, static_cast<uint32_t>(fIndex >= n - 1 ? 0 : fIndex + 1));
  fBase->Unlock();
  TracerBras(p, q);
}

// Runs in two passes told apart by fNbClicks: the first picks the vertex and asks for a second
// click, the second writes the new position. If the contour has died in between, nothing is
// written and the tool simply starts over.
int16_t FoncContourMovePt::Do() {
  if (fNbClicks == 1) {
    if (Choisir(false, false) != 0) return -1;
    fNbClicks = 2;
    return 0;
  }
  TDessin* d = GetDessin();
  XPoint3 p;
  GetPnt3(&p, 2);
  fBase->ReserveData();
  if (Contour* c = Garde()) {
    // Erasing needs the old points, so it comes before SetPt; the redraw then shows the new ones.
    if (d != nullptr) EffaceUneFamille(*c, d);
    c->SetPt(&p, static_cast<uint32_t>(fIndex));
    c->Modified();
    if (d != nullptr) TraceUneFamille(*c, d);
    fBase->Unlock();
  }
  Reset();
  return 0;
}

// ---------------------------------------------------------------------------------------------
// FoncContourAddPt

FoncContourAddPt::FoncContourAddPt(uint32_t commande) : FoncContourPt(commande) {}

void FoncContourAddPt::Reticule(XPoint3& point) {
  if (fNbClicks != 2) {
    Fonction::Reticule(point);
    return;
  }
  Contour* c = Garde();
  if (c == nullptr) return;
  const int32_t n = static_cast<int32_t>(c->GetNbPt());
  XPoint3 p, q;
  // Side s runs from point s - 1 to point s, counting from 1. With four points, side 4 is the
  // closing one, from point 3 back to point 0.
  c->GetPt(&p, static_cast<uint32_t>(fIndex - 1));
  c->GetPt(&q, static_cast<uint32_t>(fIndex >= n ? 0 : fIndex));
  fBase->Unlock();
  TracerBras(p, q);
}

int16_t FoncContourAddPt::Do() {
  if (fNbClicks == 1) {
    if (Choisir(true, true) != 0) return -1;
    // A side number below 1 gives no place to insert, so the pick is dropped and the tool waits
    // for another first click.
    if (fIndex < 1) {
      Reset();
      return -1;
    }
    fNbClicks = 2;
    return 0;
  }
  TDessin* d = GetDessin();
  // Copies are taken because Reset clears both members before the edit. Garde still reads
  // fContour, so it must run ahead of Reset.
  const int32_t s = fIndex;
  const uint32_t id = fContour;
  fBase->ReserveData();
  Contour* c = Garde();
  Reset();
  if (c == nullptr) return -1;
  XPoint3 p;
  GetPnt3(&p, 2);
  // With five points and s = 2, points 2, 3 and 4 make up 72 bytes of the tail, plus whatever
  // follows them in the record. On the closing side s equals the point count, and only what
  // follows the points moves.
  const uint32_t queue = QueueDepuis(*c, s);
  if (d != nullptr) EffaceUneFamille(*c, d);
  fBase->Unlock();
  // The gap opens at point s: the old points s to n - 1 move up by one.
  if (fBase->AgrandirElement(id, kTaillePoint, queue) != 0) {
    // The contour was already erased from the drawing, so a refused growth has to draw it again.
    if (Contour* garde = static_cast<Contour*>(fBase->GetElemBase(id)); garde && d)
      TraceUneFamille(*garde, d);
    fBase->Unlock();
    return -1;
  }
  // The element is fetched again by identifier after the growth; the earlier pointer went out of
  // use with the Unlock.
  c = static_cast<Contour*>(fBase->GetElemBase(id));
  // The sub-element must take in the extra point before SetPt fills the gap, and both must be done
  // before the redraw reads the points.
  c->AjusterPremierSousElem(1);
  c->SetPt(&p, static_cast<uint32_t>(s));
  c->Modified();
  if (d != nullptr) TraceUneFamille(*c, d);
  fBase->Unlock();
  return 0;
}

// ---------------------------------------------------------------------------------------------
// FoncContourDelPt

FoncContourDelPt::FoncContourDelPt(uint32_t commande) : FoncContourPt(commande) {}

int16_t FoncContourDelPt::Do() {
  fEtape = 0;
  if (Choisir(false, true) != 0) return -1;
  const uint32_t id = fContour;
  const int32_t v = fIndex;
  Contour* c = Garde();
  Reset();
  if (c == nullptr) return -1;
  // A triangle keeps its three points.
  if (c->GetNbPt() < 4) {
    fBase->Unlock();
    return -1;
  }
  TDessin* d = GetDessin();
  if (d != nullptr) EffaceUneFamille(*c, d);
  // The tail starts just after the vertex removed: deleting point 1 of five slides points 2, 3 and
  // 4 down by 24 bytes over it.
  const uint32_t queue = QueueDepuis(*c, v + 1);
  fBase->Unlock();
  fBase->ReserveData();
  if (fBase->AgrandirElement(id, -kTaillePoint, queue) != 0) return -1;
  c = static_cast<Contour*>(fBase->GetElemBase(id));
  c->AjusterPremierSousElem(-1);
  c->Modified();
  if (d != nullptr) TraceUneFamille(*c, d);
  fBase->Unlock();
  return 0;
}

// ---------------------------------------------------------------------------------------------
// FoncCoupeContour1

FoncCoupeContour1::FoncCoupeContour1(uint32_t commande) : FonctionT(commande) {
  fNbClicks = 1;
  fMemePoint = 0;
  fUseMouseUp = 0;
}

// Gives back an identifier rather than a pointer, since the lock is released here; callers fetch
// the contour again. 0 also covers a missing database.
uint32_t FoncCoupeContour1::Chercher(const XPoint3& p) {
  if (fBase == nullptr) return 0;
  XPoint3 q = p;
  ElemBase* e = ChercherUn(*fBase, &q, RayonCalage(fDoc, GetDessin()), 0x7E0, ContourSeul);
  const uint32_t id = EstContour(e) ? e->GetID() : 0;
  fBase->Unlock();
  return id;
}

// The piece's points are not copied here: only its attributes are, and the replay works out the
// points from the source and the two ranks. Of the failures, only a refused reservation sets
// sansPlace.
Contour* FoncCoupeContour1::Construire(uint32_t source, uint32_t premier, uint32_t dernier,
                                       bool* sansPlace) {
  *sansPlace = false;
  ElemBase* e = fBase->GetElemBase(source);
  if (!EstContour(e)) {
    fBase->Unlock();
    return nullptr;
  }
  // Everything the piece copies is read before the reservation, which may move the source.
  const auto* s = static_cast<Contour*>(e);
  const uint32_t n = s->GetNbPt();
  ElemParam param;
  s->GetElemParam(&param);
  const uint32_t texture = static_cast<uint32_t>(s->GetTexture());
  const uint32_t epaisseur = static_cast<uint32_t>(s->GetEpaisseur());
  const uint32_t couleur = s->GetCouleur(1);
  const uint32_t interieur = s->GetCouleurInt();
  const uint32_t brosse = s->GetBrosse();
  const uint32_t flags = s->GetFlag();
  const int16_t ext[3] = {s->GetExt0Type(), s->GetExt1Type(), s->GetExt2Type()};
  const double extVal = s->GetExtVal();
  const XVecteur3 normale = s->GetNormalStocke();
  fBase->Unlock();
  if (premier >= n || dernier >= n) return nullptr;
  // Both ends count. With six points, 1 to 4 gives 4 points; 4 to 1 goes round through 5 and 0 and
  // also gives 6 - 4 + 1 + 1 = 4. Equal ranks mean a full turn with the start repeated, 7 points.
  const uint32_t nb = premier < dernier ? dernier - premier + 1 : n - premier + dernier + 1;
  Contour* c = ReserverContour(*fBase, nb, 1, 2);
  if (c == nullptr) {
    *sansPlace = true;
    return nullptr;
  }
  c->IElement3D(fBase, &param);
  c->SetTexture(texture);
  c->SetEpaisseur(epaisseur);
  c->SetCouleur(couleur);
  c->SetCouleurInt(interieur);
  c->SetBrosse(brosse);
  c->SetExt0Type(ext[0]);
  c->SetExt1Type(ext[1]);
  c->SetExt2Type(ext[2]);
  c->SetExtVal(extVal);
  c->SetNormal(normale);
  // The source's flags, its selection included; the piece carries its history.
  c->FlagOFF(0xFFFFFFFFu);
  // The killed bit is masked out so that the piece is born alive whatever the source carried.
  c->FlagON((flags & ~kElemTue) | kElemHistorique);
  PntC ref;
  const XPoint3 origine(0, 0, 0);
  // The history names the source by identifier, with the two ranks as its parameters.
  ref.Init(eSurElement, &origine, source, 0, 0, 0);
  const double params[2] = {static_cast<double>(premier), static_cast<double>(dernier)};
  if (!ConstruireContour(fDoc, *fBase, *c, kFnCoupeContour, &ref, 1, params, 2)) return nullptr;
  return c;
}

// The signed 64-bit result keeps -1 and 0 apart from the full range of 32-bit identifiers.
int64_t FoncCoupeContour1::ExtraireContour(uint32_t source, uint32_t premier, uint32_t dernier,
                                           uint8_t nouvelleEtape) {
  if (fBase == nullptr) return -1;
  bool sansPlace = false;
  Contour* c = Construire(source, premier, dernier, &sansPlace);
  if (c == nullptr) return sansPlace ? -1 : 0;
  fBase->AjouterElement(c, nouvelleEtape, 0);
  const uint32_t id = c->GetID();
  fBase->Unlock();
  return id;
}

// The first piece runs from a to b, the second from c to dd. Splitting six points at vertex 2
// gives 0 to 2 and 2 to 5, that is 3 + 4 points with vertex 2 in both.
int16_t FoncCoupeContour1::Couper(uint32_t source, uint32_t a, uint32_t b, uint32_t c,
                                  uint32_t dd) {
  // Both pieces are tried first, so that a piece whose replay fails leaves the source whole.
  bool sansPlace = false;
  uint32_t taille = 0;
  // The loop compares addresses, not values, to pair a with b and c with dd, so it still works
  // when a and c are equal.
  for (const uint32_t* k : {&a, &c}) {
    Contour* essai = Construire(source, *k, k == &a ? b : dd, &sansPlace);
    if (essai == nullptr) return -1;
    // A trial piece is only measured: it is never passed to AjouterElement, and its size goes into
    // the total that both pieces will need.
    taille += ArrondiListe(essai->GetTaille());
    fBase->Unlock();
  }
  // Room for both at once, so that the second cannot run out of it after the first is added.
  const bool place = fBase->GetNouveau(taille) != nullptr;
  fBase->Unlock();
  if (!place || fBase->AjouterPossible(2) != 0) return -1;
  // Only the first piece opens a new user step; the second joins it, so the split counts as one.
  const int64_t A = ExtraireContour(source, a, b, 1);
  if (A <= 0) return -1;
  const int64_t B = ExtraireContour(source, c, dd, 0);
  if (B <= 0) {
    // Not expected after the checks above: the first piece goes with its step.
    if (ElemBase* pieceA = fBase->GetElemBase(static_cast<uint32_t>(A)))
      pieceA->Tuer(pieceA->GetNaissance());
    fBase->Unlock();
    return -1;
  }
  TDessin* d = GetDessin();
  ElemBase* pieceA = fBase->GetElemBase(static_cast<uint32_t>(A));
  // The source is killed at the step in which the pieces are born, which ties its end to their
  // creation.
  const uint32_t naissance = pieceA != nullptr ? pieceA->GetNaissance() : fBase->GetNOFonc();
  if (ElemBase* s = fBase->GetElemBase(source)) {
    if (d != nullptr) EffaceUneFamille(*s, d);
    s->Tuer(naissance);
  }
  // The pieces are drawn after the source is erased, because they lie along the same lines and the
  // erasing would take them off.
  if (d != nullptr)
    for (int64_t id : {A, B})
      if (ElemBase* p = fBase->GetElemBase(static_cast<uint32_t>(id))) TraceUneFamille(*p, d);
  fBase->Unlock();
  return 0;
}

int16_t FoncCoupeContour1::Do() {
  fEtape = 0;
  XPoint3 p;
  GetPnt3(&p, 1);
  const uint32_t id = Chercher(p);
  if (id == 0) return -1;
  auto* s = static_cast<Contour*>(fBase->GetElemBase(id));
  const int32_t v = s->CoinProche(&p);
  const int32_t n = static_cast<int32_t>(s->GetNbPt());
  fBase->Unlock();
  // At an end there is nothing to split.
  if (v <= 0 || v >= n - 1) return -1;
  return Couper(id, 0, static_cast<uint32_t>(v), static_cast<uint32_t>(v),
                static_cast<uint32_t>(n - 1));
}

// ---------------------------------------------------------------------------------------------
// FoncCoupeContour2

FoncCoupeContour2::FoncCoupeContour2(uint32_t commande) : FoncCoupeContour1(commande) {
  fNbClicks = 2;
}

// The first click alone chooses the contour; the second is matched to that contour's nearest
// vertex, however far away it falls.
int16_t FoncCoupeContour2::Do() {
  XPoint3 p1, p2;
  GetPnt3(&p1, 1);
  GetPnt3(&p2, 2);
  const uint32_t id = Chercher(p1);
  if (id == 0) return -1;
  auto* s = static_cast<Contour*>(fBase->GetElemBase(id));
  const int32_t a = s->CoinProche(&p1);
  const int32_t b = s->CoinProche(&p2);
  fBase->Unlock();
  // The same or neighbouring vertices: the clicks stay, a further click replaces the second.
  if (b - a >= -1 && b - a <= 1) return -1;
  // With eight points, a = 2 and b = 5, the pieces are 2 to 5 (4 points) and 5 round to 2 (6
  // points), sharing both cut vertices.
  const int16_t r = Couper(id, static_cast<uint32_t>(a), static_cast<uint32_t>(b),
                           static_cast<uint32_t>(b), static_cast<uint32_t>(a));
  if (r == 0) fEtape = 0;
  return r;
}
