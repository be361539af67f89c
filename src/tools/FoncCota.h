// The dimension creation tools: the distance between two points, the automatic dimensions of every
// element crossed by a line (also on three levels), chains of clicked points with their overall
// span, radii and diameters of circles, and angles. Each dimension keeps the history from which its
// replay computes the spans, so a dimension snapped to elements follows them.
#pragma once

#include <cstdint>
#include <vector>

#include "app/Fonction.h"

class CotaParam;
class CotationL;
class Cotation;

constexpr int16_t kCmdCota2Pt = 1500;          // between two points
constexpr int16_t kCmdCotaAuto = 1501;         // every element crossed by a line
constexpr int16_t kCmdCotaChaine = 1502;       // a chain of points
constexpr int16_t kCmdCotaChaineCumul = 1503;  // a chain in dimension style 4
constexpr int16_t kCmdCotaRayonInt = 1504;     // radius inside the circle
constexpr int16_t kCmdCotaRayonExt = 1505;     // radius towards the placing point
constexpr int16_t kCmdCotaDiamInt = 1506;      // diameter inside the circle
constexpr int16_t kCmdCotaDiamExt = 1507;      // diameter towards the placing point
constexpr int16_t kCmdCotaAngle = 1508;        // an angle
constexpr int16_t kCmdCotaAutoSO = 1511;       // automatic, outer crossings
constexpr int16_t kCmdCotaAuto3 = 1512;        // automatic on three levels
constexpr int16_t kCmdCotaHorsTout = 1513;     // overall span: a history function only
constexpr int16_t kCmdCotaChaineTotale = 1514;  // a chain, then its overall span
constexpr int16_t kCmdCotaAutoVisible = 1516;   // automatic, shown elements only
constexpr int16_t kCmdCotaAutoVisibleSO = 1517;
constexpr int16_t kCmdCotaAuto3Visible = 1518;  // three levels, shown elements only

// Room the automatic and angular dimensions are built in before being cut to their size.
constexpr uint32_t kPlaceCotationAuto = 32000;

// The message of an automatic dimension whose line crosses fewer than two segments, jambs or faces.
constexpr int16_t kMessageCotaSansCroisements = 1501;

// The common part: the parameter block, the history choice and the building of one dimension.
class FoncCota : public FonctionT {
 public:
  explicit FoncCota(uint32_t commande);

 protected:
  CotaParam* Param() const;
  // The history stays when the document's history toggle or the parameter block's flag is on.
  bool GarderHistorique() const;
  double RayonCalage() const;
  // The working plane's normal as a vector reference.
  PntC Normale() const;
  // A linear dimension of nbSous spans in room of the given size, style and template, its history
  // of function fn from refs, replayed. Null (database released) when there is no room or the
  // replay fails; otherwise the database stays locked for the caller to add or draw it. The
  // replay's status goes to *replay when given (0 when the replay was not reached).
  CotationL* ConstruireL(uint32_t fn, const PntC* refs, int32_t nbRefs, uint32_t nbSous,
                         uint32_t place, int16_t style, int16_t modele, int16_t* replay = nullptr);
  // Adds a built dimension (a new user step when nouvelleEtape) and draws it; releases the
  // database. Its id.
  uint32_t Ajouter(Cotation* c, uint8_t nouvelleEtape);
  // Draws a preview of a built dimension and releases the database.
  void Apercu(Cotation* c);
};

// Between two points, then the placing point.
class FoncCrCotation : public FoncCota {
 public:
  explicit FoncCrCotation(uint32_t commande);
  void Reticule(XPoint3& point) override;
  int16_t Do() override;

 private:
  CotationL* CalculNewCotation(const PntC& placement);
};

// Every element crossed by the line of two clicks, then the placing point.
class FoncCrCotAuto : public FoncCota {
 public:
  explicit FoncCrCotAuto(uint32_t commande);
  int16_t IFonction(TKivDoc* doc, uint32_t commande) override;
  void Reticule(XPoint3& point) override;
  int16_t Do() override;

 protected:
  CotationL* CalculNewCotation(uint32_t fn, const PntC& placement, int16_t* replay = nullptr);
  // After a dimension that could not be built: a line that met fewer than two crossings is told
  // by the tool's own message (0, the framework adds nothing); any other failure answers -1.
  int16_t Refus(int16_t replay);
};

// Three automatic dimensions on the same two points, each placed by its own click and undone
// together: the detailed one, the outer crossings and the overall span.
class FoncCrCotAuto3 : public FoncCrCotAuto {
 public:
  explicit FoncCrCotAuto3(uint32_t commande);
  void Reticule(XPoint3& point) override;
  int16_t Do() override;

  int16_t GetNiveau() const { return fNiveau; }

 private:
  uint32_t FonctionNiveau() const;

  int16_t fNiveau = 1;
  int16_t fVariante = 0;
};

// A chain of points, a second click on the last one, then the placing point; for the overall
// form, one more placing point for the span from the first to the last point.
class FoncCrCotChaine : public FoncCota {
 public:
  explicit FoncCrCotChaine(uint32_t commande);
  bool ForceContrainte() override { return fNbClicks == 3; }
  // No 15-degree constraint while the placing point lies beside the chain.
  bool AvecContrainte(XPoint2& point) override;
  void Reticule(XPoint3& point) override;
  int16_t Do() override;

  uint32_t GetNbPoints() const { return static_cast<uint32_t>(fPoints.size()); }

 private:
  CotationL* CalculNewCotation(const PntC& placement);
  // Whether a placing point at p lies beside the chain, which is then measured along its own
  // direction (first to last point in the working plane, length 1000, into direction).
  bool DirectionDeLaChaine(const XPoint3& p, XVecteur3* direction) const;
  void Fin();

  std::vector<PntC> fPoints;
  int16_t fTotale = 0;  // 1: the overall span follows; 2: placing it
};

// The radius or diameter of a picked circle, then the placing point.
class FoncCrCotRadial : public FoncCota {
 public:
  explicit FoncCrCotRadial(uint32_t commande);
  void Reticule(XPoint3& point) override;
  int16_t Do() override;
  int16_t Do1() override;

 private:
  CotationL* CalculNewCotation(const PntC& placement);
};

// Vertex, a point on each leg, the arc's radius and the text position.
class FoncCrCotAngle : public FoncCota {
 public:
  explicit FoncCrCotAngle(uint32_t commande);
  void Reticule(XPoint3& point) override;
  int16_t Do() override;

 private:
  Cotation* CalculNewCotation(const PntC& p4, const PntC& p5);
};
