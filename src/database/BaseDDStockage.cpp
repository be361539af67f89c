// Element storage of the database: committing a new element (identifier, birth step, uses of the
// elements its history refers to), replaying construction histories, deleting and transforming the
// selection, the placement matrix, the bounding box and the size and selection counts.
#include <algorithm>
#include <cstring>
#include <vector>

#include "database/BaseDD.h"
#include "database/Action.h"
#include "database/ElemBase.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "database/Raccord.h"
#include "database/ServicesDocument.h"
#include "foundation/TObject.h"
#include "geometry/Geo3D.h"

namespace {

// Element type codes the replay order depends on.
constexpr uint32_t kTypeAccessoire = 5;             // 3D accessories and frames
constexpr uint32_t kTypeBasCotation = 12;           // low byte of every dimension kind

// Whether a replay of every history replays the element in pass 1 to 4: first the elements that
// stand on their own and the actions, then the accessories, the late elements, and last the
// dimensions and rooms, which read everything else.
bool RejoueeEnPasse(ElemBase* e, int passe) {
  const uint32_t type = e->GetType();
  const bool tardif = e->Is(kElemTardif);
  const uint32_t bas = type & 0xFF;
  switch (passe) {
    case 1:
      return !tardif && type != kTypeContourPiece && bas != kTypeBasCotation &&
             bas != kTypeAccessoire;
    case 2: return type == kTypeAccessoire;
    case 3: return tardif;
    default: return bas == kTypeBasCotation || type == kTypeContourPiece;
  }
}

// Restores the list's locks on leaving a counting walk.
class GardeVerrou {
 public:
  explicit GardeVerrou(Liste& liste) : fListe(liste), fVerrouille(liste.IsLocked()) {}
  ~GardeVerrou() {
    if (!fVerrouille) fListe.Unlock();
  }
  GardeVerrou(const GardeVerrou&) = delete;
  GardeVerrou& operator=(const GardeVerrou&) = delete;

 private:
  Liste& fListe;
  bool fVerrouille;
};

}  // namespace

// =============================================================================================
// Adding an element
//
// The element was built in place at the end of the record block by GetNouveau; it becomes the
// last record: its index entry takes the current used length as offset, the used length grows by
// its padded size. The snapshot (when asked) is taken first, while the new record is not yet part
// of the list, so the snapshot holds the state before the addition. A snapshot that cannot be
// taken does not stop the addition (the user was told by ReserveData) and is not reported as a
// failure: -1 means only that the element was not added.
int16_t BaseDD::AjouterElement(ElemBase* e, uint8_t snapshot, uint8_t hold) {
  int16_t status = 0;
  if (snapshot == 1) {
    ReserveData();
    fHold = hold;
  }

  const uint32_t offset = GetTailleData();
  const uint32_t taille = e->GetTaille();
  const uint32_t room = ArrondiListe(taille);
  char* base = GetBloc().GetAddress();
  if (base == nullptr || reinterpret_cast<char*>(e) != base + offset ||
      static_cast<uint64_t>(offset) + room > static_cast<uint64_t>(GetTailleBloc()))
    return -1;
  const uint32_t id = GetIndex().Ajouter(&offset);
  if (id == 0) return -1;
  std::memset(base + offset + taille, 0, room - taille);
  SetTailleData(offset + room);
  e->SetID(id);
  e->SetTailleMax(taille);
  fChangeGL = 1;

  if (snapshot == 1) {
    e->SetNaissance(fNOFonc);
    ++fNOFonc;
  } else {
    e->SetNaissance(fNOFonc - 1);
  }

  Historique* h = nullptr;
  if (e->HasHistorique() && e->GetHistorique(&h) == 0 && h != nullptr) {
    const uint32_t n = h->GetNbPntC();
    for (uint32_t i = 1; i <= n; ++i) {
      PntC* p = nullptr;
      status = h->GetPntCPtr(&p, i);
      if (status != 0 || p == nullptr) continue;
      const uint32_t refs[2] = {p->GetId1(), p->GetId2()};
      for (uint32_t ref : refs) {
        if (ref == 0) continue;
        ElemBase* used = GetElemBase(ref);
        if (used != nullptr) used->IncNbUtilisation();
      }
    }
  }
  ContenuChange();
  return status;
}

// =============================================================================================
// Replay
//
// Outline of ExecuteHistorique:
//  1. skip killed, unborn (birth after the current step) and dead elements;
//  2. make sure kTailleZoneCalcul bytes of room follow the used part, so that the record block
//     does not move while the element grows in place; the block stays locked from here on;
//  3. copy the element into the work area (scratch buffer 0, or a block of its own size when it is
//     larger), let the copy rebuild itself from its history with the work area as its room;
//     a replay that answers kHistoPlaceManque runs again in an area twice as large;
//  4. on success resize the record by the change, keeping its history at its end, and copy the
//     work copy back over it. A failed replay leaves the stored record as it was.
int16_t BaseDD::ExecuteHistorique(uint32_t id) {
  {
    const bool wasLocked = IsLocked();
    ElemBase* e = GetElemBase(id);
    const bool skip =
        e == nullptr || e->Is(kElemTue) || e->GetNaissance() > fNOFonc || e->GetDeces() != 0;
    if (skip) {
      if (!wasLocked) Unlock();
      return 0;
    }
  }

  Unlock();
  if (Liste::GetNouveau(kTailleZoneCalcul) == nullptr) {
    Unlock();
    return -1;
  }
  ElemBase* e = GetElemBase(id);
  const uint32_t taille = e->GetTaille();
  const uint32_t tailleHist = e->GetTailleHistorique();
  e->ChangeTaille();

  TmpBuffer tmp;
  char* zone = gBuffer0Ptr;
  uint32_t capacite = gBuffer0Size;
  if (zone == nullptr || capacite < kTailleZoneCalcul || taille > capacite) {
    capacite = taille > kTailleZoneCalcul ? taille : kTailleZoneCalcul;
    zone = static_cast<char*>(tmp.Init(static_cast<int32_t>(capacite)));
    if (zone == nullptr) {
      Unlock();
      return -1;
    }
  }

  // A copy that needs more room than the work area gave it asks again; the area then doubles
  // (in a block of its own) until the replay fits or the memory runs out.
  int16_t status = 0;
  uint32_t nouvelle = taille;
  for (;;) {
    std::memcpy(zone, static_cast<const void*>(e), taille);
    ElemBase* copie = reinterpret_cast<ElemBase*>(zone);
    copie->SetTailleMax(capacite);
    status = copie->ExecuteHistos();
    nouvelle = copie->GetTaille();
    copie->SetTailleMax(nouvelle);
    if (status != kHistoPlaceManque) break;
    if (capacite > static_cast<uint32_t>(INT32_MAX) / 2 ||
        (zone = static_cast<char*>(tmp.Init(static_cast<int32_t>(2 * capacite)))) == nullptr) {
      status = -1;
      break;
    }
    capacite *= 2;
  }

  if (status == 0) {
    if (nouvelle > capacite) {
      status = -1;  // the element claims more room than it was given
    } else {
      if (nouvelle != taille) {
        const int32_t delta = static_cast<int32_t>(nouvelle) - static_cast<int32_t>(taille);
        // Growth past the room kept after the records: the block grows first, unlocked (the
        // work copy lives outside it).
        if (delta > static_cast<int32_t>(kTailleZoneCalcul)) {
          Unlock();
          if (Liste::GetNouveau(static_cast<uint32_t>(delta)) == nullptr) status = -1;
        }
        if (status == 0) status = AgrandirElement(id, delta, tailleHist);
        e = status == 0 ? GetElemBase(id) : nullptr;
      }
      if (status == 0 && e != nullptr) {
        // A replay that gives the element back as it was changes nothing: the views and the
        // caches that follow the database's count keep what they hold.
        const bool change = nouvelle != taille || std::memcmp(e, zone, nouvelle) != 0;
        std::memcpy(static_cast<void*>(e), zone, nouvelle);
        if (change) ContenuChange();
      }
    }
  }
  // The copy in the work area is bytes only: it must not be destroyed as an element.
  Unlock();
  return status;
}

int16_t BaseDD::ExecuteAllHistorique(uint8_t doIt) {
  if (doIt == 0) return 0;
  const uint32_t nb = GetNbElem();
  int16_t status = 0;
  // In the first pass an action (a face widened or turned, a segment end moved, a join) is
  // replayed right after the last of the elements it reads that this pass replays: the elements
  // it changes and those its construction points name. So the elements built later on what it
  // changes read the change, and a point snapped to an element moved since is read where that
  // element now is: in identifier order alone, the action would read the element before its own
  // replay moved it.
  const std::vector<std::vector<uint32_t>> apres = ActionsApres();
  std::vector<bool> deplacee(nb + 1, false);
  for (uint32_t id = 1; id <= nb; ++id)
    for (const uint32_t n : apres[id]) deplacee[n] = true;
  std::vector<bool> faite(nb + 1, false);
  for (int passe = 1; passe <= 4; ++passe) {
    for (uint32_t id = 1; id <= nb; ++id) {
      if (passe == 1 && deplacee[id]) continue;
      ElemBase* e = GetElemBase(id);
      if (e == nullptr || !RejoueeEnPasse(e, passe)) continue;
      status |= ExecuteHistorique(id);
      if (passe == 1) status |= RejouerActionsApres(id, apres, faite);
    }
    // Actions that read only one another (a damaged history) have no element to follow.
    for (uint32_t id = 1; passe == 1 && id <= nb; ++id) {
      if (!deplacee[id] || faite[id]) continue;
      faite[id] = true;
      status |= ExecuteHistorique(id);
      status |= RejouerActionsApres(id, apres, faite);
    }
  }
  // The rooms come last, found anew around the walls; what is built on a room (its label, whose
  // text gives the room's area) was replayed before them and reads them again.
  for (const uint32_t id : SurLesPieces()) status |= ExecuteHistorique(id);
  Unlock();
  return status;
}

std::vector<uint32_t> BaseDD::SurLesPieces() {
  const uint32_t nb = GetNbElem();
  std::vector<uint32_t> ids;
  auto piece = [&](uint32_t id) {
    ElemBase* e = id != 0 && id <= nb ? GetElemBase(id) : nullptr;
    return e != nullptr && e->GetType() == kTypeContourPiece && !e->Is(kElemTue);
  };
  for (uint32_t id = 1; id <= nb; ++id) {
    ElemBase* e = GetElemBase(id);
    if (e == nullptr || e->Is(kElemTue) || RejoueeEnPasse(e, 4) || !e->HasHistorique()) continue;
    Historique* h = nullptr;
    if (e->GetHistorique(&h) != 0 || h == nullptr) continue;
    bool lit = false;
    for (uint32_t i = 1; i <= h->GetNbPntC() && !lit; ++i) {
      PntC* p = nullptr;
      if (h->GetPntCPtr(&p, i) != 0 || p == nullptr) continue;
      const uint32_t a = p->GetId1(), b = p->GetId2();
      lit = piece(a) || piece(b);
    }
    if (lit) ids.push_back(id);
  }
  Unlock();
  return ids;
}

std::vector<std::vector<uint32_t>> BaseDD::ActionsApres() {
  const uint32_t nb = GetNbElem();
  std::vector<std::vector<uint32_t>> apres(nb + 1);
  auto premierePasse = [&](uint32_t id) {
    ElemBase* e = id != 0 && id <= nb ? GetElemBase(id) : nullptr;
    return e != nullptr && RejoueeEnPasse(e, 1);
  };
  for (uint32_t n = 1; n <= nb; ++n) {
    ElemBase* a = GetElemBase(n);
    if (a == nullptr || a->GetType() != kTypeAction || !RejoueeEnPasse(a, 1)) continue;
    std::vector<uint32_t> lues = {a->GetIDPere(), a->GetIDMere()};
    Historique* h = nullptr;
    if (a->HasHistorique() && a->GetHistorique(&h) == 0 && h != nullptr) {
      for (uint32_t i = 1; i <= h->GetNbPntC(); ++i) {
        PntC* p = nullptr;
        if (h->GetPntCPtr(&p, i) != 0 || p == nullptr) continue;
        lues.push_back(p->GetId1());
        lues.push_back(p->GetId2());
      }
    }
    uint32_t derniere = 0;
    for (const uint32_t id : lues)
      if (id != n && id > derniere && premierePasse(id)) derniere = id;
    if (derniere != 0) apres[derniere].push_back(n);
  }
  Unlock();
  return apres;
}

int16_t BaseDD::RejouerActionsApres(uint32_t id, const std::vector<std::vector<uint32_t>>& apres,
                                    std::vector<bool>& faite) {
  int16_t status = 0;
  // Depth first, in identifier order: an action that reads another action's element comes after
  // it. Each is replayed once, which also ends a damaged history that would name itself.
  std::vector<uint32_t> pile(apres[id].rbegin(), apres[id].rend());
  while (!pile.empty()) {
    const uint32_t n = pile.back();
    pile.pop_back();
    if (faite[n]) continue;
    faite[n] = true;
    status |= ExecuteHistorique(n);
    pile.insert(pile.end(), apres[n].rbegin(), apres[n].rend());
  }
  return status;
}

int16_t BaseDD::ExecuteAllEnfantMultiFaceHistorique(uint32_t id) {
  ElemBase* e = GetElemBase(id);
  if (e == nullptr) {
    Unlock();
    return 0;
  }
  int16_t status = 0;
  ElemBase* enfant = e->GetFirstEnfant(kTypeMultiFace);
  // A chain holds each element once at most: the bound ends a damaged chain that loops.
  uint32_t reste = GetNbElem();
  while (enfant != nullptr && reste-- > 0) {
    const uint32_t idEnfant = enfant->GetID();
    status |= ExecuteHistorique(idEnfant);
    e = GetElemBase(id);
    enfant = GetElemBase(idEnfant);
    if (e == nullptr || enfant == nullptr) break;
    enfant = e->GetNextEnfant(enfant, kTypeMultiFace);
  }
  Unlock();
  return status;
}

// =============================================================================================
// Deleting and transforming the selection

// The children of each deleted element are noted before the kill, because killing a child unlinks
// it from its owners' chains; their other owner then rebuilds its chain.
void BaseDD::Effacer(uint8_t newStep) {
  const uint32_t nb = GetNbElem();
  std::vector<uint32_t> enfants;
  for (uint32_t id = 1; id <= nb; ++id) {
    ElemBase* e = GetElemBase(id);
    if (e == nullptr || !e->Is(kElemSelectEditable)) continue;
    enfants.clear();
    for (ElemBase* c : EnfantsDe(e, false)) enfants.push_back(c->GetID());
    e->TuerFamille(fNOFonc);
    for (uint32_t idEnfant : enfants) {
      ElemBase* c = GetElemBase(idEnfant);
      if (c == nullptr) continue;
      const uint32_t autre = c->GetIDPere() == id ? c->GetIDMere() : c->GetIDPere();
      if (autre == 0) continue;
      ElemBase* parent = GetElemBase(autre);
      if (parent != nullptr) parent->MiseAJourFamille(0);
    }
  }
  if (newStep == 1) ++fNOFonc;
  Unlock();
  Compacter();
  ContenuChange();
  ExecuteAllHistorique(GetHistoriqueAuto());
}

int16_t BaseDD::Transformer(TMatrice4& m, uint32_t n) {
  const uint32_t repetitions = n < 2 ? 1 : n - 1;
  for (uint32_t r = 0; r < repetitions; ++r) {
    if (n > 1 && Dupliquer(this) != 0) {
      Unlock();
      return -1;
    }
    const uint32_t nb = GetNbElem();
    for (uint32_t id = 1; id <= nb; ++id) {
      ElemBase* e = GetElemBase(id);
      if (e != nullptr && e->Is(kElemSelectEditable)) e->ModifierFamille(&m, 0);
    }
    Unlock();
  }
  ContenuChange();
  if (GetDocument() != nullptr) ExecuteAllHistorique(GetHistoriqueAuto());
  return 0;
}

// =============================================================================================
// Placement matrix

void BaseDD::SetMatrice(const TMatrice4* m, const XVecteur3* v) {
  if (m != nullptr) fMatrice = *m;
  if (v != nullptr) fVecteurMatrice = *v;
}

void BaseDD::GetMatrice(TMatrice4* m, XVecteur3* v) const {
  if (m != nullptr) *m = fMatrice;
  if (v != nullptr) *v = fVecteurMatrice;
}

// Flattening first (the point becomes its view coordinates in the projection's plane, z = 0; the
// projections sit above the database, so the program's services do it), then the placement matrix.
void BaseDD::TransformePt(XPoint3* p) {
  if (fAplatir && fProjAplatir != nullptr) ServicesDocument::Actifs().AplatirPoint(fProjAplatir, p);
  if (fUseMatrice) fMatrice.Transforme(p, 1);
}

void BaseDD::TransformeVec(XVecteur3* v) {
  if (!fUseMatrice) return;
  XPoint3 pts[2] = {XPoint3(v->x, v->y, v->z), XPoint3()};
  fMatrice.Transforme(pts, 2);
  *v = pts[0] - pts[1];
}

void BaseDD::TransformeLongueur(double* len) {
  if (!fUseMatrice) return;
  XPoint3 pts[2] = {XPoint3(*len, 0.0, 0.0), XPoint3()};
  fMatrice.Transforme(pts, 2);
  const double l = (pts[0] - pts[1]).Norme();
  *len = *len > 0 ? l : -l;
}

// =============================================================================================
// Bounding box and counts

int16_t BaseDD::CalculEncombrement(uint8_t markStale) {
  GardeVerrou garde(*this);
  const uint32_t nb = GetNbElem();
  bool trouve = false;
  for (uint32_t id = 1; id <= nb; ++id) {
    ElemBase* e = GetElemBase(id);
    if (e == nullptr) continue;
    if (e->Is(kElemTardif)) {
      if (markStale) e->FlagON(kElemEncombrement);
      continue;
    }
    if (!e->Is(kElemAffichable)) continue;
    if (markStale) e->FlagON(kElemEncombrement);
    XPoint3 mn, mx;
    if (!e->GetEncombrement(&mn, &mx)) continue;
    if (!trouve) {
      fEncMin = mn;
      fEncMax = mx;
      trouve = true;
    } else {
      fEncMin = MinLasso(fEncMin, mn);
      fEncMax = MaxLasso(fEncMax, mx);
    }
  }
  return trouve ? 1 : 0;
}

int16_t BaseDD::GetEncombrement(XPoint3* min, XPoint3* max) {
  if (ModifiedCount() != fModifiedCountEnc) {
    CalculEncombrement(0);
    fModifiedCountEnc = ModifiedCount();
  }
  if (min != nullptr) *min = fEncMin;
  if (max != nullptr) *max = fEncMax;
  return 1;
}

uint32_t BaseDD::GetTaille() {
  GardeVerrou garde(*this);
  const uint32_t nb = GetNbElem();
  uint32_t total = 0;
  for (uint32_t id = 1; id <= nb; ++id) {
    ElemBase* e = GetElemBase(id);
    if (e != nullptr) total += e->GetTailleFamille();
  }
  return total;
}

uint32_t BaseDD::GetTailleSelection() {
  GardeVerrou garde(*this);
  const uint32_t nb = GetNbElem();
  uint32_t total = 0;
  for (uint32_t id = 1; id <= nb; ++id) {
    ElemBase* e = GetElemBase(id);
    if (e != nullptr && e->Is(kElemSelectEditable)) total += e->GetTailleFamille();
  }
  return total;
}

uint32_t BaseDD::GetNbSelectionFamille() {
  GardeVerrou garde(*this);
  const uint32_t nb = GetNbElem();
  uint32_t total = 0;
  for (uint32_t id = 1; id <= nb; ++id) {
    ElemBase* e = GetElemBase(id);
    if (e != nullptr && e->Is(kElemSelectEditable)) total += e->GetNbElemFamille();
  }
  return total;
}

uint32_t BaseDD::GetNbSelection(uint32_t from) {
  if (from > 1) return CompterSelection(from);
  if (!fSelectionComptee || fSelectionRemaniements != GetRemaniements()) {
    fNbSelection = CompterSelection(1);
    fSelectionRemaniements = GetRemaniements();
    fSelectionComptee = true;
  }
  return fNbSelection;
}

void BaseDD::SelectionChange(const ElemBase* e, bool entre) {
  if (!fSelectionComptee) return;
  const char* debut = GetBloc().GetAddress();
  const char* ici = reinterpret_cast<const char*>(e);
  if (debut == nullptr || ici < debut || ici >= debut + GetTailleData()) return;
  if (entre) {
    ++fNbSelection;
  } else if (fNbSelection > 0) {
    --fNbSelection;
  }
}

uint32_t BaseDD::CompterSelection(uint32_t from) {
  GardeVerrou garde(*this);
  const uint32_t nb = GetNbElem();
  uint32_t total = 0;
  for (uint32_t id = from == 0 ? 1 : from; id <= nb; ++id) {
    ElemBase* e = GetElemBase(id);
    if (e != nullptr && e->Is(kElemSelectEditable)) ++total;
  }
  return total;
}
