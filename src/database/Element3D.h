// The classes between the element root and the element kinds: Element3D (bounding box and colour),
// ElementPlat (flat elements and their line-end symbols), ElementTE (line texture and thickness)
// and ElementTEB (brush). Each adds its record part after its base's, in memory and in the file.
#pragma once

#include <cmath>
#include <cstdint>

#include "database/ElemBase.h"
#include "geometry/XPoint3.h"

// Sizes of the record parts in the original layout (record headers store memory sizes in it).
constexpr uint32_t kTailleOrigineElement3D = 152;

class Element3D : public ElemBase {
 public:
  // Size of its class, box (0, 0, 0)-(0, 0, 0), reserved short 0, colour of palette entry 0.
  Element3D();
  // Copies every field, the OpenGL list names included.
  Element3D(const Element3D& other) = default;
  // The header through ElemBase::operator= (no OpenGL lists), then box, reserved short and colour.
  Element3D& operator=(const Element3D& other);
  ~Element3D() override = default;

  int16_t IElement3D(BaseDD* base, ElemParam* param) { return IElemBase(base, param); }

  uint32_t GetCouleur(uint8_t own) const override;
  void SetCouleur(uint32_t colour) override { fCouleur = colour; }
  int16_t GetReserve3D() const { return fReserve3D; }
  void SetReserve3D(int16_t v) { fReserve3D = v; }

  // Stores the box and clears 0x1000.
  void SetEncombrement(const XPoint3& min, const XPoint3& max);
  // Recomputes the box first when 0x1000 is set (no box when that fails).
  bool GetEncombrement(XPoint3* min, XPoint3* max) override;
  // The box drawn as its edges, the dashes restarted.
  void TraceEncombrement(TDessin* device) override;
  bool EstVide() const override { return fMin == fMax; }
  // Region selection: the first mask of the list hides the whole box ('__CA').
  bool IsIn(EqListe* masks) override;
  // Marks the element modified; the kinds transform their geometry and then call it.
  int16_t ModifierElem(TMatrice4* m, uint8_t mode) override;

  // Header, then reserved short and colour; reading maps the colour through the file's colour
  // format and marks the element modified so that its box is computed again.
  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) override;
  void DoNeedDiskSpace(int32_t& size) override;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

 protected:
  // The part as it was stored, without recomputing.
  const XPoint3& GetMinStocke() const { return fMin; }
  const XPoint3& GetMaxStocke() const { return fMax; }

 private:
  XPoint3 fMin;
  XPoint3 fMax;
  int16_t fReserve3D;  // copied and stored; a block keeps its hatch in it
  uint32_t fCouleur;   // 0x00RRGGBB
};

// Flat elements: their line-end symbols.
class ElementPlat : public Element3D {
 public:
  ElementPlat() = default;
  ~ElementPlat() override = default;

  // Emits the line-end symbol of the given kind at `end` into the sink, which answers
  // ActionSeg(p, q) and ActionCer(a, b, c) (three points of a circle). The length of `dir` is the
  // symbol's size; `normal` is the plane's normal; the sign of `kind` is ignored. Kinds: 1 and 2
  // open arrows at 30 degrees (2 reversed), 3 and 4 at 45 degrees, 5 a tick across the line,
  // 6 a circle of diameter |dir|, 7 and 8 a slash at +45 or -45 degrees with a tick; 0 and
  // anything above 8 draw nothing. Returns 0.
  template <class Sink>
  static int16_t DoExtremite(XPoint3& end, XVecteur3& dir, XVecteur3& normal, int16_t kind,
                             Sink& sink);

  // ---- Sections (ElemBaseCoupe.cpp) ----
  // The element's box, flattened onto its own plane, lies almost on the plane.
  bool IsOnPlan(const XPlan& plane);
  // Lying on a useful cut plane the element is built whole with its own attribute; otherwise its
  // objects come domain by domain. A flat element has no cut face of its own.
  void CreeObjCoupe(PrmPers& prm) override;
  void CreeFaceCoupeSeule(PrmPers& prm, int32_t plane) override;

 protected:
  // Texts and dimensions: built whole in every section, neither cut nor clipped to domains.
  void CreeObjCoupeEntier(PrmPers& prm);
};

template <class Sink>
int16_t ElementPlat::DoExtremite(XPoint3& end, XVecteur3& dir, XVecteur3& normal, int16_t kind,
                                 Sink& sink) {
  const int32_t k = kind < 0 ? -static_cast<int32_t>(kind) : kind;
  if (k == 0 || k > 8) return 0;
  XVecteur3 d = dir;
  XVecteur3 n = normal;
  const double longueur = std::sqrt(n * n);
  if (longueur != 0.0) n = n / longueur;
  if (k == 2 || k == 4) d = -d;
  const XVecteur3 s = n ^ d;
  auto fleche = [&](double a) {
    XPoint3 p = end + (d * std::cos(a) + s * std::sin(a));
    XPoint3 q = end + (d * std::cos(a) - s * std::sin(a));
    sink.ActionSeg(p, end);
    sink.ActionSeg(end, q);
  };
  auto trait = [&]() {
    XPoint3 p = end + s;
    XPoint3 q = end - s;
    sink.ActionSeg(p, q);
  };
  auto barre = [&](double t) {
    XPoint3 p = end + (d * std::cos(t) + s * std::sin(t));
    XPoint3 q = end - (s * std::sin(t) + d * std::cos(t));
    sink.ActionSeg(p, q);
    trait();
  };
  const double quart = M_PI / 4.0;
  switch (k) {
    case 1:
    case 2: fleche(M_PI / 6.0); break;
    case 3:
    case 4: fleche(quart); break;
    case 5: trait(); break;
    case 6: {
      XPoint3 a = end + (d * std::cos(quart) + s * std::sin(quart)) / 2.0;
      XPoint3 b = end + (s * std::sin(quart) - d * std::cos(quart)) / 2.0;
      XPoint3 c = end + d / 2.0;
      sink.ActionCer(a, b, c);
      break;
    }
    case 7: barre(quart); break;
    case 8: barre(-quart); break;
    default: break;
  }
  return 0;
}

// Elements drawn with a line texture and a pen thickness.
class ElementTE : public ElementPlat {
 public:
  ElementTE() = default;
  ~ElementTE() override = default;

  int16_t GetTexture() const override { return fTexture; }
  int16_t GetEpaisseur() const override { return fEpaisseur; }
  // Store the value; the OpenGL list is marked for recompiling only when it changed.
  void SetTexture(uint32_t texture) override;
  // The element's pen on the device: texture, thickness and colour (the selection colour when
  // selected); a preview element (0x2000) draws thin and solid without restarting the dashes.
  void PrepareTrace(TDessin* device);
  // A selected element's marks: its box when the preferences ask for it, and marker 7 at each of
  // its points.
  void TraceSelection(TDessin* device);
  void SetEpaisseur(uint32_t thickness) override;
  bool IsPlan() const override { return false; }

  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) override;
  void DoNeedDiskSpace(int32_t& size) override;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

 private:
  int16_t fTexture = 0;
  int16_t fEpaisseur = 0;
};

// Elements that also fill with a brush.
class ElementTEB : public ElementTE {
 public:
  ElementTEB() = default;
  ~ElementTEB() override = default;

  uint32_t GetBrosse() const override { return fBrosse; }
  void SetBrosse(uint32_t brush) override;

  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) override;
  void DoNeedDiskSpace(int32_t& size) override;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

 private:
  uint32_t fBrosse = 1;
};
