// What the document harnesses share: a whole document (the 32-byte header, then the chunks) read
// into a database as a document is opened.
#pragma once

#include <cstddef>
#include <cstdint>

#include "database/BaseDD.h"
#include "database/FichierKiV.h"
#include "foundation/TKivFile.h"

// The reader's status; -1 for a header of another kind of file. The database's list is released.
inline int16_t LireDocumentHarnais(BaseDD& base, const uint8_t* data, size_t size) {
  TKivFile f;
  f.SpecifyMemory(data, size);
  if (f.OpenDataFork(kPermRead) != 0) return -1;
  FileHead tete;
  int16_t status = tete.Read(&f);
  if (status == 0 && !tete.IsCompatible(gPrefDataHead) && !tete.IsCompatible(gPrefDataHeadLay))
    status = -1;
  if (status == 0) {
    f.SetColorFormat(3);
    status = ReadKiVFile(base, &f, nullptr);
  }
  f.CloseDataFork();
  base.Unlock();
  return status;
}
