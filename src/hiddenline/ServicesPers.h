// What the engine asks of the program around it: whether the user has asked to stop, the element
// an output object comes from, and the elements a result is written back as. The program installs
// one object at start-up; until then nothing ever stops, no element is found and nothing can be
// written back.
#pragma once

#include <atomic>
#include <cstdint>

#include "geometry/XPoint3.h"

class Attribut;
class BaseDD;
class DessinPers;
class ElemBase;
class PHachure;
class PersFace;
class PersSur;
class Projection;

// What a face's write-back asks for (see EcritFacePers).
enum class EcritureFace : int32_t {
  kMultiFace = 0,  // one multi-face of the visible sub-facets (the face's attribute as given)
  kHachure = 1,    // each visible sub-facet as a hatched 4-point contour
  kTexte = 5,      // a new text element from the face's origin text
  kCotation = 6,   // a new dimension element from the face's origin dimension
};

// The single elements a result is written back as.
enum class ElementResultat : int32_t { kSegment, kCercle, kPntB };

class ServicesPers {
 public:
  virtual ~ServicesPers();
  // The user's stop request, polled between objects and between masks of the visibility pass.
  virtual bool KbArret() = 0;
  // The element with that identifier in the database, whose element list stays locked for the
  // caller to release; none when there is no such element.
  virtual ElemBase* GetElemOrigine(BaseDD* base, uint32_t id) = 0;
  // The outward normal of the face the attribute's sub-identifier names (0 to 3 the sides, 4 the
  // bottom, 5 the top) when the attribute's element is a block; false for any other element or
  // none. The database's element list is released unless it was locked before.
  virtual bool GetNormaleBloc(const Attribut&, XVecteur3&) { return false; }
  // The shared pools are about to be emptied: a perspective result a document keeps for redrawing
  // and that indexes them takes its lists out of them first, or is released (the document then
  // computes its result again at the next redraw).
  virtual void LibereMemoirePers() {}

  // ---- faces that stand for elements (the drafting and building elements answer these) ----
  // The kind of the hatch style the index names in its database's list: 1 line hatch, 2 fill
  // pattern, 3 vector pattern or text; 0 when the list names no such style.
  virtual int32_t GetGenreHachure(const PHachure&) { return 0; }
  // A cut face's visible sub-facets drawn as 4-point contours filled by its hatch style; with
  // hachure set, the hatch trace, else the cut-face trace.
  virtual void TraceFaceCoupe(PersFace&, DessinPers*, bool /*hachure*/) {}
  // A text or dimension face drawn as its origin element.
  virtual void TraceFaceSupport(PersFace&, DessinPers*) {}
  // Writes a face back into a database, in the drawing plane of the projection when one is given.
  // A text written back is registered without an undo step and without a new user step, like
  // every other element of the result.
  virtual void EcritFacePers(PersSur&, BaseDD*, Projection*, EcritureFace) {}

  // ---- results written back as elements, each registered without a new user step ----
  // A point of the model mapped into the drawing plane of the projection.
  virtual XPoint3 ProjettePlan(Projection*, const XPoint3& p) { return p; }
  // Database bytes of an element a result is written back as; 0 when the program has none.
  virtual uint32_t TailleElement(ElementResultat) { return 0; }
  // Database bytes of a face mesh with these counts of points, edges, triangles and quads; 0
  // when the program has no face meshes.
  virtual uint32_t TailleMultiFace(uint32_t, uint32_t, uint32_t, uint32_t) { return 0; }
  // A segment p-q with the element parameters the attribute derives; true when added, and when p
  // and q are too close to make one (nothing is added then).
  virtual bool AjouteSeg(BaseDD*, const XPoint3&, const XPoint3&, const Attribut&) { return false; }
  // A circle, or an arc, through three points given as start, end and a point between them;
  // entier makes it the whole circle.
  virtual bool AjouteCercle(BaseDD*, const XPoint3* /*trois*/, bool /*entier*/, const Attribut&) {
    return false;
  }
  // A construction point with the marker size.
  virtual bool AjoutePntB(BaseDD*, const XPoint3&, double /*taille*/, const Attribut&) {
    return false;
  }
  // Edges (ends 2i and 2i + 1 of the array) as one face mesh of the room given, with the
  // attribute and element flag 0x80000000; edges whose ends coincide are left out.
  enum class Aretes : int32_t { kEcrites = 0, kSansPlace = 1, kRemiseAZero = 2 };
  virtual Aretes EcritAretes(BaseDD*, uint32_t /*taille*/, const XPoint3* /*extremites*/,
                             int32_t /*nbAretes*/, const Attribut&) {
    return Aretes::kSansPlace;
  }
};

// Installs the services (none to go back to the defaults); the caller keeps ownership.
void InstalleServicesPers(ServicesPers* s);

namespace arret_pers {
// The beat of the stop request: a timer moves it on every interval while someone asks; each
// thread remembers the beat of its last answer, and asks again only when the beat has moved.
extern std::atomic<uint32_t> gBattement;
extern constinit thread_local uint32_t tBattementVu;
// Asks for the stop request now and remembers the beat.
bool Demande();
}  // namespace arret_pers

// The user's stop request through the installed services; false when none are installed. On a
// worker thread of a pass, the pass's own stop flag, which the calling thread keeps up to date:
// the services are only ever asked from the thread that runs the calculation. The loops ask after
// every unit of work, so the request is only looked at once an interval (two milliseconds) has
// passed since the thread last looked; in between the answer is "go on". A stop, once given, is
// looked at again on every call.
inline bool KbArret() {
  return arret_pers::gBattement.load(std::memory_order_relaxed) != arret_pers::tBattementVu &&
         arret_pers::Demande();
}
// Makes the calling thread look at the stop request at its next call, whatever the interval: a
// key already held when a run starts stops it however short the run.
void RegarderArretAuProchainAppel();
// Makes the calling thread read the given flag as its stop request (none: the services again).
void SetArretRelais(const std::atomic<bool>* arret);
// The interval between two looks at the stop request, in microseconds; 0 looks at every call.
void SetIntervalleArret(int32_t microsecondes);
int32_t GetIntervalleArret();
// The installed services; none before start-up.
ServicesPers* GetServicesPers();
