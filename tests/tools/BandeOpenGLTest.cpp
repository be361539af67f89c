// The drawing view through a recorded OpenGL context: the tool's rubber band compiled into the
// database's band list at each pointer move and shown within the frame, emptied when the band
// goes; the snap grid as the grid list.
#include <gtest/gtest.h>

#include <memory>

#include "OutilsEssai.h"
#include "interaction/CommandesOpenGL.h"
#include "platform/gfx/GLRecorder.h"

namespace {

using platform::gfx::GLRecorder;

platform::gfx::GLRecordingContext* gContexte = nullptr;

std::unique_ptr<platform::gfx::GLContext> Enregistreur() {
  auto c = std::make_unique<platform::gfx::GLRecordingContext>();
  gContexte = c.get();
  return c;
}

class BandeOpenGLTest : public outils_essai::DocumentOutils {
 protected:
  void SetUp() override {
    platform::gfx::setGLContextFactory(Enregistreur);
    DocumentOutils::SetUp();
  }
  void TearDown() override {
    DocumentOutils::TearDown();
    platform::gfx::setGLContextFactory(nullptr);
    gContexte = nullptr;
  }
  GLRecorder& rec() { return gContexte->recorder; }
  // The vertices compiled into list `nom` the last time it was compiled; -1 when it was not.
  int Sommets(double nom) {
    int n = -1;
    const auto& calls = rec().calls();
    for (size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].name != "newList" || calls[i].args[0] != nom) continue;
      n = 0;
      for (size_t j = i + 1; j < calls.size() && calls[j].name != "endList"; ++j)
        n += calls[j].name == "vertex" ? 1 : 0;
    }
    return n;
  }
  bool Appelee(double nom) {
    for (const auto& c : rec().named("callList"))
      if (c.args[0] == nom) return true;
    return false;
  }
};

TEST_F(BandeOpenGLTest, ThePointersBandAndTheGridAreListsOfTheFrame) {
  Trame* trame = doc_->GetPrefs()->fTrame;
  trame->fVisible = 1;
  trame->fEtendue.Set(1);
  ASSERT_EQ(doc_->DoMenuChoice(kCommandeFacesOpenGL), 3);
  host_.updateAll();
  ASSERT_NE(gContexte, nullptr);
  ASSERT_TRUE(d_->UseOpenGL());
  // The grid of 3 x 3 points (and the working plane's normal) is compiled and shown.
  const double grille = base_->GetListeGL(0);
  EXPECT_GE(Sommets(grille), 9);
  EXPECT_TRUE(Appelee(grille));

  // A pointer move with the wall tool: its crosshair (two lines) is compiled into the band list,
  // and the frame shown again calls it.
  ASSERT_TRUE(host_.chooseCommand(1000));
  host_.updateAll();
  rec().forget();
  const int images = gContexte->frames;
  host_.moveMouse(*vue_, Pixel(20000, 10000));
  const double bande = base_->GetListeGL(1);
  ASSERT_NE(bande, 0);
  EXPECT_GE(Sommets(bande), 4) << rec().listing();
  EXPECT_TRUE(Appelee(bande));
  EXPECT_GT(gContexte->frames, images);

  // The band taken off the view leaves the list empty.
  rec().forget();
  doc_->FonctionActive()->RAZReticule();
  host_.updateAll();
  EXPECT_EQ(Sommets(bande), 0);
}

}  // namespace
