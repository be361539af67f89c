// The HPGL/2 export: header, pens, line types, segments chained from the pen, labels and the
// input windows of placed drawings. Paper coordinates are whole plotter units, rounded to
// nearest; every number is written in the C locale.
#include "exchange/ProcExportHPGL2.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/TKiVView.h"
#include "app/TKivDocPers.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/BddListe.h"
#include "database/ElemBase.h"
#include "elements/building/Accessoire2D.h"
#include "exchange/Discretisation.h"
#include "exchange/EcritureExport.h"
#include "foundation/Messages.h"
#include "foundation/Numeric.h"
#include "foundation/Palette.h"
#include "foundation/TKivFile.h"
#include "params/PrintingParam.h"
#include "render/DessinPersAction.h"
#include "render/Projection.h"
#include "render/TDessin.h"

namespace {

constexpr uint32_t kAucun = 0xFFFFFFFFu;
constexpr int16_t kTableCouleurs = 8;

// Plotter units: the whole part, held within 32 bits.
int32_t Entier(double v) { return SaturerLong(std::trunc(v)); }

// A rectangle of the projection plane, empty until a point is added.
struct Cadre {
  XPoint2 min{0.0, 0.0}, max{0.0, 0.0};
  bool vide = true;

  void Ajouter(const XPoint2& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    if (vide) {
      min = max = p;
      vide = false;
      return;
    }
    min = XPoint2(std::min(min.x, p.x), std::min(min.y, p.y));
    max = XPoint2(std::max(max.x, p.x), std::max(max.y, p.y));
  }
};

// The projection of a box: its eight corners, which hold every point inside it in a parallel
// view and in a perspective that sees the box in front.
Cadre CadreDeBoite(const Projection& projection, const XPoint3& a, const XPoint3& b) {
  Cadre c;
  for (int i = 0; i < 8; ++i)
    c.Ajouter(projection.Projette(
        XPoint3((i & 1) != 0 ? b.x : a.x, (i & 2) != 0 ? b.y : a.y, (i & 4) != 0 ? b.z : a.z)));
  return c;
}

// A text as the view shows it, in the projection plane: the unit direction of its base line, the
// height of its characters across that line (the projected height vector's part across it, as the
// print sizes its glyphs) and the length one unit of the width vector takes along it. False for a
// text seen edge on, which shows nothing.
struct TexteVu {
  XPoint2 sens{1.0, 0.0};
  double hauteur = 0.0;
  double parUnite = 0.0;
};

bool VoirTexte(const ProcExportHPGL2& plot, const XPoint3& o, const XVecteur3& h,
               const XVecteur3& w, TexteVu* vu) {
  const double lw = w.Norme();
  if (h.Norme() == 0.0 || lw == 0.0) return false;
  const XPoint2 sens = plot.VecteurVue(o, w), haut = plot.VecteurVue(o, h);
  const double n = std::hypot(sens.x, sens.y);
  if (n < 1.0) return false;
  vu->sens = XPoint2(sens.x / n, sens.y / n);
  vu->hauteur = std::fabs(haut.x * vu->sens.y - haut.y * vu->sens.x);
  vu->parUnite = n / lw;
  return vu->hauteur > 0.0;
}

// The plot's first pass: what the pen would reach, in the projection plane, and nothing written.
// A label counts for the cells of its characters, as the plotter sizes them from the height.
class MesureHPGL2 : public ProcExportHPGL2 {
 public:
  explicit MesureHPGL2(const Projection* p)
      : ProcExportHPGL2(nullptr, XPoint2(0, 0), XPoint2(0, 0), nullptr, kModeExplosion, p,
                        nullptr) {}

  void ActionPlume(uint32_t, uint32_t, uint32_t, uint32_t) override {}
  int16_t ActionSeg(const XPoint3& p, const XPoint3& q) override {
    cadre.Ajouter(projection->Projette(p));
    cadre.Ajouter(projection->Projette(q));
    return 0;
  }
  int16_t ActionTxt(const XPoint3& o, const XVecteur3& h, const XVecteur3& w, double, double,
                    const char* text) override {
    TexteVu vu;
    if (text == nullptr || !VoirTexte(*this, o, h, w, &vu)) return 0;
    // The plotter sets the characters upright on their base line.
    const XPoint2 sens = vu.sens;
    const double hauteur = vu.hauteur;
    const XPoint2 a = projection->Projette(o);
    const XPoint2 haut(-sens.y, sens.x);
    // A character's cell is one and a half widths wide, the width half the text's height.
    const double longueur =
        0.75 * h.Norme() * vu.parUnite * static_cast<double>(std::strlen(text));
    for (int i = 0; i < 4; ++i) {
      const double l = (i & 1) != 0 ? longueur : 0.0, v = (i & 2) != 0 ? hauteur : 0.0;
      cadre.Ajouter(XPoint2(a.x + sens.x * l + haut.x * v, a.y + sens.y * l + haut.y * v));
    }
    return 0;
  }

  Cadre cadre;
};

// The outline of a placed drawing's frame, in the drawing's own pen, as the sheet shows and
// prints it: only when the frame is shown.
void TracerCadre(Accessoire2D& dessin, ProcAction& sink) {
  if (!dessin.Is(kAcc2CadreVisible) || !dessin.HasClip()) return;
  const ClipAccessoire2D cadre = dessin.GetClipAccessoire2D();
  const uint32_t n = cadre.GetNbPt();
  if (n < 2) return;
  sink.ActionPlume(static_cast<uint32_t>(dessin.GetTexture()),
                   static_cast<uint32_t>(dessin.GetEpaisseur()), dessin.GetCouleur(sink.ownColour),
                   0);
  std::vector<XPoint3> coins;
  for (uint32_t i = 0; i < n; ++i) {
    XPoint3 p = cadre.GetPt(i);
    if (dessin.GetBase() != nullptr) dessin.GetBase()->TransformePt(&p);
    coins.push_back(p);
  }
  for (uint32_t i = 0; i < n; ++i) sink.ActionSeg(coins[i], coins[(i + 1) % n]);
}

// The working-plane section of an element as the view draws it over the element (a wall's cut at
// the plane gives its mitres and the ends of the walls that stop against it), handed to the plot:
// a drawing sink on the view's device, which gives the plane, whose paths, circles and texts go to
// the plot rather than to the device.
class SectionVersPlot final : public ProcDessin {
 public:
  SectionVersPlot(TDessin* vue, ProcExportHPGL2& plot)
      : ProcDessin(vue, kModeExplosion), plot_(plot) {}

  void ActionPlume(uint32_t type, uint32_t width, uint32_t colour, uint32_t brush) override {
    plot_.ActionPlume(type, width, colour, brush);
  }
  int16_t ActionPnt(const XPoint3&) override { return 0; }
  int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override { return plot_.ActionSeg(a, b); }
  int16_t ActionPathStart() override { return ProcAction::ActionPathStart(); }
  int16_t ActionPathMoveTo(const XPoint3& p) override { return ProcAction::ActionPathMoveTo(p); }
  int16_t ActionPathLineTo(const XPoint3& p) override { return ProcAction::ActionPathLineTo(p); }
  int16_t ActionPathEnd() override { return ProcAction::ActionPathEnd(); }
  int16_t ActionCer(const XPoint3& a, const XPoint3& b, const XPoint3& c) override {
    return plot_.ActionCer(a, b, c);
  }
  int16_t ActionArc(const XPoint3& a, const XPoint3& b, const XPoint3& c) override {
    return plot_.ActionArc(a, b, c);
  }
  int16_t ActionTxt(const XPoint3& o, const XVecteur3& h, const XVecteur3& w, double a, double b,
                    const char* text) override {
    return plot_.ActionTxt(o, h, w, a, b, text);
  }

 private:
  ProcExportHPGL2& plot_;
};

// The frame of a placed drawing on paper, which cuts what the drawing plots as the sheet and its
// print cut it; none for a drawing without a frame.
void FenetreDuCadre(Accessoire2D& dessin, ProcExportHPGL2& sink) {
  sink.fenetre.clear();
  if (!dessin.HasClip()) return;
  const ClipAccessoire2D cadre = dessin.GetClipAccessoire2D();
  const uint32_t n = cadre.GetNbPt();
  if (n < 3) return;
  for (uint32_t i = 0; i < n; ++i) {
    XPoint3 p = cadre.GetPt(i);
    if (dessin.GetBase() != nullptr) dessin.GetBase()->TransformePt(&p);
    sink.fenetre.push_back(sink.GetCoordPapier(p));
  }
}

}  // namespace

ProcExportHPGL2::ProcExportHPGL2(TKivFile* f, XPoint2 o, XPoint2 loin, BaseDD* base, int32_t m,
                                 const Projection* p, const PrintingParam* imp)
    : file(f), projection(p), impression(imp), scale(0.004), origin(o), farCorner(loin),
      start(0.0, 0.0), penPos(0.0, 0.0), width(kAucun), pen(kAucun), lineType(kAucun), first(1) {
  mode = m;
  if (base == nullptr) return;
  double r = base->GetEchelleImp().Get();
  if (!(r > 0.0)) r = 100.0;
  scale = 40.0 / r / 100.0;
  WL("BP\n");
  // Pen colours below are 16-bit channels.
  WL("CR0,65535,0,65535,0,65535\n");
  // The input window spans the drawing's lengths in the projection plane, and never less than
  // its paper: at a print scale above 1:0.4 the lengths would clip the plot.
  WL("IW0,0,%d,%d\n", Entier(std::max(loin.x - o.x, std::rint((loin.x - o.x) * scale))),
     Entier(std::max(loin.y - o.y, std::rint((loin.y - o.y) * scale))));
  // The pen lifted to the print origin, and left up: put down at 0, 0 it would draw a line from
  // there (a dot for an origin at 0, 0) before anything is plotted.
  WL("PU%d,%d\n", Entier(base->GetOrigineImpX().Get()), Entier(base->GetOrigineImpY().Get()));
  // The palette holds the whole colour table, so that every pen below can be selected: a plotter
  // keeps only its own few pens otherwise and refuses the others.
  WL("NP256\n");
  for (int i = 0; i < 256; ++i) {
    const RGBColour c = HVIndex2Color(static_cast<uint32_t>(i));
    WL("PC%d,%d,%d,%d\n", i, c.red, c.green, c.blue);
  }
}

ProcExportHPGL2::~ProcExportHPGL2() { WL(";\n"); }

void ProcExportHPGL2::WL(const char* format, ...) {
  if (file == nullptr) return;
  char ligne[256];
  va_list args;
  va_start(args, format);
  FormaterC(ligne, sizeof ligne, format, args);
  va_end(args);
  int32_t n = static_cast<int32_t>(std::strlen(ligne));
  if (n > 0) erreur |= file->Write(ligne, &n);
}

XPoint2 ProcExportHPGL2::VecteurVue(const XPoint3& o, const XVecteur3& v) const {
  if (projection == nullptr) return XPoint2(v.x, v.y);
  const XPoint2 a = projection->Projette(o), b = projection->Projette(o + v);
  return XPoint2(b.x - a.x, b.y - a.y);
}

XPoint2 ProcExportHPGL2::GetCoordPapier(const XPoint3& p) const {
  const XPoint2 q = projection != nullptr ? projection->Projette(p) : XPoint2(p.x, p.y);
  return XPoint2(std::rint((q.x - origin.x) * scale), std::rint((q.y - origin.y) * scale));
}

int16_t ProcExportHPGL2::ActionOnElem(ElemBase* e) {
  if (e == nullptr || (e->GetFlag() & (kElemTardif | kElemTue)) != 0) return 0;
  if (e->GetIDPere() != 0 || e->GetIDMere() != 0) return 0;
  return e->Is(kElemAffichable) ? 1 : 0;
}

void ProcExportHPGL2::ActionPlume(uint32_t type, uint32_t w, uint32_t colour, uint32_t) {
  const uint32_t index =
      static_cast<uint32_t>(HVColor2Index(BColor2RGBColor(colour), kTableCouleurs));
  if (index != pen) {
    WL("SP%u\n", index);
    pen = index;
  }
  if (w != width) {
    const uint32_t i = std::min<uint32_t>(w, PrintingParam::kNbPlumes - 1);
    const double mm = impression != nullptr ? impression->fEpaisseur[i].Get() : 0.35;
    WL("PW%.2f\n", mm);
    width = w;
  }
  if (type != lineType) {
    lineType = type;
    switch (type) {
      case 0: WL("LT\n"); break;
      case 1:
      case 5: WL("LT2,20.00,1\n"); break;
      case 2: WL("LT2,10.00,1\n"); break;
      case 3:
      case 6:
      case 9:
      case 12: WL("LT4,20.00,1\n"); break;
      case 4:
      case 7:
      case 8:
      case 10:
      case 11:
      case 13:
      case 14:
      case 15: WL("LT7,20.00,1\n"); break;
      default: break;
    }
  }
}

bool ProcExportHPGL2::DansFenetre(const XPoint2& p) const {
  const size_t n = fenetre.size();
  if (n < 3) return true;
  bool dans = false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const XPoint2 &u = fenetre[i], &v = fenetre[j];
    // On an edge, within half a plotter unit, is inside: the frame's own outline is drawn there.
    const double dx = v.x - u.x, dy = v.y - u.y, l = dx * dx + dy * dy;
    const double t = l > 0 ? std::clamp(((p.x - u.x) * dx + (p.y - u.y) * dy) / l, 0.0, 1.0) : 0.0;
    if (std::hypot(u.x + t * dx - p.x, u.y + t * dy - p.y) <= 0.5) return true;
    if ((u.y > p.y) != (v.y > p.y) && p.x < (v.x - u.x) * (p.y - u.y) / (v.y - u.y) + u.x)
      dans = !dans;
  }
  return dans;
}

int16_t ProcExportHPGL2::ActionSeg(const XPoint3& p, const XPoint3& q) {
  const XPoint2 a = GetCoordPapier(p), b = GetCoordPapier(q);
  if (fenetre.size() < 3) return Tracer(a, b);
  // Cut by the frame of the placed drawing being plotted, whatever its shape (the input window
  // only holds its bounding rectangle): the pieces between the crossings of the frame's sides
  // whose middles lie inside.
  std::vector<double> t{0.0, 1.0};
  const XPoint2 d(b.x - a.x, b.y - a.y);
  for (size_t i = 0, n = fenetre.size(); i < n; ++i) {
    const XPoint2 &u = fenetre[i], &v = fenetre[(i + 1) % n];
    const XPoint2 e(v.x - u.x, v.y - u.y);
    const double den = d.x * e.y - d.y * e.x;
    if (den == 0.0) continue;
    const double k = ((u.x - a.x) * e.y - (u.y - a.y) * e.x) / den;
    const double m = ((u.x - a.x) * d.y - (u.y - a.y) * d.x) / den;
    if (k > 0.0 && k < 1.0 && m >= 0.0 && m <= 1.0) t.push_back(k);
  }
  std::sort(t.begin(), t.end());
  auto point = [&](double k) {
    return XPoint2(std::rint(a.x + d.x * k), std::rint(a.y + d.y * k));
  };
  for (size_t i = 0; i + 1 < t.size(); ++i) {
    const double milieu = (t[i] + t[i + 1]) / 2.0;
    if (t[i + 1] > t[i] && DansFenetre(XPoint2(a.x + d.x * milieu, a.y + d.y * milieu)))
      Tracer(point(t[i]), point(t[i + 1]));
  }
  return 0;
}

int16_t ProcExportHPGL2::Tracer(const XPoint2& a, const XPoint2& b) {
  // A line whose last stroke, either way, had the same pen, width and line type (a block's top
  // and bottom edges seen from above, two faces' common edge) is not drawn over again; the pen
  // stays where it is. In another pen it is drawn again over the last, as the screen shows it:
  // pen 1, pen 2, then pen 1 again over one line leaves pen 1 on top.
  if (file != nullptr && !(a.x == b.x && a.y == b.y)) {
    const bool sens = a.x < b.x || (a.x == b.x && a.y < b.y);
    const XPoint2& u = sens ? a : b;
    const XPoint2& v = sens ? b : a;
    const auto trait = std::make_tuple(pen, width, lineType);
    const auto [place, nouvelle] =
        traces.try_emplace({Entier(u.x), Entier(u.y), Entier(v.x), Entier(v.y)}, trait);
    if (!nouvelle) {
      if (place->second == trait) return 0;
      place->second = trait;
    }
  }
  const double da = std::hypot(a.x - penPos.x, a.y - penPos.y);
  const double db = std::hypot(b.x - penPos.x, b.y - penPos.y);
  const XPoint2 debut = db >= da ? a : b, fin = db >= da ? b : a;
  // A segment that is a point on paper (a vertical edge seen from above) is not drawn, and the pen
  // stays where it is: the next segment that starts there starts with the pen up.
  if (debut.x == fin.x && debut.y == fin.y) return 0;
  const XPoint2 ancien = penPos;
  start = debut;
  penPos = fin;
  if (first == 0 && ancien.x == debut.x && ancien.y == debut.y)
    WL("PD%d,%d\n", Entier(fin.x), Entier(fin.y));
  else
    WL("PU%d,%dPD%d,%d\n", Entier(debut.x), Entier(debut.y), Entier(fin.x), Entier(fin.y));
  first = 0;
  return 0;
}

int16_t ProcExportHPGL2::ActionArc(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3) {
  const std::vector<XPoint3> points = PointsArc(p1, p2, p3);
  for (size_t i = 1; i < points.size(); ++i) ActionSeg(points[i - 1], points[i]);
  return 0;
}

int16_t ProcExportHPGL2::ActionCer(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3) {
  const std::vector<XPoint3> points = PointsCercle(p1, p2, p3);
  for (size_t i = 1; i < points.size(); ++i) ActionSeg(points[i - 1], points[i]);
  ActionSeg(points.back(), points.front());
  return 0;
}

int16_t ProcExportHPGL2::ActionTxt(const XPoint3& o, const XVecteur3& h, const XVecteur3& w,
                                   double, double, const char* text) {
  // The label runs along its base line as the view shows it: in a plan that is the height turned
  // a quarter turn, but an axonometry or an elevation turns the two vectors apart. A text seen
  // edge on shows nothing (and would give the plotter a direction of 0, 0, which it refuses).
  TexteVu vu;
  if (text == nullptr || !VoirTexte(*this, o, h, w, &vu)) return 0;
  // A text of a placed drawing whose origin lies outside the drawing's frame is not shown.
  const XPoint2 p = GetCoordPapier(o);
  if (!fenetre.empty() && !DansFenetre(p)) return 0;
  WL("PU%d,%d\n", Entier(p.x), Entier(p.y));
  // The character height in centimetres on paper as the view shows it: an axonometry foreshortens
  // a text lying in the floor. The characters are half as wide as the text is high, along the
  // base line as the view shows it. A plotter refuses a size of 0: a text too small for the two
  // decimals written gets the least.
  const double s = vu.hauteur / 400.0 * scale;
  const double l = h.Norme() * vu.parUnite / 2.0 / 400.0 * scale;
  WL("SI%.2f,%.2f\n", std::max(l, 0.01), std::max(s, 0.01));
  const XPoint2 sens = VecteurVue(o, w);
  WL("DI%d,%d\n", Entier(sens.x), Entier(sens.y));
  // The label whole, whatever its length.
  erreur |= EcrireC(file, "LB");
  int32_t n = static_cast<int32_t>(std::strlen(text));
  if (n > 0) erreur |= file->Write(text, &n);
  erreur |= EcrireC(file, "%c\n", 3);
  // The label leaves the pen at its end: the next segment starts with the pen up, wherever the
  // last one ended.
  first = 1;
  return 0;
}

int16_t WriteHPGL2File(BaseDD& base, TKivFile* file, const Projection& projection,
                       const PrintingParam* impression, const TraceTenu& tenu, TDessin* vue) {
  const bool verrouille = base.IsLocked();
  // The held picture when there is one, else every element the plot takes, in database order,
  // into the sink.
  auto parcourir = [&](ProcExportHPGL2& sink, bool fenetres) {
    if (tenu && tenu(sink)) return;
    const uint32_t nb = base.GetNbElem();
    for (uint32_t id = 1; id <= nb; ++id) {
      ElemBase* e = base.GetElemBase(id);
      if (e == nullptr || sink.ActionOnElem(e) == 0) continue;
      const bool dessin = e->GetType() == kTypeAccessoire2D;
      if (dessin && fenetres) {
        FenetreDuCadre(*static_cast<Accessoire2D*>(e), sink);
        XPoint3 a, b;
        e->GetEncombrement(&a, &b);
        const Cadre c = CadreDeBoite(projection, a, b);
        const XPoint2 pa(std::rint((c.min.x - sink.origin.x) * sink.scale),
                         std::rint((c.min.y - sink.origin.y) * sink.scale));
        const XPoint2 pb(std::rint((c.max.x - sink.origin.x) * sink.scale),
                         std::rint((c.max.y - sink.origin.y) * sink.scale));
        sink.WL("IW%d,%d,%d,%d\n", Entier(pa.x), Entier(pa.y), Entier(pb.x), Entier(pb.y));
      }
      e->DoExplosion(sink);
      // The view draws each element's section by its working plane over the element, and so
      // does its print.
      if (vue != nullptr) {
        SectionVersPlot section(vue, sink);
        e->DoExplosionGreenFamille(section);
      }
      // The frame after the window is reset: its outline lies on the window's edge.
      if (dessin) {
        sink.fenetre.clear();
        if (fenetres) sink.WL("IW\n");
        TracerCadre(*static_cast<Accessoire2D*>(e), sink);
      }
    }
  };
  // The paper's origin and the input window come from what is plotted, so that the whole view
  // is on the paper whatever the projection; the base's extents serve when nothing is.
  MesureHPGL2 mesure(&projection);
  parcourir(mesure, false);
  Cadre cadre = mesure.cadre;
  if (cadre.vide) {
    XPoint3 min, max;
    base.GetEncombrement(&min, &max);
    cadre = CadreDeBoite(projection, min, max);
  }
  int16_t erreur = 0;
  {
    ProcExportHPGL2 sink(file, cadre.min, cadre.max, &base, kModeExplosion, &projection,
                         impression);
    parcourir(sink, true);
    erreur = sink.Erreur();
  }
  if (!verrouille) base.Unlock();
  return erreur;
}

int16_t WriteHPGL2File(BaseDD& base, TKivFile* file, TKivDoc* doc) {
  auto* vue = doc != nullptr ? dynamic_cast<TKiVView*>(doc->GetKiVView()) : nullptr;
  TDessin* dessin = vue != nullptr ? vue->GetDessin() : nullptr;
  if (dessin == nullptr || dessin->GetProj() == nullptr) return -1;
  const PrintingParam* impression =
      doc->GetPrefs() != nullptr ? doc->GetPrefs()->fPrintingParam : nullptr;
  // What the view shows: its held hidden-line result when it shows one.
  const TraceTenu tenu = [doc](ProcExportHPGL2& sink) {
    DessinPersAction sortie(sink, sink.projection);
    return TracerVuePersPar(*doc, sortie);
  };
  return WriteHPGL2File(base, file, *dessin->GetProj(), impression, tenu, dessin);
}
