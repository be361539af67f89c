// The contour element: its fields and defaults, the inline block of sub-elements with its point
// numbering, the record in its current and two older forms, the transformation by a matrix, the
// hatch style brought along when pasted into another document, and the four-point contour.
#include "elements/drafting/Contour.h"

#include <algorithm>
#include <cstring>

#include "database/BaseDD.h"
#include "database/Historique.h"
#include "database/StyleHachure.h"
#include "foundation/Palette.h"
#include "foundation/TKivFile.h"
#include "geometry/TMatrice4.h"
#include "params/ContourParam.h"
#include "render/TDessin.h"

namespace {

// Keeps the sub-elements in one block of raw bytes behind the object: each is a header followed by
// its points, and the history starts where the block ends. fTailleSousElem, the block's length,
// drives everything: GetSousElem walks by it, the append methods write at it, and the used size
// and the history's position are computed from it. Points are stored untransformed, and GetPnt
// applies the base's transformation to the copy it returns. Reading takes the fixed fields first,
// then LireSousElem checks and fills the block, setting the length again once the whole block has
// been read.
constexpr uint32_t kTailleEntete = 4;
constexpr uint32_t kTaillePoint = 24;

// Bytes of one sub-element in the block: the header and its points.
uint32_t TailleSousEl(const SousElContour* s) {
  // A polyline of 4 points takes 4 + 24 * 4 = 100 bytes; 3 arcs, at two points each, take 4 + 24 *
  // 6 = 148.
  return kTailleEntete + kTaillePoint * Contour::NbPtSousElem(s);
}

}  // namespace

Contour::Contour()
    : fCouleurInt(ColorFromClut(0)),
      fExt0Type(0),
      fExt1Type(0),
      fExt2Type(0),
      fExtVal(0.0),
      fNormal(0.0, 0.0, 0.0),
      fReserve(0),
      fTailleSousElem(0) {
  SetTaille(static_cast<uint32_t>(sizeof(Contour)));
}

// Virtual, and both Bloc and OffsetSousElem go through it, so an override moves the block, the
// computed size and the history's position together.
SousElContour* Contour::GetFirstSousElem() const {
  return reinterpret_cast<SousElContour*>(const_cast<char*>(reinterpret_cast<const char*>(this)) +
                                          sizeof(Contour));
}

uint32_t Contour::OffsetSousElem() const {
  return static_cast<uint32_t>(reinterpret_cast<const char*>(GetFirstSousElem()) -
                               reinterpret_cast<const char*>(this));
}

// A colour forced by the base wins over the stored one, which stays unchanged.
uint32_t Contour::GetCouleurInt() const {
  uint32_t forcee = 0;
  if (GetBase() != nullptr && GetBase()->GetCouleurForcee(&forcee) != 0) return forcee;
  return fCouleurInt;
}

// ---- Sub-element block ----

uint32_t Contour::NbPtSousElem(const SousElContour* s) {
  // Tested before the casts, since a negative count turned unsigned would give an enormous size.
  if (s->fNbPt < 0) return 0;
  if (s->fType == kSousElPolyligne) return static_cast<uint32_t>(s->fNbPt);
  if (s->fType == kSousElArcs) return 2u * static_cast<uint32_t>(s->fNbPt);
  return 0;
}

// On failure *next is left as it was. cur is read before *next is written, so callers may pass the
// same variable for both, as the loops here do.
bool Contour::GetSousElem(const SousElContour* cur, SousElContour** next) const {
  char* debut = Bloc();
  uint32_t at = 0;
  if (cur != nullptr)
    at = static_cast<uint32_t>(reinterpret_cast<const char*>(cur) - debut) + TailleSousEl(cur);
  const uint32_t taille = static_cast<uint32_t>(std::max<int32_t>(fTailleSousElem, 0));
  // Two tests are needed: the header must lie inside the block before its count can be read, and
  // that count then tells whether the points fit too. After a first polyline of 4 points the next
  // header is looked for at byte 100.
  if (at + kTailleEntete > taille) return false;
  auto* s = reinterpret_cast<SousElContour*>(debut + at);
  if (at + TailleSousEl(s) > taille) return false;
  *next = s;
  return true;
}

// Writes the header alone; the caller must follow with one AddPt for each point it announces.
// Until then GetSousElem refuses the sub-element: a header announcing 4 points needs 100 bytes
// while the block holds 4.
int16_t Contour::AddNewType(int16_t type, int16_t n) {
  if (static_cast<uint64_t>(CalculTailleSansHist()) + kTailleEntete > GetTailleMax()) return -1;
  SousElContour s{type, n};
  std::memcpy(Bloc() + fTailleSousElem, &s, kTailleEntete);
  fTailleSousElem += static_cast<int32_t>(kTailleEntete);
  return 0;
}

int16_t Contour::AddPt(const XPoint3* p) {
  if (static_cast<uint64_t>(CalculTailleSansHist()) + kTaillePoint > GetTailleMax()) return -1;
  const double v[3] = {p->x, p->y, p->z};
  std::memcpy(Bloc() + fTailleSousElem, v, kTaillePoint);
  fTailleSousElem += static_cast<int32_t>(kTaillePoint);
  return 0;
}

// The byte change is 24 * delta, which matches a polyline, where one count is one point; an arc
// count stands for two. Going from 4 points to 5 takes a single-polyline block from 100 to 124
// bytes.
void Contour::AjusterPremierSousElem(int16_t delta) {
  if (fTailleSousElem < static_cast<int32_t>(kTailleEntete)) return;
  auto* s = reinterpret_cast<SousElContour*>(Bloc());
  s->fNbPt = static_cast<int16_t>(s->fNbPt + delta);
  fTailleSousElem += static_cast<int32_t>(kTaillePoint) * delta;
}

bool Contour::EstUnePolyligne() const {
  SousElContour* s = nullptr;
  if (!GetSousElem(nullptr, &s) || s->fType != kSousElPolyligne) return false;
  SousElContour* suite = nullptr;
  return !GetSousElem(s, &suite);
}

uint32_t Contour::GetNbPt() const {
  uint32_t n = 0;
  SousElContour* s = nullptr;
  while (GetSousElem(s, &s)) n += NbPtSousElem(s);
  return n;
}

// The index is not checked here, so i must be below NbPtSousElem(s). The bytes are copied out
// because the points follow a 4-byte header and need not be aligned for doubles.
XPoint3 Contour::GetPnt(const SousElContour* s, XPoint3* out, uint32_t i) const {
  double v[3];
  std::memcpy(v, reinterpret_cast<const char*>(s) + kTailleEntete + kTaillePoint * i, kTaillePoint);
  XPoint3 p(v[0], v[1], v[2]);
  if (GetBase() != nullptr) GetBase()->TransformePt(&p);
  if (out != nullptr) *out = p;
  return p;
}

// Stores the point as given, without undoing the base's transformation, so a point obtained from
// GetPnt does not go back unchanged when the base transforms points.
void Contour::SetPnt(SousElContour* s, const XPoint3* p, uint32_t i) const {
  const double v[3] = {p->x, p->y, p->z};
  std::memcpy(reinterpret_cast<char*>(s) + kTailleEntete + kTaillePoint * i, v, kTaillePoint);
}

int16_t Contour::GetPt(XPoint3* out, uint32_t i) const {
  SousElContour* s = nullptr;
  while (GetSousElem(s, &s)) {
    const uint32_t n = NbPtSousElem(s);
    if (i < n) {
      GetPnt(s, out, i);
      return 0;
    }
    // i becomes an index relative to the next sub-element: with 4 points in the first, point 5 of
    // the contour is point 1 of the second.
    i -= n;
  }
  return -1;
}

int16_t Contour::SetPt(const XPoint3* p, uint32_t i) const {
  SousElContour* s = nullptr;
  while (GetSousElem(s, &s)) {
    const uint32_t n = NbPtSousElem(s);
    if (i < n) {
      SetPnt(s, p, i);
      return 0;
    }
    i -= n;
  }
  return -1;
}

// Computed from the block's length, so changing that length moves where the history is looked for;
// its bytes must be moved by the caller.
Historique* Contour::GetHistoriquePos() {
  return reinterpret_cast<Historique*>(Bloc() + std::max<int32_t>(fTailleSousElem, 0));
}

// The buffer needs at least 8 bytes, the final zero included.
void Contour::GetName(char* buffer) { std::strcpy(buffer, "Contour"); }

// ---- Record ----

int16_t Contour::EcrireContour(TKivFile* file) {
  // The order of the fields must match LireContour. Statuses are combined by OR, so one failed
  // write makes the result non-zero even though the writing goes on.
  int16_t s = file->Write(&fExt0Type);
  s |= file->Write(&fExt1Type);
  s |= file->Write(&fExt2Type);
  s |= file->Write(&fExtVal);
  s |= file->Write(&fNormal);
  s |= file->Write(&fReserve);
  s |= file->Write(&fTailleSousElem);
  SousElContour* se = nullptr;
  while (GetSousElem(se, &se)) {
    s |= file->Write(&se->fType);
    s |= file->Write(&se->fNbPt);
    const uint32_t n = NbPtSousElem(se);
    for (uint32_t i = 0; i < n; ++i) {
      double v[3];
      // The stored bytes are written rather than GetPnt's result, which would put the base's
      // transformation into the record.
      std::memcpy(v, reinterpret_cast<char*>(se) + kTailleEntete + kTaillePoint * i, kTaillePoint);
      for (double& c : v) s |= file->Write(&c);
    }
  }
  return s;
}

int16_t Contour::Write(TKivFile* file) {
  int16_t s = ElementTEB::Write(file);
  s |= file->Write(&fCouleurInt);
  s |= EcrireContour(file);
  return s;
}

void Contour::DoNeedDiskSpace(int32_t& size) {
  ElementTEB::DoNeedDiskSpace(size);
  // The fixed fields that Write adds: 4 for the colour, 6 for the three types, 8 for the value, 24
  // for the normal and 4 + 4 for the last two integers.
  size += 50;
  SousElContour* s = nullptr;
  while (GetSousElem(s, &s)) size += static_cast<int32_t>(TailleSousEl(s));
}

// The block: its length must fit the bytes left in the record and the room after the fixed part;
// each header and its points must lie inside that length. Anything else fails the record.
int16_t Contour::LireSousElem(TKivFile* file, const BornesLecture& bornes) {
  const int32_t taille = fTailleSousElem;
  // Emptied first, so every early return below leaves a contour without sub-elements instead of a
  // length with unread bytes behind it.
  fTailleSousElem = 0;
  int32_t mark = 0;
  if (taille < 0 || file->GetDataMark(mark) != 0) return -1;
  // The sums are made in 64 bits so that a very large length cannot wrap round and pass the test.
  if (static_cast<int64_t>(mark) + taille > bornes.fFin ||
      static_cast<uint64_t>(OffsetSousElem()) + static_cast<uint32_t>(taille) > bornes.fPlace)
    return -1;
  char* bloc = Bloc();
  int32_t at = 0;
  int16_t s = 0;
  while (at < taille) {
    if (taille - at < static_cast<int32_t>(kTailleEntete)) return -1;
    SousElContour e{0, 0};
    s |= file->Read(&e.fType);
    s |= file->Read(&e.fNbPt);
    if (s != 0) return s;
    const int64_t fin = at + static_cast<int64_t>(TailleSousEl(&e));
    // The negative count needs its own test: TailleSousEl counts it as no points, so the size
    // alone would let it through.
    if (e.fNbPt < 0 || fin > taille) return -1;
    std::memcpy(bloc + at, &e, kTailleEntete);
    at += static_cast<int32_t>(kTailleEntete);
    for (uint32_t i = 0; i < NbPtSousElem(&e); ++i) {
      double v[3] = {0.0, 0.0, 0.0};
      for (double& c : v) s |= file->Read(&c);
      std::memcpy(bloc + at, v, kTaillePoint);
      at += static_cast<int32_t>(kTaillePoint);
    }
    if (s != 0) return s;
  }
  fTailleSousElem = taille;
  // Must follow the line above, because the size is computed from the block's length. It does not
  // include a history.
  SetTaille(CalculTailleSansHist());
  return s;
}

// Without couleurInt the record holds no interior colour and the field keeps its present value.
int16_t Contour::LireContour(TKivFile* file, const BornesLecture& bornes, bool couleurInt) {
  int16_t s = ElementTEB::Read(file);
  if (couleurInt) s |= file->ReadColor(&fCouleurInt);
  s |= file->Read(&fExt0Type);
  s |= file->Read(&fExt1Type);
  s |= file->Read(&fExt2Type);
  s |= file->Read(&fExtVal);
  s |= file->Read(&fNormal);
  s |= file->Read(&fReserve);
  s |= file->Read(&fTailleSousElem);
  if (s != 0) {
    // The length just read has not been checked against the room, so it must not stay in the
    // object.
    fTailleSousElem = 0;
    return s;
  }
  return LireSousElem(file, bornes);
}

int16_t Contour::Read(TKivFile* file) {
  BornesLecture bornes;
  bornes.fPlace = GetTailleMax();
  return LireBorne(file, bornes);
}

int16_t Contour::LireBorne(TKivFile* file, const BornesLecture& bornes) {
  return LireContour(file, bornes, true);
}

int16_t Contour::Read190606(TKivFile* file, const BornesLecture& bornes) {
  return LireContour(file, bornes, false);
}

int16_t Contour::Read170200(TKivFile* file, const BornesLecture& bornes) {
  int16_t s = ElementTEB::Read(file);
  s |= file->Read(&fReserve);
  s |= file->Read(&fTailleSousElem);
  // This form holds neither the line-end fields nor a normal, so they get fixed values, the normal
  // being the z axis.
  fExt0Type = fExt1Type = fExt2Type = 0;
  fExtVal = 100.0;
  fNormal = XVecteur3(0.0, 0.0, 1.0);
  if (s != 0) {
    fTailleSousElem = 0;
    return s;
  }
  return LireSousElem(file, bornes);
}

// ---- Editing ----

int16_t Contour::ModifierElem(TMatrice4* m, uint8_t mode) {
  Modified();
  Historique* h = nullptr;
  // With a usable history and a mode other than 1, the matrix goes to the history alone and the
  // stored points are not touched here.
  if (mode == 1 || !HasHistorique() || GetHistorique(&h) != 0 || h == nullptr) {
    // The normal is transformed as the difference of two points, so that a translation cancels
    // out: moving by (5, 0, 0) sends the origin to (5, 0, 0) and the tip (0, 0, 1) to (5, 0, 1),
    // which leaves (0, 0, 1).
    XPoint3 o[2] = {XPoint3(0.0, 0.0, 0.0), XPoint3(fNormal.x, fNormal.y, fNormal.z)};
    m->Transforme(o, 2);
    fNormal = o[1] - o[0];
    SousElContour* s = nullptr;
    while (GetSousElem(s, &s)) {
      const uint32_t n = NbPtSousElem(s);
      for (uint32_t i = 0; i < n; ++i) {
        double v[3];
        char* at = reinterpret_cast<char*>(s) + kTailleEntete + kTaillePoint * i;
        // Read raw, not through GetPnt, so that the base's transformation is not written into the
        // stored points.
        std::memcpy(v, at, kTaillePoint);
        XPoint3 p(v[0], v[1], v[2]);
        m->Transforme(&p, 1);
        SetPnt(s, &p, i);
      }
    }
  } else {
    h->Modifier(m);
  }
  return 1;
}

bool Contour::CopieStyle(StyleHachure* out) const {
  BaseDD* base = GetBase();
  SHachureListe* liste = base != nullptr ? base->GetListeHachure() : nullptr;
  if (liste == nullptr) return false;
  // Noted before GetStyle so that the list is unlocked at the end unless the caller already held
  // it locked. The style is copied before that unlocking.
  const bool verrouillee = liste->IsLocked();
  StyleHachure* style = liste->GetStyle(GetBrosse());
  const bool trouve = style != nullptr;
  if (trouve) *out = *style;
  if (!verrouillee) liste->Unlock();
  return trouve;
}

// The style the contour names in the source document comes along: the style of the same name in
// this document, or a copy of it.
void Contour::MajListeAnnexe(BaseDD* source) {
  ElemBase::MajListeAnnexe(source);
  SHachureListe* autre = source != nullptr ? source->GetListeHachure() : nullptr;
  SHachureListe* propre = GetBase() != nullptr ? GetBase()->GetListeHachure() : nullptr;
  if (autre == nullptr || propre == nullptr) return;
  const bool autreVerrouillee = autre->IsLocked(), propreVerrouillee = propre->IsLocked();
  uint32_t id = 0;
  if (StyleHachure* style = autre->GetStyle(GetBrosse())) {
    StyleHachure copie(*style);
    id = propre->AddElem(copie);
  }
  if (!autreVerrouillee) autre->Unlock();
  if (!propreVerrouillee) propre->Unlock();
  // Falls back to brush 1 when the source has no style at this index or AddElem returns 0. When
  // either list is absent, the return above keeps the brush as it was.
  SetBrosse(id != 0 ? id : 1);
}

// param must really be a ContourParam, as the cast is unchecked.
void Contour::GetVElemParam(ElemParam* param) {
  auto* p = static_cast<ContourParam*>(param);
  p->fTexture.Set(GetTexture());
  p->fEpaisseur.Set(GetEpaisseur());
  p->fHachure.Set(GetBrosse());
  p->fFerme = Is(kContourFerme) ? 1 : 0;
  p->fOption2 = Is(kContourRempli) ? 1 : 0;
  p->fOption3 = Is(kContourOption) ? 1 : 0;
  p->fContour = Is(kContourTrace) ? 1 : 0;
  p->fUni = Is(kContourCouleurInt) ? 1 : 0;
  p->fCouleurInterieur.Set(GetCouleurInt());
  p->fCouleur.Set(GetCouleur(1));
  GetElemParam(param);
}

void Contour::Trace(TDessin* device) {
  if (!Is(kElemDessinable)) return;
  PrepareTrace(device);
  device->DrawContour(*this);
  TraceSelection(device);
}

// ---- Four-point contour ----

Contour4::Contour4() : fPlace{} {
  // The room must be set before the appends, which refuse whatever exceeds it. The 4 + 4 * 24 =
  // 100 bytes go into fPlace, which has to lie directly behind the Contour part. Set4Pt later
  // overwrites these four points in place.
  SetTailleMax(static_cast<uint32_t>(sizeof(Contour4)));
  AddNewType(kSousElPolyligne, 4);
  const XPoint3 o(0.0, 0.0, 0.0);
  for (int i = 0; i < 4; ++i) AddPt(&o);
  SetTaille(static_cast<uint32_t>(sizeof(Contour4)));
}

// Each point is compared with the last one kept, not with the first. If p[2] is near p[1], then
// p[0], p[1] and p[3] are kept and p[3] is stored twice.
void Contour4::Set4Pt(const XPoint3 p[4]) {
  XPoint3 k[4];
  int n = 0;
  k[n++] = p[0];
  for (int j = 1; j < 4; ++j)
    if (!p[j].EstProcheDe(k[n - 1])) k[n++] = p[j];
  if (n == 3) k[n++] = k[2];
  if (n == 4)
    for (uint32_t i = 0; i < 4; ++i) SetPt(&k[i], i);
  CalculNormal();
}

// ---- Registration ----

int16_t EnregistrerContour() {
  // The three codes create the same class and differ in the reader, so an older record becomes an
  // ordinary contour once read.
  int16_t s =
      EnregistrerTypeElemBorne<Contour, &Contour::LireBorne>(kTypeContour, kTailleOrigineContour);
  s |= EnregistrerTypeElemBorne<Contour, &Contour::Read190606>(kTypeContour190606,
                                                               kTailleOrigineContour);
  s |= EnregistrerTypeElemBorne<Contour, &Contour::Read170200>(kTypeContour170200,
                                                               kTailleOrigineContour);
  return s;
}
