// The old 2D Mac drawing loader: records of each type into canonical records with the default
// factor (one legacy unit is 1000 length units), the stream kept aligned by each record's declared
// length, and damaged lengths refused.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "ChargeurEssai.h"
#include "EcrivainAncien.h"
#include "exchange/Old2DMacLoader.h"

namespace {

using ancien::Charger;
using ancien::FichierMemoire;
using ancien::Octets;
using ancien::Points;
using ancien::Proche;
using ancien::Records;

// Loads a whole drawing on construction and keeps the status for the test to judge. The loader
// reads from fichier after receiving its pointer, so fichier is declared first: it is built before
// the loader and destroyed after it.
struct Chargement {
  explicit Chargement(const Octets& octets) : fichier(octets) {
    // A fatal ASSERT cannot be used in a constructor, so a failed initialisation is reported and
    // the load still runs.
    EXPECT_EQ(loader.IOld2DMacLoader(fichier.get()), 0);
    status = Charger(loader);
  }
  FichierMemoire fichier;
  Old2DMacLoader loader;
  int16_t status = 0;
};

// An arc's three points sit on it at the start, the middle of the sweep and the end.
void ArcAttendu(Old2DMacLoader& l, const TCanonique* c, double a0, double a1, double r) {
  // The arc is centred on the origin and must have at least three points, since p is indexed
  // without a size check. Angles are in radians and r is already in length units.
  const std::vector<XPoint3> p = Points(l, c);
  const double a[3] = {a0, (a0 + a1) / 2, a1};
  for (int k = 0; k < 3; ++k)
    EXPECT_TRUE(Proche(p[k], XPoint3(r * std::cos(a[k]), r * std::sin(a[k]), 0), 1e-6)) << k;
}

TEST(Old2DMacLoader, ArcsAreNormalisedAndFullTurnsBecomeCircles) {
  // Angles are in tenths of a degree and may run past zero: 3000 to 600 must become -600 to 600,
  // not a sweep back through 180 degrees. The radius 10 becomes 10 * 1000 = 10000.
  Chargement c(ancien::Dessin2D({ancien::Cercle(0, 0, 0, 10, 3000, 600),
                                 ancien::Cercle(0, 0, 0, 10, 0, 3600),
                                 ancien::Cercle(0, 0, 0, 10, -900, 900)}));
  ASSERT_EQ(c.status, 0);
  const auto r = Records(c.loader);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0]->fType, kCanArc);  // 300 to 60 degrees: -60 .. 60
  ArcAttendu(c.loader, r[0], -600 * std::numbers::pi / 1800, 600 * std::numbers::pi / 1800, 10000);
  EXPECT_EQ(r[1]->fType, kCanCercle);
  // A circle has no end point to give, so its three points lie at 0, 60 and 120 degrees; the
  // helper gets 0 and 120 and finds 60 as the middle.
  ArcAttendu(c.loader, r[1], 0, 2 * std::numbers::pi / 3, 10000);
  EXPECT_DOUBLE_EQ(reinterpret_cast<TCanCercle*>(r[1])->fRayon, 10000);
  EXPECT_EQ(r[2]->fType, kCanArc);
  ArcAttendu(c.loader, r[2], -900 * std::numbers::pi / 1800, 900 * std::numbers::pi / 1800, 10000);
}

TEST(Old2DMacLoader, SegmentsTakeTheCurrentAttributesAndLayer) {
  // Attributes apply to the records after them, so the first segment keeps zeros. Layers are
  // stored from 0 and loaded from 1: 0 becomes 1 and 2 becomes 3.
  Chargement c(ancien::Dessin2D({ancien::Segment(0, 1, 2, 3, 4),
                                 ancien::Attributs(0x0E, 0x1234, 0x5678, 0x9ABC),
                                 ancien::Segment(2, 5, 6, 7, 8)}));
  ASSERT_EQ(c.status, 0);
  const auto r = Records(c.loader);
  ASSERT_EQ(r.size(), 2u);
  const auto* s0 = reinterpret_cast<TCanLigne*>(r[0]);
  EXPECT_EQ(s0->fTexture, 0);
  EXPECT_EQ(s0->fEpaisseur, 0);
  EXPECT_EQ(s0->fCouleur, 0u);
  EXPECT_EQ(s0->fCalque, 1);
  const auto p = Points(c.loader, r[0]);
  // The file gives the vertical coordinate first, so the stored pair (1, 2) becomes x = 2000, y =
  // 1000.
  EXPECT_TRUE(Proche(p[0], XPoint3(2000, 1000, 0)));  // (h, v)
  EXPECT_TRUE(Proche(p[1], XPoint3(4000, 3000, 0)));
  const auto* s1 = reinterpret_cast<TCanLigne*>(r[1]);
  // 0x0E is binary 1110: the low two bits give texture 2, the next two give thickness 3.
  EXPECT_EQ(s1->fTexture, 2);
  EXPECT_EQ(s1->fEpaisseur, 3);
  // Each 16-bit colour component keeps its high byte: 0x1234, 0x5678 and 0x9ABC give 12, 56 and
  // 9A.
  EXPECT_EQ(s1->fCouleur, 0x12569Au);
  EXPECT_EQ(s1->fCalque, 3);
  EXPECT_TRUE(c.loader.GetCalquesUtilises()->IsOn(1));
  EXPECT_FALSE(c.loader.GetCalquesUtilises()->IsOn(2));
  EXPECT_TRUE(c.loader.GetCalquesUtilises()->IsOn(3));
}

TEST(Old2DMacLoader, LongTextKeepsItsFirst255CharactersAndTheNextRecordReads) {
  const std::string longue(300, 'x');
  // The segment after the text proves that the 45 characters not kept are still skipped; otherwise
  // they would be read as the next record.
  Chargement c(ancien::Dessin2D({ancien::Texte(0, 10, 20, 5, 7, longue),
                                 ancien::Segment(0, 1, 1, 2, 2)}));
  ASSERT_EQ(c.status, 0);
  const auto r = Records(c.loader);
  ASSERT_EQ(r.size(), 2u);
  const auto* t = reinterpret_cast<TCanTexte*>(r[0]);
  EXPECT_EQ(std::string(t->fTexte), std::string(255, 'x'));
  EXPECT_DOUBLE_EQ(t->fHauteur, 5000);
  EXPECT_DOUBLE_EQ(t->fInterligne, 7000);
  EXPECT_EQ(r[1]->fType, kCanLigne);
}

TEST(Old2DMacLoader, HatchOfManyPointsIsStreamedAndItsKindsSetTheStyle) {
  std::vector<std::pair<int16_t, int16_t>> pts;
  for (int i = 0; i < 300; ++i) pts.emplace_back(static_cast<int16_t>(i), static_cast<int16_t>(-i));
  const Octets grande = ancien::Hachure(1, pts, 0, 0, 450, 3);
  // 300 points of 4 bytes make 1200, and the other fields take 26.
  ASSERT_EQ(grande.size(), 1226u);
  Chargement c(ancien::Dessin2D(
      {grande, ancien::Hachure(0, {{0, 0}, {0, 1}, {1, 1}}, 1, 4, 0, 6),
       ancien::Segment(0, 1, 1, 2, 2)}));
  ASSERT_EQ(c.status, 0);
  const auto r = Records(c.loader);
  ASSERT_EQ(r.size(), 3u);
  ASSERT_EQ(r[0]->fNbPt, 300u);
  const auto* h = reinterpret_cast<TCanContour*>(r[0]);
  // The last point is stored as (299, -299), vertical first, hence the swapped signs here.
  EXPECT_TRUE(Proche(Points(c.loader, r[0])[299], XPoint3(-299000, 299000, 0)));
  EXPECT_DOUBLE_EQ(h->fEspacement, 10000);  // 0: ten legacy units
  EXPECT_NEAR(h->fAngle.fAngle, std::numbers::pi / 4, 1e-12);
  EXPECT_DOUBLE_EQ(h->fDecalage, 3000);
  EXPECT_EQ(h->fUn, 1);
  const auto* motif = reinterpret_cast<TCanContour*>(r[1]);
  EXPECT_EQ(motif->fTypeHachure, 1);
  // With kind 1 the value 4 selects a pattern, numbered from 1 once loaded, and the offset 6 given
  // in the record is dropped.
  EXPECT_EQ(motif->fMotif, 5);
  EXPECT_DOUBLE_EQ(motif->fDecalage, 0);
  EXPECT_EQ(r[2]->fType, kCanLigne);
}

// Records that say more than they hold: a hatch's count is bounded by its length, a record longer
// than its type or than the buffer is read up to it and skipped to its declared end.
TEST(Old2DMacLoader, OversizedCountsAndRecordsKeepTheStreamAligned) {
  Octets longue = ancien::Segment(0, 1, 1, 2, 2);
  longue.resize(40, 0xEE);
  // The length is a big-endian word in bytes 2 and 3. This segment has 14 real bytes, so 26 bytes
  // of filler must be skipped.
  longue[3] = 40;
  Octets cotation = ancien::Cotation(0, 0, 0, 10, 0, 2, 5);
  cotation.resize(1400, 0x77);
  cotation[2] = 1400 >> 8;
  cotation[3] = 1400 & 0xFF;
  // The hatch claims 500 points but its length has room for three. The closing segment at (3, 3)
  // is read correctly only if all three records before it were skipped to their exact ends.
  Chargement c(ancien::Dessin2D({ancien::Hachure(0, {{0, 0}, {0, 1}, {1, 1}}, 0, 0, 0, 0, 500),
                                 longue, cotation, ancien::Segment(0, 3, 3, 4, 4)}));
  ASSERT_EQ(c.status, 0);
  const auto r = Records(c.loader);
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0]->fNbPt, 3u);
  EXPECT_EQ(r[1]->fType, kCanLigne);
  EXPECT_EQ(r[2]->fType, kCanCotation);
  EXPECT_DOUBLE_EQ(reinterpret_cast<TCanCotation*>(r[2])->fLongueur, 10000);
  EXPECT_TRUE(Proche(Points(c.loader, r[3])[0], XPoint3(3000, 3000, 0)));
}

TEST(Old2DMacLoader, DamagedHeadersAndLengthsAreRefused) {
  {
    Chargement c(ancien::Dessin2D({ancien::Segment(0, 1, 1, 2, 2)}, 5));
    EXPECT_EQ(c.status, kLoaderFormat);
  }
  {
    Chargement c(ancien::Dessin2D({}));
    EXPECT_EQ(c.status, kLoaderFormat);  // no records: length 0
  }
  // 0 and 3 end before the length word itself does, and 10 is short of a segment's 14 bytes. A
  // length of 0 would also never advance the stream.
  for (int longueur : {0, 3, 10}) {
    Octets court = ancien::Segment(0, 1, 1, 2, 2);
    court[3] = static_cast<uint8_t>(longueur);
    Chargement c(ancien::Dessin2D({ancien::Segment(0, 1, 1, 2, 2), court}));
    EXPECT_EQ(c.status, kLoaderFormat) << longueur;
    EXPECT_EQ(Records(c.loader).size(), 1u) << longueur;  // what came before stays
  }
  {
    // A declared length beyond the file: the file's end, not a hang.
    Octets o = ancien::Dessin2D({ancien::Segment(0, 1, 1, 2, 2)});
    // Offset 4 holds the total length of the records, as a 32-bit value.
    ancien::Poser(o, 4, 0x7FFFFFF0);
    Chargement c(o);
    EXPECT_NE(c.status, 0);
  }
}

TEST(Old2DMacLoader, QuickCheckWantsAnAttributeRecordFirst) {
  FichierMemoire f(ancien::Dessin2D({ancien::Attributs(0, 0, 0, 0), ancien::Segment(0, 1, 1, 2, 2)}));
  Old2DMacLoader l;
  ASSERT_EQ(l.IOld2DMacLoader(f.get()), 0);
  EXPECT_EQ(l.QuickCheck(), -2);  // ReadInfo not called yet
  ASSERT_EQ(l.ReadInfo(), 0);
  EXPECT_EQ(l.QuickCheck(), 0);
  FichierMemoire g(ancien::Dessin2D({ancien::Segment(0, 1, 1, 2, 2)}));
  Old2DMacLoader m;
  ASSERT_EQ(m.IOld2DMacLoader(g.get()), 0);
  // QuickCheck gives -2 for a missing ReadInfo too, so ReadInfo must succeed here for the next -2
  // to mean that the first record is no attribute record.
  ASSERT_EQ(m.ReadInfo(), 0);
  EXPECT_EQ(m.QuickCheck(), -2);
}

// An accessory resource written as a drawing reads back through the loader; its length is what
// was written, and a resource whose records overrun it stops at its end.
TEST(Old2DMacLoader, AccessoryResourceIsWrittenAsADrawing) {
  Octets acc;
  // The resource opens with two size words instead of a drawing header; the records follow
  // directly.
  ancien::Mot(acc, 60);
  ancien::Mot(acc, 40);
  for (const Octets& r : {ancien::Attributs(4, 0xFF00, 0, 0), ancien::Segment(0, 0, 0, 0, 60),
                          ancien::Accessoire(0, 0, 0, 0, 1, 1, 1), ancien::Segment(0, 0, 60, 40, 60)})
    acc.insert(acc.end(), r.begin(), r.end());
  Octets trop = ancien::Segment(0, 9, 9, 9, 9);
  trop[3] = 200;  // runs past the resource
  acc.insert(acc.end(), trop.begin(), trop.end());
  std::vector<uint8_t> ecrit;
  TKivFile f;
  f.SpecifyMemory(&ecrit);
  ASSERT_EQ(f.OpenDataFork(kPermReadWrite), 0);
  ASSERT_EQ(WriteOutFromACC1(acc.data(), static_cast<uint32_t>(acc.size()), &f), 0);
  f.CloseDataFork();
  // An 8-byte header, the attributes (12), two segments (14 each) and 4 closing bytes. The nested
  // accessory and the overrunning segment are left out.
  ASSERT_EQ(ecrit.size(), 8u + 12 + 14 + 14 + 4);
  // Low byte of the records' total length: 12 + 14 + 14 = 40, without header or closing bytes.
  EXPECT_EQ(ecrit[7], 40);
  Chargement c(ecrit);
  ASSERT_EQ(c.status, 0);
  const auto r = Records(c.loader);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(reinterpret_cast<TCanLigne*>(r[0])->fCouleur, 0xFF0000u);

  Octets vide;
  ancien::Mot(vide, 0);
  ancien::Mot(vide, 0);
  std::vector<uint8_t> rien;
  TKivFile g;
  g.SpecifyMemory(&rien);
  ASSERT_EQ(g.OpenDataFork(kPermReadWrite), 0);
  EXPECT_EQ(WriteOutFromACC1(vide.data(), static_cast<uint32_t>(vide.size()), &g), -1);
  g.CloseDataFork();
  // The refusal does not undo output: the first 4 bytes are already written, so a caller must not
  // take a non-empty file for success.
  EXPECT_EQ(rien.size(), 4u);
}

}  // namespace
