// Helpers of the accessory tests: library documents of one box block saved in the test's folder and
// named in the database's 3D accessory or frame list, accessories added with or without history,
// and an opening stand-in (a block geometry of type 6) to hold frames.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BlocEssai.h"
#include "database/BddListe.h"
#include "database/ElemTypes.h"
#include "database/FichierKiV.h"
#include "elements/building/Accessoire.h"
#include "elements/building/Ouv.h"
#include "foundation/Messages.h"
#include "foundation/TFileName.h"
#include "foundation/TKivFile.h"
#include "platform/Files.h"
#include "platform/framework/Dialogs.h"
#include "support/HistoriqueEssai.h"
#include "support/TempHome.h"

namespace accessoire_essai {

using building_essai::Libre;
using building_essai::Proche;
using building_essai::Vecteur;

// Counts the alerts posed and dismisses them.
class Alertes : public platform::DialogHost {
 public:
  platform::DialogReply poseDialog(int16_t, const platform::DialogValues& initial) override {
    ++nombre;
    for (const auto& [id, v] : initial) textes.push_back(v.text);
    platform::DialogReply r;
    r.dismisser = platform::fourCharCode("okok");
    return r;
  }
  int nombre = 0;
  std::vector<std::string> textes;
};

class BaseAccessoires : public building_essai::BaseBlocs {
 protected:
  void SetUp() override {
    BaseBlocs::SetUp();
    ElemBddListe::gProfondeur = 0;
    ResetNiveauxBibliotheques();
  }

  static std::string Nom(const std::filesystem::path& p) { return platform::pathToColonName(p); }
  static TFileName Fichier(const std::filesystem::path& p) {
    return TFileName(Nom(p).c_str(), false, 0);
  }

  // Saves a library document holding one box block from a to b; with a defined box, the
  // document's box is set to (dmin, dmax).
  static void Librairie(const std::filesystem::path& p, const XPoint3& a, const XPoint3& b,
                        const XPoint3* dmin = nullptr, const XPoint3* dmax = nullptr) {
    BaseDD lib;
    ASSERT_EQ(lib.IBaseDD(nullptr, 0, 1), 0);
    void* place = lib.GetNouveau(sizeof(Bloc));
    Bloc* bloc = new (place) Bloc(a, b);
    bloc->IElemBase(&lib, nullptr);
    bloc->SetTailleMax(bloc->GetTaille());
    ASSERT_EQ(lib.AjouterElement(bloc, 0, 0), 0);
    lib.Unlock();
    if (dmin != nullptr) lib.SetBoite(dmin, dmax);
    std::filesystem::create_directories(p.parent_path());
    ASSERT_EQ(SauverDocumentKiV(lib, p, gPrefDataHead), 0);
  }

  // Names a library file in the 3D accessory list (or the frame list); its number.
  uint32_t Nommer(const std::filesystem::path& p, bool huisserie = false) {
    BddListe* liste = huisserie ? base.GetHuiListe() : base.GetAcc3Liste();
    ElemBddListe e;
    e.IElemBddListe(Fichier(p), kBddModeAbsolu, huisserie ? kBddHui : kBddAcc3);
    const uint32_t id = liste->Ajouter(&e);
    liste->Unlock();
    e.OublierBase();
    return id;
  }

  // An accessory without history of library `lib` at `origine`, set up by `init`.
  template <class Init>
  uint32_t AjouterAcc(uint32_t lib, const XPoint3& origine, Init init) {
    return Ajouter(kTypeAccessoire3D, sizeof(Accessoire3D), [&](ElemBase* e) {
      auto* a = static_cast<Accessoire3D*>(e);
      a->SetBibID(lib);
      a->SetOrigine(&origine);
      init(a);
    });
  }
  uint32_t AjouterAcc(uint32_t lib, const XPoint3& origine) {
    return AjouterAcc(lib, origine, [](Accessoire3D*) {});
  }

  // An accessory of library `lib` whose history (function fn) runs once before it is added;
  // `avant` sets its fields first (insertion point, flags).
  template <class Avant>
  uint32_t AjouterAccHisto(uint32_t lib, uint32_t fn, const std::vector<PntC>& points,
                           const std::vector<double>& params, int16_t* resultat, Avant avant) {
    const uint32_t taille = sizeof(Accessoire3D) + kivtest::PlaceHistorique(points, params);
    int16_t r = 0;
    const uint32_t id = Ajouter(kTypeAccessoire3D, taille, [&](ElemBase* e) {
      auto* a = static_cast<Accessoire3D*>(e);
      a->SetBibID(lib);
      avant(a);
      e->SetTaille(taille);
      r = e->ExecuteHisto(kivtest::EcrireHistorique(e, fn, points, params));
    });
    if (resultat != nullptr) *resultat = r;
    return id;
  }
  uint32_t AjouterAccHisto(uint32_t lib, uint32_t fn, const std::vector<PntC>& points,
                           const std::vector<double>& params, int16_t* resultat = nullptr) {
    return AjouterAccHisto(lib, fn, points, params, resultat, [](Accessoire3D*) {});
  }

  // An opening from a to b: width along X (b0 to b1), depth along Y (b0 to b3), height along Z;
  // with a history when asked.
  uint32_t AjouterOuverture(const XPoint3& a, const XPoint3& b, bool avecHistorique = false) {
    const uint32_t taille = sizeof(Ouv) + (avecHistorique ? Historique::GetTaille(0, 0) : 0);
    return Ajouter(kTypeOuverture, taille, [&](ElemBase* e) {
      auto* o = static_cast<Ouv*>(e);
      const XPoint3 bas[4] = {XPoint3(a.x, a.y, a.z), XPoint3(b.x, a.y, a.z),
                              XPoint3(b.x, b.y, a.z), XPoint3(a.x, b.y, a.z)};
      XPoint3 haut[4];
      for (int k = 0; k < 4; ++k) haut[k] = XPoint3(bas[k].x, bas[k].y, b.z);
      o->SetPtBasHaut(bas, haut);
      if (avecHistorique) {
        e->SetTaille(taille);
        Historique* h = nullptr;
        e->GetNewHistorique(&h, 1100, 0, 0);
      }
    });
  }

  Accessoire3D* Acc(uint32_t id) { return static_cast<Accessoire3D*>(base.GetElemBase(id)); }

  kivtest::TempHome temp_{"acc"};
  const std::filesystem::path root_ = temp_.root();
};

}  // namespace accessoire_essai
