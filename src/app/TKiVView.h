// The drawing view 'VKIV' of a document window: it draws by asking its document to trace the
// database into it. Pointer input and tools come with command routing.
#pragma once

#include "platform/framework/View.h"

class TKiVView : public platform::View {
 public:
  void draw(platform::gfx::Surface* surface, const platform::Rect& area) override;
};
