// The table of the document's stored records (tests/support/StoredRecords.h): cameras, point
// references, layers, text, dimension and hatch styles, saved views, named drawings and sections,
// each with its stored size and a change of its stored fields.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "database/ECalque.h"
#include "database/ElemCoupe.h"
#include "database/ElemD.h"
#include "database/EnvironnementTrv.h"
#include "database/Photo.h"
#include "database/PntC.h"
#include "database/StyleCotation.h"
#include "database/StyleHachure.h"
#include "database/StyleTexte.h"
#include "support/StoredRecords.h"

namespace kivtest {

// The values are awkward on purpose of comparison by bytes: -0.0 equals 0.0 in an ordinary
// comparison and differs in its sign bit alone, and -1e-300 would be lost in single precision.
template <>
struct Ligne<Photo> {
  static constexpr int32_t kTaille = 72;
  static void Changer(Photo& p) {
    p = Photo(XPoint3(1.5, -2.25, 1e9), XPoint3(-0.0, 3.0, 7.125), -3, 5000, XPoint2(0.1, -1e-300));
  }
};

template <>
struct Ligne<PntC> {
  static constexpr int32_t kTaille = 68;
  static void Changer(PntC& c) {
    const XPoint3 p(1.5, -2.5, 3.25);
    const XVecteur3 v(0, 1000, -0.0);
    c.Init(eIntersection, &p, 5, 2, 9, 3, &v, 1, 0);
  }
  // The four numbers given to Init() are two pairs, an ID and a mode each: 5 with 2, then 9 with
  // 3. Checking the first of one pair and the last of the other catches a swap.
  static void Verifier(PntC& c) {
    EXPECT_EQ(c.GetId1(), 5u);
    EXPECT_EQ(c.GetMod2(), 3);
  }
};

template <>
struct Ligne<ECalque> {
  static constexpr int32_t kTaille = 34;
  static void Changer(ECalque& c) {
    c.SetName("Walls");
    c.SetState(2);
    c.Affichable(0);
  }
  // State and mark are set one after the other and share a stored value, so both are read back.
  static void Verifier(ECalque& c) {
    EXPECT_EQ(c.GetState(), 2);  // the not-displayable mark taken apart again
    EXPECT_FALSE(c.EstAffichable());
  }
};

template <>
struct Ligne<StyleTexte> {
  static constexpr int32_t kTaille = 190;
  // Attach point and frame are read back as 1 whatever was stored.
  static void Changer(StyleTexte& s) {
    // The two 1s agree with what is read back in any case, so this change does not depend on the
    // fields that ignore their stored value.
    s.IStyleTexte("Titles", 500.0, 650.0, 0.8, 2, 1, 1, "Times", "Arial");
  }
};

template <>
struct Ligne<StyleCotation> {
  // A name of 32 bytes, two ends of 2, an extension value of 8, then text style and flags of 2
  // each: 32 + 4 + 8 + 4 = 48.
  static constexpr int32_t kTaille = 48;
  static void Changer(StyleCotation& s) { s.IStyleCotation("Plans", 2, 3, 150.0, 5, 2); }
};

template <>
struct Ligne<StyleHachure> {
  // This record grows with its motif: 159 bytes plus 48 for each segment, 255 for the two used
  // here. Preparer() and Changer() both give two segments, so the size stays the same across the
  // change.
  static constexpr int32_t kTaille = 159 + 2 * 48;  // two motif segments
  static void Preparer(StyleHachure& s) {
    const XPoint2 points[] = {XPoint2(0, 0), XPoint2(1, 1), XPoint2(1, 0), XPoint2(0, 1)};
    s.IPatternVectorielle("Cross", 2, points);
  }
  static void Changer(StyleHachure& s) {
    const XPoint2 points[] = {XPoint2(0, 0), XPoint2(2, 0), XPoint2(0, 0), XPoint2(0, -3)};
    s.IPatternVectorielle("Corner", 2, points);
  }
  // The points are taken in pairs, start and end, and segments count from 0. Segment 1 is
  // therefore (0, 0) to (0, -3), whose end has y = -3.
  static void Verifier(StyleHachure& s) { EXPECT_EQ(s.GetFin(1).y, -3.0); }
};

template <>
struct Ligne<EnvironnementTrv> {
  static constexpr int32_t kTaille = 198;
  static void Changer(EnvironnementTrv& v) {
    v.IEnvironnementTrv("Roof");
    v.SetVue(XPoint2(5, -5), 1, 5000, XPoint3(0, 0, 5), XVecteur3(0, 0, 1000), XPoint3(1, 2, 3),
             XPoint3(5, 5, 5), 6, 3);
  }
};

template <>
struct Ligne<ElemD> {
  static constexpr int32_t kTaille = 225;
  static void Changer(ElemD& d) {
    d.IElemD("Section");
    d.SetPhoto(Photo(XPoint3(1, 2, 3), XPoint3(-4, 5, 6.5), 3, 700, XPoint2(-1, 1)));
    d.SetPlan(XPlan().SetOrigine(XPoint3(0, 0, 250)).SetNormal(XVecteur3(0, -1000, 0)));
    d.SetIndexPhoto(4);
    d.SetMode(kDessinCoupe);
    // The settings are written as a whole. Only entry 1 of the colours and angles is changed, so
    // the others keep their defaults.
    ReglagesPers reglages;
    reglages.fCouleur[1] = 0x00123456;
    reglages.fAngle[1] = 0.25;
    d.SetReglagesPers(reglages);
  }
  static void Verifier(ElemD& d) {
    EXPECT_EQ(d.GetMode(), kDessinCoupe);
    EXPECT_EQ(d.GetReglagesPers().fCouleur[1], 0x00123456u);
  }
};

template <>
struct Ligne<ElemCoupe> {
  // The size is that of the header plus 421 bytes of section parameters.
  static constexpr int32_t kTaille = ElemCoupe::kTailleEntete + 421;
  static void Changer(ElemCoupe& c) {
    CoupeParam param;
    param.fNbPlans.Set(3);
    // With three planes in use, index 2 is the last of them, so the change reaches the far end of
    // the used planes.
    param.fPlan[2].fCacher = 0;
    c.IElemCoupe("Section A", &param);
  }
  static void Verifier(ElemCoupe& c) { EXPECT_EQ(c.GetCoupeParam()->fNbPlans.GetValeur(), 3); }
};

using Lignes = testing::Types<Photo, PntC, ECalque, StyleTexte, StyleCotation, StyleHachure,
                              EnvironnementTrv, ElemD, ElemCoupe>;
// Runs the shared record tests once for each type in Lignes. A new record needs both its own Ligne
// specialisation, placed above this line, and an entry in that list.
INSTANTIATE_TYPED_TEST_SUITE_P(Database, EnregistrementTest, Lignes, NomDeLigne);

}  // namespace kivtest
