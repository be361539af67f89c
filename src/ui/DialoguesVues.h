// The dialogs about how the model is looked at: the drawing dialog of a named drawing (and its
// short form), which edits a working copy of the drawing and exchanges its camera, work plane and
// perspective settings with the document, and the camera dialog of the perspective viewpoint tool,
// which shows camera slot 2 for exact typing. Installed at start-up in the hooks of the database
// and of the viewpoint tool.
#pragma once

#include <cstdint>

class ElemD;
class PersParam;
class TDessin;
class TKivDoc;
struct ReglagesPers;

// Templates of the dialogs; the two drawing dialogs share one remembered place.
inline constexpr int16_t kDialElemD = 1009;
inline constexpr int16_t kDialElemD2 = 1063;
inline constexpr int16_t kDialCamera = 1024;
inline constexpr int32_t kPlaceElemD = 1009;

// Messages: the section mode chosen without any saved section, and the two fixed items of the
// saved-view pop-up (none, add one).
inline constexpr int16_t kMessageSansCoupe = 960;
inline constexpr int16_t kMessageSansVue = 961;
inline constexpr int16_t kMessageNouvelleVue = 962;

// The working copy of the drawing the last drawing dialog edited.
ElemD& CurElemD();

// The drawing dialogs; 1 after OK, 0 after cancel or without a database.
int16_t EditElemD(ElemD& dessin, TKivDoc* doc, bool court);
// The camera dialog on slot 2 of `dessin`; 1 after OK (settings and slot written), 0 after cancel.
int16_t EditCamera(TKivDoc& doc, TDessin& dessin);

// The item actions.
void ActionUpdateD(void* bouton);
void ActionCallPers(void* vue);
void ActionPlanCoupeD(void* popup);
void ActionCoupeParamD(void* popup);
void ActionAbsoluteCoord(void* boite);

void InstallerDialoguesVues();
void RetirerDialoguesVues();
