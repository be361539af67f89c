// The room: its fields and record, the automatic construction from the region around a point, the
// formatting of quantities in their precision modes and units, and the label expansion.
#include "elements/drafting/ContourPiece.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "database/BaseDD.h"
#include "database/Historique.h"
#include "elements/drafting/GeoDessin.h"
#include "foundation/Messages.h"
#include "foundation/TKivFile.h"
#include "foundation/Unite.h"
#include "geometry/XPlan.h"
#include "params/ContourParam.h"
#include "params/PreferenceApp.h"

namespace {

// Null stands for the rectangle generator; FCrPieceAuto tests it at each construction, so an
// installed generator takes effect from the next automatic room.
GenerateurSurface gGenerateur = nullptr;

// Area unit and precision mode of the application preferences (square metres, automatic, while
// there are none).
int32_t SystemeSurface() { return gPref != nullptr ? gPref->fSystemeSurface : 0; }
int32_t DecimalesSurface() { return gPref != nullptr ? gPref->fDecimalesSurface : 1; }

// The decimal separator of the quantities of a room of this base: the document's, as its lengths
// write it.
char Separateur(BaseDD* base) {
  return Unite::SeparateurDecimal(base != nullptr ? base->GetUniteLongeur() : nullptr);
}

// "value unit", the value with the document's decimal separator, cut to the texts' size.
void Joindre(char* out, double valeur, int32_t mode, int16_t message, char separateur) {
  char nombre[kTailleTextePiece];
  GetTexteValue(valeur, nombre, mode);
  // The replacement relies on GetTexteValue leaving a point whatever the locale; a zero separator
  // keeps that point. The unit word is joined afterwards, so a point inside it is not touched.
  if (separateur != 0)
    for (char* c = nombre; *c != '\0'; ++c)
      if (*c == '.') *c = separateur;
  // Cut to the text's size when longer.
  if (std::snprintf(out, kTailleTextePiece, "%s %s", nombre, GetKivMessage(message)) < 0)
    out[0] = '\0';
}

// Metres in a foot, 0.3048: areas in square metres are divided by it twice, volumes in cubic
// metres three times.
constexpr double kPied = 0.0254 * 12;

}  // namespace

// =============================================================================================
// Region around a point

int16_t GenererSurfaceRectangle(BaseDD*, const XPoint3& point, const XVecteur3& normal,
                                const XVecteur3& extent, int32_t max, XPoint3* out, int32_t& count,
                                double& area) {
  count = 0;
  area = 0.0;
  XVecteur3 X, Y, Z;
  XPlan(point, normal).GetVecDirH(X, Y, Z);
  // The absolute values make the rectangle independent of the direction in which extent points, so
  // the corners below keep the same order around the outline.
  XVecteur3 hx = X * std::fabs(extent * X), hy = Y * std::fabs(extent * Y);
  // An extent along X alone, such as 300000, gives a null hy; both half-sides then become 300000
  // instead of leaving an outline without area.
  if (hx.Norme() == 0.0 || hy.Norme() == 0.0) {
    const double r = extent.Norme();
    hx = X * r;
    hy = Y * r;
  }
  const XPoint3 coins[4] = {point - hx - hy, point + hx - hy, point + hx + hy, point - hx + hy};
  // A max under 4 cuts the corners written, while area stays that of the whole rectangle.
  for (int32_t k = 0; k < 4 && k < max; ++k) out[count++] = coins[k];
  // Coordinates count 100000 to the metre, hence 1e10 to the square metre: half-sides of 200000
  // and 100000 give 4 * 200000 * 100000 / 1e10 = 8.
  area = 4.0 * hx.Norme() * hy.Norme() / 1e10;
  return 0;
}

void InstallerGenerateurSurface(GenerateurSurface g) { gGenerateur = g; }

// =============================================================================================
// Numbers

void GetTexteValue(double x, char* buf, int32_t mode) {
  const char* format = "%.0f";
  switch (mode) {
    case 2: format = x < 1.0 ? "%.2f" : "%.0f"; break;
    case 3: format = "%.6f"; break;
    case 4: format = x < 400.0 ? "%.1f" : "%.0f"; break;
    case 5: format = "%.1f"; break;
    case 6: format = "%.2f"; break;
    default:
      // From 0.001 up this keeps at least three significant digits: 0.5 gives "0.500", 12.345
      // gives "12.3" and 250 gives "250". The case is chosen before rounding, so 9.996 is written
      // "10.00"; a negative x takes this first case.
      if (x < 0.001)
        format = "%.6f";
      else if (x < 0.01)
        format = "%.5f";
      else if (x < 0.1)
        format = "%.4f";
      else if (x < 1.0)
        format = "%.3f";
      else if (x < 10.0)
        format = "%.2f";
      else if (x < 100.0)
        format = "%.1f";
      break;
  }
  std::snprintf(buf, kTailleTextePiece, format, x);
  // Whatever locale the process runs in, the point is the separator.
  const char* point = std::localeconv()->decimal_point;
  if (point != nullptr && point[0] != '.' && point[0] != '\0')
    for (char* c = buf; *c != '\0'; ++c)
      if (*c == point[0]) *c = '.';
}

// =============================================================================================
// Quantities of a contour

void Contour::GetTextePerimetre(char* out) {
  out[0] = '\0';
  Unite* unite = GetBase() != nullptr ? GetBase()->GetUniteLongeur() : nullptr;
  // The text stays empty when the contour has no base or its base has no length unit.
  if (unite != nullptr) unite->NumToPouce(GetPerimetrePiece(), out, kTailleTextePiece);
}

void Contour::GetTexteSurface(char* out) {
  out[0] = '\0';
  const double S = GetSurface(nullptr);
  // Square feet: 10 square metres give about 107.64, which the yard case divides by 9 for about
  // 11.96. A unit outside 0 to 2 leaves the text empty.
  const double f = S / kPied / kPied;
  switch (SystemeSurface()) {
    case 0: Joindre(out, S, DecimalesSurface(), kMessageM2, Separateur(GetBase())); break;
    case 1: Joindre(out, f, DecimalesSurface(), kMessagePied2, Separateur(GetBase())); break;
    case 2: Joindre(out, f / 3 / 3, DecimalesSurface(), kMessageYard2, Separateur(GetBase())); break;
    default: break;
  }
}

// Gives the number behind GetTexteSurface in the same unit but unrounded, so the two switches have
// to change together; an unknown unit gives 0.
double Contour::GetValeurSurface() {
  const double S = GetSurface(nullptr);
  const double f = S / kPied / kPied;
  switch (SystemeSurface()) {
    case 0: return S;
    case 1: return f;
    case 2: return f / 9;
    default: return 0.0;
  }
}

// =============================================================================================
// The room

ContourPiece::ContourPiece() : fTexteBase{}, fHauteurMoyenne(0.0), fReserveP{0.0, 0.0, 0.0, 0.0} {
  SetNormal(XVecteur3(0.0, 0.0, 1.0));
  // The size covers the object alone, without any sub-element behind it.
  SetTaille(static_cast<uint32_t>(sizeof(ContourPiece)));
}

// The sub-elements lie in memory directly behind the object, so the room must be allocated with
// space for them, and a field added to the class moves where they start.
SousElContour* ContourPiece::GetFirstSousElem() const {
  return reinterpret_cast<SousElContour*>(const_cast<char*>(reinterpret_cast<const char*>(this)) +
                                          sizeof(ContourPiece));
}

void ContourPiece::GetName(char* buffer) { std::strcpy(buffer, "ContourPiece"); }

void ContourPiece::SetTexteBase(const char* texte) {
  // The text is cut at 255 characters and terminated. Bytes of a longer earlier template may
  // remain behind the terminator, which is why the other methods measure with strnlen. texte must
  // not be null.
  std::snprintf(fTexteBase, sizeof fTexteBase, "%s", texte);
}

void ContourPiece::GetTexteBase(char* out) const {
  // All 256 bytes are copied whatever the text's length, so out must be that large.
  std::memcpy(out, fTexteBase, sizeof fTexteBase);
  out[kTailleTextePiece - 1] = '\0';
}

void ContourPiece::GetTexteHauteurMoyenne(char* out) {
  out[0] = '\0';
  Unite* unite = GetBase() != nullptr ? GetBase()->GetUniteLongeur() : nullptr;
  if (unite != nullptr) unite->NumToPouce(fHauteurMoyenne, out, kTailleTextePiece);
}

double ContourPiece::GetVolumePiece() {
  // The area is in square metres and the height in stored units, 100000 to the metre: 20 square
  // metres under a height of 250000 give 20 * 250000 / 100000 = 50 cubic metres.
  XPlan plan(XPoint3(0.0, 0.0, 0.0), GetNormal(0));
  return GetSurface(&plan) * fHauteurMoyenne / 100000.0;
}

// The volume texts take the area's unit and precision, which they first copy into their own.
void ContourPiece::GetTexteVolume(char* out) {
  out[0] = '\0';
  // This writes to the shared preferences, so a volume unit or precision set separately is lost;
  // the switch below reads the area's settings and does not depend on the copy.
  if (gPref != nullptr) {
    gPref->fSystemeVolume = gPref->fSystemeSurface;
    gPref->fDecimalesVolume = gPref->fDecimalesSurface;
  }
  const double V = GetVolumePiece();
  // Cubic feet: 50 cubic metres give about 1765.7, which the yard case divides by 27 (3 * 3 * 3)
  // for about 65.4.
  const double g = V / kPied / kPied / kPied;
  switch (SystemeSurface()) {
    case 0: Joindre(out, V, DecimalesSurface(), kMessageM3, Separateur(GetBase())); break;
    case 1: Joindre(out, g, DecimalesSurface(), kMessagePied3, Separateur(GetBase())); break;
    case 2: Joindre(out, g / 27, DecimalesSurface(), kMessageYard3, Separateur(GetBase())); break;
    default: break;
  }
}

double ContourPiece::GetValeurVolume() {
  const double V = GetVolumePiece();
  const double g = V / kPied / kPied / kPied;
  switch (SystemeSurface()) {
    case 0: return V;
    case 1: return g;
    case 2: return g / 27;
    default: return 0.0;
  }
}

// Each field is expanded as it comes, within the 255 characters of a label; when the label does
// not hold in them, out keeps what it had.
void ContourPiece::GenererTexte(char* out) {
  char S[kTailleTextePiece], V[kTailleTextePiece], P[kTailleTextePiece];
  // The three texts are made even if the template names none of them, so the preference copy in
  // GetTexteVolume happens with every label.
  GetTexteSurface(S);
  GetTexteVolume(V);
  GetTextePerimetre(P);
  char resultat[kTailleTextePiece];
  size_t n = 0;
  const size_t limite = kTailleTextePiece - 1;
  // Takes a piece whole or refuses it, keeping one byte for the terminator: with n at 250, a text
  // of 5 characters still fits and one of 6 ends the expansion.
  auto ajouter = [&](const char* t, size_t l) {
    if (n + l > limite) return false;
    std::memcpy(resultat + n, t, l);
    n += l;
    return true;
  };
  const size_t longueur = strnlen(fTexteBase, kTailleTextePiece - 1);
  for (size_t i = 0; i < longueur; ++i) {
    const char c = fTexteBase[i];
    bool ok = true;
    // A '^' before another character, or at the end of the template, is copied as it stands: "^^S"
    // gives a '^' followed by the area.
    if (c == '^' && i + 1 < longueur &&
        (fTexteBase[i + 1] == 'S' || fTexteBase[i + 1] == 'V' || fTexteBase[i + 1] == 'L')) {
      const char* champ = fTexteBase[i + 1] == 'S' ? S : (fTexteBase[i + 1] == 'V' ? V : P);
      ok = ajouter(champ, std::strlen(champ));
      ++i;
    } else {
      ok = ajouter(&c, 1);
    }
    if (!ok) return;
  }
  resultat[n] = '\0';
  std::memcpy(out, resultat, n + 1);
}

// ---- Record ----

int16_t ContourPiece::Write(TKivFile* file) {
  int16_t s = Contour::Write(file);
  // The length counts the terminator: "^S" is written as 3, then '^', 'S' and 0. LireQueue reads
  // the same sequence, so a change of order or size here must be made there and in DoNeedDiskSpace
  // too.
  const auto L = static_cast<int16_t>(strnlen(fTexteBase, kTailleTextePiece - 1) + 1);
  s |= file->Write(&L);
  for (int16_t i = 0; i < L; ++i)
    s |= file->Write(static_cast<char>(i < L - 1 ? fTexteBase[i] : 0));
  s |= file->Write(&fHauteurMoyenne);
  for (double& r : fReserveP) s |= file->Write(&r);
  return s;
}

void ContourPiece::DoNeedDiskSpace(int32_t& size) {
  Contour::DoNeedDiskSpace(size);
  // Two bytes of length, the template with its terminator, then 40 bytes for the mean height and
  // the four reserved doubles: "^S" adds 2 + 3 + 40 = 45.
  size += 2 + static_cast<int32_t>(strnlen(fTexteBase, kTailleTextePiece - 1) + 1) + 40;
}

int16_t ContourPiece::LireQueue(TKivFile* file, const BornesLecture& bornes) {
  int16_t L = 0;
  int16_t s = file->Read(&L);
  int32_t mark = 0;
  if (s != 0 || file->GetDataMark(mark) != 0) return -1;
  // Checked before a field of the room changes: the L characters and the 40 bytes of doubles must
  // end by fFin. A length of 0 passes and leaves an empty template.
  if (L < 0 || L > kTailleTextePiece || static_cast<int64_t>(mark) + L + 40 > bornes.fFin)
    return -1;
  std::memset(fTexteBase, 0, sizeof fTexteBase);
  for (int16_t i = 0; i < L; ++i) s |= file->Read(&fTexteBase[i]);
  // A record may hold 256 characters without a terminator among them; the last one is given up for
  // it.
  fTexteBase[kTailleTextePiece - 1] = '\0';
  s |= file->Read(&fHauteurMoyenne);
  for (double& r : fReserveP) s |= file->Read(&r);
  return s;
}

int16_t ContourPiece::Read(TKivFile* file) {
  BornesLecture bornes;
  bornes.fPlace = GetTailleMax();
  return LireBorne(file, bornes);
}

int16_t ContourPiece::LireBorne(TKivFile* file, const BornesLecture& bornes) {
  const int16_t s = LireContour(file, bornes, true);
  if (s != 0) return s;
  return LireQueue(file, bornes);
}

// Differs from LireBorne only in the flag passed to LireContour; the room's own part has the same
// layout under both codes.
int16_t ContourPiece::Read190606(TKivFile* file, const BornesLecture& bornes) {
  const int16_t s = LireContour(file, bornes, false);
  if (s != 0) return s;
  return LireQueue(file, bornes);
}

void ContourPiece::GetVElemParam(ElemParam* param) {
  // The cast is unchecked: the caller must pass a ContourParam.
  static_cast<ContourParam*>(param)->fHauteurPiece.Set(fHauteurMoyenne);
  Contour::GetVElemParam(param);
}

void ContourPiece::EffaceHistorique(uint32_t size) {
  FlagOFF(kElemHistorique);
  // A size of 0 asks for the computed size without history. The maximum is set to the same value,
  // so no spare space stays declared behind the element.
  const uint32_t taille = size != 0 ? size : CalculTailleSansHist();
  SetTaille(taille);
  SetTailleMax(taille);
}

// ---- Constructions ----

int16_t ContourPiece::ExecuteHisto(Historique* h) {
  // The filled variants share the construction of the plain ones; a function number not listed
  // here is refused with -1.
  switch (h->GetNumFonction()) {
    case kFnPiece:
    case kFnPieceRemplie: return FCrCont(h);
    case kFnPieceAuto:
    case kFnPieceAutoRemplie: return FCrPieceAuto(h);
    case kFnCoupeContour: return FCoupeContour2(h);
    default: return -1;
  }
}

namespace {

// The region's outline as the room's points: the search works to a few hundredths of a unit, so a
// coordinate that close to a whole unit is put back on it; a point repeated (the outline closed on
// its first point) or lying on the line of its two neighbours is no vertex of the room.
int32_t NettoyerContour(XPoint3* pts, int32_t count) {
  constexpr double kArrondi = 0.05;
  auto recaler = [](double& v) {
    const double r = std::round(v);
    // 100.04 becomes 100, while 100.3 stays as it is.
    if (std::fabs(v - r) <= kArrondi) v = r;
  };
  for (int32_t i = 0; i < count; ++i) {
    recaler(pts[i].x);
    recaler(pts[i].y);
    recaler(pts[i].z);
  }
  std::vector<XPoint3> v(pts, pts + count);
  bool change = true;
  // A removal changes the neighbours and invalidates a, b and c, so the search restarts from the
  // first point. It ends after a pass without removal, or with two points left, which FCrPieceAuto
  // refuses.
  while (change && v.size() >= 3) {
    change = false;
    for (size_t i = 0; i < v.size() && v.size() >= 3; ++i) {
      const XPoint3& a = v[(i + v.size() - 1) % v.size()];
      const XPoint3& b = v[i];
      const XPoint3& c = v[(i + 1) % v.size()];
      const XVecteur3 ab = b - a, bc = c - b;
      const bool double_ = ab.Norme() <= kArrondi;
      const double l = ab.Norme() * bc.Norme();
      // Comparing with the product of the lengths makes this a test of angle, not of size: (0,0),
      // (10,0), (20,0) lose the middle point. The positive dot product keeps a point where the
      // outline turns straight back.
      const bool aligne = l > 0.0 && (ab ^ bc).Norme() <= 1e-9 * l && ab * bc > 0.0;
      if (double_ || aligne) {
        v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
        change = true;
        break;
      }
    }
  }
  std::copy(v.begin(), v.end(), pts);
  return static_cast<int32_t>(v.size());
}

}  // namespace

// The outline of the region around the seed point, at most 100 points; under three is no room.
int16_t ContourPiece::FCrPieceAuto(Historique* h) {
  dessin::LectureHisto l{h, GetBase()};
  // Parameter 1 is the normal, 2 the seed point and 3 a point whose offset from the seed is the
  // extent given to the generator. One test of l.code covers the three reads.
  const XVecteur3 normal = l.Vec(1);
  const XPoint3 P = l.Pt(2), Q = l.Pt(3);
  if (l.code != 0) return l.code;
  XPoint3 pts[100];
  int32_t count = 0;
  double aire = 0.0;
  GenerateurSurface g = gGenerateur != nullptr ? gGenerateur : GenererSurfaceRectangle;
  g(GetBase(), P, normal, Q - P, 100, pts, count, aire);
  if (count < 3 || count > 100) return -1;
  // Cleaning works in place and only removes points, so the outline still fits pts, but it can
  // fall under three and needs the second test.
  count = NettoyerContour(pts, count);
  if (count < 3) return -1;
  if (RemplacerPolyligne(pts, count, h->GetTaille()) != 0) return -1;
  SetNormal(normal);
  FinConstruction(h);
  return 0;
}

// Both codes create the same class and differ in the reader; GetType answers kTypeContourPiece for
// either.
int16_t EnregistrerContourPiece() {
  int16_t s = EnregistrerTypeElemBorne<ContourPiece, &ContourPiece::LireBorne>(
      kTypeContourPiece, kTailleOrigineContourPiece);
  s |= EnregistrerTypeElemBorne<ContourPiece, &ContourPiece::Read190606>(
      kTypeContourPiece190606, kTailleOrigineContourPiece);
  return s;
}
