// The corners of an opening's reveals and the mask list's answers for the quadrilaterals drawn
// from them: each plane of a plane-set member is asked of the eight corners at once, and the
// answer for each quadrilateral is read from the sides of its own corners.
#pragma once

#include <cstdint>
#include <new>
#include <type_traits>
#include <typeinfo>

#include "geometry/XPlan.h"
#include "geometry/XPoint3.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/EqPers.h"

// The corners of an opening's reveals: a[0..3] are bits 0 to 3, b[0..3] bits 4 to 7. Reveal i
// (sill, jamb, head, jamb) is (a[i], a[i+1], b[i+1], b[i]); then the outlines a and b.
constexpr int32_t kQuadTableau[6][4] = {{0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6},
                                        {3, 0, 4, 7}, {0, 1, 2, 3}, {4, 5, 6, 7}};
constexpr uint32_t BitsCoins(const int32_t* q) {
  return (1u << q[0]) | (1u << q[1]) | (1u << q[2]) | (1u << q[3]);
}
constexpr uint32_t kCoinsTableau[6] = {BitsCoins(kQuadTableau[0]), BitsCoins(kQuadTableau[1]),
                                       BitsCoins(kQuadTableau[2]), BitsCoins(kQuadTableau[3]),
                                       BitsCoins(kQuadTableau[4]), BitsCoins(kQuadTableau[5])};
static_assert(kCoinsTableau[0] == 0x33 && kCoinsTableau[5] == 0xF0);
// For a set of corners (bits 0 to 7), the quadrilaterals of kQuadTableau (bits 0 to 5) that have
// a corner in it.
struct QuadsDe {
  uint8_t q[256];
};
constexpr QuadsDe kQuadsDe = [] {
  QuadsDe t{};
  for (uint32_t c = 0; c < 256; ++c)
    for (int32_t n = 0; n < 6; ++n)
      if ((c & kCoinsTableau[n]) != 0) t.q[c] |= static_cast<uint8_t>(1u << n);
  return t;
}();

// A mask list's precise answer for quadrilaterals drawn from eight corners: each plane of its
// plane-set members is asked of the eight corners once, when first needed, and each
// quadrilateral's answer is read from the sides of its own corners, as the member would give it;
// other members are asked as usual. A fixed global entry is read once; the four corners of a
// quadrilateral are gathered only for a question that takes them.
class ReponsesCoins {
 public:
  ReponsesCoins(EqListe& l, const XPoint3* coins) : fListe(l), fCoins(coins) {
    fNb = l.GetNbElem() - 1;
    if (l.EstVide() || fNb > kMembres) return;
    // EqFixe is final too, and its answer is its code whatever the points.
    static_assert(std::is_final_v<EqFixe>);
    EqPers* g = l.GetGlobal();
    if (typeid(*g) == typeid(EqFixe))
      fFixe = static_cast<EqFixe*>(g)->VoirNP(4, coins);
    else
      fGlobal = g;
    EqPers* m = l.GetFirst();
    for (int32_t i = 0; i < fNb; ++i, m = i < fNb ? l.GetNext(m) : nullptr) {
      Membre& r = fMembres[i];
      r.eq = m;
      // Faclip is final: the member is one exactly when its type is.
      static_assert(std::is_final_v<Faclip>);
      auto* f = typeid(*m) == typeid(Faclip) ? static_cast<Faclip*>(m) : nullptr;
      if (f != nullptr && f->GetNbEq() <= kPlans) r.faclip = f;
    }
    for (int32_t k = 0; k < 4; ++k) {
      const XPoint3& u = coins[2 * k];
      const XPoint3& v = coins[2 * k + 1];
      fX[k] = Paire{u.x, v.x};
      fY[k] = Paire{u.y, v.y};
      fZ[k] = Paire{u.z, v.z};
    }
    fComplet = true;
  }

  // ExactVoirNP of the list for quadrilateral n of kQuadTableau.
  CodeVue ExactVoir4(int32_t n) {
    Quad t(fCoins, n);
    if (!fComplet) return fListe.ExactVoirNP(4, t.Points());
    const CodeVue vue = fListe.GetVue(), init = fListe.GetVueInit();
    const CodeVue a = fGlobal != nullptr ? fGlobal->VoirNP(4, t.Points()) : fFixe;
    if (a == init) return a;
    CodeVue r = init;
    for (int32_t i = 0; i < fNb; ++i) {
      const CodeVue c = Reponse(fMembres[i], n, t);
      if (c == vue) return c;
      if (c == kCodePA) r = kCodePA;
    }
    return r;
  }

 private:
  static constexpr int32_t kMembres = 8;
  static constexpr int32_t kPlans = 8;
  // The four corners of quadrilateral n, copied when first asked for.
  class Quad {
   public:
    Quad(const XPoint3* coins, int32_t n) : fCoins(coins), fN(n) {}
    const XPoint3* Points() {
      if (!fFait)
        for (int32_t k = 0; k < 4; ++k) new (&fZone.t[k]) XPoint3(fCoins[kQuadTableau[fN][k]]);
      fFait = true;
      return fZone.t;
    }

   private:
    const XPoint3* fCoins;
    int32_t fN;
    bool fFait = false;
    // Room left uncleared until the corners are copied in.
    union Zone {
      Zone() {}
      XPoint3 t[4];
    } fZone;
  };
  // A plane-set member's planes are asked in their order, each of the eight corners at once, and
  // each plane asked marks the quadrilaterals (bits 0 to 5) it answers fVue for and those it
  // answers '__PA' for.
  struct Membre {
    EqPers* eq = nullptr;
    Faclip* faclip = nullptr;
    int32_t faits = 0;     // planes 0 to faits - 1 are asked
    uint32_t vue = 0;      // the quadrilaterals some asked plane answers fVue for
    uint32_t partiel = 0;  // and '__PA' for
  };

  // A plane of n points: visible when some are visible and none hidden, hidden the other way
  // round, '__PA' otherwise; the set escapes at its first plane giving fVue, so its answer is
  // fVue when any plane gives it, else '__PA' when any plane does, else fVueInit. Planes past
  // the first giving fVue are not asked for it.
  CodeVue Reponse(Membre& m, int32_t n, Quad& t) {
    if (m.faclip == nullptr) return m.eq->ExactVoirNP(4, t.Points());
    const uint32_t bit = 1u << n;
    const int32_t nb = m.faclip->GetNbEq();
    while ((m.vue & bit) == 0 && m.faits < nb) Cotes(m);
    if ((m.vue & bit) != 0) return m.faclip->GetVue();
    return (m.partiel & bit) != 0 ? kCodePA : m.faclip->GetVueInit();
  }
  // The sides of the eight corners by XPlan::Sens, two corners at a time: each pair of lanes
  // takes the plane product (p - origin) * normal with the same operations in the same order,
  // and its side is that of Signe, whose zero band runs from -0.001 to 0.001. Then the plane's
  // answer for each quadrilateral.
  void Cotes(Membre& m) {
    const XPlan& p = m.faclip->GetEq(m.faits);
    const XPoint3 o = p.GetOrigine();
    const XVecteur3 n = p.GetNormal();
    const Paire ox = {o.x, o.x}, oy = {o.y, o.y}, oz = {o.z, o.z};
    const Paire nx = {n.x, n.x}, ny = {n.y, n.y}, nz = {n.z, n.z};
    const Paire haut = {0.001, 0.001}, bas = {-0.001, -0.001};
    uint32_t vis = 0, cac = 0;
    for (int32_t k = 0; k < 4; ++k) {
      const Paire d = (fX[k] - ox) * nx + (fY[k] - oy) * ny + (fZ[k] - oz) * nz;
      vis |= Bits(d > haut) << (2 * k);
      cac |= Bits(d < bas) << (2 * k);
    }
    // Quadrilaterals with a visible corner, with a hidden one; visible, hidden, '__PA'.
    const uint32_t v = kQuadsDe.q[vis], c = kQuadsDe.q[cac];
    const uint32_t vi = v & ~c, ca = c & ~v, pa = 0x3Fu & ~(vi | ca);
    const CodeVue vue = m.faclip->GetVue();
    m.vue |= vue == kCodeVI ? vi : (vue == kCodeCA ? ca : (vue == kCodePA ? pa : 0));
    m.partiel |= pa;
    ++m.faits;
  }

  // Two doubles, worked on lane by lane, and the lanes of a comparison of two of them.
  using Paire = double __attribute__((vector_size(16)));
  using Masque = decltype(Paire{} > Paire{});
  // Bit 0 for lane 0, bit 1 for lane 1, each set where the comparison held.
  static uint32_t Bits(Masque m) {
#if defined(__SSE2__)
    return static_cast<uint32_t>(__builtin_ia32_movmskpd(reinterpret_cast<Paire>(m)));
#else
    return static_cast<uint32_t>((m[0] & 1) | (m[1] & 2));
#endif
  }

  EqListe& fListe;
  const XPoint3* fCoins;
  // The corners' coordinates in pairs (corners 2k and 2k + 1).
  Paire fX[4], fY[4], fZ[4];
  EqPers* fGlobal = nullptr;
  CodeVue fFixe = kCodeND;
  Membre fMembres[kMembres];
  int32_t fNb = 0;
  bool fComplet = false;
};
