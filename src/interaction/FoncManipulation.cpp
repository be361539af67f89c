// The manipulation tools of the selection (11000 to 11020): their clicks, the preview once one
// click is missing, and the action through the selection transforms of FoncSelect.
#include "interaction/FoncManipulation.h"

#include "app/RegistreCommandes.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "params/PreferenceDoc.h"
#include "params/ViewParams.h"
#include "platform/framework/Application.h"
#include "platform/framework/Services.h"
#include "render/DessinElements.h"
#include "render/TDessin.h"

namespace {

// Only these commands get fMemePoint set, which lets Reticule preview them even with the pointer
// on the first click.
bool CommandeEchelle(uint32_t c) { return c == 11005 || c == 11017 || c == 11019 || c == 11020; }

}  // namespace

// ---- FoncManipulation

FoncManipulation::FoncManipulation(uint32_t commande) : FoncSelect() {
  fCommande = commande;
  fNbClicks = 2;
  fUseMouseUp = 0;
  fMemePoint = CommandeEchelle(commande) ? 1 : 0;
}

// Clicks count from 1 while fClicks counts from 0. The stored point is the fallback: the click's
// reference may replace it only when there is a database and n is a recorded click.
XPoint3 FoncManipulation::Clic(int16_t n) const {
  XPoint3 p;
  GetPnt3(&p, static_cast<uint32_t>(n));
  const PntC c = GetPntC(n);
  if (fBase != nullptr && n >= 1 && static_cast<size_t>(n) <= fClicks.size()) c.GetPt(&p, fBase);
  return p;
}

int16_t FoncManipulation::Do0() {
  // The click is used up here: the base step is skipped and the tool returns to step 0, so the
  // next click counts as the first. Commands 11007 and 11008 treat Option as an ordinary click.
  if (platform::keyboardState().optionDown() && fCommande != 11007 && fCommande != 11008) {
    if (fBase != nullptr) fBase->DeselectAll(fDoc, 1);
    fPique = 0;
    CalculerSelectVolume();
    fEtape = 0;
    return 0;
  }
  CalculerSelectVolume();
  return FonctionT::Do0();
}

int16_t FoncManipulation::Do1() {
  // A volume whose two corners coincide stands for an empty selection, which is why Do0 recomputes
  // it beforehand.
  if (fVolume.fMin == fVolume.fMax && fBase != nullptr && !fClicks.empty()) {
    fSelectionPremierClic = 1;
    fPique = Piquer(fClicks[0].GetPntC(), fClicks[0].GetPnt3());
    if (fPique != 0) {
      ElemBase* e = fBase->GetElemBase(fPique);
      TDessin* d = GetDessin();
      if (e != nullptr) {
        if (d != nullptr) {
          d->BeginDrawing(0);
          // The family is erased before the flag changes and drawn after it, so the old look goes
          // before the new one appears. The element's OpenGL list is marked stale for the same
          // change.
          EffaceFamille(*e, d);
        }
        e->FlagONOFF(kElemSelect);
        e->FlagON(kElemListeGL);
        if (d != nullptr) {
          TraceUneFamille(*e, d);
          d->EndDrawing(fBase);
        }
      }
      fBase->Unlock();
      SonSelection();
    }
  }
  return FonctionT::Do1();
}

void FoncManipulation::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  // Two-click tools preview at step 1 and three-click tools at step 2. The second test excludes a
  // tool of one click, whose last step would be 0.
  if (fEtape != fNbClicks - 1 || fEtape < 1) return;
  const XPoint3 c1 = Clic(1);
  if (point == c1 && fMemePoint == 0) return;
  fGlisse = 1;
  switch (fCommande) {
    case 11001:
    // Click 1 is the centre but is passed last, after the start and the pointer;
    // FoncManipulation3::Do passes its clicks in the same order.
    case 11012: InitTransformation(Clic(2), point, c1); break;
    case 11004:
    case 11013: {
      // The first instance only: from the start to the first point of the arc.
      const XPoint3 c2 = Clic(2);
      double phi = 0;
      XVecteur3 u, v;
      // With the identity set first, an arc that cannot be built previews the selection where it
      // stands.
      fMatrice.Identite();
      if (Arc(c2, point, c1, &phi, &u, &v)) {
        const XPoint3 a = PointArc(c1, u, v, phi);
        // The instance is shifted, not turned: from a start at (2, 0, 0) to an arc point at (0, 2,
        // 0) it moves by (-2, 2, 0).
        fMatrice.SetTranslate(a.x - c2.x, a.y - c2.y, a.z - c2.z);
      }
      break;
    }
    // The reflections are previewed as they will be made.
    default: InitTransformation(c1, point); break;
  }
  if (fIds.GetNbElem() == 0) CalculerSelectVolume();
  DrawSelection();
}

void FoncManipulation::Finir() {
  // Dropping the selection and recomputing the volume lets the next first click pick an element
  // again. A selection made before the tool was used is kept.
  if (fSelectionPremierClic != 0) {
    if (fBase != nullptr) fBase->DeselectAll(fDoc, 1);
    fSelectionPremierClic = 0;
    CalculerSelectVolume();
  }
  if (fDoc != nullptr) fDoc->Retracer();
  if (platform::Application* app = platform::Application::current()) app->sendMouseMoved();
  fEtape = 0;
}

int16_t FoncManipulation::Do() {
  if (fBase != nullptr) fBase->ReserveData();
  Transformer(true, Clic(1), Clic(2));
  Finir();
  return 0;
}

// ---- FoncManipulation1

FoncManipulation1::FoncManipulation1(uint32_t commande) : FoncManipulation(commande) {
  fNbClicks = 1;
  fUseMouseUp = 1;
}

int16_t FoncManipulation1::Do() {
  if (fBase != nullptr) fBase->ReserveData();
  Transformer(true, Clic(1));
  Finir();
  return 0;
}

// ---- FoncManipulation3

FoncManipulation3::FoncManipulation3(uint32_t commande) : FoncManipulation(commande) {
  fNbClicks = 3;
  fUseMouseUp = 0;
}

int16_t FoncManipulation3::Do() {
  if (fBase != nullptr) fBase->ReserveData();
  Transformer(true, Clic(2), Clic(3), Clic(1));
  Finir();
  return 0;
}

bool FoncManipulation3::UseAutreGreen(XPoint3& origine, XVecteur3& normale) {
  if (fCommande != 11001 && fCommande != 11012) return false;
  PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPrefs() : nullptr;
  SelectParam* s = prefs != nullptr ? prefs->fSelectParam : nullptr;
  TDessin* d = GetDessin();
  // Step 2 means the centre and the start are in and the last click is awaited. Each refusal
  // leaves both output arguments untouched.
  if (s == nullptr || s->fDeplacerGreen == 0 || fEtape != 2 || d == nullptr) return false;
  XPoint3 o;
  d->GetPlanTravail(o, normale);
  // The working plane lends only its normal; its own origin, read into o, is dropped in favour of
  // the centre.
  origine = Clic(1);
  return true;
}

// ---- Commands

void EnregistrerManipulation() {
  RegistreCommandes& registre = RegistreCommandes::Instance();
  // The list a command stands in fixes its class, and so how many clicks it waits for and which
  // points reach Transformer. Moving a number to another list changes both.
  for (int16_t c : {11000, 11003, 11005, 11010, 11016, 11017, 11019, 11020})
    registre.Outil(
        c, [](int16_t n) -> Fonction* { return new FoncManipulation(static_cast<uint32_t>(n)); });
  for (int16_t c : {11002, 11007, 11008, 11015})
    registre.Outil(
        c, [](int16_t n) -> Fonction* { return new FoncManipulation1(static_cast<uint32_t>(n)); });
  for (int16_t c : {11001, 11004, 11012, 11013})
    registre.Outil(
        c, [](int16_t n) -> Fonction* { return new FoncManipulation3(static_cast<uint32_t>(n)); });
}
