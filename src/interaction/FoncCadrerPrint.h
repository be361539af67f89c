// The print framing tool: while the pointer moves it shows the outline of the printed pages
// around the pointer; one click makes that place the database's print origin, about which the
// pages are laid out when the document is printed. One click, then the repetitive tool is back.
#pragma once

#include <cstdint>

#include "app/Fonction.h"

class FoncCadrerPrint : public FonctionEtat {
 public:
  static constexpr int16_t kCommande = 32305;

  explicit FoncCadrerPrint(int16_t commande) : FonctionEtat(static_cast<uint32_t>(commande)) {
    fNbClicks = 1;
  }

  // One click; the print frame is shown from now on and the view drawn again with it.
  int16_t IFonction(TKivDoc* doc, uint32_t commande) override;
  // No crosshair of the framework: the pages around the pointer and a cross through it.
  void Reticule(XPoint3&) override {}
  void Reticule2(XPoint3& point) override;
  // The clicked point becomes the print origin; the view is drawn again with the frame there.
  int16_t Do() override;

  static int16_t Commande(TKivDoc& doc, int16_t commande);
};

void EnregistrerCadrage();
