// The construction history record: access to its construction points and parameters by number,
// their resolution and transformation, and its file record read back in place.
#include "database/Historique.h"

#include <cstring>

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

int16_t Historique::Read(TKivFile* file, uint32_t place) {
  uint32_t nbPntC = 0, fonction = 0, nbParam = 0;
  int16_t status = file->Read(&nbPntC);
  status |= file->Read(&fonction);
  status |= file->Read(&nbParam);
  // The counts come from the file: check, in 64 bits, that the history fits where it is read.
  const uint64_t taille =
      12 + 68 * static_cast<uint64_t>(nbPntC) + 8 * static_cast<uint64_t>(nbParam);
  if (status != 0 || taille > place) {
    Init(0, 0, 0);
    return status != 0 ? status : -1;
  }
  Init(fonction, nbPntC, nbParam);
  for (uint32_t i = 1; i <= nbPntC; ++i) {
    PntC point;
    status |= point.Read(file);
    std::memcpy(static_cast<void*>(Point(i)), &point, sizeof(PntC));
  }
  for (uint32_t j = 1; j <= nbParam; ++j) {
    double v = 0.0;
    status |= file->Read(&v);
    std::memcpy(Parametre(j), &v, sizeof(double));
  }
  return status;
}

int16_t Historique::Write(TKivFile* file) {
  int16_t status = file->Write(&fNbPntC);
  status |= file->Write(&fNumFonction);
  status |= file->Write(&fNbParam);
  for (uint32_t i = 1; i <= fNbPntC; ++i) status |= Point(i)->Write(file);
  for (uint32_t j = 1; j <= fNbParam; ++j) {
    double v;
    std::memcpy(&v, Parametre(j), sizeof(double));
    status |= file->Write(&v);
  }
  return status;
}
