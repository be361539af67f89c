// The start-up and the write shared by the journeys' document writers: the building elements
// started, a fresh database filled by the caller, and the whole document written with the
// program's own writer.
#pragma once

#include <cstdio>
#include <filesystem>

#include "EcritureDocument.h"
#include "MurEssai.h"
#include "database/BaseDD.h"

// The document at `chemin` holding what `remplir` puts into a new database (and leaves unlocked);
// the process's exit
// status (0 written, 1 not).
template <class Remplir>
int EcrireBatiment(const std::filesystem::path& chemin, Remplir remplir) {
  BaseDD::AtLaunch();
  ElemBase::AtLaunch();
  BuildingAtLaunch();
  static ServicesBatiment services;
  ServicesElements::Installer(&services);
  BaseDD base;
  base.IBaseDD(nullptr, 0, 1);
  remplir(base);
  const int16_t status = banc::EcrireDocument(base, chemin);
  if (status != 0) {
    std::fprintf(stderr, "%s: not written (%d)\n", chemin.c_str(), status);
    return 1;
  }
  return 0;
}

// The main of a writer whose only argument is the document's file: its usage when it has not one.
template <class Remplir>
int EcrireBatimentSelonArguments(int argc, char** argv, Remplir remplir) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  return EcrireBatiment(argv[1], remplir);
}
