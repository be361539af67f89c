// Section: the working plane as a cutting plane, and ElemSec, one cut segment labelled with the
// element and the face it comes from. Blocks and meshes are shown in the working-plane view as
// these cuts, which also serve to find the face of a block under the cursor; CacheSections keeps
// the blocks' cuts from one redraw to the next.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/XPlan.h"
#include "geometry/XPoint3.h"

class BlocGeo;

class ElemSec {
 public:
  ElemSec() { Init(); }
  void Init() { Init(XPoint3(), XPoint3(), 0, -1); }
  void Init(const XPoint3& debut, const XPoint3& fin, uint32_t element, int16_t face) {
    fDebut = debut;
    fFin = fin;
    fElement = element;
    fFace = face;
  }

  XPoint3 fDebut;
  XPoint3 fFin;
  uint32_t fElement;  // the element whose face was cut; 0 for none
  int16_t fFace;      // for a block 0-3 the sides, 4 the bottom, 5 the top; -1 for none
};

class Section {
 public:
  Section() = default;

  // The normal is stored with length 1.
  void Init(const XPoint3& point, const XVecteur3& normale);
  const XPoint3& GetPoint() const { return fPoint; }
  const XVecteur3& GetNormale() const { return fNormale; }
  const XPlan& GetPlan() const { return fPlan; }

  // The points where the plane meets the closed polygon of n points; their count (at most n).
  int32_t Coupe(int32_t n, const XPoint3* polygone, XPoint3* out) const;
  // A four-point face: true and the segment when exactly two points result.
  bool Coupe(const XPoint3* face, ElemSec& cut, uint32_t element, int32_t numFace) const;
  // The six faces of a block, sides 0-3 then bottom and top; the number written (0 when room < 6).
  int32_t Coupe(const BlocGeo& bloc, ElemSec* cuts, int32_t room) const;

 private:
  XPoint3 fPoint;
  XVecteur3 fNormale;
  XPlan fPlan;
};

// The working-plane cuts of blocks, kept from one redraw to the next outside the records (which
// are moved and copied as bytes and stored field by field, so they hold no cache). An entry per
// element number holds the corners it was cut from and its segments; the cut of a block is a
// function of its corners, its number and the plane alone, so an entry is used while the plane is
// the same and the corners are equal, and a block that moved, or another block under the same
// number, is cut again. A new plane drops every entry at once.
class CacheSections {
 public:
  // The cut of the block by the plane through `point` with normal `normale` (as the drawing device
  // gives them), as Section::Coupe gives it; the number written (0 when room < 6).
  int32_t Coupe(const BlocGeo& bloc, const XPoint3& point, const XVecteur3& normale, ElemSec* cuts,
                int32_t room);

  // The cache of the drawing devices' block drawers and pickers.
  static CacheSections& Dessin();

 private:
  struct Entree {
    uint32_t fGeneration = 0;  // 0: never cut
    int32_t fNombre = 0;
    XPoint3 fCoins[8];
    ElemSec fCoupes[6];
  };

  XPoint3 fPoint;
  XVecteur3 fNormale;
  Section fSection;
  uint32_t fGeneration = 0;  // entries of another generation were cut by another plane
  std::vector<Entree> fEntrees;
};
