// CotationA: the angular dimension. An arc about a centre from the first side (at the origin) to
// the second (at the extremity), counter-clockwise about the normal, with an extension line on
// each side, a symbol at each end and one text that can show the angle in degrees ("^0") and the
// arc length ("^1"). Built from five clicks (history 1508); the older record (code 0x20C) is
// still read.
#pragma once

#include <cstdint>

#include "elements/drafting/Cotation.h"
#include "foundation/TAngle.h"
#include "geometry/XPoint2.h"

class Historique;
class PCercle;
class Projection;
class StyleCotation;

// The older record form (read as kTypeCotationA).
constexpr uint32_t kTypeCotationA260199 = 0x20C;

// The class in the original layout: the dimension part, then centre (24), first extension (8),
// angle (16), second extension (8), text position (16), text rotation (8) and template (32).
constexpr uint32_t kTailleOrigineCotationA = kTailleOrigineCotation + 112;

constexpr uint32_t kFnCotA = 1508;

// Characters of an angular text at most.
constexpr int32_t kMaxTexteCotationA = 30;

class CotationA : public Cotation {
 public:
  CotationA();
  CotationA(const CotationA&) = default;
  CotationA& operator=(const CotationA&) = default;
  ~CotationA() override = default;

  int16_t ICotationA(BaseDD* base, ElemParam* param) { return IElement3D(base, param); }
  // This dimension in base as the projection of source: its points through the projection onto
  // its plane, everything else copied.
  int16_t ICotationA(BaseDD* base, CotationA* source, Projection* proj);
  void Init(double lrap1, TAngle angle, double lrap2, XPoint3 centre, XVecteur2 pos, double rot);
  // The template, at most 31 characters, zero-padded.
  void SetTexte(const char* modele);
  void SeTextePos(const XVecteur2& pos) { fPosTexte = pos; }

  XPoint3* GetCentre(XPoint3* out) const;
  double GetLRap1() const { return fLRap1; }
  double GetLRap2() const { return fLRap2; }
  const TAngle& GetAngle() const { return fAngle; }
  const XVecteur2& GetPosTexte() const { return fPosTexte; }
  double GetRotTexte() const { return fRotTexte; }
  const char* GetModele() const { return fModele; }
  const XPoint3& CentreStocke() const { return fCentre; }

  // Angular template: "^0" the degrees with two decimals, "^1" the length in the style's unit;
  // 30 characters at most (a value that would pass them is dropped whole).
  void TraiterTexte(StyleCotation* style, const char* modele, double longueur, double degres,
                    char* sortie) const;
  // Extension line of side 0 (origin) or 1 (extremity): from the extension value beyond the arc,
  // on the side away from the measured point, to the measured point. False when there is none.
  bool GetLigneRappel(StyleCotation* style, XPoint3* a, XPoint3* b, uint32_t side,
                      uint8_t force) const;
  // False when the centre is aligned with both ends.
  bool IsCoherent() const;

  void GetPlanTexte(XVecteur3& x, XVecteur3& y, XVecteur3& z) const override;
  XVecteur3* GetTangenteDep(XVecteur3* v) const override;
  // The arc of the dimension: about the centre, with the normal, from the origin through the
  // middle of the angle to the extremity.
  void GetSupportArc(PCercle& c) const;
  // The pick sight's answers for its own geometry: its arc.
  bool IsInSight(Viseur& sight) override;
  bool GetPointProche(Viseur& sight, XPoint3* out) override;
  double DistanceOeil(Viseur& sight) override;
  double DistanceLat(Viseur& sight) override;

  // ---- Element interface ----
  uint32_t GetType() const override { return kTypeCotationA; }
  // Its property dialog (DessinDial.h).
  int16_t Edit(TKivDoc* doc) override;
  void GetName(char* buffer) override;
  int16_t DoExplosion(ProcAction& sink) const override;
  int16_t ModifierElem(TMatrice4* m, uint8_t mode) override;
  double DistPtElem(XPoint3* p) override;
  Historique* GetHistoriquePos() override;
  int16_t ExecuteHisto(Historique* h) override;
  int16_t GetPt(XPoint3* out, uint32_t i) const override;
  int32_t CoinProche(XPoint3* p) override;
  void PointProche(XPoint3* p) override;

  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) override;
  void DoNeedDiskSpace(int32_t& size) override;
  // The older record: the angle in radians alone and no text rotation.
  int16_t Read260199(TKivFile* file);

  int16_t FCrCotationA(Historique* h);

 private:
  XPoint3 fCentre;
  double fLRap1;
  TAngle fAngle;
  double fLRap2;
  XVecteur2 fPosTexte;
  double fRotTexte;
  char fModele[kTailleTexteCotation];
};

int16_t EnregistrerCotationA();
