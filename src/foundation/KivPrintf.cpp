// The debug log: opened on first use in the preferences folder, flushed after every line, written
// in UTF-8 from the program's Mac Roman texts.
#include "foundation/KivPrintf.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/FileAccess.h"
#include "platform/Files.h"

namespace {

bool gLogCommence = false;
FILE* gLog = nullptr;

FILE* OuvrirLog(const char* mode) {
  const std::filesystem::path dossier = platform::preferencesFolder();
  if (dossier.empty()) return nullptr;
  return platform::openUtf8TextFile(dossier / "KIV.OUT", mode);
}

// The C library's date and time text, its final newline turned into a space.
void EcrireEnTete(FILE* log) {
  const std::time_t maintenant = std::time(nullptr);
  char texte[64] = {};
  if (const char* c = std::ctime(&maintenant)) std::snprintf(texte, sizeof texte, "%s", c);
  const size_t n = std::strlen(texte);
  if (n > 0 && texte[n - 1] == '\n') texte[n - 1] = ' ';
  std::fprintf(log, "Session : %s\r\n", texte);
}

}  // namespace

int KivPrintf(const char* format, ...) {
  if (!gLogCommence) {
    gLogCommence = true;
    gLog = OuvrirLog("w");
    if (!gLog) return 0;
    EcrireEnTete(gLog);
  } else if (!gLog) {
    gLog = OuvrirLog("a");
  }
  if (!gLog || !format) return 0;
  va_list args;
  va_start(args, format);
  const int n = std::vfprintf(gLog, format, args);
  va_end(args);
  std::fputs("\r\n", gLog);
  std::fflush(gLog);
  return n < 0 ? 0 : n;
}

void KivPrintfFermer() {
  if (gLog) std::fclose(gLog);
  gLog = nullptr;
  gLogCommence = false;
}
