// The application's answers to the lower folders' service interfaces: each looks up the document
// concerned (the active one when none is named) and hands back its parts, shows a text on its
// message line, or posts an alert to run after the current event.

#include "app/ServicesKiv.h"

#include <cstdarg>
#include <cstdio>
#include <memory>

#include "app/CommandesKiV.h"
#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "foundation/Messages.h"
#include "foundation/TFileName.h"
#include "platform/Files.h"
#include "platform/framework/Application.h"
#include "platform/framework/Services.h"

namespace {

// A format of the message list, checked by the caller against its arguments.
void Formater(char* out, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(out, size, format, args);
  va_end(args);
}

}  // namespace

TKivDoc* ServicesKiv::DocumentActif() {
  platform::Application* app = platform::Application::current();
  platform::Window* window = app != nullptr ? app->activeWindow() : nullptr;
  return window != nullptr ? dynamic_cast<TKivDoc*>(window->document()) : nullptr;
}

void ServicesKiv::AlerteDifferee(int16_t n) {
  if (platform::Application* app = platform::Application::current())
    app->postCommand(std::make_unique<TCommandAlerteKiV>(TKivDoc::kCommandeAlerte, n));
}

void ServicesKiv::AlerteDiffereeNombre(int16_t n, int32_t nombre) {
  const char* format = GetKivMessage(n);
  char texte[TCommandAlerteStrKiV::kTailleTexte];
  if (ArgumentsConviennent(format, "i")) {
    Formater(texte, sizeof texte, format, static_cast<int>(nombre));
  } else {
    std::snprintf(texte, sizeof texte, "%s", format);
  }
  if (platform::Application* app = platform::Application::current())
    app->postCommand(std::make_unique<TCommandAlerteStrKiV>(TKivDoc::kCommandeAlerte, texte));
}

void ServicesKiv::LigneMessage(const char* text) {
  if (TKivDoc* doc = DocumentActif()) doc->AfficheMessage("%s", text != nullptr ? text : "");
}

void ServicesKiv::JouerSon(int beeps) { platform::playBeeps(beeps); }

const Unite* ServicesKiv::UniteDuDocument(TKivDoc* doc) {
  if (doc == nullptr) doc = DocumentActif();
  return doc != nullptr && doc->GetBase() != nullptr ? doc->GetBase()->GetUniteLongeur() : nullptr;
}

PreferenceDoc* ServicesKiv::PreferenceDuDocument(TKivDoc* doc) {
  return doc != nullptr ? doc->GetPrefs() : nullptr;
}

BaseDD* ServicesKiv::BaseDuDocument(TKivDoc* doc) {
  return doc != nullptr ? doc->GetBase() : nullptr;
}

LCalque* ServicesKiv::CalquesDuDocument(TKivDoc* doc) {
  return doc != nullptr && doc->GetBase() != nullptr ? doc->GetBase()->GetListeCalque() : nullptr;
}

bool ServicesKiv::FichierDuDocument(TKivDoc* doc, TFileName* out) {
  if (doc == nullptr || !doc->hasFile()) return false;
  if (out != nullptr) out->IFileName(platform::pathToColonName(doc->file()).c_str(), false, 0);
  return true;
}

int16_t ServicesKiv::OuvrirDocument(const TFileName& file) {
  platform::Application* app = platform::Application::current();
  // Opened at the entry's own name: through a link the document reads the file it leads to, and
  // its saves go back through that link, judged as every save is.
  const std::filesystem::path path = file.NomDonne();
  if (app == nullptr || path.empty()) return -1;
  return app->openFile(path) != nullptr ? 0 : -1;
}

bool ServicesKiv::CameraDuDocument(TKivDoc* doc, Photo* camera, int32_t* slot) {
  DessinDocument* dessin = ::DessinDuDocument();
  return doc != nullptr && dessin != nullptr && dessin->Camera(*doc, camera, slot);
}

bool ServicesKiv::ToucheOptionEnfoncee() { return platform::keyboardState().optionDown(); }

TDessin* ServicesKiv::DessinDuDocument(TKivDoc* doc) {
  if (doc == nullptr) doc = DocumentActif();
  auto* vue = doc != nullptr ? dynamic_cast<TKiVView*>(doc->GetKiVView()) : nullptr;
  return vue != nullptr ? vue->GetDessin() : nullptr;
}

void ServicesKiv::ResetPalGreen(TView* view) {
  if (auto* vue = dynamic_cast<TKiVView*>(view)) vue->ResetPalGreen();
}

namespace {

void ModeleDessine(TKivDoc* doc) {
  if (doc == nullptr) doc = ServicesKiv::DocumentActif();
  if (doc != nullptr) TKiVView::ModeleChange(*doc);
}

}  // namespace

void ServicesKiv::EffacerFamilleDuDocument(TKivDoc* doc, ElemBase* e) {
  ServicesRendu::EffacerFamilleDuDocument(doc, e);
  ModeleDessine(doc);
}

void ServicesKiv::FinDessinDocument(TKivDoc* doc, BaseDD* base) {
  ServicesRendu::FinDessinDocument(doc, base);
  ModeleDessine(doc);
}
