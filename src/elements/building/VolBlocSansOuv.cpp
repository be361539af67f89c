// The block volume of a block element alone: the engine's volume filled from the block's corners.
#include "elements/building/VolBlocSansOuv.h"

#include "elements/building/Bloc.h"
#include "hiddenline/VolBloc.h"

VolBloc& InitSansOuv(VolBloc& v, const Bloc& bloc) {
  XPoint3 bas[4];
  XPoint3 haut[4];
  bloc.GetPtBasHaut(bas, haut);
  v.SetTailleMini();
  return v.Init(bas, haut);
}
