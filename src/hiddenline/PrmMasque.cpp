// The mask parameter interface's out-of-line destructor, so that its virtual table lives in one
// place.

#include "hiddenline/PrmMasque.h"

PrmMasque::~PrmMasque() = default;
