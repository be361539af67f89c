// The real GL back end on the display's OpenGL: two contexts whose lists go by the same numbers,
// a list released in one of them while the other is current, and the other's list still drawing
// once the first context is gone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <cstdlib>
#include <tuple>

#include "platform/gfx/GLInterface.h"
#include "platform/qt/QtGLContext.h"
#include "platform/qt/QtSurface.h"

namespace {

namespace gfx = platform::gfx;

// A list that fills the whole view in a colour.
uint32_t ListePleine(gfx::GLInterface& g, float r, float v, float b) {
  const uint32_t nom = g.genLists(1);
  g.newList(nom, gfx::gl::kCompile);
  g.colour4f(r, v, b, 1.0f);
  g.begin(gfx::gl::kQuads);
  g.vertex(-1, -1, 0);
  g.vertex(1, -1, 0);
  g.vertex(1, 1, 0);
  g.vertex(-1, 1, 0);
  g.end();
  g.endList();
  return nom;
}

// The centre pixel of the frame the context draws from list `nom`.
QRgb Image(gfx::GLContext& c, uint32_t nom) {
  platform::QtSurface image(8, 8);
  EXPECT_TRUE(c.makeCurrent(8, 8));
  c.gl().clearColour(0, 0, 0, 1);
  c.gl().clear(gfx::gl::kColorBufferBit | gfx::gl::kDepthBufferBit);
  c.gl().callList(nom);
  c.swapBuffers(&image, 0, 0);
  return image.image().pixel(4, 4);
}

// The toolkit on the display with the GL back end installed; false without a display.
bool ToolkitGL() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] == '\0') return false;
  if (QCoreApplication::instance() == nullptr) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    static int argc = 1;
    static char name[] = "test_platform_display";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
  }
  platform::installQtGL();
  return true;
}

// The frame comes into the picture the right way up and in its own colours, at the place asked,
// frame after frame.
TEST(QtGLContextTest, TheFrameIsCopiedUprightInItsColours) {
  if (!ToolkitGL()) GTEST_SKIP() << "no display";
  std::unique_ptr<gfx::GLContext> c = gfx::newGLContext();
  gfx::setGLContextFactory(nullptr);
  if (c == nullptr) GTEST_SKIP() << "no OpenGL";
  ASSERT_TRUE(c->makeCurrent(8, 8));
  gfx::GLInterface& g = c->gl();
  // Red above, blue below (y goes up), on a grey clear colour.
  const uint32_t nom = g.genLists(1);
  g.newList(nom, gfx::gl::kCompile);
  g.begin(gfx::gl::kQuads);
  for (const auto& [r, b, y0, y1] : {std::tuple{1.0f, 0.0f, 0.0, 1.0}, {0.0f, 1.0f, -1.0, 0.0}}) {
    g.colour4f(r, 0, b, 1.0f);
    g.vertex(-1, y0, 0);
    g.vertex(0, y0, 0);
    g.vertex(0, y1, 0);
    g.vertex(-1, y1, 0);
  }
  g.end();
  g.endList();
  platform::QtSurface image(12, 12);
  image.painter().fillRect(QRect(0, 0, 12, 12), Qt::white);
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    ASSERT_TRUE(c->makeCurrent(8, 8));
    g.viewport(0, 0, 8, 8);
    g.clearColour(0.5f, 0.5f, 0.5f, 1);
    g.clear(gfx::gl::kColorBufferBit | gfx::gl::kDepthBufferBit);
    g.callList(nom);
    c->swapBuffers(&image, 2, 3);
    const QImage& p = image.image();
    EXPECT_EQ(p.pixel(3, 4), qRgb(255, 0, 0));   // the frame's top left
    EXPECT_EQ(p.pixel(3, 10), qRgb(0, 0, 255));  // its bottom left
    EXPECT_EQ(qRed(p.pixel(8, 4)), qGreen(p.pixel(8, 4)));  // its right half: the clear colour
    EXPECT_NE(p.pixel(8, 4), qRgb(255, 255, 255));
    EXPECT_EQ(p.pixel(1, 1), qRgb(255, 255, 255));  // outside it, as it was
  }
}

TEST(QtGLContextTest, AListReleasedInItsContextLeavesTheOtherContextsListOfTheSameNumber) {
  if (!ToolkitGL()) GTEST_SKIP() << "no display";
  std::unique_ptr<gfx::GLContext> a = gfx::newGLContext();
  std::unique_ptr<gfx::GLContext> b = gfx::newGLContext();
  gfx::setGLContextFactory(nullptr);
  if (a == nullptr || b == nullptr) GTEST_SKIP() << "no OpenGL";
  ASSERT_TRUE(a->makeCurrent(8, 8));
  EXPECT_EQ(gfx::currentGLContext(), a.get());
  const uint32_t rouge = ListePleine(a->gl(), 1, 0, 0);
  ASSERT_TRUE(b->makeCurrent(8, 8));
  const uint32_t vert = ListePleine(b->gl(), 0, 1, 0);
  ASSERT_EQ(rouge, vert) << "each context numbers its lists alone";
  EXPECT_EQ(Image(*a, rouge), qRgb(255, 0, 0));

  // The first context's list released as a view releases it: that context made current for the
  // call, the one current before made current again.
  ASSERT_TRUE(b->makeCurrent(8, 8));
  ASSERT_TRUE(a->use());
  EXPECT_EQ(gfx::currentGLContext(), a.get());
  a->gl().deleteLists(rouge, 1);
  ASSERT_TRUE(b->use());
  EXPECT_EQ(gfx::currentGLContext(), b.get());
  EXPECT_EQ(Image(*a, rouge), qRgb(0, 0, 0)) << "the first context's list is gone";
  EXPECT_EQ(Image(*b, vert), qRgb(0, 255, 0)) << "the second's of the same number stays";

  // The first context goes while the second is current: the second stays current, its list drawn
  // without making it current again.
  a.reset();
  EXPECT_EQ(gfx::currentGLContext(), b.get());
  b->gl().clearColour(0, 0, 0, 1);
  b->gl().clear(gfx::gl::kColorBufferBit | gfx::gl::kDepthBufferBit);
  b->gl().callList(vert);
  platform::QtSurface image(8, 8);
  b->swapBuffers(&image, 0, 0);
  EXPECT_EQ(image.image().pixel(4, 4), qRgb(0, 255, 0));
  b.reset();
  EXPECT_EQ(gfx::currentGLContext(), nullptr);
}

}  // namespace
