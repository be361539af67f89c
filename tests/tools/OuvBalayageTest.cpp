// The opening tools clicked all around the walls of a small house, as a user clicks: on each face
// line, a few pixels inside and outside each face, near the ends and beside the partition. After
// each click the opening (or the frame, or the edit) is in the wall whose face is nearest the
// click within the pick radius, or nothing is made and a message says why; an opening with a
// frame has the frame's size whichever face is clicked; nothing is made in another wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "BalayageEssai.h"
#include "database/BddListe.h"
#include "database/FichierKiV.h"
#include "elements/building/Accessoire.h"
#include "elements/building/Ouv.h"
#include "foundation/TFileName.h"
#include "params/HuiParam.h"
#include "params/OuvParam.h"
#include "platform/Files.h"
#include "tools/FoncEditOuv.h"
#include "tools/FoncHui.h"
#include "tools/FoncOuv.h"

using balayage_essai::FaceMaison;
using balayage_essai::MaisonOutils;
namespace fs = std::filesystem;

namespace {

// The extent of an opening or a frame: along its wall, across it, and in height.
struct Etendue {
  double debut = 2e20, fin = -2e20;  // along the wall
  double bas = 2e20, haut = -2e20;
  double largeur() const { return fin - debut; }
  double hauteur() const { return haut - bas; }
};

class OuvBalayageTest : public MaisonOutils {
 protected:
  OuvParam& Ouvs() { return *doc_->GetPrefs()->fOuvParam; }

  // The pick radius of the view, in pixels.
  double RayonPixels() {
    const double rayon =
        doc_->GetPrefs()->fSelectParam->GetRayonCalage(d_->GetNum(), d_->GetDen());
    const XPoint3 a = Modele(platform::Point{0, 0}), b = Modele(platform::Point{1, 0});
    return rayon / std::fabs(b.x - a.x);
  }

  // A frame library of one casement of two leaves 45 cm wide, 5 cm deep and 1.2 m high with a gap
  // of 10 cm between them (1 m × 5 cm × 1.2 m), chosen in the frame parameters.
  void ChoisirCroisee() {
    const fs::path chemin = temp_.root() / "Croisee.kiv";
    ASSERT_EQ(outils_essai::ChoisirHuisseries(
                  *doc_, chemin,
                  {{XPoint3(0, 0, 0), XPoint3(45000, 5000, 120000)},
                   {XPoint3(55000, 0, 0), XPoint3(100000, 5000, 120000)}}),
              1u);
  }

  // The extent of an element's box along the wall of face f (an opening by its corners, a frame by
  // its bounding box).
  Etendue Mesure(uint32_t id, const FaceMaison& f) {
    Etendue e;
    ElemBase* el = base_->GetElemBase(id);
    std::vector<XPoint3> pts;
    if (el != nullptr && el->GetType() == kTypeOuverture) {
      for (uint32_t k = 0; k < 8; ++k) {
        XPoint3 p;
        static_cast<Ouv*>(el)->GetPt8(&p, k);
        pts.push_back(p);
      }
    } else if (el != nullptr) {
      XPoint3 mn, mx;
      el->CalculEncombrement();
      el->GetEncombrement(&mn, &mx);
      pts = {mn, mx};
    }
    base_->Unlock();
    for (const XPoint3& p : pts) {
      const double le = p.x * f.ny - p.y * f.nx;
      e.debut = std::min(e.debut, le), e.fin = std::max(e.fin, le);
      e.bas = std::min(e.bas, p.z), e.haut = std::max(e.haut, p.z);
    }
    return e;
  }
  uint32_t Pere(uint32_t id) {
    ElemBase* e = base_->GetElemBase(id);
    const uint32_t p = e != nullptr ? e->GetIDPere() : 0;
    base_->Unlock();
    return p;
  }
  // The living elements of a kind made since `avant` elements were listed.
  std::vector<uint32_t> Nouveaux(uint32_t type, const std::vector<uint32_t>& avant) {
    std::vector<uint32_t> n;
    for (uint32_t id : Vivants(type))
      if (std::find(avant.begin(), avant.end(), id) == avant.end()) n.push_back(id);
    return n;
  }
  void Annuler() { ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler)); }
  void Effacer() { gAfficheMessageBuffer[0] = 0; }
  // The pointer passes over the partition, far from the clicks to come: a wall the tools could
  // wrongly remember.
  void SurvolerCloison() { host_.moveMouse(*vue_, Pixel(0, 300000)); }
};

// The pixels a user clicks around a face: on its line, 1 to 3 pixels into the wall and out of it,
// at fractions of the face's stretch from near one end to near the other.
struct PointClic {
  const FaceMaison* face;
  double t;
  int n;
};
std::vector<PointClic> Grille(const std::vector<FaceMaison>& faces,
                              std::initializer_list<double> ts) {
  std::vector<PointClic> g;
  for (const FaceMaison& f : faces)
    for (double t : ts)
      for (int n : {0, -1, -2, -3, 1, 2, 3}) g.push_back({&f, t, n});
  return g;
}

// The house the sweeps click on: its faces where the table says, each face line nearest its own
// face.
TEST_F(OuvBalayageTest, TheHouseStandsWhereItsFacesAreListed) {
  EXPECT_TRUE(outils_essai::Proche(Coin(sud_, 0), XPoint3(-485000, -385000, 0)) ||
              outils_essai::Proche(Coin(sud_, 0), XPoint3(-515000, -415000, 0)));
  for (const FaceMaison& f : Faces()) {
    SCOPED_TRACE(f.nom);
    for (int n : {0, 1, -1}) {
      const platform::Point p = PixelFace(f, f.X(0.5), f.Y(0.5), n);
      double dist = 0;
      const FaceMaison* g = FacePlusProche(p, 5, &dist);
      ASSERT_NE(g, nullptr);
      EXPECT_EQ(std::string(g->nom), f.nom);
      EXPECT_NEAR(dist, std::abs(n), 0.01);
    }
  }
  EXPECT_GE(RayonPixels(), 3.0) << "the sweeps' clicks lie within the pick radius of a face";
}

// Building ▸ Opening: after the pointer has passed over the partition, each click cuts the opening
// into the wall whose face is nearest, or says why it cuts none.
TEST_F(OuvBalayageTest, AnOpeningGoesIntoTheWallWhoseFaceIsNearestTheClick) {
  ASSERT_TRUE(host_.chooseCommand(kCmdOuv));
  const double rayon = RayonPixels();
  const std::vector<FaceMaison> faces = Faces();
  const std::vector<PointClic> grille = Grille(faces, {0.2, 0.5, 0.8});
  ASSERT_EQ(grille.size(), 12u * 3 * 7);
  for (const PointClic& c : grille) {
    const platform::Point p = PixelFace(*c.face, c.face->X(c.t), c.face->Y(c.t), c.n);
    SCOPED_TRACE(std::string(c.face->nom) + " t=" + std::to_string(c.t) +
                 " n=" + std::to_string(c.n));
    const FaceMaison* attendue = FacePlusProche(p, rayon);
    ASSERT_NE(attendue, nullptr);
    SurvolerCloison();
    Effacer();
    ClicPixel(p);
    const std::vector<uint32_t> ouvs = Vivants(kTypeOuverture);
    if (c.t == 0.5) {
      ASSERT_EQ(ouvs.size(), 1u) << Ligne();
    }
    if (ouvs.empty()) {
      // Near a face's end the opening would overrun its wall: that, and nothing else, is said.
      EXPECT_NE(c.t, 0.5);
      EXPECT_EQ(Ligne(), GetKivMessage(kMessageOuvHorsBloc)) << "nothing made";
      continue;
    }
    ASSERT_EQ(ouvs.size(), 1u);
    EXPECT_EQ(Pere(ouvs[0]), attendue->mur) << "made in another wall";
    Annuler();
  }
  // Far from every wall: nothing, and the message says why.
  SurvolerCloison();
  Effacer();
  ClicDecale(250000, 0, 0, 0);
  EXPECT_TRUE(Vivants(kTypeOuverture).empty());
  EXPECT_EQ(Ligne(), GetKivMessage(kMessageOuvSansMur));
}

// The clicks of the report: 2 pixels into the east room beside the east wall's inner face, the
// north wall's inner face, and the south wall's outer face beside a window cut already.
TEST_F(OuvBalayageTest, OpeningsBesideThePartitionGoIntoTheClickedWall) {
  ASSERT_TRUE(host_.chooseCommand(kCmdOuv));
  host_.moveMouse(*vue_, Pixel(-250000, -400000));
  ClicDecale(-250000, -400000, 0, 0);
  ASSERT_EQ(Vivants(kTypeOuverture).size(), 1u) << Ligne();
  const std::vector<uint32_t> fenetre = Vivants(kTypeOuverture);
  struct Cas {
    const char* nom;
    platform::Point p;
    uint32_t mur;
  } cas[] = {
      {"east inner face, 2 px into the room", PixelDecale(485000, -200000, -2, 0), est_},
      {"north inner face", Pixel(250000, 385000), nord_},
      {"south outer face beside the window", Pixel(-90000, -415000), sud_},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    SurvolerCloison();
    Effacer();
    ClicPixel(c.p);
    const std::vector<uint32_t> n = Nouveaux(kTypeOuverture, fenetre);
    ASSERT_EQ(n.size(), 1u) << Ligne();
    EXPECT_EQ(Pere(n[0]), c.mur);
    Annuler();
  }
}

// Building ▸ Opening with Frame, pressed on every face, on its line and a few pixels either side:
// the opening of the frame's size (1 m × 1.2 m on the sill of 90 cm) in the wall whose face is
// nearest, and the frame of the same size in it.
TEST_F(OuvBalayageTest, AnOpeningWithFrameHasTheFramesSizeFromEveryFace) {
  ChoisirCroisee();
  Ouvs().fAllege.Set(90000.0);
  ASSERT_TRUE(host_.chooseCommand(kCmdOuvHuis));
  ASSERT_EQ(doc_->FonctionActive()->GetCommande(), static_cast<uint32_t>(kCmdOuvHuis)) << Ligne();
  const double rayon = RayonPixels();
  const std::vector<FaceMaison> faces = Faces();
  const std::vector<PointClic> grille = Grille(faces, {0.5});
  ASSERT_EQ(grille.size(), 12u * 7);
  for (const PointClic& c : grille) {
    const platform::Point p = PixelFace(*c.face, c.face->X(c.t), c.face->Y(c.t), c.n);
    SCOPED_TRACE(std::string(c.face->nom) + " n=" + std::to_string(c.n));
    const FaceMaison* attendue = FacePlusProche(p, rayon);
    ASSERT_NE(attendue, nullptr);
    SurvolerCloison();
    Effacer();
    ClicPixel(p);
    const std::vector<uint32_t> ouvs = Vivants(kTypeOuverture);
    ASSERT_EQ(ouvs.size(), 1u) << Ligne();
    EXPECT_EQ(Pere(ouvs[0]), attendue->mur) << "made in another wall";
    const Etendue o = Mesure(ouvs[0], *c.face);
    EXPECT_NEAR(o.largeur(), 100000, 2) << "the opening's width";
    EXPECT_NEAR(o.bas, 90000, 2) << "the sill";
    EXPECT_NEAR(o.hauteur(), 120000, 2) << "the opening's height";
    const std::vector<uint32_t> cadres = Vivants(kTypeAccessoire3D);
    ASSERT_EQ(cadres.size(), 1u) << "no frame placed";
    EXPECT_EQ(Pere(cadres[0]), ouvs[0]);
    const Etendue h = Mesure(cadres[0], *c.face);
    EXPECT_NEAR(h.debut, o.debut, 2) << "the frame does not fill the opening";
    EXPECT_NEAR(h.fin, o.fin, 2) << "the frame does not fill the opening";
    EXPECT_NEAR(h.hauteur(), 120000, 2);
    Annuler();
    ASSERT_TRUE(Vivants(kTypeOuverture).empty());
  }
}


// Three plain openings of different widths: in the south wall's east stretch, in the east wall and
// in the partition, each centred on a point of its wall's axis.
class OuvertesBalayageTest : public OuvBalayageTest {
 protected:
  struct Ouverte {
    uint32_t mur;
    double x, y, largeur;
    const char* faces[2];  // the names of its wall's faces in the table, where it lies
  };
  void SetUp() override {
    OuvBalayageTest::SetUp();
    if (HasFatalFailure()) return;
    ouvertes_ = {
        {sud_, 250000, -400000, 140000, {"south inner, east room", "south outer"}},
        {est_, 500000, 0, 120000, {"east inner", "east outer"}},
        {cloison_, 0, 200000, 90000, {"partition, east side", "partition, west side"}},
    };
    ASSERT_TRUE(host_.chooseCommand(kCmdOuv));
    for (const Ouverte& o : ouvertes_) {
      Ouvs().fLargeur.Set(o.largeur);
      host_.moveMouse(*vue_, Pixel(o.x, o.y));
      Clic(o.x, o.y);
      const std::vector<uint32_t> ouvs = Vivants(kTypeOuverture);
      ASSERT_EQ(ouvs.size(), ids_.size() + 1) << Ligne();
      ids_.push_back(ouvs.back());
      ASSERT_EQ(Pere(ids_.back()), o.mur);
    }
  }
  // The corners of every opening cut (the deleting tool compacts the database: an opening is
  // known by its corners, not its number).
  std::map<uint32_t, std::vector<XPoint3>> Coins() {
    std::map<uint32_t, std::vector<XPoint3>> m;
    for (uint32_t id : Vivants(kTypeOuverture)) {
      auto* o = static_cast<Ouv*>(base_->GetElemBase(id));
      for (uint32_t k = 0; o != nullptr && k < 8; ++k) {
        XPoint3 p;
        o->GetPt8(&p, k);
        m[id].push_back(p);
      }
      base_->Unlock();
    }
    return m;
  }
  const FaceMaison& Face(const char* nom) {
    faces_ = Faces();
    for (const FaceMaison& f : faces_)
      if (std::string(f.nom) == nom) return f;
    ADD_FAILURE() << nom;
    return faces_[0];
  }
  // The pixels around each opening: on each face of its wall, 0 to 3 pixels out of the face and 1
  // to 2 into the wall, at its middle and 10 pixels along either way (the opening is 18 to 28
  // pixels wide); with the opening the wall holds.
  struct Cible {
    std::string nom;
    platform::Point p, ensuite;  // the click, and 2 pixels along the wall from it
    uint32_t ouv;
  };
  std::vector<Cible> Cibles() {
    std::vector<Cible> c;
    for (size_t i = 0; i < ouvertes_.size(); ++i) {
      const Ouverte& o = ouvertes_[i];
      for (const char* nom : o.faces) {
        const FaceMaison f = Face(nom);
        const double x = f.nx != 0 ? f.x0 : o.x, y = f.ny != 0 ? f.y0 : o.y;
        for (int le : {0, -8, 8})
          for (int n : {0, 1, 2, 3, -1, -2})
            c.push_back({std::string(nom) + " n=" + std::to_string(n) + " along=" +
                             std::to_string(le),
                         PixelFace(f, x, y, n, le), PixelFace(f, x, y, n, le + 2), ids_[i]});
      }
    }
    return c;
  }

  std::vector<Ouverte> ouvertes_;
  std::vector<uint32_t> ids_;
};

// Building ▸ Frame clicked all around each opening: the frame goes into the opening of the wall
// clicked; far from every opening, nothing is placed and the message says why.
TEST_F(OuvertesBalayageTest, AFrameGoesIntoTheOpeningOfTheClickedWall) {
  ChoisirCroisee();
  ASSERT_TRUE(host_.chooseCommand(kCmdPoseHui));
  const std::vector<Cible> cibles = Cibles();
  ASSERT_EQ(cibles.size(), 3u * 2 * 3 * 6);
  for (const Cible& c : cibles) {
    SCOPED_TRACE(c.nom);
    SurvolerCloison();
    Effacer();
    ClicPixel(c.p);
    const std::vector<uint32_t> cadres = Vivants(kTypeAccessoire3D);
    ASSERT_EQ(cadres.size(), 1u) << Ligne();
    EXPECT_EQ(Pere(cadres[0]), c.ouv) << "placed in another opening";
    Annuler();
  }
  // On the south wall 2 m from its opening, and in the middle of the east room.
  for (const platform::Point p : {Pixel(50000, -385000), Pixel(250000, 0)}) {
    SurvolerCloison();
    Effacer();
    ClicPixel(p);
    EXPECT_TRUE(Vivants(kTypeAccessoire3D).empty());
    EXPECT_EQ(Ligne(), GetKivMessage(kMessageCliquerOuv));
  }
}

// The opening edits clicked all around each opening, after the pointer has passed over the
// partition's opening: only the opening of the wall clicked changes (taken, deleted, shifted, a
// jamb moved); off every opening nothing changes and the message says why.
TEST_F(OuvertesBalayageTest, TheOpeningEditsActOnTheOpeningOfTheClickedWall) {
  // Cut at 1 m, through the openings.
  d_->SetPlanTravail(XPoint3(0, 0, 100000), XVecteur3(0, 0, 1));
  struct Outil {
    int16_t commande;
    bool deuxClics;
  } outils[] = {{kCmdReprendOuv, false}, {kCmdEffaceOuv, false}, {kCmdDeplacerOuv, true},
                {kCmdDeformerOuv, true}};
  std::map<uint32_t, double> largeurs;
  for (size_t i = 0; i < ids_.size(); ++i) largeurs[ids_[i]] = ouvertes_[i].largeur;
  const std::vector<Cible> cibles = Cibles();
  ASSERT_EQ(cibles.size(), 3u * 2 * 3 * 6);
  for (const Outil& o : outils) {
    SCOPED_TRACE(o.commande);
    for (const Cible& c : cibles) {
      SCOPED_TRACE(c.nom);
      ASSERT_TRUE(host_.chooseCommand(o.commande));
      const auto avant = Coins();
      Ouvs().fLargeur.Set(1.0);
      host_.moveMouse(*vue_, Pixel(0, 200000));
      Effacer();
      ClicPixel(c.p);
      if (o.deuxClics) ClicPixel(c.ensuite);
      if (o.commande == kCmdReprendOuv) {
        EXPECT_DOUBLE_EQ(Ouvs().fLargeur.Get(), largeurs[c.ouv]) << Ligne();
        continue;
      }
      const auto apres = Coins();
      std::vector<uint32_t> changees;
      for (const auto& [id, coins] : avant) {
        bool reste = false;
        for (const auto& [autre, c2] : apres) reste = reste || c2 == coins;
        if (!reste) changees.push_back(id);
      }
      EXPECT_EQ(changees, std::vector<uint32_t>{c.ouv}) << Ligne();
      if (!changees.empty()) Annuler();
    }
    // Between the south wall's opening and the partition: nothing is taken or changed.
    ASSERT_TRUE(host_.chooseCommand(o.commande));
    const auto avant = Coins();
    Ouvs().fLargeur.Set(1.0);
    Effacer();
    ClicPixel(Pixel(50000, -385000));
    if (o.deuxClics) ClicPixel(Pixel(60000, -385000));
    EXPECT_EQ(Coins().size(), avant.size());
    for (const auto& [id, coins] : Coins()) EXPECT_EQ(coins, avant.at(id));
    EXPECT_DOUBLE_EQ(Ouvs().fLargeur.Get(), 1.0);
    EXPECT_EQ(Ligne(), GetKivMessage(o.deuxClics ? kMessageOuvRienSousClic : kMessageCliquerOuv));
  }
}

}  // namespace
