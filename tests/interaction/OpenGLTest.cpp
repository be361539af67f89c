// The drawing view's OpenGL switch from the View menu: the mode it gives the working-plane
// parameters and the device, the camera it keeps, the frame drawn through a (recorded) context,
// and the plain drawing kept where no context can be made.
#include <gtest/gtest.h>

#include <memory>

#include "DocumentEssai.h"
#include "interaction/CommandesOpenGL.h"
#include "params/PreferenceDoc.h"
#include "params/ViewParams.h"
#include "platform/gfx/GLRecorder.h"

namespace {

platform::gfx::GLRecordingContext* gContexte = nullptr;
int gContextesFaits = 0;

std::unique_ptr<platform::gfx::GLContext> Enregistreur() {
  auto c = std::make_unique<platform::gfx::GLRecordingContext>();
  gContexte = c.get();
  ++gContextesFaits;
  return c;
}

class OpenGLTest : public essai::DocumentInteraction {
 protected:
  void TearDown() override {
    platform::gfx::setGLContextFactory(nullptr);
    gContexte = nullptr;
    essai::DocumentInteraction::TearDown();
  }
  int32_t ModeParam() const { return doc_->GetPrefs()->fGreenParam->fModeOpenGL; }
  // The vertices compiled into the element's list the last time it was compiled.
  int SommetsDe(uint32_t id) {
    const double nom = doc_->GetBase()->GetElemBase(id)->GetIndexGL();
    doc_->GetBase()->Unlock();
    int n = 0;
    const auto& calls = gContexte->recorder.calls();
    for (size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].name != "newList" || calls[i].args[0] != nom) continue;
      n = 0;
      for (size_t j = i + 1; j < calls.size() && calls[j].name != "endList"; ++j)
        n += calls[j].name == "vertex" ? 1 : 0;
    }
    return n;
  }
  // The command, then the drawing it asked for.
  int16_t Commande(int16_t c) {
    const int16_t r = doc_->DoMenuChoice(c);
    host_.updateAll();
    return r;
  }
};

TEST_F(OpenGLTest, TheSwitchKeepsTheCameraAndDrawsThroughTheContext) {
  platform::gfx::setGLContextFactory(Enregistreur);
  const uint32_t segment = AjouterSegment(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
  ASSERT_EQ(Dessin()->SelectPhoto(1), 0);
  Photo avant;
  Dessin()->GetCurrentPhoto(&avant);

  EXPECT_EQ(Commande(kCommandeFacesOpenGL), 3);
  EXPECT_EQ(ModeParam(), kOpenGLFaces);
  EXPECT_TRUE(Dessin()->UseOpenGL());
  ASSERT_NE(gContexte, nullptr);
  EXPECT_GE(gContexte->frames, 1);
  // The segment's list was compiled and the model list replayed.
  EXPECT_GE(gContexte->recorder.count("newList"), 2);
  EXPECT_EQ(SommetsDe(segment), 2);
  Photo apres;
  Dessin()->GetCurrentPhoto(&apres);
  EXPECT_EQ(Dessin()->GetIndexPhoto(), 1u);
  EXPECT_EQ(apres, avant);

  // Lines mode compiles every list again, through the lines sink.
  gContexte->recorder.forget();
  EXPECT_EQ(Commande(kCommandeLignesOpenGL), 3);
  EXPECT_EQ(SommetsDe(segment), 2);
  EXPECT_GE(gContexte->recorder.count("materialv"), 1);  // the lines sink's pen

  // Back to the plain drawing: the context is released.
  EXPECT_EQ(Commande(kCommandeSansOpenGL), 3);
  EXPECT_EQ(ModeParam(), kOpenGLAucun);
  EXPECT_FALSE(Dessin()->UseOpenGL());
  EXPECT_EQ(Dessin()->GL(), nullptr);
}

// A new pixel format: a context of its own, every list compiled into it; nothing without OpenGL.
TEST_F(OpenGLTest, ANewPixelFormatRebuildsTheContextAndItsLists) {
  platform::gfx::setGLContextFactory(Enregistreur);
  const uint32_t segment = AjouterSegment(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
  ReconstruireContexteGL(*doc_);
  EXPECT_EQ(gContexte, nullptr) << "the plain drawing keeps no context";

  ASSERT_EQ(Commande(kCommandeFacesOpenGL), 3);
  ASSERT_NE(gContexte, nullptr);
  const int faits = gContextesFaits;
  ReconstruireContexteGL(*doc_);
  EXPECT_EQ(gContextesFaits, faits + 1);
  EXPECT_EQ(Dessin()->GL(), &gContexte->recorder);
  doc_->Tracer(3);
  host_.updateAll();
  EXPECT_GE(gContexte->frames, 1);
  EXPECT_EQ(SommetsDe(segment), 2);
}

TEST_F(OpenGLTest, WithoutAContextTheViewStaysPlain) {
  AjouterSegment(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
  EXPECT_EQ(Commande(kCommandeFacesOpenGL), 3);
  EXPECT_EQ(ModeParam(), kOpenGLFaces);
  EXPECT_FALSE(Dessin()->UseOpenGL());
  EXPECT_EQ(Dessin()->GL(), nullptr);
}

}  // namespace
