// The family functors and the admission of elements to a calculation.
#include "database/FamillePers.h"

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ElemTypes.h"
#include "foundation/BilanPers.h"
#include "hiddenline/Attribut.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/EqPers.h"

namespace {

constexpr const char* kFichierProc = "Source/S2/Pers/S/PersProc";

void Bug(int32_t code, int32_t ligne, const char* classe) {
  gBilanPers.SetBug(code, ligne, kFichierProc, classe);
}

bool BoiteAdmise(ElemBase& e, EqPers* clip) {
  XPoint3 min, max;
  if (!e.GetEncombrement(&min, &max)) return false;
  if (clip == nullptr) return true;
  Envelope b;
  b.InitMinMax(min, max);
  return clip->ExactVoir(b) != kCodeCA;
}

// The mask leaves open a mask sub-list answering as the parent hides interiors, whose global
// entry is the mask of the whole family's box, and carry the observer-in-stone mark back.
bool OuvreMasque(PrmPers& sous, PrmPers& parent, ElemBase& chef, int32_t code, const char* nom) {
  if (!sous.InitSousMasque(parent, parent.GetCacheInt())) {
    Bug(code, __LINE__, nom);
    return false;
  }
  FCreeMasqueGlobal(chef, sous);
  return true;
}
void FermeMasque(PrmPers& sous, PrmPers& parent) {
  parent.AjouteSousMasque();
  parent.SetObsInStone(sous);
}

class CreePersVolume final : public CreePers {
 public:
  bool NewPrm(PrmPers& sous, PrmPers& parent, ElemBase&) override {
    if (sous.InitSousVolume(parent)) return true;
    Bug(828, __LINE__, "CreePersVolume");
    return false;
  }
  void IncPrm(PrmPers&, PrmPers& parent) override { parent.AjouteSousVolume(); }
  void ActionObj(PrmPers& prm, ElemBase& e) override {
    if (!e.IsTransparent()) e.CreeVolume(prm);
  }
  void ActionEnf(PrmPers& prm, ElemBase& c) override {
    if (!c.IsTransparent()) FCreeVolume(c, prm);
  }
};

class CreePersMasque final : public CreePers {
 public:
  bool NewPrm(PrmPers& sous, PrmPers& parent, ElemBase& chef) override {
    return OuvreMasque(sous, parent, chef, 827, "CreePersMasque");
  }
  void IncPrm(PrmPers& sous, PrmPers& parent) override { FermeMasque(sous, parent); }
  void ActionObj(PrmPers& prm, ElemBase& e) override {
    if (!e.IsTransparent()) e.CreeMasque(prm);
  }
  void ActionEnf(PrmPers& prm, ElemBase& c) override {
    if (!c.IsTransparent()) FCreeMasque(c, prm);
  }
};

class CreePersMasqueCoupe final : public CreePers {
 public:
  bool NewPrm(PrmPers& sous, PrmPers& parent, ElemBase& chef) override {
    return OuvreMasque(sous, parent, chef, 820, "CreePersMasqueCoupe");
  }
  void IncPrm(PrmPers& sous, PrmPers& parent) override { FermeMasque(sous, parent); }
  void ActionObj(PrmPers& prm, ElemBase& e) override {
    if (!e.IsTransparent()) e.CreeMasqueCoupe(prm);
  }
  void ActionEnf(PrmPers& prm, ElemBase& c) override {
    if (!c.IsTransparent()) FCreeMasqueCoupe(c, prm);
  }
};

// The object leaves: ActionObj builds the element's own objects, ActionEnf the child's family
// (its own entry, which a kind may replace), in an object sub-group for a head.
bool OuvreObjet(PrmPers& sous, PrmPers& parent, int32_t code, const char* nom) {
  if (sous.InitSousObjet(parent)) return true;
  Bug(code, __LINE__, nom);
  return false;
}

class CreePersObj final : public CreePers {
 public:
  explicit CreePersObj(uint8_t tous) : fTous(tous) {}
  bool NewPrm(PrmPers& sous, PrmPers& parent, ElemBase&) override {
    return OuvreObjet(sous, parent, 830, "CreePersObj");
  }
  void IncPrm(PrmPers&, PrmPers& parent) override { parent.AjouteSousObjet(); }
  void ActionObj(PrmPers& prm, ElemBase& e) override { e.CreeObj(prm); }
  void ActionEnf(PrmPers& prm, ElemBase& c) override { c.FCreeObj(prm, fTous); }

 private:
  uint8_t fTous;
};

class CreePersObjCoupe final : public CreePers {
 public:
  bool NewPrm(PrmPers& sous, PrmPers& parent, ElemBase&) override {
    return OuvreObjet(sous, parent, 823, "CreePersObjCoupe");
  }
  void IncPrm(PrmPers&, PrmPers& parent) override { parent.AjouteSousObjet(); }
  void ActionObj(PrmPers& prm, ElemBase& e) override { e.CreeObjCoupe(prm); }
  void ActionEnf(PrmPers& prm, ElemBase& c) override { c.FCreeObjCoupe(prm); }
};

// The leaves of the section road and of the oriented objects: each converts the element by the
// operation of its name and each child by the family entry of the same name, so that a child's
// own family is carried along.
class CreePersObjOrient final : public CreePers {
 public:
  bool NewPrm(PrmPers& sous, PrmPers& parent, ElemBase&) override {
    return OuvreObjet(sous, parent, 829, "CreePersObjOrient");
  }
  void IncPrm(PrmPers&, PrmPers& parent) override { parent.AjouteSousObjet(); }
  void ActionObj(PrmPers& prm, ElemBase& e) override { e.CreeObjOrient(prm); }
  void ActionEnf(PrmPers& prm, ElemBase& c) override { FCreeObjOrient(c, prm); }
};

class CreePersObjSansCoupe final : public CreePers {
 public:
  bool NewPrm(PrmPers& sous, PrmPers& parent, ElemBase&) override {
    return OuvreObjet(sous, parent, 824, "CreePersObjSansCoupe");
  }
  void IncPrm(PrmPers&, PrmPers& parent) override { parent.AjouteSousObjet(); }
  void ActionObj(PrmPers& prm, ElemBase& e) override { e.CreeObjSansCoupe(prm); }
  void ActionEnf(PrmPers& prm, ElemBase& c) override { FCreeObjSansCoupe(c, prm); }
};

class CreePersObjInterCoupe final : public CreePers {
 public:
  explicit CreePersObjInterCoupe(int32_t domaine) : fDomaine(domaine) {}
  bool NewPrm(PrmPers& sous, PrmPers& parent, ElemBase&) override {
    return OuvreObjet(sous, parent, 826, "CreePersObjInterCoupe");
  }
  void IncPrm(PrmPers&, PrmPers& parent) override { parent.AjouteSousObjet(); }
  void ActionObj(PrmPers& prm, ElemBase& e) override { e.CreeObjInterCoupe(prm, fDomaine); }
  void ActionEnf(PrmPers& prm, ElemBase& c) override { FCreeObjInterCoupe(c, prm, fDomaine); }

 private:
  int32_t fDomaine;
};

class CreePersFaceCoupe final : public CreePers {
 public:
  explicit CreePersFaceCoupe(int32_t plan) : fPlan(plan) {}
  bool NewPrm(PrmPers& sous, PrmPers& parent, ElemBase&) override {
    return OuvreObjet(sous, parent, 825, "CreePersFaceCoupe");
  }
  void IncPrm(PrmPers&, PrmPers& parent) override { parent.AjouteSousObjet(); }
  void ActionObj(PrmPers& prm, ElemBase& e) override { e.CreeFaceCoupe(prm, fPlan); }
  void ActionEnf(PrmPers& prm, ElemBase& c) override { FCreeFaceCoupe(c, prm, fPlan); }

 private:
  int32_t fPlan;
};

class CreePersMasqueSansCoupe final : public CreePers {
 public:
  bool NewPrm(PrmPers& sous, PrmPers& parent, ElemBase& chef) override {
    return OuvreMasque(sous, parent, chef, 821, "CreePersMasqueSansCoupe");
  }
  void IncPrm(PrmPers& sous, PrmPers& parent) override { FermeMasque(sous, parent); }
  void ActionObj(PrmPers& prm, ElemBase& e) override {
    if (!e.IsTransparent()) e.CreeMasqueSansCoupe(prm);
  }
  void ActionEnf(PrmPers& prm, ElemBase& c) override {
    if (!c.IsTransparent()) FCreeMasqueSansCoupe(c, prm);
  }
};

class CreePersMasqueInterCoupe final : public CreePers {
 public:
  explicit CreePersMasqueInterCoupe(int32_t domaine) : fDomaine(domaine) {}
  bool NewPrm(PrmPers& sous, PrmPers& parent, ElemBase& chef) override {
    return OuvreMasque(sous, parent, chef, 822, "CreePersMasqueInterCoupe");
  }
  void IncPrm(PrmPers& sous, PrmPers& parent) override { FermeMasque(sous, parent); }
  void ActionObj(PrmPers& prm, ElemBase& e) override {
    if (!e.IsTransparent()) e.CreeMasqueInterCoupe(prm, fDomaine);
  }
  void ActionEnf(PrmPers& prm, ElemBase& c) override {
    if (!c.IsTransparent()) FCreeMasqueInterCoupe(c, prm, fDomaine);
  }

 private:
  int32_t fDomaine;
};

// Objects and masks at once: a head opens an object sub-group and a mask sub-list together.
class CreePersObjMasque final : public CreePers {
 public:
  CreePersObjMasque(EqPers* clip, uint8_t tous, bool coupe)
      : fClip(clip), fTous(tous), fCoupe(coupe) {}
  bool NewPrm(PrmPers& sous, PrmPers& parent, ElemBase& chef) override {
    if (!sous.InitSousObjMasque(parent, parent.GetCacheInt())) {
      Bug(fCoupe ? 819 : 676, __LINE__, fCoupe ? "CreePersObjMasqueCoupe" : "CreePersObjMasque");
      return false;
    }
    FCreeMasqueGlobal(chef, sous);
    return true;
  }
  void IncPrm(PrmPers& sous, PrmPers& parent) override {
    parent.AjouteSousObjMasque();
    parent.SetObsInStone(sous);
  }
  void ActionObj(PrmPers& prm, ElemBase& e) override {
    if (fCoupe)
      e.CreeObjMasqueCoupe(prm);
    else
      e.CreeObjMasque(prm);
  }
  void ActionEnf(PrmPers& prm, ElemBase& c) override {
    if (fCoupe)
      c.FCreeObjMasqueCoupe(prm, fClip, fTous);
    else
      c.FCreeObjMasque(prm, fClip, fTous);
  }

 private:
  EqPers* fClip;
  uint8_t fTous;
  bool fCoupe;
};

}  // namespace

namespace {

// The colour an element's result keeps: the colour it is drawn in, but never the selection's. A
// result is printed, exported and written back as elements; what happened to be selected when it
// ran is no part of it (a selected wall's faces written in the selection colour stay red).
uint32_t CouleurResultat(const ElemBase& e, uint32_t affichee) {
  if (affichee != CouleurSelection()) return affichee;
  uint32_t forcee = 0;
  if (e.GetBase() != nullptr && e.GetBase()->GetCouleurForcee(&forcee) != 0) return forcee;
  return e.GetCouleur(1);
}

}  // namespace

Attribut GetAttributPers(const ElemBase& e) {
  Attribut a;
  a.Init();
  a.SetCouleurSeg(CouleurResultat(e, e.GetCouleurSeg()));
  a.SetCouleurFac(CouleurResultat(e, e.GetCouleurFac()));
  a.SetTexture(e.GetTexture());
  a.SetEpais(e.GetEpaisseur());
  a.SetBrosse(e.GetBrosse());
  a.SetLayer(e.GetCalque());
  a.SetId(e.GetID());
  a.SetBase(e.GetBase());
  return a;
}

Attribut GetAttributPers(const ElemBase& e, const PrmPers& prm) {
  Attribut a = GetAttributPers(e);
  if (prm.IsCouleurSegFixe()) {
    a.SetCouleurSeg(prm.GetCouleurSegFixe());
    a.SetCouleurFac(prm.GetCouleurSegFixe());
  }
  return a;
}

// The box is asked for first: an element's emptiness is read from a box that may not be computed
// yet.
bool IsChildForPers(ElemBase& e, EqPers* clip, bool tous) {
  if (!e.Is(kElemDessinable) || e.Is(kElemTue)) return false;
  if (!tous && !e.Is(0x8003)) return false;
  return BoiteAdmise(e, clip) && !e.EstVide();
}

bool IsGoodForPers(ElemBase& e, EqPers* clip, bool tous) {
  return e.GetIDPere() == 0 && e.GetIDMere() == 0 && IsChildForPers(e, clip, tous);
}

void DoFamille(ElemBase& e, PrmPers& prm, CreePers& f) {
  EqPers* clip = prm.GetClip();
  const bool tous = !prm.IsOnlySelect();
  // A child without children of its own heads no family: its family entry would convert it
  // alone, in the same context.
  auto enfants = [&](PrmPers& p) {
    for (ElemBase* c : EnfantsDe(&e)) {
      if (!IsChildForPers(*c, clip, tous)) continue;
      if (c->GetIDFils() == 0)
        f.ActionObj(p, *c);
      else
        f.ActionEnf(p, *c);
    }
  };
  if (!e.IsChefDeFamille()) {
    f.ActionObj(prm, e);
    enfants(prm);
    return;
  }
  PrmPers sous;
  if (!f.NewPrm(sous, prm, e)) {
    gBilanPers.SetBug(0, __LINE__, kFichierProc, "ElemBase Famille");
    return;
  }
  f.ActionObj(sous, e);
  enfants(sous);
  f.IncPrm(sous, prm);
}

void FCreeVolume(ElemBase& e, PrmPers& prm) {
  CreePersVolume f;
  DoFamille(e, prm, f);
}

void FCreeMasque(ElemBase& e, PrmPers& prm) {
  CreePersMasque f;
  DoFamille(e, prm, f);
}

void FCreeMasqueCoupe(ElemBase& e, PrmPers& prm) {
  CreePersMasqueCoupe f;
  DoFamille(e, prm, f);
}

void FCreeObjFamille(ElemBase& e, PrmPers& prm, uint8_t tous) {
  CreePersObj f(tous);
  DoFamille(e, prm, f);
}

void FCreeObjCoupeFamille(ElemBase& e, PrmPers& prm) {
  CreePersObjCoupe f;
  DoFamille(e, prm, f);
}

void FCreeObjMasqueFamille(ElemBase& e, PrmPers& prm, EqPers* clip, uint8_t tous, bool coupe) {
  CreePersObjMasque f(clip, tous, coupe);
  DoFamille(e, prm, f);
}

void FCreeObjOrient(ElemBase& e, PrmPers& prm) {
  CreePersObjOrient f;
  DoFamille(e, prm, f);
}

void FCreeObjSansCoupe(ElemBase& e, PrmPers& prm) {
  CreePersObjSansCoupe f;
  DoFamille(e, prm, f);
}

void FCreeObjInterCoupe(ElemBase& e, PrmPers& prm, int32_t domaine) {
  CreePersObjInterCoupe f(domaine);
  DoFamille(e, prm, f);
}

void FCreeFaceCoupe(ElemBase& e, PrmPers& prm, int32_t plan) {
  CreePersFaceCoupe f(plan);
  DoFamille(e, prm, f);
}

void FCreeMasqueSansCoupe(ElemBase& e, PrmPers& prm) {
  CreePersMasqueSansCoupe f;
  DoFamille(e, prm, f);
}

void FCreeMasqueInterCoupe(ElemBase& e, PrmPers& prm, int32_t domaine) {
  CreePersMasqueInterCoupe f(domaine);
  DoFamille(e, prm, f);
}

namespace {

// The box of an element and of every member of its family below it.
void BoiteFamille(ElemBase& e, Envelope& b) {
  XPoint3 min, max;
  if (e.GetEncombrement(&min, &max)) b.Ajoute(min, max);
  for (ElemBase* c : EnfantsDe(&e)) BoiteFamille(*c, b);
}

}  // namespace

void FCreeMasqueGlobal(ElemBase& e, PrmPers& prm) {
  Envelope b;
  b.Init();
  if (e.GetIDFils() != 0) BoiteFamille(e, b);
  if (b.EstPrete())
    b.CalculMasque(prm);
  else
    e.CreeMasqueGlobal(prm);
}
