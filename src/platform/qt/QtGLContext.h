// The real GL back end: a legacy (compatibility profile) OpenGL context of Qt on an offscreen
// surface, drawing into a framebuffer of the view's size whose pixels are painted into the view's
// picture at each shown frame; the calls go straight to the system's libGL, the stroke font to
// freeglut.
#pragma once

namespace platform {

// Installs the maker of these contexts (once the toolkit is up).
void installQtGL();

}  // namespace platform
