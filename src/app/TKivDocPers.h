// The perspective run of a document: its progress record, the computation on one database in an
// arena the document holds, the drawing of a held result in a view, and the commands that start a
// run or turn its result into a new document or a named drawing.
#pragma once

#include <cstdint>
#include <optional>

class Accessoire2D;
class BaseDD;
class DessinPers;
class ElemD;
class PrmPers;
class TDessin;
class TKivDoc;
class TMemo;
struct ArenePers;

// The progress of one run: five microsecond stamps (start, elements converted, visibility done,
// lighting done, traced) and the progress steps on the front document's message line (messages
// 145, 146, 147, 297 and 174, each receiving the step number), the line repainted at once. Once
// the run has lasted half a second the message carries a bar of the share done, which the
// element and visibility passes and the tracing of the picture advance as they go, and the time the run has taken so far, in
// seconds: shown again at every serving of the windows, the line changes at least once a second
// through the stretches that have no progress of their own.
class RapportPers {
 public:
  static constexpr int32_t kNbTemps = 5;
  // The current time in every stamp.
  RapportPers();
  // With a document, the report also shows itself at each serving of the run's scope.
  explicit RapportPers(TKivDoc* doc);
  ~RapportPers();
  RapportPers(const RapportPers&) = delete;
  RapportPers& operator=(const RapportPers&) = delete;
  // Stamp i (0 to 4) takes the current time.
  void Stamp(int32_t i);
  void Affiche(int32_t etape);
  // The share (0 to 1) of the current step done, shown on its bar.
  void Avance(double part);
  const uint64_t* GetTemps() const { return fTemps; }
  // The text the last step showed ("" before any).
  const char* GetTexte() const { return fTexte; }

 private:
  void Montre(double fait);

  // What the last text was made of: the step, the bar's full cells (-1 without a bar) and the
  // seconds it showed.
  struct Dit {
    int32_t etape;
    int32_t pleines;
    uint64_t secondes;
    bool operator==(const Dit&) const = default;
  };

  TKivDoc* fDoc = nullptr;
  int32_t fEtape = 0;
  double fFait = 0.0;
  uint64_t fTemps[kNbTemps];
  char fTexte[256] = {};
  std::optional<Dit> fDit;
};

// Results of a run.
enum : int16_t {
  kCalculPersFait = 0,
  kCalculPersArret = 1,        // stopped with Escape
  kCalculPersSansMemoire = 2,  // the arena could not be had
  kCalculPersIncomplet = 3,    // computed, but lists were shortened for lack of room: the
                               // picture is drawn and the user told it is incomplete
  kCalculPersSansResultat = 4  // the result memory itself could not be made
};

// One computation on a database: the histories replayed, the size pass (its count in `nombre`),
// the arena sized, locked and laid out, the elements converted and cut by the conic clip, then
// (when `visible`) the hidden-line cut. Escape stops it between its phases. Without a report no
// time is stamped and nothing shown. The arena keeps its block whatever the result. The run is
// refused (kCalculPersSansMemoire) when what it writes does not fit in the memory the system can
// still give, not on the size pass's estimates, which are well beyond it.
int16_t CalculPersBase(BaseDD& base, PrmPers& prm, ArenePers& arene, int32_t* nombre,
                       RapportPers* rapport, bool visible);

// A closed document's block, kept for the first run of a document without one (the larger of two
// kept); taken by that run, given back first by a run short of memory, and freed by
// LibererAreneLibre; at the program's end (`fin`), the blocks of the documents closed after it
// are given back at once.
void GarderAreneLibre(ArenePers* arene);
void LibererAreneLibre(bool fin = false);

// Bytes the process may still take: the system's available memory (MemAvailable of
// /proc/meminfo), bounded by the allocation limit when one is set, and the idle blocks other
// documents keep for their next runs, which a run short of memory gives back first.
int64_t MemoireDisponible();

// The held result of the document drawn on the device of one of its views, in place of the
// wire-frame: false when there is none for this device (the caller then draws the model). The
// drawing that shows a run's result first puts the picture the run traced on the screen whole;
// within the run, this traces that picture.
bool TracerVuePers(TKivDoc& doc, TDessin& device);
// The held result that the document's main view shows, traced on another device of the document
// (a printed page) through that device's own projection and scale: false when the view shows the
// wire-frame (the caller then draws the model).
bool TracerVuePersSur(TKivDoc& doc, TDessin& device);
// The same held result traced whole through the engine's drawing interface of an export (a
// geometry sink behind it), in the order the view traces it: false when the view shows the
// wire-frame (the caller then exports the model).
bool TracerVuePersPar(TKivDoc& doc, DessinPers& sortie);

// The computed view of a placed drawing: named drawing `dessin` of the library computed with the
// settings it records (lines only, unlit, when the placed drawing asks so; the library's texts and
// dimensions hidden when it asks so), in its own section and saved view, and on success written
// into the sub-base in place of its content. 0 written, 1 stopped, 2 no memory for the run (the
// sub-base then unchanged) or for its result (the sub-base then emptied), 3 no projection for the
// drawing's camera (unchanged). Every path releases the run's memory.
int16_t CalculVueAccessoire2D(const Accessoire2D& acc, BaseDD& bibliotheque, const ElemD& dessin,
                              BaseDD& sousBase);

// While a run holds the document (its own workers reading the database, or its printing walking
// it), none of its drawing views, in any of its windows, is drawn again: they keep their last
// picture, so that no drawing writes into the elements' flag words meanwhile. Within a run's scope
// (platform::BusyScope).
void TenirVuesDocument(TKivDoc& doc);

// Before a run that is no other run's part empties the engine's overflow pools: the results that
// documents hold (but that of the document whose run is on) whose lists still lie there take them
// into pools of their own, and stay. A run leaves its lists there, so that a document's next run,
// which lets its result go first, copies nothing; only a run of another document pays the copy.
// A result whose pools are refused, or a stopped run's, is let go: its views show the wire frame
// again, and the commands that need a result compute it.
void GarderResultatsTenus();

// The perspective display modes of the views, in the order of their cycle: perspective shown,
// section shown, plain drawing.
inline constexpr int16_t kCommandeAffichePers = 31041;
inline constexpr int16_t kCommandeAffichePlan = 31042;
inline constexpr int16_t kCommandeAfficheCoupe = 31057;
// The views' display mode after one of the three commands, in the document's perspective
// parameters: 31042 perspective, 31041 section, any other plain drawing (the state kept). The
// main window's 'PERS' button then shows the command that comes next in the cycle.
void UpdatePersOnOff(TKivDoc& doc, int16_t commande);
// Whether the screen's drawing passes go through an offscreen buffer (command 32225 turns it over).
bool OffscreenActivation();

// The perspective commands in the command table, and the computation of placed drawings.
int16_t PersAtLaunch();
