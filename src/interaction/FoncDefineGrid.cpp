// The grid tool: origin and angle of the document's snap grid by two clicks.
#include "interaction/FoncDefineGrid.h"

#include "app/TKivDoc.h"
#include "geometry/Geo2D.h"
#include "params/PreferenceDoc.h"
#include "params/Trame.h"
#include "render/Projection.h"
#include "render/TDessin.h"

FoncDefineGrid::FoncDefineGrid(uint32_t commande) : FonctionEtat(commande) { fNbClicks = 2; }

void FoncDefineGrid::Reticule(XPoint3& point) {
  FonctionEtat::Reticule(point);
  TDessin* d = GetDessin();
  XPoint3 premier(0, 0, 0);
  if (fEtape != 1 || d == nullptr || GetPnt3(&premier, 1) == nullptr) return;
  d->StartPath();
  d->DrawSeg(premier, point, 1);
  d->EndPath();
}

int16_t FoncDefineGrid::Do() {
  fEtape = 0;
  TDessin* d = GetDessin();
  PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPrefs() : nullptr;
  Trame* trame = prefs != nullptr ? prefs->fTrame : nullptr;
  if (d == nullptr || d->GetProj() == nullptr || trame == nullptr) return -1;
  XPoint3 p1(0, 0, 0), p2(0, 0, 0);
  GetPnt3(&p1, 1);
  GetPnt3(&p2, 2);
  const XPoint2 a = d->GetProj()->BDDToTrav2(p1);
  const XPoint2 b = d->GetProj()->BDDToTrav2(p2);
  trame->fOrigineX.Set(a.x);
  trame->fOrigineY.Set(a.y);
  // From the plane's x direction, counter-clockwise, in (-pi, pi]: a half turn is pi. Stored as
  // it comes, not folded into the angle's turn, which would make it -pi.
  double angle = 0;
  if (Angle(XPoint2(a.x + 1, a.y), a, b, angle) == 0) trame->fAngle.EReel::Set(angle);
  fDoc->UpdatePalPref(0);
  return 0;
}
