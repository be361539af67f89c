// What the document tables (dimension styles, named drawings, saved views and sections) need of the
// document that owns them. The application fills these hooks at start-up; while one is empty the
// tables work from their own defaults.
#pragma once

class PreferenceDoc;
class TKivDoc;

// The parameter blocks of a document; null when the document has none.
using SourcePreferenceDoc = PreferenceDoc* (*)(TKivDoc* doc);
extern SourcePreferenceDoc gPreferenceDuDocument;

// The document that owns a database (a list's owner); null when there is none.
using SourceDocumentDeBase = TKivDoc* (*)(void* base);
extern SourceDocumentDeBase gDocumentDeBase;

// Both hooks, null when not filled.
PreferenceDoc* PreferenceDuDocument(TKivDoc* doc);
TKivDoc* DocumentDeBase(void* base);
