// The database's consistency check and repair: CleanUp runs a fixed sequence of checks over the
// elements and the tables, repairs or kills what is inconsistent, compacts, replays the histories
// and reports each finding in "CleanUp.txt"; ControlBDD asks the multi-faces for their consistency.
// The element kinds the database does not define are inspected through the element folders'
// services (ServicesElements); without them the checks of those kinds are passed over.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "database/Action.h"
#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "database/ElemBase.h"
#include "database/ElemD.h"
#include "database/ElemTypes.h"
#include "database/EnvironnementTrv.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "database/Raccord.h"
#include "database/ServicesElements.h"
#include "foundation/ListeTrier.h"
#include "foundation/TFileName.h"
#include "geometry/XPlan.h"

namespace {

// The report. Without a file (it could not be created) the lines are dropped and the checks run
// all the same. Lines are Mac Roman text, like the element names they carry. A deferred report is
// created with its first line, so that a check that finds nothing leaves the last report alone.
class Rapport {
 public:
  explicit Rapport(bool differe = false)
      : fFichier(differe ? nullptr : fopenTextInPrefDir("CleanUp.txt", "w")), fAOuvrir(differe) {}
  ~Rapport() {
    if (fFichier != nullptr) std::fclose(fFichier);
  }
  Rapport(const Rapport&) = delete;
  Rapport& operator=(const Rapport&) = delete;

  __attribute__((format(printf, 2, 3))) void Ligne(const char* format, ...) {
    if (fAOuvrir) {
      fAOuvrir = false;
      fFichier = fopenTextInPrefDir("CleanUp.txt", "w");
    }
    if (fFichier == nullptr) return;
    char ligne[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(ligne, sizeof ligne, format, args);
    va_end(args);
    std::fputs(ligne, fFichier);
  }

 private:
  FILE* fFichier;
  bool fAOuvrir;
};

int32_t Num(uint32_t id) { return static_cast<int32_t>(id); }

// A killed element is already gone for the check: it is neither reported nor killed again (a
// second kill would take its references off the use counts twice).
bool Vivant(const ElemBase* e) { return e != nullptr && !e->Is(kElemTue); }

// Whether owner's child chain holds the element `id`. The walk is bounded by the element count
// so that a damaged, looping chain ends.
bool ListeEnfant(BaseDD& base, ElemBase* owner, uint32_t id) {
  uint32_t reste = base.GetNbElem();
  for (ElemBase* c = owner->GetFirstEnfant(); c != nullptr && reste > 0;
       c = owner->GetNextEnfant(c), --reste) {
    if (c->GetID() == id) return true;
  }
  return false;
}

// The quadrilateral a, b, c, d lies in one plane: every corner on the plane through its centre
// (the midpoint of the midpoints of a b and c d) whose normal is the first non-zero one of
// (b - a) x (c - a), (c - b) x (d - b), (d - c) x (a - c). Plane when no normal exists.
bool EstPlane(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) {
  XVecteur3 n = (b - a) ^ (c - a);
  if (n.EstVide()) n = (c - b) ^ (d - b);
  if (n.EstVide()) n = (d - c) ^ (a - c);
  if (n.EstVide()) return true;
  const XPoint3 ab((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0);
  const XPoint3 cd((c.x + d.x) / 2.0, (c.y + d.y) / 2.0, (c.z + d.z) / 2.0);
  const XPoint3 centre((ab.x + cd.x) / 2.0, (ab.y + cd.y) / 2.0, (ab.z + cd.z) / 2.0);
  const XPlan support(centre, n);
  return support.Contient(a) && support.Contient(b) && support.Contient(c) && support.Contient(d);
}

bool EstFini(const XPoint3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
bool EstFini(const XVecteur3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

const XPoint3 kOrigineSol(0.0, 0.0, 0.0);
const XVecteur3 kNormaleSol(0.0, 0.0, 1.0);

// The steps of CleanUp over one database. Each step walks the elements 1 to n (the count at the
// start, then after the compaction) and leaves the record list unlocked.
class Controle {
 public:
  explicit Controle(BaseDD& base)
      : fBase(base), fElements(ServicesElements::Actifs()), fN(base.GetNbElem()) {}

  void CompterElements() { fN = fBase.GetNbElem(); }
  void Fin() { fRapport.Ligne("\nFIN\n"); }

  void TuerHuisseriesDeBlocs();
  void AjusterFacesDeBlocs();
  void TuerOuverturesHorsMur();
  void TuerCotationsNulles();
  void TuerMultiFacesInutiles();
  void RecompterUtilisations();
  void TuerRaccordsSansParents();
  void TuerActionsOrphelines();
  void VerifierLiensDeFamille();
  void TuerCerclesIncoherents();
  void TuerSegmentsIncoherents();
  void EffacerFreresSansPere();
  void TuerMultiFacesOrphelines();
  void RetablirPlansDessins();
  void RetablirPlansVues();
  void RetablirCalquesUtilises();

 private:
  ElemBase* Elem(uint32_t id) { return fBase.GetElemBase(id); }
  uint32_t NOFonc() const { return fBase.GetNOFonc(); }

  BaseDD& fBase;
  ServicesElements* fElements;
  uint32_t fN;
  Rapport fRapport;
};

}  // namespace

// Outline of CleanUp (n = the element count at the start; killed elements are skipped):
//   1. frames whose pere is a block are killed;
//   2. blocks not consistent: each face whose four corners are not plane is moved onto the
//      block's plane of that face (bottom 4, top 5, then sides 0..3, corners taken anew each time);
//   3. openings lying wholly outside their pere are killed;
//   4. linear dimensions whose two measured points are equal are killed;
//   5. per block, a second multi-face on a face, or one on a face without joint, is killed; then
//      every edge of the block is shown again;
//   6. the operation counter advances;
//   7. use counts not 0 are recounted from the point references of the later elements;
//   8. joints (15, 16, 18) lacking pere or mere are killed;
//   9. actions that their pere does not list are killed with their family;
//  10. compaction, then two replays of every history;
//  11. elements their pere or mere does not list are killed with their family; missing owners and
//      inconsistent blocks are only reported;
//  12-13. circles and segments not consistent are killed with their family, unless they carry a
//      history (reported only);
//  14. sibling links of elements without pere are cleared;
//  15. multi-faces without pere that are block faces (their history's function), or that have
//      no history and are not selectable, are killed with their family;
//  16-17. named drawings and saved views whose plane has a non-finite coordinate get the ground
//      plane through the origin;
//  18. layers erased while still used come back (visible, not editable); the layer list is sorted;
//  19. every element re-derives its layer bits.
void BaseDD::CleanUp() {
  Unlock();
  Controle controle(*this);
  controle.TuerHuisseriesDeBlocs();
  controle.AjusterFacesDeBlocs();
  controle.TuerOuverturesHorsMur();
  controle.TuerCotationsNulles();
  controle.TuerMultiFacesInutiles();
  IncNOFonc();
  controle.RecompterUtilisations();
  controle.TuerRaccordsSansParents();
  controle.TuerActionsOrphelines();

  Compacter();
  ContenuChange();
  ExecuteAllHistorique(1);
  ExecuteAllHistorique(1);
  Unlock();
  controle.CompterElements();

  controle.VerifierLiensDeFamille();
  controle.TuerCerclesIncoherents();
  controle.TuerSegmentsIncoherents();
  controle.EffacerFreresSansPere();
  controle.TuerMultiFacesOrphelines();
  controle.RetablirPlansDessins();
  controle.RetablirPlansVues();
  controle.RetablirCalquesUtilises();
  CacherParCalque();
  Unlock();
  controle.Fin();
}

namespace {

void Controle::TuerHuisseriesDeBlocs() {
  for (uint32_t id = 1; id <= fN; ++id) {
    ElemBase* e = Elem(id);
    if (!Vivant(e) || e->GetType() != kTypeHuisserie) continue;
    ElemBase* pere = Elem(e->GetIDPere());
    if (pere == nullptr || pere->GetType() != kTypeBloc) continue;
    fRapport.Ligne("Huisserie (%d) enfant d'un bloc(%d)\n", Num(id), Num(pere->GetID()));
    e->Tuer(NOFonc());
  }
  fBase.Unlock();
}

void Controle::AjusterFacesDeBlocs() {
  if (fElements == nullptr) return;
  for (uint32_t id = 1; id <= fN; ++id) {
    ElemBase* e = Elem(id);
    if (!Vivant(e) || e->GetType() != kTypeBloc || fElements->BlocIsCoherent(e)) continue;
    XPoint3 bas[4];
    XPoint3 haut[4];
    auto ajuster = [&](int16_t face) {
      XPlan plan;
      e = Elem(id);
      e->GetPlan(plan, static_cast<uint32_t>(face));
      fElements->BlocAjusteSurPlan(e, &plan, face);
      fRapport.Ligne("Bloc (%d) face %d not coplanaire\n", Num(id), static_cast<int32_t>(face));
    };
    fElements->BlocGetPtBasHaut(e, bas, haut);
    if (!EstPlane(bas[0], bas[1], bas[2], bas[3])) ajuster(4);
    if (!EstPlane(haut[0], haut[1], haut[2], haut[3])) ajuster(5);
    for (int16_t j = 0; j < 4; ++j) {
      fElements->BlocGetPtBasHaut(Elem(id), bas, haut);
      const int16_t k = static_cast<int16_t>((j + 1) % 4);
      if (!EstPlane(bas[j], bas[k], haut[k], haut[j])) ajuster(j);
    }
  }
  fBase.Unlock();
}

void Controle::TuerOuverturesHorsMur() {
  if (fElements == nullptr) return;
  for (uint32_t id = 1; id <= fN; ++id) {
    ElemBase* e = Elem(id);
    if (!Vivant(e) || e->GetType() != kTypeOuverture) continue;
    ElemBase* pere = Elem(e->GetIDPere());
    if (pere == nullptr) continue;
    if (!fElements->OuvertureHorsPere(e, pere)) continue;
    fRapport.Ligne("Opening out of bloc (%d)\n", Num(id));
    Elem(id)->Tuer(NOFonc());
  }
  fBase.Unlock();
}

void Controle::TuerCotationsNulles() {
  if (fElements == nullptr) return;
  for (uint32_t id = 1; id <= fN; ++id) {
    ElemBase* e = Elem(id);
    if (!Vivant(e) || e->GetType() != kTypeCotationL) continue;
    XPoint3 origine;
    XPoint3 extremite;
    fElements->CotationGetPoints(e, &origine, &extremite);
    if (!(origine == extremite)) continue;
    fRapport.Ligne("Null dimension (%d)\n", Num(id));
    Elem(id)->Tuer(NOFonc());
  }
  fBase.Unlock();
}

// A face number outside 0..5 stands for no face of the block: it has no joint there and goes as
// useless, never indexing the table.
void Controle::TuerMultiFacesInutiles() {
  if (fElements == nullptr) return;
  for (uint32_t id = 1; id <= fN; ++id) {
    ElemBase* bloc = Elem(id);
    if (!Vivant(bloc) || bloc->GetType() != kTypeBloc) continue;
    bool vu[6] = {};
    uint32_t reste = fN;
    for (ElemBase* mf = bloc->GetFirstEnfant(); mf != nullptr && reste > 0;
         mf = bloc->GetNextEnfant(mf), --reste) {
      if (mf->GetType() != kTypeMultiFace || mf->Is(kElemTue)) continue;
      const int16_t t = fElements->GetTypeMF(mf);
      const bool surFace = t >= 0 && t <= 5;
      if (surFace && vu[t]) {
        fRapport.Ligne("Double MultiFace (%d)\n", Num(mf->GetID()));
        mf->Tuer(NOFonc());
        continue;
      }
      if (surFace) vu[t] = true;
      ElemBase* joint = nullptr;
      if (GetEnfantRaccord(bloc, t, &joint, 1) == 0) {
        fRapport.Ligne("Useless MultiFace (%d)\n", Num(mf->GetID()));
        mf->Tuer(NOFonc());
      }
    }
    fElements->VisibiliteON(Elem(id), 0x3FFFF);
  }
  fBase.Unlock();
}

// A reference from element j counts for the elements before j. A killed element's references
// were taken off the counts when it was killed and count no more.
void Controle::RecompterUtilisations() {
  std::vector<int32_t> compte(static_cast<size_t>(fN) + 1, 0);
  for (uint32_t j = 1; j <= fN; ++j) {
    ElemBase* e = Elem(j);
    Historique* h = nullptr;
    if (!Vivant(e) || e->GetHistorique(&h) != 0) continue;
    const uint32_t nbPntC = h->GetNbPntC();
    for (uint32_t i = 1; i <= nbPntC; ++i) {
      PntC* p = nullptr;
      if (h->GetPntCPtr(&p, i) != 0) continue;
      const uint32_t id1 = p->GetId1();
      const uint32_t id2 = p->GetId2();
      if (id1 != 0 && id1 < j) ++compte[id1];
      if (id2 != 0 && id2 < j) ++compte[id2];
    }
  }
  for (uint32_t id = 1; id <= fN; ++id) {
    ElemBase* e = Elem(id);
    if (e == nullptr || e->GetNbUtilisation() == 0) continue;
    const int32_t ancien = e->GetNbUtilisation();
    if (ancien != compte[id]) {
      char nom[256] = {};
      e->GetName(nom);
      fRapport.Ligne("%s  id(%d) Nb Use old(%d) new(%d) \n", nom, Num(id), ancien, compte[id]);
    }
    e->SetNbUtilisation(compte[id]);
  }
  fBase.Unlock();
}

void Controle::TuerRaccordsSansParents() {
  for (uint32_t id = 1; id <= fN; ++id) {
    ElemBase* e = Elem(id);
    if (!Vivant(e)) continue;
    const uint32_t type = e->GetType();
    // Straight joints have their own code and the same check as L and T joints.
    if (type != kTypeRaccordL && type != kTypeRaccordT && type != kTypeRaccord0) continue;
    if (Elem(e->GetIDPere()) != nullptr && Elem(e->GetIDMere()) != nullptr) continue;
    fRapport.Ligne("Bad Link (%d)(not 2 parent)\n", Num(id));
    e->Tuer(NOFonc());
  }
  fBase.Unlock();
}

void Controle::TuerActionsOrphelines() {
  for (uint32_t id = 1; id <= fN; ++id) {
    ElemBase* e = Elem(id);
    if (!Vivant(e) || e->GetType() != kTypeAction) continue;
    const uint32_t idPere = e->GetIDPere();
    ElemBase* pere = Elem(idPere);
    if (pere != nullptr && ListeEnfant(fBase, pere, id)) continue;
    fRapport.Ligne("Action modif (ouv, seg) (%d) idpere(%d) \n", Num(id), Num(idPere));
    e->TuerFamille(NOFonc());
  }
  fBase.Unlock();
}

void Controle::VerifierLiensDeFamille() {
  for (uint32_t id = 1; id <= fN; ++id) {
    ElemBase* e = Elem(id);
    if (!Vivant(e)) continue;
    char nom[256] = {};
    e->GetName(nom);
    const uint32_t idPere = e->GetIDPere();
    if (idPere != 0) {
      ElemBase* pere = Elem(idPere);
      if (pere == nullptr) {
        fRapport.Ligne("Enfant %s (%d) de pere introuvable (%d) \n", nom, Num(id), Num(idPere));
      } else if (!ListeEnfant(fBase, pere, id)) {
        fRapport.Ligne("Enfant %s (%d) abandonner par pere (%d) \n", nom, Num(id), Num(idPere));
        e->TuerFamille(NOFonc());
      }
    }
    const uint32_t idMere = e->GetIDMere();
    if (idMere != 0) {
      ElemBase* mere = Elem(idMere);
      if (mere == nullptr) {
        fRapport.Ligne("Enfant %s (%d) de mere introuvable (%d) \n", nom, Num(id), Num(idMere));
      } else if (!ListeEnfant(fBase, mere, id)) {
        fRapport.Ligne("Enfant %s (%d) abandonner par mere (%d) \n", nom, Num(id), Num(idMere));
        if (!e->Is(kElemTue)) e->TuerFamille(NOFonc());
      }
    }
    if (e->GetType() == kTypeBloc && fElements != nullptr && !fElements->BlocIsCoherent(e))
      fRapport.Ligne("Bloc (%d) non coherent\n", Num(id));
  }
  fBase.Unlock();
}

void Controle::TuerCerclesIncoherents() {
  if (fElements == nullptr) return;
  for (uint32_t id = 1; id <= fN; ++id) {
    ElemBase* e = Elem(id);
    if (!Vivant(e) || e->GetType() != kTypeCercle || fElements->CercleIsCoherent(e)) continue;
    e = Elem(id);
    if (e->HasHistorique()) {
      fRapport.Ligne("Cercle (%d) avec dependancy out of zone-> for info\n", Num(id));
    } else {
      e->TuerFamille(NOFonc());
      fRapport.Ligne("Cercle (%d) out of zone -> Distroyed\n", Num(id));
    }
  }
  fBase.Unlock();
}

void Controle::TuerSegmentsIncoherents() {
  if (fElements == nullptr) return;
  for (uint32_t id = 1; id <= fN; ++id) {
    ElemBase* e = Elem(id);
    if (!Vivant(e) || e->GetType() != kTypeSegment || fElements->SegmentIsCoherent(e)) continue;
    e = Elem(id);
    if (e->HasHistorique()) {
      fRapport.Ligne("Segment (%d) with 2 equal points and with dependancy-> for info\n", Num(id));
    } else {
      e->TuerFamille(NOFonc());
      fRapport.Ligne("Segment (%d) with 2 equal points -> Distroyed\n", Num(id));
    }
  }
  fBase.Unlock();
}

void Controle::EffacerFreresSansPere() {
  for (uint32_t id = 1; id <= fN; ++id) {
    ElemBase* e = Elem(id);
    if (!Vivant(e) || e->GetIDPere() != 0 || e->GetIDFrereP() == 0) continue;
    e->SetIDFrereP(0);
    fRapport.Ligne("Objet (%d) with brother but without parent\n", Num(id));
  }
  fBase.Unlock();
}

// One whose history cannot be reached is left alone.
void Controle::TuerMultiFacesOrphelines() {
  for (uint32_t id = 1; id <= fN; ++id) {
    ElemBase* e = Elem(id);
    if (!Vivant(e) || e->GetType() != kTypeMultiFace || e->GetIDPere() != 0) continue;
    bool tuer = false;
    if (e->HasHistorique()) {
      Historique* h = nullptr;
      tuer = e->GetHistorique(&h) == 0 && h->GetNumFonction() == kFonctionFaceDeBloc;
    } else {
      tuer = !e->Is(kElemSelectionnable);
    }
    if (!tuer) continue;
    e->TuerFamille(NOFonc());
    fRapport.Ligne("Multiface (%d) without parent and not selectionnable -> Distroyed\n", Num(id));
  }
  fBase.Unlock();
}

// A plane with any non-finite coordinate (infinite or not a number) cannot be drawn from and goes
// back to the ground plane.
void Controle::RetablirPlansDessins() {
  DListe* dessins = fBase.GetDrawingListe();
  if (dessins == nullptr) return;
  const uint32_t nb = dessins->GetNbElem();
  for (uint32_t i = 1; i <= nb; ++i) {
    ElemD* d = static_cast<ElemD*>(dessins->GetElement(i));
    if (d == nullptr) continue;
    const XPlan& plan = d->GetPlan();
    if (EstFini(plan.GetOrigine()) && EstFini(plan.GetNormal())) continue;
    XPlan sol;
    sol.SetOrigine(kOrigineSol);
    sol.SetNormal(kNormaleSol);
    d->SetPlan(sol);
    fRapport.Ligne("ElemD (%d) plan incorrect\n", Num(i));
  }
  dessins->Unlock();
}

// The same for the working plane of the saved views.
void Controle::RetablirPlansVues() {
  EnvListe* vues = fBase.GetListeEnvTrv();
  if (vues == nullptr) return;
  const uint32_t nb = vues->GetNbElem();
  for (uint32_t i = 1; i <= nb; ++i) {
    EnvironnementTrv* v = static_cast<EnvironnementTrv*>(vues->GetElement(i));
    if (v == nullptr) continue;
    if (EstFini(v->GetOrigine()) && EstFini(v->GetNormale())) continue;
    v->SetVue(v->GetCentre(), v->GetNumerateur(), v->GetDenominateur(), kOrigineSol, kNormaleSol,
              v->GetCible(), v->GetObservateur(), v->GetTypeProj(), v->GetTypeClip());
    fRapport.Ligne("EnvironnementTrv (%d) plan TRV incorrect\n", Num(i));
  }
  vues->Unlock();
}

// Layers erased while still used come back visible and not editable. The layer keeps its name,
// displayable flag and list mark; only its erased mark goes. The list is sorted afterwards.
void Controle::RetablirCalquesUtilises() {
  LCalque* calques = fBase.GetListeCalque();
  if (calques == nullptr) return;
  fBase.MAJListeCalque();
  const uint32_t nb = calques->GetNbElem();
  for (uint32_t i = 1; i <= nb; ++i) {
    ECalque* c = calques->GetCalque(i);
    if (c == nullptr || !c->EstEffacable() || c->GetTailleUtilise() == 0) continue;
    ECalque restaure;
    restaure.IECalque(*c);
    restaure.SetState(kCalqueVisible);
    restaure.Affichable((c->GetEtatStocke() & kCalqueNonAffichable) == 0 ? 1 : 0);
    restaure.SetTailleUtilise(c->GetTailleUtilise());
    restaure.SetMarqueListe(c->GetMarqueListe());
    restaure.SetTaille(c->GetTaille());
    restaure.SetTailleMax(c->GetTailleMax());
    restaure.SetID(c->GetID());
    *c = restaure;
    fRapport.Ligne("Calque (%d) effac\x8E mais utilis\x8E\n", Num(i));
  }
  calques->Unlock();
  calques->Trier(kTriCourant);
}

}  // namespace

// Outline of ReparerLiensDeFamille (n = the element count; killed elements are included, since
// walks go through them too):
//   1. a pere, mother, first-child or next-brother link beyond n or naming the element itself is
//      cleared, and the chain it belonged to is made again at step 3;
//   2. the pere and mother links are followed depth first from every element (an explicit stack,
//      each element entered once): a link to an element whose ancestors are being followed closes
//      a cycle and is cleared; when an element's owners are done, a link to an owner already
//      kProfondeurMaxFamille levels below the top of its family is cleared, and the element's
//      depth is one more than its deepest owner's;
//   3. each owner's child chain is followed from its first child; a chain that reaches an element
//      that does not name the owner as pere or mother, or one it has already passed (the marks are
//      the owner's ID, so one table serves every chain), is made again from the owner links, in
//      one pass over the elements for all such owners.
// Each step needs the links the previous ones left, and takes time in proportion to n.
int32_t BaseDD::ReparerLiensDeFamille() {
  const uint32_t n = GetNbElem();
  if (n == 0) return 0;
  Rapport rapport(true);
  int32_t reparations = 0;
  std::vector<ElemBase*> elems(static_cast<size_t>(n) + 1, nullptr);
  for (uint32_t id = 1; id <= n; ++id) elems[id] = GetElemBase(id);

  enum Lien { kPere, kFrereP, kMere, kFrereM, kFils };
  static const char* const kNoms[] = {"father", "brother by father", "mother", "brother by mother",
                                      "child"};
  auto lire = [](ElemBase* e, int lien) -> uint32_t {
    switch (lien) {
      case kPere: return e->GetIDPere();
      case kFrereP: return e->GetIDFrereP();
      case kMere: return e->GetIDMere();
      case kFrereM: return e->GetIDFrereM();
      default: return e->GetIDFils();
    }
  };
  auto couper = [](ElemBase* e, int lien) {
    switch (lien) {
      case kPere: e->SetIDPere(0); break;
      case kFrereP: e->SetIDFrereP(0); break;
      case kMere: e->SetIDMere(0); break;
      case kFrereM: e->SetIDFrereM(0); break;
      default: e->SetIDFils(0); break;
    }
  };

  // Owners whose child chain is made again at step 3.
  std::vector<uint8_t> refaire(static_cast<size_t>(n) + 1, 0);
  bool aRefaire = false;

  // What steps 2 and 3 have to follow, noted as step 1 leaves each element, so that they pass over
  // the elements that have owners or children only: kAProprio, a pere or mother link; kAFils, a
  // first child.
  enum : uint8_t { kAProprio = 1, kAFils = 2 };
  std::vector<uint8_t> suivre(static_cast<size_t>(n) + 1, 0);

  // 1. Links outside the base or to the element itself. A chain that loses a link is made again.
  for (uint32_t id = 1; id <= n; ++id) {
    ElemBase* e = elems[id];
    if (e == nullptr) continue;
    const auto noter = [&] {
      suivre[id] = static_cast<uint8_t>(
          (e->GetIDPere() != 0 || e->GetIDMere() != 0 ? kAProprio : 0) |
          (e->GetIDFils() != 0 ? kAFils : 0));
    };
    if ((e->GetIDPere() | e->GetIDFrereP() | e->GetIDMere() | e->GetIDFrereM() |
         e->GetIDFils()) == 0)
      continue;
    for (int lien = kPere; lien <= kFils; ++lien) {
      const uint32_t cible = lire(e, lien);
      if (cible == 0 || (cible <= n && cible != id && elems[cible] != nullptr)) continue;
      rapport.Ligne("Object (%d) link %s (%d) %s -> removed\n", Num(id), kNoms[lien], Num(cible),
                    cible == id ? "to itself" : "outside the base");
      couper(e, lien);
      ++reparations;
      const uint32_t owner = lien == kFrereP   ? e->GetIDPere()
                             : lien == kFrereM ? e->GetIDMere()
                             : lien == kFils   ? id
                                               : 0;
      if (owner != 0 && owner <= n) {
        refaire[owner] = 1;
        aRefaire = true;
      }
    }
    noter();
  }

  // 2. Cycles and depth of the pere and mother links.
  struct Cadre {
    uint32_t id;
    int suivant;  // the next owner link to follow: kPere, kMere, then done
  };
  std::vector<uint8_t> etat(static_cast<size_t>(n) + 1, 0);  // 1 being followed, 2 done
  std::vector<int32_t> profondeur(static_cast<size_t>(n) + 1, 0);
  std::vector<Cadre> pile;
  for (uint32_t depart = 1; depart <= n; ++depart) {
    if (etat[depart] != 0 || elems[depart] == nullptr) continue;
    // An element without owners heads its family: depth 0, nothing to follow.
    if ((suivre[depart] & kAProprio) == 0) {
      etat[depart] = 2;
      continue;
    }
    etat[depart] = 1;
    pile.push_back({depart, kPere});
    while (!pile.empty()) {
      const uint32_t id = pile.back().id;
      ElemBase* e = elems[id];
      const int lien = pile.back().suivant;
      if (lien == kPere || lien == kMere) {
        pile.back().suivant = lien == kPere ? kMere : kFils;
        const uint32_t owner = lire(e, lien);
        if (owner == 0) continue;
        if (etat[owner] == 1) {
          rapport.Ligne("Object (%d) link %s (%d) in a cycle -> removed\n", Num(id), kNoms[lien],
                        Num(owner));
          couper(e, lien);
          ++reparations;
        } else if (etat[owner] == 0) {
          etat[owner] = 1;
          pile.push_back({owner, kPere});
        }
        continue;
      }
      int32_t p = 0;
      for (int l : {kPere, kMere}) {
        const uint32_t owner = lire(e, l);
        if (owner == 0) continue;
        if (profondeur[owner] >= kProfondeurMaxFamille) {
          rapport.Ligne("Object (%d) link %s (%d) family too deep -> removed\n", Num(id), kNoms[l],
                        Num(owner));
          couper(e, l);
          ++reparations;
          continue;
        }
        p = std::max(p, profondeur[owner] + 1);
      }
      profondeur[id] = p;
      etat[id] = 2;
      pile.pop_back();
    }
  }

  // 3. Child chains: a damaged one is made again from the owner links, as MiseAJourFamille
  // makes it (the living children in ID order).
  std::vector<uint32_t> passe(static_cast<size_t>(n) + 1, 0);
  for (uint32_t owner = 1; owner <= n; ++owner) {
    if ((suivre[owner] & kAFils) == 0) continue;
    ElemBase* porteur = elems[owner];
    if (porteur == nullptr || refaire[owner] != 0) continue;
    for (uint32_t c = porteur->GetIDFils(); c != 0;) {
      ElemBase* enfant = elems[c];
      const bool nomme = enfant->GetIDPere() == owner || enfant->GetIDMere() == owner;
      if (!nomme || passe[c] == owner) {
        rapport.Ligne("Children of (%d) chain broken at (%d) -> rebuilt\n", Num(owner), Num(c));
        refaire[owner] = 1;
        aRefaire = true;
        ++reparations;
        break;
      }
      passe[c] = owner;
      c = enfant->GetIDPere() == owner ? enfant->GetIDFrereP() : enfant->GetIDFrereM();
    }
  }
  if (aRefaire) {
    struct Bout {
      ElemBase* porteur;  // the owner itself until its first child, then the last child
      int lien;
    };
    std::vector<Bout> bouts(static_cast<size_t>(n) + 1, Bout{nullptr, kFils});
    for (uint32_t owner = 1; owner <= n; ++owner) {
      if (refaire[owner] == 0) continue;
      elems[owner]->SetIDFils(0);
      bouts[owner] = {elems[owner], kFils};
    }
    auto ajouter = [&](uint32_t owner, ElemBase* e, uint32_t id, int lien) {
      Bout& b = bouts[owner];
      switch (b.lien) {
        case kFrereP: b.porteur->SetIDFrereP(id); break;
        case kFrereM: b.porteur->SetIDFrereM(id); break;
        default: b.porteur->SetIDFils(id); break;
      }
      couper(e, lien);
      b = {e, lien};
    };
    for (uint32_t id = 1; id <= n; ++id) {
      ElemBase* e = elems[id];
      if (e == nullptr || e->GetDeces() != 0) continue;
      const uint32_t pere = e->GetIDPere();
      const uint32_t mere = e->GetIDMere();
      if (pere != 0 && refaire[pere] != 0) ajouter(pere, e, id, kFrereP);
      if (mere != 0 && mere != pere && refaire[mere] != 0) ajouter(mere, e, id, kFrereM);
    }
  }
  Unlock();
  return reparations;
}

void BaseDD::ControlBDD() {
  ServicesElements* elements = ServicesElements::Actifs();
  if (elements == nullptr) return;
  const bool verrouille = IsLocked();
  const uint32_t n = GetNbElem();
  for (uint32_t id = 1; id <= n; ++id) {
    ElemBase* e = GetElemBase(id);
    if (e != nullptr && e->GetType() == kTypeMultiFace) elements->MultiFaceIsCoherent(e);
  }
  if (!verrouille) Unlock();
}
