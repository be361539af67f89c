// The block volume of a block element alone, without its openings: the engine's VolBloc declares
// it, its body is here, where the block's corners are seen. Tools and the clean-up use it for
// their volume tests.
#include "elements/building/Bloc.h"
#include "hiddenline/VolBloc.h"

VolBloc& VolBloc::InitSansOuv(const Bloc& bloc) {
  XPoint3 bas[4];
  XPoint3 haut[4];
  bloc.GetPtBasHaut(bas, haut);
  SetTailleMini();
  return Init(bas, haut);
}
