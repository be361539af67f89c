// Accessoire2D: a drawing placed on a layout sheet. It shows one named drawing of a document of
// the 2D drawing library list, or a page of a PDF file, or a JPEG or PNG image, at an origin, a
// uniform scale and a turn about the vertical, optionally limited by a four-point clip frame. What
// it shows lives in a private database (the sub-base), filled from the library and saved with the
// element, so that a layout opens and prints without recomputing.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "elements/building/Accessoire.h"
#include "foundation/BDate.h"

struct BornesLecture;
class ElemD;
class TDessin;
class EqListe;
class PVec3;

// Original-layout size of the class part (record headers store memory sizes in it).
constexpr uint32_t kTailleOrigineAccessoire2D = kTailleOrigineAccessoire + 52;
// The most sub-bases of placed drawings read one inside the other from a file; deeper ones keep
// the content they have.
constexpr int32_t kProfondeurSousBase = 4;
// The codes of the older record forms.
constexpr uint32_t kTypeAccessoire2D030300 = 17;
constexpr uint32_t kTypeAccessoire2D040600 = 0x10000011;

// A region of device pixels bounded by a closed polygon (even-odd rule): the pixels whose centres
// lie inside, as spans of rows.
class CTempRegion_AC {
 public:
  struct Bande {
    int32_t y, x0, x1;  // the pixels x0 to x1 - 1 of row y
  };
  void Vider() { fContour.clear(); }
  // The polygon: its first point opens it, the others follow; it closes on its first point.
  void MoveTo(int32_t x, int32_t y);
  void LineTo(int32_t x, int32_t y);
  bool IsEmpty() const { return Bandes().empty(); }
  const std::vector<std::pair<int32_t, int32_t>>& Contour() const { return fContour; }
  std::vector<Bande> Bandes() const;

 private:
  std::vector<std::pair<int32_t, int32_t>> fContour;
};

// Element flag bits with a placed-drawing meaning.
enum : uint32_t {
  kAcc2CadreVisible = 0x80000000u,  // the clip frame's outline is drawn
  kAcc2PageEntiere = 0x40000000u,   // PDF: the media box instead of the crop box
  kAcc2Multiplie = 0x20000000u,     // PDF: multiply blend mode
  kAcc2RecalculAuto = 0x10000000u,  // recomputed by the automatic recomputation
  kAcc2TraitsSeuls = 0x40000000u,   // a computed view: lines only, in palette colour 0, unlit
  kAcc2SansTextes = 0x20000000u,    // a computed view: the library's texts and dimensions hidden
  kAcc2AvecClip = 0x4000000u,       // has a clip frame
  kAcc2BougerDansClip = 0x1000000u, // transient: a transformation moves the content, not the frame
};

// Function numbers of the placed-drawing constructions (the placing tools' command numbers).
enum : uint32_t {
  kFnAcces2D = 2100,
  kFnAcces2DFit = 2105,
};

// The alert of a placed drawing whose view could not be computed for lack of memory.
constexpr int16_t kAlerteCalculAcc2 = 239;

// The record tag before the embedded sub-base.
inline constexpr uint32_t kTagSousBase = FourCC("DRAR");

// The clip frame stored inside the record, right after the class part: a count (4 bytes), then
// that many points (three doubles each), packed. A view onto the record's bytes.
class ClipAccessoire2D {
 public:
  explicit ClipAccessoire2D(uint8_t* octets) : fOctets(octets) {}
  void IClipAccessoire2D(uint32_t n, const XPoint3* points);
  uint32_t GetNbPt() const;
  XPoint3 GetPt(uint32_t i) const;
  void SetPt(const XPoint3* p, uint32_t i);
  uint32_t GetTaille() const { return Taille(GetNbPt()); }
  static uint32_t Taille(uint32_t n) { return 4 + 24 * n; }
  // The outline 0-1-2-3-0 on the device, each point through the database's placement when one is
  // given; the caller has chosen the pen.
  void Trace(BaseDD* base, TDessin* device) const;

 private:
  uint8_t* fOctets;
};

class Accessoire2D : public Accessoire {
 public:
  Accessoire2D();
  ~Accessoire2D() override;

  // The common element initialisation, the library entry, the frame flag on; with n > 0 the clip
  // flag is set and n points at the origin are stored (the caller reserved their room).
  int16_t IAccessoire2D(BaseDD* base, ElemParam* param, uint32_t lib, uint32_t n);

  // ---- Fields ----
  double GetEchelle() const { return fEchelle; }
  void SetEchelle(double e) { fEchelle = e; }
  double GetOrientation() const override { return fOrientation; }
  void SetOrientation(double radians) { fOrientation = radians; }
  int16_t GetNumDrawing() const { return fNumDrawing; }
  void SetNumDrawing(int16_t n) { fNumDrawing = n; }
  int16_t GetNumCoupe() const { return fNumCoupe; }
  int16_t GetNumReglageCalque() const { return fNumReglageCalque; }
  void SetNumReglageCalque(int16_t n) { fNumReglageCalque = n; }
  // The pen of the frame outline; a change marks the display list stale.
  int16_t GetTexture() const override { return fTexture; }
  int16_t GetEpaisseur() const override { return fEpaisseur; }
  void SetTexture(uint32_t t) override;
  void SetEpaisseur(uint32_t e) override;
  const BDate& GetDateCalcul() const { return fDateCalcul; }
  // The clip frame; none without the clip flag.
  bool HasClip() const { return Is(kAcc2AvecClip); }
  ClipAccessoire2D GetClipAccessoire2D();
  // The frame in device pixels of d (corners rounded half away from zero), as the closed polygon
  // from corner 3 through corners 0, 1, 2 and back; empty without a frame.
  void GetClipRgn(CTempRegion_AC* r, TDessin* d) const;

  // ---- Library and sub-base ----
  // The file URL of entry BibID of the 2D drawing list when it names a PDF, JPEG or PNG file.
  std::string GetURLFromImageExt() const override;
  // The library document (entry BibID of the 2D drawing list); none for a picture or a missing
  // entry.
  BaseDD* GetBibliotheque() const;
  // The sub-base, created and filled on first need; none when it cannot be made.
  BaseDD* GetAccBase() const override;
  BaseDD* GetSousBase() const { return fSousBase; }
  void SetAccBaseToNull() { fSousBase = nullptr; }
  // Whether the named drawing uses a computed view (perspective, axonometry, section).
  bool UsePers() const;
  // Fills the sub-base again from the library: the plain drawing is copied (elements of the drawing
  // on the layers of the preset); a computed view is computed again by the hidden-line run and
  // takes its date, unless the run is stopped or lacks memory (alert 239): the sub-base then keeps
  // the content it has.
  void RecalculPers() const;
  // The hidden-line run of named drawing `dessin` of the library, written into `sousBase`, an empty
  // base that replaces the sub-base only when the run ends well (the perspective driver installs
  // it at start-up): 0 `sousBase` holds the new view; 1 stopped, 2 no memory for the run or its
  // result; any other value, nothing done.
  using CalculVue = int16_t (*)(const Accessoire2D& acc, BaseDD& bibliotheque, const ElemD& dessin,
                                BaseDD& sousBase);
  static void InstallerCalculVue(CalculVue f);
  // The placement: T(origin) x R(orientation about z) x S(scale).
  void GetMatriceTrans(TMatrice4* m) const;

  // ---- Fit ----
  // Fits the content into the clip frame's box and centres it there: 0, or -1 (without frame, for a
  // library drawing without sub-base or content, or a picture that cannot be read or has no
  // size); the element is unchanged on -1.
  int16_t FitToClip();

  // ---- Display (Accessoire2DAffichage.cpp) ----
  // The mask list that limits drawing to the frame as seen from the eye, built in `place` (at
  // least kTailleMasque bytes, aligned for the list); none without a frame of four corners. The
  // caller destroys it.
  static constexpr uint32_t kTailleMasque = 512;
  EqListe* GetEClip(const PVec3& oeil, unsigned char* place) const;
  // The element's OpenGL list: the content limited to the frame's box by four clip planes, the
  // clip planes as they were afterwards.
  void TraceGL(ProcDessin* sink) override;

  // ---- Element interface ----
  uint32_t GetType() const override { return kTypeAccessoire2D; }
  void GetName(char* buffer) override;
  int16_t EClone(Liste* copy) override;
  void MakeCln(ElemBase* target) override;
  void Tuer(uint32_t opNumber) override;
  int16_t Read(TKivFile* file) override;
  // The current record within its bounds: a clip count that does not fit before the record's end
  // or in the room is refused.
  int16_t ReadBorne(TKivFile* file, const BornesLecture& bornes);
  // Older forms: without texture, thickness, layer preset, date or sub-base (code 17); without
  // date or sub-base (code 0x10000011).
  int16_t Read030300(TKivFile* file, const BornesLecture& bornes);
  int16_t Read040600(TKivFile* file, const BornesLecture& bornes);
  int16_t Write(TKivFile* file) override;
  void DoNeedDiskSpace(int32_t& size) override;
  void GetVElemParam(ElemParam* param) override;
  int16_t DoExplosion(ProcAction& sink) const override;
  void Trace(TDessin* device) override;
  bool CalculEncombrement() override;
  int16_t ModifierElem(TMatrice4* m, uint8_t force) override;
  double DistPtElem(XPoint3* p) override;
  Historique* GetHistoriquePos() override;
  int16_t ExecuteHisto(Historique* h) override;
  int16_t GetPt(XPoint3* out, uint32_t i) const override;
  int32_t CoinProche(XPoint3* p) override;
  void PointProche(XPoint3* p) override;
  void MajListeAnnexe(BaseDD* source) override;

 private:
  int16_t LireFixe(TKivFile* file, const BornesLecture& bornes, bool complet);
  int16_t LireAncien(TKivFile* file, const BornesLecture& bornes, bool complet);
  int16_t FCreaAcces2D(Historique* h);
  int16_t FCreaAcces2DFit(Historique* h);
  uint8_t* OctetsClip() { return reinterpret_cast<uint8_t*>(this) + sizeof(Accessoire2D); }
  const uint8_t* OctetsClip() const {
    return reinterpret_cast<const uint8_t*>(this) + sizeof(Accessoire2D);
  }
  uint32_t TailleClip() const;
  // The corners of the clip (4 at most); their count.
  uint32_t Coins(XPoint3* coins) const;
  // Sets the placement (with the owning database's) on the sub-base for f, then restores it.
  template <class F>
  void AvecPlacement(BaseDD* sb, const TMatrice4& m, F f) const;
  static BaseDD* NouvelleSousBase();
  // The sub-base gives way to `neuve` (deleted when null).
  void RemplacerSousBase(BaseDD* neuve) const;
  // The 3D object library list of the sub-base goes to `lue`, a sub-base read from a record
  // without one.
  void GarderBibliothequesObjets(BaseDD& lue) const;
  // The recorded list bytes of the sub-base (its lists, the 3D accessory list left out); none for
  // a sub-base without an element.
  std::vector<uint8_t> OctetsSousBase() const;

  double fEchelle;
  double fOrientation;  // radians
  int16_t fNumDrawing;
  int16_t fReserve1;
  int16_t fNumCoupe;
  int16_t fNumReglageCalque;
  int16_t fTexture;
  int16_t fEpaisseur;
  double fReserve2;
  mutable uint8_t fUsePersCache;
  mutable BDate fDateCalcul;  // when the computed view was last made
  mutable BaseDD* fSousBase;  // owned; none until first needed
};

// Registers Accessoire2D (type 0x20000011).
int16_t EnregistrerAccessoire2D();
