// CotationL: the linear dimension. One element measures a run of parts (SousCotL) along one
// straight dimension line from its origin towards its extremity; station 0 is the origin and
// station i lies at the sum of the first i part lengths. The parts are stored inline after the
// fixed part, and the history after them. Simple, automatic, chained, radius and diameter
// dimensions are all linear dimensions, rebuilt from their histories.
#pragma once

#include <cstdint>

#include "elements/drafting/Cotation.h"
#include "geometry/XPoint2.h"

class Historique;
class Projection;
class StyleCotation;

// The fixed part in the original layout (the parts follow it, 64 bytes each, as here).
constexpr uint32_t kTailleOrigineCotationL = kTailleOrigineCotation + 12;

// Function numbers of the linear dimension constructions.
enum : uint32_t {
  kFnCotL2Pt = 1500,
  kFnCotLAuto = 1501,
  kFnCotLChaine = 1502,
  kFnCotLChaineCumul = 1503,
  kFnCotLRayonInt = 1504,
  kFnCotLRayonExt = 1505,
  kFnCotLDiametreInt = 1506,
  kFnCotLDiametreExt = 1507,
  kFnCotLAutoSO = 1511,
  kFnCotLAutoSO2 = 1512,
  kFnCotLHorsTout = 1513,
  kFnCotLAutoVisible = 1516,
  kFnCotLAutoVisibleSO = 1517,
};

// Parts an automatic dimension makes at most.
constexpr uint32_t kNbMaxSousCotL = 200;

// One part: its length along the dimension line (the value its text shows), the extension-line
// length at its end, its text offset from the default place (along and across the line) and its
// text template.
struct SousCotL {
  double fValeur;
  double fLRap;
  XVecteur2 fPosTexte;
  char fModele[kTailleTexteCotation];

  // Copies the template, at most 31 characters, zero-padded.
  void SetTexte(const char* modele);
  int16_t Read(TKivFile* file);
  int16_t Write(TKivFile* file);
};
static_assert(sizeof(SousCotL) == 64);

class CotationL : public Cotation {
 public:
  CotationL();
  CotationL(const CotationL&) = default;
  CotationL& operator=(const CotationL&) = default;
  ~CotationL() override = default;

  // Element initialisation with n parts, every template emptied; the size covers the parts.
  int16_t ICotationL(BaseDD* base, ElemParam* param, uint32_t n);
  // This dimension in base as the projection of source: its points through the projection onto
  // its plane, its parts and first extension length copied. Room for the source's parts is the
  // caller's.
  int16_t ICotationL(BaseDD* base, CotationL* source, Projection* proj);

  // ---- Parts ----
  uint32_t GetNbSousCotL() const { return fNbSousCotL; }
  // Part i, counted from 1 (none outside 1 .. NbSousCotL).
  SousCotL* GetSousCotL(uint32_t i) const;
  double GetLRap1F() const { return fLRap1F; }
  void SetLRap1F(double r) { fLRap1F = r; }
  void Init2(double r) { fLRap1F = r; }
  void Init1(double lrap1f, double valeur, double lrap, const XVecteur2* pos);
  void Init3(uint32_t i, double valeur, double lrap, const XVecteur2* pos, const char* modele);
  // Into part i, or every part for i = 0; nothing without a template.
  void SetTexte(uint32_t i, const char* modele);
  void ResetTextePosition(uint32_t i) override;
  // Removes station k (0 .. NbSousCotL): false when refused (one part, or k too large).
  bool SuppressionSousCot(uint32_t k);
  // The part nearest p: by its text handle (mode 1) or the middle of the part (mode 2); 1 when
  // none is nearer than 1e20.
  uint32_t ChercherSousCotLIndex(const XPoint3& p, int16_t mode) const;
  // The text handle of part i: the start of the part moved by its text offset in the text frame.
  XPoint3 GetTextePos(uint32_t i) const;

  bool IsCoherent() const;

  // ---- Drawing ----
  // Extension line of station k from a to b; false when there is none. With force the overshoot
  // and gap are 0 and the style's choice is ignored.
  bool GetLigneRappel(StyleCotation* style, XPoint3* a, XPoint3* b, uint32_t k,
                      uint8_t force) const;
  void GetPlanTexte(XVecteur3& x, XVecteur3& y, XVecteur3& z) const override;
  XVecteur3* GetTangenteDep(XVecteur3* v) const override;

  // ---- Element interface ----
  uint32_t GetType() const override { return kTypeCotationL; }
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
  // The pick sight's answers for its own geometry: the segment from its first point to its last.
  bool IsInSight(Viseur& sight) override;
  bool GetPointProche(Viseur& sight, XPoint3* out) override;
  double DistanceOeil(Viseur& sight) override;
  double DistanceLat(Viseur& sight) override;

  // ---- Record ----
  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) override;
  void DoNeedDiskSpace(int32_t& size) override;
  // The reader within a record's bounds: at least one part, and the parts within the record's
  // bytes and the room reserved for the element.
  int16_t LireBorne(TKivFile* file, const BornesLecture& bornes);

  // ---- Constructions from history ----
  int16_t FCrCotationL(Historique* h);
  int16_t FCrCotationLAuto(Historique* h);
  // FCrCotationLAuto's answer when its line meets fewer than two crossings (a plain block gives
  // only the jambs of its openings, never its own faces), told apart from the other failures so
  // that the tool can say why.
  static constexpr int16_t kMoinsDeDeuxCroisements = 0x7F02;
  int16_t FCrCotationLChaine(Historique* h);
  int16_t FCrCotationLRadial(Historique* h);
  int16_t FCrCotationLRadialInt(Historique* h);

  // Inserts x into the ascending values t[0 .. n - 1] unless one lies within 1 of it; the caller
  // keeps the room.
  static void InserTab(double x, double* t, int32_t& n);

 private:
  SousCotL* Parts() const {
    return reinterpret_cast<SousCotL*>(reinterpret_cast<char*>(const_cast<CotationL*>(this)) +
                                       sizeof(CotationL));
  }
  // The circle of reference point 2 (type 10 only): centre and radius; false otherwise.
  bool CercleReference(Historique* h, XPoint3* centre, double* rayon);

  uint32_t fNbSousCotL;
  double fLRap1F;
};

int16_t EnregistrerCotationL();
