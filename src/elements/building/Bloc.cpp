// The block element: initialisers, the edge-visibility word, the record, the queries over its
// children (openings, joints, face meshes) and its registration by type code.
#include "elements/building/Bloc.h"

#include <cstring>

#include "database/BaseDD.h"
#include "database/Historique.h"
#include "database/Raccord.h"
#include "elements/building/MultiFace.h"
#include "foundation/TKivFile.h"
#include "params/BlocParam.h"

Bloc::Bloc() : fComposition(0), fVisibilite(kVisibiliteBloc) {
  // The size recorded is the offset at which GetHistoriquePos looks for the history.
  SetTaille(static_cast<uint32_t>(sizeof(Bloc)));
}

Bloc::Bloc(const XPoint3& a, const XPoint3& b) : Bloc() {
  // Both rings run in the same order, so top corner i stands over bottom corner i. For a = (0,0,0)
  // and b = (4,2,3) the bottom is (0,0,0), (0,2,0), (4,2,0), (4,0,0). The two points are not
  // sorted first.
  const XPoint3 bas[4] = {XPoint3(a.x, a.y, a.z), XPoint3(a.x, b.y, a.z), XPoint3(b.x, b.y, a.z),
                          XPoint3(b.x, a.y, a.z)};
  const XPoint3 haut[4] = {XPoint3(a.x, a.y, b.z), XPoint3(a.x, b.y, b.z), XPoint3(b.x, b.y, b.z),
                           XPoint3(b.x, a.y, b.z)};
  SetPtBasHaut(bas, haut);
}

int16_t Bloc::IBloc(BaseDD* base, ElemParam* param, uint8_t transparent) {
  const int16_t status = IElemBase(base, param);
  // The flag is written either way, so a zero argument also clears it.
  SetFlag(kElemTransparent, transparent != 0);
  return status;
}

int16_t Bloc::IBloc(const XPoint3* bas, const XPoint3* haut, BaseDD* base, ElemParam* param,
                    uint32_t composition) {
  // Only this call sets the status; the corners, four in each array, are written whatever it
  // returns.
  const int16_t status = IElement3D(base, param);
  SetPtBasHaut(bas, haut);
  fComposition = composition;
  fVisibilite = kVisibiliteBlocCopie;
  return status;
}

int16_t Bloc::IBloc(const Bloc& source) {
  BlocGeo::operator=(source);
  fComposition = source.fComposition;
  // Not taken from the source: edges hidden there show again in the copy.
  fVisibilite = kVisibiliteBlocCopie;
  return 0;
}

void Bloc::VisibiliteFaceON(int16_t f) {
  // A number outside 0 to 5 is ignored and never reaches AretesFaceBloc.
  if (f >= 0 && f <= 5) VisibiliteON(AretesFaceBloc(f));
}

void Bloc::VisibiliteFaceOFF(int16_t f) {
  if (f >= 0 && f <= 5) VisibiliteOFF(AretesFaceBloc(f));
}

// Only the edges shown, as corner pairs: bottom ring (bits 0-3), top ring (8-11), verticals (4-7).
uint32_t Bloc::GetSegIndice(uint32_t* premier, uint32_t* second) const {
  static constexpr int16_t kOrdre[12] = {0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7};
  // n advances only for edges shown, so the pairs are packed without gaps: a word of 0x101 gives
  // two pairs, edge 0 then edge 8. Both arrays need room for 12.
  uint32_t n = 0;
  for (int16_t e : kOrdre) {
    if ((fVisibilite & (1u << e)) == 0) continue;
    int16_t a = 0, b = 0;
    GetCoinsSeg(e, &a, &b);
    premier[n] = static_cast<uint32_t>(a);
    second[n] = static_cast<uint32_t>(b);
    ++n;
  }
  return n;
}

// ---- Family ----
ElemBase* Bloc::GetFirstOuverture() { return GetFirstEnfant(kTypeOuverture); }
ElemBase* Bloc::GetNextOuverture(ElemBase* o) { return GetNextEnfant(o, kTypeOuverture); }
// One walk of the chain, with the bound GetNextEnfant(o, type) sets: at most as many other children
// in a row as the database has elements.
uint32_t Bloc::GetNbOuverture() {
  // reste counts down over children of other types and is refilled at each opening. With a bound
  // of 2, two such children in a row pass and the third ends the walk; without a base the bound is
  // 0 and the first one ends it.
  const uint32_t borne = GetBase() != nullptr ? GetBase()->GetNbElem() : 0;
  uint32_t n = 0, reste = borne;
  for (ElemBase* c = GetFirstEnfant(); c != nullptr; c = GetNextEnfant(c)) {
    if (c->GetType() == kTypeOuverture) {
      ++n;
      reste = borne;
    } else if (reste-- == 0) {
      break;
    }
  }
  return n;
}

ElemBase* Bloc::GetEnfantMultiFace(int16_t f) {
  // The type filter is what makes the cast to MultiFace valid. The first mesh of face f is
  // returned.
  for (ElemBase* e = GetFirstEnfant(kTypeMultiFace); e != nullptr;
       e = GetNextEnfant(e, kTypeMultiFace))
    if (static_cast<MultiFace*>(e)->GetTypeMF() == f) return e;
  return nullptr;
}

uint32_t Bloc::GetEnfantRaccord(int16_t f, ElemBase** joint, uint8_t avecMere) {
  // The leading :: reaches the free function, which the member of the same name would otherwise
  // hide.
  return ::GetEnfantRaccord(this, f, joint, avecMere);
}

bool Bloc::ExisteEnfantRaccord0(int16_t f, const Bloc* autre, int16_t g) {
  // The null test must stay first, as GetID is called on autre.
  return autre != nullptr && ::ExisteEnfantRaccord0(this, f, autre->GetID(), g);
}

// ---- Element interface ----
void Bloc::GetName(char* buffer) { std::strcpy(buffer, "Bloc"); }

// The face meshes take the block's colour; openings and joints keep theirs.
void Bloc::SetCouleur(uint32_t colour) {
  Element3D::SetCouleur(colour);
  for (ElemBase* e = GetFirstEnfant(kTypeMultiFace); e != nullptr;
       e = GetNextEnfant(e, kTypeMultiFace))
    e->SetCouleur(colour);
}

void Bloc::GetVElemParam(ElemParam* param) {
  // The cast is unchecked: the caller must pass a BlocParam.
  auto* p = static_cast<BlocParam*>(param);
  p->fAttribut = static_cast<int32_t>(fComposition);
  p->fHauteur.Set(GetHauteur());
  p->fLongueur.Set(GetLongeur());
  p->fLargeur.Set(GetLargeur());
  p->fCouleur.Set(GetCouleur(1));
  GetElemParam(param);
}

void Bloc::Ressuciter() {
  ElemBase::Ressuciter();
  for (ElemBase* e = GetFirstEnfant(); e != nullptr; e = GetNextEnfant(e)) e->Ressuciter();
}

Historique* Bloc::GetHistoriquePos() {
  // The history lies directly behind the object, so the pointer is usable only when the record was
  // allocated with room for it.
  return reinterpret_cast<Historique*>(reinterpret_cast<char*>(this) + sizeof(Bloc));
}

int16_t Bloc::Read(TKivFile* file) {
  // Fields are read in the order Write stores them. Statuses are combined with OR, so a failure
  // stays non-zero although later reads still run.
  int16_t status = BlocGeo::Read(file);
  status |= file->Read(&fComposition);
  status |= file->Read(&fVisibilite);
  return status;
}

int16_t Bloc::Write(TKivFile* file) {
  int16_t status = BlocGeo::Write(file);
  status |= file->Write(&fComposition);
  status |= file->Write(&fVisibilite);
  return status;
}

void Bloc::DoNeedDiskSpace(int32_t& size) {
  BlocGeo::DoNeedDiskSpace(size);
  // Two 4-byte words, fComposition and fVisibilite. A new stored field must be added here, in Read
  // and in Write.
  size += 8;
}

int16_t EnregistrerBloc() { return EnregistrerTypeElem<Bloc>(kTypeBloc, kTailleOrigineBloc); }
