// The view that draws one page of the key-shortcut PDF that ships with the resources
// ("Raccourci.pdf" in the bundle's folder) at a zoom of 5 to 20 tenths, top-aligned on white.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "foundation/EValue.h"
#include "platform/framework/View.h"

inline constexpr uint32_t kSignaturePdfView = platform::fourCharCode("vpdf");

class TPdfView : public platform::View {
 public:
  TPdfView();
  uint32_t standardSignature() const override { return kSignaturePdfView; }
  void draw(platform::gfx::Surface* surface, const platform::Rect& area) override;
  std::unique_ptr<TPdfView> Clone() const;

  // The path of the shortcut page in the bundle's folder.
  static std::filesystem::path CheminPDF();
  // The bytes of the shortcut page; empty when it is missing.
  static std::vector<uint8_t> GetPDFDocument();

  int32_t GetPage() const { return fPage; }
  void SetPage(int32_t page) { fPage = page; }
  // The zoom in tenths, kept within 5 to 20.
  ELong& GetZoom() { return fZoom; }
  // The scale the zoom gives (0.5 to 2).
  double Echelle() { return fZoom.GetValeur() / 10.0; }

 private:
  int32_t fPage = 1;
  ELong fZoom;
};
