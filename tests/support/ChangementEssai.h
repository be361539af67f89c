// A change that a document's file keeps, made as a command makes it, then noticed as the program
// notices every event's changes: a document is changed exactly when what it would save differs
// from what it saved.
#pragma once

#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "platform/framework/Application.h"

namespace kivtest {

// The document's print scale doubled, then the application's notice.
inline void ChangerDocument(TKivDoc& doc, platform::Application& app) {
  EReel& echelle = doc.GetBase()->GetEchelleImp();
  echelle.Set(2 * echelle.Get());
  app.processCommands();
}

}  // namespace kivtest
