// The document preferences: the 6221-byte parameter record with each block at its offset, a round
// trip that keeps limits, the record read stopping at the first failing block, the document kinds'
// defaults, and the document default files written, read back and read when damaged.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "foundation/FourCC.h"
#include "foundation/KivPrintf.h"
#include "foundation/TKivFile.h"
#include "params/Acc2Param.h"
#include "params/Acc3Param.h"
#include "params/BlocParam.h"
#include "params/CercleParam.h"
#include "params/ContourParam.h"
#include "params/CotaParam.h"
#include "params/CoupeParam.h"
#include "params/ElargirBlocParam.h"
#include "params/ElemParam.h"
#include "params/HuiParam.h"
#include "params/OuvParam.h"
#include "params/PersParam.h"
#include "params/PntBParam.h"
#include "params/PreferenceDoc.h"
#include "params/PrintingParam.h"
#include "params/RaccordParam.h"
#include "params/SegParam.h"
#include "params/TexteParam.h"
#include "params/Trame.h"
#include "params/ViewParams.h"
#include "platform/Memory.h"
#include "support/MemoryFile.h"
#include "support/TempHome.h"

namespace fs = std::filesystem;

namespace {

using namespace kivtest;

// A document with style lists: one empty text-style chunk, then 'FINI'.
class DocEssai : public DocumentPref {
 public:
  bool IsLayout() override { return fLayout; }
  int16_t WriteStylesPref(TKivFile* file) override {
    const uint32_t mots[] = {FourCC("STX1"), 4, 0, FourCC("FINI")};
    int16_t status = 0;
    for (const uint32_t& m : mots) status |= file->Write(&m);
    return status;
  }
  int16_t ReadStylesPref(TKivFile* file) override {
    ++fLectures;
    uint32_t mots[4] = {};
    int16_t status = 0;
    for (uint32_t& m : mots) status |= file->Read(&m);
    if (status != 0 || mots[0] != FourCC("STX1") || mots[3] != FourCC("FINI")) return -1;
    return fEchec;
  }
  void ApplyStylesPref(bool apply) override { fAppliques.push_back(apply); }

  bool fLayout = false;
  int fLectures = 0;
  int16_t fEchec = 0;
  std::vector<bool> fAppliques;  // what each ApplyStylesPref was told
};

// The record's blocks in stored order with their sizes; each writes its block alone.
struct Bloc {
  const char* nom;
  int32_t taille;
  std::function<int16_t(PreferenceDoc&, TKivFile*)> ecrire;
};

#define BLOC(champ, taille)                                                           \
  Bloc {                                                                              \
#champ, taille, [](PreferenceDoc & p, TKivFile * f) { return p.champ->Write(f); } \
  }

const std::vector<Bloc>& Record() {
  static const std::vector<Bloc> blocs = {
      BLOC(fElemParam, 48),    BLOC(fBlocParam, 229),       BLOC(fOuvParam, 178),
      BLOC(fPntBParam, 144),   BLOC(fAcc3Param, 214),       BLOC(fAcc2Param, 114),
      BLOC(fHuiParam, 118),    BLOC(fMltFaceParam, 48),     BLOC(fSegParam, 164),
      BLOC(fCercleParam, 144), BLOC(fContourParam, 2224),   BLOC(fTexteParam, 175),
      BLOC(fCotaParam, 169),   BLOC(fRaccordParam, 73),     BLOC(fTrame, 252),
      BLOC(fProjParam, 52),    BLOC(fGreenParam, 55),       BLOC(fPrefSnap, 10),
      BLOC(fPrefAff, 62),      BLOC(fElargirBlocParam, 48), BLOC(fSelectParam, 187),
      BLOC(fPersParam, 184),   BLOC(fCoupeParam, 421),      BLOC(fPrintingParam, 207),
      BLOC(fRotParam, 84),     BLOC(fDepParam, 108),        BLOC(fBaseParam, 1),
      BLOC(fWindowParam, 502), BLOC(fTriParam, 6),
  };
  return blocs;
}

#undef BLOC

// A few values away from the defaults, in blocks spread over the record, one limit among them.
void Modifier(PreferenceDoc& p) {
  p.fBlocParam->fCalque.SetLimits(1, 50);
  p.fBlocParam->fCalque.Set(static_cast<uint16_t>(7));
  p.fTexteParam->fCalque.Set(static_cast<uint16_t>(9));
  p.fTrame->fPasY.Set(2500.0);
  p.fPrintingParam->fCadreVisible = 1;
  p.fTriParam->fTriCoupes = 3;
}

}  // namespace

TEST(PreferenceDocTest, RecordHoldsEachBlockAtItsOffset) {
  PreferenceDoc p;
  ASSERT_EQ(p.InitPreference(nullptr), 0);
  Modifier(p);
  int32_t taille = 0;
  p.DoNeedDiskSpaceParam(taille);
  EXPECT_EQ(taille, kTailleParam);
  const std::vector<uint8_t> record = EcrireAvec([&](TKivFile* f) { return p.WriteParam(f); });
  ASSERT_EQ(record.size(), static_cast<size_t>(kTailleParam));

  size_t offset = 0;
  for (const Bloc& b : Record()) {
    SCOPED_TRACE(b.nom);
    const std::vector<uint8_t> seul = EcrireAvec([&](TKivFile* f) { return b.ecrire(p, f); });
    ASSERT_EQ(seul.size(), static_cast<size_t>(b.taille));
    ASSERT_LE(offset + seul.size(), record.size());
    EXPECT_TRUE(std::equal(seul.begin(), seul.end(), record.begin() + static_cast<long>(offset)));
    offset += seul.size();
  }
  EXPECT_EQ(offset, record.size());
}

TEST(PreferenceDocTest, RecordRoundTripKeepsValuesAndLimits) {
  PreferenceDoc p;
  ASSERT_EQ(p.InitPreference(nullptr), 0);
  Modifier(p);
  const std::vector<uint8_t> record = EcrireAvec([&](TKivFile* f) { return p.WriteParam(f); });

  PreferenceDoc q;
  ASSERT_EQ(q.InitPreference(nullptr), 0);
  ASSERT_EQ(LireAvec(record, [&](TKivFile* f) { return q.ReadParam(f); }), 0);
  EXPECT_EQ(q.fBlocParam->fCalque.GetValeur(), 7);
  EXPECT_DOUBLE_EQ(q.fBlocParam->fCalque.Max(), 50.0);
  EXPECT_EQ(q.fTexteParam->fCalque.GetValeur(), 9);
  EXPECT_DOUBLE_EQ(q.fTrame->fPasY.Get(), 2500.0);
  EXPECT_EQ(q.fPrintingParam->fCadreVisible, 1);
  EXPECT_EQ(q.fTriParam->fTriCoupes, 3);
  EXPECT_EQ(EcrireAvec([&](TKivFile* f) { return q.WriteParam(f); }), record);
}

// A record cut inside a block: the blocks before it are read, the failing block's status comes
// back, and the blocks after it keep what they held.
TEST(PreferenceDocTest, ReadParamStopsAtTheFirstFailingBlock) {
  PreferenceDoc p;
  ASSERT_EQ(p.InitPreference(nullptr), 0);
  Modifier(p);
  std::vector<uint8_t> record = EcrireAvec([&](TKivFile* f) { return p.WriteParam(f); });
  record.resize(48 + 229 + 100);  // inside the opening block

  PreferenceDoc q;
  ASSERT_EQ(q.InitPreference(nullptr), 0);
  q.fTexteParam->fCalque.Set(static_cast<uint16_t>(4));
  EXPECT_EQ(LireAvec(record, [&](TKivFile* f) { return q.ReadParam(f); }), kFileEof);
  EXPECT_EQ(q.fBlocParam->fCalque.GetValeur(), 7);
  EXPECT_EQ(q.fTexteParam->fCalque.GetValeur(), 4);
}

TEST(PreferenceDocTest, DefaultsOfTheDocumentKinds) {
  PreferenceDoc dessin;
  ASSERT_EQ(dessin.InitPreference(nullptr), 0);
  EXPECT_EQ(dessin.fEchelleNum, 1);
  EXPECT_EQ(dessin.fEchelleDen, 5000);
  EXPECT_STREQ(dessin.fRechercheDessin.GetPtr(), "M");
  EXPECT_EQ(dessin.fRedessineCalques, 1);
  EXPECT_EQ(dessin.fListeDessinsAuto, 1);
  EXPECT_NE(dessin.fOpenGLParam, nullptr);
  EXPECT_EQ(dessin.fPrintingParam->fCadreVisible, 0);

  DocEssai doc;
  doc.fLayout = true;
  PreferenceDoc layout;
  ASSERT_EQ(layout.InitPreference(&doc), 0);
  EXPECT_EQ(layout.fDoc, &doc);
  EXPECT_EQ(layout.fEchelleDen, 50);
  EXPECT_EQ(layout.fPrintingParam->fCadreVisible, 1);
  EXPECT_DOUBLE_EQ(layout.fTrame->fPasX.Get(), 1000.0);
  EXPECT_DOUBLE_EQ(layout.fTrame->fPasY.Get(), 1000.0);
  EXPECT_DOUBLE_EQ(layout.fTrame->fPas3.Get(), 1000.0);
}

TEST(PreferenceDocTest, UseCalque) {
  PreferenceDoc p;
  ASSERT_EQ(p.InitPreference(nullptr), 0);
  EXPECT_TRUE(p.UseCalque(1));
  EXPECT_FALSE(p.UseCalque(6));
  p.fTexteParam->fCalque.Set(static_cast<uint16_t>(6));
  EXPECT_TRUE(p.UseCalque(6));
  p.fOpenGLParam->fCalque.Set(static_cast<uint16_t>(8));  // not an element block
  EXPECT_FALSE(p.UseCalque(8));
}

// Out of memory: creation stops at the first block that cannot be made, the record cannot be
// written whole, and the container still answers and is destroyed cleanly.
TEST(PreferenceDocTest, AllocationFailureStopsTheCreation) {
  PreferenceDoc p;
  {
    platform::ScopedAllocationLimit limite(3000);
    EXPECT_NE(p.InitPreference(nullptr), 0);
  }
  EXPECT_NE(p.fElemParam, nullptr);
  EXPECT_EQ(p.fTriParam, nullptr);
  int32_t taille = 0;
  p.DoNeedDiskSpaceParam(taille);
  EXPECT_LT(taille, kTailleParam);
  std::vector<uint8_t> bytes;
  TKivFile file;
  file.SpecifyMemory(&bytes);
  ASSERT_EQ(file.OpenDataFork(kPermReadWrite), 0);
  EXPECT_NE(p.WriteParam(&file), 0);
  file.CloseDataFork();
  EXPECT_TRUE(p.UseCalque(1));
  EXPECT_FALSE(p.UseCalque(2));
}

// ---- Document default files in a temporary preferences folder ----------------------------------

class PreferenceDocFichierTest : public testing::Test {
 protected:
  void SetUp() override { KivPrintfFermer(); }
  void TearDown() override { KivPrintfFermer(); }

  fs::path Fichier() const { return home_ / "KiVUserDoc.prf"; }
  std::vector<uint8_t> Octets() const { return kivtest::FileBytes(Fichier()); }
  void Remplacer(const std::vector<uint8_t>& octets) const {
    std::ofstream(Fichier(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(octets.data()),
               static_cast<std::streamsize>(octets.size()));
  }
  std::string Log() const { return kivtest::FileText(home_ / "KIV.OUT"); }

  kivtest::TempHome temp_{"prefdoc"};
  fs::path home_ = temp_.root();
};

// The saved file holds the header, the record, 'LSTP', the document's style lists and 'FINI'; a new
// document takes every block from it, OpenGL settings excepted, and keeps its own scale.
TEST_F(PreferenceDocFichierTest, SavedDefaultsAreTakenByNewDocuments) {
  DocEssai doc;
  PreferenceDoc* p = PreferenceDoc::InitDocumentPrefs(&doc, kNomPrefDoc);
  ASSERT_NE(p, nullptr);
  Modifier(*p);
  p->fOpenGLParam->fLignesLisses = 0;
  p->fEchelleDen = 200;
  EXPECT_EQ(p->SaveDocumentPrefs(kNomPrefDoc), 0);
  PreferenceDoc::ReleaseDocumentPrefs(p);

  const std::vector<uint8_t> b = Octets();
  ASSERT_EQ(b.size(), 32u + kTailleParam + 4 + 16 + 4);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(A<uint32_t>(b, 4 * i), gPrefUserDocHead.GetWord(i));
  EXPECT_EQ(A<uint32_t>(b, 32 + kTailleParam), FourCC("LSTP"));
  EXPECT_EQ(A<uint32_t>(b, 32 + kTailleParam + 4), FourCC("STX1"));
  EXPECT_EQ(A<uint32_t>(b, b.size() - 8), FourCC("FINI"));
  EXPECT_EQ(A<uint32_t>(b, b.size() - 4), FourCC("FINI"));

  p = PreferenceDoc::InitDocumentPrefs(&doc, kNomPrefDoc);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(doc.fLectures, 1);
  EXPECT_EQ(p->fBlocParam->fCalque.GetValeur(), 7);
  EXPECT_DOUBLE_EQ(p->fBlocParam->fCalque.Max(), 50.0);
  EXPECT_DOUBLE_EQ(p->fTrame->fPasY.Get(), 2500.0);
  EXPECT_EQ(p->fOpenGLParam->fLignesLisses, 1);
  EXPECT_EQ(p->fEchelleDen, 5000);
  PreferenceDoc::ReleaseDocumentPrefs(p);
  PreferenceDoc::ReleaseDocumentPrefs(nullptr);
  EXPECT_TRUE(Log().empty());
}

// Without a defaults file a drawing's texts take the text settings' own height (the built-in styles
// are inches high in the model), a layout sheet's their style's; a defaults file, whole or damaged
// after its record, says for itself.
TEST_F(PreferenceDocFichierTest, TextsOwnHeightByDocumentKindUnlessAFileSays) {
  DocEssai dessin, layout;
  layout.fLayout = true;
  auto avecHauteur = [](DocEssai& doc, const char* nom) {
    PreferenceDoc* p = PreferenceDoc::InitDocumentPrefs(&doc, nom);
    const int v = p != nullptr ? p->fTexteParam->fAvecHauteur : -1;
    PreferenceDoc::ReleaseDocumentPrefs(p);
    return v;
  };
  EXPECT_EQ(avecHauteur(dessin, kNomPrefDoc), 1);
  EXPECT_EQ(avecHauteur(layout, kNomPrefDocLY), 0);

  PreferenceDoc* p = PreferenceDoc::InitDocumentPrefs(&dessin, kNomPrefDoc);
  ASSERT_NE(p, nullptr);
  p->fTexteParam->fAvecHauteur = 0;
  EXPECT_EQ(p->SaveDocumentPrefs(kNomPrefDoc), 0);
  PreferenceDoc::ReleaseDocumentPrefs(p);
  EXPECT_EQ(avecHauteur(dessin, kNomPrefDoc), 0);

  // A file that is not a defaults file: the built-in settings again.
  Remplacer({0x00, 0x01, 0x02});
  EXPECT_EQ(avecHauteur(dessin, kNomPrefDoc), 1);
}

// A layout document's file sets the record but not the layout scale; the temporary file hands one
// document's preferences to another.
TEST_F(PreferenceDocFichierTest, LayoutDefaultsAndTheTemporaryFile) {
  DocEssai layout;
  layout.fLayout = true;
  PreferenceDoc* p = PreferenceDoc::InitDocumentPrefs(&layout, kNomPrefDocLY);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->fEchelleDen, 50);
  p->fTrame->fPasX.Set(3000.0);
  EXPECT_EQ(p->SaveDocumentPrefs(kNomPrefDocLY), 0);
  EXPECT_EQ(p->SaveDocumentPrefs(kNomPrefTemp), 0);
  PreferenceDoc::ReleaseDocumentPrefs(p);
  EXPECT_TRUE(fs::exists(home_ / "KiVUserDocLY.prf"));
  EXPECT_TRUE(fs::exists(home_ / "tempPref"));

  p = PreferenceDoc::InitDocumentPrefs(&layout, kNomPrefDocLY);
  EXPECT_EQ(p->fEchelleDen, 50);
  EXPECT_DOUBLE_EQ(p->fTrame->fPasX.Get(), 3000.0);
  PreferenceDoc::ReleaseDocumentPrefs(p);

  DocEssai dessin;
  p = PreferenceDoc::InitDocumentPrefs(&dessin, kNomPrefDoc);
  const double avant = p->fTrame->fPasX.Get();
  EXPECT_NE(avant, 3000.0);
  EXPECT_EQ(p->RestoreDocumentPrefs(kNomPrefTemp), 0);
  EXPECT_DOUBLE_EQ(p->fTrame->fPasX.Get(), 3000.0);
  EXPECT_EQ(p->fEchelleDen, 5000);
  PreferenceDoc::ReleaseDocumentPrefs(p);
}

// Damaged default files give the built-in defaults, a line in the debug log and no crash; damage
// inside the style lists keeps the record that was read.
TEST_F(PreferenceDocFichierTest, DamagedFiles) {
  PreferenceDoc modele;
  ASSERT_EQ(modele.InitPreference(nullptr), 0);
  Modifier(modele);
  ASSERT_EQ(modele.SaveDocumentPrefs(kNomPrefDoc), 0);
  const std::vector<uint8_t> bon = Octets();
  const size_t lstp = 32 + kTailleParam;

  struct Cas {
    std::string nom;
    std::vector<uint8_t> octets;
    bool recordGarde;
  };
  std::vector<Cas> cas;
  for (int i = 0; i < 8; ++i) {
    Cas c{"header word " + std::to_string(i), bon, false};
    c.octets[4 * i + 3] ^= 0x20;
    cas.push_back(c);
  }
  for (const size_t n : {size_t{10}, size_t{32}, size_t{32 + 48 + 229 + 100}, lstp - 1, lstp + 2}) {
    Cas c{"cut at " + std::to_string(n), bon, false};
    c.octets.resize(n);
    cas.push_back(c);
  }
  {
    Cas c{"unknown word for the lists", bon, false};
    Poser(c.octets, lstp, FourCC("LSTQ"));
    cas.push_back(c);
  }
  {
    Cas c{"last word", bon, false};
    Poser(c.octets, bon.size() - 4, FourCC("FINX"));
    cas.push_back(c);
  }
  {
    // An unknown chunk among the lists is passed over.
    Cas c{"unknown chunk", bon, true};
    c.octets.resize(lstp + 4);
    for (const uint32_t m :
         {FourCC("ZZZZ"), uint32_t{4}, uint32_t{0}, FourCC("FINI"), FourCC("FINI")})
      c.octets.insert(c.octets.end(), reinterpret_cast<const uint8_t*>(&m),
                      reinterpret_cast<const uint8_t*>(&m) + 4);
    cas.push_back(c);
  }
  {
    Cas c{"chunk past the end", bon, true};
    c.octets.resize(lstp + 4);
    for (const uint32_t m : {FourCC("STX1"), uint32_t{0x7FFFFFF0}, uint32_t{0}})
      c.octets.insert(c.octets.end(), reinterpret_cast<const uint8_t*>(&m),
                      reinterpret_cast<const uint8_t*>(&m) + 4);
    cas.push_back(c);
  }

  ASSERT_EQ(cas.size(), 8u + 5 + 4);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Remplacer(c.octets);
    KivPrintfFermer();
    fs::remove(home_ / "KIV.OUT");
    PreferenceDoc* p = PreferenceDoc::InitDocumentPrefs(nullptr, kNomPrefDoc);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->fBlocParam->fCalque.GetValeur(), c.recordGarde ? 7 : 1);
    EXPECT_EQ(p->fTriParam->fTriCoupes, c.recordGarde ? 3 : 0);
    EXPECT_EQ(Log().find("KiVUserDoc.prf") != std::string::npos, !c.recordGarde);
    PreferenceDoc::ReleaseDocumentPrefs(p);
  }

  // A failure inside the document's style lists keeps the record as well.
  Remplacer(bon);
  DocEssai doc;
  doc.fEchec = -1;
  PreferenceDoc* p = PreferenceDoc::InitDocumentPrefs(&doc, kNomPrefDoc);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->fBlocParam->fCalque.GetValeur(), 7);
  PreferenceDoc::ReleaseDocumentPrefs(p);
}

// Defaults restored over a document's settings come all or nothing: a file damaged anywhere, its
// style lists included, leaves every block as it was and sends the lists back; the whole file
// replaces the record, keeps the lists read and leaves the blocks where they were.
TEST_F(PreferenceDocFichierTest, RestoreTakesOnlyAWholeFile) {
  DocEssai proprietaire;
  PreferenceDoc modele;
  ASSERT_EQ(modele.InitPreference(&proprietaire), 0);
  Modifier(modele);
  ASSERT_EQ(modele.SaveDocumentPrefs(kNomPrefDoc), 0);
  const std::vector<uint8_t> bon = Octets();
  const size_t lstp = 32 + kTailleParam;

  struct Cas {
    const char* nom;
    std::vector<uint8_t> octets;
    int16_t echecListes;
  };
  std::vector<Cas> cas = {
      {"header", bon, 0},    {"cut inside the record", bon, 0},
      {"no 'LSTP'", bon, 0}, {"style lists refused", bon, -1},
      {"last word", bon, 0}, {"whole", bon, 0},
  };
  cas[0].octets[5] ^= 0x20;
  cas[1].octets.resize(32 + 48 + 229 + 100);
  Poser(cas[2].octets, lstp, FourCC("LSTQ"));
  Poser(cas[4].octets, bon.size() - 4, FourCC("FINX"));

  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Remplacer(c.octets);
    DocEssai doc;
    doc.fEchec = c.echecListes;
    PreferenceDoc p;
    ASSERT_EQ(p.InitPreference(&doc), 0);
    p.fTexteParam->fCalque.Set(static_cast<uint16_t>(4));
    TexteParam* const texte = p.fTexteParam;
    const double maxAvant = p.fBlocParam->fCalque.Max();
    const bool entier = std::string(c.nom) == "whole";
    EXPECT_EQ(p.RestoreDocumentPrefs(kNomPrefDoc) == 0, entier);
    // The owner hears once whether to keep the lists it read.
    EXPECT_EQ(doc.fAppliques, std::vector<bool>{entier});
    EXPECT_EQ(p.fTexteParam, texte);
    EXPECT_EQ(p.fTexteParam->fCalque.GetValeur(), entier ? 9 : 4);
    EXPECT_EQ(p.fBlocParam->fCalque.GetValeur(), entier ? 7 : 1);
    EXPECT_DOUBLE_EQ(p.fBlocParam->fCalque.Max(), entier ? 50.0 : maxAvant);
    EXPECT_EQ(p.fTriParam->fTriCoupes, entier ? 3 : 0);
  }

  // No file: nothing read, nothing kept.
  fs::remove(Fichier());
  DocEssai doc;
  PreferenceDoc p;
  ASSERT_EQ(p.InitPreference(&doc), 0);
  EXPECT_EQ(p.RestoreDocumentPrefs(kNomPrefDoc), kFileNotFound);
  EXPECT_EQ(doc.fAppliques, std::vector<bool>{false});
  EXPECT_EQ(p.fBlocParam->fCalque.GetValeur(), 1);
}

// A new document's owner keeps the style lists read from its default file only when the file
// counts as read: a failure inside the lists does, a damaged last word does not.
TEST_F(PreferenceDocFichierTest, NewDocumentsKeepTheListsOfAFileThatCountsAsRead) {
  DocEssai proprietaire;
  PreferenceDoc modele;
  ASSERT_EQ(modele.InitPreference(&proprietaire), 0);
  ASSERT_EQ(modele.SaveDocumentPrefs(kNomPrefDoc), 0);
  std::vector<uint8_t> octets = Octets();
  DocEssai refuse;
  refuse.fEchec = -1;
  PreferenceDoc::ReleaseDocumentPrefs(PreferenceDoc::InitDocumentPrefs(&refuse, kNomPrefDoc));
  EXPECT_EQ(refuse.fAppliques, std::vector<bool>{true});

  Poser(octets, octets.size() - 4, FourCC("FINX"));
  Remplacer(octets);
  DocEssai doc;
  PreferenceDoc::ReleaseDocumentPrefs(PreferenceDoc::InitDocumentPrefs(&doc, kNomPrefDoc));
  EXPECT_EQ(doc.fAppliques, std::vector<bool>{false});
}

// A write that fails leaves the old file in place; a missing file gives the defaults silently.
TEST_F(PreferenceDocFichierTest, MissingFileAndFailedWrite) {
  PreferenceDoc* p = PreferenceDoc::InitDocumentPrefs(nullptr, kNomPrefDoc);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->fBlocParam->fCalque.GetValeur(), 1);
  EXPECT_TRUE(Log().empty());
  ASSERT_EQ(p->SaveDocumentPrefs(kNomPrefDoc), 0);
  const std::vector<uint8_t> avant = Octets();

  // Without a block the record cannot be written whole.
  delete p->fTriParam;
  p->fTriParam = nullptr;
  EXPECT_NE(p->SaveDocumentPrefs(kNomPrefDoc), 0);
  EXPECT_EQ(Octets(), avant);
  EXPECT_FALSE(fs::exists(home_ / "KiVUserDoc.prf.new"));
  PreferenceDoc::ReleaseDocumentPrefs(p);
}
