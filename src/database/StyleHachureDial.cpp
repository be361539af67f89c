// The hatch style dialog: a style edited in it, and the adding of a style to the list through it.
// The record and the list are in StyleHachure.cpp.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "database/AjoutListe.h"
#include "database/ChampsTexteDial.h"
#include "database/StyleHachure.h"
#include "foundation/ELBDD.h"
#include "platform/framework/Dialogs.h"

namespace {

constexpr int16_t kDialogueHachure = 1062;

using platform::fourCharCode;
using platform::ItemValue;

// A whole number of the text in the range; false for any other text.
bool LireNombre(const std::string& texte, int base, int64_t min, int64_t max, int64_t* out) {
  if (texte.empty()) return false;
  char* fin = nullptr;
  errno = 0;
  const long long v = std::strtoll(texte.c_str(), &fin, base);
  if (errno != 0 || *fin != 0 || v < min || v > max) return false;
  *out = v;
  return true;
}

std::string TexteCouleur(uint32_t couleur) {
  char texte[16];
  std::snprintf(texte, sizeof texte, "#%06X", couleur & 0xFFFFFFu);
  return texte;
}

}  // namespace

// =============================================================================================
// StyleHachure

// The dialog shows the name, the line values (angle in degrees, lengths in the current unit), the
// pen numbers, the colour as "#RRGGBB", the bitmap pattern number, and the kind as radios; the
// motif kind is not offered, and texts that are not numbers leave their value as it was.
int16_t StyleHachure::Edit(TKivDoc*) {
  const uint32_t kName = fourCharCode("name"), kAngl = fourCharCode("angl"),
                 kPas = fourCharCode("pas_"), kDeca = fourCharCode("deca"),
                 kCoul = fourCharCode("coul"), kTxtr = fourCharCode("txtr"),
                 kEpai = fourCharCode("epai"), kBros = fourCharCode("bros"),
                 kHach = fourCharCode("hach"), kPtrn = fourCharCode("ptrn");
  EAngle angle(fAngle);
  ELBDD pas(fPas);
  ELBDD decalage(fDecalage);
  char texteAngle[kTailleTexteValeur] = {};
  char textePas[kTailleTexteValeur] = {};
  char texteDecalage[kTailleTexteValeur] = {};
  angle.Get(texteAngle);
  pas.Get(textePas);
  decalage.Get(texteDecalage);
  platform::DialogValues valeurs{
      {kName, ItemValue::ofText(fNom)},
      {kAngl, ItemValue::ofText(texteAngle)},
      {kPas, ItemValue::ofText(textePas)},
      {kDeca, ItemValue::ofText(texteDecalage)},
      {kCoul, ItemValue::ofText(TexteCouleur(GetCouleur(nullptr, 1)))},
      {kTxtr, ItemValue::ofText(std::to_string(fTypePlume))},
      {kEpai, ItemValue::ofText(std::to_string(fEpaisseur))},
      {kBros, ItemValue::ofText(std::to_string(fMotifBitmap))},
      {kHach, ItemValue::ofNumber(fType == kHachureLignes ? 1 : 0)},
      {kPtrn, ItemValue::ofNumber(fType == kHachureMotifBitmap ? 1 : 0)},
  };
  const platform::DialogReply reply = platform::poseDialog(kDialogueHachure, valeurs);
  if (reply.failed() || reply.dismisser != fourCharCode("okok")) return 0;

  // A field left as it was shown keeps the exact value, not the value of its rounded text.
  std::string texte = TexteRendu(reply, kAngl);
  if (texte != texteAngle && angle.SetStr(texte.data()) != 0) fAngle = angle.Get();
  texte = TexteRendu(reply, kPas);
  if (texte != textePas && pas.SetStr(texte.data()) != 0) fPas = pas.Get();
  texte = TexteRendu(reply, kDeca);
  if (texte != texteDecalage && decalage.SetStr(texte.data()) != 0) fDecalage = decalage.Get();
  int64_t n = 0;
  if (LireNombre(TexteRendu(reply, kTxtr), 10, INT16_MIN, INT16_MAX, &n))
    fTypePlume = static_cast<int16_t>(n);
  if (LireNombre(TexteRendu(reply, kEpai), 10, INT16_MIN, INT16_MAX, &n))
    fEpaisseur = static_cast<int16_t>(n);
  texte = TexteRendu(reply, kCoul);
  if (!texte.empty() && texte[0] == '#' && LireNombre(texte.substr(1), 16, 0, 0xFFFFFF, &n))
    fCouleur = static_cast<uint32_t>(n);
  if (LireNombre(TexteRendu(reply, kBros), 10, 0, UINT32_MAX, &n))
    fMotifBitmap = static_cast<uint32_t>(n);
  if (fType != kHachureMotifVectoriel) {
    const ItemValue* hach = ValeurRendue(reply, kHach);
    const ItemValue* ptrn = ValeurRendue(reply, kPtrn);
    if (hach != nullptr && hach->value != 0)
      fType = kHachureLignes;
    else if (ptrn != nullptr && ptrn->value != 0)
      fType = kHachureMotifBitmap;
  }
  if (const ItemValue* nom = ValeurRendue(reply, kName)) SetName(nom->text.c_str());
  return 1;
}

// =============================================================================================
// SHachureListe

uint32_t SHachureListe::DialAdd(TKivDoc* doc) {
  const uint32_t efface = PremierEfface(*this);
  Unlock();

  StyleHachure style;
  if (style.Edit(doc) == 0) return 0;
  uint32_t id = 0;
  if (!PoserNouveau(*this, style, efface, &id)) return 0;
  Trier(kTriCourant);
  return id;
}
