// The converters of canonical records into elements: each copies its record's points, builds its
// element in room reserved in the database from the document's parameter block, sets the record's
// attributes and registers it, the first element of an import opening its undo step. Circles, arcs
// and texts are built through their construction history, replayed once and then removed.
#include <cmath>
#include <cstring>
#include <new>

#include "database/BaseDD.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "database/StyleCotation.h"
#include "database/StyleHachure.h"
#include "database/StyleTexte.h"
#include "elements/building/Accessoire.h"
#include "elements/building/Bloc.h"
#include "elements/building/Ouv.h"
#include "elements/drafting/Cercle.h"
#include "elements/drafting/Contour.h"
#include "elements/drafting/CotationL.h"
#include "elements/drafting/Segment3.h"
#include "elements/drafting/Texte.h"
#include "exchange/Importation.h"
#include "foundation/Messages.h"
#include "foundation/Palette.h"
#include "foundation/TextHelpers.h"
#include "params/Acc3Param.h"
#include "params/BlocParam.h"
#include "params/CercleParam.h"
#include "params/ContourParam.h"
#include "params/CotaParam.h"
#include "params/OuvParam.h"
#include "params/PreferenceApp.h"
#include "params/PreferenceDoc.h"
#include "params/SegParam.h"
#include "params/TexteParam.h"
#include "render/Fontes.h"

namespace {

constexpr double kRadToDeg = 57.29577951308232;

// Registers the element built in the reserved room: the first of the import takes an undo
// snapshot and holds it for the rest. Its identifier, 0 when it could not be added.
uint32_t Enregistrer(ContexteImport& ctx, ElemBase* e) {
  const int16_t s = ctx.base->AjouterElement(e, ctx.premier, ctx.premier);
  const uint32_t id = s == -1 ? 0 : e->GetID();
  ctx.base->Unlock();
  return id;
}

int16_t Points(TCanonique* c, ContexteImport& ctx, uint32_t n) {
  return ctx.loader->GetPt(c, 0, ctx.points, n);
}

// The Mac font of an import setting's font index; empty without a font table.
void NomFonte(int16_t index, char* out) {
  out[0] = '\0';
  if (gFontes != nullptr) gFontes->IndToName(index, out);
}

int16_t IndexFonte(bool cota) {
  if (gPref == nullptr || gPref->fImportParam == nullptr) return 0;
  return cota ? gPref->fImportParam->fPoliceCota.GetValeur()
              : gPref->fImportParam->fPoliceTexte.GetValeur();
}

}  // namespace

namespace {
void SuiteDuBloc(const TCanBloc* r, ContexteImport& ctx);
void SuiteDOuverture(ContexteImport& ctx);
}  // namespace

int16_t ImportercBloc(TCanonique* c, ContexteImport& ctx) {
  auto* r = reinterpret_cast<TCanBloc*>(c);
  ctx.bloc = 0;
  ctx.dernier = 0;
  int16_t status = 0;
  if (r->fNbPt >= 8 && ctx.prefs != nullptr && ctx.prefs->fBlocParam != nullptr) {
    status = Points(c, ctx, 8);
    if (status == 0) {
      void* lieu = ctx.base->GetNouveau(sizeof(Bloc));
      if (lieu == nullptr) return -1;
      auto* b = new (lieu) Bloc();
      b->SetTailleMax(sizeof(Bloc));
      b->SetTaille(sizeof(Bloc));
      b->IBloc(&ctx.points[0], &ctx.points[4], ctx.base, ctx.prefs->fBlocParam, 0);
      // The model's colour is an index of the palette its program drew with, ours (black first,
      // then the base colours), not an entry of the colour table, whose first entry is white: a
      // model in its first colour would come in white and vanish from every view but the plan.
      b->SetCouleur(ColorFromClut(static_cast<int32_t>(r->fCouleur & 0xFF)));
      b->SetCalque(static_cast<uint16_t>(r->fCalque));
      const uint32_t id = Enregistrer(ctx, b);
      if (id == 0) return -1;
      ctx.bloc = id;
      ctx.dernier = id;
    }
  }
  // Whether or not a block was made, its openings follow.
  SuiteDuBloc(reinterpret_cast<TCanBloc*>(c), ctx);
  return status;
}

namespace {

// What may follow a block's record, made or skipped: its openings, then the next block.
void SuiteDuBloc(const TCanBloc* r, ContexteImport& ctx) {
  if (r->fNbOuv != 0) {
    ctx.attendu = kCanOuv;
    ctx.nbOuv = r->fNbOuv;
  } else {
    ctx.attendu = kCanBloc;
    ctx.nbOuv = 0;
  }
}

// What may follow an opening's record, made or skipped: the block's other openings, then the
// next block.
void SuiteDOuverture(ContexteImport& ctx) {
  if (ctx.nbOuv > 0) {
    --ctx.nbOuv;
    ctx.attendu = ctx.nbOuv == 0 ? kCanBloc : kCanOuv;
  } else {
    // An opening no block announced (its block's record was skipped): any kind may follow.
    ctx.attendu = -1;
  }
}

}  // namespace

// A record the import switches leave out still announces what follows it: the model's other
// records come in as if it had been read.
void SauterCanonique(TCanonique* c, ContexteImport& ctx) {
  if (c->fType == kCanBloc) {
    ctx.bloc = 0;
    ctx.dernier = 0;
    SuiteDuBloc(reinterpret_cast<TCanBloc*>(c), ctx);
  } else if (c->fType == kCanOuv) {
    SuiteDOuverture(ctx);
  }
}

// An opening joins its block's family only when that block was made; otherwise it is skipped.
int16_t ImportercOuv(TCanonique* c, ContexteImport& ctx) {
  int16_t status = 0;
  if (ctx.bloc != 0 && c->fNbPt >= 8 && ctx.prefs != nullptr && ctx.prefs->fOuvParam != nullptr) {
    status = Points(c, ctx, 8);
    if (status == 0) {
      void* lieu = ctx.base->GetNouveau(sizeof(Ouv));
      if (lieu == nullptr) return -1;
      auto* o = new (lieu) Ouv();
      o->SetTailleMax(sizeof(Ouv));
      o->SetTaille(sizeof(Ouv));
      o->Modified();
      o->IOuv(&ctx.points[0], &ctx.points[4], ctx.base, ctx.prefs->fOuvParam, 0, ctx.bloc);
      const uint32_t id = Enregistrer(ctx, o);
      if (id == 0) return -1;
      if (ElemBase* dernier = ctx.base->GetElemBase(ctx.dernier)) {
        if (ctx.dernier == ctx.bloc)
          dernier->SetIDFils(id);
        else
          dernier->SetIDFrereP(id);
      }
      ctx.base->Unlock();
      ctx.dernier = id;
    }
  }
  SuiteDOuverture(ctx);
  return status;
}

int16_t ImportercLine(TCanonique* c, ContexteImport& ctx) {
  auto* r = reinterpret_cast<TCanLigne*>(c);
  if (r->fNbPt < 2) return 0;
  const int16_t status = Points(c, ctx, 2);
  if (status != 0) return status;
  if (ctx.points[0] == ctx.points[1]) return 0;
  ctx.attendu = -1;
  void* lieu = ctx.base->GetNouveau(sizeof(Segment3));
  if (lieu == nullptr) return -1;
  r = reinterpret_cast<TCanLigne*>(c);
  auto* s = new (lieu) Segment3();
  s->SetTailleMax(sizeof(Segment3));
  s->SetTaille(sizeof(Segment3));
  s->IElement3D(ctx.base, ctx.prefs != nullptr ? ctx.prefs->fSegParam : nullptr);
  s->SetPt1(&ctx.points[0]);
  s->SetPt2(&ctx.points[1]);
  s->SetTexture(static_cast<uint32_t>(r->fTexture));
  s->SetEpaisseur(static_cast<uint32_t>(r->fEpaisseur));
  s->SetCouleur(r->fCouleur);
  s->SetCalque(static_cast<uint16_t>(r->fCalque));
  return Enregistrer(ctx, s) == 0 ? -1 : 0;
}

int16_t ImportercArc(TCanonique* c, ContexteImport& ctx) {
  if (c->fNbPt < 3) return 0;
  int16_t status = Points(c, ctx, 3);
  if (status != 0) return status;
  const XPoint3* p = ctx.points;
  if (p[0] == p[1] || p[1] == p[2]) return 0;
  ctx.attendu = -1;
  const bool cercle = c->fType == kCanCercle || p[0] == p[2];
  const uint32_t taille = static_cast<uint32_t>(sizeof(Cercle)) + Historique::GetTaille(3, 0);
  const TCanCercle r = *reinterpret_cast<TCanCercle*>(c);
  void* lieu = ctx.base->GetNouveau(taille);
  if (lieu == nullptr) return -1;
  auto* e = new (lieu) Cercle();
  e->SetTailleMax(taille);
  e->SetTaille(taille);
  e->IElement3D(ctx.base, ctx.prefs != nullptr ? ctx.prefs->fCercleParam : nullptr);
  e->SetTexture(static_cast<uint32_t>(r.fTexture));
  e->SetEpaisseur(static_cast<uint32_t>(r.fEpaisseur));
  e->SetCouleur(r.fCouleur);
  e->SetCalque(static_cast<uint16_t>(r.fCalque));
  Historique* h = nullptr;
  if (e->GetNewHistorique(&h, cercle ? kFnCercle3Pt : kFnArc3Pt, 3, 0) != 0 || h == nullptr) {
    ctx.base->Unlock();
    return -1;
  }
  e->SetReference(static_cast<int32_t>(r.fNumero));
  for (uint32_t i = 0; i < 3; ++i) {
    PntC pc;
    pc.Init(&p[i]);
    h->SetPntC(pc, i + 1);
  }
  status = e->ExecuteHistos();
  if (status != 0) {
    ctx.base->Unlock();
    return status;
  }
  e->EffaceHistorique(sizeof(Cercle));
  return Enregistrer(ctx, e) == 0 ? -1 : 0;
}

int16_t ImportercText(TCanonique* c, ContexteImport& ctx) {
  if (c->fNbPt < 1) return 0;
  auto* r = reinterpret_cast<TCanTexte*>(c);
  // The record's text stays NUL-terminated whatever the loader wrote.
  char texte[TCanTexte::kTailleTexte];
  std::memcpy(texte, r->fTexte, sizeof texte);
  texte[sizeof texte - 1] = '\0';
  if (texte[0] == '\0') return 0;
  int16_t status = Points(c, ctx, 1);
  if (status != 0) return status;
  ctx.attendu = -1;
  r = reinterpret_cast<TCanTexte*>(c);
  // A height stored negative is the same size: the style and the text take its magnitude.
  const double hauteur = std::fabs(r->fHauteur);
  const double direction = r->fDirection.fAngle;
  const double interligne = GetNbLigne(texte) > 1 ? r->fInterligne : 1.25 * hauteur;
  char fonte[256];
  NomFonte(IndexFonte(false), fonte);
  uint32_t style = 0;
  if (STxtListe* styles = ctx.base->GetListeStyleTxt())
    style = styles->AddStyleTexte(1, "", hauteur, interligne, 1.0,
                                  r->fInclinaison.fAngle != 0.0 ? 2 : 0, 1, 1, fonte, "");
  const uint32_t couleur = r->fCouleur;
  const int32_t calque = r->fCalque, numero = static_cast<int32_t>(r->fNumero);
  const uint32_t taille = static_cast<uint32_t>(sizeof(Texte)) + Historique::GetTaille(3, 2);
  void* lieu = ctx.base->GetNouveau(taille);
  if (lieu == nullptr) return -1;
  auto* t = new (lieu) Texte();
  t->SetTailleMax(taille);
  t->SetTaille(taille);
  t->IElement3D(ctx.base, ctx.prefs != nullptr ? ctx.prefs->fTexteParam : nullptr);
  t->SetCouleur(couleur);
  t->SetCalque(static_cast<uint16_t>(calque));
  t->SetTexteMac(texte);
  t->SetStyleIndex(style != 0 ? style : 1);
  Historique* h = nullptr;
  if (t->GetNewHistorique(&h, kFnTxt2PtParagraphe, 3, 2) != 0 || h == nullptr) {
    ctx.base->Unlock();
    return -1;
  }
  const XVecteur3 normale(0, 0, 1);
  const XPoint3 o = ctx.points[0];
  const XPoint3 q(o.x + hauteur * std::cos(direction), o.y + hauteur * std::sin(direction), o.z);
  PntC pc;
  pc.Init(&normale);
  h->SetPntC(pc, 1);
  pc.Init(&o);
  h->SetPntC(pc, 2);
  pc.Init(&q);
  h->SetPntC(pc, 3);
  h->SetParam(hauteur, 1);
  h->SetParam(0.0, 2);
  t->SetReference(numero);
  status = t->ExecuteHistos();
  if (status != 0) {
    ctx.base->Unlock();
    return status;
  }
  t->SetLargeurParagraphe(0.0);
  t->EffaceHistorique(sizeof(Texte));
  return Enregistrer(ctx, t) == 0 ? -1 : 0;
}

int16_t ImportercDimension(TCanonique* c, ContexteImport& ctx) {
  if (c->fNbPt != 1) return 0;
  int16_t status = Points(c, ctx, 1);
  if (status != 0) return status;
  ctx.attendu = -1;
  const TCanCotation r = *reinterpret_cast<TCanCotation*>(c);
  const double h = r.fHauteurTexte, L = r.fLongueur, a = r.fDirection.fAngle;
  char fonte[256];
  NomFonte(IndexFonte(true), fonte);
  uint32_t styleTexte = 0, style = 0;
  if (STxtListe* styles = ctx.base->GetListeStyleTxt())
    styleTexte = styles->AddStyleTexte(1, "", h, 1.25 * h, 1.0, 0, 1, 1, fonte, "");
  bool decalageX = false;
  if (SCotListe* cotes = ctx.base->GetListeStyleCot()) {
    style = cotes->AddStyleCotation(1, "", styleTexte != 0 ? styleTexte : 1, 1, 1, h, 0);
    if (style == 0) style = 1;
    if (auto* s = static_cast<StyleCotation*>(cotes->GetElement(style))) decalageX = s->Is(256);
    cotes->Unlock();
  }
  if (style == 0) style = 1;
  const uint32_t taille = static_cast<uint32_t>(sizeof(CotationL) + sizeof(SousCotL));
  void* lieu = ctx.base->GetNouveau(taille);
  if (lieu == nullptr) return -1;
  auto* d = new (lieu) CotationL();
  d->SetTailleMax(taille);
  d->SetTaille(taille);
  d->ICotationL(ctx.base, ctx.prefs != nullptr ? ctx.prefs->fCotaParam : nullptr, 1);
  d->SetCouleur(r.fCouleur);
  d->SetCalque(static_cast<uint16_t>(r.fCalque));
  const XPoint3 p0 = ctx.points[0];
  const XPoint3 p1(p0.x + L * std::cos(a), p0.y + L * std::sin(a), p0.z);
  d->SetCotation(p0, p1, XVecteur3(0, 0, 1), static_cast<int16_t>(style));
  const XVecteur2 decalage(decalageX ? L : 0.0, r.fDecalageTexte - 0.25 * h);
  d->Init1(0.0, L, 0.0, &decalage);
  d->SetTexte(1, GetKivMessage(18));
  d->Modified();
  return Enregistrer(ctx, d) == 0 ? -1 : 0;
}

int16_t ImportercAccessory(TCanonique* c, ContexteImport& ctx) {
  ctx.attendu = -1;
  if (c->fNbPt != 1) return 0;
  if (Points(c, ctx, 1) != 0) return 0;
  const TCanAccessory r = *reinterpret_cast<TCanAccessory*>(c);
  double sx = 1.0, sy = 1.0;
  const int32_t index = LoadBiblioAcc(*ctx.base, &r, &sx, &sy);
  if (index == 0) return 0;
  void* lieu = ctx.base->GetNouveau(sizeof(Accessoire3D));
  if (lieu == nullptr) return 0;
  auto* e = new (lieu) Accessoire3D();
  e->SetTailleMax(sizeof(Accessoire3D));
  e->SetTaille(sizeof(Accessoire3D));
  e->IAccessoire(ctx.base, ctx.prefs != nullptr ? ctx.prefs->fAcc3Param : nullptr,
                 static_cast<uint32_t>(index));
  e->SetOrigine(&ctx.points[0]);
  e->SetCalque(static_cast<uint16_t>(r.fCalque));
  e->SetInsertPtType(20);
  e->SetOrientation(r.fRotation.fAngle * kRadToDeg);
  e->SetLLH(1000.0 * sx, 1000.0 * sy, 1000.0);
  e->Modified();
  e->FlagOFF(kAccHuisserie);
  Enregistrer(ctx, e);
  return 0;
}

int16_t ImportercContour(TCanonique* c, ContexteImport& ctx) {
  uint32_t n = c->fNbPt;
  if (n == 0) return 0;
  int16_t status = Points(c, ctx, n);
  if (status != 0) return status;
  // The scratch holds one point more than the largest record: room to close the outline.
  if (!(ctx.points[n - 1] == ctx.points[0])) ctx.points[n++] = ctx.points[0];
  if (n < 3 || n > static_cast<uint32_t>(INT16_MAX)) return 0;
  ctx.attendu = -1;
  const TCanContour r = *reinterpret_cast<TCanContour*>(c);
  const uint32_t taille = static_cast<uint32_t>(sizeof(Contour)) + 4u + 24u * n;
  void* lieu = ctx.base->GetNouveau(taille);
  if (lieu == nullptr) return -1;
  auto* e = new (lieu) Contour();
  e->SetTailleMax(taille);
  e->IElemBase(ctx.base, ctx.prefs != nullptr ? ctx.prefs->fContourParam : nullptr);
  e->SetCouleur(r.fCouleur);
  e->SetCalque(static_cast<uint16_t>(r.fCalque));
  e->SetNormal(XVecteur3(r.fNormale[0], r.fNormale[1], r.fNormale[2]));
  status = e->AddNewType(kSousElPolyligne, static_cast<int16_t>(n));
  for (uint32_t i = 0; i < n && status == 0; ++i) status = e->AddPt(&ctx.points[i]);
  e->SetTaille(e->CalculTailleSansHist());
  e->FlagON(kContourFerme | kContourRempli);
  uint8_t genre = 1;
  double angle = r.fAngle.fAngle;
  switch (r.fTypeHachure) {
    case 0:
    case 2: e->FlagOFF(kContourTrace); break;
    case 1:
      e->FlagOFF(kContourTrace);
      genre = 2;
      angle = 0.0;
      break;
    default: break;
  }
  if (status != 0) {
    ctx.base->Unlock();
    return status;
  }
  const uint32_t id = Enregistrer(ctx, e);
  if (id == 0) return -1;
  // The hatch style; the character is the low byte of the offset truncated to an integer.
  uint32_t brosse = 0;
  if (SHachureListe* hachures = ctx.base->GetListeHachure()) {
    const double d = std::isfinite(r.fDecalage) ? std::trunc(r.fDecalage) : 0.0;
    const char caractere[2] = {
        static_cast<char>(static_cast<uint8_t>(static_cast<int64_t>(std::fmod(d, 65536.0)) & 0xFF)),
        '\0'};
    brosse = hachures->AddStyleHachure(1, genre, "", angle, r.fEspacement, r.fDecalage,
                                       static_cast<int16_t>(r.fTexture),
                                       static_cast<int16_t>(r.fEpaisseur), r.fCouleur,
                                       static_cast<uint32_t>(r.fMotif), caractere, 1, 10000, 10000,
                                       0, 0, 10000, 10000, 0, nullptr);
  }
  if (ElemBase* fait = ctx.base->GetElemBase(id)) fait->SetBrosse(brosse != 0 ? brosse : 1);
  ctx.base->Unlock();
  return 0;
}
