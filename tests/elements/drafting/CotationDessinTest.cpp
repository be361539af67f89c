// Dimensions on the model device: drawn through their explosion, with the default styles when
// the element names none that exists.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "elements/drafting/CotationL.h"
#include "elements/drafting/Drafting.h"
#include "render/DessinEssai.h"
#include "render/TDessin.h"

namespace {

using dessin_essai::Lignes;
using dessin_essai::Modele;

struct CotationDessin : Modele {
  void SetUp() override {
    Modele::SetUp();
    ASSERT_EQ(d->SelectPhoto(0), 0);
    d->SetPlanTravail(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
    port.clearLog();
  }
};

TEST_F(CotationDessin, TraceDrawsTheExplosionWithDefaultStylesWhenNoneIsFound) {
  alignas(8) unsigned char zone[sizeof(CotationL) + sizeof(SousCotL)];
  auto* c = new (zone) CotationL;
  c->ICotationL(nullptr, nullptr, 1);
  c->SetCotation(XPoint3(0, 0, 0), XPoint3(500000, 0, 0), XVecteur3(0, 0, 1), 4);
  c->Init1(0, 300000, 0, nullptr);
  c->Trace(d);
  // A new style: arrows (kind 1) at both ends of the part and at the origin, no extension line;
  // the text, under 5 pixels on a port, as its marker of two strokes.
  const std::vector<dessin_essai::Ligne> lignes = Lignes(port);
  EXPECT_EQ(lignes.size(), 9u);
  EXPECT_NE(std::find(lignes.begin(), lignes.end(), dessin_essai::Ligne{400, 300, 460, 300, {}}),
            lignes.end());
  c->~CotationL();
}

}  // namespace
