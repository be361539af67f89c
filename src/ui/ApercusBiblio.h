// The preview items of the library pages: a picture item ('PICT' of the accessory and frame pages)
// that shows the chosen library's picture at the picture's own size, and a drawing item ('DIS2' of
// the placed-drawing page) where the chosen library document is traced at the scale of its extents.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/framework/View.h"

class TDessin;

inline constexpr uint32_t kSignatureVueImage = platform::fourCharCode("vpic");
inline constexpr uint32_t kSignatureVueBiblio2D = platform::fourCharCode("vdis");

// The width and height of a picture from its data: the frame of a picture (its top, left, bottom,
// right as big-endian 16-bit numbers after the 2-byte size), the header of a PNG file or the frame
// header of a JPEG file (a document's preview). False when the data is none of them or its frame
// is empty.
bool TailleImage(const std::vector<uint8_t>& image, int32_t* largeur, int32_t* hauteur);

// A picture drawn over the whole item; nothing while it has none.
class TVueImage : public platform::View {
 public:
  uint32_t standardSignature() const override { return kSignatureVueImage; }
  void draw(platform::gfx::Surface* surface, const platform::Rect& area) override;
  void SetImage(std::vector<uint8_t> image, bool redessiner);
  const std::vector<uint8_t>& GetImage() const { return fImage; }

 private:
  std::vector<uint8_t> fImage;
};

// The library document of a 2D library entry traced into the item: its own drawing device bound to
// the item, drawing area the item's size, extents recomputed, automatic scale to them, write mode
// 1, the whole database traced. Entry 0, an item of no height, a library not loaded or an entry
// removed since draw nothing.
class TVueBiblio2D : public platform::View {
 public:
  TVueBiblio2D();
  ~TVueBiblio2D() override;
  uint32_t standardSignature() const override { return kSignatureVueBiblio2D; }
  void draw(platform::gfx::Surface* surface, const platform::Rect& area) override;
  // The entry of the document's 2D library list shown; the item is redrawn.
  void SetBibliotheque(uint32_t entree);
  uint32_t GetBibliotheque() const { return fEntree; }

 private:
  uint32_t fEntree = 0;
  std::unique_ptr<TDessin> fDessin;
};

// Registers the two item classes with the templates (once).
void InitUApercus();
