// The block volume of a block element alone, without its openings, for the tools' and the
// clean-up's volume tests.
#pragma once

class Bloc;
class VolBloc;

// The block element's corners in v, a record of the minimum size (no room for holes); v.
VolBloc& InitSansOuv(VolBloc& v, const Bloc& bloc);
