// The pictures of the palette buttons: outlines on a 16 x 16 grid, one per tool family's main
// tools, drawn through the drawing port; the others show their command's short name.
#include "ui/ImagesBoutons.h"

#include <cstdio>
#include <sstream>
#include <string>

#include "app/TApplicationKiV.h"
#include "platform/gfx/Surface.h"
#include "ui/Controles.h"

namespace {

// One row of the table below: the number a button asks for, and the outline as text that
// DessinerImage interprets at each drawing.
struct Image {
  int32_t numero;
  // "M x y" moves, "L x y" draws a line, "R l t r b" fills a box, "O cx cy r" a circle.
  const char* trace;
};

// The search is linear, so rows may stand in any order; if a number came twice, the first row
// would win. Coordinates run from 0 to 16 with y growing downwards. Rows that have both boxes and
// lines give the boxes first, so no fill falls inside an open path.
constexpr Image kImages[] = {
    {1000, "R 2 6 14 10"},
    {1001, "R 2 3 12 6 R 9 3 12 13"},
    {1100, "R 1 6 5 10 R 11 6 15 10 M 5 8 L 11 8"},
    {1120, "R 1 6 5 10 R 11 6 15 10 M 8 3 L 8 13"},
    {1200, "M 2 13 L 14 3"},
    {1201, "M 2 13 L 6 4 L 10 12 L 14 3"},
    {1300, "O 8 8 6"},
    {1400, "M 4 3 L 12 3 M 8 3 L 8 13"},
    {1500, "M 2 10 L 14 10 M 2 7 L 2 13 M 14 7 L 14 13"},
    {1600, "M 2 3 L 14 3 L 14 13 L 2 13 L 2 3"},
    {1700, "R 4 4 12 12"},
    {1900, "M 8 4 L 8 12 M 4 8 L 12 8"},
    {330, "R 2 2 6 14 R 2 10 14 14"},
    {331, "R 2 2 14 6 R 6 6 10 14"},
    {332, "R 2 6 7 10 R 9 6 14 10"},
    {700, "O 8 8 5 R 6 6 10 10"},
    {701, "O 8 8 5"},
    {1002, "R 2 6 14 10 M 8 2 L 8 14"},
    {1121, "R 1 6 5 10 R 11 6 15 10 M 5 6 L 11 10"},
    {1401, "M 2 14 L 8 6 L 14 6"},
    {1750, "M 4 14 L 4 3 L 12 3 L 12 14 M 6 5 L 10 5 L 10 12 L 6 12 L 6 5"},
    {1800, "M 2 12 L 8 3 L 14 12 L 2 12 M 8 3 L 8 12"},
    {2100, "M 2 2 L 14 2 L 14 14 L 2 14 L 2 2 M 4 11 L 8 5 L 12 11"},
    {3000, "M 8 1 L 8 6 M 8 10 L 8 15 M 1 8 L 6 8 M 10 8 L 15 8 M 6 3 L 8 1 L 10 3 M 6 13 L 8 15 L 10 13"},
    {3020, "M 8 1 L 8 15 M 5 4 L 8 1 L 11 4 M 5 12 L 8 15 L 11 12"},
    // The observer's arrow icons; their Control variants (+6) move where these turn.
    {2000, "M 8 14 L 8 2 M 4 6 L 8 2 L 12 6"},
    {2001, "M 2 8 L 14 8 M 10 4 L 14 8 L 10 12"},
    {2002, "M 8 2 L 8 14 M 4 10 L 8 14 L 12 10"},
    {2003, "M 14 8 L 2 8 M 6 4 L 2 8 L 6 12"},
    {2004, "M 4 4 L 8 8 L 12 4 M 4 9 L 8 13 L 12 9"},
    {2005, "M 4 12 L 8 8 L 12 12 M 4 7 L 8 3 L 12 7"},
    {2006, "M 8 14 L 8 2 M 4 6 L 8 2 L 12 6 M 5 14 L 11 14"},
    {2007, "M 2 8 L 14 8 M 10 4 L 14 8 L 10 12 M 2 5 L 2 11"},
    {2008, "M 8 2 L 8 14 M 4 10 L 8 14 L 12 10 M 5 2 L 11 2"},
    {2009, "M 14 8 L 2 8 M 6 4 L 2 8 L 6 12 M 14 5 L 14 11"},
    {9996, "O 8 8 6 M 8 2 L 11 0"},
    {9997, "M 2 8 L 14 8 M 8 2 L 8 14 M 11 5 L 14 8 L 11 11"},
    {9998, "M 4 2 L 4 14 L 7 11 L 10 15 L 11 14 L 8 10 L 12 10 L 4 2"},
    {11000, "M 2 12 L 10 12 L 10 4 L 2 4 L 2 12 M 10 8 L 15 8 M 12 6 L 15 8 L 12 10"},
    {27000, "O 8 8 3 M 1 8 L 4 5 L 12 5 L 15 8 L 12 11 L 4 11 L 1 8"},
    {31054, "M 3 13 L 10 6 M 9 3 L 13 7 M 11 2 L 14 5"},
    {32010, "M 1 12 L 5 6 L 15 6 L 11 12 L 1 12"},
    {32208, "M 2 5 L 10 5 L 10 14 L 2 14 L 2 5 M 2 5 L 6 2 L 14 2 L 10 5 M 14 2 L 14 11 L 10 14"},
};

// The result points into the constant table, so it stays valid and is not to be freed; null means
// no outline.
const Image* Trouver(int32_t numero) {
  for (const Image& i : kImages)
    if (i.numero == numero) return &i;
  return nullptr;
}

}  // namespace

bool ImageDessinee(int32_t numero) { return Trouver(numero) != nullptr; }

// Only the width and height of `r` count: drawing starts from the surface's own origin, not from
// r.left and r.top.
void DessinerImage(platform::gfx::Surface* s, const platform::Rect& r, int32_t numero,
                   bool actif) {
  const double gris = actif ? 0.1 : 0.55;
  const Image* image = Trouver(numero);
  if (image == nullptr) {
    // The command's name, its first letters; its number when it has none.
    std::string nom = TApplicationKiV::NomCommande(static_cast<platform::CommandNumber>(numero));
    // The remainder drops leading zeros: 12045 without a name gives "45".
    if (nom.empty()) nom = std::to_string(numero % 1000);
    if (nom.size() > 3) nom.resize(3);
    ui::DessinerTexte(s, 2, r.height() / 2.0 + 4, nom);
    return;
  }
  // A margin of 2 stays on each side. For a width of 36, ex is (36 - 4) / 16 = 2 and grid x 8
  // lands at 18, the middle. The axes scale apart, so an oblong button stretches the outline.
  const double ex = (r.width() - 4) / 16.0, ey = (r.height() - 4) / 16.0;
  auto X = [&](double x) { return 2 + x * ex; };
  auto Y = [&](double y) { return 2 + y * ey; };
  s->setStrokeColour(gris, gris, gris, 1);
  s->setFillColour(gris, gris, gris, 1);
  s->setLineWidth(1.5);
  std::istringstream in(image->trace);
  char op;
  // True while a path opened by M still waits for its stroke.
  bool chemin = false;
  while (in >> op) {
    double a = 0, b = 0, c = 0, d = 0;
    switch (op) {
      case 'M':
        in >> a >> b;
        // The pending path is stroked before a new one begins: in 1400 the second M draws the bar,
        // and the stroke after the loop draws the stem.
        if (chemin) s->strokePath();
        s->beginPath();
        s->moveToPoint(X(a), Y(b));
        chemin = true;
        break;
      case 'L':
        in >> a >> b;
        // Needs an M before it; after an O too, since the circle ends the path.
        s->addLineToPoint(X(a), Y(b));
        break;
      case 'R':
        in >> a >> b >> c >> d;
        // The last two numbers are the far corner, not a size: at scale 2, "R 2 6 14 10" fills
        // from (6, 14), 24 wide and 8 high.
        s->fillRect(X(a), Y(b), (c - a) * ex, (d - b) * ey);
        break;
      case 'O':
        in >> a >> b >> c;
        if (chemin) s->strokePath();
        chemin = false;
        s->beginPath();
        // The smaller scale keeps the circle round, and inside an oblong button.
        s->addArc(X(a), Y(b), c * std::min(ex, ey), 0, 6.283185307179586);
        s->strokePath();
        break;
      default: break;
    }
  }
  // No later M follows the last path, so it is stroked here.
  if (chemin) s->strokePath();
}

void DessinerBord(platform::gfx::Surface* s, const platform::Rect& r, bool enfonce) {
  // Light grey 57000 and dark grey 30000 of 65535.
  const double clair = 57000.0 / 65535, fonce = 30000.0 / 65535;
  // Sunken is the same drawing with the two greys exchanged.
  const double premier = enfonce ? fonce : clair, second = enfonce ? clair : fonce;
  // The half unit centres each line of width 1 within the edge: for a width of 24, at 0.5 and
  // 23.5.
  const double l = 0.5, t = 0.5, rr = r.width() - 0.5, b = r.height() - 0.5;
  s->setLineWidth(1);
  s->setStrokeColour(premier, premier, premier, 1);
  s->beginPath();
  s->moveToPoint(l, b);
  s->addLineToPoint(l, t);
  s->addLineToPoint(rr, t);
  s->strokePath();
  s->setStrokeColour(second, second, second, 1);
  // Drawn second, this stroke covers the first at the two corners they share, top right and bottom
  // left.
  s->beginPath();
  s->moveToPoint(rr, t);
  s->addLineToPoint(rr, b);
  s->addLineToPoint(l, b);
  s->strokePath();
}
