// The document: one open drawing (TKivDoc) or layout sheet (TKivDocLayout). It owns the drawing
// database and the document preferences with every parameter block, makes its window from
// template 1000 with the drawing view 'VKIV', reads and writes its file (the native format through
// the database's safe save), saves itself automatically and shows its messages.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "database/Photo.h"
#include "foundation/EcritureSure.h"
#include "geometry/Rect2.h"
#include "geometry/XPoint3.h"
#include "params/PreferenceDoc.h"
#include "platform/gfx/LongRect.h"
#include "platform/framework/Document.h"

class BaseDD;
class BoutonImage;
class FileHead;
class Fonction;
class TDessin;
class TMemo;
struct ArenePers;
class TKiVView;
class XPoint3;
class Photo;
class PntC;
class PrmPers;
struct RunPers;
class TKivDoc;
class TKiVPrintHandler;
class XPlan;
struct StylesAvant;

namespace platform {
class Window;
class View;
}  // namespace platform

// Text of the last message shown on a message line (at most 255 characters and the zero).
extern char gAfficheMessageBuffer[256];

// Where the model drawing device meets the document: drawing one view, and the view state (camera,
// camera slot, working plane) that travels with the file. Until a device is installed the document
// draws nothing and keeps the state the database holds.
class DessinDocument {
 public:
  virtual ~DessinDocument() = default;
  // Draws the database in a drawing view of the document.
  virtual void Tracer(TKivDoc& doc, platform::View& view) = 0;
  // The device's state of the main view into the database, before writing.
  virtual void EtatVersBase(TKivDoc& doc, BaseDD& base) = 0;
  // The database's state into the device, once the views exist.
  virtual void EtatDepuisBase(TKivDoc& doc, BaseDD& base) = 0;
  // The device's current camera and its slot; false without one.
  virtual bool Camera(TKivDoc& doc, Photo* camera, int32_t* slot) = 0;
};
// The device for every document; none until the model device installs one.
void InstallerDessinDocument(DessinDocument* dessin);
DessinDocument* DessinDuDocument();

class TKivDoc : public platform::FileBasedDocument, public DocumentPref {
 public:
  static constexpr int16_t kGabaritFenetre = 1000;
  static constexpr int16_t kMessageIllisible = 176;  // the document cannot be read
  // Why a file cannot be opened or saved, with its name.
  static constexpr int16_t kMessageDossier = 500;            // a folder
  static constexpr int16_t kMessageLectureInterdite = 501;   // no permission to read
  static constexpr int16_t kMessageEcritureInterdite = 502;  // no permission to write
  static constexpr int16_t kMessageDisquePlein = 503;
  static constexpr int16_t kMessageNonSauve = 504;             // any other failure of a save
  static constexpr int16_t kMessageVerrouille = 515;           // a locked file is not replaced
  static constexpr int16_t kMessageEnPlace = 520;             // saved by writing over the file
  static constexpr int16_t kMessageLienEtranger = 523;  // another user's link in a shared folder
  static constexpr int16_t kMessageLienPendant = 524;   // a link to a missing file
  static constexpr int16_t kMessageFichierDUnAutre = 525;  // another user's file, not agreed to
  static constexpr int16_t kMessageChangeEnCours = 526;    // the name reached another file
  static constexpr int16_t kMessageLiensSepares = 522;  // its other links keep the old version
  static constexpr int16_t kMessagePasUnFichier = 509;         // a pipe, a device...
  static constexpr int16_t kMessageRelectureImpossible = 510;  // revert
  static constexpr int16_t kMessageRefus = 5;        // the operation could not be completed
  static constexpr int16_t kMessageCompte = 330;     // element count report
  static constexpr int16_t kMessageOuvert = 408;     // shown once the views exist
  static constexpr int16_t kMessageOuvertCopie = 516;  // a locked file opened as a copy
  static constexpr uint32_t kTicksAutoSave = 600;
  static constexpr platform::CommandNumber kCommandeOutilDefaut = 9998;
  static constexpr int16_t kCommandeAnnuler = 10101;
  static constexpr int16_t kCommandeRefaire = 10102;
  // Posted by a tool that ends itself.
  static constexpr int16_t kCommandeFinOutil = 32767;
  // First number of the state commands.
  static constexpr int16_t kPremiereCommandeEtat = 31000;
  static constexpr int16_t kMessageInvite = 160;        // command name and the tool's prompt
  static constexpr int16_t kMessageInconnue = 161;      // nobody takes the command (its name)
  static constexpr int16_t kMessageIndisponible = 508;  // the same for a command without a name
  static constexpr int16_t kMessageFinOutil = 175;  // the tool is finished
  static constexpr int16_t kMessageRienAAnnuler = 558;
  static constexpr int16_t kMessageRienARefaire = 559;
  static constexpr platform::CommandNumber kCommandeAlerte = 31800;
  // State commands posted once the views exist (drawing documents only for the first).
  static constexpr platform::CommandNumber kCommandeApresVues = 32230;
  static constexpr platform::CommandNumber kCommandeFinVues = 32302;
  // The tool palette, opened once the views exist.
  static constexpr platform::CommandNumber kCommandeOutils = 31000;
  // The perspective result turned into a new document, into a named drawing: they keep it.
  static constexpr int16_t kCommandeDocPers = 27011;
  static constexpr int16_t kCommandeDessinPers = 27014;
  // Page setup and print of the print menu (beside the framework's 176 and 178).
  static constexpr int16_t kCommandeMiseEnPage = 32304;
  static constexpr int16_t kCommandeImprimer = 32306;
  // The zoom command of the space bar.
  static constexpr int16_t kCommandeZoomEspace = 31008;
  // The tool palette and the working-plane palette.
  static constexpr uint32_t kPaletteOutils = 1001;
  static constexpr uint32_t kPalettePlan = 1015;
  // Status of a write in an output format that has no writer yet.
  static constexpr int32_t kExportRefusee = -4;

  TKivDoc();
  ~TKivDoc() override;
  // The database and the preferences; false when either is missing (out of memory): the
  // application then drops the document.
  bool IsReady() const { return fBase != nullptr && fPrefs != nullptr; }

  // ---- Accessors
  BaseDD* GetBase() const { return fBase; }
  BaseDD* ExtraireBase();
  PreferenceDoc* GetPrefs() const { return fPrefs; }
  // The document window the commands act on: the one brought forward last, or, once that one has
  // closed, the last document window left; none without one.
  platform::Window* GetKiVWin() const;
  platform::View* GetKiVView() const;
  // Command number that built the active tool (the default tool's is 9998).
  int32_t GetCommandeActive() const { return fCommandeActive; }
  void SetCommandeActive(int32_t command) { fCommandeActive = command; }

  // ---- Commands and tools. The document owns one repetitive and one one-shot tool; the active
  // tool is one of them.
  // Dispatch of a command number: 0 handled (the prompt is shown), 2 taken by nobody, 3 handled
  // silently, any other value the failure of a new tool.
  int16_t DoMenuChoice(int16_t command);
  // The tool commands (below 31000) and the state commands (from 31000).
  int16_t InitFonction(int16_t command);
  int16_t InitFonctionEtat(int16_t command);
  // A tool just built for a command: initialised with the number (0 keeps its own) and made
  // active; the tool is deleted when it cannot be. Message 5 and -1 when there is no tool.
  int16_t ActiverOutil(Fonction* tool, uint32_t number);
  void SetNewActiveFonction(Fonction* tool);
  // The perspective display cycle: 31041 issues 31042, 31042 issues 31057, 31057 issues 31041;
  // false for any other number.
  bool DoSelPers(int16_t command);
  Fonction* FonctionActive() const { return fFonctionActive; }
  Fonction* FonctionRepetitive() const { return fFonctionRepetitive; }
  Fonction* FonctionUnique() const { return fFonctionUnique; }
  // The palette buttons follow the active tool: every picture button of the document's windows
  // that shows the active tool's command is pressed and the others released; in the tool palette
  // (1001) the family buttons of the option palette holding the pressed button (in its area
  // 'base') take that command as their picture, pressed.
  void MAJPictButton();
  // Every picture button with this identifier in the document's windows shows pressed or not.
  void UpdatePictButtonState(uint32_t id, bool pressed);

  // ---- State commands (TKivDocEtat.cpp). The working-plane family of a drawing document: swap
  // with the previous plane (32007), look squarely at it (32013), reverse it (32015), take the
  // projection plane (32017) and the plane moves; 2 for another number.
  int16_t DoCmdGreen(int16_t command);
  // The plane moves: horizontal through the origin (32220), a turn by the angle step about y
  // (32221, 32240 the other way) or x (32222, 32241), a step along the normal (32223, 32238 the
  // other way); the previous plane remembered first. 0.
  int16_t ChangePlanTrv(int16_t command, TDessin* device);
  // Page setup (32304) and print (32306); 2 for another number.
  int16_t DoCmdPrint(int16_t command);
  // The document's print handler, made on first use.
  TKiVPrintHandler* GetPrintHandler();
  // The frames of the document's floating windows and of the application's preference window into
  // the window parameters (those that do not exist leave zeros).
  void SetPalPrefsKiv();
  // The document's settings, with the frames of its windows, become the user's defaults (31030).
  int16_t SaveGlobalsPrefsKiv();
  // The user's defaults back into the document: its settings, the frames of the windows that
  // exist, and the state buttons of the snap and history switches (31031).
  int16_t RestoreGlobalsPrefsKiv();

  // ---- Palettes (TKivDocPalettes.cpp). The document's floating window `id`, made from the
  // template of that number the first time and placed at `frame` when none of its sides is 0 (only
  // moved there when `keepSize`); brought to the front when it exists already. Null, with the
  // failure shown, when the template cannot be made.
  platform::Window* CreatePalWin(int16_t id, const platform::LongRect* frame, bool keepSize);
  // The coordinates window (1002) at the place its window parameters keep (32235).
  platform::Window* CreatePalCoord();
  // The document's palettes follow its windows: the hidden ones show when one of its windows
  // becomes active, the shown ones hide when it stops being active (48 at most each time).
  void ActivateFloatWindow(platform::Window* window);
  void DisactivateFloatWindow();
  // The bound items of the first window `id` (those of identifier `key`, or all for 0) show their
  // data again; UpdatePalPref does the same in the document preference windows.
  void UpdatePalKiV(int16_t id, uint32_t key);
  void UpdatePalPref(uint32_t key);
  // Every value field (UpdateBEditVal) or check box (UpdateBCheckBox) of the document's windows
  // shows its bound value again.
  void UpdateBEditVal();
  void UpdateBCheckBox();
  // The placed-drawing palette (1039), when open, binds its pop-ups to the library now chosen.
  void UpdatePalAcc2D();
  // The document comes forward: its fields show their values again, the message line takes the
  // colour of the history switch, the application preference window its values, and the state
  // buttons the switches.
  void BecameActif();
  // The message line of the current document window: light red while history is recorded, pale
  // yellow otherwise.
  void SetCouleurMessage(bool historique);
  // The tool palette (1001, or 1017 for a layout) at the place its window parameters keep (31000).
  platform::Window* CreatePalTool();
  // Once the views exist: the option palettes open at their kept frames and sizes, when the
  // application preferences ask for it.
  void RouvrirPalettes();
  // The document's open floating window with that identifier; null when none.
  platform::Window* GetPal(uint32_t id) const;
  static constexpr int16_t kPaletteCoordonnees = 1002;
  static constexpr platform::CommandNumber kCommandeCoordonnees = 32235;

  // ---- Edit family: the commands that act at once on the database, each one undo step (cut,
  // copy, paste between documents through the application's paste buffer, delete, group, hide,
  // the selection helpers, the clean-ups). 0 for each number taken, 2 for any other; a command
  // that cannot apply (no selection, an empty paste buffer) shows why, changes nothing and
  // answers 3, so that its prompt does not replace the message.
  int16_t DoCmdEdit(int16_t command);
  // The file and export commands 10007-10009 and 10011-10020: 0; 2 for any other number.
  int16_t DoCmdFile(int16_t command);
  // A point at distance t from a towards b (its history keeps both references): added as a new
  // undo step and drawn; its identifier, or 0 when it cannot be made. The database's lock state
  // is as on entry.
  int32_t AddPntB(PntC& a, PntC& b, double t);
  // The paste buffer as a picture on the system clipboard (flavour 'PICT'), through the picture
  // maker the exchange library installs; nothing without paste buffer, device or picture maker.
  void AddPictToScrap();
  using FabriquePicture = bool (*)(TKivDoc& doc, BaseDD& base, std::vector<uint8_t>* picture);
  static void InstallerFabriquePicture(FabriquePicture fabrique);

  // ---- Perspective result: the memory of the last perspective calculation, kept so that the
  // commands that turn the result into a document or a drawing (27011, 27014), page setup, print
  // and the exports can use it. Every other command releases it first.
  ArenePers* GetMemoirePers() const { return fMemoirePers; }
  // The block of a released result, kept for the next run; none.
  ArenePers* GetAreneGardee() const { return fAreneGardee; }
  // Releases the result and makes a new block of `size` bytes; 0, or -1 when it cannot be had.
  int16_t AlloueMemoirePers(int32_t size);
  // Releases the result (and the pools that hold its longer lists); its block is kept for the
  // next run's arena.
  void LibereMemoirePers();
  // The kept block given back to the system (a run of another document short of memory).
  void LibereAreneGardee();
  // The block of the first run made ready once the document is read: sized by the size pass of
  // the whole document, its pages backed on workers while the user looks at the plan, kept as the
  // block of a released result. Nothing for a document whose run needs little, nor when the
  // document has a block already or the system cannot spare it.
  void PreparerAreneGardee();

  // ---- Perspective run (TKivDocPers.cpp). The perspective commands 27001-27003, 27011 and 27014:
  // 3 when handled (the run's own messages stay on the message line), 2 for another number.
  int16_t DoCmdPers(int16_t command);
  // One run on the main view: the parameters prepared, the result computed in the result memory,
  // lit, shown in the view and timed; a stopped or failed run says why in alert 148. Refused while
  // the computation of another run (of any document) is on.
  void CalculPers();
  // The same run in a context its caller made (a view's drawing that asks for the run keeps its
  // summary there, to say once it has traced the result); the context is the perspective run's
  // own (TKivDocPers.cpp).
  void CalculPers(RunPers& run);
  // The same run for a print whose pages reach beyond the main view: the result computed again
  // over the whole model, which the view's window then cuts nothing of, and lit, but not traced;
  // the view shows it cut by its window as before. The result (kCalculPers*); a run that did not
  // end well says why in alert 148 and leaves the view to the wire-frame.
  int16_t CalculPersEntier();
  // The main view's parameter block prepared from the document's settings, cut by the view's
  // window unless `entier`; none without a view.
  PrmPers* MakeNewPrmPers(bool entier = false);
  // The main view shows the result held: drawn at once when `aussitot`, else at its next redraw.
  void TracerResultatPers(bool aussitot = true);
  // Message 165: the entity count, the element count and the five durations of the run.
  void PrintMessageFinPers(const uint64_t stamps[5], int32_t count);
  // Alert 148 for a run that did not end well (nothing for result 0).
  void ProblemeFinPers(int16_t result, uint32_t arenaBytes, int32_t count);
  // The result as a new drawing document (27011); the view and settings as a named drawing that
  // takes every displayable element (27014).
  void CreateNewDocForPers();
  void CreateNewDrawing();
  // The parameters of the last run, while its result memory is held; none otherwise.
  PrmPers* GetPrmPers() const;
  // Whether the drawing device shows the view the last run was computed for: the same camera
  // slot and camera and the same rectangle of the drawing. A view zoomed, scrolled, turned or
  // resized since no longer shows that result.
  bool ResultatPourVue(const TDessin& d) const;
  // The result of the last run (0 computed, 1 stopped, 2 no arena memory, 3 no result memory).
  int16_t GetResultatPers() const { return fResultatPers; }

  // ---- Pointer input
  // The snapped 3D point for a pointer position of a drawing view: the point of the working plane
  // under the pointer, snapped to an element's point or to the grid, held to 15-degree directions
  // when the constraint applies; the active tool's current record and last point follow. Moving
  // is false for the positions of a press and a release.
  XPoint3 Saisie(TKiVView* view, int32_t h, int32_t v, bool moving);
  // A press (phase 0) or a release (phase 2) at a snapped point; phase 1 does nothing. The message
  // line then shows the prompt of the step the tool has come to.
  void DoTrackMouse(const XPoint3& point, int16_t phase);
  void DoTrackMouseBegin(XPoint3 point);
  void DoTrackMouseEnd(const XPoint3& point);
  // The snapped model point where the last press in a drawing view of the document began: a drag
  // of the selection into another document moves it from there to the drop point.
  const XPoint3& GetPointDepot() const { return fPointDepot; }
  void SetPointDepot(const XPoint3& point) { fPointDepot = point; }
  // The typed entry of a Control-click: the point proposed (which the entry may replace) and the
  // reference; the entry's ending ('okok', 'ignr' or another). The interaction library installs
  // it; without one a Control-click is a plain click.
  using SaisieClavier = uint32_t (*)(TKivDoc& doc, XPoint3* point, const XPoint3& reference);
  static void InstallerSaisieClavier(SaisieClavier saisie);
  // The reading of a file whose header is not a document's (the legacy formats) into the
  // document's database: 0, or an error. The exchange library installs it; without one such a
  // file is refused at once.
  using ImportationFichier = int16_t (*)(TKivDoc& doc, const std::filesystem::path& path);
  static void InstallerImportation(ImportationFichier importation);
  // The writing of the export formats 2 to 11 into a file: 0, or the failure's status (the file
  // then stays as it was). The exchange library installs it; without one every export is refused
  // before the file is touched.
  using ExportationFichier = int32_t (*)(TKivDoc& doc, int16_t format,
                                         const std::filesystem::path& path);
  static void InstallerExportation(ExportationFichier exportation);

  // ---- Single keys of the drawing view: the typed characters (length byte, at most two) turned
  // into a command or a tool operation; 2 when the key is not ours.
  bool doKeyEvent(const platform::KeyEvent& event) override;
  bool doKeyUp(const platform::KeyEvent& event) override;
  int16_t BDoKeyDown(const uint8_t* typed);
  int16_t BDoKeyUp(const uint8_t* typed);
  // Set while the key handler runs the command of the first key-down of an arrow key since the
  // last arrow key-up: the view commands then change the camera without redrawing.
  bool IsToucheFleche() const { return fToucheFleche != 0; }
  // Saved view `position` (from 1) of the sorted list onto the drawing device; nothing when the
  // list has no such entry.
  void RestaurerVue(uint32_t position);

  // ---- DocumentPref
  bool IsLayout() override { return false; }
  int16_t WriteStylesPref(TKivFile* file) override;
  // The style lists are read over the database's own, which are kept aside until
  // ApplyStylesPref says whether the file was read whole.
  int16_t ReadStylesPref(TKivFile* file) override;
  void ApplyStylesPref(bool apply) override;
  virtual const char* NomPrefDefaut() const { return kNomPrefDoc; }
  virtual const FileHead& Entete() const;
  int16_t SaveDocumentPrefs();
  int16_t RestoreDocumentPrefs();

  // ---- Framework
  bool isChanged() const override;
  void setChanged(bool changed) override;
  // After every event, command, tool step, dialog and settings page (the application calls it):
  // the views are drawn anew when the model, the selection, the active tool, the settings or the
  // view state moved, and the document is marked changed when its model, its lists or the
  // settings its file keeps differ from what the last save wrote (or the file read).
  void noteChanges() override;
  // In a debug build with KIV_VERIFIER_JOURNAL set (not 0), every notice also checks that what a save would write
  // moved only with the change counts; each write that no count saw is one line here, naming the
  // last command.
  const std::vector<std::string>& EcrituresNonVues() const { return fEcrituresNonVues; }
  // The next notice leaves the views as they are drawn: a display setting changed while the page
  // says not to redraw at once (its Redraw button or the next change draws it).
  void DiffererRetrace() { fRetraceDiffere = true; }
  bool doMenuCommand(platform::CommandNumber command) override;
  void doSetupMenus(platform::MenuSetup& menus) override;
  void doMakeViews(bool forPrinting) override;
  void doPostMakeViews(bool forPrinting) override;
  int32_t readFile(bool forPrinting) override;
  int32_t doRead(const std::filesystem::path& file, bool forPrinting) override;
  // A locked document file (TKivFile::IsStationery) opens as an untitled copy, so that a save asks
  // for a name and never takes the file's protection away; a picture the document is bound to is
  // never written anyway and keeps its binding.
  bool isStationery() const override;
  void openAsCopy() override;
  int32_t doWrite(const std::filesystem::path& file, bool makingCopy) override;
  // The safe writer's options for the file the save under way writes (the document or an export):
  // the file the user saw at the name, and whether the user agreed to write into another user's
  // file in a shared folder. The defaults outside a save.
  OptionsEcriture OptionsDeSauvegarde() const;
  void doNeedDiskSpace(const std::filesystem::path& file, int64_t& dataSize,
                       int64_t& resourceSize) override;
  int32_t doSave(platform::CommandNumber command) override;
  // Output format of the document's next write: 1 the native document; 2 to 11 the exports (set
  // by an export around its save). Every write and every refused save sets it back to 1; another
  // document's save never sees it.
  int16_t GetFormatSortie() const { return fFormatSortie; }
  void SetFormatSortie(int16_t format) { fFormatSortie = format; }
  // An export saves as a plain file (no types offered) unless its format is a document's.
  std::vector<platform::FileTypeFilter> saveFileTypes(
      platform::CommandNumber command) const override;
  // For an export the dialog asks with the format's message and proposes the main window's title
  // with the format's ending.
  std::string savePrompt(platform::CommandNumber command) const override;
  std::string proposedSaveName(platform::CommandNumber command) const override;
  // The failures of a save and of a revert in the bundle's words: no permission (-54), a full
  // disk (-34), any other status; a revert whose read has spoken already says nothing more.
  std::string saveFailureText(const std::filesystem::path& target, int32_t status) const override;
  std::string revertFailureText(int32_t status) const override;

  // True for a document opened from an image file that no reader takes: its database starts
  // empty, and saving it asks for a new file so that the image is never written over.
  bool IsImageLiee() const { return fImageLiee; }
  bool IsImporte() const { return fImporte; }

  // ---- Automatic save: at most one check per period, shared by every document; a changed
  // document that has a file is saved by a posted Save while the preference is on.
  void AutoSave();
  static void ResetAutoSave();

  // ---- Drawing
  void Tracer(platform::View& view);
  // Redraws at once the drawing views that the level asks for (1 all, 3 the main view alone, 5 or
  // more none).
  void Tracer(int32_t level);
  void Retracer();
  // The scroll bars of the main drawing view follow its centre and scale.
  void UpdateScrolls();
  // Counts the elements by kind and shows message 330 with the twelve counts.
  void CompterElement();

  // ---- Messages
  // Whether each new text of the message line goes on the error stream too, for whoever drives
  // the program from outside and reads what it tells the user; off until the test variant of the
  // program turns it on.
  static void SetEchoLigneMessage(bool echo);
  void AfficheMessage(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void AfficheMessageSon(uint32_t sound, const char* format, ...)
      __attribute__((format(printf, 3, 4)));
  void PostAlerteCommand(int16_t n);
  void PostAlerteStrCommand(const char* text);
  // The key of Undo (or Redo) pressed with nothing left to undo (or redo): said with a sound.
  void RienAAnnuler(int16_t command);

  // ---- Journal: "Journal.txt" in the preferences folder, one line per event: the local time
  // (day/month/year-hours:minutes:seconds), a tab, then the message followed by one space when it
  // is given, then the path in quotes followed by a tab when it is given (its first 255
  // characters), then the line feed. Nothing happens when the file cannot be opened.
  static void WriteJournalES(const char* path, const char* message);

  uint8_t fSaveLastOpen = 1;   // a successful read records the file as the last one opened
  std::string fDernierOuvert;  // name of the last file read (whole)
  std::string fCopieDe;        // the locked file this untitled document was opened from (UTF-8)

  // The command's name (from the menus) and the prompt of that step of its tool (message 160); the
  // name alone without a prompt, the prompt alone without a name.
  void AfficheInvite(uint32_t command, int32_t etape);

 protected:
  BaseDD* fBase = nullptr;
  PreferenceDoc* fPrefs = nullptr;

 private:
  void VAfficheMessage(const char* format, va_list args);
  void AfficheTexteFormate(const char* format, ...);

  // After a click: the prompt of the step the active tool has come to, unless the click showed a
  // message of its own (the message count is no longer `messagesAvant`).
  void AfficheEtape(uint32_t messagesAvant);
  // Every picture button at or below the view, the state buttons left out.
  static void PourChaqueBouton(platform::View& racine,
                               const std::function<void(BoutonImage&)>& action);
  // Message 161 with the number; 2.
  int16_t Inconnue(int16_t command);

  // What the last notice saw. The model: the database's change count and operation number, its
  // element count, the sub-lists' change counts. Besides, what the views show: the selected
  // elements, the active tool, the settings (the annex but the view state) and the view state.
  struct Releve {
    int32_t contenu = 0;
    uint32_t operation = 0;
    uint32_t elements = 0;
    int64_t listes = 0;
    uint32_t selection = 0;
    int32_t outil = 0;
    uint64_t reglages = 0;
    uint64_t vue = 0;
    bool operator==(const Releve&) const = default;
    bool ModeleEgal(const Releve& o) const {
      return contenu == o.contenu && operation == o.operation && elements == o.elements &&
             listes == o.listes;
    }
  };
  Releve ReleveActuel();
  // The model's counts into r.
  void CompterModele(Releve& r);
  // Whether the content (lists and elements) differs from the last save's.
  bool ContenuDiffere();
  void VerifierJournal();
  // The view's camera, the active tool and the page set-up go into the database before a save
  // writes it.
  void PreparerEcriture();
  Releve fReleve;
  bool fReleveFait = false;
  bool fRetraceDiffere = false;
  // What the last save wrote (or the document held once read or made): the content's digest (0
  // while the document has never been saved and holds changes) and the settings' digest.
  struct Sauve {
    uint64_t contenu = 0;
    uint64_t reglages = 0;
    bool connu = false;
  } fSauve;
  // The content differs from the last save's; the document was marked changed until a save.
  bool fContenuChange = false;
  bool fMarqueForcee = false;
  // The undo points taken (BaseDD::GetNbReserves) at the last notice.
  uint32_t fReservesVues = 0;
  // The check of KIV_VERIFIER_JOURNAL: the counts and the content at the last notice.
  struct Verifie {
    Releve modele;
    uint64_t contenu = 0;
    bool fait = false;
  } fVerifie;
  platform::CommandNumber fDerniereCommande = 0;
  std::vector<std::string> fEcrituresNonVues;
  // The palettes the document opens once its views exist are up: a save records their frames.
  bool fPalettesOuvertes = false;

  platform::Window* fMainWindow = nullptr;
  int32_t fCommandeActive = 0;
  Fonction* fFonctionActive = nullptr;
  Fonction* fFonctionRepetitive = nullptr;  // owned
  Fonction* fFonctionUnique = nullptr;      // owned
  ArenePers* fMemoirePers = nullptr;        // owned; none without a result
  // Owned: the block of the last result once released, kept for the next run, whose arena takes it
  // whenever it is large enough, a smaller run's too (its pages are the process's already).
  ArenePers* fAreneGardee = nullptr;
  PrmPers* fPrmPers = nullptr;              // owned; the main view's, made on first use
  int16_t fResultatPers = 0;
  // The view the last run was computed for (see ResultatPourVue).
  uint32_t fSlotPers = 0;
  Photo fCameraPers;
  Rect2 fRectPers;
  TKiVPrintHandler* fPrintHandler = nullptr;  // owned; made on first use
  bool fImageLiee = false;
  bool fImporte = false;  // read from an older program's file: never saved over it
  int16_t fFormatSortie = 1;  // see GetFormatSortie
  uint8_t fToucheFleche = 0;  // see IsToucheFleche
  XPoint3 fPointDepot{0, 0, 0};
  StylesAvant* fStylesAvant = nullptr;  // owned; see ReadStylesPref
};

class TKivDocLayout : public TKivDoc {
 public:
  TKivDocLayout();
  bool IsLayout() override { return true; }
  const char* NomPrefDefaut() const override { return kNomPrefDocLY; }
  const FileHead& Entete() const override;
};
