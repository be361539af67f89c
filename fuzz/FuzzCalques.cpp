// Harness of the two layer text files: the first byte of the input chooses the layer list text
// (read, then given to the layers in replace or add mode) or the layer setup text (read into the
// presets); the rest is the file. Whatever is read is written again.
#include <sstream>
#include <string>

#include "Harnais.h"
#include "database/ECalque.h"
#include "ui/FichiersCalques.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t choix = data[0];
  const std::string texte(reinterpret_cast<const char*>(data) + 1, size - 1);
  LCalque calques;
  LReglageCalque reglages;
  if (calques.IListe(kTypeLCalque, nullptr, 10) != 0) return 0;
  if (reglages.IListe(kTypeLReglageCalque, nullptr, 10) != 0) return 0;
  for (const char* nom : {"A", "B", "C"}) calques.AddECalque(nom);
  calques.Unlock();
  if (choix % 2 == 0) {
    std::istringstream in(texte);
    const LectureListeCalques lecture = LireTexteListeCalques(in);
    for (const LigneCalque& l : lecture.lignes)
      if (l.etat < 1 || l.etat > 3 || l.nom.size() > kLongueurNomLu) __builtin_trap();
    AppliquerListeCalques(calques, lecture, (choix & 2) != 0);
    (void)TexteListeCalques(calques, "date ");
  } else {
    if (LireTexteReglagesCalques(texte, calques, reglages) > 0)
      (void)TexteReglagesCalques(reglages, "date ");
  }
  return 0;
}
