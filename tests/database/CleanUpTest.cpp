// Tests of the database's consistency check and repair on small databases built here: stand-in
// elements of every kind the check looks at (by type code), with check services that read and
// change their fields; each case compares the whole report and what is left of the database.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "ElementEssai.h"
#include "database/Action.h"
#include "database/ECalque.h"
#include "database/ElemD.h"
#include "database/EnvironnementTrv.h"
#include "database/Raccord.h"
#include "database/ServicesEssai.h"
#include "geometry/XPlan.h"

namespace {

// A stand-in element of any type code: eight block corners (bottom 0-3, top 4-7; a dimension
// measures from corner 0 to corner 1), a consistency answer, a face number for multi-faces, an
// "outside its pere" answer for openings, an edge-visibility word and a count of the times the
// check asked for its consistency.
class ElemControle : public ElemBase {
 public:
  // Ajouter replaces this size when a history follows the element.
  ElemControle() { SetTaille(sizeof(ElemControle)); }
  uint32_t GetType() const override { return fType; }
  void GetName(char* buffer) override { std::strcpy(buffer, "Essai"); }
  // The history lies directly behind the object in the same allocation, so whoever allocates the
  // element must reserve its size on top of sizeof(ElemControle), as Ajouter does. Without a
  // history, this address is just past the element and must not be read.
  Historique* GetHistoriquePos() override {
    return reinterpret_cast<Historique*>(reinterpret_cast<char*>(this) + sizeof(ElemControle));
  }
  int16_t ExecuteHisto(Historique*) override { return 0; }
  // The plane of block face f through its first corner, with the face's nominal normal.
  void GetPlan(XPlan& plan, uint32_t f) const override {
    // The normals are fixed and not computed from the corners, so a warped corner cannot tilt the
    // plane. Only the first corner of the face places it: for the bottom, face 4, that is corner
    // 0, and raising corner 2 leaves the plane where it was.
    static const XVecteur3 kNormales[6] = {{0, -1, 0}, {1, 0, 0},  {0, 1, 0},
                                           {-1, 0, 0}, {0, 0, -1}, {0, 0, 1}};
    plan.SetOrigine(fCoins[Coins(f)[0]]);
    plan.SetNormal(kNormales[f]);
  }
  // Gives the four corners of face f, which must be 0 to 5. Side f takes bottom corners f and f +
  // 1, wrapping round after 3, then the two corners above them: side 0 is {0, 1, 5, 4} and side 3
  // is {3, 0, 4, 7}.
  static std::vector<int> Coins(uint32_t f) {
    if (f == 4) return {0, 1, 2, 3};
    if (f == 5) return {4, 5, 6, 7};
    const int k = static_cast<int>((f + 1) % 4);
    return {static_cast<int>(f), k, k + 4, static_cast<int>(f) + 4};
  }

  uint32_t fType = 0x7E;
  XPoint3 fCoins[8];
  // A stored answer that is independent of the corners, so a test can make a block flat yet
  // inconsistent, or warped yet consistent.
  bool fCoherent = true;
  int16_t fFaceMF = 0;
  bool fHorsPere = false;
  uint32_t fVisibilite = 0;
  int32_t fNbControles = 0;
};

// The cast is unchecked, so e must really be an ElemControle. The joints made by Joint are not.
ElemControle* C(ElemBase* e) { return static_cast<ElemControle*>(e); }

// The check's services read and change the stand-ins' fields.
class ElementsControle : public ElementsEssai {
  bool BlocIsCoherent(ElemBase* b) override { return C(b)->fCoherent; }
  // Both arrays need room for four points; bas[i] and haut[i] are the two ends of one vertical
  // edge.
  void BlocGetPtBasHaut(ElemBase* b, XPoint3* bas, XPoint3* haut) override {
    for (int i = 0; i < 4; ++i) {
      bas[i] = C(b)->fCoins[i];
      haut[i] = C(b)->fCoins[i + 4];
    }
  }
  // The face's corners go onto the plane; the block is consistent afterwards.
  void BlocAjusteSurPlan(ElemBase* b, XPlan* plan, int16_t face) override {
    const XVecteur3 n = plan->GetNormal();
    for (int i : ElemControle::Coins(static_cast<uint32_t>(face))) {
      XPoint3& p = C(b)->fCoins[i];
      // Takes away the part of p that lies along the normal; dividing by n * n makes this right
      // for a normal of any length. With origin (0, 0, 0) and normal (0, 0, -1), the point (100,
      // 100, 30) gives -30, and p - n * -30 is (100, 100, 0).
      p = p - n * (((p - plan->GetOrigine()) * n) / (n * n));
    }
    // Consistency is a flag here, so moving the corners would not change the answer. Without this
    // line a repaired block would still answer that it is inconsistent.
    C(b)->fCoherent = true;
  }
  // Masks accumulate over several calls, so a test sees the union of the edges switched on,
  // starting from 0.
  void VisibiliteON(ElemBase* b, uint32_t mask) override { C(b)->fVisibilite |= mask; }
  int16_t GetTypeMF(ElemBase* m) override { return C(m)->fFaceMF; }
  // The answer is fixed to true, so this service never causes a finding; it only lets a test count
  // the calls per element.
  bool MultiFaceIsCoherent(ElemBase* m) override {
    ++C(m)->fNbControles;
    return true;
  }
  bool OuvertureHorsPere(ElemBase* o, ElemBase*) override { return C(o)->fHorsPere; }
  void CotationGetPoints(ElemBase* c, XPoint3* a, XPoint3* b) override {
    *a = C(c)->fCoins[0];
    *b = C(c)->fCoins[1];
  }
  bool CercleIsCoherent(ElemBase* e) override { return C(e)->fCoherent; }
  bool SegmentIsCoherent(ElemBase* e) override { return C(e)->fCoherent; }
};

// What an element is made of: its type, its owners, an optional history (its function number and
// the elements its construction points name), and a last touch on the record.
struct Modele {
  uint32_t type = 0x7E;
  // An owner is named by its ID, and 0 means none. IDs count from 1 in the order of insertion, so
  // in a fresh database the tables can refer to an element by its position.
  uint32_t pere = 0;
  uint32_t mere = 0;
  bool lier = true;  // enter the owners' child chains
  // Each ID becomes one construction point of the history, in this order.
  std::vector<uint32_t> refs{};
  uint32_t fonction = 0;  // with a history even without references
  // Runs once type, owners and history are set but before the element enters the database, so it
  // can override what Ajouter has prepared.
  std::function<void(ElemControle*)> regler{};
};

class CleanUpTest : public EssaiBaseTest {
 protected:
  void SetUp() override {
    EssaiBaseTest::SetUp();
    Initialiser(base);
    ServicesElements::Installer(&elements_);
  }
  void TearDown() override {
    base.Unlock();
    // The installed pointer leads to a member of this fixture, so it is withdrawn before the
    // fixture is destroyed.
    ServicesElements::Installer(nullptr);
    EssaiBaseTest::TearDown();
  }

  // Builds the element in memory handed out by the database, adds it and returns its ID. The total
  // size has to be known before the allocation because the history shares the block. Only the ID
  // leaves the method; callers fetch the element again through E or GetElemBase.
  uint32_t Ajouter(const Modele& s) {
    const bool avecHist = !s.refs.empty() || s.fonction != 0;
    const uint32_t nbRefs = static_cast<uint32_t>(s.refs.size());
    const uint32_t taille =
        sizeof(ElemControle) + (avecHist ? Historique::GetTaille(nbRefs, 0) : 0);
    base.Unlock();
    void* place = base.GetNouveau(taille);
    EXPECT_NE(place, nullptr);
    auto* e = new (place) ElemControle;
    // Replaces the size set by the constructor, which knows nothing of the history.
    e->SetTaille(taille);
    e->SetTailleMax(taille);
    e->IElemBase(&base, nullptr);
    e->fType = s.type;
    e->SetIDPere(s.pere);
    e->SetIDMere(s.mere);
    if (avecHist) {
      Historique* h = nullptr;
      // When only references are given, function number 1 stands in for the missing one.
      EXPECT_EQ(e->GetNewHistorique(&h, s.fonction != 0 ? s.fonction : 1, nbRefs, 0), 0);
      for (uint32_t i = 0; i < nbRefs; ++i) {
        XPoint3 p;
        PntC pc;
        pc.Init(eSommet, &p, s.refs[i], 0, 0, 0);
        // Construction points are numbered from 1, while refs is indexed from 0.
        h->SetPntC(pc, i + 1);
      }
    }
    if (s.regler) s.regler(e);
    EXPECT_EQ(base.AjouterElement(e, 0, 0), 0);
    const uint32_t id = e->GetID();
    // Skipping this step leaves a child that names its owner without being in the owner's chain,
    // which is the state the tests of abandoned children need.
    if (s.lier) e->ClnMajFrere();
    // Leaves the database unlocked for the test; the lock checks after CleanUp and ControlBDD
    // start from this state.
    base.Unlock();
    return id;
  }

  // A joint that joins face f1 of block pere to face f2 of block mere.
  uint32_t Joint(uint32_t pere, uint32_t mere, int16_t f1, int16_t f2) {
    base.Unlock();
    void* place = base.GetNouveau(sizeof(Raccord0));
    auto* r = new (place) Raccord0;
    r->IRaccord0(&base, nullptr, pere, mere, f1, f2);
    r->SetTailleMax(r->GetTaille());
    EXPECT_EQ(base.AjouterElement(r, 0, 0), 0);
    const uint32_t id = r->GetID();
    r->ClnMajFrere();
    base.Unlock();
    return id;
  }

  // GetElemBase locks the database, so it stays locked after a call until Unlock; TearDown does
  // that at the latest. Valid only for IDs of elements made by Ajouter.
  ElemControle* E(uint32_t id) { return C(base.GetElemBase(id)); }

  // Reads the report byte for byte, so line ends count in the comparison. KIV_HOME must be set. A
  // report that cannot be opened gives an empty string, which differs from every expected text
  // because those all end in "\nFIN\n".
  static std::string Rapport() {
    std::ifstream f(std::filesystem::path(std::getenv("KIV_HOME")) / "CleanUp.txt",
                    std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }

  // IDs of the elements left alive.
  std::vector<uint32_t> Vivants() {
    // A gap in the result, such as {1, 3, 4}, shows an element that is still stored but flagged as
    // killed. An element already removed leaves no gap, since the later IDs move down.
    std::vector<uint32_t> v;
    for (uint32_t id = 1; id <= base.GetNbElem(); ++id)
      if (!base.GetElemBase(id)->Is(kElemTue)) v.push_back(id);
    base.Unlock();
    return v;
  }

  BaseDD base;
  ElementsControle elements_;
};

// A box from (0, 0, 0) to (100, 100, 100).
void Boite(ElemControle* b) {
  // The remainder i % 4 walks round the square: 0 is (0, 0), 1 is (100, 0), 2 is (100, 100) and 3
  // is (0, 100). Corners 4 to 7 repeat this at height 100, so corner 6 is (100, 100, 100).
  for (int i = 0; i < 8; ++i) {
    const double x = (i % 4 == 1 || i % 4 == 2) ? 100 : 0;
    const double y = (i % 4 >= 2) ? 100 : 0;
    b->fCoins[i] = XPoint3(x, y, i >= 4 ? 100 : 0);
  }
}

TEST_F(CleanUpTest, CleanDatabaseReportsOnlyItsEndAdvancesTheCounterAndCompacts) {
  const uint32_t a = AjouterEssai(base, XPoint3(1, 2, 3));
  AjouterEssai(base, XPoint3(4, 5, 6), a);
  const uint32_t mort = AjouterEssai(base, XPoint3(7, 8, 9));
  base.GetElemBase(mort)->Tuer(base.GetNOFonc());
  base.Unlock();
  // Read after the kill and just before the check, so the difference measured below comes from
  // CleanUp alone.
  const uint32_t pas = base.GetNOFonc();

  base.CleanUp();

  EXPECT_FALSE(base.IsLocked());
  EXPECT_EQ(Rapport(), "\nFIN\n");
  EXPECT_EQ(base.GetNOFonc(), pas + 1);
  // Three elements were added; the killed one is gone and not merely flagged.
  EXPECT_EQ(base.GetNbElem(), 2u);
  EXPECT_EQ(base.GetElemBase(a)->GetNbUtilisation(), 1);
}

// Findings that kill or keep one element; each case builds its own database.
struct CasTuer {
  // Becomes part of the test's name in GoogleTest, so it must be unique and hold only letters and
  // digits.
  const char* nom;
  std::vector<Modele> elements;
  // The finding lines only; the test appends the closing "\nFIN\n". The IDs here are those from
  // before the compaction, whereas vivants uses those from after it.
  std::string rapport;
  std::vector<uint32_t> vivants;
};

class CleanUpTuerTest : public CleanUpTest, public testing::WithParamInterface<CasTuer> {};

TEST_P(CleanUpTuerTest, ReportsAndRepairs) {
  for (const Modele& s : GetParam().elements) Ajouter(s);
  base.CleanUp();
  EXPECT_EQ(Rapport(), GetParam().rapport + "\nFIN\n");
  EXPECT_EQ(Vivants(), GetParam().vivants);
}

// Each lambda has a type of its own; passing it through here gives all setters the one
// std::function type that Modele::regler holds.
auto Regle(std::function<void(ElemControle*)> f) { return f; }
const auto kIncoherent = Regle([](ElemControle* e) { e->fCoherent = false; });
const auto kNonSelectionnable = Regle([](ElemControle* e) { e->FlagOFF(kElemSelectionnable); });

// An element's ID is its position in the list. In the joint case 2, 3 and 5 go, and joint 4, which
// has both owners, ends up as 2. Inconsistent circles and segments are killed only when they have
// no references. Of the multi-faces without a pere, 1 goes as not selectable and 2 because of its
// function number, while function 1900 keeps 3 although it is not selectable.
INSTANTIATE_TEST_SUITE_P(
    Cas, CleanUpTuerTest,
    testing::Values(
        CasTuer{"HuisserieDansBloc",
                {{.type = 1}, {.type = 5, .pere = 1}, {.type = 5}},
                "Huisserie (2) enfant d'un bloc(1)\n",
                {1, 2}},  // the killed frame went at the compaction; the free one is now 2
        CasTuer{
            "OuvertureHorsDuMur",
            {{.type = 1},
             {.type = 6, .pere = 1, .regler = Regle([](ElemControle* e) { e->fHorsPere = true; })},
             {.type = 6, .pere = 1}},
            "Opening out of bloc (2)\n",
            {1, 2}},
        CasTuer{"CotationNulle",
                {{.type = 0x10C}, {.type = 0x10C, .regler = Regle([](ElemControle* e) {
                                                    // This second dimension is only 0.5 long and yet is
                                                    // kept; the first one has two equal points.
                                                    e->fCoins[1] = XPoint3(0, 0, 0.5);
                                                  })}},
                "Null dimension (1)\n",
                {1}},
        CasTuer{
            "RaccordSansMere",
            {{},
             {.type = 15, .pere = 1},
             {.type = 16, .pere = 1, .mere = 99},
             {.type = 16, .pere = 1, .mere = 1},
             {.type = 18, .pere = 1}},
            "Bad Link (2)(not 2 parent)\nBad Link (3)(not 2 parent)\nBad Link (5)(not 2 parent)\n",
            {1, 2}},
        CasTuer{"ActionOrpheline",
                {{}, {.type = 0x1000, .pere = 1, .lier = false}, {.type = 0x1000, .pere = 1}},
                "Action modif (ouv, seg) (2) idpere(1) \n",
                {1, 2}},
        CasTuer{"Cercles",
                {{},
                 {.type = 10, .regler = kIncoherent},
                 {.type = 10, .refs = {1}, .regler = kIncoherent},
                 {.type = 10}},
                "Cercle (2) out of zone -> Distroyed\n"
                "Cercle (3) avec dependancy out of zone-> for info\n",
                {1, 3, 4}},
        CasTuer{"Segments",
                {{},
                 {.type = 3, .refs = {1}, .regler = kIncoherent},
                 {.type = 3, .regler = kIncoherent}},
                "Segment (2) with 2 equal points and with dependancy-> for info\n"
                "Segment (3) with 2 equal points -> Distroyed\n",
                {1, 2}},
        CasTuer{"MultiFacesOrphelines",
                {{.type = kTypeMultiFace, .regler = kNonSelectionnable},
                 {.type = kTypeMultiFace, .fonction = kFonctionFaceDeBloc},
                 {.type = kTypeMultiFace, .fonction = 1900, .regler = kNonSelectionnable},
                 {.type = kTypeMultiFace}},
                "Multiface (1) without parent and not selectionnable -> Distroyed\n"
                "Multiface (2) without parent and not selectionnable -> Distroyed\n",
                {3, 4}}),
    [](const testing::TestParamInfo<CasTuer>& info) { return std::string(info.param.nom); });

// Element a has three references, one of them from a killed element, so its false count of 5 is
// corrected to 2. Element b has one live reference, but its count of 0 is neither corrected nor
// reported.
TEST_F(CleanUpTest, UseCountsAreRecountedFromLaterReferences) {
  const uint32_t a = Ajouter({});
  const uint32_t b = Ajouter({});
  Ajouter({.refs = {a}});
  Ajouter({.refs = {a, b}});
  const uint32_t mort = Ajouter({.refs = {a}});
  base.GetElemBase(mort)->Tuer(base.GetNOFonc());  // its reference no longer counts
  base.GetElemBase(a)->SetNbUtilisation(5);
  base.GetElemBase(b)->SetNbUtilisation(0);  // 0 is left as it is
  base.Unlock();

  base.CleanUp();

  EXPECT_EQ(Rapport(), "Essai  id(1) Nb Use old(5) new(2) \n\nFIN\n");
  EXPECT_EQ(E(a)->GetNbUtilisation(), 2);
  EXPECT_EQ(E(b)->GetNbUtilisation(), 0);
}

TEST_F(CleanUpTest, WarpedFacesOfInconsistentBlocksGoBackOntoTheirPlanes) {
  // 1: bottom corner 2 raised (the sides through it come right with the bottom); 2: top corner 1
  // pushed out of side 0; 3: inconsistent but flat (reported later); 4: warped but consistent.
  const uint32_t b1 = Ajouter({.type = 1, .regler = Regle([](ElemControle* e) {
                                            Boite(e);
                                            // Corner 2 becomes (100, 100, 30), off the bottom
                                            // plane z = 0. It stays within the planes of sides 1
                                            // and 2, since it only moved vertically, so face 4 is
                                            // the one to be reported.
                                            e->fCoins[2].z = 30;
                                            e->fCoherent = false;
                                          })});
  const uint32_t b2 = Ajouter({.type = 1, .regler = Regle([](ElemControle* e) {
                                            Boite(e);
                                            // Corner 5 is the top corner above corner 1. At y =
                                            // -20 it is 20 in front of side 0, whose plane is y =
                                            // 0, and the projection brings it back to (100, 0,
                                            // 100). The top and side 1 keep it in their planes.
                                            e->fCoins[5].y = -20;
                                            e->fCoherent = false;
                                          })});
  // No face is out of its plane, so BlocAjusteSurPlan has nothing to mend and the flag stays
  // false; that leads to the "non coherent" line.
  Ajouter({.type = 1, .regler = Regle([](ElemControle* e) {
                        Boite(e);
                        e->fCoherent = false;
                      })});
  const uint32_t b4 = Ajouter({.type = 1, .regler = Regle([](ElemControle* e) {
                                            Boite(e);
                                            e->fCoins[2].z = 30;
                                          })});

  base.CleanUp();

  EXPECT_EQ(Rapport(),
            "Bloc (1) face 4 not coplanaire\n"
            "Bloc (2) face 0 not coplanaire\n"
            "Bloc (3) non coherent\n"
            "\nFIN\n");
  EXPECT_EQ(E(b1)->fCoins[2], XPoint3(100, 100, 0));
  EXPECT_EQ(E(b2)->fCoins[5], XPoint3(100, 0, 100));
  // The corner keeps its height and block 4 has no line in the report: a block that answers it is
  // consistent is not repaired, whatever its shape.
  EXPECT_EQ(E(b4)->fCoins[2].z, 30);
}

// The blocks take IDs 1 and 2 and the joint takes 3, so the multi-faces start at 4.
TEST_F(CleanUpTest, SecondAndUselessMultiFacesOfABlockGo) {
  const uint32_t b1 = Ajouter({.type = 1});
  const uint32_t b2 = Ajouter({.type = 1});
  // Uses face 2 of the first block and face 0 of the second, so 2 is the only face of b1 for which
  // a multi-face is useful.
  Joint(b1, b2, 2, 0);
  // The face number is captured by value because the setter runs later, inside Ajouter, when f no
  // longer exists.
  auto face = [](int16_t f) { return Regle([f](ElemControle* e) { e->fFaceMF = f; }); };
  Ajouter({.type = kTypeMultiFace, .pere = b1, .regler = face(2)});  // 4: joined face, kept
  Ajouter({.type = kTypeMultiFace, .pere = b1, .regler = face(2)});  // 5: a second one
  Ajouter({.type = kTypeMultiFace, .pere = b1, .regler = face(3)});  // 6: no joint there
  Ajouter({.type = kTypeMultiFace, .pere = b1, .regler = face(9)});  // 7: no such face

  base.CleanUp();

  EXPECT_EQ(Rapport(),
            "Double MultiFace (5)\nUseless MultiFace (6)\nUseless MultiFace (7)\n\nFIN\n");
  EXPECT_EQ(Vivants(), (std::vector<uint32_t>{1, 2, 3, 4}));
  // The low eighteen bits are all set. The word starts at 0, so this proves that VisibiliteON was
  // called, also for b2, which has no multi-face at all.
  EXPECT_EQ(E(b1)->fVisibilite, 0x3FFFFu);
  EXPECT_EQ(E(b2)->fVisibilite, 0x3FFFFu);
}

TEST_F(CleanUpTest, ChildrenTheirOwnersDoNotListAreKilledWithTheirFamily) {
  const uint32_t p = Ajouter({});
  Ajouter({.pere = p, .lier = false});   // 2: its pere does not know it
  // Its own link is in order, since 2 lists it, but it dies with 2 and gets no line of its own in
  // the report.
  Ajouter({.pere = 2});                  // 3: its child
  Ajouter({.pere = 99, .lier = false});  // 4: pere missing: the compaction clears it
  Ajouter({.mere = p, .lier = false});   // 5: its mere does not know it
  Ajouter({.pere = p, .mere = p});       // 6: linked both ways: fine
  // Has a brother but no owner. The element survives and only loses the brother link.
  Ajouter({.lier = false, .regler = Regle([](ElemControle* e) { e->SetIDFrereP(6); })});  // 7

  base.CleanUp();

  EXPECT_EQ(Rapport(),
            "Enfant Essai (2) abandonner par pere (1) \n"
            "Enfant Essai (5) abandonner par mere (1) \n"
            "Objet (7) with brother but without parent\n"
            "\nFIN\n");
  EXPECT_EQ(Vivants(), (std::vector<uint32_t>{1, 4, 6, 7}));
  EXPECT_EQ(E(7)->GetIDFrereP(), 0u);
  // The missing owner 99 is cleared without a line in the report.
  EXPECT_EQ(E(4)->GetIDPere(), 0u);
}

// Planes of named drawings and saved views with a non-finite coordinate, of any kind.
TEST_F(CleanUpTest, NonFinitePlanesOfDrawingsAndViewsGoBackToTheGround) {
  const double kInf = std::numeric_limits<double>::infinity();
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  const XPoint3 bon(10, 20, 30);
  const XVecteur3 vertical(0, 0, 1000);
  // The first plane is sound and serves as the control; the others put one bad value each in the
  // origin or the normal, covering positive and negative infinity and NaN.
  const struct {
    XPoint3 origine;
    XVecteur3 normale;
  } plans[] = {{bon, vertical},
               {XPoint3(kInf, 0, 0), vertical},
               {bon, XVecteur3(0, -kInf, 0)},
               {XPoint3(0, 0, kNaN), vertical}};
  for (const auto& p : plans) {
    ElemD d;
    d.IElemD("D");
    XPlan plan;
    plan.SetOrigine(p.origine);
    plan.SetNormal(p.normale);
    d.SetPlan(plan);
    ASSERT_NE(base.GetDrawingListe()->Ajouter(&d), 0u);
    EnvironnementTrv v;
    v.IEnvironnementTrv("V");
    v.SetVue(XPoint2(1, 2), 3, 4, p.origine, p.normale, XPoint3(5, 6, 7), XPoint3(8, 9, 10), 2, 0);
    ASSERT_NE(base.GetListeEnvTrv()->Ajouter(&v), 0u);
  }
  // The four entries are counted back from the end of each list, so the test does not depend on
  // what the list held before; d0 + 1 is the first one added here.
  const uint32_t d0 = base.GetDrawingListe()->GetNbElem() - 4;
  const uint32_t v0 = base.GetListeEnvTrv()->GetNbElem() - 4;

  base.CleanUp();

  std::string attendu;
  // Starts at 2 because the sound first plane must not be reported.
  for (uint32_t i = 2; i <= 4; ++i)
    attendu += "ElemD (" + std::to_string(d0 + i) + ") plan incorrect\n";
  for (uint32_t i = 2; i <= 4; ++i)
    attendu += "EnvironnementTrv (" + std::to_string(v0 + i) + ") plan TRV incorrect\n";
  EXPECT_EQ(Rapport(), attendu + "\nFIN\n");

  for (uint32_t i = 1; i <= 4; ++i) {
    auto* d = static_cast<ElemD*>(base.GetDrawingListe()->GetElement(d0 + i));
    auto* v = static_cast<EnvironnementTrv*>(base.GetListeEnvTrv()->GetElement(v0 + i));
    // Origin and normal are replaced together even if only one is bad: the third plane has the
    // finite origin (10, 20, 30) and still ends at (0, 0, 0) with normal (0, 0, 1).
    const XPoint3 o = i == 1 ? bon : XPoint3(0, 0, 0);
    const XVecteur3 n = i == 1 ? vertical : XVecteur3(0, 0, 1);
    EXPECT_EQ(d->GetPlan().GetOrigine(), o) << i;
    EXPECT_TRUE(d->GetPlan().GetNormal() == n) << i;
    EXPECT_EQ(v->GetOrigine(), o) << i;
    EXPECT_TRUE(v->GetNormale() == n) << i;
    EXPECT_EQ(v->GetCible(), XPoint3(5, 6, 7));  // the rest of the view is kept
    EXPECT_EQ(v->GetNumerateur(), 3);
  }
  base.GetDrawingListe()->Unlock();
  base.GetListeEnvTrv()->Unlock();
}

TEST_F(CleanUpTest, ErasedLayerStillInUseComesBackVisible) {
  LCalque* calques = base.GetListeCalque();
  const uint32_t utilise = calques->AddECalque("Murs");
  const uint32_t vide = calques->AddECalque("Vide");
  // Set before the erasure to show that this setting survives: the stored state must still contain
  // kCalqueNonAffichable after the repair.
  calques->GetCalque(utilise)->Affichable(0);
  ASSERT_EQ(calques->GetCalque(utilise)->Effacer(), 1);  // used sizes not counted yet
  ASSERT_EQ(calques->GetCalque(vide)->Effacer(), 1);
  calques->Unlock();
  // Goes onto the layer only after the erasure, which produces the contradiction the check has to
  // find. The layer "Vide" gets no element and stays erased.
  AjouterEssai(base, XPoint3(0, 0, 0), 0, static_cast<uint16_t>(utilise));

  base.CleanUp();

  EXPECT_EQ(Rapport(),
            "Calque (" + std::to_string(utilise) + ") effacé mais utilisé\n\nFIN\n");
  ECalque* c = base.GetListeCalque()->GetCalque(utilise);
  EXPECT_FALSE(c->EstEffacable());
  EXPECT_EQ(c->GetState(), kCalqueVisible);
  EXPECT_EQ(c->GetEtatStocke(), kCalqueVisible + kCalqueNonAffichable);
  char nom[256] = {};
  c->GetName(nom);
  EXPECT_STREQ(nom, "Murs");
  EXPECT_EQ(c->GetID(), utilise);
  EXPECT_TRUE(base.GetListeCalque()->GetCalque(vide)->EstEffacable());
  base.GetListeCalque()->Unlock();
}

TEST_F(CleanUpTest, ChecksRunWhenTheReportCannotBeCreated) {
  // A folder with the report's name prevents a file from being created there.
  std::filesystem::create_directory(std::filesystem::path(std::getenv("KIV_HOME")) / "CleanUp.txt");
  Ajouter({.type = 1});
  Ajouter({.type = 5, .pere = 1});
  const uint32_t pas = base.GetNOFonc();

  base.CleanUp();

  // The type 5 element inside the block was killed and removed, which shows that the checks and
  // the compaction ran without a report.
  EXPECT_EQ(base.GetNbElem(), 1u);
  EXPECT_EQ(base.GetNOFonc(), pas + 1);
}

TEST_F(CleanUpTest, ControlAsksEveryMultiFaceAndKeepsTheLocks) {
  Ajouter({.type = kTypeMultiFace});
  Ajouter({});
  Ajouter({.type = kTypeMultiFace});

  base.ControlBDD();
  EXPECT_FALSE(base.IsLocked());
  // Called only for the lock it takes, so the second pass starts with a locked database.
  base.GetElemBase(1);
  base.ControlBDD();
  EXPECT_TRUE(base.IsLocked());

  // Two passes give two calls for each multi-face and none for the plain element. These reads come
  // last because E locks the database itself.
  EXPECT_EQ(E(1)->fNbControles, 2);
  EXPECT_EQ(E(2)->fNbControles, 0);
  EXPECT_EQ(E(3)->fNbControles, 2);
}

}  // namespace
