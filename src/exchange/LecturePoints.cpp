// The document's import of points from a text file: the file is read through TFileText, one point
// per line, and its command (23012) is entered in the command table by the library's start-up.
#include "exchange/LecturePoints.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ElemTypes.h"
#include "elements/drafting/PntB.h"
#include "exchange/TFileText.h"
#include "foundation/Messages.h"
#include "foundation/TFileName.h"
#include "params/PntBParam.h"
#include "params/PreferenceDoc.h"

namespace {

constexpr int16_t kMessageAucunPoint = 556;
constexpr int16_t kMessageLignesSautees = 557;  // takes the number of lines

int32_t gLignesSautees = 0;

// The millimetres of the file in the model's tenths of a millimetre.
constexpr double kEchelle = 10.0;

// Up to n decimal numbers at the start of a line, separated by blanks, read in the C locale
// whatever the user's; how many were read. "nan", "inf" and numbers that become infinite once in
// the model's unit end the reading as a word would.
int32_t LireNombres(const char* ligne, double* out, int32_t n) {
  const char* p = ligne;
  const char* fin = ligne;
  while (*fin != '\0') ++fin;
  int32_t lus = 0;
  while (lus < n) {
    while (p < fin && (*p == ' ' || *p == '\t')) ++p;
    if (p < fin && *p == '+') ++p;
    const auto [suite, erreur] = std::from_chars(p, fin, out[lus]);
    if (erreur != std::errc() || suite == p || !std::isfinite(kEchelle * out[lus])) break;
    p = suite;
    ++lus;
  }
  return lus;
}

}  // namespace

int32_t LignesSauteesPoints() { return gLignesSautees; }

bool LirePointLigne(const char* ligne, XPoint3& point) {
  double xyz[3];
  if (ligne == nullptr || LireNombres(ligne, xyz, 3) < 3) return false;
  point = XPoint3(kEchelle * xyz[0], kEchelle * xyz[1], kEchelle * xyz[2]);
  return true;
}

// Outline: the user chooses the file; it is read whole (comments and blank runs removed); room is
// reserved for one point per line that gives one; each line that starts with three numbers x y z
// gives a point at (10 x, 10 y, 10 z) with the point parameters and their marker size, the first
// one added as a new undo step and the others within it. A line with fewer numbers is skipped and
// counted in a message, blank lines aside.
int16_t ReadTextPointFile(TKivDoc& doc) {
  gLignesSautees = 0;
  BaseDD* base = doc.GetBase();
  PreferenceDoc* prefs = doc.GetPrefs();
  PntBParam* param = prefs != nullptr ? prefs->fPntBParam : nullptr;
  if (base == nullptr || param == nullptr) return -1;
  TFileName nom;
  const int16_t choix = nom.SelectFile(nullptr, nullptr);
  if (choix != 0) return choix;
  TFileText texte;
  texte.Specify(nom.ToPath());
  const int16_t status = texte.ITFileText();
  const uint32_t nb = status == 0 ? texte.GetNbLignes() : 0;
  const uint32_t taille = static_cast<uint32_t>(sizeof(PntB));
  // One reservation for the lines that give a point (each record starts on 8 bytes), so that the
  // block grows once; a file of blank or foreign lines reserves nothing.
  uint32_t valables = 0;
  for (uint32_t i = 1; i <= nb; ++i) {
    XPoint3 p;
    if (LirePointLigne(texte.Line(i), p)) ++valables;
  }
  base->Unlock();
  const uint64_t place = static_cast<uint64_t>(valables) * (taille + 8);
  if (valables != 0 && base->AjouterPossible(valables) == 0 && place <= UINT32_MAX)
    base->GetNouveau(static_cast<uint32_t>(place));
  base->Unlock();
  uint32_t ajoutes = 0;
  int32_t sautees = 0;
  const double force = param->fTaille.Get();
  for (uint32_t i = 1; i <= nb; ++i) {
    XPoint3 p;
    const char* ligne = texte.Line(i);
    if (!LirePointLigne(ligne, p)) {
      while (*ligne == ' ' || *ligne == '\t') ++ligne;
      if (*ligne != '\0') ++sautees;
      continue;
    }
    void* lieu = base->GetNouveau(taille);
    ElemBase* e = lieu != nullptr ? ConstruireElem(lieu, kTypePntB) : nullptr;
    if (e == nullptr) break;
    auto* point = static_cast<PntB*>(e);
    point->IPntB(&p, base, param, force);
    point->SetTaille(taille);
    point->SetTailleMax(taille);
    const int16_t ajout = base->AjouterElement(point, ajoutes == 0 ? 1 : 0, 0);
    base->Unlock();
    if (ajout == -1) break;
    ++ajoutes;
  }
  base->Unlock();
  gLignesSautees = sautees;
  if (ajoutes == 0) {
    doc.AfficheMessageSon(0x40000, "%s", GetKivMessage(kMessageAucunPoint));
  } else if (sautees != 0) {
    const char* format = GetKivMessage(kMessageLignesSautees);
    if (ArgumentsConviennent(format, "i"))
      doc.AfficheMessage(format, sautees);
    else
      doc.AfficheMessage("%s", format);
  }
  return status;
}
