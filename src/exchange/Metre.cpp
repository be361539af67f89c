// The quantity survey's sections and rows, in UTF-8, each line ended by a carriage return alone
// (no line feed), the file opening on an empty line. Every single write ORs its status into the
// result; a failed write does not stop the survey.
#include "exchange/Metre.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "database/BaseDD.h"
#include "database/BddListe.h"
#include "database/ECalque.h"
#include "database/ElemBase.h"
#include "database/ElemTypes.h"
#include "elements/building/Accessoire.h"
#include "elements/building/Bloc.h"
#include "elements/building/BlocGeo.h"
#include "elements/drafting/ContourPiece.h"
#include "foundation/Messages.h"
#include "foundation/TKivFile.h"
#include "foundation/Unite.h"
#include "geometry/Geo3D.h"
#include "hiddenline/PFace4.h"
#include "params/PreferenceApp.h"
#include "platform/Locale.h"
#include "platform/Text.h"

namespace {

constexpr double kMetre = 100000.0;

int16_t Tab(TKivFile* f) { return f->Write('\t'); }
int16_t Fin(TKivFile* f) { return f->Write('\r'); }

// A text of the model or of the messages (8-bit, names in shown spans) as the file's UTF-8.
int16_t EnUtf8(TKivFile* f, const char* texte) {
  return f->WriteStr(platform::shownTextToUtf8(texte != nullptr ? texte : "").c_str());
}

// The decimal separator of every number of the survey: the document's, the one its length unit
// writes when it counts in decimals (so that "250,0" and "72,960000" stand side by side), else the
// user's. The rooms' labels take the same.
char Separateur(BaseDD* base) {
  return Unite::SeparateurDecimal(base != nullptr ? base->GetUniteLongeur() : nullptr);
}

// A number with six decimals and the survey's separator. A quantity that is no number (a NaN or an
// infinity, from a model with an odd coordinate) leaves its field empty: a spreadsheet reads it as
// a missing value, where any digits would be a false one.
int16_t Nombre(TKivFile* f, BaseDD* base, double v) {
  if (!std::isfinite(v)) return 0;
  const double x = std::fabs(v);
  double entier = std::trunc(x);
  double fraction = std::round((x - entier) * 1000000.0);
  if (fraction >= 1000000.0) {
    entier += 1.0;
    fraction -= 1000000.0;
  }
  char texte[400];
  std::snprintf(texte, sizeof texte, "%s%.0f%c%06d", v < 0.0 ? "-" : "", entier,
                Separateur(base), static_cast<int32_t>(fraction));
  return f->WriteStr(texte);
}

// A length as text in the base's length unit.
int16_t Longueur(TKivFile* f, BaseDD* base, double l) {
  char texte[kTailleTexteUnite] = "";
  if (Unite* u = base != nullptr ? base->GetUniteLongeur() : nullptr) u->NumToPouce(l, texte);
  return EnUtf8(f, texte);
}

// The short name of entry `id` of a library list, "" when there is none.
int16_t NomCourt(TKivFile* f, BddListe* liste, uint32_t id) {
  char nom[TFileName::kLgNom] = "";
  if (liste != nullptr) {
    if (auto* entree = static_cast<ElemBddListe*>(liste->GetElement(id))) entree->GetShortName(nom);
    liste->Unlock();
  }
  return EnUtf8(f, nom);
}

bool Vivant(const ElemBase& e) { return (e.GetFlag() & kElemTue) == 0; }

// The rooms' column headings, each quantity with its unit: the lengths in the document's length
// unit, the area and the volume in the application's units. The message's four conversions take
// the units; a wording without them is written as it stands.
int16_t TitresPieces(TKivFile* f, BaseDD& base) {
  char longueur[kTailleTexteUnite] = "", surface[64] = "", volume[64] = "", format[256] = "";
  if (Unite* u = base.GetUniteLongeur()) u->GetMot(longueur, sizeof longueur);
  const int32_t systeme = gPref != nullptr ? gPref->fSystemeSurface : 0;
  const int16_t unites[3][2] = {{kMessageM2, kMessageM3},
                                {kMessagePied2, kMessagePied3},
                                {kMessageYard2, kMessageYard3}};
  const int16_t* u = unites[systeme >= 0 && systeme <= 2 ? systeme : 0];
  std::snprintf(surface, sizeof surface, "%s", GetKivMessage(u[0]));
  std::snprintf(volume, sizeof volume, "%s", GetKivMessage(u[1]));
  std::snprintf(format, sizeof format, "%s", GetKivMessage(kMessageMetrePiecesColonnes));
  char texte[1024];
  if (ArgumentsConviennent(format, "ssss"))
    std::snprintf(texte, sizeof texte, format, longueur, longueur, surface, volume);
  else
    std::snprintf(texte, sizeof texte, "%s", format);
  return static_cast<int16_t>(EnUtf8(f, texte) | Fin(f));
}

// -- The part of an opening inside its wall, to take it from the wall's volume.

using Polygone = std::vector<XPoint3>;
using Polyedre = std::vector<Polygone>;

// The six faces of a block of eight corners.
Polyedre Faces(const XPoint3 bas[4], const XPoint3 haut[4]) {
  Polyedre p = {{bas[0], bas[1], bas[2], bas[3]}, {haut[0], haut[1], haut[2], haut[3]}};
  for (int32_t i = 0; i < 4; ++i)
    p.push_back({bas[i], bas[(i + 1) % 4], haut[(i + 1) % 4], haut[i]});
  return p;
}

XPoint3 Centre(const Polyedre& p) {
  XPoint3 c(0, 0, 0);
  double n = 0;
  for (const Polygone& f : p)
    for (const XPoint3& a : f) {
      c.x += a.x;
      c.y += a.y;
      c.z += a.z;
      ++n;
    }
  return n > 0 ? XPoint3(c.x / n, c.y / n, c.z / n) : c;
}

// What lies on the side of the plane (origine, normale) that the normal points to, closed by the
// plane's cut.
Polyedre Couper(const Polyedre& p, const XPoint3& origine, const XVecteur3& normale) {
  const double l = normale.Norme();
  if (l == 0.0) return p;
  const XVecteur3 n = normale * (1.0 / l);
  constexpr double kSur = 1e-3;  // a hundredth of a micrometre
  // Nothing on the other side: the solid stays whole (a face lying in the plane is not a cut).
  bool coupee = false;
  for (const Polygone& f : p)
    for (const XPoint3& a : f) coupee = coupee || (a - origine) * n < -kSur;
  if (!coupee) return p;
  Polyedre sortie;
  Polygone coupe;
  for (const Polygone& f : p) {
    Polygone g;
    for (size_t i = 0; i < f.size(); ++i) {
      const XPoint3& a = f[i];
      const XPoint3& b = f[(i + 1) % f.size()];
      const double da = (a - origine) * n, db = (b - origine) * n;
      if (da >= -kSur) g.push_back(a);
      if (std::fabs(da) <= kSur) coupe.push_back(a);
      if ((da < -kSur && db > kSur) || (da > kSur && db < -kSur)) {
        const XPoint3 x = a + (b - a) * (da / (da - db));
        g.push_back(x);
        coupe.push_back(x);
      }
    }
    if (g.size() >= 3) sortie.push_back(g);
  }
  if (coupe.size() >= 3) {
    // The cut's corners in turn about their centre.
    const XPoint3 c = Centre({coupe});
    XVecteur3 u = n.GetOrtho();
    u.Normer(1.0);
    const XVecteur3 v = n ^ u;
    std::sort(coupe.begin(), coupe.end(), [&](const XPoint3& a, const XPoint3& b) {
      return std::atan2((a - c) * v, (a - c) * u) < std::atan2((b - c) * v, (b - c) * u);
    });
    sortie.push_back(coupe);
  }
  return sortie;
}

// The volume of a convex solid given by its faces: pyramids from a point inside over each face.
double Volume(const Polyedre& p) {
  const XPoint3 r = Centre(p);
  double v = 0;
  for (const Polygone& f : p)
    for (size_t i = 1; i + 1 < f.size(); ++i)
      v += std::fabs(((f[i] - r) ^ (f[i + 1] - r)) * (f[0] - r)) / 6.0;
  return v;
}

// The part of the opening `ouv` that lies inside the block `bloc`, in cubic length units: the
// opening's solid cut by each face plane of the block.
double VolumeDansBloc(const BlocGeo& ouv, const Bloc& bloc) {
  XPoint3 bas[4], haut[4];
  bloc.GetCoins(bas, haut);
  const Polyedre murs = Faces(bas, haut);
  const XPoint3 centre = Centre(murs);
  XPoint3 obas[4], ohaut[4];
  ouv.GetCoins(obas, ohaut);
  Polyedre reste = Faces(obas, ohaut);
  for (const Polygone& f : murs) {
    XVecteur3 n = (f[2] - f[0]) ^ (f[3] - f[1]);
    if (n.Norme() == 0.0) continue;
    if ((centre - f[0]) * n < 0) n = n * -1.0;
    reste = Couper(reste, f[0], n);
    if (reste.empty()) return 0.0;
  }
  return Volume(reste);
}

}  // namespace

double MesureVolumeNette(const Bloc& bloc) {
  double v = MesureVolume(bloc);
  BaseDD* base = bloc.GetBase();
  if (base == nullptr) return v;
  const uint32_t id = bloc.GetID();
  for (uint32_t i = 1; i <= base->GetNbElem(); ++i) {
    ElemBase* e = base->GetElemBase(i);
    if (e == nullptr || e->GetType() != kTypeOuverture || !Vivant(*e) || e->GetIDPere() != id)
      continue;
    v -= VolumeDansBloc(*static_cast<BlocGeo*>(e), bloc);
  }
  // A volume that is no number stays one (its field is left empty): 0 would be a false figure.
  return v < 0 ? 0 : v;
}

double MesureVolume(const Bloc& bloc) {
  XPoint3 bas[4], haut[4];
  bloc.GetCoins(bas, haut);
  return PFace4(bas[2], bas[3], haut[3], haut[2]).GetMesureVolumePyramide(bas[0]) +
         PFace4(bas[1], bas[2], haut[2], haut[1]).GetMesureVolumePyramide(bas[0]) +
         PFace4(haut[0], haut[1], haut[2], haut[3]).GetMesureVolumePyramide(bas[0]);
}

double MesureSurface(const Bloc& bloc) {
  XPoint3 bas[4], haut[4];
  bloc.GetCoins(bas, haut);
  return PFace4(bas[0], bas[1], bas[2], bas[3]).GetAire();
}

int16_t WritePiece(ContourPiece& piece, TKivFile* f) {
  char texte[kTailleTextePiece] = "";
  int16_t s = 0;
  BaseDD* base = piece.GetBase();
  piece.GetTexteHauteurMoyenne(texte);
  s |= EnUtf8(f, texte);
  s |= Tab(f);
  texte[0] = 0;
  piece.GetTextePerimetre(texte);
  s |= EnUtf8(f, texte);
  s |= Tab(f);
  s |= Nombre(f, base, piece.GetValeurSurface());
  s |= Tab(f);
  s |= Nombre(f, base, piece.GetValeurVolume());
  s |= Tab(f);
  texte[0] = 0;
  piece.GenererTexte(texte);
  s |= EnUtf8(f, texte);
  s |= Fin(f);
  return s;
}

int16_t WriteHuisserie(Accessoire3D& cadre, TKivFile* f) {
  BaseDD* base = cadre.GetBase();
  int16_t s = f->WriteStr(cadre.Is(kAccMiroir) ? "R" : "S");
  s |= Tab(f);
  s |= NomCourt(f, base != nullptr ? base->GetHuiListe() : nullptr, cadre.GetBibID());
  auto* pere = base != nullptr && cadre.GetIDPere() != 0
                   ? dynamic_cast<BlocGeo*>(base->GetElemBase(cadre.GetIDPere()))
                   : nullptr;
  const uint32_t paires[3][2] = {{22, 24}, {20, 25}, {21, 23}};
  for (const auto& p : paires) {
    s |= Tab(f);
    if (pere == nullptr) continue;
    XPoint3 a, b;
    pere->GetPt(&a, p[0]);
    pere->GetPt(&b, p[1]);
    s |= Longueur(f, base, Distance(a, b));
  }
  s |= Fin(f);
  return s;
}

int16_t WriteAccessoire(Accessoire3D& acc, TKivFile* f) {
  BaseDD* base = acc.GetBase();
  int16_t s = NomCourt(f, base != nullptr ? base->GetAcc3Liste() : nullptr, acc.GetBibID());
  s |= Tab(f);
  char nom[256] = "";
  if (LCalque* calques = base != nullptr ? base->GetListeCalque() : nullptr) {
    if (ECalque* c = calques->GetCalque(acc.GetCalque())) c->GetName(nom);
    calques->Unlock();
  }
  s |= EnUtf8(f, nom);
  s |= Fin(f);
  return s;
}

int16_t WriteBloc(Bloc& bloc, TKivFile* f) {
  int16_t s = f->WriteStrLong(static_cast<int32_t>(bloc.GetID()));
  s |= Tab(f);
  s |= f->WriteStrLong(bloc.GetReference());
  s |= Tab(f);
  s |= f->WriteStrLong(bloc.GetCalque());
  s |= Tab(f);
  s |= Nombre(f, bloc.GetBase(), MesureVolumeNette(bloc) / kMetre / kMetre / kMetre);
  s |= Tab(f);
  s |= Nombre(f, bloc.GetBase(), MesureSurface(bloc) / kMetre / kMetre);
  // A sixth field, always 0, closes a block's row: readers of the survey count on it.
  s |= Tab(f);
  s |= f->WriteStrLong(0);
  s |= Fin(f);
  return s;
}

int16_t WriteMetreFile(BaseDD& base, TKivFile* f, TKivDoc*) {
  const bool verrouille = base.IsLocked();
  // Each row writer over every live element of its kind, in database order. The element is fetched
  // again for each one: a row may read another element (a frame's opening) or a list.
  auto pourChaque = [&](auto&& ecrire) {
    int16_t s = 0;
    for (uint32_t id = 1; id <= base.GetNbElem(); ++id) {
      ElemBase* e = base.GetElemBase(id);
      if (e != nullptr && Vivant(*e)) s |= ecrire(*e);
    }
    return s;
  };
  auto titre = [&](int16_t n) {
    int16_t s = EnUtf8(f, GetKivMessage(n));
    return static_cast<int16_t>(s | Fin(f));
  };
  int16_t s = Fin(f);
  s |= titre(kMessageMetrePieces);
  s |= TitresPieces(f, base);
  s |= pourChaque([&](ElemBase& e) -> int16_t {
    return e.GetType() == kTypeContourPiece ? WritePiece(static_cast<ContourPiece&>(e), f) : 0;
  });
  s |= Fin(f);
  s |= titre(kMessageMetreHuisseries);
  s |= pourChaque([&](ElemBase& e) -> int16_t {
    return e.GetType() == kTypeHuisserie && e.Is(kAccHuisserie)
               ? WriteHuisserie(static_cast<Accessoire3D&>(e), f)
               : 0;
  });
  s |= Fin(f);
  s |= titre(kMessageMetreAccessoires);
  s |= pourChaque([&](ElemBase& e) -> int16_t {
    return e.GetType() == kTypeHuisserie && !e.Is(kAccHuisserie)
               ? WriteAccessoire(static_cast<Accessoire3D&>(e), f)
               : 0;
  });
  s |= Fin(f);
  s |= titre(kMessageMetreBlocs);
  s |= titre(kMessageMetreBlocsColonnes);
  s |= pourChaque([&](ElemBase& e) -> int16_t {
    return e.GetType() == kTypeBloc ? WriteBloc(static_cast<Bloc&>(e), f) : 0;
  });
  if (!verrouille) base.Unlock();
  return s;
}
