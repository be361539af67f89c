// Fixed-width text fields of records and the values of dialog replies, shared by the record kinds
// of the database that keep a name or are edited in a dialog.
#include "database/ChampsTexte.h"

#include <cstdlib>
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

const platform::ItemValue* ValeurRendue(const platform::DialogReply& reply, uint32_t item) {
  const auto it = reply.values.find(item);
  return it != reply.values.end() ? &it->second : nullptr;
}

std::string TexteRendu(const platform::DialogReply& reply, uint32_t item) {
  const platform::ItemValue* valeur = ValeurRendue(reply, item);
  return valeur != nullptr ? valeur->text : std::string();
}

int32_t NombreRendu(const platform::DialogReply& reply, uint32_t item, int32_t min, int32_t max,
                    int32_t defaut) {
  const platform::ItemValue* valeur = ValeurRendue(reply, item);
  if (valeur == nullptr) return defaut;
  const char* texte = valeur->text.c_str();
  char* fin = nullptr;
  const int64_t v = std::strtoll(texte, &fin, 10);
  if (fin == texte || *fin != 0 || v < min || v > max) return defaut;
  return static_cast<int32_t>(v);
}
