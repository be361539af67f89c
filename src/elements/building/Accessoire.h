// Accessoire and Accessoire3D: elements that place the contents of a library document into the
// model. The accessory stores only its entry in one of the database's library lists and its own
// placement; every operation that reaches the library elements gives the library database a
// placement matrix for the time of the work (the loop protocol) and restores it afterwards. With
// the frame flag the same class is a door or window frame fitted into its opening.
#pragma once

#include <cstdint>
#include <string>

#include "database/BddListe.h"
#include "database/Element3D.h"
#include "geometry/TMatrice4.h"
#include "geometry/XPoint3.h"

class Bloc;
class BlocGeo;
class Historique;
class PrmPers;

// Original-layout sizes of the class parts (record headers store memory sizes in them).
constexpr uint32_t kTailleOrigineAccessoire = kTailleOrigineElement3D + 28;
constexpr uint32_t kTailleOrigineAccessoire3D = kTailleOrigineAccessoire + 360;

// The most repetitions along one step that the placing constructions make; a record read with
// more is bounded to it.
constexpr uint32_t kMaxRepetitions = 100;

// Element flag bits with an accessory meaning.
enum : uint32_t {
  kAccHuisserie = 0x80000000u,  // door or window frame: frame list, parent is the opening
  kAccMiroir = 0x40000000u,     // frame mirrored (RotHui)
  kAccAutoZ = 0x20000000u,      // frame auto-size along Z, Y, X
  kAccAutoY = 0x10000000u,
  kAccAutoX = 0x8000000u,
  kAccMonoCouleur = 0x2000000u,  // the whole library object in one colour
  kAccFixeZ = 0x200000u,         // fixed size along Z, Y, X inside a scaled host
  kAccFixeY = 0x100000u,
  kAccFixeX = 0x80000u,
  kAccApercu = 0x2000u,  // preview: drawn as its box
};

// Function numbers of the accessory constructions (the placing tools' command numbers).
enum : uint32_t {
  kFnAcces = 1700,
  kFnAccesLigne = 1701,
  kFnAccesPlan = 1702,
  kFnAcces2Pt = 1703,
  kFnAcces3PtUniforme = 1704,
  kFnAcces3PtLibre = 1705,
  kFnAccesLigneRepartie = 1709,
  kFnHuisserie = 1750,
};

class Accessoire : public Element3D {
 public:
  Accessoire();
  ~Accessoire() override = default;

  // The common element initialisation, then the library number.
  int16_t IAccessoire(BaseDD* base, ElemParam* param, uint32_t lib);

  uint32_t GetBibID() const { return fBibID; }
  void SetBibID(uint32_t id) { fBibID = id; }
  void SetOrigine(const XPoint3* p) { fOrigine = *p; }
  // The origin as stored, without the owning database's placement.
  const XPoint3& GetOrigineStockee() const { return fOrigine; }
  // The origin through the owning database's placement.
  void GetOrigine(XPoint3* out) const override;

  // The rotation in radians (what the drawing devices turn images by).
  virtual double GetOrientation() const = 0;
  virtual bool IsImageExt() const;
  virtual bool IsImagePDF() const;
  // The file URL of the library entry when it names a PDF, JPEG or PNG file (suffixes ".pdf",
  // ".jpg", ".png", case-sensitive); empty otherwise and always for frames.
  virtual std::string GetURLFromImageExt() const;
  // The library database: entry BibID of the frame list (frame flag) or of the 3D accessory list;
  // none when the entry is missing or cannot be loaded.
  virtual BaseDD* GetAccBase() const;

  // The library database's elements, for the walks of the perspective generation.
  uint32_t GetNbElem() const;
  ElemBase* GetElem(uint32_t i) const;
  void Libere() const;

  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) override;
  void DoNeedDiskSpace(int32_t& size) override;

 protected:
  // The library list this accessory refers to in a database (frame or 3D accessory list).
  BddListe* ListeDe(BaseDD* base) const;

  uint32_t fBibID;
  XPoint3 fOrigine;
};

class Accessoire3D : public Accessoire {
 public:
  Accessoire3D();
  Accessoire3D(const Accessoire3D& other) = default;
  ~Accessoire3D() override = default;

  // ---- Accessors ----
  XVecteur3 GetDirX() const { return fDirX; }
  XVecteur3 GetDirY() const { return fDirY; }
  XVecteur3 GetDirZ() const { return fDirZ; }
  void SetDirs(const XVecteur3& x, const XVecteur3& y, const XVecteur3& z) {
    fDirX = x;
    fDirY = y;
    fDirZ = z;
  }
  XVecteur3 GetPasX() const { return fPasX; }
  XVecteur3 GetPasY() const { return fPasY; }
  XVecteur3 GetPasZ() const { return fPasZ; }
  void SetPasX(const XVecteur3& v) { fPasX = v; }
  void SetPasY(const XVecteur3& v) { fPasY = v; }
  uint32_t GetNbRepX() const { return fNbRepX; }
  uint32_t GetNbRepY() const { return fNbRepY; }
  uint32_t GetNbRepZ() const { return fNbRepZ; }
  void SetNbRep(uint32_t x, uint32_t y) {
    fNbRepX = x;
    fNbRepY = y;
  }
  // Another library forgets the box kept from the one before.
  void SetBibID(uint32_t id) {
    if (id != GetBibID()) fBoiteConnue = 0;
    Accessoire::SetBibID(id);
  }
  // A frame moved onto its opening again along its auto-sized axes (after a change of its library,
  // sizes or fit); nothing for another object.
  void CalerSurPere();
  double GetOrientation() const override;
  double GetOrientationDegres() const { return fOrientation; }
  void SetOrientation(double degrees) { fOrientation = degrees; }
  int16_t GetInsertPtType() const { return fInsertPtType; }
  void SetInsertPtType(int16_t t) { fInsertPtType = t; }
  // DirX = (l, 0, 0), DirY = (0, w, 0), DirZ = (0, 0, h).
  void SetLLH(double l, double w, double h);

  // ---- Library box, placement and the loop protocol ----
  // Fills a caller's block (in the owning database) with the library box, rebuilt first while the
  // bounding box is stale: 0, or 1 when it had to be rebuilt without a library database.
  int16_t GetBoiteAcc(Bloc* bloc) const;
  // The placement matrix of repetition (i, j) for a host scale s.
  void GetMatriceTrans(TMatrice4* m, uint32_t i, uint32_t j, XVecteur3 s) const;
  // BeforeLoop once (no base back: stop), InLoop for each (i, j) i-major, AfterLoop once.
  void BeforeLoop(BaseDD*& base, uint8_t& use, TMatrice4& saved) const;
  void InLoop(BaseDD*& base, int32_t i, int32_t j) const;
  void AfterLoop(BaseDD*& base, uint8_t& use, TMatrice4& saved) const;
  // Stretches the axes whose auto-size flag is set so that the library spans the parent's edges.
  void CalculVecteurDirAuto();

  // ---- Frames ----
  // Mirror, and for odd k also a half turn.
  void RotHui(uint32_t k);
  // Quarter turn of the frame in its opening: 0, or -1 when the opening keeps a history (the
  // user is told, nothing changes) or the parent is no opening.
  int16_t Rot2Hui(uint32_t);

  // ---- Element interface ----
  uint32_t GetType() const override { return kTypeAccessoire3D; }
  void GetName(char* buffer) override;
  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) override;
  void DoNeedDiskSpace(int32_t& size) override;
  void GetVElemParam(ElemParam* param) override;
  int16_t DoExplosion(ProcAction& sink) const override;
  int16_t DoExplosionGreen(ProcDessin& sink) const override;
  int16_t CoupeGreen(TDessin* device) override;
  void Trace(TDessin* device) override;
  bool CalculEncombrement() override;
  bool GetCentreRayonEncombrement(XPoint3* centre, double* radius) override;
  int16_t ModifierElem(TMatrice4* m, uint8_t force) override;
  double DistPtElem(XPoint3* p) override;
  Historique* GetHistoriquePos() override;
  int16_t ExecuteHisto(Historique* h) override;
  int16_t GetPt(XPoint3* out, uint32_t i) const override;
  int32_t CoinProche(XPoint3* p) override;
  void PointProche(XPoint3* p) override;
  void EffaceHist(uint32_t opNumber) override;
  void MajListeAnnexe(BaseDD* source) override;

  // The vertical option of the constructions: the object stands upright.
  void OptionVerticale();

  // ---- Perspective (AccessoirePers.cpp): each operation runs on the library's elements once
  // per repetition, the library placed for it, into one sub-group opened for the accessory ----
  void CreeVolume(PrmPers& prm) override;
  void CreeMasque(PrmPers& prm) override;
  void CreeMasqueCoupe(PrmPers& prm) override;
  void CreeObj(PrmPers& prm) override;
  void CreeObjCoupe(PrmPers& prm) override;
  void CreeSeg(PrmPers& prm) override;
  void CreeFac(PrmPers& prm) override;
  void CreeCer(PrmPers& prm) override;
  void CreeObjOrient(PrmPers& prm) override;
  void CreeObjSansCoupe(PrmPers& prm) override;
  void CreeObjInterCoupe(PrmPers& prm, int32_t interval) override;
  void CreeFaceCoupe(PrmPers& prm, int32_t plane) override;
  void CreeFaceCoupeSeule(PrmPers& prm, int32_t plane) override;
  void CreeMasqueSansCoupe(PrmPers& prm) override;
  void CreeMasqueInterCoupe(PrmPers& prm, int32_t interval) override;
  // Objects and masks in one sub-group; with sections, one such sub-group per placement.
  void CreeObjMasque(PrmPers& prm) override;
  void CreeObjMasqueCoupe(PrmPers& prm) override;
  // A head as soon as it has a child.
  bool IsChefDeFamille() const override;
  // The library elements' section masks at every placement, after one list and its global entry.
  int32_t GetTailleMasqueCoupe(PrmPers& prm) override;
  int32_t GetTailleCer(PrmPers& prm) override;
  // The library's elements at every placement, combined: '__PA' as soon as two answers differ.
  int32_t ExactVisibleGlobal(EqListe& masks) override;
  int32_t GetTailleSeg(PrmPers& prm) override;
  int32_t GetTailleFac(PrmPers& prm) override;
  int32_t GetTailleObj(PrmPers& prm) override;
  int32_t GetTailleVolume(PrmPers& prm) override;
  int32_t GetTailleMasque(PrmPers& prm) override;
  // Runs f on every library element taking part, at every placement; false without library
  // (anomaly 874).
  template <class F>
  bool PourChaquePlacement(F f) const;

 private:
  int16_t FCreaAcces(Historique* h);
  int16_t FCreaAccesLigne(Historique* h);
  int16_t FCreaAccesPlan(Historique* h);
  int16_t FCreaAcces2Pt(Historique* h);
  int16_t FCreaAcces3Pt(Historique* h, uint8_t uniforme);
  int16_t FCreaHuisserie(Historique* h);
  // Along each auto-sized axis the placed library box is moved onto the opening's span along that
  // edge, so that the frame fills the opening whatever point of it was clicked.
  void CalerSurOuverture(const BlocGeo& ouverture);
  // Steps zero, one repetition each way, modified, frame flag cleared.
  void Reinitialiser();
  // Whether the cached box was built from a library.
  bool BoiteConnue() const;
  // Box of the library (min, max) in library coordinates from the cache, rebuilt when stale; false
  // when it had to be rebuilt without a library.
  bool BoiteLibrairie(XPoint3* min, XPoint3* max) const;
  // The repetitions drawn as boxes in preview; nothing when the library box cannot be had.
  void TraceBoites(TDessin* device);

  XVecteur3 fDirX;
  XVecteur3 fDirY;
  XVecteur3 fDirZ;
  double fOrientation;  // degrees
  XVecteur3 fPasX;
  XVecteur3 fPasY;
  XVecteur3 fPasZ;
  uint32_t fNbRepX;
  uint32_t fNbRepY;
  uint32_t fNbRepZ;
  int16_t fInsertPtType;
  // Cached library box (bottom ring, top ring), not stored: rebuilt while 0x1000 is set.
  mutable XPoint3 fBoite[8];
  mutable uint8_t fBoiteConnue;
};

// Swaps a pair of insertion indices in place: a becomes b, b becomes a, any other value stays;
// returns a when v was a, else b.
int16_t PermuteInsertPt(int16_t& v, int16_t a, int16_t b);

// Registers Accessoire3D (type 5) and installs the accessory drawer of the model device.
int16_t EnregistrerAccessoire3D();
// Puts the accessory drawer (library database, image or PDF page) into the model device's table.
void InstallerDessinAccessoire();
