// Action: a history action, an element without geometry whose history holds one modification of its
// pere (widening or turning a wall face, moving a corner, widening an opening, joining or
// stretching segments). Each replay of histories applies the modification again after the pere's
// own replay; the block, opening and segment modifications are the element folders'
// (ServicesElements).
#pragma once

#include <cstdint>

#include "database/ElemBase.h"
#include "database/ElemTypes.h"
#include "geometry/XPoint3.h"

constexpr uint32_t kTypeAction = 0x1000;
constexpr uint32_t kTypeSegment = kTypeSegment3;

// Function numbers of the actions.
enum : uint32_t {
  kActElargirBloc = 1006,      // face moved to point 1
  kActElargirBlocDist = 1007,  // face moved to point 1, plus a distance
  kActForceLargeur = 1008,
  kActChangeCoin = 1009,
  kActRotFacePoint = 1010,
  kActElargirBlocDist2 = 1013,  // as 1007
  kActRotFaceAngle = 1015,
  kActForceFaceAng = 1016,
  kActForceFaceAngSans = 1017,
  kActForceLargeurSym = 1019,
  kActElargirOuv = 1101,
  kActElargirOuvMode1 = 1102,  // face to point 1, the opposite face outward by as much
  kActDep4FacesOuv = 1122,
  kActRaccordTSeg = 1210,
  kActRaccordLSeg = 1211,
  kActAllongerSeg = 1212,
  kActDeplacerFinSeg = 1213,
  kActDeplacerFinCommune = 1214,
};

// The points, 0, 1 or 2, where the whole circle through three points meets a plane; their count.
int32_t CoupeCerclePlan(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3, const XPlan& plan,
                        XPoint3* out);

class Action : public ElemBase {
 public:
  Action();
  ~Action() override = default;

  // Common part, pere (the element modified) and mere; an action is never selectable, shown or
  // alive as an element (0x2 and 0x7E0 off): it lives only as a history.
  int16_t IAction(BaseDD* base, ElemParam* param, uint32_t pere, uint32_t mere);

  uint32_t GetType() const override { return kTypeAction; }
  void GetName(char* buffer) override;
  Historique* GetHistoriquePos() override;

  // Applies the modification of the history's function number; -1 for a number without one.
  int16_t ExecuteHisto(Historique* h) override;
  int16_t SurBloc(Historique* h);
  int16_t SurOuv(Historique* h);
  int16_t RaccordTSeg(Historique* h);
  int16_t RaccordLSeg(Historique* h);
  int16_t DeformerSeg(Historique* h);

  // Moved with the element it modifies, its points move too: a face moved to a point keeps its
  // place on the moved element at the next replay. A point snapped to an element still follows
  // that element.
  int16_t ModifierElem(TMatrice4* m, uint8_t mode) override;

  // A T join is duplicated with its segment alone.
  bool ClnAutorisationMere() override;

  // Walker of the shared-end move: a segment end near gOldPt goes to gNewPt.
  static void ActionSurSeg(ElemListe* e, void* data);
  static XPoint3 gNewPt;
  static XPoint3 gOldPt;
};

// Registers the action in the table of element type codes.
int16_t EnregistrerAction();
