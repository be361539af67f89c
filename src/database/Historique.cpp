// The construction history record: access to its construction points and parameters by number,
// their resolution and transformation, and its file record read back in place.
#include "database/Historique.h"

#include <cstring>

#include "foundation/FileArchive.h"
#include "foundation/TKivFile.h"
#include "geometry/TMatrice4.h"

void Historique::Init(uint32_t fonction, uint32_t nbPntC, uint32_t nbParam) {
  fNumFonction = fonction;
  fNbPntC = nbPntC;
  fNbParam = nbParam;
}

int16_t Historique::GetPntCPtr(PntC** out, uint32_t i) {
  if (i == 0 || i > fNbPntC) return -1;
  *out = Point(i);
  return 0;
}

int16_t Historique::SetPntC(PntC source, uint32_t i) {
  if (i == 0 || i > fNbPntC) return -1;
  std::memcpy(static_cast<void*>(Point(i)), &source, sizeof(PntC));
  return 0;
}

int16_t Historique::GetParam(double* out, uint32_t j) const {
  if (j == 0 || j > fNbParam) return -1;
  std::memcpy(out, Parametre(j), sizeof(double));
  return 0;
}

int16_t Historique::SetParam(double value, uint32_t j) {
  if (j == 0 || j > fNbParam) return -1;
  std::memcpy(Parametre(j), &value, sizeof(double));
  return 0;
}

void* Historique::GetParam(uint32_t j) { return Parametre(j); }

int16_t Historique::GetPt(XPoint3* out, uint32_t i, BaseDD* base) {
  if (i == 0 || i > fNbPntC) return -1;
  return Point(i)->GetPt(out, base);
}

int16_t Historique::GetVec(XVecteur3* out, uint32_t i) {
  if (i == 0 || i > fNbPntC) return -1;
  return Point(i)->GetVec(out);
}

int16_t Historique::Modifier(const TMatrice4* m) {
  if (fNbPntC == 0) return 0;
  for (uint32_t i = 1; i <= fNbPntC; ++i) Point(i)->Modifier(m);
  return 1;
}

// The counts and the function number, then the point references and the parameters, as they lie
// in the record. The counts come from the file: a reader checks, in 64 bits, that the history fits
// in `place` bytes before it takes them (else the history is emptied, and -1 unless the counts
// failed to read; a room too small even for the empty header is left untouched); each point and
// parameter is read aside and copied into its packed place.
template <class Archive>
void Historique::Transfer(Archive& ar, uint32_t place) {
  uint32_t nbPntC = fNbPntC, fonction = fNumFonction, nbParam = fNbParam;
  ar(nbPntC, fonction, nbParam);
  if constexpr (Archive::kReading) {
    const uint64_t taille =
        12 + 68 * static_cast<uint64_t>(nbPntC) + 8 * static_cast<uint64_t>(nbParam);
    if (ar.Status() != 0 || taille > place) {
      if (place >= 12) Init(0, 0, 0);
      return ar.Join(ar.Status() != 0 ? 0 : -1);
    }
    Init(fonction, nbPntC, nbParam);
  }
  for (uint32_t i = 1; i <= nbPntC; ++i) {
    if constexpr (Archive::kReading) {
      PntC point;
      ar(point);
      std::memcpy(static_cast<void*>(Point(i)), &point, sizeof(PntC));
    } else {
      ar(*Point(i));
    }
  }
  for (uint32_t j = 1; j <= nbParam; ++j) {
    double v = 0.0;
    if constexpr (!Archive::kReading) std::memcpy(&v, Parametre(j), sizeof(double));
    ar(v);
    if constexpr (Archive::kReading) std::memcpy(Parametre(j), &v, sizeof(double));
  }
}

int16_t Historique::Read(TKivFile* file, uint32_t place) {
  FileReader ar(file);
  Transfer(ar, place);
  return ar.Status();
}

int16_t Historique::Write(TKivFile* file) { return WriteFields(*this, file); }

void Historique::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }
