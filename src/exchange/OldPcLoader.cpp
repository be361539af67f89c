// The PC 3D model loader. A layer's sections are read whole (at most 64 KB); every vertex and
// opening number a block or an opening names is checked against its section, and an opening chain
// stops after as many openings as the section holds, so that a cycle cannot run for ever.
#include "exchange/OldPcLoader.h"

#include <cstring>
#include <new>

#include "foundation/TKivFile.h"
#include "foundation/Unite.h"
#include "foundation/UniteListe.h"
#include "params/PreferenceApp.h"

namespace {

// Little-endian, low byte first: FE FF gives -2.
int16_t Court(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened to unsigned before the shift, because a byte of 0x80 or more shifted by 24
// would not fit a signed int.
int32_t Long(const uint8_t* p) {
  return static_cast<int32_t>(uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) |
                              (uint32_t{p[3]} << 24));
}

}  // namespace

// Takes the ASCII digits at 37, 39 and 40. 5328 is 48 * 111, the '0' codes of all three at once:
// '5', '8', '0' give 5300 + 560 + 48 - 5328 = 580. The string must reach index 40, and the
// characters are not checked to be digits.
int32_t Old3DPcLoader::VersionSignature(const char* s) {
  return 100 * static_cast<uint8_t>(s[37]) + 10 * static_cast<uint8_t>(s[39]) +
         static_cast<uint8_t>(s[40]) - 5328;
}

// Converts "1cm" through the preferred unit and divides by 1000, so 1000 file units count as one
// centimetre. If the conversion gives 10, the factor is 0.01 and a coordinate of 2500 becomes 25.
// Without preferences, or with a result outside the range, coordinates stay unscaled.
double Old3DPcLoader::FacteurPc() {
  if (gPref == nullptr || gPref->fUniteListe == nullptr) return 1.0;
  auto* e = static_cast<ElemUnite*>(gPref->fUniteListe->GetElement(gPref->fUnite.GetValeur()));
  double v = 0.0;
  if (e != nullptr) {
    char texte[] = "1cm";
    e->GetUnitePtr()->PouceToNum(texte, &v);
  }
  // The element is last used before this point; only the number v outlives the unlock.
  gPref->fUniteListe->Unlock();
  return v > 0.0 && v < 1e12 ? v / 1000.0 : 1.0;
}

// The zero version and layer count make QuickCheck and LoadCanonic answer -2 until ReadInfo has
// run.
int16_t Old3DPcLoader::IOld3DPcLoader(TKivFile* file) {
  const int16_t status = IKnowLoader(file, kTailleEntete);
  fVersion = 0;
  fNbCalques = 0;
  fSections.clear();
  return status;
}

// Reads at the current mark, so the fork must be open and at its start. Fields that depend on the
// version can be decoded only after the signature.
int16_t Old3DPcLoader::ReadInfo() {
  fNumSuivant = 10;
  fPtValides = 0;
  fCurEnt = nullptr;
  if (fFichier == nullptr) return -1;
  uint8_t b[kTailleTete];
  int32_t n = kTailleTete;
  const int16_t status = fFichier->Read(b, &n);
  if (status != 0) return status;
  std::memcpy(fSignature, b, 49);
  fSignature[49] = '\0';
  fVersion = VersionSignature(fSignature);
  fNbCalques = Court(b + 50);
  for (int i = 0; i < 4; ++i) fValeurs[i] = Long(b + 52 + 4 * i);
  fValeurs[4] = fVersion >= 201 ? Long(b + 68) : 0;
  fBorne[0] = fVersion >= 580 ? Long(b + 72) : 0;
  // Files before 580 have no bounds; 0 and 1 stand in so that the ordering test below lets them
  // through, and the 1 is put back to 0 afterwards.
  fBorne[1] = fVersion >= 580 ? Long(b + 76) : 1;
  if (fNbCalques < 1 || fNbCalques > 255 || fBorne[0] >= fBorne[1]) return kLoaderFormat;
  if (fVersion < 580) fBorne[1] = 0;
  return 0;
}

// Records of the first four sections are numbered from 1, so each has one extra slot at index 0: 3
// blocks take 4 * 32 = 128 bytes, and block 3 starts at 96. The fifth has no such slot. A count
// below 1 means the section is absent. Counts come from shorts, so the sums fit in 32 bits.
void Old3DPcLoader::TaillesSections(const TeteCalque& t, int32_t tailles[5]) {
  tailles[0] = t.nbBlocs < 1 ? 0 : (t.nbBlocs + 1) * 32;
  tailles[1] = t.nbSommets < 1 ? 0 : (t.nbSommets + 1) * 18;
  tailles[2] = t.nbOuvertures < 1 ? 0 : (t.nbOuvertures + 1) * 108;
  tailles[3] = t.nbQuatre < 1 ? 0 : (t.nbQuatre + 1) * 26;
  tailles[4] = t.nbCinq < 1 ? 0 : t.nbCinq * 100;
}

// Leaves the mark on the layer's first section, where LoadLayer and QuickCheck continue. After a
// failed read, out is untouched.
int16_t Old3DPcLoader::GetLayerHeader(TeteCalque* out) {
  uint8_t b[kTailleTeteCalque];
  int32_t n = kTailleTeteCalque;
  const int16_t status = fFichier->Read(b, &n);
  if (status != 0) return status;
  std::memcpy(out->nom, b + 2, 36);
  // The last of the 36 name bytes gives way to the terminator, so at most 35 characters are kept.
  out->nom[35] = '\0';
  out->nbBlocs = Court(b + 44);
  out->nbSommets = Court(b + 46);
  out->nbOuvertures = Court(b + 48);
  out->nbQuatre = Court(b + 50);
  out->nbCinq = Court(b + 52);
  return 0;
}

// Must directly follow GetLayerHeader, as it reads from the mark. The buffer is reused, so
// pointers into the previous layer's sections end here. A layer with no sections succeeds without
// a read.
int16_t Old3DPcLoader::LoadLayer(const TeteCalque& tete) {
  int32_t tailles[5];
  TaillesSections(tete, tailles);
  const int32_t total = tailles[0] + tailles[1] + tailles[2] + tailles[3] + tailles[4];
  if (total >= kTailleMaxCalque) return 256;
  try {
    fSections.assign(static_cast<size_t>(total), 0);
  } catch (const std::bad_alloc&) {
    return kLoaderMemoire;
  }
  int32_t n = total;
  return total > 0 ? fFichier->Read(fSections.data(), &n) : 0;
}

// Walks the layer headers and skips over their sections without loading them. It needs the values
// set by ReadInfo and gives the fork back as it was, open at the same mark or closed.
int16_t Old3DPcLoader::QuickCheck() {
  if (fFichier == nullptr) return -1;
  IsOldSigPcPs(fSignature, nullptr, nullptr);
  if (fVersion == 0 || fNbCalques < 1 || fNbCalques > 255) return -2;
  const bool ouverte = fFichier->IsDataForkOpen();
  int32_t position = 0;
  int16_t status = ouverte ? fFichier->GetDataMark(position) : fFichier->OpenDataFork(kPermRead);
  if (status != 0) return status;
  status = fFichier->SetDataMark(kTailleTete, kMarkFromStart);
  for (int16_t c = 0; c < fNbCalques && status == 0; ++c) {
    // Zeroed so that a failed header read leaves counts of 0, hence sizes of 0.
    TeteCalque t{};
    status = GetLayerHeader(&t);
    int32_t tailles[5];
    TaillesSections(t, tailles);
    const int32_t total = tailles[0] + tailles[1] + tailles[2] + tailles[3] + tailles[4];
    if (status == 0 && total > 0) {
      // The bytes left are checked before the jump, so the mark is not sent past the end of the
      // file; the size limit is the one LoadLayer applies.
      if (total >= kTailleMaxCalque || fFichier->OctetsRestants() < total)
        status = -2;
      else
        status = fFichier->SetDataMark(total, kMarkFromMark);
    }
  }
  if (ouverte)
    fFichier->SetDataMark(position, kMarkFromStart);
  else
    fFichier->CloseDataFork();
  // Whatever stopped the walk, a read error or a bad size, comes out as -2.
  return status == 0 ? 0 : -2;
}

// Takes each layer in turn: header, sections, then its blocks with their openings. ReadInfo must
// have run and the fork must be open.
int16_t Old3DPcLoader::LoadCanonic(ProgressionImport) {
  if (fFichier == nullptr || !fFichier->IsDataForkOpen()) return kLoaderForkFermee;
  int16_t status = fFichier->SetDataMark(kTailleTete, kMarkFromStart);
  if (status != 0) return status;
  if (fNbCalques < 1) return -2;
  RazParcours();
  const double f = FacteurPc();
  status = EntBufAlloc(28000, 2800, kDataDouble, 1000, 100);
  for (int16_t c = 0; c < fNbCalques && status == 0; ++c) {
    TeteCalque t{};
    status = GetLayerHeader(&t);
    if (status == 0) status = LoadLayer(t);
    if (status != 0) break;
    int32_t tailles[5];
    TaillesSections(t, tailles);
    // The sections lie back to back in the order of TaillesSections, and these pointers hold only
    // until the next LoadLayer.
    const uint8_t* blocs = fSections.data();
    const uint8_t* sommets = blocs + tailles[0];
    const uint8_t* ouvertures = sommets + tailles[1];
    // A negative count becomes 0, so that the range tests below refuse every number.
    const int32_t nbSommets = t.nbSommets < 1 ? 0 : t.nbSommets;
    const int32_t nbOuv = t.nbOuvertures < 1 ? 0 : t.nbOuvertures;
    // Goes from the last block down to 1; slot 0 is not a block.
    for (int32_t b = t.nbBlocs; b >= 1 && status == 0; --b) {
      const uint8_t* bloc = blocs + b * 32;
      XPoint3* pts = nullptr;
      // Corners naming a vertex outside the section make no block.
      bool valide = true;
      // Tested before anything is allocated, so a refused block leaves no entity behind, and its
      // openings are not read either. With 8 vertices, 0 and 9 are refused, while 8 lies at byte
      // 144 of a 162-byte section.
      for (int k = 0; k < 4; ++k) {
        const int16_t s = Court(bloc + 2 * k);
        if (s < 1 || s > nbSommets) valide = false;
      }
      if (!valide) continue;
      status = AlloueEntitee(&pts, kCanBloc, 8);
      if (status != 0 || fCurEnt == nullptr) break;
      for (int k = 0; k < 4; ++k) {
        const uint8_t* s = sommets + Court(bloc + 2 * k) * 18;
        // z and h stay unscaled doubles until they are added, which avoids overflowing a 32-bit
        // sum. The height is relative: z = 200 and h = 300 with a factor of 0.01 give 2 and 5.
        const double x = Long(s) * f, y = Long(s + 4) * f, z = Long(s + 8);
        const double h = Long(s + 12);
        pts[k] = XPoint3(x, y, z * f);
        pts[k + 4] = XPoint3(x, y, (z + h) * f);
      }
      ValideCurEnt(8);
      // An opening's allocation may move the buffer, so the block is reached again through this
      // offset.
      const uint32_t offsetBloc = fCurOffset;
      auto* cb = reinterpret_cast<TCanBloc*>(fCurEnt);
      cb->fCalque = 0;
      cb->fNbOuv = 0;
      int32_t o = Court(bloc + 30);
      // The block names its first opening and each opening the next; 0 or a number outside the
      // section ends the chain. With 3 openings, one that names itself is stored three times, then
      // pas stops the loop.
      for (int32_t pas = 0; o >= 1 && o <= nbOuv && pas < nbOuv && status == 0; ++pas) {
        const uint8_t* r = ouvertures + o * 108;
        status = AlloueEntitee(&pts, kCanOuv, 8);
        if (status != 0 || fCurEnt == nullptr) break;
        for (int k = 0; k < 4; ++k) {
          // An opening carries its own corners, grouped by coordinate: four x, four y, four z,
          // four heights, not one record per corner as for vertices.
          const double x = Long(r + 4 * k) * f, y = Long(r + 16 + 4 * k) * f;
          const double z = Long(r + 32 + 4 * k), h = Long(r + 48 + 4 * k);
          pts[k] = XPoint3(x, y, z * f);
          pts[k + 4] = XPoint3(x, y, (z + h) * f);
        }
        ValideCurEnt(8);
        reinterpret_cast<TCanOuv*>(fCurEnt)->fCalque = 0;
        cb = reinterpret_cast<TCanBloc*>(fEntites->data() + offsetBloc);
        // Needs no cap: pas keeps the count within nbOuv, which came from a short.
        ++cb->fNbOuv;
        o = Court(r + 104);
      }
    }
  }
  return status;
}

// Null if the first entity is not a block, so a walk does not start on an opening.
TCanonique* Old3DPcLoader::GetFirst(uint32_t& start) {
  TCanonique* c = KnowLoader::GetFirst(start);
  return c != nullptr && c->fType == kCanBloc ? c : nullptr;
}

// Openings come after their block, so the next block marks the end of the previous one's openings.
TCanonique* Old3DPcLoader::GetNext() {
  TCanonique* c = KnowLoader::GetNext();
  return c != nullptr && (c->fType == kCanBloc || c->fType == kCanOuv) ? c : nullptr;
}
