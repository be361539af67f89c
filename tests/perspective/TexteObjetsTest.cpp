// A text in a perspective: one text face carrying its frame, none when the eye lies in its plane.
#include <gtest/gtest.h>

#include "DocumentPers.h"
#include "elements/drafting/TexteEssai.h"
#include "hiddenline/PersFac.h"

namespace {

class TexteObjetsTest : public dessin_essai::BaseTexte {
 protected:
  void SetUp() override {
    BaseTexte::SetUp();
    ASSERT_EQ(InitPers(), 0);
  }
  void TearDown() override {
    FinPers();
    BaseTexte::TearDown();
  }
};

// Lying in z = 0: seen from above, one text face with the text's placement; from an eye in the
// plane, nothing; raised a little, the face again. Circles alone ask for it too; points do not.
TEST_F(TexteObjetsTest, OneTextFaceUnlessSeenEdgeOn) {
  const uint32_t id = AjouterTexte(u"Salle", XPoint3(0, 0, 0));
  struct Cas {
    XPoint3 oeil;
    bool seg, cer;
    int32_t faces;
  };
  const Cas cas[] = {{XPoint3(0, 0, 50000), true, false, 1},
                     {XPoint3(50000, -3000, 0), true, false, 0},
                     {XPoint3(50000, -3000, 100), true, false, 1},
                     {XPoint3(0, 0, 50000), false, true, 1},
                     {XPoint3(0, 0, 50000), false, false, 0}};
  for (const Cas& c : cas) {
    PrmPers prm = pers_essai::Contexte(c.oeil);
    prm.SetFiltre(c.seg, false, c.cer, !c.seg && !c.cer);
    prm.RAZTailles();
    prm.AjusteTailles();
    ArenePers arene;
    ASSERT_TRUE(arene.Reserve(prm.GetTaillePlace()));
    prm.SetPlace(arene.fZone.get(), arene.fTaille);
    base.GetElemBase(id)->CreeObj(prm);
    base.Unlock();
    int32_t faces = 0;
    pers_essai::Parcourt(*prm.GetObjet(), [&](PersObj& o, int32_t) {
      if (!o.IsType(kTypePersFace) || o.EstVide()) return;
      auto& f = static_cast<PersFace&>(o);
      ++faces;
      EXPECT_EQ(f.GetTypeFace(), PersFace::kFaceTexte);
      // Reading along x, the characters up y.
      EXPECT_GT(f.GetPTexte().GetBase().x, 0.0);
      EXPECT_NEAR(f.GetPTexte().GetBase().y, 0.0, 1e-9);
      EXPECT_GT(f.GetPTexte().GetHaut().y, 0.0);
    });
    EXPECT_EQ(faces, c.faces) << c.oeil.x << " " << c.oeil.z;
  }
}

}  // namespace
