// The menus as the framework keeps them: the menu bar read from the 'MBAR' and 'MENU' resources,
// each item with its command number, key equivalent and enabled state, plus the items added while
// the program runs (the window menu's entries, the font menu's names). Menu set-up sets the
// enabled states; the back ends show them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Resources.h"
#include "platform/framework/Commands.h"
#include "platform/framework/Events.h"

namespace platform {

class MenuSetup;

struct MenuModelItem {
  MenuItem item;       // as the resource gives it; `enabled` is the state after set-up
  bool added = false;  // added while running (window menu, font menu)
  bool checked = false;
};

struct MenuModel {
  int16_t id = 0;
  std::string title;
  std::vector<MenuModelItem> items;
  bool fromBar = false;  // a menu of the bar (not only a submenu)
};

class MenuBarModel {
 public:
  // Reads 'MBAR' `bar` and its menus and submenus; false with a message naming the missing one.
  bool build(const ResourceBundle& bundle, int16_t bar, std::string* error);
  bool built() const { return !menus_.empty(); }
  int16_t barId() const { return barId_; }

  const std::vector<MenuModel>& menus() const { return menus_; }
  MenuModel* findMenu(int16_t id);
  // The first item of any menu that sends `command`; null when none.
  const MenuModelItem* findCommand(CommandNumber command) const;

  // Appends an item sending `command` to menu `menu`; false when the bar has no such menu.
  bool appendItem(int16_t menu, const std::string& text, CommandNumber command);
  // Removes the added items whose commands lie in [first, last].
  void removeAddedItems(CommandNumber first, CommandNumber last);
  // Replaces the added items of `menu` by the names given (UTF-8 names of windows or fonts, shown
  // in the menus' Mac Roman), sending first, first + 1, ...
  bool fillWithNames(int16_t menu, const std::vector<std::string>& names, CommandNumber first);

  // Sets each item's enabled and checked state from a set-up: items with a command take its state;
  // items without one keep their resource state.
  void apply(const MenuSetup& setup);

  // The menu and item (counted from 1, separators included) whose key equivalent is `key` with
  // `modifiers` (the Command key held), enabled or not; false when no item has it. Letters compare
  // without case.
  bool choiceForKey(char key, Modifiers modifiers, int16_t* menu, int16_t* item) const;
  // The command of item `item` (from 1) of menu `menu`; 0 when there is none.
  CommandNumber commandAt(int16_t menu, int16_t item) const;

  // Grows at every change of items or states, so back ends know when to show them again.
  uint32_t version() const { return version_; }

 private:
  bool addMenu(const ResourceBundle& bundle, int16_t id, bool fromBar, int depth,
               std::string* error);

  int16_t barId_ = 0;
  std::vector<MenuModel> menus_;
  std::vector<MenuItem> resourceItems_;
  uint32_t version_ = 0;
};

}  // namespace platform
