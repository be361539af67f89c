// Text fields of the database's records: fixed-width name fields set, read and written. The values
// that a dialog reply gives back for its items are in ChampsTexteDial.h.
#pragma once

#include <cstdint>

class TKivFile;

// Sets a field of `largeur` bytes to at most largeur - 1 characters of `texte` (none when null),
// zeros after.
void CopierChamp(char* champ, const char* texte, int32_t largeur);
// Reads a field of `largeur` bytes: it ends with a zero and only zeros follow its text, whatever
// the file held; the read's status.
int16_t LireChamp(TKivFile* file, char* champ, int32_t largeur);
// Writes the `largeur` bytes of a field as they are.
int16_t EcrireChamp(TKivFile* file, const char* champ, int32_t largeur);

// A fixed-width text field seen as one field of a record's stored description
// (foundation/FileArchive.h): read through LireChamp, written as it is, `largeur` bytes on disk.
struct ChampFixe {
  char* fChamp;
  int32_t fLargeur;

  int16_t Read(TKivFile* file) { return LireChamp(file, fChamp, fLargeur); }
  int16_t Write(TKivFile* file) const { return EcrireChamp(file, fChamp, fLargeur); }
  void DoNeedDiskSpace(int32_t& size) const { size += fLargeur; }
};

