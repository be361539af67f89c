// Attribut, the drawing attribute that every output object of the engine carries (pens, fill,
// colours, layer, drawings, and the element and database it comes from), and ModifAttribut, an
// override applied to attributes in bulk: each field either fixed (replaces the object's value) or
// variable (keeps it). Grey shading, section faces and domains and the run's fixed colours are
// such overrides.
#pragma once

#include <cstdint>
#include <type_traits>

#include "foundation/DFlag.h"
#include "hiddenline/PTexte.h"

class BaseDD;
class DessinPers;
class ElemBase;

// Texture, thickness and brush are single fields shared by lines and fills: the "Seg" and "Fac"
// setters of these three write the same field.
class Attribut {
 public:
  Attribut() = default;
  Attribut(const Attribut&) = default;
  Attribut& operator=(const Attribut&) = default;

  // Texture, thickness, brush and both colours 0, layer 1, no source; the drawing flags stay.
  Attribut& Init();
  // Every field but the drawing flags.
  Attribut& Init(const Attribut& a);
  // Init with the line colour of table entry 0 and the fill colour of entry 4 (generated roofs).
  Attribut& InitRoof();

  void SetTexture(int32_t t) { fTexture = t; }
  void SetTextureSeg(int32_t t) { fTexture = t; }
  void SetTextureFac(int32_t t) { fTexture = t; }
  void SetEpais(int32_t e) { fEpais = e; }
  void SetEpaisSeg(int32_t e) { fEpais = e; }
  void SetEpaisFac(int32_t e) { fEpais = e; }
  void SetBrosse(uint32_t b) { fBrosse = b; }
  void SetBrosseSeg(uint32_t b) { fBrosse = b; }
  void SetBrosseFac(uint32_t b) { fBrosse = b; }
  void SetCouleurSeg(uint32_t c) { fCouleurSeg = c; }
  void SetCouleurFac(uint32_t c) { fCouleurFac = c; }
  void SetCouleur(uint32_t c) { fCouleurSeg = fCouleurFac = c; }
  void SetLayer(uint32_t l) { fLayer = l; }
  void SetLayerD(const DFlag& d) { fLayerD = d; }
  void SetId(uint32_t id) { fId = id; }
  void SetSousId(int32_t id) { fSousId = id; }
  void SetBase(BaseDD* b) { fBase = b; }

  int32_t GetTexture() const { return fTexture; }
  int32_t GetTextureSeg() const { return fTexture; }
  int32_t GetTextureFac() const { return fTexture; }
  int32_t GetEpais() const { return fEpais; }
  int32_t GetEpaisSeg() const { return fEpais; }
  int32_t GetEpaisFac() const { return fEpais; }
  uint32_t GetBrosse() const { return fBrosse; }
  uint32_t GetBrosseSeg() const { return fBrosse; }
  uint32_t GetBrosseFac() const { return fBrosse; }
  uint32_t GetCouleurSeg() const { return fCouleurSeg; }
  uint32_t GetCouleurFac() const { return fCouleurFac; }
  uint32_t GetLayer() const { return fLayer; }
  const DFlag& GetLayerD() const { return fLayerD; }
  uint32_t GetId() const { return fId; }
  int32_t GetSousId() const { return fSousId; }
  BaseDD* GetBase() const { return fBase; }

  // Nothing to draw: texture -1 or a negative thickness.
  bool EstVide() const { return fTexture == -1 || fEpais < 0; }
  // Also empty when the line (fill) colour is table entry 15 and no element is named.
  bool EstVideSeg() const;
  bool EstVideFac() const;

  // The element the attribute names in its database (its list left locked for the caller to
  // release); none, reported (143), for an attribute without a database.
  ElemBase* GetElemOrigine() const;

  void SelectPen(DessinPers* d) const;
  void SelectBrush(DessinPers* d) const;

 private:
  int32_t fTexture = 0;
  int32_t fEpais = 0;
  uint32_t fBrosse = 0;
  uint32_t fCouleurSeg = 0;
  uint32_t fCouleurFac = 0;
  uint32_t fLayer = 1;
  DFlag fLayerD;
  uint32_t fId = 0;
  int32_t fSousId = 0;
  BaseDD* fBase = nullptr;
};

class ModifAttribut {
 public:
  // The class-wide grey-shading values (texture 1, thickness 5, brush 0, layer 0, colour of table
  // entry 4 once GrisailleStandard has run).
  static int32_t fGrisailleTexture;
  static int32_t fGrisailleEpais;
  static uint32_t fGrisailleBrosse;
  static uint32_t fGrisailleLayer;
  static uint32_t fGrisailleCouleur;
  static void GrisailleStandard();

  ModifAttribut() = default;
  ModifAttribut(const ModifAttribut&) = default;
  ModifAttribut& operator=(const ModifAttribut&) = default;

  // The attribute defaults, every field fixed.
  ModifAttribut& Init();
  // The attribute's values, every field fixed.
  ModifAttribut& Init(const Attribut& a);
  // Values, hatch and the seven flags.
  ModifAttribut& Init(const ModifAttribut& m);
  // Texture, thickness, brush, colours and layer take the grey-shading values and are fixed, but
  // the layer is made variable; the hatch flag stays.
  ModifAttribut& InitGrisaille();

  // The defaults, flags untouched.
  ModifAttribut& SetAttribut();
  // Texture, thickness, brush, colours, layer, drawings, id, sub-id and base; the hatch cleared.
  ModifAttribut& SetAttribut(const Attribut& a);
  // Colours, texture, thickness, layer, brush and hatch; not the flags.
  ModifAttribut& SetAttribut(const ModifAttribut& m);

  // ---- flags ----
  void SetFlags() { SetFlagsFixe(); }
  void SetFlagsFixe() { SetTousFlags(1); }
  void SetFlagsVariable() { SetTousFlags(0); }
  // The colour byte goes to both colour flags.
  void SetFlags(uint8_t texture, uint8_t epais, uint8_t couleur, uint8_t layer, uint8_t brosse,
                uint8_t hachure);
  void SetFlags(const ModifAttribut& m);

  void TextureFixe(uint8_t f = 1) { fTextureFixe = f; }
  void TextureVariable() { fTextureFixe = 0; }
  bool IsTextureFixe() const { return fTextureFixe != 0; }
  void EpaisFixe(uint8_t f = 1) { fEpaisFixe = f; }
  void EpaisVariable() { fEpaisFixe = 0; }
  bool IsEpaisFixe() const { return fEpaisFixe != 0; }
  void CouleurSegFixe(uint8_t f = 1) { fCouleurSegFixe = f; }
  void CouleurSegVariable() { fCouleurSegFixe = 0; }
  bool IsCouleurSegFixe() const { return fCouleurSegFixe != 0; }
  void CouleurFacFixe(uint8_t f = 1) { fCouleurFacFixe = f; }
  void CouleurFacVariable() { fCouleurFacFixe = 0; }
  bool IsCouleurFacFixe() const { return fCouleurFacFixe != 0; }
  void CouleurFixe(uint8_t f = 1) { fCouleurSegFixe = fCouleurFacFixe = f; }
  void CouleurVariable() { CouleurFixe(0); }
  bool IsCouleurFixe() const { return IsCouleurSegFixe() && IsCouleurFacFixe(); }
  void LayerFixe(uint8_t f = 1) { fLayerFixe = f; }
  void LayerVariable() { fLayerFixe = 0; }
  bool IsLayerFixe() const { return fLayerFixe != 0; }
  void BrosseFixe(uint8_t f = 1) { fBrosseFixe = f; }
  void BrosseVariable() { fBrosseFixe = 0; }
  bool IsBrosseFixe() const { return fBrosseFixe != 0; }
  void HachureFixe(uint8_t f = 1) { fHachureFixe = f; }
  void HachureVariable() { fHachureFixe = 0; }
  bool IsHachureFixe() const { return fHachureFixe != 0; }

  // ---- values that also fix their field ----
  void SetTextureFixe(int32_t t) {
    fAttribut.SetTexture(t);
    TextureFixe();
  }
  void SetEpaisFixe(int32_t e) {
    fAttribut.SetEpais(e);
    EpaisFixe();
  }
  void SetBrosseFixe(uint32_t b) {
    fAttribut.SetBrosse(b);
    BrosseFixe();
  }
  void SetLayerFixe(uint32_t l) {
    fAttribut.SetLayer(l);
    LayerFixe();
  }
  void SetHachureFixe(uint32_t index, BaseDD* base) {
    fHachure.Init(index, base);
    HachureFixe();
  }
  // Each of the three colour forms fixes both colour flags.
  void SetCouleurFixe(uint32_t c) {
    fAttribut.SetCouleur(c);
    CouleurFixe();
  }
  void SetCouleurSegFixe(uint32_t c) {
    fAttribut.SetCouleurSeg(c);
    CouleurFixe();
  }
  void SetCouleurFacFixe(uint32_t c) {
    fAttribut.SetCouleurFac(c);
    CouleurFixe();
  }
  void SetHachure(uint32_t index, BaseDD* base) { fHachure.Init(index, base); }

  // ---- reading: the stored value, or v when the field is variable ----
  int32_t GetTexture() const { return fAttribut.GetTexture(); }
  int32_t GetEpais() const { return fAttribut.GetEpais(); }
  uint32_t GetCouleurSeg() const { return fAttribut.GetCouleurSeg(); }
  uint32_t GetCouleurFac() const { return fAttribut.GetCouleurFac(); }
  uint32_t GetLayer() const { return fAttribut.GetLayer(); }
  uint32_t GetBrosse() const { return fAttribut.GetBrosse(); }
  uint32_t GetHachure() const { return fHachure.GetIndex(); }
  BaseDD* GetBaseHachure() const { return fHachure.GetBase(); }
  int32_t GetTexture(int32_t v) const { return IsTextureFixe() ? GetTexture() : v; }
  int32_t GetEpais(int32_t v) const { return IsEpaisFixe() ? GetEpais() : v; }
  uint32_t GetCouleurSeg(uint32_t v) const { return IsCouleurSegFixe() ? GetCouleurSeg() : v; }
  uint32_t GetCouleurFac(uint32_t v) const { return IsCouleurFacFixe() ? GetCouleurFac() : v; }
  uint32_t GetLayer(uint32_t v) const { return IsLayerFixe() ? GetLayer() : v; }
  uint32_t GetBrosse(uint32_t v) const { return IsBrosseFixe() ? GetBrosse() : v; }
  uint32_t GetHachure(uint32_t v) const { return IsHachureFixe() ? GetHachure() : v; }

  // Replaces each fixed field among texture, thickness, brush, layer and the two colours; the
  // drawings, id, sub-id and base of the attribute are never touched.
  void Modifier(Attribut& a) const;
  // Changes nothing: no fixed texture, thickness, brush, layer or hatch, and not both colours
  // fixed.
  bool EstVide() const;
  // Hides everything: texture or thickness fixed to -1.
  bool CacheTout() const;

 private:
  void SetTousFlags(uint8_t f);

  Attribut fAttribut;
  PHachure fHachure;
  uint8_t fTextureFixe = 1;
  uint8_t fEpaisFixe = 1;
  uint8_t fCouleurSegFixe = 1;
  uint8_t fCouleurFacFixe = 1;
  uint8_t fBrosseFixe = 1;
  uint8_t fLayerFixe = 1;
  uint8_t fHachureFixe = 1;
};

static_assert(std::is_trivially_copyable_v<Attribut> &&
              std::is_trivially_copyable_v<ModifAttribut>);
