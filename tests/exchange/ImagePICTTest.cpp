// PICT pictures: a picture of pixels read back pixel for pixel by ImageMagick for each size of row
// (one-byte counts, the widened rows readers disagree on, two-byte counts), and the recording
// surface's picture of an empty drawing, of a line and of texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "ExportEssai.h"
#include "exchange/ExportImage.h"
#include "exchange/ImagePICT.h"
#include "support/TempHome.h"

namespace {

namespace fs = std::filesystem;
using export_essai::Commande;
using export_essai::Ecrit;

void Ecrire(const fs::path& p, const std::string& octets) {
  std::ofstream out(p, std::ios::binary);
  out << octets;
}

std::string Fichier(const std::vector<uint8_t>& picture) {
  return Ecrit([&](TKivFile* f) { return EcrirePICT(f, picture); });
}

TEST(ImagePICT, APictureOfPixelsIsReadBackPixelForPixel) {
  kivtest::TempHome home("pict-pixels");
  for (int32_t largeur : {10, 62, 64, 70}) {
    SCOPED_TRACE(largeur);
    PixelsRGB image;
    image.largeur = largeur;
    image.hauteur = 3;
    // Runs and changes mixed, so that both kinds of packets appear.
    for (int32_t y = 0; y < 3; ++y)
      for (int32_t x = 0; x < largeur; ++x)
        image.pixels.push_back(x < largeur / 2 ? 0xFFFFFF
                                               : (static_cast<uint32_t>(x * 3) << 16) |
                                                     (static_cast<uint32_t>(y * 40) << 8) | 0x21);
    const fs::path pict = home.root() / "pixels.pict";
    Ecrire(pict, Fichier(PictureDePixels(image)));
    std::string sortie;
    ASSERT_EQ(Commande("convert 'PICT:" + pict.string() + "' -depth 8 rgb:-", &sortie), 0)
        << sortie;
    ASSERT_EQ(sortie.size(), static_cast<size_t>(largeur) * 3 * 3);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
      const uint32_t p = image.pixels[i];
      const auto* lu = reinterpret_cast<const uint8_t*>(sortie.data()) + 3 * i;
      ASSERT_EQ((uint32_t{lu[0]} << 16) | (uint32_t{lu[1]} << 8) | lu[2], p) << "pixel " << i;
    }
  }
}

// The file's header is the picture's first 512 bytes, then comes the whole picture; a picture
// shorter than the header leaves the rest of it zero.
TEST(ImagePICT, TheFileHeaderCopiesTheStartOfThePicture) {
  PixelsRGB image;
  image.largeur = 64;
  image.hauteur = 16;
  for (int32_t i = 0; i < 64 * 16; ++i) image.pixels.push_back(static_cast<uint32_t>(i) * 2654435761u);
  const std::vector<uint8_t> pixels = PictureDePixels(image);
  const std::vector<uint8_t> vide = SurfacePICT(100, 50).Picture();
  ASSERT_GT(pixels.size(), 512u);
  ASSERT_LT(vide.size(), 512u);
  for (const std::vector<uint8_t>* p : {&pixels, &vide}) {
    SCOPED_TRACE(p->size());
    const std::string picture(p->begin(), p->end());
    const std::string fichier = Fichier(*p);
    ASSERT_EQ(fichier.size(), 512 + picture.size());
    EXPECT_EQ(fichier.substr(512), picture);
    std::string entete = picture.substr(0, 512);
    entete.resize(512, '\0');
    EXPECT_EQ(fichier.substr(0, 512), entete);
  }
}

TEST(ImagePICT, TheRecordingSurfaceMakesAVersion2Picture) {
  // Nothing drawn: the head (size, frame, version 2, extended header at 72 dpi), the clip, the
  // colours and the end.
  const SurfacePICT vide(100, 50);
  const std::vector<uint8_t> p = vide.Picture();
  const std::string attendu(
      "\x00\x48\x00\x00\x00\x00\x00\x32\x00\x64"  // size, frame
      "\x00\x11\x02\xFF"                          // version 2
      "\x0C\x00\xFF\xFE\x00\x00\x00\x48\x00\x00\x00\x48\x00\x00"
      "\x00\x00\x00\x00\x00\x32\x00\x64\x00\x00\x00\x00"  // extended header
      "\x00\x1E"                                          // default highlight
      "\x00\x01\x00\x0A\x00\x00\x00\x00\x00\x32\x00\x64"  // clip
      "\x00\x1B\xFF\xFF\xFF\xFF\xFF\xFF"                  // white background
      "\x00\x1A\x00\x00\x00\x00\x00\x00"                  // black foreground
      "\x00\xFF",
      72);
  EXPECT_EQ(std::string(p.begin(), p.end()), attendu);

  // A red line drawn on the port becomes the colour, the pen size and the line, in (v, h) order.
  SurfacePICT ligne(100, 50);
  ligne.foreColour({0xFFFF, 0, 0});
  ligne.moveTo(10, 20);
  ligne.lineTo(30, 40);
  const std::vector<uint8_t> q = ligne.Picture();
  EXPECT_EQ(std::string(q.begin() + 70, q.end()),
            std::string("\x00\x1A\xFF\xFF\x00\x00\x00\x00"
                        "\x00\x07\x00\x01\x00\x01"
                        "\x00\x20\x00\x14\x00\x0A\x00\x28\x00\x1E"
                        "\x00\xFF",
                        26));

  // Texts are written in the Mac character set: "été" drawn through the context and a character
  // drawn on the port (Latin-1's bytes before, which a reader shows as other letters).
  SurfacePICT texte(100, 50);
  texte.showText(10, 20, 0, 0, 0, "Times", 12, u"\u00E9t\u00E9");
  texte.moveTo(10, 40);
  texte.drawChar(u'\u00E8');
  const std::vector<uint8_t> t = texte.Picture();
  const std::string octets(t.begin(), t.end());
  EXPECT_NE(octets.find("\x8Et\x8E"), std::string::npos);
  EXPECT_NE(octets.find('\x8F'), std::string::npos);
  EXPECT_EQ(octets.find('\xE9'), std::string::npos);

  // A bold text sets its face before it (TxFace, its byte padded to a word), a plain one after it
  // sets it back.
  SurfacePICT faces(100, 50);
  faces.showText(10, 20, 0, 0, 0, "Times", 12, u"gras", platform::gfx::kBold);
  faces.showText(10, 40, 0, 0, 0, "Times", 12, u"net");
  const std::vector<uint8_t> f = faces.Picture();
  const std::string fo(f.begin(), f.end());
  const size_t gras = fo.find(std::string("\x00\x04\x01\x00", 4));
  const size_t net = fo.find(std::string("\x00\x04\x00\x00", 4), fo.find("gras"));
  ASSERT_NE(gras, std::string::npos);
  ASSERT_NE(net, std::string::npos);
  EXPECT_LT(gras, fo.find("gras"));
  EXPECT_LT(net, fo.find("net"));

  kivtest::TempHome home("pict-surface");
  Ecrire(home.root() / "ligne.pict", Fichier(q));
  std::string sortie;
  EXPECT_EQ(Commande("identify -format '%m %wx%h' 'PICT:" + (home.root() / "ligne.pict").string() +
                         "'",
                     &sortie),
            0);
  EXPECT_EQ(sortie, "PICT 100x50");
}

}  // namespace
