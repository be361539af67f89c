// The perspective commands of a document: a run on a small model seen in perspective, what the
// view then draws and what the message line says, the commands that do nothing, a run stopped by
// Escape or refused its memory, the result as a new document and the view as a named drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/CommandesKiV.h"
#include "app/ServicesKiv.h"
#include "app/TApplicationKiV.h"
#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "app/TKivDocPers.h"
#include "database/BaseDD.h"
#include "database/BddListe.h"
#include "database/ElemBase.h"
#include "database/ElemCoupe.h"
#include "database/ElemD.h"
#include "database/ElemTypes.h"
#include "database/EnvironnementTrv.h"
#include "database/FichierKiV.h"
#include "database/StyleTexte.h"
#include "elements/building/Bloc.h"
#include "elements/drafting/Segment3.h"
#include "foundation/BilanPers.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "foundation/TFileName.h"
#include "foundation/TKivFile.h"
#include "foundation/TObject.h"
#include "foundation/UniteListe.h"
#include "hiddenline/BufPers.h"
#include "hiddenline/DessinPers.h"
#include "hiddenline/PasseVisible.h"
#include "hiddenline/PersFac.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PersSeg.h"
#include "hiddenline/PrmPers.h"
#include "hiddenline/TableM.h"
#include "params/CoupeParam.h"
#include "params/PersParam.h"
#include "params/PreferenceApp.h"
#include "params/PreferenceDoc.h"
#include "perspective/ParcoursPers.h"
#include "platform/Files.h"
#include "platform/Memory.h"
#include "platform/PrepareMemory.h"
#include "platform/framework/Busy.h"
#include "platform/framework/Services.h"
#include "platform/gfx/Recorder.h"
#include "platform/headless/HeadlessHost.h"
#include "render/Interruption.h"
#include "render/TDessin.h"
#include "support/TempHome.h"

namespace fs = std::filesystem;

namespace {

constexpr double kM = 100000.0;

class PerspectiveDocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServicesDocument::Installer(&services_);
    std::string error;
    ASSERT_TRUE(app_.buildMenuBar(128, &error)) << error;
    host_.start();
    ASSERT_TRUE(app_.Lance());
    ASSERT_TRUE(host_.chooseCommand(platform::kCommandNew));
    app_.processCommands();
    doc_ = dynamic_cast<TKivDoc*>(app_.documents().back().get());
    ASSERT_NE(doc_, nullptr);
    vue_ = dynamic_cast<TKiVView*>(doc_->GetKiVView());
    ASSERT_NE(vue_, nullptr);
    host_.setSurfaceSource([&](platform::View& v) -> platform::gfx::Surface* {
      return &v == vue_ ? &port_ : nullptr;
    });
  }
  void TearDown() override {
    platform::keyboardState().clear();
    app_.quit();
    app_.Terminer();
    ServicesDocument::Installer(nullptr);
  }

  // The view draws on `surface` from now on.
  void VueSur(platform::gfx::Surface& surface) {
    host_.setSurfaceSource([this, &surface](platform::View& v) -> platform::gfx::Surface* {
      return &v == vue_ ? &surface : nullptr;
    });
  }
  // The view drawn again whole: the lines traced, as a slow surface counts them in `traits`.
  int Redessiner(int& traits) {
    traits = 0;
    vue_->invalidateAll();
    host_.updateAll();
    return traits;
  }

  // A box between two corners, as the wall tools leave it without history.
  void Boite(const XPoint3& a, const XPoint3& b) {
    BaseDD* base = doc_->GetBase();
    base->Unlock();
    void* lieu = base->GetNouveau(sizeof(Bloc));
    ASSERT_NE(lieu, nullptr);
    ElemBase* e = ConstruireElem(lieu, kTypeBloc);
    e->IElemBase(base, nullptr);
    e->SetTailleMax(sizeof(Bloc));
    const Bloc boite(a, b);
    XPoint3 bas[4], haut[4];
    boite.GetCoins(bas, haut);
    static_cast<Bloc*>(e)->SetPtBasHaut(bas, haut);
    // Grey, so that a shadow darkens it.
    e->SetCouleur(0x808080);
    e->SetTailleMax(e->GetTaille());
    ASSERT_EQ(base->AjouterElement(e, 0, 0), 0);
    base->Unlock();
  }

  // Two walls in an L, seen in perspective from the south-west, eye at 1.68 m.
  void Maison() {
    Boite(XPoint3(0, 0, 0), XPoint3(4 * kM, 0.2 * kM, 2.5 * kM));
    Boite(XPoint3(0, 0.2 * kM, 0), XPoint3(0.2 * kM, 3 * kM, 2.5 * kM));
    TDessin* d = vue_->GetDessin();
    ASSERT_EQ(d->SelectPhoto(2), 0);
    d->ResetPhoto(XPoint3(2 * kM, 1.5 * kM, 1.2 * kM), XPoint3(-6 * kM, -9 * kM, 1.68 * kM));
    d->SetAutoScale(doc_->GetBase());
  }

  // Posts from inside the L on, taller than its walls: a model whose arena's pages count.
  void Poteaux(int nx, int ny) {
    for (int i = 0; i < nx; ++i)
      for (int j = 0; j < ny; ++j)
        Boite(XPoint3((0.5 + 0.2 * i) * kM, (0.5 + 0.2 * j) * kM, 0),
              XPoint3((0.55 + 0.2 * i) * kM, (0.55 + 0.2 * j) * kM, 4 * kM));
  }

  // Lines the last drawing of the view traced.
  int32_t Traces() {
    port_.clearLog();
    vue_->invalidateAll();
    host_.updateAll();
    return static_cast<int32_t>(port_.only("lineTo").size() + port_.only("addLineToPoint").size());
  }

  std::string Ligne() const { return gAfficheMessageBuffer; }
  std::string DerniereAlerte() {
    const auto& posees = host_.dialogs().posedDialogs();
    if (posees.empty() || posees.back().templateNumber != 1056) return "";
    return posees.back().initial.at(FourCC("stat")).text;
  }

  kivtest::TempHome temp_{"perspective-doc"};
  ServicesKiv services_;
  TApplicationKiV app_;
  platform::HeadlessHost host_{app_};
  platform::gfx::Recorder port_{600, 400};
  TKivDoc* doc_ = nullptr;
  TKiVView* vue_ = nullptr;
};

// 27001: the run computes, says how long it took, and the view draws the result instead of the
// wire-frame until the next command frees it.
TEST_F(PerspectiveDocTest, ARunShowsItsResultUntilTheNextCommand) {
  Maison();
  const int32_t filDeFer = Traces();
  ASSERT_GT(filDeFer, 0);
  EXPECT_EQ(doc_->DoMenuChoice(27001), 3);
  EXPECT_EQ(doc_->GetResultatPers(), kCalculPersFait);
  ASSERT_NE(doc_->GetPrmPers(), nullptr);
  // The summary says how many elements the run took of all the document holds, then its times.
  EXPECT_EQ(Ligne().rfind("2 of 2 elements: convert ", 0), 0u) << Ligne();
  EXPECT_TRUE(vue_->GetDessin()->IsPers());
  PersGroupe* resultat = doc_->GetPrmPers()->GetObjet();
  ASSERT_NE(resultat, nullptr);
  EXPECT_GT(resultat->GetNbElem(), 0);
  // Hidden edges are gone: the result traces fewer strokes than the wire-frame.
  const int32_t cachees = Traces();
  EXPECT_GT(cachees, 0);
  EXPECT_TRUE(vue_->GetDessin()->IsPers());
  app_.processCommands();
  EXPECT_TRUE(host_.dialogs().posedDialogs().empty());
  // Any command frees it; the view is the wire-frame again.
  doc_->DoMenuChoice(31013);
  EXPECT_EQ(doc_->GetPrmPers(), nullptr);
  EXPECT_EQ(Traces(), filDeFer);
  EXPECT_FALSE(vue_->GetDessin()->IsPers());
}

// A plain run of two walls meets nothing wrong, in plan (a parallel view, whose field of view
// cuts nothing) as in perspective: its anomaly report stays empty.
TEST_F(PerspectiveDocTest, APlainRunReportsNoAnomaly) {
  Boite(XPoint3(0, 0, 0), XPoint3(4 * kM, 0.2 * kM, 2.5 * kM));
  Boite(XPoint3(0, 2 * kM, 0), XPoint3(4 * kM, 2.2 * kM, 2.5 * kM));
  TDessin* d = vue_->GetDessin();
  // The new document's plan, then a perspective.
  for (const bool perspective : {false, true}) {
    SCOPED_TRACE(perspective);
    if (perspective) {
      ASSERT_EQ(d->SelectPhoto(2), 0);
      d->ResetPhoto(XPoint3(2 * kM, 1 * kM, 1.2 * kM), XPoint3(-6 * kM, -9 * kM, 1.68 * kM));
    }
    d->SetAutoScale(doc_->GetBase());
    EXPECT_EQ(doc_->DoMenuChoice(27001), 3);
    EXPECT_EQ(doc_->GetResultatPers(), kCalculPersFait);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0) << "anomaly " << gBilanPers.GetCode(0);
    doc_->DoMenuChoice(31013);
  }
}

// A zoom by its key ('<', which takes no menu command's road and so leaves the result held) draws
// the view as View > Redraw then does: the wire-frame at the new scale, or, with the settings
// showing the hidden-line result, that result computed again for the view as it now is; never the
// earlier picture shrunk and cut where the view's edges were. Drawn again, the view stays so.
TEST_F(PerspectiveDocTest, AZoomAfterARunDrawsWhatARedrawDraws) {
  Maison();
  auto lignes = [&] {
    std::vector<std::vector<double>> l;
    for (const auto& r : port_.log())
      if (r.op == "lineTo" || r.op == "addLineToPoint" || r.op == "moveToPoint") l.push_back(r.args);
    return l;
  };
  auto redessin = [&] {
    port_.clearLog();
    vue_->invalidateAll();
    host_.updateAll();
    return lignes();
  };
  for (uint8_t affichee : {0, 1}) {
    SCOPED_TRACE(affichee != 0 ? "result shown by the settings" : "plain run");
    TDessin* d = vue_->GetDessin();
    const XPoint2 centre = d->GetCentre();
    ASSERT_EQ(d->SetScale(&centre, 1, 200, 1), 0);
    doc_->GetPrefs()->fPersParam->fPersAffichee = affichee;
    ASSERT_EQ(doc_->DoMenuChoice(27001), 3);
    ASSERT_NE(doc_->GetPrmPers(), nullptr);
    host_.updateAll();
    ASSERT_TRUE(d->IsPers());
    const auto avant = redessin();
    port_.clearLog();
    // What the zoom-out key does, past the menus: the new scale, recorded, and the view redrawn.
    ASSERT_EQ(d->SetScale(&centre, 1, 400, 1), 0);
    d->SetPhotoScale();
    doc_->Retracer();
    host_.updateAll();
    const auto zoom = lignes();
    const auto ensuite = redessin();
    EXPECT_EQ(d->IsPers(), affichee != 0);
    doc_->DoMenuChoice(32228);
    host_.updateAll();
    const auto juste = redessin();
    ASSERT_FALSE(juste.empty());
    EXPECT_NE(juste, avant);
    // The screen after the zoom: its last drawing (a run made by the drawing draws once more).
    ASSERT_GE(zoom.size(), juste.size());
    EXPECT_EQ(std::vector<std::vector<double>>(zoom.end() - static_cast<std::ptrdiff_t>(juste.size()),
                                               zoom.end()),
              juste)
        << "the zoom's own drawing";
    EXPECT_EQ(ensuite, juste) << "the view drawn again after the zoom";
  }
}

// A run takes the loaded library documents whole: elements that a drawing of a library left
// outside its view are inside again, so that the accessories placed from it lose no part.
TEST_F(PerspectiveDocTest, ARunTakesTheLibraryDocumentsWhole) {
  Maison();
  const fs::path chemin = temp_.root() / "Porte.kiv";
  ASSERT_EQ(SauverDocumentKiV(*doc_->GetBase(), chemin, gPrefDataHead), 0);
  BddListe* bibliotheques = doc_->GetBase()->GetAcc3Liste();
  ASSERT_NE(bibliotheques, nullptr);
  const uint32_t id =
      bibliotheques->AddAcc(TFileName(platform::pathToColonName(chemin).c_str(), false, 0));
  ASSERT_NE(id, 0u);
  BaseDD* bibliotheque = bibliotheques->GetAccBase(id);
  ASSERT_NE(bibliotheque, nullptr);
  const uint32_t nb = bibliotheque->GetNbElem();
  ASSERT_GT(nb, 0u);
  for (uint32_t i = 1; i <= nb; ++i) bibliotheque->GetElemBase(i)->FlagOFF(kElemDansClip);
  bibliotheque->Unlock();

  EXPECT_EQ(doc_->DoMenuChoice(27001), 3);
  EXPECT_EQ(doc_->GetResultatPers(), kCalculPersFait);
  for (uint32_t i = 1; i <= nb; ++i)
    EXPECT_TRUE(bibliotheque->GetElemBase(i)->Is(kElemDansClip)) << i;
  bibliotheque->Unlock();
}

// The application's own commands typed in the document's window are no command of it: a new
// document made by Command-N leaves the result shown where it was.
TEST_F(PerspectiveDocTest, ANewDocumentLeavesTheResultShown) {
  Maison();
  ASSERT_EQ(doc_->DoMenuChoice(27001), 3);
  ASSERT_EQ(doc_->GetResultatPers(), kCalculPersFait);
  const int32_t resultat = Traces();
  TKivDoc* const source = doc_;
  const size_t avant = app_.documents().size();
  host_.typeKey(platform::KeyEvent::ofChar('n', platform::kCommandKey));
  app_.processCommands();
  ASSERT_EQ(app_.documents().size(), avant + 1);
  EXPECT_NE(source->GetPrmPers(), nullptr);
  EXPECT_TRUE(vue_->GetDessin()->IsPers());
  EXPECT_EQ(Traces(), resultat);
  // Its own next command lets it go.
  source->DoMenuChoice(31013);
  EXPECT_EQ(source->GetPrmPers(), nullptr);
}

// A run after the result is freed computes in the block the first one held (its pages are the
// process's already) and draws the same; a larger model's run takes a block of its size.
TEST_F(PerspectiveDocTest, ANextRunReusesTheBlockOfTheLastResult) {
  Maison();
  ASSERT_EQ(doc_->DoMenuChoice(27001), 3);
  ASSERT_EQ(doc_->GetResultatPers(), kCalculPersFait);
  const char* const bloc = doc_->GetMemoirePers()->GetPlace();
  // The strokes' ends, in their order.
  auto traces = [&] {
    std::vector<std::vector<double>> v;
    for (const auto& r : port_.only("lineTo")) v.push_back(r.args);
    return v;
  };
  const int32_t traits = Traces();
  const auto premier = traces();
  doc_->DoMenuChoice(31013);
  ASSERT_EQ(doc_->GetMemoirePers(), nullptr);
  ASSERT_NE(doc_->GetAreneGardee(), nullptr);
  EXPECT_EQ(doc_->GetAreneGardee()->GetPlace(), bloc);
  ASSERT_EQ(doc_->DoMenuChoice(27001), 3);
  EXPECT_EQ(doc_->GetResultatPers(), kCalculPersFait);
  EXPECT_EQ(doc_->GetMemoirePers()->GetPlace(), bloc);
  EXPECT_EQ(Traces(), traits);
  EXPECT_TRUE(traces() == premier);
  doc_->DoMenuChoice(31013);
  const uint32_t avant = doc_->GetAreneGardee()->fCapacite;
  // Posts inside the L, taller than its walls.
  for (int i = 0; i < 15; ++i)
    for (int j = 0; j < 10; ++j)
      Boite(XPoint3((0.5 + 0.2 * i) * kM, (0.5 + 0.2 * j) * kM, 0),
            XPoint3((0.55 + 0.2 * i) * kM, (0.55 + 0.2 * j) * kM, 4 * kM));
  ASSERT_EQ(doc_->DoMenuChoice(27001), 3);
  EXPECT_EQ(doc_->GetResultatPers(), kCalculPersFait);
  const uint32_t apres = doc_->GetMemoirePers()->fCapacite;
  EXPECT_GT(apres, avant);
  EXPECT_GT(Traces(), traits);
}

// A document closed leaves its block to the first run of the next document without one (the
// building opened again, or another), which finds the pages the closed one's runs wrote; the
// next document's own block is then kept for its own runs.
TEST_F(PerspectiveDocTest, AClosedDocumentsBlockServesTheNextDocumentsFirstRun) {
  Maison();
  Poteaux(15, 10);
  ASSERT_EQ(doc_->DoMenuChoice(27001), 3);
  ASSERT_EQ(doc_->GetResultatPers(), kCalculPersFait);
  const char* const bloc = doc_->GetMemoirePers()->GetPlace();
  doc_->close();
  app_.processCommands();
  // A block mapped meanwhile takes the addresses of any block given back.
  std::unique_ptr<void, void (*)(void*)> autre(platform::mapBlock(1 << 20), platform::unmapBlock);
  ASSERT_NE(autre, nullptr);
  ASSERT_TRUE(host_.chooseCommand(platform::kCommandNew));
  app_.processCommands();
  doc_ = dynamic_cast<TKivDoc*>(app_.documents().back().get());
  vue_ = dynamic_cast<TKiVView*>(doc_->GetKiVView());
  ASSERT_NE(vue_, nullptr);
  Maison();
  ASSERT_EQ(doc_->DoMenuChoice(27001), 3);
  EXPECT_EQ(doc_->GetResultatPers(), kCalculPersFait);
  ASSERT_NE(doc_->GetMemoirePers(), nullptr);
  EXPECT_EQ(doc_->GetMemoirePers()->GetPlace(), bloc);
  // A third document's first run, the block now the second's: a block of its own.
  ASSERT_TRUE(host_.chooseCommand(platform::kCommandNew));
  app_.processCommands();
  auto* troisieme = dynamic_cast<TKivDoc*>(app_.documents().back().get());
  ASSERT_NE(troisieme, doc_);
  doc_ = troisieme;
  vue_ = dynamic_cast<TKiVView*>(doc_->GetKiVView());
  Maison();
  ASSERT_EQ(doc_->DoMenuChoice(27001), 3);
  ASSERT_NE(doc_->GetMemoirePers(), nullptr);
  EXPECT_NE(doc_->GetMemoirePers()->GetPlace(), bloc);
}

// A document opened has the block of its first run made ready while it is drawn: the run
// computes in that block and draws what a run of the same building in a block of its own draws.
TEST_F(PerspectiveDocTest, AnOpenedDocumentsFirstRunComputesInTheBlockMadeReady) {
  Poteaux(80, 40);
  Maison();
  ASSERT_EQ(doc_->DoMenuChoice(27001), 3);
  ASSERT_EQ(doc_->GetResultatPers(), kCalculPersFait);
  const int32_t traits = Traces();
  const fs::path fichier = temp_.root() / "Poteaux.kiv";
  host_.dialogs().answerFile(fichier);
  ASSERT_EQ(doc_->doSave(platform::kCommandSaveAs), platform::kNoErr);
  doc_->close();
  app_.processCommands();
  // Without the closed document's block, which the opened one would take.
  LibererAreneLibre();
  host_.dialogs().answerFile(fichier);
  ASSERT_TRUE(host_.chooseCommand(platform::kCommandOpen));
  app_.processCommands();
  doc_ = dynamic_cast<TKivDoc*>(app_.documents().back().get());
  ASSERT_NE(doc_, nullptr);
  vue_ = dynamic_cast<TKiVView*>(doc_->GetKiVView());
  ASSERT_NE(vue_, nullptr);
  ASSERT_NE(doc_->GetAreneGardee(), nullptr);
  const char* const bloc = doc_->GetAreneGardee()->GetPlace();
  TDessin* d = vue_->GetDessin();
  ASSERT_EQ(d->SelectPhoto(2), 0);
  d->ResetPhoto(XPoint3(2 * kM, 1.5 * kM, 1.2 * kM), XPoint3(-6 * kM, -9 * kM, 1.68 * kM));
  d->SetAutoScale(doc_->GetBase());
  ASSERT_EQ(doc_->DoMenuChoice(27001), 3);
  ASSERT_EQ(doc_->GetResultatPers(), kCalculPersFait);
  EXPECT_EQ(doc_->GetMemoirePers()->GetPlace(), bloc);
  EXPECT_EQ(Traces(), traits);
}

// The visible pieces of a result's edges.
int32_t Pieces(PersGroupe& g) {
  int32_t n = 0;
  PersObj* o = g.GetFirst();
  for (int32_t i = 0; i < g.GetNbElem(); ++i, o = g.GetNext(o)) {
    if (o->IsType(kTypePersGroupe)) n += Pieces(static_cast<PersGroupe&>(*o));
    if (o->IsType(kTypePersSeg) && !o->EstVide()) n += static_cast<PersSeg*>(o)->GetNbSousElement();
  }
  return n;
}

// A smaller view's run (here one that admits nothing: only the selection, none selected) works in
// the block the large run left and leaves it whole, so that the large run after it takes no fresh
// block. A run that needs more than the block takes a larger one.
TEST_F(PerspectiveDocTest, ASmallerRunKeepsTheBlockForTheLargeRunAfterIt) {
  Maison();
  Poteaux(15, 10);
  doc_->GetBase()->DeselectAll(nullptr, 0);
  PrmPers* prm = doc_->MakeNewPrmPers();
  ASSERT_NE(prm, nullptr);
  ArenePers arene;
  auto run = [&](bool seulementSelection) {
    prm->SetOnlySelect(seulementSelection);
    return CalculPersBase(*doc_->GetBase(), *prm, arene, nullptr, nullptr, true);
  };
  ASSERT_EQ(run(false), kCalculPersFait);
  const char* const bloc = arene.GetPlace();
  const uint32_t grand = arene.fCapacite;
  ASSERT_EQ(run(true), kCalculPersFait);
  ASSERT_LT(arene.fTaille, grand / 4) << "the smaller run is not smaller";
  EXPECT_EQ(arene.GetPlace(), bloc);
  EXPECT_EQ(arene.fCapacite, grand);
  ASSERT_EQ(run(false), kCalculPersFait);
  EXPECT_EQ(arene.GetPlace(), bloc);
  Poteaux(30, 10);
  ASSERT_EQ(run(false), kCalculPersFait);
  EXPECT_GT(arene.fCapacite, grand);
}

// The size pass's estimates are well beyond what a run writes, and only what it writes takes
// memory: a run is not refused because its estimates exceed the memory that can be had, only
// when its records do not fit there. Each case starts with no block held.
TEST_F(PerspectiveDocTest, ARunIsRefusedOnWhatItWritesNotOnItsEstimates) {
  Maison();
  Poteaux(15, 10);
  PrmPers* prm = doc_->MakeNewPrmPers();
  ASSERT_NE(prm, nullptr);
  uint64_t estime = 0, ecrit = 0;
  int32_t pieces = 0;
  {
    ArenePers arene;
    ASSERT_EQ(CalculPersBase(*doc_->GetBase(), *prm, arene, nullptr, nullptr, true),
              kCalculPersFait);
    estime = prm->GetTaillePlace();
    // The objects and masks written, each against its area: the arena laid out in their ratio
    // holds the run from the fuller one's share on.
    const double part = std::max(
        static_cast<double>(prm->GetTailleActuelleO()) / prm->GetTailleObjet(),
        static_cast<double>(prm->GetTailleActuelleM()) / prm->GetTailleMasque());
    const uint64_t fixe = uint64_t{prm->GetTailleVolume()} + PrmPers::kTailleReserve;
    ecrit = fixe + static_cast<uint64_t>(part * (prm->GetTailleObjet() + prm->GetTailleMasque()));
    pieces = Pieces(*prm->GetObjet());
  }
  ASSERT_LT(ecrit + (estime - ecrit) / 4, estime) << ecrit << " of " << estime;
  const struct {
    const char* nom;
    uint64_t limite;
    int16_t attendu;
  } cas[] = {
      {"what it writes and a quarter of the rest", ecrit + (estime - ecrit) / 4, kCalculPersFait},
      {"the estimates", estime + 65536, kCalculPersFait},
      {"half of what it writes", ecrit / 2, kCalculPersSansMemoire},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    ArenePers arene;
    int16_t r = -1;
    {
      platform::ScopedAllocationLimit limite(static_cast<int64_t>(c.limite));
      r = CalculPersBase(*doc_->GetBase(), *prm, arene, nullptr, nullptr, true);
    }
    EXPECT_EQ(r, c.attendu);
    if (r == kCalculPersFait) {
      EXPECT_EQ(Pieces(*prm->GetObjet()), pieces);
    }
  }
}

// The strokes a held result gives an export's drawing interface, in their order.
class Plume : public DessinPers {
 public:
  std::vector<std::vector<double>> traits;
  void SelectPen(int32_t, int32_t, uint32_t) override {}
  void SelectBrush(uint32_t, uint32_t) override {}
  void DrawSegSansClip(const XPoint3& p, const XPoint3& q) override {
    traits.push_back({p.x, p.y, p.z, q.x, q.y, q.z});
  }
  void FillArea(const XPoint3*, int32_t) override {}
  void DrawArc(const XPoint3& a, const XPoint3& b, const XPoint3& c, uint8_t) override {
    traits.push_back({a.x, a.y, b.x, b.y, c.x, c.y});
  }
  void DrawPntB(const XPoint3&, double, const Attribut&) override {}
  XPoint2 Projette(const XPoint3& p) override { return XPoint2(p.x, p.y); }
  XPoint2 UserToDeviceCoord(const XPoint2& p) override { return p; }
  void StartPath() override {}
  void DrawSegRc(const XPoint2*, const XPoint2*, int32_t, uint8_t) override {}
  void EndPath() override {}
};

// A document's held result as the user meets it: its view's strokes, its export's strokes, and
// the new document made of it (its segments' ends; the result is then let go).
struct Empreinte {
  std::vector<std::vector<double>> ecran, plot, document;
};

// A run of another document empties the engine's pools, where a result's longer lists are made:
// a held result takes its own first, so it reads the same afterwards. Its view, its plot and the
// document made of it are those of before.
TEST_F(PerspectiveDocTest, AnotherDocumentsRunLeavesTheHeldResultWhole) {
  TKivDoc* const a = doc_;
  TKiVView* const vueA = vue_;
  platform::gfx::Recorder portB{600, 400};
  TKiVView* vueB = nullptr;
  host_.setSurfaceSource([&](platform::View& v) -> platform::gfx::Surface* {
    if (&v == vueA) return &port_;
    return &v == vueB ? &portB : nullptr;
  });
  // A house with posts before a long wall, its faces shown: the posts cut the wall and its edges
  // into more pieces than their records hold.
  Maison();
  Poteaux(15, 10);
  Boite(XPoint3(-2 * kM, 4 * kM, 0), XPoint3(10 * kM, 4.2 * kM, 3 * kM));
  a->GetPrefs()->fPersParam->fFaces = 1;
  auto empreinte = [&] {
    Empreinte e;
    Traces();
    for (const auto& r : port_.only("lineTo")) e.ecran.push_back(r.args);
    Plume plume;
    EXPECT_TRUE(TracerVuePersPar(*a, plume));
    e.plot = plume.traits;
    EXPECT_EQ(a->DoMenuChoice(TKivDoc::kCommandeDocPers), 3);
    auto* nouveau = dynamic_cast<TKivDoc*>(app_.documents().back().get());
    EXPECT_NE(nouveau, a);
    if (nouveau == nullptr || nouveau == a) return e;
    BaseDD* b = nouveau->GetBase();
    for (uint32_t i = 1; i <= b->GetNbElem(); ++i)
      if (ElemBase* el = b->GetElemBase(i); el != nullptr && el->GetType() == kTypeSegment3) {
        const XPoint3 p = static_cast<Segment3*>(el)->GetPt1(), q = static_cast<Segment3*>(el)->GetPt2();
        e.document.push_back({p.x, p.y, p.z, q.x, q.y, q.z});
      }
    b->Unlock();
    return e;
  };
  ASSERT_EQ(a->DoMenuChoice(27001), 3);
  ASSERT_EQ(a->GetResultatPers(), kCalculPersFait);
  std::vector<PersObj*> enPool;
  NoteEnPool(*a->GetPrmPers()->GetObjet(), enPool);
  ASSERT_FALSE(enPool.empty()) << "no list outgrew its record: the model shows nothing";
  const Empreinte avant = empreinte();
  ASSERT_FALSE(avant.ecran.empty());
  ASSERT_FALSE(avant.plot.empty());
  ASSERT_FALSE(avant.document.empty());
  ASSERT_EQ(a->DoMenuChoice(27001), 3);
  // Its own run leaves its lists in the engine's pools: the copy is for a run of another document.
  ASSERT_NE(a->GetMemoirePers(), nullptr);
  EXPECT_EQ(a->GetMemoirePers()->fPools, nullptr);
  // B: a larger grid of posts, seen from elsewhere, whose run fills the pools again.
  ASSERT_TRUE(host_.chooseCommand(platform::kCommandNew));
  app_.processCommands();
  doc_ = dynamic_cast<TKivDoc*>(app_.documents().back().get());
  ASSERT_NE(doc_, a);
  vue_ = vueB = dynamic_cast<TKiVView*>(doc_->GetKiVView());
  Poteaux(12, 12);
  TDessin* d = vueB->GetDessin();
  ASSERT_EQ(d->SelectPhoto(2), 0);
  d->ResetPhoto(XPoint3(2 * kM, 2 * kM, 1 * kM), XPoint3(9 * kM, -7 * kM, 3 * kM));
  d->SetAutoScale(doc_->GetBase());
  ASSERT_EQ(doc_->DoMenuChoice(27001), 3);
  ASSERT_EQ(doc_->GetResultatPers(), kCalculPersFait);
  doc_ = a;
  vue_ = vueA;
  ASSERT_NE(a->GetPrmPers(), nullptr);
  ASSERT_NE(a->GetMemoirePers(), nullptr);
  EXPECT_NE(a->GetMemoirePers()->fPools, nullptr);
  EXPECT_TRUE(vueA->GetDessin()->IsPers());
  const Empreinte apres = empreinte();
  EXPECT_TRUE(apres.ecran == avant.ecran);
  EXPECT_TRUE(apres.plot == avant.plot);
  EXPECT_TRUE(apres.document == avant.document);
}

// A run short of memory gives back the blocks other documents keep idle for their next runs, and
// takes their room, before it is refused; a result another document holds is not given up.
TEST_F(PerspectiveDocTest, ARunShortOfMemoryTakesTheIdleBlocksOfOtherDocumentsFirst) {
  TKivDoc* const a = doc_;
  Maison();
  Poteaux(15, 10);
  ASSERT_TRUE(host_.chooseCommand(platform::kCommandNew));
  app_.processCommands();
  doc_ = dynamic_cast<TKivDoc*>(app_.documents().back().get());
  ASSERT_NE(doc_, a);
  vue_ = dynamic_cast<TKiVView*>(doc_->GetKiVView());
  Maison();
  Poteaux(15, 10);
  ASSERT_EQ(a->DoMenuChoice(27001), 3);
  ASSERT_EQ(a->GetResultatPers(), kCalculPersFait);
  // What the run wrote, each area against its room, as a run laid out in less room needs it.
  const PrmPers& prm = *a->GetPrmPers();
  const double part =
      std::max(static_cast<double>(prm.GetTailleActuelleO()) / prm.GetTailleObjet(),
               static_cast<double>(prm.GetTailleActuelleM()) / prm.GetTailleMasque());
  const uint64_t ecrit = uint64_t{prm.GetTailleVolume()} + PrmPers::kTailleReserve +
                         static_cast<uint64_t>(part * (prm.GetTailleObjet() + prm.GetTailleMasque()));
  // B's run in half of that: refused while A holds its result.
  auto run = [&] {
    const platform::ScopedAllocationLimit limite(static_cast<int64_t>(ecrit / 2));
    doc_->CalculPers();
    return doc_->GetResultatPers();
  };
  EXPECT_EQ(run(), kCalculPersSansMemoire);
  EXPECT_NE(a->GetPrmPers(), nullptr);
  app_.processCommands();
  // A's result let go, its block kept idle: B's run takes its room.
  a->DoMenuChoice(31013);
  ASSERT_EQ(a->GetPrmPers(), nullptr);
  ASSERT_NE(a->GetAreneGardee(), nullptr);
  EXPECT_GE(MemoireDisponible(), static_cast<int64_t>(a->GetAreneGardee()->fCapacite));
  EXPECT_EQ(run(), kCalculPersFait);
  EXPECT_EQ(a->GetAreneGardee(), nullptr);
}

// 27002 and 27003 switch the section off and on before the run; with Option they only pass on the
// numbers of the settings pages. 27004 to 27010 are no commands of the family.
TEST_F(PerspectiveDocTest, SectionSwitchesOptionAndTheNumbersLeftOver) {
  Maison();
  PersParam* reglages = doc_->GetPrefs()->fPersParam;
  EXPECT_EQ(doc_->DoCmdPers(27003), 3);
  EXPECT_EQ(reglages->fEtatPers, 1);
  EXPECT_TRUE(doc_->GetPrmPers()->IsCacheCoupe());
  EXPECT_EQ(doc_->DoCmdPers(27002), 3);
  EXPECT_EQ(reglages->fEtatPers, 0);
  EXPECT_FALSE(doc_->GetPrmPers()->IsCacheCoupe());
  platform::keyboardState().setModifiers(platform::kOptionKey);
  doc_->LibereMemoirePers();
  EXPECT_EQ(doc_->DoCmdPers(27003), 3);
  EXPECT_EQ(reglages->fEtatPers, 0);
  EXPECT_EQ(doc_->GetPrmPers(), nullptr);
  platform::keyboardState().clear();
  for (int16_t c = 27004; c <= 27010; ++c) EXPECT_EQ(doc_->DoCmdPers(c), 2) << c;
}

// A section stays on from run to run: every run's summary says what cuts it (the entry of the
// section list the settings name, else the document's section) until it is switched off.
TEST_F(PerspectiveDocTest, TheSummaryNamesTheSectionThatCutsTheRun) {
  Maison();
  PersParam* reglages = doc_->GetPrefs()->fPersParam;
  auto coupe = [this] {
    const std::string l = Ligne();
    EXPECT_NE(l.find(" elements: convert "), std::string::npos) << "no summary: " << l;
    const size_t i = l.find("Cut by");
    return i == std::string::npos ? std::string() : l.substr(i);
  };
  EXPECT_EQ(doc_->DoMenuChoice(27001), 3);
  EXPECT_EQ(coupe(), "");
  EXPECT_EQ(doc_->DoMenuChoice(27003), 3);
  EXPECT_EQ(coupe(), GetKivMessage(168));
  // Hidden Lines again: the section is still on, and said.
  EXPECT_EQ(doc_->DoMenuChoice(27001), 3);
  EXPECT_EQ(coupe(), GetKivMessage(168));
  CoupeParam param;
  CoupeListe* liste = doc_->GetBase()->GetCoupeListe();
  ASSERT_EQ(liste->AddCoupeListe("Upper floor", &param), 0);
  reglages->fCoupe.Set(static_cast<uint16_t>(liste->GetNbElem()));
  EXPECT_EQ(doc_->DoMenuChoice(27001), 3);
  EXPECT_NE(coupe().find("Upper floor"), std::string::npos) << Ligne();
  EXPECT_EQ(doc_->DoMenuChoice(27002), 3);
  EXPECT_EQ(coupe(), "");
}

// Escape held during a run stops it: message 174 on the line, then alert 148 with Pb=1; the view
// stays the wire-frame. An arena the memory cannot give is alert 148 with Pb=2.
TEST_F(PerspectiveDocTest, EscapeAndNoMemoryEndInAlert148) {
  Maison();
  // The keys are polled at every check (no time passes in the headless host).
  gPref->fIntervalleClavier = EReel(0.0);
  platform::keyboardState().press(platform::kEscapeKeyCode);
  doc_->DoMenuChoice(27001);
  platform::keyboardState().clear();
  EXPECT_EQ(doc_->GetResultatPers(), kCalculPersArret);
  const std::string arret = Ligne();
  EXPECT_NE(arret.find("stopped"), std::string::npos) << arret;
  app_.processCommands();
  EXPECT_NE(DerniereAlerte().find("Pb=1"), std::string::npos) << DerniereAlerte();
  EXPECT_EQ(Ligne(), arret);
  EXPECT_FALSE(vue_->GetDessin()->IsPers());

  // Escape pressed while the run holds the loop is seen on the keyboard itself; its press and
  // release, delivered once the run is over, are the run's: they restart no tool and put no other
  // message on the line. The next Escape is the user's again.
  platform::KeyboardState::KeyMap vivant{};
  vivant[platform::kEscapeKeyCode / 8] = static_cast<uint8_t>(1u << (platform::kEscapeKeyCode % 8));
  platform::keyboardState().liveKeys = [&vivant](platform::KeyboardState::KeyMap& touches) {
    touches = vivant;
  };
  doc_->DoMenuChoice(27001);
  platform::keyboardState().liveKeys = nullptr;
  EXPECT_EQ(doc_->GetResultatPers(), kCalculPersArret);
  ASSERT_NE(Ligne().find("stopped"), std::string::npos) << Ligne();
  const auto* outil = doc_->FonctionActive();
  const platform::KeyEvent echap =
      platform::KeyEvent::ofChar(platform::kEscapeChar, platform::kNoModifier,
                                 platform::kEscapeKeyCode);
  host_.pressKey(echap);
  EXPECT_FALSE(platform::keyboardState().escapeDown()) << "the stop's Escape was delivered";
  app_.keyUp(echap);
  app_.processCommands();
  EXPECT_NE(Ligne().find("stopped"), std::string::npos) << Ligne();
  EXPECT_EQ(doc_->FonctionActive(), outil) << "the stop's Escape restarted the tool";
  host_.pressKey(echap);
  EXPECT_TRUE(platform::keyboardState().escapeDown()) << "a later Escape is not heard";
  app_.keyUp(echap);
  app_.processCommands();

  host_.dialogs().answerDialog(platform::kOkItem);
  {
    platform::ScopedAllocationLimit limite(1000);
    doc_->DoMenuChoice(27001);
  }
  EXPECT_EQ(doc_->GetResultatPers(), kCalculPersSansMemoire);
  app_.processCommands();
  EXPECT_NE(DerniereAlerte().find("Pb=2"), std::string::npos) << DerniereAlerte();
  // The view is usable at once: the next run computes.
  doc_->DoMenuChoice(27001);
  EXPECT_EQ(doc_->GetResultatPers(), kCalculPersFait);
}

// Escape held on after it stopped a run, as a hand holds it: the key is the stop's. The view
// draws the whole wire-frame at once while it is still down, and the key's repeats reach no tool.
// Once the key has been seen up, a new press stops a redraw again.
TEST_F(PerspectiveDocTest, AnEscapeHeldOnAfterItsStopLeavesTheWireFrameWhole) {
  Maison();
  const int32_t filDeFer = Traces();
  ASSERT_GT(filDeFer, 0);
  gPref->fIntervalleClavier = EReel(0.0);
  bool tenue = true;
  platform::keyboardState().liveKeys = [&tenue](platform::KeyboardState::KeyMap& touches) {
    const uint8_t bit = static_cast<uint8_t>(1u << (platform::kEscapeKeyCode % 8));
    uint8_t& octet = touches[platform::kEscapeKeyCode / 8];
    octet = static_cast<uint8_t>(tenue ? octet | bit : octet & ~bit);
  };
  doc_->DoMenuChoice(27001);
  ASSERT_EQ(doc_->GetResultatPers(), kCalculPersArret);
  EXPECT_EQ(Traces(), filDeFer) << "the key that stopped the run stopped the redraw too";
  const std::string arret = Ligne();
  const auto* outil = doc_->FonctionActive();
  // The display's repeats of the held key, after the run: marked as such, or a release and a
  // press at the same moment.
  host_.advanceClock(30);
  platform::KeyEvent repetee = platform::KeyEvent::ofChar(
      platform::kEscapeChar, platform::kNoModifier, platform::kEscapeKeyCode);
  repetee.autoRepeat = true;
  repetee.when = platform::keyboardState().eventTimeNow();
  host_.pressKey(repetee);
  host_.pressKey(repetee);
  platform::KeyEvent paire = platform::KeyEvent::ofChar(
      platform::kEscapeChar, platform::kNoModifier, platform::kEscapeKeyCode);
  paire.when = platform::keyboardState().eventTimeNow();
  host_.releaseKey(paire);
  host_.pressKey(paire);
  app_.processCommands();
  EXPECT_EQ(Ligne(), arret) << "a repeat of the held key reached the tool";
  EXPECT_EQ(doc_->FonctionActive(), outil);
  EXPECT_EQ(Traces(), filDeFer);
  tenue = false;
  EXPECT_EQ(Traces(), filDeFer);
  tenue = true;
  EXPECT_LT(Traces(), filDeFer) << "a new press of Escape does not stop a redraw";
  platform::keyboardState().liveKeys = nullptr;
}

// The Escape a run takes as its own is the one pressed before the run was over, however late its
// event comes: pressed as the picture reached the screen and delivered a second later, it reaches
// no tool. One pressed after the run is the user's. An Escape that stopped the run, seen on the
// keyboard, is the run's until it is let go: its press, however late, then the user's next one.
TEST_F(PerspectiveDocTest, TheRunTakesTheEscapePressedBeforeItsEndHoweverLateItComes) {
  Maison();
  gPref->fIntervalleClavier = EReel(0.0);
  platform::KeyboardState& clavier = platform::keyboardState();
  // Pressed at the display's time `quand`, delivered now: whether the press was heard.
  const auto entendue = [&](uint32_t quand) {
    platform::KeyEvent echap = platform::KeyEvent::ofChar(
        platform::kEscapeChar, platform::kNoModifier, platform::kEscapeKeyCode);
    echap.when = quand;
    host_.pressKey(echap);
    const bool bas = clavier.escapeDown();
    host_.releaseKey(echap);
    app_.processCommands();
    return bas;
  };
  doc_->DoMenuChoice(27001);
  ASSERT_EQ(doc_->GetResultatPers(), kCalculPersFait);
  const uint32_t fin = clavier.eventTimeNow();
  host_.advanceClock(60);
  EXPECT_FALSE(entendue(fin)) << "pressed as the run ended, delivered late: it reached the tool";
  EXPECT_TRUE(entendue(clavier.eventTimeNow()));

  // Stopped by an Escape seen on the keyboard.
  clavier.liveKeys = [](platform::KeyboardState::KeyMap& touches) {
    touches[platform::kEscapeKeyCode / 8] |=
        static_cast<uint8_t>(1u << (platform::kEscapeKeyCode % 8));
  };
  doc_->DoMenuChoice(27001);
  clavier.liveKeys = nullptr;
  ASSERT_EQ(doc_->GetResultatPers(), kCalculPersArret);
  host_.advanceClock(60);
  EXPECT_FALSE(entendue(clavier.eventTimeNow())) << "the stop's Escape reached the tool";
  host_.advanceClock(60);
  EXPECT_TRUE(entendue(clavier.eventTimeNow())) << "the user's next Escape was swallowed";
}

// The Escape that stops a run, seen held on the keyboard, is the run's from its press to its real
// release, whatever the clock its events bear (here one the program's clock cannot be compared
// with) and however they come: late, after the key is up again, or as a hand holds it past the
// repeat delay (repeats marked so, or a release and a press at the same moment). While it is
// held, the view draws the whole wire-frame; none of its events reaches the tool or the line; the
// next press after its release is the user's.
TEST_F(PerspectiveDocTest, TheEscapeThatStopsARunIsItsWhateverItsEventsBear) {
  Maison();
  const int32_t filDeFer = Traces();
  ASSERT_GT(filDeFer, 0);
  gPref->fIntervalleClavier = EReel(0.0);
  platform::KeyboardState& clavier = platform::keyboardState();
  clavier.eventClock = [] { return 1000u; };
  bool tenue = false;
  clavier.liveKeys = [&tenue](platform::KeyboardState::KeyMap& touches) {
    const uint8_t bit = static_cast<uint8_t>(1u << (platform::kEscapeKeyCode % 8));
    uint8_t& octet = touches[platform::kEscapeKeyCode / 8];
    octet = static_cast<uint8_t>(tenue ? octet | bit : octet & ~bit);
  };
  const auto touche = [](uint32_t quand, bool repetee = false) {
    platform::KeyEvent k = platform::KeyEvent::ofChar(
        platform::kEscapeChar, platform::kNoModifier, platform::kEscapeKeyCode);
    k.when = quand;
    k.autoRepeat = repetee;
    return k;
  };
  const uint32_t t = 5000000;
  const struct {
    const char* quoi;
    std::function<void()> apres;  // the key's events after the run, the view drawn between
  } cas[] = {
      {"delivered late",
       [&] {
         host_.pressKey(touche(t));
         EXPECT_EQ(Traces(), filDeFer) << "the view is not whole while the key is held";
         tenue = false;
         host_.releaseKey(touche(t + 250));
       }},
      {"delivered once the key is up",
       [&] {
         tenue = false;
         EXPECT_EQ(Traces(), filDeFer);
         host_.pressKey(touche(t));
         host_.releaseKey(touche(t + 120));
       }},
      {"held past the repeat delay",
       [&] {
         host_.pressKey(touche(t));
         host_.pressKey(touche(t + 660, true));
         host_.releaseKey(touche(t + 700));
         host_.pressKey(touche(t + 700));
         EXPECT_EQ(Traces(), filDeFer);
         host_.pressKey(touche(t + 740, true));
         tenue = false;
         host_.releaseKey(touche(t + 1200));
       }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.quoi);
    tenue = true;
    doc_->DoMenuChoice(27001);
    ASSERT_EQ(doc_->GetResultatPers(), kCalculPersArret);
    EXPECT_EQ(Traces(), filDeFer) << "the key that stopped the run stopped the redraw";
    const std::string arret = Ligne();
    const auto* outil = doc_->FonctionActive();
    const int sons = host_.beeps();
    c.apres();
    app_.processCommands();
    EXPECT_FALSE(clavier.escapeDown()) << "the stop's Escape was delivered";
    EXPECT_EQ(Ligne(), arret);
    EXPECT_EQ(host_.beeps(), sons);
    EXPECT_EQ(doc_->FonctionActive(), outil) << "the stop's Escape restarted the tool";
    EXPECT_EQ(Traces(), filDeFer);
    host_.pressKey(touche(t + 2000));
    EXPECT_TRUE(clavier.escapeDown()) << "the next Escape is not heard";
    host_.releaseKey(touche(t + 2100));
    app_.processCommands();
  }
  clavier.liveKeys = nullptr;
  clavier.eventClock = nullptr;
}

// A tap of Escape that comes as an event while the run serves the windows (the keyboard never
// shows it down at a poll) stops the run: message 174 alone on the line, no alert, and the next
// Escape is the user's.
class ServeurEchap : public platform::BusyServer {
 public:
  void serveBusy() override {
    ++servis_;
    platform::BusyScope::requestStop();
  }
  int servis_ = 0;
};

TEST_F(PerspectiveDocTest, AnEscapeTapServedDuringTheRunStopsIt) {
  Maison();
  const int32_t filDeFer = Traces();
  ServeurEchap serveur;
  platform::setBusyServer(&serveur);
  doc_->DoMenuChoice(27001);
  platform::setBusyServer(nullptr);
  EXPECT_GE(serveur.servis_, 1);
  EXPECT_FALSE(platform::BusyScope::active());
  EXPECT_EQ(doc_->GetResultatPers(), kCalculPersArret);
  const std::string arret = Ligne();
  // The message of the stop, which names no step the run does not have (the four steps' messages
  // and the stop's take the step number, 5 for the stop).
  EXPECT_EQ(arret, GetKivMessage(174));
  EXPECT_EQ(arret.find('5'), std::string::npos) << arret;
  app_.processCommands();
  EXPECT_NE(DerniereAlerte().find("Pb=1"), std::string::npos) << DerniereAlerte();
  EXPECT_EQ(Ligne(), arret);
  EXPECT_FALSE(vue_->GetDessin()->IsPers());
  EXPECT_FALSE(platform::BusyScope::stopRequested()) << "the stop outlives the run";
  EXPECT_EQ(Traces(), filDeFer) << "the view draws the wire-frame again";
  const platform::KeyEvent echap =
      platform::KeyEvent::ofChar(platform::kEscapeChar, platform::kNoModifier,
                                 platform::kEscapeKeyCode);
  host_.pressKey(echap);
  EXPECT_TRUE(platform::keyboardState().escapeDown()) << "the next Escape is not heard";
  app_.keyUp(echap);
  app_.processCommands();
}

// A run whose work fails halfway (here its serving of the windows throws, as a handler refused
// memory would) puts back what it had changed before the failure goes on to the loop's guard: the
// view's clip type, the stop keys' stretch and the busy state; the next run serves and computes.
TEST_F(PerspectiveDocTest, ARunThatFailsPutsBackWhatItChanged) {
  Maison();
  TDessin* d = vue_->GetDessin();
  d->SetTypeClip(kClipCoupe);
  struct Defaillant : platform::BusyServer {
    int servis = 0;
    bool echoue = true;
    void serveBusy() override {
      ++servis;
      if (echoue) throw std::runtime_error("refused");
    }
  } serveur;
  platform::setBusyServer(&serveur);
  EXPECT_THROW(doc_->DoMenuChoice(27001), std::runtime_error);
  EXPECT_EQ(serveur.servis, 1);
  EXPECT_EQ(d->GetTypeClip(), kClipCoupe) << "the run's clip type stays";
  EXPECT_FALSE(platform::BusyScope::active());
  KbArretStart(1);
  EXPECT_EQ(gKbArretFlecheStop, 1) << "the run's stretch of the stop keys is still open";
  KbArretEnd();
  serveur.echoue = false;
  doc_->DoMenuChoice(27001);
  platform::setBusyServer(nullptr);
  EXPECT_GT(serveur.servis, 1) << "the windows are no longer served";
  EXPECT_EQ(doc_->GetResultatPers(), kCalculPersFait);
  EXPECT_EQ(d->GetTypeClip(), kClipCoupe);
}

// While a run holds the document, none of its drawing views is drawn, in its second window no more
// than in its main one (a drawing writes into the elements' flag words, which the run's workers
// read): the windows are served, their message lines drawn, and the views keep their picture until
// the run is over, when the second is drawn again (the main one shows the run's picture).
TEST_F(PerspectiveDocTest, WhileARunHoldsTheDocumentNoneOfItsViewsIsDrawn) {
  Maison();
  doc_->DoMenuChoice(32260);
  TKiVView* seconde = nullptr;
  for (platform::Window* w : doc_->windows())
    if (w != vue_->window())
      if (auto* v = dynamic_cast<TKiVView*>(w->findSubView(FourCC("VKIV")))) seconde = v;
  ASSERT_NE(seconde, nullptr) << "no second window";
  // The first window in front again: the run is its own.
  vue_->window()->select();
  host_.updateAll();
  struct Peintre : platform::BusyServer {
    platform::HeadlessHost& host;
    platform::Application& app;
    std::vector<uint32_t> dessinees;
    Peintre(platform::HeadlessHost& h, platform::Application& a) : host(h), app(a) {}
    void serveBusy() override {
      // While the run computes (its steps on the line).
      if (std::string(gAfficheMessageBuffer).find("step") == std::string::npos) return;
      for (platform::Window* w : app.windows()) w->invalidateAll();
      host.clearDrawn();
      host.updateAll();
      for (const auto& d : host.drawn()) dessinees.push_back(d.identifier);
    }
  } peintre(host_, app_);
  platform::setBusyServer(&peintre);
  doc_->DoMenuChoice(27001);
  platform::setBusyServer(nullptr);
  EXPECT_EQ(doc_->GetResultatPers(), kCalculPersFait);
  ASSERT_FALSE(peintre.dessinees.empty()) << "the windows were not served";
  EXPECT_EQ(std::count(peintre.dessinees.begin(), peintre.dessinees.end(), FourCC("VKIV")), 0)
      << "a view of the document was drawn during the run";
  EXPECT_GT(std::count(peintre.dessinees.begin(), peintre.dessinees.end(), FourCC("mess")), 0);
  host_.clearDrawn();
  host_.updateAll();
  std::set<const platform::View*> apres;
  for (const auto& d : host_.drawn()) apres.insert(d.view);
  EXPECT_TRUE(apres.count(seconde)) << "the second view is not drawn again";
}

// A view whose settings show the hidden-line result computes it when drawn, but not while another
// long run (a print) serves the windows: it is drawn again, and computes, once that run is over.
TEST_F(PerspectiveDocTest, APaintDuringAnotherRunStartsNoRun) {
  Maison();
  doc_->GetPrefs()->fPersParam->fPersAffichee = 1;
  {
    platform::BusyScope autreRun;
    vue_->invalidateAll();
    host_.updateAll();
    EXPECT_EQ(doc_->GetPrmPers(), nullptr) << "a paint started a run within another one";
  }
  host_.updateAll();
  EXPECT_NE(doc_->GetPrmPers(), nullptr) << "the view was not drawn again after the run";
  EXPECT_TRUE(vue_->GetDessin()->IsPers());
}

// Escape pressed once the visibility is done (the run's last stretch before its picture) still
// stops the run: it comes as an event at the run's serving after that step, the line says the stop
// and the view shows the wire-frame. Pressed while the picture is being traced, too late to stop
// anything, it is the run's all the same: the line keeps the summary.
TEST_F(PerspectiveDocTest, AnEscapeAfterTheVisibilityIsTheRuns) {
  Maison();
  // The third step's message, up to its bar.
  char etape3[256];
  std::snprintf(etape3, sizeof etape3, GetKivMessage(147), 3L);
  struct EchapTardif : platform::BusyServer {
    std::string quand;
    int apres = 0;
    void serveBusy() override {
      if (std::string(gAfficheMessageBuffer).find(quand) != std::string::npos) {
        ++apres;
        platform::BusyScope::requestStop();
      }
    }
  } serveur;
  serveur.quand = etape3;
  platform::setBusyServer(&serveur);
  doc_->DoMenuChoice(27001);
  EXPECT_GE(serveur.apres, 1) << "the windows are not served after the visibility";
  EXPECT_EQ(doc_->GetResultatPers(), kCalculPersArret);
  EXPECT_NE(Ligne().find("stopped"), std::string::npos) << Ligne();
  EXPECT_FALSE(vue_->GetDessin()->IsPers());

  // Pressed while the picture is traced: served right after it, taken by the run.
  serveur.quand = " elements: convert ";
  serveur.apres = 0;
  doc_->DoMenuChoice(27001);
  platform::setBusyServer(nullptr);
  EXPECT_EQ(serveur.apres, 1);
  EXPECT_EQ(doc_->GetResultatPers(), kCalculPersFait);
  EXPECT_NE(Ligne().find(" elements: convert "), std::string::npos) << Ligne();
  EXPECT_TRUE(vue_->GetDessin()->IsPers());
  EXPECT_FALSE(platform::BusyScope::stopRequested());

  // Pressed as the end reached the screen, its event delivered just after the run: the run's too,
  // the line keeps the summary and the tool is not told. The next Escape is the user's.
  const std::string resume = Ligne();
  const auto* outil = doc_->FonctionActive();
  const platform::KeyEvent echap =
      platform::KeyEvent::ofChar(platform::kEscapeChar, platform::kNoModifier,
                                 platform::kEscapeKeyCode);
  host_.pressKey(echap);
  EXPECT_FALSE(platform::keyboardState().escapeDown()) << "the late Escape was delivered";
  app_.keyUp(echap);
  app_.processCommands();
  EXPECT_EQ(Ligne(), resume);
  EXPECT_EQ(doc_->FonctionActive(), outil);
  host_.pressKey(echap);
  EXPECT_TRUE(platform::keyboardState().escapeDown()) << "a later Escape is not heard";
  app_.keyUp(echap);
  app_.processCommands();
}

// The summary says how long the tracing of the picture took: the run traces it before saying it.
// A surface that takes its time over its first line shows it.
TEST_F(PerspectiveDocTest, TheSummaryTimesTheTracing) {
  struct Lent : platform::gfx::Recorder {
    using Recorder::Recorder;
    bool attendu = false;
    void Attendre() {
      if (attendu) return;
      attendu = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    void lineTo(int32_t h, int32_t v) override {
      Attendre();
      Recorder::lineTo(h, v);
    }
    void addLineToPoint(double x, double y) override {
      Attendre();
      Recorder::addLineToPoint(x, y);
    }
  } lent{600, 400};
  Maison();
  VueSur(lent);
  doc_->DoMenuChoice(27001);
  ASSERT_EQ(doc_->GetResultatPers(), kCalculPersFait);
  EXPECT_TRUE(lent.attendu) << "the picture was not traced by the run";
  const std::string resume = Ligne();
  const size_t trace = resume.find("draw ");
  ASSERT_NE(trace, std::string::npos) << resume;
  EXPECT_NE(resume.substr(trace + 5, 10), "0:00:00.00") << resume;
}

// A surface that takes its time over every line, as do its off-screen pictures; the lines each
// drew are counted.
struct SurfaceLente : platform::gfx::Recorder {
  SurfaceLente(int32_t l, int32_t h, int* traits, int* horsEcran = nullptr)
      : Recorder(l, h), traits_(traits), compteHorsEcran_(horsEcran ? horsEcran : &horsEcran_) {}
  void Trait() {
    ++*traits_;
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
  void lineTo(int32_t h, int32_t v) override {
    Trait();
    Recorder::lineTo(h, v);
  }
  void addLineToPoint(double x, double y) override {
    Trait();
    Recorder::addLineToPoint(x, y);
  }
  std::unique_ptr<platform::gfx::Surface> newOffscreen(const platform::LongRect& r) override {
    Recorder::newOffscreen(r);
    return std::make_unique<SurfaceLente>(r.width(), r.height(), compteHorsEcran_,
                                          compteHorsEcran_);
  }
  int* traits_;
  int* compteHorsEcran_;
  int horsEcran_ = 0;  // lines drawn into the off-screen pictures made from this one
};

// The servings of a run, with what the line said at each; Escape at the first serving once the
// picture is being traced off the screen, when asked to.
struct ServeurTrace : platform::BusyServer {
  explicit ServeurTrace(const int& horsEcran) : horsEcran_(horsEcran) {}
  void serveBusy() override {
    lignes.emplace_back(gAfficheMessageBuffer);
    if (horsEcran_ > 0) {
      ++pendantTrace;
      if (echap) platform::BusyScope::requestStop();
    }
  }
  const int& horsEcran_;
  bool echap = false;
  int pendantTrace = 0;
  std::vector<std::string> lignes;
};

// The picture is traced within the run, off the screen, object after object, the windows served
// as it goes (the line showing the seconds and the bar); the view then shows it whole, and the
// summary times that tracing. A later drawing of the view traces the result again.
TEST_F(PerspectiveDocTest, TheRunTracesItsPictureServingTheWindows) {
  int traits = 0;
  SurfaceLente lente(600, 400, &traits);
  VueSur(lente);
  Maison();
  // The wire-frame, drawn whole: the view keeps its picture, which makes the run's.
  vue_->invalidateAll();
  host_.updateAll();
  ServeurTrace serveur(lente.horsEcran_);
  platform::setBusyServer(&serveur);
  lente.clearLog();
  traits = 0;
  doc_->DoMenuChoice(27001);
  platform::setBusyServer(nullptr);
  ASSERT_EQ(doc_->GetResultatPers(), kCalculPersFait);
  EXPECT_GT(lente.horsEcran_, 10) << "the run did not trace its picture";
  EXPECT_GE(serveur.pendantTrace, 3) << "the windows were not served while the picture was traced";
  EXPECT_EQ(traits, 0) << "the view traced the result again instead of showing the run's picture";
  EXPECT_EQ(lente.count("copyBits"), 1u);
  EXPECT_TRUE(vue_->GetDessin()->IsPers());
  const std::string resume = Ligne();
  const size_t trace = resume.find("draw ");
  ASSERT_NE(trace, std::string::npos) << resume;
  EXPECT_NE(resume.substr(trace + 5, 10), "0:00:00.00") << resume;
  vue_->invalidateAll();
  host_.updateAll();
  EXPECT_EQ(traits, lente.horsEcran_) << "a later drawing does not trace the result";
}

// Escape during that tracing stops the run: the line says the stop, the view shows the wire-frame
// again, no alert, and the next run traces its whole picture.
TEST_F(PerspectiveDocTest, AnEscapeDuringTheTracingStopsTheRun) {
  int traits = 0;
  SurfaceLente lente(600, 400, &traits);
  VueSur(lente);
  Maison();
  auto dessin = [&] { return Redessiner(traits); };
  const int filDeFer = dessin();
  ServeurTrace serveur(lente.horsEcran_);
  serveur.echap = true;
  platform::setBusyServer(&serveur);
  doc_->DoMenuChoice(27001);
  EXPECT_EQ(serveur.pendantTrace, 1);
  EXPECT_EQ(doc_->GetResultatPers(), kCalculPersArret);
  EXPECT_NE(Ligne().find("stopped"), std::string::npos) << Ligne();
  EXPECT_FALSE(vue_->GetDessin()->IsPers());
  EXPECT_FALSE(platform::BusyScope::stopRequested());
  const int arrete = lente.horsEcran_;
  app_.processCommands();
  EXPECT_NE(DerniereAlerte().find("Pb=1"), std::string::npos) << DerniereAlerte();
  EXPECT_EQ(dessin(), filDeFer) << "the view does not draw the wire-frame again";
  serveur.echap = false;
  lente.horsEcran_ = 0;
  doc_->DoMenuChoice(27001);
  platform::setBusyServer(nullptr);
  EXPECT_EQ(doc_->GetResultatPers(), kCalculPersFait);
  EXPECT_LT(arrete, lente.horsEcran_) << "the stopped tracing went on to the end";
}

// Escape pressed while the picture is traced, its press served by the run while the keyboard
// itself cannot be asked (the poll sees nothing), then held on: the run stops, and the view draws
// the whole wire-frame while the key is still down; its release reaches no tool, and the next
// press is the user's.
TEST_F(PerspectiveDocTest, AnEscapeServedDuringTheTracingAndHeldLeavesTheWireFrame) {
  int traits = 0;
  SurfaceLente lente(600, 400, &traits);
  VueSur(lente);
  Maison();
  auto dessin = [&] { return Redessiner(traits); };
  const int filDeFer = dessin();
  ASSERT_GT(filDeFer, 0);
  platform::KeyboardState& clavier = platform::keyboardState();
  // Seen on the keyboard only once the run is over.
  bool visible = false;
  clavier.liveKeys = [&visible](platform::KeyboardState::KeyMap& touches) {
    if (visible)
      touches[platform::kEscapeKeyCode / 8] |=
          static_cast<uint8_t>(1u << (platform::kEscapeKeyCode % 8));
  };
  struct PresseEnTrace : platform::BusyServer {
    explicit PresseEnTrace(const int& horsEcran) : horsEcran_(horsEcran) {}
    void serveBusy() override {
      if (horsEcran_ > 0 && !fait) {
        fait = true;
        platform::BusyScope::escapePressed(false, 0);
      }
    }
    const int& horsEcran_;
    bool fait = false;
  } serveur(lente.horsEcran_);
  platform::setBusyServer(&serveur);
  doc_->DoMenuChoice(27001);
  platform::setBusyServer(nullptr);
  EXPECT_TRUE(serveur.fait) << "the picture was not traced";
  EXPECT_EQ(doc_->GetResultatPers(), kCalculPersArret);
  visible = true;
  const std::string arret = Ligne();
  const auto* outil = doc_->FonctionActive();
  EXPECT_EQ(dessin(), filDeFer) << "the view is not the whole wire-frame while the key is held";
  const platform::KeyEvent echap = platform::KeyEvent::ofChar(
      platform::kEscapeChar, platform::kNoModifier, platform::kEscapeKeyCode);
  visible = false;
  host_.releaseKey(echap);
  app_.processCommands();
  EXPECT_EQ(Ligne(), arret);
  EXPECT_EQ(doc_->FonctionActive(), outil);
  EXPECT_EQ(dessin(), filDeFer);
  host_.pressKey(echap);
  EXPECT_TRUE(clavier.escapeDown()) << "the next Escape is not heard";
  host_.releaseKey(echap);
  app_.processCommands();
  clavier.liveKeys = nullptr;
}

// A run whose visibility lists had to be shortened (pools that cannot hold them and may not grow)
// shows its picture and tells the user it is incomplete: alert 148 with Pb=3.
TEST_F(PerspectiveDocTest, IncompletePictureIsShownAndSaidSo) {
  // Walls seen through a comb of posts: their long edges are cut in many pieces.
  for (int i = 0; i < 20; ++i) {
    const double y = 2 * kM + 0.5 * kM * i;
    Boite(XPoint3(0, y, 0), XPoint3(10 * kM, y + 0.2 * kM, 2.5 * kM));
    const double x = 0.25 * kM + 0.5 * kM * i;
    Boite(XPoint3(x, 0, 0), XPoint3(x + 0.1 * kM, 0.1 * kM, 5 * kM));
  }
  TDessin* d = vue_->GetDessin();
  ASSERT_EQ(d->SelectPhoto(2), 0);
  d->ResetPhoto(XPoint3(5 * kM, 6 * kM, 1.2 * kM), XPoint3(5 * kM, -15 * kM, 8 * kM));
  d->SetAutoScale(doc_->GetBase());
  FinPers();
  ASSERT_EQ(InitBufferPers(100000), 0);
  TableM::SetCroissanceMax(0);
  host_.dialogs().answerDialog(platform::kOkItem);
  doc_->DoMenuChoice(27001);
  TableM::SetCroissanceMax(TableM::kCroissanceDefaut);
  EXPECT_EQ(doc_->GetResultatPers(), kCalculPersIncomplet);
  EXPECT_TRUE(vue_->GetDessin()->IsPers());
  ASSERT_NE(doc_->GetPrmPers(), nullptr);
  EXPECT_GT(doc_->GetPrmPers()->GetObjet()->GetNbElem(), 0);
  app_.processCommands();
  EXPECT_NE(DerniereAlerte().find("Pb=3"), std::string::npos) << DerniereAlerte();
  FinPers();
  ASSERT_EQ(InitBufferPers(), 0);
}

// A document with nothing in it computes an empty result without a word of failure.
TEST_F(PerspectiveDocTest, AnEmptyDocumentComputesNothingQuietly) {
  EXPECT_EQ(doc_->DoMenuChoice(27001), 3);
  EXPECT_EQ(doc_->GetResultatPers(), kCalculPersFait);
  app_.processCommands();
  EXPECT_TRUE(host_.dialogs().posedDialogs().empty());
}

// 27011: without a result it computes one, then a new document holds the visible result as
// elements, every one displayable, and the result is freed.
TEST_F(PerspectiveDocTest, TheResultAsANewDocument) {
  Maison();
  // Everything selected: the new document's elements keep their own colour, not the selection's.
  BaseDD* source = doc_->GetBase();
  uint32_t propre = 0;
  for (uint32_t i = 1; i <= source->GetNbElem(); ++i)
    if (ElemBase* e = source->GetElemBase(i); e != nullptr && e->GetType() == kTypeBloc) {
      e->FlagON(kElemSelect);
      propre = e->GetCouleur(1);
    }
  source->Unlock();
  ASSERT_NE(propre, CouleurSelection());
  const size_t avant = app_.documents().size();
  EXPECT_EQ(doc_->DoMenuChoice(TKivDoc::kCommandeDocPers), 3);
  ASSERT_EQ(app_.documents().size(), avant + 1);
  auto* nouveau = dynamic_cast<TKivDoc*>(app_.documents().back().get());
  ASSERT_NE(nouveau, nullptr);
  BaseDD* b = nouveau->GetBase();
  int32_t segments = 0;
  for (uint32_t i = 1; i <= b->GetNbElem(); ++i) {
    ElemBase* e = b->GetElemBase(i);
    if (e == nullptr) continue;
    EXPECT_TRUE(e->Is(0x40));
    if (e->GetType() == kTypeSegment3) {
      ++segments;
      EXPECT_EQ(e->GetCouleur(1), propre) << i;
    }
  }
  b->Unlock();
  EXPECT_GT(segments, 4);
  EXPECT_TRUE(b->IsModified());
  EXPECT_EQ(doc_->GetMemoirePers(), nullptr);
}

// 27011 with Option, in a document showing one of its named drawings: the new document takes the
// drawing's name and is saved at once under it; without a drawing shown, Option changes nothing.
TEST_F(PerspectiveDocTest, WithOptionTheNewDocumentIsNamedAfterTheDrawingShownAndSaved) {
  Maison();
  BaseDD* base = doc_->GetBase();
  ASSERT_EQ(base->GetDrawingListe()->AddDListe("Facade", nullptr), 0);
  const uint32_t id = base->GetDrawingListe()->GetNbElem();
  base->GetDrawingListe()->Unlock();
  platform::keyboardState().setModifiers(platform::kOptionKey);
  for (const bool montre : {false, true}) {
    SCOPED_TRACE(montre);
    base->SetDrawingCourant(montre ? static_cast<int32_t>(id) : 0);
    const size_t fichiers = host_.dialogs().posedFileDialogs().size();
    if (montre) host_.dialogs().answerFile(temp_.root() / "Facade.kiv");
    ASSERT_EQ(doc_->DoMenuChoice(TKivDoc::kCommandeDocPers), 3);
    auto* nouveau = dynamic_cast<TKivDoc*>(app_.documents().back().get());
    ASSERT_TRUE(nouveau != nullptr && nouveau != doc_);
    app_.processCommands();
    if (!montre) {
      EXPECT_NE(nouveau->title(), "Facade");
      EXPECT_EQ(host_.dialogs().posedFileDialogs().size(), fichiers);
      continue;
    }
    EXPECT_EQ(nouveau->title(), "Facade.kiv");
    ASSERT_EQ(host_.dialogs().posedFileDialogs().size(), fichiers + 1);
    EXPECT_EQ(host_.dialogs().posedFileDialogs().back().proposedName, "Facade.kiv");
    EXPECT_TRUE(fs::exists(temp_.root() / "Facade.kiv"));
  }
}

// 27011: the new document also takes the source's saved views, styles and length unit, which
// its elements may refer to.
TEST_F(PerspectiveDocTest, TheNewDocumentTakesTheSourceSettings) {
  Maison();
  BaseDD* source = doc_->GetBase();
  EnvironnementTrv vue;
  vue.IEnvironnementTrv("Entree");
  ASSERT_EQ(source->GetListeEnvTrv()->Ajouter(&vue), 1u);
  source->GetListeEnvTrv()->Unlock();
  const uint32_t style = source->GetListeStyleTxt()->AddStyleTexte(0, "Cartouche", 777, 900, 1, 0,
                                                                   1, 1, "Courier", "Courier New");
  source->GetListeStyleTxt()->Unlock();
  ASSERT_NE(style, 0u);
  const uint32_t defaut = source->GetUniteLongeurIndex();
  const uint32_t unite = defaut == 3 ? 4 : 3;
  ASSERT_GE(gPref->fUniteListe->GetNbElem(), unite);
  source->SetUniteLongeur(unite);
  ASSERT_EQ(source->GetUniteLongeurIndex(), unite);
  // The current unit of the application goes back to the default, as when another document
  // was last active.
  gPref->fUnite.Set(static_cast<double>(defaut));

  ASSERT_EQ(doc_->DoMenuChoice(TKivDoc::kCommandeDocPers), 3);
  auto* nouveau = dynamic_cast<TKivDoc*>(app_.documents().back().get());
  ASSERT_TRUE(nouveau != nullptr && nouveau != doc_);
  BaseDD* b = nouveau->GetBase();
  char nom[256] = {};
  ASSERT_EQ(b->GetListeEnvTrv()->GetNbElem(), 1u);
  b->GetListeEnvTrv()->GetElement(1)->GetName(nom);
  b->GetListeEnvTrv()->Unlock();
  EXPECT_STREQ(nom, "Entree");
  StyleTexte* s = b->GetListeStyleTxt()->GetStyle(style);
  ASSERT_NE(s, nullptr);
  s->GetName(nom);
  b->GetListeStyleTxt()->Unlock();
  EXPECT_STREQ(nom, "Cartouche");
  EXPECT_EQ(b->GetUniteLongeurIndex(), unite);
  gPref->fUnite.Set(static_cast<double>(defaut));
}

// 27014: the named drawing records the mode of the result held and takes the displayable
// elements only.
TEST_F(PerspectiveDocTest, TheViewAsANamedDrawing) {
  Maison();
  BaseDD* base = doc_->GetBase();
  ElemBase* cache = base->GetElemBase(2);
  cache->FlagOFF(0x40);
  base->Unlock();
  doc_->DoMenuChoice(27001);
  host_.dialogs().answerDialog(FourCC("okok"));
  doc_->DoMenuChoice(TKivDoc::kCommandeDessinPers);
  ASSERT_NE(doc_->GetPrmPers(), nullptr);
  DListe* dessins = base->GetDrawingListe();
  ASSERT_NE(dessins, nullptr);
  const uint32_t n = dessins->GetNbElem();
  ASSERT_GE(n, 1u);
  auto* d = static_cast<ElemD*>(dessins->GetElement(n));
  EXPECT_EQ(d->GetMode(), kDessinPers);
  EXPECT_EQ(d->GetIndexPhoto(), 2);
  dessins->Unlock();
  EXPECT_TRUE(base->GetElemBase(1)->GetDrawingFlag().IsOn(n));
  EXPECT_FALSE(base->GetElemBase(2)->GetDrawingFlag().IsOn(n));
  base->Unlock();
}

// Faces in the sun: the run lights them, and the faces turned from the sun or hidden from it by a
// wall take the shadow's colour, the others the lit one; without a shadow mode all keep their own.
TEST_F(PerspectiveDocTest, FacesInTheSunAreLitOrShadowed) {
  Maison();
  PersParam* reglages = doc_->GetPrefs()->fPersParam;
  reglages->fFaces = 1;
  auto couleurs = [&] {
    std::set<uint32_t> vues;
    std::function<void(PersGroupe&)> visiter = [&](PersGroupe& g) {
      PersObj* m = g.GetFirst();
      for (int32_t i = 0; i < g.GetNbElem(); ++i, m = g.GetNext(m)) {
        if (m->IsType(kTypePersGroupe)) visiter(*static_cast<PersGroupe*>(m));
        if (m->IsType(kTypePersFac) && !m->EstVide())
          vues.insert(static_cast<PersFac*>(m)->GetLum(0));
      }
    };
    visiter(*doc_->GetPrmPers()->GetObjet());
    return vues;
  };
  reglages->fModeOmbre = 0;
  doc_->DoMenuChoice(27001);
  ASSERT_NE(doc_->GetPrmPers(), nullptr);
  const std::set<uint32_t> sansOmbre = couleurs();
  // Eight in the morning (the hour is kept plus one): the west faces are turned from the sun.
  reglages->fModeOmbre = 1;
  reglages->fHeure = EShort(9);
  doc_->DoMenuChoice(27001);
  ASSERT_EQ(doc_->GetResultatPers(), kCalculPersFait);
  const std::set<uint32_t> soleil = couleurs();
  EXPECT_EQ(sansOmbre.size(), 1u);
  EXPECT_GE(soleil.size(), 2u);
  EXPECT_GT(Traces(), 0);
}

}  // namespace
