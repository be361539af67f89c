// Every tool that takes points, given its points once by clicks and once typed in the window of a
// Control-click: absolute, relative to the last point, and typed with the pointer still on the
// pixel of the click before. Each way must leave the same database, byte for byte as it is saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "OutilsEssai.h"
#include "platform/framework/Commands.h"
#include "tools/FoncCercle.h"
#include "tools/FoncContour.h"
#include "tools/FoncCota.h"
#include "tools/FoncCrBloc.h"
#include "tools/FoncBloc.h"
#include "tools/FoncPiece.h"
#include "tools/FoncPoint.h"
#include "tools/FoncSegment.h"
#include "tools/FoncTexte.h"

using outils_essai::DocumentOutils;

namespace {

// How the points reach the tool.
enum class Entree { kClics, kAbsolus, kRelatifs, kApresUnClic };

const char* Nom(Entree e) {
  switch (e) {
    case Entree::kClics: return "clicks";
    case Entree::kAbsolus: return "typed absolute";
    case Entree::kRelatifs: return "typed relative";
    default: return "clicks, each followed by a point typed on its pixel";
  }
}

// A tool and its points, in centimetres of the plan.
struct Outil {
  const char* nom;
  int16_t commande;
  std::vector<XPoint2> points;
};

class PointsTapesTest : public DocumentOutils {
 protected:
  // The database as the document writes it.
  std::string Base() {
    const std::filesystem::path fichier = temp_.root() / "base.kiv";
    EXPECT_EQ(SauverDocumentKiV(*base_, fichier, gPrefDataHead), 0);
    std::ifstream in(fichier, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // The tool's points given one way in a new document (element snapping off, so that a click
  // gives the grid point under it); the database it leaves.
  std::string Faire(const Outil& o, Entree e) {
    Ouvrir();
    doc_->GetPrefs()->fPrefSnap->fOption[PrefSnap::kSnap] = 0;
    EXPECT_TRUE(host_.chooseCommand(o.commande));
    // Where the pointer rests while points are typed: away from every point of the table, so that
    // no offset from it that the window shows reads as a point typed.
    const platform::Point loin = Pixel(-1230000, -1070000);
    platform::Point clic = loin;
    for (size_t i = 0; i < o.points.size(); ++i) {
      const XPoint3 p(o.points[i].x * 1000, o.points[i].y * 1000, 0);
      switch (e) {
        case Entree::kClics: Clic(p.x, p.y); break;
        case Entree::kAbsolus: Taper(p, true, loin); break;
        case Entree::kRelatifs: Taper(p, false, loin); break;
        case Entree::kApresUnClic:
          if (i % 2 == 0) {
            clic = Pixel(p.x, p.y);
            host_.click(*vue_, clic);
          } else {
            Taper(p, false, clic);
          }
          break;
      }
    }
    EXPECT_TRUE(host_.dialogs().scriptDone());
    std::string base = Base();
    doc_->setChanged(false);
    EXPECT_TRUE(host_.chooseCommand(platform::kCommandClose));
    app_.processCommands();
    return base;
  }
};

TEST_F(PointsTapesTest, EveryToolBuildsTheSameFromTypedPointsAsFromClicks) {
  char hall[] = "Hall";
  gInputTexte.SetStr(hall);
  const std::vector<Outil> outils = {
      {"wall", kCmdMur, {{0, 0}, {50, 0}, {0, 100}, {300, 100}}},
      {"chain of walls", kCmdMursChaines, {{0, 0}, {1000, 0}, {1000, 800}, {0, 800}, {0, 0}, {0, 0}}},
      {"block on four points", kCmdBloc4Pt, {{0, 0}, {300, 0}, {300, 200}, {0, 200}}},
      {"fixed length, centred", kCmdBloc2PtCentre, {{0, 0}, {300, 0}}},
      {"fixed length, from the start", kCmdBloc2PtDebut, {{0, 0}, {300, 0}}},
      {"block at its insertion point", kCmdBlocCentre, {{100, 100}}},
      {"prism of three blocks", kCmdBloc3Pt, {{0, 0}, {300, 0}, {0, 300}}},
      {"prism on the working plane", kCmdBloc3PtPlan, {{0, 0}, {300, 0}, {0, 300}}},
      {"segment", kCmdSeg, {{0, 0}, {300, 0}}},
      {"chain of segments", kCmdSegChaine, {{0, 0}, {500, 0}, {500, -400}, {0, -400}, {0, -400}}},
      {"segment of fixed length", kCmdSegLongueur, {{0, 0}, {300, 0}}},
      {"segment centred", kCmdSegCentre, {{0, 0}, {300, 0}}},
      {"offset segment", kCmdSegDecale, {{0, 0}, {300, 0}}},
      {"closed parallels", kCmdSegFerme, {{0, 0}, {300, 0}}},
      {"circle at its centre", kCmdCercleCentre, {{200, 100}}},
      {"circle on a diameter", kCmdCercleDiametre, {{0, 300}, {400, 300}}},
      {"circle through three points", kCmdCercle3Pt, {{0, 0}, {0, 300}, {100, 300}}},
      {"circle by centre and point", kCmdCercleCentrePt, {{200, 0}, {0, 0}}},
      {"concentric circles", kCmdCerclesConcentr, {{0, -500}, {100, -500}, {200, -500}, {200, -500}}},
      {"arc through three points", kCmdArc3Pt, {{100, 0}, {-100, 0}, {0, 100}}},
      {"arc at its centre", kCmdArcCentre, {{0, 0}}},
      {"arc by centre and point", kCmdArcCentrePt, {{0, -400}, {400, -400}}},
      {"arc by centre and directions", kCmdArcCentreRayon, {{0, -400}, {400, -400}, {0, -300}}},
      {"arc by centre, start and direction", kCmdArcCentreDir, {{0, -400}, {400, -400}, {0, -300}}},
      {"contour", kCmdContour, {{0, 0}, {300, 0}, {300, 200}, {0, 200}, {0, 200}}},
      {"open contour", kCmdContourV, {{0, 0}, {300, 0}, {300, 200}, {300, 200}}},
      {"rectangle", kCmdContourRect, {{0, 0}, {300, 200}}},
      {"rounded rectangle", kCmdContourRectArrondi, {{0, 0}, {300, 200}}},
      {"regular polygon", kCmdPolygone, {{0, 0}, {100, 0}}},
      {"ellipse", kCmdEllipse, {{0, 0}, {300, 0}, {0, 200}}},
      {"room", kCmdPiece, {{0, 0}, {300, 0}, {300, 200}, {0, 200}, {0, 200}, {150, 100}}},
      {"dimension", kCmdCota2Pt, {{0, 0}, {200, 0}, {100, 30}}},
      {"chain of dimensions", kCmdCotaChaine, {{0, 0}, {100, 0}, {300, 0}, {300, 0}, {300, 50}}},
      {"angle", kCmdCotaAngle, {{0, 0}, {100, 0}, {0, 100}, {50, 50}, {80, 80}}},
      {"point", kCmdPntB, {{100, 100}}},
      {"point at a distance", kCmdPntBDistance, {{0, 0}, {400, 0}}},
      {"points dividing a line", kCmdNPntB, {{0, 0}, {300, 0}}},
      {"text", kCmdTexte, {{100, 100}}},
  };
  for (const Outil& o : outils) {
    SCOPED_TRACE(o.nom);
    const std::string clics = Faire(o, Entree::kClics);
    // Each tool builds something from its clicks, else the table tells nothing of it.
    EXPECT_GT(clics.size(), Faire({o.nom, o.commande, {}}, Entree::kClics).size());
    for (Entree e : {Entree::kAbsolus, Entree::kRelatifs, Entree::kApresUnClic}) {
      SCOPED_TRACE(Nom(e));
      EXPECT_TRUE(Faire(o, e) == clics) << "not the database the clicks made";
    }
  }
}

// A point typed straight above the last click shows on its pixel, yet it is another point: Copy
// by Moving takes it and copies up.
TEST_F(PointsTapesTest, APointTypedStraightAboveTheLastClickIsTaken) {
  constexpr int16_t kCopierParDeplacement = 11010;
  ASSERT_TRUE(host_.chooseCommand(kCmdSeg));
  Clic(0, 0);
  Clic(100000, 0);
  ASSERT_EQ(Vivants(kTypeSegment3).size(), 1u);
  ASSERT_EQ(doc_->DoMenuChoice(110), 0);  // Select All
  ASSERT_TRUE(host_.chooseCommand(kCopierParDeplacement));
  Clic(0, 0);
  Taper(XPoint3(0, 0, 280000), true, Pixel(0, 0));
  EXPECT_TRUE(host_.dialogs().scriptDone());
  const std::vector<uint32_t> segs = Vivants(kTypeSegment3);
  ASSERT_EQ(segs.size(), 2u) << Ligne();
  XPoint3 a, b;
  ElemBase* copie = base_->GetElemBase(segs[1]);
  copie->GetPt(&a, 0);
  copie->GetPt(&b, 1);
  base_->Unlock();
  EXPECT_EQ(a.z, 280000);
  EXPECT_EQ(b.z, 280000);
}

}  // namespace
