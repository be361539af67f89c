// The conversion commands of a document and the extents of every element kind: exploding into
// simple elements, exploding dimensions, the flips, the contour line at the working plane, each
// one undo step that gives back the document's bytes, and what they do without a selection.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/ServicesKiv.h"
#include "app/TApplicationKiV.h"
#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "app/TKivDocConversion.h"
#include "database/BaseDD.h"
#include "database/ElemTypes.h"
#include "database/StyleTexte.h"
#include "elements/building/Bloc.h"
#include "elements/building/MultiFace.h"
#include "elements/building/Ouv.h"
#include "elements/drafting/Cercle.h"
#include "elements/drafting/Contour.h"
#include "elements/drafting/CotationL.h"
#include "elements/drafting/ProcExplose.h"
#include "elements/drafting/Segment3.h"
#include "elements/drafting/Texte.h"
#include "foundation/Messages.h"
#include "params/ElemParam.h"
#include "platform/gfx/FontService.h"
#include "platform/headless/HeadlessHost.h"
#include "render/Fontes.h"
#include "render/ProcEncombrement.h"
#include "render/TDessin.h"
#include "support/DocumentMemoire.h"
#include "support/PointsProches.h"
#include "support/TempHome.h"

namespace {

using kivtest::Proche;

// Fixture that gives each test a running application with one new document. Tests place elements
// straight into the database through the helpers, run conversions through the host's menu, then
// compare living elements, messages and serialised bytes. Elements are added selected by default,
// because the commands work on the selection.
class Conversion : public ::testing::Test {
 protected:
  // The steps depend on each other: the document comes from the New command, and the database and
  // drawing come from that document. A failed ASSERT here ends SetUp and skips the test body, but
  // TearDown still runs.
  void SetUp() override {
    ServicesDocument::Installer(&services_);
    std::string error;
    ASSERT_TRUE(app_.buildMenuBar(128, &error)) << error;
    host_.start();
    ASSERT_TRUE(app_.Lance());
    ASSERT_TRUE(host_.chooseCommand(platform::kCommandNew));
    // The document just created is the last in the list. The cast gives null for another document
    // class, which the next assertion catches before the pointer is used.
    doc_ = dynamic_cast<TKivDoc*>(app_.documents().back().get());
    ASSERT_NE(doc_, nullptr);
    base_ = doc_->GetBase();
    auto* vue = dynamic_cast<TKiVView*>(doc_->GetKiVView());
    ASSERT_NE(vue, nullptr);
    d_ = vue->GetDessin();
    // Texts lay out with fonts of fixed metrics in a style of height 1000.
    InstallerFontes(nullptr, &polices_);
    // The returned index is kept for Texte1, and 0 counts as failure.
    style_ = base_->GetListeStyleTxt()->AddStyleTexte(0, "Essai", 1000.0, 1250.0, 1.0, 0, 1, 1,
                                                      "Times", "Times New Roman");
    base_->GetListeStyleTxt()->Unlock();
    ASSERT_NE(style_, 0u);
  }
  // Both installed pointers lead to members of this fixture, so they are withdrawn before the
  // members are destroyed. Otherwise the next test would start with dangling globals.
  void TearDown() override {
    InstallerFontes(nullptr, nullptr);
    app_.quit();
    app_.Terminer();
    ServicesDocument::Installer(nullptr);
  }

  // An element of the kind built in `place` bytes, set up by init, added selected (unless told
  // otherwise) without an undo step; its ID.
  uint32_t Ajouter(uint32_t code, uint32_t place, const std::function<void(ElemBase*)>& init,
                   bool selection = true) {
    // The element is built in place in memory handed out by the database. Its size starts at the
    // whole place so that init has room to write, and init may then lower it.
    base_->Unlock();
    void* lieu = base_->GetNouveau(place);
    // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
    // function that returns an ID.
    EXPECT_NE(lieu, nullptr);
    ElemBase* e = ConstruireElem(lieu, code);
    e->IElemBase(base_, nullptr);
    e->SetTailleMax(place);
    e->SetTaille(place);
    init(e);
    // The maximum is cut down to the size init left, so a kind that reserved too much, such as a
    // contour, is added at its real size.
    e->SetTailleMax(e->GetTaille());
    if (selection) e->FlagON(kElemSelect);
    EXPECT_EQ(base_->AjouterElement(e, 0, 0), 0);
    // The ID is read while the element is still locked; from here on tests hold the ID and look
    // the element up again.
    const uint32_t id = e->GetID();
    base_->Unlock();
    return id;
  }
  uint32_t Mur(const XPoint3& a, const XPoint3& b, bool selection = true) {
    return Ajouter(
        kTypeBloc, sizeof(Bloc),
        [&](ElemBase* e) {
          XPoint3 bas[4], haut[4];
          // A temporary block made from two opposite corners works out the four bottom and four
          // top points, which are then copied into the element being built.
          Bloc(a, b).GetCoins(bas, haut);
          static_cast<Bloc*>(e)->SetPtBasHaut(bas, haut);
          static_cast<Bloc*>(e)->VisibiliteON(0xFFF);  // its twelve edges
        },
        selection);
  }
  uint32_t Segment(const XPoint3& a, const XPoint3& b) {
    return Ajouter(kTypeSegment3, sizeof(Segment3), [&](ElemBase* e) {
      static_cast<Segment3*>(e)->SetPt1(&a);
      static_cast<Segment3*>(e)->SetPt2(&b);
    });
  }
  // The arc runs from debut to fin by way of par. With entier set, the same three points describe
  // the whole circle.
  uint32_t Arc(const XPoint3& debut, const XPoint3& fin, const XPoint3& par, bool entier) {
    return Ajouter(kTypeCercle, sizeof(Cercle), [&](ElemBase* e) {
      auto* c = static_cast<Cercle*>(e);
      c->SetPDep(&debut);
      c->SetPFin(&fin);
      c->SetPInter(&par);
      c->SetFlag(kCercleEntier, entier);
    });
  }
  // One part is made for each value. The point e need not be where the parts end: the three-part
  // test passes a point at 1000 with parts that add up to 35000.
  uint32_t CotL(const XPoint3& o, const XPoint3& e, const std::vector<double>& valeurs) {
    const uint32_t n = static_cast<uint32_t>(valeurs.size());
    // 64 bytes per part are reserved on top of the object; Ajouter trims what is left over.
    return Ajouter(kTypeCotationL, sizeof(CotationL) + 64 * n, [&](ElemBase* e0) {
      auto* c = static_cast<CotationL*>(e0);
      c->ICotationL(base_, nullptr, n);
      c->SetCotation(o, e, XVecteur3(0, 0, 1000), 1);
      c->Init2(0.0);
      // Parts are numbered from 1 while the vector starts at 0, hence the i - 1.
      for (uint32_t i = 1; i <= n; ++i) c->Init3(i, valeurs[i - 1], 0.0, nullptr, "^0");
    });
  }

  // The lock is dropped before the pointer is returned, so it is meant for brief use. After a
  // command has run, tests call this again with the ID instead of keeping the pointer.
  ElemBase* Elem(uint32_t id) {
    ElemBase* e = base_->GetElemBase(id);
    base_->Unlock();
    return e;
  }
  // The living elements of a kind.
  std::vector<uint32_t> Vivants(uint32_t type) {
    std::vector<uint32_t> ids;
    // IDs start at 1 and the count itself is a valid ID, so the loop includes its upper bound. An
    // ID without an element and an element marked killed are both passed over.
    for (uint32_t id = 1; id <= base_->GetNbElem(); ++id) {
      ElemBase* e = base_->GetElemBase(id);
      if (e != nullptr && e->GetType() == type && !e->Is(kElemTue)) ids.push_back(id);
    }
    base_->Unlock();
    return ids;
  }
  // The document's bytes, once every box is known (drawing computes the boxes, which the file
  // records as a flag).
  uint32_t Texte1(const XPoint3& o) {
    // The height vector lies along y and the width vector along x, each 1000 long like the height
    // of the test style. The flip test relies on this width being stored and then negated.
    return Ajouter(kTypeTexte, sizeof(Texte), [&](ElemBase* e) {
      auto* t = static_cast<Texte*>(e);
      const XVecteur3 vh(0, 1000, 0), vl(1000, 0, 0);
      t->SetOrigine(&o);
      t->SetVecHauteur(&vh);
      t->SetVecLargeur(&vl);
      t->SetStyleIndex(style_);
      t->SetTexte(u"abc");
    });
  }
  std::vector<uint8_t> Octets() {
    // Every snapshot goes through this step, so two of them do not differ merely because a command
    // or a redraw computed a box in between.
    base_->CalculEncombrement(0);
    return kivtest::EcrireChunks(*base_);
  }
  // Goes through the menu, so it gives false for a disabled command; the last test depends on
  // that.
  bool Commande(int16_t n) { return host_.chooseCommand(n); }

  // Members are built in this order and destroyed in reverse. The temporary home therefore exists
  // before the application and outlasts it, and host_ must follow app_, to which it is bound.
  kivtest::TempHome temp_{"conversion"};
  ServicesKiv services_;
  TApplicationKiV app_;
  platform::HeadlessHost host_{app_};
  TKivDoc* doc_ = nullptr;
  BaseDD* base_ = nullptr;
  TDessin* d_ = nullptr;
  platform::gfx::FixedFonts polices_{{{"Times", 20}, {"Liberation Serif", 21}}};
  uint32_t style_ = 0;
};

// ---- The extents sink on every element kind

TEST_F(Conversion, ExtentsSinkOnEveryElementKind) {
  // Coordinate of the point at 45 degrees on a circle of radius 100000, about 70710.68. It makes
  // (h, h, 0) a true midpoint for the quarter arc, whose box must then stop at 0 and 100000
  // instead of covering the full circle.
  const double h = 100000.0 / std::sqrt(2.0);
  struct Cas {
    const char* nom;
    std::function<uint32_t()> ajouter;
    XPoint3 mini, maxi;
  };
  const Cas cas[] = {
      {"segment", [&] { return Segment(XPoint3(10, -20, 30), XPoint3(-40, 50, 0)); },
       XPoint3(-40, -20, 0), XPoint3(10, 50, 30)},
      {"circle",
       [&] {
         // The three given points have no y below 0, yet the expected box goes down to -100000.
         // The extents must come from the circle itself, not from its defining points.
         return Arc(XPoint3(100000, 0, 500), XPoint3(-100000, 0, 500), XPoint3(0, 100000, 500),
                    true);
       },
       XPoint3(-100000, -100000, 500), XPoint3(100000, 100000, 500)},
      {"quarter arc",
       [&] { return Arc(XPoint3(100000, 0, 0), XPoint3(0, 100000, 0), XPoint3(h, h, 0), false); },
       XPoint3(0, 0, 0), XPoint3(100000, 100000, 0)},
      {"wall", [&] { return Mur(XPoint3(0, -10000, 0), XPoint3(500000, 10000, 250000)); },
       XPoint3(0, -10000, 0), XPoint3(500000, 10000, 250000)},
      {"free face",
       [&] {
         // The same four counts size the memory and lay out the face, and they must agree: 4
         // points, 4 segments and one four-cornered facet.
         return Ajouter(kTypeMultiFace, MultiFace::EvalueTaille(4, 4, 0, 1), [&](ElemBase* e) {
           auto* m = static_cast<MultiFace*>(e);
           m->SetTailleMax(MultiFace::EvalueTaille(4, 4, 0, 1));
           m->IMultiFace(base_, nullptr, 4, 4, 0, 1);
           const XPoint3 p[4] = {XPoint3(0, 0, 0), XPoint3(3000, 0, 0), XPoint3(3000, 0, 2000),
                                 XPoint3(0, 0, 2000)};
           for (uint32_t i = 0; i < 4; ++i) {
             m->SetPoint(i, p[i]);
             // The modulo closes the outline: segment 3 runs from point 3 back to point 0.
             m->SetSegment(i, i, (i + 1) % 4);
           }
           m->SetFacette4(0, 0, 1, 2, 3);
         });
       },
       XPoint3(0, 0, 0), XPoint3(3000, 0, 2000)},
      {"contour",
       [&] {
         const std::vector<XPoint3> pts = {XPoint3(0, 0, 0), XPoint3(40000, 0, 0),
                                           XPoint3(40000, 30000, 0), XPoint3(-5000, 30000, 0)};
         // The place has room for four points, 24 bytes each. Adding more points to this contour
         // means raising that count too.
         return Ajouter(kTypeContour, sizeof(Contour) + 4 + 24 * 4, [&](ElemBase* e) {
           auto* c = static_cast<Contour*>(e);
           EXPECT_EQ(c->AddNewType(kSousElPolyligne, 4), 0);
           for (const XPoint3& p : pts) EXPECT_EQ(c->AddPt(&p), 0);
           // The size is set to what the points really use, because Ajouter takes it as the final
           // maximum.
           c->SetTaille(c->CalculTailleSansHist());
           c->FlagOFF(kContourRempli);
           c->FlagON(kContourTrace | kContourFerme);
         });
       },
       XPoint3(-5000, 0, 0), XPoint3(40000, 30000, 0)},
  };
  for (const Cas& c : cas) {
    const uint32_t id = c.ajouter();
    ElemBase* e = base_->GetElemBase(id);
    ASSERT_NE(e, nullptr) << c.nom;
    // The corners start at a value that is not a neutral one. The contour lies flat at z 0, so if
    // the sink merely widened what it was given, maxi.z would stay at 7 and the test would fail.
    XPoint3 mini(7, 7, 7), maxi(7, 7, 7);
    ProcEncombrement sink(&mini, &maxi);
    e->DoExplosion(sink);
    base_->Unlock();
    // empty turns to 0 once the sink has received something, which tells a real box from one that
    // was never touched.
    EXPECT_EQ(sink.empty, 0) << c.nom;
    EXPECT_TRUE(Proche(mini, c.mini, 1e-6)) << c.nom;
    EXPECT_TRUE(Proche(maxi, c.maxi, 1e-6)) << c.nom;
  }

  // A dimension and a text: their box holds what they measure and where they stand.
  const uint32_t cot = CotL(XPoint3(0, 0, 0), XPoint3(100000, 0, 0), {100000});
  const uint32_t txt = Texte1(XPoint3(200000, 50000, 0));
  for (const auto& [id, points] :
       {std::pair{cot, std::vector<XPoint3>{XPoint3(0, 0, 0), XPoint3(100000, 0, 0)}},
        std::pair{txt, std::vector<XPoint3>{XPoint3(200000, 50000, 0)}}}) {
    XPoint3 mini, maxi;
    ProcEncombrement sink(&mini, &maxi);
    Elem(id)->DoExplosion(sink);
    EXPECT_EQ(sink.empty, 0) << id;
    // Only x and y are checked, and only as bounds: the drawn text and dimension may reach beyond
    // these points, so the box has to contain them, not equal them.
    for (const XPoint3& p : points) {
      EXPECT_LE(mini.x, p.x + 1e-6) << id;
      EXPECT_LE(mini.y, p.y + 1e-6) << id;
      EXPECT_GE(maxi.x, p.x - 1e-6) << id;
      EXPECT_GE(maxi.y, p.y - 1e-6) << id;
    }
    // The element's own box is the sink's.
    XPoint3 a, b;
    ElemBase* e = Elem(id);
    e->FlagON(kElemEncombrement);
    ASSERT_TRUE(e->GetEncombrement(&a, &b));
    // The exact comparison is made for the dimension alone; for the text it is enough that a box
    // is returned.
    if (id == cot) {
      EXPECT_TRUE(Proche(a, mini));
      EXPECT_TRUE(Proche(b, maxi));
    }
  }
}

// ---- Cut tests by the working plane

TEST_F(Conversion, AContourMeetsTheWorkingPlaneByItsLastSide) {
  auto contour = [&](double bas, double haut) {
    // Two points at bas are followed by two at haut, so the second side and the closing side are
    // the ones that change height. With -5000 and 5000 the closing side goes from z 5000 down to
    // -5000, through the plane at 0.
    const std::vector<XPoint3> pts = {XPoint3(0, 0, bas), XPoint3(10000, 0, bas),
                                      XPoint3(10000, 0, haut), XPoint3(0, 0, haut)};
    return Ajouter(kTypeContour, sizeof(Contour) + 4 + 24 * 4, [&](ElemBase* e) {
      auto* c = static_cast<Contour*>(e);
      EXPECT_EQ(c->AddNewType(kSousElPolyligne, 4), 0);
      for (const XPoint3& p : pts) EXPECT_EQ(c->AddPt(&p), 0);
      c->SetTaille(c->CalculTailleSansHist());
      c->FlagOFF(kContourRempli);
      c->FlagON(kContourTrace | kContourFerme);
    });
  };
  d_->SetPlanTravail(XPoint3(0, 0, 0), XVecteur3(0, 0, 1000));
  // A vertical square across the plane: its closing side crosses it.
  const uint32_t travers = contour(-5000, 5000);
  // Wholly above it.
  const uint32_t dessus = contour(5000, 8000);
  EXPECT_EQ(Elem(travers)->CoupeGreen(d_), 1);
  EXPECT_EQ(Elem(dessus)->CoupeGreen(d_), 0);
}

// ---- The explosion sink

TEST_F(Conversion, ExplosionSinkStoresSelectedElementsWithTheOriginsParametersAndPen) {
  const uint32_t source = Segment(XPoint3(0, 0, 0), XPoint3(1, 0, 0));
  // A layer set by hand lets the checks below tell parameters taken from the origin from fresh
  // ones.
  Elem(source)->SetCalque(3);
  // New elements are numbered on from this count, so the circle, arc and segment are expected at
  // n0 + 1, n0 + 2 and n0 + 3.
  const uint32_t n0 = base_->GetNbElem();
  ProcExplose sink(base_);
  EXPECT_EQ(sink.ownColour, 1);
  sink.SetOrigine(source);
  sink.ActionPlume(2, 1, 0x123456, 4);
  const XPoint3 p1(100, 0, 0), p2(0, 100, 0), p3(-100, 0, 0);
  EXPECT_EQ(sink.ActionCer(p1, p2, p3), 0);
  // The arc takes its end second and its intermediate point last, the reverse of the circle.
  // Swapping p3 and p2 here makes both elements store p2 as intermediate and p3 as end.
  EXPECT_EQ(sink.ActionArc(p1, p3, p2), 0);
  EXPECT_EQ(sink.ActionFac4(p1, p2, p3, p1), 0);  // faces make nothing
  sink.SetOrigine(9999);                          // names no element: fresh parameters
  EXPECT_EQ(sink.ActionSeg(p1, p3), 0);
  base_->Unlock();
  // Three and not four: the face call reports success but adds no element.
  ASSERT_EQ(base_->GetNbElem(), n0 + 3);

  auto* cercle = static_cast<Cercle*>(Elem(n0 + 1));
  auto* arc = static_cast<Cercle*>(Elem(n0 + 2));
  XPoint3 q;
  // A full circle takes its second point as the intermediate one and its third as the end.
  EXPECT_TRUE(cercle->Is(kCercleEntier));
  EXPECT_EQ(*cercle->GetPInter(&q), p2);
  EXPECT_EQ(*cercle->GetPFin(&q), p3);
  EXPECT_FALSE(arc->Is(kCercleEntier));
  EXPECT_EQ(*arc->GetPDep(&q), p1);
  EXPECT_EQ(*arc->GetPFin(&q), p3);
  EXPECT_EQ(*arc->GetPInter(&q), p2);
  // The pen set once holds for all three, including the segment made after the origin was changed
  // to an unknown ID. Only the layer follows the origin.
  for (uint32_t id : {n0 + 1, n0 + 2, n0 + 3}) {
    ElemBase* e = Elem(id);
    EXPECT_TRUE(e->Is(kElemSelect)) << id;
    EXPECT_EQ(e->GetTexture(), 2) << id;
    EXPECT_EQ(e->GetEpaisseur(), 1) << id;
    EXPECT_EQ(e->GetCouleur(1), 0x123456u) << id;
  }
  EXPECT_EQ(cercle->GetCalquePropre(), 3);
  ElemParam frais;
  EXPECT_EQ(Elem(n0 + 3)->GetCalquePropre(), frais.fCalque.GetValeur());

  // Without a database every element fails.
  ProcExplose seul;
  StyleTexte style;
  EXPECT_EQ(seul.ActionSeg(p1, p2), -1);
  EXPECT_EQ(seul.ActionCer(p1, p2, p3), -1);
  EXPECT_EQ(seul.ActionArc(p1, p2, p3), -1);
  EXPECT_EQ(seul.ActionStyleTxt(style), -1);
  EXPECT_EQ(seul.ActionTxt(p1, XVecteur3(0, 1, 0), XVecteur3(1, 0, 0), 0, 0, "a"), -1);
}

// The original text is selected, so it is converted too. Just one living text may remain, carrying
// its own height and the same characters.
TEST_F(Conversion, ExplodeTurnsATextIntoATextOfItsOwnHeight) {
  Texte1(XPoint3(0, 0, 0));
  ASSERT_TRUE(Commande(conversion::kCommandeExplose));
  const std::vector<uint32_t> textes = Vivants(kTypeTexte);
  ASSERT_EQ(textes.size(), 1u);
  auto* t = static_cast<Texte*>(Elem(textes[0]));
  EXPECT_TRUE(t->Is(kTexteHauteurPropre));
  EXPECT_EQ(t->GetCharTexte(), "abc");
}

// ---- 9995

TEST_F(Conversion, ExplodeTurnsAWallIntoSegmentsAndLeavesSimpleAndLateElements) {
  Mur(XPoint3(0, -10000, 0), XPoint3(500000, 10000, 250000));
  Segment(XPoint3(0, 0, 0), XPoint3(1000, 0, 0));
  Arc(XPoint3(1000, 0, 0), XPoint3(-1000, 0, 0), XPoint3(0, 1000, 0), true);
  Ajouter(kTypeOuverture, sizeof(Ouv), [](ElemBase*) {});
  const uint32_t tardif = Mur(XPoint3(0, 0, 0), XPoint3(100, 100, 100));
  Elem(tardif)->FlagON(kElemTardif);
  Mur(XPoint3(0, 50000, 0), XPoint3(100, 50100, 100), false);
  // Taken after all the elements and the late flag are in place, so that the undo is compared with
  // the exact state the command started from.
  const std::vector<uint8_t> avant = Octets();

  ASSERT_TRUE(Commande(conversion::kCommandeExplose));
  // The message line says what was done.
  EXPECT_NE(std::string(gAfficheMessageBuffer).find("exploded into lines"), std::string::npos)
      << gAfficheMessageBuffer;
  // The killed wall went with the compaction; the others stay.
  EXPECT_EQ(Vivants(kTypeBloc).size(), 2u);
  EXPECT_EQ(Vivants(kTypeCercle).size(), 1u);
  EXPECT_EQ(Vivants(kTypeOuverture).size(), 1u);
  // Twelve edges, selected, and the segment that was there.
  const std::vector<uint32_t> segments = Vivants(kTypeSegment3);
  ASSERT_EQ(segments.size(), 13u);
  // Inverted start values, so the first end point replaces both corners.
  XPoint3 mini(1e9, 1e9, 1e9), maxi(-1e9, -1e9, -1e9);
  for (uint32_t id : segments) {
    auto* s = static_cast<Segment3*>(Elem(id));
    EXPECT_TRUE(s->Is(kElemSelect));
    // The segment that was there before is left out, so the box measures only the edges made from
    // the wall.
    if (s->GetPt1() == XPoint3(0, 0, 0) && s->GetPt2() == XPoint3(1000, 0, 0)) continue;
    for (const XPoint3& p : {s->GetPt1(), s->GetPt2()}) {
      mini = XPoint3(std::fmin(mini.x, p.x), std::fmin(mini.y, p.y), std::fmin(mini.z, p.z));
      maxi = XPoint3(std::fmax(maxi.x, p.x), std::fmax(maxi.y, p.y), std::fmax(maxi.z, p.z));
    }
  }
  EXPECT_TRUE(Proche(mini, XPoint3(0, -10000, 0)));
  EXPECT_TRUE(Proche(maxi, XPoint3(500000, 10000, 250000)));

  // One undo step gives the document back byte for byte.
  ASSERT_TRUE(Commande(TKivDoc::kCommandeAnnuler));
  EXPECT_EQ(Octets(), avant);
}

TEST_F(Conversion, ExplodeOnAWallWithAnOpeningKillsTheFamily) {
  const uint32_t mur = Mur(XPoint3(0, -10000, 0), XPoint3(500000, 10000, 250000));
  const uint32_t enfant = Mur(XPoint3(0, 0, 0), XPoint3(100, 100, 100), false);
  // The link is written in both directions, father in the child and son in the wall. The child is
  // not selected, so its removal can only come through the family.
  Elem(enfant)->SetIDPere(mur);
  Elem(mur)->SetIDFils(enfant);
  ASSERT_TRUE(Commande(conversion::kCommandeExplose));
  EXPECT_TRUE(Vivants(kTypeBloc).empty());
  // Twelve and not twenty-four: the child is removed without giving edges of its own.
  EXPECT_EQ(Vivants(kTypeSegment3).size(), 12u);
}

// ---- 9994

TEST_F(Conversion, ExplodingADimensionOfThreePartsGivesThree) {
  CotL(XPoint3(0, 0, 0), XPoint3(1000, 0, 0), {10000, 20000, 5000});
  const std::vector<uint8_t> avant = Octets();
  ASSERT_TRUE(Commande(conversion::kCommandeExploseCotAcc));
  const std::vector<uint32_t> cotations = Vivants(kTypeCotationL);
  ASSERT_EQ(cotations.size(), 3u);
  for (uint32_t id : cotations) {
    EXPECT_EQ(static_cast<CotationL*>(Elem(id))->GetNbSousCotL(), 1u);
  }
  ASSERT_TRUE(Commande(TKivDoc::kCommandeAnnuler));
  EXPECT_EQ(Octets(), avant);
}

// ---- 1402 and 1519

TEST_F(Conversion, FlippingADimensionTwiceRestoresItAndTextsTurn) {
  const uint32_t cot = CotL(XPoint3(0, 0, 0), XPoint3(1000, 0, 0), {10000});
  const uint32_t txt = Texte1(XPoint3(0, 0, 0));
  // What the dimension draws, as the box of its explosion.
  auto boite = [&] {
    // Returns the two corners by value, so boxes taken before and after a flip can be compared.
    std::pair<XPoint3, XPoint3> b;
    ProcEncombrement sink(&b.first, &b.second);
    Elem(cot)->DoExplosion(sink);
    return b;
  };
  const auto b0 = boite();
  // Copied before any command runs, as the text's vector is reversed later and its address may not
  // be relied on.
  const XVecteur3 largeur = static_cast<Texte*>(Elem(txt))->VecLargeurStocke();
  const std::vector<uint8_t> avant = Octets();

  ASSERT_TRUE(Commande(conversion::kCommandeRetourneCota));
  EXPECT_TRUE(Elem(cot)->Is(kCotationRetournee));
  const auto b1 = boite();
  // One corner moving is enough; the flip may leave the other where it was.
  EXPECT_FALSE(Proche(b1.first, b0.first) && Proche(b1.second, b0.second));
  ASSERT_TRUE(Commande(conversion::kCommandeRetourneCota));
  EXPECT_FALSE(Elem(cot)->Is(kCotationRetournee));
  const auto b2 = boite();
  EXPECT_TRUE(Proche(b2.first, b0.first));
  EXPECT_TRUE(Proche(b2.second, b0.second));

  // A text reads the other way; one undo step gives the document back.
  ASSERT_TRUE(Commande(TKivDoc::kCommandeAnnuler));
  ASSERT_TRUE(Commande(TKivDoc::kCommandeAnnuler));
  EXPECT_EQ(Octets(), avant);
  ASSERT_TRUE(Commande(conversion::kCommandeRetourneTxt));
  // Adding to and subtracting from the zero point turns the vectors into points that Proche can
  // compare: a width of (1000, 0, 0) must have become (-1000, 0, 0).
  EXPECT_TRUE(Proche(XPoint3() + static_cast<Texte*>(Elem(txt))->VecLargeurStocke(),
                     XPoint3() - largeur, 1e-6));
  ASSERT_TRUE(Commande(TKivDoc::kCommandeAnnuler));
  EXPECT_EQ(Octets(), avant);
}

// ---- 1025

TEST_F(Conversion, ContourLineOfAWallIsAFreeFaceWithItsOutline) {
  Mur(XPoint3(0, -10000, 0), XPoint3(500000, 10000, 250000));
  // The wall runs from z 0 to 250000, so a horizontal plane at 100000 cuts through it.
  d_->SetPlanTravail(XPoint3(0, 0, 100000), XVecteur3(0, 0, 1000));
  const uint32_t avant = base_->GetNbElem();
  const std::vector<uint8_t> octets = Octets();
  ASSERT_TRUE(Commande(conversion::kCommandeCourbeNiveau));
  const std::vector<uint32_t> faces = Vivants(kTypeMultiFace);
  ASSERT_EQ(faces.size(), 1u);
  // Exactly one more element: the wall is kept beside its contour line.
  EXPECT_EQ(base_->GetNbElem(), avant + 1);
  auto* m = static_cast<MultiFace*>(Elem(faces[0]));
  EXPECT_TRUE(m->Is(kElemSelectionnable));
  EXPECT_EQ(m->GetNbFacette3() + m->GetNbFacette4(), 0u);
  // The outline: four sides at the plane's height, each corner of the wall's section met twice.
  ASSERT_EQ(m->GetNbSegment(), 4u);
  // Each side stores its own two ends, 4 x 2 = 8, and neighbouring sides do not share a point.
  ASSERT_EQ(m->GetNbPoint(), 8u);
  double longueur = 0.0;
  for (uint32_t i = 0; i < 4; ++i) {
    XPoint3 a, b;
    m->GetSegment(i, a, b);
    EXPECT_NEAR(a.z, 100000, 1e-6);
    EXPECT_NEAR(b.z, 100000, 1e-6);
    longueur += (b - a).Norme();
  }
  // The section is 500000 long and 20000 wide, from y -10000 to 10000, which gives a perimeter of
  // 1040000. The sum does not depend on the order or direction of the sides.
  EXPECT_NEAR(longueur, 2 * (500000 + 20000), 1e-3);
  ASSERT_TRUE(Commande(TKivDoc::kCommandeAnnuler));
  EXPECT_EQ(Octets(), octets);

  // A plane above the wall cuts nothing: a message, no element.
  d_->SetPlanTravail(XPoint3(0, 0, 900000), XVecteur3(0, 0, 1000));
  const uint32_t n = base_->GetNbElem();
  ASSERT_TRUE(Commande(conversion::kCommandeCourbeNiveau));
  EXPECT_EQ(base_->GetNbElem(), n);
  EXPECT_STREQ(gAfficheMessageBuffer, GetKivMessage(conversion::kMessageSansCoupe));
}

// ---- Without a selection

TEST_F(Conversion, WithoutASelectionTheCommandsAreDisabledAndChangeNothing) {
  const uint32_t mur = Mur(XPoint3(0, -10000, 0), XPoint3(500000, 10000, 250000), false);
  const std::vector<uint8_t> avant = Octets();
  for (int16_t n : {conversion::kCommandeExploseCotAcc, conversion::kCommandeExplose,
                    conversion::kCommandeCourbeNiveau, conversion::kCommandeRetourneTxt,
                    conversion::kCommandeRetourneCota}) {
    EXPECT_FALSE(app_.isEnabled(n)) << n;
    EXPECT_FALSE(Commande(n)) << n;
    // Reached another way (a key), the command says why and does nothing.
    doc_->DoMenuChoice(n);
    EXPECT_STREQ(gAfficheMessageBuffer, GetKivMessage(conversion::kMessageSansSelection)) << n;
  }
  EXPECT_FALSE(Elem(mur)->Is(kElemTue));
  EXPECT_EQ(Octets(), avant);
  // No undo step may be left by a refused command. The wall does not count, since Ajouter adds it
  // without one.
  EXPECT_FALSE(base_->IsUndoable());
  // A selection enables them.
  Elem(mur)->FlagON(kElemSelect);
  EXPECT_TRUE(app_.isEnabled(conversion::kCommandeExplose));
}

}  // namespace
