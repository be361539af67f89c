// The view a drawing device draws for, when it has one: the drawing view of a document window.
// The device only hands it to the rendering services (ServicesRendu::ResetPalGreen), whose program
// side knows the view's class.
#pragma once

class TView {
 public:
  virtual ~TView() = default;
};
