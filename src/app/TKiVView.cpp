#include "app/TKiVView.h"

#include "app/TKivDoc.h"

void TKiVView::draw(platform::gfx::Surface* surface, const platform::Rect& area) {
  View::draw(surface, area);
  if (auto* doc = dynamic_cast<TKivDoc*>(document())) doc->Tracer(*this);
}
