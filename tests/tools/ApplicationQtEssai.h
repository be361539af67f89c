// The Qt application the printing and font code needs, made once for the whole test program
// whichever test asks first (two tests of one program run in one process).
#pragma once

#include <QCoreApplication>
#include <QGuiApplication>

namespace outils_essai {

inline void AssurerApplicationQt() {
  if (QCoreApplication::instance() != nullptr) return;
  static int argc = 1;
  static char nom[] = "test_tools";
  static char* argv[] = {nom, nullptr};
  new QGuiApplication(argc, argv);
}

}  // namespace outils_essai
