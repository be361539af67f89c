// The quantity survey: the titles of an empty drawing, a block's row with the user's decimal
// separator, frame rows (turned or not, with or without their opening), which elements are listed,
// and a room's row.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ExportEssai.h"
#include "elements/building/Accessoire.h"
#include "exchange/Metre.h"
#include "foundation/Messages.h"
#include "foundation/Unite.h"
#include "platform/Locale.h"

namespace {

using namespace export_essai;

class Metre : public BaseExport {
 protected:
  void SetUp() override {
    BaseExport::SetUp();
    avant_ = gMess;
    gMess = &messages_;
  }
  void TearDown() override {
    gMess = avant_;
    BaseExport::TearDown();
  }
  std::string Exporter() {
    int16_t status = -1;
    const std::string texte =
        Ecrit([&](TKivFile* f) { return WriteMetreFile(base, f, nullptr); }, &status);
    EXPECT_EQ(status, 0);
    base.Unlock();
    return texte;
  }
  // The rows between a section's title and the next empty line.
  std::vector<std::string> Rangees(const std::string& texte, int16_t titre) {
    std::vector<std::string> out;
    size_t i = texte.find(std::string(GetKivMessage(titre)) + "\r");
    if (i == std::string::npos) return out;
    i = texte.find('\r', i) + 1;
    if (titre == kMessageMetreBlocs) i = texte.find('\r', i) + 1;
    while (i < texte.size() && texte[i] != '\r') {
      const size_t fin = texte.find('\r', i);
      out.push_back(texte.substr(i, fin - i));
      i = fin + 1;
    }
    return out;
  }
  std::string Longueur(double l) {
    char t[kTailleTexteUnite];
    base.GetUniteLongeur()->NumToPouce(l, t);
    return t;
  }
  uint32_t Cadre(uint32_t pere, bool tourne) {
    return Ajouter(base, kTypeAccessoire3D, sizeof(Accessoire3D), [&](ElemBase* e) {
      auto* a = static_cast<Accessoire3D*>(e);
      a->SetBibID(1);
      a->FlagON(kAccHuisserie);
      if (tourne) a->FlagON(kAccMiroir);
      if (pere != 0) a->SetIDPere(pere);
    });
  }
  ResSTR messages_{1999};
  ResSTR* avant_ = nullptr;

  static std::vector<std::string> Champs(const std::string& rangee) {
    std::vector<std::string> out(1);
    for (char c : rangee) {
      if (c == '\t')
        out.emplace_back();
      else
        out.back() += c;
    }
    return out;
  }
};

TEST_F(Metre, AnEmptyDrawingGivesOnlyTheTitles) {
  auto m = [](int16_t n) { return std::string(GetKivMessage(n)) + "\r"; };
  EXPECT_EQ(Exporter(), "\r" + m(309) + "\r" + m(425) + "\r" + m(426) + "\r" + m(427) + m(428));
}

TEST_F(Metre, ABlockRowGivesItsVolumeAndAreaWithTheUsersSeparator) {
  const platform::ScopedLocale virgule({',', '.', platform::DateOrder::DayMonthYear});
  const uint32_t cube = Boite(base, XPoint3(0, 0, 0), XPoint3(100000, 100000, 100000));
  const uint32_t cache = Boite(base, XPoint3(0, 0, 0), XPoint3(200000, 100000, 50000));
  const uint32_t tue = Boite(base, XPoint3(0, 0, 0), XPoint3(100000, 100000, 100000));
  base.GetElemBase(cache)->FlagOFF(kElemCalqueVisible);  // a hidden layer is listed
  base.GetElemBase(tue)->FlagON(kElemTue);
  const std::string calque = std::to_string(base.GetElemBase(cube)->GetCalque());
  base.Unlock();
  EXPECT_EQ(Rangees(Exporter(), kMessageMetreBlocs),
            (std::vector<std::string>{"1\t0\t" + calque + "\t1,000000\t1,000000\t0",
                                      "2\t0\t" + calque + "\t1,000000\t2,000000\t0"}));
}

TEST_F(Metre, FrameRowsTellTurnedFramesAndMeasureTheirOpening) {
  const uint32_t mur = Boite(base, XPoint3(0, 0, 0), XPoint3(600000, 20000, 250000));
  const uint32_t ouv = Ouverture(base, mur, XPoint3(100000, 0, 0), XPoint3(190000, 20000, 210000));
  Cadre(ouv, false);
  Cadre(0, true);  // without an opening: no sizes
  const std::vector<std::string> rangees = Rangees(Exporter(), kMessageMetreHuisseries);
  ASSERT_EQ(rangees.size(), 2u);
  const std::vector<std::string> champs = Champs(rangees[0]);
  ASSERT_EQ(champs.size(), 5u) << rangees[0];
  EXPECT_EQ(champs[0], "S");
  EXPECT_EQ(champs[3], Longueur(210000));
  EXPECT_EQ((std::set<std::string>{champs[2], champs[4]}),
            (std::set<std::string>{Longueur(90000), Longueur(20000)}));
  EXPECT_EQ(rangees[1], "R\t\t\t\t");
  EXPECT_TRUE(Rangees(Exporter(), kMessageMetreAccessoires).empty());
}

TEST_F(Metre, ARoomRowGivesItsQuantitiesAndLabel) {
  const platform::ScopedLocale point({'.', ',', platform::DateOrder::DayMonthYear});
  Piece(base,
        {XPoint3(0, 0, 0), XPoint3(400000, 0, 0), XPoint3(400000, 300000, 0),
         XPoint3(0, 300000, 0)},
        "Salon");
  const std::vector<std::string> rangees = Rangees(Exporter(), kMessageMetrePieces);
  ASSERT_EQ(rangees.size(), 1u);
  const std::vector<std::string> champs = Champs(rangees[0]);
  ASSERT_EQ(champs.size(), 5u) << rangees[0];
  EXPECT_EQ(champs[1], Longueur(1400000));
  EXPECT_EQ(champs[2], "12.000000");
  EXPECT_EQ(champs[4], "Salon");
}

}  // namespace
