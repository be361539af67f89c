// Helpers of the text tests: the drafting database with a font service of fixed metrics (every
// character advances half the size: 10 points at the breaker's 20), a text style of height 1000
// and line spacing 1250, and texts added with their fields or built from a history.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DessinEssai.h"
#include "database/StyleTexte.h"
#include "elements/drafting/Texte.h"
#include "platform/gfx/FontService.h"
#include "render/Fontes.h"
#include "support/HistoriqueEssai.h"

namespace dessin_essai {

class BaseTexte : public BaseDessin {
 protected:
  void SetUp() override {
    BaseDessin::SetUp();
    InstallerFontes(nullptr, &fPolices);
    fStyle = base.GetListeStyleTxt()->AddStyleTexte(0, "Essai", 1000.0, 1250.0, 1.0, 0, 1, 1,
                                                    "Times", "Times New Roman");
    base.GetListeStyleTxt()->Unlock();
    ASSERT_NE(fStyle, 0u);
  }
  void TearDown() override {
    InstallerFontes(nullptr, nullptr);
    BaseDessin::TearDown();
  }

  StyleTexte* Style(uint32_t id) { return base.GetListeStyleTxt()->GetStyle(id); }

  // A text of the test style at o, reading along x with height h (own height when asked).
  uint32_t AjouterTexte(const std::u16string& s, const XPoint3& o, int16_t attache = 0,
                        double paragraphe = 0.0) {
    return Ajouter(kTypeTexte, sizeof(Texte), [&](ElemBase* e) {
      auto* t = static_cast<Texte*>(e);
      const XVecteur3 vh(0, 1000, 0), vl(1000, 0, 0);
      t->SetOrigine(&o);
      t->SetVecHauteur(&vh);
      t->SetVecLargeur(&vl);
      t->SetStyleIndex(fStyle);
      t->SetAttachPt(attache);
      t->SetLargeurParagraphe(paragraphe);
      t->SetTexte(s);
      t->FlagON(0x7E0);
    });
  }

  // A text whose history (function fn, these points and parameters) runs once after `avant` has
  // set its fields; its ID and the result.
  uint32_t AjouterTexteHisto(uint32_t fn, const std::vector<PntC>& points,
                             const std::vector<double>& params, int16_t* resultat,
                             const std::function<void(Texte*)>& avant = nullptr) {
    const uint32_t total = sizeof(Texte) + kivtest::PlaceHistorique(points, params);
    int16_t r = 0;
    const uint32_t id = Ajouter(kTypeTexte, total, [&](ElemBase* e) {
      auto* t = static_cast<Texte*>(e);
      t->SetTaille(total);
      t->SetStyleIndex(fStyle);
      if (avant) avant(t);
      r = t->ExecuteHisto(kivtest::EcrireHistorique(t, fn, points, params));
    });
    if (resultat != nullptr) *resultat = r;
    return id;
  }

  Texte* Txt(uint32_t id) { return static_cast<Texte*>(base.GetElemBase(id)); }

  platform::gfx::FixedFonts fPolices{{{"Times", 20}, {"Liberation Serif", 21}}};
  uint32_t fStyle = 0;
};

}  // namespace dessin_essai
