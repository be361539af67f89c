// Construction histories: the packed record at its exact byte offsets, numbers out of range, the
// file record read back in place, and the replay and dropping of histories of elements in a small
// database.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/Historique.h"
#include "foundation/KivPrintf.h"
#include "foundation/TKivFile.h"
#include "geometry/TMatrice4.h"
#include "support/MemoryFile.h"
#include "support/TempHome.h"

namespace {

XPoint3 Pt3(double x, double y, double z) { return XPoint3(x, y, z); }

// Init gets only a position here, so the point refers to no element and can be resolved with a
// null base.
PntC Libre(const XPoint3& p) {
  PntC c;
  c.Init(&p);
  return c;
}

// Refers to vertex i, counted from 0, of element id. The stored position (-1, -1, -1) differs from
// the vertices the tests use, so a correct result can only come from the referenced element.
PntC Sommet(uint32_t id, int32_t i) {
  PntC c;
  const XPoint3 p(-1, -1, -1);
  c.Init(eSommet, &p, id, i, 0, 0);
  return c;
}

// place is the room in bytes available at h, which is independent of how many bytes the file
// holds; the refusal tests vary the two separately.
int16_t LireHisto(Historique* h, std::vector<uint8_t> bytes, uint32_t place) {
  return kivtest::LireAvec(std::move(bytes), [&](TKivFile* file) { return h->Read(file, place); });
}

// A history of two points and three parameters built in a zeroed buffer.
struct Tampon {
  // Starting from zeros gives known values to bytes that the setters leave alone, which the
  // whole-record comparisons depend on.
  alignas(8) unsigned char octets[512] = {};
  // h points into this object's own octets, so a copied Tampon would still refer to the original's
  // buffer. Nothing has to be deleted, as the storage goes away with the struct.
  Historique* h = new (octets) Historique;
  Tampon() {
    h->Init(1204, 2, 3);
    h->SetPntC(Libre(Pt3(1, 2, 3)), 1);
    PntC c;
    const XPoint3 p(4, 5, 6);
    const XVecteur3 v(0, 0, 1000);
    c.Init(eCoupeFace, &p, 11, 3, 12, -2, &v, 1, 1);
    h->SetPntC(c, 2);
    h->SetParam(1.5, 1);
    h->SetParam(-2.0, 2);
    h->SetParam(2.5, 3);
  }
};

TEST(HistoriqueTest, PointsAndParametersSitAtTheirByteOffsets) {
  // 12 bytes of header, 2 points of 68 and 3 parameters of 8: 12 + 136 + 24 = 172.
  EXPECT_EQ(Historique::GetTaille(2, 3), 172u);
  Tampon t;
  EXPECT_EQ(t.h->GetTaille(), 172u);
  EXPECT_EQ(t.h->GetNumFonction(), 1204u);
  int32_t taille = 0;
  t.h->DoNeedDiskSpace(taille);
  EXPECT_EQ(taille, 172);

  PntC* p = nullptr;
  ASSERT_EQ(t.h->GetPntCPtr(&p, 2), 0);
  // Points are numbered from 1: point 1 starts right after the header at 12, point 2 at 12 + 68 =
  // 80.
  EXPECT_EQ(reinterpret_cast<unsigned char*>(p), t.octets + 12 + 68);
  EXPECT_EQ(p->GetId1(), 11u);
  EXPECT_EQ(t.h->GetParam(1), static_cast<void*>(t.octets + 148));
  // The parameters start at 12 + 2 * 68 = 148, which is not a multiple of 8, so the double is
  // copied out with memcpy instead of being read through a double pointer.
  double d = 0;
  std::memcpy(&d, t.octets + 148, 8);
  EXPECT_EQ(d, 1.5);
  std::memcpy(&d, t.octets + 164, 8);
  EXPECT_EQ(d, 2.5);
  ASSERT_EQ(t.h->GetParam(&d, 2), 0);
  EXPECT_EQ(d, -2.0);

  // On disk: the same size, the counts as longs, the parameters at the same offsets.
  const std::vector<uint8_t> bytes = kivtest::Ecrire(*t.h);
  ASSERT_EQ(bytes.size(), 172u);
  uint32_t mots[3];
  std::memcpy(mots, bytes.data(), 12);
  // The order on disk is number of points, function number, number of parameters.
  EXPECT_EQ(mots[0], 2u);
  EXPECT_EQ(mots[1], 1204u);
  EXPECT_EQ(mots[2], 3u);
  EXPECT_EQ(std::memcmp(bytes.data() + 148, t.octets + 148, 24), 0);

  // Read back in place, byte for byte.
  alignas(8) unsigned char lu[512] = {};
  auto* h2 = new (lu) Historique;
  EXPECT_EQ(LireHisto(h2, bytes, 172), 0);
  // Both buffers began zeroed, so even bytes that carry no value must match.
  EXPECT_EQ(std::memcmp(lu, t.octets, 172), 0);
}

TEST(HistoriqueTest, NumbersOutOfRangeFailAndChangeNothing) {
  Tampon t;
  unsigned char avant[512];
  std::memcpy(avant, t.octets, sizeof avant);
  PntC* p = nullptr;
  double d = 0;
  XPoint3 pt;
  XVecteur3 v;
  const PntC autre = Libre(Pt3(9, 9, 9));
  // With two points, 0 and 3 are the numbers just outside the valid range 1 to 2.
  for (uint32_t i : {0u, 3u}) {
    EXPECT_EQ(t.h->GetPntCPtr(&p, i), -1) << i;
    EXPECT_EQ(t.h->SetPntC(autre, i), -1) << i;
    EXPECT_EQ(t.h->GetPt(&pt, i, nullptr), -1) << i;
    EXPECT_EQ(t.h->GetVec(&v, i), -1) << i;
  }
  for (uint32_t j : {0u, 4u}) {
    EXPECT_EQ(t.h->SetParam(9.0, j), -1) << j;
    EXPECT_EQ(t.h->GetParam(&d, j), -1) << j;
  }
  // The failed setters are checked against the whole buffer, so a write past the record but inside
  // the 512 bytes would show too.
  EXPECT_EQ(std::memcmp(avant, t.octets, sizeof avant), 0);

  ASSERT_EQ(t.h->GetPt(&pt, 1, nullptr), 0);
  EXPECT_EQ(pt, Pt3(1, 2, 3));
  ASSERT_EQ(t.h->GetVec(&v, 2), 0);
  EXPECT_EQ(v, XVecteur3(0, 0, 1000));
}

TEST(HistoriqueTest, ModifierTransformsEveryPointAndSaysWhetherThereWasOne) {
  TMatrice4 m;
  m.InitTranslate(10, 20, 30);

  alignas(8) unsigned char octets[64] = {};
  auto* sans = new (octets) Historique;
  sans->Init(1, 0, 2);
  sans->SetParam(4.0, 1);
  unsigned char avant[64];
  std::memcpy(avant, octets, sizeof avant);
  // Without points the result is 0 and the parameters stay as they were; with at least one point,
  // as below, it is 1.
  EXPECT_EQ(sans->Modifier(&m), 0);
  EXPECT_EQ(std::memcmp(avant, octets, sizeof avant), 0);

  Tampon t;
  EXPECT_EQ(t.h->Modifier(&m), 1);
  XPoint3 pt;
  t.h->GetPt(&pt, 1, nullptr);
  EXPECT_EQ(pt, Pt3(11, 22, 33));
  t.h->GetPt(&pt, 2, nullptr);
  // Point 2 was built as eCoupeFace with element ids, yet its stored position moves like that of a
  // free point: (4, 5, 6) + (10, 20, 30).
  EXPECT_EQ(pt, Pt3(14, 25, 36));
  double d = 0;
  t.h->GetParam(&d, 1);
  // Parameters are plain numbers to the matrix and are not transformed.
  EXPECT_EQ(d, 1.5);
}

TEST(HistoriqueTest, ReadRefusesAHistoryThatDoesNotFitItsPlace) {
  Tampon t;
  const std::vector<uint8_t> bytes = kivtest::Ecrire(*t.h);

  // No constructor runs on this buffer. The 0xAB filling stands for leftover memory, so Read has
  // to produce a valid header by itself even when it refuses.
  alignas(8) unsigned char lu[512];
  std::memset(lu, 0xAB, sizeof lu);
  auto* h = reinterpret_cast<Historique*>(lu);
  // One byte short of the 172 needed. The refusal leaves an empty history: both counts are zero
  // and nothing is written from byte 12 on.
  EXPECT_EQ(LireHisto(h, bytes, 171), -1);
  EXPECT_EQ(h->GetNbPntC(), 0u);
  EXPECT_EQ(h->GetNbParam(), 0u);
  for (size_t i = 12; i < sizeof lu; ++i) ASSERT_EQ(lu[i], 0xAB) << i;

  // Counts whose size does not even fit in 32 bits.
  std::vector<uint8_t> enorme(12, 0);
  // 0x20000000 parameters of 8 bytes make exactly 2^32, which wraps to 0 in 32-bit arithmetic, so
  // the size must be computed wider before it is compared with the room.
  const uint32_t mots[3] = {0xFFFFFFFFu, 7, 0x20000000u};
  std::memcpy(enorme.data(), mots, 12);
  EXPECT_EQ(LireHisto(h, enorme, sizeof lu), -1);
  EXPECT_EQ(h->GetTaille(), 12u);

  // A file that ends inside the record.
  std::vector<uint8_t> court(bytes.begin(), bytes.begin() + 100);
  // 100 bytes hold the header, point 1 (up to byte 80) and 20 bytes of point 2.
  EXPECT_NE(LireHisto(h, court, sizeof lu), 0);

  // A room that cannot even hold the empty header: refused without a byte written in it.
  for (uint32_t place : {0u, 11u}) {
    std::memset(lu, 0xAB, sizeof lu);
    EXPECT_EQ(LireHisto(h, bytes, place), -1);
    for (size_t i = 0; i < 12; ++i) ASSERT_EQ(lu[i], 0xAB) << place << " " << i;
  }
}

// ---------------------------------------------------------------------------------------------
// Elements with a history in a database

// An element of up to two points rebuilt from its history: point k from construction point k,
// the shift from parameter 1. Function kEchec makes the rebuild fail, after it has spoilt its
// points.
class ElemHisto : public ElemBase {
 public:
  static constexpr uint32_t kEchec = 99;
  ElemHisto() { SetTaille(sizeof(ElemHisto)); }

  uint32_t GetType() const override { return fType; }
  // The history lies directly behind the object in the same record, so the record must be
  // allocated with room for both, as Ajouter does.
  Historique* GetHistoriquePos() override {
    return reinterpret_cast<Historique*>(reinterpret_cast<char*>(this) + sizeof(ElemHisto));
  }
  // Vertices count from 0, whereas construction points in a history count from 1.
  int16_t GetPt(XPoint3* out, uint32_t i) const override {
    if (i >= 2) return -1;
    *out = fPt[i];
    return 0;
  }
  int16_t ExecuteHisto(Historique* h) override {
    // Overwriting both points first makes one that was not rebuilt recognisable, and gives the
    // failure case a visible trace.
    fPt[0] = fPt[1] = Pt3(-7, -7, -7);
    if (h->GetNumFonction() == kEchec) return -1;
    // Passing the base lets a point that refers to an element be resolved to that element's
    // current vertex.
    for (uint32_t k = 1; k <= 2 && k <= h->GetNbPntC(); ++k) h->GetPt(&fPt[k - 1], k, GetBase());
    fDecalage = 0;
    h->GetParam(&fDecalage, 1);
    return 0;
  }

  uint32_t fType = 0x7F02;
  XPoint3 fPt[2];
  double fDecalage = 0;
};

class HistoriqueBaseTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(base_.IBaseDD(nullptr, 0, 0), 0); }
  void TearDown() override { KivPrintfFermer(); }

  // The defaults let each test name only the fields it needs. Designated initializers must follow
  // declaration order, so reordering these fields breaks the calls.
  struct Modele {
    XPoint3 a = XPoint3();
    XPoint3 b = XPoint3();
    bool historique = false;
    uint32_t fonction = 1;
    std::vector<PntC> points = {};
    std::vector<double> params = {};
    uint32_t pere = 0;
    uint32_t flags = 0;
    uint32_t type = 0x7F02;
  };

  // Builds an element in place in the base and returns its id, not its address; tests fetch it
  // again through E.
  uint32_t Ajouter(const Modele& m) {
    const uint32_t n = static_cast<uint32_t>(m.points.size());
    const uint32_t k = static_cast<uint32_t>(m.params.size());
    const uint32_t taille = sizeof(ElemHisto) + (m.historique ? Historique::GetTaille(n, k) : 0);
    void* place = base_.GetNouveau(taille);
    EXPECT_NE(place, nullptr);
    auto* e = new (place) ElemHisto;
    e->IElemBase(&base_, nullptr);
    // The constructor counted the object alone; this size also covers the history behind it.
    e->SetTaille(taille);
    e->SetTailleMax(taille);
    e->fType = m.type;
    e->fPt[0] = m.a;
    e->fPt[1] = m.b;
    e->SetIDPere(m.pere);
    e->FlagON(m.flags);
    if (m.historique) {
      Historique* h = nullptr;
      EXPECT_EQ(e->GetNewHistorique(&h, m.fonction, n, k), 0);
      for (uint32_t i = 1; i <= n; ++i) h->SetPntC(m.points[i - 1], i);
      for (uint32_t j = 1; j <= k; ++j) h->SetParam(m.params[j - 1], j);
    }
    EXPECT_EQ(base_.AjouterElement(e, 0, 0), 0);
    const uint32_t id = e->GetID();
    base_.Unlock();
    return id;
  }
  // The cast is unchecked, so id must come from Ajouter.
  ElemHisto* E(uint32_t id) { return static_cast<ElemHisto*>(base_.GetElemBase(id)); }
  // Returns a copy, so it can be compared after a replay; it is empty when there is no history.
  std::vector<unsigned char> OctetsHistorique(uint32_t id) {
    Historique* h = nullptr;
    if (E(id)->GetHistorique(&h) != 0) return {};
    const auto* o = reinterpret_cast<const unsigned char*>(h);
    return std::vector<unsigned char>(o, o + h->GetTaille());
  }

  // Declared before base_, so the temporary home exists first and is destroyed last.
  kivtest::TempHome home_{"histo"};
  BaseDD base_;
};

TEST_F(HistoriqueBaseTest, ReplayFollowsTheReferencedElementAndKeepsTheHistory) {
  const uint32_t a = Ajouter({.a = Pt3(1, 1, 1), .b = Pt3(2, 2, 2)});
  const uint32_t b =
      Ajouter({.historique = true, .points = {Sommet(a, 1), Libre(Pt3(5, 6, 7))}, .params = {7.5}});
  const std::vector<unsigned char> avant = OctetsHistorique(b);

  // The vertex is changed directly, so b keeps its old points until its history is replayed.
  E(a)->fPt[1] = Pt3(20, 30, 40);
  EXPECT_EQ(E(b)->ExecuteHistos(), 0);
  ElemHisto* e = E(b);
  EXPECT_EQ(e->fPt[0], Pt3(20, 30, 40));
  EXPECT_EQ(e->fPt[1], Pt3(5, 6, 7));
  EXPECT_EQ(e->fDecalage, 7.5);
  EXPECT_TRUE(e->HasHistorique());
  // The resolved position (20, 30, 40) is not written back into the history, which still holds the
  // reference as it was given.
  EXPECT_EQ(OctetsHistorique(b), avant);
  base_.Unlock();

  // An element without history has nothing to replay.
  EXPECT_EQ(E(a)->ExecuteHistos(), 0);
  EXPECT_EQ(E(a)->fPt[1], Pt3(20, 30, 40));
  base_.Unlock();
}

TEST_F(HistoriqueBaseTest, FailedReplayLeavesTheElementWithoutHistory) {
  const uint32_t a = Ajouter({.a = Pt3(1, 1, 1)});
  const uint32_t b =
      Ajouter({.historique = true, .fonction = ElemHisto::kEchec, .points = {Sommet(a, 0)}});
  EXPECT_EQ(E(b)->ExecuteHistos(), -1);
  EXPECT_FALSE(E(b)->HasHistorique());
  EXPECT_EQ(E(b)->GetTailleHistorique(), 0u);
  EXPECT_EQ(E(b)->fPt[0], Pt3(-7, -7, -7));  // what the failed rebuild left
  base_.Unlock();
}

TEST_F(HistoriqueBaseTest, LargeHistoryReplaysLikeASmallOne) {
  const uint32_t a = Ajouter({.a = Pt3(3, 4, 5), .b = Pt3(6, 7, 8)});
  Modele petit{.historique = true, .points = {Sommet(a, 1), Sommet(a, 0)}, .params = {2.0}};
  Modele grand = petit;
  for (int i = 0; i < 98; ++i) grand.points.push_back(Libre(Pt3(i, i, i)));
  // The first parameter stays 2.0 and 24 more are added. ExecuteHisto reads just two points and
  // one parameter, so both elements must come out alike.
  grand.params.resize(25, 1.0);
  // 12 + 100 * 68 + 25 * 8 = 7012 bytes, above the limit, while the small history takes 156.
  ASSERT_GT(Historique::GetTaille(100, 25), kTailleHistoriquePile);
  const uint32_t p = Ajouter(petit);
  const uint32_t g = Ajouter(grand);
  const std::vector<unsigned char> avant = OctetsHistorique(g);

  E(a)->fPt[0] = Pt3(-1, 0, 1);
  EXPECT_EQ(E(p)->ExecuteHistos(), 0);
  EXPECT_EQ(E(g)->ExecuteHistos(), 0);
  EXPECT_EQ(E(g)->fPt[0], E(p)->fPt[0]);
  EXPECT_EQ(E(g)->fPt[1], Pt3(-1, 0, 1));
  EXPECT_EQ(E(g)->fDecalage, 2.0);
  EXPECT_TRUE(E(g)->HasHistorique());
  EXPECT_EQ(OctetsHistorique(g), avant);
  base_.Unlock();
}

TEST_F(HistoriqueBaseTest, EffaceHistDropsAFamilysHistoriesAndKillsItsActions) {
  const uint32_t a = Ajouter({.a = Pt3(1, 1, 1)});
  const uint32_t pere = Ajouter({.historique = true, .points = {Sommet(a, 0)}});
  const uint32_t fils = Ajouter({.historique = true, .points = {Sommet(a, 0)}, .pere = pere});
  const uint32_t action =
      Ajouter({.historique = true, .points = {Sommet(a, 0)}, .pere = pere, .type = 0x1000});
  E(pere)->MiseAJourFamille(0);
  // One use for each of the three histories that refer to a: father, child and action.
  ASSERT_EQ(E(a)->GetNbUtilisation(), 3);
  const uint32_t taille = E(fils)->GetTaille();
  base_.Unlock();

  E(pere)->EffaceHist(5);
  EXPECT_FALSE(E(pere)->HasHistorique());
  EXPECT_FALSE(E(fils)->HasHistorique());
  EXPECT_EQ(E(fils)->GetTaille(), taille);  // the record is not shortened
  EXPECT_TRUE(E(action)->Is(kElemTue));
  // The number passed to EffaceHist is recorded as the action's death.
  EXPECT_EQ(E(action)->GetDeces(), 5u);
  // Dropping two histories and killing the action gives back all three uses.
  EXPECT_EQ(E(a)->GetNbUtilisation(), 0);
  base_.Unlock();
}

TEST_F(HistoriqueBaseTest, EffaceHistLeavesALateElementAndItsChildren) {
  const uint32_t a = Ajouter({.a = Pt3(1, 1, 1)});
  const uint32_t tardif =
      Ajouter({.historique = true, .points = {Sommet(a, 0)}, .flags = kElemTardif});
  const uint32_t fils = Ajouter({.historique = true, .points = {Sommet(a, 0)}, .pere = tardif});
  E(tardif)->MiseAJourFamille(0);
  base_.Unlock();

  E(tardif)->EffaceHist(5);
  EXPECT_TRUE(E(tardif)->HasHistorique());
  // The child does not carry the flag itself; it is spared because the pass stops at its father.
  EXPECT_TRUE(E(fils)->HasHistorique());
  // Both histories still count as users of a, so no use was released on the way.
  EXPECT_EQ(E(a)->GetNbUtilisation(), 2);
  base_.Unlock();
}

}  // namespace
