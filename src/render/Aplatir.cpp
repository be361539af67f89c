// Flattening into a projection's plane, and its installation in the database.
#include "render/Aplatir.h"

#include "database/BaseDD.h"
#include "render/Projection.h"

void AplatirPoint(Projection* projection, XPoint3* p) {
  const XPoint2 uv = projection->BDDToProj2(*p);
  p->Init(uv.x, uv.y, 0.0);
}

void InstallerAplatir() { SetAplatirPoint(&AplatirPoint); }
