// The element folders' services installed for the database.
#include "database/ServicesElements.h"

#include "geometry/XPlan.h"
#include "geometry/XPoint3.h"

namespace {

// Holds the one installed services object and the neutral answers that a derived class inherits
// for each method it does not override. Installer stores the pointer and Actifs hands it back, so
// a call reaches either an override or a default below. With nothing installed there is no
// fallback object, and callers have to handle null themselves.
ServicesElements* gInstalles = nullptr;

}  // namespace

ServicesElements::~ServicesElements() = default;

// Keeps a borrowed pointer and does not delete the one it replaces; install null before destroying
// the current object, or Actifs would go on returning its address.
void ServicesElements::Installer(ServicesElements* services) { gInstalles = services; }

ServicesElements* ServicesElements::Actifs() { return gInstalles; }

// What the database does without an element folder's answer.
bool ServicesElements::IntersectionBlocT(ElemBase*, ElemBase*, int16_t, int16_t) { return false; }
// The face numbers stay as the caller set them, in keeping with the false result.
bool ServicesElements::IntersectionBlocL(ElemBase*, ElemBase*, int16_t*, int16_t*) { return false; }
void ServicesElements::VisibiliteON(ElemBase*, uint32_t) {}
void ServicesElements::VisibiliteOFF(ElemBase*, uint32_t) {}
void ServicesElements::VisibiliteFaceON(ElemBase*, int16_t) {}
void ServicesElements::VisibiliteFaceOFF(ElemBase*, int16_t) {}
// True here means no finding rather than a check made, so a kind without an inspector is not
// reported as damaged.
bool ServicesElements::BlocIsCoherent(ElemBase*) { return true; }
// Writes neither array, and there is no status to tell: the caller's corners keep their earlier
// contents.
void ServicesElements::BlocGetPtBasHaut(ElemBase*, XPoint3*, XPoint3*) {}
void ServicesElements::BlocAjusteSurPlan(ElemBase*, XPlan*, int16_t) {}
// From here to ForceFaceAng, -1 leaves the element unchanged and cannot be mistaken for the 0 of a
// modification that succeeded.
int16_t ServicesElements::Elargir(ElemBase*, XPoint3*, double, int16_t, uint8_t) { return -1; }
int16_t ServicesElements::ElargirSym(ElemBase*, XPoint3*, int16_t) { return -1; }
int16_t ServicesElements::ForceLargeur(ElemBase*, double, int16_t) { return -1; }
int16_t ServicesElements::ForceLargeurSym(ElemBase*, double, int16_t) { return -1; }
int16_t ServicesElements::Dep4Faces(ElemBase*, XPoint3*, XPoint3*) { return -1; }
int16_t ServicesElements::ChangeCoin(ElemBase*, XPoint3*, int16_t) { return -1; }
int16_t ServicesElements::RotFacePoint(ElemBase*, XPoint3*, int16_t, int16_t) { return -1; }
int16_t ServicesElements::RotFaceAngle(ElemBase*, double*, int16_t, int16_t) { return -1; }
int16_t ServicesElements::ForceFaceAng(ElemBase*, double*, int16_t, int16_t, uint8_t) { return -1; }
// -1 lies outside the face range 0 to 5, so it matches no block face.
int16_t ServicesElements::GetTypeMF(ElemBase*) { return -1; }
bool ServicesElements::MultiFaceIsCoherent(ElemBase*) { return true; }
bool ServicesElements::OuvertureHorsPere(ElemBase*, ElemBase*) { return false; }
// A count of 0 tells the caller to read nothing from the parameter array, which is left unwritten.
int32_t ServicesElements::InterDroiteOuverture(ElemBase*, const XPoint3&, const XPoint3&, double*,
                                               int32_t) {
  return 0;
}
bool ServicesElements::PointDansOuverture(ElemBase*, const XPoint3&) { return false; }
bool ServicesElements::TexteContient(ElemBase*, const XPoint3&) { return false; }
// With 0, bit 0x80000000 is clear, so an accessory is not taken for a door or window frame.
uint32_t ServicesElements::ClasseAccessoire(ElemBase*) { return 0; }
uint32_t ServicesElements::LireBibID(ElemBase*) { return 0; }
void ServicesElements::GetPts(ElemBase*, XPoint3*, XPoint3*) {}
void ServicesElements::SetPts(ElemBase*, const XPoint3*, const XPoint3*) {}
void ServicesElements::GetCercle(ElemBase*, XPoint3*, XPoint3*, XPoint3*, XPoint3*, double*) {}
bool ServicesElements::SegmentIsCoherent(ElemBase*) { return true; }
bool ServicesElements::CercleIsCoherent(ElemBase*) { return true; }
// p keeps the reference point it came in with, so it is a crossing only when the result is 0.
int16_t ServicesElements::IntersectionElement(ElemBase*, ElemBase*, XPoint3*) { return -1; }
void ServicesElements::CotationGetPoints(ElemBase*, XPoint3*, XPoint3*) {}
void ServicesElements::ExploseAcc3D(BaseDD*, uint32_t) {}
void ServicesElements::RecalculAcc2(BaseDD*, uint32_t) {}
void ServicesElements::ExploseCotationL(BaseDD*, uint32_t) {}
int16_t ServicesElements::CreerCotaL(BaseDD*, CotationL*, Projection*) { return -1; }
int16_t ServicesElements::CreerCotaA(BaseDD*, CotationA*, Projection*) { return -1; }
// Answers 0 although no text is made, unlike the two dimension methods above with their -1; the
// result alone does not prove that an element was added.
int16_t ServicesElements::CreerTexte(BaseDD*, Texte*, Projection*) { return 0; }
void ServicesElements::GetDrawingAdd(BaseDD*, BaseDD*, DFlag*, Projection*) {}
int32_t ServicesElements::CompterStyleTexte(BaseDD*, uint32_t) { return 0; }
int32_t ServicesElements::CompterStyleCotation(BaseDD*, uint32_t) { return 0; }
int32_t ServicesElements::CompterStyleHachure(BaseDD*, uint32_t) { return 0; }
