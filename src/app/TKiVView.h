// The drawing view 'VKIV' of a document window. It owns the model drawing device of the view and
// draws the document's database through it, on the surface the framework hands to `draw`. Every
// view has a device of its own: views are never copied.
#pragma once

#include <memory>

#include "platform/framework/View.h"

class DessinDocument;
class TDessin;

class TKiVView : public platform::View {
 public:
  TKiVView();
  ~TKiVView() override;
  TKiVView(const TKiVView&) = delete;
  TKiVView& operator=(const TKiVView&) = delete;

  // The view's device; null only when it could not be made.
  TDessin* GetDessin() const { return fDessin.get(); }

  void draw(platform::gfx::Surface* surface, const platform::Rect& area) override;

  // The device binding of every document: a document draws its database through the device of
  // the view it is asked to draw, and the device's camera and working plane travel with the file.
  static DessinDocument& DessinModele();

 private:
  std::unique_ptr<TDessin> fDessin;
};
