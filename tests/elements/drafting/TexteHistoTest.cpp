// Texts built from their histories: at one point, at a point facing a direction point, along two
// points, and the label of a room that follows the room on every replay (through the drafting
// services' room label, answered here by a stand-in room).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

#include "TexteEssai.h"
#include "database/Element3D.h"

using dessin_essai::BaseTexte;
using dessin_essai::Libre;
using dessin_essai::Proche;
using dessin_essai::Sur;
using dessin_essai::Vecteur;

namespace {

// A stand-in room: only its type code and an area to put in its label.
class PieceEssai : public Element3D {
 public:
  PieceEssai() { SetTaille(static_cast<uint32_t>(sizeof(PieceEssai))); }
  uint32_t GetType() const override { return kTypeContourPiece; }
  int32_t fAire = 0;
};

// Rooms label themselves "Area <n>"; a negative area gives no label.
class ServicesPiece : public ServicesDessin {
 public:
  bool EtiquettePiece(ElemBase* piece, char* out, int32_t size) override {
    const int32_t aire = static_cast<PieceEssai*>(piece)->fAire;
    if (aire < 0) return false;
    std::snprintf(out, static_cast<size_t>(size), "Area %d", static_cast<int>(aire));
    return true;
  }
};

class TexteHisto : public BaseTexte {
 protected:
  void SetUp() override {
    BaseTexte::SetUp();
    ASSERT_EQ(EnregistrerTypeElem<PieceEssai>(kTypeContourPiece, sizeof(PieceEssai)), 0);
    ServicesElements::Installer(&fPieces);
  }
  uint32_t AjouterPiece(int32_t aire) {
    return Ajouter(kTypeContourPiece, sizeof(PieceEssai),
                   [&](ElemBase* e) { static_cast<PieceEssai*>(e)->fAire = aire; });
  }
  // The label of `piece`, level at (100, 100, 0), one metre high.
  uint32_t AjouterEtiquette(uint32_t piece, int16_t* resultat);
  ServicesPiece fPieces;
};

const XVecteur3 kHaut(0, 0, 1000);

uint32_t TexteHisto::AjouterEtiquette(uint32_t piece, int16_t* resultat) {
  return AjouterTexteHisto(
      kFnTxtPiece, {Vecteur(kHaut), Libre(XPoint3(100, 100, 0)), Sur(XPoint3(), piece)}, {1000},
      resultat);
}

TEST_F(TexteHisto, OnePointLiesHorizontalInItsPlane) {
  Style(fStyle)->SetLargeurSurHauteur(0.8);
  base.GetListeStyleTxt()->Unlock();
  struct Cas {
    XVecteur3 normale;
    XVecteur3 largeur, hauteur;
  };
  for (const Cas& c :
       {Cas{kHaut, {800, 0, 0}, {0, 1000, 0}}, Cas{-kHaut, {-800, 0, 0}, {0, -1000, 0}}}) {
    int16_t r = 1;
    const uint32_t id =
        AjouterTexteHisto(kFnTxt1Pt, {Vecteur(c.normale), Libre(XPoint3(5, 6, 7))}, {300}, &r);
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(Proche(Txt(id)->OrigineStockee(), XPoint3(5, 6, 7)));
    EXPECT_TRUE(Proche(XPoint3() + Txt(id)->VecLargeurStocke(), XPoint3() + c.largeur));
    EXPECT_TRUE(Proche(XPoint3() + Txt(id)->VecHauteurStocke(), XPoint3() + c.hauteur));
  }
  // With its own height the parameter gives the height.
  int16_t r = 1;
  const uint32_t id = AjouterTexteHisto(kFnTxt1Pt, {Vecteur(kHaut), Libre(XPoint3())}, {300}, &r,
                                        [](Texte* t) { t->FlagON(kTexteHauteurPropre); });
  EXPECT_EQ(r, 0);
  EXPECT_TRUE(Proche(XPoint3() + Txt(id)->VecLargeurStocke(), XPoint3(240, 0, 0)));
}

// The box goes on the side of the insertion point that faces the direction point.
TEST_F(TexteHisto, DirectionPointChoosesTheAttachPoint) {
  struct Cas {
    XPoint3 q;
    int16_t attache;
  };
  const double a = -10.0 * M_PI / 180.0;
  const Cas cas[] = {
      {{0, -100, 0}, 2},                               // below: top edge middle on the point
      {{0, 100, 0}, 8},                                // above
      {{0, 0, 0}, 8},                                  // on the point itself
      {{100 * std::cos(a), 100 * std::sin(a), 0}, 1},  // right, 10 degrees down
      {{-100, 0, 0}, 6},                               // left: middle of the right edge
      {{100, 0, 0}, 4},                                // right: middle of the left edge
      {{100, 1, 0}, 7},                                // right, a little up
      {{-100, -100, 0}, 3},
      {{-100, 100, 0}, 9},
      {{100, 100, 0}, 7},
  };
  for (const Cas& c : cas) {
    int16_t r = 1;
    const uint32_t id =
        AjouterTexteHisto(kFnTxtLTexte, {Vecteur(kHaut), Libre(XPoint3()), Libre(c.q)}, {1000}, &r);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(Txt(id)->GetAttachPt(), c.attache) << c.q.x << " " << c.q.y;
    XPoint3 p;
    Txt(id)->GetPt(&p, c.attache);
    EXPECT_TRUE(Proche(p, XPoint3()));
  }
  // A text without width fails like the one-point text.
  int16_t r = 0;
  Style(fStyle)->SetLargeurSurHauteur(0);
  base.GetListeStyleTxt()->Unlock();
  AjouterTexteHisto(kFnTxtLTexte, {Vecteur(kHaut), Libre(XPoint3()), Libre(XPoint3(1, 0, 0))},
                    {1000}, &r);
  EXPECT_EQ(r, -1);
}

TEST_F(TexteHisto, AlongTwoPoints) {
  int16_t r = 1;
  uint32_t id = AjouterTexteHisto(kFnTxt2PtParagraphe,
                                  {Vecteur(kHaut), Libre(XPoint3()), Libre(XPoint3(3000, 4000, 0))},
                                  {1000, 0}, &r);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(Txt(id)->GetLargeurParagraphe(), 5000);
  EXPECT_TRUE(Proche(XPoint3() + Txt(id)->VecLargeurStocke(), XPoint3(3000, 4000, 0)));
  EXPECT_TRUE(Proche(XPoint3() + Txt(id)->VecHauteurStocke(), XPoint3(-800, 600, 0)));
  // 1404 does not wrap; the offset moves the insertion point up in the plane.
  id = AjouterTexteHisto(kFnTxt2Pt,
                         {Vecteur(kHaut), Libre(XPoint3(10, 0, 0)), Libre(XPoint3(5000, 0, 0))},
                         {1000, 300}, &r);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(Txt(id)->GetLargeurParagraphe(), 0);
  EXPECT_TRUE(Proche(Txt(id)->OrigineStockee(), XPoint3(10, 300, 0)));
  // Without the offset parameter there is no offset.
  id = AjouterTexteHisto(kFnTxt2Pt, {Vecteur(kHaut), Libre(XPoint3()), Libre(XPoint3(5, 0, 0))},
                         {1000}, &r);
  EXPECT_EQ(r, 0);
  EXPECT_TRUE(Proche(Txt(id)->OrigineStockee(), XPoint3()));
  // Equal points, and a function that is no text's.
  AjouterTexteHisto(kFnTxt2Pt, {Vecteur(kHaut), Libre(XPoint3(1, 1, 0)), Libre(XPoint3(1, 1, 0))},
                    {1000, 0}, &r);
  EXPECT_EQ(r, -1);
  AjouterTexteHisto(1402, {Vecteur(kHaut), Libre(XPoint3())}, {1000}, &r);
  EXPECT_EQ(r, -1);
}

TEST_F(TexteHisto, RoomLabelFollowsItsRoom) {
  const uint32_t piece = AjouterPiece(12);
  int16_t r = 1;
  const uint32_t id = AjouterEtiquette(piece, &r);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(Txt(id)->GetTexte(), u"Area 12");
  XPoint3 min0, max0;
  Txt(id)->GetEncombrement(&min0, &max0);
  // The room changes: the next replay writes its new label, and the box follows the text.
  static_cast<PieceEssai*>(base.GetElemBase(piece))->fAire = 1250;
  EXPECT_EQ(Txt(id)->ExecuteHistos(), 0);
  EXPECT_EQ(Txt(id)->GetTexte(), u"Area 1250");
  XPoint3 min1, max1;
  Txt(id)->GetEncombrement(&min1, &max1);
  EXPECT_NEAR(max1.x - max0.x, 2 * 500, 1e-9);  // two characters more
  // A room that gives no label keeps the current text.
  static_cast<PieceEssai*>(base.GetElemBase(piece))->fAire = -1;
  EXPECT_EQ(Txt(id)->ExecuteHistos(), 0);
  EXPECT_EQ(Txt(id)->GetTexte(), u"Area 1250");
}

// Turning a text built from its history turns the history and rebuilds the text from it at once:
// what shows is what a later rebuild gives. Along two points the text then reads the other way;
// a label, level in its plane, keeps its reading direction, its insertion point mirrored.
TEST_F(TexteHisto, ATextTurnedOverShowsWhatItsHistoryGives) {
  const uint32_t piece = AjouterPiece(12);
  int16_t r = 1;
  const uint32_t etiquette = AjouterEtiquette(piece, &r);
  ASSERT_EQ(r, 0);
  const uint32_t ligne = AjouterTexteHisto(
      kFnTxt2Pt, {Vecteur(kHaut), Libre(XPoint3(0, 5000, 0)), Libre(XPoint3(4000, 5000, 0))},
      {1000, 0}, &r);
  ASSERT_EQ(r, 0);
  struct Cas {
    uint32_t id;
    double sens;  // the reading direction after the turn, against the one before
  };
  for (const Cas& c : {Cas{etiquette, 1}, Cas{ligne, -1}}) {
    Texte* t = Txt(c.id);
    const XVecteur3 largeur = t->VecLargeurStocke(), hauteur = t->VecHauteurStocke();
    const XPoint3 o0 = t->OrigineStockee();
    XPoint3 min0, max0;
    t->GetEncombrement(&min0, &max0);
    EXPECT_EQ(t->Retourner(), 1);
    EXPECT_TRUE(t->HasHistorique());
    EXPECT_TRUE(Proche(XPoint3() + t->VecLargeurStocke(), XPoint3() + largeur * c.sens, 1e-6));
    EXPECT_TRUE(Proche(XPoint3() + t->VecHauteurStocke(), XPoint3() + hauteur * c.sens, 1e-6));
    // The insertion point is mirrored about the middle of the box, across the reading direction.
    EXPECT_NEAR(t->OrigineStockee().x, min0.x + max0.x - o0.x, 1e-6);
    EXPECT_NEAR(t->OrigineStockee().y, o0.y, 1e-6);
    // A rebuild changes nothing more.
    const XPoint3 o = t->OrigineStockee();
    const XVecteur3 l = t->VecLargeurStocke(), h = t->VecHauteurStocke();
    EXPECT_EQ(t->ExecuteHistos(), 0);
    EXPECT_TRUE(Proche(t->OrigineStockee(), o, 1e-9));
    EXPECT_TRUE(Proche(XPoint3() + t->VecLargeurStocke(), XPoint3() + l, 1e-9));
    EXPECT_TRUE(Proche(XPoint3() + t->VecHauteurStocke(), XPoint3() + h, 1e-9));
  }
}

TEST_F(TexteHisto, LabelOfSomethingElseKeepsItsText) {
  const uint32_t segment = AjouterSegment(XPoint3(), XPoint3(10, 0, 0));
  int16_t r = 1;
  uint32_t id =
      AjouterTexteHisto(kFnTxtPiece, {Vecteur(kHaut), Libre(XPoint3()), Sur(XPoint3(), segment)},
                        {1000}, &r, [](Texte* t) { t->SetTexte(u"Kept"); });
  EXPECT_EQ(r, 0);
  EXPECT_EQ(Txt(id)->GetTexte(), u"Kept");
  // Without a third point the label fails at once, having only placed its insertion point.
  id = AjouterTexteHisto(kFnTxtPiece, {Vecteur(kHaut), Libre(XPoint3(4, 5, 6))}, {1000}, &r);
  EXPECT_EQ(r, -1);
  EXPECT_EQ(Txt(id)->OrigineStockee(), XPoint3(4, 5, 6));
  EXPECT_EQ(Txt(id)->VecLargeurStocke(), XVecteur3(666, 666, 666));
}

// A copy takes every text field and leaves the bytes of the destination's history as they were.
TEST(TexteCopie, CopyLeavesTheHistory) {
  const uint32_t taille = sizeof(Texte) + Historique::GetTaille(2, 1);
  alignas(16) unsigned char place[sizeof(Texte) + 512];
  ASSERT_LE(taille, sizeof place);
  auto* t = new (place) Texte;
  t->SetTaille(taille);
  Historique* h = nullptr;
  ASSERT_EQ(t->GetNewHistorique(&h, kFnTxt1Pt, 2, 1), 0);
  Texte autre;
  const XPoint3 o(7, 8, 9);
  autre.SetOrigine(&o);
  autre.SetAttachPt(4);
  autre.SetLargeurParagraphe(3000);
  autre.SetTexte(u"Other");
  *t = autre;
  EXPECT_EQ(t->GetTexte(), u"Other");
  EXPECT_EQ(t->OrigineStockee(), o);
  EXPECT_EQ(t->GetAttachPt(), 4);
  EXPECT_EQ(t->GetLargeurParagraphe(), 3000);
  EXPECT_EQ(t->GetHistoriquePos()->GetNumFonction(), kFnTxt1Pt);
  EXPECT_EQ(t->GetHistoriquePos()->GetNbPntC(), 2u);
  t->~Texte();
}

}  // namespace
