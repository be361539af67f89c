// Multi-faces: size rules, accessors and coherence, growing in place with merging of near points,
// the record in its two forms with counts checked against the record and the room, and the face of
// a block rebuilt from its history.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "BlocEssai.h"
#include "database/Raccord.h"
#include "elements/building/Ouv.h"
#include "geometry/PVX.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/VolBloc.h"
#include "render/ProcAction.h"
#include "support/MemoryFile.h"

using building_essai::BaseBlocs;
using building_essai::Proche;

namespace {

// A mesh built in a zone of the given room, as the database would reserve it.
class Maille {
 public:
  explicit Maille(uint32_t place = 4096) : zone_(place) {
    m = new (zone_.data()) MultiFace;
    m->SetTailleMax(place);
  }
  ~Maille() { m->~MultiFace(); }
  MultiFace* m;

 private:
  struct Zone {
    explicit Zone(uint32_t n) : v((n + 7) / 8) {}
    void* data() { return v.data(); }
    std::vector<uint64_t> v;
  } zone_;
};

class MultiFaceTest : public ::testing::Test {
 protected:
  void SetUp() override { PVX::InitEpsilon(1); }
  void TearDown() override { PVX::InitEpsilon(1); }
};

TEST_F(MultiFaceTest, SizesCountsAndCoherence) {
  Maille a;
  MultiFace* m = a.m;
  EXPECT_EQ(m->SetNbPointSegFac3Fac4(0, 0, 0, 0), 0);
  EXPECT_EQ(m->GetTaille(), sizeof(MultiFace) + 12);
  EXPECT_EQ(MultiFace::EvalueTaille(2, 1, 1, 1), sizeof(MultiFace) + 12 + 48 + 8 + 16 + 20);
  EXPECT_EQ(m->SetNbPointSegFac3Fac4(1000, 0, 0, 0), -1);
  EXPECT_EQ(m->GetNbPoint(), 0u);

  ASSERT_EQ(m->SetNbPointSegFac3Fac4(3, 1, 0, 0), 0);
  for (uint32_t i = 0; i < 3; ++i) m->SetPoint(i, XPoint3(i, 0, 0));
  EXPECT_TRUE(m->EstVide());  // points alone
  m->SetSegment(0, 0, 2);
  EXPECT_TRUE(m->IsCoherent());
  m->SetSegment(0, 0, 3);
  EXPECT_FALSE(m->IsCoherent());

  XPoint3 p(5, 5, 5);
  EXPECT_EQ(m->GetPt(&p, 3), -1);
  EXPECT_EQ(p, XPoint3(5, 5, 5));
  EXPECT_EQ(m->GetPoint(3), XPoint3());
  EXPECT_EQ(m->GetPt(&p, 2), 0);
  EXPECT_EQ(p, XPoint3(2, 0, 0));
}

TEST_F(MultiFaceTest, PointsMergeWithinTheTolerance) {
  Maille a;
  MultiFace* m = a.m;
  m->SetNbPointSegFac3Fac4(0, 0, 0, 0);
  const uint32_t i = m->AjouterPoint(XPoint3(10, 10, 10));
  EXPECT_EQ(m->AjouterPoint(XPoint3(10, 10, 10)), i);
  EXPECT_EQ(m->AjouterPoint(XPoint3(11.5, 10, 10)), 1u);
  PVX::InitEpsilon(2);
  EXPECT_EQ(m->AjouterPoint(XPoint3(11.5, 10, 9)), 0u);
  EXPECT_EQ(m->GetNbPoint(), 2u);
}

// A segment through a mask list: whole for no list or an empty one, else one edge per visible
// piece. The mask hides the slab 400 < x < 600 (each plane keeps its positive side).
TEST_F(MultiFaceTest, SegmentThroughAMaskAddsItsVisiblePieces) {
  alignas(16) unsigned char zone[2048] = {};
  auto* masque = new (zone) EqListe;
  masque->Init(sizeof zone, kCodeCA);
  masque->AjouteFixe(kCodePA);
  const XPoint3 a(0, 0, 0), b(1000, 0, 0);
  Maille m1, m2;
  for (MultiFace* m : {m1.m, m2.m}) m->SetNbPointSegFac3Fac4(0, 0, 0, 0);
  EXPECT_EQ(m1.m->AjoutSegmentFiltre(a, b, nullptr), 1u);
  EXPECT_EQ(m1.m->AjoutSegmentFiltre(a, b, masque), 1u);  // only its global entry: empty
  EXPECT_EQ(m1.m->GetNbSegment(), 2u);

  const XPlan dalle[2] = {XPlan(XPoint3(400, 0, 0), XVecteur3(-1, 0, 0)),
                          XPlan(XPoint3(600, 0, 0), XVecteur3(1, 0, 0))};
  ASSERT_TRUE(masque->AjouteFac(2, dalle));
  ASSERT_EQ(m2.m->AjoutSegmentFiltre(a, b, masque), 2u);
  ASSERT_EQ(m2.m->GetNbSegment(), 2u);
  XPoint3 p, q;
  m2.m->GetSegment(0, p, q);
  EXPECT_TRUE(Proche(p, a, 1e-3));
  EXPECT_TRUE(Proche(q, XPoint3(400, 0, 0), 1e-3));
  m2.m->GetSegment(1, p, q);
  EXPECT_TRUE(Proche(p, XPoint3(600, 0, 0), 1e-3));
  EXPECT_TRUE(Proche(q, b, 1e-3));
  // A segment wholly in the slab adds nothing.
  EXPECT_EQ(m2.m->AjoutSegmentFiltre(XPoint3(450, 0, 0), XPoint3(550, 0, 0), masque), 0u);
  EXPECT_EQ(m2.m->GetNbSegment(), 2u);
}

TEST_F(MultiFaceTest, FacetsFallBackAndRoomIsNeverExceeded) {
  Maille a;
  MultiFace* m = a.m;
  m->SetNbPointSegFac3Fac4(0, 0, 0, 0);
  const XPoint3 p(0, 0, 0), q(100, 0, 0), r(100, 100, 0), s(0, 100, 0);
  EXPECT_EQ(m->AjouterFacette4(p, q, r, s), 0u);
  EXPECT_EQ(m->GetNbFacette4(), 1u);
  m->AjouterSegment(p, r);
  // Two equal corners: the triangle of the other three.
  EXPECT_EQ(m->AjouterFacette4(p, p, r, s), 0u);
  ASSERT_EQ(m->GetNbFacette3(), 1u);
  uint32_t i1, i2, i3;
  m->GetFacette3(0, i1, i2, i3);
  EXPECT_EQ(i1, 0u);
  EXPECT_EQ(i2, 2u);
  EXPECT_EQ(i3, 3u);
  EXPECT_EQ(m->GetFlag3(0), 0u);
  // Three equal corners: nothing.
  EXPECT_EQ(m->AjouterFacette4(p, p, p, s), 0u);
  EXPECT_EQ(m->GetNbFacette3(), 1u);
  EXPECT_EQ(m->GetNbFacette4(), 1u);
  // The arrays behind the extended one moved with it.
  uint32_t j[4];
  m->GetFacette4(0, j[0], j[1], j[2], j[3]);
  EXPECT_EQ(j[2], 2u);
  uint32_t e1, e2;
  m->GetSegment(0, e1, e2);
  EXPECT_EQ(e2, 2u);
  EXPECT_TRUE(m->IsCoherent());

  // A full mesh refuses the edge but keeps the points it added.
  Maille petite(MultiFace::EvalueTaille(1, 0, 0, 0) + 24);
  MultiFace* n = petite.m;
  n->SetNbPointSegFac3Fac4(0, 0, 0, 0);
  n->AjouterPoint(p);
  EXPECT_EQ(n->AjouterSegment(p, q), 0u);
  EXPECT_EQ(n->GetNbSegment(), 0u);
  EXPECT_EQ(n->GetNbPoint(), 2u);
  EXPECT_LE(n->GetTaille(), n->GetTailleMax());
}

// ---- Record ----
std::vector<uint8_t> Enregistrer(MultiFace* m) { return kivtest::Ecrire(*m); }

// Reads a record after its three leading longs (code, disk size, memory size), as the database
// does.
template <class F>
int16_t Lire(const std::vector<uint8_t>& octets, F&& lire) {
  return kivtest::LireAvec(octets, [&](TKivFile* f) {
    f->SetDataMark(12, kMarkFromStart);
    return lire(f);
  });
}

TEST_F(MultiFaceTest, RecordRoundTripAndItsBounds) {
  Maille a;
  MultiFace* m = a.m;
  m->SetNbPointSegFac3Fac4(0, 0, 0, 0);
  m->AjouterFacette4(XPoint3(0, 0, 0), XPoint3(100, 0, 0), XPoint3(100, 100, 0),
                     XPoint3(0, 100, 0));
  m->AjouterFacette3(XPoint3(0, 0, 500), XPoint3(100, 0, 500), XPoint3(100, 100, 500));
  m->AjouterSegment(XPoint3(0, 0, 0), XPoint3(0, 0, 500));
  m->SetTexture(3);
  m->SetEpaisseur(2);
  m->SetTypeMF(4);
  m->SetFlag4(0, 7);
  m->Modified();  // as reading leaves it
  const std::vector<uint8_t> octets = Enregistrer(m);
  int32_t taille = 0;
  m->DoNeedDiskSpace(taille);
  EXPECT_EQ(octets.size(), static_cast<size_t>(taille));

  Maille b;
  BornesLecture bornes;
  bornes.fPlace = 4096;
  EXPECT_EQ(Lire(octets, [&](TKivFile* f) { return b.m->LireBorne(f, bornes); }), 0);
  EXPECT_EQ(b.m->GetNbPoint(), m->GetNbPoint());
  EXPECT_EQ(b.m->GetNbFacette3(), 1u);
  EXPECT_EQ(b.m->GetTexture(), 3);
  EXPECT_EQ(b.m->GetEpaisseur(), 2);
  EXPECT_EQ(b.m->GetTypeMF(), 4);
  EXPECT_EQ(b.m->GetFlag4(0), 0u);
  EXPECT_EQ(b.m->GetPoint(6), XPoint3(100, 100, 500));
  // The same record, but for the memory size: the mesh was sized with room for an empty history.
  std::vector<uint8_t> relu = Enregistrer(b.m);
  EXPECT_EQ(kivtest::A<uint32_t>(relu, 8) + 12, kivtest::A<uint32_t>(octets, 8));
  kivtest::Poser<uint32_t>(relu, 8, kivtest::A<uint32_t>(octets, 8));
  EXPECT_EQ(relu, octets);

  // Counts that run past the record's end or the room are refused before anything is read.
  Maille c;
  bornes.fFin = static_cast<int32_t>(octets.size()) - 1;
  EXPECT_EQ(Lire(octets, [&](TKivFile* f) { return c.m->LireBorne(f, bornes); }), -1);
  Maille d(sizeof(MultiFace) + 100);
  bornes.fFin = INT32_MAX;
  bornes.fPlace = sizeof(MultiFace) + 100;
  EXPECT_EQ(Lire(octets, [&](TKivFile* f) { return d.m->LireBorne(f, bornes); }), -1);
  EXPECT_EQ(d.m->GetNbPoint(), 0u);
  // An index past the points is refused after reading.
  std::vector<uint8_t> faux = octets;
  int32_t entete = 0;
  m->Element3D::DoNeedDiskSpace(entete);
  const size_t indice = entete + 22 + 24 * m->GetNbPoint();  // first index of the first edge
  faux[indice] = 99;
  bornes.fPlace = 4096;
  EXPECT_EQ(Lire(faux, [&](TKivFile* f) { return c.m->LireBorne(f, bornes); }), -1);
}

TEST_F(MultiFaceTest, OlderRecordWidensSixteenBitCounts) {
  Maille modele;
  const std::vector<uint8_t> tete =
      kivtest::EcrireAvec([&](TKivFile* f) { return modele.m->Element3D::Write(f); });
  const uint32_t nbSeg = 40000;
  std::vector<uint8_t> octets = kivtest::EcrireAvec([&](TKivFile* f) {
    int16_t s = 0;
    int32_t n = static_cast<int32_t>(tete.size());
    s |= f->Write(tete.data(), &n);
    int16_t kind = 2;
    s |= f->Write(&kind);
    const uint16_t counts[4] = {1, static_cast<uint16_t>(nbSeg), 0, 0};
    for (uint16_t v : counts) s |= f->Write(&v);
    XPoint3 p(1, 2, 3);
    s |= f->Write(&p);
    const uint16_t zero = 0;
    for (uint32_t i = 0; i < 2 * nbSeg; ++i) s |= f->Write(&zero);
    return s;
  });
  Maille a(MultiFace::EvalueTaille(1, nbSeg, 0, 0));
  EXPECT_EQ(Lire(octets, [&](TKivFile* f) { return a.m->Read151099(f, BornesLecture{}); }), 0);
  EXPECT_EQ(a.m->GetNbSegment(), nbSeg);
  EXPECT_EQ(a.m->GetTypeMF(), 2);
  EXPECT_EQ(a.m->GetPoint(0), XPoint3(1, 2, 3));
  EXPECT_EQ(a.m->GetType(), kTypeMultiFace);
}

// ---- Face of a block ----
// A warped quadrilateral has no plane of its own: a segment through it finds its crossing in one
// of its two triangles, once; a flat one as before.
TEST_F(MultiFaceTest, SegmentCrossesAWarpedQuadrilateralOnce) {
  struct Cas {
    double z2;  // the height of the third corner
    XPoint3 a, b;
    int32_t n;
    double t;
  };
  // Raised, the third corner makes the triangles z = 0.3 y (0, 1, 2) and z = 0.3 x (2, 3, 0).
  const Cas cas[] = {{0, XPoint3(300, 700, -1000), XPoint3(300, 700, 1000), 1, 1000},
                     {300, XPoint3(300, 700, -1000), XPoint3(300, 700, 1000), 1, 1090},
                     {300, XPoint3(800, 300, -1000), XPoint3(800, 300, 1000), 1, 1090},
                     {300, XPoint3(1300, 300, -1000), XPoint3(1300, 300, 1000), 0, 0}};
  for (const Cas& c : cas) {
    Maille a;
    MultiFace* m = a.m;
    ASSERT_EQ(m->SetNbPointSegFac3Fac4(0, 0, 0, 0), 0);
    m->AjouterFacette4(XPoint3(0, 0, 0), XPoint3(1000, 0, 0), XPoint3(1000, 1000, c.z2),
                       XPoint3(0, 1000, 0));
    ASSERT_EQ(m->GetNbFacette4(), 1u);
    ASSERT_TRUE(m->CalculEncombrement());
    double t[4] = {};
    ASSERT_EQ(m->InterBip(c.a, c.b, t, 4), c.n) << c.z2 << " " << c.a.x;
    if (c.n == 1) {
      EXPECT_NEAR(t[0], c.t, 1) << c.z2 << " " << c.a.x;
    }
  }
}

// The explosion of a free mesh sends every edge, a zero-length one included, then each triangle
// and each quadrilateral after its own normal, whatever the sink's mode.
TEST_F(MultiFaceTest, ExplosionSendsEveryEdge) {
  Maille a;
  MultiFace* m = a.m;
  ASSERT_EQ(m->SetNbPointSegFac3Fac4(0, 0, 0, 0), 0);
  m->AjouterSegment(XPoint3(0, 0, 0), XPoint3(1000, 0, 0));
  m->AjouterSegment(XPoint3(500, 500, 0), XPoint3(500, 500, 0));
  m->AjouterFacette3(XPoint3(0, 0, 0), XPoint3(1000, 0, 0), XPoint3(0, 1000, 0));
  m->AjouterFacette4(XPoint3(0, 0, 0), XPoint3(1000, 0, 0), XPoint3(1000, 1000, 0),
                     XPoint3(0, 1000, 0));
  ASSERT_EQ(m->GetNbSegment(), 2u);
  struct Puits : ProcAction {
    int16_t ActionSeg(const XPoint3& p, const XPoint3& q) override {
      longueurs.push_back((q - p).Norme());
      ordre += "seg ";
      return 0;
    }
    int16_t ActionFac3(const XPoint3&, const XPoint3&, const XPoint3&) override {
      ordre += "fac3 ";
      return 0;
    }
    int16_t ActionFac4(const XPoint3&, const XPoint3&, const XPoint3&, const XPoint3&) override {
      ordre += "fac4 ";
      return 0;
    }
    int16_t ActionNormal(const XVecteur3& n) override {
      normales.push_back(n);
      ordre += "normal ";
      return 0;
    }
    std::vector<double> longueurs;
    std::vector<XVecteur3> normales;
    std::string ordre;
  };
  for (int32_t mode : {kModeExplosion, kModeFaces}) {
    Puits puits;
    puits.mode = mode;
    EXPECT_EQ(m->DoSegFac34(puits), 0);
    EXPECT_EQ(puits.ordre, "seg seg normal fac3 normal fac4 ") << mode;
    EXPECT_EQ(puits.longueurs, (std::vector<double>{1000, 0}));
    ASSERT_EQ(puits.normales.size(), 2u);
    EXPECT_NEAR(std::fabs(puits.normales[0].z), 1, 1e-12);
  }
}

using FaceDeBlocTest = BaseBlocs;

TEST_F(FaceDeBlocTest, FaceIsRebuiltFromItsBlock) {
  const uint32_t b = AjouterBoite(XPoint3(0, 0, 0), XPoint3(1000, 2000, 3000));
  const uint32_t f = AjouterFaceDeBloc(b, 1);
  auto* m = static_cast<MultiFace*>(base.GetElemBase(f));
  EXPECT_EQ(m->GetNbFacette4(), 1u);
  EXPECT_EQ(m->GetNbSegment(), 4u);
  EXPECT_EQ(m->GetNbPoint(), 4u);
  EXPECT_TRUE(m->HasHistorique());
  XPoint3 a, c;
  m->GetFacette4(0, a, c, c, c);
  EXPECT_EQ(a, XPoint3(0, 2000, 0));
  base.Unlock();

  // The block grows: the replay follows it.
  GetBloc(b)->SetPtBas(XPoint3(0, 2500, 0), 1);
  base.Unlock();
  ASSERT_EQ(base.ExecuteHistorique(f), 0);
  m = static_cast<MultiFace*>(base.GetElemBase(f));
  m->GetFacette4(0, a, c, c, c);
  EXPECT_EQ(a, XPoint3(0, 2500, 0));
  EXPECT_EQ(m->GetNbFacette4(), 1u);
  base.Unlock();

  // Without its block the replay fails and leaves the mesh as it was.
  base.GetElemBase(f)->SetIDPere(999);
  base.Unlock();
  EXPECT_EQ(base.ExecuteHistorique(f), -1);
  EXPECT_EQ(static_cast<MultiFace*>(base.GetElemBase(f))->GetNbFacette4(), 1u);
}

// The first face mesh of each kind stands for the block face it replaces (kinds 4, 0, 1, 2, 3, 5
// for faces 0 to 5): the block's occluding volume switches those faces off, and only those.
TEST_F(FaceDeBlocTest, MeshesSwitchOffTheFacesTheyReplaceInTheVolume) {
  const uint32_t b = AjouterBoite(XPoint3(0, 0, 0), XPoint3(1000, 2000, 3000));
  AjouterFaceDeBloc(b, 1);
  AjouterFaceDeBloc(b, 4);
  AjouterFaceDeBloc(b, 1);
  VolBloc v;
  GetBloc(b)->CreeVol(v);
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(v.IsFace(i), i != 0 && i != 2) << "face " << i;
  base.Unlock();
}

TEST_F(FaceDeBlocTest, OnlyTheFaceHistoriesRebuild) {
  const uint32_t b = AjouterBoite(XPoint3(0, 0, 0), XPoint3(1000, 2000, 3000));
  const uint32_t f = AjouterFaceDeBloc(b, 1);
  auto* m = static_cast<MultiFace*>(base.GetElemBase(f));
  Historique h;
  h.Init(1800, 0, 0);
  EXPECT_EQ(m->ExecuteHisto(&h), -1);
  EXPECT_EQ(m->GetNbFacette4(), 1u);
}

// A face that does not fit its room asks for more instead of stopping short.
TEST_F(FaceDeBlocTest, FaceThatDoesNotFitAsksForMoreRoom) {
  const uint32_t b = AjouterBoite(XPoint3(0, 0, 0), XPoint3(1000, 2000, 3000));
  alignas(8) unsigned char zone[sizeof(MultiFace) + 64];
  auto* m = new (zone) MultiFace;
  m->IMultiFace(&base, nullptr, 0, 0, 0, 0);
  m->SetIDPere(b);
  m->SetTypeMF(1);
  m->SetTailleMax(sizeof zone);
  Historique h;
  h.Init(kFnMultiFaceBloc, 0, 0);
  EXPECT_EQ(m->ExecuteHisto(&h), BaseDD::kHistoPlaceManque);
  EXPECT_LE(m->GetTaille(), sizeof zone);
  base.Unlock();
}

// An element whose record grows past the work area: the replay runs again with more room.
class Croissant : public ElemBase {
 public:
  static constexpr uint32_t kVoulu = 100000;
  Croissant() { SetTaille(sizeof(Croissant)); }
  Historique* GetHistoriquePos() override {
    return reinterpret_cast<Historique*>(reinterpret_cast<char*>(this) + GetTaille() - 12);
  }
  int16_t ExecuteHisto(Historique*) override {
    if (GetTailleMax() < kVoulu) return BaseDD::kHistoPlaceManque;
    std::memset(reinterpret_cast<char*>(this) + sizeof(Croissant), 0x3C,
                kVoulu - 12 - sizeof(Croissant));
    SetTaille(kVoulu);
    return 0;
  }
};

TEST_F(FaceDeBlocTest, ReplayWorkAreaGrowsUntilTheRecordFits) {
  base.Unlock();
  const uint32_t taille = sizeof(Croissant) + 12;
  auto* e = new (base.GetNouveau(taille)) Croissant;
  e->IElemBase(&base, nullptr);
  e->SetTaille(taille);
  e->SetTailleMax(taille);
  e->GetNewHistorique(nullptr, 7, 0, 0);
  ASSERT_EQ(base.AjouterElement(e, 0, 0), 0);
  const uint32_t id = e->GetID();
  base.Unlock();
  ASSERT_EQ(base.ExecuteHistorique(id), 0);
  ElemBase* lu = base.GetElemBase(id);
  EXPECT_EQ(lu->GetTaille(), Croissant::kVoulu);
  EXPECT_TRUE(lu->HasHistorique());
  EXPECT_EQ(reinterpret_cast<unsigned char*>(lu)[Croissant::kVoulu - 13], 0x3C);
  base.Unlock();
}

// A wall 10000 x 1000 x 3000 with a window 2000 wide and 1000 high through its thickness: its face
// at y = 0 is the wall less the window. No quad holds the window's middle, the quads cover the rest,
// and the edges are the two outlines.
TEST_F(FaceDeBlocTest, WallFaceIsCutByItsWindow) {
  const uint32_t mur = AjouterBoite(XPoint3(0, 0, 0), XPoint3(10000, 1000, 3000));
  Ajouter(kTypeOuverture, sizeof(Ouv), [&](ElemBase* e) {
    const Bloc boite(XPoint3(4000, 0, 1000), XPoint3(6000, 1000, 2000));
    XPoint3 bas[4], haut[4];
    boite.GetCoins(bas, haut);
    static_cast<Ouv*>(e)->IOuv(bas, haut, &base, nullptr, 0, mur);
  });
  int16_t face = -1;
  for (int16_t f = 0; f < 6 && face < 0; ++f) {
    XPoint3 c[4];
    GetBloc(mur)->GetContourFace(f, c);
    if (c[0].y == 0 && c[1].y == 0 && c[2].y == 0 && c[3].y == 0) face = f;
  }
  base.Unlock();
  ASSERT_GE(face, 0);
  const uint32_t id = AjouterFaceDeBloc(mur, face);
  auto* m = static_cast<MultiFace*>(base.GetElemBase(id));
  ASSERT_GT(m->GetNbFacette4(), 1u);
  EXPECT_TRUE(m->IsCoherent());
  double aire = 0;
  for (uint32_t i = 0; i < m->GetNbFacette4(); ++i) {
    XPoint3 q[4];
    m->GetFacette4(i, q[0], q[1], q[2], q[3]);
    EXPECT_FALSE(MultiFace::FaceContient(XPoint3(5000, 0, 1500), q, 4)) << "quad " << i;
    aire += 0.5 * ((q[2] - q[0]) ^ (q[3] - q[1])).Norme();
  }
  for (uint32_t i = 0; i < m->GetNbFacette3(); ++i) {
    XPoint3 q[3];
    m->GetFacette3(i, q[0], q[1], q[2]);
    EXPECT_FALSE(MultiFace::FaceContient(XPoint3(5000, 0, 1500), q, 3)) << "triangle " << i;
    aire += 0.5 * ((q[1] - q[0]) ^ (q[2] - q[0])).Norme();
  }
  EXPECT_NEAR(aire, 10000.0 * 3000 - 2000.0 * 1000, 1e4);
  double longueur = 0;
  for (uint32_t i = 0; i < m->GetNbSegment(); ++i) {
    XPoint3 a, b;
    m->GetSegment(i, a, b);
    longueur += (b - a).Norme();
  }
  EXPECT_NEAR(longueur, 2 * (10000.0 + 3000) + 2 * (2000.0 + 1000), 20);
  base.Unlock();
}

// The filter of the openings without reveals, in a list of its own in the second work buffer: the
// window's hole hides (narrowed by the tolerance) only once it is marked without reveals.
TEST_F(FaceDeBlocTest, FilterOfOpeningsWithoutRevealsInTheWorkBuffer) {
  const uint32_t mur = AjouterBoite(XPoint3(0, 0, 0), XPoint3(10000, 1000, 3000));
  const uint32_t fenetre = Ajouter(kTypeOuverture, sizeof(Ouv), [&](ElemBase* e) {
    const Bloc boite(XPoint3(4000, 0, 1000), XPoint3(6000, 1000, 2000));
    XPoint3 bas[4], haut[4];
    boite.GetCoins(bas, haut);
    static_cast<Ouv*>(e)->IOuv(bas, haut, &base, nullptr, 0, mur);
  });
  base.Unlock();
  const uint32_t id = AjouterFaceDeBloc(mur, 1);
  auto* m = static_cast<MultiFace*>(base.GetElemBase(id));
  EqListe* l = m->CalculFiltreOuvSansTableau(mur);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(reinterpret_cast<char*>(l), BaseDD::gBuffer2Ptr);
  EXPECT_EQ(l->GetTailleMax(), BaseDD::gBuffer2Size);
  EXPECT_EQ(l->GetNbElem(), 1);  // its fixed entry: the window has reveals
  static_cast<Ouv*>(base.GetElemBase(fenetre))->SetOuvSansTab(1);
  m = static_cast<MultiFace*>(base.GetElemBase(id));
  l = m->CalculFiltreOuvSansTableau(mur);
  ASSERT_NE(l, nullptr);
  EXPECT_GT(l->GetNbElem(), 1);
  EXPECT_EQ(l->ExactVoirP(XPoint3(5000, 500, 1500)), kCodeCA);
  EXPECT_EQ(l->ExactVoirP(XPoint3(2000, 500, 1500)), kCodeVI);
  base.Unlock();
}

// Two walls in an L: the joined end face lies in the other wall's face, so nothing of it is left
// but the line where the walls meet, which becomes an edge.
TEST_F(FaceDeBlocTest, LJointLinesBecomeEdges) {
  const uint32_t b1 = AjouterBoite(XPoint3(0, 0, 0), XPoint3(10000, 1000, 3000));
  const uint32_t b2 = AjouterBoite(XPoint3(0, 0, 0), XPoint3(1000, 10000, 3000));
  // b1: bottom ring (0,0) (0,1000) (10000,1000) (10000,0): face 3 its end at y = 0... use face 0.
  Ajouter(kTypeRaccordL, sizeof(RaccordL), [&](ElemBase* e) {
    static_cast<RaccordL*>(e)->IRaccordL(&base, nullptr, b1, b2, 0 + 256 * 1, 3 + 256 * 0);
  });
  const uint32_t f = AjouterFaceDeBloc(b1, 0);
  auto* m = static_cast<MultiFace*>(base.GetElemBase(f));
  EXPECT_TRUE(m->IsCoherent());
  EXPECT_EQ(m->GetNbFacette4(), 0u);
  ASSERT_EQ(m->GetNbSegment(), 1u);
  XPoint3 c[4], a, b;
  GetBloc(b1)->GetContourFace(0, c);
  m->GetSegment(0, a, b);
  int coins = 0;
  for (const XPoint3& p : c) coins += (p == a) + (p == b);
  EXPECT_EQ(coins, 2);
  base.Unlock();
}

}  // namespace
