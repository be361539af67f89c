// The text style dialog: a style edited in it and the adding of a style to the list through it;
// and the export or import of the style exchange file, asked for in the file dialogs. The record,
// the list and the exchange file's form are in StyleTexte.cpp.
#include <cstdio>
#include <string>

#include "database/AjoutListe.h"
#include "database/ChampsTexteDial.h"
#include "database/ServicesDocument.h"
#include "database/StyleTexte.h"
#include "foundation/ELBDD.h"
#include "foundation/FourCC.h"
#include "foundation/TFileName.h"
#include "params/PreferenceDoc.h"
#include "params/TexteParam.h"
#include "platform/FileAccess.h"
#include "platform/framework/Dialogs.h"

namespace {

constexpr int16_t kDialogueStyleTexte = 1045;

using platform::fourCharCode;
using platform::ItemValue;

constexpr uint32_t kItemsFace[] = {fourCharCode("bold"), fourCharCode("ital"), fourCharCode("undr"),
                                   fourCharCode("outl"), fourCharCode("shad"), fourCharCode("cond"),
                                   fourCharCode("extd")};

}  // namespace

// =============================================================================================
// StyleTexte

// The dialog shows the name, height and line spacing in the current length unit, the width ratio
// and the face bits as check boxes; font, attach point and frame are kept as they are.
int16_t StyleTexte::Edit(TKivDoc*) {
  const uint32_t kName = fourCharCode("name"), kHaut = fourCharCode("haut"),
                 kInte = fourCharCode("inte"), kHonl = fourCharCode("honl");
  ELBDD hauteur(fHauteur);
  ELBDD interligne(fInterligne);
  EReel rapport(fLargeurSurHauteur);
  char texteHauteur[kTailleTexteValeur] = {};
  char texteInterligne[kTailleTexteValeur] = {};
  char texteRapport[kTailleTexteValeur] = {};
  hauteur.Get(texteHauteur);
  interligne.Get(texteInterligne);
  rapport.Get(texteRapport);
  platform::DialogValues valeurs{
      {kName, ItemValue::ofText(fNom)},
      {kHaut, ItemValue::ofText(texteHauteur)},
      {kInte, ItemValue::ofText(texteInterligne)},
      {kHonl, ItemValue::ofText(texteRapport)},
  };
  for (int bit = 0; bit < 7; ++bit)
    valeurs[kItemsFace[bit]] = ItemValue::ofNumber((fFace >> bit) & 1);
  const platform::DialogReply reply = platform::poseDialog(kDialogueStyleTexte, valeurs);
  if (reply.failed() || reply.dismisser != fourCharCode("okok")) return 0;

  // A field left as it was shown keeps the exact value, not the value of its rounded text.
  std::string t = TexteRendu(reply, kHaut);
  if (t != texteHauteur && hauteur.SetStr(t.data()) != 0) fHauteur = hauteur.Get();
  t = TexteRendu(reply, kInte);
  if (t != texteInterligne && interligne.SetStr(t.data()) != 0) fInterligne = interligne.Get();
  t = TexteRendu(reply, kHonl);
  if (t != texteRapport && rapport.SetStr(t.data()) != 0) fLargeurSurHauteur = rapport.Get();
  int16_t face = static_cast<int16_t>(fFace & ~0x7F);
  for (int bit = 0; bit < 7; ++bit) {
    const ItemValue* boite = ValeurRendue(reply, kItemsFace[bit]);
    const bool coche = boite != nullptr ? boite->value != 0 : ((fFace >> bit) & 1);
    if (coche) face = static_cast<int16_t>(face | (1 << bit));
  }
  fFace = face;
  if (const ItemValue* nom = ValeurRendue(reply, kName)) SetName(nom->text.c_str());
  return 1;
}

// =============================================================================================
// STxtListe

uint32_t STxtListe::DialAdd(TKivDoc* doc) {
  const uint32_t nb = GetNbElem();
  const uint32_t efface = PremierEfface(*this);

  StyleTexte style;
  const PreferenceDoc* prefs = ServicesDocument::Actifs().PreferenceDuDocument(doc);
  const uint32_t courant = prefs != nullptr && prefs->fTexteParam != nullptr
                               ? prefs->fTexteParam->fStyle.GetValeur()
                               : 0;
  if (courant >= 1 && courant <= nb) {
    StyleTexte* modele = GetStyle(courant);
    style.IStyleTexte(nullptr, modele->GetHauteurTexte(), modele->GetInterligne(),
                      modele->GetLargeurSurHauteur(), modele->GetFace(), modele->GetAttachPt(),
                      modele->GetTypeEncadrement(), modele->GetPoliceName('M'),
                      modele->GetPoliceName('D'));
  } else {
    style.IStyleTexte(nullptr, 50000.0, 12500.0, 1.0, 0, 1, 1, "Times", "Times New Roman");
  }
  Unlock();

  if (style.Edit(doc) == 0) return 0;
  uint32_t id = 0;
  if (!PoserNouveau(*this, style, efface, &id)) return 0;
  Trier(kTriCourant);
  return id;
}

// =============================================================================================
// The style exchange file

int16_t TextStylesImportExport(STxtListe* liste, uint32_t mode, RafraichirStyles refresh,
                               void* view) {
  if (mode != FourCC("writ") && mode != FourCC("read")) return 0;
  if (liste == nullptr) return -1;
  if (mode == FourCC("writ")) {
    TFileName nom(kMessageExportStyles, kMessageNomFichierStyles);
    if (nom.PutFile(nullptr) != 0) return -1;
    FILE* out = std::fopen(nom.ToPath().c_str(), "w");
    if (out == nullptr) return -1;
    int16_t status = ExporterStylesTexte(liste, out);
    if (std::fclose(out) != 0) status = -1;
    return status;
  }
  TFileName nom;
  if (nom.SelectFile(nullptr, nullptr) != 0) return -1;
  FILE* in = platform::openRegularFileStream(nom.ToPath(), "r");
  if (in == nullptr) return -1;
  const int16_t status = ImporterStylesTexte(liste, in, refresh, view);
  std::fclose(in);
  return status;
}
