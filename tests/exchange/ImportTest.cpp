// The import driver and the document reader's legacy path: fixtures of each format written by the
// test-side writer (checked in under tests/data/import and compared with the writer), opened with
// their resources from an AppleDouble sidecar, a MacBinary file or a ".rsrc" sidecar; the import
// log; the import switches; damaged files; accessories placed from a legacy library.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "ChargeurEssai.h"
#include "EcrivainAncien.h"
#include "ImportEssai.h"
#include "database/BddListe.h"
#include "database/ECalque.h"
#include "elements/building/Accessoire.h"
#include "exchange/Old2DMacLoader.h"
#include "exchange/Old3DMacLoader.h"
#include "foundation/Palette.h"
#include "platform/framework/Dialogs.h"

namespace {

namespace fs = std::filesystem;
using ancien::BaseImport;
using ancien::Octets;

const fs::path kDonnees = fs::path(KIV_TEST_DATA) / "import";

// ---- The fixtures, from the formats' layouts ----
Octets Plan2D() {
  std::vector<std::pair<int16_t, int16_t>> carre{{0, 0}, {0, 100}, {100, 100}, {100, 0}};
  return ancien::Dessin2D({ancien::Attributs(0x05, 0xFFFF, 0, 0), ancien::Segment(0, 0, 0, 0, 500),
                           ancien::Segment(2, 0, 500, 300, 500), ancien::Cercle(0, 100, 100, 50, 0, 900),
                           ancien::Texte(0, 200, 50, 10, 13, "Salon"),
                           ancien::Cotation(2, 350, 0, 500, 0, 10, 20),
                           ancien::Hachure(0, carre, 1, 0, 0, 3)});
}
Octets Ressources2D() {
  return ancien::FourcheRessources(
      {{FourCC("STR#"), 240, "", ancien::Chaines({"Murs", "Mobilier", "Cotes"})},
       {FourCC("eCa2"), 128, "Rez", ancien::Reglage({{0, 18}, {1, 2}})}});
}
// The walls in the model program's palette: its first colour (black), which most models keep, and
// its dark red.
constexpr uint8_t kCouleursMurs[2] = {0, 4};
Octets Modele3D() {
  std::vector<ancien::Objet3D> objets = {ancien::Boite(0, 0, 500, 20, 0, 250, true, 0x0FB0),
                                         ancien::Boite(100, 0, 190, 20, 0, 210, true, 0x0FB0),
                                         ancien::Boite(300, 0, 390, 20, 90, 210, false, 0x0FB0),
                                         ancien::Boite(0, 20, 20, 400, 0, 300, false, 0x0FE0)};
  objets[0].couleur = kCouleursMurs[0];
  objets[3].couleur = kCouleursMurs[1];
  return ancien::Modele3D(objets, 2);
}
Octets Ressources3D() {
  return ancien::FourcheRessources(
      {{FourCC("STR#"), 240, "", ancien::Chaines({"Dalles", "", ""})}});
}

struct Fixture {
  const char* nom;
  Octets octets;
};
std::vector<Fixture> Fixtures() {
  return {{"plan2d.drw", Plan2D()},
          {"._plan2d.drw", ancien::AppleDouble(Ressources2D())},
          {"plan2d.bin", ancien::MacBinary("plan2d", Plan2D(), Ressources2D())},
          {"maison3d.mod", Modele3D()},
          {"maison3d.mod.rsrc", Ressources3D()},
          {"nu3d.mod", Modele3D()}};
}

// KIV_WRITE_FIXTURES=1 writes them again.
TEST(ImportFixtures, AreWhatTheWriterMakes) {
  const bool ecrire = std::getenv("KIV_WRITE_FIXTURES") != nullptr;
  for (const Fixture& f : Fixtures()) {
    if (ecrire) {
      fs::create_directories(kDonnees);
      std::ofstream(kDonnees / f.nom, std::ios::binary)
          .write(reinterpret_cast<const char*>(f.octets.data()),
                 static_cast<std::streamsize>(f.octets.size()));
    }
    EXPECT_EQ(kivtest::FileBytes(kDonnees / f.nom), f.octets) << f.nom;
  }
}

class Import : public BaseImport {
 protected:
  int16_t Ouvrir(const fs::path& chemin) {
    const int16_t s = ImporterFichier(base, &prefs, chemin);
    base.Unlock();
    return s;
  }
  std::string NomCalque(uint32_t i) {
    char nom[256] = "";
    if (ECalque* c = base.GetListeCalque()->GetCalque(i)) c->GetName(nom);
    base.GetListeCalque()->Unlock();
    return nom;
  }
};

TEST_F(Import, Drawing2DWithItsResourcesFromEitherWrapping) {
  for (const char* nom : {"plan2d.drw", "plan2d.bin"}) {
    SCOPED_TRACE(nom);
    ASSERT_EQ(Ouvrir(kDonnees / nom), 0);
    EXPECT_EQ(Elements(kTypeSegment3).size(), 2u);
    EXPECT_EQ(Elements(kTypeCercle).size(), 1u);
    EXPECT_EQ(Elements(kTypeTexte).size(), 1u);
    EXPECT_EQ(Elements(kTypeCotationL).size(), 1u);
    EXPECT_EQ(Elements(kTypeContour).size(), 1u);
    EXPECT_EQ(NomCalque(1), "Murs");
    EXPECT_EQ(NomCalque(2), "");  // not used by the drawing
    EXPECT_EQ(NomCalque(3), "Cotes");
    LReglageCalque* reglages = base.GetReglageCalque();
    ASSERT_NE(reglages, nullptr);
    ASSERT_GE(reglages->GetNbElem(), 1u);
    EReglageCalque* r = reglages->GetReglage(reglages->GetNbElem());
    char nomReglage[256] = "";
    r->GetName(nomReglage);
    EXPECT_STREQ(nomReglage, "Rez");
    EXPECT_EQ(*r->GetCalquePos(1) & 7, 1);
    EXPECT_EQ(*r->GetCalquePos(2) & 7, 2);
    EXPECT_EQ(*r->GetCalquePos(3) & 7, 3);
    reglages->Unlock();
  }
}

// Without a resource fork beside the file nothing is renamed: the layers keep the names they have.
TEST_F(Import, ModelsWithoutResourcesRenameNoLayer) {
  const fs::path seul = home.root() / "plan2d.drw";
  fs::copy_file(kDonnees / "plan2d.drw", seul);
  for (const fs::path& fichier : {seul, kDonnees / "nu3d.mod"}) {
    SCOPED_TRACE(fichier.filename().string());
    base.Vider();
    std::vector<std::string> avant;
    for (uint32_t i = 1; i <= 3; ++i) avant.push_back(NomCalque(i));
    ASSERT_EQ(Ouvrir(fichier), 0);
    for (uint32_t i = 1; i <= 3; ++i) EXPECT_EQ(NomCalque(i), avant[i - 1]) << i;
    EXPECT_FALSE(Elements(fichier.extension() == ".drw" ? kTypeSegment3 : kTypeBloc).empty());
  }
}

TEST_F(Import, Model3DWithItsRsrcSidecarNamesItsLayers) {
  ASSERT_EQ(Ouvrir(kDonnees / "maison3d.mod"), 0);
  const auto blocs = Elements(kTypeBloc);
  ASSERT_EQ(blocs.size(), 2u);
  EXPECT_EQ(Elements(kTypeOuverture).size(), 2u);
  // Each wall stands at its own height, in its colour of the model's palette: black and dark red,
  // never the white of the colour table's first entry, which the white page would hide.
  const double hauteurs[] = {250000.0, 300000.0};
  const uint32_t couleurs[] = {0x000000, 0xBB0000};
  for (size_t i = 0; i < blocs.size(); ++i) {
    XPoint3 mn, mx;
    ASSERT_TRUE(blocs[i]->GetEncombrement(&mn, &mx)) << i;
    EXPECT_DOUBLE_EQ(mn.z, 0.0) << i;
    EXPECT_DOUBLE_EQ(mx.z - mn.z, hauteurs[i]) << i;
    EXPECT_EQ(blocs[i]->GetCouleur(1), ColorFromClut(kCouleursMurs[i])) << i;
    EXPECT_EQ(blocs[i]->GetCouleur(1), couleurs[i]) << i;
  }
  EXPECT_EQ(NomCalque(1), "Dalles");
  EXPECT_EQ(NomCalque(3), "3D_2");  // its string is empty
}

// A kind the import switches leave out is skipped and the model's other records still come in:
// the block after a wall's openings is there with the openings off, and nothing is left of the
// model's blocks or openings with the blocks off.
TEST_F(Import, AKindSwitchedOffLeavesTheRestOfTheModel) {
  struct Cas {
    int interrupteur;  // 7 blocks, 8 openings
    size_t blocs, ouvertures;
  };
  for (const Cas& cas : {Cas{8, 2, 0}, Cas{7, 0, 0}}) {
    SCOPED_TRACE(cas.interrupteur);
    base.Vider();
    app.fImportParam->fImport[7] = app.fImportParam->fImport[8] = 1;
    app.fImportParam->fImport[cas.interrupteur] = 0;
    ASSERT_EQ(Ouvrir(kDonnees / "maison3d.mod"), 0);
    EXPECT_EQ(Elements(kTypeBloc).size(), cas.blocs);
    EXPECT_EQ(Elements(kTypeOuverture).size(), cas.ouvertures);
  }
}

// A loader given only the file opens the file's resource fork itself (here its AppleDouble and
// ".rsrc" sidecars): the layer names and presets stored there, not the default names.
TEST_F(Import, LoadersOpenTheResourceForkOfTheirFile) {
  {
    TKivFile f;
    f.Specify(kDonnees / "plan2d.drw");
    ASSERT_EQ(f.OpenDataFork(kPermRead), 0);
    Old2DMacLoader l;
    ASSERT_EQ(l.IOld2DMacLoader(&f), 0);
    ASSERT_EQ(ancien::Charger(l), 0);
    EXPECT_EQ(l.LoadAnnexeResource(&base), 0);
    f.CloseDataFork();
    EXPECT_EQ(NomCalque(1), "Murs");
    EXPECT_EQ(NomCalque(2), "");
    EXPECT_EQ(NomCalque(3), "Cotes");
    LReglageCalque* reglages = base.GetReglageCalque();
    ASSERT_GE(reglages->GetNbElem(), 1u);
    char nom[256] = "";
    reglages->GetReglage(reglages->GetNbElem())->GetName(nom);
    reglages->Unlock();
    EXPECT_STREQ(nom, "Rez");
  }
  base.Vider();
  TKivFile f;
  f.Specify(kDonnees / "maison3d.mod");
  ASSERT_EQ(f.OpenDataFork(kPermRead), 0);
  Old3DMacLoader l;
  ASSERT_EQ(l.IOld3DMacLoader(&f), 0);
  ASSERT_EQ(ancien::Charger(l), 0);
  EXPECT_EQ(l.LoadAnnexeResource(&base), 0);
  f.CloseDataFork();
  EXPECT_EQ(NomCalque(1), "Dalles");
  EXPECT_EQ(NomCalque(3), "3D_2");  // its string is empty
}

// The presets of a fork whose preset type is in two entries of the type list: all of them, in
// fork order, with their names and layer states; none when the two entries share references (a
// fork that would repeat them), which is refused whole.
TEST_F(Import, LayerPresetsOfEveryListOfTheirTypeInForkOrder) {
  Octets fourche = ancien::FourcheRessources(
      {{FourCC("eCa2"), 128, "Rez", ancien::Reglage({{0, 18}, {1, 2}})},
       {FourCC("eCa2"), 129, "Etage", ancien::Reglage({{0, 2}})},
       {FourCC("XXXX"), 130, "Toit", ancien::Reglage({{0, 0}, {1, 18}})}});
  // The second entry of the type list, after the map's 28 bytes and the list's count.
  const size_t carte = (size_t{fourche[4]} << 24) | (size_t{fourche[5]} << 16) |
                       (size_t{fourche[6]} << 8) | fourche[7];
  const size_t entree = carte + 28 + 2 + 8;
  fourche[entree + 3] = '2';
  fourche[entree + 2] = 'a';
  fourche[entree + 1] = 'C';
  fourche[entree] = 'e';
  Octets chevauche = fourche;
  chevauche[entree + 6] = fourche[entree - 8 + 6];  // over the first entry's references
  chevauche[entree + 7] = fourche[entree - 8 + 7];
  const std::vector<std::pair<std::string, int16_t>> attendus = {{"Rez", 1}, {"Etage", 2}, {"Toit", 3}};
  for (const bool recouvre : {false, true}) {
    SCOPED_TRACE(recouvre ? "lists that overlap" : "lists side by side");
    base.GetReglageCalque()->Vider();
    RessourcesMac r;
    EXPECT_EQ(r.Lire(recouvre ? chevauche : fourche), !recouvre);
    ancien::FichierMemoire f(ancien::Dessin2D({ancien::Segment(0, 0, 0, 1, 1)}));
    Old2DMacLoader l;
    ASSERT_EQ(l.IOld2DMacLoader(f.get()), 0);
    l.SetRessources(r.EstVide() ? nullptr : &r);
    EXPECT_EQ(l.LoadLayerPresets(base.GetReglageCalque(), base.GetListeCalque()), 0);
    LReglageCalque* reglages = base.GetReglageCalque();
    ASSERT_EQ(reglages->GetNbElem(), recouvre ? 0u : 3u);
    for (uint32_t i = 1; i <= reglages->GetNbElem(); ++i) {
      EReglageCalque* x = reglages->GetReglage(i);
      char nom[256] = "";
      x->GetName(nom);
      EXPECT_EQ(nom, attendus[i - 1].first);
      EXPECT_EQ(*x->GetCalquePos(1) & 7, attendus[i - 1].second) << i;
    }
    reglages->Unlock();
  }
}

TEST_F(Import, LogSaysWhatWasDoneAndLaterImportsAppend) {
  ASSERT_EQ(Ouvrir(kDonnees / "plan2d.drw"), 0);
  std::string journal = Journal();
  EXPECT_EQ(journal.rfind("Import Log: ", 0), 0u);
  EXPECT_NE(journal.find("\nFile : plan2d.drw\n"), std::string::npos);
  EXPECT_NE(journal.find("Read Objects : \t\t6\n"), std::string::npos);
  EXPECT_NE(journal.find("Translated Objects :\t6\n"), std::string::npos);
  EXPECT_NE(journal.find("               Lines : 2\n"), std::string::npos);
  EXPECT_NE(journal.find("               Texts : 1\n"), std::string::npos);
  EXPECT_EQ(journal.find("Translation error"), std::string::npos);

  app.fImportParam->fImport[2] = 0;  // texts off
  ASSERT_EQ(Ouvrir(kDonnees / "plan2d.drw"), 0);
  EXPECT_TRUE(Elements(kTypeTexte).empty());
  EXPECT_EQ(Elements(kTypeSegment3).size(), 2u);
  journal = Journal();
  EXPECT_EQ(journal.find("Import Log: ", 1), std::string::npos);
  const std::string second = journal.substr(journal.rfind("\nFile : "));
  EXPECT_EQ(second.find("Texts"), std::string::npos);
  EXPECT_NE(second.find("Lines : 2"), std::string::npos);
}

// A model is read by the second loader the reader tries: the log names it once, with what that
// loader did and nothing of the first one's refusal.
TEST_F(Import, TheLogNamesEachImportedFileOnce) {
  ASSERT_EQ(Ouvrir(kDonnees / "maison3d.mod"), 0);
  ASSERT_EQ(Ouvrir(kDonnees / "plan2d.drw"), 0);
  const std::string journal = Journal();
  auto compte = [&](const std::string& motif) {
    int n = 0;
    for (size_t i = journal.find(motif); i != std::string::npos; i = journal.find(motif, i + 1))
      ++n;
    return n;
  };
  EXPECT_EQ(compte("File : maison3d.mod\n"), 1) << journal;
  EXPECT_EQ(compte("File : plan2d.drw\n"), 1) << journal;
  EXPECT_EQ(compte("File : "), 2) << journal;
  EXPECT_EQ(compte("Translated Objects :"), 2) << journal;
  EXPECT_EQ(journal.find("Loading error"), std::string::npos) << journal;
}

TEST_F(Import, DamagedFilesFailWithTheLoadingErrorInTheLog) {
  Octets court = ancien::Segment(0, 1, 1, 2, 2);
  court[3] = 3;
  const Octets abime = ancien::Dessin2D({ancien::Segment(0, 1, 1, 2, 2), court});
  const fs::path chemin = home.root() / "abime.drw";
  std::ofstream(chemin, std::ios::binary)
      .write(reinterpret_cast<const char*>(abime.data()), static_cast<std::streamsize>(abime.size()));
  EXPECT_NE(Ouvrir(chemin), 0);
  EXPECT_NE(Journal().find("Loading error : 272 at position 18\n"), std::string::npos);
  EXPECT_EQ(base.GetNbElem(), 0u);  // the 3D loader's try left nothing either

  EXPECT_NE(Ouvrir(home.root()), 0);  // a folder is not a file
  EXPECT_NE(Ouvrir(home.root() / "absent.drw"), 0);
}

// A file that neither loader reads is named in the log once for each try, each name followed by
// what that try told: a file refused before anything was read (a text) and a drawing of
// attributes only, which both loaders read to its end without finding anything to import.
TEST_F(Import, AFileNoLoaderReadsIsNamedForEachTry) {
  const std::string texte = "not a drawing at all\n";
  const Octets attributs =
      ancien::Dessin2D({ancien::Attributs(0x05, 0xFFFF, 0, 0), ancien::Attributs(0x01, 0, 0, 0)});
  const struct {
    const char* nom;
    Octets octets;
  } cas[] = {{"texte.dat", Octets(texte.begin(), texte.end())}, {"attributs.drw", attributs}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    std::ofstream(home.root() / c.nom, std::ios::binary)
        .write(reinterpret_cast<const char*>(c.octets.data()),
               static_cast<std::streamsize>(c.octets.size()));
    EXPECT_NE(Ouvrir(home.root() / c.nom), 0);
    const std::string journal = Journal();
    const std::string nom = std::string("\nFile : ") + c.nom + "\n";
    const size_t premier = journal.find(nom), second = journal.rfind(nom);
    ASSERT_NE(premier, std::string::npos) << journal;
    ASSERT_NE(second, premier) << journal;
    EXPECT_EQ(journal.find(nom, premier + 1), second) << journal;
    EXPECT_EQ(journal.find("Translated Objects", premier), std::string::npos) << journal;
  }
  // The drawing's two tries each read its records.
  const std::string journal = Journal();
  const size_t premier = journal.find("\nFile : attributs.drw\n");
  const size_t lus = journal.find("Read Objects", premier);
  EXPECT_LT(lus, journal.rfind("\nFile : attributs.drw\n")) << journal;
  EXPECT_NE(journal.find("Read Objects", journal.rfind("\nFile : ")), std::string::npos) << journal;
}

// Answers the open dialog with the library and counts how often it was asked.
class Bibliotheque : public platform::FileDialogHost {
 public:
  explicit Bibliotheque(fs::path p) : fChemin(std::move(p)) {}
  std::optional<fs::path> chooseFileToOpen(const std::string&,
                                           const std::vector<platform::FileTypeFilter>&) override {
    ++fDemandes;
    return fChemin;
  }
  std::optional<fs::path> chooseNameToSave(const std::string&, const std::string&) override {
    return std::nullopt;
  }
  fs::path fChemin;
  int fDemandes = 0;
};

TEST_F(Import, AccessoriesComeFromTheLibraryConvertedOnce) {
  Octets acc;
  ancien::Mot(acc, 50);
  ancien::Mot(acc, 0);  // a nominal depth of 0 counts as 100
  for (const Octets& r : {ancien::Attributs(0, 0, 0, 0), ancien::Segment(0, 0, 0, 0, 50)})
    acc.insert(acc.end(), r.begin(), r.end());
  const fs::path lib = home.root() / "meubles.lib";
  std::ofstream(lib, std::ios::binary).put('\0');
  const Octets rsrc = ancien::AppleDouble(
      ancien::FourcheRessources({{FourCC("ACC1"), 7, "Table: ronde/2", acc}}));
  std::ofstream(home.root() / "._meubles.lib", std::ios::binary)
      .write(reinterpret_cast<const char*>(rsrc.data()), static_cast<std::streamsize>(rsrc.size()));
  Bibliotheque hote(lib);
  platform::setFileDialogHost(&hote);
  const Octets dessin = ancien::Dessin2D({ancien::Accessoire(0, 10, 20, 900, 100, 50, 7),
                                          ancien::Accessoire(0, 10, 20, 0, 100, 50, 8)});
  const fs::path chemin = home.root() / "acc.drw";
  std::ofstream(chemin, std::ios::binary)
      .write(reinterpret_cast<const char*>(dessin.data()), static_cast<std::streamsize>(dessin.size()));
  ASSERT_EQ(Ouvrir(chemin), 0);
  const fs::path converti = home.root() / "Accessoires" / "Table- ronde-2";
  ASSERT_TRUE(fs::exists(converti));
  const auto accs = Elements(kTypeAccessoire3D);
  ASSERT_EQ(accs.size(), 1u);  // number 8 is not in the library
  auto* a = static_cast<Accessoire3D*>(accs[0]);
  EXPECT_DOUBLE_EQ(a->GetDirX().x, 2000);  // 100 / (50 x 1)
  EXPECT_DOUBLE_EQ(a->GetDirY().y, 500);   // 50 / (100 x 1)
  EXPECT_DOUBLE_EQ(a->GetOrientationDegres(), 90);

  fs::resize_file(converti, 3);  // not written again: a second import keeps it as it is
  ASSERT_EQ(Ouvrir(chemin), 0);
  EXPECT_EQ(fs::file_size(converti), 3u);
  EXPECT_EQ(hote.fDemandes, 1);

  // The library's resources are read once an import, never kept past it: number 8, added to the
  // library since, is found by the next import.
  const Octets rsrc2 = ancien::AppleDouble(ancien::FourcheRessources(
      {{FourCC("ACC1"), 7, "Table: ronde/2", acc}, {FourCC("ACC1"), 8, "Chaise", acc}}));
  std::ofstream(home.root() / "._meubles.lib", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(rsrc2.data()), static_cast<std::streamsize>(rsrc2.size()));
  ASSERT_EQ(Ouvrir(chemin), 0);
  EXPECT_EQ(Elements(kTypeAccessoire3D).size(), 2u);
  EXPECT_TRUE(fs::exists(home.root() / "Accessoires" / "Chaise"));

  // A record whose scale is 0 leaves no factor to size it by: no accessory.
  ancien::LoaderEssai sansEchelle([](ancien::LoaderEssai& m) {
    m.Ajouter<TCanAccessory>(kCanAccessoire, {{0, 0, 0}}, [](TCanAccessory& r) {
      r.fNumero = 7;
      r.fLargeur = 100;
      r.fProfondeur = 50;
      r.fEchelle = 0;
    });
  });
  base.Vider();
  ASSERT_EQ(Importer(sansEchelle), 0);
  EXPECT_TRUE(Elements(kTypeAccessoire3D).empty());
  platform::setFileDialogHost(nullptr);
}

TEST(NomDocumentAccessoire, IsASafeFileName) {
  EXPECT_EQ(NomDocumentAccessoire("a/b:c", 3), "a-b-c");
  EXPECT_EQ(NomDocumentAccessoire("x\ty\x01", 3), "xy");
  EXPECT_EQ(NomDocumentAccessoire("..", 12), "Accessory 12");
  EXPECT_EQ(NomDocumentAccessoire("\x02", 5), "Accessory 5");
  EXPECT_EQ(NomDocumentAccessoire(std::string(300, 'z'), 5).size(), 63u);
}

}  // namespace
