// The tool base: recording the clicks of a tool (the pixel, the snapped point and the element under
// each), deciding whether two presses are one click (the same pixel for two clicks, the same point
// when either was typed), the press and release steps every tool goes through, the crosshair, the
// coordinates shown while the pointer moves, and the construction-point slots of FonctionT.

#include "app/Fonction.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "database/BddListe.h"
#include "database/ElemBase.h"
#include "database/ElemTypes.h"
#include "database/Groupe.h"
#include "database/Raccord.h"
#include "foundation/ELBDD.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "geometry/PlanProj.h"
#include "params/PreferenceDoc.h"
#include "params/Trame.h"
#include "params/ViewParams.h"
#include "platform/framework/View.h"
#include "platform/framework/Window.h"
#include "render/Projection.h"
#include "render/ProcDessinGL.h"
#include "render/TDessin.h"

namespace {

XPoint3 Resolu(const PntC& point, BaseDD* base) {
  XPoint3 p = point.GetPtStocke();
  if (base != nullptr) point.GetPt(&p, base);
  return p;
}

double AngleTrame(TKivDoc* doc) {
  PreferenceDoc* prefs = doc != nullptr ? doc->GetPrefs() : nullptr;
  return prefs != nullptr && prefs->fTrame != nullptr ? prefs->fTrame->fAngle.Get() : 0.0;
}

// The coordinates window of a document: its window made from template 1002, when open.
constexpr int16_t kFenetreCoordonnees = 1002;

platform::Window* FenetreCoordonnees(TKivDoc* doc) {
  if (doc == nullptr) return nullptr;
  for (platform::Window* w : doc->windows())
    if (w != nullptr && w->isOpen() &&
        (w->templateNumber() == kFenetreCoordonnees || w->identifier() == kFenetreCoordonnees))
      return w;
  return nullptr;
}

// A length in the current unit; eight asterisks from 1e20 in magnitude.
void TexteLongueur(double v, char* out, size_t taille) {
  if (std::fabs(v) >= 1e20) {
    std::snprintf(out, taille, "********");
    return;
  }
  char texte[kTailleTexteUnite];
  ELBDD::GetUnit()->NumToPouce(v, texte, sizeof texte);
  std::snprintf(out, taille, "%s", texte);
}

void PoserTexte(platform::Window& w, uint32_t item, const char* texte) {
  if (auto* c = dynamic_cast<platform::Control*>(w.findSubView(item))) c->setText(texte);
}

XVecteur3 Unitaire(XVecteur3 v) {
  if (!v.EstVide()) v.Normer(1.0);
  return v;
}

}  // namespace

// ---- PntS

void PntS::IPntS(const XPoint2& vue, const PntC& point, BaseDD* base,
                 const Projection* projection) {
  fVue = vue;
  fPntC = point;
  fPnt3 = Resolu(point, base);
  if (projection != nullptr) fProjete = projection->Projette(fPnt3);
}

void PntS::IPntS(const XPoint2* vue, const PntC* point, const XPoint3* point3,
                 const XPoint2* projete) {
  if (vue != nullptr) fVue = *vue;
  if (point != nullptr) fPntC = *point;
  if (point3 != nullptr) fPnt3 = *point3;
  if (projete != nullptr) fProjete = *projete;
}

// ---- Fonction

Fonction::Fonction(uint32_t commande) : fCommande(commande) {}

int16_t Fonction::IFonction(TKivDoc* doc, uint32_t commande) {
  fDoc = doc;
  fBase = doc != nullptr ? doc->GetBase() : nullptr;
  if (commande != 0) fCommande = commande;
  fClicks.clear();
  return 0;
}

TDessin* Fonction::GetDessin() const {
  if (fVue != nullptr && fVue->GetDessin() != nullptr) return fVue->GetDessin();
  auto* vue = fDoc != nullptr ? dynamic_cast<TKiVView*>(fDoc->GetKiVView()) : nullptr;
  return vue != nullptr ? vue->GetDessin() : nullptr;
}

void Fonction::SetLastPntS(const XPoint2& vue, const PntC& point, BaseDD* base,
                           const Projection* projection) {
  fCourant.IPntS(vue, point, base, projection);
}

void Fonction::SetLastPntS(const XPoint2& vue, const XPoint3& point, BaseDD* base,
                           const Projection* projection) {
  PntC libre;
  libre.Init(&point);
  fCourant.IPntS(vue, libre, base, projection);
}

void Fonction::SetLastPntS(const XPoint2* vue, const PntC* point, const XPoint3* point3,
                           const XPoint2* projete) {
  fCourant.IPntS(vue, point, point3, projete);
}

XPoint2* Fonction::GetPntP(XPoint2* out, uint32_t n) const {
  if (n >= 1 && n <= fClicks.size()) *out = fClicks[n - 1].GetPntP();
  return out;
}

XPoint3* Fonction::GetPnt3(XPoint3* out, uint32_t n) const {
  if (n >= 1 && n <= fClicks.size()) *out = fClicks[n - 1].GetPnt3();
  return out;
}

XPoint2* Fonction::GetPnt2(XPoint2* out, uint32_t n) const {
  if (n >= 1 && n <= fClicks.size()) *out = fClicks[n - 1].GetPnt2();
  return out;
}

namespace {

// Two points that a typed entry cannot tell apart (its conversions drop smaller differences).
bool MemePoint(const XPoint3& a, const XPoint3& b) {
  return std::fabs(a.x - b.x) < 0.001 && std::fabs(a.y - b.y) < 0.001 &&
         std::fabs(a.z - b.z) < 0.001;
}

}  // namespace

bool Fonction::IsSameClick() const {
  // A typed point is exact: a pixel cannot tell it from its neighbours, whatever the scale.
  if (fPressDerniere.tapee) return MemePoint(fPressDerniere.point, fPressPrecedente.point);
  return fPressDerniere == fPressPrecedente ||
         (fPressPrecedente.tapee && MemePoint(fPressDerniere.point, fPressPrecedente.point));
}

int16_t Fonction::DoMouseUpDown() {
  if (GetDessin() == nullptr || fBase == nullptr) return -1;
  if (fEtape > 0 && fMemePoint == 0 && static_cast<size_t>(fEtape) <= fClicks.size()) {
    const PntS& precedent = fClicks[static_cast<size_t>(fEtape) - 1];
    const XPoint2 avant = precedent.GetPntP();
    const XPoint2 maintenant = fCourant.GetPntP();
    // A typed point is exact: one straight above or below the last click shows on its pixel, yet
    // it is another point.
    const bool tape = fPressDerniere.tapee || fPressPrecedente.tapee;
    if (avant.x == maintenant.x && avant.y == maintenant.y &&
        (!tape || MemePoint(precedent.GetPnt3(), fCourant.GetPnt3())))
      return -1;
  }
  if (fEtape < fNbClicks) ++fEtape;
  if (fClicks.size() < static_cast<size_t>(fEtape)) fClicks.emplace_back();
  if (fClicks.size() < static_cast<size_t>(fEtape)) return -1;
  fClicks[static_cast<size_t>(fEtape) - 1] = fCourant;
  Do0();
  if (fEtape == fNbClicks) {
    const int16_t r = Do();
    if (r != 0 && fDoc != nullptr)
      fDoc->AfficheMessageSon(0x40000, "%s", GetKivMessage(TKivDoc::kMessageRefus));
    return r;
  }
  return 0;
}

int16_t Fonction::DoMouseDown() {
  fPhase = 0;
  return DoMouseUpDown();
}

int16_t Fonction::DoMouseUp() {
  fPhase = 1;
  if (fUseMouseUp != 0 && fEtape != 0) return DoMouseUpDown();
  return -1;
}

int16_t Fonction::Do0() {
  if (TDessin* d = GetDessin()) {
    const XPoint3 p = LastPt();
    d->StartPath();
    d->DrawMarker(&p, 1, 0);
    d->EndPath();
  }
  return 0;
}

const char* Fonction::GetTexte(uint32_t commande, int32_t etape) {
  static char texte[256];
  std::snprintf(texte, sizeof texte, "?");
  if (commande == 0) return texte;
  const int16_t nb = GetKivNbFoncMessage();
  for (int16_t i = 1; i <= nb; ++i) {
    const char* ligne = GetKivFoncMessage(i);
    if (ligne == nullptr || ligne[0] == 0) continue;
    // "command : step : text", blanks around the colons optional.
    int64_t c = 0;
    int e = 0;
    int fin = -1;
    char mot[256];
    if (std::sscanf(ligne, "%" SCNd64 " : %d :%n %255s", &c, &e, &fin, mot) != 3 || fin < 0) continue;
    if (c != static_cast<int64_t>(commande) || e != etape) continue;
    // The text without the blanks around it.
    const char* debut = ligne + fin;
    while (*debut == ' ' || *debut == '\t') ++debut;
    size_t longueur = std::strlen(debut);
    while (longueur > 0 && (debut[longueur - 1] == ' ' || debut[longueur - 1] == '\t')) --longueur;
    std::snprintf(texte, sizeof texte, "%.*s", static_cast<int>(longueur), debut);
    return texte;
  }
  return texte;
}

// ---- Rubber band and coordinates window

namespace {

// The name the user knows an element's kind by, for the snap label: the element's own name (its
// class's) is for the program's logs only. A kind without one of its own keeps that name.
void NomPourEtiquette(ElemBase& e, char* out, size_t taille) {
  struct Nom {
    uint32_t type;
    int16_t message;
  };
  static constexpr Nom kNoms[] = {
      {kTypeBloc, 720},         {kTypePntB, 721},          {kTypeSegment3, 722},
      {kTypeMultiFace, 723},    {kTypeHuisserie, 724},     {kTypeOuverture, 725},
      {kTypeGroupe, 726},       {kTypeCercle, 727},        {kTypeCotationL, 728},
      {kTypeCotationA, 729},    {kTypeTexte, 730},         {kTypeContour, 731},
      {kTypeContourPiece, 732}, {kTypeAccessoire2D, 733},  {kTypeRaccordL, 734},
      {kTypeRaccordT, 734},     {kTypeRaccord0, 734},
  };
  const uint32_t type = e.GetType();
  for (const Nom& n : kNoms)
    if (n.type == type) {
      std::snprintf(out, taille, "%s", GetKivMessage(n.message));
      return;
    }
  char nom[256] = "";
  e.GetName(nom);
  std::snprintf(out, taille, "%s", nom);
}

}  // namespace

void Fonction::EtiquetteCalage(const PntC& point, BaseDD* base, char* out, size_t taille) {
  if (taille == 0) return;
  out[0] = 0;
  char nom1[256] = "", nom2[256] = "";
  const int16_t type = point.GetType();
  const bool un =
      type == 3 || type == 4 || type == 5 || type == 6 || type == 7 || type == 8 || type == 12;
  if (un && base != nullptr) {
    // The names are taken with the list locked, and the lock left as it was found.
    const bool verrouille = base->IsLocked();
    if (ElemBase* e = base->GetElemBase(point.GetId1())) NomPourEtiquette(*e, nom1, sizeof nom1);
    if (type == 3)
      if (ElemBase* e = base->GetElemBase(point.GetId2())) NomPourEtiquette(*e, nom2, sizeof nom2);
    if (!verrouille) base->Unlock();
  }
  switch (type) {
    case 1: std::snprintf(out, taille, "R"); break;
    case 2: std::snprintf(out, taille, "V"); break;
    case 3: std::snprintf(out, taille, "X %s %s", nom1, nom2); break;
    case 4: std::snprintf(out, taille, "E %s", nom1); break;
    case 5: std::snprintf(out, taille, "P1 %s", nom1); break;
    case 6: std::snprintf(out, taille, "P2 %s", nom1); break;
    case 7: std::snprintf(out, taille, "D1 %s", nom1); break;
    case 8: std::snprintf(out, taille, "D2 %s", nom1); break;
    case 9: std::snprintf(out, taille, "%%"); break;
    case 10: std::snprintf(out, taille, "/"); break;
    case 11: std::snprintf(out, taille, "p"); break;
    case 12: std::snprintf(out, taille, "EA %s", nom1); break;
    default: break;
  }
}

void Fonction::Reticule(XPoint3& point) {
  TDessin* d = GetDessin();
  if (d == nullptr || d->GetProj() == nullptr) return;
  char etiquette[600];
  EtiquetteCalage(GetLastPntC(), fBase, etiquette, sizeof etiquette);
  d->LineVH(&point, AngleTrame(fDoc), etiquette);
}

void Fonction::RAZReticule() {
  TDessin* d = GetDessin();
  if (d == nullptr) return;
  // Through OpenGL the band is the database's band list; the view then drops its band too.
  if (d->UseOpenGL() && fBase != nullptr) ViderBandeGL(*fBase, *d);
  if (fVue != nullptr) fVue->KillOverlayWindow();
}

// Outline: the reference (origin or last click) and the point in world and working-plane
// coordinates (the tool's own plane when it has one); the differences rounded to whole units;
// the working-plane ones turned into the grid's axes after the direction was taken; the height
// over the drawing's working plane; nine texts set at once.
void Fonction::ShowCoord(const XPoint3* point) {
  TDessin* d = GetDessin();
  platform::Window* w = FenetreCoordonnees(fDoc);
  if (d == nullptr || w == nullptr || point == nullptr || d->GetProj() == nullptr) return;
  const auto* abs = dynamic_cast<platform::Control*>(w->findSubView(FourCC("abs-")));
  const bool absolu = abs != nullptr && abs->value() != 0;
  const XPoint3 ref = absolu ? XPoint3(0, 0, 0) : LastClickPt();
  // The line under the box says which reference the differences are taken from.
  if (platform::View* v = w->findSubView(FourCC("mrel")); v != nullptr && v->isShown() == absolu)
    v->show(!absolu);
  if (platform::View* v = w->findSubView(FourCC("mabs")); v != nullptr && v->isShown() != absolu)
    v->show(absolu);

  PlanProj travail;
  d->GetPlanTravail(travail);
  PlanProj plan = travail;
  XPoint3 origine;
  XVecteur3 normale;
  if (UseAutreGreen(origine, normale)) plan.Init(origine, normale);
  const XPoint2 r2 = plan.Converti(ref), p2 = plan.Converti(*point);

  const double dx = std::rint(point->x - ref.x), dy = std::rint(point->y - ref.y),
               dz = std::rint(point->z - ref.z);
  double u = std::rint(p2.x - r2.x), v = std::rint(p2.y - r2.y);
  const XVecteur3 n = Unitaire(travail.GetNormal());
  const double h = std::rint((*point - travail.GetOrigine()) * n);
  const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
  const double direction = std::atan2(v, u);
  const double a = AngleTrame(fDoc);
  if (a != 0) {
    // Turned values are kept in whole units too, so that a point on a grid axis reads 0 and
    // not a negative zero.
    const double u2 = u * std::cos(a) + v * std::sin(a);
    v = std::rint(v * std::cos(a) - u * std::sin(a)) + 0.0;
    u = std::rint(u2) + 0.0;
  }

  char texte[kTailleTexteUnite];
  TexteLongueur(dx, texte, sizeof texte);
  PoserTexte(*w, FourCC("xxx3"), texte);
  TexteLongueur(dy, texte, sizeof texte);
  PoserTexte(*w, FourCC("yyy3"), texte);
  TexteLongueur(dz, texte, sizeof texte);
  PoserTexte(*w, FourCC("zzz3"), texte);
  TexteLongueur(distance, texte, sizeof texte);
  PoserTexte(*w, FourCC("dddd"), texte);
  if (direction == 0) {
    std::snprintf(texte, sizeof texte, "0");
  } else {
    std::snprintf(texte, sizeof texte, "%.1f", direction / 0.017453292519943295);
  }
  PoserTexte(*w, FourCC("aaaa"), texte);
  if (fDoc != nullptr && fDoc->IsLayout()) {
    for (uint32_t item : {FourCC("xxx2"), FourCC("yyy2"), FourCC("zzz2")})
      PoserTexte(*w, item, " ");
  } else {
    TexteLongueur(u, texte, sizeof texte);
    PoserTexte(*w, FourCC("xxx2"), texte);
    TexteLongueur(v, texte, sizeof texte);
    PoserTexte(*w, FourCC("yyy2"), texte);
    TexteLongueur(h, texte, sizeof texte);
    PoserTexte(*w, FourCC("zzz2"), texte);
  }
  ShowEchelle(fDoc, d);
}

void Fonction::ShowEchelle(TKivDoc* doc, TDessin* dessin) {
  platform::Window* w = FenetreCoordonnees(doc);
  if (w == nullptr || dessin == nullptr) return;
  char texte[kTailleTexteUnite];
  std::snprintf(texte, sizeof texte, "%d / %d", static_cast<int>(dessin->GetNum()),
                static_cast<int>(dessin->GetDen()));
  PoserTexte(*w, FourCC("zoom"), texte);
}

void Fonction::InitLasso(const XPoint3& first, const XPoint3& second, XPoint3* corners,
                         XPoint3* tops) const {
  TDessin* d = GetDessin();
  PlanProj travail;
  if (d != nullptr) d->GetPlanTravail(travail);
  const XVecteur3 X = Unitaire(travail.GetX()), Y = Unitaire(travail.GetY()),
                  n = Unitaire(travail.GetNormal());
  const double a = AngleTrame(fDoc);
  const XVecteur3 axe = X * std::cos(a) + Y * std::sin(a);
  corners[0] = first;
  corners[1] = second - axe * ((second - first) * axe);
  corners[2] = second;
  corners[3] = first - axe * ((first - second) * axe);
  PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPrefs() : nullptr;
  SelectParam* select = prefs != nullptr ? prefs->fSelectParam : nullptr;
  const double base = select != nullptr ? select->fSelectionBas.Get() : -100000.0;
  const double hauteur = select != nullptr ? select->fSelectionHaut.Get() : 400000.0;
  for (int i = 0; i < 4; ++i) {
    tops[i] = corners[i] + n * (base + hauteur);
    corners[i] = corners[i] + n * base;
  }
}

// ---- FonctionT

FonctionT::FonctionT(uint32_t commande) : Fonction(commande), fFiltre(Visible) {}

int16_t FonctionT::Do0() {
  Fonction::Do0();
  switch (fEtape) {
    case 1: return Do1();
    case 2: return Do2();
    case 3: return Do3();
    case 4: return Do4();
    case 5: return Do5();
    default: return 0;
  }
}

int16_t FonctionT::DoK(int16_t k) {
  fPntC[k - 1] = fCourant.GetPntC();
  fLastClickPntC = fPntC[k - 1];
  return 0;
}

XPoint3 FonctionT::LastPt() { return Resolu(fCourant.GetPntC(), fBase); }
XPoint3 FonctionT::LastClickPt() { return Resolu(fLastClickPntC, fBase); }

PntC FonctionT::GetPntC(int16_t n) const { return n >= 1 && n <= 5 ? fPntC[n - 1] : fPntC[0]; }

void FonctionT::SetPntC(const PntC& point, int16_t n) {
  if (n >= 1 && n <= 5) fPntC[n - 1] = point;
}

XVecteur3 FonctionT::CalculNewVecNormal(TDessin* dessin, const XPoint2& a, const XPoint2& b) {
  if (dessin == nullptr) return XVecteur3(0, 0, 1);
  XPoint3 o;
  XVecteur3 n, p;
  dessin->GetPlanTravail(o, n);
  dessin->GetPlanProj(o, p);
  if ((b.x - a.x) + (b.y - a.y) >= 0) {
    if (n * p < 0) n = -n;
  } else {
    if (n * p > 0) n = -n;
    if (n * p == 0) n = -n;
  }
  return n;
}

void FonctionT::DecalePntC() {
  for (int i = 0; i < 4; ++i) fPntC[i] = fPntC[i + 1];
}
