// Helpers of the import tests: a document's database with the element kinds registered, its
// parameter blocks, fonts of fixed metrics and application preferences of its own, a temporary
// preferences folder for the log; and a loader whose canonical records the test writes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ElemTypes.h"
#include "database/ServicesElements.h"
#include "elements/building/Building.h"
#include "elements/drafting/Drafting.h"
#include "exchange/Importation.h"
#include "exchange/KnowLoader.h"
#include "foundation/TKivFile.h"
#include "geometry/XPlan.h"
#include "params/PreferenceApp.h"
#include "params/PreferenceDoc.h"
#include "platform/gfx/FontService.h"
#include "render/Fontes.h"
#include "support/TempHome.h"

namespace ancien {

// A loader over an empty open file whose records the test adds through Ajouter.
class LoaderEssai : public KnowLoader {
 public:
  using Remplir = std::function<void(LoaderEssai&)>;
  explicit LoaderEssai(Remplir remplir) : fRemplir(std::move(remplir)) {
    fFichier.SpecifyMemory(fVide.data(), 0);
    fFichier.OpenDataFork(kPermRead);
    IKnowLoader(&fFichier, 4);
  }
  int16_t ReadInfo() override { return 0; }
  int16_t LoadCanonic(ProgressionImport) override {
    RazParcours();
    EntBufAlloc(1000, 1000, kDataDouble, 100, 100);
    fRemplir(*this);
    return 0;
  }
  // A record of the kind with these points; the kind's fields are set by `champs`.
  template <class R = TCanonique>
  void Ajouter(ObjTyp kind, const std::vector<XPoint3>& points,
               const std::function<void(R&)>& champs = nullptr) {
    XPoint3* p = nullptr;
    ASSERT_EQ(AlloueEntitee(&p, kind, static_cast<uint32_t>(points.size())), 0);
    for (size_t i = 0; i < points.size(); ++i) p[i] = points[i];
    ValideCurEnt(static_cast<uint32_t>(points.size()));
    if (champs) champs(*reinterpret_cast<R*>(GetCurEnt()));
  }

 private:
  Remplir fRemplir;
  std::vector<uint8_t> fVide{0};
  TKivFile fFichier;
};

class BaseImport : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(BaseDD::AtLaunch(), 0);
    ASSERT_EQ(ElemBase::AtLaunch(), 0);
    ASSERT_EQ(BuildingAtLaunch(), 0);
    ASSERT_EQ(DraftingAtLaunch(), 0);
    ServicesElements::Installer(&fServices);
    InstallerFontes(nullptr, &fPolices);
    XPlan::InitEcart(0.1);
    ASSERT_EQ(base.IBaseDD(nullptr, 0, 1), 0);
    ASSERT_EQ(prefs.InitPreference(nullptr), 0);
    ASSERT_EQ(app.InitPreference(), 0);
    fAvant = gPref;
    gPref = &app;
    ReinitialiserJournalImport();
    ReinitialiserBibliothequeAcc();
  }
  void TearDown() override {
    gPref = fAvant;
    InstallerFontes(nullptr, nullptr);
    ServicesElements::Installer(nullptr);
    base.Unlock();
    ElemBase::AtExit();
    BaseDD::AtExit();
  }

  int16_t Importer(KnowLoader& l, uint32_t* compteurs = nullptr) {
    const int16_t s = ::Importer(base, &prefs, &l, "essai", compteurs);
    base.Unlock();
    return s;
  }
  // The live elements of a type, in database order.
  std::vector<ElemBase*> Elements(uint32_t type) {
    std::vector<ElemBase*> out;
    for (uint32_t i = 1; i <= base.GetNbElem(); ++i) {
      ElemBase* e = base.GetElemBase(i);
      if (e != nullptr && e->GetType() == type && !e->Is(kElemTue)) out.push_back(e);
    }
    return out;
  }
  std::string Journal() { return kivtest::FileText(home.root() / "KivImport.txt"); }

  kivtest::TempHome home{"import"};
  ServicesElements fServices;
  platform::gfx::FixedFonts fPolices{{{"Times", 20}, {"Liberation Serif", 21}}};
  BaseDD base;
  PreferenceDoc prefs;
  PreferenceApp app;
  PreferenceApp* fAvant = nullptr;
};

}  // namespace ancien
