// The name dialog of list records. Its window belongs to the palettes and dialogs library, above
// this one: ElemListe::Edit and the name dialogs of the database's records ask the hook that
// library installs at start-up, and without one pose the plain dialog of the same template.
#pragma once

#include <cstdint>
#include <string>

class TKivDoc;

// The template of the name dialogs.
inline constexpr int16_t kDialogueNomListe = 1042;
// Keys of the remembered positions of the name dialogs: one for any named record, one for the
// layers, one for the layer settings.
inline constexpr int32_t kPlaceNomListe = 1042;
inline constexpr int32_t kPlaceNomCalque = 101042;
inline constexpr int32_t kPlaceNomReglage = 201042;
// The longest text a name field takes when its dialog sets no shorter limit.
inline constexpr int32_t kLongueurTexteMax = 2047;

// What a name dialog asks for.
struct DemandeNom {
  int16_t modele = kDialogueNomListe;    // the template (item 'name', OK 'okok')
  int32_t place = kPlaceNomListe;    // the key of its remembered position
  int32_t longueurMax = 31;  // the longest name kept
  TKivDoc* doc = nullptr;    // the document the window belongs to, if any
};

// Shows `*nom` in the dialog; true, with the text typed (cut to the longest name) in `*nom`, when
// the user confirmed with OK.
using DialogueNom = bool (*)(const DemandeNom& demande, std::string* nom);
// Null puts the plain dialog back.
void InstallerDialogueNom(DialogueNom dialogue);
DialogueNom DialogueNomInstalle();
// Through the installed dialog, else the plain one.
bool DemanderNom(const DemandeNom& demande, std::string* nom);
