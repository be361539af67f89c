// TDessin: the drawing device of one model view. On top of the plane device it owns the projection
// of the current camera slot (seven slots, one per kind of view), the working plane saved before
// the last change, the clip volume and the choice of clip list (whole view, cut, section), and the
// drawing sinks; it draws 3D primitives, working-plane aids, and each element kind through an
// element drawer. The drawers that read an element's own fields live in the element folders and
// are installed in the drawer table at their start-up (TDessin::InstallerDessinateurs).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/Photo.h"
#include "geometry/PlanProj.h"
#include "geometry/XPlan.h"
#include "geometry/XPoint2.h"
#include "geometry/XPoint3.h"
#include "hiddenline/VolConvexe.h"
#include "render/TDessin2D.h"

class Accessoire;
class BaseDD;
class Bloc;
class Cercle;
class Contour;
class CotationA;
class CotationL;
class EqListe;
class MultiFace;
class Parallelepipede;
class PntB;
class ProcAction;
class ProcDessin;
class Projection;
class Segment3;
class TDessin;
class Texte;

// Clip types of a view.
constexpr int16_t kClipAucun = 0;
constexpr int16_t kClipCoupe = 2;    // cut view: what lies behind the working plane
constexpr int16_t kClipSection = 3;  // section view: the slab around the working plane

// A text drawn on a device without being an element of any database: the fields of a text element
// of `base` (its placement and text styles), laid out and drawn as that element would be. Used
// where a folder below the texts' own must letter the model, as an empty library object does.
struct TexteTemporaire {
  BaseDD* base = nullptr;
  const char* texte = "";  // Mac Roman
  XPoint3 origine{0.0, 0.0, 0.0};
  XVecteur3 hauteur{0.0, 0.0, 0.0};
  XVecteur3 largeur{0.0, 0.0, 0.0};
  int16_t attache = 0;  // the reference point put on the origin (5: the middle of the box)
  uint32_t flags = 0;   // the text element's flags
  uint32_t style = 0;   // index of the text style in the base
};

// The element drawers that the element folders supply. An entry left empty draws nothing.
struct TableDessinateurs {
  void (*fDrawBloc)(TDessin& device, Bloc& bloc) = nullptr;
  void (*fDrawFastBloc)(TDessin& device, Bloc& bloc) = nullptr;
  void (*fDrawMultiFace)(TDessin& device, MultiFace& face) = nullptr;
  void (*fDrawSegment3)(TDessin& device, Segment3& segment) = nullptr;
  void (*fDrawTexte)(TDessin& device, Texte& texte) = nullptr;
  void (*fDrawAccessoire)(TDessin& device, Accessoire& acc, EqListe* clip) = nullptr;
  void (*fDrawCercle)(TDessin& device, Cercle& cercle) = nullptr;
  void (*fDrawContour)(TDessin& device, Contour& contour) = nullptr;
  void (*fDrawPntB)(TDessin& device, PntB& point) = nullptr;
  void (*fDrawTexteTemporaire)(TDessin& device, const TexteTemporaire& texte) = nullptr;
  void (*fDrawCercleTemporaire)(TDessin& device, const XPoint3& start, const XPoint3& end,
                                const XPoint3& through, bool full) = nullptr;
};

class TDessin : public TDessin2D {
 public:
  static constexpr int32_t kNbPhotos = 7;
  static constexpr uint32_t kTailleListeClip = 512;

  TDessin();
  ~TDessin() override;

  // ---- Element drawers ----
  // The element folders fill the entries of their kinds at start-up; the table is copied.
  static void InstallerDessinateurs(const TableDessinateurs& table);
  static const TableDessinateurs& Dessinateurs();

  void EndDrawing(BaseDD* base) override;
  int16_t SetScale(const XPoint2* centre, int32_t num, int32_t den, uint8_t remember) override;
  using TDessin2D::SetScale;

  virtual void DrawBloc(Bloc& bloc);
  virtual void DrawFastBloc(Bloc& bloc);
  virtual void DrawMultiFace(MultiFace& face);
  virtual void DrawSegment3(Segment3& segment);
  // Dimensions draw themselves through their explosion.
  virtual void DrawCotationA(CotationA&) {}
  virtual void DrawCotationL(CotationL&) {}
  virtual void DrawTexte(Texte& texte);
  // A text built for the time of the call and drawn through DrawTexte.
  void DrawTexteTemporaire(const TexteTemporaire& texte);
  // A text of the model in the device's current text style and pen colour: origin (the start of
  // the first base line), height vector (its length is the character height), width vector (the
  // direction of the lines), line spacing (0: one unit) and paragraph width (0: no wrapping; else
  // the lines wrap at it and those not ended by a return are justified to it). Lines follow each
  // other against the height vector; each is projected and drawn by DrawTextRc. Lines whose
  // points leave the device range or whose size comes to nothing are skipped.
  void DrawText(const XPoint3& origin, const XVecteur3& a, const XVecteur3& b, double s, double w,
                const std::u16string& text);
  // Widens (min, max), which the caller initialised, by the corners origin, origin + a and
  // origin + b of every line of an 8-bit text (lines separated by CR, at most 2047 characters);
  // lines follow each other against a, s apart (1 when s is 0), and an empty line after the first
  // adds nothing. Needs no device.
  static void EncombrementText(const XPoint3& origin, const XVecteur3& a, const XVecteur3& b,
                               double s, const char* text, XPoint3& min, XPoint3& max);
  virtual void DrawAccessoire(Accessoire& acc, EqListe* clip);
  virtual void DrawCercle(Cercle& cercle);
  // A circle (full) or an arc from start to end through `through`, built for the time of the call
  // and drawn through DrawCercle, so that it is cut by the clip list as a circle element is.
  // Without a circle drawer installed, the arc through the three points uncut.
  void DrawCercleTemporaire(const XPoint3& start, const XPoint3& end, const XPoint3& through,
                            bool full);
  virtual void DrawContour(Contour& contour);
  virtual void DrawPntB(PntB& point);
  // The mark of a point of half-size f (model units) at p, in the current pen: a square of
  // half-side f around p with a radius to the middle of its right side when f is more than a
  // pixel, else a dot. A point element's drawer and the points of a hidden-line result draw it.
  void DrawMarquePoint(const XPoint3& p, double f);

  // ---- Projection ----
  Projection* GetProj() const { return fProj; }
  // Replaces the pointer without destroying the old projection (the caller keeps it).
  void SetProj(Projection* p) { fProj = p; }
  Projection* GetOldProj() const { return fOldProj; }
  void SetOldProj(Projection* p) { fOldProj = p; }
  void PermuteProjection();
  int16_t GetTypeProj() const;
  XPoint3 GetObsClic() const;
  bool IsProjVerticale() const;
  XPoint2 Projette(const XPoint3& p) const;

  // The family (by the number of its head) that the plain walk of the database leaves out: the
  // element a tool shows changed in its band; 0 for none.
  uint32_t GetFamilleCachee() const { return fFamilleCachee; }
  void SetFamilleCachee(uint32_t id) { fFamilleCachee = id; }

  // ---- Working plane ----
  void GetPlanTravail(XPoint3& origine, XVecteur3& normale) const;
  void GetPlanTravail(PlanProj& plan) const;
  void GetPlanTravail(XPlan& plan) const;
  void GetPlanProj(XPoint3& origine, XVecteur3& normale) const;
  void SetPlanTravail(const XPoint3& origine, const XVecteur3& normale);
  // Exchanges the current working plane with the saved one, once a second camera was installed.
  void PermuteGreen();
  // The view's working-plane palette is reset, then the current plane becomes the saved one.
  void ChangeOldGreen();
  void ResetPalGreen();
  bool IsNewGreen() const { return fNewGreen != 0; }
  void SetNewGreen(uint8_t on) { fNewGreen = on; }
  // What the elements' working-plane lists in the OpenGL context were compiled for: the
  // database, the plane, its colour and the OpenGL mode (TDessinGL.cpp). True when they still
  // stand for `base` as the device is now; Noter records the device as it is now.
  bool ListesGreenAJour(const BaseDD* base) const;
  void NoterListesGreen(const BaseDD* base);
  // The working-plane lists themselves: the root elements in the order of their numbers, cut
  // into slices of consecutive numbers, one list for each slice (TDessinGL.cpp). A slice covers
  // the numbers after the previous slice's last up to its own `fin`; the last slice takes the
  // numbers after it.
  struct TrancheGreen {
    uint32_t nom = 0;
    uint32_t fin = 0;
    std::vector<uint32_t> membres;
  };
  std::vector<TrancheGreen>& TranchesGreen() { return fListesGreen.tranches; }
  // Whether the working-plane slices were named in the view's present context.
  bool TranchesGreenDuContexte() const { return fListesGreen.generation == GetGenerationGL(); }

  // ---- Camera slots (indices 0..6; any other index is refused) ----
  uint32_t GetIndexPhoto() const { return fIndexPhoto; }
  int16_t SetIndexPhoto(uint32_t slot);
  void GetCurrentPhoto(Photo* photo) const { *photo = fPhotos[fIndexPhoto]; }
  void SetCurrentPhoto(const Photo& photo) { fPhotos[fIndexPhoto] = photo; }
  int16_t GetPhoto(uint32_t slot, Photo* photo) const;
  int16_t SetPhoto(uint32_t slot, const Photo& photo);
  // Installs the slot's camera, keeping the view's current centre and scale; -1 for a bad slot.
  int16_t InitProjectionPhoto(uint32_t slot, const Photo& photo);
  // The same, then the camera's own centre and scale and its aim; -1 for a bad slot.
  int16_t SelectPhoto(uint32_t slot, const Photo& photo);
  int16_t SelectPhoto(uint32_t slot);
  // Moves the camera of the current slot; the plan camera (slot 0) is fixed.
  void ResetPhoto(const XPoint3& cible, const XPoint3& observateur);
  void SetPhotoScale();
  // Fits the view to the top-level displayable elements with a box, 5 % of margin each side.
  void SetAutoScale(BaseDD* base);

  // ---- Clip volume ----
  void MakeNewClip() { fNewClip = 1; }
  void SetNewClip(uint8_t on) { fNewClip = on; }
  bool IsNewClip() const { return fNewClip != 0; }
  int16_t GetTypeClip() const { return fTypeClip; }
  void SetTypeClip(int16_t type) { fTypeClip = type; }
  int16_t MiseAJourClipVol();
  // The current clip list: the view list (the view volume's masks), the cut list (the view volume
  // and behind the working plane) or the section list (the slab around the working plane); none
  // before the first rebuild with a projection, and none means that nothing is clipped.
  EqListe* GetClip() const { return fClipCourant; }
  // Puts another current clip list in place (none: nothing is clipped) until the next rebuild;
  // the walk of the database lifts it for an element wholly inside the view.
  void SetClip(EqListe* clip) { fClipCourant = clip; }
  // The list of the view volume alone, whatever the clip type; none before the first rebuild.
  EqListe* GetClipVue() const { return fChoixClip != 0 ? fListeVue : nullptr; }
  // Which list the clip type selected at the last rebuild: 0 none yet, 1 view, 2 cut, 3 section.
  int16_t GetChoixClip() const { return fChoixClip; }
  const VolClip& GetVolClip() const { return fVolClip; }

  // ---- Perspective ----
  bool IsPers() const { return fPers != 0; }
  void SetPers(uint8_t on) { fPers = on; }
  int16_t GetModeMultiFace() const { return fModeMultiFace; }
  // The pass of the database's walk (TracerBase): 2 fills, 1 lines, 0 outside a walk.
  int16_t GetPasse() const { return fPasse; }
  void SetPasse(int16_t passe) { fPasse = passe; }
  void SetModeMultiFace(int16_t mode) { fModeMultiFace = mode; }

  // ---- Sinks ----
  // The sink the elements draw through: the OpenGL sink of the OpenGL mode (lines or faces)
  // while the device draws through OpenGL, the plain one otherwise.
  ProcDessin* GetProcDessin() const;

  // ---- Model primitives ----
  // 1 when there is no projection or a point leaves the device range, else 0.
  int16_t User3ToDeviceCoord(const XPoint3* points, DevPointReel* device, int n) const;
  void MoveTo(const XPoint3* p);
  void LineTo(const XPoint3* p);
  using TDessin2D::LineTo;
  using TDessin2D::MoveTo;
  void DrawPLine(const XPoint3* points, int n, uint8_t closed);
  using TDessin2D::DrawPLine;
  // Segment cut by the current clip list; the first point moves the pen forced when asked.
  int16_t DrawSeg(const XPoint3& a, const XPoint3& b, uint8_t force);
  void DrawSeg(double x1, double y1, double z1, double x2, double y2, double z2);
  using TDessin2D::DrawSeg;
  void DrawSegSansClip(const XPoint3& a, const XPoint3& b);
  // DrawSegSansClip in two steps, the first of which only reads the device (any thread may take
  // it): the segment's polyline in the view (at most kPointsSegment + 2 points) and its lines
  // prepared (PreparerLignes), then drawn from them.
  static constexpr int32_t kPointsSegment = 10;
  int32_t ProjetterSegment(const XPoint3& a, const XPoint3& b, XPoint2* points) const;
  void DrawSegPrepare(const XPoint2* points, int32_t n, const LignePreparee* lignes);
  void DrawParallelepipede(const Parallelepipede* box);
  // Circle (full = 1) or arc from p1 to p2 through p3.
  int16_t DrawArc(const XPoint3* p1, const XPoint3* p2, const XPoint3* p3, int full);
  void DrawMarker(const XPoint3* p, int kind, uint32_t colour);
  using TDessin2D::DrawMarker;
  void FillArea(const XPoint3* points, int n);
  using TDessin2D::FillArea;
  // FillArea of the polygon's points already projected (Projette).
  void FillAreaProjetee(const XPoint2* points, int n);
  // Arrow of 30 pixels from p along v; v is scaled in place.
  void DrawVecteur(const XPoint3* p, XVecteur3* v);
  void DoExplosionVecteur(ProcAction& sink, const XPoint3& p, XVecteur3& v) const;
  void VisualiseCible();

  // The segments of one block, each drawn once in device pixels: cut by the current clip list,
  // rounded to whole pixels, dropped when its ends meet or repeat an earlier one; each in its own
  // path with a thin solid pen in its colour. The pen is restored. Used by the block drawer.
  // The number of segments drawn.
  int32_t DrawSegmentsUniques(const XPoint3* debut, const XPoint3* fin, const uint32_t* couleurs,
                              int32_t n);
  // The device's part of the block drawer, from what the block gives: its 8 corners (0-3 bottom,
  // 4-7 top), its edges as corner pairs (n of them, as the block's edge indices give them) and
  // its section by the working plane (at most 6 segments). Section lines come first, in the
  // selection colour for a selected block and in the working-plane colour otherwise; the edges
  // follow in the pen colour, except in a section view where only the section shows. The number
  // of segments drawn.
  int32_t TraceBloc(const XPoint3* coins, const uint32_t* de, const uint32_t* a, int32_t n,
                    const XPoint3* greenDe, const XPoint3* greenA, int32_t nGreen,
                    bool selectionne);
  // The quick block: the bottom ring, then (unless the view looks straight down) the top ring and
  // the verticals, each clipped, without pen change or deduplication.
  void TraceBlocRapide(const XPoint3* coins);

 private:
  // One kept pixel segment of a block: a thin solid path in its colour.
  void TracerPixels(double x0, double y0, double x1, double y1, uint32_t couleur);

 public:

  // ---- Working-plane drawing (clipped by the view volume only) ----
  void DrawSegTrav(const XPoint3& a, const XPoint3& b);
  void AddBufDrawOptBlocTrav(XPoint2* debut2, XPoint2* fin2, XPoint3* debut3, XPoint3* fin3,
                             int32_t& count, const XPoint3& a, const XPoint3& b) const;
  // The edges of a box of 8 corners (0-3 bottom, 4-7 top), each distinct edge once.
  void DrawOptBlocTrav(const XPoint3* coins);
  // The pointer crosshair along the working plane's axes turned by angle, with a label.
  void LineVH(const XPoint3* point, double angle, const char* label);

  // The visible pieces of segment ab through the clip list: 0 hidden or cut in several pieces
  // (not drawn), 1 with the piece in a, b.
  int32_t CouperSegment(EqListe* clip, XPoint3& a, XPoint3& b) const;

 private:
  // The polyline of segment ab (at most 10 points), drawn from a move with the force flag.
  void TracerPiece(const XPoint3& a, const XPoint3& b, uint8_t force);
  void TracerPoints(const XPoint2* points, int32_t n, uint8_t force);

  Projection* fProj;     // owned
  Projection* fOldProj;  // owned
  PlanProj fOldGreen;
  EqListe* fClipCourant;  // one of the lists below, or none: then nothing is clipped
  // The view, cut and section lists, each built in place in its own block.
  alignas(16) unsigned char fStockageClip[3][kTailleListeClip];
  EqListe* fListeVue;
  EqListe* fListeCoupe;
  EqListe* fListeSection;
  int16_t fChoixClip;  // the list the clip type selected at the last rebuild
  VolClip fVolClip;    // the view's four corners in the model, from which the view masks come
  uint8_t fNewClip;
  int16_t fTypeClip;
  uint32_t fIndexPhoto;
  Photo fPhotos[kNbPhotos];
  uint8_t fPers;
  int16_t fModeMultiFace;  // 0 faces and edges, 1 edges only, 2 faces only
  int16_t fPasse = 0;
  uint32_t fFamilleCachee = 0;
  uint8_t fNewGreen;
  struct ListesGreen {
    const BaseDD* base = nullptr;
    XPoint3 origine{0, 0, 0};
    XVecteur3 normale{0, 0, 0};
    uint32_t couleur = 0;
    int32_t mode = -1;
    uint32_t generation = 0;
    std::vector<TrancheGreen> tranches;
  } fListesGreen;
  ProcDessin* fProcDessin;  // owned
  ProcDessin* fProcDessinGL[2] = {nullptr, nullptr};  // owned: lines, faces
};
