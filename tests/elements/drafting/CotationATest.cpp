// Angular dimensions: the construction from five clicks (angle, sides, extension lengths), the
// angular template, extension lines, the explosion and a preview, picking, and the older record.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CotationEssai.h"
#include "support/MemoryFile.h"

using cotation_essai::BaseCotation;
using cotation_essai::Enregistreur;
using cotation_essai::Libre;
using cotation_essai::Proche;
using cotation_essai::Vecteur;

namespace {

// Angle runs the five-click construction with the centre at the origin and the text at (300, 300,
// 0), and r receives the result. Texte reads the displayed text back through the explosion, so it
// checks the template as drawn rather than as stored. The pointer from Angle is used only when r
// is 0, and the tests unlock the base before building a second dimension.
class CotationATest : public BaseCotation {
 protected:
  // Centre, first side, second side, radius point, text point; the normal is +z.
  CotationA* Angle(const XPoint3& p2, const XPoint3& p3, int16_t* r, const char* modele = "^0",
                   const XPoint3& p4 = XPoint3(500, 0, 0)) {
    // The default p4 lies 500 from the centre, which gives the arc its radius. The 1000 bytes
    // beyond the record leave room for the history.
    return CotA(AjouterHistoCot(kTypeCotationA, 0, kFnCotA,
                                {Vecteur(XVecteur3(0, 0, 1000)), Libre(XPoint3(0, 0, 0)), Libre(p2),
                                 Libre(p3), Libre(p4), Libre(XPoint3(300, 300, 0))},
                                r, sizeof(CotationA) + 1000, modele));
  }
  std::string Texte(CotationA* c) {
    Enregistreur e = Exploser(c);
    // An explosion without text gives an empty string, so a comparison fails instead of reading
    // past the vector.
    return e.textes.empty() ? "" : e.textes[0].texte;
  }
};

TEST_F(CotationATest, QuarterTurnFromFiveClicks) {
  // The start value is neither 0 nor -1, so the check passes only if the construction really wrote
  // its result.
  int16_t r = -9;
  CotationA* c = Angle(XPoint3(1000, 0, 0), XPoint3(0, 1000, 0), &r);
  ASSERT_EQ(r, 0);
  EXPECT_EQ(c->GetOrigine(), XPoint3(500, 0, 0));
  EXPECT_TRUE(Proche(c->GetExtremite(), XPoint3(0, 500, 0)));
  EXPECT_DOUBLE_EQ(c->GetAngle().GetAngleRadian(), M_PI / 2);
  // The measured points lie 1000 from the centre and the arc 500, so each extension length is 1000
  // - 500 = 500.
  EXPECT_EQ(c->GetLRap1(), 500);
  EXPECT_NEAR(c->GetLRap2(), 500, 1e-9);
  EXPECT_EQ(c->GetStyleIndex(), 9);
  EXPECT_EQ(c->GetPosTexte().x, 300);
  EXPECT_EQ(c->GetPosTexte().y, 300);
  EXPECT_EQ(Texte(c), "90.00");
}

TEST_F(CotationATest, SwappedSidesTurnTheOtherWayRound) {
  int16_t r = -9;
  CotationA* c = Angle(XPoint3(0, 1000, 0), XPoint3(1000, 0, 0), &r);
  ASSERT_EQ(r, 0);
  // The angle is measured counter-clockwise from the first side: from +y round to +x is 360 - 90 =
  // 270 degrees, not the shorter 90.
  EXPECT_DOUBLE_EQ(c->GetAngle().GetAngleRadian(), 3 * M_PI / 2);
  EXPECT_EQ(Texte(c), "270.00");
  // The arc still runs counter-clockwise from the first side: its middle is a quarter turn
  // and a half past it, below and left of the centre.
  const Enregistreur e = Exploser(c);
  ASSERT_EQ(e.arcs.size(), 1u);
  // The first side is at 90 degrees, so the middle is at 90 + 135 = 225 degrees, about (-353.55,
  // -353.55, 0).
  EXPECT_TRUE(Proche(e.arcs[0][2], XPoint3(-500 * M_SQRT1_2, -500 * M_SQRT1_2, 0)));
}

TEST_F(CotationATest, ArcLengthAtTheFirstMeasuredPointAndSidesInsideTheArc) {
  int16_t r = -9;
  CotationA* c = Angle(XPoint3(1000, 0, 0), XPoint3(0, 1000, 0), &r, "L=^1");
  ASSERT_EQ(r, 0);
  // The length is taken at radius 1000, where the first point was clicked, not at the arc's 500:
  // about 1570.8 before formatting.
  EXPECT_EQ(Texte(c), "L=" + Unite(M_PI / 2 * 1000));
  base.Unlock();

  // The first point is now inside the arc, so its extension length is negative: 200 - 500 = -300.
  // The extension line then runs inward from x = 15500, across the arc at 500, to 200.
  c = Angle(XPoint3(200, 0, 0), XPoint3(0, 1000, 0), &r);
  ASSERT_EQ(r, 0);
  EXPECT_NEAR(c->GetLRap1(), -300, 1e-9);
  StyleCotation style;
  ASSERT_TRUE(c->GetStyleCotation(&style));
  XPoint3 a, b;
  ASSERT_TRUE(c->GetLigneRappel(&style, &a, &b, 0, 0));
  EXPECT_TRUE(Proche(a, XPoint3(500 + 15000, 0, 0)));  // it starts outside the arc
  EXPECT_TRUE(Proche(b, XPoint3(200, 0, 0)));          // and ends on the measured point
}

TEST_F(CotationATest, TemplatesKeepToThirtyCharacters) {
  int16_t r = -9;
  CotationA* c = Angle(XPoint3(1000, 0, 0), XPoint3(0, 1000, 0), &r);
  ASSERT_EQ(r, 0);
  StyleCotation style;
  c->GetStyleCotation(&style);
  struct Cas {
    std::string modele, attendu;
  } cas[] = {
      {std::string(31, 'x'), std::string(30, 'x')},
      {std::string(28, 'y') + "^0", std::string(28, 'y')},
      {std::string(25, 'z') + "^0", std::string(25, 'z') + "90.00"},
      {"^2^^0", "^2^90.00"},
      {"", ""},
  };
  // A value that does not fit is dropped whole: 28 characters and the 5 of 90.00 make 33, while 25
  // and 5 reach exactly 30. An unknown code such as ^2 stays as written, and a caret before
  // another caret is an ordinary character, not an escape.
  for (const Cas& k : cas) {
    char sortie[kTailleTexteCotation];
    c->TraiterTexte(&style, k.modele.c_str(), 0, 90, sortie);
    EXPECT_EQ(std::string(sortie), k.attendu) << k.modele;
  }
  // Two limits apply: the stored template keeps 31 characters, and the displayed text keeps 30 of
  // those.
  c->SetTexte(std::string(40, 'w').c_str());
  EXPECT_EQ(std::string(c->GetModele()), std::string(31, 'w'));
  EXPECT_EQ(Texte(c), std::string(30, 'w'));
}

TEST_F(CotationATest, DegenerateAndAlignedClicksAreRefused) {
  // Here r starts at 0, so the -1 must come from the refusal itself.
  int16_t r = 0;
  Angle(XPoint3(1000, 0, 0), XPoint3(1000, 0, 0), &r);
  EXPECT_EQ(r, -1);
  base.Unlock();
  // One point lies opposite the first side and the other in the same direction, so both align with
  // the centre.
  for (const XPoint3& p3 : {XPoint3(-1000, 0, 0), XPoint3(3000, 0, 0)}) {
    r = 0;
    Angle(XPoint3(1000, 0, 0), p3, &r);
    EXPECT_EQ(r, -1);
    base.Unlock();
  }
}

TEST_F(CotationATest, ExplosionAndPreviewAndPicking) {
  int16_t r = -9;
  CotationA* c = Angle(XPoint3(1000, 0, 0), XPoint3(0, 1000, 0), &r);
  ASSERT_EQ(r, 0);
  // The recorded letters read as SS for the extension lines, A for the arc, SS for an arrow, PYT
  // for the text and SS for the other arrow. With kElemSeul set, further down, only the first
  // three remain.
  Enregistreur e = Exploser(c);
  // Two extension lines, the arc, the start arrow, the text, the end arrow.
  EXPECT_EQ(e.suite, "SSASSPYTSS");
  ASSERT_EQ(e.arcs.size(), 1u);
  EXPECT_TRUE(Proche(e.arcs[0][1], XPoint3(0, 500, 0)));
  EXPECT_TRUE(Proche(e.arcs[0][2], XPoint3(500 * M_SQRT1_2, 500 * M_SQRT1_2, 0)));
  EXPECT_TRUE(Proche(e.textes[0].origine, XPoint3(300, 300, 0)));
  EXPECT_NEAR(e.textes[0].largeur.Norme(), e.textes[0].hauteur.Norme(), 1e-9);
  c->FlagON(kElemSeul);
  e = Exploser(c);
  EXPECT_EQ(e.suite, "SSA");

  XPoint3 milieu(250, 250, 0);
  EXPECT_EQ(c->CoinProche(&milieu), 0);
  XPoint3 p(0, 2000, 0);
  // The point is 2000 from the centre and the arc's radius is 500. PointProche then moves p itself
  // onto the arc.
  EXPECT_DOUBLE_EQ(c->DistPtElem(&p), 1500);
  c->PointProche(&p);
  EXPECT_EQ(p, XPoint3(0, 500, 0));
  XPoint3 q;
  EXPECT_EQ(c->GetPt(&q, 2), -1);
  XVecteur3 t;
  // The tangent at the start (500, 0, 0) is perpendicular to the radius and as long as it.
  c->GetTangenteDep(&t);
  EXPECT_TRUE(Proche(XPoint3(t.x, t.y, t.z), XPoint3(0, 500, 0)));
}

TEST_F(CotationATest, OlderRecordReadsAsTheCurrentForm) {
  CotationA source;
  const XPoint3 o(500, 0, 0), e(0, 500, 0);
  source.SetCotation(o, e, XVecteur3(0, 0, 1), 9);
  source.Modified();
  source.SetTexte("^0 deg");
  const std::vector<uint8_t> ancien = kivtest::EcrireAvec([&](TKivFile* f) {
    // The qualified call writes only the part common to dimensions; the older tail is then written
    // by hand. It takes eight doubles and a 32-byte template, 64 + 32 = 96 bytes, against 112 in
    // the current form.
    int16_t s = source.Cotation::Write(f);
    double v[] = {M_PI / 2, 500, -200, 30, 40, 0, 0, 0};
    for (double& d : v) s |= f->Write(&d);
    char modele[32] = "^0 deg";
    int32_t n = 32;
    s |= f->Write(modele, &n);
    return s;
  });
  ASSERT_EQ(ancien.size(), 84u + 74 + 96);
  // Read as the database reads it: the three leading longs first, then the dated reader.
  CotationA lu;
  const int16_t s = kivtest::LireAvec(ancien, [&](TKivFile* f) {
    int32_t tete[3];
    for (int32_t& v : tete) f->Read(&v);
    // The dated type selects the older reader, yet the element ends up with the current type and
    // is written back at the current length.
    return LireElem(&lu, kTypeCotationA260199, f);
  });
  ASSERT_EQ(s, 0);
  EXPECT_EQ(lu.GetType(), kTypeCotationA);
  EXPECT_DOUBLE_EQ(lu.GetAngle().GetAngleRadian(), M_PI / 2);
  EXPECT_EQ(lu.GetLRap2(), -200);
  EXPECT_EQ(lu.GetPosTexte().y, 40);
  EXPECT_EQ(lu.GetRotTexte(), 0);
  EXPECT_STREQ(lu.GetModele(), "^0 deg");
  EXPECT_EQ(kivtest::Ecrire(lu).size(), 84u + 74 + 112);
}

}  // namespace
