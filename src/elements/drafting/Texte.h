// Texte: a block of text lying in a plane of the model, placed by an insertion point and two
// vectors (up and reading direction), drawn in a text style of the document, optionally wrapped to
// a paragraph width and framed. Every use of its geometry goes through one layout (Get4Pt): line
// breaking and measuring through the installed font service, the box, its fourteen reference
// points and the attach point. Rebuilt from its construction history (one point, a direction
// point, two points, the label of a room). Its record keeps the text in Mac Roman bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/ElemTypes.h"
#include "database/Element3D.h"
#include "foundation/TAngle.h"

class Historique;
class StyleTexte;
struct TexteTemporaire;

// The older record form (read as kTypeTexte).
constexpr uint32_t kTypeTexte240905 = 13;

// Units of the text buffer, terminator included.
constexpr int32_t kTailleChaineTexte = 2048;

// The class in the original layout: the Element3D part, then version and reserved byte, attach
// point and frame (6 bytes, 2 of padding), four XPoint3 (96), style index (4), paragraph width and
// two reserved doubles (24), a reserved 32-bit field (4) and the 2048 UTF-16 units of the text.
constexpr uint32_t kTailleOrigineTexte = kTailleOrigineElement3D + 8 + 96 + 4 + 24 + 4 + 4096;

// Flags of a text.
constexpr uint32_t kTexteHauteurPropre = 0x80000000;  // the height is |VecHauteur|
constexpr uint32_t kTexteAttacheOutil = 0x40000000;   // set by the text tool, not read here
constexpr uint32_t kTexteCadreOutil = 0x20000000;     // set by the text tool, not read here

// Frame types.
constexpr int16_t kTexteSansCadre = 1;
constexpr int16_t kTexteCadre = 2;

// Function numbers of the text constructions.
enum : uint32_t {
  kFnTxt1Pt = 1400,
  kFnTxtLTexte = 1401,
  kFnTxt2Pt = 1404,
  kFnTxt2PtParagraphe = 1405,
  kFnTxtPiece = 1607,
};

// Modes of LargeurTexteNBLigne's table.
constexpr int16_t kTexteLargeursLignes = 1;  // each line's width (double, points at 20 points)
constexpr int16_t kTexteDebutsLignes = 2;    // each line's first unit (uint32_t)

// The width of one line of text in a style, at the style's height, measured as the layout
// measures a line (its font, else its other platform's font, else the bundled serif face).
double LargeurLigneStyle(const StyleTexte& style, const std::u16string& texte);

class Texte : public ElementPlat {
 public:
  Texte();
  Texte(const Texte& other) = default;
  // The Element3D part, then every text field (the drawing origin and the whole buffer); the
  // history stays as it was.
  Texte& operator=(const Texte& other);
  ~Texte() override = default;

  // ---- Fields ----
  void SetOrigine(const XPoint3* p) { fOrigine = *p; }
  void SetVecHauteur(const XVecteur3* v) { fVecHauteur = *v; }
  void SetVecLargeur(const XVecteur3* v) { fVecLargeur = *v; }
  // Through the database's placement; the two vectors as laid out: without own height, at the
  // style's height (the next layout brings the stored ones there).
  XPoint3 GetOrigine() const;
  void GetOrigine(XPoint3* out) const override { *out = GetOrigine(); }
  XVecteur3* GetVecHauteur(XVecteur3* out) const;
  XVecteur3* GetVecLargeur(XVecteur3* out) const;
  XVecteur3 GetVecHauteur() const;
  XVecteur3 GetVecLargeur() const;
  // The stored values, without placement.
  const XPoint3& OrigineStockee() const { return fOrigine; }
  const XVecteur3& VecHauteurStocke() const { return fVecHauteur; }
  const XVecteur3& VecLargeurStocke() const { return fVecLargeur; }

  void SetStyleIndex(uint32_t i) { fStyleIndex = i; }
  uint32_t GetStyleIndex() const { return fStyleIndex; }
  void SetEncadrement(int16_t type) { fEncadrement = type; }
  int16_t GetEncadrement() const { return fEncadrement; }
  void SetAttachPt(int16_t a);
  int16_t GetAttachPt() const { return fAttachPt; }
  void SetLargeurParagraphe(double l);
  double GetLargeurParagraphe() const { return fLargeurParagraphe; }
  uint8_t GetVersionTexte() const { return fVersionTexte; }
  uint8_t GetOctetReserve() const { return fOctetReserve; }
  // Lays the box out first when the box is stale.
  XPoint3 GetOrigineTrace() const;

  // The first min(length, 2047) units, then the terminator.
  void SetTexte(const std::u16string& texte);
  // Mac Roman bytes, up to the first zero.
  void SetTexteMac(const char* texte);
  std::u16string GetTexte() const;
  int32_t Length() const;
  bool IsEmpty() const { return Length() == 0; }
  // The text in Mac Roman with its terminator (characters without a Mac Roman form degrade); out
  // holds at least Length() + 1 bytes. The number of bytes before the terminator.
  int32_t GetCharTexte(char* out) const;
  std::string GetCharTexte() const;
  bool IsCoherent() const;

  // The style of StyleIndex in the base's list when it exists and is not erased; otherwise out
  // stays as the caller built it. True when found.
  bool GetStyleTexte(StyleTexte& out) const;

  // ---- Layout ----
  // Breaks and measures the text in its style at 20 points: the widest line for the style height,
  // the number of lines (at least 1), and with a table each line's width or first unit by mode.
  void LargeurTexteNBLigne(double* largeur, uint32_t* nbLignes, Table* table, int16_t mode) const;
  // The four box corners (top left, bottom left, bottom right, top right) and, when asked, the
  // fourteen reference points; refreshes the drawing origin. Without own height, first rescales
  // the stored vectors to the style height.
  void Get4Pt(XPoint3* coins, XPoint3* references) const;
  // The four frame corners, as Get4Pt gives them (TextePers.cpp).
  void GetContour(XPoint3* coins) const { Get4Pt(coins, nullptr); }
  // Answers in perspective and to the pick sight from the four frame corners (TextePers.cpp).
  int32_t ExactVisibleGlobal(EqListe& masks) override;
  // Drawn whole in every section.
  void CreeObjCoupe(PrmPers& prm) override { CreeObjCoupeEntier(prm); }
  // One text face over the frame, carrying the characters' origin, directions and line height;
  // none when the eye lies in the text's plane (TexteObjets.cpp). Built whether segments or
  // circles are asked for.
  int32_t GetTailleSeg(PrmPers& prm) override;
  int32_t GetTailleObj(PrmPers& prm) override;
  void CreeSeg(PrmPers& prm) override;
  void CreeObj(PrmPers& prm) override;
  void CreeObjOrient(PrmPers& prm) override { CreeObj(prm); }
  void CreeObjMasque(PrmPers& prm) override { CreeObj(prm); }
  void CreeObjMasqueCoupe(PrmPers& prm) override { CreeObjCoupe(prm); }
  bool IsMasqueCoupe(PrmPers&) override { return false; }
  bool IsInSight(Viseur& sight) override;
  bool GetPointProche(Viseur& sight, XPoint3* out) override;
  double DistanceOeil(Viseur& sight) override;
  double DistanceLat(Viseur& sight) override;
  // The drawing origin, height and width vectors, line spacing and paragraph width that devices
  // and sinks draw with in the given style.
  void GetParamDessin(StyleTexte& style, XPoint3& origine, XVecteur3& hauteur, XVecteur3& largeur,
                      double& interligne, double& paragraphe);
  int16_t GetOrientation(TAngle& angle) const;
  int16_t SetOrientation(TAngle& angle);
  double GetAscent() const;
  double LargeurTexte() const;

  // ---- Drawing, explosion and picking ----
  void TraceSkelette(TDessin* device) const;
  int16_t DoSkelette(ProcAction& sink) const;
  int16_t DoExploseMultiline(ProcAction& sink) const;
  bool Contient(XPoint3* p) const;
  int16_t Retourner();

  // ---- Element interface ----
  uint32_t GetType() const override { return kTypeTexte; }
  // Its property dialog (DessinDial.h).
  int16_t Edit(TKivDoc* doc) override;
  void GetName(char* buffer) override;
  void GetVElemParam(ElemParam* param) override;
  int16_t DoExplosion(ProcAction& sink) const override;
  int16_t CoupeGreen(TDessin* device) override;
  void Trace(TDessin* device) override;
  void TraceEncombrement(TDessin* device) override;
  bool CalculEncombrement() override;
  int16_t ModifierElem(TMatrice4* m, uint8_t mode) override;
  double DistPtElem(XPoint3* p) override;
  Historique* GetHistoriquePos() override;
  int16_t ExecuteHisto(Historique* h) override;
  int16_t GetPt(XPoint3* out, uint32_t i) const override;
  int32_t CoinProche(XPoint3* p) override;
  void PointProche(XPoint3* p) override;
  void GetPlan(XPlan& plane, uint32_t i) const override;
  bool IsPlan() const override { return true; }
  void MajListeAnnexe(BaseDD* source) override;
  XVecteur3 GetNormal(uint32_t i) const override;

  // ---- Record ----
  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) override;
  void DoNeedDiskSpace(int32_t& size) override;
  // The readers of the current and of the older form within a record's bounds: the text never
  // takes more than its buffer nor reads past the record.
  int16_t LireBorne(TKivFile* file, const BornesLecture& bornes);
  int16_t Read240905(TKivFile* file, const BornesLecture& bornes);
  int16_t Read240905(TKivFile* file) { return Read240905(file, BornesLecture{}); }

  // ---- Constructions from history ----
  int16_t FCreaTxt1Pt(Historique* h);
  int16_t FCreaTxtLTexte(Historique* h);
  int16_t FCreaTxt2Pt(Historique* h);
  int16_t FCreaTxtPiece(Historique* h);

 private:
  // The factor from the stored vectors to the laid-out ones: the style height over the stored
  // height without own height; 1 with own height, within rounding of 1, or for a style height
  // of no size, below zero or not finite (such a factor would turn the text over or empty it).
  double EchelleStyle() const;
  // Reads n bytes of Mac Roman text (the count already read) and stores them.
  int16_t LireChaine(TKivFile* file, int16_t n, const BornesLecture& bornes);
  // Character height and line spacing in model units for the style (h and il of the layout).
  void HauteurInterligne(const StyleTexte& style, double* h, double* il) const;
  // Lays the box out without storing it.
  void Disposer() const;
  // Height and width/height ratio that the constructions use.
  void HauteurConstruction(Historique* histo, double* h, double* r) const;

  uint8_t fVersionTexte;
  uint8_t fOctetReserve;
  int16_t fAttachPt;
  int16_t fEncadrement;
  XPoint3 fOrigine;
  mutable XPoint3 fOrigineTrace;  // the layout's cache, not stored
  // Brought to the style height by the layout; read at that height before any layout.
  mutable XVecteur3 fVecHauteur;
  mutable XVecteur3 fVecLargeur;
  uint32_t fStyleIndex;
  double fLargeurParagraphe;
  double fReserveReel1;
  double fReserveReel2;
  int32_t fReserveLong;
  char16_t fChaine[kTailleChaineTexte];
};

// The text drawer of the model device: the text's lines as glyphs in its style.
void DessinerTexte(TDessin& device, Texte& texte);
// The drawer of a text that no database holds (TDessin::DrawTexteTemporaire).
void DessinerTexteTemporaire(TDessin& device, const TexteTemporaire& texte);

// The labels the room tools placed: texts whose construction takes their string from a room (their
// third construction point names it). A room of 0 takes the labels of every room.
std::vector<uint32_t> EtiquettesDePiece(BaseDD& base, uint32_t piece);
// Builds every room label of the base again, so that each shows its room's quantities in the
// units set now. Returns how many were built.
int32_t RefaireEtiquettesPieces(BaseDD& base);

int16_t EnregistrerTexte();
