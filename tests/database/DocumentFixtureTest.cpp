// The checked-in documents of tests/data/documents, made by the program's own writer: one with
// something in every part a document holds (groups, joints, histories, an action, layers, text,
// dimension and hatch styles, named drawings, saved views, sections, library lists), and the same
// document in an older chunk form. The writer must still make them byte for byte, and the reader
// must find in them what was put in.
//
// KIV_WRITE_FIXTURES=1 in the environment writes the files again in place of comparing them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DocumentEssai.h"
#include "database/BddListe.h"
#include "database/ECalque.h"
#include "database/ElemCoupe.h"
#include "database/ElemD.h"
#include "database/EnvironnementTrv.h"
#include "database/StyleCotation.h"
#include "database/StyleHachure.h"
#include "database/StyleTexte.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "foundation/TFileName.h"
#include "params/CoupeParam.h"
#include "platform/Files.h"
#include "support/DocumentMemoire.h"
#include "support/MemoryFile.h"
#include "support/TempHome.h"

namespace fs = std::filesystem;

namespace {

const fs::path kDossier = fs::path(KIV_TEST_DATA) / "documents";

uint32_t U32Doc(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, &b[at], 4);
  return v;
}

// The chunks after the 32-byte file header, up to the end mark.
struct Chunk {
  uint32_t tag;
  std::vector<uint8_t> octets;  // tag, length and body; the end mark alone
};

std::vector<Chunk> Chunks(const std::vector<uint8_t>& f) {
  std::vector<Chunk> chunks;
  size_t at = 32;
  while (at + 4 <= f.size()) {
    const uint32_t tag = U32Doc(f, at);
    const size_t fin = tag == FourCC("FINI") ? at + 4 : at + 8 + U32Doc(f, at + 4);
    chunks.push_back({tag, std::vector<uint8_t>(f.begin() + at, f.begin() + fin)});
    at = fin;
  }
  return chunks;
}

std::vector<uint8_t> ChunkDe(uint32_t tag, const std::vector<uint8_t>& corps) {
  return kivtest::EcrireAvec([&](TKivFile* f) {
    const uint32_t longueur = static_cast<uint32_t>(corps.size());
    int32_t n = static_cast<int32_t>(corps.size());
    int16_t s = f->Write(&tag);
    s |= f->Write(&longueur);
    if (n > 0) s |= f->Write(corps.data(), &n);
    return s;
  });
}

// A named drawing as the version 2 record of the 'DLS4' chunk.
std::vector<uint8_t> DessinVersion2(ElemD& d) {
  return kivtest::EcrireAvec([&](TKivFile* f) {
    const uint8_t efface = 0, version = 2;
    char nom[256] = {};
    d.GetName(nom);
    nom[31] = 0;
    int32_t l = 32;
    const XPoint3 origine = d.GetPlan().GetOrigine();
    const XVecteur3 normale = d.GetPlan().GetNormal();
    const int32_t slot = d.GetIndexPhoto(), mode = d.GetMode();
    const int16_t env = d.GetEnv(), coupe = d.GetCoupe();
    const uint8_t sens = d.GetSens();
    int16_t s = f->Write(&efface);
    s |= f->Write(&version);
    s |= f->Write(nom, &l);
    s |= d.GetPhoto().Write(f);
    s |= f->Write(&origine, 1);
    s |= f->Write(&normale, 1);
    s |= f->Write(&slot);
    s |= f->Write(&env);
    s |= f->Write(&sens);
    s |= f->Write(&coupe);
    s |= f->Write(&mode);
    return s;
  });
}

class DocumentFixtureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(EnregistrerGroupe(), 0);
    ASSERT_EQ(EnregistrerRaccords(), 0);
    ASSERT_EQ(EnregistrerAction(), 0);
    // The default layers and styles take their names from the message lists.
    gMess = new ResSTR(1999);
    // Library entries are named relative to the application folder, so that no path of this
    // machine enters the file.
    fs::create_directories(temp_.root() / "app" / "Libs");
    platform::setApplicationFolderForTesting(temp_.root() / "app");
    gTFN_Application = TFileName();
    PositionneDirectorieAppl();
  }
  void TearDown() override {
    delete gMess;
    gMess = nullptr;
    gTFN_Application = TFileName();
    platform::setApplicationFolderForTesting({});
  }

  TFileName Bibliotheque(const char* nom) {
    const fs::path p = temp_.root() / "app" / "Libs" / nom;
    return TFileName(platform::pathToColonName(p).c_str(), false, 0);
  }

  void AjouterBibliotheque(BddListe* liste, const char* nom, uint32_t sorte) {
    ElemBddListe e;
    e.IElemBddListe(Bibliotheque(nom), kBddModeApplication, sorte);
    ASSERT_NE(liste->Ajouter(&e), 0u);
    liste->Unlock();
  }

  // Something in every part of a document.
  void Remplir(BaseDD& b) {
    kivtest::RemplirElements(b);
    b.SetBoiteVisible(1);
    b.SetCommandeActive(1234);

    ASSERT_NE(b.GetListeCalque()->AddECalque("Walls"), 0u);
    ASSERT_NE(b.GetListeCalque()->AddECalque("Furniture"), 0u);

    ASSERT_NE(b.GetListeStyleTxt()->AddStyleTexte(0, "Titles", 5080.0, 6350.0, 1.0, 1, 1, 1,
                                                  "Times", "Times New Roman"),
              0u);
    ASSERT_NE(b.GetListeStyleCot()->AddStyleCotation(0, "Facade", 1, 1, 2, 15000.0, 1), 0u);
    const XPoint2 motif[4] = {XPoint2(0, 0), XPoint2(100, 100), XPoint2(0, 100), XPoint2(100, 0)};
    ASSERT_NE(b.GetListeHachure()->AddStyleHachure(0, 1, "Brick", 0.5, 2000.0, 0.0, 0, 0,
                                                   0x00C04020, 0, "", 1, 50000.0, 50000.0, 0.0, 0.0,
                                                   50000.0, 50000.0, 2, motif),
              0u);

    ASSERT_EQ(b.GetDrawingListe()->AddDListe("Ground floor plan", nullptr), 0);
    ASSERT_EQ(b.GetDrawingListe()->AddDListe("South elevation", nullptr), 0);

    EnvironnementTrv vue;
    vue.IEnvironnementTrv("Entrance");
    vue.SetVue(XPoint2(250, -250), 1, 5000, XPoint3(0, 0, 250), XVecteur3(0, 0, 1000),
               XPoint3(1, 2, 3), XPoint3(250, 250, 250), 6, 3);
    ASSERT_NE(b.GetListeEnvTrv()->Ajouter(&vue), 0u);
    b.GetListeEnvTrv()->Unlock();

    AjouterCoupe(b);

    AjouterBibliotheque(b.GetAcc3Liste(), "Doors.kiv", kBddAcc3);
    AjouterBibliotheque(b.GetHuiListe(), "Windows.kiv", kBddHui);
    AjouterBibliotheque(b.GetAcc2Liste(), "Symbols.kiv", kBddAcc2);
  }

  // The same document with older chunks: the annex parameters in their version 6 form (without
  // the parameter blocks), the drawings as version 2 records of a 'DLS4' chunk, and the sections
  // in the old chunk that readers skip.
  static std::vector<uint8_t> FormeAncienne(BaseDD& b, const std::vector<uint8_t>& actuel) {
    std::vector<uint8_t> f(actuel.begin(), actuel.begin() + 32);
    for (const Chunk& c : Chunks(actuel)) {
      std::vector<uint8_t> octets = c.octets;
      if (c.tag == FourCC("PRM8")) {
        octets = ChunkDe(FourCC("PRM6"),
                         std::vector<uint8_t>(c.octets.begin() + 8, c.octets.begin() + 8 + 214));
      } else if (c.tag == FourCC("CUT2")) {
        octets = ChunkDe(FourCC("CUT1"), std::vector<uint8_t>{0, 0, 0, 0});
      } else if (c.tag == FourCC("DLS5")) {
        DListe* dessins = b.GetDrawingListe();
        const uint32_t nb = dessins->GetNbElem();
        std::vector<uint8_t> corps(4);
        std::memcpy(corps.data(), &nb, 4);
        for (uint32_t i = 1; i <= nb; ++i) {
          const std::vector<uint8_t> r =
              DessinVersion2(*static_cast<ElemD*>(dessins->GetElement(i)));
          corps.insert(corps.end(), r.begin(), r.end());
        }
        dessins->Unlock();
        octets = ChunkDe(FourCC("DLS4"), corps);
      }
      f.insert(f.end(), octets.begin(), octets.end());
    }
    return f;
  }

  // The names of the list's elements in order.
  static std::vector<std::string> Noms(Liste* liste) {
    std::vector<std::string> noms;
    for (uint32_t i = 1; i <= liste->GetNbElem(); ++i) {
      char nom[256] = {};
      liste->GetElement(i)->GetName(nom);
      noms.push_back(nom);
    }
    liste->Unlock();
    return noms;
  }

  // The lists of a document, in the order of their chunks.
  static std::vector<Liste*> Listes(BaseDD& b) {
    return {b.GetListeEnvTrv(),  b.GetCoupeListe(),  b.GetAcc3Liste(),     b.GetHuiListe(),
            b.GetAcc2Liste(),    b.GetListeCalque(), b.GetListeStyleTxt(), b.GetListeStyleCot(),
            b.GetDrawingListe(), b.GetListeHachure()};
  }

  static void AjouterCoupe(BaseDD& b) {
    CoupeParam coupe;
    coupe.fNbPlans = EShort(2);
    ASSERT_EQ(b.GetCoupeListe()->AddCoupeListe("North section", &coupe), 0);
  }

  kivtest::TempHome temp_{"documents"};
  kivtest::ParametresDocument parametres_;  // files hold a document's parameter blocks
};

}  // namespace

TEST_F(DocumentFixtureTest, WriterStillMakesTheCheckedInDocuments) {
  BaseDD base;
  ASSERT_EQ(base.IBaseDD(nullptr, 0, 1), 0);
  Remplir(base);
  const std::vector<uint8_t> complet = kivtest::EcrireDocument(base);
  const struct {
    const char* fichier;
    std::vector<uint8_t> octets;
  } documents[] = {
      {"complete.kiv", complet},
      {"older.kiv", FormeAncienne(base, complet)},
  };
  base.Unlock();
  const char* ecrire = std::getenv("KIV_WRITE_FIXTURES");
  for (const auto& d : documents) {
    SCOPED_TRACE(d.fichier);
    // The parameter chunk holds the document's parameter blocks; one form of the sections chunk.
    const std::vector<Chunk> chunks = Chunks(d.octets);
    const auto nombre = [&](uint32_t tag) {
      return std::count_if(chunks.begin(), chunks.end(), [&](const Chunk& c) { return c.tag == tag; });
    };
    for (const Chunk& c : chunks) {
      if (c.tag == FourCC("PRM8")) {
        EXPECT_GT(U32Doc(c.octets, 4), 218u);
      }
    }
    EXPECT_EQ(nombre(FourCC("CUT1")) + nombre(FourCC("CUT2")), 1);
    if (ecrire != nullptr && std::string(ecrire) == "1") {
      fs::create_directories(kDossier);
      std::ofstream(kDossier / d.fichier, std::ios::binary)
          .write(reinterpret_cast<const char*>(d.octets.data()),
                 static_cast<std::streamsize>(d.octets.size()));
    }
    EXPECT_EQ(kivtest::FileBytes(kDossier / d.fichier), d.octets);
  }
}

TEST_F(DocumentFixtureTest, EveryPartReadsBackAndSavesToTheSameBytes) {
  BaseDD base;
  ASSERT_EQ(base.IBaseDD(nullptr, 0, 1), 0);
  Remplir(base);
  base.Unlock();
  const std::vector<Liste*> attendues = Listes(base);
  const std::vector<uint8_t> complet = kivtest::FileBytes(kDossier / "complete.kiv");
  ASSERT_FALSE(complet.empty());
  for (const char* fichier : {"complete.kiv", "older.kiv"}) {
    SCOPED_TRACE(fichier);
    BaseDD lue;
    ASSERT_EQ(lue.IBaseDD(nullptr, 0, 1), 0);
    ASSERT_EQ(kivtest::LireDocument(lue, kivtest::FileBytes(kDossier / fichier)), 0);

    EXPECT_EQ(lue.GetNbElem(), base.GetNbElem());
    for (uint32_t i = 1; i <= base.GetNbElem(); ++i) {
      ElemBase* a = base.GetElemBase(i);
      ElemBase* l = lue.GetElemBase(i);
      EXPECT_EQ(l->GetType(), a->GetType()) << i;
      EXPECT_EQ(l->Is(kElemTue), a->Is(kElemTue)) << i;
      Historique* ha = nullptr;
      Historique* hl = nullptr;
      if (a->GetHistorique(&ha) == 0) {
        ASSERT_EQ(l->GetHistorique(&hl), 0) << i;
        EXPECT_EQ(hl->GetNbPntC(), ha->GetNbPntC()) << i;
        EXPECT_EQ(hl->GetNbParam(), ha->GetNbParam()) << i;
      }
    }
    base.Unlock();
    lue.Unlock();
    EXPECT_EQ(lue.GetCommandeActive(), 1234);
    EXPECT_EQ(lue.GetBoiteVisible(), 1);

    // The older sections chunk is skipped: no section comes from it.
    const bool ancien = std::string(fichier) == "older.kiv";
    if (ancien) {
      BaseDD neuve;
      ASSERT_EQ(neuve.IBaseDD(nullptr, 0, 1), 0);
      EXPECT_EQ(Noms(lue.GetCoupeListe()), Noms(neuve.GetCoupeListe()));
      AjouterCoupe(lue);
    }
    const std::vector<Liste*> lues = Listes(lue);
    for (size_t i = 0; i < lues.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(Noms(lues[i]), Noms(attendues[i]));
    }

    // Read in either form (the sections made again after an older one), the document saves as
    // the current one.
    EXPECT_EQ(kivtest::EcrireDocument(lue), complet);
  }
}
