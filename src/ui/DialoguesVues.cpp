// The drawing dialogs and the camera dialog. A drawing dialog works on the working copy
// CurElemD(): its items, its exchange buttons and its pop-ups change only that copy (or, for the
// buttons that say so, the document at once); OK copies it back into the drawing. The camera
// dialog works on a copy of the document's perspective settings and on the six coordinates of
// camera slot 2, shown in absolute coordinates or in those of the work plane.
#include "ui/DialoguesVues.h"

#include <algorithm>
#include <vector>

#include "app/RegistreCommandes.h"
#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemCoupe.h"
#include "database/ElemD.h"
#include "database/ElemDDial.h"
#include "database/EnvironnementTrv.h"
#include "database/Photo.h"
#include "foundation/ELBDD.h"
#include "foundation/EValue.h"
#include "foundation/FourCC.h"
#include "foundation/Liste.h"
#include "foundation/Messages.h"
#include "geometry/PlanProj.h"
#include "interaction/FoncPointDeVue.h"
#include "params/PersParam.h"
#include "params/PreferenceDoc.h"
#include "platform/framework/Application.h"
#include "platform/framework/Window.h"
#include "render/TDessin.h"
#include "ui/BControles.h"
#include "ui/BEditVal.h"
#include "ui/BPopMenu.h"
#include "ui/Binders.h"
#include "ui/DialoguesElements.h"
#include "ui/TPictButton.h"

namespace {

constexpr uint32_t kSlotPers = 2;
// The display commands of the views: plan, perspective, section.
constexpr int16_t kCommandePlan = 31042;
constexpr int16_t kCommandePers = 31041;
constexpr int16_t kCommandeCoupe = 31057;
constexpr int16_t kCommandeChoixProj = 32219;
constexpr int16_t kPaletteChoixVue = 1019;

// ---- Drawing dialog state ------------------------------------------------------------------------

// The working values of the open drawing dialog beside the working copy: the fields the items are
// bound to. The copy's other fields (camera, slot, work plane, settings) are changed in place.
struct TravailD {
  EVStr nom;
  int32_t mode = kDessinPlan;
  uint8_t sens = 0;
  EUShort vue;
  EUShort coupe;
};
TravailD* gTravailD = nullptr;

// The identifier written as text.
uint32_t Code(const char* id) {
  uint32_t code = 0;
  for (int i = 0; i < 4 && id[i] != 0; ++i) code = code << 8 | static_cast<uint8_t>(id[i]);
  return code;
}

TKivDoc* DocDe(void* item) {
  auto* vue = static_cast<platform::View*>(item);
  return vue != nullptr ? dynamic_cast<TKivDoc*>(vue->document()) : nullptr;
}

platform::View* Racine(platform::View* vue) {
  if (platform::View* w = vue->window()) return w;
  while (vue->superView() != nullptr) vue = vue->superView();
  return vue;
}

PersParam* Pers(TKivDoc* doc) {
  return doc != nullptr && doc->GetPrefs() != nullptr ? doc->GetPrefs()->fPersParam : nullptr;
}

TDessin* DessinDe(TKivDoc* doc) {
  auto* vue = doc != nullptr ? dynamic_cast<TKiVView*>(doc->GetKiVView()) : nullptr;
  return vue != nullptr ? vue->GetDessin() : nullptr;
}

void Montrer(platform::View* racine, const char* id, bool montre, bool redessin) {
  if (racine == nullptr) return;
  if (platform::View* v = racine->findSubView(Code(id))) v->show(montre, redessin);
}

// The command is issued to the document when someone serves it.
void Emettre(TKivDoc& doc, int16_t commande) {
  const std::vector<int16_t> servies = RegistreCommandes::Instance().Commandes();
  if (std::find(servies.begin(), servies.end(), commande) != servies.end())
    doc.doMenuCommand(commande);
}

// The working copy's fields the items stand for, from the bound values and back.
void VersCopie(const TravailD& t) {
  ElemD& d = CurElemD();
  char nom[ElemD::kTailleNom] = {};
  EVStr n = t.nom;
  n.Get(nom, sizeof nom);
  d.SetName(nom);
  d.SetMode(t.mode);
  d.SetSens(t.sens);
  d.SetEnv(static_cast<int16_t>(t.vue.GetValeur()));
  d.SetCoupe(static_cast<int16_t>(t.coupe.GetValeur()));
}

// The working copy takes the device's camera, slot and work plane.
void GetProjection(TDessin& dessin) {
  ElemD& d = CurElemD();
  d.SetIndexPhoto(static_cast<int32_t>(dessin.GetIndexPhoto()));
  Photo camera;
  dessin.GetCurrentPhoto(&camera);
  d.SetPhoto(camera);
  XPlan plan;
  dessin.GetPlanTravail(plan);
  d.SetPlan(plan);
}

// The device takes the working copy's camera and work plane; the settings' section flag follows
// the mode (left as it is for a plain view).
void SetProjection(TDessin& dessin, PersParam* p) {
  ElemD& d = CurElemD();
  dessin.SelectPhoto(static_cast<uint32_t>(d.GetIndexPhoto()), Photo(d.GetPhoto()));
  dessin.SetPlanTravail(d.GetPlan().GetOrigine(), d.GetPlan().GetNormal());
  if (p == nullptr) return;
  if (d.GetMode() == kDessinPers) p->fEtatPers = 0;
  if (d.GetMode() == kDessinCoupe) p->fEtatPers = 1;
}

void GetPersparam(PersParam& p) {
  ReglagesPers r = CurElemD().GetReglagesPers();
  LireReglagesPers(r, p, true);
  CurElemD().SetReglagesPers(r);
}

void SetPersparam(PersParam& p) { EcrireReglagesPers(CurElemD().GetReglagesPers(), p); }

// 'sall': the drawing becomes the document's view: settings, camera, display, and the only
// visible drawing.
void AppliquerTout(TKivDoc& doc, TDessin& dessin) {
  ElemD& d = CurElemD();
  PersParam* p = Pers(&doc);
  if (p != nullptr) SetPersparam(*p);
  SetProjection(dessin, p);
  int16_t commande = kCommandePlan;
  if (p != nullptr) {
    p->fPersAffichee = d.GetMode() == kDessinPlan ? 0 : 1;
    if (d.GetMode() != kDessinPlan) {
      p->fEtatPers = d.GetReglagesPers().fFin[0] != 0 ? 1 : 0;
      commande = p->fEtatPers != 0 ? kCommandeCoupe : kCommandePers;
    }
  }
  // The display cycle steps from the given mode to the next one: the mode before the one wanted.
  doc.DoSelPers(commande);
  if (BaseDD* base = doc.GetBase()) {
    uint32_t id = d.GetID();
    base->DoToAll(&BaseDD::ShowOnlyDrawing, &id);
    base->Unlock();
    base->SetDrawingCourant(static_cast<int32_t>(id));
    DFlag& visibles = base->GetDrawingSet();
    for (int16_t i = 0; i < 4; ++i) visibles.SetFlag(i, 0);
    visibles.SetON(id);
    doc.UpdatePictButtonState(FourCC("DRWG"), id > 0);
    // The open drawings page shows the marks of the visible drawings: this one alone now.
    for (platform::Window* w : doc.windows())
      if (w->identifier() == FourCC("PRF2"))
        if (platform::View* liste = w->findSubView(FourCC("LIST"))) liste->invalidateAll();
  }
  // The drawing shown alone sets element flags that no count follows.
  doc.Tracer(3);
}

// ---- Camera dialog state -------------------------------------------------------------------------

// The six coordinates of the open camera dialog, the device whose work plane they are relative to,
// and the absolute points the relative ones were last computed from: converting back values that
// nobody changed gives those points exactly.
struct TravailCamera {
  ELBDD c[6];
  TDessin* dessin = nullptr;
  double absolus[6] = {};
  double relatifs[6] = {};
  bool memoire = false;
};
TravailCamera* gTravailCamera = nullptr;
constexpr const char* kChampsCamera[6] = {"cibx", "ciby", "cibz", "obsx", "obsy", "obsz"};

// The frame of the device's work plane (X, Y and normal at length 1) and its origin.
void RepereTravail(TDessin& dessin, Triedre* repere, XPoint3* origine) {
  PlanProj plan;
  dessin.GetPlanTravail(plan);
  XVecteur3 x = plan.GetX(), y = plan.GetY(), n = plan.GetNormal();
  x.Normer(1.0);
  y.Normer(1.0);
  n.Normer(1.0);
  repere->Init(x, y, n);
  *origine = plan.GetOrigine();
}

// The six values converted: to absolute coordinates when `absolu`, else to work-plane ones.
void Convertir(TravailCamera& t, bool absolu) {
  if (t.dessin == nullptr) return;
  double v[6];
  for (int i = 0; i < 6; ++i) v[i] = t.c[i].Get();
  if (absolu && t.memoire && std::equal(v, v + 6, t.relatifs)) {
    for (int i = 0; i < 6; ++i) t.c[i].Set(t.absolus[i]);
    return;
  }
  Triedre repere;
  XPoint3 o;
  RepereTravail(*t.dessin, &repere, &o);
  for (int k = 0; k < 2; ++k) {
    const XPoint3 p(v[3 * k], v[3 * k + 1], v[3 * k + 2]);
    XPoint3 q;
    if (absolu) {
      q = repere.Extrait(p) + XVecteur3(o.x, o.y, o.z);
    } else {
      const XVecteur3 w = p - o;
      q = repere.Converti(XPoint3(w.x, w.y, w.z));
    }
    t.c[3 * k].Set(q.x);
    t.c[3 * k + 1].Set(q.y);
    t.c[3 * k + 2].Set(q.z);
  }
  if (!absolu) {
    std::copy(v, v + 6, t.absolus);
    for (int i = 0; i < 6; ++i) t.relatifs[i] = t.c[i].Get();
    t.memoire = true;
  }
}

}  // namespace

// ---- Drawing dialogs -----------------------------------------------------------------------------

ElemD& CurElemD() {
  static ElemD copie;
  return copie;
}

void ActionCallPers(void* item) {
  auto* vue = static_cast<platform::View*>(item);
  TKivDoc* doc = DocDe(item);
  if (vue == nullptr || gTravailD == nullptr || doc == nullptr || doc->GetBase() == nullptr)
    return;
  platform::View* racine = Racine(vue);
  const bool coupe = gTravailD->mode == kDessinCoupe;
  if (coupe) {
    Liste* coupes = static_cast<Liste*>(doc->GetBase()->GetCoupeListe());
    if (coupes == nullptr || coupes->GetNbElemTrier() == 0) Question1(kMessageSansCoupe);
  }
  // Shown or hidden, their place is drawn again: a hidden item leaves no picture behind.
  for (const char* id : {"spln", "mpln", "sctp", "mctp"}) Montrer(racine, id, coupe, true);
  Montrer(racine, "sens", coupe && gTravailD->vue.GetValeur() != 0, true);
}

void ActionPlanCoupeD(void* item) {
  auto* popup = static_cast<BPopMenu*>(item);
  if (popup == nullptr || popup->identifier() != FourCC("mpln") || gTravailD == nullptr) return;
  platform::View* racine = Racine(popup);
  const int32_t choisi = popup->ItemCourant();
  if (choisi == 1) {
    gTravailD->vue.Set(0);
    Montrer(racine, "sens", false, true);
  } else if (choisi == 2) {
    popup->Add();
    popup->invalidateAll();
    if (TKivDoc* doc = DocDe(item)) doc->UpdatePalKiV(kPaletteChoixVue, FourCC("plan"));
  } else {
    Montrer(racine, "sens", true, true);
  }
  CurElemD().SetEnv(static_cast<int16_t>(gTravailD->vue.GetValeur()));
}

void ActionCoupeParamD(void*) {
  if (gTravailD != nullptr) CurElemD().SetCoupe(static_cast<int16_t>(gTravailD->coupe.GetValeur()));
}

void ActionUpdateD(void* item) {
  auto* bouton = static_cast<platform::View*>(item);
  TKivDoc* doc = DocDe(item);
  TDessin* dessin = DessinDe(doc);
  if (bouton == nullptr || doc == nullptr || dessin == nullptr || gTravailD == nullptr) return;
  PersParam* p = Pers(doc);
  VersCopie(*gTravailD);
  platform::View* racine = Racine(bouton);
  switch (bouton->identifier()) {
    case FourCC("bprj"): GetProjection(*dessin); break;
    case FourCC("iprj"):
      SetProjection(*dessin, p);
      // Tried while the dialog is up: the notice comes only once it is closed.
      doc->Tracer(3);
      break;
    case FourCC("gprs"):
      if (p != nullptr) GetPersparam(*p);
      break;
    case FourCC("sprs"):
      if (p != nullptr) SetPersparam(*p);
      break;
    case FourCC("gall"): {
      GetProjection(*dessin);
      gTravailD->mode = p == nullptr || p->fPersAffichee == 0
                            ? kDessinPlan
                            : (p->fEtatPers != 0 ? kDessinCoupe : kDessinPers);
      if (p != nullptr) GetPersparam(*p);
      ActionCallPers(item);
      for (platform::Window* w : doc->windows())
        if (w != racine) UpdateValue(w, 0);
      for (const char* id : {"nono", "pers", "cutp"}) UpdateValue(racine, Code(id));
      racine->invalidateAll();
      break;
    }
    case FourCC("sall"): AppliquerTout(*doc, *dessin); break;
    default: break;
  }
  CurElemD().SetMode(gTravailD->mode);
}

int16_t EditElemD(ElemD& dessin, TKivDoc* doc, bool court) {
  BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
  if (base == nullptr) return 0;
  CurElemD() = dessin;
  TravailD t;
  char nom[ElemD::kTailleNom] = {};
  dessin.GetName(nom);
  t.nom.SetLimits(0, ElemD::kTailleNom - 1);
  t.nom.SetStr(nom);
  t.mode = dessin.GetMode();
  t.sens = dessin.GetSens();
  t.vue.Set(static_cast<uint16_t>(dessin.GetEnv()));
  t.coupe.Set(static_cast<uint16_t>(dessin.GetCoupe()));

  CadreDialogue cadre(doc, court ? kDialElemD2 : kDialElemD, kPlaceElemD);
  platform::Window* f = cadre.Fenetre();
  if (f == nullptr) return 0;
  struct Ouvert {
    TravailD*& slot;
    ~Ouvert() { slot = nullptr; }
  } ouvert{gTravailD};
  gTravailD = &t;
  IEdit(f, FourCC("name"), &t.nom, nullptr);
  const int32_t modes[3] = {kDessinPlan, kDessinPers, kDessinCoupe};
  const char* radios[3] = {"nono", "pers", "cutp"};
  for (int i = 0; i < 3; ++i)
    IBRadio(f, Code(radios[i]), &t.mode, modes[i], court ? nullptr : &ActionCallPers);
  if (!court) {
    for (const char* id : {"bprj", "iprj", "sprs", "gprs", "sall", "gall"})
      IButton(f, Code(id), &ActionUpdateD);
    IBCheckBox(f, FourCC("sens"), &t.sens, nullptr);
    IPopMenu(f, FourCC("mpln"), &t.vue, static_cast<Liste*>(base->GetListeEnvTrv()), 0,
             GetKivMessage(kMessageSansVue), &ActionPlanCoupeD, nullptr);
    AddItemPopMenu(f, FourCC("mpln"), 2, GetKivMessage(kMessageNouvelleVue));
    UpdateValue(f, FourCC("mpln"));
    IPopMenu(f, FourCC("mctp"), &t.coupe, static_cast<Liste*>(base->GetCoupeListe()), 0,
             nullptr, &ActionCoupeParamD, nullptr);
    Montrer(f, "sens", t.vue.GetValeur() != 0, false);
    if (t.mode >= kDessinPlan && t.mode <= kDessinCoupe)
      if (platform::View* radio = f->findSubView(Code(radios[t.mode]))) ActionCallPers(radio);
  }
  if (!cadre.Ok()) return 0;

  VersCopie(t);
  const ElemD& c = CurElemD();
  char nouveau[ElemD::kTailleNom] = {};
  CurElemD().GetName(nouveau);
  dessin.SetName(nouveau);
  dessin.SetMode(c.GetMode());
  if (court) return 1;
  dessin.SetEnv(c.GetEnv());
  dessin.SetSens(c.GetSens());
  dessin.SetCoupe(c.GetCoupe());
  dessin.SetIndexPhoto(c.GetIndexPhoto());
  dessin.SetPhoto(c.GetPhoto());
  dessin.SetPlan(c.GetPlan());
  dessin.SetReglagesPers(c.GetReglagesPers());
  return 1;
}

// ---- Camera dialog -------------------------------------------------------------------------------

void ActionAbsoluteCoord(void* item) {
  auto* boite = static_cast<BCheckBox*>(item);
  if (boite == nullptr || gTravailCamera == nullptr) return;
  platform::View* racine = Racine(boite);
  for (const char* id : kChampsCamera)
    if (auto* champ = dynamic_cast<BEditVal*>(racine->findSubView(Code(id)))) champ->StoreValue();
  Convertir(*gTravailCamera, boite->value() != 0);
  for (const char* id : kChampsCamera) UpdateValue(racine, Code(id));
}

int16_t EditCamera(TKivDoc& doc, TDessin& dessin) {
  PersParam* reglages = Pers(&doc);
  if (reglages == nullptr) return 0;
  PersParam copie(*reglages);
  Photo camera;
  dessin.GetPhoto(kSlotPers, &camera);
  TravailCamera t;
  t.dessin = &dessin;
  const XPoint3 points[2] = {camera.fCible, camera.fObservateur};
  for (int k = 0; k < 2; ++k) {
    t.c[3 * k].Set(points[k].x);
    t.c[3 * k + 1].Set(points[k].y);
    t.c[3 * k + 2].Set(points[k].z);
  }

  CadreDialogue cadre(&doc, kDialCamera, kDialCamera);
  platform::Window* f = cadre.Fenetre();
  if (f == nullptr) return 0;
  struct Ouvert {
    TravailCamera*& slot;
    ~Ouvert() { slot = nullptr; }
  } ouvert{gTravailCamera};
  gTravailCamera = &t;
  for (int i = 0; i < 6; ++i) IEdit(f, Code(kChampsCamera[i]), &t.c[i], nullptr);
  IBCheckBox(f, FourCC("selc"), &copie.fSelection, nullptr);
  IBCheckBox(f, FourCC("cent"), &copie.fCentrageAuto, nullptr);
  IBCheckBox(f, FourCC("ared"), &copie.fPersAffichee, nullptr);
  IBCheckBox(f, FourCC("abso"), &copie.fDialogue, &ActionAbsoluteCoord);
  if (copie.fDialogue == 0) {
    UpdateValue(f, FourCC("abso"));
    if (platform::View* abso = f->findSubView(FourCC("abso")))
      ActionAbsoluteCoord(abso);
    else
      Convertir(t, false);
  }
  if (!cadre.Ok()) return 0;

  if (copie.fPersAffichee != reglages->fPersAffichee)
    Emettre(doc, copie.fPersAffichee == 0
                     ? kCommandePlan
                     : (copie.fEtatPers != 0 ? kCommandeCoupe : kCommandePers));
  if (PersParam* p = Pers(&doc)) *p = copie;
  if (copie.fDialogue == 0) Convertir(t, true);
  camera.fCible = XPoint3(t.c[0].Get(), t.c[1].Get(), t.c[2].Get());
  camera.fObservateur = XPoint3(t.c[3].Get(), t.c[4].Get(), t.c[5].Get());
  dessin.SetPhoto(kSlotPers, camera);
  if (platform::Window* outils = doc.GetPal(TKivDoc::kPaletteOutils))
    if (auto* bouton = dynamic_cast<TPictButton*>(outils->findSubView(FourCC("PERS"))))
      bouton->SetPictureRsrcID(kCommandeChoixProj, true);
  return 1;
}

// ---- Installation --------------------------------------------------------------------------------

void InstallerDialoguesVues() {
  InstallerDialogueElemD(&EditElemD);
  InstallerDialogueCamera(&EditCamera);
}

void RetirerDialoguesVues() {
  InstallerDialogueElemD(nullptr);
  InstallerDialogueCamera(nullptr);
}
