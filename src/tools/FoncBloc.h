// The block construction tools other than the wall: a block of fixed length placed by two clicks
// (1004, 1012), a block placed by one click at an insertion point (1005), a triangular prism of
// three blocks (1020-1023) and a block on a four-point footprint (1003, 1024). Each writes its
// clicks and the block parameters into the new block's history, which the block's replay builds.
#pragma once

#include <cstdint>
#include <functional>

#include "app/Fonction.h"

class Bloc;
class BaseDD;
class Historique;
class TDessin;
class TKivDoc;

constexpr int16_t kCmdBloc4Pt = 1003;         // block on four clicked points
constexpr int16_t kCmdBloc2PtCentre = 1004;   // fixed length centred between two clicks
constexpr int16_t kCmdBlocCentre = 1005;      // one click at the insertion point
constexpr int16_t kCmdBloc2PtDebut = 1012;    // fixed length from the first click
constexpr int16_t kCmdBloc3Pt = 1020;         // prism of three blocks
constexpr int16_t kCmdBloc3PtPlan = 1021;     // prism between the working plane and the clicks
constexpr int16_t kCmdBloc3PtChaine = 1022;   // chain of prisms
constexpr int16_t kCmdBloc3PtPlanChaine = 1023;
constexpr int16_t kCmdBloc4PtPlan = 1024;     // four points between the working plane and the clicks

// A block in the database's room for new elements, made from the document's block parameters,
// its history of function fn written by remplir and replayed, and dropped when the document keeps
// no history. Null when there is no room; *statut is the history's or the replay's result. The
// database stays locked: the caller releases it.
Bloc* ConstruireBlocHisto(TKivDoc* doc, BaseDD* base, uint32_t fn, uint32_t nbPntC,
                          uint32_t nbParam, const std::function<void(Historique&)>& remplir,
                          int16_t* statut);

class FoncBloc2Pt : public FonctionT {
 public:
  explicit FoncBloc2Pt(uint32_t commande);
  void Reticule(XPoint3& point) override;
  int16_t Do() override;
  // Alignment left, centred, right, as the wall tool.
  void SwapParam1() override;

 private:
  Bloc* Construire(const PntC& b, int16_t* statut);
};

class FoncBlocCentre : public FonctionT {
 public:
  explicit FoncBlocCentre(uint32_t commande);
  void Reticule(XPoint3& point) override;
  int16_t Do() override;
  // The insertion point steps 3, 11, 0, 10, 20, 8, 2, 9, 1 and back to 3.
  void SwapParam1() override;
  void SwapParam2() override { SwapParam1(); }

 private:
  Bloc* Construire(const PntC& c, int16_t* statut);
};

class FoncBloc3Pt : public FonctionT {
 public:
  explicit FoncBloc3Pt(uint32_t commande);
  void Reticule(XPoint3& point) override;
  int16_t Do() override;
  // Strip or fan: the first point is exchanged with the remembered one.
  void SwapParam1() override;

  bool GetBande() const { return fBande != 0; }

 private:
  bool Plan() const { return fCommande == kCmdBloc3PtPlan || fCommande == kCmdBloc3PtPlanChaine; }
  bool Chaine() const {
    return fCommande == kCmdBloc3PtChaine || fCommande == kCmdBloc3PtPlanChaine;
  }
  // The block of vertex p1 of the triangle (p1, p2, p3).
  Bloc* Construire(const PntC& p1, const PntC& p2, const PntC& p3, int16_t* statut);
  // The first of the three rotations that replays, for the preview.
  Bloc* CalculBloc(const PntC& p1, const PntC& p2, const PntC& p3);

  PntC fRetenu;        // the other end of a fan
  uint8_t fBande = 1;  // strip (set) or fan (clear)
};

class FoncBloc4Pt : public FonctionT {
 public:
  explicit FoncBloc4Pt(uint32_t commande);
  void Reticule(XPoint3& point) override;
  int16_t Do() override;

 private:
  Bloc* Construire(const PntC& p4, int16_t* statut);
};

// The block construction and block edit commands in the command table, and out of it.
void EnregistrerOutilsBlocs();
void RetirerOutilsBlocs();
