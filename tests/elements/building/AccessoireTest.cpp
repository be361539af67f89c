// 3D accessories placed from a library document: insertion points and orientations, the host-scale
// flags, repetitions visited in order and the bounding box over the corner repetitions, snap points
// and hit distance, mirroring, re-mapping a pasted accessory's library, drawing (the placed
// library, preview boxes, boxes while the library is missing, the user told once), and a document
// with accessories and its library document in tests/data read and written byte for byte.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "AccessoireEssai.h"
#include "foundation/FourCC.h"
#include "foundation/Palette.h"
#include "platform/Images.h"
#include "render/DessinEssai.h"
#include "support/DocumentMemoire.h"

using namespace accessoire_essai;

namespace fs = std::filesystem;

namespace {

// The library: one box 0.5 m along X, 1 m along Y, 2 m high, its corner at the origin.
const XPoint3 kMin(0, 0, 0), kMax(50000, 100000, 200000);

class AccessoireTest : public BaseAccessoires {
 protected:
  void SetUp() override {
    BaseAccessoires::SetUp();
    Librairie(root_ / "Libs" / "Table.kiv", kMin, kMax);
    lib = Nommer(root_ / "Libs" / "Table.kiv");
  }

  // Where the placement of repetition (i, j) puts library point q.
  XPoint3 Place(uint32_t id, const XPoint3& q, uint32_t i = 0, uint32_t j = 0,
                XVecteur3 s = XVecteur3(1, 1, 1)) {
    TMatrice4 m;
    Acc(id)->GetMatriceTrans(&m, i, j, s);
    base.Unlock();
    XPoint3 p = q;
    m.Transforme(&p, 1);
    return p;
  }

  uint32_t lib = 0;
};

TEST_F(AccessoireTest, InsertionPointsAndOrientationsPlaceTheLibraryBox) {
  const XPoint3 o(1000000, 2000000, 0);
  struct Cas {
    int16_t insertion;
    double orientation;
    XPoint3 q;          // library point
    XVecteur3 attendu;  // where it lands, from the origin
  } const cas[] = {
      {0, 0, XPoint3(0, 100000, 0), XVecteur3(0, 0, 0)},  // corner 0 (xmin, ymax, zmin)
      {0, 0, XPoint3(50000, 100000, 0), XVecteur3(50000, 0, 0)},
      {-1, 0, XPoint3(0, 0, 0), XVecteur3(0, 0, 0)},               // the library's own origin
      {26, 0, XPoint3(25000, 50000, 100000), XVecteur3(0, 0, 0)},  // the centre
      {20, 0, XPoint3(25000, 50000, 0), XVecteur3(0, 0, 0)},       // bottom centre
      {0, 90, XPoint3(1, 100000, 0), XVecteur3(0, 1, 0)},          // P + x turns onto y
      {-1, 90, XPoint3(1, 0, 0), XVecteur3(0, 1, 0)},
      {2, 180, XPoint3(50001, 0, 0), XVecteur3(-1, 0, 0)},  // corner 2 (xmax, ymin, zmin)
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(::testing::Message() << c.insertion << " at " << c.orientation);
    const uint32_t id = AjouterAcc(lib, o, [&](Accessoire3D* a) {
      a->SetInsertPtType(c.insertion);
      a->SetOrientation(c.orientation);
    });
    EXPECT_TRUE(Proche(Place(id, c.q), o + c.attendu));
  }
}

TEST_F(AccessoireTest, AxesScaleTheObjectAndFixedSizeIgnoresTheHostScale) {
  const uint32_t double_ = AjouterAcc(lib, XPoint3(), [](Accessoire3D* a) {
    a->SetInsertPtType(-1);
    a->SetLLH(2000, 1000, 1000);
  });
  EXPECT_TRUE(Proche(Place(double_, XPoint3(50000, 0, 0)), XPoint3(100000, 0, 0)));
  // Inside a host drawn at X scale 2, a fixed-size object is divided back to its own size.
  const uint32_t fixe = AjouterAcc(lib, XPoint3(), [](Accessoire3D* a) {
    a->SetInsertPtType(-1);
    a->FlagON(kAccFixeX);
  });
  EXPECT_TRUE(
      Proche(Place(fixe, XPoint3(50000, 0, 0), 0, 0, XVecteur3(2, 1, 1)), XPoint3(25000, 0, 0)));
  EXPECT_TRUE(Proche(Place(double_, XPoint3(50000, 0, 0), 0, 0, XVecteur3(2, 1, 1)),
                     XPoint3(100000, 0, 0)));
}

// Records where each repetition puts the library's origin corner, in the order of the walk.
class Origines : public ProcAction {
 public:
  int16_t ActionOnElem(ElemBase* e) override {
    vus.push_back(static_cast<Bloc*>(e)->GetPtBas(0));  // the library origin
    return 0;
  }
  std::vector<XPoint3> vus;
};

TEST_F(AccessoireTest, RepetitionsAreVisitedIMajorAndTheBoxSpansTheCornerCopies) {
  const uint32_t id = AjouterAcc(lib, XPoint3(0, 0, 0), [](Accessoire3D* a) {
    a->SetInsertPtType(-1);
    a->SetPasX(XVecteur3(200000, 0, 0));
    a->SetPasY(XVecteur3(0, 300000, 0));
    a->SetNbRep(3, 2);
  });
  Origines sink;
  EXPECT_EQ(Acc(id)->DoExplosion(sink), 0);
  base.Unlock();
  const int ordre[6][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}};
  ASSERT_EQ(sink.vus.size(), 6u);
  for (int k = 0; k < 6; ++k)
    EXPECT_TRUE(Proche(sink.vus[k], XPoint3(200000.0 * ordre[k][0], 300000.0 * ordre[k][1], 0)));
  // The library is given back as it was: no matrix, no lock.
  BaseDD* b = base.GetAcc3Base(lib);
  EXPECT_EQ(b->UseMatrice(), 0);
  EXPECT_FALSE(b->IsLocked());

  XPoint3 mn, mx;
  ASSERT_TRUE(Acc(id)->CalculEncombrement());
  Acc(id)->GetEncombrement(&mn, &mx);
  EXPECT_TRUE(Proche(mn, XPoint3(0, 0, 0)));
  EXPECT_TRUE(Proche(mx, XPoint3(450000, 400000, 200000)));

  // A 5 x 1 row: the first and fifth copies.
  const uint32_t rang = AjouterAcc(lib, XPoint3(0, 0, 0), [](Accessoire3D* a) {
    a->SetInsertPtType(-1);
    a->SetPasX(XVecteur3(100000, 0, 0));
    a->SetNbRep(5, 1);
  });
  ASSERT_TRUE(Acc(rang)->CalculEncombrement());
  Acc(rang)->GetEncombrement(&mn, &mx);
  EXPECT_TRUE(Proche(mx, XPoint3(450000, 100000, 200000)));
  base.Unlock();
}

// Every walk visits NbRepX x NbRepY placements: a document whose counts go beyond what the
// constructions make reads them bounded, and counts within reach as they were.
TEST_F(AccessoireTest, RepetitionCountsBeyondTheConstructionsAreBoundedOnReading) {
  struct Cas {
    uint32_t x, y, lusX, lusY;
  } const cas[] = {{3, 2, 3, 2}, {100, 1, 100, 1}, {101, 0xFFFFFFFFu, 100, 100}};
  for (const Cas& c : cas)
    AjouterAcc(lib, XPoint3(0, 0, 0), [&](Accessoire3D* a) { a->SetNbRep(c.x, c.y); });
  BaseDD lue;
  ASSERT_EQ(lue.IBaseDD(nullptr, 0, 1), 0);
  ASSERT_EQ(kivtest::LireChunks(lue, kivtest::EcrireChunks(base)), 0);
  for (uint32_t i = 0; i < std::size(cas); ++i) {
    auto* a = static_cast<Accessoire3D*>(lue.GetElemBase(i + 1));
    ASSERT_EQ(a->GetType(), kTypeAccessoire3D);
    EXPECT_EQ(a->GetNbRepX(), cas[i].lusX) << i;
    EXPECT_EQ(a->GetNbRepY(), cas[i].lusY) << i;
  }
  lue.Unlock();
}

TEST_F(AccessoireTest, SnapPointsHitDistanceAndCentre) {
  const XPoint3 o(100000, 0, 0);
  const uint32_t id = AjouterAcc(lib, o);  // corner 0 on the origin
  Accessoire3D* a = Acc(id);
  XPoint3 p;
  ASSERT_EQ(a->GetPt(&p, 0), 0);
  EXPECT_TRUE(Proche(p, o));
  ASSERT_EQ(a->GetPt(&p, 1), 0);  // box corner 0
  EXPECT_TRUE(Proche(p, o));
  ASSERT_EQ(a->GetPt(&p, 27), 0);  // the centre
  const XPoint3 centre(125000, -50000, 100000);
  EXPECT_TRUE(Proche(p, centre));
  XPoint3 inchange(7, 7, 7);
  EXPECT_EQ(a->GetPt(&inchange, 28), -1);
  EXPECT_TRUE(Proche(inchange, XPoint3(7, 7, 7)));
  // The origin and corner 0 are the same point: the first index wins.
  XPoint3 q(90000, 10000, 0);
  EXPECT_EQ(a->CoinProche(&q), 0);
  double r = 0;
  ASSERT_TRUE(a->GetCentreRayonEncombrement(&p, &r));
  EXPECT_NEAR(r, 25000 + 50000 + 100000, 1e-6);
  // On the bounding box's face: 0; outside: the distance to the centre.
  ASSERT_TRUE(a->CalculEncombrement());
  XPoint3 face(150000, -50000, 100000);
  EXPECT_EQ(a->DistPtElem(&face), 0.0);
  XPoint3 loin(125000, -50000, 400000);
  EXPECT_NEAR(a->DistPtElem(&loin), 300000, 1e-6);
  base.Unlock();
}

TEST_F(AccessoireTest, MirrorReversesTheAxisAndHistoriesMoveTheirPointsUnlessForced) {
  const uint32_t id = AjouterAcc(lib, XPoint3(100000, 0, 0),
                                 [](Accessoire3D* a) { a->SetPasX(XVecteur3(0, 50000, 0)); });
  TMatrice4 miroir;
  const XPoint3 p0(0, 0, 0);
  const XVecteur3 nx(1, 0, 0);
  miroir.InitSymetriePlan(&p0, &nx);
  Accessoire3D* a = Acc(id);
  EXPECT_EQ(a->ModifierElem(&miroir, 0), 1);
  EXPECT_TRUE(Proche(a->GetOrigineStockee(), XPoint3(-100000, 0, 0)));
  EXPECT_TRUE(Proche(XPoint3() + a->GetDirX(), XPoint3(-1000, 0, 0)));
  EXPECT_TRUE(Proche(XPoint3() + a->GetDirY(), XPoint3(0, 1000, 0)));
  EXPECT_TRUE(Proche(XPoint3() + a->GetPasX(), XPoint3(0, 50000, 0)));
  base.Unlock();

  TMatrice4 t;
  t.InitTranslate(10000, 0, 0);
  const uint32_t h = AjouterAccHisto(lib, kFnAcces,
                                     {Libre(XPoint3(0, 0, 0)), Vecteur({1000, 0, 0}),
                                      Vecteur({0, 1000, 0}), Vecteur({0, 0, 1000})},
                                     {0, 0, 0});
  Acc(h)->ModifierElem(&t, 0);  // only the construction point moves
  EXPECT_TRUE(Proche(Acc(h)->GetOrigineStockee(), XPoint3(0, 0, 0)));
  EXPECT_EQ(Acc(h)->ExecuteHistos(), 0);
  EXPECT_TRUE(Proche(Acc(h)->GetOrigineStockee(), XPoint3(10000, 0, 0)));
  Acc(h)->ModifierElem(&t, 1);  // forced: the element itself
  EXPECT_TRUE(Proche(Acc(h)->GetOrigineStockee(), XPoint3(20000, 0, 0)));
  base.Unlock();
}

TEST_F(AccessoireTest, PastedAccessoryReusesTheTargetsEntryOfTheSameLibrary) {
  Librairie(root_ / "Libs" / "Chaise.kiv", kMin, kMax);
  BaseDD source;
  ASSERT_EQ(source.IBaseDD(nullptr, 0, 1), 0);
  auto nommer = [&](BaseDD& b, const fs::path& p) {
    ElemBddListe e;
    e.IElemBddListe(Fichier(p), kBddModeAbsolu, kBddAcc3);
    const uint32_t n = b.GetAcc3Liste()->Ajouter(&e);
    b.GetAcc3Liste()->Unlock();
    return n;
  };
  ASSERT_EQ(nommer(source, root_ / "Libs" / "Chaise.kiv"), 1u);
  ASSERT_EQ(nommer(source, root_ / "Libs" / "Table.kiv"), 2u);
  const uint32_t id = AjouterAcc(2, XPoint3());
  Acc(id)->MajListeAnnexe(&source);  // Table is entry 1 here already
  EXPECT_EQ(Acc(id)->GetBibID(), lib);
  Acc(id)->SetBibID(1);
  Acc(id)->MajListeAnnexe(&source);  // Chaise is new here: appended
  EXPECT_EQ(Acc(id)->GetBibID(), 2u);
  base.Unlock();
  EXPECT_EQ(base.GetAcc3Liste()->GetNbElem(), 2u);
  source.Unlock();
}

// ---------------------------------------------------------------------------------------------
// Drawing

class AccessoireDessin : public AccessoireTest {
 protected:
  void SetUp() override {
    AccessoireTest::SetUp();
    gUseQuartz = false;
    d = new TDessin;
    ASSERT_EQ(d->ITDessinDevice(nullptr, 0, 0), 0);
    d->GetDrawPort(&port, 0);
    d->SetDrawArea(800, 600);
    ASSERT_EQ(d->SelectPhoto(1), 0);  // axonometry: every edge of a box shows
    d->SetPlanTravail(XPoint3(0, 0, -1000000), XVecteur3(0, 0, 1));
    ASSERT_EQ(d->MiseAJourClipVol(), 0);
    messagesAvant_ = gMess;
    gMess = &messages_;
  }
  void TearDown() override {
    gMess = messagesAvant_;
    d->ReleaseDrawPort(&port, 0);
    delete d;
    AccessoireTest::TearDown();
  }
  size_t Lignes(uint32_t id) {
    port.clearLog();
    Acc(id)->Trace(d);
    base.Unlock();
    return dessin_essai::Lignes(port).size();
  }

  platform::gfx::Recorder port{800, 600};
  TDessin* d = nullptr;
  Alertes alertes;
  platform::ScopedDialogHosts hotes{&alertes, nullptr};
  ResSTR messages_{1999};
  ResSTR* messagesAvant_ = nullptr;
};

TEST_F(AccessoireDessin, EachRepetitionDrawsThePlacedLibraryAndPreviewDrawsBoxes) {
  const uint32_t id = AjouterAcc(lib, XPoint3(), [](Accessoire3D* a) {
    a->SetPasX(XVecteur3(200000, 0, 0));
    a->SetNbRep(2, 1);
  });
  EXPECT_EQ(Lignes(id), 24u);
  Acc(id)->FlagON(kAccApercu);
  EXPECT_EQ(Lignes(id), 24u);
  // The work plane at 1 m cuts the placed blocks; at -10 m it misses them.
  d->SetPlanTravail(XPoint3(0, 0, 100000), XVecteur3(0, 0, 1));
  EXPECT_NE(Acc(id)->CoupeGreen(d), 0);
  d->SetPlanTravail(XPoint3(0, 0, -1000000), XVecteur3(0, 0, 1));
  EXPECT_EQ(Acc(id)->CoupeGreen(d), 0);
  base.Unlock();
  EXPECT_EQ(alertes.nombre, 0);
  EXPECT_EQ(base.GetNbUseAcc(lib), 1u);
}

// A library's file name is resolved once, not at each placement: a grid of placements draws with
// no more resolutions than one placement, and an entry named anew is told anew.
TEST_F(AccessoireDessin, ALibrarysNameIsResolvedOncePerLibrary) {
  const uint32_t grille = AjouterAcc(lib, XPoint3(), [](Accessoire3D* a) {
    a->SetPasX(XVecteur3(200000, 0, 0));
    a->SetPasY(XVecteur3(0, 200000, 0));
    a->SetNbRep(20, 20);
  });
  const size_t lignes = Lignes(grille);  // the library is read at the first drawing
  EXPECT_GE(lignes, 12u * 20u);
  const uint64_t avant = platform::colonNameResolutions();
  EXPECT_EQ(Lignes(grille), lignes);
  EXPECT_FALSE(Acc(grille)->IsImageExt());
  base.Unlock();
  EXPECT_EQ(platform::colonNameResolutions(), avant);

  // The same entry now names a picture.
  fs::copy_file(fs::path(KIV_TEST_DATA) / "render" / "dessin2d.png", root_ / "Libs" / "Plan.png");
  ElemBddListe* entree = base.GetAcc3Liste()->GetEntree(lib);
  ASSERT_NE(entree, nullptr);
  entree->IElemBddListe(Fichier(root_ / "Libs" / "Plan.png"), kBddModeAbsolu, kBddAcc3);
  base.GetAcc3Liste()->Unlock();
  EXPECT_TRUE(Acc(grille)->IsImageExt());
  EXPECT_EQ(Acc(grille)->GetAccBase(), nullptr);
  base.Unlock();
  EXPECT_EQ(alertes.nombre, 0);
}

// A single-colour frame takes the colour of the block that holds its opening.
TEST_F(AccessoireDessin, SingleColourFrameTakesItsWallsColour) {
  Librairie(root_ / "Libs" / "Fenetre.kiv", kMin, kMax);
  const uint32_t fenetre = Nommer(root_ / "Libs" / "Fenetre.kiv", true);
  const uint32_t mur = AjouterBoite(XPoint3(-100000, -100000, 0), XPoint3(900000, 100000, 300000));
  GetBloc(mur)->SetCouleur(0xFF0000);
  const uint32_t ouv = AjouterOuverture(XPoint3(0, 0, 0), XPoint3(90000, 20000, 210000));
  base.GetElemBase(ouv)->SetIDPere(mur);
  const uint32_t cadre = AjouterAcc(fenetre, XPoint3(), [&](Accessoire3D* a) {
    a->FlagON(kAccHuisserie | kAccMonoCouleur);
    a->SetIDPere(ouv);
  });
  port.clearLog();
  Acc(cadre)->Trace(d);
  base.Unlock();
  const auto lignes = dessin_essai::Lignes(port);
  ASSERT_EQ(lignes.size(), 12u);
  for (const auto& l : lignes) EXPECT_EQ(l.couleur, (platform::gfx::RGB16{0xFFFF, 0, 0}));
}

// A library that cannot be found or read: the accessory keeps its place and draws nothing but its
// selection box, and nothing in preview; the user is told once, however often it is drawn; its
// history is kept.
TEST_F(AccessoireDessin, MissingOrUnreadableLibraryDrawsOnlyTheSelectionBoxAndIsToldOnce) {
  const uint32_t absente = Nommer(root_ / "Libs" / "Absente.kiv");
  const fs::path casse = root_ / "Libs" / "Casse.kiv";
  std::ofstream(casse) << "not a document";
  const uint32_t illisible = Nommer(casse);
  for (uint32_t n : {absente, illisible}) {
    SCOPED_TRACE(n);
    alertes.nombre = 0;
    const uint32_t id = AjouterAcc(n, XPoint3(100000, 0, 0), [](Accessoire3D* a) {
      a->SetPasX(XVecteur3(200000, 0, 0));
      a->SetNbRep(3, 1);
    });
    EXPECT_EQ(Lignes(id), 0u);
    EXPECT_EQ(Lignes(id), 0u);
    EXPECT_EQ(alertes.nombre, 1);
    Acc(id)->FlagON(kElemSelect);
    port.clearLog();
    Acc(id)->TraceEncombrement(d);
    const size_t boite = dessin_essai::Lignes(port).size();
    EXPECT_EQ(Lignes(id), boite);
    Acc(id)->FlagOFF(kElemSelect);
    Acc(id)->FlagON(kAccApercu);
    EXPECT_EQ(Lignes(id), 0u);
    Acc(id)->FlagOFF(kAccApercu);
    XPoint3 p;
    Acc(id)->GetPt(&p, 0);
    EXPECT_TRUE(Proche(p, XPoint3(100000, 0, 0)));
    base.Unlock();
  }
  // A row rebuilt without its library fails and leaves the element and its history as they were.
  int16_t r = 0;
  const uint32_t rang =
      AjouterAccHisto(lib, kFnAccesLigne,
                      {Libre(XPoint3(0, 0, 0)), Libre(XPoint3(500000, 0, 0)), Vecteur({1000, 0, 0}),
                       Vecteur({0, 1000, 0}), Vecteur({0, 0, 1000})},
                      {0, 0, 0, 100000}, &r);
  ASSERT_EQ(r, 0);
  Acc(rang)->SetBibID(absente);
  EXPECT_EQ(base.ExecuteHistorique(rang), 1);
  EXPECT_TRUE(Acc(rang)->HasHistorique());
  EXPECT_EQ(Acc(rang)->GetNbRepX(), 5u);
  base.Unlock();
}

// What the device is asked to letter, in place of the drafting folder's text drawer.
std::vector<TexteTemporaire> gTextesVus;
std::vector<std::string> gMessagesVus;
void NoterTexte(TDessin&, const TexteTemporaire& t) {
  gTextesVus.push_back(t);
  gMessagesVus.push_back(t.texte);
}

// A library that holds nothing: each placement shows a marker at the lower corner of the
// accessory's box and message 283 centred on the box, a twenty-fifth of its diagonal high, in text
// style 1 of the accessory's own database.
TEST_F(AccessoireDessin, AnEmptyLibraryShowsItsMarkerAndMessage283) {
  {
    BaseDD vide;
    ASSERT_EQ(vide.IBaseDD(nullptr, 0, 1), 0);
    vide.Unlock();
    ASSERT_EQ(SauverDocumentKiV(vide, root_ / "Libs" / "Vide.kiv", gPrefDataHead), 0);
  }
  const uint32_t id = AjouterAcc(Nommer(root_ / "Libs" / "Vide.kiv"), XPoint3(100000, 0, 0));
  ASSERT_NE(Acc(id)->GetAccBase(), nullptr);
  EXPECT_EQ(Acc(id)->GetAccBase()->GetNbElem(), 0u);
  Acc(id)->SetEncombrement(XPoint3(0, 0, 0), XPoint3(300000, 400000, 0));  // 5 m across
  base.Unlock();

  const TableDessinateurs garde = TDessin::Dessinateurs();
  TableDessinateurs table = garde;
  table.fDrawTexteTemporaire = NoterTexte;
  TDessin::InstallerDessinateurs(table);
  gTextesVus.clear();
  gMessagesVus.clear();
  const size_t lignes = Lignes(id);
  TDessin::InstallerDessinateurs(garde);

  EXPECT_GE(lignes, 2u);  // the marker
  ASSERT_EQ(gTextesVus.size(), 1u);
  const TexteTemporaire& t = gTextesVus[0];
  EXPECT_EQ(gMessagesVus[0], "Empty library object");
  EXPECT_EQ(t.base, &base);
  EXPECT_TRUE(Proche(t.origine, XPoint3(150000, 200000, 0)));
  EXPECT_TRUE(Proche(XPoint3(t.hauteur.x, t.hauteur.y, t.hauteur.z), XPoint3(0, 20000, 0)));
  EXPECT_TRUE(Proche(XPoint3(t.largeur.x, t.largeur.y, t.largeur.z), XPoint3(100000, 0, 0)));
  EXPECT_EQ(t.attache, 5);
  EXPECT_EQ(t.flags, 0xC0000000u);
  EXPECT_EQ(t.style, 1u);
}

// A picture reader that answers for any bytes: images of 200 x 150, PDF pages of 300 x 200. It
// keeps the sizes of the files it was handed.
class LecteurEssai : public platform::PictureReader {
 public:
  bool imageSize(const std::vector<uint8_t>& f, double* w, double* h) override {
    tailles.push_back(f.size());
    *w = 200;
    *h = 150;
    return true;
  }
  int32_t pdfPageCount(const std::vector<uint8_t>& f) override {
    tailles.push_back(f.size());
    return 3;
  }
  bool pdfPageBox(const std::vector<uint8_t>&, int32_t page, bool, platform::PageBox* b) override {
    pages.push_back(page);
    b->width = 300;
    b->height = 200;
    return true;
  }
  std::vector<uint8_t> pdfPageImage(const std::vector<uint8_t>&, int32_t, bool, double) override {
    return {1, 2, 3};
  }
  std::vector<int32_t> pages;
  std::vector<size_t> tailles;
};

// Picture libraries (suffixes ".png", ".jpg", ".pdf", case-sensitive) are no documents: the
// picture is drawn centred on the origin, turned by the orientation, its first page for a PDF.
TEST_F(AccessoireDessin, PictureLibrariesDrawTheirImageOrFirstPage) {
  LecteurEssai lecteur;
  platform::installPictureReader(&lecteur);
  d->SetCurrentCGContext(&port);
  fs::copy_file(fs::path(KIV_TEST_DATA) / "render" / "dessin2d.png", root_ / "Libs" / "Plan.png");
  std::ofstream(root_ / "Libs" / "Coupe.pdf") << "%PDF-1.4";
  std::ofstream(root_ / "Libs" / "Facade.PNG") << "not a document";
  const uint32_t png = Nommer(root_ / "Libs" / "Plan.png");
  const uint32_t pdf = Nommer(root_ / "Libs" / "Coupe.pdf");
  const uint32_t majuscules = Nommer(root_ / "Libs" / "Facade.PNG");

  const uint32_t image =
      AjouterAcc(png, XPoint3(100000, 0, 0), [](Accessoire3D* a) { a->SetOrientation(90); });
  EXPECT_TRUE(Acc(image)->IsImageExt());
  EXPECT_FALSE(Acc(image)->IsImagePDF());
  EXPECT_EQ(Acc(image)->GetAccBase(), nullptr);
  port.clearLog();
  Acc(image)->Trace(d);
  base.Unlock();
  auto dessins = port.only("drawImage");
  ASSERT_EQ(dessins.size(), 1u);
  const auto& r = dessins[0];
  EXPECT_EQ(r.args[2], 200);
  EXPECT_EQ(r.args[3], 150);
  const double* t = r.transform;
  auto place = [t](double x, double y) {
    return XPoint2(t[0] * x + t[2] * y + t[4], t[1] * x + t[3] * y + t[5]);
  };
  XPoint3 o(100000, 0, 0);
  DevPointReel attendu{};
  ASSERT_EQ(d->User3ToDeviceCoord(&o, &attendu, 1), 0);
  const XPoint2 centre = place(100, 75);
  EXPECT_NEAR(centre.x, attendu.x, 1e-6);
  EXPECT_NEAR(centre.y, attendu.y, 1e-6);
  const XPoint2 droite = place(200, 75);  // the image's x axis turned up the screen
  EXPECT_NEAR(droite.x, centre.x, 1e-6);
  EXPECT_LT(droite.y, centre.y);

  const uint32_t page = AjouterAcc(pdf, XPoint3());
  EXPECT_TRUE(Acc(page)->IsImagePDF());
  port.clearLog();
  Acc(page)->Trace(d);
  base.Unlock();
  dessins = port.only("drawImage");
  ASSERT_EQ(dessins.size(), 1u);
  EXPECT_EQ(dessins[0].args[2], 300);
  EXPECT_TRUE(dessins[0].clipped);
  EXPECT_EQ(lecteur.pages, std::vector<int32_t>{1});

  const uint32_t autre = AjouterAcc(majuscules, XPoint3());
  EXPECT_FALSE(Acc(autre)->IsImageExt());
  base.Unlock();
  // The decoders were handed the files' bytes, never their names.
  EXPECT_EQ(lecteur.tailles,
            (std::vector<size_t>{fs::file_size(root_ / "Libs" / "Plan.png"), 8u}));
  platform::installPictureReader(nullptr);
}

// A picture library whose name is a FIFO, a folder or a device is never opened for decoding:
// nothing is drawn, nothing waits for a writer, and the decoders are not asked.
TEST_F(AccessoireDessin, PicturesThatAreNoRegularFilesAreNeitherReadNorDrawn) {
  LecteurEssai lecteur;
  platform::installPictureReader(&lecteur);
  d->SetCurrentCGContext(&port);
  ASSERT_EQ(::mkfifo((root_ / "Libs" / "Tube.png").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((root_ / "Libs" / "Tube.pdf").c_str(), 0600), 0);
  fs::create_directory(root_ / "Libs" / "Dossier.jpg");
  for (const char* nom : {"Tube.png", "Tube.pdf", "Dossier.jpg"}) {
    const uint32_t id = AjouterAcc(Nommer(root_ / "Libs" / nom), XPoint3());
    EXPECT_TRUE(Acc(id)->IsImageExt()) << nom;
    port.clearLog();
    Acc(id)->Trace(d);
    base.Unlock();
    EXPECT_TRUE(port.only("drawImage").empty()) << nom;
  }
  EXPECT_TRUE(lecteur.tailles.empty());
  EXPECT_TRUE(lecteur.pages.empty());
  platform::installPictureReader(nullptr);
}

// ---------------------------------------------------------------------------------------------
// A document with accessories and its library document, checked in.

const fs::path kDossier = fs::path(KIV_TEST_DATA) / "accessoires";

TEST_F(AccessoireTest, CheckedInDocumentWithAccessoriesReadsAndWritesByteForByte) {
  const fs::path doc = kDossier / "Maison.kiv";
  // Both documents are written, and written again, with a document's parameter blocks.
  kivtest::ParametresDocument parametres;
  const char* ecrire = std::getenv("KIV_WRITE_FIXTURES");
  if (ecrire != nullptr && std::string(ecrire) == "1") {
    kivtest::EnteteFixe();
    Librairie(kDossier / "Libs" / "Table.kiv", kMin, kMax);
    BaseDD maison;
    ASSERT_EQ(maison.IBaseDD(nullptr, 0, 1), 0);
    ElemBddListe e;
    e.IElemBddListe(Fichier(kDossier / "Libs" / "Table.kiv"), kBddModeDocument, kBddAcc3);
    e.SetFileNameRef(Fichier(doc));
    ASSERT_EQ(maison.GetAcc3Liste()->Ajouter(&e), 1u);
    maison.GetAcc3Liste()->Unlock();
    e.OublierBase();
    base.Unlock();
    // A row of four tables from a history, and one table turned by 30 degrees with no history.
    auto ajouter = [&](uint32_t taille, auto init) {
      void* lieu = maison.GetNouveau(taille);
      ElemBase* el = ConstruireElem(lieu, kTypeAccessoire3D);
      el->IElemBase(&maison, nullptr);
      el->SetTailleMax(taille);
      init(static_cast<Accessoire3D*>(el));
      el->SetTailleMax(el->GetTaille());
      ASSERT_EQ(maison.AjouterElement(el, 0, 0), 0);
      maison.Unlock();
    };
    const uint32_t taille = sizeof(Accessoire3D) + Historique::GetTaille(5, 4);
    ajouter(taille, [&](Accessoire3D* a) {
      a->SetBibID(1);
      a->SetTaille(taille);
      Historique* h = nullptr;
      a->GetNewHistorique(&h, kFnAccesLigne, 5, 4);
      const PntC pts[5] = {Libre(XPoint3(0, 0, 0)), Libre(XPoint3(400000, 0, 0)),
                           Vecteur({1000, 0, 0}), Vecteur({0, 1000, 0}), Vecteur({0, 0, 1000})};
      for (uint32_t i = 0; i < 5; ++i) h->SetPntC(pts[i], i + 1);
      const double prm[4] = {0, 0, 0, 100000};
      for (uint32_t j = 0; j < 4; ++j) h->SetParam(prm[j], j + 1);
      EXPECT_EQ(a->ExecuteHistos(), 0);
    });
    ajouter(sizeof(Accessoire3D), [&](Accessoire3D* a) {
      a->SetBibID(1);
      const XPoint3 o(0, 500000, 0);
      a->SetOrigine(&o);
      a->SetOrientation(30);
      a->SetInsertPtType(26);
    });
    kivtest::EnteteFixe();  // reading the library for the row rebuilt the header record
    ASSERT_EQ(SauverDocumentKiV(maison, doc, gPrefDataHead), 0);
  }

  BaseDD lu;
  ASSERT_EQ(lu.IBaseDD(nullptr, 0, 1), 0);
  ASSERT_EQ(LireDocumentKiV(lu, doc, nullptr), 0);
  ASSERT_EQ(lu.GetNbElem(), 2u);
  auto* rang = static_cast<Accessoire3D*>(lu.GetElemBase(1));
  auto* tourne = static_cast<Accessoire3D*>(lu.GetElemBase(2));
  ASSERT_EQ(rang->GetType(), kTypeAccessoire3D);
  EXPECT_TRUE(rang->HasHistorique());
  EXPECT_EQ(rang->GetNbRepX(), 4u);  // trunc((4 m - 0.5 m) / 1 m) + 1
  EXPECT_TRUE(Proche(XPoint3() + rang->GetPasX(), XPoint3(100000, 0, 0)));
  EXPECT_EQ(tourne->GetOrientationDegres(), 30.0);
  EXPECT_EQ(tourne->GetInsertPtType(), 26);
  ASSERT_NE(tourne->GetAccBase(), nullptr);
  XPoint3 c;
  tourne->GetPt(&c, 27);  // the box was rebuilt from the library read with the document
  EXPECT_TRUE(Proche(c, XPoint3(0, 500000, 0)));  // inserted by its centre
  lu.Unlock();

  kivtest::EnteteFixe();
  std::vector<uint8_t> octets;
  TKivFile f(gPrefDataHead.GetWord(0), gPrefDataHead.GetWord(1));
  f.SpecifyMemory(&octets);
  ASSERT_EQ(f.OpenDataFork(kPermReadWrite), 0);
  ASSERT_EQ(gPrefDataHead.Write(&f), 0);
  ASSERT_EQ(WriteKiVFile(lu, &f), 0);
  ASSERT_EQ(f.CloseDataFork(), 0);
  lu.Unlock();
  EXPECT_EQ(kivtest::FileBytes(doc), octets);
  // The parameter chunk holds the parameter blocks in full, in the library document too.
  for (const fs::path& f : {doc, kDossier / "Libs" / "Table.kiv"}) {
    const std::vector<uint8_t> octetsFichier = kivtest::FileBytes(f);
    size_t at = 32;
    uint32_t tag = 0, longueur = 0;
    while (at + 8 <= octetsFichier.size()) {
      std::memcpy(&tag, &octetsFichier[at], 4);
      std::memcpy(&longueur, &octetsFichier[at + 4], 4);
      if (tag == FourCC("PRM8") || tag == FourCC("FINI")) break;
      at += 8 + longueur;
    }
    EXPECT_EQ(tag, FourCC("PRM8")) << f;
    EXPECT_GT(longueur, 218u) << f;
  }
}

}  // namespace
