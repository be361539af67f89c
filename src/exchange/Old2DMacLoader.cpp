// The old 2D Mac drawing loader. Each record declares its length; the reader takes its head and the
// part of known size into a 1028-byte buffer, then always moves to the record's declared end, so
// that a record longer than its type, a text longer than 255 characters or a hatch of streamed
// points leaves the stream aligned. A length below 4 or below its type's size is a damaged file
// (272). Hatch counts are bounded by what their record holds.
#include "exchange/Old2DMacLoader.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "exchange/RessourcesMac.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "foundation/TKivFile.h"

// Turns a stream of big-endian records into canonical entities: lines, circles, arcs, texts,
// dimensions, accessories and hatched contours. ReadInfo stores the version and data length that
// the later checks rely on; LoadCanonic then loops over the records, ReadEl2Dent filling a shared
// buffer for each and FinRecord moving to the next. Field 2 of the head follows the position in
// the data, counted from byte 8 of the file, and decides when the loop ends. LoadAnnexeResource
// adds the layer names and presets, and the names need the layers noted during the load.
// WriteOutFromACC1 works the other way: it wraps the records of a resource in the head that
// ReadInfo accepts.
const int16_t gMac2dNbShort[9] = {0, 4, 9, 13, 12, 12, 10, 15, 0};

namespace {

constexpr double kPi = 3.14159265358979323846;

// The line that says how many of the file's layer presets were left out, for want of memory.
constexpr int kMessageReglagesOmis = 1110;

// Signed big-endian 16 bits, for coordinates, sizes and angles: FF 38 gives -200.
int16_t Court(const uint8_t* p) { return static_cast<int16_t>((p[0] << 8) | p[1]); }
// Unsigned, for record lengths and flag words: a length of 40000 read through Court would come out
// negative.
uint16_t Mot(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
// Each byte is widened to unsigned before its shift, so that a first byte of 128 or more is not
// shifted into the sign bit of an int.
int32_t Long(const uint8_t* p) {
  return static_cast<int32_t>((uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) |
                              (uint32_t{p[2]} << 8) | p[3]);
}

// Smallest length of each type (head included): what its fields need.
constexpr int32_t kTailleMin[9] = {12, 14, 24, 32, 30, 30, 26, 36, 4};

// Bytes read into the buffer for a record of type t and length n.
int32_t TailleLue(uint8_t t, int32_t n) {
  // The result never exceeds n once n has passed the kTailleMin test, so what remains of the
  // record is never negative. A text (3) stops at its 32 fixed bytes and its characters stay in
  // the stream. A hatch (6) is taken whole up to 1024 bytes; beyond that only its 26 fixed bytes
  // are read and its points are streamed one by one.
  switch (t) {
    case 0: return 12;
    case 1: return 14;
    case 2: return 24;
    case 5: return 30;
    case 7: return 36;
    case 3: return 32;
    case 6: return n > 1024 ? 26 : n;
    default: return n < 1028 ? n : 1028;  // 4 and 8: up to the buffer
  }
}

// The file counts angles in tenths of a degree: 450 gives 450 * pi / 1800, which is pi / 4.
CanAngle Angle(double tenths) { return CanAngle{tenths * kPi / 1800.0, 0.0}; }

// Limits the progress reports to one a second at most. The steady clock keeps the interval right
// when the system's time is changed.
class Horloge {
 public:
  // The time of the last report moves only when the answer is true. Calls 400, 800 and 1200 ms
  // after construction give false, false, true, and the next second counts from the third call.
  bool Ecoule() {
    const auto t = std::chrono::steady_clock::now();
    if (t - fDernier < std::chrono::milliseconds(1000)) return false;
    fDernier = t;
    return true;
  }

 private:
  std::chrono::steady_clock::time_point fDernier = std::chrono::steady_clock::now();
};

}  // namespace

// The head is a raw block of bytes holding 32-bit fields in the machine's own order; memcpy reads
// them without asking for alignment. Field 0 is the version, 1 the length of the data, 2 the
// position in the data. Without a head every field reads as 0.
int32_t Old2DMacLoader::Champ(int i) const {
  int32_t v = 0;
  if (Entete() != nullptr) std::memcpy(&v, Entete() + 4 * i, 4);
  return v;
}

void Old2DMacLoader::SetChamp(int i, int32_t v) {
  if (Entete() != nullptr) std::memcpy(Entete() + 4 * i, &v, 4);
}

int16_t Old2DMacLoader::IOld2DMacLoader(TKivFile* file) {
  const int16_t status = IKnowLoader(file, kTailleEntete);
  if (status != 0) return status;
  // The three fields stay at -1 until ReadInfo fills the first two, so a loader that has read no
  // head holds neither version 4 nor a positive length.
  SetChamp(0, -1);
  SetChamp(1, -1);
  SetChamp(2, -1);
  std::memset(Tampon(), 9, kTailleTampon);
  return 0;
}

// Every read of record data goes through here, so that field 2 follows the stream. It advances by
// the n bytes asked for; FinRecord later sets it again from the record's declared end.
int16_t Old2DMacLoader::LireOctets(void* out, int32_t n) {
  if (n <= 0) return 0;
  int32_t lu = n;
  const int16_t status = fFichier->Read(out, &lu);
  SetChamp(2, Champ(2) + n);
  return status;
}

// Reads the 8-byte head, version then data length, at the fork's current mark, which must
// therefore be at the start. Only version 4 with a positive length is accepted.
int16_t Old2DMacLoader::ReadInfo() {
  fNumSuivant = 10;
  fPtValides = 0;
  fCurEnt = nullptr;
  if (fFichier == nullptr || Entete() == nullptr) return -1;
  uint8_t tete[8];
  int32_t n = 8;
  const int16_t status = fFichier->Read(tete, &n);
  if (status != 0) return status;
  SetChamp(0, Long(tete));
  SetChamp(1, Long(tete + 4));
  return GetVersion() == 4 && GetLongueurDonnees() > 0 ? 0 : kLoaderFormat;
}

// Leaves the fork as it was found: one already open gets its mark back, one opened here is closed
// again. It tests the version and length already stored, so ReadInfo comes first.
int16_t Old2DMacLoader::QuickCheck() {
  if (fFichier == nullptr || Entete() == nullptr) return -1;
  const bool ouverte = fFichier->IsDataForkOpen();
  int32_t position = 0;
  int16_t status = ouverte ? fFichier->GetDataMark(position) : fFichier->OpenDataFork(kPermRead);
  if (status != 0) return status;
  if (GetVersion() != 4 || GetLongueurDonnees() <= 0) {
    // Going to the declared end of the data tests that it can be reached; the mark then returns to
    // byte 8 for the first record.
    status = -2;
  } else if (fFichier->SetDataMark(8 + GetLongueurDonnees(), kMarkFromStart) != 0 ||
             fFichier->SetDataMark(8, kMarkFromStart) != 0) {
    status = -2;
  } else {
    uint8_t tete[12];
    int32_t n = 12;
    status = fFichier->Read(tete, &n);
    // A drawing must open with a record of type 0 and length 12, the one that sets the texture,
    // thickness and colour of what follows.
    if (status == 0 && (tete[0] != 0 || Mot(tete + 2) != 12)) status = -2;
  }
  if (ouverte)
    fFichier->SetDataMark(position, kMarkFromStart);
  else
    fFichier->CloseDataFork();
  return status;
}

// Moves to the end that ReadEl2Dent computed, whatever part of the record was used, and brings
// field 2 back in step. For a record ending at byte 34 of the file, field 2 becomes 26.
int16_t Old2DMacLoader::FinRecord() {
  int32_t position = 0;
  int16_t status = fFichier->GetDataMark(position);
  if (status != 0) return status;
  if (position != fFinRecord) status = fFichier->SetDataMark(fFinRecord, kMarkFromStart);
  SetChamp(2, fFinRecord - 8);
  return status;
}

// Three readings in one. With `point`, the next 4 bytes of the current record give a pair,
// vertical first; with `text`, the rest of the record gives a string; with neither, a new record
// is begun. The first two continue the record begun by the last call of the third kind, and
// `remaining` must be the count it gave.
int16_t Old2DMacLoader::ReadEl2Dent(uint8_t** record, int32_t* remaining, int16_t* point,
                                    char* text) {
  if (point != nullptr) {
    if (*remaining < 4) return kFileEof;
    uint8_t p[4];
    const int16_t status = LireOctets(p, 4);
    *remaining -= 4;
    point[0] = Court(p);
    point[1] = Court(p + 2);
    return status;
  }
  if (text != nullptr) {
    // At most kTailleTexteMax characters are taken, so the caller's buffer needs one more for the
    // closing zero. FinRecord passes over the characters left.
    const int32_t n = *remaining < kTailleTexteMax ? *remaining : kTailleTexteMax;
    const int16_t status = LireOctets(text, n < 0 ? 0 : n);
    text[n < 0 ? 0 : n] = '\0';
    *remaining -= n;
    return status;
  }
  *record = nullptr;
  // The end of the data is a status of its own, which LoadCanonic turns into success.
  if (Champ(2) >= GetLongueurDonnees()) return kLoaderFinDonnees;
  uint8_t* b = Tampon();
  int32_t debut = 0;
  int16_t status = fFichier->GetDataMark(debut);
  if (status == 0) status = LireOctets(b, 4);
  if (status != 0) return status;
  const uint8_t type = b[0];
  // A type above 8 also ends the data normally, without an error.
  if (type > 8) return kLoaderFinDonnees;
  const int32_t longueur = Mot(b + 2);
  if (longueur < kTailleMin[type]) return kLoaderFormat;
  // An absolute position in the fork, taken from the mark before the record's head: a record of 14
  // bytes begun at 20 ends at 34.
  fFinRecord = debut + longueur;
  const int32_t lus = TailleLue(type, longueur);
  status = LireOctets(b + 4, lus - 4);
  if (status != 0) return status;
  *remaining = longueur - lus;
  *record = b;
  return 0;
}

// The data fork must be open already. The walk starts again from byte 8 whatever the mark was, so
// ReadInfo or QuickCheck may have moved it.
int16_t Old2DMacLoader::LoadCanonic(ProgressionImport progress) {
  if (fFichier == nullptr || !fFichier->IsDataForkOpen()) return kLoaderForkFermee;
  if (Entete() == nullptr) return -1;
  int16_t status = fFichier->SetDataMark(8, kMarkFromStart);
  if (status != 0) return status;
  if (GetLongueurDonnees() <= 0) return -2;
  RazParcours();
  const double f = FacteurImport();
  // The buffers are sized from what the file can hold, not from the length it declares.
  int64_t disponible = fFichier->OctetsRestants();
  if (disponible < 0) disponible = 0;
  const uint32_t taille = static_cast<uint32_t>(
      GetLongueurDonnees() < disponible ? GetLongueurDonnees() : disponible);
  status = EntBufAlloc(taille, 10240, kDataDouble, taille / 24 + 1, 100);
  if (status != 0) return status;

  // These three hold from one type 0 record to the next, so the order of the records matters: an
  // entity takes the values in force when it is read.
  int32_t texture = 0, epaisseur = 0;
  uint32_t couleur = 0;
  uint32_t objets = 0;
  SetChamp(2, 0);
  Horloge horloge;
  // The file puts the vertical coordinate before the horizontal one; they are exchanged here to
  // give x and y, scaled by f, with z at 0.
  auto point = [f](const uint8_t* vh) {
    return XPoint3(Court(vh + 2) * f, Court(vh) * f, 0.0);
  };
  for (;;) {
    uint8_t* r = nullptr;
    int32_t reste = 0;
    status = ReadEl2Dent(&r, &reste, nullptr, nullptr);
    if (status == kLoaderFinDonnees) {
      status = 0;
      break;
    }
    if (status != 0) break;
    // Counts the records that make no entity too; type 0 takes itself off again below.
    ++objets;
    const uint8_t type = r[0];
    // Layers run from 0 to 255 in the file and from 1 to 256 in the model.
    const int32_t calque = r[5] + 1;
    XPoint3* pts = nullptr;
    bool fait = false;
    switch (type) {
      case 0:
        // Two 2-bit values share the word: 6, binary 0110, gives texture 2 and thickness 1.
        texture = Mot(r + 4) & 3;
        epaisseur = (Mot(r + 4) >> 2) & 3;
        // Each colour component has 16 bits in the file and only its high byte is kept: FF FF 80
        // 00 00 00 gives 0xFF8000.
        couleur = (uint32_t{r[6]} << 16) | (uint32_t{r[8]} << 8) | r[10];
        --objets;
        break;
      case 1:
        // The drawn types share this order: allocate the entity, fill its points, validate them,
        // then set the fields through fCurEnt. A status of 0 with no current entity makes nothing,
        // and the record is passed over.
        status = AlloueEntitee(&pts, kCanLigne, 2);
        if (status == 0 && fCurEnt != nullptr) {
          pts[0] = point(r + 6);
          pts[1] = point(r + 10);
          ValideCurEnt(2);
          auto* c = reinterpret_cast<TCanLigne*>(fCurEnt);
          c->fCalque = calque;
          c->fTexture = texture;
          c->fEpaisseur = epaisseur;
          c->fCouleur = couleur;
          fait = true;
        }
        break;
      case 2: {
        int32_t s = Court(r + 20), e = Court(r + 22);
        while (s < 0) s += 3600;
        while (e < 0) e += 3600;
        while (s > 3600) s -= 3600;
        while (e > 3600) e -= 3600;
        // Makes the arc run upwards through zero: from 3000 to 300, the start becomes -600, so the
        // arc goes from -60 to 30 degrees and its middle falls at -15 instead of 165.
        if (s > e) s -= 3600;
        // Equal ends mean a full turn, as do 0 and 3600: the loops above leave 3600 as it is, so
        // that this pair still differs by a whole turn.
        const bool entier = e - s == 3600 || e == s;
        const double a0 = entier ? 0.0 : s * kPi / 1800.0;
        // A circle is given by three distinct points, at 0, 60 and 120 degrees. Ending at a full
        // turn would put the third point on the first.
        const double a1 = entier ? 2.0 * kPi / 3.0 : e * kPi / 1800.0;
        const double m = (a0 + a1) / 2.0;
        const XPoint3 centre = point(r + 14);
        const double rayon = Court(r + 18) * f;
        status = AlloueEntitee(&pts, entier ? kCanCercle : kCanArc, 3);
        if (status == 0 && fCurEnt != nullptr) {
          const double a[3] = {a0, m, a1};
          for (int k = 0; k < 3; ++k)
            pts[k] = XPoint3(centre.x + rayon * std::cos(a[k]), centre.y + rayon * std::sin(a[k]), 0.0);
          ValideCurEnt(3);
          auto* c = reinterpret_cast<TCanCercle*>(fCurEnt);
          c->fCalque = calque;
          c->fRayon = rayon;
          c->fTexture = texture;
          c->fEpaisseur = epaisseur;
          c->fCouleur = couleur;
          fait = true;
        }
        break;
      }
      case 3:
        status = AlloueEntitee(&pts, kCanTexte, 1);
        if (status == 0 && fCurEnt != nullptr) {
          pts[0] = point(r + 14);
          ValideCurEnt(1);
          auto* c = reinterpret_cast<TCanTexte*>(fCurEnt);
          c->fCalque = calque;
          c->fDirection = Angle(Court(r + 18));
          c->fInclinaison = Angle(Court(r + 20));
          c->fHauteur = Court(r + 22) * f;
          c->fTaille2 = Court(r + 24) * f;
          c->fInterligne = Court(r + 26) * f;
          c->fCouleur = couleur;
          if (reste > 0) {
            char texte[kTailleTexteMax + 1];
            // The characters were not read with the fixed part: this call takes them from the
            // stream, where the mark stands just after the 32 bytes.
            status = ReadEl2Dent(nullptr, &reste, nullptr, texte);
            c = reinterpret_cast<TCanTexte*>(fCurEnt);
            std::memcpy(c->fTexte, texte, sizeof texte);
          }
          fait = true;
        }
        break;
      case 4:
        status = AlloueEntitee(&pts, kCanCotation, 1);
        if (status == 0 && fCurEnt != nullptr) {
          pts[0] = point(r + 6);
          ValideCurEnt(1);
          auto* c = reinterpret_cast<TCanCotation*>(fCurEnt);
          c->fCalque = calque;
          c->fLongueur = Court(r + 14) * f;
          c->fDirection = Angle(Court(r + 16));
          c->fAngle2 = Angle(Court(r + 18));
          c->fHauteurTexte = Court(r + 20) * f;
          c->fTaille2 = Court(r + 22) * f;
          c->fDecalageTexte = Court(r + 24) * f;
          c->fCouleur = couleur;
          fait = true;
        }
        break;
      case 5:
        status = AlloueEntitee(&pts, kCanAccessoire, 1);
        if (status == 0 && fCurEnt != nullptr) {
          pts[0] = point(r + 14);
          ValideCurEnt(1);
          auto* c = reinterpret_cast<TCanAccessory*>(fCurEnt);
          c->fCalque = calque;
          c->fRotation = Angle(Court(r + 18));
          c->fLargeur = Court(r + 20) * f;
          c->fProfondeur = Court(r + 22) * f;
          c->fNumero = Court(r + 24);
          c->fEchelle = f;
          fait = true;
        }
        break;
      case 6: {
        const int32_t longueur = Mot(r + 2);
        int32_t n = Court(r + 14);
        // No more points than the record holds.
        const int32_t place = (longueur - 26) / 4;
        if (n > place) n = place;
        // An empty hatch makes no entity but is no error: the loop goes on to FinRecord and the
        // next record.
        if (n <= 0) break;
        const int16_t espacement = Court(r + 16), angle = Court(r + 18), decalage = Court(r + 20);
        const int16_t genre = Court(r + 22);
        status = AlloueEntitee(&pts, kCanContour, static_cast<uint32_t>(n));
        if (status != 0 || fCurEnt == nullptr) break;
        for (int32_t k = 0; k < n && status == 0; ++k) {
          int16_t vh[2] = {0, 0};
          // The same limit as in TailleLue, and the two must agree: above 1024 bytes the points
          // are still in the stream, otherwise they are in the buffer from byte 26, 4 bytes each.
          if (longueur > 1024) {
            status = ReadEl2Dent(nullptr, &reste, vh, nullptr);
          } else {
            vh[0] = Court(r + 26 + 4 * k);
            vh[1] = Court(r + 28 + 4 * k);
          }
          pts[k] = XPoint3(vh[1] * f, vh[0] * f, 0.0);
        }
        ValideCurEnt(static_cast<uint32_t>(n));
        auto* c = reinterpret_cast<TCanContour*>(fCurEnt);
        c->fCalque = calque;
        c->fCouleur = couleur;
        c->fEpaisseur = epaisseur;
        c->fTexture = texture;
        c->fNormale[0] = 0.0;
        c->fNormale[1] = 0.0;
        c->fNormale[2] = 1.0;
        // A spacing of 0 is replaced by 10 file units, so that the hatch lines stay apart.
        c->fEspacement = espacement != 0 ? espacement * f : 10.0 * f;
        if (genre == 0) {
          c->fAngle = Angle(angle);
          c->fDecalage = decalage * f;
          c->fMotif = 0;
        } else if (genre == 1) {
          c->fAngle = CanAngle{kPi / 4.0, 0.0};
          c->fDecalage = 0.0;
          // For this kind the offset field carries a pattern number counted from 1: 5 gives
          // pattern 4. The angle is then fixed at 45 degrees and the offset at 0.
          c->fMotif = static_cast<int16_t>(decalage - 1);
        }
        c->fTypeHachure = genre;
        c->fUn = 1;
        fait = true;
        break;
      }
      default: break;  // frames and other records: nothing is made
    }
    if (fait) CalqueUtilise(calque);
    // Done for the records that made nothing as well; without it the next head would be read from
    // the middle of this record.
    if (status == 0) status = FinRecord();
    if (progress != nullptr && (status != 0 || horloge.Ecoule())) {
      uint32_t bloc[4] = {static_cast<uint32_t>(Champ(2)), static_cast<uint32_t>(GetLongueurDonnees()),
                          0, objets};
      progress(1, bloc, nullptr, status, nullptr, nullptr);
    }
    if (status != 0) break;
  }
  // A last report is made however the loop ended, so that even an import shorter than a second
  // gives its final count and status.
  if (progress != nullptr) {
    uint32_t bloc[4] = {static_cast<uint32_t>(Champ(2)), static_cast<uint32_t>(GetLongueurDonnees()),
                        0, objets};
    progress(1, bloc, nullptr, status, nullptr, nullptr);
  }
  if (gImportLogFile != nullptr) {
    // The position is counted from the first record, 8 bytes less than the position in the file.
    if (status != 0)
      std::fprintf(gImportLogFile, "Loading error : %d at position %ld\n", status,
                   static_cast<long>(Champ(2)));
    std::fprintf(gImportLogFile, "Read Objects : \t\t%ld\n", static_cast<long>(objets));
  }
  return status;
}

TCanonique* Old2DMacLoader::GetFirst(uint32_t& start) { return KnowLoader::GetFirst(start); }

TCanonique* Old2DMacLoader::GetNext() {
  TCanonique* c = KnowLoader::GetNext();
  // An entity whose type is outside 3 to 12 gives null, as the end of the walk does.
  if (c == nullptr || c->fType < 3 || c->fType > 12) return nullptr;
  return c;
}

int16_t Old2DMacLoader::LoadLayerNames(LCalque* layers) {
  if (layers == nullptr || fCalques == nullptr) return 0;
  NommerCalques(layers, 256, 256, "2D_");
  return 0;
}

int16_t Old2DMacLoader::LoadLayerPresets(LReglageCalque* presets, LCalque* layers) {
  const RessourcesMac* ressources = Ressources();
  if (presets == nullptr || layers == nullptr || ressources == nullptr) return 0;
  // One walk over the presets, in fork order; those that find no room are counted and said.
  int32_t lus = 0;
  for (const RessourcesMac::Ressource& r : ressources->DuType(FourCC("eCa2"))) {
    const uint32_t n = layers->GetNbElem();
    // A preset's size depends on the number of layers, so it is taken from the list as it stands
    // now.
    const uint32_t taille = EReglageCalque::TaillePour(n);
    void* place = presets->GetNouveau(taille);
    if (place == nullptr) break;
    auto* reglage = new (place) EReglageCalque;
    reglage->SetTailleMax(taille);
    if (reglage->IEReglageCalque(ressources->Nom(r).c_str(), layers) != 0) {
      // The object was built in room that belongs to the preset list, so it is destroyed by hand
      // and not deleted. This preset is not counted in `lus` and so appears among those left out.
      reglage->~EReglageCalque();
      presets->Unlock();
      continue;
    }
    ++lus;
    const uint8_t* etats = ressources->Donnees(r);
    for (uint32_t i = 0; i < 256 && i < r.taille; ++i) {
      int16_t* pos = reglage->GetCalquePos(i + 1);
      if (pos == nullptr) break;
      // Bit 8 of the layer's state is kept and the rest replaced: a state of 9 with a file byte of
      // 2 becomes 10. Byte i describes layer i + 1, and a value other than 18, 2 or 0 leaves the
      // layer's state alone.
      const int16_t affichable = static_cast<int16_t>(*pos & 8);
      switch (etats[i]) {
        case 18: *pos = static_cast<int16_t>(1 | affichable); break;
        case 2: *pos = static_cast<int16_t>(2 | affichable); break;
        case 0: *pos = static_cast<int16_t>(3 | affichable); break;
        default: break;
      }
    }
    // The preset joins the list only once its states are filled in.
    presets->AjouterNouveau();
    presets->Unlock();
  }
  const int32_t total = ressources->Compter(FourCC("eCa2"));
  if (lus < total) {
    const char* format = GetKivMessage(kMessageReglagesOmis);
    if (ArgumentsConviennent(format, "ll"))
      PrintMessage(format, static_cast<long>(total - lus), static_cast<long>(total));
  }
  return 0;
}

int16_t Old2DMacLoader::LoadAnnexeResource(BaseDD* base) {
  if (base == nullptr) return 0;
  // The names come first: the presets are sized and built from the layer list as this call leaves
  // it.
  LoadLayerNames(base->GetListeCalque());
  LoadLayerPresets(base->GetReglageCalque(), base->GetListeCalque());
  return 0;
}

int16_t WriteOutFromACC1(const uint8_t* resource, uint32_t size, TKivFile* file) {
  if (resource == nullptr || file == nullptr) return -1;
  const uint8_t version[4] = {0, 0, 0, 4};
  int32_t n = 4;
  int16_t status = file->Write(version, &n);
  if (status != 0) return status;
  // The records kept, bounded by the resource.
  uint32_t somme = 0;
  // The records start after the resource's first 4 bytes. The minimum of 12 also keeps a length of
  // 0 from holding the walk in place. Types 5, 7 and 8 are left out of the sum and of the copy.
  for (uint32_t o = 4; o + 4 <= size;) {
    const uint32_t longueur = Mot(resource + o + 2);
    if (longueur < 12 || o + longueur > size) break;
    const uint8_t t = resource[o];
    if (t <= 4 || t == 6) somme += longueur;
    o += longueur;
  }
  // A sum of 12 is a single record of the smallest length, not enough for a drawing.
  if (somme < 13) return -1;
  const uint8_t tete[4] = {static_cast<uint8_t>(somme >> 24), static_cast<uint8_t>(somme >> 16),
                           static_cast<uint8_t>(somme >> 8), static_cast<uint8_t>(somme)};
  n = 4;
  status = file->Write(tete, &n);
  // This walk must keep exactly the records the first one summed, since the length already written
  // announces their total.
  for (uint32_t o = 4; status == 0 && o + 4 <= size;) {
    const uint32_t longueur = Mot(resource + o + 2);
    if (longueur < 12 || o + longueur > size) break;
    const uint8_t t = resource[o];
    if (t <= 4 || t == 6) {
      n = static_cast<int32_t>(longueur);
      status = file->Write(resource + o, &n);
    }
    o += longueur;
  }
  // Four zero bytes close the file; they are not part of the declared length, so the reader stops
  // before them.
  const uint8_t zero[4] = {0, 0, 0, 0};
  n = 4;
  if (status == 0) status = file->Write(zero, &n);
  return status;
}
