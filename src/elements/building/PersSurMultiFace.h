// A face of the hidden-line engine written into a mesh: its visible sub-facets as quads, the sides
// of each and the horizontal pieces of its outline as edges, or only one of the two; and the room
// a mesh needs for all of it. The engine knows no element, so these take the face as their first
// argument here, beside the mesh.
#pragma once

#include <cstdint>

class MultiFace;
class PersSur;

// The horizontal outline pieces taken per strip boundary when a face goes into a mesh.
constexpr int32_t kNbSegHMultiFace = 50;

// Each visible sub-facet's left and right sides as edges, and its quad when it has more than two
// distinct corners; then the horizontal outline pieces as edges. A face with nothing visible
// empties the mesh instead (anomaly 686 when the mesh cannot be emptied). Sides whose two ends
// coincide give no edge.
void GetMultiFace(PersSur& face, MultiFace& m);
// Only the quads of the sub-facets with more than two distinct corners.
void StoreFInMultiFace(PersSur& face, MultiFace& m);
// Only the edges: the sides of the sub-facets, then the horizontal outline pieces.
void StoreSInMultiFace(PersSur& face, MultiFace& m);
// Bytes of a mesh that holds GetMultiFace's result: 4n + 2h points, 2n + h edges and n quads, n
// the visible sub-facets and h every horizontal outline piece of the face.
uint32_t GetTailleMultiFace(PersSur& face);
