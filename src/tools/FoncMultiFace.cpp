// The multi-face tool: the two construction points (a point on the face of the block under each
// click, or a free point) and the fixed parameter are written into the mesh's history, which is
// replayed before the mesh is added as one undo step.
#include "tools/FoncMultiFace.h"

#include "app/RegistreCommandes.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemTypes.h"
#include "elements/building/Bloc.h"
#include "elements/building/MultiFace.h"
#include "params/ElemParam.h"
#include "params/PreferenceDoc.h"
#include "params/ViewParams.h"
#include "render/CalageBase.h"
#include "render/DessinElements.h"
#include "render/TDessin.h"
#include "tools/NouvelElement.h"

namespace {

// A prism of six points: nine edges, two triangles and three quadrilaterals.
constexpr uint32_t kPoints = 6, kAretes = 9, kTriangles = 2, kQuadrilateres = 3;
constexpr double kParametre = 300000.0;

}  // namespace

FoncCrMultiFace::FoncCrMultiFace(uint32_t commande) : FonctionT(commande) { fNbClicks = 2; }

int16_t FoncCrMultiFace::Do() {
  TDessin* d = GetDessin();
  PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPrefs() : nullptr;
  if (d == nullptr || fBase == nullptr || prefs == nullptr || prefs->fSelectParam == nullptr ||
      prefs->fElemParam == nullptr) {
    fEtape = 0;
    return -1;
  }
  const double rayon = prefs->fSelectParam->GetRayonCalage(d->GetNum(), d->GetDen());
  PntC refs[2];
  for (uint32_t k = 0; k < 2; ++k) {
    XPoint3 p;
    GetPnt3(&p, k + 1);
    auto* b = static_cast<Bloc*>(ChercherUn(*fBase, &p, rayon, kElemDessinable, BlocSeul));
    if (b != nullptr) {
      const int32_t face = b->FaceProche(&p, d, 0);
      refs[k].Init(eSurElement, &p, b->GetID(), face, 0, 0);
    } else {
      refs[k].Init(&p);
    }
    fBase->Unlock();
  }
  const uint32_t fixe = MultiFace::EvalueTaille(kPoints, kAretes, kTriangles, kQuadrilateres) -
                        MultiFace::kTailleHistoVide;
  auto* mf = static_cast<MultiFace*>(ReserverElement(*fBase, kTypeMultiFace, fixe, 2, 1));
  if (mf == nullptr) return -1;
  mf->IMultiFace(fBase, prefs->fElemParam, kPoints, kAretes, kTriangles, kQuadrilateres);
  const double param = kParametre;
  int16_t r = -1;
  if (EcrireHistorique(*fBase, *mf, fCommande, refs, 2, &param, 1)) {
    r = mf->ExecuteHistos();
    if (r == 0) {
      TraceUneFamille(*mf, d);
      fBase->AjouterElement(mf, 1, 0);
    }
  }
  fBase->Unlock();
  fEtape = 0;
  return r;
}

void EnregistrerOutilMultiFace() {
  RegistreCommandes::Instance().Outil(kCmdMultiFace, [](int16_t commande) -> Fonction* {
    return new FoncCrMultiFace(static_cast<uint32_t>(commande));
  });
}

void RetirerOutilMultiFace() { RegistreCommandes::Instance().Retirer(kCmdMultiFace); }
