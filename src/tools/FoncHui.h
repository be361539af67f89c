// The door and window frame tools: putting a frame of the frame library into the opening under
// the click (1750), deleting it (1751), taking its settings into the frame parameters (1752),
// editing it in its dialog (1753), mirroring and half-turning it (1754), turning it a quarter turn in the wall (1758), swapping its
// library document (1755 same folder, 1756 next) and opening that document (1757). A drawing that
// names no frame library is offered the starter library's when 1750 is chosen.
#pragma once

#include <cstdint>

#include "tools/FoncAcc.h"
#include "tools/FoncOuv.h"

class Accessoire3D;

constexpr int16_t kCmdPoseHui = 1750;
constexpr int16_t kCmdEffaceHui = 1751;
constexpr int16_t kCmdReprendHui = 1752;
constexpr int16_t kCmdEditHui = 1753;
constexpr int16_t kCmdRotHui = 1754;
constexpr int16_t kCmdPermuteHuiDossier = 1755;
constexpr int16_t kCmdPermuteHui = 1756;
constexpr int16_t kCmdOpenHui = 1757;
constexpr int16_t kCmdRot2Hui = 1758;

constexpr int16_t kMessagePasDOuverture = 159;  // no opening under the pointer
constexpr int16_t kMessagePasDeHuisserie = 187;  // the opening has no frame

// 1750: a frame into the opening the click snapped to. The keys 'A' and 'a' are the accessory
// tool's: they step the accessory parameters' insertion point, not the frame's.
class FoncPoseHui : public FoncPoseAcc {
 public:
  FoncPoseHui();
  // Snapping on the points of openings only.
  bool AvecSnapSpecial(uint32_t* masque) override;
  void Reticule(XPoint3& point) override;
  // One undo step; nothing added and nothing said when no frame could be built (no opening under
  // the click).
  int16_t Do() override;
  // The replayed frame of the opening `last` refers to, never added; the list left locked.
  Accessoire3D* CalculNewAcc(const PntC& last) override;
};

// The base of the tools acting on the frame of the opening under the pointer: the opening comes
// from the opening tools' tracking; Do finds the frame.
class FoncHui : public FoncEffaceOuv {
 public:
  explicit FoncHui(uint32_t commande);
  int16_t Do() override;

 protected:
  // The tool's work on the frame `frame` of opening `ouverture`: the tool's result.
  virtual int16_t Agir(uint32_t ouverture, uint32_t frame) = 0;
  // Whether an opening without frame is told (message 187).
  virtual bool DireSansHuisserie() const { return true; }
  // The frame's opening family erased, `change` run on the frame, the family drawn again.
  template <class Change>
  void Modifier(uint32_t ouverture, uint32_t frame, Change change);
};

// 1751: kills every child of the opening as one undo step.
class FoncEffaceHui : public FoncEffaceOuv {
 public:
  FoncEffaceHui();
  int16_t Do() override;
};

// 1752: the frame's library document, layer, drawings and reference into the frame parameters.
class FoncReprendHui : public FoncHui {
 public:
  FoncReprendHui();
  bool EstRepetitive() override { return false; }

 protected:
  int16_t Agir(uint32_t ouverture, uint32_t frame) override;
  bool DireSansHuisserie() const override { return false; }
};

// 1753: the frame's property dialog; the dialog takes the undo step when confirmed.
class FoncEditHui : public FoncHui {
 public:
  FoncEditHui();

 protected:
  int16_t Agir(uint32_t ouverture, uint32_t frame) override;
};

// 1754: mirror, every other click also a half turn; 1758 (FoncRot2Hui): a quarter turn in the
// wall's plane. The counter advances with every click that reaches a frame.
class FoncRotHui : public FoncHui {
 public:
  FoncRotHui();
  int16_t GetCompteur() const { return fCompteur; }

 protected:
  explicit FoncRotHui(uint32_t commande);
  int16_t Agir(uint32_t ouverture, uint32_t frame) override;
  int16_t fCompteur = 0;
};

class FoncRot2Hui : public FoncRotHui {
 public:
  FoncRot2Hui();

 protected:
  int16_t Agir(uint32_t ouverture, uint32_t frame) override;
};

// 1755 and 1756: the frame shows the next document of the frame list (Option: the previous).
class FoncPermuteHui : public FoncHui {
 public:
  explicit FoncPermuteHui(uint32_t commande);

 protected:
  int16_t Agir(uint32_t ouverture, uint32_t frame) override;
};

// 1757: opens the frame's library document in a window.
class FoncOpenHui : public FoncHui {
 public:
  explicit FoncOpenHui(uint32_t commande = kCmdOpenHui);

 protected:
  int16_t Agir(uint32_t ouverture, uint32_t frame) override;
};

void EnregistrerOutilsHui();
void RetirerOutilsHui();
