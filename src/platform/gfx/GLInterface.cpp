// The maker of GL contexts that a back end installs, and the interface made current last.
#include "platform/gfx/GLInterface.h"

namespace platform::gfx {

namespace {
GLContextFactory gFabrique = nullptr;
GLContext* gCourant = nullptr;
}  // namespace

void setGLContextFactory(GLContextFactory factory) { gFabrique = factory; }

std::unique_ptr<GLContext> newGLContext() {
  return gFabrique != nullptr ? gFabrique() : nullptr;
}

GLContext* currentGLContext() { return gCourant; }
void setCurrentGLContext(GLContext* context) { gCourant = context; }

}  // namespace platform::gfx
