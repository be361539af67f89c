// Harness of the record-list chunks: the first byte of the input chooses the list (the chunk
// forms a document holds: views, sections, the three library lists, layers, text, dimension and
// hatch styles, layer settings, drawings in their three forms), the rest is the chunk after its
// tag, read by that list into a new database; a list read whole is written again.
#include <vector>

#include "Harnais.h"
#include "ServicesHarnais.h"
#include "database/BaseDD.h"
#include "database/BddListe.h"
#include "database/ECalque.h"
#include "database/ElemCoupe.h"
#include "database/ElemD.h"
#include "database/EnvironnementTrv.h"
#include "database/StyleCotation.h"
#include "database/StyleHachure.h"
#include "database/StyleTexte.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "foundation/TKivFile.h"
#include "params/PreferenceDoc.h"

namespace {

// Once per process: the document's parameter record (drawings read the camera defaults from it)
// and a silent alert handler.
void Preparer() {
  static bool fait = false;
  if (fait) return;
  fait = true;
  static PreferenceDoc prefs;
  prefs.InitPreference(nullptr);
  static ServicesHarnais services(&prefs);
  ServicesDocument::Installer(&services);
}

// Reads the chunk with the chosen list; the list read, or null.
Liste* Lire(BaseDD& base, uint8_t choix, TKivFile* f) {
  switch (choix % 13) {
    case 0: return base.GetListeEnvTrv()->ReadListe(f) == 0 ? base.GetListeEnvTrv() : nullptr;
    case 1: return base.GetCoupeListe()->ReadListe(f) == 0 ? base.GetCoupeListe() : nullptr;
    case 2: return base.GetAcc3Liste()->ReadListe(f) == 0 ? base.GetAcc3Liste() : nullptr;
    case 3: return base.GetHuiListe()->ReadListe(f) == 0 ? base.GetHuiListe() : nullptr;
    case 4: return base.GetAcc2Liste()->ReadListe(f) == 0 ? base.GetAcc2Liste() : nullptr;
    case 5: return base.GetListeCalque()->ReadListe(f) == 0 ? base.GetListeCalque() : nullptr;
    case 6: return base.GetListeStyleTxt()->ReadListe(f) == 0 ? base.GetListeStyleTxt() : nullptr;
    case 7: return base.GetListeStyleCot()->ReadListe(f) == 0 ? base.GetListeStyleCot() : nullptr;
    case 8: return base.GetListeHachure()->ReadListe(f) == 0 ? base.GetListeHachure() : nullptr;
    case 9: return base.GetReglageCalque()->ReadListe(f) == 0 ? base.GetReglageCalque() : nullptr;
    case 10: return base.GetDrawingListe()->ReadListe(f) == 0 ? base.GetDrawingListe() : nullptr;
    case 11:
      return base.GetDrawingListe()->ReadListe220405(f) == 0 ? base.GetDrawingListe() : nullptr;
    default:
      return base.GetDrawingListe()->ReadListe260300(f) == 0 ? base.GetDrawingListe() : nullptr;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  Preparer();
  BaseDD base;
  if (base.IBaseDD(nullptr, 0, 1) != 0) return 0;
  TKivFile f;
  f.SpecifyMemory(data + 1, size - 1);
  if (f.OpenDataFork(kPermRead) != 0) return 0;
  Liste* lue = Lire(base, data[0], &f);
  f.CloseDataFork();
  if (lue != nullptr) {
    lue->Unlock();
    lue->MAJNbUsed();
    std::vector<uint8_t> copie;
    TKivFile g;
    g.SpecifyMemory(&copie);
    g.OpenDataFork(kPermReadWrite);
    lue->WriteListe(&g, FourCC("COPY"));
    g.CloseDataFork();
  }
  base.Unlock();
  return 0;
}
