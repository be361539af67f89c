// The drawing dialogs of named drawings (the whole dialog and the short one), and the adding of a
// drawing through them. The windows are the palettes and dialogs library's, through the hook; the
// plain value dialogs stand in without it. The record and the list are in ElemD.cpp.
#include "database/ElemDDial.h"

#include <cstdio>
#include <string>

#include "database/AjoutListe.h"
#include "database/ChampsTexteDial.h"
#include "database/ElemD.h"
#include "database/StyleCotation.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "foundation/TextHelpers.h"
#include "platform/framework/Dialogs.h"

namespace {

// The mode radios of the drawing dialogs and the mode each one sets.
constexpr struct {
  uint32_t item;
  int32_t mode;
} kRadiosMode[] = {
    {FourCC("nono"), kDessinPlan}, {FourCC("pers"), kDessinPers}, {FourCC("cutp"), kDessinCoupe}};

DialogueElemD gDialogueElemD = nullptr;

}  // namespace

void InstallerDialogueElemD(DialogueElemD dialogue) { gDialogueElemD = dialogue; }
DialogueElemD DialogueElemDInstalle() { return gDialogueElemD; }

// =============================================================================================
// ElemD

int16_t ElemD::Edit(TKivDoc* doc) {
  if (gDialogueElemD != nullptr) return gDialogueElemD(*this, doc, false);
  using platform::ItemValue;
  char nom[kTailleNom] = {};
  GetName(nom);
  platform::DialogValues valeurs{
      {FourCC("name"), ItemValue::ofText(nom)},
      {FourCC("sens"), ItemValue::ofNumber(fSens != 0 ? 1 : 0)},
      {FourCC("mpln"), ItemValue::ofText(std::to_string(fEnv))},
      {FourCC("mctp"), ItemValue::ofText(std::to_string(fCoupe))},
  };
  for (const auto& r : kRadiosMode) valeurs[r.item] = ItemValue::ofNumber(fMode == r.mode ? 1 : 0);
  const platform::DialogReply reponse = platform::poseDialog(kVueElemD, valeurs);
  if (reponse.cancelled() || reponse.dismisser != FourCC("okok")) return 0;

  if (const ItemValue* nom = ValeurRendue(reponse, FourCC("name"))) SetName(nom->text.c_str());
  fEnv = static_cast<int16_t>(NombreRendu(reponse, FourCC("mpln"), 0, INT16_MAX, fEnv));
  if (const ItemValue* sens = ValeurRendue(reponse, FourCC("sens")))
    fSens = sens->value != 0 ? 1 : 0;
  fCoupe = static_cast<int16_t>(NombreRendu(reponse, FourCC("mctp"), 0, INT16_MAX, fCoupe));
  for (const auto& r : kRadiosMode) {
    const ItemValue* radio = ValeurRendue(reponse, r.item);
    if (radio != nullptr && radio->value != 0) fMode = r.mode;
  }
  return 1;
}

int16_t ElemD::Edit2(TKivDoc* doc) {
  if (gDialogueElemD != nullptr) return gDialogueElemD(*this, doc, true);
  using platform::ItemValue;
  char nom[kTailleNom] = {};
  GetName(nom);
  platform::DialogValues valeurs{{FourCC("name"), ItemValue::ofText(nom)}};
  for (const auto& r : kRadiosMode) valeurs[r.item] = ItemValue::ofNumber(fMode == r.mode ? 1 : 0);
  const platform::DialogReply reponse = platform::poseDialog(kVueElemD2, valeurs);
  if (reponse.cancelled() || reponse.dismisser != FourCC("okok")) return 0;

  if (const ItemValue* nom = ValeurRendue(reponse, FourCC("name"))) SetName(nom->text.c_str());
  for (const auto& r : kRadiosMode) {
    const ItemValue* radio = ValeurRendue(reponse, r.item);
    if (radio != nullptr && radio->value != 0) fMode = r.mode;
  }
  return 1;
}

// =============================================================================================
// DListe

uint32_t DListe::DialAdd(TKivDoc* doc) { return AjouterDessin(doc, nullptr, false); }

uint32_t DListe::DialAdd2(TKivDoc* doc, const ElemD* model) {
  return AjouterDessin(doc, model, true);
}

// Outline: refuse past 12 live drawings (alert 50, posted) or 128 records; the drawing takes the
// first erased place, or the next ID; it is named from message 236 with that ID and edited in the
// drawing dialog; a name that is taken refuses it (question 222).
uint32_t DListe::AjouterDessin(TKivDoc* doc, const ElemD* model, bool court) {
  if (GetNbElemTrier() >= gMaxDrawingNumber) {
    PostAlerte(kAlerteTropDeDessins);
    return 0;
  }
  const uint32_t nb = GetNbElem();
  if (nb >= kMaxRecordsDessin) return 0;
  const uint32_t efface = PremierEfface(*this);
  Unlock();
  const uint32_t i = efface != 0 ? efface : nb + 1;

  ElemD dessin;
  if (model != nullptr) dessin.SetElemD(model);
  char nom[ElemD::kTailleNom] = {};
  const char* format = GetKivMessage(kMessageNomDessin);
  if (ArgumentsConviennent(format, "i")) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(nom, sizeof nom, format, static_cast<int>(i));
#pragma GCC diagnostic pop
  } else {
    std::snprintf(nom, sizeof nom, "%s", format);
  }
  dessin.SetName(nom);

  if ((court ? dessin.Edit2(doc) : dessin.Edit(doc)) == 0) return 0;
  dessin.GetName(nom);
  if (GetNamedElementIndex(nom, 1) != 0) {
    Question1(kQuestionNomExiste);
    return 0;
  }

  uint32_t id = 0;
  // Nothing of the list is held across the dialog (the windows drawn meanwhile read it): the
  // list may grow.
  Unlock();
  if (efface == 0) {
    id = Ajouter(&dessin);
  } else {
    static_cast<ElemD*>(GetElement(efface))->SetElemD(&dessin);
    id = efface;
  }
  if (id != 0) Modified(1);
  Unlock();
  return id;
}
