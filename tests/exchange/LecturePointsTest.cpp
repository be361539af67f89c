// Edit ▸ Import Points: a text file of points, one per line in millimetres, becomes point elements
// of the document in one undo step; lines that do not start with three numbers are skipped.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <fstream>
#include <vector>

#include "app/ServicesKiv.h"
#include "app/TApplicationKiV.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemTypes.h"
#include "elements/drafting/PntB.h"
#include "exchange/ExchangeAtLaunch.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "params/PntBParam.h"
#include "params/PreferenceDoc.h"
#include "platform/headless/HeadlessHost.h"
#include "support/TempHome.h"

namespace {

namespace fs = std::filesystem;

constexpr platform::CommandNumber kImporterPoints = 23012;

class LecturePoints : public ::testing::Test {
 protected:
  void SetUp() override {
    ServicesDocument::Installer(&services_);
    InstallerBibliothequeEchange();
    std::string error;
    ASSERT_TRUE(app_.buildMenuBar(128, &error)) << error;
    host_.start();
    ASSERT_TRUE(app_.Lance());
    ASSERT_TRUE(host_.chooseCommand(platform::kCommandNew));
    app_.processCommands();
    doc_ = dynamic_cast<TKivDoc*>(app_.documents().back().get());
    ASSERT_NE(doc_, nullptr);
  }
  void TearDown() override {
    app_.quit();
    app_.Terminer();
    ViderDemarrages();
    ServicesDocument::Installer(nullptr);
  }

  fs::path Fichier(const char* texte) {
    const fs::path f = temp_.root() / "points.txt";
    std::ofstream(f, std::ios::binary) << texte;
    return f;
  }
  // The points of the database, in order.
  std::vector<XPoint3> Points() {
    std::vector<XPoint3> points;
    BaseDD* base = doc_->GetBase();
    for (uint32_t id = 1; id <= base->GetNbElem(); ++id)
      if (auto* p = dynamic_cast<PntB*>(base->GetElemBase(id)); p != nullptr && !p->Is(kElemTue))
        points.push_back(p->GetPnt());
    base->Unlock();
    return points;
  }

  kivtest::TempHome temp_{"points"};
  ServicesKiv services_;
  TApplicationKiV app_;
  platform::HeadlessHost host_{app_};
  TKivDoc* doc_ = nullptr;
};

TEST_F(LecturePoints, EachLineOfThreeNumbersIsAPointAndTheImportIsOneUndoStep) {
  host_.dialogs().answerFile(
      Fichier("1 2 3\n"
              "\n"
              "40.5\t-6 +7.25\n"
              "8 9\n"          // two numbers: skipped
              "x 1 2 3\n"      // not a number first: skipped
              "10 20 30 40\n"  // a fourth number is ignored
              ));
  const uint32_t profondeur = doc_->GetBase()->GetUndoDepth();
  ASSERT_TRUE(host_.chooseCommand(kImporterPoints));
  const std::vector<XPoint3> points = Points();
  const XPoint3 attendus[] = {{10, 20, 30}, {405, -60, 72.5}, {100, 200, 300}};
  ASSERT_EQ(points.size(), std::size(attendus));
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_DOUBLE_EQ(points[i].x, attendus[i].x) << i;
    EXPECT_DOUBLE_EQ(points[i].y, attendus[i].y) << i;
    EXPECT_DOUBLE_EQ(points[i].z, attendus[i].z) << i;
  }
  auto* premier = dynamic_cast<PntB*>(doc_->GetBase()->GetElemBase(1));
  ASSERT_NE(premier, nullptr);
  EXPECT_EQ(premier->GetForce(), doc_->GetPrefs()->fPntBParam->fTaille.Get());
  doc_->GetBase()->Unlock();
  EXPECT_EQ(doc_->GetBase()->GetUndoDepth(), profondeur + 1);
  ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
  EXPECT_TRUE(Points().empty());
}

// Numbers that are no coordinates ("nan", "inf", or so large that they become infinite in the
// model's unit) refuse their line, and the lines refused are counted in the message.
TEST_F(LecturePoints, NonFiniteCoordinatesRefuseTheirLine) {
  host_.dialogs().answerFile(Fichier("1 2 3\n"
                                     "nan 2 3\n"
                                     "1 inf 3\n"
                                     "1 2 -infinity\n"
                                     "1 2 1e308\n"
                                     "NAN INF NAN\n"
                                     "4 5 6\n"));
  ASSERT_TRUE(host_.chooseCommand(kImporterPoints));
  const std::vector<XPoint3> points = Points();
  ASSERT_EQ(points.size(), 2u);
  for (const XPoint3& p : points)
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  EXPECT_DOUBLE_EQ(points[1].z, 60);
  char attendu[256];
  std::snprintf(attendu, sizeof attendu, GetKivMessage(557), 5);
  EXPECT_STREQ(gAfficheMessageBuffer, attendu);
}

TEST_F(LecturePoints, AFileWithoutPointsOrNoFileAddsNothing) {
  host_.dialogs().answerFile(Fichier("// only a comment\n1 2\n"));
  ASSERT_TRUE(host_.chooseCommand(kImporterPoints));
  EXPECT_TRUE(Points().empty());
  EXPECT_STREQ(gAfficheMessageBuffer, GetKivMessage(556));
  EXPECT_EQ(doc_->GetBase()->GetUndoDepth(), 0u);

  host_.dialogs().answerFile(temp_.root() / "missing.txt");
  ASSERT_TRUE(host_.chooseCommand(kImporterPoints));
  EXPECT_TRUE(Points().empty());
  host_.dialogs().cancelFile();
  ASSERT_TRUE(host_.chooseCommand(kImporterPoints));
  EXPECT_TRUE(Points().empty());
  EXPECT_TRUE(host_.dialogs().scriptDone());
}

// A copy of the imported points puts their picture, drawn as the view draws them, on the system
// clipboard.
TEST_F(LecturePoints, CopyPutsAPictureOnTheSystemClipboard) {
  host_.dialogs().answerFile(Fichier("0 0 0\n1000 500 0\n"));
  ASSERT_TRUE(host_.chooseCommand(kImporterPoints));
  ASSERT_EQ(Points().size(), 2u);
  BaseDD* base = doc_->GetBase();
  for (uint32_t id = 1; id <= base->GetNbElem(); ++id) base->GetElemBase(id)->FlagON(kElemSelect);
  base->Unlock();
  ASSERT_TRUE(host_.chooseCommand(104));
  EXPECT_EQ(host_.clipboard().pictureFlavour(), FourCC("PICT"));
  const std::vector<uint8_t>& picture = host_.clipboard().picture();
  // Size, frame, the version 2 header, and the end opcode last.
  ASSERT_GT(picture.size(), 40u);
  EXPECT_EQ(picture[picture.size() - 2], 0x00);
  EXPECT_EQ(picture[picture.size() - 1], 0xFF);
}

}  // namespace
