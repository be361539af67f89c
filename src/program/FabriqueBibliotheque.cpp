// Writes the starter library that ships beside the program, with the program's own elements and
// writer:
//   kiv_fabrique_bibliotheque FOLDER
// FOLDER/Frames holds a door and two windows, FOLDER/Objects a table, a chair, a bed and a
// cupboard. Each is a library document of plain blocks, made as the wall tool makes them (a history
// of two points, the up direction and the thickness, bottom and height), so that they can be opened
// and edited as any document. Frames lie as the frame tools expect them: width along X, depth
// along Y, height along Z, from the origin; the depth is fitted to the wall they are placed in.
#include <cstdio>
#include <filesystem>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ElemTypes.h"
#include "database/FichierKiV.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "database/ServicesElements.h"
#include "elements/building/Bloc.h"
#include "elements/building/Building.h"

namespace fs = std::filesystem;

namespace {

// Lengths are given in metres; the database counts hundredths of a millimetre.
constexpr double kMetre = 100000.0;

// The block from (x0, y0, z0) to (x1, y1, z1), in metres: its axis runs along X on the side y0,
// its thickness goes toward y1.
void Boite(BaseDD& base, double x0, double y0, double z0, double x1, double y1, double z1) {
  const uint32_t taille = sizeof(Bloc) + Historique::GetTaille(3, 7);
  Bloc* b = new (base.GetNouveau(taille)) Bloc;
  b->IBloc(&base, nullptr);
  b->SetTaille(taille);
  b->SetTailleMax(taille);
  Historique* h = nullptr;
  b->GetNewHistorique(&h, kFnBlocMur, 3, 7);
  const XPoint3 a(x0 * kMetre, y0 * kMetre, 0), c(x1 * kMetre, y0 * kMetre, 0);
  const XVecteur3 haut(0, 0, 1000);
  PntC pa, pc, pu;
  pa.Init(&a);
  pc.Init(&c);
  pu.Init(&haut);
  h->SetPntC(pa, 1);
  h->SetPntC(pc, 2);
  h->SetPntC(pu, 3);
  // Thickness, bottom, height, alignment on the left of the axis, no length, no tilt, no slope.
  const double params[7] = {(y1 - y0) * kMetre, z0 * kMetre, (z1 - z0) * kMetre, 1, 0, 0, 0};
  for (uint32_t k = 0; k < 7; ++k) h->SetParam(params[k], k + 1);
  b->ExecuteHistos();
  base.AjouterElement(b, 0, 0);
  base.Unlock();
}

// A frame of width w and height ht, depth p: two jambs and a head of section e × p, and a sill
// when asked.
void Dormant(BaseDD& base, double w, double ht, double p, double e, bool appui) {
  Boite(base, 0, 0, 0, e, p, ht);
  Boite(base, w - e, 0, 0, w, p, ht);
  Boite(base, e, 0, ht - e, w - e, p, ht);
  if (appui) Boite(base, e, 0, 0, w - e, p, e);
}

// A leaf between x0 and x1, z0 and z1, in the middle of the depth p: its frame of 5 cm around a
// pane.
void Vantail(BaseDD& base, double x0, double x1, double z0, double z1, double p) {
  constexpr double kCadre = 0.05, kEpaisseur = 0.05, kVitre = 0.01;
  const double y0 = (p - kEpaisseur) / 2, y1 = y0 + kEpaisseur;
  Boite(base, x0, y0, z0, x0 + kCadre, y1, z1);
  Boite(base, x1 - kCadre, y0, z0, x1, y1, z1);
  Boite(base, x0 + kCadre, y0, z0, x1 - kCadre, y1, z0 + kCadre);
  Boite(base, x0 + kCadre, y0, z1 - kCadre, x1 - kCadre, y1, z1);
  const double v0 = (p - kVitre) / 2;
  Boite(base, x0 + kCadre, v0, z0 + kCadre, x1 - kCadre, v0 + kVitre, z1 - kCadre);
}

constexpr double kProfondeur = 0.2;  // frames are as deep as a common wall
constexpr double kMontant = 0.06;    // the section of a frame's jambs and head

// A door 90 cm wide and 2.15 m high: its frame without a sill and a solid leaf 4 cm thick.
void Porte(BaseDD& base) {
  constexpr double w = 0.9, ht = 2.15;
  Dormant(base, w, ht, kProfondeur, kMontant, false);
  const double y0 = (kProfondeur - 0.04) / 2;
  Boite(base, kMontant, y0, 0.01, w - kMontant, y0 + 0.04, ht - kMontant);
}

// A window of two leaves, 1.2 m wide and 1.35 m high.
void Fenetre(BaseDD& base) {
  constexpr double w = 1.2, ht = 1.35;
  Dormant(base, w, ht, kProfondeur, kMontant, true);
  Vantail(base, kMontant, w / 2, kMontant, ht - kMontant, kProfondeur);
  Vantail(base, w / 2, w - kMontant, kMontant, ht - kMontant, kProfondeur);
}

// A window of one leaf, 60 cm wide and 80 cm high.
void PetiteFenetre(BaseDD& base) {
  constexpr double w = 0.6, ht = 0.8;
  Dormant(base, w, ht, kProfondeur, kMontant, true);
  Vantail(base, kMontant, w - kMontant, kMontant, ht - kMontant, kProfondeur);
}

// Four legs of section s under a top from (0, 0) to (l, p), the legs h high.
void Pieds(BaseDD& base, double l, double p, double s, double h) {
  Boite(base, 0, 0, 0, s, s, h);
  Boite(base, l - s, 0, 0, l, s, h);
  Boite(base, 0, p - s, 0, s, p, h);
  Boite(base, l - s, p - s, 0, l, p, h);
}

// A table 1.6 m × 90 cm, 75 cm high.
void Table(BaseDD& base) {
  Pieds(base, 1.6, 0.9, 0.06, 0.72);
  Boite(base, 0, 0, 0.72, 1.6, 0.9, 0.75);
}

// A chair 45 cm square, its seat 45 cm high, its back on the side y = 0 up to 90 cm.
void Chaise(BaseDD& base) {
  Pieds(base, 0.45, 0.45, 0.04, 0.42);
  Boite(base, 0, 0, 0.42, 0.45, 0.45, 0.45);
  Boite(base, 0, 0, 0.45, 0.45, 0.04, 0.9);
}

// A double bed 1.4 m × 2 m: a base 30 cm high, a mattress of 20 cm and a headboard at y = 0.
void Lit(BaseDD& base) {
  Boite(base, 0, 0.04, 0, 1.4, 2.0, 0.3);
  Boite(base, 0.02, 0.06, 0.3, 1.38, 1.98, 0.5);
  Boite(base, 0, 0, 0, 1.4, 0.04, 0.9);
}

// A cupboard 1 m wide, 60 cm deep and 2 m high: its body and two doors on the side y = 0.
void Armoire(BaseDD& base) {
  Boite(base, 0, 0.02, 0, 1.0, 0.6, 2.0);
  Boite(base, 0.01, 0, 0.01, 0.495, 0.02, 1.99);
  Boite(base, 0.505, 0, 0.01, 0.99, 0.02, 1.99);
}

struct Piece {
  const char* fichier;  // relative to the folder
  void (*remplir)(BaseDD&);
};

constexpr Piece kPieces[] = {
    {"Frames/Door.kiv", Porte},
    {"Frames/Window.kiv", Fenetre},
    {"Frames/Small Window.kiv", PetiteFenetre},
    {"Objects/Table.kiv", Table},
    {"Objects/Chair.kiv", Chaise},
    {"Objects/Bed.kiv", Lit},
    {"Objects/Cupboard.kiv", Armoire},
};

int Ecrire(const fs::path& chemin, void (*remplir)(BaseDD&)) {
  BaseDD base;
  if (base.IBaseDD(nullptr, 0, 1) != 0) return 1;
  remplir(base);
  base.CalculEncombrement(1);
  std::error_code ec;
  fs::create_directories(chemin.parent_path(), ec);
  const int16_t status = SauverDocumentKiV(base, chemin, gPrefDataHead);
  if (status != 0) {
    std::fprintf(stderr, "%s: not written (%d)\n", chemin.c_str(), status);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  BaseDD::AtLaunch();
  ElemBase::AtLaunch();
  BuildingAtLaunch();
  static ServicesBatiment services;
  ServicesElements::Installer(&services);
  int echec = 0;
  for (const Piece& p : kPieces) echec |= Ecrire(fs::path(argv[1]) / p.fichier, p.remplir);
  ServicesElements::Installer(nullptr);
  return echec;
}
