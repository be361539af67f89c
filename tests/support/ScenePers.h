// ScenePers, a plain scene of blocks with their openings for the engine's tests and benchmarks:
// it builds a volume and its masks for every block as seen from an eye, then runs every edge of the
// scene through the masks as a segment and collects the visible pieces. The blocks are given as
// corners; the scene knows no element. A hiding section by one plane may cut the scene: the
// material on the plane's hidden side is opaque, that on its visible side hides nothing, and every
// edge stays in the picture. The edges meet the masks through a culling index, on as many
// threads as asked.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "geometry/XPlan.h"
#include "geometry/XPoint3.h"
#include "hiddenline/GrandesPages.h"

class ScenePers {
 public:
  using Piece = std::array<XPoint3, 2>;
  // The pieces of a run, in huge pages once they are many.
  using Pieces = std::vector<Piece, AllocGrande<Piece>>;

  struct Bilan {
    int32_t faces = 0;      // faces of the blocks and side faces of the holes
    int32_t volumes = 0;    // block volumes built (holes included in their block)
    int32_t masques = 0;    // entries the blocks added to the main mask list
    int32_t aretes = 0;     // edges run through the masks
    int32_t pieces = 0;     // visible pieces
    uint32_t octets = 0;    // room the masks took
    uint64_t rapides = 0;   // quick tests of the visibility pass
    uint64_t coupes = 0;    // exact cuts of the visibility pass
    double tMasques = 0.0;  // seconds to build the volumes and masks
    double tIndex = 0.0;    // seconds to build the culling index
    double tVisibilite = 0.0;
    double cpuVisibilite = 0.0;  // processor seconds of the pass, every thread's summed
    int32_t fils = 1;            // threads of the visibility pass
    // An allocation was refused to the mask build or the pass: the run gave no pieces (the
    // document's run says so with its out-of-memory alert).
    bool sansMemoire = false;
  };

  // A block of bottom corners b0..b3 and top corners t0..t3 above them.
  void AjouteBloc(const XPoint3* bas, const XPoint3* haut);
  // A four-sided hole through the last block: side i from starts[i] to ends[i].
  void AjouteTrou(const XPoint3* debuts, const XPoint3* fins);

  void SetCoupe(const XPlan& plan) {
    fCoupe = true;
    fPlan = plan;
  }
  // The blocks' face-based masks in place of their masks for the observer.
  void SetMasque2(bool oui) { fMasque2 = oui; }
  // Threads of the visibility pass: 0 (the default) one per core. The pieces are the same, in the
  // same order, whatever the number.
  void SetFils(int32_t n) { fFils = n; }

  int32_t GetNbBloc() const { return static_cast<int32_t>(fBlocs.size()); }
  // The edges of the scene: twelve per block, twelve per hole (both outlines and the sides).
  std::vector<Piece> GetAretes() const;

  // The visible pieces of every edge seen from the eye.
  Pieces Calcule(const XPoint3& oeil, Bilan* bilan = nullptr) const;

 private:
  struct Trou {
    std::array<XPoint3, 4> debuts;
    std::array<XPoint3, 4> fins;
  };
  struct Bloc {
    std::array<XPoint3, 4> bas;
    std::array<XPoint3, 4> haut;
    std::vector<Trou> trous;
  };
  static Piece Arete(const Bloc& b, size_t j);

  std::vector<Bloc> fBlocs;
  bool fCoupe = false;
  XPlan fPlan;
  bool fMasque2 = false;
  int32_t fFils = 0;
};
