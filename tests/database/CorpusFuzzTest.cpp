// Writes the seed corpus of the fuzzing harnesses (fuzz/corpus/<harness>/) with the program's own
// writers, when KIV_FUZZ_CORPUS names the corpus folder; otherwise the test is skipped. Run it
// after a change of a file format, then commit the files:
//   KIV_FUZZ_CORPUS=$PWD/fuzz/corpus build/test/tests/database/test_database
//   --gtest_filter='CorpusFuzz*'
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "database/Action.h"
#include "database/BaseDD.h"
#include "database/BddListe.h"
#include "database/ECalque.h"
#include "database/ElemCoupe.h"
#include "database/ElemD.h"
#include "database/ElemTypes.h"
#include "database/EnvironnementTrv.h"
#include "database/FichierKiV.h"
#include "database/Groupe.h"
#include "database/Historique.h"
#include "database/MiseEnPage.h"
#include "database/PntC.h"
#include "database/Raccord.h"
#include "database/ServicesEssai.h"
#include "database/StyleCotation.h"
#include "database/StyleHachure.h"
#include "database/StyleTexte.h"
#include "foundation/FourCC.h"
#include "foundation/TFileName.h"
#include "params/CoupeParam.h"
#include "params/PreferenceApp.h"
#include "params/PreferenceDoc.h"
#include "platform/Files.h"

namespace fs = std::filesystem;

namespace {

// The owner of a document preference file: the style lists of a database.
class DocumentCorpus : public DocumentPref {
 public:
  // Keeps only a reference, so the database must outlive this object.
  explicit DocumentCorpus(BaseDD& base) : fBase(base) {}
  bool IsLayout() override { return false; }
  int16_t WriteStylesPref(TKivFile* file) override { return ::WriteListePref(fBase, file); }
  int16_t ReadStylesPref(TKivFile* file) override { return ::ReadListes(fBase, file, nullptr); }

 private:
  BaseDD& fBase;
};

class CorpusFuzz : public ::testing::Test {
 protected:
  // An empty variable counts as unset. GTEST_SKIP leaves SetUp at once and the test body does not
  // run, but TearDown still does, so it has to work with nothing installed.
  void SetUp() override {
    const char* dossier = std::getenv("KIV_FUZZ_CORPUS");
    if (dossier == nullptr || *dossier == 0) GTEST_SKIP() << "KIV_FUZZ_CORPUS is not set";
    racine_ = dossier;
    // Ajouter looks types up by code and uses the result unchecked, so the groups, joints and
    // action are registered before any element is built.
    ASSERT_EQ(EnregistrerGroupe(), 0);
    ASSERT_EQ(EnregistrerRaccords(), 0);
    ASSERT_EQ(EnregistrerAction(), 0);
    ASSERT_EQ(prefs_.InitPreference(nullptr), 0);
    services_.fPrefs = &prefs_;
    ServicesDocument::Installer(&services_);
  }
  // The services are a member of the fixture and must be withdrawn before it is destroyed.
  void TearDown() override { ServicesDocument::Installer(nullptr); }

  // Creates the harness's folder if needed and overwrites a seed of the same name. Seeds that are
  // no longer written are not deleted.
  void Poser(const char* harnais, const std::string& nom, const std::vector<uint8_t>& octets) {
    const fs::path d = racine_ / harnais;
    fs::create_directories(d);
    std::ofstream out(d / nom, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(octets.data()),
              static_cast<std::streamsize>(octets.size()));
  }

  // An element with a history of n references to `ref` and m parameters when n + m > 0.
  static uint32_t Ajouter(BaseDD& b, uint32_t code, uint32_t n = 0, uint32_t m = 0,
                          uint32_t ref = 0) {
    b.Unlock();
    const TypeElem* t = TrouverTypeElem(code);
    const uint32_t hist = n + m > 0 ? Historique::GetTaille(n, m) : 0;
    ElemBase* e = ConstruireElem(b.GetNouveau(t->fTailleClasse + hist), code);
    // The history's position is measured on the built object and not taken from fTailleClasse, so
    // the recorded size is where the history really starts plus its length. Without a history, the
    // size ends at that position.
    const uint32_t offset = static_cast<uint32_t>(reinterpret_cast<char*>(e->GetHistoriquePos()) -
                                                  reinterpret_cast<char*>(e));
    e->IElemBase(&b, nullptr);
    e->SetTaille(offset + hist);
    e->SetTailleMax(offset + hist);
    if (n + m > 0) {
      Historique* h = nullptr;
      e->GetNewHistorique(&h, 3, n, m);
      for (uint32_t i = 1; i <= n; ++i) {
        // The points differ by index and by target: the second reference to element 1 lies at
        // (200, 20, 0).
        XPoint3 p(100.0 * i, 20.0 * ref, 0);
        PntC pc;
        pc.Init(eSommet, &p, ref, 1, 0, 0);
        h->SetPntC(pc, i);
      }
      // Parameters are numbered from 1 and get the values 0.5, 1.0, 1.5 and so on.
      for (uint32_t j = 1; j <= m; ++j) h->SetParam(0.5 * j, j);
    }
    b.AjouterElement(e, 0, 0);
    // The new element is the last one, so the count is also its ID.
    const uint32_t id = b.GetNbElem();
    b.Unlock();
    return id;
  }

  // Every kind of record a document holds: groups with children, joints and an action with
  // histories, a killed element, layers, the three kinds of styles, named drawings, saved views,
  // sections and library lists.
  void Remplir(BaseDD& b) {
    // The IDs returned here feed the later references: g is named by the second group and the
    // first joint, l by the second joint and the killed group.
    const uint32_t g = Ajouter(b, kTypeGroupe);
    Ajouter(b, kTypeGroupe, 2, 3, g);
    const uint32_t l = Ajouter(b, kTypeRaccordL, 1, 0, g);
    Ajouter(b, kTypeRaccordT, 2, 1, l);
    Ajouter(b, kTypeAction, 0, 2);
    const uint32_t tue = Ajouter(b, kTypeGroupe, 1, 0, l);
    // Sets just the flag, so the record stays in the database with its history and its reference
    // to l.
    b.GetElemBase(tue)->FlagON(kElemTue);
    b.Unlock();
    b.GetListeCalque()->AddECalque("Walls");
    b.GetListeCalque()->AddECalque("Furniture");
    b.GetListeCalque()->Unlock();
    b.GetListeStyleTxt()->AddStyleTexte(0, "Title", 5.0, 1.2, 1.0, 1, 2, 1, "Times", "Arial");
    b.GetListeStyleTxt()->Unlock();
    b.GetListeStyleCot()->AddStyleCotation(0, "Plan", 1, 2, 3, 0.5, 3);
    b.GetListeStyleCot()->Unlock();
    const XPoint2 motif[2] = {XPoint2(0, 0), XPoint2(1, 1)};
    b.GetListeHachure()->AddStyleHachure(0, 2, "Brick", 45.0, 10.0, 0.0, 1, 1, 0xFF0000, 0, "x", 0,
                                         1.0, 1.0, 0.0, 0.0, 5.0, 5.0, 1, motif);
    b.GetListeHachure()->Unlock();
    b.GetDrawingListe()->AddDListe("Ground plan", nullptr);
    b.GetDrawingListe()->AddDListe("South elevation", nullptr);
    b.GetDrawingListe()->Unlock();
    EnvironnementTrv vue;
    vue.IEnvironnementTrv("Entrance");
    vue.SetVue(XPoint2(10, -10), 1, 5000, XPoint3(0, 0, 10), XVecteur3(0, 0, 1000),
               XPoint3(1, 2, 3), XPoint3(5, 5, 5), 6, 3);
    b.GetListeEnvTrv()->Ajouter(&vue);
    b.GetListeEnvTrv()->Unlock();
    CoupeParam coupe;
    b.GetCoupeListe()->AddCoupeListe("Section A", &coupe);
    b.GetCoupeListe()->Unlock();
    for (BddListe* liste : {b.GetAcc3Liste(), b.GetHuiListe(), b.GetAcc2Liste()}) {
      for (const char* nom : {"/nowhere/Libs/Door.kiv", "/nowhere/Libs/Window.kiv"})
        liste->AddAcc(TFileName(platform::pathToColonName(nom).c_str(), false, 0));
      liste->Unlock();
    }
  }

  // Writes a whole document into memory, with the preference header ahead of the database. The
  // byte vector is declared before the file that points to it and so outlives it.
  static std::vector<uint8_t> Document(BaseDD& b) {
    std::vector<uint8_t> octets;
    TKivFile f;
    f.SpecifyMemory(&octets);
    f.OpenDataFork(kPermReadWrite);
    gPrefDataHead.Write(&f);
    WriteKiVFile(b, &f);
    f.CloseDataFork();
    return octets;
  }

  // A list chunk without its tag, behind the harness's selector byte.
  static std::vector<uint8_t> Chunk(uint8_t choix, Liste* liste) {
    std::vector<uint8_t> octets;
    TKivFile f;
    f.SpecifyMemory(&octets);
    f.OpenDataFork(kPermReadWrite);
    liste->WriteListe(&f, FourCC("TAG "));
    f.CloseDataFork();
    // The four-byte tag makes room for the selector: its first three bytes are dropped and the
    // fourth is overwritten. With choix 5, the bytes T, A, G, space, x, y become 5, x, y.
    octets[3] = choix;
    return std::vector<uint8_t>(octets.begin() + 3, octets.end());
  }

  fs::path racine_;
  PreferenceDoc prefs_;
  DocumentEssai services_;
};

TEST_F(CorpusFuzz, WritesTheSeedsOfEveryHarness) {
  BaseDD vide;
  ASSERT_EQ(vide.IBaseDD(nullptr, 0, 1), 0);
  Poser("document", "empty.kiv", Document(vide));
  BaseDD b;
  ASSERT_EQ(b.IBaseDD(nullptr, 0, 1), 0);
  Remplir(b);
  Poser("document", "every-record.kiv", Document(b));
  {
    // The page set-up of an A3 landscape sheet ends the annex chunk.
    BaseDD feuille;
    ASSERT_EQ(feuille.IBaseDD(nullptr, 0, 1), 0);
    MiseEnPage a3;
    a3.fPresente = 1;
    // The sheet is given upright, 297 by 420; landscape is expressed by the flag and not by
    // swapping the sides.
    a3.fLargeur = 297.0, a3.fHauteur = 420.0, a3.fPaysage = 1;
    a3.fMarges[0] = a3.fMarges[1] = a3.fMarges[2] = a3.fMarges[3] = 10.0;
    feuille.GetMiseEnPage() = a3;
    Poser("document", "page-setup.kiv", Document(feuille));
  }
  {
    PreferenceApp avec;
    ASSERT_EQ(avec.InitPreference(), 0);
    avec.fSauveSansParam = 1;
    PreferenceApp* avant = gPref;
    // gPref is global and avec lives only in this block, so the old pointer is put back right
    // after the write. The ASSERT stands before the swap because a failure returns from the test
    // at once.
    gPref = &avec;
    Poser("document", "without-parameters.kiv", Document(b));
    gPref = avant;
  }

  // The position in this array is both the selector byte and the number in the seed's name, so the
  // order must agree with the harness; a new list in the middle would shift all those after it.
  Liste* listes[] = {b.GetListeEnvTrv(),   b.GetCoupeListe(),    b.GetAcc3Liste(),
                     b.GetHuiListe(),      b.GetAcc2Liste(),     b.GetListeCalque(),
                     b.GetListeStyleTxt(), b.GetListeStyleCot(), b.GetListeHachure(),
                     b.GetReglageCalque(), b.GetDrawingListe()};
  for (uint8_t k = 0; k < std::size(listes); ++k)
    Poser("liste", "list-" + std::to_string(k), Chunk(k, listes[k]));

  {
    PreferenceApp app;
    ASSERT_EQ(app.InitPreference(), 0);
    std::vector<uint8_t> octets;
    TKivFile f;
    f.SpecifyMemory(&octets);
    f.OpenDataFork(kPermReadWrite);
    ASSERT_EQ(app.Write(&f), 0);
    f.CloseDataFork();
    Poser("pref_app", "defaults.prf", octets);
  }
  {
    // Hands the lists of b to the preferences, so the seed carries the styles added by Remplir.
    DocumentCorpus doc(b);
    PreferenceDoc prefs;
    ASSERT_EQ(prefs.InitPreference(&doc), 0);
    std::vector<uint8_t> octets;
    TKivFile f;
    f.SpecifyMemory(&octets);
    f.OpenDataFork(kPermReadWrite);
    ASSERT_EQ(prefs.Write(&f), 0);
    f.CloseDataFork();
    Poser("pref_doc", "with-styles.prf", octets);
  }
  {
    char* texte = nullptr;
    size_t longueur = 0;
    // The buffer and its length are only reliable after fclose, so the seed is written after it.
    // The buffer belongs to the caller, which frees it once its bytes are copied.
    FILE* out = open_memstream(&texte, &longueur);
    ASSERT_NE(out, nullptr);
    ExporterStylesTexte(b.GetListeStyleTxt(), out);
    std::fclose(out);
    Poser("styles_texte", "styles.txt",
          std::vector<uint8_t>(reinterpret_cast<uint8_t*>(texte),
                               reinterpret_cast<uint8_t*>(texte) + longueur));
    std::free(texte);
  }
  int32_t fichiers = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(KIV_TEST_RESOURCES)) {
    if (e.path().extension() != ".json") continue;
    ++fichiers;
    std::ifstream in(e.path(), std::ios::binary);
    Poser("ressources", e.path().filename().string(),
          std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
  }
  // The margin lets a few files disappear, while a wrong or empty folder still fails.
  EXPECT_GE(fichiers, 50);  // the bundle's files: 55 today
}

}  // namespace
