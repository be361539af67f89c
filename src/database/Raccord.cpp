// Joints between two blocks: their records, their replay through the block services of the
// element folders (ServicesElements), the clean-up when a joint is killed, and the joint look-ups
// of a block.
#include "database/Raccord.h"

#include <cstring>

#include "database/ElemTypes.h"
#include "database/ServicesElements.h"
#include "foundation/FileArchive.h"
#include "foundation/TKivFile.h"
#include "geometry/XPlan.h"

namespace {

// Drops whatever the high byte holds, so 0x0204 and 4 name the same face. A negative number
// becomes one between 128 and 255, which matches no block face.
int16_t OctetBas(int16_t face) { return static_cast<int16_t>(face & 0xFF); }

bool EstRaccord(uint32_t type) {
  return type == kTypeRaccordL || type == kTypeRaccordT || type == kTypeRaccord0;
}

}  // namespace

// One bit for each of the twelve edges of a block: 0 to 3 for the outline of face 4, 8 to 11 for
// that of face 5, and 4 to 7 for the edges joining the two. A side face f takes edge f of both
// outlines and joining edges f and f + 1; the modulo brings side 3 back to the first joining edge,
// giving 0x8 + 0x800 + 0x80 + 0x10 = 0x898. Any other number gives 0, no edge.
uint32_t AretesFaceBloc(int16_t face) {
  if (face >= 0 && face <= 3) {
    const uint32_t f = static_cast<uint32_t>(face);
    return (1u << f) | (256u << f) | (16u << f) | (16u << ((f + 1) % 4));
  }
  if (face == 4) return 0xF;
  if (face == 5) return 0xF00;
  return 0;
}

// ---------------------------------------------------------------------------------------------
ElemRelation::ElemRelation() : fFace1(0), fFace2(0) {
  SetTaille(static_cast<uint32_t>(sizeof(ElemRelation)));
}

int16_t ElemRelation::IElemRelation(BaseDD* base, ElemParam* param, uint32_t pere, uint32_t mere) {
  // The parents and flags are set whatever this status is; the caller learns of a failure only
  // from the returned value.
  const int16_t status = IElemBase(base, param);
  SetIDPere(pere);
  SetIDMere(mere);
  FlagOFF(0x7E2);
  return status;
}

int16_t ElemRelation::IRaccord(BaseDD* base, ElemParam* param, uint32_t pere, uint32_t mere,
                               int16_t face1, int16_t face2) {
  // Face 1 belongs to the father's block and face 2 to the mother's. Both are stored whole, high
  // byte included.
  const int16_t status = IElemRelation(base, param, pere, mere);
  fFace1 = face1;
  fFace2 = face2;
  return status;
}

int32_t ElemRelation::VisibleGlobal(EqListe&) { return kCodeCA; }

void ElemRelation::Tuer(uint32_t opNumber) {
  // Without the block services no face is shown again, but the joint is still killed below.
  if (ServicesElements* elements = ServicesElements::Actifs()) {
    const uint32_t blocs[2] = {GetIDPere(), GetIDMere()};
    for (uint32_t id : blocs) {
      ElemBase* bloc = id != 0 ? Element(id) : nullptr;
      if (bloc == nullptr || bloc->GetType() != kTypeBloc) continue;
      elements->VisibiliteFaceON(bloc, OctetBas(fFace1));
      elements->VisibiliteFaceON(bloc, OctetBas(fFace2));
    }
  }
  // The same operation number goes to the joint and to the multi-faces that go with it.
  ElemBase::Tuer(opNumber);
  TuerMultiface(opNumber);
}

// The multi-faces that stood in for the joined faces go with the joint, unless another joint
// among the block's children still joins the same face. Faces are compared on their low byte (an
// L joint keeps its kept side in the high byte; a multi-face stands for the end face alone).
// Straight joints count as users too: they make the multi-face of their faces as the others do.
void ElemRelation::TuerMultiface(uint32_t opNumber) {
  ServicesElements* elements = ServicesElements::Actifs();
  if (elements == nullptr) return;
  // Index 0 pairs the father with face 1, index 1 the mother with face 2.
  const uint32_t blocs[2] = {GetIDPere(), GetIDMere()};
  const int16_t faces[2] = {OctetBas(fFace1), OctetBas(fFace2)};
  for (int i = 0; i < 2; ++i) {
    if (blocs[i] == 0) continue;
    ElemBase* bloc = Element(blocs[i]);
    if (bloc == nullptr) continue;
    ElemBase* multiFace = nullptr;
    bool utilise = false;
    // The walk goes to the end before anything is killed, because a joint still using the face may
    // come after the multi-face in the list.
    for (ElemBase* e : EnfantsDe(bloc, false)) {
      const uint32_t type = e->GetType();
      if (type == kTypeMultiFace && elements->GetTypeMF(e) == faces[i]) {
        multiFace = e;
      } else if (EstRaccord(type) && e != this) {
        const ElemRelation* r = static_cast<const ElemRelation*>(e);
        // The block may be father in one joint and mother in another, so each role is checked
        // against its own face.
        if ((r->GetIDPere() == blocs[i] && OctetBas(r->GetFace1()) == faces[i]) ||
            (r->GetIDMere() == blocs[i] && OctetBas(r->GetFace2()) == faces[i]))
          utilise = true;
      }
    }
    if (multiFace != nullptr && !utilise) multiFace->TuerFamille(opNumber);
  }
}

// A plain relation stores the element header alone; the faces are transferred only by the Raccord
// variants below.
int16_t ElemRelation::Read(TKivFile* file) { return ElemBase::Read(file); }
int16_t ElemRelation::Write(TKivFile* file) { return ElemBase::Write(file); }
void ElemRelation::DoNeedDiskSpace(int32_t& size) { ElemBase::DoNeedDiskSpace(size); }

// The joint kinds' record: the element header, then face 1 and face 2.
template <class Archive>
void ElemRelation::Transfer(Archive& ar) {
  // This order is the file layout, shared by reading, writing and sizing: changing it makes
  // existing records unreadable.
  ar.template Base<ElemBase>(*this);
  ar(fFace1, fFace2);
}

int16_t ElemRelation::ReadRaccord(TKivFile* file) { return ReadFields(*this, file); }

int16_t ElemRelation::WriteRaccord(TKivFile* file) { return WriteFields(*this, file); }

void ElemRelation::DoNeedDiskSpaceRaccord(int32_t& size) { SizeFields(*this, size); }

// Last step of the straight and T joints: hides the edges of the mother's joined face. When the
// joint keeps its edges visible, the services are not needed and the call succeeds without them.
int16_t ElemRelation::MasqueFaceMere(ElemBase* pere, ElemBase* mere) {
  if (!Is(kRaccordAretesVisibles)) {
    ServicesElements* elements = ServicesElements::Actifs();
    if (elements == nullptr) return -1;
    const uint32_t bits = AretesFaceBloc(fFace2);
    if (bits != 0) elements->VisibiliteOFF(mere, bits);
  }
  pere->Modified();
  return 0;
}

// ---------------------------------------------------------------------------------------------
Raccord0::Raccord0() { SetTaille(static_cast<uint32_t>(sizeof(Raccord0))); }
RaccordL::RaccordL() { SetTaille(static_cast<uint32_t>(sizeof(RaccordL))); }
RaccordT::RaccordT() { SetTaille(static_cast<uint32_t>(sizeof(RaccordT))); }

// The caller's buffer must hold at least 9 bytes, the eight letters and the closing zero.
void Raccord0::GetName(char* buffer) { std::strcpy(buffer, "Raccord0"); }
void RaccordL::GetName(char* buffer) { std::strcpy(buffer, "RaccordL"); }
void RaccordT::GetName(char* buffer) { std::strcpy(buffer, "RaccordT"); }

// A straight joint computes no intersection: replaying it only hides edges, and fails before any
// change when a parent is missing.
int16_t Raccord0::ExecuteHistos() {
  ElemBase* pere = Element(GetIDPere());
  ElemBase* mere = Element(GetIDMere());
  if (pere == nullptr || mere == nullptr) return -1;
  return MasqueFaceMere(pere, mere);
}

int16_t RaccordT::ExecuteHistos() {
  ElemBase* pere = Element(GetIDPere());
  ElemBase* mere = Element(GetIDMere());
  if (pere == nullptr || mere == nullptr) return -1;
  ServicesElements* elements = ServicesElements::Actifs();
  // The intersection comes first, so that a refusal leaves the mother's edges as they were.
  if (elements == nullptr || !elements->IntersectionBlocT(pere, mere, GetFace1(), GetFace2()))
    return -1;
  return MasqueFaceMere(pere, mere);
}

int16_t RaccordL::ExecuteHistos() {
  ElemBase* pere = Element(GetIDPere());
  ElemBase* mere = Element(GetIDMere());
  if (pere == nullptr || mere == nullptr) return -1;
  ServicesElements* elements = ServicesElements::Actifs();
  if (elements == nullptr) return -1;
  // The service receives copies by address and may change them; they go back into the joint only
  // once the intersection has succeeded.
  int16_t face1 = GetFace1();
  int16_t face2 = GetFace2();
  if (!elements->IntersectionBlocL(pere, mere, &face1, &face2)) return -1;
  SetFaces(face1, face2);
  if (!Is(kRaccordAretesVisibles)) {
    // Hiding uses the faces as the service left them, on their low byte, and touches both blocks,
    // unlike the other two kinds.
    elements->VisibiliteFaceOFF(pere, OctetBas(face1));
    elements->VisibiliteFaceOFF(mere, OctetBas(face2));
  }
  pere->Modified();
  mere->Modified();
  return 0;
}

// ---------------------------------------------------------------------------------------------
uint32_t GetEnfantRaccord(ElemBase* bloc, int16_t f, ElemBase** joint, uint8_t avecMere) {
  if (joint != nullptr) *joint = nullptr;
  if (bloc == nullptr) return 0;
  const uint32_t id = bloc->GetID();
  const int16_t face = OctetBas(f);
  for (ElemBase* e : EnfantsDe(bloc, false)) {
    // Set before the child is tested, so the pointer names a joint only when the returned type is
    // not 0.
    if (joint != nullptr) *joint = e;
    const uint32_t type = e->GetType();
    if (!EstRaccord(type)) continue;
    const ElemRelation* r = static_cast<const ElemRelation*>(e);
    const bool commePere = OctetBas(r->GetFace1()) == face && r->GetIDPere() == id;
    const bool commeMere = OctetBas(r->GetFace2()) == face && r->GetIDMere() == id;
    // An L joint counts from either block, the other kinds from the mother's side only on request.
    // If block 7 is the mother of a T joint by face 2 and has no other joint there, the answer is
    // 0 without avecMere and kTypeRaccordT with it.
    if (commePere || (commeMere && (type == kTypeRaccordL || avecMere != 0))) return type;
  }
  return 0;
}

bool ExisteEnfantRaccord0(ElemBase* bloc, int16_t f, uint32_t idAutre, int16_t g) {
  if (bloc == nullptr) return false;
  const uint32_t id = bloc->GetID();
  for (ElemBase* e : EnfantsDe(bloc, false)) {
    if (e->GetType() != kTypeRaccord0) continue;
    const ElemRelation* r = static_cast<const ElemRelation*>(e);
    // Faces are compared whole here, not on their low byte, and the block must be the father: the
    // same joint asked for from the mother's side is not found.
    if (r->GetIDPere() == id && r->GetFace1() == f && r->GetIDMere() == idAutre &&
        r->GetFace2() == g)
      return true;
  }
  return false;
}

// Each kind is registered even if an earlier one failed; the result is the OR of the three
// statuses.
int16_t EnregistrerRaccords() {
  int16_t status = EnregistrerTypeElem<RaccordL>(kTypeRaccordL, kTailleOrigineRaccord);
  status |= EnregistrerTypeElem<RaccordT>(kTypeRaccordT, kTailleOrigineRaccord);
  status |= EnregistrerTypeElem<Raccord0>(kTypeRaccord0, kTailleOrigineRaccord);
  return status;
}
