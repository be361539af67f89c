// Text fields of the database's records and the fields of their dialogs: fixed-width name fields
// set, read and written, and the values a dialog reply gives back for its items.
#pragma once

#include <cstdint>
#include <string>

#include "platform/framework/Dialogs.h"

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

// The value item `item` took in a dialog reply; null when the reply holds none.
const platform::ItemValue* ValeurRendue(const platform::DialogReply& reply, uint32_t item);
// Its text; empty when the reply holds none.
std::string TexteRendu(const platform::DialogReply& reply, uint32_t item);
// The decimal number typed in the item; `defaut` when the reply holds none or its text is not a
// whole number in [min, max].
int32_t NombreRendu(const platform::DialogReply& reply, uint32_t item, int32_t min, int32_t max,
                    int32_t defaut);
