// The accessory tools: placing a library object by one click (1700), in a row (1701 at a fixed
// step, 1709 spread evenly), in a grid (1702), turned towards a second click (1703) or spanning
// two clicks (1704 uniform, 1705 free), and the tools that swap the object's library document for
// the next one (1706 in the same folder, 1707 in the list) or open it in a window (1708).
// The tools write the history; the accessory's replay computes the placement. A drawing that
// names no object library is offered the starter library's when a placing tool is chosen.
#pragma once

#include <cstdint>

#include "app/Fonction.h"

class Accessoire3D;
class BddListe;
class TKivDoc;

constexpr int16_t kCmdPoseAcc = 1700;
constexpr int16_t kCmdPoseAccLigne = 1701;
constexpr int16_t kCmdPoseAccPlan = 1702;
constexpr int16_t kCmdPoseAcc2Pt = 1703;
constexpr int16_t kCmdPoseAcc3PtUniforme = 1704;
constexpr int16_t kCmdPoseAcc3PtLibre = 1705;
constexpr int16_t kCmdPermuteAccDossier = 1706;
constexpr int16_t kCmdPermuteAcc = 1707;
constexpr int16_t kCmdOpenAcc = 1708;
constexpr int16_t kCmdPoseAccLigneRepartie = 1709;

// Messages of the library tools.
constexpr int16_t kMessageSansAcc3 = 170;     // no 3D accessory library document loaded
constexpr int16_t kMessageSansHui = 171;      // no frame library document loaded
constexpr int16_t kMessageSansAcc2 = 172;     // no 2D drawing library document loaded
constexpr int16_t kMessagePasDAcc = 409;      // no accessory under the pointer

// The palette command posted when a library is missing, and the palettes it opens.
constexpr int16_t kCmdOuvrirPalette = 32236;
constexpr uint32_t kPaletteAcc3 = 1021;
constexpr uint32_t kPaletteHui = 1022;
constexpr uint32_t kPaletteAcc2 = 1039;

// Shows the message of a missing library and posts the command that opens its palette; 3.
int16_t BibliothequeManquante(TKivDoc& doc, int16_t message, uint32_t palette);

// The insertion point after v along the cycle of the keys (forwards, or backwards); a value
// outside the cycle is returned unchanged.
int16_t PointInsertionSuivant(int16_t v, bool avant);

// Library cycling over a library list in its sorted order: the identifier of the entry after
// (or, backwards, before) the entry `bib`; with `memeDossier`, the next whose folder is that of
// the entry `bib` (at the latest the entry itself again). 0 when the list is empty.
uint32_t BibliothequeSuivante(BddListe& liste, uint32_t bib, bool memeDossier, bool arriere);

// 1700: one object at the click. The base of the placing tools.
class FoncPoseAcc : public FonctionT {
 public:
  explicit FoncPoseAcc(uint32_t commande = kCmdPoseAcc);

  // The cross, then the object, or the row, following the pointer while one click is missing.
  void Reticule(XPoint3& point) override;
  // Adds the accessory of the last click as one undo step: 0; -1 when none could be built.
  int16_t Do() override;
  // Keys 'A' and 'a': the insertion point of the accessory parameters along its cycle.
  void SwapParam1() override;
  void SwapParam2() override;

  // The replayed accessory whose last point is `last`, in the database's room for new elements
  // (never added), the element list left locked; null when it cannot be built.
  virtual Accessoire3D* CalculNewAcc(const PntC& last);

 protected:
  // The common skeleton: the library (asked of the user when missing), the room, the element,
  // the history of the tool's command (or `fonction`), the replay; without the history toggle the
  // history is then dropped.
  Accessoire3D* Construire(uint32_t fonction, const PntC* refs, uint32_t nbRefs,
                           const double* params, uint32_t nbParams);
  // The working plane's X, Y and Z axes of lengths 1000 x the scales, as vector references.
  void Axes(PntC* x, PntC* y, PntC* z) const;
  // The object drawn as a preview (its boxes with `boites`).
  void Apercu(Accessoire3D* a, bool boites);
  // Whether the accessory library document is loaded (no question asked).
  bool BibliothequeChargee() const;
};

// 1701 and 1709: a row from the first click to the second.
class FoncPoseAccLigne : public FoncPoseAcc {
 public:
  explicit FoncPoseAccLigne(uint32_t commande);
  Accessoire3D* CalculNewAcc(const PntC& last) override;
};

// 1702: a grid; the first two clicks give one direction, the second and third the other.
class FoncPoseAccPlan : public FoncPoseAcc {
 public:
  explicit FoncPoseAccPlan(uint32_t commande = kCmdPoseAccPlan);
  // After the first click the row of 1701 to the pointer, after the second the grid.
  void Reticule(XPoint3& point) override;
  Accessoire3D* CalculNewAcc(const PntC& last) override;
};

// 1703: one object at the first click, its X axis towards the second.
class FoncPoseAcc2Pt : public FoncPoseAcc {
 public:
  explicit FoncPoseAcc2Pt(uint32_t commande = kCmdPoseAcc2Pt);
  void Reticule(XPoint3& point) override;
  Accessoire3D* CalculNewAcc(const PntC& last) override;
};

// 1704 and 1705: one object whose width spans two clicks, the third giving its side (and for
// 1705 its depth).
class FoncPose1Acc3Pt : public FoncPoseAcc {
 public:
  explicit FoncPose1Acc3Pt(uint32_t commande);
  void Reticule(XPoint3& point) override;
  Accessoire3D* CalculNewAcc(const PntC& last) override;
};

// 1706 and 1707: the accessory under the pointer shows the next library document instead.
class FoncPermuteAcc : public FonctionT {
 public:
  explicit FoncPermuteAcc(uint32_t commande);
  void Reticule(XPoint3& point) override;
  // One undo step; message 409 when no accessory was under the pointer.
  int16_t Do() override;
  uint32_t GetCible() const { return fCible; }

 private:
  uint32_t fCible = 0;
};

// 1708: opens the library document of the accessory under the pointer in a window.
class FoncOpenAcc : public FonctionT {
 public:
  explicit FoncOpenAcc(uint32_t commande = kCmdOpenAcc);
  void Reticule(XPoint3& point) override;
  int16_t Do() override;
  uint32_t GetCible() const { return fCible; }

 private:
  uint32_t fCible = 0;
};

// Registers the accessory commands.
void EnregistrerOutilsAcc();
void RetirerOutilsAcc();
