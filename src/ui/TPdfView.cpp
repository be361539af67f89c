// Drawing the page of key shortcuts through the installed picture reader.
#include "ui/TPdfView.h"

#include "platform/Images.h"
#include "platform/Resources.h"
#include "platform/framework/Application.h"
#include "platform/gfx/Surface.h"
#include "ui/UBItem.h"

// Draws one page of a bundled PDF at a chosen zoom. Each draw reads the file again, asks the
// picture reader for the page's box and then for its image at the same scale. If the file, the
// reader or the box is missing, nothing is painted.
TPdfView::TPdfView() {
  fZoom.SetLimits(5, 20);
  fZoom.Set(10);
}

std::filesystem::path TPdfView::CheminPDF() {
  const platform::Application* app = platform::Application::current();
  const platform::ResourceBundle& bundle =
      app != nullptr ? app->bundle() : platform::ResourceBundle::shared();
  return std::filesystem::path(bundle.folder()) / "Raccourci.pdf";
}

std::vector<uint8_t> TPdfView::GetPDFDocument() {
  std::vector<uint8_t> octets;
  // Cleared on failure, so callers need only test for empty.
  if (!platform::readPictureFile(CheminPDF(), &octets)) octets.clear();
  return octets;
}

// The page's media box at the zoom's scale, its top edge at the view's top, on opaque white.
void TPdfView::draw(platform::gfx::Surface* surface, const platform::Rect&) {
  if (surface == nullptr) return;
  const std::vector<uint8_t> document = GetPDFDocument();
  platform::PictureReader* lecteur = platform::pictureReader();
  if (document.empty() || lecteur == nullptr) return;
  platform::PageBox boite;
  if (!lecteur->pdfPageBox(document, fPage, true, &boite)) return;
  const double echelle = Echelle();
  // A page 600 wide at zoom 15 is drawn 900 wide.
  const double w = boite.width * echelle, h = boite.height * echelle;
  surface->saveState();
  surface->setShouldAntialias(false);
  surface->setFillColour(1, 1, 1, 1);
  // White goes down first, so a page whose image comes back empty still shows as a blank sheet.
  surface->fillRect(0, 0, w, h);
  const std::vector<uint8_t> image = lecteur->pdfPageImage(document, fPage, true, echelle);
  if (!image.empty()) surface->drawImage(0, 0, w, h, image);
  surface->restoreState();
}

std::unique_ptr<TPdfView> TPdfView::Clone() const {
  auto copie = std::make_unique<TPdfView>();
  CopierVue(*this, *copie);
  copie->fPage = fPage;
  copie->fZoom = fZoom;
  return copie;
}
