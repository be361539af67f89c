// The tools: every interactive tool is a Fonction that the document makes its active tool. The
// document writes the snapped pointer into the tool on every move, press and release; the tool
// records one click (PntS) per step and runs its Do once the clicks it needs are in. FonctionT adds
// the five construction-point slots filled one per click, FonctionEtat is a one-shot FonctionT.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "database/BaseDD.h"
#include "database/PntC.h"
#include "render/CalageBase.h"
#include "foundation/TObject.h"
#include "geometry/XPoint2.h"
#include "geometry/XPoint3.h"

class Projection;
class TDessin;
class TKivDoc;
class TKiVView;

// A pointer position in view pixels. For a press it also keeps the point the press gave, and
// whether that point was typed; the pixel of a typed press is where its point shows.
struct PositionVue {
  int32_t h = 0;
  int32_t v = 0;
  bool tapee = false;
  XPoint3 point{0, 0, 0};
  // The same pixel.
  bool operator==(const PositionVue& p) const { return h == p.h && v == p.v; }
};

// One click: the view point, what the snap found, that point resolved when the click was made, and
// its projection.
class PntS {
 public:
  void IPntS(const XPoint2& vue, const PntC& point, BaseDD* base, const Projection* projection);
  // Overwrites only the parts given.
  void IPntS(const XPoint2* vue, const PntC* point, const XPoint3* point3, const XPoint2* projete);
  XPoint2 GetPntP() const { return fVue; }
  PntC GetPntC() const { return fPntC; }
  XPoint3 GetPnt3() const { return fPnt3; }
  XPoint2 GetPnt2() const { return fProjete; }

 private:
  XPoint2 fVue{0, 0};
  PntC fPntC;
  XPoint3 fPnt3{0, 0, 0};
  XPoint2 fProjete{0, 0};
};

class Fonction : public TObject {
 public:
  explicit Fonction(uint32_t commande = 0);
  virtual ~Fonction() = default;

  virtual int16_t IFonction(TKivDoc* doc, uint32_t commande);
  virtual bool AvecContrainte(XPoint2&) { return true; }
  virtual bool ForceContrainte() { return false; }
  virtual bool AvecCalage() { return true; }
  virtual bool AvecSnapSpecial(uint32_t*) { return false; }
  virtual void DoBeforeDelete(int16_t) {}
  // The base rubber band: the crosshair through the point, turned by the grid angle, labelled
  // with the kind of point the snap found.
  virtual void Reticule(XPoint3& point);
  virtual void Reticule2(XPoint3&) {}
  virtual bool AutoFlush() { return true; }
  virtual bool HasPntC() { return false; }
  // The step machine: records the current pointer as the next click; Do once all are in.
  virtual int16_t DoMouseUpDown();
  virtual int16_t DoMouseDown();
  virtual int16_t DoMouseUp();
  virtual int16_t Do() { return -1; }
  virtual int16_t Do0();
  virtual bool EstFini() { return fEtape == 0; }
  virtual bool EstRepetitive() { return true; }
  virtual void ChangeLastClickPt() {}
  virtual void SwapParam1() {}
  virtual void SwapParam2() { SwapParam1(); }
  virtual bool EqualViewPoint(const PositionVue& a, const PositionVue& b) { return a == b; }
  virtual XPoint3 LastPt() { return fLastPt; }
  virtual XPoint3 PreviousClickPt() { return fPreviousClickPt; }
  virtual XPoint3 LastClickPt() { return fLastClickPt; }
  virtual bool UseAutreGreen(XPoint3&, XVecteur3&) { return false; }
  virtual bool UseFiltreElem(uint32_t, uint32_t*) { return false; }
  virtual void DoAfterClear() {}
  // The element (the head of its family) that the view's model leaves out while the tool's band
  // shows it changed; 0 for none. A tool that starts or stops leaving one out has its views drawn
  // again.
  virtual uint32_t FamilleCachee() { return 0; }

  // The drawing of the tool's view, else of its document's; none without either.
  TDessin* GetDessin() const;
  void SetLastPntS(const XPoint2& vue, const PntC& point, BaseDD* base,
                   const Projection* projection);
  void SetLastPntS(const XPoint2& vue, const XPoint3& point, BaseDD* base,
                   const Projection* projection);
  void SetLastPntS(const XPoint2* vue, const PntC* point, const XPoint3* point3,
                   const XPoint2* projete);
  PntS GetLastPntS() const { return fCourant; }
  PntC GetLastPntC() const { return fCourant.GetPntC(); }
  XPoint3 GetLastPnt3() const { return fCourant.GetPnt3(); }
  XPoint2 GetLastPntP() const { return fCourant.GetPntP(); }
  XPoint2 GetLastPnt2() const { return fCourant.GetPnt2(); }
  // Click n (from 1); out is left as it is when there is no such click.
  XPoint2* GetPntP(XPoint2* out, uint32_t n) const;
  XPoint3* GetPnt3(XPoint3* out, uint32_t n) const;
  XPoint2* GetPnt2(XPoint2* out, uint32_t n) const;
  bool UseMouseUp() const { return fUseMouseUp != 0 && fEtape != 0; }
  // Whether the last press was the previous one again: two mouse presses at the same pixel; a
  // typed point on the previous press's point; a mouse press at the pixel of a typed point.
  bool IsSameClick() const;

  // ---- Rubber band and coordinates window
  // Takes the rubber band off the screen (the view's overlay).
  void RAZReticule();
  // Fills the coordinates window (window 1002) for the point, when it is open: the world and
  // working-plane differences from the reference (the world origin when 'abs-' is ticked, else
  // the last click), the height over the working plane, the distance, the direction and the scale.
  void ShowCoord(const XPoint3* point);
  // The scale of the device in the document's coordinates window, when it is open; the view
  // shows it anew whenever its scale changes, the pointer still.
  static void ShowEchelle(TKivDoc* doc, TDessin* dessin);
  // The rectangle of a window selection from two opposite corners, its sides along the grid's
  // axes in the working plane, moved by the selection's base offset along the plane's normal;
  // tops: the same corners at the selection volume's top.
  void InitLasso(const XPoint3& first, const XPoint3& second, XPoint3* corners,
                 XPoint3* tops) const;
  // The snap label of a construction point ("" for a free point): the kind of point, with the
  // names of the elements it came from.
  static void EtiquetteCalage(const PntC& point, BaseDD* base, char* out, size_t taille);

  // The prompt of a tool's step from the tool prompt list: the first line "command : step : text"
  // gives the text after its second colon, without the blanks around it; "?" without one. One
  // buffer shared by every call.
  static const char* GetTexte(uint32_t commande, int32_t etape);

  uint32_t GetCommande() const { return fCommande; }
  int32_t GetEtape() const { return fEtape; }
  void SetEtape(int32_t etape) { fEtape = etape; }
  int32_t GetNbClicks() const { return fNbClicks; }
  uint32_t GetNbPntS() const { return static_cast<uint32_t>(fClicks.size()); }
  TKivDoc* GetDocument() const { return fDoc; }
  BaseDD* GetBase() const { return fBase; }
  TKiVView* GetVue() const { return fVue; }
  void SetVue(TKiVView* vue) { fVue = vue; }
  uint8_t GetPhase() const { return fPhase; }

  // Written by the document as the pointer moves and clicks.
  XPoint3 fLastPt{0, 0, 0};
  XPoint3 fPreviousClickPt{0, 0, 0};
  XPoint3 fLastClickPt{0, 0, 0};
  PositionVue fPositionCourante;
  PositionVue fPressDerniere;
  PositionVue fPressPrecedente;
  // The record of the last typed press: its release is taken there, not at the pointer.
  PntS fClicTape;

 protected:
  uint32_t fCommande;
  std::vector<PntS> fClicks;  // click n at index n - 1
  int32_t fEtape = 0;
  int32_t fNbClicks = 2;
  BaseDD* fBase = nullptr;
  TKiVView* fVue = nullptr;
  TKivDoc* fDoc = nullptr;
  uint8_t fMemePoint = 0;
  uint8_t fUseMouseUp = 0;
  uint8_t fPhase = 1;
  PntC fLastClickPntC;
  PntS fCourant;
};

class FonctionT : public Fonction {
 public:
  explicit FonctionT(uint32_t commande = 0);

  bool HasPntC() override { return true; }
  int16_t Do0() override;
  void ChangeLastClickPt() override { fLastClickPntC = fCourant.GetPntC(); }
  XPoint3 LastPt() override;
  XPoint3 LastClickPt() override;
  virtual int16_t Do1() { return DoK(1); }
  virtual int16_t Do2() { return DoK(2); }
  virtual int16_t Do3() { return DoK(3); }
  virtual int16_t Do4() { return DoK(4); }
  virtual int16_t Do5() { return DoK(5); }

  // Slot n from 1 to 5; slot 1 for any other n.
  PntC GetPntC(int16_t n) const;
  void SetPntC(const PntC& point, int16_t n);
  void DecalePntC();
  PntC GetLastClickPntC() const { return fLastClickPntC; }
  FiltreElem GetFiltre() const { return fFiltre; }
  // The working plane's normal oriented by a drag from a to b: towards the viewer for a drag to
  // the right or upwards (dx + dy >= 0), away from the viewer otherwise.
  static XVecteur3 CalculNewVecNormal(TDessin* dessin, const XPoint2& a, const XPoint2& b);

 protected:
  int16_t DoK(int16_t k);

  FiltreElem fFiltre;
  int32_t fNbPntCHisto = 0;
  int32_t fNbParamHisto = 0;
  PntC fPntC[5];
};

class FonctionEtat : public FonctionT {
 public:
  using FonctionT::FonctionT;
  bool EstRepetitive() override { return false; }
};
