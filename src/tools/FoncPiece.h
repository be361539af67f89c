// The room tools: a room drawn vertex by vertex (1607, 1617) or found as the floor the walls close
// around a click (1608, 1618), its area and volume put on the clipboard and its label placed by one
// more click; and the tool that labels an existing room (1606).
#pragma once

#include <cstdint>
#include <vector>

#include "app/Fonction.h"
#include "database/PntC.h"
#include "geometry/XPoint3.h"

class ContourParam;
class ContourPiece;
class Texte;

constexpr int16_t kCmdEtiquettePiece = 1606;    // labels a room
constexpr int16_t kCmdPiece = 1607;             // drawn, unfilled
constexpr int16_t kCmdPieceAuto = 1608;         // found around a click, unfilled
constexpr int16_t kCmdPieceRemplie = 1617;      // drawn, filled
constexpr int16_t kCmdPieceAutoRemplie = 1618;  // found around a click, filled

class FoncCreaPiece : public FonctionT {
 public:
  explicit FoncCreaPiece(uint32_t commande);

  void DoBeforeDelete(int16_t commande) override;
  void Reticule(XPoint3& point) override;
  int16_t Do() override;

  // The drawn room from the vertex table, or the room found around the first click with the
  // search area's corner at the second, in the plane of `normal`: reserved in the database, not
  // added, the database left locked; null (released) on failure.
  ContourPiece* CalculNewContour();
  ContourPiece* CalculNewContourPieceAuto(const XVecteur3& normal);
  // The label of room `piece` at `reference`, in the plane of `normal`: its history refers to the
  // room, its string not yet set; reserved, not added, the database left locked. Null (released)
  // when it cannot be made.
  static Texte* CalculNewTexte(TKivDoc* doc, const XVecteur3& normal, const PntC& reference,
                               uint32_t piece);

  bool EstAuto() const { return fCommande == kCmdPieceAuto || fCommande == kCmdPieceAutoRemplie; }
  uint32_t GetPiece() const { return fPiece; }
  uint32_t GetNbSommets() const { return static_cast<uint32_t>(fSommets.size()); }

 private:
  ContourPiece* Reserver(uint32_t points, uint32_t nbRefs);
  void Attributs(ContourPiece& piece, ContourParam& p) const;
  ContourPiece* Finir(ContourPiece* piece);
  int16_t Ajouter(ContourPiece* piece);
  int16_t PlacerEtiquette();
  void Repartir();

  std::vector<PntC> fSommets;
  uint32_t fPiece = 0;
};

class FoncContourSurface : public FonctionT {
 public:
  explicit FoncContourSurface(uint32_t commande);

  void Reticule(XPoint3& point) override;
  int16_t Do() override;

  uint32_t GetPiece() const { return fPiece; }

 private:
  uint32_t PieceSous(XPoint3 point);

  uint32_t fPiece = 0;
};

// The room's label with its fields filled in, and its normal turned upwards.
bool EtiquetteDePiece(ContourPiece& piece, char* texte, XVecteur3* normal);

// Registers 1606, 1607, 1608, 1617 and 1618. Called from the tools' start-up.
int16_t PieceAtLaunch();
void PieceAtExit();
