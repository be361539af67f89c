// The opening element: initialisers, the no-reveal flag, the width split of its constructions, its
// record, drawing as a temporary block, the explosion of its frames, picking, and its
// registration by type code.
#include "elements/building/Ouv.h"

#include <cstring>

#include "database/Historique.h"
#include "elements/building/Bloc.h"
#include "foundation/TKivFile.h"
#include "geometry/TMatrice4.h"
#include "render/ProcAction.h"
#include "render/TDessin.h"

namespace {

// The answer of DistPtElem for a point outside the opening, and the starting bound of the search
// in CoinProche.
constexpr double kLoin = 2e20;

}  // namespace

// The recorded size must cover the whole class, since GetHistoriquePos places the history directly
// after sizeof(Ouv) bytes.
Ouv::Ouv() : fComposition(0), fVisibilite(0) { SetTaille(static_cast<uint32_t>(sizeof(Ouv))); }

int16_t Ouv::IOuv(BaseDD* base, ElemParam* param, uint32_t, uint32_t idBloc) {
  const int16_t status = IElemBase(base, param);
  SetIDPere(idBloc);
  FlagOFF(kElemSelectionnable);
  return status;
}

int16_t Ouv::IOuv(const XPoint3* bas, const XPoint3* haut, BaseDD* base, ElemParam* param,
                  uint32_t dernierEnfant, uint32_t idBloc) {
  const int16_t status = IOuv(base, param, dernierEnfant, idBloc);
  SetPtBasHaut(bas, haut);
  return status;
}

void Ouv::SetOuvSansTab(uint8_t sansTableau) { SetFlag(kOuvSansTableau, sansTableau != 0); }

// Both vectors point along n ^ u; only their lengths differ. With w = 90 and a = 1, face 0 gives
// 90 and 0, while face 2 gives 0 and 90. With a = 2 both are 45 on either face.
void Ouv::GetPlan2Vec(double w, int32_t a, int16_t k, const XVecteur3& n, const XVecteur3& u,
                      XVecteur3& gauche, XVecteur3& droite) {
  gauche = n ^ u;
  droite = gauche;
  const bool direct = k == 0 || k == 1 || k == 4;
  const bool inverse = k == 2 || k == 3 || k == 5;
  if (!direct && !inverse) return;
  double g, d;
  switch (a) {
    case 2: g = d = w / 2.0; break;
    case 1:
      g = direct ? w : 0.0;
      d = direct ? 0.0 : w;
      break;
    case 3:
      g = direct ? 0.0 : w;
      d = direct ? w : 0.0;
      break;
    default: return;
  }
  gauche.Normer(g);
  droite.Normer(d);
}

// ---- Element interface ----
void Ouv::GetName(char* buffer) { std::strcpy(buffer, "Ouverture"); }

// The answers of the frames are not passed on; the result is 0 in every case.
int16_t Ouv::DoExplosion(ProcAction& sink) const {
  for (ElemBase* e : EnfantsDe(const_cast<Ouv*>(this), false))
    if (e->GetType() == kTypeHuisserie) e->DoExplosion(sink);
  return 0;
}

void Ouv::Trace(TDessin* device) {
  if (!Is(kElemDessinable)) return;
  Bloc temporaire;
  // The qualified assignment copies the BlocGeo part only, so composition and visibility are set
  // separately below.
  temporaire.BlocGeo::operator=(*this);
  temporaire.SetComposition(static_cast<uint32_t>(fComposition));
  // All bits are cleared first, so that the ones left are those of the opening and
  // kVisibiliteBloc.
  temporaire.VisibiliteOFF(0xFFFFFFFFu);
  temporaire.VisibiliteON(static_cast<uint32_t>(fVisibilite) | kVisibiliteBloc);
  device->DrawBloc(temporaire);
}

int16_t Ouv::ModifierElem(TMatrice4* m, uint8_t force) {
  Modified();
  Historique* h = nullptr;
  // If the history cannot be obtained, control falls through and the corners are moved directly.
  if (force != 1 && HasHistorique() && GetHistorique(&h) == 0 && h != nullptr) {
    h->Modifier(m);
    return 1;
  }
  for (uint32_t i = 0; i < 4; ++i) {
    XPoint3 bas = GetPtBas(i), haut = GetPtHaut(i);
    m->Transforme(&bas, 1);
    m->Transforme(&haut, 1);
    SetPtBas(bas, i);
    SetPtHaut(haut, i);
  }
  return 1;
}

double Ouv::DistPtElem(XPoint3* p) {
  XPoint3 mini, maxi;
  if (!GetEncombrement(&mini, &maxi)) return kLoin;
  // A quick rejection on the box widened by 1, matching the size given to Voir. For a box ending
  // at x = 100, a point at 100.5 goes on to the exact test and one at 101.5 is rejected here.
  if (p->x < mini.x - 1.0 || p->x > maxi.x + 1.0 || p->y < mini.y - 1.0 || p->y > maxi.y + 1.0 ||
      p->z < mini.z - 1.0 || p->z > maxi.z + 1.0)
    return kLoin;
  return Voir(*p, 1.0) == kCodeVI ? kLoin : 0.0;
}

int32_t Ouv::CoinProche(XPoint3* p) {
  double meilleure = kLoin;
  int32_t indice = 0;
  for (uint32_t i = 0; i < 4; ++i) {
    const double d = (GetPtBas(i) - *p).Norme();
    if (d < meilleure) {
      meilleure = d;
      indice = static_cast<int32_t>(i);
    }
  }
  return indice;
}

// Only computes the address; whether a history is stored there has to be known beforehand.
Historique* Ouv::GetHistoriquePos() {
  return reinterpret_cast<Historique*>(reinterpret_cast<char*>(this) + sizeof(Ouv));
}

// The order must match Write: the BlocGeo part, then composition, then visibility. Statuses are
// combined with OR, and reading continues after a failure.
int16_t Ouv::Read(TKivFile* file) {
  int16_t status = BlocGeo::Read(file);
  status |= file->Read(&fComposition);
  status |= file->Read(&fVisibilite);
  return status;
}

int16_t Ouv::Write(TKivFile* file) {
  int16_t status = BlocGeo::Write(file);
  status |= file->Write(&fComposition);
  status |= file->Write(&fVisibilite);
  return status;
}

void Ouv::DoNeedDiskSpace(int32_t& size) {
  BlocGeo::DoNeedDiskSpace(size);
  // The two 4-byte longs. A new stored field changes this figure, Read, Write and
  // kTailleOrigineOuv together.
  size += 8;
}

int16_t EnregistrerOuv() { return EnregistrerTypeElem<Ouv>(kTypeOuverture, kTailleOrigineOuv); }
