// The quantity survey: the titles of an empty drawing, UTF-8 lines ended by a carriage return, one decimal
// separator for lengths and numbers, frame rows (turned or not, with or without their opening),
// which elements are listed, and a room's row under its column headings.
#include <gtest/gtest.h>

#include <limits>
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
    if (titre == kMessageMetreBlocs || titre == kMessageMetrePieces) i = texte.find('\r', i) + 1;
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

// An empty first line, then the rooms' title; each column heading names its unit, the lengths'
// from the document's length unit, and no heading line ends with a tab.
TEST_F(Metre, AnEmptyDrawingGivesOnlyTheTitles) {
  auto m = [](int16_t n) { return std::string(GetKivMessage(n)) + "\r"; };
  EXPECT_EQ(Exporter(), "\r" + m(309) +
                            "Mean height (cm)\tPerimeter (cm)\tArea (m2)\tVolume (m3)\tLabel\r" +
                            "\r" + m(425) + "\r" + m(426) + "\r" + m(427) +
                            "Number\tReference\tLayer\tVolume (m3)\tArea (m2)\r");
  base.GetUniteLongeur()->Initm1000();
  EXPECT_EQ(Exporter().find("Mean height (m)\tPerimeter (m)\t"), 1 + m(309).size());
  base.GetUniteLongeur()->Initcm();
}

// Whatever the user's separator, the numbers take the one of the lengths beside them when the
// length unit counts in decimals; a unit in feet and inches leaves the user's.
TEST_F(Metre, NumbersAndLengthsShareOneDecimalSeparator) {
  Boite(base, XPoint3(0, 0, 0), XPoint3(100000, 100000, 100000));
  Piece(base,
        {XPoint3(0, 0, 0), XPoint3(400000, 0, 0), XPoint3(400000, 300000, 0),
         XPoint3(0, 300000, 0)},
        "Salon ^S");
  Unite& unite = *base.GetUniteLongeur();
  const struct {
    char utilisateur, unite, attendu;
  } cas[] = {{'.', ',', ','}, {',', ',', ','}, {',', '.', '.'}, {'.', 0, '.'}, {',', 0, ','}};
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string("user ") + c.utilisateur + " unit " + (c.unite != 0 ? c.unite : '-'));
    const platform::ScopedLocale locale({c.utilisateur, ' ', platform::DateOrder::DayMonthYear});
    if (c.unite != 0) {
      unite.Initcm();
      char separateur[2] = {c.unite, 0};
      unite.Suffixe(2).SetStr(separateur);
    } else {
      unite.InitPiedPouce();
    }
    const std::string texte = Exporter();
    const std::string sep(1, c.attendu);
    EXPECT_NE(texte.find("\t1" + sep + "000000\t1" + sep + "000000\t0\r"), std::string::npos)
        << texte;
    const std::vector<std::string> piece = Champs(Rangees(texte, kMessageMetrePieces).at(0));
    EXPECT_EQ(piece.at(2).substr(0, 3), "12" + sep) << texte;
    // The label's area too.
    EXPECT_EQ(piece.at(4), "Salon 12" + sep + "0 m2") << texte;
    if (c.unite != 0) {
      EXPECT_NE(piece.at(1).find(c.unite), std::string::npos) << piece.at(1);
    }
  }
  unite.Initcm();
}

// Lines end with a carriage return alone; texts of the model are written in UTF-8.
TEST_F(Metre, TheSurveyIsUtf8WithCarriageReturns) {
  Piece(base,
        {XPoint3(0, 0, 0), XPoint3(400000, 0, 0), XPoint3(400000, 300000, 0),
         XPoint3(0, 300000, 0)},
        "Entr\x8E" "e");  // "Entrée" in the model's 8-bit characters
  const std::string texte = Exporter();
  EXPECT_EQ(texte.find('\n'), std::string::npos);
  EXPECT_NE(texte.find("\tEntr\xC3\xA9" "e\r"), std::string::npos) << texte;
}

TEST_F(Metre, ABlockRowGivesItsVolumeAndArea) {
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

// A block or a room whose quantity is no number (a corner or a point read as NaN or infinite)
// leaves the field empty; the other fields and rows are written as usual.
TEST_F(Metre, AQuantityThatIsNoNumberLeavesItsFieldEmpty) {
  const platform::ScopedLocale virgule({',', '.', platform::DateOrder::DayMonthYear});
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const uint32_t sain = Boite(base, XPoint3(0, 0, 0), XPoint3(100000, 100000, 100000));
  for (const XPoint3& coin : {XPoint3(nan, 0, 0), XPoint3(inf, 0, 0), XPoint3(0, -inf, 0)}) {
    const uint32_t bloc = Boite(base, XPoint3(0, 0, 0), XPoint3(100000, 100000, 100000));
    static_cast<Bloc*>(base.GetElemBase(bloc))->SetPtBas(coin, 2);
  }
  Piece(base, {XPoint3(0, 0, 0), XPoint3(nan, 0, 0), XPoint3(400000, 300000, 0)}, "Salon");
  base.Unlock();
  const std::string texte = Exporter();
  EXPECT_EQ(texte.find("nan"), std::string::npos) << texte;
  EXPECT_EQ(texte.find("inf"), std::string::npos) << texte;
  EXPECT_EQ(texte.find("2147483648"), std::string::npos) << texte;
  const std::vector<std::string> blocs = Rangees(texte, kMessageMetreBlocs);
  ASSERT_EQ(blocs.size(), 4u);
  EXPECT_EQ(Champs(blocs[0]).at(3), "1,000000");
  EXPECT_EQ(sain, 1u);
  for (size_t i = 1; i < blocs.size(); ++i) {
    const std::vector<std::string> champs = Champs(blocs[i]);
    ASSERT_EQ(champs.size(), 6u) << blocs[i];
    EXPECT_EQ(champs[0], std::to_string(i + 1));
    EXPECT_EQ(champs[3], "") << blocs[i];
    EXPECT_EQ(champs[4], "") << blocs[i];
    EXPECT_EQ(champs[5], "0") << blocs[i];
  }
  const std::vector<std::string> pieces = Rangees(texte, kMessageMetrePieces);
  ASSERT_EQ(pieces.size(), 1u);
  const std::vector<std::string> champs = Champs(pieces[0]);
  ASSERT_EQ(champs.size(), 5u) << pieces[0];
  EXPECT_EQ(champs[2], "") << pieces[0];
  EXPECT_EQ(champs[4], "Salon");
}

// A wall read with one corner coordinate tiny (5000 read as 9.75e-310) still has a volume: the
// normal of its side is not lost to the underflow of its squared length.
TEST_F(Metre, AWallWithATinyCornerCoordinateHasAVolume) {
  const platform::ScopedLocale virgule({',', '.', platform::DateOrder::DayMonthYear});
  const XPoint3 bas[4] = {XPoint3(0, 0, 0), XPoint3(0, 200, 0), XPoint3(9.75e-310, 200, 0),
                          XPoint3(5000, 0, 0)};
  const XPoint3 haut[4] = {XPoint3(0, 0, 2500), XPoint3(0, 200, 2500), XPoint3(5000, 200, 2500),
                           XPoint3(5000, 0, 2500)};
  const uint32_t mur = Boite(base, XPoint3(0, 0, 0), XPoint3(1, 1, 1));
  static_cast<Bloc*>(base.GetElemBase(mur))->SetPtBasHaut(bas, haut);
  base.Unlock();
  const std::vector<std::string> rangees = Rangees(Exporter(), kMessageMetreBlocs);
  ASSERT_EQ(rangees.size(), 1u);
  const std::string volume = Champs(rangees[0]).at(3);
  EXPECT_NE(volume, "") << rangees[0];
  EXPECT_NE(volume, "0,000000") << rangees[0];
}

// A wall's volume is what is left once its openings are taken out: of an opening that reaches out
// of the wall, only the part inside it; the openings of another wall or killed ones take nothing.
TEST_F(Metre, AWallsVolumeIsNetOfItsOpenings) {
  // 6 m x 0.2 m x 2.5 m: 3 m3.
  const uint32_t mur = Boite(base, XPoint3(0, 0, 0), XPoint3(600000, 20000, 250000));
  const uint32_t autre = Boite(base, XPoint3(0, 100000, 0), XPoint3(600000, 120000, 250000));
  // A door 0.9 m x 2.1 m through the wall, a window 1.2 m x 1 m standing 10 cm out on each side.
  Ouverture(base, mur, XPoint3(100000, 0, 0), XPoint3(190000, 20000, 210000));
  Ouverture(base, mur, XPoint3(300000, -10000, 100000), XPoint3(420000, 30000, 200000));
  const uint32_t tuee = Ouverture(base, autre, XPoint3(100000, 100000, 0),
                                  XPoint3(190000, 120000, 210000));
  base.GetElemBase(tuee)->FlagON(kElemTue);
  base.Unlock();
  const std::vector<std::string> rangees = Rangees(Exporter(), kMessageMetreBlocs);
  ASSERT_EQ(rangees.size(), 2u);
  // 3 - 0.9 x 0.2 x 2.1 - 1.2 x 0.2 x 1.
  EXPECT_EQ(Champs(rangees[0]).at(3), "2,382000") << rangees[0];
  EXPECT_EQ(Champs(rangees[0]).at(4), "1,200000") << rangees[0];
  EXPECT_EQ(Champs(rangees[1]).at(3), "3,000000") << rangees[1];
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
  EXPECT_EQ(champs[2], "12,000000");  // the separator of the lengths
  // As many headings as fields.
  const std::string texte = Exporter();
  const size_t titres = texte.find('\r', texte.find(GetKivMessage(kMessageMetrePieces))) + 1;
  EXPECT_EQ(Champs(texte.substr(titres, texte.find('\r', titres) - titres)).size(), champs.size());
  EXPECT_EQ(champs[4], "Salon");
}

}  // namespace
