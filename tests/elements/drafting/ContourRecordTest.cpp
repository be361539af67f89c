// Stored records of contours and rooms, by type code: the current forms read and written back byte
// for byte, the older forms read with their defaults and written in the current form, documents
// holding them saved, read and saved again identically, and damaged records (a block past the
// record, a sub-element past its block, a label past its field) read as killed placeholders while
// the reading goes on.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "ContourEssai.h"
#include "database/FichierKiV.h"
#include "foundation/Palette.h"
#include "foundation/TKivFile.h"
#include "support/DocumentMemoire.h"

using dessin_essai::BaseContour;
using dessin_essai::Libre;
using dessin_essai::SousEl;
using dessin_essai::Vecteur;

namespace {

// Equal bytes, or the first offset where they differ.
::testing::AssertionResult MemesOctets(const std::vector<uint8_t>& a,
                                       const std::vector<uint8_t>& b) {
  if (a == b) return ::testing::AssertionSuccess();
  // The scan stops at the shorter length, so when one vector is the start of the other, the offset
  // reported is that length.
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return ::testing::AssertionFailure()
         << "sizes " << a.size() << " and " << b.size() << ", first difference at byte " << i;
}

// Octets writes an element into a vector and Relire builds one back from such bytes inside fPlace,
// so a test can cut, change or extend the bytes in between. One reread element exists at a time:
// the test calls its destructor itself before the next Relire, which fills the same storage again.
class ContourRecordTest : public BaseContour {
 protected:
  static std::vector<uint8_t> Octets(ElemBase* e) {
    std::vector<uint8_t> v;
    TKivFile f;
    f.SpecifyMemory(&v);
    EXPECT_EQ(f.OpenDataFork(kPermReadWrite), 0);
    EXPECT_EQ(e->Write(&f), 0);
    f.CloseDataFork();
    return v;
  }

  // Reads the record (after its three leading longs) under `code` into a fresh element; the
  // reader's status.
  int16_t Relire(const std::vector<uint8_t>& octets, uint32_t code, ElemBase** out) {
    // Zeroing the storage wipes the previous element, so a field the reader fails to set cannot
    // pass by still holding an earlier value.
    fPlace.assign(8192, 0);
    ElemBase* e = ConstruireElem(fPlace.data(), code);
    e->SetBase(&base);
    e->SetTailleMax(static_cast<uint32_t>(fPlace.size()));
    TKivFile f;
    f.SpecifyMemory(octets.data(), octets.size());
    EXPECT_EQ(f.OpenDataFork(kPermRead), 0);
    // Three longs of 4 bytes are passed over. The form to read is then chosen by `code` alone,
    // which lets a test present any bytes as a current or an older record.
    int32_t mark = 12;
    f.SetDataMark(mark, kMarkFromStart);
    // Two separate limits: fPlace is the memory the element may fill, fFin the offset where the
    // record ends. A damaged size can respect one and break the other.
    BornesLecture bornes;
    bornes.fPlace = static_cast<uint32_t>(fPlace.size());
    bornes.fFin = static_cast<int32_t>(octets.size());
    const int16_t s = LireElem(e, code, &f, bornes);
    f.CloseDataFork();
    *out = e;
    return s;
  }

  // Three polyline points and two arcs of two points each: 7 points, and at 24 bytes a point plus
  // a 4-byte head per sub-element, a block of 4 + 72 + 4 + 96 = 176 bytes. The points all differ,
  // so a shifted or swapped read shows in the bytes.
  uint32_t Exemple(uint32_t code) {
    const uint32_t id = AjouterBloc(
        {{kSousElPolyligne, 3, {XPoint3(1, 2, 3), XPoint3(4, 5, 6), XPoint3(7, 8, 9)}},
         {kSousElArcs,
          2,
          {XPoint3(10, 0, 0), XPoint3(11, 1, 0), XPoint3(12, 0, 0), XPoint3(13, 1, 0)}}},
        kContourFerme | kContourRempli | kContourTrace, code);
    Contour* c = C(id);
    // This is also the colour that the forms without an interior colour are given when read; with
    // another one their rewritten bytes could not equal the current record.
    c->SetCouleurInt(ColorFromClut(0));
    c->SetExt0Type(-3);
    c->SetExt1Type(4);
    c->SetExt2Type(7);
    c->SetExtVal(2500.5);
    c->SetNormal(XVecteur3(0, 0, 1000));
    c->SetBrosse(2);
    if (code == kTypeContourPiece) {
      P(id)->SetTexteBase("Room ^S");
      P(id)->SetHauteurMoyenne(250000);
    }
    // As a record just read: its box to be computed again.
    c->Modified();
    return id;
  }

  std::vector<uint8_t> fPlace;
};

TEST_F(ContourRecordTest, CurrentFormsRoundTripByteForByte) {
  for (uint32_t code : {kTypeContour, kTypeContourPiece}) {
    const uint32_t id = Exemple(code);
    const std::vector<uint8_t> premier = Octets(C(id));
    int32_t taille = 0;
    // The space announced must be exactly what Write produces, leading longs included.
    C(id)->DoNeedDiskSpace(taille);
    EXPECT_EQ(static_cast<size_t>(taille), premier.size());
    ElemBase* e = nullptr;
    ASSERT_EQ(Relire(premier, code, &e), 0) << code;
    auto* c = static_cast<Contour*>(e);
    EXPECT_EQ(c->GetNbPt(), 7u);
    // Head and 3 points, then head and 4 points: 176 bytes.
    EXPECT_EQ(c->GetTailleSousElem(), 4 + 72 + 4 + 96);
    EXPECT_EQ(c->GetTaille(), c->CalculTailleSansHist());
    EXPECT_TRUE(MemesOctets(Octets(e), premier)) << code;
    // The element was constructed in place in fPlace, so it is destroyed by hand and never
    // deleted.
    e->~ElemBase();
    base.Unlock();
  }
}

TEST_F(ContourRecordTest, OlderFormsReadWithTheirDefaults) {
  const uint32_t id = Exemple(kTypeContour);
  const std::vector<uint8_t> courant = Octets(C(id));
  int32_t teb = 0;
  // The qualified call bypasses the override and measures the ElementTEB part alone. It gives n,
  // the offset at which the contour's own fields begin, on which the cuts below depend.
  C(id)->ElementTEB::DoNeedDiskSpace(teb);
  const auto n = static_cast<size_t>(teb);

  // 0x1000000B: no interior colour.
  std::vector<uint8_t> ancien(courant.begin(), courant.begin() + n);
  // Leaving out the 4 bytes at n removes the interior colour, the first of the contour's own
  // fields.
  ancien.insert(ancien.end(), courant.begin() + n + 4, courant.end());
  ElemBase* e = nullptr;
  ASSERT_EQ(Relire(ancien, kTypeContour190606, &e), 0);
  EXPECT_EQ(static_cast<Contour*>(e)->GetCouleurInt(), ColorFromClut(0));
  EXPECT_EQ(static_cast<Contour*>(e)->GetExtVal(), 2500.5);
  // The older record comes back out in the current form, with the 4 missing bytes restored from
  // the default.
  EXPECT_TRUE(MemesOctets(Octets(e), courant));
  e->~ElemBase();

  // 11: no colour, end symbols, size or normal.
  std::vector<uint8_t> vieux(courant.begin(), courant.begin() + n);
  // The cut is 42 bytes: colour 4, three end types 6, end size 8 and normal 24. What follows them
  // is kept as it stands.
  vieux.insert(vieux.end(), courant.begin() + n + 4 + 6 + 8 + 24, courant.end());
  ASSERT_EQ(Relire(vieux, kTypeContour170200, &e), 0);
  auto* c = static_cast<Contour*>(e);
  EXPECT_EQ(c->GetExtVal(), 100.0);
  EXPECT_EQ(c->GetExt0Type(), 0);
  EXPECT_EQ(c->GetNormalStocke(), XVecteur3(0, 0, 1));
  EXPECT_EQ(c->GetNbPt(), 7u);
  // The stored example is given the same defaults, so that its own record is the one the rewritten
  // old contour must match.
  Contour* attendu = C(id);
  attendu->SetExt0Type(0);
  attendu->SetExt1Type(0);
  attendu->SetExt2Type(0);
  attendu->SetExtVal(100.0);
  attendu->SetNormal(XVecteur3(0, 0, 1));
  EXPECT_TRUE(MemesOctets(Octets(e), Octets(attendu)));
  e->~ElemBase();

  // 0x10B: the room without interior colour keeps its label and height.
  const uint32_t piece = Exemple(kTypeContourPiece);
  const std::vector<uint8_t> pc = Octets(C(piece));
  // The offset n measured on the plain contour serves here too, since the ElementTEB part comes
  // first in both kinds.
  std::vector<uint8_t> pa(pc.begin(), pc.begin() + n);
  pa.insert(pa.end(), pc.begin() + n + 4, pc.end());
  ASSERT_EQ(Relire(pa, kTypeContourPiece190606, &e), 0);
  auto* p = static_cast<ContourPiece*>(e);
  char label[kTailleTextePiece];
  p->GetTexteBase(label);
  EXPECT_STREQ(label, "Room ^S");
  EXPECT_EQ(p->GetHauteurMoyenne(), 250000.0);
  EXPECT_EQ(p->GetCouleurInt(), ColorFromClut(0));
  EXPECT_TRUE(MemesOctets(Octets(e), pc));
  e->~ElemBase();
  base.Unlock();
}

TEST_F(ContourRecordTest, DamagedCountsFailTheRecord) {
  const uint32_t id = Exemple(kTypeContourPiece);
  const std::vector<uint8_t> bon = Octets(C(id));
  int32_t teb = 0;
  C(id)->ElementTEB::DoNeedDiskSpace(teb);
  // Offset of the block size, reached by adding the field widths after the ElementTEB part. A
  // field added to or moved in the record means changing these sums and those of the document test
  // below.
  const size_t taille = static_cast<size_t>(teb) + 4 + 6 + 8 + 24 + 4;  // TailleSousElem
  const size_t entete = taille + 4;                                     // first sub-element
  const size_t label = entete + 4 + 72 + 4 + 96;                        // L
  // The type of `valeur` decides how many bytes are overwritten: int32_t for the block size,
  // int16_t for the point count and the label length.
  auto modifie = [&](size_t at, auto valeur) {
    std::vector<uint8_t> v = bon;
    std::memcpy(v.data() + at, &valeur, sizeof valeur);
    return v;
  };
  // Each case spoils one number of a good record. For instance 100 points need 2400 bytes in a
  // block of 176, and a label length of 200 runs past the few bytes left after the block.
  struct {
    const char* nom;
    std::vector<uint8_t> octets;
  } cas[] = {{"block past the record", modifie(taille, int32_t{100000})},
             {"negative block", modifie(taille, int32_t{-4})},
             {"block past the room", modifie(taille, int32_t{8000})},
             {"sub-element past its block", modifie(entete + 2, int16_t{100})},
             {"negative count", modifie(entete + 2, int16_t{-1})},
             {"label past its field", modifie(label, int16_t{300})},
             {"label past the record", modifie(label, int16_t{200})}};
  for (const auto& k : cas) {
    ElemBase* e = nullptr;
    std::vector<uint8_t> octets = k.octets;
    // With 9000 bytes added, a block of 8000 no longer runs past the end of the record, so that
    // limit cannot be what refuses it.
    if (std::strcmp(k.nom, "block past the room") == 0) octets.resize(octets.size() + 9000, 0);
    EXPECT_NE(Relire(octets, kTypeContourPiece, &e), 0) << k.nom;
    // A refused record must not leave the element claiming the damaged size: its block stays
    // within the 176 bytes of the good one.
    EXPECT_LE(static_cast<Contour*>(e)->GetTailleSousElem(), 176) << k.nom;
    e->~ElemBase();
  }
  base.Unlock();
}

class DocumentContourTest : public ContourRecordTest {
 protected:
  std::vector<uint8_t> Ecrire(BaseDD& b) { return kivtest::EcrireChunks(b); }
  int16_t Lire(BaseDD& b, std::vector<uint8_t> octets) { return kivtest::LireChunks(b, octets); }
  // Finds a field by its value, so the value must occur nowhere earlier in the document. A miss
  // records a failure and returns 0 without stopping the test.
  static size_t Trouver(const std::vector<uint8_t>& v, double marque) {
    uint8_t m[8];
    std::memcpy(m, &marque, 8);
    for (size_t i = 0; i + 8 <= v.size(); ++i)
      if (std::memcmp(v.data() + i, m, 8) == 0) return i;
    ADD_FAILURE() << "marker not found";
    return 0;
  }
  // The order matters, as the tests refer to elements by number: 1 a contour without history, 2 a
  // polygon of five points with one, 3 the room, 4 a segment that shows whether reading continued
  // after the room.
  void Remplir() {
    int16_t r = 0;
    Exemple(kTypeContour);
    AjouterContourHisto(
        kTypeContour, kFnContourPoly,
        {Vecteur(XVecteur3(0, 0, 1000)), Libre(XPoint3(0, 0, 0)), Libre(XPoint3(100000, 0, 0))},
        {5}, &r, 5);
    ASSERT_EQ(r, 0);
    const uint32_t piece =
        AjouterContourHisto(kTypeContourPiece, kFnPiece,
                            {Libre(XPoint3(0, 0, 0)), Libre(XPoint3(400000, 0, 0)),
                             Libre(XPoint3(400000, 500000, 0)), Libre(XPoint3(0, 500000, 0))},
                            {0, 0, 0}, &r, 4);
    ASSERT_EQ(r, 0);
    P(piece)->SetTexteBase("Living ^S");
    P(piece)->SetHauteurMoyenne(250000);
    // A value set on no other element here, used by Trouver to locate the room's record.
    P(piece)->SetExtVal(777.25);
    AjouterSegment(XPoint3(0, 0, 0), XPoint3(1, 1, 1));
    // The histories are replayed before saving, so the blocks written hold their computed points.
    ASSERT_EQ(base.ExecuteAllHistorique(1), 0);
    CommeLu(base);
  }
  // The replays compute the boxes; every element of a document just read has its box to compute
  // again (flag 0x1000), which is stored with the flags.
  static void CommeLu(BaseDD& b) {
    // Element numbers run from 1 to GetNbElem inclusive.
    for (uint32_t i = 1; i <= b.GetNbElem(); ++i) b.GetElemBase(i)->Modified();
    b.Unlock();
  }
};

TEST_F(DocumentContourTest, SaveReadSaveGivesIdenticalBytes) {
  Remplir();
  const std::vector<uint8_t> premier = Ecrire(base);
  BaseDD lue;
  ASSERT_EQ(lue.IBaseDD(nullptr, 0, 1), 0);
  ASSERT_EQ(Lire(lue, premier), 0);
  ASSERT_EQ(lue.GetNbElem(), base.GetNbElem());
  for (uint32_t i = 1; i <= base.GetNbElem(); ++i) {
    EXPECT_FALSE(lue.GetElemBase(i)->Is(kElemTue)) << i;
    EXPECT_EQ(lue.GetElemBase(i)->GetType(), base.GetElemBase(i)->GetType()) << i;
  }
  EXPECT_TRUE(lue.GetElemBase(2)->HasHistorique());
  EXPECT_EQ(static_cast<Contour*>(lue.GetElemBase(2))->GetNbPt(), 5u);
  lue.Unlock();
  base.Unlock();
  // Compared first without any replay, so this checks the stored data alone.
  EXPECT_TRUE(MemesOctets(Ecrire(lue), premier));
  ASSERT_EQ(lue.ExecuteAllHistorique(1), 0);
  // The replay has computed the boxes again, which changes the stored flags; without this step the
  // bytes would differ although the geometry is the same.
  CommeLu(lue);
  EXPECT_TRUE(MemesOctets(Ecrire(lue), premier));
  lue.Unlock();
}

TEST_F(DocumentContourTest, DamagedRoomIsKilledAndReadingGoesOn) {
  Remplir();
  const std::vector<uint8_t> bon = Ecrire(base);
  // From this field on, 8 bytes of its own, 24 of normal and 4 more lead to the block size. The
  // label then lies past that size (4), one sub-element head (4) and the room's four points (96).
  const size_t extVal = Trouver(bon, 777.25);
  struct {
    const char* nom;
    size_t at;
    int32_t valeur;
    size_t largeur;
  } cas[] = {{"block past the record", extVal + 8 + 24 + 4, 1 << 20, 4},
             {"label past its field", extVal + 8 + 24 + 4 + 4 + 4 + 96, 257, 2}};
  for (const auto& k : cas) {
    std::vector<uint8_t> v = bon;
    // Copies only the first `largeur` bytes of the 32-bit value, which on a little-endian machine
    // are its low ones: 257 written on 2 bytes stays 257.
    std::memcpy(v.data() + k.at, &k.valeur, k.largeur);
    BaseDD lue;
    ASSERT_EQ(lue.IBaseDD(nullptr, 0, 1), 0);
    // A damaged element does not fail the document: the status is still 0.
    EXPECT_EQ(Lire(lue, v), 0) << k.nom;
    // The killed room keeps its number, so the segment after it is still element 4 and references
    // by number hold.
    ASSERT_EQ(lue.GetNbElem(), 4u) << k.nom;
    EXPECT_TRUE(lue.GetElemBase(3)->Is(kElemTue)) << k.nom;
    EXPECT_EQ(lue.GetElemBase(4)->GetType(), kTypeSegment3) << k.nom;
    EXPECT_FALSE(lue.GetElemBase(4)->Is(kElemTue)) << k.nom;
    EXPECT_FALSE(lue.GetElemBase(2)->Is(kElemTue)) << k.nom;
    lue.Unlock();
  }
  base.Unlock();
}

}  // namespace
