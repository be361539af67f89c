// The printer device: PostScript text of the pens, lines, polylines and arcs sent as picture
// comments, the prologue and epilogue files of each page, and the print scale fraction.
#include "render/TDessinPrinter.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "foundation/Palette.h"
#include "foundation/TAngle.h"
#include "foundation/TFileName.h"
#include "foundation/TextHelpers.h"
#include "params/PrintingParam.h"
#include "platform/Locale.h"
#include "platform/Memory.h"

// Only half of the switch: PostScript() also needs the picture comment buffer, so with either one
// absent the primitives fall back to the ordinary device calls.
uint8_t PS_USE_POSTSCRIPT = 1;
// A carriage return alone; CopierFichierPostScript turns the line feeds of the copied files into
// the same character, so that the whole stream has one line ending.
const char* PS_EOL = "\r";
// Values for setlinewidth, looked up by pen width index 0 to 4; ResetPostScriptOptions rewrites
// them.
float PS_LINEWIDTH[5] = {0, 3, 6, 9, 12};

namespace {

constexpr int kTailleBuff = 1024;
// Scratch text shared by the primitives and the file copy. Ajouter writes after the existing text,
// so a new text must first empty it (gBuff[0] = 0) or overwrite it, otherwise the previous command
// would be sent again.
char gBuff[kTailleBuff];
char** gHandlePicComment = nullptr;

// Dash arrays by line type 1..15, in multiples of b; type 0 and above 15 are solid.
struct Tirets {
  int n;
  int v[10];
};
// Each array has an even count, dash then gap, so the pattern repeats in the same phase. The
// longest one fills the ten places of v.
const Tirets kTirets[16] = {
    {0, {}},
    {2, {20, 10}},
    {2, {10, 7}},
    {4, {3, 6, 50, 6}},
    {6, {3, 6, 3, 6, 50, 6}},
    {2, {50, 50}},
    {4, {3, 6, 75, 6}},
    {6, {3, 6, 3, 6, 75, 6}},
    {8, {3, 6, 3, 6, 3, 6, 75, 6}},
    {6, {3, 6, 75, 6, 75, 6}},
    {8, {3, 6, 3, 6, 75, 6, 75, 6}},
    {10, {3, 6, 3, 6, 3, 6, 75, 6, 75, 6}},
    {4, {25, 6, 75, 6}},
    {6, {25, 6, 25, 6, 75, 6}},
    {2, {3, 75}},
    {2, {75, 3}},
};

// Appends to buffer (which holds kTailleBuff characters); the number of characters appended.
// PostScript reads "12.5" only: the numbers are written in the C locale, whatever the user's.
int Ajouter(char* buffer, const char* format, ...) __attribute__((format(printf, 2, 3)));
int Ajouter(char* buffer, const char* format, ...) {
  // The buffer must already be a terminated string. Text that does not fit is cut by vsnprintf,
  // and the count returned is measured afterwards, so it covers only what was really stored.
  const size_t deja = std::strlen(buffer);
  if (deja + 1 >= static_cast<size_t>(kTailleBuff)) return 0;
  const platform::ScopedCNumbers nombresC;
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer + deja, kTailleBuff - deja, format, args);
  va_end(args);
  return static_cast<int>(std::strlen(buffer) - deja);
}

}  // namespace

TDessinPrinter::TDessinPrinter() : fPSState(kPostScriptEnd), fQDOrigin{0, 0} { fImprimante = 1; }

TDessinPrinter::~TDessinPrinter() = default;

bool TDessinPrinter::PostScript() const {
  return PS_USE_POSTSCRIPT != 0 && gHandlePicComment != nullptr;
}

// =============================================================================================
// Globals

void TDessinPrinter::ResetPostScriptOptions(const PrintingParam* p) {
  // The defaults 0, 3, 6, 9, 12 stand when p is null; otherwise all five are replaced by ten times
  // the parameter, so 0.25 becomes 2.5.
  for (int i = 0; i < 5; ++i) PS_LINEWIDTH[i] = static_cast<float>(3 * i);
  if (p == nullptr) return;
  for (int i = 0; i < 5; ++i) PS_LINEWIDTH[i] = static_cast<float>(p->fEpaisseur[i].Get() * 10.0);
}

int16_t TDessinPrinter::AllouerBufferPostScript(int32_t size) {
  // Releasing first lets the function be called again without losing the earlier buffer. If the
  // allocation then fails, the handle stays null and PostScript() answers false.
  LibererBufferPostScript();
  gHandlePicComment = platform::newHandleClear(size);
  if (gHandlePicComment == nullptr) return 512;
  platform::lockHandle(gHandlePicComment);
  return 0;
}

void TDessinPrinter::LibererBufferPostScript() {
  if (gHandlePicComment == nullptr) return;
  platform::unlockHandle(gHandlePicComment);
  platform::disposeHandle(gHandlePicComment);
  gHandlePicComment = nullptr;
}

int TDessinPrinter::TemporaireResetPen(char* buffer, int16_t width, int16_t lineType) {
  const size_t debut = std::strlen(buffer);
  // Width indices above 4 have no entry of their own: the widest pen is taken.
  const int indice = std::clamp<int>(width, 0, 4);
  Ajouter(buffer, "%s %.2f setlinewidth ", PS_EOL, static_cast<double>(PS_LINEWIDTH[indice]));
  // The dash unit grows with the pen, but never falls below 2: type 1 gives [40 20] at widths 0
  // and 1, and [100 50] at width 4.
  const int b = std::max(2, width + 1);
  const Tirets& t = lineType >= 0 && lineType < 16 ? kTirets[lineType] : kTirets[0];
  if (t.n == 0) {
    Ajouter(buffer, "[] 0 setdash ");
  } else {
    Ajouter(buffer, "[");
    for (int i = 0; i < t.n; ++i) Ajouter(buffer, i == 0 ? "%d" : " %d", t.v[i] * b);
    Ajouter(buffer, "] 0 setdash ");
  }
  Ajouter(buffer, "%s ", PS_EOL);
  return static_cast<int>(std::strlen(buffer) - debut);
}

int TDessinPrinter::TexteStylo(char* buffer) {
  return TemporaireResetPen(buffer, static_cast<int16_t>(fEpaisseur), static_cast<int16_t>(fType));
}

bool TDessinPrinter::FacteursEchelle(double k, int32_t rh, int32_t* f, int32_t* g) {
  // Written as a negated test so that a NaN is refused as well as zero and negative values.
  if (!(k > 0) || rh <= 0) return false;
  const double e = k * 2540.0 / rh;
  // f/g approximates 1/e, and the numerator shrinks as e grows to keep the denominator within 32
  // bits. With k = 1 and rh = 300, e is about 8.4667, giving 100000/846666, or about 300/2540.
  const int32_t num = e < 10 ? 100000 : e < 100 ? 10000 : 1000;
  const double den = std::trunc(e * num);
  // A denominator that would be zero or overflow is refused before f and g are written, so the
  // caller's values stay untouched.
  if (!(den >= 1) || den > 2147483647.0) return false;
  *f = num;
  *g = static_cast<int32_t>(den);
  return true;
}

// =============================================================================================
// PostScript blocks

int16_t TDessinPrinter::SendPostScript(const char* text, uint8_t withEndOfLine) {
  // Without a buffer the text is dropped and the result is still 0. The text is passed as an
  // argument to "%s", so a percent sign in it, as in a PostScript comment, is not read as a
  // format.
  if (text == nullptr || gHandlePicComment == nullptr) return 0;
  if (withEndOfLine != 0)
    MyPicComment(gHandlePicComment, 0, "%s%s", text, PS_EOL);
  else
    MyPicComment(gHandlePicComment, 0, "%s", text);
  return 0;
}

// The ordinary drawing waiting on the page is behind the comment: the surface takes the calls in
// order, so nothing needs flushing first.
void TDessinPrinter::StartPostScript() {
  // The state makes repeated calls harmless: the file copy calls this for each line, and only the
  // first opens the block.
  if (fPSState == kPostScriptBegin) return;
  if (platform::gfx::Surface* port = Port()) port->picComment(kPostScriptBegin, nullptr, 0);
  fPSState = kPostScriptBegin;
}

void TDessinPrinter::StopPostScript() {
  if (fPSState != kPostScriptBegin) return;
  // Must go out while the block is still open: it paints the path that DrawPLineRc leaves
  // unstroked.
  SendPostScript(" stroke ", 1);
  if (platform::gfx::Surface* port = Port()) port->picComment(kPostScriptEnd, nullptr, 0);
  fPSState = kPostScriptEnd;
}

void TDessinPrinter::CopierFichierPostScript(const char* name) {
  FILE* f = fopenInExeDir(name, "r");
  if (f == nullptr) return;
  while (std::fgets(gBuff, kTailleBuff, f) != nullptr) {
    // The first line containing FIN ends the copy and is not sent itself.
    if (std::strstr(gBuff, "FIN") != nullptr) break;
    // Opened only once there is a line to send, so a missing or empty file leaves no block behind.
    // The caller closes it.
    StartPostScript();
    RemplacerCaract(gBuff, '\n', '\r');
    SendPostScript(gBuff, 0);
  }
  std::fclose(f);
}

// =============================================================================================
// Primitives

void TDessinPrinter::DrawStyledLine(DevPointReel* a, DevPointReel* b) {
  if (!PostScript()) {
    TDessinDevice::DrawStyledLine(a, b);
    return;
  }
  ResetPen();
  StartPostScript();
  TDessinDevice::DrawStyledLine(a, b);
  gBuff[0] = 0;
  TexteStylo(gBuff);
  Ajouter(gBuff, "%.1f %.1f moveto %.1f %.1f lineto stroke ", a->x, a->y, b->x, b->y);
  SendPostScript(gBuff, 1);
  StopPostScript();
}

void TDessinPrinter::DrawPLineRc(DevPointReel* points, uint16_t n) {
  if (n == 0) return;
  ResetPen();
  const bool ps = PostScript();
  if (ps) {
    // The pen, the start and each point go out as separate comments, so the length of the polyline
    // is not limited by the size of gBuff.
    StartPostScript();
    gBuff[0] = 0;
    TexteStylo(gBuff);
    SendPostScript(gBuff, 1);
    gBuff[0] = 0;
    Ajouter(gBuff, "%.1f %.1f moveto ", points[0].x, points[0].y);
    SendPostScript(gBuff, 1);
  }
  // On a context the segments join one path, stroked once at the end; the flag then returns to the
  // caller's value.
  const bool ouvert = fCheminOuvert;
  if (fContexteCourant != nullptr) {
    fContexteCourant->beginPath();
    fCheminOuvert = true;
  }
  for (uint16_t i = 1; i < n; ++i) {
    TDessinDevice::DrawStyledLine(&points[i - 1], &points[i]);
    if (ps) {
      gBuff[0] = 0;
      Ajouter(gBuff, "%.1f %.1f lineto ", points[i].x, points[i].y);
      SendPostScript(gBuff, 1);
    }
  }
  if (fContexteCourant != nullptr) {
    fContexteCourant->strokePath();
    fCheminOuvert = ouvert;
  }
  if (ps) StopPostScript();
}

int16_t TDessinPrinter::DrawArcRc(DevRectReel* r, DevPointReel* s, DevPointReel* e,
                                  double* angles) {
  if (!PostScript()) return TDessinDevice::DrawArcRc(r, s, e, angles);
  ResetPen();
  const double xc = (r->left + r->right) / 2, yc = (r->top + r->bottom) / 2;
  // Mean of the half-width and half-height, whatever the order of the corners: a 100 by 80 box
  // gives 45.
  const double rayon = (std::fabs(r->right - r->left) + std::fabs(r->bottom - r->top)) / 4;
  StartPostScript();
  const int16_t status = TDessinDevice::DrawArcRc(r, s, e, angles);
  // Overwrites the buffer, so no reset is needed; the stroke comes before the new pen settings.
  std::snprintf(gBuff, kTailleBuff, "stroke ");
  TexteStylo(gBuff);
  // Device y runs downwards: the angles are negated and the arc drawn clockwise.
  const double a1 = -TAngle(angles[0], 0.0).GetAngleDegres();
  const double a2 = -TAngle(angles[1], 0.0).GetAngleDegres();
  // Two zero angles mean a full circle, since arcn from 0 to 0 would sweep nothing. A negated zero
  // still compares equal to 0.
  if (a1 != 0 || a2 != 0)
    Ajouter(gBuff, "%.1f %.1f %.1f %.1f %.1f arcn stroke ", xc, yc, rayon, a1, a2);
  else
    Ajouter(gBuff, "%.1f %.1f %.1f 0 360 arc stroke ", xc, yc, rayon);
  SendPostScript(gBuff, 1);
  StopPostScript();
  return status;
}

void TDessinPrinter::FillAreaRc(uint16_t n, double* xy) {
  TDessinDevice::FillAreaRc(n, xy);
  if (PostScript()) gCORRIGE_FILL = 0;
}

int16_t TDessinPrinter::DrawTextRc(DevPointReel* origin, DevPointReel* b, DevPointReel* c,
                                   double size, double extent, double angle, double v,
                                   uint8_t flag, const platform::gfx::TextLayout* layout,
                                   uint32_t offset, uint32_t length) {
  if (PostScript()) return flag;
  return TDessinDevice::DrawTextRc(origin, b, c, size, extent, angle, v, flag, layout, offset,
                                   length);
}

// =============================================================================================
// Pages

void TDessinPrinter::BeginDrawing(uint8_t erase) {
  TDessin::BeginDrawing(erase);
  if (PostScript()) CopierFichierPostScript("PS_BEGIN.KIV");
  // Closes the block the prologue opened, so that ordinary drawing starts outside it.
  if (fPSState == kPostScriptBegin) StopPostScript();
}

void TDessinPrinter::EndDrawing(BaseDD* base) {
  // The epilogue is sent and its block closed before the base class ends the drawing.
  if (PostScript()) CopierFichierPostScript("PS_END.KIV");
  if (fPSState == kPostScriptBegin) StopPostScript();
  TDessin::EndDrawing(base);
}
