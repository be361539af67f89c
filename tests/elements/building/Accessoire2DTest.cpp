// The placed drawing: its two constructions, the clip frame and its snap points, the fit of a
// library drawing and of a picture into the frame, its record with the embedded sub-base, its box,
// and the transformations that move the content inside a fixed frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AccessoireEssai.h"
#include "database/Historique.h"
#include "database/ElemD.h"
#include "database/ElemTypes.h"
#include "elements/building/Accessoire2D.h"
#include "render/Projection.h"
#include "foundation/Palette.h"
#include "foundation/TKivFile.h"
#include "hiddenline/Equipe.h"
#include "params/Acc2Param.h"
#include "platform/Files.h"
#include "platform/Images.h"
#include "render/DessinEssai.h"
#include "render/ServicesRendu.h"
#include "render/TDessin.h"
#include "database/FichierKiV.h"
#include "support/DocumentMemoire.h"
#include "support/HistoriqueEssai.h"
#include "support/MemoryFile.h"

using accessoire_essai::BaseAccessoires;
using accessoire_essai::Libre;
using accessoire_essai::Proche;
namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.141592653589793;

// A picture reader that answers fixed sizes: images of 400 x 100 pixels, PDFs of three pages.
class LecteurEssai2D : public platform::PictureReader {
 public:
  bool imageSize(const std::vector<uint8_t>&, double* w, double* h) override {
    if (!decode) return false;
    *w = 400;
    *h = 100;
    return true;
  }
  int32_t pdfPageCount(const std::vector<uint8_t>&) override { return 3; }
  bool pdfPageBox(const std::vector<uint8_t>&, int32_t page, bool, platform::PageBox* b) override {
    pages.push_back(page);
    b->width = 300;
    b->height = 200;
    return true;
  }
  std::vector<uint8_t> pdfPageImage(const std::vector<uint8_t>&, int32_t, bool, double) override {
    return {};
  }
  bool decode = true;
  std::vector<int32_t> pages;
};

class Accessoire2DTest : public BaseAccessoires {
 protected:
  void TearDown() override {
    platform::installPictureReader(nullptr);
    BaseAccessoires::TearDown();
  }
  // Names a file in the 2D drawing list; its number.
  uint32_t Nommer2D(const fs::path& p) {
    ElemBddListe e;
    e.IElemBddListe(Fichier(p), kBddModeAbsolu, kBddAcc2);
    const uint32_t id = base.GetAcc2Liste()->Ajouter(&e);
    base.GetAcc2Liste()->Unlock();
    e.OublierBase();
    return id;
  }
  // A placed drawing of library `lib` whose history (function fn) runs once before it is added,
  // with room for a four-point frame for 2105.
  uint32_t AjouterDessin(uint32_t lib, uint32_t fn, const std::vector<PntC>& points,
                         const std::vector<double>& params, int16_t* resultat = nullptr) {
    const uint32_t clip = fn == kFnAcces2DFit ? ClipAccessoire2D::Taille(4) : 0;
    const uint32_t taille = sizeof(Accessoire2D) + clip + kivtest::PlaceHistorique(points, params);
    int16_t r = 0;
    const uint32_t id = Ajouter(kTypeAccessoire2D, taille, [&](ElemBase* e) {
      auto* a = static_cast<Accessoire2D*>(e);
      a->IAccessoire2D(&base, nullptr, lib, clip != 0 ? 4 : 0);
      e->SetTaille(taille);
      r = e->ExecuteHisto(kivtest::EcrireHistorique(e, fn, points, params));
    });
    if (resultat != nullptr) *resultat = r;
    return id;
  }
  // A library document of one box block from a to b with one named drawing in plan, named in the
  // 2D drawing list; its number.
  // With `vue`, the named drawing is a perspective, a computed view.
  uint32_t Plan(const XPoint3& a, const XPoint3& b, bool vue = false) {
    const fs::path p = root_ / (vue ? "Vue.kiv" : "Plan.kiv");
    BaseDD lib;
    EXPECT_EQ(lib.IBaseDD(nullptr, 0, 1), 0);
    void* place = lib.GetNouveau(sizeof(Bloc));
    Bloc* bloc = new (place) Bloc(a, b);
    bloc->IElemBase(&lib, nullptr);
    bloc->SetTailleMax(bloc->GetTaille());
    EXPECT_EQ(lib.AjouterElement(bloc, 0, 0), 0);
    lib.Unlock();
    EXPECT_EQ(lib.GetDrawingListe()->AddDListe("Plan", nullptr), 0);
    lib.GetDrawingListe()->Unlock();
    if (vue) {
      static_cast<ElemD*>(lib.GetDrawingListe()->GetElement(1))->SetMode(kDessinPers);
      lib.GetDrawingListe()->Unlock();
    }
    EXPECT_EQ(SauverDocumentKiV(lib, p, gPrefDataHead), 0);
    return Nommer2D(p);
  }
  // A plan document of a wall from (0, 0) to (100000, 10000) and one object of the 3D library
  // `objet` with its origin at (300000, 0), with one named drawing in plan; named in the 2D drawing
  // list.
  uint32_t PlanMeuble(const fs::path& objet) {
    const fs::path p = root_ / "Meuble.kiv";
    BaseDD lib;
    EXPECT_EQ(lib.IBaseDD(nullptr, 0, 1), 0);
    Bloc* mur = new (lib.GetNouveau(sizeof(Bloc)))
        Bloc(XPoint3(0, 0, 0), XPoint3(100000, 10000, 250000));
    mur->IElemBase(&lib, nullptr);
    mur->SetTailleMax(mur->GetTaille());
    EXPECT_EQ(lib.AjouterElement(mur, 0, 0), 0);
    lib.Unlock();
    ElemBddListe entree;
    entree.IElemBddListe(Fichier(objet), kBddModeAbsolu, kBddAcc3);
    const uint32_t n = lib.GetAcc3Liste()->Ajouter(&entree);
    lib.GetAcc3Liste()->Unlock();
    entree.OublierBase();
    auto* meuble = new (lib.GetNouveau(sizeof(Accessoire3D))) Accessoire3D;
    meuble->IAccessoire(&lib, nullptr, n);
    const XPoint3 o(300000, 0, 0);
    meuble->SetOrigine(&o);
    meuble->SetInsertPtType(-1);
    meuble->SetTailleMax(meuble->GetTaille());
    EXPECT_EQ(lib.AjouterElement(meuble, 0, 0), 0);
    lib.Unlock();
    EXPECT_EQ(lib.GetDrawingListe()->AddDListe("Plan", nullptr), 0);
    lib.GetDrawingListe()->Unlock();
    EXPECT_EQ(SauverDocumentKiV(lib, p, gPrefDataHead), 0);
    return Nommer2D(p);
  }
  Accessoire2D* Dessin(uint32_t id) { return static_cast<Accessoire2D*>(base.GetElemBase(id)); }
  // A frame of (0, 0) to (200, 100) around a drawing of library `lib`.
  uint32_t Cadre(uint32_t lib, double angle = 0.0) {
    return AjouterDessin(lib, kFnAcces2DFit, {Libre({0, 0, 0}), Libre({200, 100, 0})},
                         {angle * 180.0 / kPi * 1000.0, 1, 0, 0});
  }
};

TEST_F(Accessoire2DTest, ANewDrawingAndTheHistoryOfAClick) {
  const Accessoire2D neuf;
  EXPECT_EQ(neuf.GetNumDrawing(), 1);
  EXPECT_EQ(neuf.GetEchelle(), 1.0);
  EXPECT_TRUE(neuf.Is(kAcc2CadreVisible));
  EXPECT_FALSE(neuf.HasClip());
  const uint32_t id =
      AjouterDessin(0, kFnAcces2D, {Libre({10, 20, 30})}, {500, 90000, 2, 3, 1});
  Accessoire2D* a = Dessin(id);
  EXPECT_EQ(a->GetEchelle(), 0.5);
  EXPECT_NEAR(a->GetOrientation(), kPi / 2.0, 1e-12);
  EXPECT_EQ(a->GetNumDrawing(), 2);
  EXPECT_EQ(a->GetNumReglageCalque(), 3);
  EXPECT_EQ(a->GetNumCoupe(), 1);
  EXPECT_TRUE(Proche(a->GetOrigineStockee(), XPoint3(10, 20, 30)));
  // The picked values go back into the placing parameters.
  Acc2Param prm;
  a->GetVElemParam(&prm);
  EXPECT_EQ(prm.fEchelle.Get(), 0.5);
  EXPECT_EQ(prm.fDessin.GetValeur(), 2);
  EXPECT_EQ(prm.fReglageCalque1.GetValeur(), 3u);
  EXPECT_EQ(prm.fCoupe.GetValeur(), 1u);
  // A content point q shows at the origin + the turn of (scale x q).
  TMatrice4 m;
  a->GetMatriceTrans(&m);
  XPoint3 q(4, 0, 0);
  m.Transforme(&q, 1);
  EXPECT_TRUE(Proche(q, XPoint3(10, 22, 30), 1e-9));
  // Without frame: the origin is the only snap point; the box is 2000 wide around it.
  XPoint3 p;
  EXPECT_EQ(a->GetPt(&p, 1), -1);
  EXPECT_EQ(a->FitToClip(), -1);
  a->CalculEncombrement();
  XPoint3 mn, mx;
  a->GetEncombrement(&mn, &mx);
  EXPECT_TRUE(Proche(mn, XPoint3(-990, -980, -970)));
  EXPECT_TRUE(Proche(mx, XPoint3(1010, 1020, 1030)));
  base.Unlock();
}

TEST_F(Accessoire2DTest, AFittedDrawingTakesTheRectangleOfItsCornersAsFrame) {
  const uint32_t id = AjouterDessin(0, kFnAcces2DFit, {Libre({0, 0, 0}), Libre({200, 100, 50})},
                                    {0, 1, 0, 0});
  Accessoire2D* a = Dessin(id);
  ASSERT_TRUE(a->HasClip());
  ClipAccessoire2D clip = a->GetClipAccessoire2D();
  ASSERT_EQ(clip.GetNbPt(), 4u);
  // Only the corner of the second click keeps its height.
  const XPoint3 attendus[4] = {{0, 0, 0}, {0, 100, 0}, {200, 100, 50}, {200, 0, 0}};
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(Proche(clip.GetPt(i), attendus[i])) << i;
    XPoint3 p;
    EXPECT_EQ(a->GetPt(&p, i + 1), 0);
    EXPECT_TRUE(Proche(p, attendus[i]));
  }
  EXPECT_TRUE(Proche(a->GetOrigineStockee(), XPoint3(100, 50, 25)));
  XPoint3 p;
  EXPECT_EQ(a->GetPt(&p, 5), -1);
  XPoint3 pres(199, 99, 50);
  EXPECT_EQ(a->CoinProche(&pres), 3);
  // The box is the frame's, whatever the content.
  a->CalculEncombrement();
  XPoint3 mn, mx;
  a->GetEncombrement(&mn, &mx);
  EXPECT_TRUE(Proche(mn, XPoint3(0, 0, 0)));
  EXPECT_TRUE(Proche(mx, XPoint3(200, 100, 50)));
  base.Unlock();
}

TEST_F(Accessoire2DTest, ALibraryDrawingFitsItsFrameOnTheTighterSideAndIsCentred) {
  // Content of 50 x 50 centred on (10, 10).
  const uint32_t lib = Plan(XPoint3(-15, -15, 0), XPoint3(35, 35, 10));
  const uint32_t id = Cadre(lib);
  Accessoire2D* a = Dessin(id);
  ASSERT_NE(a->GetSousBase(), nullptr);
  EXPECT_NEAR(a->GetEchelle(), 2.0, 1e-9);
  EXPECT_TRUE(Proche(a->GetOrigineStockee(), XPoint3(100 - 20, 50 - 20, 0), 1e-9));
  base.Unlock();
}

// A placed drawing writes its drawing's database through what the writer of the whole document
// holds: the document's digest, summed on several threads, leaves it to the calling thread, and is
// the same on one thread as on several; what the placed drawing holds counts in it.
TEST_F(Accessoire2DTest, ALayoutsDigestIsTheSameOnAnyThreadsAndFollowsItsDrawings) {
  const uint32_t lib = Plan(XPoint3(-15, -15, 0), XPoint3(35, 35, 10));
  const uint32_t id = Cadre(lib);
  Cadre(lib, kPi / 2);
  ASSERT_NE(Dessin(id)->GetSousBase(), nullptr);
  base.Unlock();
  const uint64_t empreinte = EmpreinteDocument(base);
  ASSERT_NE(empreinte, 0u);
  RefuseNouveauxFils(true);
  EXPECT_EQ(EmpreinteDocument(base), empreinte);
  RefuseNouveauxFils(false);

  BaseDD* sous = Dessin(id)->GetSousBase();
  base.Unlock();
  ElemBase* bloc = sous->GetElemBase(1);
  bloc->SetDeces(bloc->GetDeces() + 7);
  sous->Unlock();
  EXPECT_NE(EmpreinteDocument(base), empreinte);
}

// A placed drawing whose drawing was not made yet (a copy not drawn since) writes the record of one
// that was: what a save writes does not depend on whether the drawing was drawn.
TEST_F(Accessoire2DTest, ARecordIsTheSameWhetherOrNotItsDrawingWasMadeBefore) {
  const uint32_t id = Cadre(Plan(XPoint3(-15, -15, 0), XPoint3(35, 35, 10)));
  Accessoire2D* a = Dessin(id);
  ASSERT_NE(a->GetSousBase(), nullptr);
  const auto record = [a] { return kivtest::EcrireAvec([a](TKivFile* f) { return a->Write(f); }); };
  const std::vector<uint8_t> fait = record();
  const std::unique_ptr<BaseDD> avant(a->GetSousBase());
  a->SetAccBaseToNull();
  EXPECT_EQ(record(), fait);
  EXPECT_NE(a->GetSousBase(), nullptr);
  base.Unlock();
}

TEST_F(Accessoire2DTest, APictureFitsByItsTurnedSizeAndAnUnreadablePictureChangesNothing) {
  LecteurEssai2D lecteur;
  platform::installPictureReader(&lecteur);
  {
    std::ofstream f(root_ / "vue.png");
    f << "png";
  }
  const uint32_t lib = Nommer2D(root_ / "vue.png");
  const double k = 90.0 / 2.54;
  const struct {
    double angle;
    double a, b;
  } cas[] = {{kPi / 2.0, 100 * k, 400 * k}, {kPi, 400 * k, 100 * k}, {-kPi / 2.0, 100 * k, 400 * k}};
  for (const auto& c : cas) {
    const uint32_t id = Cadre(lib, c.angle);
    Accessoire2D* a = Dessin(id);
    EXPECT_NEAR(a->GetEchelle(), std::fmin(200 / c.a, 100 / c.b), 1e-12) << c.angle;
    EXPECT_TRUE(Proche(a->GetOrigineStockee(), XPoint3(100, 50, 0)));
    base.Unlock();
  }
  lecteur.decode = false;
  Accessoire2D* a = Dessin(Cadre(lib));
  a->SetEchelle(3.0);
  EXPECT_EQ(a->FitToClip(), -1);
  EXPECT_EQ(a->GetEchelle(), 3.0);
  base.Unlock();
}

TEST_F(Accessoire2DTest, APdfPageNumberIsBoundedByThePageCount) {
  LecteurEssai2D lecteur;
  platform::installPictureReader(&lecteur);
  {
    std::ofstream f(root_ / "feuille.pdf");
    f << "pdf";
  }
  const uint32_t lib = Nommer2D(root_ / "feuille.pdf");
  for (int16_t n : {int16_t{0}, int16_t{2}, int16_t{9}}) {
    Accessoire2D* a = Dessin(Cadre(lib));
    a->SetNumDrawing(n);
    lecteur.pages.clear();
    EXPECT_EQ(a->FitToClip(), 0);
    ASSERT_EQ(lecteur.pages.size(), 1u);
    EXPECT_EQ(lecteur.pages[0], n == 0 ? 1 : n == 9 ? 3 : 2);
    base.Unlock();
  }
}

TEST_F(Accessoire2DTest, MovingInsideTheFrameMovesTheOriginOnly) {
  const uint32_t id = AjouterDessin(0, kFnAcces2DFit, {Libre({0, 0, 0}), Libre({200, 100, 0})},
                                    {0, 1, 0, 0});
  Accessoire2D* a = Dessin(id);
  a->EffaceHistorique(0);
  TMatrice4 m;
  m.SetTranslate(10, 20, 0);
  a->FlagON(kAcc2BougerDansClip);
  a->ModifierElem(&m, 0);
  a->FlagOFF(kAcc2BougerDansClip);
  EXPECT_TRUE(Proche(a->GetOrigineStockee(), XPoint3(110, 70, 0)));
  EXPECT_TRUE(Proche(a->GetClipAccessoire2D().GetPt(0), XPoint3(0, 0, 0)));
  a->ModifierElem(&m, 0);
  EXPECT_TRUE(Proche(a->GetOrigineStockee(), XPoint3(120, 90, 0)));
  EXPECT_TRUE(Proche(a->GetClipAccessoire2D().GetPt(0), XPoint3(10, 20, 0)));
  base.Unlock();
}

// ---- Record

TEST_F(Accessoire2DTest, TheRecordKeepsFrameAndSubBaseAndItsLengthIsExact) {
  const uint32_t lib = Plan(XPoint3(-15, -15, 0), XPoint3(35, 35, 10));
  Accessoire2D* a = Dessin(Cadre(lib));
  ASSERT_NE(a->GetSousBase(), nullptr);
  const uint32_t dansSousBase = a->GetSousBase()->GetNbElem();
  a->GetSousBase()->Unlock();
  EXPECT_EQ(dansSousBase, 1u);
  // The content names a frame library by a name of 255 bytes outside Mac Roman: the content's own
  // table of long names keeps it.
  std::string lettres;
  for (int i = 0; i < 125; ++i) lettres += "\xD0\x94";  // Д
  const fs::path longue = root_ / (lettres + "x.kiv");
  ASSERT_NE(a->GetSousBase()->GetHuiListe(), nullptr);
  {
    ElemBddListe e;
    e.IElemBddListe(Fichier(longue), kBddModeAbsolu, kBddHui);
    ASSERT_NE(a->GetSousBase()->GetHuiListe()->Ajouter(&e), 0u);
    a->GetSousBase()->GetHuiListe()->Unlock();
    e.OublierBase();
  }
  std::vector<uint8_t> octets;
  {
    TKivFile f;
    f.SpecifyMemory(&octets);
    ASSERT_EQ(f.OpenDataFork(kPermReadWrite), 0);
    ASSERT_EQ(a->Write(&f), 0);
    const uint32_t fin = 0x12345678;
    ASSERT_EQ(f.Write(&fin), 0);
    ASSERT_EQ(f.CloseDataFork(), 0);
  }
  int32_t taille = 0;
  a->DoNeedDiskSpace(taille);
  EXPECT_EQ(static_cast<size_t>(taille) + 4, octets.size());
  const double echelle = a->GetEchelle();
  const uint32_t flags = a->GetFlag();
  base.Unlock();

  // Read back into a record with room for its frame, in a database whose library is missing:
  // the lists are skipped exactly, and the marker after the record follows.
  std::vector<uint8_t> place(sizeof(Accessoire2D) + ClipAccessoire2D::Taille(4) + 64);
  for (bool avecBibliotheque : {true, false}) {
    BaseDD hote;
    ASSERT_EQ(hote.IBaseDD(nullptr, 0, 1), 0);
    if (avecBibliotheque) {
      ElemBddListe e;
      e.IElemBddListe(Fichier(root_ / "Plan.kiv"), kBddModeAbsolu, kBddAcc2);
      hote.GetAcc2Liste()->Ajouter(&e);
      hote.GetAcc2Liste()->Unlock();
      e.OublierBase();
    }
    auto* lu = new (place.data()) Accessoire2D;
    lu->IElemBase(&hote, nullptr);
    TKivFile f;
    f.SpecifyMemory(octets.data(), octets.size());
    ASSERT_EQ(f.OpenDataFork(kPermRead), 0);
    ASSERT_EQ(f.SetDataMark(12, kMarkFromStart), 0);  // the database reads the record's first three words
    BornesLecture bornes;
    bornes.fPlace = static_cast<uint32_t>(place.size());
    bornes.fFin = static_cast<int32_t>(octets.size());
    EXPECT_EQ(lu->ReadBorne(&f, bornes), 0);
    uint32_t fin = 0;
    EXPECT_EQ(f.Read(&fin), 0);
    EXPECT_EQ(fin, 0x12345678u);
    EXPECT_EQ(lu->GetEchelle(), echelle);
    EXPECT_EQ(lu->GetFlag(), flags);
    EXPECT_TRUE(Proche(lu->GetClipAccessoire2D().GetPt(2), XPoint3(200, 100, 0)));
    if (avecBibliotheque) {
      ASSERT_NE(lu->GetSousBase(), nullptr);
      EXPECT_EQ(lu->GetSousBase()->GetNbElem(), 1u);
      lu->GetSousBase()->Unlock();
      BddListe* cadres = lu->GetSousBase()->GetHuiListe();
      ASSERT_NE(cadres, nullptr);
      ASSERT_EQ(cadres->GetNbElem(), 1u);
      char nom[TFileName::kLgNom];
      cadres->GetEntree(1)->GetFullName(nom);
      cadres->Unlock();
      EXPECT_EQ(platform::colonNameToPath(nom, "/").value_or(fs::path()), longue);
    }
    lu->~Accessoire2D();
  }
}

TEST_F(Accessoire2DTest, ABadRecordIsRefusedWithoutReadingPastItsEnd) {
  Accessoire2D* a = Dessin(Cadre(0));
  std::vector<uint8_t> octets;
  {
    TKivFile f;
    f.SpecifyMemory(&octets);
    ASSERT_EQ(f.OpenDataFork(kPermReadWrite), 0);
    ASSERT_EQ(a->Write(&f), 0);
    ASSERT_EQ(f.CloseDataFork(), 0);
  }
  base.Unlock();
  // The clip count lies after the fixed items: 84 + 28 + 8 + 8 + 12 + 8 bytes.
  const size_t compte = 84 + 28 + 8 + 8 + 12 + 8;
  struct Cas {
    const char* quoi;
    std::vector<uint8_t> octets;
    int16_t attendu = -1;
  };
  std::vector<Cas> cas;
  cas.push_back({"as written", octets, 0});
  cas.push_back({"huge clip count", octets});
  const uint32_t enorme = 0x10000000;
  std::memcpy(cas.back().octets.data() + compte, &enorme, 4);
  cas.push_back({"tag missing", octets});
  cas.back().octets[compte + 4 + 96 + 7] ^= 0xFF;
  cas.push_back({"length past the end", octets});
  const uint32_t longueur = 1u << 30;
  std::memcpy(cas.back().octets.data() + compte + 4 + 96 + 7 + 4, &longueur, 4);
  ASSERT_EQ(cas.size(), 4u);
  std::vector<uint8_t> place(sizeof(Accessoire2D) + ClipAccessoire2D::Taille(4) + 64);
  for (const Cas& c : cas) {
    auto* lu = new (place.data()) Accessoire2D;
    lu->IElemBase(&base, nullptr);
    TKivFile f;
    f.SpecifyMemory(c.octets.data(), c.octets.size());
    ASSERT_EQ(f.OpenDataFork(kPermRead), 0);
    ASSERT_EQ(f.SetDataMark(12, kMarkFromStart), 0);  // the database reads the record's first three words
    BornesLecture bornes;
    bornes.fPlace = static_cast<uint32_t>(place.size());
    bornes.fFin = static_cast<int32_t>(c.octets.size());
    EXPECT_EQ(lu->ReadBorne(&f, bornes), c.attendu) << c.quoi;
    lu->~Accessoire2D();
  }
  base.Unlock();
}

// The two older forms, made from a current record: code 17 stops the fixed items after the section
// (no layer preset, texture, thickness or reserved double); code 0x10000011 has them all; neither
// has the date or the sub-base. Each is read through the type table, and the word after it follows.
TEST_F(Accessoire2DTest, OlderRecordsAreReadThroughTheirOwnCodes) {
  Accessoire2D* a = Dessin(Cadre(0));
  std::vector<uint8_t> octets;
  {
    TKivFile f;
    f.SpecifyMemory(&octets);
    ASSERT_EQ(f.OpenDataFork(kPermReadWrite), 0);
    ASSERT_EQ(a->Write(&f), 0);
    ASSERT_EQ(f.CloseDataFork(), 0);
  }
  const double echelle = a->GetEchelle();
  const bool clip = a->HasClip();
  base.Unlock();
  ASSERT_TRUE(clip);
  // Drawing 2, section 5, layer preset 4, texture 3, thickness 6.
  const size_t courts = 84 + 4 + 24 + 8 + 8, debutClip = courts + 12 + 8,
               finClip = debutClip + 4 + 4 * 24;
  const int16_t valeurs[6] = {2, 0, 5, 4, 3, 6};
  std::memcpy(octets.data() + courts, valeurs, sizeof valeurs);
  const uint32_t marque = 0x12345678;
  auto morceau = [&](size_t de, size_t a) {
    return std::vector<uint8_t>(octets.begin() + de, octets.begin() + a);
  };
  struct Cas {
    uint32_t code;
    std::vector<uint8_t> record;
    int16_t reglage, texture, epaisseur;
  };
  std::vector<Cas> cas = {{kTypeAccessoire2D030300, morceau(0, courts + 6), 0, 0, 0},
                          {kTypeAccessoire2D040600, morceau(0, debutClip), 4, 3, 6}};
  for (Cas& c : cas) {
    const std::vector<uint8_t> suite = morceau(debutClip, finClip);
    c.record.insert(c.record.end(), suite.begin(), suite.end());
    c.record.resize(c.record.size() + 4);
    std::memcpy(c.record.data() + c.record.size() - 4, &marque, 4);
  }
  std::vector<uint8_t> place(sizeof(Accessoire2D) + ClipAccessoire2D::Taille(4) + 64);
  for (const Cas& c : cas) {
    ElemBase* e = ConstruireElem(place.data(), c.code);
    ASSERT_NE(e, nullptr) << std::hex << c.code;
    auto* lu = static_cast<Accessoire2D*>(e);
    lu->IElemBase(&base, nullptr);
    TKivFile f;
    f.SpecifyMemory(c.record.data(), c.record.size());
    ASSERT_EQ(f.OpenDataFork(kPermRead), 0);
    ASSERT_EQ(f.SetDataMark(12, kMarkFromStart), 0);
    BornesLecture bornes;
    bornes.fPlace = static_cast<uint32_t>(place.size());
    bornes.fFin = static_cast<int32_t>(c.record.size());
    EXPECT_EQ(LireElem(lu, c.code, &f, bornes), 0) << std::hex << c.code;
    uint32_t suivant = 0;
    EXPECT_EQ(f.Read(&suivant), 0);
    EXPECT_EQ(suivant, marque) << std::hex << c.code;
    EXPECT_EQ(lu->GetType(), kTypeAccessoire2D);
    EXPECT_EQ(lu->GetEchelle(), echelle);
    EXPECT_TRUE(lu->HasClip());
    EXPECT_EQ(lu->GetNumDrawing(), 2);
    EXPECT_EQ(lu->GetNumCoupe(), 5);
    EXPECT_EQ(lu->GetNumReglageCalque(), c.reglage);
    EXPECT_EQ(lu->GetTexture(), c.texture);
    EXPECT_EQ(lu->GetEpaisseur(), c.epaisseur);
    EXPECT_TRUE(Proche(lu->GetClipAccessoire2D().GetPt(2), XPoint3(200, 100, 0)));
    EXPECT_EQ(lu->GetDateCalcul().GetAn(), 0);
    EXPECT_EQ(lu->GetSousBase(), nullptr);
    lu->~Accessoire2D();
  }
  base.Unlock();
}

TEST_F(Accessoire2DTest, KillingFreesTheSubBaseAndACloneHasItsOwn) {
  const uint32_t lib = Plan(XPoint3(-15, -15, 0), XPoint3(35, 35, 10));
  const uint32_t id = Cadre(lib);
  BaseDD copie(&base);
  auto* twin = static_cast<Accessoire2D*>(copie.GetElemBase(id));
  Accessoire2D* a = Dessin(id);
  ASSERT_NE(twin->GetSousBase(), nullptr);
  EXPECT_NE(twin->GetSousBase(), a->GetSousBase());
  copie.Unlock();
  a->Tuer(1);
  EXPECT_EQ(a->GetSousBase(), nullptr);
  // Drawn again later, it builds a new one.
  EXPECT_NE(a->GetAccBase(), nullptr);
  base.Unlock();
}

// A stand-in for the hidden-line run of a computed view: what a run writes before it answers.
struct VueEssai {
  static int16_t Calcul(const Accessoire2D&, BaseDD&, const ElemD&, BaseDD& sousBase) {
    // What a run writes before it gives up: the base emptied, a block of its own.
    sousBase.Vider();
    void* place = sousBase.GetNouveau(sizeof(Bloc));
    Bloc* bloc = new (place) Bloc(XPoint3(0, 0, 0), XPoint3(1, 1, 1));
    bloc->IElemBase(&sousBase, nullptr);
    bloc->SetTailleMax(bloc->GetTaille());
    sousBase.AjouterElement(bloc, 0, 0);
    sousBase.Unlock();
    ++appels;
    return reponse;
  }
  static inline int16_t reponse = 0;
  static inline int32_t appels = 0;
};

// A computed view is made in a base of its own: a run that fails or is stopped, whatever it wrote
// there, leaves the placed drawing its former content and date; one that ends well replaces both.
TEST_F(Accessoire2DTest, ARecomputeThatFailsKeepsTheFormerView) {
  const uint32_t lib = Plan(XPoint3(-15, -15, 0), XPoint3(35, 35, 10), true);
  Accessoire2D::InstallerCalculVue(&VueEssai::Calcul);
  VueEssai::reponse = 0;
  const uint32_t id = Cadre(lib);
  Dessin(id)->RecalculPers();
  base.Unlock();
  ASSERT_GE(VueEssai::appels, 1);
  auto nombre = [&] {
    BaseDD* sb = Dessin(id)->GetSousBase();
    const uint32_t n = sb != nullptr ? sb->GetNbElem() : 0;
    if (sb != nullptr) sb->Unlock();
    base.Unlock();
    return n;
  };
  ASSERT_EQ(nombre(), 1u);
  // A second block in the library's view: a run that ends well shows it.
  BaseDD* sb = Dessin(id)->GetSousBase();
  void* place = sb->GetNouveau(sizeof(Bloc));
  Bloc* bloc = new (place) Bloc(XPoint3(5, 5, 5), XPoint3(6, 6, 6));
  bloc->IElemBase(sb, nullptr);
  bloc->SetTailleMax(bloc->GetTaille());
  ASSERT_EQ(sb->AjouterElement(bloc, 0, 0), 0);
  sb->Unlock();
  base.Unlock();
  ASSERT_EQ(nombre(), 2u);
  for (int16_t r : {int16_t{1}, int16_t{2}}) {
    VueEssai::reponse = r;
    const int32_t appels = VueEssai::appels;
    Dessin(id)->RecalculPers();
    base.Unlock();
    EXPECT_EQ(VueEssai::appels, appels + 1) << r;
    EXPECT_EQ(nombre(), 2u) << r;
  }
  VueEssai::reponse = 0;
  Dessin(id)->RecalculPers();
  base.Unlock();
  EXPECT_EQ(nombre(), 1u);
  Accessoire2D::InstallerCalculVue(nullptr);
}

// The sub-bases of placed drawings one inside the other are read only so deep from a file.
TEST_F(Accessoire2DTest, NestedSubBasesAreReadToALimitedDepth) {
  const uint32_t lib = Plan(XPoint3(-15, -15, 0), XPoint3(35, 35, 10));
  Accessoire2D* a = Dessin(Cadre(lib));
  ASSERT_NE(a->GetSousBase(), nullptr);
  // Each level's sub-base holds a placed drawing of no library with a sub-base of its own.
  BaseDD* sb = a->GetSousBase();
  const int32_t kNiveaux = kProfondeurSousBase + 1;
  for (int32_t k = 0; k < kNiveaux; ++k) {
    void* place = sb->GetNouveau(sizeof(Accessoire2D));
    ASSERT_NE(place, nullptr);
    auto* e = new (place) Accessoire2D;
    e->IAccessoire2D(sb, nullptr, 0, 0);
    e->SetTaille(sizeof(Accessoire2D));
    ASSERT_EQ(sb->AjouterElement(e, 0, 0), 0);
    auto* f = static_cast<Accessoire2D*>(sb->GetElemBase(sb->GetNbElem()));
    BaseDD* suivante = f->GetAccBase();
    sb->Unlock();
    ASSERT_NE(suivante, nullptr);
    sb = suivante;
  }
  std::vector<uint8_t> octets;
  {
    TKivFile f;
    f.SpecifyMemory(&octets);
    ASSERT_EQ(f.OpenDataFork(kPermReadWrite), 0);
    ASSERT_EQ(a->Write(&f), 0);
    ASSERT_EQ(f.CloseDataFork(), 0);
  }
  base.Unlock();
  std::vector<uint8_t> place(sizeof(Accessoire2D) + ClipAccessoire2D::Taille(4) + 64);
  BaseDD hote;
  ASSERT_EQ(hote.IBaseDD(nullptr, 0, 1), 0);
  auto* lu = new (place.data()) Accessoire2D;
  lu->IElemBase(&hote, nullptr);
  TKivFile f;
  f.SpecifyMemory(octets.data(), octets.size());
  ASSERT_EQ(f.OpenDataFork(kPermRead), 0);
  ASSERT_EQ(f.SetDataMark(12, kMarkFromStart), 0);
  BornesLecture bornes;
  bornes.fPlace = static_cast<uint32_t>(place.size());
  bornes.fFin = static_cast<int32_t>(octets.size());
  EXPECT_EQ(lu->ReadBorne(&f, bornes), 0);
  // Down the chain: a level read holds the next placed drawing; the first one not read is empty.
  int32_t profondeur = 0;
  for (BaseDD* b = lu->GetSousBase(); b != nullptr && b->GetNbElem() > 0; ++profondeur) {
    ElemBase* dernier = b->GetElemBase(b->GetNbElem());
    BaseDD* suivante = dernier != nullptr && dernier->GetType() == kTypeAccessoire2D
                           ? static_cast<Accessoire2D*>(dernier)->GetSousBase()
                           : nullptr;
    b->Unlock();
    b = suivante;
  }
  EXPECT_EQ(profondeur, kProfondeurSousBase);
  lu->~Accessoire2D();
}

TEST_F(Accessoire2DTest, ADocumentWithAPlacedDrawingIsSavedAndReadBack) {
  kivtest::ParametresDocument parametres;
  const uint32_t lib = Plan(XPoint3(-15, -15, 0), XPoint3(35, 35, 10));
  // A fitted drawing that keeps its history, and one of a library file that is missing.
  const uint32_t id = Cadre(lib);
  const uint32_t manquante = Nommer2D(root_ / "Absent.kiv");
  const uint32_t perdu = AjouterDessin(manquante, kFnAcces2D, {Libre({500, 0, 0})}, {1000, 0, 1, 0, 0});
  ASSERT_EQ(SauverDocumentKiV(base, root_ / "Feuille.kiv", gPrefDataHead), 0);
  base.Unlock();

  BaseDD lu;
  ASSERT_EQ(lu.IBaseDD(nullptr, 0, 1), 0);
  ASSERT_EQ(LireDocumentKiV(lu, root_ / "Feuille.kiv", nullptr), 0);
  auto* a = static_cast<Accessoire2D*>(lu.GetElemBase(id));
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->GetType(), kTypeAccessoire2D);
  EXPECT_NEAR(a->GetEchelle(), 2.0, 1e-9);
  EXPECT_TRUE(a->HasHistorique());
  Historique* h = nullptr;
  ASSERT_EQ(a->GetHistorique(&h), 0);
  EXPECT_EQ(h->GetNumFonction(), static_cast<uint32_t>(kFnAcces2DFit));
  EXPECT_TRUE(Proche(a->GetClipAccessoire2D().GetPt(2), XPoint3(200, 100, 0)));
  ASSERT_NE(a->GetSousBase(), nullptr);
  EXPECT_EQ(a->GetSousBase()->GetNbElem(), 1u);
  a->GetSousBase()->Unlock();
  // The drawing whose library is missing is kept; it measures as the box around its origin.
  auto* b = static_cast<Accessoire2D*>(lu.GetElemBase(perdu));
  ASSERT_NE(b, nullptr);
  b->CalculEncombrement();
  XPoint3 mn, mx;
  b->GetEncombrement(&mn, &mx);
  EXPECT_TRUE(Proche(mn, XPoint3(-500, -1000, -1000)));
  lu.Unlock();
}

// The extent in x of what a placed drawing sends to a sink: its faces and segments.
struct EtendueX : ProcAction {
  double mn = 1e300, mx = -1e300;
  void Voir(const XPoint3& p) {
    mn = std::min(mn, p.x);
    mx = std::max(mx, p.x);
  }
  int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override {
    Voir(a);
    Voir(b);
    return 0;
  }
  int16_t ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c,
                     const XPoint3& d) override {
    for (const XPoint3* p : {&a, &b, &c, &d}) Voir(*p);
    return 0;
  }
};

// A plan holding a library object, placed on a sheet: saved and opened again, the drawing still
// holds the object and explodes it for the exports as before the save.
TEST_F(Accessoire2DTest, AReopenedSheetKeepsTheLibraryObjectsOfItsPlacedPlan) {
  Librairie(root_ / "Table.kiv", XPoint3(0, 0, 0), XPoint3(50000, 100000, 75000));
  const uint32_t id = AjouterDessin(PlanMeuble(root_ / "Table.kiv"), kFnAcces2D,
                                    {Libre({0, 0, 0})}, {1000, 0, 1, 0, 0});
  auto etendue = [&](BaseDD& b) {
    EtendueX e;
    static_cast<Accessoire2D*>(b.GetElemBase(id))->DoExplosion(e);
    b.Unlock();
    return e;
  };
  const EtendueX avant = etendue(base);
  EXPECT_NEAR(avant.mn, 0, 1e-6);
  EXPECT_NEAR(avant.mx, 350000, 1e-6);  // the table's far side
  ASSERT_EQ(SauverDocumentKiV(base, root_ / "Feuille.kiv", gPrefDataHead), 0);
  base.Unlock();

  BaseDD lu;
  ASSERT_EQ(lu.IBaseDD(nullptr, 0, 1), 0);
  ASSERT_EQ(LireDocumentKiV(lu, root_ / "Feuille.kiv", nullptr), 0);
  auto* a = static_cast<Accessoire2D*>(lu.GetElemBase(id));
  ASSERT_EQ(a->GetType(), kTypeAccessoire2D);
  BaseDD* contenu = a->GetSousBase();
  ASSERT_NE(contenu, nullptr);
  EXPECT_EQ(contenu->GetNbElem(), 2u);
  contenu->Unlock();
  lu.Unlock();
  const EtendueX apres = etendue(lu);
  EXPECT_NEAR(apres.mn, avant.mn, 1e-6);
  EXPECT_NEAR(apres.mx, avant.mx, 1e-6);
  // Saved again, the sheet is the same file.
  ASSERT_EQ(SauverDocumentKiV(lu, root_ / "Encore.kiv", gPrefDataHead), 0);
  EXPECT_EQ(kivtest::FileBytes(root_ / "Encore.kiv"), kivtest::FileBytes(root_ / "Feuille.kiv"));
}

// A drawing whose library is missing gets an empty sub-base when it is first drawn: that is not
// written (its length is 0, as a record without a sub-base), and reading and saving again gives the
// same bytes, however often.
TEST_F(Accessoire2DTest, AnEmptySubBaseIsNotWrittenAndReadingThenSavingIsAFixedPoint) {
  const uint32_t id = AjouterDessin(Nommer2D(root_ / "Absent.kiv"), kFnAcces2D,
                                    {Libre({500, 0, 0})}, {1000, 0, 1, 0, 0});
  BaseDD* vide = Dessin(id)->GetAccBase();
  ASSERT_NE(vide, nullptr);
  EXPECT_EQ(vide->GetNbElem(), 0u);
  vide->Unlock();
  base.Unlock();
  std::vector<std::vector<uint8_t>> sauves;
  ASSERT_EQ(SauverDocumentKiV(base, root_ / "Feuille0.kiv", gPrefDataHead), 0);
  sauves.push_back(kivtest::FileBytes(root_ / "Feuille0.kiv"));
  for (int i = 1; i <= 2; ++i) {
    BaseDD lu;
    ASSERT_EQ(lu.IBaseDD(nullptr, 0, 1), 0);
    ASSERT_EQ(LireDocumentKiV(lu, root_ / ("Feuille" + std::to_string(i - 1) + ".kiv"), nullptr), 0);
    auto* a = static_cast<Accessoire2D*>(lu.GetElemBase(id));
    ASSERT_EQ(a->GetType(), kTypeAccessoire2D);
    a->GetAccBase();  // drawn once
    lu.Unlock();
    const fs::path p = root_ / ("Feuille" + std::to_string(i) + ".kiv");
    ASSERT_EQ(SauverDocumentKiV(lu, p, gPrefDataHead), 0);
    sauves.push_back(kivtest::FileBytes(p));
  }
  const std::vector<uint8_t>& premier = sauves[0];
  EXPECT_EQ(sauves[1], premier);
  EXPECT_EQ(sauves[2], premier);
  const uint8_t drar[4] = {'R', 'A', 'R', 'D'};  // the tag as a little-endian long
  const auto at = std::search(premier.begin(), premier.end(), drar, drar + 4);
  ASSERT_NE(at, premier.end());
  ASSERT_GE(premier.end() - at, 8);
  EXPECT_EQ(std::vector<uint8_t>(at + 4, at + 8), std::vector<uint8_t>(4, 0));

  // A record of the older form, as an earlier version's file holds it: each save wrote the empty
  // sub-base's lists again (3,088 bytes more a save). Read, drawn and saved three times over, the
  // file keeps its length.
  fs::path courant = fs::path(KIV_TEST_DATA) / "documents" / "placed-drawing-old-form.kiv";
  std::vector<uintmax_t> tailles;
  for (int i = 0; i < 3; ++i) {
    BaseDD lu;
    ASSERT_EQ(lu.IBaseDD(nullptr, 0, 1), 0);
    ASSERT_EQ(LireDocumentKiV(lu, courant, nullptr), 0);
    int places = 0;
    for (uint32_t e = 1; e <= lu.GetNbElem(); ++e) {
      ElemBase* el = lu.GetElemBase(e);
      if (el == nullptr || el->GetType() != kTypeAccessoire2D) continue;
      ++places;
      static_cast<Accessoire2D*>(el)->GetAccBase();  // drawn once
    }
    lu.Unlock();
    ASSERT_EQ(places, 1);
    courant = root_ / ("Ancienne" + std::to_string(i) + ".kiv");
    ASSERT_EQ(SauverDocumentKiV(lu, courant, gPrefDataHead), 0);
    tailles.push_back(fs::file_size(courant));
  }
  EXPECT_EQ(tailles[1], tailles[0]);
  EXPECT_EQ(tailles[2], tailles[0]);
}

TEST_F(Accessoire2DTest, HugeOrForeignFilesLeaveTheDrawingWithoutContent) {
  LecteurEssai2D lecteur;
  platform::installPictureReader(&lecteur);
  // A PDF and a library document of 1 GiB (sparse), and a library that is no document.
  for (const char* nom : {"enorme.pdf", "enorme.kiv"}) {
    std::ofstream(root_ / nom).close();
    fs::resize_file(root_ / nom, uint64_t{1} << 30);
  }
  std::ofstream(root_ / "texte.kiv") << "not a document";
  for (const char* nom : {"enorme.pdf", "enorme.kiv", "texte.kiv"}) {
    Accessoire2D* a = Dessin(Cadre(Nommer2D(root_ / nom)));
    EXPECT_EQ(a->FitToClip(), -1) << nom;
    EXPECT_EQ(a->GetEchelle(), 1.0) << nom;
    BaseDD* sb = a->GetAccBase();
    if (sb != nullptr) {
      EXPECT_EQ(sb->GetNbElem(), 0u) << nom;
      sb->Unlock();
    }
    base.Unlock();
  }
  EXPECT_TRUE(lecteur.pages.empty());
}

}  // namespace

// The box of a placed drawing is drawn in a pen of its own, not in the pen the element drawn
// before it left: without content, the palette's first colour (the selection colour when
// selected); with content, a selected drawing's box after it in the selection colour.
TEST_F(Accessoire2DTest, ThePlacedDrawingsBoxTakesItsOwnPen) {
  gUseQuartz = false;
  struct Rendu {
    ServicesRendu services;
    Rendu() { ServicesDocument::Installer(&services); }
    ~Rendu() { ServicesDocument::Installer(nullptr); }
  } rendu;
  TDessin d;
  ASSERT_EQ(d.ITDessinDevice(nullptr, 0, 0), 0);
  platform::gfx::Recorder port{800, 600};
  d.GetDrawPort(&port, 0);
  d.SetDrawArea(800, 600);
  ASSERT_EQ(d.SelectPhoto(1), 0);
  ASSERT_EQ(d.MiseAJourClipVol(), 0);
  const uint32_t vide = AjouterDessin(0, kFnAcces2D, {Libre({0, 0, 0})}, {1000, 0, 1, 0, 0});
  const uint32_t lib = Plan(XPoint3(0, 0, 0), XPoint3(50000, 100000, 200000));
  const uint32_t plein = AjouterDessin(lib, kFnAcces2D, {Libre({0, 0, 0})}, {1000, 0, 1, 0, 0});
  auto large = [](uint32_t c) {
    return platform::gfx::RGB16{static_cast<uint16_t>(((c >> 16) & 0xFF) * 257),
                                static_cast<uint16_t>(((c >> 8) & 0xFF) * 257),
                                static_cast<uint16_t>((c & 0xFF) * 257)};
  };
  auto tracer = [&](uint32_t id, bool choisi) {
    Dessin(id)->FlagON(kElemFlagsDefaut);
    Dessin(id)->SetFlag(kElemSelect, choisi);
    d.SelectPen(0, 0, 0x123456);
    port.clearLog();
    Dessin(id)->Trace(&d);
    base.Unlock();
    return dessin_essai::Lignes(port);
  };
  for (bool choisi : {false, true}) {
    SCOPED_TRACE(choisi);
    const auto lignes = tracer(vide, choisi);
    ASSERT_FALSE(lignes.empty());
    const uint32_t attendue = choisi ? CouleurSelection() : ColorFromClut(0);
    for (const auto& l : lignes) EXPECT_EQ(l.couleur, large(attendue));
  }
  const auto lignes = tracer(plein, true);
  ASSERT_FALSE(lignes.empty());
  EXPECT_EQ(lignes.back().couleur, large(CouleurSelection()));
  for (const auto& l : lignes) EXPECT_NE(l.couleur, large(0x123456));
  // Neither a flattening of its content onto a plane nor a drawing rotation of the view's
  // projection outlives the drawing.
  BaseDD* contenu = Dessin(plein)->GetAccBase();
  base.Unlock();
  ASSERT_NE(contenu, nullptr);
  contenu->SetAplatir(1, d.GetProj());
  d.GetProj()->SetDepRot(XVecteur2(100, 0), 0.5);
  tracer(plein, false);
  EXPECT_EQ(contenu->GetAplatir(), 0);
  EXPECT_FALSE(d.GetProj()->EstDepRot());
  d.ReleaseDrawPort(&port, 0);
}
