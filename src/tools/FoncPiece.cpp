// The room tools: the room built from the contour parameters with a construction history (its
// vertices, or the working plane's normal and the two clicks of the search area), added as a user
// step with its quantities put on the clipboard, then its label, a text whose history refers to
// the room so that its string follows the room.
#include "tools/FoncPiece.h"

#include <cmath>
#include <cstring>
#include <string>

#include "app/RegistreCommandes.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemTypes.h"
#include "database/Historique.h"
#include "elements/drafting/Contour.h"
#include "elements/drafting/ContourPiece.h"
#include "elements/drafting/Texte.h"
#include "foundation/Messages.h"
#include "hiddenline/PFace4.h"
#include "params/ContourParam.h"
#include "params/PreferenceDoc.h"
#include "params/TexteParam.h"
#include "params/ViewParams.h"
#include "platform/Text.h"
#include "platform/framework/Clipboard.h"
#include "render/CalageBase.h"
#include "render/TDessin.h"
#include "tools/NouvelElement.h"

namespace {

// The most points the outline of a room found around a click has.
constexpr uint32_t kPointsPieceAuto = 100;

// Admits rooms only.
bool PieceSeule(ElemBase* e) { return e->GetType() != kTypeContourPiece; }

PreferenceDoc* Prefs(TKivDoc* doc) { return doc != nullptr ? doc->GetPrefs() : nullptr; }

bool AvecHistorique(TKivDoc* doc) {
  PreferenceDoc* p = Prefs(doc);
  return p != nullptr && p->fPrefSnap != nullptr && p->fPrefSnap->fOption[PrefSnap::kHistorique] != 0;
}

XVecteur3 NormalePlanTravail(TDessin* d) {
  XPoint3 origine(0, 0, 0);
  XVecteur3 n(0, 0, 1);
  if (d != nullptr) d->GetPlanTravail(origine, n);
  if (n.Norme() == 0.0) n = XVecteur3(0, 0, 1);
  n.Normer(1.0);
  return n;
}

// The search area of an automatic room: the rectangle centred on the first click, its sides
// along the plane's own axes, one corner at the second click's projection; a square of half-side
// their distance when that rectangle is flat.
PFace4 ZoneRecherche(const XPoint3& P, const XPoint3& Q, const XVecteur3& normal) {
  PFace4 zone;
  zone.InitCentre(P, normal, Q - P);
  if (zone.IsAplati()) zone.InitCentre(P, normal, (Q - P).Norme());
  return zone;
}

void TracerZone(TDessin& d, const PFace4& zone) {
  d.StartPath();
  for (int32_t k = 0; k < 4; ++k) {
    const XPoint3 a = zone.GetPoint(k), b = zone.GetPoint(k + 1);
    d.DrawSeg(a.x, a.y, a.z, b.x, b.y, b.z);
  }
  d.EndPath();
}

// The path from the pointer back through the vertices, from the last to the first.
void TracerSommets(TDessin& d, BaseDD& base, const XPoint3& pointeur,
                   const std::vector<PntC>& sommets) {
  if (sommets.empty()) return;
  XPoint3 a = pointeur;
  d.StartPath();
  for (size_t k = sommets.size(); k-- > 0;) {
    XPoint3 b;
    sommets[k].GetPt(&b, &base);
    d.DrawSeg(a.x, a.y, a.z, b.x, b.y, b.z);
    a = b;
  }
  d.EndPath();
  base.Unlock();
}

// A living room of the database, the database left locked.
ContourPiece* PieceVivante(BaseDD* base, uint32_t id) {
  if (base == nullptr || id == 0) return nullptr;
  ElemBase* e = base->GetElemBase(id);
  if (e == nullptr || e->GetType() != kTypeContourPiece || e->Is(kElemTue)) return nullptr;
  return static_cast<ContourPiece*>(e);
}

// The label of a room at a reference, its string set: reserved, not added, the database locked.
Texte* Etiquette(TKivDoc* doc, uint32_t piece, const PntC& reference) {
  BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
  char texte[kTailleTextePiece] = "";
  XVecteur3 normal(0, 0, 1);
  ContourPiece* p = PieceVivante(base, piece);
  const bool trouvee = p != nullptr && EtiquetteDePiece(*p, texte, &normal);
  if (base != nullptr) base->Unlock();
  if (!trouvee) return nullptr;
  Texte* t = FoncCreaPiece::CalculNewTexte(doc, normal, reference, piece);
  if (t != nullptr) t->SetTexteMac(texte);
  return t;
}

void PreparerApercu(ElemBase& e) { e.FlagON(kElemSeul); }

}  // namespace

bool EtiquetteDePiece(ContourPiece& piece, char* texte, XVecteur3* normal) {
  texte[0] = '\0';
  piece.GenererTexte(texte);
  XVecteur3 n = piece.GetNormal(0);
  if (n.z < 0) n = n * -1.0;
  *normal = n;
  return true;
}

// ---------------------------------------------------------------------------------------------
// FoncCreaPiece

FoncCreaPiece::FoncCreaPiece(uint32_t commande) : FonctionT(commande) {
  fNbClicks = 1;
  // The search area may be a point: its two clicks may fall on one place.
  fMemePoint = EstAuto() ? 1 : 0;
}

void FoncCreaPiece::Repartir() {
  fEtape = 0;
  fNbClicks = 1;
  fMemePoint = EstAuto() ? 1 : 0;
  fSommets.clear();
}

ContourPiece* FoncCreaPiece::Reserver(uint32_t points, uint32_t nbRefs) {
  if (fBase == nullptr) return nullptr;
  return static_cast<ContourPiece*>(ReserverElement(*fBase, kTypeContourPiece,
                                                    sizeof(ContourPiece) + 4 + 24 * points,
                                                    nbRefs, 3));
}

void FoncCreaPiece::Attributs(ContourPiece& piece, ContourParam& p) const {
  piece.IElemBase(fBase, &p);
  piece.SetTexture(static_cast<uint32_t>(p.fTexture.GetValeur()));
  piece.SetEpaisseur(static_cast<uint32_t>(p.fEpaisseur.GetValeur()));
  piece.SetCouleur(p.fCouleur.GetValeur());
  piece.SetCouleurInt(p.fCouleurInterieur.GetValeur());
  piece.SetBrosse(p.fHachure.GetValeur());
  piece.FlagON(kContourFerme | kContourOption);
  const bool remplie = fCommande == kCmdPieceRemplie || fCommande == kCmdPieceAutoRemplie;
  piece.SetFlag(kContourRempli, remplie);
  piece.SetFlag(kContourCouleurInt, remplie && p.fUni != 0);
  piece.SetFlag(kContourTrace, p.fContour != 0);
  piece.SetExt0Type(0);
  piece.SetExt1Type(0);
  piece.SetExt2Type(0);
  piece.SetExtVal(0.0);
}

// After the replay: the history dropped unless the document keeps histories.
ContourPiece* FoncCreaPiece::Finir(ContourPiece* piece) {
  if (!AvecHistorique(fDoc)) piece->EffaceHistorique(0);
  return piece;
}

ContourPiece* FoncCreaPiece::CalculNewContour() {
  PreferenceDoc* prefs = Prefs(fDoc);
  if (fBase == nullptr || prefs == nullptr || prefs->fContourParam == nullptr ||
      fSommets.size() < 3)
    return nullptr;
  // The outline closes on its first corner by itself: corners clicked on it again at the end
  // would only add a side of no length.
  std::vector<PntC> sommets = fSommets;
  XPoint3 premier;
  sommets.front().GetPt(&premier, fBase);
  fBase->Unlock();
  while (sommets.size() > 3) {
    XPoint3 dernier;
    sommets.back().GetPt(&dernier, fBase);
    fBase->Unlock();
    if (!(dernier == premier)) break;
    sommets.pop_back();
  }
  const auto n = static_cast<uint32_t>(sommets.size());
  ContourPiece* piece = Reserver(n, n);
  if (piece == nullptr) return nullptr;
  Attributs(*piece, *prefs->fContourParam);
  const double reserves[3] = {0, 0, 0};
  if (!EcrireHistorique(*fBase, *piece, kFnPiece, sommets.data(), n, reserves, 3))
    return nullptr;
  Historique* h = nullptr;
  piece->GetHistorique(&h);
  piece->SetTaille(piece->CalculTailleSansHist() + (h != nullptr ? h->GetTaille() : 0));
  if (piece->ExecuteHistos() != 0) {
    fBase->Unlock();
    return nullptr;
  }
  return Finir(piece);
}

ContourPiece* FoncCreaPiece::CalculNewContourPieceAuto(const XVecteur3& normal) {
  PreferenceDoc* prefs = Prefs(fDoc);
  if (prefs == nullptr || prefs->fContourParam == nullptr || fSommets.size() < 2) return nullptr;
  ContourPiece* piece = Reserver(kPointsPieceAuto, 3);
  if (piece == nullptr) return nullptr;
  Attributs(*piece, *prefs->fContourParam);
  PntC refs[3];
  refs[0].Init(&normal);
  refs[1] = fSommets[0];
  refs[2] = fSommets[1];
  const double reserves[3] = {0, 0, 0};
  if (!EcrireHistorique(*fBase, *piece, fCommande, refs, 3, reserves, 3)) return nullptr;
  Historique* h = nullptr;
  piece->GetHistorique(&h);
  piece->SetTaille(piece->CalculTailleSansHist() + (h != nullptr ? h->GetTaille() : 0));
  if (piece->ExecuteHistos() != 0) {
    fBase->Unlock();
    return nullptr;
  }
  return Finir(piece);
}

Texte* FoncCreaPiece::CalculNewTexte(TKivDoc* doc, const XVecteur3& normal, const PntC& reference,
                                     uint32_t piece) {
  BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
  PreferenceDoc* prefs = Prefs(doc);
  if (base == nullptr || prefs == nullptr || prefs->fContourParam == nullptr ||
      prefs->fTexteParam == nullptr)
    return nullptr;
  const TexteParam& tp = *prefs->fTexteParam;
  PntC refs[3];
  refs[0].Init(&normal);
  refs[1] = reference;
  const XPoint3 origine(0, 0, 0);
  refs[2].Init(eSurElement, &origine, piece, 0, 0, 0);

  auto* t = static_cast<Texte*>(ReserverElement(*base, kTypeTexte, sizeof(Texte), 3, 1));
  if (t == nullptr) return nullptr;
  // The label takes the room settings' layer and the text settings' look: the style's height, or
  // the height setting when the text settings give texts a height of their own.
  t->IElement3D(base, prefs->fContourParam);
  t->SetCouleur(tp.fCouleur.GetValeur());
  t->SetStyleIndex(tp.fStyle.GetValeur());
  t->SetFlag(kTexteHauteurPropre, tp.fAvecHauteur != 0);
  t->FlagON(kTexteAttacheOutil | kTexteCadreOutil);
  t->SetAttachPt(tp.fAttache.GetValeur());
  t->SetEncadrement(tp.fCadre.GetValeur());
  const double hauteur = tp.fHauteur.Get();
  if (!EcrireHistorique(*base, *t, kFnTxtPiece, refs, 3, &hauteur, 1)) return nullptr;
  if (t->ExecuteHistos() != 0) {
    base->Unlock();
    return nullptr;
  }
  // The label keeps its history whatever the document's history setting, as a frame does: it is
  // what ties the label to its room, so that a replay after the room changed rewrites its area.
  return t;
}

// Adds the room as a user step, keeps it for the label and puts "area<tab>volume" on the
// clipboard; the database released. -1 without a room.
int16_t FoncCreaPiece::Ajouter(ContourPiece* piece) {
  if (piece == nullptr) return -1;
  PreferenceDoc* prefs = Prefs(fDoc);
  char nom[kTailleEVStr] = "";
  prefs->fContourParam->fNomPiece.Get(nom, sizeof nom);
  piece->SetTexteBase(nom);
  piece->SetHauteurMoyenne(prefs->fContourParam->fHauteurPiece.Get());
  TDessin* d = GetDessin();
  if (d != nullptr) d->BeginDrawing(0);
  fBase->AjouterElement(piece, 1, 0);
  const uint32_t id = piece->GetID();
  char surface[kTailleTextePiece] = "", volume[kTailleTextePiece] = "";
  if (id != 0) {
    piece->GetTexteSurface(surface);
    piece->GetTexteVolume(volume);
    if (d != nullptr) piece->TraceFamille(d);
  }
  if (d != nullptr) d->EndDrawing(fBase);
  fBase->Unlock();
  if (id == 0) return -1;
  fPiece = id;
  platform::Clipboard& presse = platform::systemClipboard();
  presse.clear();
  presse.putText(platform::macRomanToUtf8(std::string(surface) + "\t" + volume));
  return 0;
}

int16_t FoncCreaPiece::PlacerEtiquette() {
  TDessin* d = GetDessin();
  Texte* t = Etiquette(fDoc, fPiece, GetPntC(3));
  if (t == nullptr) return -1;
  // One user step with its room.
  if (d != nullptr) d->BeginDrawing(0);
  fBase->AjouterElement(t, 0, 0);
  const uint32_t id = t->GetID();
  if (id != 0 && d != nullptr) t->TraceFamille(d);
  if (d != nullptr) d->EndDrawing(fBase);
  fBase->Unlock();
  return id != 0 ? 0 : -1;
}

int16_t FoncCreaPiece::Do() {
  if (fBase == nullptr) return -1;
  if (fNbClicks == 1) {
    fSommets.clear();
    fSommets.push_back(GetPntC(1));
    fNbClicks = 2;
    return 0;
  }
  if (fNbClicks == 3) {
    const int16_t r = PlacerEtiquette();
    Repartir();
    return r;
  }
  ContourPiece* piece = nullptr;
  if (EstAuto()) {
    fSommets.push_back(GetPntC(2));
    const XVecteur3 normal = NormalePlanTravail(GetDessin());
    // Where no wall closes the floor, the search area does.
    piece = CalculNewContourPieceAuto(normal);
  } else {
    XPoint3 avant, maintenant;
    GetPnt3(&avant, 1);
    GetPnt3(&maintenant, 2);
    if (!(avant == maintenant)) {
      fSommets.push_back(GetPntC(2));
      fEtape = 1;
      fMemePoint = 1;
      if (!fClicks.empty()) fClicks.erase(fClicks.begin());
      return 0;
    }
    piece = CalculNewContour();
  }
  if (Ajouter(piece) != 0) {
    // No room: the tool starts over rather than wait for a label.
    Repartir();
    return -1;
  }
  fNbClicks = 3;
  return 0;
}

void FoncCreaPiece::DoBeforeDelete(int16_t commande) {
  // A drawn room of three vertices or more is kept as it stands, without a label, when another
  // tool takes over; a document being destroyed (command 0) has nothing left to keep it in.
  if (commande != 0 && !EstAuto() && fNbClicks == 2 && fSommets.size() >= 3 && fBase != nullptr)
    Ajouter(CalculNewContour());
  Repartir();
}

void FoncCreaPiece::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  TDessin* d = GetDessin();
  if (d == nullptr || fBase == nullptr) return;
  if (fNbClicks == 3) {
    ContourPiece* p = PieceVivante(fBase, fPiece);
    PreferenceDoc* prefs = Prefs(fDoc);
    // A name changed meanwhile in the settings is the one the label click uses.
    if (p != nullptr && prefs != nullptr && prefs->fContourParam != nullptr) {
      char nom[kTailleEVStr] = "";
      prefs->fContourParam->fNomPiece.Get(nom, sizeof nom);
      p->SetTexteBase(nom);
    }
    fBase->Unlock();
    if (Texte* t = Etiquette(fDoc, fPiece, GetLastPntC())) {
      PreparerApercu(*t);
      t->Trace(d);
    }
    fBase->Unlock();
    return;
  }
  if (fNbClicks == 2 && EstAuto() && !fSommets.empty()) {
    XPoint3 P;
    fSommets[0].GetPt(&P, fBase);
    fBase->Unlock();
    TracerZone(*d, ZoneRecherche(P, LastPt(), NormalePlanTravail(d)));
  }
  TracerSommets(*d, *fBase, LastPt(), fSommets);
}

// ---------------------------------------------------------------------------------------------
// FoncContourSurface

FoncContourSurface::FoncContourSurface(uint32_t commande) : FonctionT(commande) {
  fNbClicks = 1;
  fMemePoint = 1;
}

uint32_t FoncContourSurface::PieceSous(XPoint3 point) {
  PreferenceDoc* prefs = Prefs(fDoc);
  TDessin* d = GetDessin();
  if (fBase == nullptr || prefs == nullptr || prefs->fSelectParam == nullptr || d == nullptr)
    return 0;
  const double rayon = prefs->fSelectParam->GetRayonCalage(d->GetNum(), d->GetDen());
  ElemBase* e = ChercherUn(*fBase, &point, rayon, 0x7E0, PieceSeule);
  const uint32_t id = e != nullptr ? e->GetID() : 0;
  fBase->Unlock();
  return id;
}

int16_t FoncContourSurface::Do() {
  if (fNbClicks == 1) {
    XPoint3 p;
    GetPnt3(&p, 1);
    fPiece = PieceSous(p);
    fEtape = 0;
    if (fPiece == 0) return -1;
    fEtape = 1;
    fNbClicks = 2;
    return 0;
  }
  int16_t r = -1;
  TDessin* d = GetDessin();
  if (Texte* t = Etiquette(fDoc, fPiece, GetPntC(2))) {
    // The label is an undo step of its own.
    if (d != nullptr) d->BeginDrawing(0);
    fBase->AjouterElement(t, 1, 0);
    const uint32_t id = t->GetID();
    if (id != 0 && d != nullptr) t->TraceFamille(d);
    if (d != nullptr) d->EndDrawing(fBase);
    fBase->Unlock();
    r = id != 0 ? 0 : -1;
  }
  fNbClicks = 1;
  fEtape = 0;
  fPiece = 0;
  return r;
}

void FoncContourSurface::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  TDessin* d = GetDessin();
  if (d == nullptr || fBase == nullptr) return;
  if (fNbClicks == 2) {
    if (Texte* t = Etiquette(fDoc, fPiece, GetLastPntC())) {
      PreparerApercu(*t);
      t->Trace(d);
    }
    fBase->Unlock();
    return;
  }
  // The room under the pointer shows which one the click takes.
  if (const uint32_t id = PieceSous(point)) {
    if (ContourPiece* p = PieceVivante(fBase, id)) {
      const bool avant = p->Is(kElemSeul);
      p->FlagON(kElemSeul);
      p->Trace(d);
      p->SetFlag(kElemSeul, avant);
    }
    fBase->Unlock();
  }
}

// ---------------------------------------------------------------------------------------------
// Commands

namespace {

constexpr int16_t kCommandesPiece[] = {kCmdPiece, kCmdPieceAuto, kCmdPieceRemplie,
                                       kCmdPieceAutoRemplie};

Fonction* NouvellePiece(int16_t commande) {
  return new FoncCreaPiece(static_cast<uint32_t>(commande));
}

Fonction* NouvelleEtiquette(int16_t commande) {
  return new FoncContourSurface(static_cast<uint32_t>(commande));
}

}  // namespace

int16_t PieceAtLaunch() {
  RegistreCommandes& r = RegistreCommandes::Instance();
  for (int16_t c : kCommandesPiece) r.Outil(c, &NouvellePiece);
  r.Outil(kCmdEtiquettePiece, &NouvelleEtiquette);
  return 0;
}

void PieceAtExit() {
  RegistreCommandes& r = RegistreCommandes::Instance();
  for (int16_t c : kCommandesPiece) r.Retirer(c);
  r.Retirer(kCmdEtiquettePiece);
}
