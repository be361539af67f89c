/*
 * Walks the visible sub-facets of a cut face and writes quads, edges or both into a mesh, as a bit
 * mask asks. The three writers share this one walk, and the horizontal outline pieces follow in a
 * second walk over the strip boundaries. The size routine counts the same pieces without writing
 * them.
 */
#include "elements/building/PersSurMultiFace.h"

#include "elements/building/MultiFace.h"
#include "foundation/BilanPers.h"
#include "foundation/Numeric.h"
#include "hiddenline/CoupFac.h"
#include "hiddenline/PersFac.h"

namespace {

constexpr uint32_t kQuads = 1;
constexpr uint32_t kAretes = 2;

void Arete(MultiFace& m, const XPoint3& p, const XPoint3& q) {
  if (!p.EstProcheDe(q)) m.AjouterSegment(p, q);
}

// Writes what `quoi` asks for; the number of visible sub-facets.
int32_t Verser(PersSur& face, MultiFace& m, uint32_t quoi) {
  CoupFac& c = face.GetCoupure();
  if (c.EstVide()) return 0;
  int32_t n = 0, bas = 0, haut = 0;
  for (int32_t i = c.GetFirstSousFacetteVI(bas, haut); i != -1;
       i = c.GetNextSousFacetteVI(bas, haut, i), ++n) {
    XPoint3 q[4];
    const int32_t coins = face.GetSousFacette(q, bas, haut, i);
    if ((quoi & kAretes) != 0) {
      Arete(m, q[0], q[3]);
      Arete(m, q[1], q[2]);
    }
    // A sub-facet reduced to two corners gives no quad but still counts in n, so GetMultiFace does
    // not empty the mesh for it.
    if ((quoi & kQuads) != 0 && coins > 2) m.AjouterFacette4(q[0], q[1], q[2], q[3]);
  }
  if (n == 0 || (quoi & kAretes) == 0) return n;
  // Two indices per piece: piece 3 has its ends at 6 and 7.
  int32_t pieces[2 * kNbSegHMultiFace];
  int32_t ruban = 0, v = 0;
  int32_t k = c.GetFirstSegH(ruban, v, pieces, kNbSegHMultiFace);
  for (;;) {
    for (int32_t j = 0; j < k; ++j)
      Arete(m, face.GetPoint(pieces[2 * j], v), face.GetPoint(pieces[2 * j + 1], v));
    // Tested after the writing, so the last boundary's pieces are kept.
    if (v == kUnReduit) break;
    k = c.GetNextSegH(ruban, v, pieces, kNbSegHMultiFace);
  }
  return n;
}

}  // namespace

void GetMultiFace(PersSur& face, MultiFace& m) {
  if (Verser(face, m, kQuads | kAretes) == 0 && m.SetNbPSFMini() != 0)
    gBilanPers.SetBug(686, __LINE__, "Source/S2/Pers/S/PersFac", "PersSur");
}

void StoreFInMultiFace(PersSur& face, MultiFace& m) { Verser(face, m, kQuads); }

void StoreSInMultiFace(PersSur& face, MultiFace& m) { Verser(face, m, kAretes); }

uint32_t GetTailleMultiFace(PersSur& face) {
  // With n = 3 and h = 4: 20 points, 10 edges, 3 quads.
  const uint32_t n = static_cast<uint32_t>(face.GetNbSousFacette());
  const uint32_t h = static_cast<uint32_t>(face.GetCoupure().GetNbContourH());
  return MultiFace::EvalueTaille(4 * n + 2 * h, 2 * n + h, 0, n);
}
