// The lists of named drawings with a mark per row saying whether the drawing belongs to a set of
// drawing flags: the two-state list ('drfl'), the drawings page's list ('drf0', which also shows a
// drawing alone and moves the selection in or out of a drawing), and the three-state lists of the
// edit dialog of several elements ('drf2', states from the selected elements) and of the selection
// criteria ('drf3', states from two given sets).
#pragma once

#include <cstdint>

#include "foundation/DFlag.h"
#include "ui/BTextListView.h"

class BaseDD;
class ElemBase;
class TKivDoc;

inline constexpr uint32_t kSignatureDrawingFlagList = platform::fourCharCode("drfl");
inline constexpr uint32_t kSignatureDrawingFlagList0 = platform::fourCharCode("drf0");
inline constexpr uint32_t kSignatureDrawingFlagList2 = platform::fourCharCode("drf2");
inline constexpr uint32_t kSignatureDrawingFlagList3 = platform::fourCharCode("drf3");

// Three-state rows: in the set, not in it, mixed.
inline constexpr int16_t kEtatDansLeJeu = 1;
inline constexpr int16_t kEtatHorsDuJeu = 2;
inline constexpr int16_t kEtatMixte = 3;

class TKiVDrawingFlagList : public BListElemListe {
 public:
  uint32_t standardSignature() const override { return kSignatureDrawingFlagList; }
  void Init(DFlag* jeu, Liste* liste, ProcItem proc);
  DFlag* GetJeu() const { return fJeu; }
  // A press in the mark column of a selected row keeps the selection, so the click acts on every
  // selected row.
  bool doMouseCommand(platform::Point where, const platform::MouseEvent& event,
                      platform::Point hysteresis) override;
  void doEvent(int32_t eventNumber, platform::EventHandler* source) override;
  void DrawCell(platform::gfx::Surface* s, int32_t ligne, const platform::Rect& r) override;
  // The drawing identifier of a row; 0 when none.
  uint32_t DessinA(int32_t ligne);

 protected:
  void FaireLignes();
  DFlag* fJeu = nullptr;
};

class TKiVDrawingFlagList0 : public TKiVDrawingFlagList {
 public:
  uint32_t standardSignature() const override { return kSignatureDrawingFlagList0; }
  void doEvent(int32_t eventNumber, platform::EventHandler* source) override;
  void DrawCell(platform::gfx::Surface* s, int32_t ligne, const platform::Rect& r) override;

 private:
  void VoirDessin(TKivDoc* doc, int32_t ligne);
};

class TKiVDrawingFlagList2 : public TKiVDrawingFlagList {
 public:
  uint32_t standardSignature() const override { return kSignatureDrawingFlagList2; }
  virtual void Init(DFlag* jeu, DFlag* indecis, Liste* liste, ProcItem proc);
  // Recomputes every row's state from the selected elements of the document's database.
  void ResetDrawing(bool propre, bool ouvertures, bool huisseries);
  void ResetDrawing(BaseDD* base, bool propre, bool ouvertures, bool huisseries);
  void doEvent(int32_t eventNumber, platform::EventHandler* source) override;
  void DrawCell(platform::gfx::Surface* s, int32_t ligne, const platform::Rect& r) override;
  int16_t GetEtat(int32_t ligne) const { return ligne >= 1 && ligne <= 128 ? fEtats[ligne] : 0; }
  DFlag* GetIndecis() const { return fIndecis; }
  const DFlag& GetSauve() const { return fSauve; }

 protected:
  DFlag fSauve;
  DFlag* fIndecis = nullptr;
  int16_t fEtats[129] = {};
};

class TKiVDrawingFlagList3 : public TKiVDrawingFlagList2 {
 public:
  uint32_t standardSignature() const override { return kSignatureDrawingFlagList3; }
  void Init(DFlag* jeu, DFlag* indecis, Liste* liste, ProcItem proc) override;
};

// What Compter merges a membership into: the state of one drawing over the selected elements.
struct ContexteCompter {
  int16_t etat;  // 4 while nothing was seen
  uint32_t dessin;
  bool propre;
  bool ouvertures;
  bool huisseries;
};
void Compter(ElemBase* element, ContexteCompter* contexte);
