// The picture exports. The bitmap and the JPEG take the pixels of the view's model as last drawn
// (the export redraws the view first); the vector picture records what the view shows (its held
// hidden-line result, else the database) drawn through the view's device on a PICT recording
// surface, the device's own state (port, context, OpenGL mode) given back afterwards.
#include "exchange/ExportImage.h"

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
// After the two above: the library's header needs size_t and FILE.
#include <jpeglib.h>

#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "app/TKivDocPers.h"
#include "database/BaseDD.h"
#include "exchange/ImagePICT.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "foundation/TKivFile.h"
#include "platform/framework/Dialogs.h"
#include "render/DessinElements.h"
#include "render/DessinPersDevice.h"
#include "render/ProcAction.h"
#include "render/TDessin.h"

namespace {

int32_t gQualiteJPEG = 85;
constexpr int32_t kCoteMax = 2048;
constexpr int32_t kCadrePICT = 1024;
constexpr int16_t kFenetreQualite = 1730;

// The message of the dialogs' fields that names a field and its two limits.
constexpr int16_t kMessageChampLimites = 942;
// The name of the quality field in that message.
constexpr char kNomQualite[] = "Quality";

TKiVView* Vue(TKivDoc* doc) {
  return doc != nullptr ? dynamic_cast<TKiVView*>(doc->GetKiVView()) : nullptr;
}

// The view's picture at most kCoteMax on its longer side, as JPEG at `qualite`.
std::vector<uint8_t> ImageVue(TKivDoc* doc, int32_t qualite) {
  TKiVView* vue = Vue(doc);
  platform::gfx::Surface* image = vue != nullptr ? vue->ImageModele() : nullptr;
  if (image == nullptr) return {};
  int32_t w = image->width(), h = image->height();
  if (w <= 0 || h <= 0) return {};
  if (w > kCoteMax || h > kCoteMax) {
    const double r = static_cast<double>(std::max(w, h)) / kCoteMax;
    w = std::max(1, static_cast<int32_t>(w / r));
    h = std::max(1, static_cast<int32_t>(h / r));
  }
  const platform::LongRect source{0, 0, image->width(), image->height()};
  std::vector<uint8_t> jpeg = image->grabJpeg(source, w, h, qualite);
  // Only a JPEG stream is one: it starts with its start-of-image marker.
  if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return {};
  return jpeg;
}

struct ErreurJPEG {
  jpeg_error_mgr mgr;
  std::jmp_buf saut;
};

void SortieJPEG(j_common_ptr info) {
  auto* e = reinterpret_cast<ErreurJPEG*>(info->err);
  std::longjmp(e->saut, 1);
}

void SilenceJPEG(j_common_ptr) {}

}  // namespace

int32_t QualiteJPEG() { return gQualiteJPEG; }
void SetQualiteJPEG(int32_t qualite) { gQualiteJPEG = std::clamp(qualite, 0, 100); }

// The JPEG settings: the quality the user gives, kept for the next exports. A quality that is no
// whole number from 0 to 100 is refused with a message and the dialog comes back where it was,
// with the text typed; a cancelled dialog leaves the quality as it was, and the export goes on.
void DemanderQualiteJPEG() {
  platform::DialogValues posees;
  posees[FourCC("qual")] = platform::ItemValue::ofText(std::to_string(gQualiteJPEG));
  std::optional<platform::ScreenPoint> place;
  for (;;) {
    const platform::DialogReply reponse = platform::poseDialog(kFenetreQualite, posees, place);
    if (reponse.cancelled() || reponse.dismisser != FourCC("okok")) return;
    const auto q = reponse.values.find(FourCC("qual"));
    if (q == reponse.values.end()) return;
    int qualite = 0;
    char reste = 0;
    if (std::sscanf(q->second.text.c_str(), " %d %c", &qualite, &reste) == 1 && qualite >= 0 &&
        qualite <= 100) {
      SetQualiteJPEG(qualite);
      return;
    }
    Question1(kMessageChampLimites, kNomQualite, "0", "100");
    posees[FourCC("qual")] = q->second;
    place = reponse.position;
  }
}

bool DecoderJPEG(const std::vector<uint8_t>& jpeg, PixelsRGB* image) {
  if (jpeg.size() < 4 || image == nullptr) return false;
  jpeg_decompress_struct info{};
  ErreurJPEG erreur{};
  info.err = jpeg_std_error(&erreur.mgr);
  erreur.mgr.error_exit = SortieJPEG;
  erreur.mgr.output_message = SilenceJPEG;
  if (setjmp(erreur.saut) != 0) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  const int32_t w = static_cast<int32_t>(info.output_width);
  const int32_t h = static_cast<int32_t>(info.output_height);
  image->largeur = w;
  image->hauteur = h;
  image->pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  std::vector<uint8_t> ligne(static_cast<size_t>(w) * 3);
  while (info.output_scanline < info.output_height) {
    const int32_t y = static_cast<int32_t>(info.output_scanline);
    JSAMPROW rangee = ligne.data();
    jpeg_read_scanlines(&info, &rangee, 1);
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t* p = &ligne[static_cast<size_t>(x) * 3];
      image->pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
          (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

// The file's 512-byte header is a copy of the picture's first 512 bytes; a picture shorter than
// that fills the rest of it with zeros.
int16_t EcrirePICT(TKivFile* file, const std::vector<uint8_t>& picture) {
  std::vector<uint8_t> entete(512, 0);
  std::copy_n(picture.begin(), std::min(picture.size(), entete.size()), entete.begin());
  int32_t n = static_cast<int32_t>(entete.size());
  int16_t s = file->Write(entete.data(), &n);
  n = static_cast<int32_t>(picture.size());
  if (n > 0) s |= file->Write(picture.data(), &n);
  return s;
}

// A view without a picture gives an empty export: nothing written, and no failure.
int16_t WritePICTbmpFile(TKivFile* file, TKivDoc* doc) {
  PixelsRGB pixels;
  if (!DecoderJPEG(ImageVue(doc, 100), &pixels)) return 0;
  const std::vector<uint8_t> picture = PictureDePixels(pixels);
  if (picture.empty()) return 0;
  return EcrirePICT(file, picture);
}

std::vector<uint8_t> CreatePictHandle(TKivDoc& doc, BaseDD& base) {
  TKiVView* vue = Vue(&doc);
  TDessin* dessin = vue != nullptr ? vue->GetDessin() : nullptr;
  if (dessin == nullptr) return {};
  // The frame: the device's offscreen picture when it has one, else the view, which the drawing
  // fills; 1024 pixels square only for a view without an area.
  int32_t w = kCadrePICT, h = kCadrePICT;
  const platform::Rect etendue = vue->extent();
  if (const platform::gfx::Surface* hors = dessin->GetOffScreen();
      hors != nullptr && hors->width() > 0 && hors->height() > 0) {
    w = hors->width();
    h = hors->height();
  } else if (etendue.width() > 0 && etendue.height() > 0) {
    w = etendue.width();
    h = etendue.height();
  }
  SurfacePICT picture(w, h);
  dessin->SetPreference(doc.GetPrefs());
  dessin->GetDrawPort(&picture, 0);
  dessin->BeginDrawing(0);
  // What the view shows: its held hidden-line result when it shows one, else the model.
  DessinPersDevice sortie(*dessin);
  if (!TracerVuePersPar(doc, sortie)) {
    ProcDessin sink(dessin, kModeExplosion);
    ParcourirBase(base, sink);
  }
  dessin->EndDrawing(&base);
  dessin->ReleaseDrawPort(&picture, 0);
  return picture.Picture();
}

int16_t WritePICTvecFile(TKivFile* file, TKivDoc* doc) {
  if (doc == nullptr || doc->GetBase() == nullptr) return -1;
  const std::vector<uint8_t> picture = CreatePictHandle(*doc, *doc->GetBase());
  doc->GetBase()->Unlock();
  // A picture that cannot be made gives an empty export, as a view without one does.
  if (picture.empty()) return 0;
  return EcrirePICT(file, picture);
}

int16_t WriteJPGFile(TKivFile* file, TKivDoc* doc) {
  // The settings are asked only when there is a picture to compress.
  if (ImageVue(doc, 0).empty()) return -1;
  DemanderQualiteJPEG();
  const std::vector<uint8_t> jpeg = ImageVue(doc, gQualiteJPEG);
  if (jpeg.empty()) return -1;
  int32_t n = static_cast<int32_t>(jpeg.size());
  return file->Write(jpeg.data(), &n);
}

// The 3D scene format is not written: the document refuses it before any file is opened, and a
// call that still comes here fails without touching the file.
int16_t WriteQd3dFile(TKivFile*, TKivDoc*) { return -1; }
