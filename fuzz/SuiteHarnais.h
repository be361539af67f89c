// What a user does with a document once it is open, run by the harnesses after their reader: the
// explosion into geometry (as Convert > Explode and the exports explode), the VRML, HPGL/2 and
// survey exports into memory, a perspective and a section of the whole database, the histories
// replayed and undone, and the save, read back and saved again: a document saved and reopened
// saves the same bytes.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "ElementsHarnais.h"
#include "database/BaseDD.h"
#include "database/FichierKiV.h"
#include "exchange/Metre.h"
#include "exchange/ProcExport.h"
#include "exchange/ProcExportHPGL2.h"
#include "foundation/TKivFile.h"
#include "geometry/LPlan.h"
#include "geometry/PVX.h"
#include "geometry/PVec3.h"
#include "geometry/Point3.h"
#include "geometry/XPlan.h"
#include "hiddenline/PrmPers.h"
#include "perspective/ParcoursPers.h"
#include "platform/gfx/Recorder.h"
#include "render/DessinElements.h"
#include "render/ProcAction.h"
#include "render/ProjAxo.h"
#include "render/TDessin.h"
#include "render/TDessinDevice.h"
#include "render/TraceBase.h"

namespace suite_harnais {

// The database drawn on a plan device of 800 x 600 around the origin, as the view shows it.
inline void Dessiner(BaseDD& base) {
  gUseQuartz = false;
  platform::gfx::Recorder port(800, 600);
  TDessin d;
  if (d.ITDessinDevice(nullptr, 0, 0) != 0) return;
  d.GetDrawPort(&port, 0);
  d.SetDrawArea(800, 600);
  TraceBDD(base, &d);
  base.Unlock();
  d.ReleaseDrawPort(&port, 0);
}

// The document's bytes as the save writes them, header first.
inline std::vector<uint8_t> Enregistrer(BaseDD& base) {
  std::vector<uint8_t> octets;
  TKivFile g;
  g.SpecifyMemory(&octets);
  g.OpenDataFork(kPermReadWrite);
  gPrefDataHead.Write(&g);
  WriteKiVFile(base, &g);
  g.CloseDataFork();
  base.Unlock();
  return octets;
}

// One export writer into memory.
template <class Ecrire>
void Exporter(Ecrire ecrire) {
  std::vector<uint8_t> octets;
  TKivFile f;
  f.SpecifyMemory(&octets);
  f.OpenDataFork(kPermReadWrite);
  ecrire(&f);
  f.CloseDataFork();
}

// A perspective from a point above and away from the origin and, when coupe, its section by the
// vertical plane through the origin.
inline void Perspective(BaseDD& base, bool coupe) {
  if (InitPers() != 0) return;
  PrmPers prm;
  prm.SetFiltre(true, true, true, true);
  PVec3 oeil;
  oeil.Init(XPoint3(-1500000.0, -1200000.0, 800000.0));
  oeil.SetPoint();
  prm.SetObs(oeil);
  if (coupe) prm.SetCoupe(XPlan(XPoint3(0, 0, 0), XVecteur3(1000, 0, 0)));
  ArenePers arene;
  int32_t n = 0;
  CalculPers(base, prm, arene, &n, true);
  base.Unlock();
  FinPers();
}

// Everything after the reading, on a database read whole. lire reads a document's bytes into a
// fresh database (0 when read whole).
template <class Lire>
void ApresLecture(BaseDD& base, Lire lire) {
  // The geometry tolerances of the program's launch.
  LPlan::InitEcart(30);
  XPlan::InitEcart(0.1);
  PVX::InitEpsilon(2.0);
  PVL::InitEpsilon(50);
  Dessiner(base);
  CompteurPrimitives compteur;
  ParcourirBase(base, compteur);
  base.Unlock();
  Exporter([&](TKivFile* f) { return WriteVrmlFile(base, f, nullptr); });
  const ProjZ plan;
  Exporter([&](TKivFile* f) { return WriteHPGL2File(base, f, plan, nullptr); });
  Exporter([&](TKivFile* f) { return WriteMetreFile(base, f, nullptr); });
  base.Unlock();
  Perspective(base, false);
  Perspective(base, true);
  // The histories replayed as one undoable step, then undone.
  if (base.IsUndoEnabled() && base.ReserveData() == 0) {
    base.ExecuteAllHistorique(1);
    base.Unlock();
    base.Undo(nullptr);
    base.Unlock();
  }
  // Saved and reopened, twice: the second save and the third are the same bytes (the first may
  // differ in the marks of work left to do, such as the boxes to be measured again).
  std::vector<uint8_t> octets = Enregistrer(base);
  std::vector<uint8_t> avant;
  for (int tour = 0; tour < 2; ++tour) {
    BaseDD relue;
    if (relue.IBaseDD(nullptr, 0, 1) != 0) return;
    if (lire(relue, octets) != 0) __builtin_trap();
    avant = std::move(octets);
    octets = Enregistrer(relue);
  }
  if (octets != avant) __builtin_trap();
}

}  // namespace suite_harnais
