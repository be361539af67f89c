// What the readers ask of the program while a harness runs: the document's parameter blocks (the
// harness's own, or none) and the deferred alerts, which a harness drops.
#pragma once

#include "database/ServicesDocument.h"

class ServicesHarnais : public ServicesDocument {
 public:
  explicit ServicesHarnais(PreferenceDoc* prefs = nullptr) : fPrefs(prefs) {}
  PreferenceDoc* PreferenceDuDocument(TKivDoc*) override { return fPrefs; }
  void AlerteDifferee(int16_t) override {}

 private:
  PreferenceDoc* fPrefs;
};
