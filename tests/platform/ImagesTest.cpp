// Library pictures: file URLs made from paths and read back, and the Qt picture reader on an image
// file and on a PDF page (its count, box and rendering), with files that are not pictures.
#include <gtest/gtest.h>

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

TEST(Images, QtReaderMeasuresImagesAndRendersPdfPages) {
  kivtest::TempHome temp("images");
  platform::QtPictureReader lecteur;
  double w = 0, h = 0;
  ASSERT_TRUE(lecteur.imageSize(fs::path(KIV_TEST_DATA) / "render" / "dessin2d.png", &w, &h));
  EXPECT_EQ(w, 200);
  EXPECT_EQ(h, 150);

  const fs::path pdf = temp.root() / "Plan.pdf";
  PdfMinimal(pdf);
  EXPECT_EQ(lecteur.pdfPageCount(pdf), 1);
  platform::PageBox boite;
  ASSERT_TRUE(lecteur.pdfPageBox(pdf, 1, false, &boite));
  EXPECT_EQ(boite.width, 200);
  EXPECT_EQ(boite.height, 100);
  EXPECT_FALSE(lecteur.pdfPageBox(pdf, 2, false, &boite));
  const std::vector<uint8_t> png = lecteur.pdfPageImage(pdf, 1, false, 0.5);
  const QImage image = QImage::fromData(png.data(), static_cast<int>(png.size()));
  EXPECT_EQ(image.width(), 100);
  EXPECT_EQ(image.height(), 50);

  const fs::path texte = temp.root() / "Notes.png";
  std::ofstream(texte) << "not a picture";
  EXPECT_FALSE(lecteur.imageSize(texte, &w, &h));
  EXPECT_EQ(lecteur.pdfPageCount(texte), 0);
  EXPECT_TRUE(lecteur.pdfPageImage(texte, 1, false, 1).empty());
}

}  // namespace
