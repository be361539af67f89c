// The opening tools: one click on a long side of a wall cuts a door or window through it, of the
// opening parameters' width, height and sill, placed at the click with the tool's alignment (1100),
// or through any face with the sill measured from the face met below the click (1120). The sill
// may be raised by the height of the working plane above the block's bottom. Also the tools that
// delete an opening and take its sizes.
#pragma once

#include <cstdint>
#include <string>

#include "app/Fonction.h"

class Bloc;
class Ouv;

constexpr int16_t kCmdOuv = 1100;      // an opening by one click on a side of a wall
constexpr int16_t kCmdOuvVert = 1120;  // an opening by one click on any face, sill from below

// Messages of the opening tool.
constexpr int16_t kMessageOuvHorsBloc = 149;  // no part of the opening lies in the wall
constexpr int16_t kMessageOuvSansMur = 618;   // no wall under the click nor near it
constexpr int16_t kMessageOuvTropHaute = 620;  // the head above the wall: its height and the wall's
constexpr int16_t kMessageOuvTropBasse = 621;  // the sill below the wall's bottom: its height

class FoncCrOuv : public FonctionT {
 public:
  explicit FoncCrOuv(uint32_t commande);

  // The opening the pointer would cut, drawn as far as it lies in its wall, then the framework's
  // cross.
  void Reticule(XPoint3& point) override;
  // Cuts the opening at the click as one undo step: 0; message 149 when no part of it would lie
  // in the wall, message 618 when no wall is under the click or within the pick radius of it
  // (nothing made in either case).
  int16_t Do() override;
  // The alignment of the width on the click cycles 1, 2 (centred), 3.
  void SwapParam1() override;

  // The opening at pnt, its history written and replayed, in the database's room for new
  // elements (never added); its block in *bloc. The block under the point, else the wall whose
  // long side passes nearest it within the pick radius (1120: else the one found last). Null when
  // there is no block, no room, or the replay fails.
  virtual Ouv* CalculOuv(const PntC& pnt, Bloc** bloc);
  // Whether the opening leaves its block wholly: no piece of its outline lies in the block's
  // material (outside the block, or inside its existing openings), or it lies wholly within an
  // opening already cut. One that reaches past the block's end or top is cut where it lies in
  // the block.
  static bool HorsBloc(const Ouv& ouv, Bloc& bloc);

  uint32_t GetIdBloc() const { return fIdBloc; }
  bool IsHorsBloc() const { return fHorsBloc != 0; }
  int32_t GetAlignement() const { return fAlignement; }

 protected:
  // The opening of block idBloc with the history given (function = the command), replayed in the
  // room for new elements; its history dropped when the history toggle is off. Null when there is
  // no room, the history cannot be made or the replay fails.
  Ouv* Construire(uint32_t idBloc, const PntC* refs, uint32_t nbRefs, const double* params,
                  uint32_t nbParams);
  // Cuts the opening of the click pnt into its block as one undo step: 0; `messageHors` when it
  // would leave its block (nothing made, result 0); 0 too, nothing made, when none can be made.
  int16_t Poser(const PntC& pnt, int16_t messageHors);
  // What the message line says of an opening that leaves its block: its head above the wall, or
  // its sill below it, with the heights; otherwise `messageHors`.
  std::string RaisonHors(const Ouv& ouv, Bloc& bloc, int16_t messageHors) const;

  uint32_t fIdBloc = 0;    // the block found last, 0 = none
  uint32_t fIdOuvPosee = 0;  // the opening the last click cut, 0 = none
  uint8_t fSansTraversee = 0;  // 1120: the vertical through the last point missed the block
  uint8_t fSansMur = 0;        // no wall under the last point nor near it
  int16_t fFaceBasse = 4;  // 1120: the face met below the click
  int16_t fFaceClic = 0;   // 1120: the face clicked
  uint8_t fHorsBloc = 1;   // the last preview's opening left its block
  int32_t fAlignement = 2; // 1, 2 (centred) or 3
};

constexpr int16_t kCmdOuv4Pt = 1118;  // an opening through four points clicked on a face
constexpr int16_t kCmdOuv2Pt = 1119;  // an opening through two diagonal corners on a face

// The outline of a face opening does not lie within the face.
constexpr int16_t kMessageOuvHorsFace = 298;

// The openings drawn on a face: the first click picks the block, its face (the one whose plane
// passes nearest, the one parallel to the working plane on a tie) and the edge of that face
// nearest the click; the outline is carried through the block along the face's normal, or along
// the vertical when the opening parameters ask for it.
class FoncCrOuvOnFace : public FoncCrOuv {
 public:
  explicit FoncCrOuvOnFace(uint32_t commande);
  int16_t Do() override;
  int16_t Do1() override;

  // Finds the block, face and edge under pnt: false, all three cleared, when there is no block.
  bool SelectionnerFaceSeg(const PntC& pnt);
  int16_t GetFaceChoisie() const { return fFaceChoisie; }
  int16_t GetAreteChoisie() const { return fAreteChoisie; }

 protected:
  int16_t fFaceChoisie = -1;   // the face picked by the first click, -1 = none
  int16_t fAreteChoisie = -1;  // the edge of that face nearest the first click, -1 = none
};

// Two diagonal corners: the rectangle whose sides run along and across the edge picked.
class FoncCrOuv2Pt : public FoncCrOuvOnFace {
 public:
  using FoncCrOuvOnFace::FoncCrOuvOnFace;
  Ouv* CalculOuv(const PntC& pnt, Bloc** bloc) override;
};

// Four points: bottom right, top right, top left and bottom left of the outline.
class FoncCrOuv4Pt : public FoncCrOuvOnFace {
 public:
  using FoncCrOuvOnFace::FoncCrOuvOnFace;
  // Before the last click, a path through the clicks to the pointer; then the opening.
  void Reticule(XPoint3& point) override;
  Ouv* CalculOuv(const PntC& pnt, Bloc** bloc) override;
};

constexpr int16_t kCmdOuvHuis = 1121;  // an opening and the frame of the frame library in it

class Accessoire3D;

// A press cuts an opening as the opening tool does, sized by the frame of the frame library named
// by the frame parameters; its release places that frame in it, within the same undo step.
class FoncCrOuvHui : public FoncCrOuv {
 public:
  explicit FoncCrOuvHui(uint32_t commande);
  // While the frame is awaited, snapping onto the points of openings.
  bool AvecSnapSpecial(uint32_t* masque) override;
  // The opening, then the frame under the pointer.
  void Reticule(XPoint3& point) override;
  int16_t Do() override;
  Ouv* CalculOuv(const PntC& pnt, Bloc** bloc) override;

  // The frame of the opening made by the press, placed from pnt, in the room for new elements
  // (never added); null when the library is not loaded, pnt names no opening or the replay fails.
  Accessoire3D* CalculNewHui(const PntC& pnt);
  uint32_t GetIdOuvCree() const { return fIdOuvCree; }

 private:
  uint32_t fIdOuvCree = 0;  // the opening made by the press
};

constexpr int16_t kCmdReprendOuv = 1106;  // an opening's sizes into the opening parameters
constexpr int16_t kCmdEffaceOuv = 1117;   // deletes an opening and its frames

constexpr int16_t kMessageCliquerOuv = 159;  // no opening under the click

// The opening nearest p among the children of the wall under p, or of the wall whose long side
// passes nearest p, within the pick radius of the drawing d; an opening is near when its inside,
// seen along the line of sight through p, is; 0 when none.
uint32_t OuvertureProche(TKivDoc* doc, TDessin* d, const XPoint3& p);

// The deleting tool, and the base of the tools that act on an opening already cut: the opening
// under the pointer is picked (the nearest opening of the block under it) and highlighted.
class FoncEffaceOuv : public FonctionT {
 public:
  explicit FoncEffaceOuv(uint32_t commande);
  void Reticule(XPoint3& point) override;
  // Kills the opening and its frames as one undo step; message 610 when none was picked.
  int16_t Do() override;

  // The opening nearest p among the children of the block under p; 0 when none.
  uint32_t Chercher(XPoint3 p);
  uint32_t GetIdElem() const { return fIdElem; }

 protected:
  // The opening under click 1 (never one the pointer passed over elsewhere).
  uint32_t Choisi();

  uint32_t fIdElem = 0;  // the opening picked, 0 = none
};

// Takes the picked opening's width, height, sill, reveals and common part into the opening
// parameters, each length rounded to the unit of ten; a one-shot tool.
class FoncReprendOuv : public FoncEffaceOuv {
 public:
  using FoncEffaceOuv::FoncEffaceOuv;
  int16_t Do() override;
  bool EstRepetitive() override { return false; }

  // The stored form of a measured length.
  static double Arrondi(double d);
};

// Registers the opening tools.
void EnregistrerOutilsOuv();
void RetirerOutilsOuv();
