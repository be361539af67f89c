// Defaults, limits and file forms of the view, selection and manipulation blocks. Every block
// writes its stored fields in one fixed order without tags; fields held in memory only keep their
// constructor values in each new block.
#include "params/ViewParams.h"

#include <cstdint>

#include "foundation/FileArchive.h"
#include "foundation/Numeric.h"
#include "foundation/Palette.h"
#include "foundation/TAngle.h"
#include "foundation/TKivFile.h"
#include "params/PreferenceApp.h"

namespace {

// Sets the starting values and input limits of the document's parameter blocks and moves their
// stored fields to and from a file. Except in OpenGLParam, which stores nothing, Write, Read and
// DoNeedDiskSpace hand the block to WriteFields, ReadFields or SizeFields, and the block's one
// Transfer names the fields for all three, so the size, the written bytes and the read bytes
// agree. The fields carry no tags, so adding, removing or reordering one in a Transfer shifts what
// follows it in documents already saved. The blocks are independent of each other; only
// WindowParam reaches outside itself, passing a frame to gPref after a good read.
constexpr double Degres(double d) { return d * TAngle::kPi / 180.0; }

}  // namespace

// =============================================================================================
// ProjParam

ProjParam::ProjParam()
    : fPas(50000.0),
      fPasAngle(Degres(15.0)),
      fHorizontal(1),
      fNavigation(1),
      fOption3(1),
      fOption4(0) {
  // The upper limit of 1000000 stands for 10 m, which makes 100000 units to the metre and the
  // starting step of 50000 half a metre.
  fPas.SetLimits(0.0, 1000000.0);
  fPasAngle.SetLimits(Degres(1.0), Degres(30.0));
}

ProjParam::~ProjParam() = default;

template <class Archive>
void ProjParam::Transfer(Archive& ar) {
  ar(fPas, fPasAngle, fHorizontal, fNavigation, fOption3, fOption4);
}

int16_t ProjParam::Write(TKivFile* file) const { return WriteFields(*this, file); }

int16_t ProjParam::Read(TKivFile* file) { return ReadFields(*this, file); }

void ProjParam::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }

// =============================================================================================
// GreenParam

GreenParam::GreenParam()
    : fPas(10000.0),
      fPasAngle(Degres(15.0)),
      fChoixPlan(0),
      fUplt(1),
      fUplp(0),
      fZoom(0),
      fCouleurLibre(0),
      fModeOpenGL(kOpenGLAucun) {
  // Limits are given in radians like the value itself: 0.01 degree becomes about 0.000175 and 90
  // degrees about 1.571. The movement step gets no limits here.
  fPasAngle.SetLimits(Degres(0.01), Degres(90.0));
}

GreenParam::~GreenParam() = default;

// Stops at fZoom on purpose: fCouleurLibre and fModeOpenGL are memory-only, so reading a document
// into an existing block leaves both as they were.
template <class Archive>
void GreenParam::Transfer(Archive& ar) {
  ar(fPas, fPasAngle, fChoixPlan, fUplt, fUplp, fZoom);
}

int16_t GreenParam::Write(TKivFile* file) const { return WriteFields(*this, file); }

int16_t GreenParam::Read(TKivFile* file) { return ReadFields(*this, file); }

void GreenParam::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }

// =============================================================================================
// PrefSnap

namespace {

// The stored bytes, in their stored order.
constexpr int16_t kSnapStockes[PrefSnap::kTailleDisque] = {
    PrefSnap::kHistorique,      PrefSnap::kSnap,          PrefSnap::kSnapX, PrefSnap::kSnapO,
    PrefSnap::kSnapExtremite,   PrefSnap::kSnapL,         PrefSnap::kSnapP, PrefSnap::kSnapZ,
    PrefSnap::kSnapDeplacement, PrefSnap::kHistoriqueAuto};

// Byte set by each bit of the IPrefSnap mask, bit 0 first.
constexpr int16_t kSnapParBit[] = {
    PrefSnap::kHistorique,    PrefSnap::kSnap,      PrefSnap::kSnapX,      PrefSnap::kSnapO,
    PrefSnap::kSnapExtremite, PrefSnap::kSnapL,     PrefSnap::kSnapP,      PrefSnap::kSnapZ,
    PrefSnap::kReserve7,      PrefSnap::kReserve11, PrefSnap::kSnapGreen1, PrefSnap::kSnapGreen2,
    PrefSnap::kSnapV};

}  // namespace

PrefSnap::PrefSnap() : fOption{} {
  // The initialiser has cleared all fifteen bytes, so these three are the only switches on in a
  // new block; the general kSnap byte starts at 0.
  fOption[kSnapExtremite] = 1;
  fOption[kSnapDeplacement] = 1;
  fOption[kHistoriqueAuto] = 1;
}

PrefSnap::~PrefSnap() = default;

// The position on disk is not the index in fOption. The first seven bytes match, then stored byte
// 7 is fOption[10], byte 8 is fOption[12] and byte 9 is fOption[13]. Reading leaves options 7, 8,
// 9, 11 and 14 untouched. The table must keep exactly kTailleDisque entries, because a missing one
// would be filled with 0 and store kHistorique twice.
template <class Archive>
void PrefSnap::Transfer(Archive& ar) {
  for (int16_t i : kSnapStockes) ar(fOption[i]);
}

int16_t PrefSnap::Write(TKivFile* file) const { return WriteFields(*this, file); }

int16_t PrefSnap::Read(TKivFile* file) { return ReadFields(*this, file); }

void PrefSnap::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }

// Replaces the mapped switches rather than adding to them: a clear bit turns its byte off. For
// example, mask 0x412 has bits 1, 4 and 10 set, so kSnap, kSnapExtremite and kSnapGreen1 become 1
// and the other ten mapped bytes become 0.
int32_t PrefSnap::IPrefSnap(uint32_t mask) {
  // The bound comes from the table, 13 entries, so mask bits 13 and above are ignored and the
  // shift stays well below 32.
  for (uint32_t bit = 0; bit < sizeof kSnapParBit / sizeof kSnapParBit[0]; ++bit)
    fOption[kSnapParBit[bit]] = (mask >> bit) & 1u;
  return 0;
}

// =============================================================================================
// PrefAff

PrefAff::PrefAff() : fMode{}, fRedessinAuto(1), fForcerCouleur(0), fCouleur(ColorFromClut(0)) {}

PrefAff::~PrefAff() = default;

template <class Archive>
void PrefAff::Transfer(Archive& ar) {
  ar(fMode, fRedessinAuto, fForcerCouleur);
  // The colour goes through its own call, not the plain field list, so that the file's colour
  // mapping applies to it. It must stay last to keep the stored order.
  ar.Colour(fCouleur);
}

int16_t PrefAff::Write(TKivFile* file) const { return WriteFields(*this, file); }

int16_t PrefAff::Read(TKivFile* file) { return ReadFields(*this, file); }

void PrefAff::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }

// =============================================================================================
// SelectParam

SelectParam::SelectParam()
    : fRepetition(2),
      fEchelleX(2.0),
      fEchelleY(2.0),
      fEchelleZ(2.0),
      fSelectionHaut(400000.0),
      fSelectionBas(-100000.0),
      fRayon(20),
      fDeplacerGreen(1),
      fPasAngle(Degres(5.0)),
      fAngleRotation(Degres(30.0)),
      fCritere{},
      fCritCouleur(ColorFromClut(0)),
      fCritCalque(1),
      fCritReference(0),
      fCritStyleTexte(1),
      fCritStyleCota(1),
      fCritStyleHachure(1),
      fCritTexture(0),
      fCritEpaisseur(0) {
  fRepetition.SetLimits(1.0, 1000.0);
  fRayon.SetLimits(1.0, 100.0);
  fCritDessins2.SetON(DFlag::kTous);
}

SelectParam::~SelectParam() = default;

// The select-by-criteria fields, from fCritere on, are left out, so a read does not reset the
// palette's current choices.
template <class Archive>
void SelectParam::Transfer(Archive& ar) {
  ar(fRepetition, fEchelleX, fEchelleY, fEchelleZ, fSelectionHaut, fSelectionBas, fRayon,
     fDeplacerGreen, fPasAngle, fAngleRotation);
}

int16_t SelectParam::Write(TKivFile* file) const { return WriteFields(*this, file); }

int16_t SelectParam::Read(TKivFile* file) { return ReadFields(*this, file); }

void SelectParam::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }

// Example: a radius of 20 pixels at num 3, den 100 gives 2000 / 3, truncated to 666 database
// units. The zero test must come first, since num is the divisor.
int32_t SelectParam::GetRayonCalage(int32_t num, int32_t den) const {
  if (num == 0) return 0;
  // The product is formed in 64 bits and multiplied before dividing. With radius 20 and den
  // 200000000 it reaches 4000000000, too large for 32 bits, while dividing first would lose the
  // fraction.
  const int64_t rayon = static_cast<int64_t>(fRayon.GetValeur()) * den / num;
  // The quotient can still exceed 32 bits when num is small, so it is brought back through
  // SaturerLong instead of a plain cast. A double holds these whole numbers exactly.
  return SaturerLong(static_cast<double>(rayon));
}

// =============================================================================================
// RotParam

RotParam::RotParam() : fAngle(Degres(15.0)), fBase(0.0), fHaut(0.0), fNombre(2) {
  fAngle.SetAngleIntervalleMini(-TAngle::kPi);
  fNombre.SetLimits(1.0, 100.0);
}

RotParam::~RotParam() = default;

template <class Archive>
void RotParam::Transfer(Archive& ar) {
  ar(fAngle, fBase, fHaut, fNombre);
}

int16_t RotParam::Write(TKivFile* file) const { return WriteFields(*this, file); }

int16_t RotParam::Read(TKivFile* file) { return ReadFields(*this, file); }

void RotParam::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }

// =============================================================================================
// DepParam

DepParam::DepParam() : fDepX(100000.0), fDepY(100000.0), fDepZ(0.0), fLongueur4(0.0), fNombre(2) {
  fNombre.SetLimits(1.0, 100.0);
}

DepParam::~DepParam() = default;

// The four lengths share one type, so exchanging two of them would keep the block's size and
// silently swap their values in saved documents.
template <class Archive>
void DepParam::Transfer(Archive& ar) {
  ar(fDepX, fDepY, fDepZ, fLongueur4, fNombre);
}

int16_t DepParam::Write(TKivFile* file) const { return WriteFields(*this, file); }

int16_t DepParam::Read(TKivFile* file) { return ReadFields(*this, file); }

void DepParam::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }

// =============================================================================================
// BaseParam

BaseParam::BaseParam() : fBoiteVisible(0) {}

BaseParam::~BaseParam() = default;

// Only the switch is stored. The six bounds are a working copy of the database's box, and Read
// does not refresh them.
template <class Archive>
void BaseParam::Transfer(Archive& ar) {
  ar(fBoiteVisible);
}

int16_t BaseParam::Write(TKivFile* file) const { return WriteFields(*this, file); }

int16_t BaseParam::Read(TKivFile* file) { return ReadFields(*this, file); }

void BaseParam::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }

// =============================================================================================
// WindowParam

WindowParam::WindowParam() : fFenetre{}, fPalette{}, fPleineTaille{} {}

WindowParam::~WindowParam() = default;

// Clears this block only; the frame already handed to gPref stays as it is.
void WindowParam::Reset() {
  for (LRect& r : fFenetre) r = LRect{};
  for (LRect& r : fPalette) r = LRect{};
  for (int16_t& s : fPleineTaille) s = 0;
}

// Rectangle 8, the application preference window's frame, is the document's own like the others:
// what the document read, or what storing the frames put there. Reading a document hands it to the
// application's preferences, so the window opens there; writing never takes the application's
// current frame, which another document's reading or the user's move changes, so a document opened
// and saved keeps its bytes. A failed transfer shows in the status, as in every other block.
template <class Archive>
void WindowParam::Transfer(Archive& ar) {
  for (int i = 0; i < kNbFenetres; ++i) ar(fFenetre[i]);
  // Each palette's rectangle is followed at once by its full-size short. Splitting this into two
  // loops would keep the total size but change the stored layout.
  for (int i = 0; i < kNbPalettes; ++i) {
    ar(fPalette[i]);
    ar(fPleineTaille[i]);
  }
  // Compiled for reading archives only, so writing and sizing cannot alter the application's
  // preferences.
  if constexpr (Archive::kReading) {
    const LRect& cadre = fFenetre[kFenetrePRFA];
    // Tested after both loops, so a failure anywhere in the block keeps the frame from gPref,
    // although fields already read stay changed here. An empty frame is not passed on either,
    // which leaves the application's own in place.
    if (ar.Status() == 0 && gPref != nullptr && !cadre.isEmpty()) {
      gPref->fCadrePrefApp[0] = cadre.left;
      gPref->fCadrePrefApp[1] = cadre.top;
      gPref->fCadrePrefApp[2] = cadre.right;
      gPref->fCadrePrefApp[3] = cadre.bottom;
    }
  }
}

int16_t WindowParam::Write(TKivFile* file) const { return WriteFields(*this, file); }

int16_t WindowParam::Read(TKivFile* file) { return ReadFields(*this, file); }

void WindowParam::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }

// =============================================================================================
// TriParam

TriParam::TriParam() : fTriCalques(0), fTriDessins(0), fTriCoupes(0) {}

TriParam::~TriParam() = default;

// Three shorts in a row: layers, named drawings, sections. Their position alone tells them apart.
template <class Archive>
void TriParam::Transfer(Archive& ar) {
  ar(fTriCalques, fTriDessins, fTriCoupes);
}

int16_t TriParam::Write(TKivFile* file) const { return WriteFields(*this, file); }

int16_t TriParam::Read(TKivFile* file) { return ReadFields(*this, file); }

void TriParam::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }

// =============================================================================================
// OpenGLParam

OpenGLParam::OpenGLParam()
    : fLissagePolygones(0),
      fLignesLisses(1),
      fLumiereDirect(0),
      fAccelere(0),
      fLumiereX(-1000000.0),
      fLumiereY(-3000000.0),
      fLumiereZ(2000000.0),
      fLumiereInfinie(1),
      fAmbiant(0.5),
      fDiffus(0.2),
      fSpeculaire(0.2),
      fBrillance(0.0),
      fConstante(0.1),
      fLineaire(0.025) {
  fAmbiant.SetLimits(0.001, 10.0);
  fDiffus.SetLimits(0.001, 100.0);
  fSpeculaire.SetLimits(0.001, 100.0);
  fBrillance.SetLimits(0.0001, 128.0);  // the value stays 0: limits only bind what is typed
  fConstante.SetLimits(0.001, 100.0);
  fLineaire.SetLimits(0.001, 100.0);
}

OpenGLParam::~OpenGLParam() = default;

// Returns success without touching the file, so the read position stays right for whatever comes
// next. Read, Write and DoNeedDiskSpace must change together if a field is ever stored.
int16_t OpenGLParam::Read(TKivFile*) { return 0; }

int16_t OpenGLParam::Write(TKivFile*) const { return 0; }

// Leaves size exactly as received, matching a Write that puts out no bytes.
void OpenGLParam::DoNeedDiskSpace(int32_t&) const {}
