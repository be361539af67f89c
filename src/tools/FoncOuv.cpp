// The opening tool: finds the wall and the long side under the click, writes the opening's history
// from the opening parameters, checks that the opening lies within the wall, and cuts it as one
// undo step.
#include "tools/FoncOuv.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/BibliothequeDepart.h"
#include "app/RegistreCommandes.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/BddListe.h"
#include "database/ElemTypes.h"
#include "database/Historique.h"
#include "elements/building/Accessoire.h"
#include "elements/building/Bloc.h"
#include "elements/building/Ouv.h"
#include "foundation/Messages.h"
#include "foundation/Unite.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PrmPers.h"
#include "hiddenline/VolBloc.h"
#include "hiddenline/VolPers.h"
#include "hiddenline/VolTrou.h"
#include "interaction/FoncSelect.h"
#include "params/ElemParam.h"
#include "params/HuiParam.h"
#include "params/OuvParam.h"
#include "params/PreferenceDoc.h"
#include "params/ViewParams.h"
#include "render/CalageBase.h"
#include "render/DessinElements.h"
#include "render/DessinPersDevice.h"
#include "render/TDessin.h"
#include "tools/FoncAcc.h"
#include "tools/MurSousClic.h"
#include "tools/NouvelElement.h"

namespace {

// How far a corner may stand outside a face, in length units.
constexpr double kTolerance = 1.0;

Bloc* BlocVivant(BaseDD* base, uint32_t id) {
  ElemBase* e = id != 0 ? base->GetElemBase(id) : nullptr;
  return e != nullptr && e->GetType() == kTypeBloc && !e->Is(kElemTue) ? static_cast<Bloc*>(e)
                                                                       : nullptr;
}

// Whether p lies within the hexahedron of g, each face tested on the side of its centre.
bool Dans(const BlocGeo& g, const XPoint3& p) {
  const XPoint3 centre = g.GetCentre();
  for (uint32_t f = 0; f < 6; ++f) {
    XPlan plan;
    g.GetPlan(plan, f);
    const double n = plan.GetNormal().Norme();
    if (n == 0.0) continue;
    const double c = plan * centre;
    const double d = (plan * p) / n;
    if ((c >= 0.0 ? d : -d) < -kTolerance) return false;
  }
  return true;
}

// Whether the opening lies wholly within one of the block's openings already cut: nothing of the
// wall is left to cut there (its outline on the wall's faces shows through the hole).
bool DansUneOuverture(const Ouv& ouv, Bloc& bloc) {
  XPoint3 coins[8];
  for (uint32_t i = 0; i < 8; ++i) ouv.GetPt8(&coins[i], i);
  for (ElemBase* e = bloc.GetFirstOuverture(); e != nullptr; e = bloc.GetNextOuverture(e)) {
    if (e->Is(kElemTue)) continue;
    const auto& autre = static_cast<const Ouv&>(*e);
    bool dedans = true;
    for (const XPoint3& c : coins) dedans = dedans && Dans(autre, c);
    if (dedans) return true;
  }
  return false;
}

// Where the line through p along v enters and leaves the hexahedron of g (p + t v for t in
// [*t0, *t1]); false when it misses it or only touches it.
bool Traversee(const BlocGeo& g, const XPoint3& p, const XVecteur3& v, double* t0, double* t1) {
  const XPoint3 centre = g.GetCentre();
  double a = -2e20, b = 2e20;
  for (uint32_t f = 0; f < 6; ++f) {
    XPlan plan;
    g.GetPlan(plan, f);
    const double n = plan.GetNormal().Norme();
    if (n == 0.0) continue;
    const double signe = plan * centre >= 0.0 ? 1.0 : -1.0;
    // Inside: c0 + c1 t >= 0.
    const double c0 = signe * (plan * p) / n + kTolerance;
    const double c1 = signe * (plan * v) / n;
    if (c1 == 0.0) {
      if (c0 < 0.0) return false;
    } else if (c1 > 0.0) {
      a = std::max(a, -c0 / c1);
    } else {
      b = std::min(b, -c0 / c1);
    }
  }
  if (!(b - a > 2.0 * kTolerance)) return false;
  *t0 = a;
  *t1 = b;
  return true;
}

// The outline of an opening (front and back quadrilaterals and the links between them) as far as
// it lies in the wall's material: a hidden-line test of its own, in work areas of the call. The
// block's volume, the holes of its openings included, gives widened anti-equations that hide what
// lies outside the block or inside an opening already cut. Whether a piece is left; on d, when
// given, the pieces left are drawn in the opening's pen. A block whose volume or masks find no
// room hides nothing: the whole outline is left.
bool ContourDansBloc(Bloc& bloc, const Ouv& ouv, TDessin* d) {
  uint32_t trous = 0;
  for (ElemBase* o = bloc.GetFirstOuverture(); o != nullptr; o = bloc.GetNextOuverture(o)) ++trous;
  auto zone = [](uint32_t octets) { return std::vector<uint64_t>(octets / 8 + 1, 0); };
  const uint32_t tailleVolumes =
      sizeof(VolGroupe) + sizeof(VolBloc) + (trous + 1) * VolTrou::EvalueTaille(8) + 1000;
  const uint32_t tailleSegments = sizeof(PersGroupe) + 12 * PersSeg::EvalueTaille(16) + 2500;
  const uint32_t tailleMasques = 2 * VolBloc::EvalueTailleMasque(trous) + 500;
  std::vector<uint64_t> volumes = zone(tailleVolumes), segments = zone(tailleSegments),
                        masques = zone(tailleMasques);
  auto* vg = new (volumes.data()) VolGroupe;
  vg->Init(tailleVolumes);
  PrmPers prm;
  prm.SetVolume(vg);
  bloc.CreeVolumeBis(prm, nullptr, 1);
  auto* groupe = new (segments.data()) PersGroupe;
  groupe->Init(tailleSegments);
  ouv.CreeSegReticule(*groupe);
  auto* liste = new (masques.data()) EqListe;
  liste->Init(tailleMasques, kCodeVI);
  liste->AjouteFixe(kCodePA);
  if (!vg->EstVide())
    if (auto* v = dynamic_cast<VolBloc*>(vg->GetFirst())) v->CalculAntiEqLarge(*liste);
  groupe->PartVisible(*liste);
  groupe->TestVide();
  const bool dedans = !groupe->EstVide();
  if (dedans && d != nullptr) {
    d->SelectPen(static_cast<uint32_t>(ouv.GetTexture()), static_cast<uint32_t>(ouv.GetEpaisseur()),
                 ouv.GetCouleur(0));
    DessinPersDevice sortie(*d);
    groupe->Trace2(&sortie);
  }
  groupe->Vider();
  return dedans;
}

}  // namespace

FoncCrOuv::FoncCrOuv(uint32_t commande) : FonctionT(commande) { fNbClicks = 1; }

Ouv* FoncCrOuv::CalculOuv(const PntC& pnt, Bloc** bloc) {
  if (bloc != nullptr) *bloc = nullptr;
  TDessin* d = GetDessin();
  PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPrefs() : nullptr;
  if (d == nullptr || fBase == nullptr || prefs == nullptr || prefs->fOuvParam == nullptr ||
      prefs->fSelectParam == nullptr)
    return nullptr;
  const OuvParam& op = *prefs->fOuvParam;

  XPoint3 p;
  if (pnt.GetPt(&p, fBase) != 0) {
    fBase->Unlock();
    return nullptr;
  }
  const double rayon = prefs->fSelectParam->GetRayonCalage(d->GetNum(), d->GetDen());
  const bool vertical = fCommande == static_cast<uint32_t>(kCmdOuvVert);
  uint32_t id = 0;
  int32_t face = -1;
  if (vertical) {
    // The block under the point, else the one the pointer passed over last (the vertical through
    // a point beside it then misses it, which is said).
    ElemBase* e = ChercherUn(*fBase, &p, rayon, 0x87E2, BlocSeul);
    id = e != nullptr ? e->GetID() : fIdBloc;
    fBase->Unlock();
  } else {
    // The wall under the point or whose long side passes nearest it: never one passed over
    // earlier, far from the click.
    const MurClique m = MurSousPoint(*fBase, *d, p, rayon);
    id = m.id;
    face = m.face;
  }
  fSansMur = id == 0 ? 1 : 0;
  Bloc* b = BlocVivant(fBase, id);
  if (b == nullptr) {
    fBase->Unlock();
    return nullptr;
  }
  fIdBloc = id;

  const uint32_t nbParam = vertical ? 6 : 5;
  if (vertical) face = b->FaceProche(&p, d, 0);
  if (face < 0) face = 0;
  fSansTraversee = 0;
  if (vertical) {
    // The second face: the one met lowest by the vertical through the point.
    double t0 = 0, t1 = 0;
    if (!Traversee(*b, p, XVecteur3(0, 0, 1), &t0, &t1)) {
      fSansTraversee = 1;
      fBase->Unlock();
      return nullptr;
    }
    XPoint3 q = p + XVecteur3(0, 0, 1) * t0;
    const int32_t basse = b->FaceProche(&q, nullptr, 1u << face);
    fFaceClic = static_cast<int16_t>(face);
    fFaceBasse = static_cast<int16_t>(basse < 0 ? 4 : basse);
  }
  // The sill, raised by the working plane's height above the block's bottom where asked.
  double allege = op.fAllege.Get();
  if (op.fOptionBase != 0) {
    XPlan dessous;
    b->GetPlan(dessous, 4);
    XPoint3 origine;
    XVecteur3 normale;
    d->GetPlanTravail(origine, normale);
    const double n = normale.Norme();
    if (n != 0.0) allege += std::fabs(((dessous.Projette(p) - origine) * normale) / n);
  }
  fBase->Unlock();

  double params[6] = {op.fLargeur.Get(), op.fHauteur.Get(), allege, 0, 0, 0};
  if (vertical) {
    params[3] = fFaceClic;
    params[4] = fFaceBasse;
    params[5] = fAlignement;
  } else {
    params[3] = face;
    params[4] = fAlignement;
  }
  Ouv* ouv = Construire(id, &pnt, 1, params, nbParam);
  if (ouv != nullptr && bloc != nullptr) *bloc = BlocVivant(fBase, id);
  return ouv;
}

Ouv* FoncCrOuv::Construire(uint32_t idBloc, const PntC* refs, uint32_t nbRefs, const double* params,
                           uint32_t nbParams) {
  PreferenceDoc* prefs = fDoc->GetPrefs();
  Bloc* b = BlocVivant(fBase, idBloc);
  if (b == nullptr) {
    fBase->Unlock();
    return nullptr;
  }
  ElemParam commun;
  b->GetElemParam(&commun);
  fBase->Unlock();
  auto* ouv =
      static_cast<Ouv*>(ReserverElement(*fBase, kTypeOuverture, sizeof(Ouv), nbRefs, nbParams));
  if (ouv == nullptr) return nullptr;
  ouv->IOuv(fBase, &commun, 0, idBloc);
  ouv->SetOuvSansTab(prefs->fOuvParam->fSansTableau);
  if (!EcrireHistorique(*fBase, *ouv, fCommande, refs, nbRefs, params, nbParams)) return nullptr;
  if (ouv->ExecuteHistos() != 0) {
    fBase->Unlock();
    return nullptr;
  }
  // Without the history toggle the opening keeps its corners and no longer follows its wall.
  if (prefs->fPrefSnap == nullptr || prefs->fPrefSnap->fOption[PrefSnap::kHistorique] == 0)
    ouv->EffaceHistorique(sizeof(Ouv));
  return ouv;
}

bool FoncCrOuv::HorsBloc(const Ouv& ouv, Bloc& bloc) {
  return DansUneOuverture(ouv, bloc) || !ContourDansBloc(bloc, ouv, nullptr);
}

std::string FoncCrOuv::RaisonHors(const Ouv& ouv, Bloc& bloc, int16_t messageHors) const {
  // The heights of the opening and of the wall under it, along the vertical.
  double ouvBas = 2e20, ouvHaut = -2e20, murBas = -2e20, murHaut = 2e20;
  for (uint32_t i = 0; i < 8; ++i) {
    XPoint3 c;
    ouv.GetPt8(&c, i);
    ouvBas = std::min(ouvBas, c.z);
    ouvHaut = std::max(ouvHaut, c.z);
  }
  for (uint32_t i = 0; i < 4; ++i) {
    murBas = std::max(murBas, bloc.PtBas(i).z);
    murHaut = std::min(murHaut, bloc.PtHaut(i).z);
  }
  Unite* unite = fBase != nullptr ? fBase->GetUniteLongeur() : nullptr;
  auto texte = [unite](double l) {
    char t[kTailleTexteUnite] = "";
    if (unite != nullptr) unite->NumToPouce(l, t);
    return std::string(t);
  };
  // A head above the wall (a door of the frame's height over the sill of the parameters), or a
  // sill below it, is said with the heights: the user sees which to lower.
  int16_t message = 0;
  std::string a, b;
  if (ouvHaut > murHaut + 1.0) {
    message = kMessageOuvTropHaute;
    a = texte(ouvHaut - murBas), b = texte(murHaut - murBas);
  } else if (ouvBas < murBas - 1.0) {
    message = kMessageOuvTropBasse;
    a = texte(ouvBas - murBas);
  }
  const std::string format = message != 0 ? GetKivMessage(message) : "";
  const char* types = message == kMessageOuvTropHaute ? "ss" : "s";
  if (message == 0 || !ArgumentsConviennent(format.c_str(), types))
    return GetKivMessage(messageHors);
  char dit[512];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
  std::snprintf(dit, sizeof dit, format.c_str(), a.c_str(), b.c_str());
#pragma GCC diagnostic pop
  return dit;
}

void FoncCrOuv::Reticule(XPoint3& point) {
  TDessin* d = GetDessin();
  if (d != nullptr && fBase != nullptr && GetNbClicks() == fEtape + 1) {
    Bloc* bloc = nullptr;
    Ouv* apercu = CalculOuv(GetLastPntC(), &bloc);
    if (apercu != nullptr && bloc != nullptr) {
      // The preview's own test says whether the opening lies in the block.
      const bool dedans = ContourDansBloc(*bloc, *apercu, d->UseOpenGL() ? nullptr : d) &&
                          !DansUneOuverture(*apercu, *bloc);
      fHorsBloc = dedans ? 0 : 1;
      if (d->UseOpenGL() && dedans) {
        apercu->FlagON(kElemSeul);
        apercu->Trace(d);
      }
    }
    fBase->Unlock();
  }
  Fonction::Reticule(point);
}

int16_t FoncCrOuv::Do() {
  fEtape = 0;
  if (GetDessin() == nullptr || fBase == nullptr || fDoc == nullptr) return -1;
  return Poser(GetPntC(1), kMessageOuvHorsBloc);
}

int16_t FoncCrOuv::Poser(const PntC& pnt, int16_t messageHors) {
  TDessin* d = GetDessin();
  fIdOuvPosee = 0;
  // The click's own opening is checked: a typed click has had no preview.
  Bloc* bloc = nullptr;
  Ouv* ouv = CalculOuv(pnt, &bloc);
  if (ouv == nullptr || bloc == nullptr) {
    fBase->Unlock();
    fIdBloc = 0;
    // No wall under the click nor within the pick radius of it: said.
    if (fSansMur != 0) {
      fDoc->AfficheMessageSon(0x40000, "%s", GetKivMessage(kMessageOuvSansMur));
      return 0;
    }
    // The vertical through the click misses the block: no second face to measure from. An
    // outline drawn on a face lies within no face when no block was found under its clicks.
    if (fSansTraversee == 0 && messageHors != kMessageOuvHorsFace) return 0;
    fDoc->AfficheMessageSon(0x40000, "%s", GetKivMessage(messageHors));
    return 0;
  }
  fHorsBloc = HorsBloc(*ouv, *bloc) ? 1 : 0;
  if (fHorsBloc != 0) {
    const std::string raison = RaisonHors(*ouv, *bloc, messageHors);
    fBase->Unlock();
    fIdBloc = 0;
    fDoc->AfficheMessageSon(0x40000, "%s", raison.c_str());
    return 0;
  }
  const uint32_t idBloc = fIdBloc;
  d->BeginDrawing(0);
  EffaceFamille(*bloc, d);
  fBase->AjouterElement(ouv, 1, 0);
  fIdOuvPosee = ouv->GetID();
  fBase->Unlock();
  if (Bloc* b = BlocVivant(fBase, idBloc)) {
    b->MiseAJourFamille(1);
    b->TraceFamille(d);
  }
  fBase->Unlock();
  d->EndDrawing(fBase);
  // Faces that replace the block's are cut again around the new hole.
  fBase->ExecuteAllEnfantMultiFaceHistorique(idBloc);
  fBase->Unlock();
  fIdBloc = 0;
  return 0;
}

void FoncCrOuv::SwapParam1() {
  fAlignement = fAlignement >= 3 || fAlignement < 1 ? 1 : fAlignement + 1;
}

// ---- Openings drawn on a face

FoncCrOuvOnFace::FoncCrOuvOnFace(uint32_t commande) : FoncCrOuv(commande) {
  fNbClicks = commande == static_cast<uint32_t>(kCmdOuv4Pt) ? 4 : 2;
}

bool FoncCrOuvOnFace::SelectionnerFaceSeg(const PntC& pnt) {
  fIdBloc = 0;
  fFaceChoisie = -1;
  fAreteChoisie = -1;
  TDessin* d = GetDessin();
  PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPrefs() : nullptr;
  if (d == nullptr || fBase == nullptr || prefs == nullptr || prefs->fSelectParam == nullptr)
    return false;
  XPoint3 p;
  if (pnt.GetPt(&p, fBase) != 0) {
    fBase->Unlock();
    return false;
  }
  const double rayon = prefs->fSelectParam->GetRayonCalage(d->GetNum(), d->GetDen());
  auto* b = static_cast<Bloc*>(ChercherUn(*fBase, &p, rayon, 0x87E2, BlocSeul));
  if (b == nullptr) {
    fBase->Unlock();
    return false;
  }
  XPoint3 origine;
  XVecteur3 w;
  d->GetPlanTravail(origine, w);
  w.Normer(1.0);
  // The face whose plane passes nearest; within one unit, the one parallel to the working plane.
  double meilleure = 2e20;
  int16_t face = -1;
  for (int16_t i = 0; i < 6; ++i) {
    XPlan plan;
    b->GetPlan(plan, static_cast<uint32_t>(i));
    const double n = plan.GetNormal().Norme();
    if (n == 0.0) continue;
    const double dist = std::fabs(plan * p) / n;
    if (std::trunc(dist - meilleure) == 0.0) {
      XVecteur3 ni = plan.GetNormal();
      ni.Normer(1.0);
      if ((ni ^ w).Norme() >= 1e-4) continue;
    } else if (!(dist < meilleure)) {
      continue;
    }
    meilleure = dist;
    face = i;
  }
  if (face < 0) {
    fBase->Unlock();
    return false;
  }
  // The edge of that face whose line passes nearest.
  int16_t aretes[4];
  BlocGeo::GetSegLateralFace(face, aretes);
  double plusPres = 2e20;
  int16_t arete = aretes[0];
  for (int16_t a : aretes) {
    XPoint3 e0, e1;
    b->GetSegment(static_cast<uint32_t>(a), e0, e1);
    XVecteur3 t = e1 - e0;
    const double l = t.Norme();
    if (l == 0.0) continue;
    const double dist = ((p - e0) ^ t).Norme() / l;
    if (dist < plusPres) {
      plusPres = dist;
      arete = a;
    }
  }
  fIdBloc = b->GetID();
  fFaceChoisie = face;
  fAreteChoisie = arete;
  fBase->Unlock();
  return true;
}

int16_t FoncCrOuvOnFace::Do1() {
  FonctionT::Do1();
  SelectionnerFaceSeg(GetPntC(1));
  return 0;
}

int16_t FoncCrOuvOnFace::Do() {
  fEtape = 0;
  if (GetDessin() == nullptr || fBase == nullptr || fDoc == nullptr) return -1;
  const int16_t r = Poser(GetPntC(static_cast<int16_t>(fNbClicks)), kMessageOuvHorsFace);
  fIdBloc = 0;
  fFaceChoisie = -1;
  fAreteChoisie = -1;
  return r;
}

Ouv* FoncCrOuv2Pt::CalculOuv(const PntC& pnt, Bloc** bloc) {
  if (bloc != nullptr) *bloc = nullptr;
  if (fDoc == nullptr || fBase == nullptr || fDoc->GetPrefs()->fOuvParam == nullptr) return nullptr;
  if (fIdBloc == 0 && !SelectionnerFaceSeg(pnt)) return nullptr;
  const PntC refs[2] = {GetPntC(1), pnt};
  const double params[3] = {static_cast<double>(fFaceChoisie), static_cast<double>(fAreteChoisie),
                            static_cast<double>(fDoc->GetPrefs()->fOuvParam->fVert)};
  Ouv* ouv = Construire(fIdBloc, refs, 2, params, 3);
  if (ouv != nullptr && bloc != nullptr) *bloc = BlocVivant(fBase, fIdBloc);
  return ouv;
}

Ouv* FoncCrOuv4Pt::CalculOuv(const PntC& pnt, Bloc** bloc) {
  if (bloc != nullptr) *bloc = nullptr;
  if (fDoc == nullptr || fBase == nullptr || fIdBloc == 0 || fDoc->GetPrefs()->fOuvParam == nullptr)
    return nullptr;
  const PntC refs[4] = {GetPntC(1), GetPntC(2), GetPntC(3), pnt};
  const double params[2] = {static_cast<double>(fFaceChoisie),
                            static_cast<double>(fDoc->GetPrefs()->fOuvParam->fVert)};
  Ouv* ouv = Construire(fIdBloc, refs, 4, params, 2);
  if (ouv != nullptr && bloc != nullptr) *bloc = BlocVivant(fBase, fIdBloc);
  return ouv;
}

void FoncCrOuv4Pt::Reticule(XPoint3& point) {
  if (GetNbClicks() == fEtape + 1) {
    FoncCrOuv::Reticule(point);
    return;
  }
  Fonction::Reticule(point);
  TDessin* d = GetDessin();
  if (d == nullptr || fEtape == 0) return;
  XPoint3 a;
  GetPnt3(&a, 1);
  for (int32_t k = 2; k <= fEtape + 1; ++k) {
    XPoint3 b = GetLastPnt3();
    if (k <= fEtape) GetPnt3(&b, static_cast<uint32_t>(k));
    d->DrawSeg(a, b, 0);
    a = b;
  }
}

// ---- An opening with its frame

FoncCrOuvHui::FoncCrOuvHui(uint32_t commande) : FoncCrOuv(commande) {
  fNbClicks = 1;
  fMemePoint = 1;
  fUseMouseUp = 1;
}

bool FoncCrOuvHui::AvecSnapSpecial(uint32_t* masque) {
  if (fNbClicks != 2) return false;
  if (masque != nullptr) *masque = 258;
  return true;
}

Ouv* FoncCrOuvHui::CalculOuv(const PntC& pnt, Bloc** bloc) {
  if (bloc != nullptr) *bloc = nullptr;
  TDessin* d = GetDessin();
  PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPrefs() : nullptr;
  if (d == nullptr || fBase == nullptr || prefs == nullptr || prefs->fOuvParam == nullptr ||
      prefs->fSelectParam == nullptr || prefs->fHuiParam == nullptr)
    return nullptr;
  XPoint3 p;
  if (pnt.GetPt(&p, fBase) != 0) {
    fBase->Unlock();
    return nullptr;
  }
  const double rayon = prefs->fSelectParam->GetRayonCalage(d->GetNum(), d->GetDen());
  const MurClique m = MurSousPoint(*fBase, *d, p, rayon);
  fSansMur = m.id == 0 ? 1 : 0;
  Bloc* b = BlocVivant(fBase, m.id);
  if (b == nullptr) {
    fBase->Unlock();
    return nullptr;
  }
  fIdBloc = m.id;
  const int32_t face = m.face < 0 ? 0 : m.face;
  const uint32_t id = m.id;
  fBase->Unlock();
  // The sill as it is set: the working plane does not raise it here.
  const double params[4] = {prefs->fOuvParam->fAllege.Get(),
                            static_cast<double>(prefs->fHuiParam->fHuisserie.GetValeur()),
                            static_cast<double>(face), static_cast<double>(fAlignement)};
  Ouv* ouv = Construire(id, &pnt, 1, params, 4);
  if (ouv != nullptr && bloc != nullptr) *bloc = BlocVivant(fBase, id);
  return ouv;
}

Accessoire3D* FoncCrOuvHui::CalculNewHui(const PntC& pnt) {
  PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPrefs() : nullptr;
  if (fBase == nullptr || prefs == nullptr || prefs->fHuiParam == nullptr) return nullptr;
  HuiParam& hp = *prefs->fHuiParam;
  const uint32_t bib = hp.fHuisserie.GetValeur();
  // The library is not reloaded here: a preview never asks for a file.
  const bool chargee = fBase->GetHuiBase(bib) != nullptr;
  fBase->Unlock();
  ElemBase* o = fIdOuvCree != 0 ? fBase->GetElemBase(fIdOuvCree) : nullptr;
  if (!chargee || o == nullptr || o->Is(kElemTue) || o->GetType() != kTypeOuverture) {
    fBase->Unlock();
    return nullptr;
  }
  ElemParam commun;
  o->GetElemParam(&commun);
  fBase->Unlock();
  // The frame goes into the opening just made, whatever the release snapped to: a point of no
  // opening, or of a neighbouring one.
  PntC clic = pnt;
  if (pnt.GetId1() != fIdOuvCree) {
    XPoint3 p;
    pnt.GetPt(&p, fBase);
    fBase->Unlock();
    clic.Init(eSurElement, &p, fIdOuvCree, 0, 0, 0);
  }
  auto* a = static_cast<Accessoire3D*>(
      ReserverElement(*fBase, kTypeAccessoire3D, sizeof(Accessoire3D), 1, 3));
  if (a == nullptr) return nullptr;
  a->IAccessoire(fBase, &commun, bib);
  // No axis has a scale yet: the first build gives each the history's uniform scale.
  a->SetLLH(0.0, 0.0, 0.0);
  a->SetInsertPtType(hp.fPointInsertion.GetValeur());
  a->FlagOFF(kElemSelectionnable);
  a->SetFlag(kAccMonoCouleur, hp.fOptionCouleur != 0);
  a->SetIDPere(fIdOuvCree);
  a->SetFlag(kAccAutoX, hp.fAutoX != 0);
  a->SetFlag(kAccAutoY, hp.fAutoY != 0);
  a->SetFlag(kAccAutoZ, hp.fAutoZ != 0);
  a->FlagOFF(kAccMiroir);
  const double params[3] = {hp.fAngle.Get() * 1000.0,
                            static_cast<double>(hp.fPointInsertion.GetValeur()),
                            hp.fEchelle.Get() * 1000.0};
  if (!EcrireHistorique(*fBase, *a, kFnHuisserie, &clic, 1, params, 3)) return nullptr;
  if (a->ExecuteHistos() != 0) {
    fBase->Unlock();
    return nullptr;
  }
  return a;
}

void FoncCrOuvHui::Reticule(XPoint3& point) {
  if (fNbClicks != 2) {
    FoncCrOuv::Reticule(point);
    return;
  }
  TDessin* d = GetDessin();
  if (d != nullptr && fBase != nullptr) {
    if (Accessoire3D* a = CalculNewHui(GetLastPntC())) {
      a->FlagON(kElemSeul);
      a->Trace(d);
    }
    fBase->Unlock();
  }
  Fonction::Reticule(point);
}

int16_t FoncCrOuvHui::Do() {
  TDessin* d = GetDessin();
  if (d == nullptr || fBase == nullptr || fDoc == nullptr) {
    fEtape = 0;
    fNbClicks = 1;
    return -1;
  }
  if (fNbClicks == 1) {
    const int16_t r = Poser(GetPntC(1), kMessageOuvHorsFace);
    if (r != 0) {
      fEtape = 0;
      return r;
    }
    // Refused as leaving its wall: the release tries again.
    if (fHorsBloc != 0) return 0;
    fIdOuvCree = fIdOuvPosee;
    // The release, recorded at once, places the frame.
    fNbClicks = 2;
    return 0;
  }
  if (Accessoire3D* a = CalculNewHui(GetPntC(2))) {
    fBase->AjouterElement(a, 0, 0);
    const uint32_t id = a->GetID();
    fBase->Unlock();
    if (ElemBase* o = fBase->GetElemBase(fIdOuvCree)) o->MiseAJourFamille(1);
    fBase->Unlock();
    if (ElemBase* e = fBase->GetElemBase(id)) TraceUneFamille(*e, d);
    fBase->Unlock();
  }
  fBase->Unlock();
  fNbClicks = 1;
  fEtape = 0;
  fIdBloc = 0;
  fIdOuvCree = 0;
  return 0;
}

// ---- Acting on an opening already cut

FoncEffaceOuv::FoncEffaceOuv(uint32_t commande) : FonctionT(commande) { fNbClicks = 1; }

uint32_t OuvertureProche(TKivDoc* doc, TDessin* d, const XPoint3& p) {
  BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
  PreferenceDoc* prefs = doc != nullptr ? doc->GetPrefs() : nullptr;
  if (d == nullptr || base == nullptr || prefs == nullptr || prefs->fSelectParam == nullptr)
    return 0;
  const double rayon = prefs->fSelectParam->GetRayonCalage(d->GetNum(), d->GetDen());
  // The wall under the point, else the one whose long side passes nearest it.
  const MurClique mur = MurSousPoint(*base, *d, p, rayon);
  Bloc* b = BlocVivant(base, mur.id);
  if (b == nullptr) {
    base->Unlock();
    return 0;
  }
  XPoint3 q = p;
  uint32_t id = 0;
  ElemBase* o = ChercherEnfant(*base, b, &q, kTypeOuverture, rayon);
  if (o != nullptr && !o->Is(kElemTue)) {
    id = o->GetID();
  } else {
    // The point lies in the working plane, mostly beside the opening (a window above a plan at
    // floor level, or a click just off the wall's face): the opening of that wall whose inside,
    // seen along the line of sight, passes nearest the point within the pick radius.
    XPoint3 origine;
    XVecteur3 n;
    d->GetPlanTravail(origine, n);
    n.Normer(1.0);
    double meilleure = rayon;
    for (ElemBase* e = b->GetFirstOuverture(); e != nullptr; e = b->GetNextOuverture(e)) {
      if (e->Is(kElemTue) || e->GetType() != kTypeOuverture) continue;
      const auto& ouv = static_cast<const Ouv&>(*e);
      const XPoint3 centre = ouv.GetCentre();
      const XPoint3 r = p + n * ((centre - p) * n);
      double dehors = 0.0;
      for (uint32_t f = 0; f < 6; ++f) {
        XPlan plan;
        ouv.GetPlan(plan, f);
        const double norme = plan.GetNormal().Norme();
        if (norme == 0.0) continue;
        const double c = plan * centre, dist = (plan * r) / norme;
        dehors = std::max(dehors, -(c >= 0.0 ? dist : -dist));
      }
      if (dehors <= meilleure) {
        meilleure = dehors;
        id = e->GetID();
      }
    }
  }
  base->Unlock();
  return id;
}

uint32_t FoncEffaceOuv::Chercher(XPoint3 p) { return OuvertureProche(fDoc, GetDessin(), p); }

uint32_t FoncEffaceOuv::Choisi() {
  XPoint3 p;
  GetPnt3(&p, 1);
  return Chercher(p);
}

void FoncEffaceOuv::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  TDessin* d = GetDessin();
  if (d == nullptr || fBase == nullptr) return;
  fIdElem = Chercher(GetLastPnt3());
  if (fIdElem == 0) return;
  ElemBase* o = fBase->GetElemBase(fIdElem);
  if (o != nullptr && !o->Is(kElemTue)) o->Trace(d);
  fBase->Unlock();
}

int16_t FoncEffaceOuv::Do() {
  fEtape = 0;
  TDessin* d = GetDessin();
  if (d == nullptr || fBase == nullptr || fDoc == nullptr) return -1;
  const uint32_t id = Choisi();
  fIdElem = 0;
  ElemBase* o = id != 0 ? fBase->GetElemBase(id) : nullptr;
  if (o == nullptr || o->Is(kElemTue) || o->GetType() != kTypeOuverture) {
    fBase->Unlock();
    fDoc->AfficheMessageSon(0x40000, "%s", GetKivMessage(kMessageCliquerOuv));
    return 0;
  }
  const uint32_t idBloc = o->GetIDPere();
  fBase->Unlock();
  fBase->ReserveData();
  d->BeginDrawing(0);
  if (Bloc* b = BlocVivant(fBase, idBloc)) EffaceFamille(*b, d);
  fBase->Unlock();
  if (ElemBase* e = fBase->GetElemBase(id)) e->TuerFamille(fBase->GetNOFonc());
  fBase->Unlock();
  if (Bloc* b = BlocVivant(fBase, idBloc)) b->MiseAJourFamille(0);
  fBase->Unlock();
  fBase->ExecuteAllEnfantMultiFaceHistorique(idBloc);
  fBase->Unlock();
  if (Bloc* b = BlocVivant(fBase, idBloc)) b->TraceFamille(d);
  fBase->Unlock();
  d->EndDrawing(fBase);
  fBase->Compacter();
  return 0;
}

double FoncReprendOuv::Arrondi(double d) { return 10.0 * std::rint((d + 5.0) / 10.0); }

namespace {

// The parameter of the crossing of the line c + tU with the plane; 0 when they are parallel.
double Croisement(const XPoint3& c, const XVecteur3& u, const XPlan& plan) {
  const double nu = u * plan.GetNormal();
  return nu != 0.0 ? ((plan.GetOrigine() - c) * plan.GetNormal()) / nu : 0.0;
}

}  // namespace

int16_t FoncReprendOuv::Do() {
  fEtape = 0;
  PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPrefs() : nullptr;
  if (fBase == nullptr || prefs == nullptr || prefs->fOuvParam == nullptr) return -1;
  const uint32_t id = Choisi();
  fIdElem = 0;
  ElemBase* e = id != 0 ? fBase->GetElemBase(id) : nullptr;
  Bloc* b = e != nullptr ? BlocVivant(fBase, e->GetIDPere()) : nullptr;
  if (e == nullptr || e->Is(kElemTue) || e->GetType() != kTypeOuverture || b == nullptr) {
    fBase->Unlock();
    fDoc->AfficheMessageSon(0x40000, "%s", GetKivMessage(kMessageCliquerOuv));
    return 0;
  }
  // The pointer into the list is taken again after the block's lookup.
  auto* o = static_cast<Ouv*>(fBase->GetElemBase(id));
  XVecteur3 u = b->GetVerticaleLocale();
  u.Normer(1.0);
  XPoint3 bas[4], haut[4];
  o->GetPtBasHaut(bas, haut);
  XPoint3 c(0, 0, 0), f1(0, 0, 0);
  for (int i = 0; i < 4; ++i) {
    c.x += bas[i].x / 4.0, c.y += bas[i].y / 4.0, c.z += bas[i].z / 4.0;
  }
  for (const XPoint3& q : {bas[1], bas[2], haut[2], haut[1]}) {
    f1.x += q.x / 4.0, f1.y += q.y / 4.0, f1.z += q.z / 4.0;
  }
  XPlan face3, dessous, dessus, dessousBloc;
  o->GetPlan(face3, 3);
  o->GetPlan(dessous, 4);
  o->GetPlan(dessus, 5);
  b->GetPlan(dessousBloc, 4);
  const double w = face3.Distance(f1);
  const double h = std::fabs(Croisement(c, u, dessus) - Croisement(c, u, dessous));
  const double s = std::fabs(Croisement(c, u, dessous) - Croisement(c, u, dessousBloc));
  OuvParam& op = *prefs->fOuvParam;
  op.fLargeur.Set(Arrondi(w));
  op.fHauteur.Set(Arrondi(h));
  op.fAllege.Set(Arrondi(s));
  op.fLinteau.Set(op.fAllege.Get() + op.fHauteur.Get());
  op.fSansTableau = o->IsOuvSansTab() ? 1 : 0;
  op.fCalque.Set(o->GetCalque());
  op.fDessins = o->GetDrawingFlag();
  op.fReference.Set(o->GetReference());
  fBase->Unlock();
  fDoc->UpdatePalKiV(1004, 0);
  return 0;
}

namespace {
Fonction* FabriquerOuv(int16_t commande) { return new FoncCrOuv(static_cast<uint32_t>(commande)); }
Fonction* FabriquerEfface(int16_t commande) {
  return new FoncEffaceOuv(static_cast<uint32_t>(commande));
}
// Without the frame library of the frame parameters no tool is made: said, and the frame palette
// opened so that one can be chosen.
int16_t CommandeOuvHui(TKivDoc& doc, int16_t commande) {
  BaseDD* base = doc.GetBase();
  PreferenceDoc* prefs = doc.GetPrefs();
  if (base == nullptr || prefs == nullptr || prefs->fHuiParam == nullptr) return -1;
  // A drawing that names no frame library at all is offered the starter library first.
  OffrirBibliothequeDepart(doc, kBddHui);
  if (base->GetHuiBase(prefs->fHuiParam->fHuisserie.GetValeur()) == nullptr)
    return BibliothequeManquante(doc, kMessageSansHui, kPaletteHui);
  return doc.ActiverOutil(new FoncCrOuvHui(static_cast<uint32_t>(commande)), 0);
}
Fonction* FabriquerReprend(int16_t commande) {
  return new FoncReprendOuv(static_cast<uint32_t>(commande));
}
}  // namespace

void EnregistrerOutilsOuv() {
  RegistreCommandes& r = RegistreCommandes::Instance();
  r.Outil(kCmdOuv, &FabriquerOuv);
  r.Outil(kCmdOuvVert, &FabriquerOuv);
  r.Commande(kCmdOuvHuis, &CommandeOuvHui);
  r.Outil(kCmdOuv2Pt,
          [](int16_t c) -> Fonction* { return new FoncCrOuv2Pt(static_cast<uint32_t>(c)); });
  r.Outil(kCmdOuv4Pt,
          [](int16_t c) -> Fonction* { return new FoncCrOuv4Pt(static_cast<uint32_t>(c)); });
  r.Outil(kCmdReprendOuv, &FabriquerReprend);
  r.Outil(kCmdEffaceOuv, &FabriquerEfface);
}

void RetirerOutilsOuv() {
  RegistreCommandes& r = RegistreCommandes::Instance();
  for (int16_t c :
       {kCmdOuv, kCmdOuvVert, kCmdOuvHuis, kCmdOuv2Pt, kCmdOuv4Pt, kCmdReprendOuv, kCmdEffaceOuv})
    r.Retirer(c);
}
