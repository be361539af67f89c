// The OpenGL list of a placed drawing whose sub-base keeps a saved view: while the content is
// recorded the device looks through that view's camera slot, with the camera of the saved view at
// the plan camera's scale; afterwards the slot and camera selected before come back, and the slot
// keeps the new camera. Without a saved view the device's camera is not touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "OutilsEssai.h"
#include "database/BddListe.h"
#include "database/ElemD.h"
#include "database/FichierKiV.h"
#include "elements/building/Accessoire2D.h"
#include "foundation/TFileName.h"
#include "params/Acc2Param.h"
#include "platform/Files.h"
#include "platform/gfx/GLRecorder.h"
#include "render/ProcAction.h"
#include "tools/FoncDessinPlace.h"

namespace fs = std::filesystem;

namespace {

std::unique_ptr<platform::gfx::GLContext> EnregistreurCamera() {
  return std::make_unique<platform::gfx::GLRecordingContext>();
}

// A sink that notes, for every segment or face the content sends, the device's selected camera
// slot and camera.
class SinkCamera : public ProcDessin {
 public:
  explicit SinkCamera(TDessin* d) : ProcDessin(d, kModeExplosion) {}
  int16_t ActionSeg(const XPoint3&, const XPoint3&) override { return Noter(); }
  int16_t ActionPathLineTo(const XPoint3&) override { return Noter(); }
  int16_t ActionFac3(const XPoint3&, const XPoint3&, const XPoint3&) override { return Noter(); }
  int16_t ActionFac4(const XPoint3&, const XPoint3&, const XPoint3&, const XPoint3&) override {
    return Noter();
  }
  std::vector<uint32_t> emplacements;
  Photo photo;

 private:
  int16_t Noter() {
    emplacements.push_back(device->GetIndexPhoto());
    device->GetCurrentPhoto(&photo);
    return 0;
  }
};

class CameraDessinPlaceTest : public outils_essai::DocumentOutils {
 protected:
  // A layout sheet with a plan of one block placed at (5000, 5000); its identifier.
  uint32_t Placer() {
    const fs::path p = temp_.root() / "Plan.kiv";
    EXPECT_TRUE(outils_essai::EcrirePlanUnBloc(p));
    EXPECT_TRUE(host_.chooseCommand(11));
    app_.processCommands();
    Suivre(dynamic_cast<TKivDoc*>(app_.documents().back().get()));
    ElemBddListe::gProfondeur = 0;
    ElemBddListe e;
    const std::string nom = platform::pathToColonName(p);
    e.IElemBddListe(TFileName(nom.c_str(), false, 0), kBddModeAbsolu, kBddAcc2);
    base_->GetAcc2Liste()->Ajouter(&e);
    base_->GetAcc2Liste()->Unlock();
    e.OublierBase();
    doc_->GetPrefs()->fAcc2Param->fBibliotheque.Set(1);
    EXPECT_TRUE(host_.chooseCommand(kCmdPoseDrawing));
    host_.moveMouse(*vue_, Pixel(5000, 5000));
    Clic(5000, 5000);
    const auto ids = Vivants(kTypeAccessoire2D);
    return ids.size() == 1 ? ids[0] : 0;
  }
  // The element's list recorded through the sink.
  void Enregistrer(uint32_t id, SinkCamera& sink) {
    auto* a = static_cast<Accessoire2D*>(base_->GetElemBase(id));
    a->TraceGL(&sink);
    base_->Unlock();
  }
  void TearDown() override {
    d_->SetModeOpenGL(kOpenGLAucun);
    d_->CleanupOpenGL();
    platform::gfx::setGLContextFactory(nullptr);
    DocumentOutils::TearDown();
  }
  void OpenGL() {
    platform::gfx::setGLContextFactory(EnregistreurCamera);
    d_->SetModeOpenGL(kOpenGLFaces);
    vue_->invalidateAll();
    host_.updateAll();
    ASSERT_NE(d_->GL(), nullptr);
  }
};

TEST_F(CameraDessinPlaceTest, TheListIsRecordedThroughTheSavedViewsCameraWhichIsGivenBackAfter) {
  const uint32_t id = Placer();
  ASSERT_NE(id, 0u);
  OpenGL();
  {
    auto* a = static_cast<Accessoire2D*>(base_->GetElemBase(id));
    BaseDD* sb = a->GetAccBase();
    ASSERT_NE(sb, nullptr);
    sb->SetIndexPhoto(2);
    sb->GetPhoto() = Photo(XPoint3(100, 200, 0), XPoint3(100, -5000, 3000), 1, 1, XPoint2(7, 7));
    base_->Unlock();
  }
  Photo plan;
  d_->GetPhoto(0, &plan);
  const uint32_t avant = d_->GetIndexPhoto();
  ASSERT_EQ(avant, 0u);
  SinkCamera sink(d_);
  Enregistrer(id, sink);
  ASSERT_FALSE(sink.emplacements.empty()) << "the content reached the sink";
  EXPECT_EQ(sink.emplacements, std::vector<uint32_t>(sink.emplacements.size(), 2u));
  EXPECT_TRUE(outils_essai::Proche(sink.photo.fCible, XPoint3(100, 200, 0)));
  EXPECT_TRUE(outils_essai::Proche(sink.photo.fObservateur, XPoint3(100, -5000, 3000)));
  EXPECT_EQ(sink.photo.fNumerateur, plan.fNumerateur);
  EXPECT_EQ(sink.photo.fDenominateur, plan.fDenominateur);
  // The plan camera is selected again; slot 2 keeps the new camera.
  EXPECT_EQ(d_->GetIndexPhoto(), avant);
  Photo apres, deux;
  d_->GetCurrentPhoto(&apres);
  EXPECT_EQ(apres, plan);
  d_->GetPhoto(2, &deux);
  EXPECT_TRUE(outils_essai::Proche(deux.fCible, XPoint3(100, 200, 0)));

  // Without a saved view's slot the device keeps its camera throughout.
  {
    auto* a = static_cast<Accessoire2D*>(base_->GetElemBase(id));
    a->GetAccBase()->SetIndexPhoto(0);
    base_->Unlock();
  }
  SinkCamera sans(d_);
  Enregistrer(id, sans);
  ASSERT_FALSE(sans.emplacements.empty());
  EXPECT_EQ(sans.emplacements, std::vector<uint32_t>(sans.emplacements.size(), 0u));
}

}  // namespace
