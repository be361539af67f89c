// The selection tool, the document's default tool: a click picks one element, a drag sweeps a box,
// Shift adds or toggles, a double-click opens the element's dialog, and a drag that starts on the
// selection moves it (9997), turns it (9996) or copies it with Option. It also holds the transforms
// of the selection that the manipulation tools (FoncManipulation.h) build on.
#pragma once

#include <cstdint>

#include "app/Fonction.h"
#include "geometry/Parallelepipede.h"
#include "geometry/TMatrice4.h"

class Bloc;
class EqListe;
class XPoint3;
class XVecteur3;

// The opening of the wall `mur` under the point p of the working plane (normal n, of length 1):
// the one whose inside, grown by `marge` on each side, the line through p along n crosses at the
// opening's middle; 0 for none. The selection's double click and the opening tools both find an
// opening by a click beside it in plan.
uint32_t OuvertureSous(Bloc& mur, const XPoint3& p, const XVecteur3& n, double marge);

class TDessin;

class FoncSelect : public FonctionT {
 public:
  static constexpr uint32_t kCommandeRotation = 9996;
  static constexpr uint32_t kCommandeDeplacement = 9997;
  // The first selected elements that the drag preview draws one by one.
  static constexpr int32_t kLimiteApercu = 5;
  // A press followed within this many pixels each way is a click.
  static constexpr int32_t kTenuePixels = 10;

  // The moving variant, without the same-point flag (the manipulation tools).
  FoncSelect();
  // 9996 gives the rotating variant, any other number the moving one; a release on the press
  // point is recorded.
  explicit FoncSelect(uint32_t commande);

  int16_t IFonction(TKivDoc* doc, uint32_t commande) override;
  bool AvecContrainte(XPoint2& point) override;
  // The selection stays for the tools that act on it, and goes for every other.
  void DoBeforeDelete(int16_t suivante) override;
  void Reticule(XPoint3& point) override;
  int16_t Do() override;
  int16_t Do0() override;
  bool EqualViewPoint(const PositionVue& a, const PositionVue& b) override;
  XPoint3 LastClickPt() override;
  void DoAfterClear() override;
  int16_t Do1() override;

  // Whether the selection survives a change to the tool of this command.
  static bool GardeSelection(int16_t commande);
  // Builds the selection tool of a command (9996 the rotating variant) and makes it the active
  // tool; the result of its initialisation.
  static int16_t Activer(TKivDoc& doc, int16_t commande);

  // ---- Box selection: the elements inside the lasso of the two clicks.
  void Selectionner(bool remplacer);

  // ---- Transforms of the selection
  // The matrix of the tool's command from two or three points; 0.
  int16_t InitTransformation(const XPoint3& p, const XPoint3& q, const XPoint3& r = XPoint3());
  // The rotation of angle (radians) about the line through p along the working plane's normal.
  int16_t InitRotation(const XPoint3& p, double angle);
  // Builds the matrix and applies it to the selection, copying when asked and the command copies;
  // the selection volume follows. 0, or -1 (message 5) when the database had no room for a copy.
  int16_t Transformer(bool copie, const XPoint3& p, const XPoint3& q = XPoint3(),
                      const XPoint3& r = XPoint3());
  // The preview of the selection under the current matrix: the first elements one by one, groups
  // as their boxes, and the whole selection's box unless it holds one element.
  void DrawSelection();
  // The bounding box of the selection and the ids of its first elements.
  void CalculerSelectVolume();

  const Parallelepipede& GetSelectVolume() const { return fVolume; }
  const TMatrice4& GetMatrice() const { return fMatrice; }
  uint32_t GetElementPique() const { return fPique; }
  bool EstEnGlisse() const { return fGlisse != 0; }
  uint32_t GetNbApercu() const { return fIds.GetNbElem(); }

 protected:
  // The element under the click as the picking rule finds it (its family head, an opening passes);
  // 0 for none.
  uint32_t Piquer(const PntC& clic, XPoint3 point);
  // What the view shows under the press when nothing lies at the press point itself: along the
  // line of sight, then a characteristic point on screen; 0 for none.
  uint32_t PiquerEnProfondeur(TDessin& d, XPoint3 point, double rayon);
  // The opening of the wall `pique` under the clicked point (in the view, within the picking
  // radius of it); 0 when `pique` is no wall or no opening lies there. A double click there opens
  // the opening's dialog rather than the wall's.
  uint32_t OuvertureDuClic(uint32_t pique, const XPoint3& point);
  // The two points carried onto the working plane when the selection parameters ask for it.
  void ProjeterSurPlan(XPoint3& p, XPoint3& q) const;
  // The working plane's normal as the view's projection gives it.
  XVecteur3 NormalePlan() const;
  // Selection sound, when the application's preference asks for it.
  static void SonSelection();
  // The arc of centre r from p towards q: its angle phi and the two axes u, v of length |p - r|
  // in its plane, so that the point at angle t is r + cos(t) u + sin(t) v; false when p or q is
  // on the centre.
  bool Arc(const XPoint3& p, const XPoint3& q, const XPoint3& r, double* phi, XVecteur3* u,
           XVecteur3* v) const;
  static XPoint3 PointArc(const XPoint3& r, const XVecteur3& u, const XVecteur3& v, double t);

  Table fIds;
  int32_t fLimite = kLimiteApercu;
  Parallelepipede fVolume;
  uint32_t fPique = 0;
  uint32_t fOuverture = 0;  // the opening of the picked wall under the click
  uint8_t fGlisse = 0;
  TMatrice4 fMatrice;

 private:
  void EditerOuverture(uint32_t id);
  // Message 5 with the alert sound; -1.
  int16_t Refus();
  // The selection carried along the arc (11004) or copied along it (11013).
  int16_t ArcSelection(const XPoint3& p, const XPoint3& q, const XPoint3& r);
  void BoiteApercu(const XPoint3& mini, const XPoint3& maxi);
  void EditerSelection(uint32_t id);
};

// The selection tool in the tool command table: the default tool (9998), 9996, 9997, 316, select
// all (110), and the tool that follows a paste (105).
void EnregistrerSelection();

// Counts the displayed, selected elements by kind into twelve unsigned longs: block, opening,
// point, segment, circle, text, contour or room, dimension, 3D accessory, group, multi-face,
// placed drawing.
void ActionCountSelectElem(ElemBase* e, uint32_t* compte);
