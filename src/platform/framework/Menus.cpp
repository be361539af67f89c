// The menu bar model: built from the resources, changed while running, enabled by set-up.
#include "platform/framework/Menus.h"

#include <algorithm>
#include <cctype>

#include "platform/Text.h"
#include "platform/framework/EventHandler.h"

namespace platform {

namespace {
// Keeps the menu bar as one flat list of menus, submenus beside the bar's own, each found by its
// id. Building fills that list from the resources, and items can be appended only to a menu
// already in it. Items added while running carry a mark, so they can be replaced or removed
// without touching those of the resource. Set-up then writes enabled and checked states into the
// same items, and lookups by command, key or position read them there.
constexpr int kMaxMenuDepth = 8;
}

bool MenuBarModel::build(const ResourceBundle& bundle, int16_t bar, std::string* error) {
  menus_.clear();
  const MenuBar* resource = bundle.findMenuBar(bar, error);
  if (resource == nullptr) return false;
  barId_ = bar;
  for (int16_t id : resource->menus)
    if (!addMenu(bundle, id, true, 0, error)) {
      // A half-read bar is dropped whole, so built() answers false after a failure here.
      menus_.clear();
      return false;
    }
  ++version_;
  return true;
}

bool MenuBarModel::addMenu(const ResourceBundle& bundle, int16_t id, bool fromBar, int depth,
                           std::string* error) {
  // Menus of the bar start at depth 0, so levels 0 to 7 pass and a ninth fails the whole build.
  if (depth >= kMaxMenuDepth) {
    if (error != nullptr)
      *error = "menu " + std::to_string(id) + ": submenus nested too deep (a loop?)";
    return false;
  }
  const Menu* menu = bundle.findMenu(id, error);
  if (menu == nullptr) return false;
  // A menu reached by two paths is kept once. A submenu that leads back to its parent also stops
  // here, because the parent is stored before its items are followed.
  if (findMenu(id) != nullptr) return true;
  MenuModel model;
  model.id = id;
  model.title = menu->title;
  model.fromBar = fromBar;
  for (const MenuItem& item : menu->items) model.items.push_back(MenuModelItem{item, false, false});
  menus_.push_back(std::move(model));
  // Walks the resource's items, not those of the stored model: the nested call may grow menus_ and
  // move its elements.
  for (const MenuItem& item : menu->items)
    if (item.submenu != 0 && !addMenu(bundle, item.submenu, false, depth + 1, error)) return false;
  return true;
}

MenuModel* MenuBarModel::findMenu(int16_t id) {
  for (MenuModel& m : menus_)
    if (m.id == id) return &m;
  return nullptr;
}

const MenuModelItem* MenuBarModel::findCommand(CommandNumber command) const {
  for (const MenuModel& m : menus_)
    for (const MenuModelItem& i : m.items)
      if (i.item.command == command && !i.item.separator) return &i;
  return nullptr;
}

bool MenuBarModel::appendItem(int16_t menu, const std::string& text, CommandNumber command) {
  MenuModel* m = findMenu(menu);
  if (m == nullptr) return false;
  MenuModelItem added;
  added.item.text = text;
  added.item.command = command;
  added.added = true;
  m->items.push_back(std::move(added));
  ++version_;
  return true;
}

void MenuBarModel::removeAddedItems(CommandNumber first, CommandNumber last) {
  for (MenuModel& m : menus_) {
    const size_t before = m.items.size();
    // An item of the resource stays even when its command lies in the range.
    std::erase_if(m.items, [&](const MenuModelItem& i) {
      return i.added && i.item.command >= first && i.item.command <= last;
    });
    if (m.items.size() != before) ++version_;
  }
}

bool MenuBarModel::fillWithNames(int16_t menu, const std::vector<std::string>& names,
                                 CommandNumber first) {
  MenuModel* m = findMenu(menu);
  if (m == nullptr) return false;
  // Drops all added items of this menu, those from appendItem included.
  std::erase_if(m->items, [](const MenuModelItem& i) { return i.added; });
  CommandNumber command = first;
  for (const std::string& name : names) {
    MenuModelItem added;
    added.item.text = shownName(name);
    // With first = 1000, three names send 1000, 1001 and 1002.
    added.item.command = command++;
    added.added = true;
    m->items.push_back(std::move(added));
  }
  ++version_;
  return true;
}

void MenuBarModel::apply(const MenuSetup& setup) {
  bool changed = false;
  for (MenuModel& m : menus_)
    for (MenuModelItem& i : m.items) {
      if (i.item.command == 0 || i.item.separator) continue;
      const bool enabled = setup.isEnabled(i.item.command);
      const bool checked = setup.isChecked(i.item.command);
      if (enabled != i.item.enabled || checked != i.checked) changed = true;
      i.item.enabled = enabled;
      i.checked = checked;
    }
  // A set-up that alters nothing leaves the version alone, so repeating it does not make the back
  // ends show the menus again.
  if (changed) ++version_;
}

bool MenuBarModel::choiceForKey(char key, Modifiers modifiers, int16_t* menu, int16_t* item) const {
  if (key == 0) return false;
  const int wanted = std::toupper(static_cast<unsigned char>(key));
  // Command and Caps Lock get no mark. The marks must then equal the item's exactly: Shift held
  // with a key whose item asks for no Shift finds nothing.
  uint8_t marks = 0;
  if (modifiers & kShiftKey) marks |= kMenuShift;
  if (modifiers & kOptionKey) marks |= kMenuOption;
  if (modifiers & kControlKey) marks |= kMenuControl;
  for (const MenuModel& m : menus_)
    for (size_t n = 0; n < m.items.size(); ++n) {
      const MenuItem& i = m.items[n].item;
      if (i.command != 0 && i.key != 0 &&
          std::toupper(static_cast<unsigned char>(i.key)) == wanted && i.modifiers == marks) {
        *menu = m.id;
        *item = static_cast<int16_t>(n + 1);
        return true;
      }
    }
  return false;
}

// The lower bound is tested before the cast, as a negative item would turn into a huge index. Item
// 1 is index 0.
CommandNumber MenuBarModel::commandAt(int16_t menu, int16_t item) const {
  for (const MenuModel& m : menus_)
    if (m.id == menu)
      return item >= 1 && static_cast<size_t>(item) <= m.items.size()
                 ? m.items[item - 1].item.command
                 : 0;
  return 0;
}

}  // namespace platform
