// The binders: each finds an item of a window by its identifier (at any depth), checks that it is
// of the expected class and ties it to program data; a missing item, or one of another class, is
// skipped with the result 1, so one page initialiser serves richer and poorer templates. Also the
// refresh of bound items (UpdateValue), the re-fill of a bound list and the small item actions
// shared by many pages.
#pragma once

#include <cstdint>

#include "ui/UBItem.h"

namespace platform {
class View;
}
class BaseDD;
class DFlag;
class EShort;
class EULong;
class EUShort;
class EValue;
class Liste;

int16_t IEdit(platform::View* vue, uint32_t id, EValue* valeur, ProcItem proc);
int16_t IUpDownControl(platform::View* vue, uint32_t id, EValue* valeur, ProcItem proc);
int16_t ISlider(platform::View* vue, uint32_t id, EValue* valeur, ProcItem proc);
int16_t IBCheckBox(platform::View* vue, uint32_t id, uint8_t* drapeau, ProcItem proc);
int16_t IBCheckBoxField(platform::View* vue, uint32_t id, void* mot, int16_t bit, int16_t largeur,
                        ProcItem proc);
int16_t IBRadio(platform::View* vue, uint32_t id, int32_t* valeur, int32_t vaut, ProcItem proc);
int16_t IButton(platform::View* vue, uint32_t id, ProcItem proc);
int16_t IPopMenu(platform::View* vue, uint32_t id, EValue* valeur, Liste* liste, uint8_t trier,
                 const char* premier, ProcItem proc, char* userRef);
int16_t IPopMenuAttach(platform::View* vue, uint32_t id, EValue* valeur, Liste* liste,
                       uint8_t trier, const char* premier, ProcItem proc, char* userRef);
int16_t AddItemPopMenu(platform::View* vue, uint32_t id, int16_t position, const char* texte);
int16_t IColor(platform::View* vue, uint32_t id, EULong* valeur, ProcItem proc,
               uint8_t* automatique);
int16_t ISelBr(platform::View* vue, uint32_t id, EULong* valeur, ProcItem proc,
               uint8_t* automatique);
int16_t ISelEp(platform::View* vue, uint32_t id, EShort* valeur, ProcItem proc,
               uint8_t* automatique);
int16_t ISelTx(platform::View* vue, uint32_t id, EShort* valeur, ProcItem proc,
               uint8_t* automatique);
int16_t IInsertPt(platform::View* vue, uint32_t id, EShort* valeur, ProcItem proc,
                  uint8_t* inutilise);
int16_t IBExtCot(platform::View* vue, uint32_t id, EShort* valeur, int16_t bout, ProcItem proc,
                 uint8_t* automatique);
int16_t ICalqueList(platform::View* vue, uint32_t id, BaseDD* base, EUShort* calque, ProcItem proc);
int16_t IDrawingFlagList(platform::View* vue, uint32_t id, DFlag* jeu, Liste* liste, ProcItem proc);
int16_t IDrawingFlagList0(platform::View* vue, uint32_t id, DFlag* jeu, Liste* liste,
                          ProcItem proc);
int16_t IDrawingFlagList2(platform::View* vue, uint32_t id, DFlag* jeu, DFlag* indecis,
                          Liste* liste, ProcItem proc);
int16_t IDrawingFlagList3(platform::View* vue, uint32_t id, DFlag* jeu, DFlag* indecis,
                          Liste* liste, ProcItem proc);
// Binds a record list and the value of its current entry; with neither, fills an item already
// bound again, keeping its first selected row selected.
int16_t IListElemListe(platform::View* vue, uint32_t id, EValue* valeur, Liste* liste,
                       ProcItem proc);
int16_t IStatic(platform::View* vue, uint32_t id, const char* texte);

// Makes the bound items below `vue` show their data again: all of them for id 0, else those of
// identifier `id`, at any depth.
void UpdateValue(platform::View* vue, uint32_t id);

// The layer pop-ups' action: item 1 edits the destination settings of the parameter block given as
// the pop-up's user data.
void ActionEditDestination(void* popup);
// Shows the item whose identifier follows the box's when the box is ticked, hides it when not.
void ActionCheckBoxValue(void* boite);
// The list buttons of the preference list pages, acting on the window's list 'LIST' (named apart
// from the record walker type ActionListe).
void ActionBoutonListe(void* bouton);
