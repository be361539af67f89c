// The quantity survey's sections and rows, in UTF-8 with a line feed after each. Every single write
// ORs its status into the result; a failed write does not stop the survey.
#include "exchange/Metre.h"

#include <cmath>
#include <cstdio>
#include <cstring>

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
#include "platform/Locale.h"
#include "platform/Text.h"

namespace {

constexpr double kMetre = 100000.0;

int16_t Tab(TKivFile* f) { return f->Write('\t'); }
int16_t Fin(TKivFile* f) { return f->Write('\n'); }

// A text of the model or of the messages (8-bit) as the file's UTF-8.
int16_t EnUtf8(TKivFile* f, const char* texte) {
  return f->WriteStr(platform::macRomanToUtf8(texte != nullptr ? texte : "").c_str());
}

// The decimal separator of every number of the survey: the one the base's length unit writes
// when it counts in decimals (so that "250,0" and "72,960000" stand side by side), else the
// user's.
char Separateur(BaseDD* base) {
  if (Unite* u = base != nullptr ? base->GetUniteLongeur() : nullptr) {
    const char* s = u->Suffixe(2).GetPtr();
    if ((s[0] == ',' || s[0] == '.') && s[1] == 0) return s[0];
  }
  return platform::currentLocale().decimalSeparator;
}

// A number with six decimals and the survey's separator.
int16_t Nombre(TKivFile* f, BaseDD* base, double v) {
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

}  // namespace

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
  s |= Nombre(f, bloc.GetBase(), MesureVolume(bloc) / kMetre / kMetre / kMetre);
  s |= Tab(f);
  s |= Nombre(f, bloc.GetBase(), MesureSurface(bloc) / kMetre / kMetre);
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
  s |= titre(kMessageMetrePiecesColonnes);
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
