// Library pictures: file URLs made from paths and read back, the checked read of picture files, and
// the Qt picture reader on an image and on a PDF page (its count, box and rendering), with bytes
// that are not pictures.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <filesystem>
#include <fstream>

#include "platform/Images.h"
#include "platform/qt/QtImages.h"
#include "support/TempHome.h"

namespace fs = std::filesystem;

namespace {

TEST(Images, FileUrlsEscapeWhatTheyMustAndReadBack) {
  const fs::path p = "/tmp/Bibliothèque de KiV/porte 90%.png";
  const std::string url = platform::fileUrl(p);
  EXPECT_EQ(url, "file:///tmp/Biblioth%C3%A8que%20de%20KiV/porte%2090%25.png");
  EXPECT_EQ(platform::pathFromFileUrl(url), p);
  EXPECT_EQ(platform::fileUrl(fs::path()), "");
  EXPECT_EQ(platform::pathFromFileUrl("http://host/x.png"), fs::path());
}

// One page of 200 x 100 points.
void PdfMinimal(const fs::path& p) {
  std::ofstream f(p, std::ios::binary);
  f << "%PDF-1.4\n"
       "1 0 obj <</Type/Catalog/Pages 2 0 R>> endobj\n"
       "2 0 obj <</Type/Pages/Kids[3 0 R]/Count 1>> endobj\n"
       "3 0 obj <</Type/Page/Parent 2 0 R/MediaBox[0 0 200 100]>> endobj\n"
       "trailer <</Size 4/Root 1 0 R>>\n%%EOF\n";
}

TEST(Images, QtReaderMeasuresImagesAndRendersPdfPagesFromTheirBytes) {
  kivtest::TempHome temp("images");
  platform::QtPictureReader lecteur;
  std::vector<uint8_t> octets;
  ASSERT_TRUE(
      platform::readPictureFile(fs::path(KIV_TEST_DATA) / "render" / "dessin2d.png", &octets));
  double w = 0, h = 0;
  ASSERT_TRUE(lecteur.imageSize(octets, &w, &h));
  EXPECT_EQ(w, 200);
  EXPECT_EQ(h, 150);

  const fs::path pdf = temp.root() / "Plan.pdf";
  PdfMinimal(pdf);
  ASSERT_TRUE(platform::readPictureFile(pdf, &octets));
  EXPECT_EQ(lecteur.pdfPageCount(octets), 1);
  platform::PageBox boite;
  ASSERT_TRUE(lecteur.pdfPageBox(octets, 1, false, &boite));
  EXPECT_EQ(boite.width, 200);
  EXPECT_EQ(boite.height, 100);
  EXPECT_FALSE(lecteur.pdfPageBox(octets, 2, false, &boite));
  const std::vector<uint8_t> png = lecteur.pdfPageImage(octets, 1, false, 0.5);
  const QImage image = QImage::fromData(png.data(), static_cast<int>(png.size()));
  EXPECT_EQ(image.width(), 100);
  EXPECT_EQ(image.height(), 50);

  const std::vector<uint8_t> texte = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'};
  for (const std::vector<uint8_t>& rien : {texte, std::vector<uint8_t>()}) {
    EXPECT_FALSE(lecteur.imageSize(rien, &w, &h));
    EXPECT_EQ(lecteur.pdfPageCount(rien), 0);
    EXPECT_TRUE(lecteur.pdfPageImage(rien, 1, false, 1).empty());
  }
}

// A picture file is read only when it is a regular file: a FIFO named like a picture is refused at
// once instead of holding the drawing until someone writes to it.
TEST(Images, PictureFilesAreReadOnlyFromRegularFiles) {
  kivtest::TempHome temp("images");
  const fs::path tube = temp.root() / "Plan.png";
  ASSERT_EQ(::mkfifo(tube.c_str(), 0600), 0);
  std::vector<uint8_t> octets = {1};
  EXPECT_FALSE(platform::readPictureFile(tube, &octets));
  EXPECT_TRUE(octets.empty());
  EXPECT_FALSE(platform::readPictureFile(temp.root(), &octets));
  EXPECT_FALSE(platform::readPictureFile("/dev/zero", &octets));
  EXPECT_FALSE(platform::readPictureFile(temp.root() / "absent.png", &octets));
}

}  // namespace
