// Helpers of the export tests: elements added to a database through the element classes (with no
// tool), a small house (four walls, a door and a window cut in them, a room, a dimension and a
// text), a database fixture with its text style and fonts, and the bytes an export writes into a
// memory file.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ElemTypes.h"
#include "database/ServicesElements.h"
#include "database/StyleTexte.h"
#include "elements/building/Bloc.h"
#include "elements/building/Building.h"
#include "elements/building/Ouv.h"
#include "elements/drafting/Cercle.h"
#include "elements/drafting/ContourPiece.h"
#include "elements/drafting/CotationL.h"
#include "elements/drafting/Drafting.h"
#include "elements/drafting/Segment3.h"
#include "elements/drafting/Texte.h"
#include "foundation/TKivFile.h"
#include "geometry/XPlan.h"
#include "platform/gfx/FontService.h"
#include "render/Fontes.h"

namespace export_essai {

// An element of the kind built in a new record of `place` bytes, set up by `init` and added; its
// identifier. The record is cut to the element's size unless `garderPlace`.
inline uint32_t Ajouter(BaseDD& base, uint32_t code, uint32_t place,
                        const std::function<void(ElemBase*)>& init, bool garderPlace = false) {
  base.Unlock();
  void* lieu = base.GetNouveau(place);
  EXPECT_NE(lieu, nullptr);
  if (lieu == nullptr) return 0;
  ElemBase* e = ConstruireElem(lieu, code);
  e->IElemBase(&base, nullptr);
  e->SetTailleMax(place);
  init(e);
  if (!garderPlace) e->SetTailleMax(e->GetTaille());
  EXPECT_EQ(base.AjouterElement(e, 0, 0), 0);
  const uint32_t id = e->GetID();
  base.Unlock();
  return id;
}

inline uint32_t Segment(BaseDD& base, const XPoint3& a, const XPoint3& b, uint32_t couleur = 0) {
  return Ajouter(base, kTypeSegment3, sizeof(Segment3), [&](ElemBase* e) {
    static_cast<Segment3*>(e)->SetPt1(&a);
    static_cast<Segment3*>(e)->SetPt2(&b);
    if (couleur != 0) e->SetCouleur(couleur);
  });
}

inline uint32_t Cercle3(BaseDD& base, const XPoint3& d, const XPoint3& f, const XPoint3& i,
                        bool entier) {
  return Ajouter(base, kTypeCercle, sizeof(Cercle), [&](ElemBase* e) {
    auto* c = static_cast<Cercle*>(e);
    c->SetPDep(&d);
    c->SetPFin(&f);
    c->SetPInter(&i);
    if (entier) c->FlagON(kCercleEntier);
  });
}

// A block between two opposite corners.
inline uint32_t Boite(BaseDD& base, const XPoint3& a, const XPoint3& b) {
  return Ajouter(base, kTypeBloc, sizeof(Bloc), [&](ElemBase* e) {
    const Bloc boite(a, b);
    XPoint3 bas[4], haut[4];
    boite.GetCoins(bas, haut);
    static_cast<Bloc*>(e)->SetPtBasHaut(bas, haut);
    e->CalculEncombrement();
  });
}

// An opening of the block between two opposite corners, its family brought up to date. As the
// opening tools make it, its corners 0 to 1 run along the wall and 0 to 3 through it (across the
// block's thinner side).
inline uint32_t Ouverture(BaseDD& base, uint32_t bloc, const XPoint3& a, const XPoint3& b) {
  XPoint3 min, max;
  base.GetElemBase(bloc)->GetEncombrement(&min, &max);
  const bool traverseY = max.y - min.y < max.x - min.x;
  const uint32_t id = Ajouter(base, kTypeOuverture, sizeof(Ouv), [&](ElemBase* e) {
    auto* o = static_cast<Ouv*>(e);
    o->IOuv(&base, nullptr, 0, bloc);
    const Bloc boite(a, b);
    XPoint3 c[4], h[4];
    boite.GetCoins(c, h);
    // The box's corners go round from 0 to 1 along y: a wall across y takes them the other way.
    const int ordre[4] = {0, traverseY ? 3 : 1, 2, traverseY ? 1 : 3};
    XPoint3 bas[4], haut[4];
    for (int i = 0; i < 4; ++i) bas[i] = c[ordre[i]], haut[i] = h[ordre[i]];
    o->SetPtBasHaut(bas, haut);
    e->CalculEncombrement();
  });
  if (ElemBase* b0 = base.GetElemBase(bloc)) b0->MiseAJourFamille(1);
  base.Unlock();
  return id;
}

// A closed room through the points, with its label template.
inline uint32_t Piece(BaseDD& base, const std::vector<XPoint3>& pts, const char* modele) {
  const uint32_t place = sizeof(ContourPiece) + 4 + 24 * static_cast<uint32_t>(pts.size());
  return Ajouter(
      base, kTypeContourPiece, place,
      [&](ElemBase* e) {
        auto* c = static_cast<ContourPiece*>(e);
        c->AddNewType(kSousElPolyligne, static_cast<int16_t>(pts.size()));
        for (const XPoint3& p : pts) c->AddPt(&p);
        c->SetTaille(c->CalculTailleSansHist());
        c->FlagON(kContourFerme | kContourTrace);
        c->SetTexteBase(modele);
        c->CalculEncombrement();
      },
      true);
}

inline uint32_t TexteSimple(BaseDD& base, uint32_t style, const std::u16string& s,
                            const XPoint3& o) {
  return Ajouter(base, kTypeTexte, sizeof(Texte), [&](ElemBase* e) {
    auto* t = static_cast<Texte*>(e);
    const XVecteur3 vh(0, 30000, 0), vl(30000, 0, 0);
    t->SetOrigine(&o);
    t->SetVecHauteur(&vh);
    t->SetVecLargeur(&vl);
    t->SetStyleIndex(style);
    t->SetTexte(s);
    e->CalculEncombrement();
  });
}

// A linear dimension of one part from o towards e.
inline uint32_t Cote(BaseDD& base, const XPoint3& o, const XPoint3& e0, double valeur) {
  return Ajouter(base, kTypeCotationL, sizeof(CotationL) + 64, [&](ElemBase* e) {
    auto* c = static_cast<CotationL*>(e);
    c->ICotationL(&base, nullptr, 1);
    c->SetCotation(o, e0, XVecteur3(0, 0, 1000), 0);
    c->Init2(0.0);
    c->Init3(1, valeur, 0.0, nullptr, "^0");
    e->CalculEncombrement();
  });
}

// A house of 6 m by 4 m: four walls 20 cm thick and 2.5 m high, a door in the south wall and a
// window in the east wall (unless `ouvertures` is false), the room inside, a dimension along the
// south wall and a text.
inline void Maison(BaseDD& base, uint32_t style, bool ouvertures = true) {
  const double e = 20000, h = 250000;
  const uint32_t sud = Boite(base, XPoint3(0, 0, 0), XPoint3(600000, e, h));
  Boite(base, XPoint3(0, 400000 - e, 0), XPoint3(600000, 400000, h));
  Boite(base, XPoint3(0, e, 0), XPoint3(e, 400000 - e, h));
  const uint32_t est = Boite(base, XPoint3(600000 - e, e, 0), XPoint3(600000, 400000 - e, h));
  if (ouvertures) {
    Ouverture(base, sud, XPoint3(100000, 0, 0), XPoint3(190000, e, 210000));
    Ouverture(base, est, XPoint3(600000 - e, 150000, 90000), XPoint3(600000, 270000, 215000));
  }
  Piece(base,
        {XPoint3(e, e, 0), XPoint3(600000 - e, e, 0), XPoint3(600000 - e, 400000 - e, 0),
         XPoint3(e, 400000 - e, 0)},
        "Living ^S");
  Cote(base, XPoint3(0, -100000, 0), XPoint3(600000, -100000, 0), 600000);
  TexteSimple(base, style, u"Maison", XPoint3(250000, 200000, 0));
}

// What `ecrire` writes into a memory file, as text.
inline std::string Ecrit(const std::function<int16_t(TKivFile*)>& ecrire,
                         int16_t* status = nullptr) {
  std::vector<uint8_t> octets;
  TKivFile f;
  f.SpecifyMemory(&octets);
  EXPECT_EQ(f.OpenDataFork(kPermReadWrite), 0);
  const int16_t s = ecrire(&f);
  if (status != nullptr) *status = s;
  f.CloseDataFork();
  return std::string(octets.begin(), octets.end());
}

inline std::string Lire(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The output of a command line and its exit status (stderr joined).
inline int Commande(const std::string& ligne, std::string* sortie) {
  sortie->clear();
  FILE* p = popen((ligne + " 2>&1").c_str(), "r");
  if (p == nullptr) return -1;
  char tampon[4096];
  size_t n = 0;
  while ((n = fread(tampon, 1, sizeof tampon, p)) > 0) sortie->append(tampon, n);
  return pclose(p);
}

// A database with the element kinds, fonts of fixed metrics and one text style.
class BaseExport : public ::testing::Test {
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
    style = base.GetListeStyleTxt()->AddStyleTexte(0, "Essai", 1000.0, 1250.0, 1.0, 0, 1, 1,
                                                   "Times", "Times New Roman");
    base.GetListeStyleTxt()->Unlock();
  }
  void TearDown() override {
    InstallerFontes(nullptr, nullptr);
    ServicesElements::Installer(nullptr);
    base.Unlock();
    ElemBase::AtExit();
    BaseDD::AtExit();
  }

  ServicesElements fServices;
  platform::gfx::FixedFonts fPolices{{{"Times", 20}, {"Liberation Serif", 21}}};
  BaseDD base;
  uint32_t style = 0;
};

}  // namespace export_essai
