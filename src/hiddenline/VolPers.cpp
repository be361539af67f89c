// Volumes: the interface, the triangle and quadrilateral of one face, and the group.
#include "hiddenline/VolPers.h"

#include "foundation/BilanPers.h"
#include "geometry/Geo3D.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/EqPers.h"
#include "hiddenline/PFace4.h"
#include "hiddenline/PersSeg.h"
#include "hiddenline/PrmMasque.h"

namespace {

constexpr const char* kFichier = "Source/S2/Pers/S/PersVol";

// The gap of a plane by a kind: 1 widens its visible side, 2 its hidden side, others leave it.
void Ecarter(XPlan& q, bool interieur, bool exterieur) {
  // The interior gap wins when both flags are set; with neither, the plane stays where it is.
  if (interieur)
    q.EcarterM();
  else if (exterieur)
    q.EcarterP();
}

}  // namespace

// Each thread has its own pointer, null until that thread calls InitAuxil.
thread_local VolGroupe* VolPers::fAuxil = nullptr;

// Builds the group inside the caller's buffer and gives it the whole buffer as capacity. The
// buffer must be aligned for a VolGroupe, hold at least one, and outlive each use of fAuxil;
// nothing here frees it. A second call on the same thread replaces the pointer.
void VolPers::InitAuxil(void* buffer, uint32_t octets) {
  fAuxil = new (buffer) VolGroupe;
  fAuxil->Init(octets);
}

namespace {

// The kept volume: the walk's element, the clip, the volume, and how often the element's volume
// was built.
struct Retenue {
  const void* element = nullptr;
  const void* clip = nullptr;
  VolPers* volume = nullptr;
  // The volume is kept while this count is exactly 1; from 2 on, one pointer could not stand for
  // the element.
  int32_t fois = 0;
};
// Each thread of an element pass walks its own elements.
thread_local Retenue gRetenue;

}  // namespace

// Opens the walk of an element with nothing kept yet. Just the previous element's address is
// saved, so scopes must close in the reverse order of their opening.
VolPers::Retenue::Retenue(const void* element) : fAvant(gRetenue.element) {
  gRetenue = {element, nullptr, nullptr, 0};
}

// Gives the outer element back without its clip, volume or count: after a nested walk the outer
// one starts again from zero.
VolPers::Retenue::~Retenue() { gRetenue = {fAvant, nullptr, nullptr, 0}; }

// Records v for the current element and ignores any other. The first call keeps the address, the
// second clears it and later ones leave it clear. The volume is not owned, so it must stay alive
// as long as Retenu may return it.
void VolPers::Retiens(const void* element, const void* clip, VolPers& v) {
  if (element == nullptr || element != gRetenue.element) return;
  if (++gRetenue.fois == 1) {
    gRetenue.clip = clip;
    gRetenue.volume = &v;
  } else {
    gRetenue.volume = nullptr;
  }
}

// The clip is compared by address, so an equal clip stored elsewhere does not match. A null clip
// matches a volume kept with a null clip.
VolPers* VolPers::Retenu(const void* element, const void* clip) {
  if (element == nullptr || element != gRetenue.element || clip != gRetenue.clip) return nullptr;
  return gRetenue.volume;
}

// Same lookup whatever the clip was; the caller must not rely on the volume having been built for
// a given one.
VolPers* VolPers::Retenu(const void* element) {
  return element == nullptr || element != gRetenue.element ? nullptr : gRetenue.volume;
}

void VolPers::Signale(int32_t code, int32_t ligne, const char* classe) {
  gBilanPers.SetBug(code, ligne, kFichier, classe);
}

// Points on the plane count for neither side: codes VI, PA, PA give VI, codes CA, PA, PA give CA,
// and one VI with one CA gives PA. With no point, or with every point on the plane, the answer is
// VI.
CodeVue VolPers::VoirPoints(const XPlan& q, int32_t n, const XPoint3* t) {
  bool vi = false;
  bool ca = false;
  for (int32_t i = 0; i < n; ++i) {
    const CodeVue c = q.Voir(t[i]);
    if (c == kCodeVI) vi = true;
    if (c == kCodeCA) ca = true;
  }
  if (ca) return vi ? kCodePA : kCodeCA;
  return kCodeVI;
}

// ============================== triangle ==============================

VolFac3& VolFac3::Init(const XPoint3& p0, const XPoint3& p1, const XPoint3& p2) {
  fPoint[0] = p0;
  fPoint[1] = p1;
  fPoint[2] = p2;
  SetBordInt();
  return *this;
}

// Finds the silhouette edges of the face within its volume. The plane through an edge and the eye
// that leaves the whole volume on one side marks a border (1); one that the volume straddles (PA)
// marks an inner edge (0). A null eye leaves the flags as SetBordInt sets them.
void VolFac3::SetBord(VolPers& volume, const PVec3& oeil) {
  SetBordInt();
  if (oeil.IsNul()) return;
  for (int32_t i = 0; i < 3; ++i) {
    XPlan q;
    q.Init(fPoint[i], GetPoint(i + 1), oeil);
    fBord[i] = volume.Voir(q) != kCodePA ? 1 : 0;
  }
}

Envelope VolFac3::GetVolume() {
  Envelope e;
  e.Init(3, fPoint);
  return e;
}

void VolFac3::MAJ(Envelope& e) { e.Ajoute(3, fPoint); }

// The comparison is exact and looks at corners alone. Three distinct corners in a line pass it;
// the plane builders catch them afterwards, when the face plane comes out empty.
bool VolFac3::EstVide() {
  if (fPoint[0] == fPoint[1] || fPoint[1] == fPoint[2] || fPoint[2] == fPoint[0]) {
    Signale(337, __LINE__, "VolFac3");
    return true;
  }
  return false;
}

uint32_t VolFac3::GetTailleMasque() { return Faclip::EvalueTaille(4); }

// Writes the face plane with the eye on its visible side, then one plane through the eye for each
// border edge with the opposite corner on its hidden side. What is hidden by every plane is thus
// behind the face and inside its outline. The array needs room for 1 + 3 = 4 planes; the result is
// the number written, 0 when the corners give no plane.
int32_t VolFac3::CalculVEq(XPlan* plans, const PVec3& oeil) {
  plans[0].Init(fPoint[0], fPoint[1], fPoint[2]);
  if (plans[0].EstVide()) {
    Signale(338, __LINE__, "VolFac3");
    return 0;
  }
  plans[0].MakeVisi(oeil);
  int32_t n = 1;
  for (int32_t i = 0; i < 3; ++i) {
    // Done before the border test, so that a corner whose edge is skipped still adjusts the face
    // plane.
    plans[0].AjusterVI(fPoint[i]);
    if (!fBord[i]) continue;
    plans[n].Init(fPoint[i], GetPoint(i + 1), oeil);
    plans[n].MakeCach(GetPoint(i + 2));
    // An empty plane, as when the eye is in line with the edge, does not advance n, and the next
    // edge overwrites it.
    if (!plans[n].EstVide()) ++n;
  }
  // The gap comes last, since it must start from the plane already adjusted to the three corners.
  plans[0].EcarterM();
  return n;
}

// Takes the opposite sides to CalculVEq: the eye is on the hidden side of the face plane and the
// opposite corner on the visible side of each edge plane. What is behind the face and inside the
// outline is then visible to every plane. No gap is added here.
int32_t VolFac3::CalculAntiEqS(XPlan* plans, const PVec3& oeil) {
  plans[0].Init(fPoint[0], fPoint[1], fPoint[2]);
  if (plans[0].EstVide()) {
    Signale(339, __LINE__, "VolFac3");
    return 0;
  }
  plans[0].MakeCach(oeil);
  int32_t n = 1;
  for (int32_t i = 0; i < 3; ++i) {
    plans[0].AjusterVI(fPoint[i]);
    if (!fBord[i]) continue;
    plans[n].Init(fPoint[i], GetPoint(i + 1), oeil);
    plans[n].MakeVisi(GetPoint(i + 2));
    if (!plans[n].EstVide()) ++n;
  }
  return n;
}

void VolFac3::CalculEqV(EqListe& liste, const PVec3& oeil) {
  if (EstVide()) return;
  // The border flags must be up to date before CalculVEq, which skips the edges whose flag is 0.
  SetBordOeil(oeil);
  XPlan plans[4];
  const int32_t n = CalculVEq(plans, oeil);
  if (n > 0) liste.AjouteFac(n, plans);
}

void VolFac3::CalculAntiEq(EqListe& liste, const PVec3& oeil) {
  if (EstVide()) return;
  SetBordOeil(oeil);
  XPlan plans[4];
  const int32_t n = CalculAntiEqS(plans, oeil);
  if (n > 0) liste.AjouteClip(n, plans);
}

void VolFac3::CalculVEq(Faclip& f, const PVec3& oeil) {
  // Reset before any test, so that an empty face leaves f cleared rather than holding an earlier
  // equation.
  f.EqPers::Init();
  if (EstVide()) return;
  SetBordOeil(oeil);
  XPlan plans[4];
  const int32_t n = CalculVEq(plans, oeil);
  f.InitFac(n, plans);
}

void VolFac3::CalculAntiEqS(Faclip& f, const PVec3& oeil) {
  f.EqPers::Init();
  if (EstVide()) {
    Signale(340, __LINE__, "VolFac3");
    return;
  }
  SetBordOeil(oeil);
  XPlan plans[4];
  const int32_t n = CalculAntiEqS(plans, oeil);
  f.InitFaclip(n, plans, kCodeVI);
}

// Uses no eye: each plane holds an edge and runs parallel to the normal, with the opposite corner
// visible. The result is the right prism over the triangle, unlimited along the normal since no
// face plane is added. Border flags are not read, so each edge counts.
void VolFac3::CalculEqC(Faclip& f) {
  f.EqPers::Init();
  if (EstVide()) {
    Signale(341, __LINE__, "VolFac3");
    return;
  }
  const XVecteur3 normale = GetNormal3(fPoint);
  XPlan plans[3];
  int32_t n = 0;
  for (int32_t i = 0; i < 3; ++i) {
    plans[n].Init(fPoint[i], GetPoint(i + 1), normale);
    plans[n].MakeVisi(GetPoint(i + 2));
    if (!plans[n].EstVide()) ++n;
  }
  f.InitFaclip(n, plans, kCodeVI);
}

// Writes the edge planes, then the face plane, at most 4, and returns how many. To hide the
// interior, each plane has the region behind the face and inside the outline on its hidden side;
// otherwise that region is on the visible side. If the face plane is empty, the edge planes alone
// are returned.
int32_t VolFac3::GetPlanMasque(XPlan* plans, PrmMasque& prm, const PVec3& oeil) {
  int32_t n = 0;
  for (int32_t i = 0; i < 3; ++i) {
    XPlan& q = plans[n];
    q.Init(fPoint[i], GetPoint(i + 1), oeil);
    q.MakeVisi(GetPoint(i + 2));
    if (q.EstVide()) continue;
    // The gap is laid while the inside is still the visible side, so the border flags mean the
    // same for both kinds of mask. Inverting first would swap the effect of the two flags.
    Ecarter(q, prm.IsSBordInt(), prm.IsSBordExt());
    if (prm.IsCacheInt()) q.Inverser();
    ++n;
  }
  XPlan& s = plans[n];
  s.Init(fPoint[0], fPoint[1], fPoint[2]);
  if (s.EstVide()) return n;
  // The plane faces the eye while the gap is laid, so that the gap goes the same way for both
  // kinds of mask. Its final side is chosen afterwards.
  s.MakeVisi(oeil);
  Ecarter(s, prm.IsSFaceInt(), prm.IsSFaceExt());
  if (prm.IsCacheInt())
    s.MakeVisi(oeil);
  else
    s.MakeCach(oeil);
  return n + 1;
}

namespace {

// The run's mask of a face of n corners: nothing for an empty eye or no plane; for a section
// domain, the chords where the face crosses the domain's bounding planes (see VolFac3 below).
template <class V>
void MasqueFace(V& v, PrmMasque& prm, bool coupe, int32_t domaine, int32_t nbCoin,
                const XPoint3* coins) {
  const PVec3 oeil = prm.GetObs();
  if (oeil.IsNul()) return;
  // Room for the largest case: 4 edge planes, the face plane and 2 chords, 7 in all.
  XPlan plans[7];
  int32_t n = v.GetPlanMasque(plans, prm, oeil);
  if (n == 0) return;
  if (coupe && prm.IsOpaque(domaine)) {
    // VI drops the face for this domain, CA keeps its mask whole, and PA adds chord planes to cut
    // it.
    const CodeVue c = prm.IsInInterPlan(nbCoin, coins, domaine);
    if (c == kCodeVI) return;
    if (c == kCodePA) {
      XPlan bornes[2];
      const int32_t nb = prm.GetPlanOpaque(bornes, domaine);
      for (int32_t j = 0; j < nb && j < 2; ++j) {
        XPoint3 deux[2];
        // A chord needs two points; a bounding plane that meets the outline in fewer adds nothing.
        if (v.GetBip(deux, bornes[j]) != 2) continue;
        // Looks for the first corner off the bounding plane, the one that will tell the two sides
        // of the chord apart. A face lying wholly in that plane has none and gets no chord.
        int32_t k = 0;
        while (k < nbCoin && bornes[j].Voir(coins[k]) == kCodePA) ++k;
        if (k == nbCoin) continue;
        XPlan& q = plans[n];
        // The chord plane passes through the eye and is turned so that the chosen corner gets the
        // same code from it as from the bounding plane. It is then inverted for an exterior mask,
        // whose other planes are turned the opposite way too.
        q.Init(deux[0], deux[1], oeil);
        if (bornes[j].Voir(coins[k]) == kCodeVI)
          q.MakeVisi(coins[k]);
        else
          q.MakeCach(coins[k]);
        if (prm.IsCacheExt()) q.Inverser();
        ++n;
      }
    }
  }
  EqListe* liste = prm.GetMasque();
  if (liste != nullptr) liste->AjouteFaclip(plans, n, prm.GetCacheInt());
}

// Where the outline of n corners meets a plane.
int32_t Bip(const XPlan& q, int32_t n, const XPoint3* t, XPoint3* deux) {
  // Starts from the last corner so that the closing edge is tested first. A corner on the plane is
  // taken as it is, and a crossing is computed when two neighbours have codes VI and CA. With
  // codes VI, CA, CA the points lie on edges 2-0 and 0-1; with PA, VI, CA they are corner 0 and a
  // point on edge 1-2. The search stops at two points.
  CodeVue prec = q.Voir(t[n - 1]);
  int32_t k = 0;
  for (int32_t j = 0; j < n && k < 2; ++j) {
    const CodeVue c = q.Voir(t[j]);
    if (c == kCodePA)
      deux[k++] = t[j];
    else if ((c == kCodeVI && prec == kCodeCA) || (c == kCodeCA && prec == kCodeVI))
      deux[k++] = q.IntersectionI(t[j], t[(j + n - 1) % n]);
    prec = c;
  }
  return k;
}

}  // namespace

void VolFac3::CalculMasque(PrmMasque& prm) {
  if (EstVide()) {
    Signale(342, __LINE__, "VolFac3");
    return;
  }
  MasqueFace(*this, prm, false, 0, 3, fPoint);
}

void VolFac3::CalculMasqueInterCoupe(PrmMasque& prm, int32_t domaine) {
  if (EstVide()) {
    Signale(343, __LINE__, "VolFac3");
    return;
  }
  MasqueFace(*this, prm, true, domaine, 3, fPoint);
}

int32_t VolFac3::GetBip(XPoint3* deux, const XPlan& q) { return Bip(q, 3, fPoint, deux); }

// ============================== quadrilateral ==============================

VolFac4& VolFac4::Init(const XPoint3* t) {
  for (int32_t i = 0; i < 4; ++i) fPoint[i] = t[i];
  SetBordInt();
  return *this;
}

VolFac4& VolFac4::Init(const PFace4& f) { return Init(f.GetPoints()); }

void VolFac4::SetBord(VolPers& volume, const PVec3& oeil) {
  SetBordInt();
  if (oeil.IsNul()) return;
  for (int32_t i = 0; i < 4; ++i) {
    XPlan q;
    q.Init(fPoint[i], GetPoint(i + 1), oeil);
    fBord[i] = volume.Voir(q) != kCodePA ? 1 : 0;
  }
}

// Keeps corner i of the first collapsed edge, drops corner i + 1 and preserves the turning order.
// If corners 3 and 0 are close, i = 3 gives the triangle 3, 1, 2. When the answer is false, t is
// left untouched.
bool VolFac4::IsFac3(VolFac3& t) {
  for (int32_t i = 0; i < 4; ++i)
    if (fPoint[i].EstProcheDe(GetPoint(i + 1))) {
      t.Init(fPoint[i], GetPoint(i + 2), GetPoint(i + 3));
      return true;
    }
  return false;
}

// Cuts along the diagonal 0-2 into 0, 1, 2 and 2, 3, 0, which turn the same way; edge 2 of each is
// the diagonal. For a coplanar face both triangles are left untouched.
bool VolFac4::IsGauche(VolFac3& t1, VolFac3& t2) {
  if (PFace4(fPoint[0], fPoint[1], fPoint[2], fPoint[3]).EstCoplanaire()) return false;
  t1.Init(fPoint[0], fPoint[1], fPoint[2]);
  t2.Init(fPoint[2], fPoint[3], fPoint[0]);
  return true;
}

Envelope VolFac4::GetVolume() {
  Envelope e;
  e.Init(4, fPoint);
  return e;
}

void VolFac4::MAJ(Envelope& e) { e.Ajoute(4, fPoint); }

bool VolFac4::EstVide() {
  if (!PFace4(fPoint[0], fPoint[1], fPoint[2], fPoint[3]).IsCoherent()) {
    Signale(344, __LINE__, "VolFac4");
    return true;
  }
  return false;
}

uint32_t VolFac4::GetTailleMasque() { return Faclip::EvalueTaille(5); }

// Same form as the triangle's, with up to 1 + 4 = 5 planes. The face plane comes from the first
// three corners, and the fourth counts through the adjustment.
int32_t VolFac4::CalculVEq(XPlan* plans, const PVec3& oeil) {
  plans[0].Init(fPoint[0], fPoint[1], fPoint[2]);
  if (plans[0].EstVide()) return 0;
  plans[0].MakeVisi(oeil);
  int32_t n = 1;
  for (int32_t i = 0; i < 4; ++i) plans[0].AjusterVI(fPoint[i]);
  for (int32_t i = 0; i < 4; ++i) {
    if (!fBord[i]) continue;
    plans[n].Init(fPoint[i], GetPoint(i + 1), oeil);
    // Both corners off the edge are asked for in turn; if they disagree on the side, corner i + 3
    // has the last word.
    plans[n].MakeCach(GetPoint(i + 2));
    plans[n].MakeCach(GetPoint(i + 3));
    if (!plans[n].EstVide()) ++n;
  }
  plans[0].EcarterM();
  return n;
}

// The opposite sides to the quadrilateral's CalculVEq, without the gap: inside the outline and
// behind the face is visible. The array needs 5 planes.
int32_t VolFac4::CalculAntiEqS(XPlan* plans, const PVec3& oeil) {
  plans[0].Init(fPoint[0], fPoint[1], fPoint[2]);
  if (plans[0].EstVide()) {
    Signale(347, __LINE__, "VolFac4");
    return 0;
  }
  plans[0].MakeCach(oeil);
  int32_t n = 1;
  for (int32_t i = 0; i < 4; ++i) plans[0].AjusterVI(fPoint[i]);
  for (int32_t i = 0; i < 4; ++i) {
    if (!fBord[i]) continue;
    plans[n].Init(fPoint[i], GetPoint(i + 1), oeil);
    plans[n].MakeVisi(GetPoint(i + 2));
    plans[n].MakeVisi(GetPoint(i + 3));
    if (!plans[n].EstVide()) ++n;
  }
  return n;
}

namespace {

// The three shapes of a quadrilateral: a collapsed edge makes it its triangle and a face that is
// not flat its two triangles, each given to `triangle`; an empty face goes to `vide`, a flat one to
// `plan`.
template <class Triangle, class Vide, class Plan>
void ParForme(VolFac4& q, Triangle&& triangle, Vide&& vide, Plan&& plan) {
  VolFac3 t1;
  VolFac3 t2;
  // The order matters: the collapsed edge is looked for before the test for flatness, and EstVide,
  // which reports a bug code, is asked last, once the face is known to be neither a triangle nor
  // twisted. `triangle` may run twice, `vide` and `plan` at most once.
  if (q.IsFac3(t1)) {
    triangle(t1);
  } else if (q.IsGauche(t1, t2)) {
    triangle(t1);
    triangle(t2);
  } else if (q.EstVide()) {
    vide();
  } else {
    plan();
  }
}

}  // namespace

// A twisted face appends one entry for each of its triangles, and each triangle then makes its own
// emptiness test and border flags.
void VolFac4::CalculEqV(EqListe& liste, const PVec3& oeil) {
  ParForme(
      *this, [&](VolFac3& t) { t.CalculEqV(liste, oeil); },
      [&] { Signale(835, __LINE__, "VolFac4"); },
      [&] {
        SetBordOeil(oeil);
        XPlan plans[5];
        const int32_t n = CalculVEq(plans, oeil);
        if (n > 0) liste.AjouteFac(n, plans);
      });
}

void VolFac4::CalculAntiEq(EqListe& liste, const PVec3& oeil) {
  ParForme(
      *this, [&](VolFac3& t) { t.CalculAntiEq(liste, oeil); },
      [&] { Signale(841, __LINE__, "VolFac4"); },
      [&] {
        SetBordOeil(oeil);
        XPlan plans[5];
        const int32_t n = CalculAntiEqS(plans, oeil);
        if (n > 0) liste.AjouteClip(n, plans);
      });
}

void VolFac4::CalculVEq(Faclip& f, const PVec3& oeil) {
  ParForme(
      *this, [&](VolFac3& t) { t.CalculVEq(f, oeil); },
      [&] {
        f.EqPers::Init();
        Signale(838, __LINE__, "VolFac4");
      },
      [&] {
        SetBordOeil(oeil);
        XPlan plans[5];
        const int32_t n = CalculVEq(plans, oeil);
        f.InitFac(n, plans);
      });
}

void VolFac4::CalculAntiEqS(Faclip& f, const PVec3& oeil) {
  ParForme(
      *this, [&](VolFac3& t) { t.CalculAntiEqS(f, oeil); },
      [&] {
        f.EqPers::Init();
        Signale(844, __LINE__, "VolFac4");
      },
      [&] {
        SetBordOeil(oeil);
        XPlan plans[5];
        const int32_t n = CalculAntiEqS(plans, oeil);
        f.InitFaclip(n, plans, kCodeVI);
      });
}

// Returns how many of f and g were filled: 1 for a flat or collapsed face, 2 for a twisted one, 0
// for an empty one. With a null g, a twisted face gives just its first triangle and returns 1.
int32_t VolFac4::CalculEqC(Faclip& f, Faclip* g) {
  VolFac3 t1;
  VolFac3 t2;
  if (IsFac3(t1)) {
    t1.CalculEqC(f);
    return 1;
  }
  if (IsGauche(t1, t2)) {
    t1.CalculEqC(f);
    if (g == nullptr) return 1;
    t2.CalculEqC(*g);
    return 2;
  }
  // The triangles reset f themselves; here it must be done before the emptiness test, so that a
  // result of 0 comes with a cleared f.
  f.EqPers::Init();
  if (EstVide()) {
    Signale(847, __LINE__, "VolFac4");
    return 0;
  }
  const XVecteur3 normale = ::GetNormal(fPoint);
  XPlan plans[4];
  int32_t n = 0;
  for (int32_t i = 0; i < 4; ++i) {
    plans[n].Init(fPoint[i], GetPoint(i + 1), normale);
    plans[n].MakeVisi(GetPoint(i + 2));
    plans[n].MakeVisi(GetPoint(i + 3));
    if (!plans[n].EstVide()) ++n;
  }
  f.InitFaclip(n, plans, kCodeVI);
  return 1;
}

int32_t VolFac4::GetPlanMasque(XPlan* plans, PrmMasque& prm, const PVec3& oeil) {
  int32_t n = 0;
  for (int32_t i = 0; i < 4; ++i) {
    XPlan& q = plans[n];
    q.Init(fPoint[i], GetPoint(i + 1), oeil);
    q.MakeVisi(GetPoint(i + 2));
    q.MakeVisi(GetPoint(i + 3));
    if (q.EstVide()) continue;
    Ecarter(q, prm.IsSBordInt(), prm.IsSBordExt());
    if (prm.IsCacheInt()) q.Inverser();
    ++n;
  }
  XPlan& s = plans[n];
  // This plane is made from the four corners, whereas CalculVEq and CalculAntiEqS take the first
  // three.
  s.Init4(fPoint);
  if (s.EstVide()) return n;
  s.MakeVisi(oeil);
  Ecarter(s, prm.IsSFaceInt(), prm.IsSFaceExt());
  if (prm.IsCacheInt())
    s.MakeVisi(oeil);
  else
    s.MakeCach(oeil);
  return n + 1;
}

void VolFac4::CalculMasque(PrmMasque& prm) {
  ParForme(
      *this, [&](VolFac3& t) { t.CalculMasque(prm); }, [&] { Signale(348, __LINE__, "VolFac4"); },
      [&] { MasqueFace(*this, prm, false, 0, 4, fPoint); });
}

void VolFac4::CalculMasqueInterCoupe(PrmMasque& prm, int32_t domaine) {
  ParForme(
      *this, [&](VolFac3& t) { t.CalculMasqueInterCoupe(prm, domaine); },
      [&] { Signale(349, __LINE__, "VolFac4"); },
      [&] { MasqueFace(*this, prm, true, domaine, 4, fPoint); });
}

int32_t VolFac4::GetBip(XPoint3* deux, const XPlan& q) { return Bip(q, 4, fPoint, deux); }

// Takes edges debut, debut + pas and so on below 4: (0, 1) gives all four, (0, 2) edges 0 and 2,
// (1, 2) edges 1 and 3. Each plane is parallel to v with the face's inside visible, so a pair of
// opposite edges leaves a band open at both ends.
void VolFac4::EqContour(EqListe& liste, const XVecteur3& v, int32_t debut, int32_t pas) {
  XPlan plans[4];
  int32_t n = 0;
  for (int32_t i = debut; i < 4; i += pas) {
    plans[n].Init(fPoint[i], GetPoint(i + 1), v);
    plans[n].MakeVisi(GetPoint(i + 2));
    plans[n].MakeVisi(GetPoint(i + 3));
    if (!plans[n].EstVide()) ++n;
  }
  if (n > 0) liste.AjouteClip(n, plans);
}

void VolFac4::CalculEqContour(EqListe& liste, const XVecteur3& v) { EqContour(liste, v, 0, 1); }
void VolFac4::CalculEqContour02(EqListe& liste, const XVecteur3& v) { EqContour(liste, v, 0, 2); }
void VolFac4::CalculEqContour13(EqListe& liste, const XVecteur3& v) { EqContour(liste, v, 1, 2); }

// ============================== segments clipped by a face ==============================

namespace {

// Uses the auxiliary list as scratch space: builds the outline as a group at its end, commits it,
// clips the segments against it, then removes it. Without an auxiliary list, or without room in
// it, the segments are left as they were.
void Clip(const PFace4& face, PersSeg& s, void (VolFac4::*contour)(EqListe&, const XVecteur3&)) {
  EqListe* aux = EqPers::fAuxil;
  if (aux == nullptr) return;
  VolFac4 v;
  v.Init(face);
  EqListe* g = aux->GetSGroupe(kCodeVI, kCodePA);
  if (g == nullptr) return;
  (v.*contour)(*g, face.GetNormal());
  if (!aux->AjouteLeSuivant()) return;
  s.PartVisible(*g);
  // Undoes the commit above, so that the list is handed back as it was found; any new exit after
  // the commit must do the same.
  aux->EnleveLeDernier();
}

}  // namespace

void PFace4::Cliper(PersSeg& s) const { Clip(*this, s, &VolFac4::CalculEqContour); }
void PFace4::Cliper02(PersSeg& s) const { Clip(*this, s, &VolFac4::CalculEqContour02); }
void PFace4::Cliper13(PersSeg& s) const { Clip(*this, s, &VolFac4::CalculEqContour13); }

// ============================== group ==============================

VolGroupe& VolGroupe::Init() {
  fNbElem = 0;
  fTaille = sizeof(VolGroupe);
  fEnvelope.Init();
  return *this;
}

VolGroupe& VolGroupe::Init(uint32_t capacite) {
  // The reset comes first, so that the capacity set after it stands.
  Init();
  SetTaille(capacite);
  return *this;
}

// Builds an empty group on the first free byte and lends it the remaining space. It is not yet a
// member: the caller fills it, then calls AjouteLeSuivant on the parent. Adding anything else to
// the parent before that would write over it.
VolGroupe* VolGroupe::GetSGroupe() {
  if (IsNotTailleDispo(sizeof(VolGroupe))) {
    Signale(328, __LINE__, "VolGroupe");
    return nullptr;
  }
  const uint32_t dispo = GetTailleDispo();
  auto* g = new (GetSuivant()) VolGroupe;
  g->Init(dispo);
  return g;
}

bool VolGroupe::AjouteFac3(const XPoint3* t) {
  // Room is checked before the construction, which would otherwise write past the capacity.
  // AjouteLeSuivant then finds the face at the same address.
  if (IsNotTailleDispo(sizeof(VolFac3))) {
    Signale(330, __LINE__, "VolGroupe");
    return false;
  }
  auto* f = new (GetSuivant()) VolFac3;
  f->Init(t);
  return AjouteLeSuivant();
}

bool VolGroupe::AjouteFac4(const XPoint3* t) {
  if (IsNotTailleDispo(sizeof(VolFac4))) {
    Signale(332, __LINE__, "VolGroupe");
    return false;
  }
  auto* f = new (GetSuivant()) VolFac4;
  f->Init(t);
  return AjouteLeSuivant();
}

// Commits the volume already constructed at the free end; calling it with nothing built there
// would make virtual calls on raw memory.
bool VolGroupe::AjouteLeSuivant() {
  // Read before AjouteMembre, since a successful commit moves the end past the new member.
  auto* m = static_cast<VolPers*>(GetSuivant());
  if (!AjouteMembre(*m)) {
    Signale(329, __LINE__, "VolGroupe");
    return false;
  }
  // The box grows once the member is accepted, so a refused one leaves it unchanged. Voir and the
  // masks rely on the box enclosing every member.
  m->MAJ(fEnvelope);
  return true;
}

// Walks the members by their own sizes, so each must have its size right beforehand. fTaille then
// covers the header and the packed members.
void VolGroupe::CalculTaille() {
  uint32_t t = sizeof(VolGroupe);
  VolPers* m = GetFirst();
  for (int32_t i = 0; i < fNbElem; ++i) {
    t += m->GetTaille();
    m = GetNext(m);
  }
  fTaille = t;
}

uint32_t VolGroupe::GetTailleMasque() {
  // Counted for any group, even one of a single member, for which CalculMasque opens no nested
  // list.
  uint32_t t = EqListe::EvalueTaille() + Faclip::EvalueTaille(11);
  VolPers* m = GetFirst();
  for (int32_t i = 0; i < fNbElem; ++i, m = GetNext(m)) t += m->GetTailleMasque();
  return t;
}

CodeVue VolGroupe::Voir(const XPlan& q) {
  // A box wholly on one side settles the answer for its contents without a walk.
  const CodeVue r = fEnvelope.VisibleGlobal(q);
  if (r == kCodeVI || r == kCodeCA) return r;
  bool vi = false;
  bool ca = false;
  VolPers* m = GetFirst();
  for (int32_t i = 0; i < fNbElem; ++i, m = GetNext(m)) {
    const CodeVue c = m->Voir(q);
    // One straddling member, or one member on each side, is enough for PA, and the walk stops
    // there: codes VI then CA end it at the second member.
    if (c == kCodePA) return kCodePA;
    if (c == kCodeVI) vi = true;
    if (c == kCodeCA) ca = true;
    if (vi && ca) return kCodePA;
  }
  return ca ? kCodeCA : kCodeVI;
}

// The nested list of a group of several members: escape answer v, the box's own equation as its
// global entry (boite), then each member's masks.
template <class B, class F>
void VolGroupe::Liste(EqListe& liste, CodeVue v, int32_t code, B boite, F membre) {
  if (fNbElem == 0) return;
  // A single member writes straight into the caller's list, with neither nested list nor box.
  if (fNbElem == 1) {
    membre(*GetFirst(), liste);
    return;
  }
  // The nested list is open at the end of the caller's list until the commit below, so the box and
  // the members must write into g, not into liste.
  EqListe* g = liste.GetSGroupe(v);
  if (g == nullptr) {
    Signale(code, __LINE__, "VolGroupe");
    return;
  }
  g->SetIDElem(GetIDElem());
  boite(*g);
  VolPers* m = GetFirst();
  for (int32_t i = 0; i < fNbElem; ++i, m = GetNext(m)) membre(*m, *g);
  liste.AjouteLeSuivant();
}

void VolGroupe::CalculEqV(EqListe& liste, const PVec3& oeil) {
  Liste(
      liste, kCodeCA, 334, [&](EqListe& g) { fEnvelope.CreeEquation(g, oeil); },
      [&](VolPers& m, EqListe& l) { m.CalculEqV(l, oeil); });
}

void VolGroupe::CalculAntiEq(EqListe& liste, const PVec3& oeil) {
  Liste(
      liste, kCodeVI, 335, [&](EqListe& g) { fEnvelope.CreeAntiEquation(g, oeil); },
      [&](VolPers& m, EqListe& l) { m.CalculAntiEq(l, oeil); });
}

void VolGroupe::CalculMasque(PrmMasque& prm) {
  if (fNbElem == 0) return;
  if (fNbElem == 1) {
    GetFirst()->CalculMasque(prm);
    return;
  }
  EqListe* liste = prm.GetMasque();
  // A missing target list and a lack of room are reported alike, under code 336, and the group
  // then adds no mask.
  EqListe* g = liste == nullptr ? nullptr : liste->GetSGroupe(prm.GetCacheInt());
  if (g == nullptr) {
    Signale(336, __LINE__, "VolGroupe");
    return;
  }
  g->SetIDElem(GetIDElem());
  // Passes on the caller's parameters but sends the masks to g. Members given prm itself would
  // write into the outer list while g is still open at its end.
  PrmMasqueRelais sous(prm, g);
  // The box's own mask comes first: what it does not hide, no member hides.
  fEnvelope.CalculMasque(sous);
  VolPers* m = GetFirst();
  for (int32_t i = 0; i < fNbElem; ++i, m = GetNext(m)) m->CalculMasque(sous);
  liste->AjouteLeSuivant();
}

// The box is tested first, and VI drops the whole group. Otherwise each member makes its own test
// against the domain and writes directly into the caller's list, with no nested list or box mask.
void VolGroupe::CalculMasqueInterCoupe(PrmMasque& prm, int32_t domaine) {
  if (prm.IsInInterPlan(fEnvelope, domaine) == kCodeVI) return;
  VolPers* m = GetFirst();
  for (int32_t i = 0; i < fNbElem; ++i, m = GetNext(m)) m->CalculMasqueInterCoupe(prm, domaine);
}
