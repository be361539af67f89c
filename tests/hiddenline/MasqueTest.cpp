// Masks: the side answers of fixed, plane-set, concave-face and list masks on tables of points and
// segments, the room checks of plane sets, the list's global entry, escape answers and removal of
// the last member, convex and concave outlines, and cuts with their early stop.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <vector>

#include "SurpluTest.h"
#include "hiddenline/CoupFac.h"
#include "hiddenline/CoupSeg.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/EqPers.h"

namespace {

// The unit cube [0, 100]^3 as six planes whose hidden side is the inside.
void Cube(XPlan* t) {
  const XPoint3 c = P(50, 50, 50);
  t[0].Init(P(0, 0, 0), XVecteur3(-1, 0, 0));
  t[1].Init(P(100, 0, 0), XVecteur3(1, 0, 0));
  t[2].Init(P(0, 0, 0), XVecteur3(0, -1, 0));
  t[3].Init(P(0, 100, 0), XVecteur3(0, 1, 0));
  t[4].Init(P(0, 0, 0), XVecteur3(0, 0, -1));
  t[5].Init(P(0, 0, 100), XVecteur3(0, 0, 1));
  for (int i = 0; i < 6; ++i) t[i].MakeCach(c);
}

class MasqueTest : public SurpluTest {
 protected:
  Faclip* NouveauFaclip(Zone& z) {
    Faclip* f = new (z.Debut()) Faclip;
    f->SetTaille(z.octets);
    return f;
  }
};

TEST_F(MasqueTest, FixedMasksAnswerTheirEscapeAndCutToTheirDefault) {
  Zone z(64);
  EqFixe* e = new (z.Debut()) EqFixe;
  const XPoint3 s[2] = {P(0, 0), P(10, 0)};
  struct Cas {
    CodeVue v, vue, vueInit, coupe;
  };
  for (const Cas& c :
       {Cas{kCodeVI, kCodeVI, kCodeVI, kCodeVI}, Cas{kCodeCA, kCodeCA, kCodeCA, kCodeCA},
        Cas{kCodePA, kCodePA, kCodeVI, kCodeVI}}) {
    e->Init(c.v);
    EXPECT_EQ(e->GetVue(), c.vue);
    EXPECT_EQ(e->GetVueInit(), c.vueInit);
    EXPECT_EQ(e->VoirP(P(1, 2)), c.vue);
    EXPECT_EQ(e->ExactVoirB(s), c.vue);
    CoupSegE out;
    e->Couper(s, out);
    EXPECT_EQ(out.VisibleGlobal(), c.coupe);
    EXPECT_EQ(e->GetTaille(), sizeof(EqFixe));
    EXPECT_FALSE(e->EstVide());
  }
}

// Face form: hidden only on the hidden side of every plane; clip form: visible only on the visible
// side of every plane (the same cube with its planes turned inside out).
TEST_F(MasqueTest, PlaneSetAnswersForPointsAndSegments) {
  Zone z(Faclip::EvalueTaille(6));
  Faclip* f = NouveauFaclip(z);
  XPlan cube[6], retourne[6];
  Cube(cube);
  Cube(retourne);
  for (XPlan& q : retourne) q.Inverser();
  struct Cas {
    XPoint3 a, b;
    CodeVue faceP, faceB, clipP, clipB;
  };
  const Cas cas[] = {
      // inside / wholly inside
      {P(50, 50, 50), P(60, 60, 60), kCodeCA, kCodeCA, kCodeVI, kCodeVI},
      // outside past one plane: the face form escapes at once
      {P(150, 50, 50), P(160, 50, 50), kCodeVI, kCodeVI, kCodeCA, kCodeCA},
      // on one plane, inside the others: '__PA' for the point; the segment lying in the plane
      // escapes
      {P(100, 50, 50), P(100, 60, 50), kCodePA, kCodeVI, kCodePA, kCodeCA},
      // a segment crossing the boundary
      {P(50, 50, 50), P(150, 50, 50), kCodeCA, kCodePA, kCodeVI, kCodePA},
  };
  for (const Cas& c : cas) {
    const XPoint3 s[2] = {c.a, c.b};
    f->InitFac(6, cube);
    EXPECT_EQ(f->VoirP(c.a), c.faceP);
    EXPECT_EQ(f->ExactVoirP(c.a), c.faceP);
    EXPECT_EQ(f->VoirB(s), c.faceB);
    f->InitClip(6, retourne);
    EXPECT_EQ(f->VoirP(c.a), c.clipP);
    EXPECT_EQ(f->VoirB(s), c.clipB);
  }
  Envelope dedans, dehors, travers;
  dedans.Init(P(10, 10, 10), P(20, 20, 20));
  dehors.Init(P(110, 10, 10), P(120, 20, 20));
  travers.Init(P(90, 10, 10), P(120, 20, 20));
  f->InitFac(6, cube);
  EXPECT_EQ(f->Voir(dedans), kCodeCA);
  EXPECT_EQ(f->Voir(dehors), kCodeVI);
  EXPECT_EQ(f->Voir(travers), kCodePA);
}

TEST_F(MasqueTest, PlaneSetWithoutPlaneAnswersItsDefault) {
  Zone z(Faclip::EvalueTaille(4));
  Faclip* f = NouveauFaclip(z);
  f->InitFac();
  const XPoint3 s[2] = {P(0, 0), P(10, 0)};
  EXPECT_EQ(f->VoirP(P(1, 1)), kCodeCA);
  EXPECT_EQ(f->VoirB(s), kCodeCA);
  CoupSegE out;
  f->Couper(s, out);
  EXPECT_EQ(out.VisibleGlobal(), kCodeCA);
  EXPECT_TRUE(f->EstVide());
}

// Every change of the planes checks the room; a refusal is reported and changes nothing.
TEST_F(MasqueTest, PlaneSetsRefusePlanesBeyondTheirCapacity) {
  XPlan cube[6];
  Cube(cube);
  Zone z(Faclip::EvalueTaille(3));
  Faclip* f = NouveauFaclip(z);
  f->InitFac(2, cube);
  EXPECT_EQ(f->GetNbEq(), 2);
  EXPECT_FALSE(f->AjouteEq(2, cube + 2));
  EXPECT_EQ(Nb(0), 1);
  EXPECT_EQ(f->GetNbEq(), 2);
  EXPECT_FALSE(f->SetPlan(4, cube));
  EXPECT_EQ(f->GetNbEq(), 2);
  ASSERT_NE(f->GetNouvelleEq(), nullptr);
  *f->GetNouvelleEq() = cube[2];
  EXPECT_TRUE(f->AjouteEq(1));
  EXPECT_EQ(f->GetNouvelleEq(), nullptr);
  EXPECT_FALSE(f->AjouteEq(1));
  EXPECT_EQ(f->GetNbEq(), 3);
  EXPECT_EQ(f->GetTaille(), Faclip::EvalueTaille(3));
  // The record ends right after its last plane, and each plane costs one plane's room.
  EXPECT_EQ(reinterpret_cast<char*>(&f->GetEq(2) + 1), reinterpret_cast<char*>(f) + f->GetTaille());
  EXPECT_EQ(Faclip::EvalueTaille(4) - Faclip::EvalueTaille(3), sizeof(XPlan));
  EXPECT_EQ(Faclip::GetNbEqMax(Faclip::EvalueTaille(3) + 10), 3);

  Zone zf(EqFaceC::EvalueTaille(2));
  EqFaceC* c = new (zf.Debut()) EqFaceC;
  c->SetTaille(zf.octets);
  c->Init(P(0, 0, 0), 3, cube);
  EXPECT_EQ(c->GetNbEq(), 0);
  EXPECT_TRUE(c->AjouteEq(2, cube));
  EXPECT_EQ(c->GetNouvelleEq(), nullptr);
  EXPECT_EQ(c->GetNbEq(), 2);
}

TEST_F(MasqueTest, CopyOfAPlaneSetDerivesItsAnswersFromTheDefault) {
  XPlan cube[6];
  Cube(cube);
  Zone z(Faclip::EvalueTaille(6)), d(Faclip::EvalueTaille(6));
  Faclip* f = NouveauFaclip(z);
  f->InitFac(6, cube);
  f->SetVue(kCodePA, kCodeVI);
  EqPers* c = f->Copie(d.Debut(), d.octets);
  EXPECT_EQ(c->GetVue(), kCodeCA);
  EXPECT_EQ(c->GetVueInit(), kCodeVI);
  EXPECT_EQ(c->GetTaille(), Faclip::EvalueTaille(6));
}

// Cutting a segment through the cube: the face form keeps what lies outside it, the clip form
// what lies inside; a face form stops as soon as one plane leaves everything visible.
TEST_F(MasqueTest, PlaneSetCutsASegmentInFixedPoint) {
  XPlan cube[6];
  Cube(cube);
  Zone z(Faclip::EvalueTaille(6));
  Faclip* f = NouveauFaclip(z);
  const XPoint3 s[2] = {P(-100, 50, 50), P(300, 50, 50)};
  CoupSegE out;
  f->InitFac(6, cube);
  f->Couper(s, out);
  ASSERT_EQ(out.GetNbSousSegment(), 2);
  EXPECT_EQ(out.GetDebutSousSegment(0), 0);
  EXPECT_NEAR(out.GetFinSousSegment(0), Fr(0.25), 1);
  EXPECT_NEAR(out.GetDebutSousSegment(1), Fr(0.5), 1);
  EXPECT_EQ(out.GetFinSousSegment(1), FULL);
  for (XPlan& q : cube) q.Inverser();
  f->InitClip(6, cube);
  f->Couper(s, out);
  ASSERT_EQ(out.GetNbSousSegment(), 1);
  EXPECT_NEAR(out.GetDebutSousSegment(0), Fr(0.25), 1);
  EXPECT_NEAR(out.GetFinSousSegment(0), Fr(0.5), 1);
  const XPoint3 loin[2] = {P(200, 10, 10), P(200, 90, 90)};
  Cube(cube);
  f->InitFac(6, cube);
  f->Couper(loin, out);
  EXPECT_EQ(out.VisibleGlobal(), kCodeVI);
}

// A plane set's cut of a segment is the merge of the planes' own cuts in order, skipping those
// wholly at the default and stopping once wholly at the escape answer: the same state and list
// whichever pair the set has and however the segment meets the planes.
TEST_F(MasqueTest, PlaneSetCutIsTheMergeOfItsPlanesCuts) {
  XPlan cube[6];
  Cube(cube);
  Zone z(Faclip::EvalueTaille(6));
  Faclip* f = NouveauFaclip(z);
  const XPoint3 segments[][2] = {
      {P(-100, 50, 50), P(300, 50, 50)},    // through two faces
      {P(-50, -50, -50), P(150, 120, 180)},  // through the cube across three axes
      {P(20, 30, 40), P(60, 70, 80)},        // inside
      {P(200, 10, 10), P(200, 90, 90)},      // outside
      {P(50, 50, 50), P(50, 50, 250)},       // from inside out
      {P(0, 20, 20), P(0, 80, 80)},          // lying in a face
      {P(-0.005, 20, 20), P(50, 50, 50)},    // an end within the tie band
      {P(100, 50, 50), P(300, 50, 50)},      // from a face outwards
      {P(40, 40, 40), P(40, 40, 40)},        // no length
      {P(-1e-9, 50, 50), P(1e6, 50, 50)},    // an end on a face, within the band
      {P(-0.0101, 50, 50), P(3e7, 50, 50)},  // a crossing that rounds to the start
  };
  for (bool face : {true, false}) {
    XPlan plans[6];
    Cube(plans);
    if (!face)
      for (XPlan& q : plans) q.Inverser();
    if (face)
      f->InitFac(6, plans);
    else
      f->InitClip(6, plans);
    const CodeVue v = face ? kCodeVI : kCodeCA;
    const CodeVue vi = face ? kCodeCA : kCodeVI;
    for (const auto& s : segments) {
      SCOPED_TRACE(::testing::Message() << (face ? "face " : "clip ") << s[0].x << " "
                                        << s[0].y << " " << s[0].z << " -> " << s[1].x);
      CoupSegE attendu, tmp;
      attendu.Init(vi);
      for (const XPlan& q : plans) {
        tmp.InitCoup(s[0], s[1], q);
        if (tmp.VisibleGlobal() == vi) continue;
        attendu.AjouterPA(tmp, v);
        if (attendu.VisibleGlobal() == v) break;
      }
      CoupSegE out;
      out.Init(0, 10, FULL);  // a stale list, replaced
      f->Couper(s, out);
      ASSERT_EQ(out.VisibleGlobal(), attendu.VisibleGlobal());
      ASSERT_EQ(out.GetNbCoupure(), attendu.GetNbCoupure());
      for (int32_t i = 0; i < out.GetNbCoupure(); ++i)
        EXPECT_EQ(out.GetValeurs()[i], attendu.GetValeurs()[i]) << i;
    }
  }
}

TEST_F(MasqueTest, ConcaveFaceAnswersNotConcernedOutsideItsStrip) {
  // Wall y = 0 seen along +y, strip 0 <= x <= 10.
  XPlan t[3];
  t[0].Init(P(0, 0, 0), XVecteur3(0, 1, 0));
  t[1].Init(P(0, 0, 0), XVecteur3(1, 0, 0));
  t[2].Init(P(10, 0, 0), XVecteur3(-1, 0, 0));
  Zone z(EqFaceC::EvalueTaille(3));
  EqFaceC* c = new (z.Debut()) EqFaceC;
  c->SetTaille(z.octets);
  c->Init(P(5, 0, 0), 3, t);
  EXPECT_EQ(c->VoirP(P(5, -5, 0)), kCodeCA);
  EXPECT_EQ(c->VoirP(P(5, 5, 0)), kCodeVI);
  EXPECT_EQ(c->VoirP(P(20, -5, 0)), kCodeND);
  const XPoint3 parallele[2] = {P(2, -5, 0), P(8, -5, 0)};
  const XPoint3 traverse[2] = {P(5, -5, 0), P(5, 5, 0)};
  EXPECT_EQ(c->VoirB(parallele), kCodeND);
  EXPECT_EQ(c->VoirB(traverse), kCodePA);
  EXPECT_EQ(c->GetPosCoupe(traverse), Fr(0.5));
  EXPECT_EQ(c->GetPosCoupe(parallele), 0);
  EXPECT_EQ(Nb(632), 1);
  Zone vide(EqFaceC::EvalueTaille(0));
  EqFaceC* v = new (vide.Debut()) EqFaceC;
  v->Init();
  EXPECT_EQ(v->VoirP(P(0, 0, 0)), kCodeND);
  EXPECT_EQ(Nb(86), 1);
}

class ListeTest : public MasqueTest {
 protected:
  void SetUp() override {
    MasqueTest::SetUp();
    fListe = new (fZone.Debut()) EqListe;
    fListe->Init(fZone.octets, kCodeCA);
  }
  Zone fZone{20000};
  EqListe* fListe = nullptr;
};

TEST_F(ListeTest, ListWithOnlyItsGlobalEntryIsEmptyAndAnswersItsDefault) {
  const XPoint3 s[2] = {P(0, 0), P(1, 0)};
  EXPECT_EQ(fListe->GetGlobal(), nullptr);
  EXPECT_EQ(Nb(10), 1);
  ASSERT_TRUE(fListe->AjouteFixe(kCodePA));
  EXPECT_TRUE(fListe->EstVide());
  EXPECT_EQ(fListe->VoirP(P(0, 0)), kCodeVI);
  EXPECT_EQ(fListe->ExactVoirB(s), kCodeVI);
  EXPECT_EQ(Nb(24), 1);
  EXPECT_EQ(Nb(31), 1);
  // A list with no default answer reads '__VI'.
  fListe->EqPaire::SetVue(kCodePA, kCodeND);
  EXPECT_EQ(fListe->VoirP(P(0, 0)), kCodeVI);
}

// The main list: a '__PA' global entry, so that the quick answer is always '__PA' and the precise
// one comes from the members: hidden as soon as one hides, '__PA' when one hides partly.
TEST_F(ListeTest, MainListAsksItsMembersForPreciseAnswers) {
  XPlan cube[6];
  Cube(cube);
  ASSERT_TRUE(fListe->AjouteFixe(kCodePA));
  ASSERT_TRUE(fListe->AjouteFac(6, cube));
  EXPECT_EQ(fListe->GetNbElem(), 2);
  EXPECT_TRUE(fListe->EstSimple());
  struct Cas {
    XPoint3 p;
    CodeVue rapide, exacte;
  };
  for (const Cas& c : {Cas{P(50, 50, 50), kCodePA, kCodeCA}, Cas{P(500, 50, 50), kCodePA, kCodeVI},
                       Cas{P(100, 50, 50), kCodePA, kCodePA}}) {
    EXPECT_EQ(fListe->VoirP(c.p), c.rapide);
    EXPECT_EQ(fListe->ExactVoirP(c.p), c.exacte);
  }
  // A '__VI' global entry answers for the whole list without asking the members.
  Zone z(4000);
  EqListe* l = new (z.Debut()) EqListe;
  l->Init(z.octets, kCodeCA);
  l->AjouteFixe(kCodeVI);
  l->AjouteFixe(kCodeCA);
  EXPECT_EQ(l->ExactVoirP(P(0, 0, 0)), kCodeVI);
}

TEST_F(ListeTest, CommittingEmptyMembersAndRemovingTheLast) {
  XPlan cube[6];
  Cube(cube);
  fListe->AjouteFixe(kCodePA);
  // An empty plane set is dropped without a word.
  Faclip* f = fListe->GetSFaclip(4);
  ASSERT_NE(f, nullptr);
  f->InitFac();
  EXPECT_FALSE(fListe->AjouteLeSuivant());
  EXPECT_EQ(fListe->GetNbElem(), 1);
  EXPECT_EQ(Total(), 0);
  const uint32_t avant = fListe->GetTaille();
  fListe->AjouteFac(6, cube);
  EXPECT_EQ(fListe->GetTaille(), avant + Faclip::EvalueTaille(6));
  fListe->EnleveLeDernier();
  EXPECT_EQ(fListe->GetNbElem(), 1);
  EXPECT_EQ(fListe->GetTaille(), avant);
  // The next commit overwrites the dropped member.
  fListe->AjouteFixe(kCodeCA);
  EXPECT_EQ(fListe->GetFirst(), static_cast<void*>(fListe->GetGlobal()->GetSuivant()));
  EXPECT_EQ(fListe->ExactVoirP(P(500, 0, 0)), kCodeCA);
  // A list too small for a member reports it.
  Zone z(EqListe::EvalueTaille() + sizeof(EqFixe) + 8);
  EqListe* petit = new (z.Debut()) EqListe;
  petit->Init(z.octets, kCodeCA);
  petit->AjouteFixe(kCodePA);
  EXPECT_FALSE(petit->AjouteFac(6, cube));
  EXPECT_EQ(Nb(15), 1);
  petit->EnleveLeDernier();
  petit->EnleveLeDernier();
  EXPECT_EQ(Nb(569), 1);
}

// A sub-list in face form escapes '__VI' as soon as one of its members leaves the thing visible;
// the main list cuts to what every member leaves visible, and stops once it is all hidden.
TEST_F(ListeTest, ListsCutByTheirMembersWithTheirEscapeAnswer) {
  XPlan cube[6];
  Cube(cube);
  fListe->AjouteFixe(kCodePA);
  fListe->AjouteFac(6, cube);
  XPlan loin[6];
  Cube(loin);
  for (XPlan& q : loin) q.SetOrigine(q.GetOrigine() + XVecteur3(150, 0, 0));
  fListe->AjouteFac(6, loin);
  const XPoint3 s[2] = {P(-100, 50, 50), P(300, 50, 50)};
  CoupSegE out;
  fListe->Couper(s, out);
  // visible: [-100, 0], [100, 150], [250, 300] of a 400 long segment
  ASSERT_EQ(out.GetNbSousSegment(), 3);
  EXPECT_NEAR(out.GetFinSousSegment(0), Fr(0.25), 1);
  EXPECT_NEAR(out.GetDebutSousSegment(1), Fr(0.5), 1);
  EXPECT_NEAR(out.GetFinSousSegment(1), Fr(0.625), 1);
  EXPECT_NEAR(out.GetDebutSousSegment(2), Fr(0.875), 1);

  // Early stop: a wholly hiding member first, so the later ones are not merged.
  Zone z(4000);
  EqListe* l = new (z.Debut()) EqListe;
  l->Init(z.octets, kCodeCA);
  l->AjouteFixe(kCodePA);
  l->AjouteFixe(kCodeCA);
  l->AjouteFac(6, cube);
  l->Couper(s, out);
  EXPECT_EQ(out.VisibleGlobal(), kCodeCA);

  EqListe* sous = fListe->GetSGroupe(kCodeVI, kCodePA);
  ASSERT_NE(sous, nullptr);
  EXPECT_EQ(sous->GetVueInit(), kCodeCA);
  sous->AjouteFac(6, cube);
  sous->AjouteFac(6, loin);
  ASSERT_TRUE(fListe->AjouteLeSuivant());
  EXPECT_EQ(sous->ExactVoirP(P(50, 50, 50)), kCodeVI);
  EXPECT_EQ(sous->ExactVoirP(P(500, 50, 50)), kCodeVI);
}

TEST_F(ListeTest, ConvexPolygonOfElevenPointsKeepsItsFirstTen) {
  fListe->AjouteFixe(kCodePA);
  // Ten corners of a decagon-like outline in z = 0, then an eleventh far out.
  std::vector<XPoint3> t;
  for (int i = 0; i < 10; ++i) {
    const double a = 2.0 * 3.14159265358979 * i / 10.0;
    t.push_back(P(100 * std::cos(a), 100 * std::sin(a), 0));
  }
  t.push_back(P(0, -500, 0));
  ASSERT_TRUE(fListe->AjouteClipConvexe(11, t.data()));
  EXPECT_EQ(Nb(624), 1);
  Faclip* f = static_cast<Faclip*>(fListe->GetFirst());
  EXPECT_EQ(f->GetNbEq(), 10);
  EXPECT_EQ(f->VoirP(P(0, 0, 0)), kCodeVI);
  EXPECT_EQ(f->VoirP(P(0, -200, 0)), kCodeCA);
  // A degenerate polygon adds nothing.
  const XPoint3 ligne[3] = {P(0, 0), P(1, 0), P(2, 0)};
  EXPECT_FALSE(fListe->AjouteFacConvexe(3, ligne));
  EXPECT_EQ(Nb(620), 1);
  EXPECT_EQ(fListe->GetNbElem(), 2);
}

// A U-shaped outline (the notch open to +y): inside reads '__CA', the notch and outside '__VI'.
TEST_F(ListeTest, ConcaveOutlineCountsTheWallsAhead) {
  fListe->AjouteFixe(kCodePA);
  const XPoint3 u[8] = {P(0, 0),   P(30, 0),  P(30, 30), P(20, 30),
                        P(20, 10), P(10, 10), P(10, 30), P(0, 30)};
  ASSERT_TRUE(fListe->AjouteFacConcave(8, u));
  EqConcave* c = static_cast<EqConcave*>(fListe->GetFirst());
  // The sides parallel to the counting direction give no face.
  EXPECT_EQ(c->GetNbElem(), 4);
  struct Cas {
    XPoint3 p;
    CodeVue vue;
  };
  for (const Cas& k : {Cas{P(5, 20), kCodeCA}, Cas{P(25, 20), kCodeCA}, Cas{P(15, 5), kCodeCA},
                       Cas{P(15, 20), kCodeVI}, Cas{P(-5, 5), kCodeVI}, Cas{P(15, 40), kCodeVI}}) {
    EXPECT_EQ(c->VoirP(k.p), k.vue) << k.p.x << ", " << k.p.y;
    EXPECT_EQ(fListe->ExactVoirP(k.p), k.vue);
  }
  // Cutting a segment across the U: hidden in both arms, visible in the notch.
  const XPoint3 s[2] = {P(-10, 20), P(40, 20)};
  CoupSegE out;
  c->Couper(s, out);
  ASSERT_EQ(out.GetNbSousSegment(), 3);
  EXPECT_NEAR(out.GetFinSousSegment(0), Fr(0.2), 2);
  EXPECT_NEAR(out.GetDebutSousSegment(1), Fr(0.4), 2);
  EXPECT_NEAR(out.GetFinSousSegment(1), Fr(0.6), 2);
  EXPECT_NEAR(out.GetDebutSousSegment(2), Fr(0.8), 2);
  EXPECT_EQ(c->OrienterVI(P(5, 20)), kCodeCA);
  EXPECT_EQ(c->VoirP(P(5, 20)), kCodeVI);
  EXPECT_EQ(c->VoirP(P(15, 20)), kCodeCA);
}

// A point whose ray along the counting direction passes exactly through a corner counts that
// corner once when the outline goes on through it, and not at all when it turns back there.
TEST_F(ListeTest, ConcaveOutlineCountsASharedCornerOnce) {
  fListe->AjouteFixe(kCodePA);
  const XPoint3 pointeBas[3] = {P(0, 10), P(10, 10), P(5, 0)};
  const XPoint3 pointeHaut[3] = {P(0, 0), P(10, 0), P(5, 10)};
  const XPoint3 zigzag[4] = {P(0, 0), P(10, 10), P(20, 0), P(10, 20)};
  ASSERT_TRUE(fListe->AjouteFacConcave(3, pointeBas));
  ASSERT_TRUE(fListe->AjouteFacConcave(3, pointeHaut));
  ASSERT_TRUE(fListe->AjouteFacConcave(4, zigzag));
  EqConcave* bas = static_cast<EqConcave*>(fListe->GetFirst());
  EqConcave* haut = static_cast<EqConcave*>(fListe->GetNext(bas));
  EqConcave* zz = static_cast<EqConcave*>(fListe->GetNext(haut));
  for (const XPoint3& p : {P(5, 5), P(5, 2)}) {
    EXPECT_EQ(bas->VoirP(p), kCodeCA);
    EXPECT_EQ(haut->VoirP(p), kCodeCA);
  }
  for (const XPoint3& p : {P(5, 20), P(5, -10)}) {
    EXPECT_EQ(bas->VoirP(p), kCodeVI);
    EXPECT_EQ(haut->VoirP(p), kCodeVI);
  }
  // Under and over the inner corner (10, 10) of the arrow-head outline.
  EXPECT_EQ(zz->VoirP(P(10, 15)), kCodeCA);
  EXPECT_EQ(zz->VoirP(P(10, 5)), kCodeVI);
  EXPECT_EQ(zz->VoirP(P(10, 25)), kCodeVI);
}

TEST_F(ListeTest, AliasAndCopiesOfMembers) {
  XPlan cube[6];
  Cube(cube);
  Zone z(Faclip::EvalueTaille(6));
  Faclip* f = NouveauFaclip(z);
  f->InitFac(6, cube);
  fListe->AjouteFixe(kCodePA);
  ASSERT_TRUE(fListe->AjouteAlias(*f));
  EqAlias* a = static_cast<EqAlias*>(fListe->GetFirst());
  EXPECT_EQ(a->GetFirst(), f);
  EXPECT_EQ(fListe->ExactVoirP(P(50, 50, 50)), kCodeCA);
  Zone d(1000);
  EqPers* c = a->Copie(d.Debut(), d.octets);
  EXPECT_EQ(static_cast<EqAlias*>(c)->GetFirst(), f);
  EqPers* s = a->CopieSousObjet(d.Debut(), d.octets);
  EXPECT_EQ(s->GetTaille(), Faclip::EvalueTaille(6));
  EXPECT_EQ(s->VoirP(P(50, 50, 50)), kCodeCA);
  // A copy of the whole list, nested sub-list included.
  EqListe* sous = fListe->GetSGroupe(kCodeVI, kCodePA);
  sous->AjouteFac(6, cube);
  fListe->AjouteLeSuivant();
  Zone dl(20000);
  EqPers* copie = fListe->Copie(dl.Debut(), dl.octets);
  EXPECT_EQ(copie->GetNbElem(), 3);
  EXPECT_EQ(copie->GetTaille(), fListe->GetTaille());
  EXPECT_EQ(copie->ExactVoirP(P(50, 50, 50)), kCodeCA);
  EXPECT_EQ(copie->ExactVoirP(P(500, 50, 50)), kCodeVI);
  // An empty mask is refused by Ajoute.
  Faclip* vide = NouveauFaclip(z);
  vide->InitFac();
  EXPECT_FALSE(fListe->Ajoute(*vide));
  EXPECT_EQ(Nb(18), 1);
}

TEST_F(ListeTest, HolderOfOneMaskAnswersThroughIt) {
  XPlan cube[6];
  Cube(cube);
  Zone z(1000);
  EqEnsemble* e = new (z.Debut()) EqEnsemble;
  e->Init();
  e->SetTaille(z.octets);
  EXPECT_EQ(e->VoirP(P(50, 50, 50)), kCodeVI);
  EXPECT_EQ(Nb(70), 1);
  ASSERT_TRUE(e->AjouteFac(6, cube));
  EXPECT_EQ(e->ExactVoirP(P(50, 50, 50)), kCodeCA);
  EXPECT_EQ(e->GetTaille(), EqEnsemble::EvalueTaille() + Faclip::EvalueTaille(6));
  EXPECT_FALSE(e->AjouteFixe(kCodeCA));
  EXPECT_EQ(Nb(62), 1);
  fListe->AjouteFixe(kCodePA);
  ASSERT_TRUE(fListe->Ajoute(*e));
  EXPECT_EQ(fListe->ExactVoirP(P(50, 50, 50)), kCodeCA);
  EXPECT_EQ(fListe->ExactVoirP(P(150, 50, 50)), kCodeVI);
}

// A quadrilateral face cut by the face form of the cube: what lies inside the cube is hidden.
TEST_F(MasqueTest, PlaneSetCutsAFace) {
  XPlan cube[6];
  Cube(cube);
  Zone z(Faclip::EvalueTaille(6));
  Faclip* f = NouveauFaclip(z);
  f->InitFac(6, cube);
  const XPoint3 dedans[4] = {P(10, 10, 50), P(90, 10, 50), P(90, 90, 50), P(10, 90, 50)};
  const XPoint3 travers[4] = {P(-100, 10, 50), P(90, 10, 50), P(90, 90, 50), P(-100, 90, 50)};
  CoupFacE1 out;
  f->Couper(dedans, out);
  EXPECT_EQ(out.VisibleGlobal(), kCodeCA);
  f->Couper(travers, out);
  EXPECT_EQ(out.VisibleGlobal(), kCodePA);
  EXPECT_EQ(f->Voir4P(dedans), kCodeCA);
  EXPECT_EQ(f->Voir4P(travers), kCodePA);
}

}  // namespace
