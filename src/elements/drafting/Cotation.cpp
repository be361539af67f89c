// The dimension base: fields and record, style look-ups, unit choice and the linear text template,
// the plane and frame, drawing on a device through the explosion, extents, parameter export and
// the re-mapping of styles when a dimension comes from another database.
#include "elements/drafting/Cotation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "database/BaseDD.h"
#include "database/StyleCotation.h"
#include "database/StyleTexte.h"
#include "elements/drafting/Texte.h"
#include "foundation/TKivFile.h"
#include "foundation/Unite.h"
#include "foundation/UniteListe.h"
#include "geometry/XPlan.h"
#include "params/CotaParam.h"
#include "params/PreferenceApp.h"
#include "platform/Text.h"
#include "render/ProcAction.h"
#include "render/ProcEncombrement.h"
#include "render/TDessin.h"

namespace {

// Restores a list's lock state when it leaves scope: unlocked again only if it was unlocked.
class Verrou {
 public:
  // Takes no lock itself: it notes whether the list was already locked, so a look-up made inside
  // another one leaves the outer lock in place. A null list is accepted.
  explicit Verrou(Liste* l) : fListe(l), fEtait(l != nullptr && l->IsLocked()) {}
  ~Verrou() {
    if (fListe != nullptr && !fEtait) fListe->Unlock();
  }
  // A copy would unlock the list a second time, perhaps while it is still in use.
  Verrou(const Verrou&) = delete;
  Verrou& operator=(const Verrou&) = delete;

 private:
  Liste* fListe;
  bool fEtait;
};

constexpr double kTailleMesure = 20.0;  // points of the text measure, as the text layout's

}  // namespace

// Index -1 names no style, so GetStyleCotation answers false until one is set.
Cotation::Cotation() : fStyleIndex(-1) {}

void Cotation::SetCotation(XPoint3 origine, XPoint3 extremite, XVecteur3 normale, int16_t style) {
  fOrigine = origine;
  fExtremite = extremite;
  fNormale = normale;
  if (style != -1) fStyleIndex = style;
}

// Works on a copy, so the stored point keeps its unplaced value; without a base the point comes
// back unchanged.
XPoint3 Cotation::Place(const XPoint3& p) const {
  XPoint3 q = p;
  if (GetBase() != nullptr) GetBase()->TransformePt(&q);
  return q;
}

double Cotation::Longueur(double l) const {
  if (GetBase() != nullptr) GetBase()->TransformeLongueur(&l);
  return l;
}

XPoint3 Cotation::GetOrigine() const { return Place(fOrigine); }

XPoint3 Cotation::GetExtremite() const { return Place(fExtremite); }

XPoint3* Cotation::GetExtremite(XPoint3* out) const {
  *out = GetExtremite();
  return out;
}

XVecteur3 Cotation::GetNormal(uint32_t) const {
  const XVecteur3 n = fNormale.EstVide() ? XVecteur3(0.0, 0.0, 1.0) : fNormale;
  // Placing both the zero point and the normal's tip lets the subtraction cancel a translation:
  // shifted by (5, 0, 0) they are (5, 0, 0) and (5, 0, 1), whose difference is (0, 0, 1) again.
  // Normalising then removes a scale.
  const XPoint3 zero = Place(XPoint3());
  const XPoint3 bout = Place(XPoint3(n.x, n.y, n.z));
  XVecteur3 r = bout - zero;
  return r.Normer(1.0);
}

void Cotation::GetPlan(XPlan& plane, uint32_t) const { plane.Init(GetOrigine(), GetNormal(0)); }

void Cotation::GetPlan(XVecteur3& x, XVecteur3& y, XVecteur3& z) const {
  x = GetExtremite() - GetOrigine();
  x.Normer(1.0);
  z = GetNormal(0);
  // With x = (1, 0, 0) and z = (0, 0, 1), y is (0, 1, 0). It is normalised in turn because the
  // stored extremity need not make x perpendicular to z.
  y = z ^ x;
  y.Normer(1.0);
}

// ---- Styles ----

bool Cotation::GetStyleCotation(StyleCotation* out) const {
  BaseDD* base = GetBase();
  SCotListe* liste = base != nullptr ? base->GetListeStyleCot() : nullptr;
  // An index of 0 or less names no style and is not looked up.
  if (liste == nullptr || fStyleIndex <= 0) return false;
  Verrou verrou(liste);
  // The element belongs to the list, so it is copied out before verrou goes out of scope and the
  // list may be unlocked.
  auto* style = static_cast<StyleCotation*>(liste->GetElement(static_cast<uint32_t>(fStyleIndex)));
  if (style == nullptr) return false;
  *out = *style;
  return true;
}

bool Cotation::GetStyleTexteCotation(StyleTexte& out) const {
  StyleCotation cotation;
  if (!GetStyleCotation(&cotation)) return false;
  // The base cannot be null here, since GetStyleCotation has just succeeded through it.
  STxtListe* liste = GetBase()->GetListeStyleTxt();
  if (liste == nullptr) return false;
  Verrou verrou(liste);
  StyleTexte* style = liste->GetStyle(cotation.GetStyleTexteIndex());
  if (style == nullptr) return false;
  out = *style;
  return true;
}

// ---- Texts ----

void Cotation::FormaterLongueur(const StyleCotation* style, double valeur, char* out,
                                int32_t taille) const {
  BaseDD* base = GetBase();
  const uint32_t u = style != nullptr ? static_cast<uint32_t>(style->GetUniteIndex()) : 0;
  // The application's list is consulted only for a unit other than the base's. Index 0, an absent
  // list or an index it does not hold falls through to the base's unit, then to a default Unite.
  if (base == nullptr || u != base->GetUniteLongeurIndex()) {
    UniteListe* unites = gPref != nullptr ? gPref->fUniteListe : nullptr;
    if (unites != nullptr && u != 0) {
      Verrou verrou(unites);
      if (auto* e = static_cast<ElemUnite*>(unites->GetElement(u))) {
        // The unit belongs to the list's element, so the text is written while verrou is still
        // alive.
        e->GetUnitePtr()->NumToPouce(valeur, out, taille);
        return;
      }
    }
  }
  if (base != nullptr && base->GetUniteLongeur() != nullptr) {
    base->GetUniteLongeur()->NumToPouce(valeur, out, taille);
    return;
  }
  Unite cm;
  cm.NumToPouce(valeur, out, taille);
}

// Outline: the template is walked once; "^0" appends the value's text when it fits the 31
// characters of the output, and is dropped whole otherwise; every other character (a '^' before
// anything else too) is copied while there is room.
void Cotation::TraiterTexte(StyleCotation* style, const char* modele, double valeur,
                            char* sortie) const {
  constexpr int32_t kMax = kTailleTexteCotation - 1;
  int32_t n = 0;
  for (const char* c = modele; c != nullptr && *c != 0; ++c) {
    if (c[0] == '^' && c[1] == '0') {
      char texte[kTailleTexteUnite];
      texte[0] = 0;
      FormaterLongueur(style, valeur, texte, sizeof texte);
      const int32_t l = static_cast<int32_t>(std::strlen(texte));
      // "L=^0" with a value written "2.50" gives "L=2.50". With n at 29, that value would reach 33
      // and is dropped, yet n stays at 29 and later characters can still be copied.
      if (n + l <= kMax) {
        std::memcpy(sortie + n, texte, static_cast<size_t>(l));
        n += l;
      }
      // Steps over the '0' whether the value was written or dropped, so it never appears in the
      // output.
      ++c;
      continue;
    }
    if (n < kMax) sortie[n++] = *c;
  }
  sortie[n] = 0;
}

double LargeurTexteStyle(const StyleTexte& style, const char* texte) {
  return LargeurLigneStyle(style, platform::macRomanToUtf16(texte != nullptr ? texte : ""));
}

double Cotation::LongueurTexte(StyleCotation* style, const char* modele, double valeur) const {
  char texte[kTailleTexteCotation];
  TraiterTexte(style, modele, valeur, texte);
  StyleTexte st;
  // When no text style is found, st keeps its default height, and the measure goes on with it.
  GetStyleTexteCotation(st);
  const double h = st.GetHauteurTexte();
  // Measured as a text element of the dimension's text style would be.
  Texte t;
  t.SetBase(GetBase());
  t.SetStyleIndex(style != nullptr ? style->GetStyleTexteIndex() : 0);
  const XVecteur3 hauteur(0, h, 0);
  t.SetVecHauteur(&hauteur);
  t.SetTexteMac(texte);
  double w = 0.0;
  uint32_t lignes = 0;
  t.LargeurTexteNBLigne(&w, &lignes, nullptr, 0);
  // The width measured at 20 points is brought to the style's height: w = 60 and h = 5 give 60 * 5
  // / 20 = 15.
  return w == 0.0 ? h : w * (h / kTailleMesure);
}

// ---- Element interface ----

void Cotation::GetVElemParam(ElemParam* param) {
  // The cast is unchecked: the caller must pass a CotaParam. The style index is widened with its
  // sign, so -1 arrives as 0xFFFFFFFF.
  auto* p = static_cast<CotaParam*>(param);
  p->fCouleur.Set(GetCouleur(1));
  p->fStyle.Set(static_cast<uint32_t>(static_cast<int32_t>(fStyleIndex)));
  GetElemParam(param);
}

void Cotation::Plume(ProcAction& sink) const {
  sink.ActionPlume(static_cast<uint32_t>(GetTexture()), static_cast<uint32_t>(GetEpaisseur()),
                   GetCouleur(sink.ownColour), static_cast<uint32_t>(GetPattern()));
}

void Cotation::Trace(TDessin* device) {
  const uint32_t couleur = Is(kElemSelect) ? CouleurSelection() : GetCouleur(0);
  device->SelectPen(0, 0, couleur);
  if (device->IsProjVerticale() && Is(kElemSelect) && gPref != nullptr &&
      gPref->fBoiteTemporaire != 0)
    TraceEncombrement(device);
  StyleTexte style;
  // Without a text style found, the device receives the defaults of StyleTexte; it must have one
  // before the explosion sends it texts.
  GetStyleTexteCotation(style);
  device->SetStyleTexte(style);
  ProcDessin sink(device, kModeTrace);
  DoExplosion(sink);
}

bool Cotation::CalculEncombrement() {
  // Starting from the placed origin gives a valid box even if the explosion produces nothing, and
  // keeps the origin inside it. The explosion is the one Trace draws with, so the extents follow
  // the drawing.
  XPoint3 mini = GetOrigine(), maxi = mini;
  ProcEncombrement sink(&mini, &maxi);
  DoExplosion(sink);
  SetEncombrement(mini, maxi);
  return true;
}

// Outline: the layer first; then the style is found or appended by name in the own list, and
// the text style it names is found or appended in the own text styles.
void Cotation::MajListeAnnexe(BaseDD* source) {
  ElemBase::MajListeAnnexe(source);
  BaseDD* base = GetBase();
  if (source == nullptr || base == nullptr) return;
  SCotListe* autre = source->GetListeStyleCot();
  SCotListe* propre = base->GetListeStyleCot();
  if (autre == nullptr || propre == nullptr) return;
  StyleCotation copie;
  {
    // Copied in a scope of its own, so the source list is released before the own list is changed.
    Verrou verrou(autre);
    auto* s = static_cast<StyleCotation*>(autre->GetElement(static_cast<uint32_t>(fStyleIndex)));
    if (s == nullptr) return;
    copie = *s;
  }
  uint32_t index = 0;
  {
    Verrou verrou(propre);
    index = propre->AddElem(copie);
  }
  // Until here the index counts in the source's list, from here on in the own one, so the source
  // look-up has to come first. A 0 from AddElem falls back on style 1.
  fStyleIndex = static_cast<int16_t>(index != 0 ? index : 1);
  STxtListe* txtAutre = source->GetListeStyleTxt();
  STxtListe* txtPropre = base->GetListeStyleTxt();
  if (txtAutre == nullptr || txtPropre == nullptr) return;
  StyleTexte texte;
  {
    Verrou verrou(txtAutre);
    // The text index is taken from copie because it still counts in the source's text styles.
    StyleTexte* t = txtAutre->GetStyle(copie.GetStyleTexteIndex());
    if (t == nullptr) return;
    texte = *t;
  }
  Verrou verrouTxt(txtPropre);
  Verrou verrouCot(propre);
  const uint32_t t = txtPropre->AddElem(texte);
  // The style is fetched again by its new index, and its text index now counts in the own text
  // styles; a 0 from AddElem becomes 1 here too.
  if (auto* s = static_cast<StyleCotation*>(propre->GetElement(static_cast<uint32_t>(fStyleIndex))))
    s->SetStyleTexteIndex(t != 0 ? t : 1);
}

// ---- Record ----

int16_t Cotation::Read(TKivFile* file) {
  // The fields come back in the order Write puts them. The codes are or-ed together, so the result
  // is 0 only if every read succeeded.
  int16_t s = Element3D::Read(file);
  s |= file->Read(&fOrigine);
  s |= file->Read(&fExtremite);
  s |= file->Read(&fNormale);
  s |= file->Read(&fStyleIndex);
  return s;
}

int16_t Cotation::Write(TKivFile* file) {
  int16_t s = Element3D::Write(file);
  s |= file->Write(&fOrigine);
  s |= file->Write(&fExtremite);
  s |= file->Write(&fNormale);
  s |= file->Write(&fStyleIndex);
  return s;
}

void Cotation::DoNeedDiskSpace(int32_t& size) {
  Element3D::DoNeedDiskSpace(size);
  // Three vectors of three doubles (3 * 24 = 72) and the two bytes of the style index; the padding
  // counted in kTailleOrigineCotation is not written.
  size += 74;
}
