// The drawing device: pen, primitives, port dash walk and polygon fill (Part of the device root),
// the offscreen picture, its flush clock and the rubber-band overlay, and the device's text step.
#include "render/TDessinDevice.h"

#include <cmath>
#include <cstring>

#include "database/StyleTexte.h"
#include "foundation/KivPrintf.h"
#include "foundation/Liste.h"
#include "foundation/Messages.h"
#include "foundation/Numeric.h"
#include "foundation/Palette.h"
#include "geometry/Geo2D.h"
#include "params/PreferenceApp.h"
#include "params/PreferenceDoc.h"
#include "params/PrintingParam.h"
#include "platform/Clock.h"
#include "platform/Resources.h"
#include "render/Fontes.h"

using platform::LongRect;
using platform::gfx::IntPoint;
using platform::gfx::Surface;

// SelectPen's type is an index into this table, which ITDessinDevice copies into each device's own
// table. The port's dash walk reads a mask from its lowest bit upwards. Type 16, whose mask is 0,
// draws nothing on a port.
const uint32_t gSysLineType[17] = {
    0xFFFFFFFF, 0x00FF00FF, 0x0F0F0F0F, 0x8C7F8C7F, 0xCCCFCCCF, 0x0000FFFF,
    0xFFFFFFCC, 0xFFFFFCCC, 0xFFFFCCCC, 0xFFF9FFCC, 0xFFCFFCCC, 0xFF3FCCCC,
    0xFFFFFCFC, 0xFFFCFCFC, 0xF0000000, 0x0FFFFFFF, 0x00000000,
};
// Gates the overlay in SetReticuleContext and the early switch to the background colour in
// SelectPen. Drawing itself goes by whether fContexteCourant is set, not by this flag.
bool gUseQuartz = false;
// Chooses how FillAreaRc completes a polygon on a port: 1 frames a copy moved by one unit, 2
// frames it under a moved origin, 3 fills it again under a moved origin, 4 frames it with a pen of
// one pixel. Another value adds nothing.
int16_t gCORRIGE_FILL = 4;
// Tick of the last flush, shared by all devices: a flush of one device also delays the next
// unforced flush of another.
uint32_t gTickStartFlushRel = 0;
bool goutline = true;

namespace {

// Marks the applied type or width as unknown, so that the next ResetPen finds a difference and
// pushes the wanted one.
constexpr uint32_t kRien = 0xFFFF;
constexpr uint32_t kCouleurRien = 0xFFFFFFFF;
constexpr double kDeuxPi = 2.0 * 3.14159265358979323846;

int32_t Arrondi(double v) { return arrondit(v); }

platform::gfx::RGB16 Large(uint32_t packed) {
  const RGBColour c = BColor2RGBColor(packed);
  return {c.red, c.green, c.blue};
}

// Brings an angle into one turn from 0. std::fmod keeps the sign of its argument, so a negative
// remainder is lifted by a turn: -π/2 becomes 3π/2.
double Normalise(double a) {
  a = std::fmod(a, kDeuxPi);
  if (a < 0) a += kDeuxPi;
  return a;
}

}  // namespace

// Dash lengths for a context, drawn and skipped alternately; a port uses the bit masks of the
// device's table instead. The reference is to static storage, so it stays valid after the call.
const std::vector<double>& LongueursTirets(int32_t type) {
  // The sixteen line types; type 0 is solid.
  static const std::vector<double> kLongueurs[16] = {
      {},
      {10, 10},
      {5, 5},
      {25, 5, 3, 5},
      {25, 5, 3, 5, 3, 5},
      {50, 50},
      {75, 5, 3, 5},
      {75, 5, 3, 5, 3, 5},
      {75, 5, 3, 5, 3, 5, 3, 5},
      {75, 5, 75, 5, 3, 5},
      {75, 5, 75, 5, 3, 5, 3, 5},
      {75, 5, 75, 5, 3, 5, 3, 5, 3, 5},
      {75, 5, 25, 5},
      {75, 5, 25, 5, 25, 5},
      {5, 75},
      {75, 5},
  };
  // Types beyond the sixteen, such as those AddPatternLine creates, come out solid on a context
  // whatever their mask.
  static const std::vector<double> kPlein;
  return type >= 0 && type < 16 ? kLongueurs[type] : kPlein;
}

// =============================================================================================
// Drawing system

int16_t TDessinDevice::InitDessinSystem() {
  ResetColourMapping();
  (void)ToClutTable();
  // Paired with ReleaseDessinSystem, which frees these fill buffers; they belong to the whole
  // drawing system, not to one device.
  AllouerBuffersFillArea(2000);
  return 0;
}

void TDessinDevice::ReleaseDessinSystem() { LibererBuffersFillArea(); }

// =============================================================================================
// Life cycle and ports

TDessinDevice::TDessinDevice()
    : fImprimante(0),
      fProprietaire(nullptr),
      fPreference(nullptr),
      fPort(nullptr),
      fModeDessin(0),
      fOffScreen(nullptr),
      fKeepLocked(0),
      fPixelsLocked(0),
      fContexteCourant(nullptr),
      fLastFontName{},
      fLastFontSize(0),
      fViewContext(nullptr),
      fReticuleContext(nullptr),
      fRectDevice{0, 0, 0, 0},
      fLineTypes(nullptr),
      fBornes{0, 0, 0, 0},
      fTypeApplique(kRien),
      fType(0),
      fEpaisseurAppliquee(kRien),
      fEpaisseur(0),
      fCouleurAppliquee(kCouleurRien),
      fCouleur(ColorFromClut(0)),
      fBrosseAppliquee(0),
      fBrosse(0),
      fWrMode(kModeCopie),
      fEchelleH(1.0),
      fEchelleV(1.0),
      fPhase(0),
      fPolice(0),
      fPoliceAppliquee(0),
      fTaille(0),
      fTailleAppliquee(0),
      fTailleEchelle(0),
      fFace(0),
      fFaceAppliquee(0),
      fValeur1(0),
      fValeur1Appliquee(0),
      fValeur2(0),
      fValeur2Appliquee(0),
      fCouleurFond(nullptr),
      fPlumesImpression(0),
      fPosition{0, 0},
      fCheminOuvert(false) {}

// The device owns its line type table and its offscreen picture. The port, the contexts, the owner
// and the preferences are not deleted here.
TDessinDevice::~TDessinDevice() {
  delete fLineTypes;
  delete fOffScreen;
}

// May be called again on the same device: the former table is deleted first, and line types added
// since then are lost. Returns 1 when the table can't be made or filled, otherwise 0.
int16_t TDessinDevice::ITDessinDevice(TView* owner, uint8_t printPens, uint8_t) {
  delete fLineTypes;
  fProprietaire = owner;
  fPlumesImpression = printPens;
  fEchelleH = fEchelleV = 1.0;
  fLineTypes = new Table;
  if (fLineTypes == nullptr || fLineTypes->ITable(4) != 0) return 1;
  // Ajouter gives 0 on failure. The order of insertion fixes the type numbers: the first mask
  // becomes element 1 of the table, which is type 0.
  for (uint32_t mask : gSysLineType)
    if (fLineTypes->Ajouter(&mask) == 0) return 1;
  return 0;
}

// Adopts the port on the first call and afterwards only makes sure that a port of this device is
// current. While one is held, a different argument is not adopted: ReleaseDrawPort has to come
// first.
int16_t TDessinDevice::GetDrawPort(Surface* port, uint8_t) {
  if (port == nullptr) {
    KivPrintf("TDessinDevice::GetDrawPort: no window given (printing)");
    return 0;
  }
  if (fPort == nullptr) {
    platform::gfx::setCurrentPort(port);
    fPort = port;
    // A new port starts with its own pen: what was applied to the last one is not on it.
    PenNotApplied();
  } else if (Port() != fPort && (fOffScreen == nullptr || Port() != fOffScreen)) {
    // Reached only when a foreign port is current. If the offscreen picture is current it is left
    // so, and a drawing in progress into it goes on.
    platform::gfx::setCurrentPort(fPort);
  }
  return 0;
}

// The current port is cleared only if it is the held one, so another device's port stays current.
// Forgetting fPort lets the next GetDrawPort adopt a new one.
int16_t TDessinDevice::ReleaseDrawPort(Surface*, uint8_t) {
  if (Port() == fPort) platform::gfx::setCurrentPort(nullptr);
  fPort = nullptr;
  return 0;
}

// With a context set, the primitives draw on it; with null they go back to the current port. The
// new target doesn't have this pen yet, hence the invalidation.
void TDessinDevice::SetCurrentCGContext(Surface* context) {
  fContexteCourant = context;
  PenNotApplied();
}

// To be called whenever the target surface changes, since ResetPen pushes differences only. The
// brush goes back to 0, not to a marker: a wanted brush 0 therefore pushes no pattern afterwards.
void TDessinDevice::PenNotApplied() {
  fTypeApplique = kRien;
  fEpaisseurAppliquee = kRien;
  fCouleurAppliquee = kCouleurRien;
  fBrosseAppliquee = 0;
}

// =============================================================================================
// Pen

void TDessinDevice::SelectPen(uint32_t type, uint32_t width, uint32_t colour) {
  // Only records what is wanted; the next primitive pushes it through ResetPen. The brush returns
  // to 0, so SelectBrush must come after SelectPen.
  fType = static_cast<int32_t>(type);
  fEpaisseur = static_cast<int32_t>(width);
  fCouleur = colour;
  fBrosse = 0;
  if (gUseQuartz && fWrMode == kModeEfface)
    fCouleur = fCouleurFond != nullptr ? *fCouleurFond : ColorFromClut(15);
  PrintingParam* print = fPreference != nullptr ? fPreference->fPrintingParam : nullptr;
  if (fPlumesImpression != 0 && print != nullptr) {
    // The pen width serves as the index of the printing pen, kept within the five entries: width 7
    // takes the colour of pen 4.
    const int32_t w = std::clamp<int32_t>(static_cast<int32_t>(width), 0, 4);
    // Lines in the working-plane colour or the selection colour keep it in print, even when the
    // printing pens impose theirs.
    const bool reservee = gPref != nullptr && (colour == gPref->fCouleurPlanTravail.GetValeur() ||
                                               colour == gPref->fCouleurSelection.GetValeur());
    if (print->fCouleurPlumes != 0 && !reservee) fCouleur = print->fCouleur[w].GetValeur();
    // Without printing pen widths every line falls back to width 0, the thinnest, whatever was
    // asked for.
    if (print->fEpaisseurPlumes == 0) fEpaisseur = 0;
  }
}

// Replaces the colour of the last SelectPen but leaves its type and width. The pattern reaches the
// port at the next ResetPen.
void TDessinDevice::SelectBrush(uint32_t brush, uint32_t colour) {
  fBrosse = static_cast<int32_t>(brush);
  fCouleur = colour;
}

// Gives back the former mode so that a caller can restore it. Only the port current at this moment
// receives the pen mode; a context gets nothing here and shows the erase mode through the
// background colour that ResetPen picks.
int16_t TDessinDevice::SetWrMode(int16_t mode) {
  const int16_t previous = fWrMode;
  fWrMode = mode;
  if (Surface* port = Port()) {
    using platform::gfx::PenMode;
    port->penMode(mode == 0 || mode == 3 ? PenMode::kXor
                  : mode == 2            ? PenMode::kBic
                                         : PenMode::kCopy);
  }
  return previous;
}

void TDessinDevice::SetBColor(uint32_t colour) {
  if (Surface* port = Port()) port->backColour(Large(colour));
}

// Both surfaces get the same background, so an erase looks alike in the picture and on the port.
// Without a held port neither is touched. Colour 15 of the table stands in when no background is
// set.
void TDessinDevice::ApplyBackGroundColor() {
  if (fPort == nullptr) return;
  const uint32_t fond = fCouleurFond != nullptr ? *fCouleurFond : ColorFromClut(15);
  if (fOffScreen != nullptr) fOffScreen->backColour(Large(fond));
  fPort->backColour(Large(fond));
}

// Types count from 0 and table elements from 1. An unknown type gives 0, which DrawStyledLinePort
// takes as nothing to draw.
uint32_t TDessinDevice::GetPatternLine(uint32_t type) {
  if (fLineTypes == nullptr) return 0;
  const auto* mask = static_cast<const uint32_t*>(fLineTypes->GetElement(type + 1));
  // The mask is copied before UnlockAll, because the pointer into the table should not be used
  // after the unlock.
  const uint32_t m = mask != nullptr ? *mask : 0;
  fLineTypes->UnlockAll();
  return m;
}

uint32_t TDessinDevice::GetNbPatternLine() const {
  return fLineTypes != nullptr ? fLineTypes->GetNbElem() : 0;
}

// Returns the type of the mask, and an existing one when the mask is already there, so repeated
// calls don't grow the table. After initialisation 17 masks are present: a new one becomes element
// 18 and is returned as type 17. Gives -1 without a table or when adding fails, -2 when the table
// is full.
int32_t TDessinDevice::AddPatternLine(uint32_t mask) {
  if (fLineTypes == nullptr) return -1;
  const uint32_t n = fLineTypes->GetNbElem();
  for (uint32_t t = 0; t < n; ++t)
    if (GetPatternLine(t) == mask) return static_cast<int32_t>(t);
  if (n > 32766) return -2;
  const uint32_t i = fLineTypes->Ajouter(&mask);
  return i == 0 ? -1 : static_cast<int32_t>(i - 1);
}

// Gives the wanted pen, not the applied one, with the changes SelectPen made for printing or
// erasing. A null pointer skips that value.
void TDessinDevice::GetPen(uint32_t* type, uint32_t* width, uint32_t* colour) const {
  if (type) *type = static_cast<uint32_t>(fType);
  if (width) *width = static_cast<uint32_t>(fEpaisseur);
  if (colour) *colour = fCouleur;
}

// Line width for a context. On screen, width 2 gives 3.0; on a printer without printing parameters
// it gives 0.75; with them, the width stored for that pen is scaled, the index held within 0 to 4.
double TDessinDevice::LargeurContexte(int32_t w) const {
  if (fImprimante == 0) return w + 1.0;
  PrintingParam* print = fPreference != nullptr ? fPreference->fPrintingParam : nullptr;
  if (print == nullptr) return (w + 1) * 0.25;
  return static_cast<double>(print->fEpaisseur[std::clamp(w, 0, 4)]) * 2.834645669291339;
}

// Pushes what changed of the wanted pen: line type, width, colour (the background colour in write
// mode 2) and brush.
void TDessinDevice::ResetPen() {
  Surface* ctx = fContexteCourant;
  Surface* port = Port();
  // The type is sent to a context only. A port has no dash of its own here: DrawStyledLinePort
  // produces it by walking the mask.
  if (fType != fTypeApplique) {
    fTypeApplique = fType;
    if (ctx != nullptr)
      ctx->setLineDash(0.0, LongueursTirets(fType));
  }
  if (fEpaisseur != fEpaisseurAppliquee) {
    // Marked as applied even if there is neither context nor port, so a surface that arrives later
    // needs PenNotApplied to receive the pen.
    fEpaisseurAppliquee = fEpaisseur;
    if (ctx != nullptr)
      ctx->setLineWidth(LargeurContexte(fEpaisseur));
    else if (port != nullptr)
      port->penSize(static_cast<int16_t>(fEpaisseur + 1), static_cast<int16_t>(fEpaisseur + 1));
  }
  // This overwrites the wanted colour itself. After leaving the erase mode the colour must be
  // selected again, or lines go on in the background colour.
  if (fWrMode == kModeEfface)
    fCouleur = fCouleurFond != nullptr ? *fCouleurFond : ColorFromClut(15);
  if (fCouleur != fCouleurAppliquee) {
    const platform::gfx::RGB16 c = Large(fCouleur);
    if (ctx != nullptr) {
      // The 16-bit channels become fractions from 0 to 1. Stroke and fill colour are set together,
      // so lines and filled areas share one pen colour.
      ctx->setStrokeColour(c.red / 65535.0, c.green / 65535.0, c.blue / 65535.0, 1.0);
      ctx->setFillColour(c.red / 65535.0, c.green / 65535.0, c.blue / 65535.0, 1.0);
    } else if (port != nullptr) {
      port->foreColour(c);
    }
    fCouleurAppliquee = fCouleur;
  }
  if (fBrosse != fBrosseAppliquee) {
    const platform::PatternList* list = platform::ResourceBundle::shared().findPatternList(1000);
    // Brushes count from 0 and the patterns of the list from 1. A missing pattern leaves the
    // port's former one in place, and the brush still counts as applied, so it isn't looked up
    // again.
    const platform::Pattern* pattern = list != nullptr ? list->at(fBrosse + 1) : nullptr;
    if (port != nullptr && pattern != nullptr) {
      platform::gfx::Pattern8 p;
      std::memcpy(p.rows, pattern->rows, 8);
      port->penPattern(p);
    }
    fBrosseAppliquee = fBrosse;
  }
}

// =============================================================================================
// Primitives

void TDessinDevice::MoveToRc(double x, double y) {
  ResetPen();
  if (fContexteCourant != nullptr) {
    // A context needs the start point when the segment is built, so LineToRc takes it from here; a
    // port keeps its own position.
    fPosition = {x, y};
  } else if (Surface* port = Port()) {
    port->moveTo(Arrondi(x), Arrondi(y));
  }
}

void TDessinDevice::LineToRc(double x, double y) {
  ResetPen();
  if (fContexteCourant != nullptr) {
    DevPointReel from = fPosition;
    DevPointReel to{x, y};
    // Alone, the segment is a path of its own and is stroked at once. Between StartPath and
    // EndPath it is only added, and the stroke comes with EndPath.
    if (!fCheminOuvert) fContexteCourant->beginPath();
    DrawStyledLine(&from, &to);
    if (!fCheminOuvert) fContexteCourant->strokePath();
    fPosition = to;
  } else if (Surface* port = Port()) {
    port->lineTo(Arrondi(x), Arrondi(y));
  }
}

// On a context this only adds the segment to the path, and the caller must begin and stroke it. On
// a port it draws straight away.
void TDessinDevice::DrawStyledLine(DevPointReel* p1, DevPointReel* p2) {
  if (fContexteCourant != nullptr) {
    fContexteCourant->moveToPoint(p1->x, p1->y);
    fContexteCourant->addLineToPoint(p2->x, p2->y);
    return;
  }
  DrawStyledLinePort(*p1, *p2);
}

// Shortcut for the thin solid line on a port: the integer ends prepared beforehand are used as
// they are, with no rounding here. Any other pen, or a context, takes the real ends through
// DrawStyledLine.
void TDessinDevice::DrawLigneDevice(const LigneDevice& l) {
  if (fContexteCourant == nullptr && fType == 0 && fEpaisseur == 0) {
    Surface* port = Port();
    ResetPen();
    if (port == nullptr) return;
    port->moveTo(l.x0, l.y0);
    port->lineTo(l.x1, l.y1);
    return;
  }
  DevPointReel a = l.debut, b = l.fin;
  DrawStyledLine(&a, &b);
}

// No grid means that lines can't be prepared as pixels: on a context, without a port, or when the
// port itself offers none.
std::optional<platform::gfx::PixelGrid> TDessinDevice::GrilleLignes() const {
  if (fContexteCourant != nullptr) return std::nullopt;
  const Surface* port = Port();
  return port != nullptr ? port->pixelGrid() : std::nullopt;
}

bool TDessinDevice::PoserPixels(const platform::gfx::PixelGrid& grille, const uint32_t* pixels,
                                size_t n, platform::gfx::IntPoint fin) {
  // Prepared pixels stand for thin solid lines only. With dashes, a wider pen or a context, false
  // tells the caller to draw the lines itself.
  if (fContexteCourant != nullptr || fType != 0 || fEpaisseur != 0) return false;
  Surface* port = Port();
  // The pen must be on the port before the pixels are drawn, as for a line.
  ResetPen();
  return port != nullptr && port->drawPixels(grille, pixels, n, fin);
}

// The dash walk of the port. The ends are ordered so that the walk runs from (x min, y min) to
// (x max, y max) and each output point is reflected back, so the pattern always starts at p1. The
// midpoint rule steps one unit along the major axis, visiting the start up to, not including, the
// end. Each mask bit covers n + 1 steps; the phase carries over to the next line of the pass.
void TDessinDevice::DrawStyledLinePort(const DevPointReel& p1, const DevPointReel& p2) {
  Surface* port = Port();
  ResetPen();
  if (port == nullptr) return;
  if (fType == 0 && fEpaisseur == 0) {
    port->moveTo(Arrondi(p1.x), Arrondi(p1.y));
    port->lineTo(Arrondi(p2.x), Arrondi(p2.y));
    return;
  }
  const uint32_t m = GetPatternLine(static_cast<uint32_t>(fType));
  // An empty mask has no dash to show, so the walk is skipped and the phase stays where it was.
  if (m == 0) return;
  // A pen of width w paints w + 1 units, so wide lines are moved towards smaller x and y by ox and
  // -oy to centre them. n lengthens the dashes with the width: one mask bit covers 1 step at width
  // 0 and 6 at width 4.
  int32_t ox = 0, oy = 0, n = 0;
  switch (fEpaisseur) {
    case 1: n = 2; break;
    case 2: ox = 1, oy = -1, n = 3; break;
    case 3: ox = 1, oy = -1, n = 4; break;
    case 4: ox = 2, oy = -2, n = 5; break;
    default: break;
  }
  if (fType == 0) {
    port->moveTo(Arrondi(p1.x - ox), Arrondi(p1.y + oy));
    port->lineTo(Arrondi(p2.x - ox), Arrondi(p2.y + oy));
    return;
  }
  const int32_t x1 = Arrondi(p1.x), y1 = Arrondi(p1.y), x2 = Arrondi(p2.x), y2 = Arrondi(p2.y);
  const int32_t xmin = std::min(x1, x2), xmax = std::max(x1, x2);
  const int32_t ymin = std::min(y1, y2), ymax = std::max(y1, y2);
  // From p1 = (10, 0) to p2 = (0, 4) the walk runs over x from 0 to 10, and only x is reflected:
  // the first point, x = 0, is output as 0 + 10 - 0 = 10, which is p1.
  const bool refletX = x1 > x2, refletY = y1 > y2;
  const int32_t dx = xmax - xmin, dy = ymax - ymin;
  // Equal extents count as y-major. When both ends round to the same point, pas is 0 and nothing
  // is drawn.
  const bool majeurY = dy >= dx;
  const int32_t pas = majeurY ? dy : dx;
  const int32_t mineur = majeurY ? dx : dy;
  int32_t x = xmin, y = ymin;
  // For extents 10 and 4 the error starts at 2 * 4 - 10 = -2. After one step it is 6, so the
  // second step also advances the minor axis and leaves 6 - 20 + 8 = -6. Over the ten steps the
  // minor axis advances four times.
  int32_t erreur = 2 * mineur - pas;
  int32_t compteur = 0;
  bool bit = false, baisse = false;
  IntPoint dernier;
  for (int32_t i = 0; i < pas; ++i) {
    // A bit is read when the counter is at 0, then held for n more steps. The counter starts
    // afresh with each line while fPhase persists, so the next line begins with a new bit even if
    // the last one was cut short.
    if (compteur == 0) {
      bit = ((m >> fPhase) & 1u) != 0;
      // Wraps from bit 31 back to bit 0, so the 32-bit pattern repeats without a gap.
      fPhase = static_cast<int16_t>((fPhase + 1) & 31);
      compteur = n;
    } else {
      --compteur;
    }
    if (bit) {
      double px = refletX ? xmin + xmax - x : x;
      double py = refletY ? ymin + ymax - y : y;
      // Points beyond the bounds are pressed onto the border, not dropped. The inner std::max
      // keeps the upper limit from falling below the lower one, which std::clamp does not allow,
      // when the bounds are reversed.
      px = std::clamp(px - ox, fBornes.left, std::max(fBornes.left, fBornes.right));
      py = std::clamp(py + oy, fBornes.top, std::max(fBornes.top, fBornes.bottom));
      // The last lit point is remembered because a dash is closed only once an unlit bit is met,
      // when the walk has already moved past its end.
      dernier = {Arrondi(px), Arrondi(py)};
      if (!baisse) {
        port->moveTo(dernier.h, dernier.v);
        baisse = true;
      }
    } else if (baisse) {
      port->lineTo(dernier.h, dernier.v);
      baisse = false;
    }
    if (majeurY)
      ++y;
    else
      ++x;
    if (erreur > 0) {
      if (majeurY)
        ++x;
      else
        ++y;
      erreur -= 2 * pas;
    }
    erreur += 2 * mineur;
  }
  // A dash still open when the walk ends has met no unlit bit to close it, so it is closed here.
  if (baisse) port->lineTo(dernier.h, dernier.v);
}

// On a context all segments form one path, stroked once at the end; on a port each is drawn by
// itself and the dash phase runs on across the corners. A single point draws nothing.
void TDessinDevice::DrawPLineRc(DevPointReel* points, uint16_t n) {
  if (n == 0) return;
  ResetPen();
  // The flag is put back as it was found, since LineToRc relies on it to decide whether to stroke
  // by itself.
  const bool ouvert = fCheminOuvert;
  if (fContexteCourant != nullptr) {
    fContexteCourant->beginPath();
    fCheminOuvert = true;
  }
  for (uint16_t i = 1; i < n; ++i) DrawStyledLine(&points[i - 1], &points[i]);
  if (fContexteCourant != nullptr) {
    fContexteCourant->strokePath();
    fCheminOuvert = ouvert;
  }
}

// With skip set, segments of no length and repeats of an earlier one in either direction are left
// out: (5,0)-(0,0) after (0,0)-(5,0) isn't drawn. The comparison is exact, and its cost grows with
// the square of n.
void TDessinDevice::DrawSegRc(DevPointReel* a, DevPointReel* b, int32_t n, uint8_t skip) {
  auto egal = [](const DevPointReel& p, const DevPointReel& q) { return p.x == q.x && p.y == q.y; };
  for (int32_t i = 0; i < n; ++i) {
    if (skip != 0) {
      bool vu = egal(a[i], b[i]);
      for (int32_t j = 0; j < i && !vu; ++j)
        vu = (egal(a[j], a[i]) && egal(b[j], b[i])) || (egal(a[j], b[i]) && egal(b[j], a[i]));
      if (vu) continue;
    }
    MoveToRc(a[i].x, a[i].y);
    LineToRc(b[i].x, b[i].y);
  }
}

void TDessinDevice::DrawPoint(double x, double y) {
  // The test is strict, so a point exactly on the border isn't drawn. The point itself is a line
  // of no length.
  if (fBornes.left < x && x < fBornes.right && fBornes.top < y && y < fBornes.bottom) {
    MoveToRc(x, y);
    LineToRc(x, y);
  }
}

int16_t TDessinDevice::DrawArcRc(DevRectReel* r, DevPointReel*, DevPointReel*, double* angles) {
  // The -1 tells the caller that a context is active and that the arc has to go through the
  // version with centre and radius.
  if (fContexteCourant != nullptr) return -1;
  ResetPen();
  Surface* port = Port();
  if (port == nullptr) return 0;
  const double w = fEpaisseurAppliquee == static_cast<int32_t>(kRien) ? 0 : fEpaisseurAppliquee;
  const double a = Normalise(angles[0]);
  // The small reduction keeps a full circle from collapsing: from 0 to 2π the sweep would
  // normalise to 0, but just under 2π it becomes 360 degrees. Equal angles also give the full
  // circle.
  const double s = Normalise(angles[1] - angles[0] - 1e-6);
  const int32_t aDeg = Arrondi(a * 180.0 / (kDeuxPi / 2));
  const int32_t sDeg = Arrondi(s * 180.0 / (kDeuxPi / 2));
  const LongRect rect{Arrondi(w + r->left), Arrondi(w + r->top), Arrondi(w + r->right + 1),
                      Arrondi(w + r->bottom + 1)};
  // The port measures from another axis and in the opposite sense, hence 90 - aDeg and the negated
  // sweep. An arc from 0 to π/2 is passed as start 90 and sweep -90.
  port->frameArc(rect, static_cast<int16_t>(90 - aDeg), static_cast<int16_t>(-sDeg));
  return 0;
}

// Only adds the arc to the context's path, so StartPath must come before and EndPath after to make
// it visible. On a port it does nothing and still returns 0.
int16_t TDessinDevice::DrawArcRc(DevPointReel centre, double radius, double a0, double a1) {
  if (fContexteCourant == nullptr) return 0;
  ResetPen();
  fContexteCourant->addArc(centre.x, centre.y, radius, a0, a1);
  return 0;
}

// Filled at (left, top) in the pen colour.
void TDessinDevice::FillRectRc(DevRectReel* r) {
  ResetPen();
  if (fContexteCourant != nullptr) {
    fContexteCourant->fillRect(r->left, r->top, r->right - r->left, r->bottom - r->top);
  } else if (Surface* port = Port()) {
    port->paintRect({Arrondi(r->left), Arrondi(r->top), Arrondi(r->right), Arrondi(r->bottom)});
  }
}

void TDessinDevice::EraseRectRc(DevRectReel* r) {
  // The context branch paints the background colour over the rectangle, while a port erases with
  // the background colour it was last given.
  if (fContexteCourant != nullptr) {
    const platform::gfx::RGB16 c =
        Large(fCouleurFond != nullptr ? *fCouleurFond : ColorFromClut(15));
    fContexteCourant->setFillColour(c.red / 65535.0, c.green / 65535.0, c.blue / 65535.0, 1.0);
    fContexteCourant->fillRect(r->left, r->top, r->right - r->left, r->bottom - r->top);
    fCouleurAppliquee = kCouleurRien;  // the fill colour is no longer the pen's
  } else if (Surface* port = Port()) {
    // Right and bottom are extended by one unit, unlike in FillRectRc, so the erased area reaches
    // past the given edges.
    port->eraseRect(
        {Arrondi(r->left), Arrondi(r->top), Arrondi(r->right + 1), Arrondi(r->bottom + 1)});
  }
}

// xy holds n pairs, x then y. The outline needs no repeated first point: both branches close it
// themselves.
void TDessinDevice::FillAreaRc(uint16_t n, double* xy) {
  if (n == 0) return;
  ResetPen();
  Surface* port = Port();
  // Read after ResetPen so that it is the pattern of the selected brush; the fills below use this
  // copy.
  if (port != nullptr) fPenScratch = port->getPenPattern();
  if (fContexteCourant != nullptr) {
    fContexteCourant->beginPath();
    fContexteCourant->moveToPoint(xy[0], xy[1]);
    for (uint16_t i = 1; i < n; ++i) fContexteCourant->addLineToPoint(xy[2 * i], xy[2 * i + 1]);
    fContexteCourant->addLineToPoint(xy[0], xy[1]);
    fContexteCourant->fillPath();
    return;
  }
  if (port == nullptr) return;
  std::vector<IntPoint> poly;
  for (uint16_t i = 0; i < n; ++i) poly.push_back({Arrondi(xy[2 * i]), Arrondi(xy[2 * i + 1])});
  poly.push_back(poly.front());
  if (fWrMode == kModeEfface)
    port->erasePoly(poly);
  else
    port->fillPoly(poly, fPenScratch);
  switch (gCORRIGE_FILL) {
    case 1: {
      std::vector<IntPoint> decale = poly;
      for (IntPoint& p : decale) p.h += 1, p.v += 1;
      port->framePoly(decale);
      break;
    }
    // The origin is set back to (0, 0), not to a saved value, so this variant and the next assume
    // that it was there before.
    case 2:
      port->setOrigin(1, 1);
      port->framePoly(poly);
      port->setOrigin(0, 0);
      break;
    case 3:
      port->setOrigin(1, 1);
      port->fillPoly(poly, fPenScratch);
      port->setOrigin(0, 0);
      break;
    case 4: {
      // The port's pen size is saved and restored around the thin frame. Otherwise
      // fEpaisseurAppliquee would no longer match the port, and later lines would keep the wrong
      // width.
      const IntPoint taille = port->getPenSize();
      port->penSize(1, 1);
      port->framePoly(poly);
      port->penSize(static_cast<int16_t>(taille.h), static_cast<int16_t>(taille.v));
      break;
    }
    default: break;
  }
}

// Until EndPath, LineToRc and the centre-and-radius arc gather into one path. On a port both calls
// do nothing and lines are drawn as they come.
void TDessinDevice::StartPath() {
  if (fContexteCourant == nullptr) return;
  fContexteCourant->beginPath();
  fCheminOuvert = true;
}

void TDessinDevice::EndPath() {
  if (fContexteCourant == nullptr) return;
  fContexteCourant->strokePath();
  fCheminOuvert = false;
}

// =============================================================================================
// Offscreen picture, flush and overlay

int16_t TDessinDevice::GererPixMap(DevRectReel& r) {
  // Returns 1 for a printer, which gets no picture. 0 doesn't promise one: mode 0, a missing port
  // or a failed creation return it too, so fOffScreen has to be checked.
  if (fImprimante != 0) return 1;
  if (fModeDessin == 0) return 0;
  ApplyBackGroundColor();
  // Mode 3 keeps the picture marked as locked between flushes; the other modes clear the mark
  // after each use.
  fKeepLocked = fModeDessin == 3 ? 1 : 0;
  const LongRect bounds{0, 0, Arrondi(r.right) - Arrondi(r.left),
                        Arrondi(r.bottom) - Arrondi(r.top)};
  fPixelsLocked = 0;
  delete fOffScreen;
  fOffScreen = nullptr;
  if (fPort != nullptr) {
    // The device takes ownership here; the picture is deleted by the next call, by ReleasePixMap
    // or by the destructor.
    fOffScreen = fPort->newOffscreen(bounds).release();
    // An empty area gives no picture without a message; the user is told only when a real size
    // failed.
    if (fOffScreen == nullptr && !bounds.isEmpty()) Question1(4);
  }
  if (fOffScreen == nullptr) return 0;
  fPixelsLocked = 1;
  const uint32_t fond = fCouleurFond != nullptr ? *fCouleurFond : ColorFromClut(15);
  fOffScreen->foreColour({0, 0, 0});
  fOffScreen->backColour(Large(fond));
  fOffScreen->eraseRect(bounds);
  // Preparation ends with the window port current: whoever wants to draw into the picture must
  // select it.
  platform::gfx::setCurrentPort(fPort);
  if (fKeepLocked == 0) fPixelsLocked = 0;
  return 0;
}

int16_t TDessinDevice::FlushPixMap(uint8_t force) {
  const uint32_t now = platform::tickCount();
  const double intervalle = gPref != nullptr ? static_cast<double>(gPref->fIntervalleFlush) : 1.0;
  // The interval is multiplied by 60 to compare it with ticks: at interval 1, a call 45 ticks
  // after the last flush returns 0 and copies nothing. The unsigned difference stays right when
  // the tick counter wraps.
  if (force == 0 && intervalle * 60.0 > static_cast<double>(now - gTickStartFlushRel)) return 0;
  gTickStartFlushRel = now;
  if (fContexteCourant != nullptr) {
    fContexteCourant->flush();
    return 0;
  }
  // Nothing to copy gives 1, but the flush clock has already been restarted above.
  if (fOffScreen == nullptr || fPort == nullptr) return 1;
  Surface* saved = Port();
  fPixelsLocked = 1;
  // White behind and black in front keep copyBits from tinting the picture with the port's
  // colours.
  fPort->backColour({0xFFFF, 0xFFFF, 0xFFFF});
  fPort->foreColour({0, 0, 0});
  LongRect source{Arrondi(fRectDevice.left), Arrondi(fRectDevice.top), Arrondi(fRectDevice.right),
                  Arrondi(fRectDevice.bottom)};
  // An all-zero device rectangle means that no area was set; the whole picture is copied then.
  // Source and destination are the same rectangle, so the picture lines up with the port.
  if (fRectDevice.left == 0 && fRectDevice.top == 0 && fRectDevice.right == 0 &&
      fRectDevice.bottom == 0)
    source = {0, 0, fOffScreen->width(), fOffScreen->height()};
  fPort->copyBits(*fOffScreen, source, source);
  fPort->backColour(Large(fCouleurFond != nullptr ? *fCouleurFond : ColorFromClut(15)));
  // The foreground was changed to black for the copy, so the pen's colour must be pushed again by
  // the next ResetPen.
  fCouleurAppliquee = kCouleurRien;
  if (fKeepLocked == 0) fPixelsLocked = 0;
  platform::gfx::setCurrentPort(saved);
  return 0;
}

// Restarts the clock, so that unforced flushes wait a full interval from now.
void TDessinDevice::ResetFlushPixMapTime() { gTickStartFlushRel = platform::tickCount(); }

int16_t TDessinDevice::ReleasePixMap() {
  // The port is switched before the picture is deleted; otherwise the current port would point to
  // a destroyed surface.
  if (Port() == fOffScreen && fOffScreen != nullptr) platform::gfx::setCurrentPort(fPort);
  delete fOffScreen;
  fOffScreen = nullptr;
  fPixelsLocked = 0;
  return 0;
}

void TDessinDevice::SetReticuleContext(Surface* overlay) {
  if (gUseQuartz && overlay != nullptr) {
    // Width, colour and clipping are set once, when the overlay is first taken. While one is held,
    // a later call clears and reuses it, even if another surface is passed.
    if (fReticuleContext == nullptr) {
      fReticuleContext = overlay;
      overlay->setLineWidth(1.0);
      overlay->setStrokeColour(1.0, 0.45, 0.3, 0.4);
      if (fContexteCourant != nullptr)
        overlay->clipToRect(fBornes.left, fBornes.top, fBornes.right - fBornes.left,
                            fBornes.bottom - fBornes.top);
      overlay->setShouldAntialias(false);
    }
    fReticuleContext->clearRect(0, 0, fReticuleContext->width(), fReticuleContext->height());
    fContexteCourant = fReticuleContext;
  } else {
    fReticuleContext = nullptr;
    // Without an overlay, drawing falls back to the port; the view's context is not put back here,
    // as UnsetReticuleContext does.
    fContexteCourant = nullptr;
  }
  PenNotApplied();
}

void TDessinDevice::FlushReticuleContext() {
  if (fReticuleContext != nullptr) fReticuleContext->flush();
}

void TDessinDevice::UnsetReticuleContext(Surface*) {
  if (fReticuleContext == nullptr) return;
  fReticuleContext->clearRect(0, 0, fReticuleContext->width(), fReticuleContext->height());
  // The flush comes before the overlay is forgotten, so that the cleared surface is shown and no
  // rubber band stays on screen.
  fReticuleContext->flush();
  fReticuleContext = nullptr;
  fContexteCourant = fViewContext;
  PenNotApplied();
}

// The picture is the view's pixels at the scale that brings its longer side to maxSide.
std::vector<uint8_t> TDessinDevice::PreviewPict(int16_t maxSide, uint8_t small) {
  // An empty result stands for no picture: no port, a maxSide of 0 or less, or an empty device
  // rectangle.
  if (fPort == nullptr || maxSide <= 0) return {};
  const LongRect source{Arrondi(fRectDevice.left), Arrondi(fRectDevice.top),
                        Arrondi(fRectDevice.right), Arrondi(fRectDevice.bottom)};
  int32_t w = source.width(), h = source.height();
  if (w <= 0 || h <= 0) return {};
  // Only shrinks, with one ratio for both sides: 600 by 300 for a maxSide of 150 gives r = 4 and a
  // picture of 150 by 75. A smaller view keeps its size.
  if (w > maxSide || h > maxSide) {
    const double r = static_cast<double>(std::max(w, h)) / maxSide;
    w = static_cast<int32_t>(w / r);
    h = static_cast<int32_t>(h / r);
  }
  return fPort->grabJpeg(source, w, h, small != 0 ? 0 : 100);
}

// Measures by really producing the small picture, so a call costs as much as making it. A picture
// of 12000 bytes gives 12062; without one the fixed estimate is returned.
int32_t TDessinDevice::PreviewSize() {
  const std::vector<uint8_t> picture = PreviewPict(150, 1);
  return picture.empty() ? 90000 : static_cast<int32_t>(picture.size()) + 62;
}

// =============================================================================================
// Text

void TDessinDevice::SetTextAttibutes(int16_t font, double size, int16_t face, int16_t v1,
                                     int16_t v2) {
  // -1 leaves an attribute as it is. The values are only recorded; ResetTextAttributs puts them on
  // the port.
  if (font != -1) fPolice = font;
  if (size != -1.0) fTaille = size;
  if (face != -1) fFace = face;
  if (v1 != -1) fValeur1 = v1;
  if (v2 != -1) fValeur2 = v2;
}

void TDessinDevice::GetTextAttibutes(int16_t* font, double* size, int16_t* face, int16_t* v1,
                                     int16_t* v2) const {
  // Unlike GetPen, this reports the applied attributes, so values just passed to SetTextAttibutes
  // appear only after ResetTextAttributs.
  if (font) *font = fPoliceAppliquee;
  if (size) *size = fTailleAppliquee;
  if (face) *face = fFaceAppliquee;
  if (v1) *v1 = fValeur1Appliquee;
  if (v2) *v2 = fValeur2Appliquee;
}

// The wanted size is the height of the capitals (the ascent): the platform size that gives it is
// (ascent + descent) / ascent times larger.
void TDessinDevice::ResetTextAttributs() {
  Surface* port = Port();
  // The port is asked as well as the remembered value, because other code may have changed its
  // font since the last call.
  if (port == nullptr || port->getTextFont() != fPolice || fPolice != fPoliceAppliquee) {
    fPoliceAppliquee = fPolice;
    if (port != nullptr) port->textFont(fPolice);
  }
  if (port == nullptr || port->getTextFace() != fFace || fFace != fFaceAppliquee) {
    fFaceAppliquee = fFace;
    if (port != nullptr) port->textFace(fFace);
  }
  fValeur1Appliquee = fValeur1;
  fValeur2Appliquee = fValeur2;
  if (port != nullptr && port->getTextSize() == fTaille && fTaille == fTailleAppliquee) return;
  fTailleAppliquee = fTaille;
  const int32_t arrondie = Arrondi(fTaille);
  if (port != nullptr) port->textSize(static_cast<int16_t>(arrondie));
  double ascent = 0.0, descent = 0.0;
  char nom[64] = {};
  if (gFontes == nullptr || gFontes->RefToName(fPolice, nom) != 0 ||
      !MetriquesPolice(nom, arrondie, &ascent, &descent) || ascent <= 0.0) {
    // When the font or its metrics can't be had, these values make the factor 1, so the wanted
    // size is used unchanged and the division below never meets a zero ascent.
    ascent = 1.0;
    descent = 0.0;
  }
  // With size 10, ascent 8 and descent 2 this gives (8 + 2) * 10 / 8 = 12.5. A context takes 12.5,
  // a port the truncated 12.
  fTailleEchelle = (ascent + descent) * fTailleAppliquee / ascent;
  if (fContexteCourant != nullptr)
    fContexteCourant->setFontSize(fTailleEchelle);
  else if (port != nullptr)
    port->textSize(static_cast<int16_t>(fTailleEchelle));
}

namespace {

// The characters of one line without the return that ends it.
std::u16string LigneSansRetour(const platform::gfx::TextLayout* layout, uint32_t offset,
                               uint32_t length) {
  // An offset equal to the text's length is allowed and gives an empty line; one beyond it must be
  // stopped here, since substr would throw.
  if (layout == nullptr || offset > layout->text.size()) return {};
  std::u16string ligne = layout->text.substr(offset, length);
  while (!ligne.empty() && (ligne.back() == 13 || ligne.back() == 10)) ligne.pop_back();
  return ligne;
}

// The advance of a line as drawn: em size times the width factor, or the justified width.
double AvanceLigne(const std::string& police, double size, double facteur,
                   const std::u16string& ligne, double justifiee, int16_t face) {
  // The justified width counts only when it is larger: a line already wider is not squeezed.
  const double naturelle = AvanceTexte(police.c_str(), size, ligne, face) * facteur;
  return justifiee > naturelle ? justifiee : naturelle;
}

// Glyphs of a line on a surface. The base line starts at o and turns by `angle` radians
// counter-clockwise; the glyphs stand on it with their upward stroke along o -> c: upright when c
// is square above the base line, slanted otherwise, mirrored when c lies below it. `size` is the
// em height in device units, `facteur` the width factor that widens the glyphs. A justified line
// (`justifiee` wider than the line) has its inner spaces widened alike to reach that width, each
// word drawn from its place. The glyphs are of the face (the system's style bits), as measured.
void TracerGlyphes(Surface& s, const DevPointReel& o, const DevPointReel& c, double size,
                   double facteur, double angle, const std::string& police,
                   const std::u16string& ligne, double justifiee, int16_t face) {
  if (ligne.empty()) return;
  // The device's y runs downwards, so a counter-clockwise turn needs the negated sine.
  const double ux = std::cos(angle), uy = -std::sin(angle);
  const double vx = c.x - o.x, vy = c.y - o.y;
  const double le_long = vx * ux + vy * uy;
  const double haut = vx * uy - vy * ux;  // along the upward normal (uy, -ux)
  double biais = 0.0, echelle = 1.0;
  if (std::fabs(haut) > 1e-9) {
    // Example with angle 0, o = (0, 0) and c = (3, -10): le_long is 3 and haut 10, so the slant is
    // -0.3 and the glyphs stand upright. With c = (0, 10), haut is -10 and echelle becomes -1,
    // which mirrors them. When c lies on the base line, the defaults remain.
    biais = -le_long / std::fabs(haut);
    echelle = haut > 0 ? 1.0 : -1.0;
  }
  // Written as a negation so that a NaN is caught along with zero and negative factors; the factor
  // is a divisor below.
  if (!(facteur > 0.0)) facteur = 1.0;
  const double degres = angle * 360.0 / kDeuxPi;
  auto montrer = [&](double x, const std::u16string& morceau) {
    // Widening is done by enlarging the em and scaling the height back: size 10 with factor 1.5
    // gives an em of 15 and a vertical scale of 1 / 1.5, so the height stays 10. The slant is
    // divided for the same reason.
    s.showText(o.x + ux * x, o.y + uy * x, degres, biais / facteur, echelle / facteur, police,
               size * facteur, morceau, face);
  };
  size_t fin = ligne.size();
  while (fin > 0 && ligne[fin - 1] == u' ') --fin;
  int32_t espaces = 0;
  for (size_t k = 0; k < fin; ++k) espaces += ligne[k] == u' ';
  const double naturelle =
      AvanceTexte(police.c_str(), size, ligne.substr(0, fin), face) * facteur;
  // Without inner spaces there is nothing to widen, so the line is drawn whole at its natural
  // width.
  if (justifiee <= naturelle || espaces == 0) {
    montrer(0.0, ligne);
    return;
  }
  // Trailing spaces were left out of both the count and the width, so the last word ends at the
  // justified edge. A natural width of 80 for a justified 100 with 4 spaces adds 5 to each.
  const double surplus = (justifiee - naturelle) / espaces;
  int32_t avant = 0;
  for (size_t k = 0; k < fin;) {
    if (ligne[k] == u' ') {
      ++avant, ++k;
      continue;
    }
    size_t e = k;
    while (e < fin && ligne[e] != u' ') ++e;
    // Each word's place is measured from the start of the line, not summed word by word, so small
    // errors in the advances don't add up.
    const double x =
        AvanceTexte(police.c_str(), size, ligne.substr(0, k), face) * facteur + surplus * avant;
    montrer(x, ligne.substr(k, e - k));
    k = e;
  }
}

}  // namespace

// On a context the glyphs are always drawn; on a port only from 5 pixels up and for a line that
// has an extent, else the marker b - origin - c stands for them.
int16_t TDessinDevice::DrawTextRc(DevPointReel* origin, DevPointReel* b, DevPointReel* c,
                                  double size, double extent, double angle, double, uint8_t,
                                  const platform::gfx::TextLayout* layout, uint32_t offset,
                                  uint32_t length) {
  const StyleTexte* style = GetStyleTexteCourant();
  const std::string police = style != nullptr ? PoliceDuStyle(*style) : std::string();
  const std::u16string ligne = LigneSansRetour(layout, offset, length);
  const double justifiee = layout != nullptr ? layout->justifiedWidth : 0.0;
  const int16_t face = ToStyleTexteSysteme(style != nullptr ? style->GetFace() : 0);
  if (fContexteCourant != nullptr) {
    ResetPen();
    fContexteCourant->selectFont("Times New Roman", size);
    if (std::strcmp(police.c_str(), fLastFontName) != 0) {
      fContexteCourant->selectFont(police, size);
      std::snprintf(fLastFontName, sizeof fLastFontName, "%s", police.c_str());
      fLastFontSize = static_cast<float>(size);
    } else if (static_cast<float>(size) != fLastFontSize) {
      fContexteCourant->setFontSize(size);
      fLastFontSize = static_cast<float>(size);
    }
    TracerGlyphes(*fContexteCourant, *origin, *c, size, extent, angle, police, ligne, justifiee,
                  face);
    return 0;
  }
  Surface* port = Port();
  if (size >= 5 && extent != 0) {
    int16_t numero = 0;
    // An unknown font name falls back to font number 0, and the text is still drawn.
    if (gFontes == nullptr || gFontes->NameToRef(police.c_str(), &numero) != 0) numero = 0;
    SetTextAttibutes(numero, size, face, -1, -1);
    ResetTextAttributs();
    if (port != nullptr)
      port->textMode(fWrMode == kModeInverseTexte ? platform::gfx::TextMode::kXor
                                                  : platform::gfx::TextMode::kOr);
    // In erase mode the glyphs below take their fill colour from fCouleur, so the background must
    // be in it before couleur is computed.
    if (fWrMode == kModeEfface)
      fCouleur = fCouleurFond != nullptr ? *fCouleurFond : ColorFromClut(15);
    ResetPen();
    if (port == nullptr) return 0;
    port->moveTo(Arrondi(origin->x), Arrondi(origin->y));
    // The port's colour is its pen's: the glyphs are filled with it.
    const platform::gfx::RGB16 couleur = Large(fCouleur);
    // The fill colour is set for the glyphs only; the saved state gives the port back its own
    // afterwards.
    port->saveState();
    port->setFillColour(couleur.red / 65535.0, couleur.green / 65535.0, couleur.blue / 65535.0,
                        1.0);
    TracerGlyphes(*port, *origin, *c, size, extent, angle, police, ligne, justifiee, face);
    port->restoreState();
    if (angle == 0 && (style == nullptr || style->GetTypeEncadrement() != 1)) {
      // The frame runs 5 units outside the text: origin (100, 50), size 10 and an advance of 40
      // give left 95, right 145, top 35 and bottom 55.
      const double fin = origin->x + AvanceLigne(police, size, extent, ligne, justifiee, face);
      const int32_t left = std::min(Arrondi(origin->x), Arrondi(fin)) - 5;
      const int32_t right = std::max(Arrondi(origin->x), Arrondi(fin)) + 5;
      const int32_t top = Arrondi(origin->y - size) - 5;
      const int32_t bottom = Arrondi(origin->y) + 5;
      port->framePoly({{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}});
    }
    return 0;
  }
  DevPointReel marque[3] = {*b, *origin, *c};
  DrawPLineRc(marque, 3);
  return 0;
}

void DrawHex(uint16_t value, int16_t digits) {
  Surface* port = platform::gfx::currentPort();
  if (port == nullptr) return;
  // Digits are drawn from the highest to the lowest: 0x2A with 4 digits gives 002A. The value has
  // only four hexadecimal digits, so positions above them are filled with 0, and a digits of 0 or
  // less draws nothing.
  for (int16_t i = digits - 1; i >= 0; --i) {
    const uint32_t chiffre = (i < 4) ? (value >> (4 * i)) & 0xF : 0;
    port->drawChar(static_cast<char16_t>(chiffre < 10 ? '0' + chiffre : 'A' + chiffre - 10));
  }
}
