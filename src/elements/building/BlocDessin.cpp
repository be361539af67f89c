// The block drawers of the model device: what a block gives the device (its corners, its visible
// edges, its section by the device's working plane, whether it is selected) and the device's
// part that clips, projects and draws each pixel segment once. Installed in the device's drawer
// table at the building folder's start-up.
#include "database/BaseDD.h"
#include "elements/building/Bloc.h"
#include "elements/building/Building.h"
#include "elements/building/Section.h"
#include "render/TDessin.h"

namespace {

constexpr int32_t kMaxSection = 6;

// Drawn as a member of a selected family (a wall of a selected group): the family's head has put
// the selection colour over the database's colours, and the section shows it as the edges do.
bool DansFamilleChoisie(const Bloc& bloc) {
  const BaseDD* base = bloc.GetBase();
  uint32_t couleur = 0;
  return base != nullptr && base->GetCouleurForcee(&couleur) != 0 && couleur == CouleurSelection();
}

// Every edge of a wireframe block (0x2000), else those whose visibility bit is set; the section
// by the working plane (kept from the last redraw while the block and the plane stay) comes first.
void DessinerBloc(TDessin& device, Bloc& bloc) {
  XPoint3 coins[8];
  bloc.GetPtBasHaut(coins, coins + 4);
  uint32_t de[12], a[12];
  const uint32_t n =
      bloc.Is(kElemSeul) ? bloc.BlocGeo::GetSegIndice(de, a) : bloc.GetSegIndice(de, a);
  XPoint3 origine;
  XVecteur3 normale;
  device.GetPlanTravail(origine, normale);
  ElemSec coupes[kMaxSection];
  const int32_t k = CacheSections::Dessin().Coupe(bloc, origine, normale, coupes, kMaxSection);
  XPoint3 greenDe[kMaxSection], greenA[kMaxSection];
  for (int32_t i = 0; i < k; ++i) {
    greenDe[i] = coupes[i].fDebut;
    greenA[i] = coupes[i].fFin;
  }
  device.TraceBloc(coins, de, a, static_cast<int32_t>(n), greenDe, greenA, k,
                   bloc.Is(kElemSelect) || DansFamilleChoisie(bloc));
}

void DessinerBlocRapide(TDessin& device, Bloc& bloc) {
  XPoint3 coins[8];
  bloc.GetPtBasHaut(coins, coins + 4);
  device.TraceBlocRapide(coins);
}

}  // namespace

void InstallerDessinBatiment() {
  TableDessinateurs table = TDessin::Dessinateurs();
  table.fDrawBloc = DessinerBloc;
  table.fDrawFastBloc = DessinerBlocRapide;
  TDessin::InstallerDessinateurs(table);
}
