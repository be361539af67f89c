// The roof tool (1095): a hipped roof over the walls closed around a first click, the search area
// reaching to the second click, built by the database's roof generator as one face mesh at 45
// degrees with an overhang of 50 cm, and added as a user step.
#pragma once

#include <cstdint>

#include "app/Fonction.h"

constexpr int16_t kCmdToit = 1095;
// The roof's slope and the eaves' overhang (50 cm).
constexpr double kPenteToit = 0.78539816339744828;
constexpr double kDebordToit = 50000.0;
// The search area cuts the walls around the first click: no roof.
constexpr int16_t kMessageToitCoupe = 665;

class FoncCrRoofBloc : public FonctionT {
 public:
  explicit FoncCrRoofBloc(uint32_t commande);

  // After the first click, the search area: the rectangle centred on it with a corner at the
  // pointer, in the working plane.
  void Reticule(XPoint3& point) override;
  int16_t Do() override;
};

// Registers 1095. Called from the tools' start-up.
int16_t ToitAtLaunch();
void ToitAtExit();
