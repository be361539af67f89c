// Fixed-width text fields of records, shared by the record kinds of the database that keep a name.
#include "database/ChampsTexte.h"

#include <cstring>

#include "foundation/TKivFile.h"
#include "foundation/TextHelpers.h"

void CopierChamp(char* champ, const char* texte, int32_t largeur) {
  std::memset(champ, 0, static_cast<size_t>(largeur));
  if (texte != nullptr) std::memcpy(champ, texte, strnlen(texte, static_cast<size_t>(largeur)));
  CompleterChaine(champ, largeur, 0);
}

int16_t LireChamp(TKivFile* file, char* champ, int32_t largeur) {
  int32_t n = largeur;
  const int16_t status = file->Read(champ, &n);
  champ[largeur - 1] = 0;
  CompleterChaine(champ, largeur, 0);
  return status;
}

int16_t EcrireChamp(TKivFile* file, const char* champ, int32_t largeur) {
  int32_t n = largeur;
  return file->Write(champ, &n);
}
