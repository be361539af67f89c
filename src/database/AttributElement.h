// Between the engine's drawing attributes and the elements: the parameters of an element written
// back from a result.
#pragma once

class Attribut;
class ElemParam;

// Parameters of an element written back from a result: layer, reference, drawing flags and plan
// number of the attribute's origin element, or layer 1, reference 0, no drawing and plan 0 without
// one; the option bytes 0.
void GetElemParam(const Attribut& a, ElemParam& param);
