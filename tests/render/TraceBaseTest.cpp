// The database traced on a model device: fills before lines, the clip list, stopping on a key,
// the key poll's levels; the snap of a pointer position onto the crossing of two segments.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DessinEssai.h"
#include "database/BaseDD.h"
#include "database/PntC.h"
#include "database/ServicesElements.h"
#include "params/PreferenceApp.h"
#include "params/ViewParams.h"
#include "platform/framework/Events.h"
#include "platform/framework/Services.h"
#include "render/CalageBase.h"
#include "render/Interruption.h"
#include "render/TraceBase.h"

using namespace dessin_essai;

namespace {

constexpr uint32_t kContour = 0x2000000B;
constexpr uint32_t kMultiFace = 0x10000004;

// What the walk drew: the element's name and the device's pass at the time.
std::vector<std::string>* gJournal = nullptr;
// Whether the device had a clip list as each element was drawn, when a test asks.
std::vector<bool>* gAvecClip = nullptr;

// A box element of a chosen type that notes its drawing, and may press a key as it is drawn.
class ElemNote : public ElemBoite {
 public:
  ElemNote() { SetTaille(static_cast<uint32_t>(sizeof(ElemNote))); }
  uint32_t GetType() const override { return fType; }
  void Trace(TDessin* device) override {
    gJournal->push_back(std::string(1, fNom) + std::to_string(device->GetPasse()));
    if (gAvecClip != nullptr) gAvecClip->push_back(device->GetClip() != nullptr);
    for (uint8_t k : fTouches)
      if (k != 0) platform::keyboardState().press(k);
  }
  uint32_t fType = kTypeBoite;
  char fNom = '?';
  uint8_t fTouches[2] = {0, 0};
};

struct Trace : Modele {
  BaseDD base;
  std::vector<std::string> journal;
  PreferenceApp prefs;
  PreferenceApp* avant = nullptr;

  void SetUp() override {
    Modele::SetUp();
    ASSERT_EQ(base.IBaseDD(nullptr, 0, 1), 0);
    gJournal = &journal;
    avant = gPref;
    prefs.fIntervalleClavier = EReel(0.0);  // the keys are looked at after every element
    gPref = &prefs;
    platform::keyboardState().clear();
  }
  void TearDown() override {
    platform::keyboardState().clear();
    gPref = avant;
    gJournal = nullptr;
    Modele::TearDown();
  }
  ElemNote* Ajouter(char nom, uint32_t type, double z = 0.0) {
    base.Unlock();
    void* place = base.GetNouveau(sizeof(ElemNote));
    auto* e = new (place) ElemNote;
    e->SetTailleMax(sizeof(ElemNote));
    e->IElemBase(&base, nullptr);
    e->fMin = XPoint3(0, 0, z);
    e->fMax = XPoint3(100000, 100000, z + 1000);
    e->fType = type;
    e->fNom = nom;
    EXPECT_EQ(base.AjouterElement(e, 0, 0), 0);
    const uint32_t id = base.GetNbElem();
    base.Unlock();
    return Note(id);
  }
  ElemNote* Note(uint32_t id) { return static_cast<ElemNote*>(base.GetElemBase(id)); }
};

TEST_F(Trace, FillsFirstThenLinesAndMultiFacesInBoth) {
  Ajouter('a', kTypeBoite);
  Ajouter('c', kContour);
  Ajouter('m', kMultiFace);
  Ajouter('b', kTypeBoite);
  // Neither a child, a late element nor one outside the view is drawn by the walk.
  Ajouter('e', kTypeBoite)->SetIDPere(1);
  Ajouter('t', kMultiFace)->FlagON(kElemTardif);
  ElemNote* dehors = Ajouter('o', kTypeBoite);
  dehors->fMin = XPoint3(9e7, 9e7, 0);
  dehors->fMax = XPoint3(9.1e7, 9.1e7, 1000);
  dehors->FlagOFF(kElemDansClip);
  base.Unlock();
  d->SetPasse(7);

  TracerBase(base, d, nullptr, 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"c2", "m2", "a1", "m1", "b1"}));
  EXPECT_EQ(d->GetPasse(), 7);  // given back
  EXPECT_FALSE(base.IsLocked());
}

// In the cut view the clip list keeps what lies on one side of the working plane.
TEST_F(Trace, NewClipJudgesEveryElementByItsBox) {
  ASSERT_EQ(d->SelectPhoto(3), 0);
  d->SetPlanTravail(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
  ASSERT_EQ(d->MiseAJourClipVol(), 0);
  ASSERT_NE(d->GetClip(), nullptr);
  Ajouter('d', kContour, -50000);
  Ajouter('u', kContour, 50000);
  Ajouter('l', kTypeBoite, -50000);
  Ajouter('h', kTypeBoite, 50000);
  Ajouter('e', kTypeBoite, 50000)->SetIDPere(1);
  base.Unlock();
  d->MakeNewClip();

  TracerBase(base, d, nullptr, 1);
  EXPECT_FALSE(d->IsNewClip());
  EXPECT_EQ(base.GetNbTraces(), 2u);
  EXPECT_EQ(base.GetNbNonTraces(), 2u);
  // Exactly one of each pair is drawn, and an element rejected by the clip is not drawn in the
  // line pass either; children keep 0x400.
  EXPECT_EQ(Note(1)->Is(kElemDansClip), !Note(2)->Is(kElemDansClip));
  EXPECT_EQ(Note(3)->Is(kElemDansClip), !Note(4)->Is(kElemDansClip));
  EXPECT_TRUE(Note(5)->Is(kElemDansClip));
  const std::vector<std::string> attendu = Note(1)->Is(kElemDansClip)
                                               ? std::vector<std::string>{"d2", "l1"}
                                               : std::vector<std::string>{"u2", "h1"};
  base.Unlock();
  EXPECT_EQ(journal, attendu);
}

// An element wholly inside the view is drawn without cutting its lines; one across the view's
// border keeps the clip; the device has its clip back after each.
TEST_F(Trace, OnlyElementsAcrossTheBorderAreCut) {
  const XPoint2 centre(0, 0);
  ASSERT_EQ(d->SetScale(&centre, 1, 100, 0), 0);  // the view reaches x = ±40000
  ASSERT_EQ(d->MiseAJourClipVol(), 0);
  EqListe* clip = d->GetClip();
  ASSERT_NE(clip, nullptr);
  ElemNote* dedans = Ajouter('i', kTypeBoite);
  dedans->fMax = XPoint3(10000, 10000, 1000);
  base.Unlock();
  Ajouter('x', kTypeBoite);  // up to (100000, 100000): across the view's border
  std::vector<bool> avecClip;
  gAvecClip = &avecClip;
  TracerBase(base, d, nullptr, 1);
  gAvecClip = nullptr;
  EXPECT_EQ(journal, (std::vector<std::string>{"i1", "x1"}));
  EXPECT_EQ(avecClip, (std::vector<bool>{false, true}));
  EXPECT_EQ(d->GetClip(), clip);
}

TEST_F(Trace, AKeyStopsTheWalkAfterTheCurrentElement) {
  struct Cas {
    uint8_t touches[2];
    size_t traces;
    bool boite;  // the bounding box drawn in place of the rest
  } cas[] = {
      {{platform::kEscapeKeyCode, 0}, 2, false},
      {{platform::kLeftArrowKeyCode, 0}, 2, true},
      {{platform::kEscapeKeyCode, platform::kTabKeyCode}, 4, false},  // not alone: no stop
      {{platform::kLeftArrowKeyCode, platform::kUpArrowKeyCode}, 4, false},
  };
  Ajouter('a', kTypeBoite);
  Ajouter('b', kTypeBoite);
  Ajouter('c', kTypeBoite);
  Ajouter('d', kTypeBoite);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.traces);
    platform::keyboardState().clear();
    journal.clear();
    Note(2)->fTouches[0] = c.touches[0];
    Note(2)->fTouches[1] = c.touches[1];
    base.Unlock();
    port.clearLog();
    TracerBase(base, d, nullptr, 1);
    EXPECT_EQ(journal.size(), c.traces);
    EXPECT_EQ(Lignes(port).size() > 0, c.boite);
    EXPECT_EQ(gKbDown, c.boite ? 1 : 0);
  }
}

TEST_F(Trace, ScreenClippingMarksTheElementsInsideTheView) {
  Ajouter('s', kTypeBoite)->fAvecBoite = false;
  Ajouter('c', kTypeBoite)->FlagOFF(kElemNonCache);
  Ajouter('d', kTypeBoite, -50000);
  Ajouter('u', kTypeBoite, 50000)->SetIDPere(3);  // children are judged like the others
  base.Unlock();
  // Without a device: every displayable element with a box.
  UpdateScreenClipping(base, nullptr, 0);
  const bool sansDessin[4] = {false, false, true, true};
  for (uint32_t id = 1; id <= 4; ++id) EXPECT_EQ(Note(id)->Is(kElemDansClip), sansDessin[id - 1]);
  base.Unlock();
  // The cut view keeps one side of the working plane.
  ASSERT_EQ(d->SelectPhoto(3), 0);
  d->SetPlanTravail(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
  d->MakeNewClip();
  UpdateScreenClipping(base, d, 0);
  EXPECT_FALSE(d->IsNewClip());
  EXPECT_FALSE(Note(1)->Is(kElemDansClip));
  EXPECT_NE(Note(3)->Is(kElemDansClip), Note(4)->Is(kElemDansClip));
  base.Unlock();
  EXPECT_FALSE(base.IsLocked());
}

// Thousands of elements, marked on the engine's threads in runs: each as the rule says, whichever
// thread took it (below and above the working plane of a cut view, without a box, hidden, its box
// to be made).
TEST_F(Trace, ScreenClippingOfManyElementsMarksEachOne) {
  constexpr uint32_t kNb = 5000;
  for (uint32_t i = 0; i < kNb; ++i) {
    ElemNote* e = Ajouter('n', kTypeBoite, i % 2 == 0 ? -50000.0 : 50000.0);
    if (i % 7 == 3) e->fAvecBoite = false;
    if (i % 11 == 5) e->FlagOFF(kElemNonCache);
    if (i % 13 == 6) e->FlagON(kElemEncombrement);  // its box to be made: marked after the others
    e->FlagON(kElemDansClip);
  }
  base.Unlock();
  ASSERT_EQ(d->SelectPhoto(3), 0);
  d->SetPlanTravail(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
  d->MakeNewClip();
  UpdateScreenClipping(base, d, 0);
  // The side the cut view keeps: that of the first element marked with a box.
  const bool gardeDessous = Note(1)->Is(kElemDansClip);
  uint32_t dedans = 0;
  for (uint32_t id = 1; id <= kNb; ++id) {
    const uint32_t i = id - 1;
    const bool attendu = i % 7 != 3 && i % 11 != 5 && (i % 2 == 0) == gardeDessous;
    ASSERT_EQ(Note(id)->Is(kElemDansClip), attendu) << "element " << id;
    dedans += attendu ? 1 : 0;
  }
  EXPECT_GT(dedans, kNb / 4);
  base.Unlock();
  EXPECT_FALSE(base.IsLocked());
}

TEST(KbArret, InnerLevelsShareTheStopAndTheOuterOneOwnsTheArrowSwitch) {
  PreferenceApp prefs;
  prefs.fIntervalleClavier = EReel(0.0);
  PreferenceApp* avant = gPref;
  gPref = &prefs;
  platform::keyboardState().clear();

  KbArretStart(1);
  KbArretStart(0);  // an inner level does not change the switch
  EXPECT_EQ(gKbArretFlecheStop, 1);
  platform::keyboardState().press(platform::kDownArrowKeyCode);
  EXPECT_EQ(KbArretClavier(), 1);
  platform::keyboardState().clear();
  EXPECT_EQ(KbArretClavier(), 1);  // the request stays until the next outermost start
  KbArretEnd();
  EXPECT_EQ(gKbArretFlecheStop, 1);
  KbArretEnd();
  EXPECT_EQ(gKbArretFlecheStop, 0);

  KbArretStart(0);  // arrows do not stop this work
  platform::keyboardState().press(platform::kRightArrowKeyCode);
  EXPECT_EQ(KbArretClavier(), 0);
  KbArretEnd();
  platform::keyboardState().clear();
  gPref = avant;
}

// ---- The crossing of two segments ---------------------------------------------------------------

constexpr uint32_t kTypeSegment = 3;

// A segment from fMin to fMax: its distance, its two points.
class ElemSegment : public ElemBoite {
 public:
  ElemSegment() { SetTaille(static_cast<uint32_t>(sizeof(ElemSegment))); }
  uint32_t GetType() const override { return kTypeSegment; }
  double DistPtElem(XPoint3* p) override {
    const XVecteur3 u = fMax - fMin;
    double t = ((*p - fMin) * u) / (u * u);
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return (fMin + u * t - *p).Norme();
  }
  int16_t GetPt(XPoint3* out, uint32_t i) const override {
    if (i > 1) return -1;
    *out = i == 0 ? fMin : fMax;
    return 0;
  }
};

// The crossing of two segments in the plane z = 0.
struct Croisement : ServicesElements {
  int16_t IntersectionElement(ElemBase* a, ElemBase* b, XPoint3* p) override {
    auto* s = static_cast<ElemSegment*>(a);
    auto* t = static_cast<ElemSegment*>(b);
    const XVecteur3 u = s->fMax - s->fMin, v = t->fMax - t->fMin, w = t->fMin - s->fMin;
    const double den = u.x * v.y - u.y * v.x;
    if (den == 0) return -1;
    const double k = (w.x * v.y - w.y * v.x) / den;
    *p = s->fMin + u * k;
    return 0;
  }
};

struct Calage : Trace {
  Croisement services;
  PrefSnap snap;
  void SetUp() override {
    Trace::SetUp();
    ServicesElements::Installer(&services);
    for (uint8_t& o : snap.fOption) o = 0;
    snap.fOption[PrefSnap::kSnap] = 1;
    snap.fOption[PrefSnap::kSnapX] = 1;
  }
  void TearDown() override {
    ServicesElements::Installer(nullptr);
    Trace::TearDown();
  }
  uint32_t Segment(const XPoint3& a, const XPoint3& b) {
    base.Unlock();
    void* place = base.GetNouveau(sizeof(ElemSegment));
    auto* e = new (place) ElemSegment;
    e->SetTailleMax(sizeof(ElemSegment));
    e->IElemBase(&base, nullptr);
    e->fMin = a;
    e->fMax = b;
    EXPECT_EQ(base.AjouterElement(e, 0, 0), 0);
    base.Unlock();
    return base.GetNbElem();
  }
};

TEST_F(Calage, IntersectionOfTheTwoNearestSegments) {
  const uint32_t h = Segment(XPoint3(-100000, 0, 0), XPoint3(100000, 0, 0));
  const uint32_t v = Segment(XPoint3(1000, -100000, 0), XPoint3(1000, 100000, 0));
  Segment(XPoint3(-100000, 90000, 0), XPoint3(100000, 90000, 0));  // too far
  XPoint3 p(1500, 400, 0);
  PntC c;

  ASSERT_EQ(ChercherPntC(base, d, &p, &c, &snap, 5000, kElemDessinable, 0, nullptr), 1);
  EXPECT_EQ(c.GetType(), eIntersection);
  // The nearer one first.
  EXPECT_EQ(c.GetId1(), h);
  EXPECT_EQ(c.GetId2(), v);
  XPoint3 q;
  c.GetPt(&q, &base);
  EXPECT_EQ(q, XPoint3(1000, 0, 0));
  EXPECT_FALSE(base.IsLocked());

  // No pair within the radius, or the master switch off: a free point at p.
  struct Cas {
    double rayon;
    uint8_t maitre;
  } cas[] = {{400, 1}, {5000, 0}};
  for (const Cas& k : cas) {
    snap.fOption[PrefSnap::kSnap] = k.maitre;
    EXPECT_EQ(ChercherPntC(base, d, &p, &c, &snap, k.rayon, kElemDessinable, 0, nullptr), 0);
    EXPECT_EQ(c.GetType(), eALaVole);
    EXPECT_EQ(c.GetPtStocke(), p);
  }
}

// At exactly the radius a resolved point is accepted; a point found on screen must be strictly
// nearer.
TEST_F(Calage, RadiusIsInclusiveForTheResolvedPointAndStrictOnScreen) {
  const uint32_t s = Segment(XPoint3(1000, 0, 0), XPoint3(1000, 5000, 0));
  XPoint3 p(0, 0, 0);
  const XPoint3 libre(1000, 0, 0);
  PntC c;
  c.Init(&libre);
  double distance = 0;
  struct Cas {
    double rayon;
    bool resolu, ecran;
  } cas[] = {{1000, true, false}, {999, false, false}, {1000.5, true, true}};
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.rayon);
    EXPECT_EQ(PntCIsOK(base, &c, &distance, &p, k.rayon, d), k.resolu);
    EXPECT_DOUBLE_EQ(distance, 1000);
    XPoint2 curseur = d->Projette(p);
    double meilleure = k.rayon;
    XPoint3 q;
    uint32_t id = 0;
    int16_t indice = -1;
    ElemBase* e = base.GetElemBase(s);
    EXPECT_EQ(TrouvePt(base, e, &curseur, d, &meilleure, &q, &id, &indice), k.ecran);
    base.Unlock();
    if (k.ecran) {
      EXPECT_EQ(id, s);
      EXPECT_EQ(indice, 0);
      EXPECT_EQ(meilleure, 1000);
    }
  }
}

}  // namespace
