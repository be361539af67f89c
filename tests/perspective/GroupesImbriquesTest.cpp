// A document of blocks, openings and faces under groups nested several levels deep, seen from
// outside its box (the eye set back from the box's centre by 1.5 and 2 times its sizes and raised
// by 1.2 times its height, less 10 cm each way), in a perspective and in a horizontal section
// through the centre: each run is done, with pieces, and its exact cuts stay a few per mask and
// segment rather than growing with the depth of the groups.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "DocumentPers.h"
#include "database/FichierKiV.h"
#include "elements/building/AccessoireEssai.h"
#include "hiddenline/EqPers.h"

namespace {

using namespace pers_essai;

class GroupesImbriquesTest : public DocumentPersSur<accessoire_essai::BaseAccessoires> {};

TEST_F(GroupesImbriquesTest, RunFromOutsideItsBoxIsDoneInPerspectiveAndSection) {
  BaseDD lu;
  ASSERT_EQ(lu.IBaseDD(nullptr, 0, 1), 0);
  const std::filesystem::path doc =
      std::filesystem::path(KIV_TEST_DATA) / "documents" / "nested-groups.kiv";
  ASSERT_EQ(LireDocumentKiV(lu, doc, nullptr), 0);
  XPoint3 min, max;
  lu.GetEncombrement(&min, &max);
  lu.Unlock();
  ASSERT_LT(min.x, max.x);
  const XVecteur3 taille = max - min;
  const XPoint3 centre = min + taille * 0.5;
  const XPoint3 oeil(centre.x - 1.5 * taille.x - 10000, centre.y - 2 * taille.y - 10000,
                     centre.z + 1.2 * taille.z - 10000);
  for (const bool section : {false, true}) {
    SCOPED_TRACE(section ? "section" : "perspective");
    PrmPers prm = Contexte(oeil, true);
    if (section) prm.SetCoupe(XPlan(centre, XVecteur3(0, 0, 1)));
    prm.SetFils(1);
    ArenePers arene;
    EXPECT_EQ(CalculPers(lu, prm, arene, nullptr, true), kPersFait);
    lu.Unlock();
    EXPECT_FALSE(Pieces(*prm.GetObjet()).empty());
    EXPECT_LT(EqPers::fNbCoupe, 5000u);
  }
}

}  // namespace
