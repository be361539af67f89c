// The old 3D Mac model loader: version and block count, then per block its record and the records
// of its openings, chained by a flag; every corner gives a bottom and a top point. The file's size
// bounds the block count, so a damaged count cannot make the loop outlast the file.
#include "exchange/Old3DMacLoader.h"

#include <chrono>
#include <cstdio>
#include <cstring>

#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "exchange/RessourcesMac.h"
#include "foundation/TKivFile.h"

namespace {

// Big-endian pair to a signed short: bytes FF FE give 0xFFFE, which is -2.
int16_t Court(const uint8_t* p) { return static_cast<int16_t>((p[0] << 8) | p[1]); }

}  // namespace

// Decodes the 42 bytes as 21 shorts: four per corner in words 0 to 15, then the chain flag, layer
// word and colour that the accessors pick out. The accessors mean something only after a status of
// 0, so callers test it first.
int16_t Elem3D58::Read(TKivFile* file) {
  if (file == nullptr) return -1;
  uint8_t b[kTaille];
  int32_t n = kTaille;
  const int16_t status = file->Read(b, &n);
  for (int i = 0; i < 21; ++i) fMots[i] = Court(b + 2 * i);
  return status;
}

// For 0x0FB0 the mask is 0xFB: only bit 2 is clear, so k = 3 matches. 0x0FF0 (no bit clear) and
// 0x0FA0 (two clear) match nothing and give 9.
int32_t Calque3D58(uint16_t layerWord) {
  const uint32_t m = (layerWord >> 4) & 0xFFu;
  for (int32_t k = 1; k <= 8; ++k)
    if (m == (0xFFu & ~(1u << (k - 1)))) return k;
  return 9;
}

// The header holds the value already swapped to host order by ReadInfo, so it is copied out as it
// is.
int16_t Old3DMacLoader::GetVersion() const {
  int16_t v = 0;
  if (Entete() != nullptr) std::memcpy(&v, Entete(), 2);
  return v;
}

int16_t Old3DMacLoader::GetNbBlocs() const {
  int16_t v = 0;
  if (Entete() != nullptr) std::memcpy(&v, Entete() + 2, 2);
  return v;
}

// Both header shorts start at -1, so that until ReadInfo has run QuickCheck and LoadCanonic refuse
// the file with -2 instead of working from a made-up count.
int16_t Old3DMacLoader::IOld3DMacLoader(TKivFile* file) {
  const int16_t status = IKnowLoader(file, 4);
  if (status != 0) return status;
  const int16_t moins1 = -1;
  std::memcpy(Entete(), &moins1, 2);
  std::memcpy(Entete() + 2, &moins1, 2);
  return 0;
}

// Reads from the current mark without moving it first, so the fork must be open and at its start.
// It also drops the current entity left by an earlier load.
int16_t Old3DMacLoader::ReadInfo() {
  fNumSuivant = 10;
  fPtValides = 0;
  fCurEnt = nullptr;
  if (fFichier == nullptr || Entete() == nullptr) return -1;
  uint8_t b[4];
  int32_t n = 4;
  const int16_t status = fFichier->Read(b, &n);
  if (status != 0) return status;
  const int16_t version = Court(b);
  std::memcpy(Entete(), &version, 2);
  const int16_t compte = Court(b + 2);
  std::memcpy(Entete() + 2, &compte, 2);
  // The unsigned comparison rejects negative versions too: -1 becomes 65535. A count of 0 passes
  // here, but QuickCheck and LoadCanonic then answer -2.
  return static_cast<uint16_t>(GetVersion()) > 1 || GetNbBlocs() < 0 ? kLoaderFormat : 0;
}

// Relies on the header filled by ReadInfo. It may be called with the fork open or closed and
// leaves it as it was found.
int16_t Old3DMacLoader::QuickCheck() {
  if (fFichier == nullptr || Entete() == nullptr) return -1;
  const bool ouverte = fFichier->IsDataForkOpen();
  int32_t position = 0;
  int16_t status = ouverte ? fFichier->GetDataMark(position) : fFichier->OpenDataFork(kPermRead);
  if (status != 0) return status;
  if (static_cast<uint16_t>(GetVersion()) > 1 || GetNbBlocs() < 1) {
    status = -2;
  } else {
    // Beyond the header, the test is one whole record read right after the 4 header bytes; its
    // values are not examined.
    status = fFichier->SetDataMark(4, kMarkFromStart);
    Elem3D58 e;
    if (status == 0) status = e.Read(fFichier);
  }
  if (ouverte)
    fFichier->SetDataMark(position, kMarkFromStart);
  else
    fFichier->CloseDataFork();
  return status;
}

// Needs ReadInfo first and an open data fork. Blocks and openings go into the entity buffer in
// file order, each block directly followed by its openings, which is the order GetFirst and
// GetNext give back.
int16_t Old3DMacLoader::LoadCanonic(ProgressionImport progress) {
  if (fFichier == nullptr || !fFichier->IsDataForkOpen()) return kLoaderForkFermee;
  if (Entete() == nullptr) return -1;
  int16_t status = fFichier->SetDataMark(4, kMarkFromStart);
  if (status != 0) return status;
  if (GetNbBlocs() < 1) return -2;
  RazParcours();
  const double f = FacteurImport();
  status = EntBufAlloc(28000, 2800, kDataDouble, 1000, 100);
  if (status != 0) return status;
  uint32_t objets = 0;
  auto dernier = std::chrono::steady_clock::now();
  // Points j and j + 4 are the bottom and top of corner j, so pts must have room for 8. The top is
  // an absolute height, not added to the bottom: 10 and 250 with a factor of 1 give z = 10 and z =
  // 250.
  auto remplir = [f](XPoint3* pts, const Elem3D58& e) {
    for (int j = 0; j < 4; ++j) {
      pts[j] = XPoint3(e.X(j) * f, e.Y(j) * f, e.Bas(j) * f);
      pts[j + 4] = XPoint3(e.X(j) * f, e.Y(j) * f, e.Haut(j) * f);
    }
  };
  for (int32_t b = 0; b < GetNbBlocs() && status == 0; ++b) {
    // Each record needs 42 bytes: a count beyond what is left ends at the file's end.
    XPoint3* pts = nullptr;
    Elem3D58 e;
    status = e.Read(fFichier);
    if (status != 0) break;
    status = AlloueEntitee(&pts, kCanBloc, 8);
    if (status != 0 || fCurEnt == nullptr) break;
    remplir(pts, e);
    ValideCurEnt(8);
    // Kept as an offset because a pointer to the block would go stale if allocating an opening
    // moved the entity buffer.
    const uint32_t offsetBloc = fCurOffset;
    auto* bloc = reinterpret_cast<TCanBloc*>(fCurEnt);
    const int32_t calque = Calque3D58(e.MotCalque());
    bloc->fCouleur = e.Couleur();
    bloc->fZero = 0;
    bloc->fNbOuv = 0;
    bloc->fCalque = calque;
    CalqueUtilise(calque);
    ++objets;
    // The flag of each record says whether an opening comes next. Flags 1, 1, 0 make a block with
    // two openings, and the record after them is a new block. Openings do not count towards
    // GetNbBlocs.
    bool suite = e.Chaine();
    while (suite && status == 0) {
      Elem3D58 o;
      status = o.Read(fFichier);
      if (status != 0) break;
      status = AlloueEntitee(&pts, kCanOuv, 8);
      if (status != 0 || fCurEnt == nullptr) break;
      remplir(pts, o);
      ValideCurEnt(8);
      auto* ouv = reinterpret_cast<TCanOuv*>(fCurEnt);
      ouv->fCalque = calque;
      ouv->fZero = 0;
      // Found again from its offset after the allocation, before the block is written to.
      bloc = reinterpret_cast<TCanBloc*>(fEntites->data() + offsetBloc);
      // The count stops at 32767 rather than wrapping to a negative; further openings are still
      // stored.
      if (bloc->fNbOuv < INT16_MAX) ++bloc->fNbOuv;
      ++objets;
      suite = o.Chaine();
    }
    if (progress != nullptr) {
      const auto t = std::chrono::steady_clock::now();
      // At most about one report a second, but a failure in the opening chain is reported without
      // waiting.
      if (status != 0 || t - dernier >= std::chrono::seconds(1)) {
        dernier = t;
        uint32_t bloc4[4] = {static_cast<uint32_t>(GetCurFilePosition()),
                             static_cast<uint32_t>(GetFileLength()), 0, objets};
        progress(1, bloc4, nullptr, status, nullptr, nullptr);
      }
    }
  }
  // Sent whatever the time elapsed, so that even a short load reports its final status and object
  // count.
  if (progress != nullptr) {
    uint32_t bloc4[4] = {static_cast<uint32_t>(GetCurFilePosition()),
                         static_cast<uint32_t>(GetFileLength()), 0, objets};
    progress(1, bloc4, nullptr, status, nullptr, nullptr);
  }
  if (gImportLogFile != nullptr) {
    if (status != 0)
      std::fprintf(gImportLogFile, "Loading error : %d at position %ld\n", status,
                   static_cast<long>(GetCurFilePosition()));
    // Written on success and failure alike; the number covers blocks and openings together.
    std::fprintf(gImportLogFile, "Read Objects : \t\t%ld\n", static_cast<long>(objets));
  }
  return status;
}

// A walk has to begin on a block, since openings belong to the block before them; any other type
// gives null.
TCanonique* Old3DMacLoader::GetFirst(uint32_t& start) {
  TCanonique* c = KnowLoader::GetFirst(start);
  return c != nullptr && c->fType == kCanBloc ? c : nullptr;
}

// An entity of another type ends the walk just as the end of the buffer does.
TCanonique* Old3DMacLoader::GetNext() {
  TCanonique* c = KnowLoader::GetNext();
  return c != nullptr && (c->fType == kCanBloc || c->fType == kCanOuv) ? c : nullptr;
}

int16_t Old3DMacLoader::LoadLayerNames(LCalque* layers) {
  if (layers == nullptr) return 1;
  NommerCalques(layers, 9, 8, "3D_");
  return 0;
}

// A base without a layer list gives 1 as well, through LoadLayerNames.
int16_t Old3DMacLoader::LoadAnnexeResource(BaseDD* base) {
  if (base == nullptr) return 1;
  return LoadLayerNames(base->GetListeCalque());
}
