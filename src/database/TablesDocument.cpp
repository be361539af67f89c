// The document hooks of the document tables.
#include "database/TablesDocument.h"

SourcePreferenceDoc gPreferenceDuDocument = nullptr;
SourceDocumentDeBase gDocumentDeBase = nullptr;

// A null result means either an empty hook or a document without parameter blocks; callers cannot
// tell which.
PreferenceDoc* PreferenceDuDocument(TKivDoc* doc) {
  return gPreferenceDuDocument != nullptr ? gPreferenceDuDocument(doc) : nullptr;
}

// `base` goes to the hook unchecked, null included.
TKivDoc* DocumentDeBase(void* base) {
  return gDocumentDeBase != nullptr ? gDocumentDeBase(base) : nullptr;
}
