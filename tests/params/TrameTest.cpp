// The snap grid record: defaults, the 252-byte stored form field by field, a round trip that keeps
// limits, the point table left out of the record and the colour mapping of old files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/Liste.h"
#include "foundation/Palette.h"
#include "foundation/TKivFile.h"
#include "geometry/PlanProj.h"
#include "geometry/XPoint3.h"
#include "params/Trame.h"
#include "platform/Files.h"
#include "support/MemoryFile.h"

namespace {

using namespace kivtest;

}  // namespace

// The table widens flags, 32-bit colours and shorts to double so that one column type fits them
// all. A double holds such integers exactly, so the plain equality below loses nothing.
TEST(TrameTest, NewGridHoldsTheDefaults) {
  Trame* t = new Trame;
  ASSERT_NE(t, nullptr);
  struct Cas {
    const char* champ;
    double valeur;
    double attendu;
  };
  const Cas cas[] = {
      {"origin x", t->fOrigineX.Get(), 0},
      {"origin y", t->fOrigineY.Get(), 0},
      {"colour", static_cast<double>(t->fCouleur.GetValeur()),
       static_cast<double>(ColorFromClut(5))},
      {"visible", static_cast<double>(t->fVisible), 0},
      {"extent", static_cast<double>(t->fEtendue.GetValeur()), 10},
      {"angle", t->fAngle.Get(), 0},
      {"active", static_cast<double>(t->fActive), 0},
      {"kind", static_cast<double>(t->fType), kTrameRectangulaire},
      {"step x", t->fPasX.Get(), 100000},
      {"step y", t->fPasY.Get(), 100000},
      {"third step", t->fPas3.Get(), 100000},
      {"triangular step", t->fPasTriangle.Get(), 100000},
      {"radial step", t->fPasRayon.Get(), 100000},
      {"short value", static_cast<double>(t->fValeurCourte.GetValeur()), 5},
  };
  for (const Cas& c : cas) EXPECT_EQ(c.valeur, c.attendu) << c.champ;
  // The angle step is 5 degrees kept in radians, about 0.0873. It is compared with a tolerance
  // because the last bit can depend on the order in which the conversion multiplies and divides.
  EXPECT_NEAR(t->fPasAngle.Get(), 5 * std::numbers::pi / 180, 1e-15);
  // The point table exists, empty, as soon as the grid is built, and its element size is fixed at
  // one XPoint3. The tests below add points to it without creating it first.
  ASSERT_NE(t->GetPoints(), nullptr);
  EXPECT_EQ(t->GetPoints()->GetNbElem(), 0u);
  EXPECT_EQ(t->GetPoints()->GetTailleElem(), sizeof(XPoint3));
  delete t;
}

TEST(TrameTest, StoredFormIsFieldByField) {
  Trame t;
  t.fOrigineX.Set(25000);
  t.fOrigineY.Set(-1000);
  t.fVisible = 1;
  t.fEtendue.Set(7u);
  t.fAngle.SetAngleDegres(30);
  t.fActive = 1;
  t.fType = kTramePolaire;
  t.fPasX.Set(1000);
  t.fPasY.Set(2000);
  t.fPas3.Set(3000);
  t.fPasTriangle.Set(4000);
  t.fPasAngle.SetAngleDegres(90);
  t.fPasRayon.Set(6000);
  // The upper limit set here is looked for again at offset 250 and through Max() after the read,
  // so the test follows limits as well as values.
  t.fValeurCourte.SetLimits(0, 9);
  t.fValeurCourte.Set(8);

  int32_t size = 3;  // the count runs on from what it held
  t.DoNeedDiskSpace(size);
  const std::vector<uint8_t> bytes = Ecrire(t);
  ASSERT_EQ(bytes.size(), 252u);
  EXPECT_EQ(size, 3 + 252);

  // The offsets are running sums of packed fields, with no alignment padding. A real takes 24
  // bytes, a 32-bit number with its limits 12, a flag 1, the kind 4 and the short 6. So the colour
  // starts at 24 + 24 = 48, the visible flag at 60 and the extent at the odd offset 61. Inserting
  // or widening a field moves all that follow it.
  EXPECT_EQ(A<double>(bytes, 0), 25000.0);
  EXPECT_EQ(A<double>(bytes, 24), -1000.0);
  EXPECT_EQ(A<uint32_t>(bytes, 48), ColorFromClut(5));
  EXPECT_EQ(bytes[60], 1);                // visible
  EXPECT_EQ(A<uint32_t>(bytes, 61), 7u);  // extent
  // Angles are set in degrees but stored in radians: 30 degrees is written as pi / 6.
  EXPECT_NEAR(A<double>(bytes, 73), std::numbers::pi / 6, 1e-15);
  EXPECT_EQ(bytes[97], 1);  // active
  EXPECT_EQ(A<int32_t>(bytes, 98), kTramePolaire);
  EXPECT_EQ(A<double>(bytes, 102), 1000.0);  // steps x, y, third, triangular
  EXPECT_EQ(A<double>(bytes, 126), 2000.0);
  EXPECT_EQ(A<double>(bytes, 150), 3000.0);
  EXPECT_EQ(A<double>(bytes, 174), 4000.0);
  EXPECT_NEAR(A<double>(bytes, 198), std::numbers::pi / 2, 1e-15);
  EXPECT_EQ(A<double>(bytes, 222), 6000.0);
  EXPECT_EQ(A<int16_t>(bytes, 246), 8);  // short value, minimum, maximum
  EXPECT_EQ(A<int16_t>(bytes, 248), 0);
  EXPECT_EQ(A<int16_t>(bytes, 250), 9);

  // Writing the reread grid again and comparing the bytes checks the stored fields and their
  // limits in one go. The named checks after it show that the values also reached the right
  // members.
  Trame q;
  EXPECT_EQ(Lire(q, bytes), 0);
  EXPECT_EQ(Ecrire(q), bytes);
  EXPECT_EQ(q.fType, kTramePolaire);
  EXPECT_EQ(q.fValeurCourte.Max(), 9.0);
  EXPECT_EQ(q.fPasRayon.Min(), 0.0);
}

TEST(TrameTest, PointFileGridComesBackWithoutPoints) {
  Trame t;
  t.fType = kTrameFichier;
  const XPoint3 p(120, 340, 0);
  ASSERT_NE(t.GetPoints(), nullptr);
  t.GetPoints()->Ajouter(&p);
  // Without this check, an addition that failed would make the empty table at the end look like a
  // correct result.
  ASSERT_EQ(t.GetPoints()->GetNbElem(), 1u);

  Trame q;
  ASSERT_EQ(Lire(q, Ecrire(t)), 0);
  EXPECT_EQ(q.fType, kTrameFichier);
  ASSERT_NE(q.GetPoints(), nullptr);
  EXPECT_EQ(q.GetPoints()->GetNbElem(), 0u);
}

// The same bytes are read twice, and only the third argument of Lire differs. With 2 the stored 4
// is taken as a colour index and mapped; with 3 it is already the colour and must stay 4.
TEST(TrameTest, OldFilesColourIndexBecomesAColour) {
  Trame t;
  t.fCouleur.Set(4u);
  const std::vector<uint8_t> bytes = Ecrire(t);
  Trame q;
  EXPECT_EQ(Lire(q, bytes, 2), 0);
  EXPECT_EQ(q.fCouleur.GetValeur(), Index2BColor(4));
  Trame r;
  EXPECT_EQ(Lire(r, bytes, 3), 0);
  EXPECT_EQ(r.fCouleur.GetValeur(), 4u);
}

TEST(TrameTest, SnappingToEachKindOfGrid) {
  const PlanProj plan;  // the horizontal plane through the origin
  constexpr double kS = 100000;
  // The square root of 3. Rows of equilateral triangles of side kS lie kS * r3 / 2 apart, about
  // 86602.5, which places the vertex used in the table.
  const double r3 = 1.7320508075688772;
  struct Cas {
    const char* nom;
    int32_t type;
    uint8_t active;
    double origineX, pas, pasAngle;
    XPoint3 avant, apres;
  } cas[] = {
      {"kind 0 leaves the point", kTrameAucune, 1, 0, kS, 0, {149000, 7, 9}, {149000, 7, 9}},
      {"inactive: onto the plane only",
       kTrameRectangulaire,
       0,
       0,
       kS,
       0,
       {149000, 7, 9},
       {149000, 7, 0}},
      {"halves go to even", kTrameRectangulaire, 1, 0, kS, 0, {149000, -50000, 0}, {kS, 0, 0}},
      {"origin shifts the grid",
       kTrameRectangulaire,
       1,
       25000,
       kS,
       0,
       {140000, 0, 0},
       {125000, 0, 0}},
      {"zero step leaves the point",
       kTrameRectangulaire,
       1,
       0,
       0,
       0,
       {149000, 7, 9},
       {149000, 7, 9}},
      {"triangle vertex stays",
       kTrameTriangulaire,
       1,
       0,
       kS,
       0,
       {kS / 2, kS * r3 / 2, 0},
       {kS / 2, kS * r3 / 2, 0}},
      {"triangle quarter to origin", kTrameTriangulaire, 1, 0, kS, 0, {kS / 4, 0, 0}, {0, 0, 0}},
      {"polar", kTramePolaire, 1, 0, kS, std::numbers::pi / 2, {20000, 140000, 0}, {0, kS, 0}},
      {"polar origin", kTramePolaire, 1, 0, kS, std::numbers::pi / 2, {0, 0, 0}, {0, 0, 0}},
  };
  // Worked rows: 149000 / 100000 = 1.49 rounds to 1, and -0.5 rounds to the even 0. With the
  // origin at 25000, (140000 - 25000) / 100000 = 1.15 gives 1, hence 125000. For the polar row the
  // radius 141421 rounds to one step and the angle 81.9 degrees to one step of 90, hence (0,
  // 100000).
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Trame t;
    t.fType = c.type;
    t.fActive = c.active;
    t.fOrigineX.Set(c.origineX);
    t.fPasX.Set(c.pas);
    t.fPasY.Set(c.pas);
    t.fPasTriangle.Set(c.pas);
    t.fPasRayon.Set(c.pas);
    // A zero in the table means that the row does not care about the angle step, which then keeps
    // its default of 5 degrees.
    if (c.pasAngle != 0) t.fPasAngle.Set(c.pasAngle);
    XPoint3 p = c.avant;
    // Caler moves the point in place, so it works on a copy of the row's start point.
    t.Caler(&p, plan, 5000);
    EXPECT_NEAR(p.x, c.apres.x, 1e-6);
    EXPECT_NEAR(p.y, c.apres.y, 1e-6);
    EXPECT_NEAR(p.z, c.apres.z, 1e-6);
  }
}

TEST(TrameTest, PointFileGridTakesTheNearestPointWithinTheRadius) {
  const PlanProj plan;
  Trame t;
  t.fType = kTrameFichier;
  t.fActive = 1;
  // The distant point comes first, so taking the first entry of the table instead of the nearest
  // would fail.
  const XPoint3 points[] = {XPoint3(900000, 0, 0), XPoint3(10000, 20000, 0)};
  for (const XPoint3& q : points) t.GetPoints()->Ajouter(&q);
  XPoint3 p(13000, 21000, 5);
  t.Caler(&p, plan, 5000);
  // The offsets 3000 + 1000 = 4000 are within 5000. The point takes all three coordinates of the
  // table entry, so its height of 5 becomes 0.
  EXPECT_EQ(p, XPoint3(10000, 20000, 0));
  XPoint3 loin(14000, 22000, 5);  // 4000 + 2000 is not within 5000
  t.Caler(&loin, plan, 5000);
  // The straight distance here is about 4472, under 5000, so this case tells a sum of axis offsets
  // from a Euclidean distance. A point that finds no neighbour also keeps its height.
  EXPECT_EQ(loin, XPoint3(14000, 22000, 5));
}

TEST(TrameTest, PointFileLinesInTenthsOfAMillimetre) {
  const std::filesystem::path chemin =
      std::filesystem::temp_directory_path() / ("kiv-points-" + std::to_string(::getpid()));
  {
    // The inner scope closes the stream, so the text has left its buffer before LoadPointFile
    // opens the file.
    std::ofstream out(chemin);
    out << "12 34 56\n7\n\n1 2\n";
  }
  Trame t;
  EXPECT_EQ(t.LoadPointFile(), -1) << "no file named";
  t.fFichier.IFileName(platform::pathToColonName(chemin).c_str(), false, 0);
  ASSERT_EQ(t.LoadPointFile(), 0);
  ASSERT_EQ(t.GetPoints()->GetNbElem(), 2u);  // the lines without two numbers are skipped
  // Elements are counted from 1. The line "12 34 56" gives 12 * 10 and 34 * 10; its third number
  // is ignored and the height is 0.
  EXPECT_EQ(*static_cast<XPoint3*>(t.GetPoints()->GetElementFast(1)), XPoint3(120, 340, 0));
  EXPECT_EQ(*static_cast<XPoint3*>(t.GetPoints()->GetElementFast(2)), XPoint3(10, 20, 0));
  std::filesystem::remove(chemin);
  // A file that has gone leaves the table as it was.
  EXPECT_EQ(t.LoadPointFile(), -1);
  EXPECT_EQ(t.GetPoints()->GetNbElem(), 2u);
  // So does a FIFO in its place, refused without waiting for a writer, and a device.
  ASSERT_EQ(::mkfifo(chemin.c_str(), 0600), 0);
  EXPECT_EQ(t.LoadPointFile(), -1);
  std::filesystem::remove(chemin);
  t.fFichier.IFileName(platform::pathToColonName("/dev/zero").c_str(), false, 0);
  EXPECT_EQ(t.LoadPointFile(), -1);
  EXPECT_EQ(t.GetPoints()->GetNbElem(), 2u);
}

// A point file that is no regular file (a FIFO nobody writes to, an endless device) is refused at
// once, the table as it was; a long regular file gives no more points than the cap.
TEST(TrameTest, PointFileMustBeARegularFileAndItsPointsAreCapped) {
  const std::filesystem::path dossier =
      std::filesystem::temp_directory_path() / ("kiv-grille-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dossier);
  const std::filesystem::path fifo = dossier / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  Trame t;
  const XPoint3 p(1, 2, 0);
  // One point is put in beforehand, so a refused load that emptied the table would show as a count
  // of 0.
  t.GetPoints()->Ajouter(&p);
  for (const std::filesystem::path& chemin : {fifo, std::filesystem::path("/dev/zero"), dossier}) {
    SCOPED_TRACE(chemin.string());
    t.fFichier.IFileName(platform::pathToColonName(chemin).c_str(), false, 0);
    EXPECT_EQ(t.LoadPointFile(), -1);
    EXPECT_EQ(t.GetPoints()->GetNbElem(), 1u);
  }
  const std::filesystem::path long_ = dossier / "long.txt";
  {
    std::ofstream out(long_);
    // These lines are all valid points, ten more than the cap, so only the cap can explain a
    // smaller count. The load still returns 0 when it stops there.
    for (uint32_t i = 0; i < Trame::kMaxPointsFichier + 10; ++i) out << i << " 1\n";
  }
  t.fFichier.IFileName(platform::pathToColonName(long_).c_str(), false, 0);
  ASSERT_EQ(t.LoadPointFile(), 0);
  EXPECT_EQ(t.GetPoints()->GetNbElem(), Trame::kMaxPointsFichier);
  std::filesystem::remove_all(dossier);
}
