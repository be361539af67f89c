// Harness of the text-style exchange file: the input is the whole file, imported into a new
// database's text styles; the styles are then exported again.
#include <cstdio>

#include "Harnais.h"
#include "database/BaseDD.h"
#include "database/StyleTexte.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BaseDD base;
  if (base.IBaseDD(nullptr, 0, 1) != 0) return 0;
  STxtListe* styles = base.GetListeStyleTxt();
  if (styles == nullptr) return 0;
  // fmemopen does not take an empty buffer: an empty file is one byte that is never read.
  static const uint8_t kRien = 0;
  FILE* in = fmemopen(const_cast<uint8_t*>(size > 0 ? data : &kRien), size > 0 ? size : 1, "rb");
  if (in == nullptr) return 0;
  if (size == 0) std::fgetc(in);
  ImporterStylesTexte(styles, in);
  std::fclose(in);
  styles->Unlock();
  char* texte = nullptr;
  size_t longueur = 0;
  FILE* out = open_memstream(&texte, &longueur);
  if (out != nullptr) {
    ExporterStylesTexte(styles, out);
    std::fclose(out);
  }
  std::free(texte);
  return 0;
}
