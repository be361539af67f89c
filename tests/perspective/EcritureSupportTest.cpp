// Text and dimension faces of a perspective result written back into a drawing: a text as a new
// text with the face's frame, or laid along the projection; a dimension as a dimension of its kind
// when the view is parallel to it, else exploded into segments and texts.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "Raccourcis.h"
#include "database/BaseDD.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "database/StyleTexte.h"
#include "elements/building/Building.h"
#include "elements/drafting/CotationL.h"
#include "elements/drafting/Drafting.h"
#include "elements/drafting/Segment3.h"
#include "elements/drafting/Texte.h"
#include "foundation/BilanPers.h"
#include "geometry/PVX.h"
#include "geometry/XPlan.h"
#include "hiddenline/BufPers.h"
#include "hiddenline/PersFac.h"
#include "params/ElemParam.h"
#include "perspective/ResultatsPers.h"
#include "perspective/ServicesPersResultats.h"
#include "platform/Memory.h"
#include "platform/gfx/FontService.h"
#include "render/Fontes.h"
#include "render/ProjAxo.h"

namespace {

class EcritureSupportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(BaseDD::AtLaunch(), 0);
    ASSERT_EQ(ElemBase::AtLaunch(), 0);
    ASSERT_EQ(BuildingAtLaunch(), 0);
    ASSERT_EQ(DraftingAtLaunch(), 0);
    ServicesElements::Installer(&fElements);
    InstallerFontes(nullptr, &fPolices);
    PVX::InitEpsilon(2.0);
    XPlan::InitEcart(0.1);
    ASSERT_EQ(InitBufferPers(), 0);
    InstalleServicesPers(&fServices);
    ASSERT_EQ(modele.IBaseDD(nullptr, 0, 1), 0);
    ASSERT_EQ(vue.IBaseDD(nullptr, 0, 1), 0);
    fStyle = modele.GetListeStyleTxt()->AddStyleTexte(0, "Essai", 1000.0, 1250.0, 1.0, 0, 1, 1,
                                                      "Times", "Times New Roman");
    modele.GetListeStyleTxt()->Unlock();
    modele.Unlock();
    vue.Unlock();
    gBilanPers.RAZGenerale();
  }
  void TearDown() override {
    InstalleServicesPers(nullptr);
    DeleteBufPers();
    InstallerFontes(nullptr, nullptr);
    ServicesElements::Installer(nullptr);
    modele.Unlock();
    vue.Unlock();
    ElemBase::AtExit();
    BaseDD::AtExit();
    PVX::InitEpsilon(1.0);
    XPlan::InitEcart(0.0);
  }

  // A text of the model built from a history, inside a group (as the tools leave texts).
  uint32_t AjouterTexte(const char* s) {
    const uint32_t total = sizeof(Texte) + Historique::GetTaille(1, 0);
    void* lieu = modele.GetNouveau(total);
    EXPECT_NE(lieu, nullptr);
    auto* t = new (lieu) Texte();
    t->IElemBase(&modele, nullptr);
    t->SetTaille(total);
    t->SetTailleMax(total);
    const XPoint3 o = P(0, 0, 0);
    const XVecteur3 vh(0, 1000, 0), vl(1000, 0, 0);
    t->SetOrigine(&o);
    t->SetVecHauteur(&vh);
    t->SetVecLargeur(&vl);
    t->SetStyleIndex(fStyle);
    t->SetAttachPt(4);
    t->SetTexteMac(s);
    t->SetCalque(5);
    Historique* h = nullptr;
    t->GetNewHistorique(&h, kFnTxt1Pt, 1, 0);
    PntC c;
    c.Init(&o);
    h->SetPntC(c, 1);
    EXPECT_EQ(modele.AjouterElement(t, 0, 0), 0);
    t->SetIDPere(9);
    const uint32_t id = t->GetID();
    modele.Unlock();
    return id;
  }

  uint32_t AjouterCotation() {
    const uint32_t taille = sizeof(CotationL) + sizeof(SousCotL);
    void* lieu = modele.GetNouveau(taille);
    EXPECT_NE(lieu, nullptr);
    auto* c = new (lieu) CotationL();
    c->ICotationL(&modele, nullptr, 1);
    c->SetTailleMax(taille);
    c->SetCotation(P(0, 0), P(1, 0), XVecteur3(0, 0, 1000), 1);
    c->Init2(0);
    c->Init3(1, 2000, 0, nullptr, "^0");
    c->SetCalque(6);
    EXPECT_EQ(modele.AjouterElement(c, 0, 0), 0);
    const uint32_t id = c->GetID();
    modele.Unlock();
    return id;
  }

  uint32_t AjouterSegment() {
    XPoint3 p = P(0, 0), q = P(100, 0);
    ElemParam param;
    Attribut a;
    a.Init();
    EXPECT_TRUE(AjouteSegResultat(modele, &p, &q, a, &param));
    return modele.GetNbElem();
  }

  // A face of the result standing for element id of the model: a square at height z, wholly
  // visible.
  void Face(PersFace& f, uint32_t id, uint32_t type, double z = 500) {
    const XPoint3 carre[4] = {P(0, 0, z), P(3000, 0, z), P(3000, 1000, z), P(0, 1000, z)};
    Attribut a;
    a.Init();
    a.SetBase(&modele);
    a.SetId(id);
    f.Init(carre, a);
    f.SetCoupe(kCodeVI);
    f.SetTypeFace(type);
    PTexte cadre;
    cadre.Init(P(100, 200, z), XVecteur3(2000, 0, 0), XVecteur3(0, 2000, 0), 2000);
    f.MAJTexte(cadre);
  }

  std::vector<ElemBase*> Elements(BaseDD& b) {
    std::vector<ElemBase*> out;
    for (uint32_t id = 1; id <= b.GetNbElem(); ++id) out.push_back(b.GetElemBase(id));
    return out;
  }

  ServicesDessin fElements;
  ServicesPersResultats fServices;
  platform::gfx::FixedFonts fPolices{{{"Times", 20}, {"Liberation Serif", 21}}};
  BaseDD modele, vue;
  uint32_t fStyle = 0;
};

// Without a projection a text face becomes a copy of its text with the face's frame and its own
// height: a new element of the drawing, without the history, family links or step of its origin,
// whether the drawing is another database or the one that holds the origin.
TEST_F(EcritureSupportTest, TextFaceBecomesANewTextWithTheFacesFrame) {
  const uint32_t id = AjouterTexte("Plan");
  PersFace f;
  Face(f, id, PersFace::kFaceTexte);
  const uint32_t pas = vue.GetNOFonc();
  f.GetBDD(&vue);
  EXPECT_FALSE(modele.IsLocked());
  EXPECT_FALSE(vue.IsLocked());
  EXPECT_EQ(vue.GetNOFonc(), pas);

  std::vector<ElemBase*> e = Elements(vue);
  ASSERT_EQ(e.size(), 1u);
  ASSERT_EQ(e[0]->GetType(), kTypeTexte);
  auto* t = static_cast<Texte*>(e[0]);
  EXPECT_EQ(t->GetCharTexte(), "Plan");
  EXPECT_EQ(t->OrigineStockee(), P(100, 200, 500));
  EXPECT_EQ(t->VecLargeurStocke(), XVecteur3(2000, 0, 0));
  EXPECT_EQ(t->VecHauteurStocke(), XVecteur3(0, 2000, 0));
  EXPECT_TRUE(t->Is(kTexteHauteurPropre));
  EXPECT_EQ(t->GetAttachPt(), 4);
  EXPECT_EQ(t->GetStyleIndex(), fStyle);
  EXPECT_EQ(t->GetCalque(), 5);
  EXPECT_EQ(t->GetBase(), &vue);
  EXPECT_FALSE(t->HasHistorique());
  EXPECT_EQ(t->GetIDPere(), 0u);
  EXPECT_EQ(t->GetTaille(), sizeof(Texte));
  EXPECT_EQ(t->GetNaissance(), pas - 1);
  vue.Unlock();

  // Into the origin's own database: the record block may move while room is made.
  f.GetBDD(&modele);
  e = Elements(modele);
  ASSERT_EQ(e.size(), 2u);
  ASSERT_EQ(e[1]->GetType(), kTypeTexte);
  EXPECT_EQ(static_cast<Texte*>(e[1])->OrigineStockee(), P(100, 200, 500));
  EXPECT_EQ(static_cast<Texte*>(e[1])->GetCharTexte(), "Plan");
  modele.Unlock();
  EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

// With a projection the text is laid into the view's plane: a plan keeps its vectors and puts it
// on the ground, attached at its first point.
TEST_F(EcritureSupportTest, ProjectedTextFaceIsLaidIntoTheView) {
  const uint32_t id = AjouterTexte("Plan");
  PersFace f;
  Face(f, id, PersFace::kFaceTexte);
  ProjZ plan;
  f.GetBDDLin(&vue, &plan);
  EXPECT_FALSE(modele.IsLocked());
  std::vector<ElemBase*> e = Elements(vue);
  ASSERT_EQ(e.size(), 1u);
  ASSERT_EQ(e[0]->GetType(), kTypeTexte);
  auto* t = static_cast<Texte*>(e[0]);
  EXPECT_EQ(t->GetCharTexte(), "Plan");
  EXPECT_EQ(t->OrigineStockee().z, 0.0);
  EXPECT_EQ(t->VecLargeurStocke(), XVecteur3(2000, 0, 0));
  EXPECT_EQ(t->VecHauteurStocke(), XVecteur3(0, 2000, 0));
  EXPECT_EQ(t->GetAttachPt(), 0);
  EXPECT_TRUE(t->Is(kTexteHauteurPropre));
  EXPECT_EQ(t->GetCalque(), 5);
  vue.Unlock();
  EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

// A dimension face comes over as a dimension in a plan parallel to it, exploded without a
// projection or in a view across it; not with the surfaces; a dimension face whose origin is no
// dimension writes nothing and reports nothing.
TEST_F(EcritureSupportTest, DimensionFaces) {
  const uint32_t id = AjouterCotation();
  PersFace f;
  Face(f, id, PersFace::kFaceCotation, 0);
  ProjZ plan;
  f.GetBDD(&vue, &plan);
  std::vector<ElemBase*> e = Elements(vue);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0]->GetType(), kTypeCotationL);
  EXPECT_EQ(static_cast<CotationL*>(e[0])->GetSousCotL(1)->fValeur, 2000);
  vue.Unlock();

  f.GetBDDSur(&vue, &plan);
  EXPECT_EQ(vue.GetNbElem(), 1u);

  f.GetBDD(&vue);
  e = Elements(vue);
  ASSERT_GT(e.size(), 2u);
  std::string genres;
  for (size_t i = 1; i < e.size(); ++i) {
    genres += e[i]->GetType() == kTypeSegment3 ? 'S' : e[i]->GetType() == kTypeTexte ? 'T' : '?';
    EXPECT_EQ(e[i]->GetCalque(), 6);
  }
  EXPECT_EQ(genres.find('?'), std::string::npos) << genres;
  EXPECT_NE(genres.find('S'), std::string::npos) << genres;
  EXPECT_NE(genres.find('T'), std::string::npos) << genres;
  vue.Unlock();
  const uint32_t avant = vue.GetNbElem();

  PersFace g;
  Face(g, AjouterSegment(), PersFace::kFaceCotation);
  g.GetBDD(&vue, &plan);
  EXPECT_EQ(vue.GetNbElem(), avant);
  EXPECT_FALSE(modele.IsLocked());
  EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

// A text face whose origin is not a text, or that has none, or for which the drawing has no room
// reports anomaly 0 and writes nothing.
TEST_F(EcritureSupportTest, TextFaceWithoutATextReportsAnomalyZero) {
  {
    PersFace f;
    Face(f, AjouterTexte("Plan"), PersFace::kFaceTexte);
    platform::ScopedAllocationLimit plein(0);
    f.GetBDD(&vue);
    EXPECT_EQ(vue.GetNbElem(), 0u);
    EXPECT_EQ(gBilanPers.GetNbBug(), 1);
    EXPECT_EQ(gBilanPers.GetCode(0), 0);
    EXPECT_FALSE(modele.IsLocked());
    EXPECT_FALSE(vue.IsLocked());
  }
  for (uint32_t id : {AjouterSegment(), 0u}) {
    gBilanPers.RAZGenerale();
    PersFace f;
    Face(f, id, PersFace::kFaceTexte);
    ProjZ plan;
    f.GetBDD(&vue);
    f.GetBDD(&vue, &plan);
    EXPECT_EQ(vue.GetNbElem(), 0u);
    EXPECT_EQ(gBilanPers.GetNbBug(), 2);
    for (int k = 0; k < gBilanPers.GetNbType(); ++k) {
      EXPECT_EQ(gBilanPers.GetCode(k), 0);
      EXPECT_EQ(std::strncmp(gBilanPers.GetClasse(k), "PersFace", 9), 0);
    }
    EXPECT_FALSE(modele.IsLocked());
  }
}

}  // namespace
