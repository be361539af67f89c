// What the database's consistency check (BaseDD::CleanUp, BaseDD::ControlBDD) needs of the element
// kinds it inspects and repairs: blocks, multi-faces, openings, dimensions, circles and segments.
// The element folders (and the hidden-line engine for openings) install it at start-up; a check
// whose services are missing is passed over.
#pragma once

#include <cstdint>

#include "database/ElemTypes.h"
#include "geometry/XPoint3.h"

class ElemBase;
class XPlan;

// Function number of the history of a multi-face that stands in for a face of its block.
constexpr uint32_t kFonctionFaceDeBloc = 1899;

struct ServicesControle {
  // Blocks (type 1): geometry consistency, the four bottom and four top corners through the
  // database's placement, moving the corners of a face onto a plane, setting bits of the
  // edge-visibility word.
  bool (*fBlocIsCoherent)(ElemBase* bloc);
  void (*fBlocGetPtBasHaut)(ElemBase* bloc, XPoint3* bas, XPoint3* haut);
  void (*fBlocAjusteSurPlan)(ElemBase* bloc, XPlan* plan, int16_t face);
  void (*fBlocVisibiliteON)(ElemBase* bloc, uint32_t mask);
  // Multi-faces (0x10000004): the block face (0 to 5) they stand in for, and whether every
  // segment and face index refers to an existing point (findings to the anomaly register).
  int16_t (*fGetTypeMF)(ElemBase* multiFace);
  bool (*fMultiFaceIsCoherent)(ElemBase* multiFace);
  // Openings (type 6): true when no part of the opening's outline stays visible through the wide
  // anti-equations of its pere's first volume, i.e. the opening lies wholly outside its wall.
  bool (*fOuvertureHorsPere)(ElemBase* ouverture, ElemBase* pere);
  // Linear dimensions (0x10C): the first and last measured points, through the placement.
  void (*fCotationGetPoints)(ElemBase* cotation, XPoint3* origine, XPoint3* extremite);
  // Circles (type 10): false when a coordinate of the centre, reference point or normal lies
  // outside -1e20 to 1e20. Segments (type 3): false when the two ends are exactly equal.
  bool (*fCercleIsCoherent)(ElemBase* cercle);
  bool (*fSegmentIsCoherent)(ElemBase* segment);
};

// Installs the services (a copy is kept); none uninstalls them.
void SetServicesControle(const ServicesControle* services);
