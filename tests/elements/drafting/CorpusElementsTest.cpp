// Writes the seed corpus of the element harness (fuzz/corpus/elements/) with the program's own
// writers, when KIV_FUZZ_CORPUS names the corpus folder; otherwise the test is skipped. Each seed
// is a small document: the file header, the element chunk of a few records of one kind (with and
// without a history), and the end tag. Run it after a change of an element record, then commit:
//   KIV_FUZZ_CORPUS=$PWD/fuzz/corpus build/test/tests/elements/drafting/test_drafting
//   --gtest_filter='CorpusElements*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CotationEssai.h"
#include "database/FichierKiV.h"
#include "database/StyleHachure.h"
#include "database/StyleTexte.h"
#include "elements/building/Accessoire.h"
#include "elements/building/Bloc.h"
#include "elements/building/MultiFace.h"
#include "elements/building/Ouv.h"
#include "elements/drafting/Contour.h"
#include "elements/drafting/ContourPiece.h"
#include "elements/drafting/Texte.h"
#include "foundation/FourCC.h"
#include "foundation/TKivFile.h"
#include "platform/gfx/FontService.h"
#include "render/Fontes.h"

namespace fs = std::filesystem;

using dessin_essai::Libre;
using dessin_essai::Sur;
using dessin_essai::Vecteur;

namespace {

// Each seed follows one cycle: the helpers fill base, then Poser writes its elements as one
// document and empties it. The ids they return are therefore used only up to the next Poser, and
// elements that name each other must go into the same seed. SetUp and TearDown share racine_,
// which stays empty when the test is skipped.
class CorpusElements : public cotation_essai::BaseCotation {
 protected:
  void SetUp() override {
    const char* dossier = std::getenv("KIV_FUZZ_CORPUS");
    // An empty variable counts as unset. The skip returns from SetUp before racine_, the base and
    // the fonts are set up.
    if (dossier == nullptr || *dossier == 0) GTEST_SKIP() << "KIV_FUZZ_CORPUS is not set";
    racine_ = fs::path(dossier) / "elements";
    BaseCotation::SetUp();
    // The installed fonts are the member polices_, so TearDown has to uninstall them before the
    // fixture is destroyed.
    InstallerFontes(nullptr, &polices_);
    style_ = base.GetListeStyleTxt()->AddStyleTexte(0, "Essai", 1000.0, 1250.0, 1.0, 0, 1, 1,
                                                    "Times", "Times New Roman");
    base.GetListeStyleTxt()->Unlock();
  }
  void TearDown() override {
    // GoogleTest calls TearDown even after a skip in SetUp. An empty racine_ means nothing was set
    // up, so there is nothing to undo.
    if (racine_.empty()) return;
    InstallerFontes(nullptr, nullptr);
    BaseCotation::TearDown();
  }

  // The file header, the element chunk of the base and the end tag (after the hatch styles when
  // avecHachures); the base is emptied.
  void Poser(const std::string& nom, bool avecHachures = false) {
    // A failed ASSERT leaves only Poser, not the test that called it: that seed is then not
    // written and base keeps its elements, which would end up in the next seed.
    base.Unlock();
    // Declared before f, so that the buffer outlives the file object that writes into it.
    std::vector<uint8_t> octets;
    TKivFile f;
    f.SpecifyMemory(&octets);
    ASSERT_EQ(f.OpenDataFork(kPermReadWrite), 0);
    ASSERT_EQ(gPrefDataHead.Write(&f), 0);
    // The hatch chunk goes ahead of the elements whose brushes refer to its styles.
    if (avecHachures) {
      ASSERT_EQ(base.GetListeHachure()->WriteListe(&f, FourCC("HAC1")), 0);
    }
    ASSERT_EQ(WriteListeElements(base, &f, FourCC("DATA")), 0);
    // The end tag is four raw bytes with no length or content after it.
    const uint32_t fin = FourCC("FINI");
    ASSERT_EQ(f.Write(&fin), 0);
    f.CloseDataFork();
    base.Unlock();
    fs::create_directories(racine_);
    // Binary mode keeps the bytes from newline translation, and trunc replaces an older seed of
    // the same name instead of leaving its tail.
    std::ofstream out(racine_ / nom, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(octets.data()),
              static_cast<std::streamsize>(octets.size()));
    base.Vider();
    base.Unlock();
  }

  uint32_t Boite(const XPoint3& a, const XPoint3& b) {
    // A temporary Bloc turns the two opposite corners into four bottom and four top points, which
    // are then copied into the element that lives in base.
    return Ajouter(kTypeBloc, sizeof(Bloc), [&](ElemBase* e) {
      const Bloc boite(a, b);
      XPoint3 bas[4], haut[4];
      boite.GetCoins(bas, haut);
      static_cast<Bloc*>(e)->SetPtBasHaut(bas, haut);
    });
  }

  uint32_t Contours(uint32_t code, const std::vector<XPoint3>& pts, uint32_t flags) {
    // The room depends on the point count, since the points are stored after the fixed part. For
    // three points it is 2 * (4 + 24 * 5) = 248 bytes more than the class itself. The + 2 matches
    // the two arc points added below. pts must not be empty, because its first and last points are
    // read.
    uint32_t place = code == kTypeContour ? sizeof(Contour) : sizeof(ContourPiece);
    place += 2 * (4 + 24 * static_cast<uint32_t>(pts.size() + 2));
    return Ajouter(code, place, [&](ElemBase* e) {
      auto* c = static_cast<Contour*>(e);
      // AddNewType opens a sub-element and the AddPt calls after it supply its points, so the
      // order of these calls matters.
      c->AddNewType(kSousElPolyligne, static_cast<int16_t>(pts.size()));
      for (const XPoint3& p : pts) c->AddPt(&p);
      c->AddNewType(kSousElArcs, 1);
      // One arc leads from the last point back to the first, through a point 10 off in x and y.
      // After a last point (1000, 1000, 0) it passes (1010, 1010, 0).
      const XPoint3 m(pts.back().x + 10, pts.back().y + 10, 0), f(pts[0]);
      c->AddPt(&m);
      c->AddPt(&f);
      // The size and the extents are computed from the stored points, so both come after the last
      // AddPt.
      c->SetTaille(c->CalculTailleSansHist());
      c->FlagON(flags);
      c->CalculEncombrement();
    });
  }

  fs::path racine_;
  platform::gfx::FixedFonts polices_{{{"Times", 20}, {"Liberation Serif", 21}}};
  uint32_t style_ = 0;
};

TEST_F(CorpusElements, WritesTheSeedsOfEveryElementKind) {
  // Blocks: a box, a wall built from its history, and a face mesh on one of its faces.
  Boite(XPoint3(0, 0, 0), XPoint3(1000, 2000, 3000));
  const uint32_t mur =
      AjouterHisto(kTypeBloc, sizeof(Bloc), kFnBlocMur,
                   {Libre(XPoint3(0, 0, 0)), Libre(XPoint3(5000, 0, 0)), Vecteur({0, 0, 1000})},
                   {200, 0, 2500, 2, 0, 0, 0});
  Poser("blocks.kiv");

  const uint32_t b = Boite(XPoint3(0, 0, 0), XPoint3(1000, 2000, 3000));
  Ajouter(kTypeMultiFace, MultiFace::CalculTailleMax(), [&](ElemBase* e) {
    auto* mf = static_cast<MultiFace*>(e);
    mf->IMultiFace(&base, nullptr, 0, 0, 0, 0);
    // The mesh refers to the block by its id, which must be in place before ExecuteHistos replays
    // the history at the end of this lambda.
    mf->SetIDPere(b);
    mf->SetTypeMF(2);
    mf->FlagOFF(kElemSelectionnable);
    mf->FlagON(kElemTardif);
    // The size is first set for a mesh with all four counts at zero, before the history is added.
    mf->SetTaille(MultiFace::EvalueTaille(0, 0, 0, 0));
    Historique* h = nullptr;
    mf->GetNewHistorique(&h, kFnMultiFaceBloc, 0, 0);
    mf->SetTailleMax(MultiFace::CalculTailleMax());
    EXPECT_EQ(mf->ExecuteHistos(), 0);
  });
  Poser("face-mesh.kiv");
  (void)mur;

  // An opening in a block, and 3D accessories: one plain, one repeated, one with a history.
  const uint32_t pere = Boite(XPoint3(0, 0, 0), XPoint3(5000, 200, 2500));
  // The opening spans x from 1000 to 2000 and the full 200 thickness of its parent, and its top at
  // 2100 stays below the block's 2500. The room includes an empty history, and SetTaille below is
  // given the same sum.
  Ajouter(kTypeOuverture, sizeof(Ouv) + Historique::GetTaille(0, 0), [&](ElemBase* e) {
    auto* o = static_cast<Ouv*>(e);
    const XPoint3 bas[4] = {XPoint3(1000, 0, 0), XPoint3(2000, 0, 0), XPoint3(2000, 200, 0),
                            XPoint3(1000, 200, 0)};
    XPoint3 haut[4];
    for (int k = 0; k < 4; ++k) haut[k] = XPoint3(bas[k].x, bas[k].y, 2100);
    o->SetPtBasHaut(bas, haut);
    e->SetIDPere(pere);
    e->SetTaille(sizeof(Ouv) + Historique::GetTaille(0, 0));
    Historique* h = nullptr;
    e->GetNewHistorique(&h, 1100, 0, 0);
  });
  Poser("opening.kiv");

  const XPoint3 o(100, 200, 0);
  Ajouter(kTypeAccessoire3D, sizeof(Accessoire3D), [&](ElemBase* e) {
    auto* a = static_cast<Accessoire3D*>(e);
    a->SetBibID(1);
    a->SetOrigine(&o);
  });
  Ajouter(kTypeAccessoire3D, sizeof(Accessoire3D), [&](ElemBase* e) {
    auto* a = static_cast<Accessoire3D*>(e);
    a->SetBibID(2);
    a->SetOrigine(&o);
    a->SetPasX(XVecteur3(500, 0, 0));
    a->SetPasY(XVecteur3(0, 500, 0));
    // Three by two repeats, at the steps of 500 along x and y set just above.
    a->SetNbRep(3, 2);
    a->SetLLH(400, 300, 900);
  });
  Poser("accessories.kiv");

  // Contours and rooms, one of each without history.
  Contours(kTypeContour, {XPoint3(0, 0, 0), XPoint3(1000, 0, 0), XPoint3(1000, 1000, 0)},
           kContourFerme | kContourTrace);
  Poser("contour.kiv");
  // Filled contours, hatched and patterned, with the hatch styles they name.
  const XPoint2 motif[] = {XPoint2(0, 0), XPoint2(1000, 1000)};
  // The style is added before the contours, because the index returned here is what the second
  // contour's brush names.
  const uint32_t vectoriel =
      base.GetListeHachure()->AddStyleHachure(0, kHachureMotifVectoriel, "Motif", 0, 0, 0, 0, 0, 0,
                                              0, "", 0, 2000, 2000, 0, 0, 0, 0, 1, motif);
  base.GetListeHachure()->Unlock();
  const uint32_t hachure =
      Contours(kTypeContour, {XPoint3(0, 0, 0), XPoint3(50000, 0, 0), XPoint3(50000, 50000, 0)},
               kContourFerme | kContourTrace | kContourRempli);
  const uint32_t motifs =
      Contours(kTypeContour, {XPoint3(0, 0, 0), XPoint3(9000, 0, 0), XPoint3(9000, 9000, 0)},
               kContourFerme | kContourRempli);
  base.GetElemBase(hachure)->SetBrosse(1);
  base.GetElemBase(motifs)->SetBrosse(vectoriel);
  base.Unlock();
  // Passing true writes the hatch list too; otherwise the brushes would name styles that the
  // document does not hold.
  Poser("filled-contours.kiv", true);
  const uint32_t piece =
      Contours(kTypeContourPiece, {XPoint3(0, 0, 0), XPoint3(4000, 0, 0), XPoint3(4000, 3000, 0)},
               kContourFerme);
  static_cast<ContourPiece*>(base.GetElemBase(piece))->SetTexteBase("Room ^0");
  Poser("room.kiv");

  // Texts.
  Ajouter(kTypeTexte, sizeof(Texte), [&](ElemBase* e) {
    auto* t = static_cast<Texte*>(e);
    const XVecteur3 vh(0, 1000, 0), vl(1000, 0, 0);
    t->SetOrigine(&o);
    t->SetVecHauteur(&vh);
    t->SetVecLargeur(&vl);
    // This style was added in SetUp, so the index has to stay valid through the Vider calls of the
    // earlier seeds.
    t->SetStyleIndex(style_);
    // The carriage return splits the text into two lines.
    t->SetTexte(u"Two\rlines");
  });
  Poser("text.kiv");

  // Dimensions: linear of two parts, linear and angular from their histories.
  AjouterCotL(XPoint3(0, 0, 0), XPoint3(1000, 0, 0), {1000, 2000}, 1, 100);
  // Unlike the dimension before it, whose two part values are given directly, this one gets its
  // geometry by running its history on the points.
  AjouterHistoCot(kTypeCotationL, 1, kFnCotL2Pt,
                  {Vecteur(XVecteur3(0, 0, 1000)), Libre(XPoint3(0, 0, 0)),
                   Libre(XPoint3(3000, 0, 0)), Libre(XPoint3(1500, 500, 0))});
  Poser("linear-dimensions.kiv");
  AjouterHistoCot(
      kTypeCotationA, 0, kFnCotA,
      {Vecteur(XVecteur3(0, 0, 1000)), Libre(XPoint3(0, 0, 0)), Libre(XPoint3(1000, 0, 0)),
       Libre(XPoint3(0, 0, 0)), Libre(XPoint3(0, 1000, 0)), Libre(XPoint3(300, 300, 0))},
      nullptr, sizeof(CotationA) + 1000);
  Poser("angular-dimension.kiv");

  // Segments, circles and construction points, with histories that name each other.
  const uint32_t s = AjouterHisto(kTypeSegment3, sizeof(Segment3), kFnSegLongueur,
                                  {Libre(XPoint3(0, 0, 0)), Libre(XPoint3(5000, 0, 0))}, {3000});
  // This segment crosses the x axis at x = 1000, between the two points given to the first one.
  AjouterSegment(XPoint3(1000, -500, 0), XPoint3(1000, 500, 0));
  Poser("segments.kiv");
  const uint32_t arc =
      AjouterHisto(kTypeCercle, sizeof(Cercle), kFnArcCentre,
                   {Vecteur(XVecteur3(0, 0, 1000)), Libre(XPoint3(0, 0, 0))}, {1000, 0, 135});
  AjouterCercle(XPoint3(10, 0, 0), XPoint3(-10, 0, 0), XPoint3(0, 10, 0), true);
  // The point's history names the arc by id, so the arc is added first and both go into the same
  // seed.
  AjouterHisto(kTypePntB, sizeof(PntB), kFnPntBSurElement, {Sur(XPoint3(), arc)}, {200, 50});
  Poser("circles-points.kiv");
  (void)s;
}

}  // namespace
