// A database written as a whole document file, as the program's writer makes it.
#pragma once

#include <cstdint>
#include <filesystem>

#include "database/BaseDD.h"
#include "database/FichierKiV.h"
#include "foundation/TKivFile.h"

namespace banc {

// The database as a document file at the path (the file header, then the chunks); the status.
inline int16_t EcrireDocument(BaseDD& base, const std::filesystem::path& chemin) {
  TKivFile f;
  f.Specify(chemin);
  std::filesystem::remove(chemin);
  f.CreateCFile();
  int16_t status = f.OpenDataFork(kPermWrite);
  status |= gPrefDataHead.Write(&f);
  status |= WriteKiVFile(base, &f);
  status |= f.CloseDataFork();
  return status;
}

}  // namespace banc
