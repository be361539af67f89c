// Harness of the element records: the input is a whole document, read as FuzzDocument reads it but
// with the building and drafting kinds registered as the program registers them at launch, so that
// the blocks, openings, accessories, face meshes, contours, rooms, texts, dimensions, segments,
// circles and construction points of the element chunk meet their own readers. A document read
// whole is written again and that is read back; it is also drawn on a plan device over a
// recording surface, exploded into a counting sink, and its histories replayed, as opening it in
// the program would draw it at once.
#include <vector>

#include "DocumentHarnais.h"
#include "ElementsHarnais.h"
#include "Harnais.h"
#include "ServicesHarnais.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/FichierKiV.h"
#include "elements/building/Building.h"
#include "elements/drafting/Drafting.h"
#include "foundation/TKivFile.h"
#include "geometry/LPlan.h"
#include "geometry/PVX.h"
#include "geometry/XPlan.h"
#include "params/PreferenceDoc.h"
#include "platform/gfx/FontService.h"
#include "platform/gfx/Recorder.h"
#include "render/DessinElements.h"
#include "render/Fontes.h"
#include "render/ProcAction.h"
#include "render/TDessin.h"
#include "render/TDessinDevice.h"
#include "render/TraceBase.h"

namespace {

// The database written as a document, header first.
std::vector<uint8_t> Ecrire(BaseDD& base, const FileHead& tete) {
  std::vector<uint8_t> copie;
  TKivFile g;
  g.SpecifyMemory(&copie);
  g.OpenDataFork(kPermReadWrite);
  tete.Write(&g);
  WriteKiVFile(base, &g);
  g.CloseDataFork();
  base.Unlock();
  return copie;
}

// A recording surface that forgets what it logged once the log is long: a drawing of many
// primitives costs time, not memory.
class Oublieux : public platform::gfx::Recorder {
 public:
  Oublieux() : Recorder(800, 600) {}
  void lineTo(int32_t h, int32_t v) override {
    Recorder::lineTo(h, v);
    if (log().size() > 100000) clearLog();
  }
  void moveTo(int32_t h, int32_t v) override {
    Recorder::moveTo(h, v);
    if (log().size() > 100000) clearLog();
  }
};

// The database drawn on a plan device of 800 x 600 at 1/5000 around the origin, then exploded.
void Dessiner(BaseDD& base) {
  gUseQuartz = false;
  Oublieux port;
  TDessin d;
  if (d.ITDessinDevice(nullptr, 0, 0) != 0) return;
  d.GetDrawPort(&port, 0);
  d.SetDrawArea(800, 600);
  TraceBDD(base, &d);
  base.Unlock();
  d.ReleaseDrawPort(&port, 0);
  CompteurPrimitives compteur;
  ParcourirBase(base, compteur);
  base.Unlock();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PreparerElements();
  BaseDD base;
  if (base.IBaseDD(nullptr, 0, 1) != 0) return 0;
  if (LireDocumentHarnais(base, data, size) != 0) return 0;
  const std::vector<uint8_t> copie = Ecrire(base, gPrefDataHead);
  BaseDD relue;
  if (relue.IBaseDD(nullptr, 0, 1) != 0) return 0;
  // What the writer wrote reads back whole: the same elements, none lost, and as many bytes
  // when written again (values may differ: an angle folded onto its turn reads folded again).
  if (LireDocumentHarnais(relue, copie.data(), copie.size()) != 0) __builtin_trap();
  if (relue.GetNbElem() != base.GetNbElem()) __builtin_trap();
  for (uint32_t i = 1; i <= base.GetNbElem(); ++i) {
    ElemBase* a = base.GetElemBase(i);
    ElemBase* b = relue.GetElemBase(i);
    if (a->GetType() != b->GetType() || a->Is(kElemTue) != b->Is(kElemTue)) __builtin_trap();
  }
  base.Unlock();
  relue.Unlock();
  if (Ecrire(relue, gPrefDataHead).size() != copie.size()) __builtin_trap();
  Dessiner(base);
  base.ExecuteAllHistorique(1);
  base.Unlock();
  Dessiner(base);
  return 0;
}
