// Placed drawings of computed views: a named perspective or section of a library document, placed
// on a layout sheet, shows the hidden-line result as segments; a recomputation stopped by Escape
// keeps the content it had.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "OutilsEssai.h"
#include "database/BddListe.h"
#include "database/ElemCoupe.h"
#include "database/ElemD.h"
#include "database/ElemTypes.h"
#include "database/EnvironnementTrv.h"
#include "database/FichierKiV.h"
#include "elements/building/Accessoire2D.h"
#include "foundation/TFileName.h"
#include "hiddenline/ServicesPers.h"
#include "params/CoupeParam.h"
#include "params/Acc2Param.h"
#include "params/PreferenceDoc.h"
#include "platform/Files.h"
#include "platform/framework/Services.h"
#include "tools/FoncDessinPlace.h"

using outils_essai::DocumentOutils;
namespace fs = std::filesystem;

namespace {

// The library's box: 5 m by 2.5 m by 1.5 m from the origin.
const XPoint3 kMin(0, 0, 0), kMax(500000, 250000, 150000);

class DessinPlacePersTest : public DocumentOutils {
 protected:
  void SetUp() override {
    DocumentOutils::SetUp();
    ASSERT_TRUE(host_.chooseCommand(11));
    app_.processCommands();
    Suivre(dynamic_cast<TKivDoc*>(app_.documents().back().get()));
    ASSERT_TRUE(doc_->IsLayout());
    ElemBddListe::gProfondeur = 0;
  }
  void TearDown() override {
    platform::keyboardState().release(platform::kEscapeKeyCode);
    DocumentOutils::TearDown();
  }

  // A library document of the box with three named drawings seen from the same corner, the first
  // in perspective, the second in section on the plane across the box's length at its middle, the
  // third in section on the plane of its saved view (across the box at 1 m), and a saved section
  // of the default settings (the part behind the plane hidden); entry 1 of the sheet's 2D list.
  void Bibliotheque() {
    const fs::path p = temp_.root() / "Vue.kiv";
    BaseDD lib;
    ASSERT_EQ(lib.IBaseDD(nullptr, 0, 1), 0);
    void* place = lib.GetNouveau(sizeof(Bloc));
    Bloc* bloc = new (place) Bloc(kMin, kMax);
    bloc->IElemBase(&lib, nullptr);
    bloc->SetTailleMax(bloc->GetTaille());
    bloc->SetDrawingFlag(2, true);
    bloc->SetDrawingFlag(3, true);
    ASSERT_EQ(lib.AjouterElement(bloc, 0, 0), 0);
    lib.Unlock();
    DListe* dessins = lib.GetDrawingListe();
    const int32_t modes[3] = {kDessinPers, kDessinCoupe, kDessinCoupe};
    const char* noms[3] = {"Pers", "Coupe", "Vue"};
    for (uint32_t i = 1; i <= 3; ++i) {
      ASSERT_EQ(dessins->AddDListe(noms[i - 1], nullptr), 0);
      auto* d = static_cast<ElemD*>(dessins->GetElement(i));
      d->SetMode(modes[i - 1]);
      if (i == 3) d->SetEnv(1);
      d->SetIndexPhoto(2);
      d->SetPhoto(Photo(XPoint3(250000, 125000, 75000), XPoint3(-2000000, -3000000, 1500000), 1,
                        100, XPoint2(0, 0)));
      d->SetPlan(XPlan(XPoint3(250000, 0, 0), XVecteur3(1, 0, 0)));
      dessins->Unlock();
    }
    // Saved view 1: its working plane across the box at 1 m.
    EnvironnementTrv vue;
    vue.IEnvironnementTrv("Un metre");
    vue.SetVue(XPoint2(0, 0), 1, 100, XPoint3(100000, 0, 0), XVecteur3(1, 0, 0), XPoint3(0, 0, 0),
               XPoint3(0, 0, 1000), 0, 0);
    ASSERT_EQ(lib.GetListeEnvTrv()->Ajouter(&vue), 1u);
    lib.GetListeEnvTrv()->Unlock();
    CoupeParam coupe;
    ASSERT_EQ(lib.GetCoupeListe()->AddCoupeListe("S", &coupe), 0);
    lib.GetCoupeListe()->Unlock();
    ASSERT_EQ(SauverDocumentKiV(lib, p, gPrefDataHead), 0);
    ElemBddListe e;
    const std::string nom = platform::pathToColonName(p);
    e.IElemBddListe(TFileName(nom.c_str(), false, 0), kBddModeAbsolu, kBddAcc2);
    ASSERT_EQ(base_->GetAcc2Liste()->Ajouter(&e), 1u);
    base_->GetAcc2Liste()->Unlock();
    e.OublierBase();
    // Chosen in the drawings palette, as adding it there chooses it.
    doc_->GetPrefs()->fAcc2Param->fBibliotheque.Set(1u);
  }

  // Named drawing n placed by a click; its ID.
  uint32_t Placer(int16_t n) {
    doc_->GetPrefs()->fAcc2Param->fDessin.Set(n);
    EXPECT_TRUE(host_.chooseCommand(kCmdPoseDrawing));
    host_.moveMouse(*vue_, Pixel(5000, 5000));
    Clic(5000, 5000);
    const std::vector<uint32_t> ids = Vivants(kTypeAccessoire2D);
    return ids.empty() ? 0 : ids.back();
  }

  // The sub-base's content: its segments, its other elements, and the box of the segments (the
  // result is drawn in the picture's plane).
  struct Contenu {
    uint32_t segments = 0, autres = 0;
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    double Aire() const { return (x1 - x0) * (y1 - y0); }
  };
  Contenu Lire(uint32_t id) {
    Contenu c;
    auto* a = static_cast<Accessoire2D*>(base_->GetElemBase(id));
    BaseDD* sb = a != nullptr ? a->GetSousBase() : nullptr;
    base_->Unlock();
    if (sb == nullptr) return c;
    for (uint32_t i = 1; i <= sb->GetNbElem(); ++i) {
      ElemBase* e = sb->GetElemBase(i);
      if (e == nullptr || e->Is(kElemTue)) continue;
      if (e->GetType() != kTypeSegment3) {
        ++c.autres;
        continue;
      }
      ++c.segments;
      XPoint3 p[2];
      e->GetSegment(0, p[0], p[1]);
      for (const XPoint3& q : p) {
        c.x0 = std::min(c.x0, q.x), c.y0 = std::min(c.y0, q.y);
        c.x1 = std::max(c.x1, q.x), c.y1 = std::max(c.y1, q.y);
      }
    }
    sb->Unlock();
    return c;
  }
  BDate Date(uint32_t id) {
    const BDate d = static_cast<Accessoire2D*>(base_->GetElemBase(id))->GetDateCalcul();
    base_->Unlock();
    return d;
  }
};

// The perspective shows the box's visible edges as segments (a corner view sees nine of the
// twelve); the section only the half before its plane, with the cut's outline.
TEST_F(DessinPlacePersTest, PerspectiveAndSectionShowTheHiddenLineResult) {
  Bibliotheque();
  const uint32_t pers = Placer(1), coupe = Placer(2);
  ASSERT_NE(pers, 0u);
  ASSERT_NE(coupe, pers);
  const Contenu p = Lire(pers), c = Lire(coupe);
  EXPECT_EQ(p.segments, 9u);
  EXPECT_EQ(p.autres, 0u);
  EXPECT_GE(c.segments, 9u);
  EXPECT_LT(c.Aire(), 0.8 * p.Aire());
  EXPECT_GT(c.Aire(), 0.2 * p.Aire());
  EXPECT_NE(Date(pers).GetAn(), 0);
  EXPECT_NE(Date(coupe).GetAn(), 0);
}

// A section on a saved view is cut by that view's plane, not by the drawing's own.
TEST_F(DessinPlacePersTest, ASectionOnASavedViewIsCutByItsPlane) {
  Bibliotheque();
  const uint32_t milieu = Placer(2), vue = Placer(3);
  ASSERT_NE(vue, milieu);
  const Contenu m = Lire(milieu), v = Lire(vue);
  ASSERT_GT(v.segments, 0u);
  EXPECT_LT(v.Aire(), 0.8 * m.Aire());
}

// A recomputation stopped by Escape leaves the former view and its date in place. The timer that
// paces the looks at the keyboard is held back (as a busy machine may hold it for longer than this
// small run): a key held when the run starts stops it all the same.
TEST_F(DessinPlacePersTest, AStoppedRecomputationKeepsTheFormerView) {
  const int32_t intervalle = GetIntervalleArret();
  struct Remet {
    int32_t intervalle;
    ~Remet() { SetIntervalleArret(intervalle); }
  } remet{intervalle};
  SetIntervalleArret(1000000000);  // a quarter of an hour
  Bibliotheque();
  const uint32_t id = Placer(1);
  ASSERT_NE(id, 0u);
  const Contenu avant = Lire(id);
  ASSERT_GT(avant.segments, 0u);
  const BDate date = Date(id);
  // The content in place, whose base a finished run would replace by a new one (dates are to
  // the second: alone they could not tell a run that finished within it).
  const BaseDD* contenu = static_cast<Accessoire2D*>(base_->GetElemBase(id))->GetAccBase();
  base_->Unlock();
  // The look at the keyboard the timer last allowed is spent here, before the run.
  KbArret();
  platform::keyboardState().press(platform::kEscapeKeyCode);
  Accessoire2D* acc = static_cast<Accessoire2D*>(base_->GetElemBase(id));
  acc->RecalculPers();
  EXPECT_EQ(acc->GetAccBase(), contenu);
  base_->Unlock();
  platform::keyboardState().release(platform::kEscapeKeyCode);
  const Contenu apres = Lire(id);
  EXPECT_EQ(apres.segments, avant.segments);
  EXPECT_TRUE(Date(id) == date);
}

}  // namespace
