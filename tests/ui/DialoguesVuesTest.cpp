// The drawing dialogs and the camera dialog in a document with a view, answered by the scripted
// runner: OK writes the working copy into the drawing, Cancel leaves the saved bytes as they were
// (even after the buttons that only read the document), 'sall' makes the drawing the view and the
// only visible drawing, 'gprs' and 'gall' read the document without the section flag; the camera
// dialog shows slot 2 in work-plane coordinates and gives back the very same points, and the
// viewpoint tool follows its OK or its Cancel.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "database/ElemCoupe.h"
#include "database/ElemD.h"
#include "foundation/ELBDD.h"
#include "geometry/PlanProj.h"
#include "interaction/FoncPointDeVue.h"
#include "params/PersParam.h"
#include "support/DialogueScripte.h"
#include "support/DocumentMemoire.h"
#include "tools/OutilsEssai.h"
#include "ui/BControles.h"
#include "ui/BEditVal.h"
#include "ui/DialoguesVues.h"
#include "ui/UBItem.h"

namespace {

class DialoguesVues : public outils_essai::DocumentOutils {
 protected:
  void SetUp() override {
    DocumentOutils::SetUp();
    InitUBItem();
    InstallerDialoguesVues();
    platform::forgetPositions();
    liste_ = base_->GetDrawingListe();
    ASSERT_NE(liste_, nullptr);
  }
  void TearDown() override {
    RetirerDialoguesVues();
    DocumentOutils::TearDown();
  }
  PersParam& Pers() { return *doc_->GetPrefs()->fPersParam; }
  // A new drawing taken from the document's view; its identifier.
  uint32_t Ajouter(const char* nom) {
    EXPECT_EQ(liste_->AddDListe(nom, doc_), 0);
    const uint32_t id = liste_->GetNbElem();
    liste_->Unlock();
    return id;
  }
  ElemD Dessin(uint32_t id) {
    ElemD copie(*static_cast<ElemD*>(liste_->GetElement(id)));
    liste_->Unlock();
    return copie;
  }
  template <class F>
  void Changer(uint32_t id, F f) {
    f(*static_cast<ElemD*>(liste_->GetElement(id)));
    liste_->Unlock();
  }
  int16_t Editer(uint32_t id, bool court = false) {
    auto* d = static_cast<ElemD*>(liste_->GetElement(id));
    const int16_t r = court ? d->Edit2(doc_) : d->Edit(doc_);
    liste_->Unlock();
    return r;
  }
  std::string Nom(uint32_t id) {
    char nom[ElemD::kTailleNom] = {};
    ElemD d = Dessin(id);
    d.GetName(nom);
    return nom;
  }
  std::vector<uint8_t> Octets() { return kivtest::EcrireChunks(*base_); }
  static std::string Texte(double longueur) {
    ELBDD v(longueur);
    char t[kTailleTexteValeur] = {};
    v.Get(t);
    return t;
  }

  DListe* liste_ = nullptr;
};

TEST_F(DialoguesVues, OkWritesTheNameTheModeAndTheViewTakenFromTheDocument) {
  const uint32_t id = Ajouter("Plan");
  d_->SetPlanTravail(XPoint3(0, 0, 3000), XVecteur3(0, 0, 1000));
  kivtest::DialogueScripte script(app_);
  bool sectionCachee = false;
  script.Mettre("name", "Facade")
      .Presser("pers")
      .Etape([&] { sectionCachee = !script.Item<platform::View>("mctp")->isShown(); })
      .Presser("bprj")
      .Presser("okok");
  EXPECT_EQ(Editer(id), 1);
  EXPECT_EQ(script.Posees(), std::vector<int16_t>{1009});
  EXPECT_TRUE(sectionCachee);
  const ElemD d = Dessin(id);
  EXPECT_EQ(Nom(id), "Facade");
  EXPECT_EQ(d.GetMode(), kDessinPers);
  EXPECT_EQ(d.GetPlan().GetOrigine().z, 3000);
  EXPECT_EQ(d.GetIndexPhoto(), static_cast<int32_t>(d_->GetIndexPhoto()));
}

// Cancel after the buttons that only read the document: the drawing is as it was saved. Choosing
// the section mode without any saved section says so and still shows the section items.
TEST_F(DialoguesVues, CancelLeavesTheSavedBytesUnchanged) {
  const uint32_t id = Ajouter("Plan");
  d_->SetPlanTravail(XPoint3(0, 0, 3000), XVecteur3(0, 0, 1000));
  Pers().fHeure.Set(9);
  base_->GetCoupeListe()->Vider();
  const std::vector<uint8_t> avant = Octets();
  const size_t questions = host_.dialogs().posedDialogs().size();
  kivtest::DialogueScripte script(app_);
  bool sectionMontree = false;
  script.Mettre("name", "Facade")
      .Presser("cutp")
      .Etape([&] { sectionMontree = script.Item<platform::View>("mctp")->isShown(); })
      .Presser("bprj")
      .Presser("gprs")
      .Presser("cncl");
  EXPECT_EQ(Editer(id), 0);
  EXPECT_EQ(Octets(), avant);
  EXPECT_TRUE(sectionMontree);
  EXPECT_EQ(host_.dialogs().posedDialogs().size(), questions + 1);
}

// 'sall' on the third drawing: its settings, camera and display go to the document at once (Cancel does
// not take them back), and it becomes the only visible drawing.
TEST_F(DialoguesVues, ApplyEverythingMakesTheDrawingTheOnlyVisibleOne) {
  const uint32_t mur = Mur(0, 0, 500000, 0);
  ASSERT_NE(mur, 0u);
  const uint32_t un = Ajouter("Un");
  Ajouter("Deux");
  const uint32_t trois = Ajouter("Trois");
  Photo camera;
  d_->GetPhoto(2, &camera);
  camera.fCible = XPoint3(1000, 2000, 1680);
  camera.fObservateur = XPoint3(1000, -12000, 1680);
  Changer(trois, [&](ElemD& d) {
    d.SetMode(kDessinPers);
    d.SetIndexPhoto(2);
    d.SetPhoto(camera);
    ReglagesPers r = d.GetReglagesPers();
    r.fShort[3] = 9;
    r.fFin[0] = 0;
    d.SetReglagesPers(r);
  });
  kivtest::DialogueScripte script(app_);
  script.Presser("sall").Presser("cncl");
  EXPECT_EQ(Editer(trois), 0);

  EXPECT_EQ(base_->GetDrawingCourant(), static_cast<int32_t>(trois));
  EXPECT_TRUE(base_->GetDrawingSet().IsOn(trois));
  EXPECT_FALSE(base_->GetDrawingSet().IsOn(un));
  ElemBase* e = base_->GetElemBase(mur);
  EXPECT_EQ(e->Is(kElemDessinCourant), e->GetDrawingFlagPtr()->IsOn(trois));
  base_->Unlock();
  EXPECT_EQ(Pers().fHeure.GetValeur(), 9);
  EXPECT_EQ(Pers().fPersAffichee, 1);
  EXPECT_EQ(Pers().fEtatPers, 0);
  EXPECT_EQ(d_->GetIndexPhoto(), 2u);
  Photo vue;
  d_->GetCurrentPhoto(&vue);
  EXPECT_EQ(vue.fCible, camera.fCible);
  EXPECT_EQ(vue.fObservateur, camera.fObservateur);
}

// 'gprs' and 'gall' read the document's settings but leave the drawing's section flag; 'gall' on
// a document that shows no perspective makes the drawing plain and hides the section items; the
// first item of the saved-view pop-up stores none.
TEST_F(DialoguesVues, TakingTheSettingsKeepsTheSectionFlag) {
  const uint32_t id = Ajouter("Coupe");
  Changer(id, [](ElemD& d) {
    d.SetMode(kDessinCoupe);
    d.SetEnv(4);
    ReglagesPers r = d.GetReglagesPers();
    r.fShort[3] = 5;
    r.fFin[0] = 1;
    d.SetReglagesPers(r);
  });
  Pers().fHeure.Set(12);
  Pers().fEtatPers = 0;
  Pers().fPersAffichee = 0;
  kivtest::DialogueScripte script(app_);
  int32_t nono = 0;
  bool sectionMontree = true;
  script.Presser("gprs")
      .Choisir("mpln", 1)
      .Presser("gall")
      .Etape([&] {
        nono = script.Item<platform::Control>("nono")->value();
        sectionMontree = script.Item<platform::View>("mctp")->isShown();
      })
      .Presser("okok");
  EXPECT_EQ(Editer(id), 1);
  const ElemD d = Dessin(id);
  EXPECT_EQ(d.GetReglagesPers().fShort[3], 12);
  EXPECT_EQ(d.GetReglagesPers().fFin[0], 1);
  EXPECT_EQ(d.GetMode(), kDessinPlan);
  EXPECT_EQ(d.GetEnv(), 0);
  EXPECT_EQ(nono, 1);
  EXPECT_FALSE(sectionMontree);
}

// Leaving the section mode hides the section items and their places are drawn again: nothing of
// them stays on the screen.
TEST_F(DialoguesVues, LeavingTheSectionModeErasesTheSectionItems) {
  const uint32_t id = Ajouter("Plan");
  for (const char* radio : {"nono", "pers"}) {
    kivtest::DialogueScripte script(app_);
    std::vector<std::string> restes;
    script.Presser("cutp")
        .Etape([&] {
          platform::Window* f = script.Fenetre();
          f->validateWindow(f->extent());
        })
        .Presser(radio)
        .Etape([&] {
          platform::Window* f = script.Fenetre();
          for (const char* item : {"spln", "mpln", "sctp", "mctp"}) {
            platform::View* v = script.Item<platform::View>(item);
            ASSERT_NE(v, nullptr) << item;
            const platform::Rect place = v->superView()->localToWindow(v->frame());
            if (v->isShown() || f->invalidArea().intersected(place) != place) restes.push_back(item);
          }
        })
        .Presser("cncl");
    EXPECT_EQ(Editer(id), 0);
    EXPECT_TRUE(restes.empty()) << radio << ": " << ::testing::PrintToString(restes);
  }
}

TEST_F(DialoguesVues, TheShortDialogWritesNameAndModeOnOkOnly) {
  const uint32_t id = Ajouter("Plan");
  const std::vector<uint8_t> avant = Octets();
  kivtest::DialogueScripte script(app_);
  script.Mettre("name", "Coupe A").Presser("cutp").Presser("cncl");
  EXPECT_EQ(Editer(id, true), 0);
  EXPECT_EQ(Octets(), avant);
  script.Mettre("name", "Coupe A").Presser("cutp").Presser("okok");
  EXPECT_EQ(Editer(id, true), 1);
  EXPECT_EQ(script.Posees(), (std::vector<int16_t>{1063, 1063}));
  EXPECT_EQ(Nom(id), "Coupe A");
  EXPECT_EQ(Dessin(id).GetMode(), kDessinCoupe);
}

// The camera dialog on a tilted, shifted work plane: the fields show the points in the plane's
// frame; OK without typing, or after ticking 'abso' and clearing it again, stores the very same
// points.
TEST_F(DialoguesVues, TheCameraGoesThroughWorkPlaneCoordinatesUnchanged) {
  const XPoint3 o(1234.5, -987.25, 300);
  const XVecteur3 n(0, 600, 800);
  d_->SetPlanTravail(o, n);
  Photo camera;
  d_->GetPhoto(2, &camera);
  camera.fCible = XPoint3(5001.125, 7003.3, 1680.7);
  camera.fObservateur = XPoint3(-3002.9, -12000.01, 1777.77);
  d_->SetPhoto(2, camera);
  PlanProj plan;
  d_->GetPlanTravail(plan);
  XVecteur3 x = plan.GetX();
  x.Normer(1.0);

  kivtest::DialogueScripte script(app_);
  std::string cibx, absolu;
  script.Etape([&] { cibx = script.Item<BEditVal>("cibx")->text(); })
      .Presser("okok")
      .Presser("abso")
      .Etape([&] { absolu = script.Item<BEditVal>("obsy")->text(); })
      .Presser("abso")
      .Presser("okok");
  for (int fois = 0; fois < 2; ++fois) {
    EXPECT_EQ(EditCamera(*doc_, *d_), 1);
    Photo apres;
    d_->GetPhoto(2, &apres);
    EXPECT_EQ(apres.fCible, camera.fCible) << fois;
    EXPECT_EQ(apres.fObservateur, camera.fObservateur) << fois;
  }
  EXPECT_EQ(cibx, Texte((camera.fCible - o) * x));
  EXPECT_EQ(absolu, Texte(camera.fObservateur.y));
}

// The viewpoint tool poses the camera dialog once the eye is clicked: Cancel leaves slot 2 as the
// mouse placed it and changes no setting; OK writes the switches and shows slot 2.
TEST_F(DialoguesVues, TheViewpointToolFollowsTheCameraDialog) {
  const uint32_t avant = d_->GetIndexPhoto();
  kivtest::DialogueScripte script(app_);
  script.Presser("selc").Presser("cncl");
  ASSERT_TRUE(host_.chooseCommand(FoncPers::kCommande2Clics));
  Clic(0, 100000);
  Clic(0, -200000);
  app_.processCommands();
  EXPECT_EQ(script.Posees(), std::vector<int16_t>{1024});
  Photo placee;
  d_->GetPhoto(2, &placee);
  EXPECT_NEAR(placee.fObservateur.y, -200000, 1e-6);
  EXPECT_EQ(Pers().fSelection, 0);
  EXPECT_EQ(d_->GetIndexPhoto(), avant);

  // The views showed the perspective; 'ared' cleared, the one-shot perspective is computed.
  Pers().fPersAffichee = 1;
  script.Presser("selc").Presser("ared").Presser("okok");
  ASSERT_TRUE(host_.chooseCommand(FoncPers::kCommande2Clics));
  Clic(0, 100000);
  Clic(0, -200000);
  app_.processCommands();
  EXPECT_EQ(script.Posees(), (std::vector<int16_t>{1024, 1024}));
  EXPECT_EQ(Pers().fSelection, 1);
  EXPECT_EQ(Pers().fPersAffichee, 0);
  EXPECT_EQ(d_->GetIndexPhoto(), 2u);
  EXPECT_NE(doc_->GetPrmPers(), nullptr);
}

}  // namespace
