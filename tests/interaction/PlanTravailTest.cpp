// The working-plane tools: the plane of a face, the median plane of a block, the face snapped on,
// three points, perpendicular through two points, through a point, the side of the normal; the
// section-plane tool and its camera slots; the grid tool's origin and angle.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "DocumentEssai.h"
#include "elements/building/Bloc.h"
#include "foundation/Messages.h"
#include "interaction/FoncDefineGrid.h"
#include "interaction/FoncPlanTravail.h"
#include "params/PreferenceApp.h"
#include "params/PreferenceDoc.h"
#include "params/Trame.h"
#include "platform/Resources.h"
#include "render/TraceBase.h"

namespace {

using essai::Proche;

XVecteur3 Unitaire(XVecteur3 v) {
  v.Normer(1.0);
  return v;
}

::testing::AssertionResult MemeDirection(const XVecteur3& a, const XVecteur3& b) {
  return Proche(XPoint3(0, 0, 0) + Unitaire(a), XPoint3(0, 0, 0) + Unitaire(b), 1e-9);
}

class PlanTravailTest : public essai::DocumentInteraction {
 protected:
  void SetUp() override {
    essai::DocumentInteraction::SetUp();
    if (HasFatalFailure()) return;
    doc_->GetPrefs()->fTrame->fActive = 0;
    // One centimetre a pixel, centred on the origin.
    const XPoint2 centre(0, 0);
    ASSERT_EQ(Dessin()->SetScale(&centre, 1, 1000, 0), 0);
  }

  // A box block between two opposite corners; its ID.
  uint32_t AjouterBloc(const XPoint3& a, const XPoint3& b) {
    BaseDD* base = doc_->GetBase();
    base->Unlock();
    void* lieu = base->GetNouveau(sizeof(Bloc));
    EXPECT_NE(lieu, nullptr);
    if (lieu == nullptr) return 0;
    ElemBase* e = ConstruireElem(lieu, kTypeBloc);
    e->IElemBase(base, nullptr);
    e->SetTailleMax(sizeof(Bloc));
    XPoint3 bas[4], haut[4];
    Bloc(a, b).GetCoins(bas, haut);
    static_cast<Bloc*>(e)->SetPtBasHaut(bas, haut);
    e->CalculEncombrement();
    EXPECT_EQ(base->AjouterElement(e, 0, 0), 0);
    const uint32_t id = e->GetID();
    base->Unlock();
    base->CalculEncombrement(0);
    UpdateScreenClipping(*base, Dessin(), 0);
    return id;
  }

  // The active tool's pointer at a model point, then a press or a release there. The view point
  // is the point's plan position unless given.
  void Pointer(const XPoint3& p, const XPoint2* vue = nullptr) {
    Fonction* outil = doc_->FonctionActive();
    outil->SetLastPntS(vue != nullptr ? *vue : XPoint2(p.x, p.y), p, doc_->GetBase(),
                       Dessin()->GetProj());
    outil->fLastPt = p;
  }
  int16_t Presser(const XPoint3& p, const XPoint2* vue = nullptr) {
    Pointer(p, vue);
    return doc_->FonctionActive()->DoMouseDown();
  }
  int16_t Relacher(const XPoint3& p, const XPoint2* vue = nullptr) {
    Pointer(p, vue);
    return doc_->FonctionActive()->DoMouseUp();
  }
  int16_t Cliquer(const XPoint3& p) {
    const int16_t r = Presser(p);
    Relacher(p);
    return r;
  }

  XPoint3 Origine() const {
    XPoint3 o;
    XVecteur3 n;
    Dessin()->GetPlanTravail(o, n);
    return o;
  }
  XVecteur3 Normale() const {
    XPoint3 o;
    XVecteur3 n;
    Dessin()->GetPlanTravail(o, n);
    return n;
  }
  std::string Ligne() const { return gAfficheMessageBuffer; }
};

// A wall 4 m long along x, 20 cm thick, from 1 m below the working plane of the plan to 1.5 m
// above it.
const XPoint3 kMurA(-200000, -10000, -100000);
const XPoint3 kMurB(200000, 10000, 150000);

// The press sets the plane of the face nearest it (or the median plane), the release orients the
// normal by the drag: a still click or a drag right keeps it, a drag left reverses this plane that
// the view sees edge-on.
TEST_F(PlanTravailTest, FaceAndMedianPlanesOfABlock) {
  const uint32_t mur = AjouterBloc(kMurA, kMurB);
  ASSERT_NE(mur, 0u);
  struct Cas {
    int16_t commande;
    XPoint3 presse;
    double y;  // where the plane cuts the y axis
  } cas[] = {
      {FoncChoixGreen::kFace, {0, -9000, 0}, -10000},
      {FoncChoixGreen::kFace, {150000, 8000, 0}, 10000},
      // Half-way between the two sides, parallel to the clicked one.
      {FoncChoixGreen::kMediane, {0, -9000, 0}, 0},
      {FoncChoixGreen::kMediane, {150000, 8000, 0}, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.commande);
    Dessin()->SetPlanTravail(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
    ASSERT_EQ(doc_->DoMenuChoice(c.commande), 0);
    EXPECT_EQ(Presser(c.presse), 0);
    EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 1) << "waits for the release";
    EXPECT_DOUBLE_EQ(Origine().y, c.y);
    EXPECT_NEAR(std::fabs(Unitaire(Normale()).y), 1, 1e-12);
    const XVecteur3 avant = Normale();
    // A drag to the left reverses the normal.
    EXPECT_EQ(Relacher(c.presse + XVecteur3(-50000, 0, 0)), 0);
    EXPECT_TRUE(doc_->FonctionActive()->EstFini());
    EXPECT_TRUE(MemeDirection(Normale(), -avant));
    EXPECT_DOUBLE_EQ(Origine().y, c.y);
  }

  // On the base face (the vertical working plane x = 0 cuts it): the reverse of the block's own
  // normal of that face.
  Dessin()->SetPlanTravail(XPoint3(0, 0, 0), XVecteur3(1, 0, 0));
  ASSERT_EQ(doc_->DoMenuChoice(FoncChoixGreen::kFace), 0);
  ASSERT_EQ(Presser(XPoint3(0, 0, -99000)), 0);
  XPoint3 o;
  XVecteur3 n;
  auto* bloc = static_cast<Bloc*>(doc_->GetBase()->GetElemBase(mur));
  bloc->GetPlanCN(4, &o, &n);
  doc_->GetBase()->Unlock();
  EXPECT_DOUBLE_EQ(Origine().z, -100000);
  EXPECT_TRUE(MemeDirection(Normale(), -n));

  // The previous plane is kept for the swap: the tool set it, the device remembers the one before.
  Dessin()->PermuteGreen();
  EXPECT_TRUE(MemeDirection(Normale(), XVecteur3(1, 0, 0)));
}

// Through the view, in plan: the side of a wall gives a plane seen edge-on, on which every pointer
// position falls on one point; the side of its normal still follows the drag on the view.
TEST_F(PlanTravailTest, TheDragOrientsAPlaneSeenEdgeOn) {
  AjouterBloc(kMurA, kMurB);
  XVecteur3 normales[2];
  for (int i = 0; i < 2; ++i) {
    const int32_t dx = i == 0 ? 60 : -60;
    Dessin()->SetPlanTravail(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
    ASSERT_EQ(doc_->DoMenuChoice(FoncChoixGreen::kFace), 0);
    const platform::Point p = Pixel(XPoint3(0, -9000, 0));
    host_.pressMouse(*vue_, p);
    ASSERT_EQ(doc_->FonctionUnique()->GetEtape(), 1);
    host_.moveMouse(*vue_, {p.x + dx, p.y});
    host_.releaseMouse(*vue_, {p.x + dx, p.y});
    EXPECT_TRUE(doc_->FonctionUnique()->EstFini());
    EXPECT_DOUBLE_EQ(Origine().y, -10000);
    normales[i] = Unitaire(Normale());
  }
  EXPECT_TRUE(MemeDirection(normales[1], -normales[0])) << "left and right give the two sides";
}

// Nothing with a plane under the press: message 5, the plane unchanged, the release not taken.
TEST_F(PlanTravailTest, APressOnNothingIsRefused) {
  AjouterBloc(kMurA, kMurB);
  Dessin()->SetPlanTravail(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
  ASSERT_EQ(doc_->DoMenuChoice(FoncChoixGreen::kFace), 0);
  EXPECT_EQ(Presser(XPoint3(0, 300000, 0)), -1);
  EXPECT_EQ(Ligne(), GetKivMessage(TKivDoc::kMessageRefus));
  EXPECT_EQ(Relacher(XPoint3(-50000, 300000, 0)), -1);
  EXPECT_TRUE(Proche(Origine(), XPoint3(0, 0, 0)));
  EXPECT_TRUE(MemeDirection(Normale(), XVecteur3(0, 0, 1)));
}

// 32016 and 32019 take the face the press snapped onto (the face number in the high half of the
// snapped point's modifier), not the face nearest the point: here the top, though the point lies
// by a side. A press that snapped onto no element is refused.
TEST_F(PlanTravailTest, TheSnappedFace) {
  const uint32_t mur = AjouterBloc(kMurA, kMurB);
  const XPoint3 q(0, -9900, 150000);
  PntC surLeDessus;
  surLeDessus.Init(eProche, &q, mur, 5 * 65536 + 3, 0, 0);
  struct Cas {
    int16_t commande;
    double z;
  } cas[] = {{FoncChoixGreen::kFaceCalee, 150000}, {FoncChoixGreen::kMedianeCalee, 25000}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.commande);
    Dessin()->SetPlanTravail(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
    ASSERT_EQ(doc_->DoMenuChoice(c.commande), 0);
    Fonction* outil = doc_->FonctionActive();
    uint32_t masque = 0;
    EXPECT_TRUE(outil->AvecSnapSpecial(&masque));
    EXPECT_EQ(masque, 34u) << "snapping on the surfaces alone";
    outil->SetLastPntS(XPoint2(q.x, q.y), surLeDessus, doc_->GetBase(), Dessin()->GetProj());
    ASSERT_EQ(outil->DoMouseDown(), 0);
    EXPECT_EQ(Relacher(q), 0);
    EXPECT_DOUBLE_EQ(Origine().z, c.z);
    EXPECT_TRUE(MemeDirection(Normale(), XVecteur3(0, 0, 1))) << "a still click faces the eye";
  }
  ASSERT_EQ(doc_->DoMenuChoice(FoncChoixGreen::kFaceCalee), 0);
  EXPECT_EQ(Presser(q), -1);
  EXPECT_EQ(Ligne(), GetKivMessage(TKivDoc::kMessageRefus));
  EXPECT_DOUBLE_EQ(Origine().z, 25000);
}

// Through the view: the tools' own snap set puts the press on the surface of the wall under the
// pointer, whatever the document's snaps, so the face seen there gives the plane: the top seen
// from above in plan, the side facing the eye in axonometry.
TEST_F(PlanTravailTest, TheSnappedFaceThroughTheView) {
  AjouterBloc(kMurA, kMurB);
  PrefSnap* snap = doc_->GetPrefs()->fPrefSnap;
  struct Cas {
    int16_t vue;
    int16_t commande;
    XPoint3 presse;
    XPoint3 origine;
    XVecteur3 normale;  // up to its side
  } cas[] = {
      {32200, FoncChoixGreen::kFaceCalee, {0, -5000, 0}, {0, 0, 150000}, {0, 0, 1}},
      {32200, FoncChoixGreen::kMedianeCalee, {0, -5000, 0}, {0, 0, 25000}, {0, 0, 1}},
      {32201, FoncChoixGreen::kFaceCalee, {20000, -10000, 0}, {0, -10000, 0}, {0, 1, 0}},
      {32201, FoncChoixGreen::kMedianeCalee, {20000, -10000, 0}, {0, 0, 0}, {0, 1, 0}},
  };
  for (uint8_t tout : {0, 1}) {
    // The document's snaps all off, or all on.
    for (uint8_t& o : snap->fOption) o = tout;
    for (const Cas& c : cas) {
      SCOPED_TRACE(testing::Message() << c.vue << " " << c.commande << " snaps " << int(tout));
      ASSERT_TRUE(host_.chooseCommand(c.vue));
      Dessin()->SetPlanTravail(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
      ASSERT_EQ(doc_->DoMenuChoice(c.commande), 0);
      gAfficheMessageBuffer[0] = 0;
      const platform::Point p = Pixel(c.presse);
      host_.moveMouse(*vue_, p);
      host_.pressMouse(*vue_, p);
      EXPECT_NE(Ligne(), GetKivMessage(TKivDoc::kMessageRefus));
      host_.releaseMouse(*vue_, p);
      XPlan plan(Origine(), Normale());
      EXPECT_TRUE(Proche(plan.Projette(c.origine), c.origine, 1.0)) << "the plane holds the point";
      const XVecteur3 n = Unitaire(Normale());
      EXPECT_NEAR(std::fabs(n * c.normale), 1, 1e-9);
    }
  }
}

// Through a point: the element point near the click (a segment's end above the plane), else the
// click itself; horizontal, or keeping the plane's direction.
TEST_F(PlanTravailTest, ThroughAPoint) {
  AjouterSegment(XPoint3(100000, 100000, 50000), XPoint3(200000, 100000, 50000));
  Dessin()->SetPlanTravail(XPoint3(0, 0, 0), XVecteur3(0, 1, 1));
  ASSERT_EQ(doc_->DoMenuChoice(FoncChoixGreenH::kHorizontal), 0);
  EXPECT_EQ(Cliquer(XPoint3(101000, 101000, 0)), 0);
  EXPECT_TRUE(Proche(Origine(), XPoint3(100000, 100000, 50000)));
  EXPECT_TRUE(MemeDirection(Normale(), XVecteur3(0, 0, 1)));

  Dessin()->SetPlanTravail(XPoint3(0, 0, 0), XVecteur3(0, 1, 1));
  ASSERT_EQ(doc_->DoMenuChoice(FoncChoixGreenH::kParallele), 0);
  EXPECT_EQ(Cliquer(XPoint3(-150000, -100000, 100000)), 0);
  EXPECT_TRUE(Proche(Origine(), XPoint3(-150000, -100000, 100000)));
  EXPECT_TRUE(MemeDirection(Normale(), XVecteur3(0, 1, 1)));
  EXPECT_TRUE(doc_->FonctionActive()->EstFini());
}

// 32018: a drag left turns the normal away from the eye, right towards it; a view that shows the
// plane's normal shows the turned one once the release is noticed.
TEST_F(PlanTravailTest, TheSideOfTheNormal) {
  ASSERT_NE(gPref, nullptr);
  const uint8_t garde = gPref->fOrientationPlan;
  struct Cas {
    double dx;
    uint8_t marque;
    double z;
  } cas[] = {{-50000, 0, -1}, {50000, 1, 1}, {-50000, 1, -1}};
  for (const Cas& c : cas) {
    gPref->fOrientationPlan = c.marque;
    Dessin()->SetPlanTravail(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
    ASSERT_EQ(doc_->DoMenuChoice(FoncChoixSensGreen::kCommande), 0);
    host_.clearDrawn();
    Presser(XPoint3(0, 0, 0));
    Relacher(XPoint3(c.dx, 0, 0));
    EXPECT_TRUE(MemeDirection(Normale(), XVecteur3(0, 0, c.z))) << c.dx;
    app_.processCommands();
    host_.updateAll();
    if (c.marque != 0) {
      EXPECT_FALSE(host_.drawnAreas(platform::fourCharCode("VKIV")).empty()) << c.dx;
    }
  }
  gPref->fOrientationPlan = garde;
}

// 32014: the plane through the third point (or the element point under it); the side of its
// normal comes from the drag of the third click, not from the order of the points. Points in a
// line are refused and leave the plane.
TEST_F(PlanTravailTest, ThreePoints) {
  AjouterSegment(XPoint3(100000, 100000, 50000), XPoint3(200000, 100000, 50000));
  const XPoint3 a(0, 0, 0), b(100000, 0, 0);
  const XPoint3 c(101000, 101000, 0), cSurSegment(100000, 100000, 50000);
  struct Cas {
    XPoint3 premier, second;
    double dx, z;
  } cas[] = {{a, b, -50000, -1}, {b, a, -50000, -1}, {a, b, 50000, 1}, {b, a, 50000, 1}};
  for (const Cas& k : cas) {
    Dessin()->SetPlanTravail(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
    ASSERT_EQ(doc_->DoMenuChoice(FoncGreen3Pt::kCommande), 0);
    Fonction* outil = doc_->FonctionActive();
    Cliquer(k.premier);
    Cliquer(k.second);
    EXPECT_EQ(Presser(c), 0);
    EXPECT_EQ(outil->GetEtape(), 3);
    EXPECT_EQ(outil->GetNbClicks(), 4) << "the release is awaited";
    EXPECT_TRUE(Proche(Origine(), cSurSegment));
    EXPECT_EQ(Relacher(c + XVecteur3(k.dx, 0, 0)), 0);
    EXPECT_TRUE(outil->EstFini());
    EXPECT_GT(Normale().z * k.z, 0) << k.dx;
    EXPECT_TRUE(Proche(Origine(), cSurSegment));
  }

  Dessin()->SetPlanTravail(XPoint3(0, 0, 0), XVecteur3(0, 1, 0));
  ASSERT_EQ(doc_->DoMenuChoice(FoncGreen3Pt::kCommande), 0);
  Cliquer(a);
  Cliquer(b);
  EXPECT_EQ(Presser(XPoint3(-300000, 0, 0)), -1);
  EXPECT_EQ(Ligne(), GetKivMessage(TKivDoc::kMessageRefus));
  EXPECT_TRUE(doc_->FonctionActive()->EstFini());
  EXPECT_TRUE(MemeDirection(Normale(), XVecteur3(0, 1, 0)));
}

// 32012: through click 1, holding the direction to click 2, perpendicular to the working plane;
// click 2 on click 1's point changes nothing, its release is not taken, and the next press only
// orients the plane as it is.
TEST_F(PlanTravailTest, PerpendicularThroughTwoPoints) {
  Dessin()->SetPlanTravail(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
  ASSERT_EQ(doc_->DoMenuChoice(FoncChoixGreenPer::kCommande), 0);
  Fonction* outil = doc_->FonctionActive();
  Cliquer(XPoint3(30000, 20000, 0));
  EXPECT_EQ(Presser(XPoint3(130000, 20000, 0)), 0);
  EXPECT_TRUE(Proche(Origine(), XPoint3(30000, 20000, 0)));
  EXPECT_TRUE(MemeDirection(Normale(), XVecteur3(0, 1, 0)));
  EXPECT_EQ(Relacher(XPoint3(80000, 20000, 0)), 0);
  EXPECT_TRUE(outil->EstFini());
  EXPECT_TRUE(MemeDirection(Normale(), XVecteur3(0, -1, 0))) << "dragged left";

  Dessin()->SetPlanTravail(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
  ASSERT_EQ(doc_->DoMenuChoice(FoncChoixGreenPer::kCommande), 0);
  outil = doc_->FonctionActive();
  Cliquer(XPoint3(30000, 20000, 0));
  outil->SetLastPntS(XPoint2(1, 1), XPoint3(30000, 20000, 0), doc_->GetBase(),
                     Dessin()->GetProj());
  EXPECT_EQ(outil->DoMouseDown(), 0);
  EXPECT_EQ(Relacher(XPoint3(0, 20000, 0)), -1);
  EXPECT_EQ(outil->GetEtape(), 2);
  EXPECT_TRUE(MemeDirection(Normale(), XVecteur3(0, 0, 1)));
  EXPECT_EQ(Presser(XPoint3(0, -50000, 0)), 0);
  EXPECT_TRUE(outil->EstFini());
  EXPECT_TRUE(MemeDirection(Normale(), XVecteur3(0, 0, -1))) << "only the side changed";
}

// The section-plane tool: 32207 shows the plane in the cut view's slot, 32204 in the section
// view's, at the scale and centre the view had; the tool stays, and a further drag to the left
// turns the camera to the other side of the plane.
TEST_F(PlanTravailTest, SectionPlaneCameraSlots) {
  for (int16_t commande : {FoncCoup::kCoupe, FoncCoup::kSection}) {
    SCOPED_TRACE(commande);
    ASSERT_EQ(Dessin()->SelectPhoto(0), 0);
    const XPoint2 centre(12000, -3000);
    ASSERT_EQ(Dessin()->SetScale(&centre, 1, 2000, 0), 0);
    Dessin()->SetPlanTravail(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
    ASSERT_EQ(doc_->DoMenuChoice(commande), 0);
    Fonction* outil = doc_->FonctionActive();
    Cliquer(XPoint3(30000, 20000, 0));
    Cliquer(XPoint3(130000, 20000, 0));
    EXPECT_EQ(Dessin()->GetIndexPhoto(), commande == FoncCoup::kCoupe ? 3u : 4u);
    Photo camera;
    Dessin()->GetCurrentPhoto(&camera);
    EXPECT_TRUE(Proche(camera.fCible, XPoint3(30000, 20000, 0)));
    EXPECT_TRUE(MemeDirection(camera.fObservateur - camera.fCible, XVecteur3(0, 1, 0)));
    EXPECT_EQ(camera.fNumerateur, 1);
    EXPECT_EQ(camera.fDenominateur, 2000);
    EXPECT_EQ(Dessin()->GetCentre(), centre);
    EXPECT_EQ(Dessin()->GetTypeClip(), commande == FoncCoup::kCoupe ? kClipCoupe : kClipSection);
    EXPECT_EQ(doc_->FonctionActive(), outil) << "the tool stays";
    EXPECT_EQ(outil->GetEtape(), 3);

    // A press left of click 2's position turns to the other side; a release to the right of it
    // keeps that side.
    const XPoint2 gauche(-900000, 0), droite(900000, 0);
    Presser(XPoint3(30000, 20000, 0), &gauche);
    Dessin()->GetCurrentPhoto(&camera);
    EXPECT_TRUE(MemeDirection(camera.fObservateur - camera.fCible, XVecteur3(0, -1, 0)));
    Relacher(XPoint3(30000, 20000, 0), &droite);
    Dessin()->GetCurrentPhoto(&camera);
    EXPECT_TRUE(MemeDirection(camera.fObservateur - camera.fCible, XVecteur3(0, -1, 0)));
    EXPECT_EQ(doc_->FonctionActive(), outil);
  }
}

// Back in the plan after a section view, with the section tool still active: a click in the plan
// is the first click of a new section plane, and the plan stays with what it shows; it turned the
// plane the plan takes back face-on, a horizontal section without the frames and furniture of
// the plan. Two clicks there make the new section.
TEST_F(PlanTravailTest, AClickInThePlanAfterASectionStartsANewPlane) {
  for (int16_t commande : {FoncCoup::kSection, FoncCoup::kCoupe}) {
    SCOPED_TRACE(commande);
    ASSERT_EQ(Dessin()->SelectPhoto(0), 0);
    Dessin()->SetPlanTravail(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
    ASSERT_EQ(doc_->DoMenuChoice(commande), 0);
    Fonction* outil = doc_->FonctionActive();
    Cliquer(XPoint3(30000, 20000, 0));
    Cliquer(XPoint3(130000, 20000, 0));
    const uint32_t emplacement = commande == FoncCoup::kCoupe ? 3u : 4u;
    ASSERT_EQ(Dessin()->GetIndexPhoto(), emplacement);
    ASSERT_TRUE(host_.chooseCommand(32200));
    ASSERT_EQ(Dessin()->GetIndexPhoto(), 0u);
    ASSERT_EQ(doc_->FonctionActive(), outil);
    Cliquer(XPoint3(50000, -40000, 0));
    EXPECT_EQ(Dessin()->GetIndexPhoto(), 0u) << "the click made a section of the plan";
    EXPECT_TRUE(MemeDirection(Normale(), XVecteur3(0, 0, 1)));
    EXPECT_EQ(outil->GetEtape(), 1);
    EXPECT_EQ(doc_->FonctionActive(), outil);
    // The second click, across the plan along y: the section through x = 0.5 m, seen along x.
    Cliquer(XPoint3(50000, 60000, 0));
    EXPECT_EQ(Dessin()->GetIndexPhoto(), emplacement);
    Photo camera;
    Dessin()->GetCurrentPhoto(&camera);
    EXPECT_TRUE(Proche(camera.fCible, XPoint3(50000, -40000, 0)));
    EXPECT_NEAR(Unitaire(camera.fObservateur - camera.fCible).y, 0, 1e-9);
    EXPECT_NEAR(Unitaire(camera.fObservateur - camera.fCible).z, 0, 1e-9);
    // While the section shows, a click orients it anew as before.
    EXPECT_EQ(outil->GetEtape(), 3);
  }
}

// The working plane carries over from view to view, and no view change touches the previous
// plane: after the plane of a face, however the views were switched, the swap command gives back
// the plane before the face, and a second swap the face again.
TEST_F(PlanTravailTest, TheViewsKeepTheWorkingPlaneAndThePreviousOne) {
  AjouterBloc(kMurA, kMurB);
  const struct {
    const char* nom;
    std::vector<int16_t> vues;
  } cas[] = {
      {"the plan alone", {}},
      {"plan, axonometry", {32201}},
      {"plan, axonometry, plan", {32201, 32200}},
      {"plan, axonometry, perspective, plan", {32201, 32202, 32200}},
      {"plan, elevation, plan", {32205, 32200}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    ASSERT_TRUE(host_.chooseCommand(32200));
    ASSERT_TRUE(host_.chooseCommand(32220));  // horizontal, through the origin
    ASSERT_EQ(doc_->DoMenuChoice(FoncChoixGreen::kFace), 0);
    ASSERT_EQ(Presser(XPoint3(0, -9000, 0)), 0);
    Relacher(XPoint3(0, -9000, 0));
    const XPoint3 face = Origine();
    const XVecteur3 normaleFace = Normale();
    ASSERT_DOUBLE_EQ(face.y, -10000);
    for (int16_t vue : c.vues) {
      ASSERT_TRUE(host_.chooseCommand(vue));
      EXPECT_TRUE(Proche(Origine(), face)) << vue;
      EXPECT_TRUE(MemeDirection(Normale(), normaleFace)) << vue;
    }
    ASSERT_TRUE(host_.chooseCommand(32007));
    EXPECT_TRUE(Proche(Origine(), XPoint3(0, 0, 0)));
    EXPECT_TRUE(MemeDirection(Normale(), XVecteur3(0, 0, 1))) << "the plane before the face";
    ASSERT_TRUE(host_.chooseCommand(32007));
    EXPECT_TRUE(MemeDirection(Normale(), normaleFace)) << "the face again";
  }
}

// Back in the plan after a section view, the plan takes back a working plane seen from above, so
// that the pointer snaps to points of the plan again (the clicks and double clicks of the selection
// reach it): the plane before the section when there is one, else the horizontal plane through the
// origin. The section plane stays the previous plane.
TEST_F(PlanTravailTest, ThePlanTakesBackAPlaneSeenFromAbove) {
  const struct {
    const char* nom;
    std::function<void()> poser;  // leaves a plane seen edge-on in the plan
    XPoint3 origine;               // of the plane the plan takes back
  } cas[] = {
      {"after a section view",
       [&] {
         Dessin()->SetPlanTravail(XPoint3(0, 0, 30000), XVecteur3(0, 0, 1));
         ASSERT_EQ(doc_->DoMenuChoice(FoncCoup::kSection), 0);
         Cliquer(XPoint3(30000, 20000, 0));
         Cliquer(XPoint3(130000, 20000, 0));
         ASSERT_EQ(Dessin()->GetIndexPhoto(), 4u);
       },
       XPoint3(0, 0, 30000)},
      {"the previous plane edge-on too",
       [&] {
         Dessin()->SetPlanTravail(XPoint3(0, 0, 0), XVecteur3(0, 1, 0));
         Dessin()->ChangeOldGreen();
         Dessin()->SetPlanTravail(XPoint3(5000, 0, 0), XVecteur3(1, 0, 0));
         ASSERT_EQ(Dessin()->SelectPhoto(4), 0);  // left by a section view
       },
       XPoint3(0, 0, 0)},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    ASSERT_EQ(Dessin()->SelectPhoto(0), 0);
    c.poser();
    const XVecteur3 laisse = Normale();
    ASSERT_NEAR(laisse.z, 0, 1e-9);
    ASSERT_EQ(doc_->DoMenuChoice(316), 0);  // the selection tool
    ASSERT_TRUE(host_.chooseCommand(32200));
    EXPECT_EQ(Dessin()->GetIndexPhoto(), 0u);
    EXPECT_TRUE(MemeDirection(Normale(), XVecteur3(0, 0, 1)));
    EXPECT_TRUE(Proche(Origine(), c.origine));
    host_.moveMouse(*vue_, Pixel(XPoint3(50000, 50000, 0)));
    EXPECT_TRUE(vue_->PointValide()) << "the pointer snaps a point of the plan";
    ASSERT_TRUE(host_.chooseCommand(32007));
    EXPECT_TRUE(MemeDirection(Normale(), laisse)) << "the plane left is the previous plane";
  }
}

// The grid tool in plan: the origin at click 1 and the angle of the direction to click 2, in
// (-pi, pi]; two clicks on one point of the working plane keep the angle.
TEST_F(PlanTravailTest, GridByTwoPoints) {
  Trame* trame = doc_->GetPrefs()->fTrame;
  struct Cas {
    XPoint3 a, b;
    double angle;
  } cas[] = {
      {{100000, 200000, 0}, {200000, 300000, 0}, M_PI / 4},
      {{100000, 0, 0}, {0, 0, 0}, M_PI},
      {{0, 0, 0}, {0, -50000, 0}, -M_PI / 2},
  };
  for (const Cas& c : cas) {
    ASSERT_EQ(doc_->DoMenuChoice(FoncDefineGrid::kCommande), 0);
    Cliquer(c.a);
    Cliquer(c.b);
    EXPECT_TRUE(doc_->FonctionActive()->EstFini());
    EXPECT_DOUBLE_EQ(trame->fOrigineX.Get(), c.a.x);
    EXPECT_DOUBLE_EQ(trame->fOrigineY.Get(), c.a.y);
    EXPECT_DOUBLE_EQ(trame->fAngle.Get(), c.angle);
  }
  // Points that differ only along the line of sight fall on one point of the plane.
  const double pas = trame->fPasX.Get();
  ASSERT_EQ(doc_->DoMenuChoice(FoncDefineGrid::kCommandePalette), 0);
  Cliquer(XPoint3(5000, 6000, 0));
  Fonction* outil = doc_->FonctionActive();
  outil->SetLastPntS(XPoint2(1, 1), XPoint3(5000, 6000, 70000), doc_->GetBase(),
                     Dessin()->GetProj());
  EXPECT_EQ(outil->DoMouseDown(), 0);
  EXPECT_DOUBLE_EQ(trame->fOrigineX.Get(), 5000);
  EXPECT_DOUBLE_EQ(trame->fAngle.Get(), -M_PI / 2);
  EXPECT_EQ(trame->fPasX.Get(), pas) << "the steps stay";
}

// A segment the view drew, in pixels.
struct Trait {
  double x0, y0, x1, y1;
};

std::vector<Trait> Traits(const platform::gfx::Recorder& port) {
  std::vector<Trait> traits;
  double x = 0, y = 0;
  for (const platform::gfx::Record& r : port.log()) {
    if (r.op == "moveToPoint" && r.args.size() >= 2) {
      x = r.args[0];
      y = r.args[1];
    } else if (r.op == "addLineToPoint" && r.args.size() >= 2) {
      traits.push_back({x, y, r.args[0], r.args[1]});
      x = r.args[0];
      y = r.args[1];
    }
  }
  return traits;
}

bool Dessine(const std::vector<Trait>& traits, platform::Point a, platform::Point b) {
  for (const Trait& t : traits)
    if (std::fabs(t.x0 - a.x) <= 1 && std::fabs(t.y0 - a.y) <= 1 && std::fabs(t.x1 - b.x) <= 1 &&
        std::fabs(t.y1 - b.y) <= 1)
      return true;
  return false;
}

// The rubber bands: the perpendicular plane's segment from its first click (no crosshair), and
// while a face's press is held the normal the drag would give, 30 pixels from the pointer.
TEST_F(PlanTravailTest, RubberBands) {
  ASSERT_EQ(doc_->DoMenuChoice(FoncChoixGreenPer::kCommande), 0);
  const XPoint3 premier(-100000, 50000, 0);
  Cliquer(premier);
  const platform::Point pointeur{500, 400};
  port_.clearLog();
  host_.moveMouse(*vue_, pointeur);
  std::vector<Trait> traits = Traits(port_);
  ASSERT_EQ(traits.size(), 1u);
  EXPECT_TRUE(Dessine(traits, Pixel(premier), pointeur));

  AjouterBloc(kMurA, kMurB);
  Dessin()->SetPlanTravail(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
  ASSERT_EQ(doc_->DoMenuChoice(FoncChoixGreen::kFace), 0);
  const XPoint3 presse(0, -9000, 0);
  ASSERT_EQ(Presser(presse), 0);
  const XVecteur3 n = Unitaire(Normale());
  const platform::Point p = Pixel(presse);
  for (int32_t dx : {40, -40}) {
    SCOPED_TRACE(dx);
    const platform::Point ici{p.x + dx, p.y};
    port_.clearLog();
    host_.moveMouse(*vue_, ici);
    // Right keeps the normal of the face, left reverses it; the view's v runs down. The plane is
    // seen edge-on: the pointer's point on it is the plane's origin, where the arrow starts.
    const double sens = (dx > 0 ? 1 : -1) * n.y;
    const platform::Point o = Pixel(Origine());
    EXPECT_TRUE(Dessine(Traits(port_), o,
                        platform::Point{o.x, o.y - static_cast<int32_t>(std::lround(30 * sens))}));
  }
}

// Each tool is an item of the Plane menu, enabled in a drawing, and has its prompts.
TEST_F(PlanTravailTest, ThePlaneMenuHoldsTheTools) {
  const platform::ResourceBundle& bundle = platform::ResourceBundle::shared();
  const platform::MenuBar* barre = bundle.findMenuBar(128);
  ASSERT_NE(barre, nullptr);
  // The section views are with the other views, in the View menu.
  std::set<int32_t> commandes, vues;
  for (int16_t id : barre->menus) {
    const platform::Menu* menu = bundle.findMenu(id);
    if (menu != nullptr && (menu->title == "Plane" || menu->title == "View"))
      for (const platform::MenuItem& item : menu->items)
        (menu->title == "Plane" ? commandes : vues).insert(item.command);
  }
  for (int16_t c : {32204, 32207}) EXPECT_TRUE(vues.count(c)) << c;
  for (int16_t c : {32010, 32011, 32012, 32014, 32016, 32018, 32019, 32239, 32251, 31029, 32204,
                    32207}) {
    if (c != 32204 && c != 32207) {
      EXPECT_TRUE(commandes.count(c)) << c;
    }
    EXPECT_STRNE(Fonction::GetTexte(static_cast<uint32_t>(c), 0), "?") << c;
  }
  for (int16_t c : {32010, 32011, 32012, 32014, 32016, 32018, 32019, 31029, 31036, 32204, 32207})
    EXPECT_STRNE(Fonction::GetTexte(static_cast<uint32_t>(c), 1), "?") << c;
}

}  // namespace
