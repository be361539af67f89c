// The program's answers to the folders below it: the document's parameter blocks, layers, file,
// unit and camera, opening a file as a document, the Option key, sounds, the message line and the
// alerts posted to run after the current event.
#pragma once

#include "render/ServicesRendu.h"

class ServicesKiv : public ServicesRendu {
 public:
  void AlerteDifferee(int16_t n) override;
  void AlerteDiffereeNombre(int16_t n, int32_t nombre) override;
  void LigneMessage(const char* text) override;
  void JouerSon(int beeps) override;
  const Unite* UniteDuDocument(TKivDoc* doc) override;
  PreferenceDoc* PreferenceDuDocument(TKivDoc* doc) override;
  BaseDD* BaseDuDocument(TKivDoc* doc) override;
  LCalque* CalquesDuDocument(TKivDoc* doc) override;
  bool FichierDuDocument(TKivDoc* doc, TFileName* out) override;
  int16_t OuvrirDocument(const TFileName& file) override;
  bool CameraDuDocument(TKivDoc* doc, Photo* camera, int32_t* slot) override;
  bool ToucheOptionEnfoncee() override;
  // The device of the document's main drawing view (the active document's without one).
  TDessin* DessinDuDocument(TKivDoc* doc) override;
  // The drawing view's working-plane palette (TKiVView::ResetPalGreen).
  void ResetPalGreen(TView* view) override;
  // Drawn on the device outside an update, which shows nothing by itself: the document's views
  // trace the model anew at the next update.
  void EffacerFamilleDuDocument(TKivDoc* doc, ElemBase* e) override;
  void FinDessinDocument(TKivDoc* doc, BaseDD* base) override;

  // The document of the active window; null when it is not a document of ours.
  static TKivDoc* DocumentActif();
};
