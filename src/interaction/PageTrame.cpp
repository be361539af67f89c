// The snap grid's page: each field of the grid shown as the typed value writes it and read back
// only when the user changed its text; the kind's radio buttons; the point file asked for when
// the point-file kind is chosen, and read.
#include "interaction/PageTrame.h"

#include <cstring>
#include <optional>
#include <string>

#include "app/Fonction.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "foundation/FourCC.h"
#include "params/PreferenceDoc.h"
#include "params/Trame.h"
#include "platform/Files.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/View.h"

namespace {

constexpr uint32_t kVisible = FourCC("agrd");
constexpr uint32_t kTypes[4] = {FourCC("gri1"), FourCC("gri2"), FourCC("gri3"), FourCC("gri4")};

std::optional<platform::ScreenPoint> gPosition;

// The typed field of the grid behind an item.
EValue& Valeur(Trame& t, uint32_t item) {
  switch (item) {
    case FourCC("orix"): return t.fOrigineX;
    case FourCC("oriy"): return t.fOrigineY;
    case FourCC("rayo"): return t.fEtendue;
    case FourCC("angl"): return t.fAngle;
    case FourCC("grdx"): return t.fPasX;
    case FourCC("grdy"): return t.fPasY;
    case FourCC("grdd"): return t.fPasTriangle;
    case FourCC("grda"): return t.fPasAngle;
    default: return t.fPasRayon;
  }
}

constexpr uint32_t kChamps[] = {FourCC("orix"), FourCC("oriy"), FourCC("rayo"),
                                FourCC("angl"), FourCC("grdx"), FourCC("grdy"),
                                FourCC("grdd"), FourCC("grda"), FourCC("grdr")};

std::string TexteValeur(EValue& v) {
  char texte[kTailleTexteValeur] = "";
  v.Get(texte, sizeof texte);
  return texte;
}

void Lire(EValue& v, const std::string& texte) {
  char tampon[kTailleTexteValeur];
  std::strncpy(tampon, texte.c_str(), sizeof tampon - 1);
  tampon[sizeof tampon - 1] = 0;
  v.SetStr(tampon);
}

// The point file chosen by the user becomes the grid's, and its points are read.
void ChoisirFichier(Trame& trame) {
  platform::FileDialogHost* host = platform::fileDialogHost();
  if (host == nullptr) return;
  const std::optional<std::filesystem::path> chemin =
      host->chooseFileToOpen(Fonction::GetTexte(32101, 0), {});
  if (!chemin) return;
  trame.fFichier.IFileName(platform::pathToColonName(*chemin).c_str(), false, 0);
  trame.LoadPointFile();
}

}  // namespace

int16_t PageTrame(TKivDoc& doc, int16_t) {
  PreferenceDoc* prefs = doc.GetPrefs();
  if (prefs == nullptr || prefs->fTrame == nullptr) return 2;
  Trame& trame = *prefs->fTrame;

  platform::DialogValues posees;
  for (uint32_t item : kChamps)
    posees[item] = platform::ItemValue::ofText(TexteValeur(Valeur(trame, item)));
  posees[kVisible] = platform::ItemValue::ofNumber(trame.fVisible != 0 ? 1 : 0);
  for (int32_t i = 0; i < 4; ++i)
    posees[kTypes[i]] = platform::ItemValue::ofNumber(trame.fType == i + 1 ? 1 : 0);

  const platform::DialogReply reponse = platform::poseDialog(kFenetreTrame, posees, gPosition);
  if (reponse.position) gPosition = reponse.position;
  if (reponse.cancelled() || reponse.dismisser != FourCC("okok")) return 3;

  const auto rendu = [&](uint32_t item) -> const platform::ItemValue* {
    auto t = reponse.values.find(item);
    return t != reponse.values.end() ? &t->second : nullptr;
  };
  for (uint32_t item : kChamps) {
    const platform::ItemValue* r = rendu(item);
    if (r != nullptr && r->text != posees.at(item).text) Lire(Valeur(trame, item), r->text);
  }
  if (const platform::ItemValue* r = rendu(kVisible)) trame.fVisible = r->value != 0 ? 1 : 0;
  for (int32_t i = 0; i < 4; ++i) {
    const platform::ItemValue* r = rendu(kTypes[i]);
    if (r == nullptr || r->value == 0 || posees.at(kTypes[i]).value != 0) continue;
    trame.fType = i + 1;
    if (trame.fType == kTrameFichier) ChoisirFichier(trame);
  }
  // The OpenGL drawing compiles the grid list again.
  if (BaseDD* base = doc.GetBase()) base->SetListeGLPerimee(0, 1);
  if (platform::View* vue = doc.GetKiVView()) vue->invalidateAll();
  return 3;
}
