// ContourPiece: a room, a closed contour that carries a label template and a mean height and gives
// its area, volume and perimeter as texts in the units the user chose; the label is the template
// with its fields ^S (area), ^V (volume) and ^L (perimeter) filled in. Its fields come before the
// sub-element block.
#pragma once

#include <cstdint>

#include "elements/drafting/Contour.h"

constexpr uint32_t kTailleOrigineContourPiece = kTailleOrigineContour + 256 + 8 + 32;
// Bytes of the label template and of every text the room writes (the terminator included).
constexpr int32_t kTailleTextePiece = 256;

// Messages of the unit words.
enum : int16_t {
  kMessageM2 = 280,
  kMessagePied2 = 281,
  kMessageYard2 = 282,
  kMessageM3 = 306,
  kMessagePied3 = 307,
  kMessageYard3 = 308,
};

// The outline of the region of the plan around `point` (at most max points into out, their number
// into count) and its area; 0. The database walk that cuts the region by the walls installs its
// own; without one, the region is the starting rectangle: centred on point, perpendicular to
// normal, of half-extents the projections of extent on the plane's two axes (a square of half-side
// |extent| when that rectangle is flat).
using GenerateurSurface = int16_t (*)(BaseDD* base, const XPoint3& point, const XVecteur3& normal,
                                      const XVecteur3& extent, int32_t max, XPoint3* out,
                                      int32_t& count, double& area);
int16_t GenererSurfaceRectangle(BaseDD* base, const XPoint3& point, const XVecteur3& normal,
                                const XVecteur3& extent, int32_t max, XPoint3* out, int32_t& count,
                                double& area);
// Installs the generator of the automatic rooms; null restores the rectangle.
void InstallerGenerateurSurface(GenerateurSurface g);

// The number x written in one of the precision modes (2 to 6, any other automatic) into buf
// (kTailleTextePiece bytes), with a point as the decimal separator.
void GetTexteValue(double x, char* buf, int32_t mode);

class ContourPiece : public Contour {
 public:
  ContourPiece();
  ContourPiece(const ContourPiece&) = default;
  ContourPiece& operator=(const ContourPiece&) = default;
  ~ContourPiece() override = default;

  SousElContour* GetFirstSousElem() const override;

  // The template: at most 255 characters are kept, the rest is cut.
  void SetTexteBase(const char* texte);
  void GetTexteBase(char* out) const;
  void SetHauteurMoyenne(double h) { fHauteurMoyenne = h; }
  double GetHauteurMoyenne() const { return fHauteurMoyenne; }

  // Quantities; every text goes into kTailleTextePiece bytes.
  void GetTexteHauteurMoyenne(char* out);
  double GetVolumePiece();
  void GetTexteVolume(char* out);
  double GetValeurVolume();
  // The label: out unchanged when it would not hold in 255 characters.
  void GenererTexte(char* out);

  int16_t FCrPieceAuto(Historique* h);

  // ---- Element interface ----
  uint32_t GetType() const override { return kTypeContourPiece; }
  // Its property dialog (DessinDial.h).
  int16_t Edit(TKivDoc* doc) override;
  void GetName(char* buffer) override;
  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) override;
  void DoNeedDiskSpace(int32_t& size) override;
  void GetVElemParam(ElemParam* param) override;
  int16_t ExecuteHisto(Historique* h) override;
  void EffaceHistorique(uint32_t size) override;

  // The current record and the one without interior colour (0x10B), checked against the record's
  // end and the room: a label longer than its field fails the record.
  int16_t LireBorne(TKivFile* file, const BornesLecture& bornes);
  int16_t Read190606(TKivFile* file, const BornesLecture& bornes);

 private:
  int16_t LireQueue(TKivFile* file, const BornesLecture& bornes);

  char fTexteBase[kTailleTextePiece];
  double fHauteurMoyenne;
  double fReserveP[4];
};

// Registers the room under its two codes.
int16_t EnregistrerContourPiece();
