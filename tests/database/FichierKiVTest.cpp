// The native document: exact bytes of a new document, save -> read -> save, the older chunk forms,
// unknown chunks and element codes, damaged and truncated files, the safe save and the environment
// report.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "DocumentEssai.h"
#include "database/Action.h"
#include "database/BaseDD.h"
#include "database/BddListe.h"
#include "database/ElemD.h"
#include "database/ElemTypes.h"
#include "database/FichierKiV.h"
#include "database/Groupe.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "database/Raccord.h"
#include "database/ServicesEssai.h"
#include "foundation/ELBDD.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "foundation/Palette.h"
#include "foundation/TFileName.h"
#include "foundation/Unite.h"
#include "hiddenline/Equipe.h"
#include "params/PreferenceApp.h"
#include "params/PreferenceDoc.h"
#include "platform/Files.h"
#include "support/TempHome.h"

namespace fs = std::filesystem;

namespace {

// A four-character code given at run time.
uint32_t Code(const char* t) {
  return static_cast<uint32_t>(static_cast<uint8_t>(t[0])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(t[1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(t[2])) << 8 | static_cast<uint8_t>(t[3]);
}

// Little-endian byte builder for expected files.
struct Octets {
  std::vector<uint8_t> b;
  Octets& u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  Octets& tag(const char* t) { return u32(Code(t)); }
  Octets& u8(uint8_t v) {
    b.push_back(v);
    return *this;
  }
  Octets& f64(double v) {
    uint64_t u = 0;
    std::memcpy(&u, &v, 8);
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<uint8_t>(u >> (8 * i)));
    return *this;
  }
  Octets& texte(const char* t, size_t largeur) {
    for (size_t i = 0; i < largeur; ++i) b.push_back(i < std::strlen(t) ? uint8_t(t[i]) : 0);
    return *this;
  }
  Octets& ajout(const std::vector<uint8_t>& o) {
    b.insert(b.end(), o.begin(), o.end());
    return *this;
  }
};

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, &b[at], 4);
  return v;
}

class FichierKiVTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(EnregistrerGroupe(), 0);
    ASSERT_EQ(EnregistrerRaccords(), 0);
    ASSERT_EQ(EnregistrerAction(), 0);
    ASSERT_EQ(base.IBaseDD(nullptr, 0, 1), 0);
    EnteteFixe();
    ServicesDocument::Installer(&document_);
  }
  void TearDown() override {
    base.Unlock();
    ServicesDocument::Installer(nullptr);
  }

  // The alerts posted about skipped parts of a file.
  int64_t PartiesIgnorees() const {
    return std::count(document_.fAlertes.begin(), document_.fAlertes.end(), kAlertePartieIgnoree);
  }

  static void EnteteFixe() { kivtest::EnteteFixe(); }
  uint32_t Ajouter(BaseDD& b, uint32_t code, uint32_t n = 0, uint32_t m = 0, uint32_t ref = 0) {
    return kivtest::AjouterElement(b, code, n, m, ref);
  }

  void Remplir(BaseDD& b) { kivtest::RemplirElements(b); }

  std::vector<uint8_t> Ecrire(BaseDD& b) { return kivtest::EcrireDocument(b); }
  int16_t Lire(BaseDD& b, std::vector<uint8_t> octets, TKivDoc* doc = nullptr) {
    return kivtest::LireDocument(b, std::move(octets), doc);
  }

  // The offset of the first chunk with that tag, walking the chunk heads; npos when absent.
  static size_t Chercher(const std::vector<uint8_t>& b, const char* tag) {
    size_t at = 32;
    while (at + 4 <= b.size()) {
      const uint32_t t = U32(b, at);
      if (t == Code(tag)) return at;
      if (t == FourCC("FINI")) break;
      at += 8 + U32(b, at + 4);
    }
    return std::string::npos;
  }

  kivtest::TempHome temp_{"fichier"};
  const fs::path home_ = temp_.root();
  BaseDD base;
  DocumentEssai document_;
  TKivDoc doc_;  // the document being read, for its alerts
};

// ---- Writing ----

TEST_F(FichierKiVTest, NewDocumentHasEveryChunkInOrderAtItsExactBytes) {
  const std::vector<uint8_t> fichier = Ecrire(base);

  Octets attendu;
  for (int i = 0; i < 8; ++i) attendu.u32(gPrefDataHead.GetWord(i));
  attendu.tag("KF01").u32(148).texte("Apr  5 2018", 32).u32(28).u32(3);
  for (int i = 0; i < 27; ++i) attendu.u32(0);
  // Annex parameters of a new database (no parameter blocks without a document).
  std::vector<uint8_t> photo;
  {
    TKivFile f;
    f.SpecifyMemory(&photo);
    f.OpenDataFork(kPermReadWrite);
    Photo().Write(&f);
    f.CloseDataFork();
  }
  ASSERT_EQ(photo.size(), 72u);
  uint32_t couleur = 0;
  base.GetCouleurForcee(&couleur);
  attendu.tag("PRM8").u32(218).u32(base.GetUniteLongeurIndex()).u8(0).u32(couleur);
  attendu.u32(base.GetCouleurFondGL());
  for (int i = 0; i < 6; ++i) attendu.f64(0.0);
  attendu.u8(0).f64(0.0).f64(0.0).f64(100.0).u32(0).ajout(photo);
  attendu.f64(0).f64(0).f64(0).f64(0).f64(0).f64(1.0).u32(0).u32(0);
  ASSERT_GE(fichier.size(), attendu.b.size());
  EXPECT_EQ(std::vector<uint8_t>(fichier.begin(), fichier.begin() + attendu.b.size()), attendu.b);

  // Then each list chunk exactly as its list writes itself, in the fixed order.
  struct Chunk {
    const char* tag;
    Liste* liste;
  };
  const Chunk listes[] = {
      {"ENV1", reinterpret_cast<Liste*>(base.GetListeEnvTrv())},
      {"CUT2", reinterpret_cast<Liste*>(base.GetCoupeListe())},
      {"ACC1", base.GetAcc3Liste()},
      {"HUI1", base.GetHuiListe()},
      {"AC21", base.GetAcc2Liste()},
      {"CAL1", reinterpret_cast<Liste*>(base.GetListeCalque())},
      {"STX1", reinterpret_cast<Liste*>(base.GetListeStyleTxt())},
      {"SCO1", reinterpret_cast<Liste*>(base.GetListeStyleCot())},
      {"RCAL", reinterpret_cast<Liste*>(base.GetReglageCalque())},
      {"DLS5", reinterpret_cast<Liste*>(base.GetDrawingListe())},
      {"HAC1", reinterpret_cast<Liste*>(base.GetListeHachure())},
  };
  size_t at = attendu.b.size();
  for (const Chunk& c : listes) {
    SCOPED_TRACE(c.tag);
    std::vector<uint8_t> seul;
    TKivFile f;
    f.SpecifyMemory(&seul);
    f.OpenDataFork(kPermReadWrite);
    ASSERT_EQ(c.liste->WriteListe(&f, Code(c.tag)), 0);
    f.CloseDataFork();
    ASSERT_LE(at + seul.size(), fichier.size());
    EXPECT_EQ(std::vector<uint8_t>(fichier.begin() + at, fichier.begin() + at + seul.size()), seul);
    EXPECT_EQ(U32(seul, 4), seul.size() - 8);
    at += seul.size();
  }
  Octets fin;
  fin.tag("DATA").u32(4).u32(0).tag("FINI");
  EXPECT_EQ(std::vector<uint8_t>(fichier.begin() + at, fichier.end()), fin.b);

  // The disk-space count covers the header record and the lists, not the chunk heads before them.
  int32_t taille = 0;
  DoNeedDiskSpaceFichier(base, taille);
  EXPECT_EQ(static_cast<size_t>(taille), fichier.size() - 32 - 8 - 8 - 218);
  EXPECT_FALSE(base.IsModified());
}

TEST_F(FichierKiVTest, SuppressingFlagLeavesOutTheAnnexChunk) {
  PreferenceApp* avant = gPref;
  PreferenceApp prefs;
  prefs.fSauveSansParam = 1;
  gPref = &prefs;
  const std::vector<uint8_t> fichier = Ecrire(base);
  gPref = avant;
  EXPECT_EQ(Chercher(fichier, "PRM8"), std::string::npos);
  EXPECT_EQ(U32(fichier, 32 + 8 + 148), FourCC("ENV1"));
}

TEST_F(FichierKiVTest, ParameterBlocksTravelInTheAnnexChunk) {
  PreferenceDoc prefs;
  ASSERT_EQ(prefs.InitPreference(nullptr), 0);
  document_.fPrefs = &prefs;
  const std::vector<uint8_t> fichier = Ecrire(base);
  const size_t prm = Chercher(fichier, "PRM8");
  ASSERT_NE(prm, std::string::npos);
  EXPECT_EQ(U32(fichier, prm + 4), 218u + kTailleParam);
  EXPECT_EQ(U32(fichier, prm + 8 + 214), static_cast<uint32_t>(kTailleParam));
}

// A document saved behind another (a close at Quit) leaves the unit the lengths are shown in as
// it was; the saved document's own unit is the one written.
TEST_F(FichierKiVTest, ASaveLeavesTheLengthUnitInUseAsItFoundIt) {
  ASSERT_NE(base.GetUniteLongeur(), nullptr);
  Unite pieds;
  pieds.InitPiedPouce();
  ASSERT_STRNE(pieds.GetNamePtr(), base.GetUniteLongeur()->GetNamePtr());
  Unite avant;
  avant = *ELBDD::GetUnit();
  ELBDD::SetUnit(&pieds);
  const std::vector<uint8_t> fichier = Ecrire(base);
  EXPECT_STREQ(ELBDD::GetUnit()->GetNamePtr(), pieds.GetNamePtr());
  ELBDD::SetUnit(&avant);
  const size_t prm = Chercher(fichier, "PRM8");
  ASSERT_NE(prm, std::string::npos);
  EXPECT_EQ(U32(fichier, prm + 8), base.GetUniteLongeurIndex());
}

// ---- Reading ----

TEST_F(FichierKiVTest, SaveReadSaveGivesIdenticalBytes) {
  Remplir(base);
  base.SetBoiteVisible(1);
  base.SetCommandeActive(1234);
  base.SetIndexPhoto(4);
  const std::vector<uint8_t> premier = Ecrire(base);

  BaseDD lue;
  ASSERT_EQ(lue.IBaseDD(nullptr, 0, 1), 0);
  ASSERT_EQ(Lire(lue, premier), 0);
  EXPECT_EQ(lue.GetNbElem(), base.GetNbElem());
  EXPECT_EQ(lue.GetCommandeActive(), 1234);
  EXPECT_EQ(lue.GetIndexPhoto(), 4);
  // The operation counter reaches the largest stored step (the killed element died at 41).
  EXPECT_GE(lue.GetNOFonc(), 41u);
  ElemBase* g = lue.GetElemBase(2);
  ASSERT_EQ(g->GetType(), kTypeGroupe);
  Historique* h = nullptr;
  ASSERT_EQ(g->GetHistorique(&h), 0);
  EXPECT_EQ(h->GetNbPntC(), 2u);
  EXPECT_EQ(h->GetNbParam(), 3u);
  double v = 0;
  h->GetParam(&v, 3);
  EXPECT_EQ(v, 1.5);
  EXPECT_TRUE(lue.GetElemBase(6)->Is(kElemTue));
  lue.Unlock();

  EXPECT_EQ(Ecrire(lue), premier);
}

// The session's states of the elements belong to the screen, not to the document: a document saved
// after a selection, a zoom that left elements outside the view, the OpenGL view (which compiles
// the display lists), the selection tools' marks or a drawing that left elements out writes the
// bytes it writes without them, keeps them in memory, and reads back into a document that saves
// the same bytes again.
TEST_F(FichierKiVTest, TheSessionsStatesAreNeitherWrittenNorRead) {
  Remplir(base);
  const std::vector<uint8_t> sans = Ecrire(base);
  struct Cas {
    const char* quoi;
    uint32_t on, off;
  };
  const Cas cas[] = {
      {"selected", kElemSelect, 0},
      {"outside the view", 0, kElemDansClip},
      {"drawn in OpenGL", 0, kElemListeGL | kElemListeGreenGL},
      {"box measured", 0, kElemEncombrement},
      {"marked by the selection tools", kElemMarqueSelection | kElemMarqueLien, 0},
      {"not in the current drawing", 0, kElemDessinCourant},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    std::vector<uint32_t> avant;
    for (uint32_t id = 1; id <= base.GetNbElem(); ++id) {
      ElemBase* e = base.GetElemBase(id);
      avant.push_back(e->GetFlag());
      if (!e->Is(kElemVivant)) continue;
      e->FlagON(c.on);
      e->FlagOFF(c.off);
    }
    std::vector<uint32_t> pendant;
    for (uint32_t id = 1; id <= base.GetNbElem(); ++id)
      pendant.push_back(base.GetElemBase(id)->GetFlag());
    base.Unlock();
    const std::vector<uint8_t> avec = Ecrire(base);
    EXPECT_TRUE(avec == sans);
    BaseDD lue;
    ASSERT_EQ(lue.IBaseDD(nullptr, 0, 1), 0);
    ASSERT_EQ(Lire(lue, avec), 0);
    EXPECT_TRUE(Ecrire(lue) == sans);
    for (uint32_t id = 1; id <= base.GetNbElem(); ++id) {
      ElemBase* e = base.GetElemBase(id);
      EXPECT_EQ(e->GetFlag(), pendant[id - 1]) << "the save changed the screen's states of " << id;
      e->FlagOFF(0xFFFFFFFFu);
      e->FlagON(avant[id - 1]);
    }
    base.Unlock();
  }

  // An element deleted and not drawn since is written as it is once drawn (no longer in the view):
  // a read and the first drawing after it give that state back.
  const uint32_t id = base.GetNbElem() + 1;
  ASSERT_EQ(kivtest::AjouterElement(base, kTypeGroupe), id);
  base.GetElemBase(id)->Tuer(50);
  base.GetElemBase(id)->FlagOFF(kElemDansClip);
  base.Unlock();
  const std::vector<uint8_t> dessine = Ecrire(base);
  base.GetElemBase(id)->FlagON(kElemDansClip);
  base.Unlock();
  EXPECT_TRUE(Ecrire(base) == dessine);
}

// A file that holds selected elements (an older save) opens with nothing selected.
TEST_F(FichierKiVTest, SelectedElementsOfAnOlderSaveOpenUnselected) {
  Remplir(base);
  const std::vector<uint8_t> sans = Ecrire(base);
  // An older save's selected bits: the flag word follows the element's nine header words.
  std::vector<uint8_t> ancien = sans;
  const size_t data = Chercher(ancien, "DATA");
  ASSERT_NE(data, std::string::npos);
  const size_t drapeaux = data + 12 + 12 + 4 + 2 + 4 * 6 + 2;
  ASSERT_LT(drapeaux, ancien.size());
  ASSERT_EQ(ancien[drapeaux] & kElemSelect, 0);
  ancien[drapeaux] |= kElemSelect;
  BaseDD lue;
  ASSERT_EQ(lue.IBaseDD(nullptr, 0, 1), 0);
  ASSERT_EQ(Lire(lue, ancien), 0);
  for (uint32_t id = 1; id <= lue.GetNbElem(); ++id)
    EXPECT_FALSE(lue.GetElemBase(id)->Is(kElemSelect)) << id;
  lue.Unlock();
  EXPECT_EQ(Ecrire(lue), sans);
}

// A database read into again keeps its element block: the test build moves a block on every
// resize, so the same record address shows that no page was given back and taken anew.
TEST_F(FichierKiVTest, ReadingAgainReusesTheElementBlock) {
  Remplir(base);
  const std::vector<uint8_t> octets = Ecrire(base);
  BaseDD lue;
  ASSERT_EQ(lue.IBaseDD(nullptr, 0, 1), 0);
  ASSERT_EQ(Lire(lue, octets), 0);
  const ElemBase* avant = lue.GetElemBase(1);
  const int32_t bloc = lue.GetTailleBloc();
  lue.Unlock();
  ASSERT_EQ(Lire(lue, octets), 0);
  EXPECT_EQ(lue.GetNbElem(), base.GetNbElem());
  EXPECT_EQ(lue.GetElemBase(1), avant);
  EXPECT_EQ(lue.GetTailleBloc(), bloc);
  lue.Unlock();
  EXPECT_EQ(Ecrire(lue), octets);
}

// Each older annex form is read up to its last field; the fields after it keep their values.
TEST_F(FichierKiVTest, OlderAnnexFormsReadTheirFields) {
  struct Cas {
    const char* tag;
    int version;
  };
  const Cas cas[] = {{"PRM2", 2}, {"PRM3", 3}, {"PRM4", 4}, {"PRM5", 5}, {"PRM6", 6}, {"PRM7", 7}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.tag);
    Octets corps;
    corps.u32(0).u8(1).u32(0x00123456).u32(0x00ABCDEF);
    if (c.version >= 3) corps.f64(-1).f64(-2).f64(-3).f64(1).f64(2).f64(3).u8(1);
    if (c.version >= 4) corps.f64(500.0).f64(600.0).f64(50.0);
    if (c.version >= 5) {
      corps.u32(9);  // a camera slot out of range reads as the first
      std::vector<uint8_t> photo;
      TKivFile f;
      f.SpecifyMemory(&photo);
      f.OpenDataFork(kPermReadWrite);
      Photo(XPoint3(1, 2, 3), XPoint3(4, 5, 6), 1, 100, XPoint2(0, 0)).Write(&f);
      f.CloseDataFork();
      corps.ajout(photo).f64(7).f64(8).f64(9).f64(0).f64(1000).f64(0);
    }
    if (c.version >= 6) corps.u32(77);
    if (c.version >= 7) corps.u32(12).texte("ignored", 12);  // blocks of another length: skipped
    Octets f;
    for (int i = 0; i < 8; ++i) f.u32(gPrefDataHead.GetWord(i));
    f.tag(c.tag).u32(static_cast<uint32_t>(corps.b.size())).ajout(corps.b);
    f.tag("DATA").u32(4).u32(0).tag("FINI");

    BaseDD lue;
    ASSERT_EQ(lue.IBaseDD(nullptr, 0, 1), 0);
    lue.SetIndexPhoto(3);
    ASSERT_EQ(Lire(lue, f.b), 0);
    uint32_t couleur = 0;
    EXPECT_EQ(lue.GetCouleurForcee(&couleur), 1);
    EXPECT_EQ(couleur, 0x00123456u);
    EXPECT_EQ(lue.GetCouleurFondGL(), 0x00ABCDEFu);
    EXPECT_EQ(lue.GetBoiteVisible(), c.version >= 3 ? 1 : 0);
    EXPECT_EQ(lue.GetOrigineImpY().Get(), c.version >= 4 ? 600.0 : 0.0);
    EXPECT_EQ(lue.GetIndexPhoto(), c.version >= 5 ? 0 : 3);
    XPoint3 o;
    lue.GetPlanTravail(&o, nullptr);
    EXPECT_EQ(o.y, c.version >= 5 ? 8.0 : 0.0);
    EXPECT_EQ(lue.GetCommandeActive(), c.version >= 6 ? 77 : 0);
  }
}

// Files of format 2 hold palette indexes where colours are stored; they are read as direct colours
// and saved again as format 3.
TEST_F(FichierKiVTest, PaletteColoursOfOldFormatsBecomeDirectColours) {
  Octets f;
  for (int i = 0; i < 8; ++i) f.u32(gPrefDataHead.GetWord(i));
  f.tag("KF01").u32(148).texte("Jan  1 1999", 32).u32(28).u32(2);
  for (int i = 0; i < 27; ++i) f.u32(0);
  f.tag("PRM2").u32(13).u32(0).u8(1).u32(5).u32(17);
  f.tag("DATA").u32(4).u32(0).tag("FINI");
  ASSERT_EQ(Lire(base, f.b), 0);
  uint32_t couleur = 0;
  base.GetCouleurForcee(&couleur);
  EXPECT_EQ(couleur, TestIndex2BColor(5, 2));
  EXPECT_NE(couleur, 5u);
  EXPECT_EQ(base.GetCouleurFondGL(), TestIndex2BColor(17, 2));

  const std::vector<uint8_t> nouveau = Ecrire(base);
  EXPECT_EQ(U32(nouveau, 32 + 8 + 36), 3u);
  const size_t prm = Chercher(nouveau, "PRM8");
  ASSERT_NE(prm, std::string::npos);
  EXPECT_EQ(U32(nouveau, prm + 8 + 5), couleur);
}

TEST_F(FichierKiVTest, OldestDrawingChunkIsReadByItsOwnForm) {
  Octets f;
  for (int i = 0; i < 8; ++i) f.u32(gPrefDataHead.GetWord(i));
  // One drawing: erased flag, version, 32-byte name, 230 bytes of an old view record.
  f.tag("DLS3").u32(4 + 264).u32(1).u8(0).u8(1).texte("Plan RDC", 32).texte("", 230);
  f.tag("DATA").u32(4).u32(0).tag("FINI");
  ASSERT_EQ(Lire(base, f.b), 0);
  DListe* dessins = base.GetDrawingListe();
  ASSERT_EQ(dessins->GetNbElem(), 1u);
  char nom[256] = {};
  dessins->GetElement(1)->GetName(nom);
  dessins->Unlock();
  EXPECT_STREQ(nom, "Plan RDC");
}

// Unknown chunks are skipped by their length, each with its alert; a file of very many of them
// posts ten, then their total once it has been read.
TEST_F(FichierKiVTest, OldSectionChunkIsSkippedAndEachUnknownChunkAlerts) {
  Remplir(base);
  const std::vector<uint8_t> ecrit = Ecrire(base);
  const size_t data = Chercher(ecrit, "DATA");
  ASSERT_NE(data, std::string::npos);
  struct Cas {
    int inconnus;
    std::vector<int16_t> alertes;
    std::vector<int32_t> nombres;
  };
  std::vector<int16_t> dix(10, kAlertePartieIgnoree);
  std::vector<int16_t> dixEtTotal = dix;
  dixEtTotal.push_back(kAlertePartiesIgnorees);
  const Cas cas[] = {
      {0, {}, {}},
      {1, {kAlertePartieIgnoree}, {}},
      {2, {kAlertePartieIgnoree, kAlertePartieIgnoree}, {}},
      {10, dix, {}},
      {11, dixEtTotal, {11}},
      {5000, dixEtTotal, {5000}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.inconnus);
    // 'CUT1', then the unknown chunks, before the elements.
    Octets insere;
    insere.tag("CUT1").u32(5).texte("xxxxx", 5);
    for (int i = 0; i < c.inconnus; ++i) {
      if (i % 2 == 0)
        insere.tag("ZZZ1").u32(3).texte("abc", 3);
      else
        insere.tag("ZZZ2").u32(0);
    }
    std::vector<uint8_t> fichier(ecrit.begin(), ecrit.begin() + data);
    fichier.insert(fichier.end(), insere.b.begin(), insere.b.end());
    fichier.insert(fichier.end(), ecrit.begin() + data, ecrit.end());

    document_.fAlertes.clear();
    document_.fNombres.clear();
    BaseDD lue;
    ASSERT_EQ(lue.IBaseDD(nullptr, 0, 1), 0);
    ASSERT_EQ(Lire(lue, fichier, &doc_), 0);
    EXPECT_EQ(document_.fAlertes, c.alertes);
    EXPECT_EQ(document_.fNombres, c.nombres);
    EXPECT_EQ(lue.GetNbElem(), base.GetNbElem());
  }
}

// A chunk that fills again what an earlier one filled (the elements, the named drawings) would
// replace it: the first is kept, the later one skipped with the alert of a skipped part.
TEST_F(FichierKiVTest, ARepeatedChunkIsSkippedWithTheAlertOfASkippedPart) {
  Remplir(base);
  ASSERT_EQ(base.GetDrawingListe()->AddDListe("Plan RDC", nullptr), 0);
  base.GetDrawingListe()->Unlock();
  const std::vector<uint8_t> premier = Ecrire(base);
  BaseDD autre;
  ASSERT_EQ(autre.IBaseDD(nullptr, 0, 1), 0);
  Ajouter(autre, kTypeGroupe);
  ASSERT_EQ(autre.GetDrawingListe()->AddDListe("Coupe AA", nullptr), 0);
  autre.GetDrawingListe()->Unlock();
  const std::vector<uint8_t> second = Ecrire(autre);
  autre.Unlock();
  // The chunk of that tag in `second`, whole.
  const auto chunk = [&](const char* tag) {
    const size_t at = Chercher(second, tag);
    EXPECT_NE(at, std::string::npos) << tag;
    return std::vector<uint8_t>(second.begin() + static_cast<std::ptrdiff_t>(at),
                                second.begin() + static_cast<std::ptrdiff_t>(at + 8 + U32(second, at + 4)));
  };
  struct Cas {
    std::vector<const char*> repetes;
    std::vector<int16_t> alertes;
    std::vector<int32_t> nombres;
  };
  const Cas cas[] = {
      {{"DATA"}, {kAlertePartieIgnoree}, {}},
      {{"DLS5"}, {kAlertePartieIgnoree}, {}},
      {{"DLS5", "DATA"}, {kAlertePartieIgnoree, kAlertePartieIgnoree}, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.repetes.size());
    // The repeated chunks go just before the end tag.
    std::vector<uint8_t> fichier(premier.begin(), premier.end() - 4);
    for (const char* tag : c.repetes) {
      const std::vector<uint8_t> b = chunk(tag);
      fichier.insert(fichier.end(), b.begin(), b.end());
    }
    fichier.insert(fichier.end(), premier.end() - 4, premier.end());
    document_.fAlertes.clear();
    document_.fNombres.clear();
    BaseDD lue;
    ASSERT_EQ(lue.IBaseDD(nullptr, 0, 1), 0);
    ASSERT_EQ(Lire(lue, fichier, &doc_), 0);
    EXPECT_EQ(document_.fAlertes, c.alertes);
    EXPECT_EQ(document_.fNombres, c.nombres);
    EXPECT_EQ(lue.GetNbElem(), base.GetNbElem());
    DListe* dessins = lue.GetDrawingListe();
    ASSERT_EQ(dessins->GetNbElem(), 1u);
    char nom[256] = {};
    dessins->GetElement(1)->GetName(nom);
    dessins->Unlock();
    EXPECT_STREQ(nom, "Plan RDC");
    lue.Unlock();
  }
}

TEST_F(FichierKiVTest, UnknownElementCodeBecomesAKilledGroupAndTheOthersRead) {
  Remplir(base);
  std::vector<uint8_t> fichier = Ecrire(base);
  const size_t data = Chercher(fichier, "DATA");
  // The third element's code becomes one no class registers.
  size_t at = data + 12;
  for (int i = 0; i < 2; ++i) at += 8 + U32(fichier, at + 4);
  const uint32_t inconnu = 0x7777;
  std::memcpy(&fichier[at], &inconnu, 4);

  BaseDD lue;
  ASSERT_EQ(lue.IBaseDD(nullptr, 0, 1), 0);
  ASSERT_EQ(Lire(lue, fichier), 0);
  ASSERT_EQ(lue.GetNbElem(), base.GetNbElem());
  ElemBase* e = lue.GetElemBase(3);
  EXPECT_EQ(e->GetType(), kTypeGroupe);
  EXPECT_TRUE(e->Is(kElemTue));
  EXPECT_FALSE(e->HasHistorique());
  EXPECT_EQ(lue.GetElemBase(4)->GetType(), kTypeRaccordT);
  EXPECT_FALSE(lue.GetElemBase(4)->Is(kElemTue));
  lue.Unlock();
}

// A history whose counts do not fit in its record makes that element a placeholder; reading goes
// on at the record's end, never inside it. The counts are checked against the room reserved for
// the element and against the record's own end (a slight overrun stays inside the room and would
// otherwise take the next record's bytes as history).
TEST_F(FichierKiVTest, ElementWhoseReaderFailsIsReplacedAndReadingResumesAtItsEnd) {
  Remplir(base);
  const std::vector<uint8_t> ecrit = Ecrire(base);
  const size_t data = Chercher(ecrit, "DATA");
  const size_t second = data + 12 + 8 + U32(ecrit, data + 12 + 4);
  // The history follows the record's class part: its first long is the reference count.
  const size_t histo = second + 8 + U32(ecrit, second + 4) - Historique::GetTaille(2, 3);
  ASSERT_EQ(U32(ecrit, histo), 2u);
  for (const uint32_t nombre : {0x40000000u, 3u}) {
    SCOPED_TRACE(nombre);
    std::vector<uint8_t> fichier = ecrit;
    std::memcpy(&fichier[histo], &nombre, 4);

    BaseDD lue;
    ASSERT_EQ(lue.IBaseDD(nullptr, 0, 1), 0);
    ASSERT_EQ(Lire(lue, fichier), 0);
    ASSERT_EQ(lue.GetNbElem(), base.GetNbElem());
    EXPECT_TRUE(lue.GetElemBase(2)->Is(kElemTue));
    EXPECT_FALSE(lue.GetElemBase(2)->HasHistorique());
    EXPECT_EQ(lue.GetElemBase(3)->GetType(), kTypeRaccordL);
    EXPECT_FALSE(lue.GetElemBase(3)->Is(kElemTue));
    lue.Unlock();
  }
}

// Lengths and counts that the bytes cannot hold are refused before anything is read or allocated.
TEST_F(FichierKiVTest, DamagedLengthsAndCountsAreRefused) {
  Remplir(base);
  const std::vector<uint8_t> ecrit = Ecrire(base);
  const size_t data = Chercher(ecrit, "DATA");
  const size_t premier = data + 12;
  struct Cas {
    const char* nom;
    size_t at;
    uint32_t valeur;
  };
  const Cas cas[] = {
      {"chunk length past the end", data + 4, 0x7FFFFFF0},
      {"chunk length below its count", data + 4, 2},
      {"element count beyond the chunk", data + 8, 0x10000000},
      {"disk size past the chunk", premier + 4, 0x00FFFFFF},
      {"disk size below its memory size field", premier + 4, 3},
      {"list chunk length past the end", Chercher(ecrit, "CAL1") + 4, 0x7FFFFFF0},
      {"header record count past the end", 32 + 8 + 32, 0x40000000},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    std::vector<uint8_t> fichier = ecrit;
    std::memcpy(&fichier[c.at], &c.valeur, 4);
    BaseDD lue;
    ASSERT_EQ(lue.IBaseDD(nullptr, 0, 1), 0);
    EXPECT_NE(Lire(lue, fichier), 0);
  }
}

// Every truncation of a document is read up to the damage and refused, never read past its end.
TEST_F(FichierKiVTest, TruncatedFilesAreRefusedAtEveryLength) {
  Remplir(base);
  const std::vector<uint8_t> ecrit = Ecrire(base);
  for (size_t n = 32; n < ecrit.size(); n += 7) {
    SCOPED_TRACE(n);
    BaseDD lue;
    ASSERT_EQ(lue.IBaseDD(nullptr, 0, 1), 0);
    EXPECT_NE(Lire(lue, std::vector<uint8_t>(ecrit.begin(), ecrit.begin() + n)), 0);
  }
}

// The elements' chunk is read a window at a time: records that cross a window's end, and one longer
// than a window, read whole and save the same bytes again; a cut in a later window is refused.
TEST_F(FichierKiVTest, ElementsPastTheReadingWindowReadWhole) {
  // 68 bytes a point: 33 records of about 68 KB, then one of about 1.4 MB, then three more.
  for (uint32_t i = 0; i < 33; ++i) Ajouter(base, kTypeGroupe, 1000 + i, 2);
  Ajouter(base, kTypeGroupe, 20000, 1);
  for (uint32_t i = 0; i < 3; ++i) Ajouter(base, kTypeRaccordT, 1, 0, 1);
  const std::vector<uint8_t> ecrit = Ecrire(base);
  ASSERT_GT(ecrit.size(), size_t{3} << 20);

  BaseDD lue;
  ASSERT_EQ(lue.IBaseDD(nullptr, 0, 1), 0);
  ASSERT_EQ(Lire(lue, ecrit), 0);
  ASSERT_EQ(lue.GetNbElem(), base.GetNbElem());
  for (uint32_t id = 1; id <= lue.GetNbElem(); ++id)
    EXPECT_FALSE(lue.GetElemBase(id)->Is(kElemTue));
  lue.Unlock();
  EXPECT_EQ(Ecrire(lue), ecrit);

  for (const size_t n : {ecrit.size() / 2, ecrit.size() - 100}) {
    SCOPED_TRACE(n);
    BaseDD coupee;
    ASSERT_EQ(coupee.IBaseDD(nullptr, 0, 1), 0);
    EXPECT_NE(Lire(coupee, std::vector<uint8_t>(ecrit.begin(), ecrit.begin() + n)), 0);
  }
}

// A damaged annex body is skipped by its length with alert 423, and the rest of the file reads.
// That alert is the reading's last: unknown chunks after it are skipped without one.
TEST_F(FichierKiVTest, DamagedAnnexBodyIsSkippedByItsLength) {
  Remplir(base);
  std::vector<uint8_t> fichier = Ecrire(base);
  const size_t prm = Chercher(fichier, "PRM8");
  // The stored parameter length claims more bytes than the body holds.
  const uint32_t trop = 5000;
  std::memcpy(&fichier[prm + 8 + 214], &trop, 4);
  for (int inconnus : {0, 3}) {
    SCOPED_TRACE(inconnus);
    std::vector<uint8_t> f = fichier;
    const size_t data = Chercher(f, "DATA");
    Octets insere;
    for (int i = 0; i < inconnus; ++i) insere.tag("ZZZ1").u32(0);
    f.insert(f.begin() + static_cast<std::ptrdiff_t>(data), insere.b.begin(), insere.b.end());
    document_.fAlertes.clear();
    document_.fNombres.clear();
    BaseDD lue;
    ASSERT_EQ(lue.IBaseDD(nullptr, 0, 1), 0);
    ASSERT_EQ(Lire(lue, f, &doc_), 0);
    EXPECT_EQ(document_.fAlertes, std::vector<int16_t>{kAlertePartieIgnoree});
    EXPECT_EQ(lue.GetNbElem(), base.GetNbElem());
  }
}

// The page set-up ends the annex chunk, after the parameter blocks: everything before it is what a
// file without it holds, so a reader that stops after the parameter blocks reads the file as
// before. Read back it is the same set-up; a file without it leaves none.
TEST_F(FichierKiVTest, ThePageSetupEndsTheAnnexChunk) {
  Remplir(base);
  const std::vector<uint8_t> sans = Ecrire(base);
  MiseEnPage a3;
  a3.fPresente = 1;
  a3.fLargeur = 297.0, a3.fHauteur = 420.0, a3.fPaysage = 1;
  a3.fMarges[0] = 5.0, a3.fMarges[1] = 10.0, a3.fMarges[2] = 15.0, a3.fMarges[3] = 20.0;
  base.GetMiseEnPage() = a3;
  const std::vector<uint8_t> avec = Ecrire(base);

  const size_t prm = Chercher(avec, "PRM8");
  ASSERT_NE(prm, std::string::npos);
  ASSERT_EQ(Chercher(sans, "PRM8"), prm);
  const uint32_t longueur = U32(sans, prm + 4);
  EXPECT_EQ(U32(avec, prm + 4), longueur + 60);
  Octets page;
  page.tag("PAGE").u32(52).f64(297.0).f64(420.0).u32(1).f64(5.0).f64(10.0).f64(15.0).f64(20.0);
  std::vector<uint8_t> attendu = sans;
  const uint32_t plus = longueur + 60;
  std::memcpy(&attendu[prm + 4], &plus, 4);
  attendu.insert(attendu.begin() + static_cast<std::ptrdiff_t>(prm + 8 + longueur), page.b.begin(),
                 page.b.end());
  EXPECT_EQ(avec, attendu);

  BaseDD lue;
  ASSERT_EQ(lue.IBaseDD(nullptr, 0, 1), 0);
  ASSERT_EQ(Lire(lue, avec, &doc_), 0);
  EXPECT_EQ(lue.GetMiseEnPage(), a3);
  EXPECT_EQ(lue.GetNbElem(), base.GetNbElem());
  lue.Unlock();
  EXPECT_EQ(Ecrire(lue), avec);
  ASSERT_EQ(Lire(lue, sans, &doc_), 0);
  EXPECT_EQ(lue.GetMiseEnPage().fPresente, 0);
  EXPECT_EQ(PartiesIgnorees(), 0);
}

// A file without a page set-up (saved without its annex chunk, or with an older annex form) opens
// with none, whatever the database held before (a document read again, say).
TEST_F(FichierKiVTest, AFileWithoutAPageSetupLeavesNone) {
  Remplir(base);
  PreferenceApp* avant = gPref;
  PreferenceApp prefs;
  prefs.fSauveSansParam = 1;
  gPref = &prefs;
  const std::vector<uint8_t> sansAnnexe = Ecrire(base);
  gPref = avant;
  std::vector<uint8_t> annexe7 = Ecrire(base);
  const size_t prm = Chercher(annexe7, "PRM8");
  ASSERT_NE(prm, std::string::npos);
  const uint32_t prm7 = FourCC("PRM7");
  std::memcpy(&annexe7[prm], &prm7, 4);
  MiseEnPage a3;
  a3.fPresente = 1;
  a3.fLargeur = 297.0, a3.fHauteur = 420.0;
  for (const auto& [nom, fichier] : {std::pair{"no annex chunk", sansAnnexe},
                                     std::pair{"an older annex form", annexe7}}) {
    SCOPED_TRACE(nom);
    BaseDD lue;
    ASSERT_EQ(lue.IBaseDD(nullptr, 0, 1), 0);
    lue.GetMiseEnPage() = a3;
    ASSERT_EQ(Lire(lue, fichier, &doc_), 0);
    EXPECT_EQ(lue.GetMiseEnPage().fPresente, 0);
    EXPECT_EQ(lue.GetNbElem(), base.GetNbElem());
    lue.Unlock();
  }
}

// A page set-up record that is cut short or holds what no paper is, is dropped with alert 423 and
// the rest of the file reads; something else after the parameter blocks is passed over in silence.
TEST_F(FichierKiVTest, ABadPageSetupIsDroppedAndTheRestReads) {
  Remplir(base);
  MiseEnPage a3;
  a3.fPresente = 1;
  a3.fLargeur = 297.0, a3.fHauteur = 420.0, a3.fPaysage = 1;
  for (double& m : a3.fMarges) m = 10.0;
  base.GetMiseEnPage() = a3;
  const std::vector<uint8_t> bon = Ecrire(base);
  const size_t prm = Chercher(bon, "PRM8");
  ASSERT_NE(prm, std::string::npos);
  const size_t rec = prm + 8 + U32(bon, prm + 4) - 60;
  ASSERT_EQ(U32(bon, rec), FourCC("PAGE"));
  const double nan = std::nan("");
  const struct {
    const char* nom;
    size_t at;  // from the record's tag
    std::vector<uint8_t> octets;
    int alertes;
  } cas[] = {
      {"longer than the chunk", 4, Octets().u32(53).b, 1},
      {"shorter than the record", 4, Octets().u32(20).b, 1},
      {"no width", 8, Octets().f64(nan).b, 1},
      {"negative height", 16, Octets().f64(-420.0).b, 1},
      {"a paper of a kilometre", 8, Octets().f64(1e6).b, 1},
      {"neither upright nor landscape", 24, Octets().u32(2).b, 1},
      {"a negative margin", 28, Octets().f64(-1.0).b, 1},
      {"margins wider than the paper", 28, Octets().f64(415.0).b, 1},
      {"another record", 0, Octets().tag("XTRA").b, 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    std::vector<uint8_t> f = bon;
    std::copy(c.octets.begin(), c.octets.end(),
              f.begin() + static_cast<std::ptrdiff_t>(rec + c.at));
    document_.fAlertes.clear();
    BaseDD lue;
    ASSERT_EQ(lue.IBaseDD(nullptr, 0, 1), 0);
    lue.GetMiseEnPage() = a3;
    ASSERT_EQ(Lire(lue, f, &doc_), 0);
    EXPECT_EQ(PartiesIgnorees(), c.alertes);
    EXPECT_EQ(lue.GetMiseEnPage().fPresente, 0);
    EXPECT_EQ(lue.GetNbElem(), base.GetNbElem());
    EXPECT_EQ(lue.GetCommandeActive(), base.GetCommandeActive());
    lue.Unlock();
  }
}

// ---- Whole documents ----

TEST_F(FichierKiVTest, SafeSaveReplacesTheFileOnlyWhenEverythingWasWritten) {
  Remplir(base);
  const fs::path cible = home_ / "Maison.kiv";
  base.Modified(1);
  ASSERT_EQ(SauverDocumentKiV(base, cible, gPrefDataHead), 0);
  EXPECT_FALSE(base.IsModified());
  EXPECT_EQ(std::distance(fs::directory_iterator(home_), fs::directory_iterator()), 1);

  BaseDD lue;
  ASSERT_EQ(lue.IBaseDD(nullptr, 0, 1), 0);
  ASSERT_EQ(LireDocumentKiV(lue, cible, nullptr), 0);
  EXPECT_EQ(lue.GetNbElem(), base.GetNbElem());

  // A target that cannot be replaced: the save fails, the old contents stay, no file is left over,
  // and the document stays modified.
  const fs::path dossier = home_ / "Dossier.kiv";
  fs::create_directories(dossier / "dedans");
  base.Modified(1);
  EXPECT_NE(SauverDocumentKiV(base, dossier, gPrefDataHead), 0);
  EXPECT_TRUE(fs::is_directory(dossier / "dedans"));
  EXPECT_TRUE(base.IsModified());
  EXPECT_EQ(std::distance(fs::directory_iterator(home_), fs::directory_iterator()), 2);

  // A folder that does not exist; an unmodified document is not made modified by the failure.
  base.Modified(0);
  EXPECT_NE(SauverDocumentKiV(base, home_ / "absent" / "x.kiv", gPrefDataHead), 0);
  EXPECT_FALSE(base.IsModified());
  EXPECT_NE(SauverDocumentKiV(base, dossier, gPrefDataHead), 0);
  EXPECT_FALSE(base.IsModified());
}

// A save through a symbolic link replaces the file the link names, writing its temporary file
// beside it: the link stays a link (a plan in a shared folder linked into the home gets the change).
// The new file keeps the old one's permissions (and its owner where the process may set it); a
// write-protected file is refused before anything is written, its contents and mode unchanged.
TEST_F(FichierKiVTest, SaveThroughALinkKeepsTheLinkAndTheFilesPermissions) {
  Remplir(base);
  const fs::path partage = home_ / "partage";
  fs::create_directories(partage);
  fs::create_directories(home_ / "maison");
  const fs::path plan = partage / "Plan.kiv";
  std::ofstream(plan) << "old";
  // A relative link, through a second link.
  const fs::path lien = home_ / "maison" / "Plan.kiv";
  fs::create_symlink("../partage/Plan.kiv", home_ / "maison" / "relais.kiv");
  fs::create_symlink("relais.kiv", lien);
  ASSERT_EQ(SauverDocumentKiV(base, lien, gPrefDataHead), 0);
  EXPECT_TRUE(fs::is_symlink(lien));
  EXPECT_TRUE(fs::is_symlink(home_ / "maison" / "relais.kiv"));
  EXPECT_GT(fs::file_size(plan), 3u);
  BaseDD lue;
  ASSERT_EQ(lue.IBaseDD(nullptr, 0, 1), 0);
  ASSERT_EQ(LireDocumentKiV(lue, lien, nullptr), 0);
  EXPECT_EQ(lue.GetNbElem(), base.GetNbElem());
  EXPECT_EQ(std::distance(fs::directory_iterator(home_ / "maison"), fs::directory_iterator()), 2);
  EXPECT_EQ(std::distance(fs::directory_iterator(partage), fs::directory_iterator()), 1);

  // Links that loop are refused.
  fs::create_symlink("boucle2.kiv", home_ / "boucle1.kiv");
  fs::create_symlink("boucle1.kiv", home_ / "boucle2.kiv");
  EXPECT_NE(SauverDocumentKiV(base, home_ / "boucle1.kiv", gPrefDataHead), 0);
  EXPECT_TRUE(fs::is_symlink(home_ / "boucle1.kiv"));

  for (const mode_t mode : {0600, 0664, 0640, 0755}) {
    ASSERT_EQ(chmod(plan.c_str(), mode), 0);
    ASSERT_EQ(SauverDocumentKiV(base, lien, gPrefDataHead), 0) << std::oct << mode;
    struct stat st {};
    ASSERT_EQ(stat(plan.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
  }
  // A locked file (mode 444) in a writable folder is not replaced, whoever saves.
  ASSERT_EQ(chmod(plan.c_str(), 0444), 0);
  const auto avant = fs::file_size(plan);
  const auto date = fs::last_write_time(plan);
  base.Modified(1);
  EXPECT_EQ(SauverDocumentKiV(base, lien, gPrefDataHead), kFilePermission);
  EXPECT_EQ(fs::file_size(plan), avant);
  EXPECT_EQ(fs::last_write_time(plan), date);
  EXPECT_EQ(fs::status(plan).permissions(), fs::perms(0444));
  EXPECT_TRUE(base.IsModified());
  EXPECT_EQ(std::distance(fs::directory_iterator(partage), fs::directory_iterator()), 1);
}

// Saved through a link by the super-user, a file of another user stays that user's, with its group.
// (What an ordinary user meets with another user's file is in the save matrix.)
TEST_F(FichierKiVTest, SaveThroughALinkKeepsAnotherUsersFileTheirs) {
  if (geteuid() != 0) GTEST_SKIP() << "only the super-user can give a file to another user";
  Remplir(base);
  const fs::path plan = home_ / "Plan.kiv";
  std::ofstream(plan) << "old";
  const fs::path lien = home_ / "Lien.kiv";
  fs::create_symlink("Plan.kiv", lien);
  ASSERT_EQ(chown(plan.c_str(), 4321, 4321), 0);
  ASSERT_EQ(SauverDocumentKiV(base, lien, gPrefDataHead), 0);
  struct stat st {};
  ASSERT_EQ(stat(plan.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 4321u);
  EXPECT_EQ(st.st_gid, 4321u);
  EXPECT_GT(st.st_size, 3);
  EXPECT_TRUE(fs::is_symlink(lien));
}

namespace {

// An element whose record tells 700 MB on disk, as a huge mesh would: four of them make a document
// past the 2 GB that the file's 32-bit lengths can describe.
class ElementVolumineux : public ElemBase {
 public:
  uint32_t GetType() const override { return 0x7E58; }
  Historique* GetHistoriquePos() override {
    return reinterpret_cast<Historique*>(reinterpret_cast<char*>(this) + sizeof(ElementVolumineux));
  }
  void DoNeedDiskSpace(int32_t& size) override {
    ElemBase::DoNeedDiskSpace(size);
    size += 700000000;
  }
};

}  // namespace

// A document too large for its file is refused before anything is written: no file, no temporary
// file, the document still to be saved (a 32-bit sum would have wrapped and written a file whose
// lengths cannot be read back).
TEST_F(FichierKiVTest, ADocumentPastTwoGigabytesIsRefusedBeforeAnythingIsWritten) {
  Remplir(base);
  // The 64-bit sum counts every byte after the file's header, the annex chunk included.
  EXPECT_EQ(TailleDocument64(base), static_cast<int64_t>(Ecrire(base).size()) - 32);
  for (int i = 0; i < 4; ++i) {
    base.Unlock();
    void* place = base.GetNouveau(sizeof(ElementVolumineux));
    ASSERT_NE(place, nullptr);
    auto* e = new (place) ElementVolumineux;
    e->SetTaille(sizeof(ElementVolumineux));
    e->SetTailleMax(sizeof(ElementVolumineux));
    e->IElemBase(&base, nullptr);
    ASSERT_EQ(base.AjouterElement(e, 0, 0), 0);
    base.Unlock();
  }
  base.Modified(1);
  EXPECT_EQ(SauverDocumentKiV(base, home_ / "Enorme.kiv", gPrefDataHead), kFileTooLarge);
  EXPECT_TRUE(base.IsModified());
  EXPECT_EQ(std::distance(fs::directory_iterator(home_), fs::directory_iterator()), 0);
}

// The limit is held against the whole file, the annex chunk with the document's parameter blocks
// included: a file one byte longer than the limit is refused, one of its length is saved.
TEST_F(FichierKiVTest, TheSizeLimitCountsTheWholeFile) {
  Remplir(base);
  PreferenceDoc prefs;
  ASSERT_EQ(prefs.InitPreference(nullptr), 0);
  document_.fPrefs = &prefs;
  base.GetMiseEnPage().fPresente = 1;
  base.GetMiseEnPage().fLargeur = 210.0, base.GetMiseEnPage().fHauteur = 297.0;
  const int64_t taille = static_cast<int64_t>(Ecrire(base).size());
  const fs::path cible = home_ / "Juste.kiv";
  base.Modified(1);
  EXPECT_EQ(SauverDocumentKiV(base, cible, gPrefDataHead, taille - 1), kFileTooLarge);
  EXPECT_FALSE(fs::exists(cible));
  EXPECT_TRUE(base.IsModified());
  ASSERT_EQ(SauverDocumentKiV(base, cible, gPrefDataHead, taille), 0);
  EXPECT_EQ(static_cast<int64_t>(fs::file_size(cible)), taille);
}

// A hidden temporary file beside the document that this process did not make stays, whether its
// process has ended (a crashed save, another user's, or a save on another machine of a network
// folder, whose number means nothing here) or still runs.
TEST_F(FichierKiVTest, SaveLeavesTheTemporaryFilesOfOthers) {
  Remplir(base);
  const pid_t fini = fork();
  if (fini == 0) _exit(0);
  ASSERT_GT(fini, 0);
  waitpid(fini, nullptr, 0);
  const fs::path cible = home_ / "Plan d'été.kiv";
  const fs::path reste = home_ / (".Plan d'été.kiv.tmp" + std::to_string(fini));
  const fs::path enCours = home_ / (".Plan d'été.kiv.tmp" + std::to_string(getppid()));
  std::ofstream(reste) << "half a document";
  std::ofstream(enCours) << "another save";
  ASSERT_EQ(SauverDocumentKiV(base, cible, gPrefDataHead), 0);
  EXPECT_EQ(kivtest::FileText(reste), "half a document");
  EXPECT_EQ(kivtest::FileText(enCours), "another save");
  EXPECT_TRUE(fs::is_regular_file(cible));
}

TEST_F(FichierKiVTest, ForeignOrMissingFilesAreNotRead) {
  EXPECT_EQ(LireDocumentKiV(base, home_ / "rien.kiv", nullptr), kFileNotFound);
  std::ofstream(home_ / "autre.kiv", std::ios::binary) << std::string(64, 'x');
  EXPECT_EQ(LireDocumentKiV(base, home_ / "autre.kiv", nullptr), -1);
  // A FIFO named like a document is refused without waiting for a writer.
  ASSERT_EQ(mkfifo((home_ / "tube.kiv").c_str(), 0600), 0);
  EXPECT_EQ(LireDocumentKiV(base, home_ / "tube.kiv", nullptr), kFileNotFound);
}

TEST_F(FichierKiVTest, EnvironmentReportGoesToThePreferencesFolder) {
  FileEntete e;
  e.IFileEntete();
  EXPECT_EQ(e.fNumero, 3);
  e.fReponses[7] = 512 * 1048576;  // physical memory
  e.WriteTexte();
  std::ifstream in(platform::preferencesFolder() / "KIV_ENV.txt");
  ASSERT_TRUE(in.good());
  const std::string texte((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(texte.find("KiV Numero      : 3\n\n"), std::string::npos);
  EXPECT_NE(texte.find("RAM physique    : 512 M\n"), std::string::npos);
  EXPECT_NE(texte.find("Font            : 0x       0\n"), std::string::npos);
}

}  // namespace

// The digest taken after every event sums the element records in shares on several threads: it is
// the same on any threads and for any selection, and any record changed anywhere (without telling
// the database, as a tool writing into its element may) changes it.
TEST_F(FichierKiVTest, TheDigestFollowsEveryRecordWhateverTheThreads) {
  for (int i = 0; i < 1300; ++i) Ajouter(base, kTypeGroupe, i % 3 == 0 ? 2 : 0, 1);
  const uint64_t empreinte = EmpreinteDocument(base);
  ASSERT_NE(empreinte, 0u);
  EXPECT_EQ(EmpreinteDocument(base), empreinte);
  RefuseNouveauxFils(true);
  EXPECT_EQ(EmpreinteDocument(base), empreinte) << "on the calling thread alone";
  RefuseNouveauxFils(false);

  base.GetElemBase(700)->FlagON(kElemSelect);
  base.Unlock();
  EXPECT_EQ(EmpreinteDocument(base), empreinte) << "a selection is not written";

  for (const uint32_t id : {1u, 512u, 513u, 1300u}) {
    SCOPED_TRACE(id);
    Historique* h = nullptr;
    ElemBase* e = base.GetElemBase(id);
    ASSERT_EQ(e->GetHistorique(&h), 0);
    double avant = 0;
    h->GetParam(&avant, 1);
    h->SetParam(avant + 1, 1);
    base.Unlock();
    EXPECT_NE(EmpreinteDocument(base), empreinte);
    base.GetElemBase(id)->GetHistorique(&h);
    h->SetParam(avant, 1);
    base.Unlock();
    EXPECT_EQ(EmpreinteDocument(base), empreinte);
  }
}
