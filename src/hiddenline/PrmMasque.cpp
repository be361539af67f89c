#include "hiddenline/PrmMasque.h"

PrmMasque::~PrmMasque() = default;
