// The table of element type codes, filled at start-up by the element folders and read by the
// database when it constructs an element from a stored code, and by record headers for the
// original memory sizes.
#include "database/ElemTypes.h"

#include "database/ElemBase.h"

namespace {

// The system knows a few dozen codes; a fixed table keeps registration free of allocation.
constexpr uint32_t kNbTypesMax = 128;
TypeElem gTypes[kNbTypesMax];
uint32_t gNbTypes = 0;

// A document's records come in runs of a few codes: the entry last found is tried first (while it
// is still in the table).
TypeElem* Trouver(uint32_t code) {
  thread_local uint32_t dernier = kNbTypesMax;
  if (dernier < gNbTypes && gTypes[dernier].fCode == code) return &gTypes[dernier];
  for (uint32_t i = 0; i < gNbTypes; ++i)
    if (gTypes[i].fCode == code) {
      dernier = i;
      return &gTypes[i];
    }
  return nullptr;
}

}  // namespace

int16_t EnregistrerTypeElem(uint32_t code, ConstruireElemBase construire, LireElemBase lire,
                            uint32_t tailleOrigine, uint32_t tailleClasse,
                            const std::type_info* classe, bool copieOctets) {
  if (construire == nullptr) return -1;
  TypeElem* t = Trouver(code);
  if (t == nullptr) {
    if (gNbTypes >= kNbTypesMax) return -1;
    t = &gTypes[gNbTypes++];
  }
  *t = TypeElem{code, construire, lire, tailleOrigine, tailleClasse, classe, copieOctets};
  return 0;
}

const TypeElem* TrouverTypeElem(uint32_t code) { return Trouver(code); }

// Classes are told apart by their type_info's address, which is unique in one program; a class
// found under no entry is taken as one that needs its EClone.
bool CopieOctetsTypeElem(const std::type_info& classe) {
  for (uint32_t i = 0; i < gNbTypes; ++i)
    if (gTypes[i].fClasse == &classe) return gTypes[i].fCopieOctets;
  return false;
}

ElemBase* ConstruireElem(void* place, uint32_t code) {
  const TypeElem* t = Trouver(code);
  if (t == nullptr || place == nullptr) return nullptr;
  return t->fConstruire(place);
}

int16_t LireElem(ElemBase* elem, uint32_t code, TKivFile* file, const BornesLecture& bornes) {
  const TypeElem* t = Trouver(code);
  if (t == nullptr || t->fLire == nullptr || elem == nullptr) return -1;
  return t->fLire(elem, file, bornes);
}

// The class part here and in the original layout differ by a fixed number of bytes per class
// (pointer widths, alignment); what follows the class part (variable data, history) is the same.
uint32_t TailleMemoireFichier(const ElemBase* elem) {
  const TypeElem* t = Trouver(elem->GetType());
  const uint32_t origine = t != nullptr ? t->fTailleOrigine : kTailleOrigineElemBase;
  const uint32_t classe = t != nullptr ? t->fTailleClasse : static_cast<uint32_t>(sizeof(ElemBase));
  const uint32_t taille = elem->GetTaille();
  return taille >= classe ? taille - classe + origine : origine;
}

uint32_t TailleMemoireDepuisFichier(uint32_t code, uint32_t tailleFichier) {
  const TypeElem* t = Trouver(code);
  const uint32_t origine = t != nullptr ? t->fTailleOrigine : kTailleOrigineElemBase;
  const uint32_t classe = t != nullptr ? t->fTailleClasse : static_cast<uint32_t>(sizeof(ElemBase));
  return tailleFichier >= origine ? tailleFichier - origine + classe : classe;
}

void ViderTypesElem() { gNbTypes = 0; }
uint32_t GetNbTypesElem() { return gNbTypes; }
const TypeElem* TypeElemNumero(uint32_t i) { return i < gNbTypes ? &gTypes[i] : nullptr; }
