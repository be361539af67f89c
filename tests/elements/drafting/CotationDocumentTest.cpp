// Dimensions in documents and in the database: a document holding every kind of dimension saved,
// read and saved again byte for byte and replayed to the same bytes; the stored-record rows of
// both kinds; refused part counts; the splitting of a chained dimension; the styles' users; the
// styles brought along from another database; dimensions brought in along a projection.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "CotationEssai.h"
#include "database/FichierKiV.h"
#include "database/StyleTexte.h"
#include "foundation/TKivFile.h"
#include "render/ProjAxo.h"
#include "support/DocumentMemoire.h"
#include "support/StoredRecords.h"

using cotation_essai::BaseCotation;
using cotation_essai::Libre;
using cotation_essai::Proche;
using cotation_essai::Sur;
using cotation_essai::Vecteur;

namespace {

// Thin wrappers over the chunk helpers, so that a whole database can be saved to bytes and loaded
// again. The tests compare such byte images, and check parts, styles and copies directly on the
// elements.
class CotationDocumentTest : public BaseCotation {
 protected:
  std::vector<uint8_t> Ecrire(BaseDD& b) { return kivtest::EcrireChunks(b); }

  // The bytes are taken by value, so the caller's image stays as it was and can still be compared
  // after the reading.
  int16_t Lire(BaseDD& b, std::vector<uint8_t> octets) { return kivtest::LireChunks(b, octets); }
};

TEST_F(CotationDocumentTest, EveryKindSavesAndReadsBackByteForByte) {
  const XVecteur3 n(0, 0, 1000);
  const uint32_t cercle =
      AjouterCercle(XPoint3(1000, 0, 0), XPoint3(-1000, 0, 0), XPoint3(0, 1000, 0), true);
  // Three upright elements from y = 40000 to 60000, for the automatic dimension below to cross
  // along y = 50000. They must be in the base before it runs, and lie 2500 and 3500 apart.
  for (double x : {0.0, 2500.0, 6000.0})
    Ajouter(cotation_essai::Traverse::kType, sizeof(cotation_essai::Traverse), [&](ElemBase* e) {
      const XPoint3 a(x, 40000, 0), b(x, 60000, 0);
      static_cast<Segment3*>(e)->SetPt1(&a);
      static_cast<Segment3*>(e)->SetPt2(&b);
    });
  int16_t r = 0;
  AjouterHistoCot(kTypeCotationL, 1, kFnCotL2Pt,
                  {Vecteur(n), Libre(XPoint3(0, 0, 0)), Libre(XPoint3(7000, 100, 0)),
                   Libre(XPoint3(10, 3000, 0))},
                  &r);
  ASSERT_EQ(r, 0);
  AjouterHistoCot(
      kTypeCotationL, 2, kFnCotLChaineCumul,
      {Vecteur(n), Vecteur(XVecteur3(0, 1000, 0)), Libre(XPoint3(0, 0, 0)),
       Libre(XPoint3(0, 1500, 0)), Libre(XPoint3(50, 4000, 0)), Libre(XPoint3(-2000, 0, 0))},
      &r);
  ASSERT_EQ(r, 0);
  AjouterHistoCot(kTypeCotationL, 1, kFnCotLAuto,
                  {Vecteur(n), Libre(XPoint3(-100, 50000, 0)), Libre(XPoint3(9000, 50000, 0)),
                   Libre(XPoint3(0, 45000, 0))},
                  &r, 20000, "");
  ASSERT_EQ(r, 0);
  // The circle is named by its id, so this history depends on an element created earlier.
  AjouterHistoCot(kTypeCotationL, 1, kFnCotLDiametreExt,
                  {Vecteur(n), Sur(XPoint3(0, 1000, 0), cercle), Libre(XPoint3(3000, 0, 0))}, &r);
  ASSERT_EQ(r, 0);
  // A dimension without history: fractional and negative part values, a height off the plane and a
  // direction along -y must all survive as stored, since no replay can restore them.
  const uint32_t libre =
      AjouterCotL(XPoint3(0, 0, 5), XPoint3(0, -1, 5), {1000.25, 2000, -500}, 3, -700, "a ^0 b");
  // Parts are numbered from 1, so this is the one of value 2000.
  CotL(libre)->GetSousCotL(2)->fPosTexte = XVecteur2(12.5, -40);
  CotL(libre)->FlagON(kCotationRetournee);
  CotL(libre)->SetCouleur(0x00123456);
  base.Unlock();
  AjouterHistoCot(
      kTypeCotationA, 0, kFnCotA,
      {Vecteur(n), Libre(XPoint3(0, 0, 0)), Libre(XPoint3(1000, 0, 0)), Libre(XPoint3(0, 1000, 0)),
       Libre(XPoint3(500, 0, 0)), Libre(XPoint3(300, 300, 0))},
      &r, sizeof(CotationA) + 1000, "^0 / ^1");
  ASSERT_EQ(r, 0);
  // The second angular dimension is filled directly, so its fields come only from the record.
  Ajouter(kTypeCotationA, sizeof(CotationA), [&](ElemBase* e) {
    auto* a = static_cast<CotationA*>(e);
    a->SetCotation(XPoint3(10, 0, 0), XPoint3(0, 10, 0), XVecteur3(0, 0, 1), 2);
    a->Init(5, TAngle(1.25, 0), -5, XPoint3(0, 0, 0), XVecteur2(3, 4), 33.5);
    a->SetTexte("x^0");
  });
  // Replaying before the first save means that premier already holds the result of the histories,
  // so the replay after reading can be expected to give the same bytes.
  ASSERT_EQ(base.ExecuteAllHistorique(1), 0);
  base.Unlock();
  const std::vector<uint8_t> premier = Ecrire(base);

  BaseDD lue;
  ASSERT_EQ(lue.IBaseDD(nullptr, 0, 1), 0);
  ASSERT_EQ(Lire(lue, premier), 0);
  ASSERT_EQ(lue.GetNbElem(), base.GetNbElem());
  // Element ids run from 1 to GetNbElem inclusive.
  for (uint32_t id = 1; id <= base.GetNbElem(); ++id) {
    ElemBase* e = lue.GetElemBase(id);
    EXPECT_EQ(e->GetType(), base.GetElemBase(id)->GetType()) << id;
    EXPECT_FALSE(e->Is(kElemTue)) << id;
    // Kinds differ in how many points they have, so the return codes are compared first and the
    // coordinates only where a point was given.
    for (uint32_t i = 0; i < 5; ++i) {
      XPoint3 a, b;
      const int16_t ra = e->GetPt(&a, i), rb = base.GetElemBase(id)->GetPt(&b, i);
      EXPECT_EQ(ra, rb);
      if (ra == 0) {
        EXPECT_EQ(a, b) << id << " " << i;
      }
    }
  }
  EXPECT_EQ(static_cast<CotationL*>(lue.GetElemBase(libre))->GetSousCotL(2)->fPosTexte.y, -40);
  lue.Unlock();
  base.Unlock();
  // The byte comparison also covers the stored fields that the loop above does not look at.
  EXPECT_EQ(Ecrire(lue), premier);
  // The histories are replayed one at a time and then all together; neither may alter what is
  // saved.
  for (uint32_t id = 1; id <= lue.GetNbElem(); ++id) EXPECT_EQ(lue.ExecuteHistorique(id), 0) << id;
  ASSERT_EQ(lue.ExecuteAllHistorique(1), 0);
  lue.Unlock();
  EXPECT_EQ(Ecrire(lue), premier);
}

// A record read into a zone with room for `parts` parts after the fixed part, within `fin` bytes.
int16_t LireCotL(std::vector<uint8_t> octets, uint32_t parts, int32_t fin) {
  // The zone really holds eight parts, whatever smaller room is announced in fPlace, so parts must
  // not exceed 8. fPlace bounds the memory and fFin the bytes of the record, and the reader must
  // respect both.
  alignas(8) unsigned char zone[sizeof(CotationL) + 64 * 8];
  auto* c = new (zone) CotationL;
  BornesLecture bornes;
  bornes.fPlace = static_cast<uint32_t>(sizeof(CotationL) + 64 * parts);
  bornes.fFin = fin;
  return kivtest::LireAvec(std::move(octets), [&](TKivFile* f) {
    // The three leading longs are consumed first, as LireBorne starts after them.
    int32_t tete[3];
    for (int32_t& v : tete) f->Read(&v);
    return c->LireBorne(f, bornes);
  });
}

TEST_F(CotationDocumentTest, APartCountOutsideTheRecordOrTheRoomIsRefused) {
  CotationL* c = CotL(AjouterCotL(XPoint3(), XPoint3(1, 0, 0), {1, 2, 3}, 1));
  const std::vector<uint8_t> octets = kivtest::Ecrire(*c);
  const int32_t taille = static_cast<int32_t>(octets.size());
  // Three parts of 64 bytes follow the fixed 170, which gives 362.
  ASSERT_EQ(taille, 84 + 74 + 12 + 192);
  EXPECT_EQ(LireCotL(octets, 3, taille), 0);
  // First the memory is short by one part, then the record ends one byte early although the memory
  // would do. Each bound must refuse on its own.
  EXPECT_EQ(LireCotL(octets, 2, taille), -1);
  EXPECT_EQ(LireCotL(octets, 8, taille - 1), -1);
  // No part at all is refused, and so is one more than the record holds: 170 + 4 * 64 = 426 bytes
  // against 362. The last count times 64 is 2 to the power 37, which wraps to 0 in 32 bits, so a
  // 32-bit product would seem to fit.
  for (uint32_t n : {0u, 4u, 0x80000000u}) {
    std::vector<uint8_t> faux = octets;
    // The count sits right after the first two blocks of the record, at 84 + 74 = 158.
    std::memcpy(faux.data() + 158, &n, 4);
    EXPECT_EQ(LireCotL(faux, 8, taille), -1) << n;
  }
}

TEST_F(CotationDocumentTest, ChainedDimensionSplitsIntoOneDimensionPerPart) {
  const uint32_t id = AjouterCotL(XPoint3(0, 0, 0), XPoint3(10, 0, 0), {1000, 2000, 500}, 2, 11);
  CotationL* c = CotL(id);
  // Three parts have four extension lengths: the dimension itself holds the first, 11, and each
  // part holds the one at its far end.
  c->GetSousCotL(1)->fLRap = 22;
  c->GetSousCotL(2)->fLRap = 33;
  c->GetSousCotL(3)->fLRap = 44;
  c->SetCouleur(0x00ABCDEF);
  c->FlagON(kElemSelect);  // as the user selects it to split it: its own colour goes over
  base.Unlock();
  base.ExploseCotationL(id);
  EXPECT_TRUE(base.GetElemBase(id)->Is(kElemTue));
  // The split element is marked dead but still counted, so the three new ones bring the total to 4
  // and take the ids that follow.
  ASSERT_EQ(base.GetNbElem(), 4u);
  // Running sums of the part values 1000, 2000 and 500: each new dimension starts where the
  // previous one ends.
  const double x[] = {0, 1000, 3000, 3500};
  const double lrap[] = {11, 22, 33};
  for (uint32_t k = 1; k <= 3; ++k) {
    CotationL* p = CotL(id + k);
    ASSERT_EQ(p->GetNbSousCotL(), 1u);
    EXPECT_EQ(p->GetOrigine(), XPoint3(x[k - 1], 0, 0));
    XPoint3 fin;
    p->GetPt(&fin, 1);
    EXPECT_EQ(fin, XPoint3(x[k], 0, 0));
    // Each piece takes as its first length the one at its near end, so the second gets 22 from the
    // first part.
    EXPECT_EQ(p->GetLRap1F(), lrap[k - 1]);
    EXPECT_EQ(p->GetStyleIndex(), 2);
    EXPECT_EQ(p->GetCouleur(1), 0x00ABCDEFu);
    EXPECT_TRUE(p->Is(kElemSelect));
    EXPECT_FALSE(p->HasHistorique());
  }
  base.Unlock();
  // A single part is left alone.
  const uint32_t seul = AjouterCotL(XPoint3(), XPoint3(1, 0, 0), {1000}, 1);
  // The element is not marked dead, as there is nothing to split.
  base.ExploseCotationL(seul);
  EXPECT_FALSE(base.GetElemBase(seul)->Is(kElemTue));
}

TEST_F(CotationDocumentTest, StylesInUseCountTheirDimensions) {
  AjouterCotL(XPoint3(), XPoint3(1, 0, 0), {1000}, 2);
  AjouterCotL(XPoint3(), XPoint3(1, 0, 0), {1000}, 2);
  const uint32_t morte = AjouterCotL(XPoint3(), XPoint3(1, 0, 0), {1000}, 2);
  AjouterCotL(XPoint3(), XPoint3(1, 0, 0), {1000}, 3);
  base.GetElemBase(morte)->Tuer(base.GetNOFonc());
  base.Unlock();
  SCotListe* styles = base.GetListeStyleCot();
  auto* deux = static_cast<StyleCotation*>(styles->GetElement(2));
  // The counter is recomputed on request, so this call comes before GetCompteur. Three dimensions
  // took style 2, but the dead one is left out.
  deux->MAJNbUsed(&base);
  EXPECT_EQ(deux->GetCompteur(), 2);
  auto* neuf = static_cast<StyleCotation*>(styles->GetElement(9));
  EXPECT_EQ(neuf->IsNotUsed(&base), 1);
  styles->Unlock();
  // Every default style takes text style 6.
  EXPECT_EQ(CompterCotationsStyleTexte(&base, 6), 3);
  // The 3 above is the two living dimensions of style 2 and the one of style 3, reached through
  // the text style that their dimension styles name.
  EXPECT_EQ(CompterCotationsStyleTexte(&base, 5), 0);
  XPoint3 o, e;
  fServices.CotationGetPoints(base.GetElemBase(1), &o, &e);
  // The service returns the stored second point, which only gives the direction here, not the end
  // of the 1000 long part.
  EXPECT_EQ(e, XPoint3(1, 0, 0));
  base.Unlock();
}

TEST_F(CotationDocumentTest, StylesComeAlongFromTheSourceDatabase) {
  BaseDD source;
  ASSERT_EQ(source.IBaseDD(nullptr, 0, 1), 0);
  const uint32_t mono = source.GetListeStyleTxt()->AddStyleTexte(0, "Mono", 777, 900, 1, 0, 1, 1,
                                                                 "Courier", "Courier New");
  // The dimension style names the text style by its index in the source's own list, so bringing it
  // over means translating two indexes.
  const uint32_t special =
      source.GetListeStyleCot()->AddStyleCotation(0, "Special", mono, 3, 4, 2000, 0x1);
  source.GetListeStyleCot()->Unlock();
  source.GetListeStyleTxt()->Unlock();
  // The own database has one more style, so the copies land further on.
  base.GetListeStyleCot()->AddStyleCotation(0, "Other", 1, 1, 1, 100, 0);
  base.GetListeStyleCot()->Unlock();

  // At this point the index is only meaningful in the source's list; MajListeAnnexe looks it up
  // there and rewrites it for the own database.
  const uint32_t id =
      AjouterCotL(XPoint3(), XPoint3(1, 0, 0), {1000}, static_cast<int16_t>(special));
  CotationL* c = CotL(id);
  c->MajListeAnnexe(&source);
  // Both databases start from the same default styles and the own one has one extra, so the copy
  // lands one place after its index in the source.
  EXPECT_EQ(c->GetStyleIndex(), static_cast<int16_t>(special + 1));
  StyleCotation style;
  ASSERT_TRUE(c->GetStyleCotation(&style));
  char nom[64];
  style.GetName(nom);
  EXPECT_STREQ(nom, "Special");
  StyleTexte texte;
  ASSERT_TRUE(c->GetStyleTexteCotation(texte));
  // The height of 777 shows that the text style was followed too, and not just the dimension
  // style's index kept.
  EXPECT_EQ(texte.GetHauteurTexte(), 777);
  base.Unlock();
  source.Unlock();
}

TEST_F(CotationDocumentTest, DimensionsParallelToAPlanViewComeOverWhole) {
  const uint32_t l = AjouterCotL(XPoint3(0, 0, 0), XPoint3(1, 0, 0), {1000, 250}, 3, 60, "v=^0");
  const uint32_t a = AjouterHistoCot(
      kTypeCotationA, 0, kFnCotA,
      {Vecteur(XVecteur3(0, 0, 1000)), Libre(XPoint3(0, 0, 0)), Libre(XPoint3(1000, 0, 0)),
       Libre(XPoint3(0, 1000, 0)), Libre(XPoint3(500, 0, 0)), Libre(XPoint3(300, 300, 0))},
      nullptr, sizeof(CotationA) + 1000);
  // Selected, as a drawing's elements may be when its view is made: each copy takes the source's
  // own colour, not the selection's.
  for (const uint32_t id : {l, a}) {
    static_cast<Element3D*>(base.GetElemBase(id))->SetCouleur(0x00123456);
    base.GetElemBase(id)->FlagON(kElemSelect);
  }
  BaseDD vue;
  ASSERT_EQ(vue.IBaseDD(nullptr, 0, 1), 0);
  ProjZ plan;
  // The view starts empty, so the copies get ids 1 and 2 in the order of these two calls.
  ASSERT_EQ(vue.CreerCotaL(CotL(l), &plan), 0);
  ASSERT_EQ(vue.CreerCotaA(CotA(a), &plan), 0);
  ASSERT_EQ(vue.GetNbElem(), 2u);
  for (const uint32_t id : {1u, 2u}) EXPECT_EQ(vue.GetElemBase(id)->GetCouleur(1), 0x00123456u);
  auto* pl = static_cast<CotationL*>(vue.GetElemBase(1));
  ASSERT_EQ(pl->GetType(), kTypeCotationL);
  EXPECT_EQ(pl->GetNbSousCotL(), 2u);
  // Both parts must come over with their own values and templates, rather than as one dimension of
  // the total length.
  EXPECT_EQ(pl->GetSousCotL(2)->fValeur, 250);
  EXPECT_STREQ(pl->GetSousCotL(1)->fModele, "v=^0");
  EXPECT_EQ(pl->GetLRap1F(), 60);
  EXPECT_EQ(pl->NormaleStockee(), XVecteur3(0, 0, 1));
  auto* pa = static_cast<CotationA*>(vue.GetElemBase(2));
  ASSERT_EQ(pa->GetType(), kTypeCotationA);
  EXPECT_DOUBLE_EQ(pa->GetAngle().GetAngleRadian(), M_PI / 2);
  vue.Unlock();
  base.Unlock();
}

}  // namespace

// ---- The stored-record rows ----

namespace kivtest {

// Records read as the database reads them: type, length and memory size first, then the class's
// own reader; the linear dimension with room for two parts after its fixed part.
struct LuCotationL : CotationL {
  int16_t Read(TKivFile* file) override {
    int16_t s = 0;
    for (int i = 0; i < 3; ++i) {
      int32_t v = 0;
      s |= file->Read(&v);
    }
    // The failures of the three reads are gathered in s, and the record is read only if there were
    // none. The qualified call avoids the override calling itself.
    return s != 0 ? s : CotationL::Read(file);
  }
  // The parts of a linear dimension are stored directly after its fixed part, so this member
  // supplies their memory and must stay the first one after the base class.
  alignas(8) unsigned char fPlace[2 * sizeof(SousCotL)];
};

// The template lies inside the fixed record, so unlike the linear one this class needs no extra
// room.
struct LuCotationA : CotationA {
  int16_t Read(TKivFile* file) override {
    int16_t s = 0;
    for (int i = 0; i < 3; ++i) {
      int32_t v = 0;
      s |= file->Read(&v);
    }
    return s != 0 ? s : CotationA::Read(file);
  }
};

template <>
struct Ligne<LuCotationL> {
  // Two parts of 64 bytes make 128, and the whole record 298. A change of the record's layout has
  // to be matched here.
  static constexpr int32_t kTaille = 84 + 74 + 12 + 2 * 64;
  static void Preparer(LuCotationL& c) {
    // If padding separated the base class from fPlace, the parts would be written outside the room
    // meant for them.
    ASSERT_EQ(static_cast<void*>(c.fPlace),
              static_cast<void*>(reinterpret_cast<char*>(&c) + sizeof(CotationL)));
    c.ICotationL(nullptr, nullptr, 2);
    // The maximum size covers the whole object, the part room included.
    c.SetTailleMax(sizeof(LuCotationL));
  }
  static void Changer(LuCotationL& c) {
    c.Modified();
    c.SetCotation(XPoint3(1, 2, 3), XPoint3(4, 5, 6.5), XVecteur3(0, 0, -1), 7);
    // Init1 fills the first part along with the first extension length, and Init3 the part whose
    // number it is given.
    c.Init1(-12.5, 1000, 30, nullptr);
    const XVecteur2 pos(1.5, -2.5);
    c.Init3(2, 250.75, -8, &pos, "d=^0 m");
  }
  // These values must equal those set in Changer. The second part is checked because it lies
  // beyond the fixed part.
  static void Verifier(LuCotationL& c) {
    EXPECT_EQ(c.GetStyleIndex(), 7);
    EXPECT_EQ(c.GetLRap1F(), -12.5);
    EXPECT_EQ(c.GetSousCotL(2)->fValeur, 250.75);
    EXPECT_EQ(c.GetSousCotL(2)->fPosTexte.y, -2.5);
    EXPECT_STREQ(c.GetSousCotL(2)->fModele, "d=^0 m");
    EXPECT_EQ(c.ExtremiteStockee(), XPoint3(4, 5, 6.5));
  }
};

template <>
struct Ligne<LuCotationA> {
  static constexpr int32_t kTaille = 84 + 74 + 112;
  static void Changer(LuCotationA& c) {
    c.Modified();
    c.SetCotation(XPoint3(10, 0, 0), XPoint3(0, 10, 0), XVecteur3(0, 0, 1), 9);
    // The angle, 4.5 radians, is more than half a turn, so a reader that folded it into the
    // shorter way round would be noticed.
    c.Init(2, TAngle(4.5, 0), -3, XPoint3(0.5, 0, 0), XVecteur2(7, 8), -45);
    c.SetTexte("^0 deg ^1");
  }
  static void Verifier(LuCotationA& c) {
    EXPECT_EQ(c.GetRotTexte(), -45);
    EXPECT_DOUBLE_EQ(c.GetAngle().GetAngleRadian(), 4.5);
    EXPECT_EQ(c.CentreStocke(), XPoint3(0.5, 0, 0));
    EXPECT_STREQ(c.GetModele(), "^0 deg ^1");
  }
};

using LignesCotation = testing::Types<LuCotationL, LuCotationA>;
// Each type in the list needs its own Ligne specialisation, which gives the record length, the
// values to set and the checks.
INSTANTIATE_TYPED_TEST_SUITE_P(Cotations, EnregistrementTest, LignesCotation, NomDeLigne);

}  // namespace kivtest
