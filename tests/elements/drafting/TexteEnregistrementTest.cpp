// The text's record: the current form in the table of stored records, the older form (code 13,
// versions 1 and 2) read and written again as the current one, stored texts too long for their
// buffer or running past their record, the text's own bounds in memory, and a document of texts
// saved, read and saved again byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TexteEssai.h"
#include "database/FichierKiV.h"
#include "foundation/TKivFile.h"
#include "support/DocumentMemoire.h"
#include "support/MemoryFile.h"
#include "support/StoredRecords.h"

// A text's whole record: the three leading longs (type, length, memory size) that the database
// reads before the class, then the class read by the reader of the stored type.
struct TexteEnregistre {
  Texte t;
  int16_t Write(TKivFile* f) { return t.Write(f); }
  void DoNeedDiskSpace(int32_t& size) { t.DoNeedDiskSpace(size); }
  int16_t Read(TKivFile* f) {
    uint32_t type = 0, longueur = 0, memoire = 0;
    int16_t s = f->Read(&type);
    s |= f->Read(&longueur);
    s |= f->Read(&memoire);
    if (s != 0) return s;
    return type == kTypeTexte240905 ? t.Read240905(f) : t.LireBorne(f, BornesLecture{});
  }
};

namespace kivtest {

template <>
struct Ligne<TexteEnregistre> {
  // The Element3D part (84), the fields (114), the count of the text and its 9 bytes with the
  // terminator.
  static constexpr int32_t kTaille = 84 + 115 + 9;
  static void Preparer(TexteEnregistre& e) { e.t.SetTexte(u"123456789"); }
  static void Changer(TexteEnregistre& e) {
    Texte& t = e.t;
    const XPoint3 o(1.5, -2.5, 1e6);
    const XVecteur3 vh(0, 0, 2000), vl(-3, 4, 0);
    t.SetOrigine(&o);
    t.SetVecHauteur(&vh);
    t.SetVecLargeur(&vl);
    t.SetStyleIndex(4);
    t.SetAttachPt(9);
    t.SetEncadrement(kTexteCadre);
    t.SetLargeurParagraphe(12345.5);
    t.SetTexte(u"Salle\r\u00e9t\u00e9");
    t.FlagON(kTexteHauteurPropre);
  }
  static void Verifier(TexteEnregistre& e) {
    EXPECT_EQ(e.t.GetTexte(), u"Salle\r\u00e9t\u00e9");
    EXPECT_EQ(e.t.GetAttachPt(), 9);
    EXPECT_EQ(e.t.GetLargeurParagraphe(), 12345.5);
    EXPECT_EQ(e.t.GetVersionTexte(), 3);
  }
};

using LignesTexte = testing::Types<TexteEnregistre>;
INSTANTIATE_TYPED_TEST_SUITE_P(Dessin, EnregistrementTest, LignesTexte, NomDeLigne);

}  // namespace kivtest

namespace {

using dessin_essai::BaseTexte;
using kivtest::A;
using kivtest::Ecrire;
using kivtest::LireAvec;
using kivtest::Poser;

constexpr size_t kDebut = 84;  // the class fields start after the Element3D part

// Reads a record from after its three leading longs, as the database does.
template <class F>
int16_t LireClasse(const std::vector<uint8_t>& octets, F&& lire, int32_t* lus = nullptr) {
  return LireAvec(
      octets,
      [&](TKivFile* f) {
        f->SetDataMark(12, kMarkFromStart);
        return lire(f);
      },
      3, lus);
}

struct Fixe {
  Texte t;
  Fixe() {
    const XPoint3 o(10, 20, 30);
    const XVecteur3 vh(0, 500, 0), vl(500, 0, 0);
    t.SetOrigine(&o);
    t.SetVecHauteur(&vh);
    t.SetVecLargeur(&vl);
    t.SetStyleIndex(2);
    t.SetAttachPt(5);
    t.SetEncadrement(kTexteCadre);
    t.SetTexte(u"Hall\rRoom");
  }
};

// The older record from the current one: version byte, attach point and frame only in version 2,
// then no paragraph width, reserved fields nor reserved short.
std::vector<uint8_t> Ancien(const std::vector<uint8_t>& actuel, uint8_t version) {
  std::vector<uint8_t> b(actuel.begin(), actuel.begin() + kDebut);
  b.push_back(version);
  b.push_back(actuel[kDebut + 1]);
  if (version == 2) b.insert(b.end(), actuel.begin() + kDebut + 2, actuel.begin() + kDebut + 6);
  b.insert(b.end(), actuel.begin() + kDebut + 6, actuel.begin() + kDebut + 82);
  b.insert(b.end(), actuel.begin() + kDebut + 112, actuel.end());
  return b;
}

TEST(TexteRecord, OlderFormReadsIntoTheCurrentOne) {
  const std::vector<uint8_t> actuel = Ecrire(Fixe().t);
  EXPECT_EQ(A<uint8_t>(actuel, kDebut), 3);
  EXPECT_EQ(A<int16_t>(actuel, kDebut + 112), 10);  // "Hall\rRoom" and its terminator
  for (uint8_t version : {2, 1, 7}) {
    Texte lu;
    int32_t lus = -1;
    const std::vector<uint8_t> ancien = Ancien(actuel, version);
    ASSERT_EQ(LireClasse(
                  ancien, [&](TKivFile* f) { return lu.Read240905(f); }, &lus),
              0);
    EXPECT_EQ(lus, static_cast<int32_t>(ancien.size()));
    std::vector<uint8_t> attendu = actuel;
    if (version != 2) {  // attach point 0 and no frame
      Poser<int16_t>(attendu, kDebut + 2, 0);
      Poser<int16_t>(attendu, kDebut + 4, kTexteSansCadre);
    }
    EXPECT_EQ(lu.GetVersionTexte(), 3) << int{version};
    EXPECT_EQ(Ecrire(lu), attendu) << int{version};
  }
}

TEST(TexteRecord, EmptyAndLongestTexts) {
  Texte t;
  int32_t taille = 0;
  t.DoNeedDiskSpace(taille);
  EXPECT_EQ(taille, 84 + 115);
  std::vector<uint8_t> b = Ecrire(t);
  EXPECT_EQ(A<int16_t>(b, kDebut + 112), 1);
  EXPECT_EQ(b.back(), 0);
  t.SetTexte(std::u16string(3000, u'x'));
  EXPECT_EQ(t.Length(), 2047);
  b = Ecrire(t);
  EXPECT_EQ(A<int16_t>(b, kDebut + 112), 2048);
  Texte lu;
  ASSERT_EQ(LireClasse(b, [&](TKivFile* f) { return lu.Read(f); }), 0);
  EXPECT_EQ(lu.GetTexte(), std::u16string(2047, u'x'));
}

// A count past the buffer takes 2048 bytes (the last forced to zero) and goes on after the whole
// field; a count past the record's end reads no further than that end and fails.
TEST(TexteRecord, StoredTextCutToItsFieldAndItsRecord) {
  std::vector<uint8_t> debut = Ecrire(Fixe().t);
  debut.resize(kDebut + 112);
  auto avec = [&](int16_t n, const std::vector<uint8_t>& texte) {
    std::vector<uint8_t> b = debut;
    b.resize(b.size() + 2);
    Poser<int16_t>(b, kDebut + 112, n);
    b.insert(b.end(), texte.begin(), texte.end());
    return b;
  };
  // 3000 bytes without a terminator, then a marker after the field.
  std::vector<uint8_t> b = avec(3000, std::vector<uint8_t>(3000, 'x'));
  b.push_back(0x34);
  b.push_back(0x12);
  Texte t;
  int16_t marque = 0;
  EXPECT_EQ(LireClasse(b,
                       [&](TKivFile* f) {
                         const int16_t s = t.LireBorne(f, BornesLecture{});
                         f->Read(&marque);
                         return s;
                       }),
            0);
  EXPECT_EQ(t.GetTexte(), std::u16string(2047, u'x'));
  EXPECT_EQ(marque, 0x1234);

  // Ten bytes without a terminator keep their ten characters.
  Texte court;
  EXPECT_EQ(LireClasse(avec(10, std::vector<uint8_t>(10, 'y')),
                       [&](TKivFile* f) { return court.Read(f); }),
            0);
  EXPECT_EQ(court.GetTexte(), std::u16string(10, u'y'));

  // The record ends 20 bytes into a field of 100.
  b = avec(100, std::vector<uint8_t>(100, 'z'));
  Texte borne;
  BornesLecture bornes;
  bornes.fFin = static_cast<int32_t>(debut.size() + 2 + 20);
  int32_t lus = 0;
  EXPECT_EQ(LireClasse(
                b, [&](TKivFile* f) { return borne.LireBorne(f, bornes); }, &lus),
            -1);
  EXPECT_LE(lus, bornes.fFin);
  EXPECT_EQ(borne.GetTexte(), std::u16string(20, u'z'));

  Texte negatif;
  EXPECT_EQ(LireClasse(avec(-5, {}), [&](TKivFile* f) { return negatif.Read(f); }), -1);
  EXPECT_TRUE(negatif.IsEmpty());
}

class DocumentTexte : public BaseTexte {
 protected:
  // Byte for byte, the first difference named.
  static void Egaux(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "at byte " << i;
  }
  std::vector<uint8_t> Ecrire(BaseDD& b) { return kivtest::EcrireChunks(b); }
  int16_t Lire(BaseDD& b, std::vector<uint8_t> octets) { return kivtest::LireChunks(b, octets); }
};

TEST_F(DocumentTexte, SaveReadSaveGivesIdenticalBytes) {
  AjouterTexte(u"Plan\rLevel 1", XPoint3(1000, 2000, 0), 5, 30000);
  int16_t r = -1;
  AjouterTexteHisto(
      kFnTxt2PtParagraphe,
      {dessin_essai::Vecteur(XVecteur3(0, 0, 1000)), dessin_essai::Libre(XPoint3(0, 0, 0)),
       dessin_essai::Libre(XPoint3(5000, 0, 0))},
      {1000, 200}, &r, [](Texte* t) { t->SetTexte(u"Along two points"); });
  ASSERT_EQ(r, 0);
  base.Unlock();
  const std::vector<uint8_t> premier = Ecrire(base);
  BaseDD lue;
  ASSERT_EQ(lue.IBaseDD(nullptr, 0, 1), 0);
  ASSERT_EQ(Lire(lue, premier), 0);
  ASSERT_EQ(lue.GetNbElem(), 2u);
  EXPECT_EQ(static_cast<Texte*>(lue.GetElemBase(2))->GetTexte(), u"Along two points");
  EXPECT_EQ(static_cast<Texte*>(lue.GetElemBase(2))->GetLargeurParagraphe(), 5000);
  lue.Unlock();
  Egaux(Ecrire(lue), premier);
  ASSERT_EQ(lue.ExecuteAllHistorique(1), 0);
  lue.Unlock();
  Egaux(Ecrire(lue), premier);
}

}  // namespace
