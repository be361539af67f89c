// ContourParam: the values with which the contour tools make contours, polygons, ellipses and rooms
// (outline pen and colour, hatch style, fill colour, closing switches, corner radius, polygon
// sides, room height and name). An element block: the common element part first.
#pragma once

#include <cstdint>

#include "foundation/ELBDD.h"
#include "params/ElemParam.h"

// Message of list 1999 whose text names new rooms.
constexpr int16_t kMessageNomPiece = 305;

class ContourParam : public ElemParam {
 public:
  ContourParam();
  ~ContourParam() override;

  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) const override;
  void DoNeedDiskSpace(int32_t& size) const override;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

  // Stored, after the common part, in this order.
  EShort fTexture;    // ('txtr')
  EShort fEpaisseur;  // ('epai')
  EULong fHachure;    // hatch style ('hach')
  EULong fCouleur;    // outline colour ('coul')
  uint8_t fFerme;     // new contours are closed ('clos')
  uint8_t fOption2;
  uint8_t fOption3;  // read by every contour-making tool
  uint8_t fContour;  // ('cont')
  EULong fReserve;
  ELBDD fRayon;              // ('rayo')
  ELBDD fHauteurPiece;       // height of new rooms, for their volume ('haut')
  EULong fNbCotes;           // sides of polygons and of the ellipse approximation ('plgn')
  EVStr fNomPiece;           // name of new rooms ('text')
  EULong fCouleurInterieur;  // fill colour ('cint')
  // Held in memory only.
  uint8_t fUni;  // single colour ('uni ')
};
