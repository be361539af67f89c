// The preview items of the library pages: the picture of the chosen library, and the chosen 2D
// library document traced through a drawing device of the item's own.
#include "ui/ApercusBiblio.h"

#include <algorithm>

#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/BddListe.h"
#include "platform/gfx/Surface.h"
#include "render/TDessin.h"
#include "render/TraceBase.h"

namespace {

bool gEnregistres = false;

int32_t Mot(const std::vector<uint8_t>& d, size_t i) {
  return static_cast<int16_t>(d[i] << 8 | d[i + 1]);
}

uint32_t Long(const std::vector<uint8_t>& d, size_t i) {
  return uint32_t{d[i]} << 24 | uint32_t{d[i + 1]} << 16 | uint32_t{d[i + 2]} << 8 | d[i + 3];
}

}  // namespace

bool TailleImage(const std::vector<uint8_t>& d, int32_t* largeur, int32_t* hauteur) {
  static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  int32_t w = 0, h = 0;
  if (d.size() >= 24 && std::equal(kPng, kPng + 8, d.begin())) {
    // The header chunk comes first: its width and height open it.
    const uint32_t lw = Long(d, 16), lh = Long(d, 20);
    if (lw > 0x7FFF || lh > 0x7FFF) return false;
    w = static_cast<int32_t>(lw);
    h = static_cast<int32_t>(lh);
  } else if (d.size() >= 4 && d[0] == 0xFF && d[1] == 0xD8) {
    // A JPEG file: the frame header (a start-of-frame marker other than the table markers C4,
    // C8 and CC) holds the height and then the width.
    size_t i = 2;
    while (i + 9 < d.size() && d[i] == 0xFF) {
      const uint8_t m = d[i + 1];
      const size_t longueur = static_cast<size_t>(Mot(d, i + 2)) & 0xFFFF;
      if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
        h = Mot(d, i + 5) & 0xFFFF;
        w = Mot(d, i + 7) & 0xFFFF;
        break;
      }
      if (longueur < 2) break;
      i += 2 + longueur;
    }
  } else if (d.size() >= 10) {
    w = Mot(d, 8) - Mot(d, 4);
    h = Mot(d, 6) - Mot(d, 2);
  }
  if (w <= 0 || h <= 0) return false;
  *largeur = w;
  *hauteur = h;
  return true;
}

// ---- Picture -------------------------------------------------------------------------------------

void TVueImage::draw(platform::gfx::Surface* surface, const platform::Rect&) {
  if (surface == nullptr || fImage.empty()) return;
  const platform::Rect e = extent();
  surface->drawImage(0, 0, e.width(), e.height(), fImage);
}

void TVueImage::SetImage(std::vector<uint8_t> image, bool redessiner) {
  fImage = std::move(image);
  if (redessiner) invalidateAll();
}

// ---- 2D library ----------------------------------------------------------------------------------

TVueBiblio2D::TVueBiblio2D() = default;
TVueBiblio2D::~TVueBiblio2D() = default;

void TVueBiblio2D::SetBibliotheque(uint32_t entree) {
  fEntree = entree;
  invalidateAll();
}

void TVueBiblio2D::draw(platform::gfx::Surface* surface, const platform::Rect&) {
  const platform::Rect e = extent();
  auto* doc = dynamic_cast<TKivDoc*>(document());
  if (surface == nullptr || fEntree == 0 || e.height() <= 0 || e.width() <= 0 || doc == nullptr ||
      doc->GetBase() == nullptr)
    return;
  // Drawing loads nothing: the choice loaded the library, and an entry removed since draws nothing.
  BddListe* liste = doc->GetBase()->GetAcc2Liste();
  if (liste == nullptr) return;
  ElemBddListe* entree = liste->GetEntree(fEntree);
  BaseDD* bib = entree != nullptr && !entree->EstEffacable() ? entree->GetBaseChargee() : nullptr;
  liste->Unlock();
  if (bib == nullptr) return;
  if (fDessin == nullptr) {
    fDessin = std::make_unique<TDessin>();
    if (fDessin->ITDessinDevice(nullptr, 0, 0) != 0) {
      fDessin.reset();
      return;
    }
  }
  TDessin& d = *fDessin;
  d.SetPreference(doc->GetPrefs());
  d.GetDrawPort(surface, 0);
  d.SetDrawArea(static_cast<int16_t>(e.width()), static_cast<int16_t>(e.height()));
  bib->CalculEncombrement(1);
  d.SetAutoScale(bib);
  d.BeginDrawing(1);
  d.SetWrMode(1);
  TraceBDD(*bib, &d);
  d.EndDrawing(bib);
  d.ReleaseDrawPort(surface, 0);
}

void InitUApercus() {
  if (gEnregistres) return;
  platform::ViewRegistry& r = platform::ViewRegistry::shared();
  r.add<TVueImage>("TVueImage", kSignatureVueImage);
  r.add<TVueBiblio2D>("TVueBiblio2D", kSignatureVueBiblio2D);
  gEnregistres = true;
}
