// Document preferences: the container of every parameter block and the document default files.
#include "app/PreferenceDoc.h"
