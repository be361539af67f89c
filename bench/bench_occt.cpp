// The engine against OpenCASCADE's polygonal hidden-line removal (HLRBRep_PolyAlgo) on the engine
// benchmark's building: n x n rooms, each wall one box solid with its two openings cut
// (BRepAlgoAPI_Cut), meshed at 0.05 m (BRepMesh_IncrementalMesh), seen in perspective from the
// same eye. Only the hidden-line removal is timed on either side: on OpenCASCADE's, loading the
// meshed walls, the projector, Update and pulling the visible edges (HLRBRep_PolyHLRToShape);
// on ours, a whole ScenePers::Calcule (masks, culling index, visibility pass) on one thread and on
// one thread per core the process may run on. The runs are interleaved; each figure is given as
// the median and as the best of the runs, the ratios are same-run ratios (OpenCASCADE's time over
// ours): x1 and x1cpu against our one thread by elapsed and processor time, xN against our
// threads by elapsed time. The summed lengths of the visible edges of both sides, drawn by the same
// projector, check that both saw the same picture; "pareil" that our one thread and our threads
// gave the same pieces.
//   bench_occt [--reps K] [n ...]   grids n (default 16 24 32), K runs of each side (default 5)
// Run it under `taskset -c C` on a single core for the one-thread figures.
#include <sched.h>
#include <time.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <GProp_GProps.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_PolyAlgo.hxx>
#include <HLRBRep_PolyHLRToShape.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Solid.hxx>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gp_Ax2.hxx>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>
#include <string>
#include <vector>

#include "geometry/LPlan.h"
#include "geometry/PVX.h"
#include "geometry/XPlan.h"
#include "support/ScenePers.h"
#include "support/GrilleMoteur.h"
#include "Mesures.h"

namespace {

constexpr double kMaille = 0.05;  // mesh deflection, metres
constexpr double kDebord = 0.01;  // how far the openings' tools stick out of the wall's faces

void Tolerances() {
  PVX::InitEpsilon(2.0);
  PVL::InitEpsilon(50);
  XPlan::InitEcart(0.1);
  LPlan::InitEcart(30);
}

double Maintenant() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The cores this process may run on.
int Coeurs() {
  cpu_set_t jeu;
  CPU_ZERO(&jeu);
  if (sched_getaffinity(0, sizeof jeu, &jeu) != 0) return 1;
  return std::max(1, CPU_COUNT(&jeu));
}

void Echec(const char* quoi) {
  std::fprintf(stderr, "bench_occt: %s failed\n", quoi);
  std::exit(1);
}

// The solid box from p to q: six planar faces sewn into a closed shell. (Debian's 7.6 headers of
// the primitives do not compile: they include a header the packages leave out.)
TopoDS_Shape Boite(const gp_Pnt& p, const gp_Pnt& q) {
  const double x[2] = {p.X(), q.X()};
  const double y[2] = {p.Y(), q.Y()};
  const double z[2] = {p.Z(), q.Z()};
  auto s = [&](int i, int j, int k) { return gp_Pnt(x[i], y[j], z[k]); };
  BRepBuilderAPI_Sewing couture;
  auto face = [&](const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& c, const gp_Pnt& d) {
    BRepBuilderAPI_MakePolygon contour(a, b, c, d, Standard_True);
    couture.Add(BRepBuilderAPI_MakeFace(contour.Wire(), Standard_True).Face());
  };
  for (int k = 0; k < 2; ++k) face(s(0, 0, k), s(1, 0, k), s(1, 1, k), s(0, 1, k));
  for (int j = 0; j < 2; ++j) face(s(0, j, 0), s(1, j, 0), s(1, j, 1), s(0, j, 1));
  for (int i = 0; i < 2; ++i) face(s(i, 0, 0), s(i, 1, 0), s(i, 1, 1), s(i, 0, 1));
  couture.Perform();
  TopExp_Explorer coque(couture.SewedShape(), TopAbs_SHELL);
  if (!coque.More()) Echec("sewing a box");
  BRepBuilderAPI_MakeSolid solide(TopoDS::Shell(coque.Current()));
  if (!solide.IsDone()) Echec("making a box solid");
  TopoDS_Solid boite = solide.Solid();
  if (!BRepLib::OrientClosedSolid(boite)) Echec("orienting a box");
  return boite;
}

// One wall as grille::Mur lays it out, in metres: the box with its two openings cut through.
TopoDS_Shape Mur(double x0, double y0, double x1, double y1, bool selonX) {
  TopoDS_Shape mur = Boite(gp_Pnt(x0, y0, 0.0), gp_Pnt(x1, y1, 2.5));
  const double debut = selonX ? x0 : y0;
  for (double d : {0.5, 2.9}) {
    const double a = debut + d;
    const double b = a + 1.4;
    const gp_Pnt p = selonX ? gp_Pnt(a, y0 - kDebord, 0.8) : gp_Pnt(x0 - kDebord, a, 0.8);
    const gp_Pnt q = selonX ? gp_Pnt(b, y1 + kDebord, 2.0) : gp_Pnt(x1 + kDebord, b, 2.0);
    BRepAlgoAPI_Cut coupe(mur, Boite(p, q));
    if (!coupe.IsDone() || coupe.HasErrors()) Echec("cutting an opening");
    mur = coupe.Shape();
  }
  return mur;
}

// The walls of grille::Grille(n), in the same order, each meshed.
std::vector<TopoDS_Shape> Murs(int n) {
  std::vector<TopoDS_Shape> murs;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j < n; ++j) {
      murs.push_back(Mur(5.0 * j, 5.0 * i, 5.0 * j + 4.8, 5.0 * i + 0.2, true));
      murs.push_back(Mur(5.0 * i, 5.0 * j + 0.2, 5.0 * i + 0.2, 5.0 * j + 5.0, false));
    }
  for (TopoDS_Shape& m : murs) BRepMesh_IncrementalMesh(m, kMaille);
  return murs;
}

// The perspective of grille::Oeil(n) looking at (c, c, 0): the projection plane through the
// target, square to the line of sight, the eye at the focus distance in front of it.
HLRAlgo_Projector Projecteur(int n) {
  const double c = 2.5 * n;
  const XPoint3 o = grille::Oeil(n);
  const gp_Pnt oeil(o.x / grille::kMetre, o.y / grille::kMetre, o.z / grille::kMetre);
  const gp_Pnt cible(c, c, 0.0);
  const gp_Vec vue(cible, oeil);
  return HLRAlgo_Projector(gp_Ax2(cible, gp_Dir(vue)), vue.Magnitude());
}

struct Resultat {
  TopoDS_Shape visibles;
  double tUpdate = 0.0;
};

// The hidden-line removal timed: load, projector, Update, the visible sharp edges and outlines.
Resultat Cascade(const std::vector<TopoDS_Shape>& murs, const HLRAlgo_Projector& projecteur) {
  Resultat r;
  Handle(HLRBRep_PolyAlgo) algo = new HLRBRep_PolyAlgo();
  for (const TopoDS_Shape& m : murs) algo->Load(m);
  algo->Projector(projecteur);
  const double t0 = Maintenant();
  algo->Update();
  r.tUpdate = Maintenant() - t0;
  HLRBRep_PolyHLRToShape extraction;
  extraction.Update(algo);
  r.visibles = extraction.VCompound();
  return r;
}

// Edges and summed length of the visible edges, drawn in the projection plane.
void Mesure(const TopoDS_Shape& s, int& nombre, double& longueur) {
  nombre = 0;
  for (TopExp_Explorer e(s, TopAbs_EDGE); e.More(); e.Next()) ++nombre;
  GProp_GProps proprietes;
  BRepGProp::LinearProperties(s, proprietes);
  longueur = proprietes.Mass();
}

// Our visible pieces drawn by the same projector: their summed length in the projection plane.
double Longueur(const ScenePers::Pieces& pieces, const HLRAlgo_Projector& projecteur) {
  double l = 0.0;
  for (const auto& p : pieces) {
    gp_Pnt2d a;
    gp_Pnt2d b;
    projecteur.Project(
        gp_Pnt(p[0].x / grille::kMetre, p[0].y / grille::kMetre, p[0].z / grille::kMetre), a);
    projecteur.Project(
        gp_Pnt(p[1].x / grille::kMetre, p[1].y / grille::kMetre, p[1].z / grille::kMetre), b);
    l += a.Distance(b);
  }
  return l;
}

double Minimum(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// The runs of one side, seconds; read in milliseconds, as the median or the best of the runs.
struct Temps {
  std::vector<double> mur;
  std::vector<double> cpu;
  double Mur(bool meilleur) const { return 1000.0 * (meilleur ? Minimum(mur) : Mediane(mur)); }
  double Cpu(bool meilleur) const { return 1000.0 * (meilleur ? Minimum(cpu) : Mediane(cpu)); }
  void Ajoute(double m, double c) {
    mur.push_back(m);
    cpu.push_back(c);
  }
};

void Grille(int n, int reps, int fils) {
  double t0 = Maintenant();
  const std::vector<TopoDS_Shape> murs = Murs(n);
  const double tPrepare = Maintenant() - t0;
  const HLRAlgo_Projector projecteur = Projecteur(n);

  ScenePers un = grille::Grille(n);
  un.SetFils(1);
  ScenePers tous = grille::Grille(n);
  tous.SetFils(fils);
  const XPoint3 oeil = grille::Oeil(n);

  Temps occt;
  Temps update;
  Temps moteur1;
  Temps moteurN;
  int aretesOcct = 0;
  double longueurOcct = 0.0;
  ScenePers::Pieces piecesUn;
  ScenePers::Pieces piecesTous;
  for (int r = 0; r < reps; ++r) {
    t0 = Maintenant();
    double c0 = Processeur();
    const Resultat res = Cascade(murs, projecteur);
    occt.Ajoute(Maintenant() - t0, Processeur() - c0);
    update.Ajoute(res.tUpdate, 0.0);
    int a = 0;
    double l = 0.0;
    Mesure(res.visibles, a, l);
    if (r > 0 && a != aretesOcct)
      std::fprintf(stderr, "bench_occt: n = %d, run %d gave %d visible edges, run 1 %d\n", n, r + 1,
                   a, aretesOcct);
    aretesOcct = a;
    longueurOcct = l;

    t0 = Maintenant();
    c0 = Processeur();
    piecesUn = un.Calcule(oeil);
    moteur1.Ajoute(Maintenant() - t0, Processeur() - c0);

    t0 = Maintenant();
    c0 = Processeur();
    piecesTous = tous.Calcule(oeil);
    moteurN.Ajoute(Maintenant() - t0, Processeur() - c0);
  }
  const bool pareil = grille::Texte(piecesUn) == grille::Texte(piecesTous);
  const int pieces = static_cast<int>(piecesUn.size());
  const double longueur = Longueur(piecesUn, projecteur);
  for (bool meilleur : {false, true}) {
    std::printf(
        "%4d %4s %6zu %7.1f | %9.1f %9.1f %9.1f %7d %10.1f | %9.2f %9.2f %9.2f %5d %7d "
        "%10.1f %6s | %7.1f %7.1f %7.1f\n",
        n, meilleur ? "min" : "med", murs.size(), tPrepare, occt.Mur(meilleur), occt.Cpu(meilleur),
        update.Mur(meilleur), aretesOcct, longueurOcct, moteur1.Mur(meilleur),
        moteur1.Cpu(meilleur), moteurN.Mur(meilleur), fils, pieces, longueur,
        pareil ? "oui" : "NON", occt.Mur(meilleur) / moteur1.Mur(meilleur),
        occt.Cpu(meilleur) / moteur1.Cpu(meilleur), occt.Mur(meilleur) / moteurN.Mur(meilleur));
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  Tolerances();
  int reps = 5;
  std::vector<int> tailles;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--reps") == 0 && i + 1 < argc) {
      reps = std::max(1, std::atoi(argv[++i]));
    } else if (std::atoi(argv[i]) > 0) {
      tailles.push_back(std::atoi(argv[i]));
    } else {
      std::fprintf(stderr, "usage: bench_occt [--reps K] [n ...]\n");
      return 2;
    }
  }
  if (tailles.empty()) tailles = {16, 24, 32};
  const int fils = Coeurs();
  std::printf(
      "OpenCASCADE HLRBRep_PolyAlgo against the engine, %d runs each, ms: their median (med)"
      " and best (min)\n",
      reps);
  std::printf(
      "%4s %4s %6s %7s | %9s %9s %9s %7s %10s | %9s %9s %9s %5s %7s %10s %6s | %7s %7s %7s\n", "n",
      "", "murs", "prep_s", "occt_ms", "occt_cpu", "update", "aretes", "longueur", "moteur1",
      "cpu1", "moteurN", "fils", "pieces", "longueur", "pareil", "x1", "x1cpu", "xN");
  for (int n : tailles) Grille(n, reps, fils);
  return 0;
}
