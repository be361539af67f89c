// The text element: its fields and accessors, the style look-up, copying, transforming, the
// parameters it gives back to the palettes, and its record in the current and the older form.
#include "elements/drafting/Texte.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "database/BaseDD.h"
#include "database/Historique.h"
#include "database/StyleTexte.h"
#include "foundation/TKivFile.h"
#include "geometry/TMatrice4.h"
#include "geometry/XPlan.h"
#include "params/TexteParam.h"
#include "platform/Text.h"

namespace {

// Unlocks a list on leaving unless it was locked before (a caller's pointers into it stay good).
class VerrouListe {
 public:
  explicit VerrouListe(Liste* liste)
      : fListe(liste), fAvant(liste != nullptr && liste->IsLocked()) {}
  ~VerrouListe() {
    if (fListe != nullptr && !fAvant) fListe->Unlock();
  }
  // A copy would unlock the same list a second time, perhaps while the first guard still protects
  // pointers into it.
  VerrouListe(const VerrouListe&) = delete;
  VerrouListe& operator=(const VerrouListe&) = delete;

 private:
  Liste* fListe;
  bool fAvant;
};

}  // namespace

// Height and width vectors start out equal, so their cross product is zero and GetNormal has no
// direction until both are set. Style index 0 makes GetStyleTexte answer false.
Texte::Texte()
    : fVersionTexte(3),
      fOctetReserve(1),
      fAttachPt(0),
      fEncadrement(kTexteSansCadre),
      fOrigine(666, 666, 666),
      fOrigineTrace(0, 0, 0),
      fVecHauteur(666, 666, 666),
      fVecLargeur(666, 666, 666),
      fStyleIndex(0),
      fLargeurParagraphe(0.0),
      fReserveReel1(0.0),
      fReserveReel2(0.0),
      fReserveLong(0),
      fChaine{} {
  // The same size is the offset at which GetHistoriquePos looks for the history.
  SetTaille(static_cast<uint32_t>(sizeof(Texte)));
  FlagOFF(kTexteHauteurPropre | kTexteAttacheOutil | kTexteCadreOutil);
}

Texte& Texte::operator=(const Texte& other) {
  // Beyond saving work, this keeps memcpy below from getting overlapping ranges, which it does not
  // allow.
  if (this == &other) return *this;
  Element3D::operator=(other);
  fVersionTexte = other.fVersionTexte;
  fOctetReserve = other.fOctetReserve;
  fAttachPt = other.fAttachPt;
  fEncadrement = other.fEncadrement;
  fOrigine = other.fOrigine;
  fOrigineTrace = other.fOrigineTrace;
  fVecHauteur = other.fVecHauteur;
  fVecLargeur = other.fVecLargeur;
  fStyleIndex = other.fStyleIndex;
  fLargeurParagraphe = other.fLargeurParagraphe;
  fReserveReel1 = other.fReserveReel1;
  fReserveReel2 = other.fReserveReel2;
  fReserveLong = other.fReserveLong;
  std::memcpy(fChaine, other.fChaine, sizeof fChaine);
  return *this;
}

// ---- Fields ----

XPoint3 Texte::GetOrigine() const {
  XPoint3 p = fOrigine;
  if (GetBase() != nullptr) GetBase()->TransformePt(&p);
  return p;
}

// A stored height of 2 with a style height of 5 gives 2.5; nothing is written back here.
double Texte::EchelleStyle() const {
  if (Is(kTexteHauteurPropre)) return 1.0;
  const double norme = fVecHauteur.Norme();
  // Written as a negation so that a NaN length is caught along with zero, before the division.
  if (!(norme > 0.0)) return 1.0;
  StyleTexte style;
  // The result is ignored on purpose of the fallback: without a usable style, the height of a
  // default-built StyleTexte counts.
  GetStyleTexte(style);
  const double k = style.GetHauteurTexte() / norme;
  return k > 0.0 && std::isfinite(k) && std::fabs(k - 1.0) > 1e-12 ? k : 1.0;
}

XVecteur3 Texte::GetVecHauteur() const {
  // Both vectors take the same factor, which keeps the width to height ratio. It is applied before
  // the placement, so any scaling in the placement acts on the style height too.
  XVecteur3 v = fVecHauteur * EchelleStyle();
  if (GetBase() != nullptr) GetBase()->TransformeVec(&v);
  return v;
}

XVecteur3 Texte::GetVecLargeur() const {
  XVecteur3 v = fVecLargeur * EchelleStyle();
  if (GetBase() != nullptr) GetBase()->TransformeVec(&v);
  return v;
}

XVecteur3* Texte::GetVecHauteur(XVecteur3* out) const {
  *out = GetVecHauteur();
  return out;
}

XVecteur3* Texte::GetVecLargeur(XVecteur3* out) const {
  *out = GetVecLargeur();
  return out;
}

XVecteur3 Texte::GetNormal(uint32_t) const {
  // Width first, then height: reading along x with up along y gives a normal along +z. Swapping
  // the operands would turn it over.
  XVecteur3 n = GetVecLargeur() ^ GetVecHauteur();
  return n.Normer(1.0);
}

void Texte::GetPlan(XPlan& plane, uint32_t) const { plane.Init(GetOrigine(), GetNormal(0)); }

// Calls Modified(), as SetLargeurParagraphe does; the inline setters, such as SetEncadrement, only
// store their value.
void Texte::SetAttachPt(int16_t a) {
  Modified();
  fAttachPt = a;
}

void Texte::SetLargeurParagraphe(double l) {
  Modified();
  fLargeurParagraphe = l;
}

XPoint3 Texte::GetOrigineTrace() const {
  if (Is(kElemEncombrement)) const_cast<Texte*>(this)->CalculEncombrement();
  return fOrigineTrace;
}

void Texte::SetTexte(const std::u16string& texte) {
  // One unit is kept for the terminator: of 3000 units the first 2047 are stored and the zero goes
  // to index 2047.
  const size_t n = std::min<size_t>(texte.size(), kTailleChaineTexte - 1);
  std::copy_n(texte.data(), n, fChaine);
  fChaine[n] = 0;
}

void Texte::SetTexteMac(const char* texte) {
  // The search for the zero stops after 2048 bytes, so a full buffer without terminator is not
  // overrun. Null gives an empty text.
  const size_t n = texte != nullptr ? strnlen(texte, kTailleChaineTexte) : 0;
  SetTexte(platform::macRomanToUtf16(std::string_view(texte != nullptr ? texte : "", n)));
}

// The bound makes a buffer without terminator answer 2048, the one value that IsCoherent refuses
// as a length.
int32_t Texte::Length() const {
  int32_t n = 0;
  while (n < kTailleChaineTexte && fChaine[n] != 0) ++n;
  return n;
}

std::u16string Texte::GetTexte() const { return std::u16string(fChaine, Length()); }

// The Mac Roman converter has a form for every character (its replacement for the others), so the
// low-byte fallback is never needed.
int32_t Texte::GetCharTexte(char* out) const {
  const std::string s = GetCharTexte();
  std::memcpy(out, s.c_str(), s.size() + 1);
  return static_cast<int32_t>(s.size());
}

std::string Texte::GetCharTexte() const {
  std::string s = platform::utf16ToMacRoman(std::u16string_view(fChaine, Length()));
  // One byte per unit: a zero unit cannot occur before the terminator, but cut at one anyway.
  s.resize(strnlen(s.c_str(), s.size()));
  return s;
}

bool Texte::IsCoherent() const {
  return Length() <= kTailleChaineTexte - 1 && !fVecLargeur.EstVide();
}

bool Texte::GetStyleTexte(StyleTexte& out) const {
  BaseDD* base = GetBase();
  STxtListe* liste = base != nullptr ? base->GetListeStyleTxt() : nullptr;
  if (liste == nullptr || fStyleIndex == 0) return false;
  // GetStyle returns a pointer into the list, so the guard must live until the style has been
  // copied to out.
  VerrouListe verrou(liste);
  StyleTexte* style = liste->GetStyle(fStyleIndex);
  if (style == nullptr || style->EstEffacable()) return false;
  out = *style;
  return true;
}

// The buffer needs at least 6 bytes, terminator included.
void Texte::GetName(char* buffer) { std::strcpy(buffer, "Texte"); }

void Texte::GetVElemParam(ElemParam* param) {
  // The cast is unchecked: the caller must pass a TexteParam.
  auto* p = static_cast<TexteParam*>(param);
  p->fStyle.Set(fStyleIndex);
  // Without own height the style decides it, so no height is handed over.
  if (Is(kTexteHauteurPropre)) {
    p->fHauteur.Set(GetVecHauteur().Norme());
    p->fAvecHauteur = 1;
  }
  p->fAttache.Set(fAttachPt);
  p->fCadre.Set(fEncadrement);
  p->fCouleur.Set(GetCouleur(1));
  GetElemParam(param);
}

// Each vector V becomes m(O + V) - m(O), so that scaling, mirroring and turning act on it as on
// the point.
int16_t Texte::ModifierElem(TMatrice4* m, uint8_t mode) {
  Historique* h = nullptr;
  // Mode 1 forces the direct change. Otherwise a text with a history passes the matrix to it, and
  // its own points stay put until the history is executed, as Retourner does right afterwards.
  if (mode == 1 || !HasHistorique() || GetHistorique(&h) != 0 || h == nullptr) {
    const XPoint3 o = fOrigine;
    // With O = (10,0,0), V = (0,2,0) and a scaling by 3 about zero, the points become (30,0,0) and
    // (30,6,0), so V becomes (0,6,0); a pure translation cancels out.
    XPoint3 pts[3] = {o, o + fVecHauteur, o + fVecLargeur};
    m->Transforme(pts, 3);
    fOrigine = pts[0];
    fVecHauteur = pts[1] - pts[0];
    fVecLargeur = pts[2] - pts[0];
  } else {
    h->Modifier(m);
  }
  Modified();
  return 1;
}

Historique* Texte::GetHistoriquePos() {
  // The history lies directly behind the object in the same block, so the address only means
  // something when the text has one.
  return reinterpret_cast<Historique*>(reinterpret_cast<char*>(this) + sizeof(Texte));
}

// GetBase() must already be the receiving base: fStyleIndex still counts in the source's list and
// is exchanged here for an index in the receiving one.
void Texte::MajListeAnnexe(BaseDD* source) {
  ElemBase::MajListeAnnexe(source);
  STxtListe* autre = source != nullptr ? source->GetListeStyleTxt() : nullptr;
  STxtListe* propre = GetBase() != nullptr ? GetBase()->GetListeStyleTxt() : nullptr;
  if (autre == nullptr || propre == nullptr) return;
  uint32_t index = 0;
  {
    VerrouListe v1(autre);
    VerrouListe v2(propre);
    if (StyleTexte* s = autre->GetStyle(fStyleIndex)) index = propre->AddElem(*s);
  }
  // A style not found in the source, or not added, falls back to index 1.
  fStyleIndex = index != 0 ? index : 1;
}

// ---- Record ----

int16_t Texte::Write(TKivFile* file) {
  // The order and widths must match LireBorne field by field. Statuses are or-ed, so one failure
  // stays visible to the end.
  int16_t s = Element3D::Write(file);
  s |= file->Write(&fVersionTexte);
  s |= file->Write(&fOctetReserve);
  s |= file->Write(&fAttachPt);
  s |= file->Write(&fEncadrement);
  s |= file->Write(&fOrigine);
  s |= file->Write(&fVecHauteur);
  s |= file->Write(&fVecLargeur);
  s |= file->Write(&fStyleIndex);
  s |= file->Write(&fLargeurParagraphe);
  s |= file->Write(&fReserveReel1);
  s |= file->Write(&fReserveReel2);
  s |= file->Write(&fReserveLong);
  const int16_t reserve = 0;
  s |= file->Write(&reserve);
  const std::string texte = GetCharTexte();
  // The count includes the terminator: "abc" is stored as 4. The largest, 2048, fits in 16 bits.
  const int16_t n = static_cast<int16_t>(texte.size() + 1);
  s |= file->Write(&n);
  int32_t longueur = n;
  s |= file->Write(texte.c_str(), &longueur);
  return s;
}

void Texte::DoNeedDiskSpace(int32_t& size) {
  Element3D::DoNeedDiskSpace(size);
  // 115 is 6 bytes of version, reserved byte, attach point and frame, 72 for the point and two
  // vectors, 4 for the style, 24 for three doubles, 4 reserved, 2 for the zero, 2 for the count
  // and 1 for the terminator. Any change in Write must be carried over here.
  size += static_cast<int32_t>(GetCharTexte().size()) + 115;
}

int16_t Texte::Read(TKivFile* file) { return LireBorne(file, BornesLecture{}); }

int16_t Texte::LireBorne(TKivFile* file, const BornesLecture& bornes) {
  int16_t s = Element3D::Read(file);
  s |= file->Read(&fVersionTexte);
  s |= file->Read(&fOctetReserve);
  s |= file->Read(&fAttachPt);
  s |= file->Read(&fEncadrement);
  s |= file->Read(&fOrigine);
  s |= file->Read(&fVecHauteur);
  s |= file->Read(&fVecLargeur);
  s |= file->Read(&fStyleIndex);
  s |= file->Read(&fLargeurParagraphe);
  s |= file->Read(&fReserveReel1);
  s |= file->Read(&fReserveReel2);
  s |= file->Read(&fReserveLong);
  int16_t reserve = 0;
  s |= file->Read(&reserve);
  int16_t n = 0;
  s |= file->Read(&n);
  // After a failed read the count means nothing, so the text is not touched.
  if (s != 0) return s;
  return LireChaine(file, n, bornes);
}

// Version 1 had no attach point nor frame; neither form before the current one had the paragraph
// width nor the reserved fields.
int16_t Texte::Read240905(TKivFile* file, const BornesLecture& bornes) {
  int16_t s = Element3D::Read(file);
  s |= file->Read(&fVersionTexte);
  s |= file->Read(&fOctetReserve);
  if (fVersionTexte == 2) {
    s |= file->Read(&fAttachPt);
    s |= file->Read(&fEncadrement);
  } else if (fVersionTexte == 1) {
    fAttachPt = 0;
    fEncadrement = kTexteSansCadre;
    fVersionTexte = 2;
  }
  s |= file->Read(&fOrigine);
  s |= file->Read(&fVecHauteur);
  s |= file->Read(&fVecLargeur);
  s |= file->Read(&fStyleIndex);
  int16_t n = 0;
  s |= file->Read(&n);
  if (s == 0) s = LireChaine(file, n, bornes);
  // In memory the text now has the current form, which is what Write stores; this holds even when
  // the reading failed.
  fVersionTexte = 3;
  fLargeurParagraphe = 0.0;
  fReserveReel1 = fReserveReel2 = 0.0;
  fReserveLong = 0;
  return s;
}

// The stored count n says where the text field ends (E). At most the buffer's 2048 bytes are
// taken, the last of them forced to zero, and the rest of the field is skipped up to E; a field
// that runs past the record's end, or a negative count, is a failure with the text read so far.
int16_t Texte::LireChaine(TKivFile* file, int16_t n, const BornesLecture& bornes) {
  // Emptied first, so that the early failures leave an empty text.
  fChaine[0] = 0;
  if (n < 0) return -1;
  int32_t mark = 0;
  if (file->GetDataMark(mark) != 0) return -1;
  const int64_t reste = static_cast<int64_t>(bornes.fFin) - mark;
  const bool deborde = n > reste;
  // With n = 3000 and 5000 bytes left, 2048 are read and 952 skipped. With n = 100 and 40 left, 40
  // are read and stored, then -1 is returned. A mark already past the end reads nothing.
  const int32_t lus = static_cast<int32_t>(std::min<int64_t>(
      {static_cast<int64_t>(n), kTailleChaineTexte, std::max<int64_t>(reste, 0)}));
  char tampon[kTailleChaineTexte] = {};
  int16_t s = 0;
  if (lus > 0) {
    // Read gets its length by pointer, so a copy is passed and lus stays intact for the skip
    // below.
    int32_t longueur = lus;
    s = file->Read(tampon, &longueur);
  }
  tampon[kTailleChaineTexte - 1] = 0;
  SetTexteMac(tampon);
  if (s != 0) return s;
  if (deborde) return -1;
  if (n > lus) return file->SetDataMark(n - lus, kMarkFromMark);
  return 0;
}

// Both record types build a Texte and differ only in their reader; since GetType gives kTypeTexte,
// an older text counts as a current one once read.
int16_t EnregistrerTexte() {
  int16_t s = EnregistrerTypeElemBorne<Texte, &Texte::LireBorne>(kTypeTexte, kTailleOrigineTexte);
  s |= EnregistrerTypeElemBorne<Texte, &Texte::Read240905>(kTypeTexte240905, kTailleOrigineTexte);
  return s;
}
