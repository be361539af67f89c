// The values of dialog replies, shared by the record kinds of the database that are edited in a
// dialog.
#include "database/ChampsTexteDial.h"

#include <cstdlib>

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
