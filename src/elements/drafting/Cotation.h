// Cotation: the base of the two dimension elements, the linear one (CotationL) and the angular one
// (CotationA). A dimension lies in the plane through its origin with its normal, takes every
// drawing parameter from a dimension style of its database (and the text style that style names),
// writes its values through text templates ("^0" the value) and draws itself only through its
// explosion into geometry sinks.
#pragma once

#include <cstdint>

#include "database/ElemTypes.h"
#include "database/Element3D.h"

class PrmPers;
class StyleCotation;
class StyleTexte;
class Unite;

// The dimension part in the original layout: three XPoint3 and a short, padded to four bytes.
constexpr uint32_t kTailleOrigineCotation = kTailleOrigineElement3D + 76;

// Flags of a dimension (besides the root's).
constexpr uint32_t kCotationRetournee = 0x80000000u;  // texts on the other side, turned

// Bytes of the text of one value, terminator included.
constexpr int32_t kTailleTexteCotation = 32;

class Cotation : public ElementPlat {
 public:
  Cotation();
  Cotation(const Cotation&) = default;
  Cotation& operator=(const Cotation&) = default;
  ~Cotation() override = default;

  // ---- Fields ----
  // The three vectors; the style index too unless style is -1.
  void SetCotation(XPoint3 origine, XPoint3 extremite, XVecteur3 normale, int16_t style);
  void SetOrigine(const XPoint3* p) { fOrigine = *p; }
  void SetExtremite(const XPoint3* p) { fExtremite = *p; }
  void SetNormale(const XVecteur3& n) { fNormale = n; }
  // Through the database's placement.
  XPoint3 GetOrigine() const;
  void GetOrigine(XPoint3* out) const override { *out = GetOrigine(); }
  XPoint3 GetExtremite() const;
  XPoint3* GetExtremite(XPoint3* out) const;
  // The stored values, without placement.
  const XPoint3& OrigineStockee() const { return fOrigine; }
  const XPoint3& ExtremiteStockee() const { return fExtremite; }
  const XVecteur3& NormaleStockee() const { return fNormale; }
  int16_t SetStyleIndex(uint32_t index) {
    fStyleIndex = static_cast<int16_t>(index);
    return 0;
  }
  int16_t GetStyleIndex() const { return fStyleIndex; }

  // ---- Styles ----
  // The dimension style of StyleIndex copied into out; out untouched when the index names none.
  // True when found.
  bool GetStyleCotation(StyleCotation* out) const;
  // The text style that the dimension style names; out untouched when either names nothing.
  bool GetStyleTexteCotation(StyleTexte& out) const;

  // ---- Texts ----
  // The length as text in the unit the style asks for (its unit index when it differs from the
  // database's and the application's list has it), else in the database's unit.
  void FormaterLongueur(const StyleCotation* style, double valeur, char* out, int32_t taille) const;
  // Linear template: every "^0" becomes the value in the chosen unit. The output holds at most
  // kTailleTexteCotation - 1 characters: a value whose text would pass them is dropped whole, and
  // other characters past them are lost.
  void TraiterTexte(StyleCotation* style, const char* modele, double valeur, char* sortie) const;
  // Length of the expanded template as drawn in the text style; the height when it measures 0.
  double LongueurTexte(StyleCotation* style, const char* modele, double valeur) const;

  // ---- Frame ----
  // x along the dimension (extremity minus origin), z the normal, y = z ^ x; all unit.
  void GetPlan(XVecteur3& x, XVecteur3& y, XVecteur3& z) const;
  void GetPlan(XPlan& plane, uint32_t i) const override;
  bool IsPlan() const override { return true; }
  // Unit normal through the placement; (0, 0, 1) for an empty stored normal.
  XVecteur3 GetNormal(uint32_t i) const override;

  // ---- Perspective (CotationPers.cpp): one dimension face covering the extent, none when the
  // dimension's plane holds the line of sight ----
  int32_t GetTailleSeg(PrmPers& prm) override;
  int32_t GetTailleObj(PrmPers& prm) override;
  void CreeSeg(PrmPers& prm) override;
  void CreeObj(PrmPers& prm) override;
  // The four corners of the rectangle of the dimension's plane that encloses its box; false
  // without a box.
  bool GetContour(XPoint3* coins) const;
  // The masks' answer for that rectangle.
  int32_t ExactVisibleGlobal(EqListe& masks) override;
  // Drawn whole in every section.
  void CreeObjCoupe(PrmPers& prm) override { CreeObjCoupeEntier(prm); }

  // ---- The dimension slots ----
  virtual XVecteur3* GetTangenteDep(XVecteur3* v) const { return v; }
  virtual void GetPlanTexte(XVecteur3&, XVecteur3&, XVecteur3&) const {}
  virtual void ResetTextePosition(uint32_t) {}

  // ---- Element interface ----
  void GetVElemParam(ElemParam* param) override;
  void Trace(TDessin* device) override;
  bool CalculEncombrement() override;
  void MajListeAnnexe(BaseDD* source) override;

  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) override;
  void DoNeedDiskSpace(int32_t& size) override;

 protected:
  XPoint3 Place(const XPoint3& p) const;
  double Longueur(double l) const;
  // The pen of the element in the sink: texture, thickness, colour by the sink's selector, pattern.
  void Plume(ProcAction& sink) const;

 private:
  XPoint3 fOrigine;
  XPoint3 fExtremite;
  XVecteur3 fNormale;
  int16_t fStyleIndex;
};

// Width of a one-line text (Mac Roman) in a text style, for the style's height, as the text
// layout measures a line; 0 without a font service or for an unknown font.
double LargeurTexteStyle(const StyleTexte& style, const char* texte);
