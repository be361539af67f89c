// The selection tool: picking, box selection, the click and drag of the selection, the double-click
// to the element's dialog, and the transforms of the selection with their preview (the matrix by
// command, the number of instances, the arc construction, the selection volume).
#include "interaction/FoncSelect.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/RegistreCommandes.h"
#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/BddListe.h"
#include "database/ElemBase.h"
#include "database/ElemTypes.h"
#include "database/Groupe.h"
#include "database/ServicesDocument.h"
#include "elements/building/Bloc.h"
#include "elements/building/Ouv.h"
#include "elements/drafting/Contour.h"
#include "foundation/Messages.h"
#include "geometry/GeoEspace.h"
#include "geometry/PVec3.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/EqPers.h"
#include "hiddenline/VolBloc.h"
#include "params/PreferenceApp.h"
#include "params/PreferenceDoc.h"
#include "params/Trame.h"
#include "params/ViewParams.h"
#include "platform/framework/Application.h"
#include "platform/framework/Services.h"
#include "render/CalageBase.h"
#include "render/DessinElements.h"
#include "render/Projection.h"
#include "render/TDessin.h"

namespace {

constexpr uint32_t kPiquable = 0x87E2;       // selectable, shown, inside the view clip, editable
constexpr uint32_t kPiqueSelect = 0x87E3;    // the same, selected
constexpr uint32_t kCandidatBoite = 0x83E2;  // the same without the view clip
// Room for the plane equations of a lasso.
constexpr uint32_t kTailleEquations = 1000;

// A room stands for an area of the plan: a press inside it that is near no element picks it, the
// innermost one where rooms lie inside each other (the later one of two equal rooms). The list
// is left unlocked.
uint32_t PieceAutour(BaseDD& base, XPoint3 point, FiltreElem filtre) {
  uint32_t id = 0;
  double aire = 0.0;
  const uint32_t nb = base.GetNbElem();
  for (uint32_t i = 1; i <= nb; ++i) {
    ElemBase* e = base.GetElemBase(i);
    if (e == nullptr || e->GetType() != kTypeContourPiece || !e->Is(kPiquable) ||
        (filtre != nullptr && filtre(e)))
      continue;
    auto* piece = static_cast<Contour*>(e);
    if (!piece->Is(kContourFerme) || !piece->Contient(&point)) continue;
    const double a = piece->GetSurface(nullptr);
    if (id == 0 || a <= aire) {
      id = e->GetID();
      aire = a;
    }
  }
  base.Unlock();
  return id;
}

bool ShiftEnfonce() { return (platform::keyboardState().modifiers() & platform::kShiftKey) != 0; }

// One drawing around a change of several elements: each family erased before its change and
// drawn after it.
class Retrace {
 public:
  explicit Retrace(TKivDoc* doc)
      : fDoc(doc),
        fServices(ServicesDocument::Actifs()),
        fActif(doc != nullptr && fServices.DebutDessinDocument(doc)) {}
  ~Retrace() {
    if (fActif) fServices.FinDessinDocument(fDoc, fDoc->GetBase());
  }
  Retrace(const Retrace&) = delete;
  Retrace& operator=(const Retrace&) = delete;
  template <class F>
  void Changer(ElemBase* e, F changer) {
    if (fActif) fServices.EffacerFamilleDansDessin(fDoc, e);
    changer();
    if (fActif) fServices.TracerFamilleDansDessin(fDoc, e);
  }

 private:
  TKivDoc* fDoc;
  ServicesDocument& fServices;
  const bool fActif;
};

SelectParam* ParamSelect(TKivDoc* doc) {
  PreferenceDoc* prefs = doc != nullptr ? doc->GetPrefs() : nullptr;
  return prefs != nullptr ? prefs->fSelectParam : nullptr;
}

// The direction angle of a vector of the working plane's 2D coordinates.
double AnglePlan(const Projection* proj, const XPoint3& a, const XPoint3& origine) {
  const XPoint2 p = proj->Trav3ToTrav2(a), o = proj->Trav3ToTrav2(origine);
  TAngle t;
  double r = 0;
  if (!t.SetAnglePente(p.y - o.y, p.x - o.x, &r)) return 0;
  return t.GetAngleRadian();
}

// The eight corners of a box, bottom ring then top ring.
void CoinsBoite(const XPoint3& a, const XPoint3& b, XPoint3* coins) {
  coins[0] = XPoint3(a.x, a.y, a.z);
  coins[1] = XPoint3(b.x, a.y, a.z);
  coins[2] = XPoint3(b.x, b.y, a.z);
  coins[3] = XPoint3(a.x, b.y, a.z);
  for (int i = 0; i < 4; ++i) coins[i + 4] = XPoint3(coins[i].x, coins[i].y, b.z);
}

}  // namespace

// The opening of the wall `mur` under the point p of the working plane (normal n, of length 1): the
// one whose inside, grown by `marge` on each side, the line through p along n crosses at the
// opening's middle; 0 for none. A click on an opening's middle or on its jamb lands on the wall's
// drawing, and the opening is what it shows there.
uint32_t OuvertureSous(Bloc& mur, const XPoint3& p, const XVecteur3& n, double marge) {
  for (ElemBase* e = mur.GetFirstOuverture(); e != nullptr; e = mur.GetNextOuverture(e)) {
    if (e->Is(kElemTue) || e->GetType() != kTypeOuverture) continue;
    const auto& ouv = static_cast<const Ouv&>(*e);
    const XPoint3 centre = ouv.GetCentre();
    const XPoint3 q = p + n * ((centre - p) * n);
    bool dedans = true;
    for (uint32_t f = 0; f < 6 && dedans; ++f) {
      XPlan plan;
      ouv.GetPlan(plan, f);
      const double norme = plan.GetNormal().Norme();
      if (norme == 0.0) continue;
      const double c = plan * centre, d = (plan * q) / norme;
      dedans = (c >= 0.0 ? d : -d) >= -marge;
    }
    if (dedans) return e->GetID();
  }
  return 0;
}

// ---- Construction

FoncSelect::FoncSelect() : FonctionT(kCommandeDeplacement) { fUseMouseUp = 1; }

FoncSelect::FoncSelect(uint32_t commande)
    : FonctionT(commande == kCommandeRotation ? kCommandeRotation : kCommandeDeplacement) {
  fUseMouseUp = 1;
  fMemePoint = 1;
}

int16_t FoncSelect::IFonction(TKivDoc* doc, uint32_t commande) {
  const int16_t r = FonctionT::IFonction(doc, commande);
  const int16_t t = fIds.ITable(sizeof(uint32_t));
  return static_cast<int16_t>(r | t);
}

bool FoncSelect::GardeSelection(int16_t commande) {
  switch (commande) {
    case 9996:
    case 9997:
    case 11010:
    case 11012:
    case 11013:
    case 11015:
    case 11016:
    case 11017:
    case 11019:
    case 11020: return true;
    default: return commande >= 11000 && commande <= 11008;
  }
}

void FoncSelect::DoBeforeDelete(int16_t suivante) {
  if (GardeSelection(suivante) || fBase == nullptr) return;
  // A closing document (next command 0) has no window left to draw in.
  fBase->DeselectAll(fDoc, suivante != 0 ? 1 : 0);
}

bool FoncSelect::AvecContrainte(XPoint2&) { return fGlisse != 0 && fPhase == 0; }

bool FoncSelect::EqualViewPoint(const PositionVue& a, const PositionVue& b) {
  if (fPhase == 0)
    return std::abs(a.h - b.h) <= kTenuePixels && std::abs(a.v - b.v) <= kTenuePixels;
  return a == b;
}

XPoint3 FoncSelect::LastClickPt() {
  if (fGlisse != 0 && !fClicks.empty()) return fClicks[0].GetPnt3();
  return FonctionT::LastClickPt();
}

void FoncSelect::DoAfterClear() {
  PntC c = fCourant.GetPntC();
  c.ForceALaVole();
  fCourant.IPntS(nullptr, &c, nullptr, nullptr);
  fPique = 0;
  fOuverture = 0;
}

int16_t FoncSelect::Do0() {
  CalculerSelectVolume();
  switch (fEtape) {
    case 1: return Do1();
    case 2: return Do2();
    case 3: return Do3();
    case 4: return Do4();
    case 5: return Do5();
    default: return 0;
  }
}

// ---- Picking

uint32_t FoncSelect::Piquer(const PntC& clic, XPoint3 point) {
  if (fBase == nullptr) return 0;
  uint32_t id = 0;
  if (const uint32_t ref = clic.GetId1(); ref != 0) {
    ElemBase* e = fBase->GetElemBase(ref);
    if (e != nullptr && e->Is(kPiquable)) id = ref;
    fBase->Unlock();
  }
  if (id == 0) {
    TDessin* d = GetDessin();
    SelectParam* s = ParamSelect(fDoc);
    const double rayon =
        d != nullptr && s != nullptr ? s->GetRayonCalage(d->GetNum(), d->GetDen()) : 0;
    ElemBase* e = ChercherUn(*fBase, &point, rayon, kPiquable, fFiltre);
    if (e != nullptr) id = e->GetID();
    fBase->Unlock();
    if (id == 0 && d != nullptr && d->GetProj() != nullptr) id = PiquerEnProfondeur(*d, point, rayon);
  }
  if (id == 0) id = PieceAutour(*fBase, point, fFiltre);
  return id;
}

// The press point lies on the working plane: in a view that looks across the model it is often
// far from what the user sees under the pointer (a wall's top edge, a roof, a point above the
// plane). What the line of sight meets first is taken then, else the nearest characteristic point
// on screen, as the snap finds them whatever its toggles.
uint32_t FoncSelect::PiquerEnProfondeur(TDessin& d, XPoint3 point, double rayon) {
  XPoint3 q;
  uint32_t id = 0;
  int16_t face = 0, segment = 0, indice = 0;
  auto piquable = [&](uint32_t trouve) {
    ElemBase* e = trouve != 0 ? fBase->GetElemBase(trouve) : nullptr;
    const bool oui =
        e != nullptr && e->Is(kPiquable) && (fFiltre == nullptr || !fFiltre(e));
    fBase->Unlock();
    return oui ? trouve : 0;
  };
  PrmPers* prm = fDoc != nullptr ? fDoc->GetPrmPers() : nullptr;
  if (GetPtOnObj(*fBase, &point, &d, &q, &id, &face, &segment, rayon, fFiltre, prm))
    if (const uint32_t e = piquable(id); e != 0) return e;
  id = 0;
  if (ChercherPt(*fBase, &point, &d, &q, &id, &indice, rayon))
    if (const uint32_t e = piquable(id); e != 0) return e;
  return 0;
}

uint32_t FoncSelect::OuvertureDuClic(uint32_t pique, const XPoint3& point) {
  if (fBase == nullptr || pique == 0) return 0;
  uint32_t id = 0;
  ElemBase* e = fBase->GetElemBase(pique);
  if (e != nullptr && e->GetType() == kTypeBloc) {
    TDessin* d = GetDessin();
    SelectParam* s = ParamSelect(fDoc);
    const double rayon =
        d != nullptr && s != nullptr ? s->GetRayonCalage(d->GetNum(), d->GetDen()) : 0;
    XVecteur3 n = NormalePlan();
    n.Normer(1.0);
    id = OuvertureSous(*static_cast<Bloc*>(e), point, n, rayon);
  }
  fBase->Unlock();
  return id;
}

int16_t FoncSelect::Do1() {
  XPoint3 p;
  GetPnt3(&p, 1);
  fPique = Piquer(fClicks[0].GetPntC(), p);
  fOuverture = OuvertureDuClic(fPique, p);
  return FonctionT::Do1();
}

void FoncSelect::SonSelection() {
  if (gPref != nullptr && gPref->fBipSelection != 0) MessageSonore(0x60000);
}

// ---- Rubber band

XVecteur3 FoncSelect::NormalePlan() const {
  TDessin* d = GetDessin();
  if (d == nullptr || d->GetProj() == nullptr) return XVecteur3(0, 0, 1);
  XPoint3 o;
  XVecteur3 n;
  d->GetProj()->GetPlanTravail(o, n);
  return n;
}

void FoncSelect::ProjeterSurPlan(XPoint3& p, XPoint3& q) const {
  SelectParam* s = ParamSelect(fDoc);
  TDessin* d = GetDessin();
  if (s == nullptr || s->fDeplacerGreen == 0 || d == nullptr || d->GetProj() == nullptr) return;
  XPoint3 o;
  XVecteur3 n;
  d->GetProj()->GetPlanTravail(o, n);
  const double nn = n * n;
  if (nn == 0) return;
  p = p - n * (((p - o) * n) / nn);
  q = q - n * (((q - o) * n) / nn);
}

void FoncSelect::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  fGlisse = 0;
  if (fEtape == 0 || fClicks.empty() || fBase == nullptr) return;
  TDessin* d = GetDessin();
  if (d == nullptr) return;
  XPoint3 premier = fClicks[0].GetPnt3();
  XPoint3 courant = point;
  bool selectionne = false;
  if (fPique != 0) {
    ElemBase* e = fBase->GetElemBase(fPique);
    selectionne = e != nullptr && e->Is(kElemSelect);
    fBase->Unlock();
  }
  if (!(courant == premier) && selectionne) {
    fGlisse = 1;
    ProjeterSurPlan(premier, courant);
    InitTransformation(premier, courant);
    DrawSelection();
    return;
  }
  // The lasso: the selection prism over the rectangle of the two points.
  XPoint3 coins[8];
  InitLasso(premier, point, coins, coins + 4);
  d->TraceBlocRapide(coins);
}

// ---- Release

// The opening's dialog; a change redraws the document, its wall drawn anew around it.
void FoncSelect::EditerOuverture(uint32_t id) {
  ElemBase* o = fBase->GetElemBase(id);
  fBase->Unlock();
  const int16_t change = o != nullptr ? o->Edit(fDoc) : 0;
  if (change != 0 && fDoc != nullptr) fDoc->Tracer(3);
}

void FoncSelect::EditerSelection(uint32_t id) {
  // A dialog left by Cancel, or by OK without a change, takes no undo step.
  const uint32_t avant = fBase->GetNbReserves();
  fBase->ReserveData();
  const uint32_t n = fBase->GetNbSelection(1);
  if (n < 2) {
    TMemo* copie = fBase->GetCopyElement(id);
    ElemBase* e = fBase->GetElemBase(id);
    const int16_t change = e != nullptr ? e->Edit(fDoc) : 0;
    fBase->Unlock();
    fBase->FinGeste(avant, change != 0);
    if (change != 0 && (e = fBase->GetElemBase(id)) != nullptr) {
      // A placed drawing's copy refers to the drawing it shows, which its edit may have replaced
      // ("Recalculate now"): its old picture cannot be drawn from the copy, so the view is drawn
      // again.
      if (e->GetType() == kTypeAccessoire2D) {
        fBase->Unlock();
        delete copie;
        if (fDoc != nullptr) fDoc->Tracer(2);
        return;
      }
      TDessin* d = GetDessin();
      char* ancien = nullptr;
      if (d != nullptr) {
        d->BeginDrawing(0);
        if (copie != nullptr && copie->Lock(ancien) == 0) {
          EffaceFamille(*reinterpret_cast<ElemBase*>(ancien), d);
          copie->Unlock();
        }
        TraceUneFamille(*e, d);
        d->EndDrawing(fBase);
      }
      fBase->Unlock();
    }
    delete copie;
    return;
  }
  uint32_t compte[12] = {};
  for (uint32_t i = 1; i <= fBase->GetNbElem(); ++i) {
    ElemBase* e = fBase->GetElemBase(i);
    if (e != nullptr) ActionCountSelectElem(e, compte);
  }
  fBase->Unlock();
  const int16_t change = compte[2] == n ? fBase->EditAllPntB(fDoc) : fBase->EditAll(fDoc);
  fBase->FinGeste(avant, change != 0);
}

namespace {

// The elements selected now, by number.
std::vector<uint32_t> Selectionnes(BaseDD& base) {
  std::vector<uint32_t> ids;
  const uint32_t nb = base.GetNbElem();
  for (uint32_t id = 1; id <= nb; ++id) {
    const ElemBase* e = base.GetElemBase(id);
    if (e != nullptr && e->Is(kElemSelect)) ids.push_back(id);
  }
  base.Unlock();
  return ids;
}

// The release marks the database modified when it changes the selection or moves or edits
// elements; the document's notice after the event then says whether what a save would write
// changed (the file does not keep the selection).
class MarqueModifie {
 public:
  explicit MarqueModifie(BaseDD& base) : fBase(base), fAvant(Selectionnes(base)) {}
  ~MarqueModifie() {
    if (fChange || Selectionnes(fBase) != fAvant) fBase.Modified(1);
  }
  void Changer() { fChange = true; }

 private:
  BaseDD& fBase;
  std::vector<uint32_t> fAvant;
  bool fChange = false;
};

}  // namespace

int16_t FoncSelect::Do() {
  fEtape = 0;
  if (fBase == nullptr) return 0;
  MarqueModifie marque(*fBase);
  XPoint3 p1, p2;
  GetPnt3(&p1, 1);
  GetPnt3(&p2, 2);
  ElemBase* e = fPique != 0 ? fBase->GetElemBase(fPique) : nullptr;
  const bool existe = e != nullptr;
  const bool selectionne = existe && e->Is(kPiqueSelect);
  fBase->Unlock();

  if (fGlisse != 0) {
    if (selectionne) {
      marque.Changer();
      fBase->ReserveData();
      ProjeterSurPlan(p1, p2);
      // A copy without room has said so already.
      Transformer(platform::keyboardState().optionDown(), p1, p2);
      if (fDoc != nullptr) fDoc->Retracer();
    } else {
      Selectionner(true);
    }
  } else if (ShiftEnfonce()) {
    if (p1.EstLoinDe(p2)) {
      Selectionner(false);
    } else if (existe) {
      {
        Retrace retrace(fDoc);
        ElemBase* c = fBase->GetElemBase(fPique);
        if (c != nullptr)
          retrace.Changer(c, [c] {
            c->FlagONOFF(kElemSelect);
            c->FlagON(kElemListeGL);
          });
        fBase->Unlock();
      }
      SonSelection();
    }
  } else if (p1 == p2) {
    if (!existe) {
      fBase->DeselectAll(fDoc, 1);
    } else if (!selectionne) {
      {
        fBase->DeselectAll(fDoc, 1);
        Retrace retrace(fDoc);
        ElemBase* c = fBase->GetElemBase(fPique);
        if (c != nullptr) retrace.Changer(c, [c] { c->FlagON(kElemSelect | kElemListeGL); });
        fBase->Unlock();
      }
      SonSelection();
      CalculerSelectVolume();
    } else {
      platform::Application* app = platform::Application::current();
      if (app != nullptr && app->doubleClick()) {
        marque.Changer();
        if (fOuverture != 0 && fBase->GetNbSelection(1) < 2)
          EditerOuverture(fOuverture);
        else
          EditerSelection(fPique);
      }
    }
    return 0;
  } else {
    Selectionner(true);
  }
  CalculerSelectVolume();
  return 0;
}

// ---- Box selection

// Outline: the lasso prism of the two clicks becomes a block volume whose equations fill a list
// of 1000 bytes (none: a flat box, nothing changes). First pass: each candidate is marked when
// inside — by its box's two corners for a drag leftwards, by its own inside test otherwise — and
// the new ones among them counted. Second pass: marked elements are selected (toggled when one
// alone is caught in add mode; all deselected when Shift catches only selected ones), unmarked
// ones deselected in replace mode. Nothing caught without Shift clears the selection.
void FoncSelect::Selectionner(bool remplacer) {
  if (fBase == nullptr || fClicks.size() < 2) return;
  XPoint3 a, b;
  GetPnt3(&a, 1);
  GetPnt3(&b, 2);
  XPoint3 bas[4], haut[4];
  InitLasso(a, b, bas, haut);
  alignas(8) unsigned char zone[kTailleEquations];
  auto* liste = new (zone) EqListe;
  liste->Init(kTailleEquations, kCodeCA);
  // After the list's global entry, the prism's equations for no eye in particular: a point
  // inside does not answer visible.
  VolBloc volume;
  volume.Init(bas, haut);
  if (!volume.EstVide()) {
    PVec3 oeil;
    oeil.Init();
    oeil.SetNul();
    liste->AjouteFixe(kCodePA);
    volume.CalculEqV(*liste, oeil);
  }
  if (liste->GetFirst() == nullptr) return;
  EqPers* masque = liste->GetFirst();

  XPoint2 a2, b2;
  GetPnt2(&a2, 1);
  GetPnt2(&b2, 2);
  if (TDessin* d = GetDessin(); d != nullptr && d->GetProj() != nullptr) {
    a2 = d->GetProj()->Projette(a);
    b2 = d->GetProj()->Projette(b);
  }
  const bool parCoins = a2.x > b2.x;
  const bool shift = ShiftEnfonce();

  const uint32_t nb = fBase->GetNbElem();
  uint32_t dedans = 0, nouveaux = 0;
  for (uint32_t id = 1; id <= nb; ++id) {
    ElemBase* e = fBase->GetElemBase(id);
    if (e == nullptr) continue;
    e->FlagOFF(kElemMarqueSelection);
    if (!e->Is(kCandidatBoite)) continue;
    bool pris = false;
    if (parCoins) {
      XPoint3 mn, mx;
      pris = e->GetEncombrement(&mn, &mx) && masque->ExactVoirP(mn) != kCodeVI &&
             masque->ExactVoirP(mx) != kCodeVI;
    } else {
      pris = e->IsIn(liste);
    }
    if (!pris) continue;
    e->FlagON(kElemMarqueSelection);
    ++dedans;
    if (!e->Is(kElemSelect)) ++nouveaux;
  }
  fBase->Unlock();

  {
    Retrace retrace(fDoc);
    for (uint32_t id = 1; id <= nb; ++id) {
      ElemBase* e = fBase->GetElemBase(id);
      if (e == nullptr) continue;
      const bool avant = e->Is(kElemSelect);
      bool apres = avant;
      if (e->Is(kElemMarqueSelection)) {
        e->FlagOFF(kElemMarqueSelection);
        if (nouveaux == 0 && shift)
          apres = false;
        else if (dedans == 1)
          apres = remplacer ? true : !avant;
        else
          apres = true;
      } else if (remplacer && avant && e->Is(kCandidatBoite)) {
        apres = false;
      }
      if (apres != avant)
        retrace.Changer(e, [e, apres] {
          e->SetFlag(kElemSelect, apres);
          e->FlagON(kElemListeGL);
        });
    }
    fBase->Unlock();
  }
  if (dedans == 0 && !shift) fBase->DeselectAll(fDoc, 1);
}

// ---- Transforms

int16_t FoncSelect::InitTransformation(const XPoint3& p, const XPoint3& q, const XPoint3& r) {
  SelectParam* s = ParamSelect(fDoc);
  TDessin* d = GetDessin();
  const Projection* proj = d != nullptr ? d->GetProj() : nullptr;
  const XVecteur3 N = NormalePlan();
  fMatrice.Identite();
  switch (fCommande) {
    case 9997:
    case 11000:
    case 11010: fMatrice.SetTranslate(q.x - p.x, q.y - p.y, q.z - p.z); break;
    case 9996: {
      if (proj == nullptr) break;
      const XPoint3 c((fVolume.fMin.x + fVolume.fMax.x) / 2, (fVolume.fMin.y + fVolume.fMax.y) / 2,
                      (fVolume.fMin.z + fVolume.fMax.z) / 2);
      XPoint3 k = p;
      GetPnt3(&k, 1);
      double degres = (AnglePlan(proj, q, c) - AnglePlan(proj, k, c)) * 180.0 / TAngle::kPi;
      PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPrefs() : nullptr;
      const bool grille =
          prefs != nullptr && prefs->fTrame != nullptr && prefs->fTrame->fActive != 0;
      const double pas = s != nullptr ? s->fPasAngle.Get() * 180.0 / TAngle::kPi : 5.0;
      if (!grille && pas > 0) degres = std::nearbyint(degres / pas) * pas;
      const TAngle angle(degres * TAngle::kPi / 180.0, -TAngle::kPi);
      fMatrice.SetRot(&c, &N, &angle);
      break;
    }
    case 11001:
    case 11012: {
      if (proj == nullptr) break;
      const TAngle angle(AnglePlan(proj, q, r) - AnglePlan(proj, p, r), -TAngle::kPi);
      fMatrice.SetRot(&r, &N, &angle);
      break;
    }
    case 11002:
    case 11015: {
      XPoint3 o;
      XVecteur3 n(0, 0, 1);
      if (d != nullptr) d->GetPlanTravail(o, n);
      const TAngle angle(TAngle::kPi, -TAngle::kPi);
      fMatrice.SetRot(&p, &n, &angle);
      break;
    }
    case 11003:
    case 11016: {
      const XVecteur3 n = N ^ (q - p);
      if (!n.EstVide()) fMatrice.SetSymetriePlan(&p, &n);
      break;
    }
    case 11005:
    case 11017:
    case 11019:
    case 11020: {
      double x = s != nullptr ? s->fEchelleX.Get() : 2, y = s != nullptr ? s->fEchelleY.Get() : 2,
             z = s != nullptr ? s->fEchelleZ.Get() : 2;
      if (fCommande == 11019 || fCommande == 11020) {
        x = x != 0 ? 1 / x : 1;
        y = y != 0 ? 1 / y : 1;
        z = z != 0 ? 1 / z : 1;
      }
      fMatrice.SetTranslate(q.x, q.y, q.z);
      fMatrice.SetScale(x, y, z);
      fMatrice.SetTranslate(-p.x, -p.y, -p.z);
      break;
    }
    default: break;
  }
  return 0;
}

int16_t FoncSelect::InitRotation(const XPoint3& p, double angle) {
  const XVecteur3 n = NormalePlan();
  const TAngle a(angle, -TAngle::kPi);
  return fMatrice.SetRot(&p, &n, &a);
}

bool FoncSelect::Arc(const XPoint3& p, const XPoint3& q, const XPoint3& r, double* phi,
                     XVecteur3* u, XVecteur3* v) const {
  *phi = Angle3Pt(p, r, q).GetAngleRadian();
  XVecteur3 a = p - r, b = q - r;
  const double rayon = a.Norme();
  if (a.EstVide() || b.EstVide()) return false;
  a.Normer(1000);
  b.Normer(1000);
  XVecteur3 w = a ^ b;
  XVecteur3 c = w ^ a;
  if (c.EstVide()) {
    // Aligned points: the arc turns in the working plane.
    c = NormalePlan() ^ a;
    if (c.EstVide()) return false;
  }
  a.Normer(rayon);
  c.Normer(rayon);
  *u = a;
  *v = c;
  return true;
}

XPoint3 FoncSelect::PointArc(const XPoint3& r, const XVecteur3& u, const XVecteur3& v, double t) {
  return r + u * std::cos(t) + v * std::sin(t);
}

int16_t FoncSelect::ArcSelection(const XPoint3& p, const XPoint3& q, const XPoint3& r) {
  double phi = 0;
  XVecteur3 u, v;
  int16_t resultat = 0;
  if (Arc(p, q, r, &phi, &u, &v)) {
    const uint32_t commande = fCommande;
    fCommande = 11000;
    if (commande == 11004) {
      InitTransformation(PointArc(r, u, v, 0), PointArc(r, u, v, phi));
      if (fBase->Transformer(fMatrice, 1) != 0) resultat = Refus();
    } else {
      SelectParam* s = ParamSelect(fDoc);
      const uint32_t n = s != nullptr ? s->fRepetition.GetValeur() : 2;
      for (uint32_t i = 1; i < n && resultat == 0; ++i) {
        InitTransformation(PointArc(r, u, v, (i - 1) * phi), PointArc(r, u, v, i * phi));
        if (fBase->Transformer(fMatrice, 2) != 0) resultat = Refus();
      }
    }
    fCommande = commande;
  }
  CalculerSelectVolume();
  return 0;
}

int16_t FoncSelect::Refus() {
  if (fDoc != nullptr)
    fDoc->AfficheMessageSon(0x40000, "%s", GetKivMessage(TKivDoc::kMessageRefus));
  return -1;
}

int16_t FoncSelect::Transformer(bool copie, const XPoint3& p, const XPoint3& q, const XPoint3& r) {
  if (fBase == nullptr) return -1;
  SelectParam* s = ParamSelect(fDoc);
  if (fCommande == 11004 || fCommande == 11013) return ArcSelection(p, q, r);
  if (fCommande == 11007 || fCommande == 11008) {
    InitRotation(p, s != nullptr ? s->fAngleRotation.Get() : 30 * TAngle::kPi / 180);
  } else {
    InitTransformation(p, q, r);
  }
  uint32_t n = 1;
  switch (fCommande) {
    case 9996:
    case 9997:
    case 11015:
    case 11016: n = 2; break;
    case 11008:
    case 11010:
    case 11012:
    case 11017:
    case 11020: n = s != nullptr ? s->fRepetition.GetValeur() : 2; break;
    default: n = 1; break;
  }
  // A copy that finds no room stops the transform: said, and the selection volume follows what
  // was done.
  const int16_t r0 = fBase->Transformer(fMatrice, copie ? n : 1);
  CalculerSelectVolume();
  return r0 != 0 ? Refus() : 0;
}

void FoncSelect::CalculerSelectVolume() {
  fVolume = Parallelepipede(XPoint3(), XPoint3());
  fIds.Vider(true);
  if (fBase == nullptr) return;
  const uint32_t nb = fBase->GetNbElem();
  bool premier = true;
  for (uint32_t id = 1; id <= nb; ++id) {
    ElemBase* e = fBase->GetElemBase(id);
    if (e == nullptr || !e->Is(kElemSelectEditable)) continue;
    XPoint3 mn, mx;
    if (!e->GetEncombrement(&mn, &mx)) continue;
    if (premier) {
      fVolume = Parallelepipede(mn, mx);
      premier = false;
    } else {
      fVolume.fMin = XPoint3(std::fmin(fVolume.fMin.x, mn.x), std::fmin(fVolume.fMin.y, mn.y),
                             std::fmin(fVolume.fMin.z, mn.z));
      fVolume.fMax = XPoint3(std::fmax(fVolume.fMax.x, mx.x), std::fmax(fVolume.fMax.y, mx.y),
                             std::fmax(fVolume.fMax.z, mx.z));
    }
    if (static_cast<int32_t>(fIds.GetNbElem()) < fLimite) fIds.Ajouter(&id);
  }
  fBase->Unlock();
}

void FoncSelect::BoiteApercu(const XPoint3& mini, const XPoint3& maxi) {
  TDessin* d = GetDessin();
  if (d == nullptr) return;
  XPoint3 coins[8];
  CoinsBoite(mini, maxi, coins);
  fMatrice.Transforme(coins, 8);
  d->TraceBlocRapide(coins);
}

// Outline: each of the first selected elements is copied out of the database (its display lists
// cut off), transformed and drawn alone; a group shows as its transformed box. The copies never
// touch the elements, their children or a placed drawing's view. The whole selection's box
// follows unless one element is previewed.
void FoncSelect::DrawSelection() {
  TDessin* d = GetDessin();
  if (d == nullptr || fBase == nullptr) return;
  bool premierTexte = true;
  for (uint32_t i = 1; i <= fIds.GetNbElem(); ++i) {
    uint32_t id = 0;
    if (void* p = fIds.GetElement(i)) std::memcpy(&id, p, sizeof id);
    fIds.Unlock();
    TMemo* copie = fBase->GetCopyElement(id);
    if (copie == nullptr) continue;
    char* adresse = nullptr;
    if (copie->Lock(adresse) != 0) {
      delete copie;
      continue;
    }
    auto* e = reinterpret_cast<ElemBase*>(adresse);
    e->SetIndexGL(0);
    e->SetIndexGreenGL(0);
    if (e->GetType() == kTypeGroupe) {
      XPoint3 mn, mx;
      if (e->GetEncombrement(&mn, &mx)) BoiteApercu(mn, mx);
    } else {
      e->SetIDFils(0);
      e->FlagON(kElemSeul);
      e->FlagOFF(kElemHistorique);
      if (e->ModifierElem(&fMatrice, 0) != 0) {
        e->ExecuteHistos();
        e->FlagOFF(kElemSelect);
        if (premierTexte && e->GetType() == kTypeTexte) {
          e->FlagOFF(kElemSeul);
          premierTexte = false;
        }
        e->TraceFamille(d);
      }
    }
    copie->Unlock();
    delete copie;
  }
  if (fIds.GetNbElem() != 1) BoiteApercu(fVolume.fMin, fVolume.fMax);
}

void ActionCountSelectElem(ElemBase* e, uint32_t* compte) {
  if (!e->Is(kElemDessinable | kElemSelect)) return;
  int index = -1;
  switch (e->GetType()) {
    case 0x1: index = 0; break;
    case 0x6: index = 1; break;
    case 0x2: index = 2; break;
    case 0x3: index = 3; break;
    case 0xA: index = 4; break;
    case 0x1000000D: index = 5; break;
    case 0x2000000B:
    case 0x1000010B: index = 6; break;
    case 0x10C:
    case 0x1000020C: index = 7; break;
    case 0x5: index = 8; break;
    case 0x7: index = 9; break;
    case 0x10000004: index = 10; break;
    case 0x20000011: index = 11; break;
    default: break;
  }
  if (index >= 0) ++compte[index];
}

// ---- Commands

int16_t FoncSelect::Activer(TKivDoc& doc, int16_t commande) {
  return doc.ActiverOutil(new FoncSelect(static_cast<uint32_t>(commande)), 0);
}

namespace {

constexpr int16_t kCommandeToutSelectionner = 110;
constexpr int16_t kCommandeSelection = 316;

// Select all: every candidate selected, then the selection tool of the variant in use (the
// rotating one stays rotating).
int16_t ToutSelectionner(TKivDoc& doc, int16_t) {
  if (doc.GetBase() == nullptr) return 2;
  doc.GetBase()->SelectAll(&doc);
  auto* courant = dynamic_cast<FoncSelect*>(doc.FonctionRepetitive());
  const bool rotation =
      courant != nullptr && courant->GetCommande() == FoncSelect::kCommandeRotation;
  return FoncSelect::Activer(doc, static_cast<int16_t>(rotation ? FoncSelect::kCommandeRotation
                                                                : kCommandeToutSelectionner));
}

}  // namespace

void EnregistrerSelection() {
  RegistreCommandes& registre = RegistreCommandes::Instance();
  for (int16_t c : {static_cast<int16_t>(TKivDoc::kCommandeOutilDefaut),
                    static_cast<int16_t>(FoncSelect::kCommandeRotation),
                    static_cast<int16_t>(FoncSelect::kCommandeDeplacement), kCommandeSelection})
    registre.Commande(c, FoncSelect::Activer);
  registre.Commande(kCommandeToutSelectionner, ToutSelectionner);
  registre.Passagere(kCommandeToutSelectionner);
}
