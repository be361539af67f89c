// Flattening of database points into a projection's plane, the first step of the database's point
// transform (BaseDD::TransformePt): a placed drawing shows another document's elements flattened
// into the view. The database calls it through a function that this folder installs.
#pragma once

class Projection;
class XPoint3;

// The point becomes (u, v, 0), its coordinates in the projection's plane (Projection::BDDToProj2).
void AplatirPoint(Projection* projection, XPoint3* p);
// Installs AplatirPoint in the database; called once at start-up.
void InstallerAplatir();
