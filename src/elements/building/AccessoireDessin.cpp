// How a 3D accessory shows itself and answers the tools: drawing on a model device (the placed
// library, or one box per repetition in preview; only its selection box while its library cannot
// be had), explosion into a sink, the work-plane drawing and test, its bounding box over at most
// four placements, its snap points and hit distance, transformations, and the accessory drawer of
// the model device (library database, image or PDF page).
#include <algorithm>
#include <cmath>
#include <string>

#include "database/BaseDD.h"
#include "database/Historique.h"
#include "elements/building/Accessoire.h"
#include "elements/building/Accessoire2D.h"
#include "elements/building/AffichageCommun.h"
#include "elements/building/Bloc.h"
#include "foundation/Messages.h"
#include "foundation/Palette.h"
#include "platform/Images.h"
#include "render/DessinElements.h"
#include "render/ProcAction.h"
#include "render/TDessin.h"
#include "render/TraceBase.h"

namespace {

// The visited indices of one direction of the bounding box: the first and the last.
uint32_t PasMesure(uint32_t n) { return n > 1 ? n - 1 : 1; }

// The loop protocol over an accessory's repetitions, i-major: f(base) with the library database
// placed at each, or with extremes only at the first and last of each direction; nothing when
// the library database cannot be had.
template <class F>
void PourChaqueRepetition(const Accessoire3D& acc, F f, bool extremes = false) {
  BaseDD* base = nullptr;
  uint8_t use = 0;
  TMatrice4 garde;
  acc.BeforeLoop(base, use, garde);
  if (base == nullptr) return;
  for (uint32_t i = 0; i < acc.GetNbRepX(); i += extremes ? PasMesure(acc.GetNbRepX()) : 1) {
    for (uint32_t j = 0; j < acc.GetNbRepY(); j += extremes ? PasMesure(acc.GetNbRepY()) : 1) {
      acc.InLoop(base, static_cast<int32_t>(i), static_cast<int32_t>(j));
      f(base);
    }
  }
  acc.AfterLoop(base, use, garde);
}

// A picture (image file or PDF page) of an accessory, centred on its origin on the device, turned
// by its orientation and scaled by the device factor and, for a 3D accessory, its X and Y scales.
void DessinerImage(TDessin& device, Accessoire& acc, const std::string& url) {
  platform::PictureReader* lecteur = platform::pictureReader();
  platform::gfx::Surface* surface = device.GetCurrentCGContext();
  if (surface == nullptr) surface = device.GetGrafPort();
  if (lecteur == nullptr || surface == nullptr) return;
  // A 3D accessory scales by its X and Y axes and shows page 1; a placed drawing by its scale,
  // showing its drawing number as page (the last page above the count, page 1 below 1).
  double ex = 1.0, ey = 1.0;
  int32_t page = 1;
  if (acc.GetType() == kTypeAccessoire3D) {
    const auto& a3 = static_cast<const Accessoire3D&>(acc);
    ex = a3.GetDirX().Norme() / 1000.0;
    ey = a3.GetDirY().Norme() / 1000.0;
  } else if (acc.GetType() == kTypeAccessoire2D) {
    const auto& a2 = static_cast<const Accessoire2D&>(acc);
    ex = ey = a2.GetEchelle();
    page = a2.GetNumDrawing();
  } else {
    return;
  }
  const std::filesystem::path fichier = platform::pathFromFileUrl(url);
  XPoint3 origine;
  acc.GetOrigine(&origine);
  DevPointReel o{};
  if (device.User3ToDeviceCoord(&origine, &o, 1) != 0) return;
  const double facteur =
      static_cast<double>(device.GetNum()) / static_cast<double>(device.GetDen()) * 90.0 / 2.54;
  const double sx = facteur * ex;
  const double sy = facteur * ey;
  const bool pdf = url.size() >= 4 && url.compare(url.size() - 4, 4, ".pdf") == 0;

  // The file is read once through the checked path (a regular file of a picture's size, never
  // waited on) and decoded from memory.
  std::vector<uint8_t> contenu;
  if (!platform::readPictureFile(fichier, &contenu)) return;
  double w = 0.0, h = 0.0;
  std::vector<uint8_t> octets;
  if (pdf) {
    const bool media = acc.Is(0x40000000u);
    platform::PageBox boite;
    const int32_t pages = lecteur->pdfPageCount(contenu);
    if (pages < 1) return;
    page = page < 1 ? 1 : std::min(page, pages);
    if (!lecteur->pdfPageBox(contenu, page, media, &boite)) return;
    w = boite.width;
    h = boite.height;
    // Rendered at the device's resolution, within bounds that keep the picture small.
    const double resolution = std::fmin(8.0, std::fmax(0.05, std::fmax(sx, sy)));
    octets = lecteur->pdfPageImage(contenu, page, media, resolution);
  } else {
    if (!lecteur->imageSize(contenu, &w, &h)) return;
    octets = std::move(contenu);
  }
  if (octets.empty() || w <= 0.0 || h <= 0.0) return;
  const double angle = acc.GetOrientation();
  surface->saveState();
  // The device is y-down: a turn counter-clockwise on the screen.
  surface->concatTransform(1, 0, 0, 1, o.x, o.y);
  surface->concatTransform(std::cos(angle), -std::sin(angle), std::sin(angle), std::cos(angle), 0,
                           0);
  surface->concatTransform(sx, 0, 0, sy, 0, 0);
  surface->concatTransform(1, 0, 0, 1, -w / 2.0, -h / 2.0);
  if (pdf) surface->clipToRect(0, 0, w, h);
  surface->drawImage(0, 0, w, h, octets);
  surface->restoreState();
}

// The device's drawer of one accessory instance: its picture, or its library database as placed
// by the caller's loop, or for an empty library a marker at the lower corner of the accessory's
// box and message 283 centred on the box, a twenty-fifth of the box's diagonal high.
void DessinerAccessoire(TDessin& device, Accessoire& acc, EqListe* clip) {
  const std::string url = acc.GetURLFromImageExt();
  if (!url.empty()) {
    DessinerImage(device, acc, url);
    return;
  }
  BaseDD* base = acc.GetAccBase();
  if (base == nullptr) return;
  if (base->GetNbElem() > 0) {
    base->CalculEncombrement(1);
    TracerBase(*base, &device, clip, 0);
    return;
  }
  XPoint3 mn, mx;
  if (!acc.GetEncombrement(&mn, &mx)) return;
  device.StartPath();
  device.DrawMarker(&mn, 3, ColorFromClut(0));
  device.EndPath();
  const std::string message = GetKivMessage(283);
  TexteTemporaire texte;
  texte.base = acc.GetBase();
  texte.texte = message.c_str();
  texte.origine = XPoint3((mn.x + mx.x) / 2.0, (mn.y + mx.y) / 2.0, (mn.z + mx.z) / 2.0);
  texte.hauteur = XVecteur3(0.0, (mx - mn).Norme() / 25.0, 0.0);
  texte.largeur = XVecteur3(100000.0, 0.0, 0.0);
  texte.attache = 5;
  texte.flags = 0xC0000000u;
  texte.style = 1;
  device.DrawTexteTemporaire(texte);
}

}  // namespace

void InstallerDessinAccessoire() {
  TableDessinateurs table = TDessin::Dessinateurs();
  table.fDrawAccessoire = DessinerAccessoire;
  TDessin::InstallerDessinateurs(table);
}

// =============================================================================================
// On a device

// One box per repetition, placed as the library would be: the library box, nothing when it cannot
// be had. The host scale is the owning database's for every placement, as in the loop protocol.
void Accessoire3D::TraceBoites(TDessin* device) {
  BaseDD* hote = GetBase();
  if (hote == nullptr) return;
  // The library's box, as cached while it is current; none to draw when it must be measured again
  // and the library cannot be had.
  XPoint3 mn, mx;
  if (!BoiteLibrairie(&mn, &mx)) return;
  Bloc boite;
  boite.IBloc(hote, nullptr);
  boite.SetPtBasHaut(fBoite, fBoite + 4);
  const uint8_t use = hote->UseMatrice();
  TMatrice4 h;
  XVecteur3 sh;
  hote->GetMatrice(&h, &sh);
  const XVecteur3 s = use ? sh : XVecteur3(1.0, 1.0, 1.0);
  const XVecteur3 echelle(fDirX.Norme() / 1000.0, fDirY.Norme() / 1000.0, fDirZ.Norme() / 1000.0);
  hote->SetUseMatrice(1);
  for (uint32_t i = 0; i < fNbRepX; ++i) {
    for (uint32_t j = 0; j < fNbRepY; ++j) {
      TMatrice4 m;
      GetMatriceTrans(&m, i, j, s);
      TMatrice4 place = m;
      if (use) {
        place = h;
        place.ProdMat(m);
      }
      hote->SetMatrice(&place, &echelle);
      device->StartPath();
      device->DrawFastBloc(boite);
      device->EndPath();
    }
  }
  hote->SetMatrice(&h, &sh);
  hote->SetUseMatrice(use);
}

void Accessoire3D::Trace(TDessin* device) {
  if (!Is(kElemDessinable)) return;
  if (Is(kElemSelect)) TraceEncombrement(device);
  if (Is(kAccApercu)) {
    TraceBoites(device);
    return;
  }
  const bool image = IsImageExt();
  if (image) {
    device->DrawAccessoire(*this, nullptr);
    return;
  }
  BaseDD* hote = GetBase();
  if (hote == nullptr) return;
  uint32_t couleur = 0;
  const uint8_t forcee = hote->GetCouleurForcee(&couleur);
  const bool selection = Is(kElemSelect);
  if (selection) hote->SetCouleurForcee(1, CouleurSelection());
  PourChaqueRepetition(*this, [&](BaseDD*) { device->DrawAccessoire(*this, nullptr); });
  if (selection) hote->SetCouleurForcee(forcee, couleur);
}

// =============================================================================================
// Into sinks

int16_t Accessoire3D::DoExplosion(ProcAction& sink) const {
  PourChaqueRepetition(*this, [&](BaseDD* base) { ParcourirBase(*base, sink); });
  return 0;
}

int16_t Accessoire3D::DoExplosionGreen(ProcDessin& sink) const {
  if (!Is(kElemDessinable)) return 0;
  PourChaqueRepetition(*this, [&](BaseDD* base) {
    const uint32_t nb = base->GetNbElem();
    for (uint32_t id = 1; id <= nb; ++id)
      if (ElemBase* e = base->GetElemBase(id)) e->DoExplosionGreenFamille(sink);
  });
  return 0;
}

int16_t Accessoire3D::CoupeGreen(TDessin* device) { return CoupeGreenPar(*this, device); }

// =============================================================================================
// Bounding box, snap points, hit distance

// Outline: only the first and last repetition along each direction are measured (at most four
// placements); the union of their placed library extents is exact for a rectangular grid.
bool Accessoire3D::CalculEncombrement() {
  bool trouve = false;
  XPoint3 mn = fOrigine, mx = fOrigine;
  PourChaqueRepetition(
      *this,
      [&](BaseDD* base) {
        if (base->CalculEncombrement(1) == 0) return;
        XPoint3 a, b;
        base->GetEncombrement(&a, &b);
        if (!trouve) {
          mn = a;
          mx = b;
          trouve = true;
        } else {
          mn = XPoint3(std::fmin(mn.x, a.x), std::fmin(mn.y, a.y), std::fmin(mn.z, a.z));
          mx = XPoint3(std::fmax(mx.x, b.x), std::fmax(mx.y, b.y), std::fmax(mx.z, b.z));
        }
      },
      true);
  SetEncombrement(mn, mx);
  return trouve;
}

int16_t Accessoire3D::GetPt(XPoint3* out, uint32_t i) const {
  if (i > 27) return -1;
  if (i == 0) {
    GetOrigine(out);
    return 0;
  }
  XPoint3 mn, mx;
  BoiteLibrairie(&mn, &mx);
  TMatrice4 m;
  GetMatriceTrans(&m, 0, 0, XVecteur3(1.0, 1.0, 1.0));
  XPoint3 coins[8];
  for (int k = 0; k < 8; ++k) coins[k] = fBoite[k];
  m.Transforme(coins, 8);
  BlocGeo boite;
  boite.SetBase(GetBase());
  boite.SetPtBasHaut(coins, coins + 4);
  return boite.GetPt(out, i - 1);
}

int32_t Accessoire3D::CoinProche(XPoint3* p) {
  return IndiceProche(*p, 28, [this](XPoint3* q, uint32_t i) { GetPt(q, i); });
}

void Accessoire3D::PointProche(XPoint3* p) { GetOrigine(p); }

bool Accessoire3D::GetCentreRayonEncombrement(XPoint3* centre, double* radius) {
  XPoint3 k;
  GetPt(centre, 27);
  GetPt(&k, 1);
  *radius = std::fabs(centre->x - k.x) + std::fabs(centre->y - k.y) + std::fabs(centre->z - k.z);
  return true;
}

double Accessoire3D::DistPtElem(XPoint3* p) {
  XPoint3 c;
  GetPt(&c, 27);
  const double d = (c - *p).Norme();
  XPoint3 mn, mx;
  if (GetEncombrement(&mn, &mx) && p->x >= mn.x && p->x <= mx.x && p->y >= mn.y && p->y <= mx.y &&
      p->z >= mn.z && p->z <= mx.z)
    return 0.0;
  return d;
}

// =============================================================================================
// Transformations

// Vectors follow the linear part of m (scaling and mirroring included); the third step is
// recorded only and stays as it is. An element with history moves its construction points unless
// forced, and the next replay rebuilds it.
int16_t Accessoire3D::ModifierElem(TMatrice4* m, uint8_t force) {
  Modified();
  Historique* h = nullptr;
  if (force != 1 && GetHistorique(&h) == 0) {
    h->Modifier(m);
    return 1;
  }
  const XPoint3 ancienne = fOrigine;
  XPoint3 nouvelle = fOrigine;
  m->Transforme(&nouvelle, 1);
  for (XVecteur3* v : {&fDirX, &fDirY, &fDirZ, &fPasX, &fPasY}) {
    XPoint3 bout = ancienne + *v;
    m->Transforme(&bout, 1);
    *v = bout - nouvelle;
  }
  fOrigine = nouvelle;
  return 1;
}
