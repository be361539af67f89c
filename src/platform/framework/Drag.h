// Drag and drop between views of the program's windows: a press followed in one view whose pointer
// goes over another window becomes a drag of the content the source view gives (items by flavour,
// data supplied at once or only promised). Each view the drag goes over that accepts the content
// gets a drag tracker of its own, told when the drag enters, moves within and leaves it; a release
// over such a view is a drop: the tracker makes the drop's command, then fulfils the promised
// items, then the drag leaves it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/framework/Command.h"
#include "platform/framework/Events.h"

namespace platform {

class View;

struct DragItem {
  uint32_t flavor = 0;
  bool promised = false;  // no data yet: the source supplies it when the drop asks
  std::vector<uint8_t> data;
};

struct DragContent {
  View* source = nullptr;
  std::vector<DragItem> items;
  // True when exactly one item is there and it carries `flavor`.
  bool isOnly(uint32_t flavor) const { return items.size() == 1 && items[0].flavor == flavor; }
};

// Follows a drag over one view (points in that view).
class DragTracker {
 public:
  explicit DragTracker(View* view) : view_(view) {}
  virtual ~DragTracker() = default;
  DragTracker(const DragTracker&) = delete;
  DragTracker& operator=(const DragTracker&) = delete;

  virtual void doDragEnter() {}
  virtual void doDragWithin(Point where) { (void)where; }
  virtual void doDragLeave() {}
  // The drop over the view: the command it runs (after the current event), or null for none.
  virtual std::unique_ptr<Command> doMakeDragDropCommand(const DragContent& content) {
    (void)content;
    return nullptr;
  }
  // The receiver asks for a promised item's data.
  virtual void doFulfillPromise(DragItem& item) { (void)item; }

  View* view() const { return view_; }

 private:
  View* view_;
};

}  // namespace platform
