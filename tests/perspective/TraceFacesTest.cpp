// The faces of a perspective result that stand for elements, traced on the model device: a cut
// face hatched by its style inside its visible part, a text face as its text, a dimension face as
// its dimension.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "Raccourcis.h"
#include "database/FamillePers.h"
#include "database/StyleHachure.h"
#include "elements/drafting/CotationL.h"
#include "elements/drafting/TexteEssai.h"
#include "foundation/BilanPers.h"
#include "hiddenline/PersFac.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/VolPers.h"
#include "perspective/Light.h"
#include "perspective/ParcoursPers.h"
#include "perspective/ServicesPersResultats.h"
#include "platform/gfx/Recorder.h"
#include "render/DessinEssai.h"
#include "render/DessinPersDevice.h"
#include "render/TDessin.h"

namespace {

// The text database with the engine's services, over the model device of the render tests
// (800 x 600 at 1/5000 around the origin: a model point (x, y) shows at pixel
// (400 + x / 5000, 300 - y / 5000)).
class TraceFaces : public dessin_essai::BaseTexte {
 protected:
  void SetUp() override {
    BaseTexte::SetUp();
    ASSERT_EQ(InitPers(), 0);
    InstalleServicesPers(&fServices);
    gUseQuartz = false;
    d = new TDessin;
    ASSERT_EQ(d->ITDessinDevice(nullptr, 0, 0), 0);
    d->GetDrawPort(&port, 0);
    d->SetDrawArea(800, 600);
    ASSERT_EQ(d->MiseAJourClipVol(), 0);
    ASSERT_EQ(d->SelectPhoto(0), 0);
    gBilanPers.RAZGenerale();
  }
  void TearDown() override {
    d->ReleaseDrawPort(&port, 0);
    delete d;
    InstalleServicesPers(nullptr);
    FinPers();
    BaseTexte::TearDown();
  }

  // A linear dimension of 1 m along x from the origin, its line 5 m off.
  uint32_t AjouterCote() {
    return Ajouter(kTypeCotationL, sizeof(CotationL) + sizeof(SousCotL), [&](ElemBase* e) {
      auto* c = static_cast<CotationL*>(e);
      c->ICotationL(&base, nullptr, 1);
      c->SetCotation(XPoint3(0, 0, 0), XPoint3(kM, 0, 0), XVecteur3(0, 0, 1000), 1);
      c->Init2(0);
      c->Init3(1, 5 * kM, 0, nullptr, "^0");
    });
  }

  uint32_t StyleHach(uint8_t genre, double pas) {
    SHachureListe* l = base.GetListeHachure();
    char nom[32];
    std::snprintf(nom, sizeof nom, "H%d", ++fNbStyles);
    // At 45 degrees: no hatch line runs along a side of the faces.
    const uint32_t id = l->AddStyleHachure(0, genre, nom, 0.7853981633974483, pas, 0.0, 0, 0, 0, 3, "", 0, 0, 0,
                                           0, 0, 0, 0, 0, nullptr);
    l->Unlock();
    return id;
  }

  // A face of the result over the 10 m square from (0, 0) to (10 m, 10 m) in the ground plane,
  // standing for element id (none: 0).
  void Face(PersFace& f, uint32_t id) {
    const XPoint3 carre[4] = {XPoint3(0, 0, 0), XPoint3(10 * kM, 0, 0),
                              XPoint3(10 * kM, 10 * kM, 0), XPoint3(0, 10 * kM, 0)};
    Attribut a;
    a.Init();
    a.SetBase(&base);
    a.SetId(id);
    f.Init(carre, a);
    f.SetCoupe(kCodeVI);
  }

  // The same face standing for element id, of which only the half on the origin's side of the
  // diagonal from (10 m, 0) to (0, 10 m) shows.
  void Partielle(PersFace& f, uint32_t id) {
    const XPoint3 trois[3] = {XPoint3(0, 0, 0), XPoint3(10 * kM, 0, 0), XPoint3(0, 10 * kM, 0)};
    f.Init3(trois);
    Attribut a;
    a.Init();
    a.SetBase(&base);
    a.SetId(id);
    f.SetAttribut(a);
  }

  template <class Trace>
  void Tracer(Trace trace) {
    port.clearLog();
    DessinPersDevice sortie(*d);
    trace(&sortie);
  }

  ServicesPersResultats fServices;
  platform::gfx::Recorder port{800, 600};
  TDessin* d = nullptr;
  int fNbStyles = 0;
};

// A cut face with a line hatch draws its hatch lines in the line pass and in the plain trace,
// inside the square (pixels 400..600 across, 100..300 down) and without the square's outline;
// a pattern hatch fills in the surface pass instead. Nothing in the other pass.
TEST_F(TraceFaces, CutFaceIsHatchedInsideItsVisiblePart) {
  const uint32_t lignes = StyleHach(kHachureLignes, kM);  // 1 m: about ten lines
  const uint32_t motif = StyleHach(kHachureMotifBitmap, kM);
  struct Cas {
    const char* quoi;
    uint32_t style;
    int passe;  // 0 surfaces, 1 lines, 2 plain trace
    bool hachures;
    bool remplissage;
  };
  const std::vector<Cas> cas = {
      {"line hatch, line pass", lignes, 1, true, false},
      {"line hatch, plain trace", lignes, 2, true, false},
      {"line hatch, surface pass", lignes, 0, false, false},
      {"pattern, surface pass", motif, 0, false, true},
      {"pattern, line pass", motif, 1, false, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    PersFace f;
    Face(f, 0);
    PHachure h;
    h.Init(c.style, &base);
    f.SetFaceCoupe(h);
    Tracer([&](DessinPers* s) {
      if (c.passe == 0) f.TraceSur(s, 0);
      if (c.passe == 1) f.TraceLin(s);
      if (c.passe == 2) f.Trace(s);
    });
    const std::vector<dessin_essai::Ligne> l = dessin_essai::Lignes(port);
    if (c.hachures) {
      EXPECT_GE(l.size(), 8u);
      for (const dessin_essai::Ligne& x : l) {
        EXPECT_TRUE(std::min(x.x0, x.x1) >= 399 && std::max(x.x0, x.x1) <= 601 &&
                    std::min(x.y0, x.y1) >= 99 && std::max(x.y0, x.y1) <= 301)
            << x.x0 << "," << x.y0 << " " << x.x1 << "," << x.y1;
        // No side of the square: the cut face's outline is the engine's own segments.
        const bool cote = (x.x0 == x.x1 && (x.x0 <= 400 || x.x0 >= 600)) ||
                          (x.y0 == x.y1 && (x.y0 <= 100 || x.y0 >= 300));
        EXPECT_FALSE(cote) << x.x0 << "," << x.y0 << " " << x.x1 << "," << x.y1;
      }
    } else {
      EXPECT_TRUE(l.empty()) << l.size();
    }
    EXPECT_EQ(!port.only("fillPoly").empty(), c.remplissage);
  }
  EXPECT_FALSE(base.IsLocked());
}

// Only the visible part is hatched: a face of which only the triangle on the origin's side of
// the diagonal shows gets no hatch beyond that diagonal.
TEST_F(TraceFaces, HiddenPartOfACutFaceIsNotHatched) {
  const uint32_t lignes = StyleHach(kHachureLignes, kM / 2);
  PersFace f;
  Partielle(f, 0);
  PHachure h;
  h.Init(lignes, &base);
  f.SetFaceCoupe(h);
  Tracer([&](DessinPers* s) { f.TraceLin(s); });
  const std::vector<dessin_essai::Ligne> l = dessin_essai::Lignes(port);
  ASSERT_FALSE(l.empty());
  // Beyond the diagonal x + y = 10 m lie the pixels with (px - 400) + (300 - py) > 200.
  for (const dessin_essai::Ligne& x : l) {
    EXPECT_LE((x.x0 - 400) + (300 - x.y0), 202);
    EXPECT_LE((x.x1 - 400) + (300 - x.y1), 202);
  }
}

// A text face draws its text's characters in the line pass when it is wholly visible, framed
// when the text is; a partly hidden one draws nothing. The origin's list is released.
TEST_F(TraceFaces, TextFaceDrawsItsText) {
  Style(fStyle)->SetHauteurTexte(100000);
  base.GetListeStyleTxt()->Unlock();
  const uint32_t id = AjouterTexte(u"Coupe", XPoint3(kM, kM, 0));
  Txt(id)->SetEncadrement(kTexteCadre);
  base.Unlock();
  PersFace f;
  Face(f, id);
  f.SetTexte();
  PTexte cadre;
  cadre.Init(XPoint3(kM, kM, 0), XVecteur3(kM, 0, 0), XVecteur3(0, kM, 0), 1.25 * kM);
  f.MAJTexte(cadre);
  Tracer([&](DessinPers* s) { f.TraceLin(s); });
  std::u16string texte;
  for (const auto& r : port.only("showText")) texte += r.text;
  for (const auto& r : port.only("drawChar")) texte += r.text;
  EXPECT_EQ(texte, u"Coupe");
  EXPECT_EQ(dessin_essai::Lignes(port).size(), 4u);  // the frame
  EXPECT_FALSE(base.IsLocked());

  PersFace partiel;
  Partielle(partiel, id);
  partiel.SetTexte();
  partiel.MAJTexte(cadre);
  Tracer([&](DessinPers* s) { partiel.TraceLin(s); });
  EXPECT_TRUE(port.only("showText").empty() && port.only("drawChar").empty());
  EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

// A dimension face draws its dimension, whatever part of it is hidden; a face whose origin is
// neither a text nor a dimension draws nothing and is reported.
TEST_F(TraceFaces, DimensionFaceDrawsItsDimension) {
  const uint32_t id = AjouterCote();
  PersFace f;
  Partielle(f, id);
  f.SetCotation();
  Tracer([&](DessinPers* s) { f.TraceLin(s); });
  EXPECT_GE(dessin_essai::Lignes(port).size(), 3u);
  EXPECT_FALSE(base.IsLocked());
  EXPECT_EQ(gBilanPers.GetNbBug(), 0);

  const uint32_t seg = AjouterSegment(XPoint3(0, 0, 0), XPoint3(kM, 0, 0));
  PersFace g;
  Face(g, seg);
  g.SetCotation();
  Tracer([&](DessinPers* s) { g.Trace(s); });
  EXPECT_TRUE(dessin_essai::Lignes(port).empty());
  EXPECT_EQ(gBilanPers.GetNbBug(), 1);
  EXPECT_FALSE(base.IsLocked());
}

// A run that draws every line in one colour gave it to its faces: a text face and a dimension
// face draw in it (the frame, the dimension's lines); in a run of own colours each draws in its
// element's. The document's forced colour is as it was afterwards.
TEST_F(TraceFaces, OneColourRunDrawsTextsAndDimensionsInIt) {
  Style(fStyle)->SetHauteurTexte(100000);
  base.GetListeStyleTxt()->Unlock();
  const uint32_t texte = AjouterTexte(u"Coupe", XPoint3(kM, kM, 0));
  Txt(texte)->SetEncadrement(kTexteCadre);
  base.Unlock();
  const uint32_t cote = AjouterCote();
  PTexte cadre;
  cadre.Init(XPoint3(kM, kM, 0), XVecteur3(kM, 0, 0), XVecteur3(0, kM, 0), 1.25 * kM);
  const platform::gfx::RGB16 vert{0, 0xFFFF, 0};
  for (bool unique : {false, true}) {
    for (uint32_t id : {texte, cote}) {
      SCOPED_TRACE(std::string(unique ? "one colour, " : "own colours, ") +
                   (id == texte ? "text" : "dimension"));
      PersFace f;
      Face(f, id);
      Attribut a = GetAttributPers(*base.GetElemBase(id));
      base.Unlock();
      if (unique) a.SetCouleurSeg(0x0000FF00);
      f.SetAttribut(a);
      if (id == texte) {
        f.SetTexte();
        f.MAJTexte(cadre);
      } else {
        f.SetCotation();
      }
      Tracer([&](DessinPers* s) { f.TraceLin(s); });
      const std::vector<dessin_essai::Ligne> lignes = dessin_essai::Lignes(port);
      ASSERT_FALSE(lignes.empty());
      for (const dessin_essai::Ligne& l : lignes) EXPECT_EQ(l.couleur == vert, unique);
      uint32_t forcee = 0;
      EXPECT_EQ(base.GetCouleurForcee(&forcee), 0);
      EXPECT_FALSE(base.IsLocked());
    }
  }
}

// An observer standing in a solid greys the whole result (the run's grey-shading override, its
// colour fixed, applied to every object): a framed text draws its frame in the grey-shading colour.
TEST_F(TraceFaces, GreyShadingReachesTexts) {
  Style(fStyle)->SetHauteurTexte(100000);
  base.GetListeStyleTxt()->Unlock();
  const uint32_t id = AjouterTexte(u"Coupe", XPoint3(kM, kM, 0));
  Txt(id)->SetEncadrement(kTexteCadre);
  base.Unlock();
  PersFace f;
  Face(f, id);
  f.SetAttribut(GetAttributPers(*base.GetElemBase(id)));
  base.Unlock();
  f.SetTexte();
  PTexte cadre;
  cadre.Init(XPoint3(kM, kM, 0), XVecteur3(kM, 0, 0), XVecteur3(0, kM, 0), 1.25 * kM);
  f.MAJTexte(cadre);
  ModifAttribut grisaille;
  grisaille.SetAttribut();
  grisaille.SetFlagsVariable();
  grisaille.SetCouleurFixe(0x0000FF00);
  f.Modifier(grisaille);
  Tracer([&](DessinPers* s) { f.TraceLin(s); });
  const std::vector<dessin_essai::Ligne> lignes = dessin_essai::Lignes(port);
  ASSERT_EQ(lignes.size(), 4u);
  for (const dessin_essai::Ligne& l : lignes)
    EXPECT_TRUE(l.couleur == (platform::gfx::RGB16{0, 0xFFFF, 0}));
  EXPECT_FALSE(base.IsLocked());
}

// A text or a dimension lying in a cast shadow is drawn as it is in the sun, once: wholly in
// the shadow of a roof over the whole face, partly in the shadow of a roof over half of it
// (light from overhead), and with no roof at all.
TEST_F(TraceFaces, TextsAndDimensionsInACastShadowAreDrawnWhole) {
  Style(fStyle)->SetHauteurTexte(100000);
  base.GetListeStyleTxt()->Unlock();
  const uint32_t texte = AjouterTexte(u"Coupe", XPoint3(kM, kM, 0));
  Txt(texte)->SetEncadrement(kTexteCadre);
  base.Unlock();
  const uint32_t cote = AjouterCote();
  PTexte cadre;
  cadre.Init(XPoint3(kM, kM, 0), XVecteur3(kM, 0, 0), XVecteur3(0, kM, 0), 1.25 * kM);
  // What the line pass draws of a group: the characters and the lines.
  struct Trace {
    std::u16string texte;
    size_t lignes;
  };
  const auto tracer = [&](PersObj& o) {
    Tracer([&](DessinPers* s) { o.TraceLin(s); });
    Trace t{u"", dessin_essai::Lignes(port).size()};
    for (const auto& r : port.only("showText")) t.texte += r.text;
    for (const auto& r : port.only("drawChar")) t.texte += r.text;
    return t;
  };
  const struct {
    const char* quoi;
    double toitDe, toitA;  // the roof over x, 1 m above the ground (none when equal)
  } cas[] = {{"wholly in shadow", -kM, 11 * kM}, {"half in shadow", -kM, 5 * kM}, {"lit", 0, 0}};
  constexpr uint32_t kOctets = 200000;
  std::vector<uint64_t> zoneObjets(kOctets / 8), zoneVolumes(kOctets / 8);
  for (uint32_t id : {texte, cote}) {
    PersFace f;
    Face(f, id);
    if (id == texte) {
      f.SetTexte();
      f.MAJTexte(cadre);
    } else {
      f.SetCotation();
    }
    const Trace seule = tracer(f);
    ASSERT_GT(seule.lignes, 0u);
    if (id == texte) {
      ASSERT_EQ(seule.texte, u"Coupe");
    }
    for (const auto& c : cas) {
      SCOPED_TRACE(std::string(id == texte ? "text, " : "dimension, ") + c.quoi);
      auto* objets = new (zoneObjets.data()) PersGroupe;
      objets->Init(kOctets);
      ASSERT_TRUE(objets->Ajoute(f));
      auto* volumes = new (zoneVolumes.data()) VolGroupe;
      volumes->Init(kOctets);
      if (c.toitDe != c.toitA) {
        const XPoint3 toit[4] = {P(c.toitDe, -kM, kM), P(c.toitA, -kM, kM), P(c.toitA, 11 * kM, kM),
                                 P(c.toitDe, 11 * kM, kM)};
        ASSERT_TRUE(volumes->AjouteFac4(toit));
      }
      Light l;
      l.InitTest();
      l.SetSource(XVecteur3(0, 0, 1));
      l.Ombrer(*volumes, *objets);
      const Trace t = tracer(*objets);
      EXPECT_EQ(t.texte, seule.texte);
      EXPECT_EQ(t.lignes, seule.lignes);
      EXPECT_FALSE(base.IsLocked());
      objets->~PersGroupe();
      volumes->~VolGroupe();
    }
  }
}

// A point of the result draws as a point element of its size, in its attribute's line colour: a
// square of half-side its size with a radius to the middle of the right side, a dot when it is
// less than a pixel, nothing once hidden. (1 m at (1 m, 1 m) shows at pixel (420, 280).)
TEST_F(TraceFaces, PointDrawsAsAPointElementOfItsSize) {
  using dessin_essai::Ligne;
  const platform::gfx::RGB16 rouge{0xFFFF, 0, 0};
  const std::vector<Ligne> carre = {{420, 280, 425, 280, rouge}, {425, 280, 425, 275, rouge},
                                    {425, 275, 415, 275, rouge}, {415, 275, 415, 285, rouge},
                                    {415, 285, 425, 285, rouge}, {425, 285, 425, 275, rouge}};
  const struct {
    double taille;
    CodeVue code;
    std::vector<Ligne> attendu;
  } cas[] = {
      {25000.0, kCodeVI, carre},                          // 5 pixels
      {2000.0, kCodeVI, {{420, 280, 420, 280, rouge}}},  // under a pixel
      {25000.0, kCodeCA, {}},
  };
  for (const auto& c : cas) {
    PersPnt p;
    p.Init(XPoint3(kM, kM, 0), c.taille, c.code);
    Attribut a;
    a.Init();
    a.SetBase(&base);
    a.SetCouleurSeg(0xFF0000);
    p.SetAttribut(a);
    Tracer([&](DessinPers* s) { p.TraceLin(s); });
    const std::vector<Ligne> lignes = dessin_essai::Lignes(port);
    EXPECT_EQ(lignes, c.attendu) << c.taille;
    for (const Ligne& l : lignes)
      EXPECT_TRUE(l.couleur.red == 0xFFFF && l.couleur.green == 0 && l.couleur.blue == 0);
  }
  EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

}  // namespace
