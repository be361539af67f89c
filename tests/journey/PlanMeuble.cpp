// Writes a furnished plan and a sheet that places it, with the program's own writer:
//   journey_furnished PLAN SHEET OBJECT
// The plan holds one library object, the document OBJECT of the 3D object library, with the
// object's own origin at the plan's origin, and one named drawing in plan, "Plan". The sheet places
// that drawing at 1/20, its origin on the sheet's origin (the centre of the printed page); what it
// shows is made from the plan when the program first draws it.
#include <cstdio>
#include <filesystem>
#include <new>

#include "database/BaseDD.h"
#include "database/BddListe.h"
#include "database/ElemD.h"
#include "database/FichierKiV.h"
#include "elements/building/Accessoire.h"
#include "elements/building/Accessoire2D.h"
#include "elements/building/Building.h"
#include "foundation/TFileName.h"
#include "foundation/TKivFile.h"
#include "platform/Files.h"

namespace fs = std::filesystem;

namespace {

// Names `fichier` in `liste` (absolute); its entry number.
uint32_t Nommer(BddListe* liste, const fs::path& fichier, uint32_t genre) {
  ElemBddListe entree;
  const std::string nom = platform::pathToColonName(fs::absolute(fichier));
  entree.IElemBddListe(TFileName(nom.c_str(), false, 0), kBddModeAbsolu, genre);
  const uint32_t id = liste->Ajouter(&entree);
  liste->Unlock();
  entree.OublierBase();
  return id;
}

int16_t EcrirePlan(const fs::path& chemin, const fs::path& objet) {
  BaseDD plan;
  if (plan.IBaseDD(nullptr, 0, 1) != 0) return -1;
  const uint32_t bib = Nommer(plan.GetAcc3Liste(), objet, kBddAcc3);
  auto* meuble = new (plan.GetNouveau(sizeof(Accessoire3D))) Accessoire3D;
  meuble->IAccessoire(&plan, nullptr, bib);
  meuble->SetInsertPtType(-1);
  meuble->SetTailleMax(meuble->GetTaille());
  int16_t status = plan.AjouterElement(meuble, 0, 0);
  plan.Unlock();
  status |= plan.GetDrawingListe()->AddDListe("Plan", nullptr);
  plan.GetDrawingListe()->Unlock();
  if (status != 0) return status;
  return SauverDocumentKiV(plan, chemin, gPrefDataHead);
}

int16_t EcrireFeuille(const fs::path& chemin, const fs::path& plan) {
  BaseDD feuille;
  if (feuille.IBaseDD(nullptr, 0, 1) != 0) return -1;
  const uint32_t bib = Nommer(feuille.GetAcc2Liste(), plan, kBddAcc2);
  auto* dessin = new (feuille.GetNouveau(sizeof(Accessoire2D))) Accessoire2D;
  dessin->IAccessoire2D(&feuille, nullptr, bib, 0);
  dessin->SetEchelle(0.05);
  dessin->SetTailleMax(dessin->GetTaille());
  const int16_t status = feuille.AjouterElement(dessin, 0, 0);
  feuille.Unlock();
  if (status != 0) return status;
  // The view and the print scale of a new sheet.
  feuille.GetPhoto() = Photo(XPoint3(0, 0, 100000), XPoint3(1000000, -1000000, 1100000), 1, 50,
                             XPoint2(0, 0));
  feuille.GetEchelleImp().Set(1.0);
  return SauverDocumentKiV(feuille, chemin, gPrefDataHeadLay);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s PLAN SHEET OBJECT\n", argv[0]);
    return 2;
  }
  BaseDD::AtLaunch();
  ElemBase::AtLaunch();
  BuildingAtLaunch();
  static ServicesBatiment services;
  ServicesElements::Installer(&services);
  if (EcrirePlan(argv[1], argv[3]) != 0 || EcrireFeuille(argv[2], argv[1]) != 0) {
    std::fprintf(stderr, "%s, %s: not written\n", argv[1], argv[2]);
    return 1;
  }
  return 0;
}
