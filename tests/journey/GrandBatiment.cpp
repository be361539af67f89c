// Writes the large building of the journeys as a document, with the program's own writer: an
// n × n grid of rooms 5 m square, walls 4.8 m × 0.2 m × 2.5 m, each with two windows.
//   journey_building N FILE
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "MurEssai.h"
#include "database/BaseDD.h"
#include "database/FichierKiV.h"
#include "foundation/TKivFile.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::atoi(argv[1]) <= 0) {
    std::fprintf(stderr, "usage: %s N FILE\n", argv[0]);
    return 2;
  }
  const int n = std::atoi(argv[1]);
  const std::filesystem::path chemin = argv[2];
  BaseDD::AtLaunch();
  ElemBase::AtLaunch();
  BuildingAtLaunch();
  static ServicesBatiment services;
  ServicesElements::Installer(&services);
  BaseDD base;
  base.IBaseDD(nullptr, 0, 1);
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j < n; ++j) {
      MurFenetres(base, 5.0 * j, 5.0 * i, 5.0 * j + 4.8, 5.0 * i + 0.2, true);
      MurFenetres(base, 5.0 * i, 5.0 * j + 0.2, 5.0 * i + 0.2, 5.0 * j + 5.0, false);
    }
  base.Unlock();
  TKivFile f;
  f.Specify(chemin);
  std::filesystem::remove(chemin);
  f.CreateCFile();
  int16_t status = f.OpenDataFork(kPermWrite);
  status |= gPrefDataHead.Write(&f);
  status |= WriteKiVFile(base, &f);
  status |= f.CloseDataFork();
  if (status != 0) {
    std::fprintf(stderr, "%s: not written (%d)\n", chemin.c_str(), status);
    return 1;
  }
  return 0;
}
