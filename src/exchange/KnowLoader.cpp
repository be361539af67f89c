// The legacy loaders' common base: the header block, the packed canonical records and their points,
// the walk over the records and the copy of a record's points; the recognition of the PC files'
// signatures and the trial of every loader on a file.
#include "exchange/KnowLoader.h"

#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "database/ECalque.h"
#include "exchange/Old2DMacLoader.h"
#include "exchange/Old3DMacLoader.h"
#include "exchange/OldPcLoader.h"
#include "exchange/RessourcesMac.h"
#include "foundation/Messages.h"
#include "foundation/Numeric.h"
#include "foundation/ServicesProgramme.h"
#include "foundation/TKivFile.h"
#include "foundation/TObject.h"
#include "params/PreferenceApp.h"

// Bytes each kind takes in the packed buffer, indexed by ObjTyp. The walk steps from record to
// record with this table alone, so an entry must change together with the size of its struct,
// which the header's assertions check but this table's values do not.
const uint32_t gCanSize[16] = {0, 28, 24, 20, 32, 40, 40, 1108, 92, 64, 96, 40, 1104, 0, 0, 0};
const uint32_t gNbPt[14] = {0, 8, 8, 1, 2, 3, 3, 1, 1, 1, 0, 4, 1, 0};
// Bytes per point, indexed by DataKind: 12 for the three longs of a Point3, 24 for the three
// doubles of an XPoint3.
const uint32_t gPtSize[5] = {0, 0, 12, 24, 0};

FILE* gImportLogFile = nullptr;

// Header lines of the earlier PC programs: release 5.70 and 5.80 documents (the release written at
// characters 37 to 40), and the drafting, frame and accessory files whose first three characters
// say which.
const char signature_niv57[42] = "KiV-PC 3D model file, format release 5.70";
const char signature_niv58[42] = "KiV-PC 3D model file, format release 5.80";
const char signature_dao57[44] = "DAO KiV-PC drawing file, format rel. 5.70 *";

namespace {

bool KindValide(ObjTyp k) { return k >= 1 && k <= 12; }

// Room for n more bytes in a growing block, by steps; false when memory runs out.
bool Agrandir(std::vector<uint8_t>& v, size_t n, uint32_t pas) {
  try {
    // The step is added only when the capacity is used up: with 100 bytes held, room for 110, 32
    // more asked and a step of 1000, it reserves 1132. This can move the block, so pointers into
    // it taken earlier no longer hold. New bytes are zero.
    if (v.size() + n > v.capacity()) v.reserve(v.size() + n + pas);
    v.resize(v.size() + n, 0);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
}

}  // namespace

int32_t CalqueCanonique(const TCanonique* c) {
  if (c == nullptr || !KindValide(c->fType)) return 0;
  int32_t layer = 0;
  std::memcpy(&layer, reinterpret_cast<const char*>(c) + 16, sizeof layer);
  return layer;
}

double FacteurImport() {
  double f = 1000.0;
  if (gPref != nullptr && gPref->fImportParam != nullptr)
    f = 1000.0 * gPref->fImportParam->fRapport.Get();
  // An import scale of 0.5 gives 500. A zero factor would collapse all coordinates to one point,
  // and a non-finite one would spoil them, so both fall back to 1000.
  return f == 0.0 || !std::isfinite(f) ? 1000.0 : f;
}

KnowLoader::KnowLoader() = default;

KnowLoader::~KnowLoader() {
  if (fMemoEntete != nullptr) {
    fMemoEntete->UnlockAll();
    delete fMemoEntete;
  }
  delete fEntites;
  delete fPoints;
  delete fCalques;
  fTransform.Identite();
}

// With a headerSize of 0 no header block is made; on a new loader fEntete then stays null and
// EntiteCourante finds no record, even if some were stored.
int16_t KnowLoader::IKnowLoader(TKivFile* file, uint32_t headerSize) {
  fFichier = file;
  delete fCalques;
  fCalques = new DFlagDouble;
  fCalques->SetOFF(1);
  if (headerSize == 0) return 0;
  fMemoEntete = new TMemo;
  const int16_t status = fMemoEntete->Init(static_cast<int32_t>(headerSize));
  if (status != 0) return status;
  fMemoEntete->Lock(fEntete);
  std::memset(fEntete, 0, headerSize);
  return 0;
}

// Empties the buffers but keeps their capacity for the next load. Records and points obtained
// earlier must not be used afterwards.
void KnowLoader::RazParcours() {
  fNumSuivant = 10;
  fPtValides = 0;
  fDernierTampon = 0;
  fCurEnt = nullptr;
  fMaxPt = 0;
  fLecture = 0;
  if (fEntites != nullptr) fEntites->clear();
  if (fPoints != nullptr) fPoints->clear();
}

void KnowLoader::CalqueUtilise(int32_t layer) {
  if (fCalques != nullptr && layer >= 1 && layer <= 256) fCalques->SetON(static_cast<uint32_t>(layer));
}

// Call it before the point buffer exists, in which case GetPt applies the matrix at each read, or
// once the points are validated, in which case they are converted in place. With a buffer
// allocated but no point validated, the matrix is applied to nothing and then reset.
int16_t KnowLoader::SetTransform(const TMatrice4* m) {
  if (m == nullptr) return 0;
  fTransform = *m;
  fIdentite = fTransform.IsIdentite();
  if (!fIdentite && fPoints != nullptr && fPremierTampon == fPtBas && fDernierTampon == fPtValides) {
    if (fDataKind == kDataDouble)
      fTransform.Transforme(reinterpret_cast<XPoint3*>(fPoints->data()), fPtValides);
    else if (fDataKind == kDataLong)
      fTransform.Transforme(reinterpret_cast<Point3*>(fPoints->data()), fPtValides);
    // The stored points now carry the transform; back to identity, or GetPt would apply it a
    // second time.
    fTransform.Identite();
    fIdentite = true;
  }
  return 0;
}

// The importer sizes its point scratch from this count after LoadCanonic. A load whose records
// have no points at all gives -1, which the importer treats as a failure.
int16_t KnowLoader::GetMaxPtCanonic(uint32_t* n) {
  *n = 0;
  if (fFichier == nullptr || !fFichier->IsDataForkOpen() || fPoints == nullptr) return -1;
  *n = fMaxPt;
  return fMaxPt == 0 ? -1 : 0;
}

// The base reads no format: these three fail until a loader overrides them, while the annex
// resources and the table lookup are optional and answer 0.
int16_t KnowLoader::ReadInfo() { return -1; }
int16_t KnowLoader::QuickCheck() { return -1; }
int16_t KnowLoader::LoadCanonic(ProgressionImport) { return -1; }
int16_t KnowLoader::LoadAnnexeResource(BaseDD*) { return 0; }
int16_t KnowLoader::GetTblEnt(ObjTyp, uint32_t, void*) { return 0; }

// The start argument is not used; the walk always goes back to offset 0. There is a single read
// offset per loader, so two walks cannot be interleaved.
TCanonique* KnowLoader::GetFirst(uint32_t&) {
  if (fEntites == nullptr) return nullptr;
  fLecture = 0;
  return GetNext();
}

// Linear search from the first record, which moves the shared walk: GetNext then gives the record
// after the one found. The number compared is the head's, not the accessory number that hides it
// in TCanAccessory.
TCanonique* KnowLoader::Goto(uint32_t& start, uint32_t& number) {
  for (TCanonique* c = GetFirst(start); c != nullptr; c = GetNext())
    if (c->fNumero == number) return c;
  return nullptr;
}

TCanonique* KnowLoader::EntiteCourante() {
  if (fEntete == nullptr || fEntites == nullptr) return nullptr;
  // The 16-byte head must fit before its kind is read, and the kind must be valid before it
  // indexes gCanSize. The end of the buffer, a bad kind and a cut record all end the walk with
  // null.
  if (static_cast<size_t>(fLecture) + sizeof(TCanonique) > fEntites->size()) return nullptr;
  auto* c = reinterpret_cast<TCanonique*>(fEntites->data() + fLecture);
  if (!KindValide(c->fType)) return nullptr;
  if (static_cast<size_t>(fLecture) + gCanSize[c->fType] > fEntites->size()) return nullptr;
  return c;
}

// After a block at offset 0 (28 bytes), a line record starts at 28 and the next one at 60.
void KnowLoader::Avancer(const TCanonique* c) { fLecture += gCanSize[c->fType]; }

TCanonique* KnowLoader::GetNext() {
  TCanonique* c = EntiteCourante();
  if (c != nullptr) Avancer(c);
  return c;
}

int16_t KnowLoader::EntBufAlloc(uint32_t entityBytes, uint32_t entityStep, DataKind kind,
                                uint32_t nbPoints, uint32_t pointStep) {
  // No points means success with nothing reserved.
  if (nbPoints == 0) return 0;
  if (kind != kDataLong && kind != kDataDouble) return -1;
  const uint32_t taillePt = gPtSize[kind];
  try {
    if (fEntites == nullptr) fEntites = new std::vector<uint8_t>;
    fEntites->clear();
    fEntites->reserve(entityBytes);
    fPasEntites = entityStep != 0 ? entityStep : entityBytes;
    if (fPoints == nullptr) fPoints = new std::vector<uint8_t>;
    fPoints->clear();
    fPoints->reserve(static_cast<size_t>(nbPoints) * taillePt);
    // The point step is given in points and kept in bytes: 500 double points with a step of 0 make
    // a step of 12000 bytes.
    fPasPoints = (pointStep != 0 ? pointStep : nbPoints) * taillePt;
  } catch (const std::bad_alloc&) {
    return kLoaderMemoire;
  } catch (const std::length_error&) {
    return kLoaderMemoire;
  }
  fDataKind = kind;
  fTaillePt = taillePt;
  return 0;
}

// Appends a record of the kind and room for n points of type P; `refus` is the answer when the
// point type is not the loader's (0 for double points, -1 for long ones).
template <class P>
int16_t KnowLoader::AlloueEntiteeDe(P** points, ObjTyp kind, uint32_t n, int16_t refus) {
  // Cleared first, so that after a refusal ValideCurEnt does nothing instead of validating the
  // previous record again.
  fCurEnt = nullptr;
  if (points == nullptr || fTaillePt != sizeof(P) || !KindValide(kind) || fEntites == nullptr ||
      fPoints == nullptr)
    return refus;
  const size_t debut = fEntites->size();
  const size_t debutPts = fPoints->size();
  if (!Agrandir(*fEntites, gCanSize[kind], fPasEntites)) return -2;
  if (!Agrandir(*fPoints, static_cast<size_t>(n) * fTaillePt, fPasPoints)) {
    // Takes the record back out: left there with kind 0, it would stop the walk before the records
    // that follow.
    fEntites->resize(debut);
    return -2;
  }
  fCurOffset = static_cast<uint32_t>(debut);
  // Pointers are taken only after both blocks have grown, since growth may move them. The record
  // and its points stay reachable this way only until the next allocation.
  fCurEnt = reinterpret_cast<TCanonique*>(fEntites->data() + debut);
  fCurEnt->fType = kind;
  *points = reinterpret_cast<P*>(fPoints->data() + debutPts);
  return 0;
}

// A refusal also answers 0 and leaves the points pointer untouched, so a caller tells it from
// success by GetCurEnt() being null.
int16_t KnowLoader::AlloueEntitee(XPoint3** points, ObjTyp kind, uint32_t n) {
  return AlloueEntiteeDe(points, kind, n, 0);
}

int16_t KnowLoader::AlloueEntitee(Point3** points, ObjTyp kind, uint32_t n) {
  return AlloueEntiteeDe(points, kind, n, -1);
}

const RessourcesMac* KnowLoader::Ressources() {
  if (fRessources != nullptr) return fRessources;
  // The search is marked as done before it is tried, so a file without resources is looked up on
  // disk only once.
  if (!fRessourcesCherchees) {
    fRessourcesCherchees = true;
    if (fFichier != nullptr && !fFichier->GetPath().empty()) {
      auto r = std::make_shared<RessourcesMac>();
      if (r->Lire(FichierMac::TrouverRessources(fFichier->GetPath()))) fRessourcesFichier = r;
    }
  }
  return fRessourcesFichier.get();
}

void KnowLoader::NommerCalques(LCalque* layers, uint32_t dernier, uint32_t nommesParRessource,
                               const char* prefixe) {
  // Highest layer in use. With layers 1 and 3 used, layers 1 to 3 are handled and layer 2 gets an
  // empty name.
  uint32_t haut = 0;
  for (uint32_t i = 1; i <= dernier; ++i)
    if (fCalques != nullptr && fCalques->IsOn(i)) haut = i;
  // Without a resource fork nothing is renamed: the layers keep the names they have.
  const RessourcesMac* ressources = haut > 0 ? Ressources() : nullptr;
  if (ressources == nullptr) return;
  for (uint32_t i = 1; i <= haut; ++i) {
    // The list is lengthened up to layer i; if a layer cannot be added, the naming stops there.
    if (layers->GetNbElem() < i && layers->AddECalque("") == 0) break;
    char nom[64] = "";
    if (fCalques->IsOn(i)) {
      std::string s;
      if (i <= nommesParRessource && ressources != nullptr)
        s = ressources->Chaine(240, static_cast<int32_t>(i));
      if (s.empty())
        std::snprintf(nom, sizeof nom, "%s%ld", prefixe, static_cast<long>(i - 1));
      else
        std::snprintf(nom, sizeof nom, "%s", s.c_str());
    }
    nom[kTailleNomCalque - 1] = '\0';
    if (ECalque* c = layers->GetCalque(i)) c->SetName(nom);
    layers->Unlock();
  }
}

// Call it once per allocation, with the same n: the first point index comes from the running total
// while room is taken at the end of the buffer, so a different count would shift the points of
// later records. With 16 points validated, a line gets first point 16 and the total becomes 18.
int16_t KnowLoader::ValideCurEnt(uint32_t n) {
  if (fCurEnt == nullptr) return 0;
  fCurEnt->fNumero = fNumSuivant++;
  fCurEnt->fPremierPt = fPtValides;
  fCurEnt->fNbPt = n;
  fPtValides += n;
  fDernierTampon = fPtValides;
  if (fMaxPt < n) fMaxPt = n;
  return 0;
}

int16_t KnowLoader::GetPt(const TCanonique* record, uint32_t start, XPoint3* out, uint32_t n) {
  if (fPoints == nullptr || (fDataKind != kDataLong && fDataKind != kDataDouble)) return -1;
  // Sums are made in 64 bits so that a large start or count cannot wrap past the checks. Point 1
  // of a record whose first point is 16 is index 17, bytes 408 to 431 in double precision.
  const uint64_t premier = static_cast<uint64_t>(record->fPremierPt) + start;
  if (static_cast<uint64_t>(start) + n > record->fNbPt || premier + n > fPtValides) return -2;
  for (uint32_t i = 0; i < n; ++i) {
    const uint64_t k = premier + i;
    // -3 means a validated point that the buffer does not hold, whereas -2 is a request beyond the
    // record or the validated points. Points before the failing one are already written to out.
    if (k < fPremierTampon || k >= fDernierTampon ||
        (k + 1) * fTaillePt > fPoints->size())
      return -3;
    const uint8_t* p = fPoints->data() + k * fTaillePt;
    if (fDataKind == kDataDouble) {
      std::memcpy(&out[i], p, sizeof(XPoint3));
    } else {
      Point3 l;
      std::memcpy(&l, p, sizeof l);
      out[i] = XPoint3(l.x, l.y, l.z);
    }
    if (!fIdentite) fTransform.Transforme(&out[i], 1);
  }
  return 0;
}

// Reads through the double version, so the transform applies before rounding. Coordinates are cut
// toward zero (-2.7 gives -2) and limited to the range of a long.
int16_t KnowLoader::GetPt(const TCanonique* record, uint32_t start, Point3* out, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) {
    XPoint3 x;
    const int16_t status = GetPt(record, start + i, &x, 1);
    if (status != 0) return status;
    out[i] = Point3(SaturerLong(std::trunc(x.x)), SaturerLong(std::trunc(x.y)),
                    SaturerLong(std::trunc(x.z)));
  }
  return 0;
}

// Returns 0 on failure too, which cannot be told from the start of the file.
int32_t KnowLoader::GetCurFilePosition() {
  int32_t mark = 0;
  if (fFichier == nullptr || fFichier->GetDataMark(mark) != 0) return 0;
  return mark;
}

int32_t KnowLoader::GetFileLength() {
  int32_t length = 0;
  if (fFichier == nullptr || fFichier->GetDataLength(length) != 0) return 0;
  return length;
}

int16_t KnowLoader::IsOldSigPcPs(const char* signature, eFileType* type, eCreator* creator) {
  if (signature == nullptr) return 0;
  eFileType t = 0;
  if (std::strcmp(signature, signature_niv57) == 0 || std::strcmp(signature, signature_niv58) == 0) {
    // The three drawing-type signatures differ only in their first three characters, so the rest
    // is compared with one constant from character 3 on; the length test keeps that offset inside
    // the text. The outputs are left alone when nothing matches.
    t = kFichierPcDocument;
  } else if (std::strlen(signature) >= 3 && std::strcmp(signature + 3, signature_dao57 + 3) == 0) {
    if (std::strncmp(signature, "DAO", 3) == 0)
      t = kFichierPcDao;
    else if (std::strncmp(signature, "HUI", 3) == 0)
      t = kFichierPcHui;
    else if (std::strncmp(signature, "ACC", 3) == 0)
      t = kFichierPcAcc;
  }
  if (t == 0) return 0;
  if (type != nullptr) *type = t;
  if (creator != nullptr) *creator = t;
  return 1;
}

// The order matters, as the first loader whose initialisation and quick check both succeed wins.
// The caller owns the loader returned; the refused ones are deleted here.
KnowLoader* KnowLoader::IsKnowFile(TKivFile* file) {
  for (int i = 0; i < 4; ++i) {
    KnowLoader* l = nullptr;
    int16_t status = -1;
    switch (i) {
      case 0: {
        auto* m = new Old2DMacLoader;
        status = m->IOld2DMacLoader(file);
        l = m;
        break;
      }
      case 1: {
        auto* m = new Old3DMacLoader;
        status = m->IOld3DMacLoader(file);
        l = m;
        break;
      }
      case 2: {
        auto* m = new Old2DPcLoader;
        status = m->IOld2DPcLoader(file);
        l = m;
        break;
      }
      default: {
        auto* m = new Old3DPcLoader;
        status = m->IOld3DPcLoader(file);
        l = m;
        break;
      }
    }
    if (status == 0 && l->QuickCheck() == 0) {
      ServicesProgramme::Actifs().LigneMessage(GetKivMessage(i == 0 ? 150 : 151));
      return l;
    }
    delete l;
  }
  ServicesProgramme::Actifs().LigneMessage(GetKivMessage(155));
  return nullptr;
}
