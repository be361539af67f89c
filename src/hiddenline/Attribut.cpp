// The attribute of the engine's output objects and the bulk overrides applied to it.
#include "hiddenline/Attribut.h"

#include "foundation/BilanPers.h"
#include "foundation/Palette.h"
#include "hiddenline/DessinPers.h"
#include "hiddenline/ServicesPers.h"

// Holds the values of a drawing attribute and applies bulk overrides to them. A ModifAttribut
// pairs a stored Attribut and hatch with one flag per field, and Modifier copies only the flagged
// values into a target. Values and flags are set separately, so changing one leaves the other as
// it was, except in the Init forms, which set both. The grey-shading values are shared by the
// whole class, and InitGrisaille copies them as they stand at that moment.
Attribut& Attribut::Init() {
  fTexture = 0;
  fEpais = 0;
  fBrosse = 0;
  fCouleurSeg = 0;
  fCouleurFac = 0;
  fLayer = 1;
  fId = 0;
  fSousId = 0;
  fBase = nullptr;
  return *this;
}

Attribut& Attribut::Init(const Attribut& a) {
  // The whole-object assignment also overwrites the drawing flags, so they are saved before it and
  // put back after.
  const DFlag d = fLayerD;
  *this = a;
  fLayerD = d;
  return *this;
}

Attribut& Attribut::InitRoof() {
  // Init must come first, as it sets both colours to 0.
  Init();
  fCouleurSeg = ColorFromClut(0);
  fCouleurFac = ColorFromClut(4);
  return *this;
}

bool Attribut::EstVideSeg() const {
  return EstVide() || (fCouleurSeg == ColorFromClut(15) && fId == 0);
}

bool Attribut::EstVideFac() const {
  return EstVide() || (fCouleurFac == ColorFromClut(15) && fId == 0);
}

// None is also returned, without a report, when there is no services object.
ElemBase* Attribut::GetElemOrigine() const {
  if (fBase == nullptr) {
    gBilanPers.SetBug(143, __LINE__, "Source/S2/Pers/S/PersApel", "Attribut");
    return nullptr;
  }
  ServicesPers* s = GetServicesPers();
  return s == nullptr ? nullptr : s->GetElemOrigine(fBase, fId);
}

void Attribut::SelectPen(DessinPers* d) const { d->SelectPen(fTexture, fEpais, fCouleurSeg); }

void Attribut::SelectBrush(DessinPers* d) const { d->SelectBrush(fBrosse, fCouleurFac); }

// ---- ModifAttribut ----

int32_t ModifAttribut::fGrisailleTexture = 1;
int32_t ModifAttribut::fGrisailleEpais = 5;
uint32_t ModifAttribut::fGrisailleBrosse = 0;
uint32_t ModifAttribut::fGrisailleLayer = 0;
// Stays 0 until GrisailleStandard reads the palette, so that must run before InitGrisaille for the
// grey colour to apply.
uint32_t ModifAttribut::fGrisailleCouleur = 0;

void ModifAttribut::GrisailleStandard() {
  fGrisailleTexture = 1;
  fGrisailleEpais = 5;
  fGrisailleBrosse = 0;
  fGrisailleLayer = 0;
  fGrisailleCouleur = ColorFromClut(4);
}

// A newly added flag must be set here too, or Init would leave it at its old value.
void ModifAttribut::SetTousFlags(uint8_t f) {
  fTextureFixe = fEpaisFixe = fCouleurSegFixe = fCouleurFacFixe = f;
  fBrosseFixe = fLayerFixe = fHachureFixe = f;
}

ModifAttribut& ModifAttribut::Init() {
  SetAttribut();
  SetFlagsFixe();
  return *this;
}

ModifAttribut& ModifAttribut::Init(const Attribut& a) {
  SetAttribut(a);
  SetFlagsFixe();
  return *this;
}

ModifAttribut& ModifAttribut::Init(const ModifAttribut& m) {
  *this = m;
  return *this;
}

ModifAttribut& ModifAttribut::InitGrisaille() {
  fAttribut.SetTexture(fGrisailleTexture);
  fAttribut.SetEpais(fGrisailleEpais);
  fAttribut.SetCouleur(fGrisailleCouleur);
  fAttribut.SetBrosse(fGrisailleBrosse);
  fAttribut.SetLayer(fGrisailleLayer);
  TextureFixe();
  EpaisFixe();
  CouleurFixe();
  BrosseFixe();
  LayerVariable();
  return *this;
}

ModifAttribut& ModifAttribut::SetAttribut() {
  fAttribut.Init();
  fHachure.Init();
  return *this;
}

ModifAttribut& ModifAttribut::SetAttribut(const Attribut& a) {
  fAttribut = a;
  fHachure.Init();
  return *this;
}

// Copied field by field so that this object's own drawing flags, id, sub-id and base stay, unlike
// the form taking an Attribut.
ModifAttribut& ModifAttribut::SetAttribut(const ModifAttribut& m) {
  fAttribut.SetCouleurSeg(m.GetCouleurSeg());
  fAttribut.SetCouleurFac(m.GetCouleurFac());
  fAttribut.SetTexture(m.GetTexture());
  fAttribut.SetEpais(m.GetEpais());
  fAttribut.SetLayer(m.GetLayer());
  fAttribut.SetBrosse(m.GetBrosse());
  fHachure = m.fHachure;
  return *this;
}

// Layer comes before brush here; all six are bytes, so exchanged arguments would compile silently.
void ModifAttribut::SetFlags(uint8_t texture, uint8_t epais, uint8_t couleur, uint8_t layer,
                             uint8_t brosse, uint8_t hachure) {
  fTextureFixe = texture;
  fEpaisFixe = epais;
  fCouleurSegFixe = fCouleurFacFixe = couleur;
  fLayerFixe = layer;
  fBrosseFixe = brosse;
  fHachureFixe = hachure;
}

void ModifAttribut::SetFlags(const ModifAttribut& m) {
  fTextureFixe = m.fTextureFixe;
  fEpaisFixe = m.fEpaisFixe;
  fCouleurSegFixe = m.fCouleurSegFixe;
  fCouleurFacFixe = m.fCouleurFacFixe;
  fLayerFixe = m.fLayerFixe;
  fBrosseFixe = m.fBrosseFixe;
  fHachureFixe = m.fHachureFixe;
}

// With only the thickness fixed, at 5, a target of texture 3 and thickness 2 becomes texture 3 and
// thickness 5. The hatch is not applied here.
void ModifAttribut::Modifier(Attribut& a) const {
  if (IsTextureFixe()) a.SetTexture(GetTexture());
  if (IsEpaisFixe()) a.SetEpais(GetEpais());
  if (IsBrosseFixe()) a.SetBrosse(GetBrosse());
  if (IsLayerFixe()) a.SetLayer(GetLayer());
  if (IsCouleurSegFixe()) a.SetCouleurSeg(GetCouleurSeg());
  if (IsCouleurFacFixe()) a.SetCouleurFac(GetCouleurFac());
}

bool ModifAttribut::EstVide() const {
  return !IsTextureFixe() && !IsEpaisFixe() && !IsBrosseFixe() && !IsLayerFixe() &&
         !IsHachureFixe() && !IsCouleurFixe();
}

// A -1 in a variable field does not count, since Modifier would not apply it.
bool ModifAttribut::CacheTout() const {
  return (IsTextureFixe() && GetTexture() == -1) || (IsEpaisFixe() && GetEpais() == -1);
}
