// The viewpoint tools, which set the view's camera by pointing in the model: the perspective
// viewpoint (FoncPers, slot 2), the axonometric viewpoint (FoncAxo, slot 1) and the projection
// picker (FoncChoixProj), which turns the current camera towards each click.
#pragma once

#include <cstdint>

#include "app/Fonction.h"
#include "geometry/XPoint2.h"

class TDessin;
class TKivDoc;

// The camera dialog the palettes and dialogs library installs: it shows camera slot 2 of the
// device and the perspective switches; after OK the settings and the slot hold what it shows (1),
// after cancel nothing changed (0).
using DialogueCamera = int16_t (*)(TKivDoc& doc, TDessin& dessin);
// Null removes it: the camera is then taken as placed.
void InstallerDialogueCamera(DialogueCamera dialogue);

// The perspective viewpoint: the point looked at, then the eye, both raised along the working
// plane's normal by the perspective heights (27000) or by a third click's drag (27012).
class FoncPers : public FonctionT {
 public:
  static constexpr int16_t kCommande2Clics = 27000;
  static constexpr int16_t kCommande3Clics = 27012;

  explicit FoncPers(uint32_t commande);

  void Reticule(XPoint3& point) override;
  int16_t Do() override;
  bool EstRepetitive() override { return false; }
  // The camera just written into slot 2 is offered for exact typing (when a camera dialog is
  // installed); once accepted the picker follows, slot 2 is shown and, unless the views show the
  // hidden-line perspective already, the perspective is computed. Cancel leaves slot 2 as the
  // mouse placed it and nothing follows.
  virtual int16_t DialEditPers();

 private:
  // The offsets that raise the target and the eye: by the heights (27000), or by the oriented
  // normal from the projected a to the projected b, as long as the distance from click 2 to
  // `troisieme` (27012).
  void Decalages(const XPoint3& deuxieme, const XPoint2& a, const XPoint3& troisieme,
                 const XPoint2& b, XVecteur3* cible, XVecteur3* oeil) const;
};

// The axonometric viewpoint: the target, the observer's foot and, by a drag, its height.
class FoncAxo : public FonctionT {
 public:
  static constexpr int16_t kCommande = 27013;

  explicit FoncAxo(uint32_t commande);

  void Reticule(XPoint3& point) override;
  int16_t Do() override;
  bool EstRepetitive() override { return false; }
};

// The projection picker: each click moves the observer one step towards (or away from) the
// clicked direction and turns the view to look along it at the former distance.
class FoncChoixProj : public FonctionEtat {
 public:
  static constexpr int16_t kCommande = 32219;

  explicit FoncChoixProj(int16_t commande);

  void Reticule(XPoint3& point) override;
  int16_t DoMouseDown() override;
  int16_t Do() override;
  bool EstRepetitive() override { return true; }

  XPoint2 GetClic() const { return fClic; }

 private:
  XPoint2 fClic{0, 0};  // the click in projected coordinates
};

// The viewpoint tools of the perspective family (27000, 27012, 27013): 0 when the tool is made
// active, 2 for another number, or the failure of its initialisation.
int16_t DoCmdPers(TKivDoc& doc, int16_t commande);
// Registers them in the tool command table.
void EnregistrerPointDeVue();
