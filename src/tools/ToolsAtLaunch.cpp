#include "tools/ToolsAtLaunch.h"

#include "app/RegistreCommandes.h"
#include "app/TApplicationKiV.h"
#include "interaction/InteractionAtLaunch.h"
#include "tools/FoncCrBloc.h"
#include "tools/FoncDeformerBlocLasso.h"
#include "tools/FoncRaccord.h"
#include "tools/FoncRotationChaine.h"

namespace {

template <class Outil>
Fonction* Fabriquer(int16_t commande) {
  return new Outil(static_cast<uint32_t>(commande));
}

}  // namespace

int16_t ToolsAtLaunch() {
  RegistreCommandes& r = RegistreCommandes::Instance();
  r.Outil(kCmdMur, &Fabriquer<FoncCrBloc>);
  r.Outil(kCmdMursChaines, &Fabriquer<FoncCrBloc>);
  r.Outil(kCmdRaccordL, &Fabriquer<FoncRaccordL>);
  r.Outil(kCmdRaccordLFaces, &Fabriquer<FoncRaccordL>);
  r.Outil(kCmdRaccordT, &Fabriquer<FoncRaccordT>);
  r.Outil(kCmdRaccordTFaces, &Fabriquer<FoncRaccordT>);
  r.Outil(kCmdRaccord0, &Fabriquer<FoncRaccord0>);
  r.Outil(kCmdDeformerLasso, &Fabriquer<FoncDeformerBlocLasso>);
  r.Outil(kCmdRotationChaine, &Fabriquer<FoncRotationChaine>);
  r.Outil(kCmdRotationChaineRaccord, &Fabriquer<FoncRotationChaine>);
  return 0;
}

void ToolsAtExit() {
  RegistreCommandes& r = RegistreCommandes::Instance();
  for (int16_t c :
       {kCmdMur, kCmdMursChaines, kCmdRaccordL, kCmdRaccordLFaces, kCmdRaccordT, kCmdRaccordTFaces,
        kCmdRaccord0, kCmdDeformerLasso, kCmdRotationChaine, kCmdRotationChaineRaccord})
    r.Retirer(c);
}

void InstallerBibliothequesOutils() {
  AjouterDemarrage({&InteractionAtLaunch, &InteractionAtExit});
  AjouterDemarrage({&ToolsAtLaunch, &ToolsAtExit});
}
