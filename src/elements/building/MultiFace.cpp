// The mesh element: its inline arrays and their size rules, the accessors, growing in place with
// merging of near points, and the record in its current and 1999 forms. The rebuilding of a face
// of a block from its construction history is in MultiFaceBloc.cpp.
#include "elements/building/MultiFace.h"

#include <cstring>

#include "database/BaseDD.h"
#include "database/Historique.h"
#include "database/Raccord.h"
#include "elements/building/BlocGeo.h"
#include "foundation/TKivFile.h"
#include "geometry/XPlan.h"
#include "params/ElemParam.h"

namespace {

// Bytes of history room kept after the arrays of a face of a block (its empty history).
constexpr uint32_t kTailleHistoVide = MultiFace::kTailleHistoVide;

}  // namespace

// An empty mesh is the fixed part alone. The arrays follow it in the same record: points of 24
// bytes, segments of 8, triangles of 16 and quads of 20. Their offsets come from the four counts,
// so counts and size must always be changed together.
MultiFace::MultiFace()
    : fTexture(0),
      fEpaisseur(0),
      fTypeMF(0),
      fNbPoint(0),
      fNbSegment(0),
      fNbFacette3(0),
      fNbFacette4(0) {
  SetTaille(static_cast<uint32_t>(sizeof(MultiFace)));
  FlagOFF(0x80000000u);
}

// Lays out a mesh of known counts; the caller must already have room for it, as none is checked
// here. The counts are set before OffFin() is asked, since it depends on them. Only the facet
// flags are cleared: points and indices are still to be filled.
MultiFace* MultiFace::IMultiFace(BaseDD* base, ElemParam* param, uint32_t p, uint32_t s, uint32_t t,
                                 uint32_t q) {
  IElemBase(base, param);
  FlagOFF(0x80000000u);
  fNbPoint = p;
  fNbSegment = s;
  fNbFacette3 = t;
  fNbFacette4 = q;
  SetTaille(static_cast<uint32_t>(sizeof(MultiFace)) + OffFin());
  for (uint32_t i = 0; i < t; ++i) Fac3(i)[3] = 0;
  for (uint32_t i = 0; i < q; ++i) Fac4(i)[4] = 0;
  return this;
}

uint32_t MultiFace::EvalueTaille(uint32_t p, uint32_t s, uint32_t t, uint32_t q) {
  // A square with 4 points, 4 segments and one quad takes 96 + 32 + 20 = 148 bytes, on top of the
  // fixed part and the history room.
  return static_cast<uint32_t>(sizeof(MultiFace)) + kTailleHistoVide + 24 * p + 8 * s + 16 * t +
         20 * q;
}

uint32_t MultiFace::CalculTailleMax() {
  // 32000 serves as the ceiling while no buffer size has been set.
  return BaseDD::gBuffer0Size != 0 ? BaseDD::gBuffer0Size : 32000;
}

// The room is checked first, so on -1 the old counts and size still stand. On success nothing is
// moved: new counts shift the arrays, and their contents must be written again.
int16_t MultiFace::SetNbPointSegFac3Fac4(uint32_t p, uint32_t s, uint32_t t, uint32_t q) {
  const uint32_t taille = EvalueTaille(p, s, t, q);
  if (GetTailleMax() < taille) return -1;
  fNbPoint = p;
  fNbSegment = s;
  fNbFacette3 = t;
  fNbFacette4 = q;
  SetTaille(taille);
  return 0;
}

void MultiFace::SetTexture(uint32_t v) {
  // The comparison is made on the 16 bits that are stored, so the display list goes stale only on
  // a real change: 65539 is kept as 3 and does not count as a change from 3.
  if (static_cast<int16_t>(v) != fTexture) FlagON(kElemListeGL);
  fTexture = static_cast<int16_t>(v);
}

void MultiFace::SetEpaisseur(uint32_t v) {
  if (static_cast<int16_t>(v) != fEpaisseur) FlagON(kElemListeGL);
  fEpaisseur = static_cast<int16_t>(v);
}

// ---- Accessors ----
XPoint3 MultiFace::GetPoint(uint32_t i) const {
  XPoint3 p;
  if (i >= fNbPoint) return p;
  // The inline bytes are copied, which asks no alignment of them. The stored coordinates then go
  // through the base's transformation, so the result is the placed point; a number out of range
  // gives a default point.
  std::memcpy(&p, Donnees() + 24 * i, 24);
  if (GetBase() != nullptr) GetBase()->TransformePt(&p);
  return p;
}

int16_t MultiFace::GetPt(XPoint3* out, uint32_t i) const {
  // Unlike GetPoint, this tells a bad number from a real point, and leaves out untouched.
  if (i >= fNbPoint) return -1;
  *out = GetPoint(i);
  return 0;
}

// Stores the coordinates as given, without undoing the base's transformation. The number is not
// checked: the room for it must have been opened before.
void MultiFace::SetPoint(uint32_t i, const XPoint3& p) { std::memcpy(Donnees() + 24 * i, &p, 24); }

// A number outside the mesh (a nearest-edge search that found none answers -1) writes nothing.
void MultiFace::GetSegment(uint32_t i, uint32_t& i1, uint32_t& i2) const {
  // As an unsigned number -1 becomes 4294967295, which this test catches; i1 and i2 keep the
  // caller's values.
  if (i >= fNbSegment) return;
  i1 = Seg(i)[0];
  i2 = Seg(i)[1];
}
void MultiFace::GetSegment(uint32_t i, XPoint3& a, XPoint3& b) const {
  if (i >= fNbSegment) return;
  a = GetPoint(Seg(i)[0]);
  b = GetPoint(Seg(i)[1]);
}
void MultiFace::SetSegment(uint32_t i, uint32_t i1, uint32_t i2) {
  Seg(i)[0] = i1;
  Seg(i)[1] = i2;
}
// The facet accessors, unlike those of segments, do not check the number; the caller must keep it
// below the facet count.
void MultiFace::GetFacette3(uint32_t i, uint32_t& i1, uint32_t& i2, uint32_t& i3) const {
  i1 = Fac3(i)[0];
  i2 = Fac3(i)[1];
  i3 = Fac3(i)[2];
}
void MultiFace::GetFacette4(uint32_t i, uint32_t& i1, uint32_t& i2, uint32_t& i3,
                            uint32_t& i4) const {
  i1 = Fac4(i)[0];
  i2 = Fac4(i)[1];
  i3 = Fac4(i)[2];
  i4 = Fac4(i)[3];
}
void MultiFace::GetFacette3(uint32_t i, XPoint3& a, XPoint3& b, XPoint3& c) const {
  a = GetPoint(Fac3(i)[0]);
  b = GetPoint(Fac3(i)[1]);
  c = GetPoint(Fac3(i)[2]);
}
void MultiFace::GetFacette4(uint32_t i, XPoint3& a, XPoint3& b, XPoint3& c, XPoint3& d) const {
  a = GetPoint(Fac4(i)[0]);
  b = GetPoint(Fac4(i)[1]);
  c = GetPoint(Fac4(i)[2]);
  d = GetPoint(Fac4(i)[3]);
}
void MultiFace::SetFacette3(uint32_t i, uint32_t i1, uint32_t i2, uint32_t i3) {
  uint32_t* f = Fac3(i);
  f[0] = i1;
  f[1] = i2;
  f[2] = i3;
  // Writing the corners also clears the flags, so SetFlag3 has to come after this call.
  f[3] = 0;
}
void MultiFace::SetFacette4(uint32_t i, uint32_t i1, uint32_t i2, uint32_t i3, uint32_t i4) {
  uint32_t* f = Fac4(i);
  f[0] = i1;
  f[1] = i2;
  f[2] = i3;
  f[3] = i4;
  f[4] = 0;
}
// The flag word follows the corner indices: word 3 of a triangle, word 4 of a quad.
uint32_t MultiFace::GetFlag3(uint32_t i) const { return Fac3(i)[3]; }
uint32_t MultiFace::GetFlag4(uint32_t i) const { return Fac4(i)[4]; }
void MultiFace::SetFlag3(uint32_t i, uint32_t f) { Fac3(i)[3] = f; }
void MultiFace::SetFlag4(uint32_t i, uint32_t f) { Fac4(i)[4] = f; }

bool MultiFace::EstVide() const {
  // Points alone, with no segment or facet between them, count as an empty mesh.
  if (fNbSegment == 0 && fNbFacette3 == 0 && fNbFacette4 == 0) return true;
  return Element3D::EstVide();
}

XPoint3 MultiFace::GetCentre() const {
  if (fNbPoint == 0) return XPoint3();
  const XPoint3 premier = GetPoint(0);
  XPoint3 c = premier;
  // The mean is built from offsets to the first point, which keeps the summed terms small when the
  // mesh is far from the origin. For x = 10, 12, 17 it is 10 + 2/3 + 7/3 = 13.
  for (uint32_t i = 1; i < fNbPoint; ++i) c += (GetPoint(i) - premier) / fNbPoint;
  return c;
}

// Checks the indices only: each must be below the point count, so a mesh without points may have
// no segment or facet.
bool MultiFace::IsCoherent() const {
  for (uint32_t i = 0; i < fNbSegment; ++i)
    for (int k = 0; k < 2; ++k)
      if (Seg(i)[k] >= fNbPoint) return false;
  for (uint32_t i = 0; i < fNbFacette3; ++i)
    for (int k = 0; k < 3; ++k)
      if (Fac3(i)[k] >= fNbPoint) return false;
  for (uint32_t i = 0; i < fNbFacette4; ++i)
    for (int k = 0; k < 4; ++k)
      if (Fac4(i)[k] >= fNbPoint) return false;
  return true;
}

// ---- Growing in place: one move of the arrays behind the one extended, never past the room ----
bool MultiFace::Ouvrir(uint32_t at, uint32_t n) {
  // The sum is made in 64 bits so that it cannot wrap. fPlaceManquee keeps the failure, because
  // the adding methods return 0 both then and for their first item.
  if (static_cast<uint64_t>(GetTaille()) + n > GetTailleMax()) {
    fPlaceManquee = true;
    return false;
  }
  // The end is computed from the old counts, so callers raise a count only after this returns
  // true.
  const uint32_t fin = OffFin();
  // Source and target may overlap, hence memmove. Adding a point to 2 points and 1 segment opens
  // at 48: the 8 bytes of the segment go from 48 to 72. Nothing stored after the arrays is moved.
  if (fin > at) std::memmove(Donnees() + at + n, Donnees() + at, fin - at);
  SetTaille(GetTaille() + n);
  return true;
}

// The first stored point within the coordinate tolerance, or a new last point; 0 without room.
uint32_t MultiFace::AjouterPoint(const XPoint3& p) {
  for (uint32_t i = 0; i < fNbPoint; ++i)
    if (p.EstProcheDe(GetPoint(i))) return i;
  // A new point goes at the end of the points, just where the segments start, so all the later
  // arrays shift by 24 bytes.
  if (!Ouvrir(OffSeg(), 24)) return 0;
  const uint32_t i = fNbPoint++;
  SetPoint(i, p);
  return i;
}

uint32_t MultiFace::AjouterSegment(const XPoint3& a, const XPoint3& b) {
  const uint32_t i1 = AjouterPoint(a);
  const uint32_t i2 = AjouterPoint(b);
  // The two ends are added first, and stay in the mesh even if there is no room left for the
  // segment.
  if (!Ouvrir(OffFac3(), 8)) return 0;
  const uint32_t i = fNbSegment++;
  SetSegment(i, i1, i2);
  return i;
}

uint32_t MultiFace::AjouterFacette3(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
  const uint32_t i1 = AjouterPoint(a);
  const uint32_t i2 = AjouterPoint(b);
  const uint32_t i3 = AjouterPoint(c);
  // A triangle with merged corners has no area and is dropped. The 0 returned then is not a facet
  // number, and fPlaceManquee is not set by this case.
  if (i1 == i2 || i1 == i3 || i2 == i3) return 0;
  if (!Ouvrir(OffFac4(), 16)) return 0;
  const uint32_t i = fNbFacette3++;
  SetFacette3(i, i1, i2, i3);
  return i;
}

// Four distinct corners make a quad; two merged corners fall back to the triangle of the others.
uint32_t MultiFace::AjouterFacette4(const XPoint3& a, const XPoint3& b, const XPoint3& c,
                                    const XPoint3& d) {
  const uint32_t i1 = AjouterPoint(a);
  const uint32_t i2 = AjouterPoint(b);
  const uint32_t i3 = AjouterPoint(c);
  const uint32_t i4 = AjouterPoint(d);
  const bool distincts = i1 != i2 && i1 != i3 && i1 != i4 && i2 != i3 && i2 != i4 && i3 != i4;
  if (distincts) {
    if (!Ouvrir(OffFin(), 20)) return 0;
    const uint32_t i = fNbFacette4++;
    SetFacette4(i, i1, i2, i3, i4);
    return i;
  }
  // One corner of the merged pair is left out: a if it meets any other, else b, else c. If i2
  // equals i4, the triangle is a, c, d. When more corners have merged, AjouterFacette3 finds two
  // equal and adds nothing.
  if (i1 == i2 || i1 == i3 || i1 == i4) return AjouterFacette3(b, c, d);
  if (i2 == i3 || i2 == i4) return AjouterFacette3(a, c, d);
  return AjouterFacette3(a, b, d);
}

// ---- Element interface ----
void MultiFace::GetName(char* buffer) { std::strcpy(buffer, "MultiFace"); }

Historique* MultiFace::GetHistoriquePos() {
  // The history starts right behind the arrays, so its place moves whenever a count changes.
  return reinterpret_cast<Historique*>(Donnees() + OffFin());
}

int16_t MultiFace::ChangeTaille() {
  Historique* h = nullptr;
  // Only a mesh with this history asks for room to grow; without it the answer is 0.
  if (GetHistorique(&h) != 0 || h->GetNumFonction() != kFnMultiFaceBloc) return 0;
  const uint32_t zone = CalculTailleMax();
  // All the remaining room is asked for: 32000 with a size of 1200 gives 30800. The test comes
  // first because an unsigned difference would wrap.
  return static_cast<int16_t>(zone > GetTaille() ? zone - GetTaille() : 0);
}

int16_t MultiFace::ExecuteHisto(Historique* h) {
  const uint32_t fn = h->GetNumFonction();
  // Both history codes, the current and the former one, are replayed by the same method; any other
  // is refused.
  if (fn == kFnMultiFaceBloc || fn == kFnMultiFaceBlocAncien) return FaceDeBloc(h);
  return -1;
}

// ---- Record: the stored points (not placed), 32-bit indices, no facet flags ----
int16_t MultiFace::Write(TKivFile* file) {
  // The order of the fields is the format itself, and LireBorne must follow it step by step.
  int16_t s = Element3D::Write(file);
  s |= file->Write(&fTexture);
  s |= file->Write(&fEpaisseur);
  s |= file->Write(&fTypeMF);
  s |= file->Write(&fNbPoint);
  s |= file->Write(&fNbSegment);
  s |= file->Write(&fNbFacette3);
  s |= file->Write(&fNbFacette4);
  for (uint32_t i = 0; i < fNbPoint; ++i) {
    XPoint3 p;
    // Read from the raw bytes, not through GetPoint, or the base's transformation would be applied
    // a second time after reloading.
    std::memcpy(&p, Donnees() + 24 * i, 24);
    s |= file->Write(&p);
  }
  for (uint32_t i = 0; i < fNbSegment; ++i)
    for (int k = 0; k < 2; ++k) s |= file->Write(&Seg(i)[k]);
  for (uint32_t i = 0; i < fNbFacette3; ++i)
    for (int k = 0; k < 3; ++k) s |= file->Write(&Fac3(i)[k]);
  for (uint32_t i = 0; i < fNbFacette4; ++i)
    for (int k = 0; k < 4; ++k) s |= file->Write(&Fac4(i)[k]);
  return s;
}

void MultiFace::DoNeedDiskSpace(int32_t& size) {
  Element3D::DoNeedDiskSpace(size);
  // The 22 bytes are three 16-bit fields and four 32-bit counts. A triangle takes 12 bytes and a
  // quad 16, four less than in memory, because their flags are not written.
  size += static_cast<int32_t>(22 + 24 * fNbPoint + 8 * fNbSegment + 12 * fNbFacette3 +
                               16 * fNbFacette4);
}

int16_t MultiFace::Read(TKivFile* file) {
  BornesLecture bornes;
  bornes.fPlace = GetTailleMax();
  return LireBorne(file, bornes);
}

// The arrays of the counts fit both the bytes left in the record and the room in memory.
bool MultiFace::CompteOk(uint64_t disque, int32_t mark, const BornesLecture& bornes) const {
  // The products are made in 64 bits: 200 million points need 4.8 billion bytes, which would wrap
  // in 32 and could pass the test.
  const uint64_t memoire = static_cast<uint64_t>(sizeof(MultiFace)) + 24ull * fNbPoint +
                           8ull * fNbSegment + 16ull * fNbFacette3 + 20ull * fNbFacette4;
  return static_cast<int64_t>(mark) + static_cast<int64_t>(disque) <= bornes.fFin &&
         memoire <= bornes.fPlace;
}

// Fills the arrays straight into the element's room, so the counts must have passed CompteOk
// first. With court set, the indices are 16 bits wide in the file and are widened as they are
// read.
int16_t MultiFace::LireTableaux(TKivFile* file, bool court) {
  int16_t s = 0;
  for (uint32_t i = 0; i < fNbPoint; ++i) {
    XPoint3 p;
    s |= file->Read(&p);
    SetPoint(i, p);
  }
  auto lire = [&](uint32_t* v) {
    if (!court) return file->Read(v);
    uint16_t w = 0;
    const int16_t r = file->Read(&w);
    *v = w;
    return r;
  };
  for (uint32_t i = 0; i < fNbSegment; ++i)
    for (int k = 0; k < 2; ++k) s |= lire(&Seg(i)[k]);
  for (uint32_t i = 0; i < fNbFacette3; ++i) {
    for (int k = 0; k < 3; ++k) s |= lire(&Fac3(i)[k]);
    // The record holds no flags, so the word is cleared instead of keeping whatever the memory
    // held.
    Fac3(i)[3] = 0;
  }
  for (uint32_t i = 0; i < fNbFacette4; ++i) {
    for (int k = 0; k < 4; ++k) s |= lire(&Fac4(i)[k]);
    Fac4(i)[4] = 0;
  }
  SetTaille(static_cast<uint32_t>(sizeof(MultiFace)) + OffFin());
  // Indices from the file are checked before the mesh is accepted, since the accessors use them to
  // reach points without a status of their own.
  if (s == 0 && !IsCoherent()) s = -1;
  return s;
}

int16_t MultiFace::LireBorne(TKivFile* file, const BornesLecture& bornes) {
  int16_t s = Element3D::Read(file);
  s |= file->Read(&fTexture);
  s |= file->Read(&fEpaisseur);
  s |= file->Read(&fTypeMF);
  s |= file->Read(&fNbPoint);
  s |= file->Read(&fNbSegment);
  s |= file->Read(&fNbFacette3);
  s |= file->Read(&fNbFacette4);
  int32_t mark = 0;
  // The counts are used only if every field was read; the mark gives the place where the arrays
  // begin.
  if (s != 0 || file->GetDataMark(mark) != 0) return -1;
  const uint64_t disque =
      24ull * fNbPoint + 8ull * fNbSegment + 12ull * fNbFacette3 + 16ull * fNbFacette4;
  if (!CompteOk(disque, mark, bornes)) {
    // The counts go back to zero so that the refused element does not announce arrays that were
    // never read.
    fNbPoint = fNbSegment = fNbFacette3 = fNbFacette4 = 0;
    return -1;
  }
  return LireTableaux(file, false);
}

// The older form has no texture or thickness, which are set to 0, and its counts are 16 bits wide.
int16_t MultiFace::Read151099(TKivFile* file, const BornesLecture& bornes) {
  int16_t s = Element3D::Read(file);
  s |= file->Read(&fTypeMF);
  uint16_t n[4] = {0, 0, 0, 0};
  for (uint16_t& v : n) s |= file->Read(&v);
  fTexture = fEpaisseur = 0;
  fNbPoint = n[0];
  fNbSegment = n[1];
  fNbFacette3 = n[2];
  fNbFacette4 = n[3];
  int32_t mark = 0;
  if (s != 0 || file->GetDataMark(mark) != 0) return -1;
  // Indices of 2 bytes make the arrays smaller on disk than in memory: 10 triangles take 60 bytes
  // in the record but 160 once loaded, and CompteOk tests both.
  const uint64_t disque =
      24ull * fNbPoint + 4ull * fNbSegment + 6ull * fNbFacette3 + 8ull * fNbFacette4;
  if (!CompteOk(disque, mark, bornes)) {
    fNbPoint = fNbSegment = fNbFacette3 = fNbFacette4 = 0;
    return -1;
  }
  return LireTableaux(file, true);
}

int16_t EnregistrerMultiFace() {
  // One class serves both type codes; only the reading method differs, and either form ends up in
  // the same layout in memory.
  int16_t s = EnregistrerTypeElemBorne<MultiFace, &MultiFace::LireBorne>(kTypeMultiFace,
                                                                         kTailleOrigineMultiFace);
  s |= EnregistrerTypeElemBorne<MultiFace, &MultiFace::Read151099>(kTypeMultiFace151099,
                                                                   kTailleOrigineMultiFace);
  return s;
}
