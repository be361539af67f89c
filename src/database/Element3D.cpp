// Record parts and shared behaviour of the intermediate element classes: box and colour of
// Element3D, texture and thickness of ElementTE, brush of ElementTEB.
#include "database/Element3D.h"

#include "database/BaseDD.h"
#include "database/ServicesDocument.h"
#include "foundation/FileArchive.h"
#include "foundation/Palette.h"
#include "foundation/TKivFile.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/EqListe.h"
#include "params/PreferenceApp.h"

// ---------------------------------------------------------------------------------------------
Element3D::Element3D() : fMin(), fMax(), fReserve3D(0), fCouleur(ColorFromClut(0)) {
  SetTaille(static_cast<uint32_t>(sizeof(Element3D)));
}

// The self-test only saves work. The size and flags are not set here, so whatever
// ElemBase::operator= does with the header decides whether the copied box still counts as current.
Element3D& Element3D::operator=(const Element3D& other) {
  if (this == &other) return *this;
  ElemBase::operator=(other);
  fMin = other.fMin;
  fMax = other.fMax;
  fReserve3D = other.fReserve3D;
  fCouleur = other.fCouleur;
  return *this;
}

// Sources are tried in order: the stored colour when own is non-zero, a selected parent, the
// element's own selection, the colour forced by the base, then the stored colour. An unselected
// element holding 0x0000FF in a base that forces 0x808080 gives 0x808080 for own 0 and 0x0000FF
// for own 1.
uint32_t Element3D::GetCouleur(uint8_t own) const {
  if (own != 0) return fCouleur;
  // Lives until the method returns, so it spans the recursive call on the parent. When Permise()
  // refuses, the climb is skipped and the element's own rules decide.
  const MonteeFamille montee;
  if (Is(kElemTardif) && GetIDPere() != 0 && montee.Permise()) {
    // A prosthesis takes its parent's selection colour.
    const ElemBase* pere = Element(GetIDPere());
    if (pere != nullptr && pere->Is(kElemSelect)) return pere->GetCouleur(0);
  }
  if (Is(kElemSelect)) return CouleurSelection();
  if (GetBase() != nullptr) {
    uint32_t forcee = 0;
    if (GetBase()->GetCouleurForcee(&forcee) != 0) return forcee;
  }
  return fCouleur;
}

void Element3D::SetEncombrement(const XPoint3& min, const XPoint3& max) {
  fMin = min;
  fMax = max;
  FlagOFF(kElemEncombrement);
}

bool Element3D::GetEncombrement(XPoint3* min, XPoint3* max) {
  // On failure neither output is written, so callers must test the result before using the points.
  // Either pointer may be null.
  if (Is(kElemEncombrement) && !CalculEncombrement()) return false;
  if (min != nullptr) *min = fMin;
  if (max != nullptr) *max = fMax;
  return true;
}

void Element3D::TraceEncombrement(TDessin* device) {
  XPoint3 mini, maxi;
  if (!GetEncombrement(&mini, &maxi)) return;
  ServicesDocument& services = ServicesDocument::Actifs();
  services.PhaseDessin(device);
  services.BoiteDessin(device, mini, maxi);
}

bool Element3D::IsIn(EqListe* masks) {
  EqPers* premier = masks != nullptr ? masks->GetFirst() : nullptr;
  XPoint3 mn, mx;
  // A null or empty list is rejected before the box is asked for, so no box is computed for
  // nothing.
  if (premier == nullptr || !GetEncombrement(&mn, &mx)) return false;
  Envelope boite;
  boite.InitMinMax(mn, mx);
  return premier->ExactVoir(boite) == kCodeCA;
}

int16_t Element3D::ModifierElem(TMatrice4*, uint8_t) {
  Modified();
  return 1;
}

template <class Archive>
void Element3D::Transfer(Archive& ar) {
  // The order of these calls is the file layout. The box is not stored, which is why reading has
  // to end with Modified().
  ar.template Base<ElemBase>(*this);
  ar(fReserve3D);
  ar.Colour(fCouleur);
  if constexpr (Archive::kReading) Modified();
}

// Transfer is a non-virtual template, so each class that adds fields repeats these three overrides
// to pass its own type.
int16_t Element3D::Read(TKivFile* file) { return ReadFields(*this, file); }

int16_t Element3D::Write(TKivFile* file) { return WriteFields(*this, file); }

void Element3D::DoNeedDiskSpace(int32_t& size) { SizeFields(*this, size); }

// ---------------------------------------------------------------------------------------------
void ElementTE::SetTexture(uint32_t texture) {
  // Narrowed before the comparison, so the test sees what will be stored: 65537 becomes 1 and
  // leaves an element of texture 1 unmarked.
  const int16_t t = static_cast<int16_t>(texture);
  if (t != fTexture) FlagON(kElemListeGL);
  fTexture = t;
}

void ElementTE::SetEpaisseur(uint32_t thickness) {
  const int16_t e = static_cast<int16_t>(thickness);
  if (e != fEpaisseur) FlagON(kElemListeGL);
  fEpaisseur = e;
}

template <class Archive>
void ElementTE::Transfer(Archive& ar) {
  // ElementPlat adds no stored field, so the chain goes straight to Element3D, whose Modified() on
  // reading also serves this class.
  Element3D::Transfer(ar);
  ar(fTexture, fEpaisseur);
}

int16_t ElementTE::Read(TKivFile* file) { return ReadFields(*this, file); }

int16_t ElementTE::Write(TKivFile* file) { return WriteFields(*this, file); }

void ElementTE::DoNeedDiskSpace(int32_t& size) { SizeFields(*this, size); }

// ---------------------------------------------------------------------------------------------
void ElementTEB::SetBrosse(uint32_t brush) {
  // Compared before the store; afterwards the change could no longer be seen.
  if (brush != fBrosse) FlagON(kElemListeGL);
  fBrosse = brush;
}

template <class Archive>
void ElementTEB::Transfer(Archive& ar) {
  ElementTE::Transfer(ar);
  ar(fBrosse);
}

int16_t ElementTEB::Read(TKivFile* file) { return ReadFields(*this, file); }

int16_t ElementTEB::Write(TKivFile* file) { return WriteFields(*this, file); }

void ElementTEB::DoNeedDiskSpace(int32_t& size) { SizeFields(*this, size); }

// =============================================================================================
// Pens and selection marks of the elements with a texture and a thickness

void ElementTE::PrepareTrace(TDessin* device) {
  ServicesDocument& services = ServicesDocument::Actifs();
  const bool apercu = Is(kElemSeul);
  if (!apercu) services.PhaseDessin(device);
  // An unselected element can still come out in the selection colour here, through its parent in
  // GetCouleur(0).
  const uint32_t couleur = Is(kElemSelect) ? CouleurSelection() : GetCouleur(0);
  services.PlumeDessin(device, apercu ? 0u : static_cast<uint32_t>(fTexture),
                       apercu ? 0u : static_cast<uint32_t>(fEpaisseur), couleur);
}

void ElementTE::TraceSelection(TDessin* device) {
  if (!Is(kElemSelect)) return;
  ServicesDocument& services = ServicesDocument::Actifs();
  const uint32_t couleur = CouleurSelection();
  // Set before the box because TraceEncombrement chooses no pen of its own.
  services.PlumeDessin(device, 0, 0, couleur);
  if (gPref != nullptr && gPref->fBoiteTemporaire != 0) TraceEncombrement(device);
  XPoint3 p;
  // GetPt must answer non-zero past the last point, or the loop does not end. With four points,
  // indices 0 to 3 are marked and index 4 stops it.
  for (uint32_t i = 0; GetPt(&p, i) == 0; ++i) services.MarqueDessin(device, p, 7, couleur);
}
