// TDessinPrinter: the drawing device of a document's print view. A model device that draws into the
// print job's page; in PostScript mode it also writes lines, polylines and arcs as PostScript text
// in picture comments (190 begin, 192 text, 191 end) with the print pens' widths and dash arrays,
// and copies the prologue "PS_BEGIN.KIV" and epilogue "PS_END.KIV" into every page.
#pragma once

#include <cstdint>

#include "render/TDessin.h"

class PrintingParam;

// PostScript mode is on (1 at start; the application clears it when context drawing is on, a
// print with Option held clears it for that print).
extern uint8_t PS_USE_POSTSCRIPT;
// End of line of the PostScript text.
extern const char* PS_EOL;
// PostScript line width of each width index 0..4.
extern float PS_LINEWIDTH[5];

// Picture comment kinds of PostScript.
constexpr int16_t kPostScriptBegin = 190;
constexpr int16_t kPostScriptEnd = 191;
constexpr int16_t kPostScriptHandle = 192;

class TDessinPrinter : public TDessin {
 public:
  TDessinPrinter();
  ~TDessinPrinter() override;

  platform::gfx::IntPoint GetQDOrigin() const { return fQDOrigin; }
  void SetQDOrigin(platform::gfx::IntPoint origin) { fQDOrigin = origin; }
  // 190 while a PostScript block is open, 191 otherwise.
  uint8_t GetPSState() const { return fPSState; }

  int16_t SendPostScript(const char* text, uint8_t withEndOfLine);
  void StartPostScript();
  void StopPostScript();

  // Width indices 0..4 back to 0, 3, 6, 9, 12; with a block, pen i + 1's width in millimetres
  // times 10.
  static void ResetPostScriptOptions(const PrintingParam* p);
  // The picture comment buffer: 0, or 512 when it cannot be had (then no PostScript is sent).
  static int16_t AllouerBufferPostScript(int32_t size);
  static void LibererBufferPostScript();
  // Appends the pen's PostScript (line width and dash array) to buffer, which holds room for
  // 1024 characters; the number of characters appended. A width index above 4 takes entry 4.
  static int TemporaireResetPen(char* buffer, int16_t width, int16_t lineType);

  // The print scale of a printer of rh dots per inch at scale 1:k as the device fraction f / g:
  // e = k × 2540 / rh model units per dot, g = trunc(e × f), f = 100000 below 10, 10000 below
  // 100, else 1000. False (nothing written) when k or rh is not positive.
  static bool FacteursEchelle(double k, int32_t rh, int32_t* f, int32_t* g);

  void DrawPLineRc(DevPointReel* points, uint16_t n) override;
  int16_t DrawTextRc(DevPointReel* origin, DevPointReel* b, DevPointReel* c, double size,
                     double extent, double angle, double, uint8_t flag,
                     const platform::gfx::TextLayout* layout, uint32_t offset,
                     uint32_t length) override;
  void DrawStyledLine(DevPointReel* p1, DevPointReel* p2) override;
  void DrawLigneDevice(const LigneDevice& l) override {
    DevPointReel a = l.debut, b = l.fin;
    DrawStyledLine(&a, &b);
  }
  std::optional<platform::gfx::PixelGrid> GrilleLignes() const override { return std::nullopt; }
  int16_t DrawArcRc(DevRectReel* r, DevPointReel* s, DevPointReel* e, double* angles) override;
  using TDessinDevice::DrawArcRc;
  void FillAreaRc(uint16_t n, double* xy) override;
  void BeginDrawing(uint8_t erase) override;
  void EndDrawing(BaseDD* base) override;

  // Copies a prologue or epilogue file of the application's folder into the page, up to the
  // first line holding "FIN"; nothing when it cannot be opened.
  void CopierFichierPostScript(const char* name);

 private:
  bool PostScript() const;
  // The PostScript of the wanted pen into gBuff; its length.
  int TexteStylo(char* buffer);

  uint8_t fPSState;
  platform::gfx::IntPoint fQDOrigin;
  // Inside the device's own line drawing of a polyline (the PostScript goes out once).
  bool fDansPolyligne = false;
};
