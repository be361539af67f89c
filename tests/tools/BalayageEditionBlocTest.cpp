// Every tool of the command table that edits walls, run over the two-room house furnished with a
// window in the south wall and a door in the partition, each with its frame, and both rooms found
// around a click and labelled. The tools are found by their kind (the face and edge edits, the
// lasso stretch, the moves of the selection, the joints, the frame turns), so that a new one of
// these kinds joins the sweep. After each gesture, after a redraw, after a rebuild from the
// histories and after its undo: every frame lies in its opening where its history puts it, and
// every room label shows the room's text (its area) as the quantity survey writes it; a rebuild
// moves nothing, and once undone the walls, openings and frames are as they were. The house is
// built with the histories kept, and again with them dropped.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "BalayageEssai.h"
#include "app/RegistreCommandes.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "elements/building/Accessoire.h"
#include "elements/building/Ouv.h"
#include "elements/drafting/ContourPiece.h"
#include "elements/drafting/Texte.h"
#include "interaction/FoncManipulation.h"
#include "params/ElargirBlocParam.h"
#include "params/OuvParam.h"
#include "tools/FoncDeformerBlocLasso.h"
#include "tools/FoncEditBloc.h"
#include "tools/FoncHui.h"
#include "tools/FoncOuv.h"
#include "tools/FoncPiece.h"
#include "tools/FoncRaccord.h"

using balayage_essai::kDemiEp;
using balayage_essai::kDemiX;
using balayage_essai::kDemiY;

namespace {

constexpr int16_t kOutilSelection = 9998;
constexpr int16_t kRedessiner = 31013;  // View ▸ Redraw
constexpr int16_t kRejouer = 32229;     // Rebuild from History

// The kinds of tool the sweep runs, each with its gestures.
enum class Sorte { kFace, kLasso, kDeplacement, kRaccord, kTourCadre };

const char* Nom(Sorte s) {
  switch (s) {
    case Sorte::kFace: return "face or edge edit";
    case Sorte::kLasso: return "stretch";
    case Sorte::kDeplacement: return "move of the selection";
    case Sorte::kRaccord: return "joint";
    case Sorte::kTourCadre: return "frame turn";
  }
  return "";
}

// A box from its corners.
struct Boite {
  XPoint3 mini{2e20, 2e20, 2e20}, maxi{-2e20, -2e20, -2e20};
  void Ajouter(const XPoint3& p) {
    mini = XPoint3(std::min(mini.x, p.x), std::min(mini.y, p.y), std::min(mini.z, p.z));
    maxi = XPoint3(std::max(maxi.x, p.x), std::max(maxi.y, p.y), std::max(maxi.z, p.z));
  }
  bool Contient(const Boite& b, double tol) const {
    return b.mini.x >= mini.x - tol && b.mini.y >= mini.y - tol && b.mini.z >= mini.z - tol &&
           b.maxi.x <= maxi.x + tol && b.maxi.y <= maxi.y + tol && b.maxi.z <= maxi.z + tol;
  }
};
std::ostream& operator<<(std::ostream& o, const Boite& b) {
  return o << "(" << b.mini.x << ", " << b.mini.y << ", " << b.mini.z << ")-(" << b.maxi.x << ", "
           << b.maxi.y << ", " << b.maxi.z << ")";
}

class BalayageEditionBlocTest : public balayage_essai::MaisonOutils,
                                public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    MaisonOutils::SetUp();
    if (HasFatalFailure()) return;
    doc_->GetPrefs()->fPrefSnap->fOption[PrefSnap::kHistorique] = GetParam() ? 1 : 0;
    Meubler();
  }
  // The house built and furnished again in a new document, for the rows after one whose undo
  // left it changed.
  void Reprendre() {
    Ouvrir();
    Construire();
    doc_->GetPrefs()->fPrefSnap->fOption[PrefSnap::kHistorique] = GetParam() ? 1 : 0;
    Meubler();
    doc_->GetPrefs()->fElargirBlocParam->fElargissement.Set(10000);
  }

  // A frame library of one casement 1 m wide, 5 cm deep and 1.2 m high; a window with its frame
  // in the south wall of the east room, on a sill of 90 cm, and a door with its frame in the
  // partition; both rooms found around a click, each labelled in its middle.
  void Meubler() {
    ASSERT_EQ(outils_essai::ChoisirHuisseries(*doc_, temp_.root() / "Croisee.kiv",
                                              {{XPoint3(0, 0, 0), XPoint3(100000, 5000, 120000)}}),
              1u);
    OuvParam& ouvs = *doc_->GetPrefs()->fOuvParam;
    ASSERT_TRUE(host_.chooseCommand(kCmdOuvHuis));
    ouvs.fAllege.Set(90000.0);
    host_.moveMouse(*vue_, Pixel(250000, -kDemiY + kDemiEp));
    Clic(250000, -kDemiY + kDemiEp);
    ouvs.fAllege.Set(0.0);
    host_.moveMouse(*vue_, Pixel(kDemiEp, -150000));
    Clic(kDemiEp, -150000);
    ASSERT_EQ(Vivants(kTypeOuverture).size(), 2u) << Ligne();
    ASSERT_EQ(Vivants(kTypeHuisserie).size(), 2u) << Ligne();
    ASSERT_TRUE(host_.chooseCommand(kCmdPieceAuto));
    for (double x : {250000.0, -250000.0}) {
      Clic(x, 0);
      Clic(x > 0 ? -700000 : 700000, 600000);
      Clic(x, 0);
    }
    ASSERT_EQ(Vivants(kTypeContourPiece).size(), 2u) << Ligne();
    ASSERT_EQ(Vivants(kTypeTexte).size(), 2u) << Ligne();
    ASSERT_TRUE(host_.chooseCommand(kOutilSelection));
    Verifier("furnished");
  }

  // The kind of the tool of a command, from the tool the document makes of it.
  static bool SorteDe(Fonction* f, Sorte* s) {
    if (f == nullptr) return false;
    if (dynamic_cast<FoncDeformerBloc*>(f) != nullptr)
      *s = Sorte::kFace;
    else if (dynamic_cast<FoncDeformerBlocLasso*>(f) != nullptr)
      *s = Sorte::kLasso;
    else if (typeid(*f) == typeid(FoncManipulation))
      *s = Sorte::kDeplacement;
    else if (dynamic_cast<FoncRaccord*>(f) != nullptr)
      *s = Sorte::kRaccord;
    else if (dynamic_cast<FoncRotHui*>(f) != nullptr)
      *s = Sorte::kTourCadre;
    else
      return false;
    return true;
  }

  // The gestures of each kind over the walls that hold the openings and bound the rooms.
  std::vector<std::pair<std::string, std::function<void()>>> Gestes(Sorte s) {
    const double sud = -kDemiY + kDemiEp, est = kDemiX + kDemiEp;
    switch (s) {
      case Sorte::kFace:
        // The south wall's inner face beside the window, the east wall's outer face (the walls
        // joined to it follow), the partition's face beside the door. The second click (for the
        // edits that move to a point) is 40 cm further into the room, or out of the house.
        return {
            {"south wall by the window", [=, this] { Choisir(330000, sud, 330000, sud + 40000); }},
            {"east wall", [=, this] { Choisir(est, 100000, est + 100000, 100000); }},
            {"partition by the door",
             [=, this] { Choisir(kDemiEp, -300000, kDemiEp + 40000, -300000); }}};
      case Sorte::kLasso:
        // The east end of the house a metre further east; the window and the east end; the
        // partition and its door half a metre east.
        return {{"east end", [=, this] { Lasso(420000, -500000, 600000, 500000, 100000, 0); }},
                {"window and east end",
                 [=, this] { Lasso(150000, -500000, 600000, 500000, 100000, 0); }},
                {"partition", [=, this] { Lasso(-60000, -500000, 60000, 500000, 50000, 0); }}};
      case Sorte::kDeplacement:
        // The wall picked by the first click, carried by the second.
        return {{"south wall", [=, this] { Deux(100000, -kDemiY, 100000, -kDemiY - 50000); }},
                {"partition", [=, this] { Deux(0, 250000, 50000, 250000); }}};
      case Sorte::kRaccord:
        // The south-east corner and the partition's north end joined again.
        return {{"south-east corner",
                 [=, this] { Deux(kDemiX - 30000, -kDemiY, kDemiX, -kDemiY + 30000); }},
                {"partition's north end", [=, this] { Deux(0, kDemiY - 60000, 100000, kDemiY); }}};
      case Sorte::kTourCadre:
        // Each frame once, the pointer on its opening.
        return {{"window", [=, this] { Une(250000, sud); }},
                {"door", [=, this] { Une(kDemiEp, -150000); }}};
    }
    return {};
  }
  void Deux(double x0, double y0, double x1, double y1) {
    host_.moveMouse(*vue_, Pixel(x0, y0));
    Clic(x0, y0);
    host_.moveMouse(*vue_, Pixel(x1, y1));
    Clic(x1, y1);
  }
  // The second click only when the tool waits for it.
  void Choisir(double x0, double y0, double x1, double y1) {
    Une(x0, y0);
    if (doc_->FonctionActive()->GetEtape() == 0) return;
    host_.moveMouse(*vue_, Pixel(x1, y1));
    Clic(x1, y1);
  }
  void Une(double x, double y) {
    host_.moveMouse(*vue_, Pixel(x, y));
    Clic(x, y);
  }
  void Glisser(double x0, double y0, double x1, double y1) {
    host_.moveMouse(*vue_, Pixel(x0, y0));
    host_.pressMouse(*vue_, Pixel(x0, y0));
    host_.moveMouse(*vue_, Pixel((x0 + x1) / 2, (y0 + y1) / 2));
    host_.moveMouse(*vue_, Pixel(x1, y1));
    host_.releaseMouse(*vue_, Pixel(x1, y1));
  }
  void Lasso(double x0, double y0, double x1, double y1, double dx, double dy) {
    Glisser(x0, y0, x1, y1);
    Glisser(0, -600000, dx, -600000 + dy);
  }

  // The box of an opening's corners; of a frame, its extent.
  Boite BoiteDe(uint32_t id) {
    Boite b;
    ElemBase* e = base_->GetElemBase(id);
    if (e != nullptr && e->GetType() == kTypeOuverture) {
      for (uint32_t k = 0; k < 8; ++k) {
        XPoint3 p;
        static_cast<Ouv*>(e)->GetPt8(&p, k);
        b.Ajouter(p);
      }
    } else if (e != nullptr) {
      XPoint3 mn, mx;
      e->CalculEncombrement();
      e->GetEncombrement(&mn, &mx);
      b.Ajouter(mn);
      b.Ajouter(mx);
    }
    base_->Unlock();
    return b;
  }
  uint32_t Pere(uint32_t id) {
    ElemBase* e = base_->GetElemBase(id);
    const uint32_t p = e != nullptr ? e->GetIDPere() : 0;
    base_->Unlock();
    return p;
  }

  // The shape of everything the edits may touch: the walls' corners, the openings' and the
  // frames' boxes, by element.
  std::map<uint32_t, std::vector<double>> Etat() {
    std::map<uint32_t, std::vector<double>> r;
    for (uint32_t id : {sud_, est_, nord_, ouest_, cloison_})
      for (uint32_t i = 0; i < 8; ++i) {
        const XPoint3 p = Coin(id, i);
        r[id].insert(r[id].end(), {p.x, p.y, p.z});
      }
    for (uint32_t type : {kTypeOuverture, kTypeHuisserie})
      for (uint32_t id : Vivants(type)) {
        const Boite b = BoiteDe(id);
        r[id] = {b.mini.x, b.mini.y, b.mini.z, b.maxi.x, b.maxi.y, b.maxi.z};
      }
    return r;
  }
  static bool Memes(const std::map<uint32_t, std::vector<double>>& a,
                    const std::map<uint32_t, std::vector<double>>& b) {
    if (a.size() != b.size()) return false;
    for (const auto& [id, v] : a) {
      auto it = b.find(id);
      if (it == b.end() || it->second.size() != v.size()) return false;
      for (size_t i = 0; i < v.size(); ++i)
        if (std::fabs(v[i] - it->second[i]) > 1.0) return false;
    }
    return true;
  }

  // The living room whose outline holds the point of the plan; 0 when none.
  uint32_t PieceSous(const XPoint3& m) {
    for (uint32_t id : Vivants(kTypeContourPiece)) {
      auto* p = static_cast<ContourPiece*>(base_->GetElemBase(id));
      std::vector<XPoint3> pts;
      XPoint3 q;
      for (uint32_t i = 0; p->GetPt(&q, i) == 0; ++i) pts.push_back(q);
      base_->Unlock();
      bool dedans = false;
      for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
        if ((pts[i].y > m.y) != (pts[j].y > m.y) &&
            m.x < (pts[j].x - pts[i].x) * (m.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
          dedans = !dedans;
      if (dedans) return id;
    }
    return 0;
  }

  // The invariants: each frame where its history puts it, within the box of its opening; each
  // room label (the text whose history names the room, or else the text that lies in it) the
  // room's text as the survey writes it.
  void Verifier(const std::string& quand) {
    SCOPED_TRACE(quand);
    for (uint32_t cadre : Vivants(kTypeHuisserie)) {
      const uint32_t ouv = Pere(cadre);
      ElemBase* o = base_->GetElemBase(ouv);
      const bool ouverte = o != nullptr && o->GetType() == kTypeOuverture && !o->Is(kElemTue);
      base_->Unlock();
      ASSERT_TRUE(ouverte) << "frame " << cadre << " without its opening";
      // Where the frame's history puts it in its opening now.
      const Boite bc = BoiteDe(cadre);
      base_->ExecuteHistorique(cadre);
      const Boite rejoue = BoiteDe(cadre);
      EXPECT_TRUE(rejoue.Contient(bc, 1.0) && bc.Contient(rejoue, 1.0))
          << "frame " << cadre << " " << bc << " where its opening puts it at " << rejoue;
      // Within the opening's box; an opening cut in a wall whose faces are no longer parallel
      // is no parallelepiped, and the frame's box may pass its sides by the wall's depth.
      auto* o2 = static_cast<Ouv*>(base_->GetElemBase(ouv));
      const double epaisseur = (o2->PtBas(3) - o2->PtBas(0)).Norme();
      base_->Unlock();
      const Boite bo = BoiteDe(ouv);
      EXPECT_TRUE(bo.Contient(bc, epaisseur + 2.0))
          << "frame " << cadre << " " << bc << " out of its opening " << ouv << " " << bo;
    }
    for (uint32_t id : Vivants(kTypeTexte)) {
      auto* t = static_cast<Texte*>(base_->GetElemBase(id));
      Historique* h = nullptr;
      PntC* c = nullptr;
      uint32_t piece = 0;
      if (t->HasHistorique() && t->GetHistorique(&h) == 0 && h != nullptr &&
          h->GetNumFonction() == kFnTxtPiece && h->GetPntCPtr(&c, 3) == 0 && c != nullptr)
        piece = c->GetId1();
      const XPoint3 origine = t->OrigineStockee();
      const std::string montre = t->GetCharTexte();
      base_->Unlock();
      // A label kept without its history is the text that lies in the room.
      if (piece == 0) piece = PieceSous(origine);
      std::string survey;
      ElemBase* p = piece != 0 ? base_->GetElemBase(piece) : nullptr;
      if (p != nullptr && p->GetType() == kTypeContourPiece && !p->Is(kElemTue)) {
        char texte[kTailleTextePiece] = "";
        static_cast<ContourPiece*>(p)->GenererTexte(texte);
        survey = texte;
      }
      base_->Unlock();
      if (piece == 0) continue;
      EXPECT_EQ(montre, survey) << "the label of room " << piece;
    }
  }

  // The elements whose shape differs from `etat`.
  std::string Differences(const std::map<uint32_t, std::vector<double>>& etat) {
    std::string quoi;
    const auto maintenant = Etat();
    for (const auto& [id, v] : etat)
      if (!maintenant.count(id) || !Memes({{id, v}}, {{id, maintenant.at(id)}}))
        quoi += " " + std::to_string(id);
    return quoi;
  }

  bool Annuler() { return host_.chooseCommand(TKivDoc::kCommandeAnnuler); }
};

TEST_P(BalayageEditionBlocTest, EveryEditOfAWallCarriesItsOpeningsFramesAndRoomLabels) {
  doc_->GetPrefs()->fElargirBlocParam->fElargissement.Set(10000);
  // The tools, found in the command table by their kind.
  std::vector<std::pair<int16_t, Sorte>> outils;
  for (int16_t c : RegistreCommandes::Instance().Outils()) {
    if (!host_.chooseCommand(c)) continue;
    Sorte s;
    if (SorteDe(doc_->FonctionActive(), &s)) outils.emplace_back(c, s);
  }
  std::map<Sorte, int> parSorte;
  for (const auto& [c, s] : outils) ++parSorte[s];
  // Each kind is present: a kind lost from the table would empty its part of the sweep.
  for (Sorte s :
       {Sorte::kFace, Sorte::kLasso, Sorte::kDeplacement, Sorte::kRaccord, Sorte::kTourCadre})
    EXPECT_GT(parSorte[s], 0) << Nom(s);

  const auto avant = Etat();
  int32_t lignes = 0;
  for (const auto& [commande, sorte] : outils) {
    for (const auto& [geste, faire] : Gestes(sorte)) {
      SCOPED_TRACE(::testing::Message() << Nom(sorte) << " " << commande << ", " << geste);
      ++lignes;
      ASSERT_TRUE(host_.chooseCommand(commande));
      const uint32_t nb = base_->GetNbElem();
      base_->Unlock();
      gAfficheMessageBuffer[0] = 0;
      faire();
      ASSERT_TRUE(host_.chooseCommand(kOutilSelection));
      Verifier("after the edit");
      ASSERT_TRUE(host_.chooseCommand(kRedessiner));
      Verifier("after a redraw");
      // A rebuild from the histories finds everything where the edit left it; it is undone.
      const auto edite = Etat();
      ASSERT_TRUE(host_.chooseCommand(kRejouer));
      EXPECT_TRUE(Memes(Etat(), edite)) << "moved by a rebuild:" << Differences(edite);
      Verifier("after a rebuild");
      EXPECT_TRUE(Annuler()) << "no undo";
      const bool change = !Memes(Etat(), avant) || base_->GetNbElem() != nb;
      base_->Unlock();
      if (!change) continue;
      EXPECT_TRUE(Annuler()) << "no undo";
      Verifier("after its undo");
      if (Memes(Etat(), avant)) continue;
      ADD_FAILURE() << "not undone in one step:" << Differences(avant);
      Reprendre();
      ASSERT_FALSE(HasFatalFailure());
      ASSERT_TRUE(Memes(Etat(), avant));
    }
  }
  std::string liste;
  for (const auto& [c, s] : outils) liste += " " + std::to_string(c);
  std::cout << "[ sweep    ] " << outils.size() << " tools (" << liste << " ), " << lignes
            << " gestures\n";
}

INSTANTIATE_TEST_SUITE_P(Histories, BalayageEditionBlocTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return i.param ? std::string("Kept") : std::string("Dropped");
                         });

}  // namespace
