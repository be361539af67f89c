// The dimension editing tools. They change the dimension record itself (text offsets, spans, the
// turned-over flag), each as one undo step, and refuse dimensions that keep their history.
#include "tools/FoncEditCota.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "app/RegistreCommandes.h"
#include "app/TKivDoc.h"
#include "app/TKivDocConversion.h"
#include "database/BaseDD.h"
#include "database/ElemTypes.h"
#include "database/ServicesDocument.h"
#include "database/StyleCotation.h"
#include "elements/drafting/CotationA.h"
#include "elements/drafting/CotationL.h"
#include "foundation/Messages.h"
#include "geometry/PVec3.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/VolBloc.h"
#include "params/PreferenceDoc.h"
#include "params/ViewParams.h"
#include "render/CalageBase.h"
#include "render/DessinElements.h"
#include "render/ProcAction.h"
#include "render/TDessin.h"

namespace {

constexpr uint32_t kFlagsCandidat = 0x87E2;  // shown, selectable, on the active layer
constexpr uint32_t kTailleEquationsBoite = 1000;

bool OptionEnfoncee() {
  return ServicesDocument::Actifs().ToucheOptionEnfoncee();
}

// The texts of a dimension where it draws them, in the order it draws them: a linear
// dimension's span by span, an angular dimension's one.
class TextesDessines : public ProcAction {
 public:
  struct Texte {
    XPoint3 origine;
    XVecteur3 hauteur, largeur;  // up the characters, along the line (as long as the height)
    size_t caracteres;
  };
  int16_t ActionTxt(const XPoint3& origine, const XVecteur3& hauteur, const XVecteur3& largeur,
                    double, double, const char* texte) override {
    fTextes.push_back({origine, hauteur, largeur, texte != nullptr ? std::strlen(texte) : 0});
    return 0;
  }
  std::vector<Texte> fTextes;
};

// How far p lies from the box of a drawn text, in the text's own plane; a character is taken as
// wide as six tenths of its height, since a text's box is not measured here.
double DistanceTexte(const TextesDessines::Texte& t, const XPoint3& p) {
  const double h = t.hauteur.Norme();
  if (h <= 0.0) return (p - t.origine).Norme();
  XVecteur3 le = t.largeur, haut = t.hauteur;
  le.Normer(1.0);
  haut.Normer(1.0);
  const XVecteur3 d = p - t.origine;
  const double longueur = 0.6 * h * static_cast<double>(std::max<size_t>(t.caracteres, 1));
  const double s = d * le, u = d * haut;
  const double ds = std::max({0.0, -s, s - longueur});
  const double du = std::max({0.0, -u, u - h});
  return std::sqrt(ds * ds + du * du);
}

// The text of the dimension nearest p, within `rayon`: its rank (1 for the first), 0 for none.
uint32_t TexteProche(const ElemBase& e, const XPoint3& p, double rayon, double* distance) {
  TextesDessines textes;
  e.DoExplosion(textes);
  uint32_t rang = 0;
  double meilleure = rayon;
  for (size_t i = 0; i < textes.fTextes.size(); ++i) {
    const double d = DistanceTexte(textes.fTextes[i], p);
    if (d <= meilleure) {
      meilleure = d;
      rang = static_cast<uint32_t>(i + 1);
    }
  }
  if (distance != nullptr) *distance = meilleure;
  return rang;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// FoncEditCota

FoncEditCota::FoncEditCota(uint32_t commande) : FonctionT(commande) {}

double FoncEditCota::RayonCalage() const {
  PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPrefs() : nullptr;
  TDessin* d = GetDessin();
  if (prefs == nullptr || prefs->fSelectParam == nullptr || d == nullptr) return 0.0;
  return prefs->fSelectParam->GetRayonCalage(d->GetNum(), d->GetDen());
}

uint32_t FoncEditCota::Chercher(const XPoint3& p, uint32_t masque, bool (*filtre)(ElemBase*)) {
  if (fBase == nullptr) return 0;
  XPoint3 q = p;
  ElemBase* e = ChercherUn(*fBase, &q, RayonCalage(), masque, filtre);
  const uint32_t id = e != nullptr ? e->GetID() : 0;
  fBase->Unlock();
  return id;
}

uint32_t FoncEditCota::ChercherParTexte(const XPoint3& p, bool (*filtre)(ElemBase*)) {
  if (const uint32_t id = Chercher(p, kFlagsCandidat, filtre)) return id;
  if (fBase == nullptr) return 0;
  // A text moved away from its dimension line is picked where it is drawn.
  const double rayon = RayonCalage();
  uint32_t trouve = 0;
  double meilleure = rayon;
  const uint32_t nb = fBase->GetNbElem();
  for (uint32_t id = 1; id <= nb; ++id) {
    ElemBase* e = fBase->GetElemBase(id);
    if (e == nullptr || e->Is(kElemTue) || filtre(e) || !e->Is(kFlagsCandidat)) continue;
    double d = 0.0;
    if (TexteProche(*e, p, meilleure, &d) != 0 && d <= meilleure) {
      meilleure = d;
      trouve = id;
    }
  }
  fBase->Unlock();
  return trouve;
}

bool FoncEditCota::AvecHistorique(uint32_t id) {
  ElemBase* e = fBase->GetElemBase(id);
  const bool histo = e != nullptr && e->HasHistorique();
  fBase->Unlock();
  if (histo) {
    Question1(kQuestionCotaHistorique);
    // The message line says what to do about it.
    if (fDoc != nullptr)
      fDoc->AfficheMessageSon(0x40000, "%s", GetKivMessage(kMessageCotaHistorique));
  }
  return histo;
}

// ---------------------------------------------------------------------------------------------
// FoncDepTextCot

FoncDepTextCot::FoncDepTextCot(uint32_t commande) : FoncEditCota(commande) {
  fNbClicks = 2;
  fMemePoint = 1;
}

// Outline: in the dimension's frame (u along it, v across it, n its normal), the offset of the
// span's text is the way from its reference point to the target: the span's end when the style
// attaches texts there, its middle otherwise.
int16_t FoncDepTextCot::RecalculCote(ElemBase* e, const XPoint3& a, const XPoint3& b,
                                     bool glisser) {
  if (e == nullptr) return 255;
  if (e->GetType() == kTypeCotationL) {
    auto* c = static_cast<CotationL*>(e);
    XVecteur3 u, v, n;
    c->GetPlan(u, v, n);
    // The span whose text is drawn under a, else the one whose text handle lies nearest it.
    uint32_t k = TexteProche(*c, a, 0.0, nullptr);
    if (k == 0 || k > c->GetNbSousCotL()) k = c->ChercherSousCotLIndex(a, 1);
    SousCotL* s = c->GetSousCotL(k);
    if (s == nullptr) return 255;
    XPoint3 debut, fin;
    c->GetPt(&debut, k - 1);
    c->GetPt(&fin, k);
    StyleCotation style;
    const bool aLaFin = c->GetStyleCotation(&style) && style.Is(kCotPert);
    const XPoint3 r = aLaFin ? fin : debut + (fin - debut) * 0.5;
    // A dimension turned over draws its offsets the other way round.
    const XVecteur3 d = c->Is(kCotationRetournee) ? r - b : b - r;
    s->fPosTexte.x = u * d;
    if (!glisser) s->fPosTexte.y = v * d;
  } else if (e->GetType() == kTypeCotationA) {
    auto* c = static_cast<CotationA*>(e);
    XVecteur3 u, v, n;
    c->GetPlan(u, v, n);
    XPoint3 centre;
    c->GetCentre(&centre);
    const XVecteur3 d = b - centre;
    c->SeTextePos(XVecteur2(u * d, v * d));
  } else {
    return 255;
  }
  e->Modified();
  return 0;
}

void FoncDepTextCot::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  if (fBase == nullptr) return;
  if (fEtape == 0) {
    // The dimension under the pointer; moving off it keeps the last one.
    if (const uint32_t id = ChercherParTexte(point, UneCotation)) fCotation = id;
    return;
  }
  TDessin* d = GetDessin();
  if (d == nullptr || fCotation == 0) return;
  XPoint3 a;
  GetPnt3(&a, 1);
  ElemBase* copie = nullptr;
  if (fBase->CreerDupliquer(fCotation, &copie) == 0 && copie != nullptr) {
    RecalculCote(copie, a, GetLastPnt3(), OptionEnfoncee());
    copie->TraceFamille(d);
  } else if (ElemBase* e = fBase->GetElemBase(fCotation)) {
    e->TraceFamille(d);
  }
  fBase->Unlock();
}

int16_t FoncDepTextCot::Do() {
  fEtape = 0;
  XPoint3 a, b;
  GetPnt3(&a, 1);
  GetPnt3(&b, 2);
  uint32_t id = fCotation != 0 ? fCotation : ChercherParTexte(a, UneCotation);
  fCotation = 0;
  TDessin* d = GetDessin();
  if (id == 0 || d == nullptr) return -1;
  if (AvecHistorique(id)) return 0;
  fBase->ReserveData();
  d->BeginDrawing(0);
  int16_t r = 255;
  if (ElemBase* e = fBase->GetElemBase(id)) {
    EffaceFamille(*e, d);
    r = RecalculCote(e, a, b, OptionEnfoncee());
    e->TraceFamille(d);
  }
  fBase->Unlock();
  d->EndDrawing(fBase);
  return r == 0 ? 0 : -1;
}

// ---------------------------------------------------------------------------------------------
// FoncCentreTextCot

FoncCentreTextCot::FoncCentreTextCot(uint32_t commande) : FoncEditCota(commande) {
  fNbClicks = 2;
  fMemePoint = 1;
  fUseMouseUp = 1;
}

void FoncCentreTextCot::ModifCota(ElemBase* e, EqListe* liste) {
  if (e == nullptr || e->HasHistorique() || e->GetType() != kTypeCotationL) return;
  if ((e->GetFlag() & 0x3E0u) == 0 || (e->GetFlag() & 0x8002u) == 0) return;
  auto* c = static_cast<CotationL*>(e);
  EqPers* masque = liste->GetFirst();
  if (masque == nullptr) return;
  for (uint32_t k = 1; k <= c->GetNbSousCotL(); ++k) {
    XPoint3 a, b;
    c->GetPt(&a, k - 1);
    c->GetPt(&b, k);
    if (masque->ExactVoirP(a) != kCodeVI && masque->ExactVoirP(b) != kCodeVI)
      c->ResetTextePosition(k);
  }
}

void FoncCentreTextCot::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  TDessin* d = GetDessin();
  if (fEtape != 1 || d == nullptr) return;
  // The box of the drag so far, as a block.
  XPoint3 a;
  GetPnt3(&a, 1);
  XPoint3 bas[4], haut[4];
  InitLasso(a, point, bas, haut);
  d->StartPath();
  for (int i = 0; i < 4; ++i) {
    const XPoint3& p = bas[i];
    const XPoint3& q = bas[(i + 1) % 4];
    d->DrawSeg(p.x, p.y, p.z, q.x, q.y, q.z);
  }
  d->EndPath();
}

int16_t FoncCentreTextCot::Do() {
  fEtape = 0;
  fCotation = 0;
  TDessin* d = GetDessin();
  if (d == nullptr || fBase == nullptr) return -1;
  XPoint2 pa, pb;
  GetPntP(&pa, 1);
  GetPntP(&pb, 2);
  XPoint3 a, b;
  GetPnt3(&a, 1);
  GetPnt3(&b, 2);
  if (pa.x == pb.x && pa.y == pb.y) {
    // A click: the span nearest it.
    const uint32_t id = Chercher(a, kFlagsCandidat, UneCotationL);
    if (id == 0) return -1;
    if (AvecHistorique(id)) return 0;
    fBase->ReserveData();
    d->BeginDrawing(0);
    if (auto* c = static_cast<CotationL*>(fBase->GetElemBase(id))) {
      EffaceFamille(*c, d);
      c->ResetTextePosition(c->ChercherSousCotLIndex(a, 2));
      c->TraceFamille(d);
    }
    fBase->Unlock();
    d->EndDrawing(fBase);
    return 0;
  }
  // A drag: every span inside the box.
  XPoint3 bas[4], haut[4];
  InitLasso(a, b, bas, haut);
  VolBloc volume;
  volume.Init(bas, haut);
  std::vector<uint64_t> place((kTailleEquationsBoite + 7) / 8, 0);
  auto* liste = new (place.data()) EqListe;
  liste->Init(kTailleEquationsBoite, kCodeCA);
  if (!volume.EstVide()) {
    PVec3 oeil;
    oeil.Init();
    oeil.SetNul();
    liste->AjouteFixe(kCodePA);
    volume.CalculEqV(*liste, oeil);
  }
  int16_t r = -1;
  if (liste->GetFirst() != nullptr && fBase->GetNbElem() > 0) {
    fBase->ReserveData();
    const uint32_t nb = fBase->GetNbElem();
    for (uint32_t id = 1; id <= nb; ++id) ModifCota(fBase->GetElemBase(id), liste);
    fBase->Unlock();
    // Histories that lean on the dimensions follow when the document replays them on its own.
    PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPrefs() : nullptr;
    if (prefs != nullptr && prefs->fPrefSnap != nullptr &&
        prefs->fPrefSnap->fOption[PrefSnap::kHistoriqueAuto] != 0)
      fBase->ExecuteAllHistorique(1);
    r = 0;
  }
  liste->~EqListe();
  return r;
}

// ---------------------------------------------------------------------------------------------
// FoncSupSousCot

FoncSupSousCot::FoncSupSousCot(uint32_t commande) : FoncEditCota(commande) { fNbClicks = 1; }

int16_t FoncSupSousCot::Do() {
  fEtape = 0;
  TDessin* d = GetDessin();
  XPoint3 p;
  GetPnt3(&p, 1);
  const uint32_t id = Chercher(p, kFlagsCandidat, UneCotation);
  if (id == 0 || d == nullptr) return -1;
  if (AvecHistorique(id)) return 0;
  fBase->ReserveData();
  d->BeginDrawing(0);
  bool retire = false;
  uint32_t taille = 0;
  if (ElemBase* e = fBase->GetElemBase(id)) {
    EffaceFamille(*e, d);
    if (e->GetType() == kTypeCotationL) {
      auto* c = static_cast<CotationL*>(e);
      // The nearest dimension point; the first of equal distances wins.
      uint32_t meilleur = 0;
      double dmin = 0.0;
      for (uint32_t k = 0; k <= c->GetNbSousCotL(); ++k) {
        XPoint3 q;
        c->GetPt(&q, k);
        const double dist = (q - p).Norme();
        if (k == 0 || dist < dmin) {
          dmin = dist;
          meilleur = k;
        }
      }
      taille = c->GetTaille();
      retire = c->SuppressionSousCot(meilleur);
      // The list gives the record's room back itself.
      if (retire) c->SetTaille(taille);
    }
    e->Modified();
    e->TraceFamille(d);
  }
  fBase->Unlock();
  d->EndDrawing(fBase);
  if (!retire) return -1;
  fBase->AgrandirElement(id, -static_cast<int32_t>(sizeof(SousCotL)), 0);
  return 0;
}

// ---------------------------------------------------------------------------------------------
// FoncRetournerCot

FoncRetournerCot::FoncRetournerCot(uint32_t commande) : FoncEditCota(commande) {
  fNbClicks = 1;
  fMemePoint = 1;
}

void FoncRetournerCot::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  if (const uint32_t id = Chercher(point, 0x7E0, UneCotationL)) fCotation = id;
}

int16_t FoncRetournerCot::Do() {
  fEtape = 0;
  XPoint3 p;
  GetPnt3(&p, 1);
  const uint32_t id = fCotation != 0 ? fCotation : Chercher(p, 0x7E0, UneCotationL);
  fCotation = 0;
  TDessin* d = GetDessin();
  if (id == 0 || d == nullptr) return 0;
  // An undo step, unlike turning over by the selection's command it would otherwise lack.
  fBase->ReserveData();
  if (ElemBase* e = fBase->GetElemBase(id)) {
    EffaceFamille(*e, d);
    e->FlagONOFF(kCotationRetournee);
    e->TraceFamille(d);
  }
  fBase->Unlock();
  return 0;
}

int16_t CommandeRetournerCot(TKivDoc& doc, int16_t commande) {
  if (RegistreCommandes::AvecSelection(doc)) {
    conversion::RetourneCota(doc);
    return 0;
  }
  return doc.ActiverOutil(new FoncRetournerCot(static_cast<uint32_t>(commande)), 0);
}
