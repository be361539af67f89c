// The circle tools: circles and arcs by three points, by a centre and the parameter radius, by two
// points, tangent to one picked element and tangent to two. Each tool orders its clicks and picks
// into the circle's history; the circle's replay computes it, the tool previews and adds it.
#pragma once

#include <cstdint>

#include "app/Fonction.h"

class Cercle;
class CercleParam;

constexpr int16_t kCmdCercleCentre = 1300;     // centre, parameter radius
constexpr int16_t kCmdCercleDiametre = 1301;   // two ends of a diameter
constexpr int16_t kCmdCercle3Pt = 1302;        // through three points
constexpr int16_t kCmdCercleCentrePt = 1303;   // centre, then a point
constexpr int16_t kCmdCercleTang1 = 1304;      // tangent to a picked element, through a point
constexpr int16_t kCmdCercleTang2 = 1305;      // tangent to two picked elements
constexpr int16_t kCmdCerclesConcentr = 1306;  // centre, then one point per circle
constexpr int16_t kCmdArc3Pt = 1307;           // two ends, then a point on the arc
constexpr int16_t kCmdArcCentre = 1308;        // centre, parameter radius and angles
constexpr int16_t kCmdArcTang1 = 1309;
constexpr int16_t kCmdArcTang2 = 1310;
constexpr int16_t kCmdArcCentrePt = 1311;     // centre and radius point, parameter angles
constexpr int16_t kCmdArcCentreRayon = 1312;  // centre, two directions, parameter radius
constexpr int16_t kCmdArcCentreDir = 1313;    // centre, start point, end direction

class FoncCrCercle : public FonctionT {
 public:
  explicit FoncCrCercle(uint32_t commande);

  void Reticule(XPoint3& point) override;
  int16_t Do() override;

 protected:
  CercleParam* Param() const;
  double RayonCalage() const;
  // The working plane's normal as a vector reference.
  PntC Normale() const;
  // A circle in the database's room for new elements, its history (the command, refs and
  // params) written and replayed; null (the database released) when it cannot be made. The
  // database stays locked: the caller adds or draws it, then releases it.
  Cercle* Construire(const PntC* refs, int32_t nbRefs, const double* params, int32_t nbParams);
  // The circle with dernier in the tool's last position.
  virtual Cercle* CalculNewCercle(const PntC& dernier);
  // Adds the circle as a new user step and draws it; 0, else -1.
  int16_t Ajouter(Cercle* c);
  // Draws the circle of the preview, never added.
  void Apercu(const PntC& dernier);
};

class FoncCrCercle1Pt : public FoncCrCercle {
 public:
  explicit FoncCrCercle1Pt(uint32_t commande);
  void Reticule(XPoint3& point) override;
  int16_t Do() override;

 protected:
  Cercle* CalculNewCercle(const PntC& dernier) override;
};

class FoncCrCercle2Pt : public FoncCrCercle {
 public:
  explicit FoncCrCercle2Pt(uint32_t commande);
  void Reticule(XPoint3& point) override;
  int16_t Do() override;

 protected:
  Cercle* CalculNewCercle(const PntC& dernier) override;

 private:
  // The second point of the previous circle; none before the first.
  XPoint3 fDernierSecond{0, 0, 0};
  bool fAvecDernier = false;
};

class FoncCrCercleTang1 : public FoncCrCercle {
 public:
  explicit FoncCrCercleTang1(uint32_t commande);
  void Reticule(XPoint3& point) override;
  int16_t Do() override;

 protected:
  Cercle* CalculNewCercle(const PntC& dernier) override;

 private:
  PntC fReference;
};

class FoncCrCercleTang2 : public FoncCrCercle {
 public:
  explicit FoncCrCercleTang2(uint32_t commande);
  void Reticule(XPoint3& point) override;
  int16_t Do() override;

 protected:
  Cercle* CalculNewCercle(const PntC& dernier) override;

 private:
  PntC fReference1;
  PntC fReference2;
};
