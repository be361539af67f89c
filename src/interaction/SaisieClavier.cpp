// Window 1028, the typed entry of a Control-click. The window the user interface installs converts
// as the user types; without it the entry is posed through the platform's modal dialogs, which give
// back their items only when they end, so the conversion of the form the user typed in happens
// then: a field of the chosen form whose text was changed is read, and the form is
// converted into all the others; ticking 'abso' first switches the record's mode. 'rvrt' puts the
// record back as the window first showed it and poses the window again.
#include "interaction/SaisieClavier.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "app/Fonction.h"
#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "foundation/ELBDD.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "foundation/Unite.h"
#include "params/PreferenceDoc.h"
#include "params/Trame.h"
#include "platform/framework/Dialogs.h"
#include "render/TDessin.h"

namespace {

int32_t gEditClickType = 1;
std::optional<platform::ScreenPoint> gEditLocation;
KbdPnt3 gReference;
KbdPnt3 gEdite;
FenetreSaisie gFenetre = nullptr;

constexpr uint32_t kOk = FourCC("okok");
constexpr uint32_t kRevenir = kSaisieRevenir;
constexpr uint32_t kAbsolu = kSaisieAbsolu;
constexpr const uint32_t (&kRadios)[4] = kSaisieRadios;

using Champ = ChampSaisieForme;
constexpr const ChampSaisieForme (&kChamps)[8] = kSaisieChamps;

EReel& Valeur(KbdPnt3& k, uint32_t item) { return ValeurSaisie(k, item); }

// The decimal separator of the length unit (its text after the whole units, ',' in "X,XX m"), or
// 0 when its lengths are written without one.
char SeparateurLongueurs() {
  Unite* u = ELBDD::GetUnit();
  if (u == nullptr) return 0;
  const char* s = u->Suffixe(2).GetPtr();
  return (s[0] == '.' || s[0] == ',') && s[1] == 0 ? s[0] : 0;
}

// The angle is the one field that is not a length: it is shown with the lengths' separator, and
// read back whichever separator it holds.
std::string TexteChamp(EReel& v, uint32_t item) {
  char texte[kTailleTexteValeur] = "";
  v.Get(texte, sizeof texte);
  const char separateur = SeparateurLongueurs();
  if (item == FourCC("angl") && separateur != 0)
    for (char* c = texte; *c != 0; ++c)
      if (*c == '.' || *c == ',') *c = separateur;
  return texte;
}

void Lire(EReel& v, uint32_t item, const std::string& texte) {
  char tampon[kTailleTexteValeur];
  std::strncpy(tampon, texte.c_str(), sizeof tampon - 1);
  tampon[sizeof tampon - 1] = 0;
  if (item == FourCC("angl")) {
    for (char* c = tampon; *c != 0; ++c)
      if (*c == ',') *c = '.';
  }
  v.SetStr(tampon);
}

// The message of a value outside its field's limits, and the largest whole number of the unit
// (or of degrees) that a field reads: a longer run of digits would be cut to it.
constexpr int16_t kMessageHorsLimites = 950;
constexpr double kEntierMax = 2147483647.0;

// Whether a typed text holds a run of digits beyond what the field reads.
bool HorsLimites(const std::string& texte) {
  double v = 0.0;
  for (char c : texte) {
    if (c >= '0' && c <= '9') {
      v = v * 10.0 + (c - '0');
      if (v > kEntierMax) return true;
    } else {
      v = 0.0;
    }
  }
  return false;
}

// The first field of the chosen form whose changed text is outside the limits; 0 when none.
uint32_t ChampHorsLimites(const platform::DialogValues& posees,
                          const platform::DialogReply& reponse) {
  int32_t forme = gEditClickType;
  for (int32_t i = 0; i < 4; ++i) {
    auto r = reponse.values.find(kRadios[i]);
    if (r != reponse.values.end() && r->second.value != 0 && posees.at(kRadios[i]).value == 0)
      forme = i + 1;
  }
  for (const Champ& c : kChamps) {
    if (c.forme != forme) continue;
    auto r = reponse.values.find(c.item);
    if (r == reponse.values.end() || r->second.text == posees.at(c.item).text) continue;
    if (HorsLimites(r->second.text)) return c.item;
  }
  return 0;
}

// The field's limits in its own text form, and the message that gives them.
void RefuserChamp(uint32_t item) {
  std::string bas, haut;
  if (item == FourCC("angl")) {
    bas = "-180";
    haut = "180";
  } else {
    char t[kTailleTexteValeur];
    ELBDD max;
    std::snprintf(t, sizeof t, "%.0f", kEntierMax);
    max.SetStr(t);
    ELBDD(-max.Get()).Get(t, sizeof t);
    bas = t;
    max.Get(t, sizeof t);
    haut = t;
  }
  Question1(kMessageHorsLimites, bas.c_str(), haut.c_str());
}

void Convertir(KbdPnt3& k, int32_t forme) {
  switch (forme) {
    case 1: k.RectToOther(); break;
    case 2: k.TrvRectToOther(); break;
    case 3: k.TrvPolToOther(); break;
    default: k.SphToOther(); break;
  }
}

platform::DialogValues Valeurs(KbdPnt3& k) {
  platform::DialogValues valeurs;
  for (const Champ& c : kChamps)
    valeurs[c.item] = platform::ItemValue::ofText(TexteChamp(Valeur(k, c.item), c.item));
  for (int32_t i = 0; i < 4; ++i)
    valeurs[kRadios[i]] = platform::ItemValue::ofNumber(gEditClickType == i + 1 ? 1 : 0);
  valeurs[kAbsolu] = platform::ItemValue::ofNumber(k.GetMode() == KbdPnt3::kAbsolu ? 1 : 0);
  return valeurs;
}

const platform::ItemValue* Rendu(const platform::DialogReply& r, uint32_t item) {
  auto t = r.values.find(item);
  return t != r.values.end() ? &t->second : nullptr;
}

// What the user did in the window, applied to the edited record.
void Appliquer(const platform::DialogValues& posees, const platform::DialogReply& reponse) {
  // The radio button turned on (a button that was off and is on) chooses the form.
  for (int32_t i = 0; i < 4; ++i) {
    const platform::ItemValue* r = Rendu(reponse, kRadios[i]);
    if (r != nullptr && r->value != 0 && posees.at(kRadios[i]).value == 0) gEditClickType = i + 1;
  }
  if (const platform::ItemValue* a = Rendu(reponse, kAbsolu)) {
    const uint8_t mode = a->value != 0 ? KbdPnt3::kAbsolu : KbdPnt3::kRelatif;
    if (mode != gEdite.GetMode()) gEdite.SetMode(mode);
  }
  bool tape = false;
  for (const Champ& c : kChamps) {
    if (c.forme != gEditClickType) continue;
    const platform::ItemValue* r = Rendu(reponse, c.item);
    if (r == nullptr || r->text == posees.at(c.item).text) continue;
    Lire(Valeur(gEdite, c.item), c.item, r->text);
    tape = true;
  }
  if (tape) Convertir(gEdite, gEditClickType);
}

// The typed point confirmed: made absolute, it replaces the clicked one and becomes the tool's
// current record, a free point with the working-plane x and y as its view and projected points.
void Confirmer(Fonction* outil, XPoint3* point) {
  if (gEdite.GetMode() == KbdPnt3::kRelatif) gEdite.SetMode(KbdPnt3::kAbsolu);
  *point = gEdite.GetPoint();
  if (outil == nullptr) return;
  PntC libre;
  libre.Init(point);
  const XPoint2 trv(gEdite.fXTrv.Get(), gEdite.fYTrv.Get());
  outil->SetLastPntS(&trv, &libre, point, &trv);
}

}  // namespace

int32_t GetEditClickType() { return gEditClickType; }
void SetEditClickType(int32_t type) { gEditClickType = type >= 1 && type <= 4 ? type : 1; }
KbdPnt3& GetKbdPntReference() { return gReference; }
KbdPnt3& GetKbdPntEdite() { return gEdite; }
void InstallerFenetreSaisie(FenetreSaisie fenetre) { gFenetre = fenetre; }

// Outline: the plane (the tool's own when it has one) and the grid angle; the record built
// relative to the reference and each field's value taken as it reads in the window, so that
// Revert comes back to what was shown; the installed window posed on it, or else the platform's
// dialog posed at the window's last place until an item other than 'rvrt' ends it; its place kept; the drawing view invalidated; on 'okok' the point made absolute.
uint32_t EditClickPt(TKivDoc& doc, XPoint3* point, const XPoint3& reference) {
  Fonction* outil = doc.FonctionActive();
  auto* vue = dynamic_cast<TKiVView*>(doc.GetKiVView());
  TDessin* dessin = vue != nullptr ? vue->GetDessin() : nullptr;
  PlanProj plan;
  if (dessin != nullptr) dessin->GetPlanTravail(plan);
  XPoint3 origine;
  XVecteur3 normale;
  if (outil != nullptr && outil->UseAutreGreen(origine, normale)) plan.Init(origine, normale);
  PreferenceDoc* prefs = doc.GetPrefs();
  const double angle =
      prefs != nullptr && prefs->fTrame != nullptr ? prefs->fTrame->fAngle.Get() : 0.0;

  gReference.Init(*point, reference, KbdPnt3::kRelatif, plan, angle);
  gEdite = gReference;
  for (const Champ& c : kChamps)
    Lire(Valeur(gEdite, c.item), c.item, TexteChamp(Valeur(gEdite, c.item), c.item));
  gReference = gEdite;

  if (gFenetre != nullptr) {
    const uint32_t fin = gFenetre(doc);
    if (vue != nullptr) vue->invalidateAll();
    if (fin == kOk) Confirmer(outil, point);
    return fin;
  }

  platform::DialogReply reponse;
  platform::DialogValues posees = Valeurs(gEdite);
  platform::DialogValues montrees = posees;
  for (;;) {
    reponse = platform::poseDialog(kFenetreSaisieClavier, montrees, gEditLocation);
    if (reponse.position) gEditLocation = reponse.position;
    if (reponse.failed()) break;
    if (reponse.dismisser == kRevenir) {
      gEdite = gReference;
      posees = Valeurs(gEdite);
      montrees = posees;
      continue;
    }
    // A value beyond its field's limits is refused: the message, then the window again with
    // what was typed, until it is mended or the window is left otherwise.
    if (reponse.dismisser == kOk) {
      if (const uint32_t item = ChampHorsLimites(posees, reponse); item != 0) {
        RefuserChamp(item);
        montrees = reponse.values;
        continue;
      }
    }
    Appliquer(posees, reponse);
    break;
  }
  if (vue != nullptr) vue->invalidateAll();
  if (reponse.failed()) return reponse.dismisser;

  if (reponse.dismisser == kOk) Confirmer(outil, point);
  return reponse.dismisser;
}

bool TexteSaisieHorsLimites(const std::string& texte) { return HorsLimites(texte); }

void RefuserChampSaisie(uint32_t item) { RefuserChamp(item); }

EReel& ValeurSaisie(KbdPnt3& k, uint32_t item) {
  switch (item) {
    case FourCC("xxxx"): return k.fX;
    case FourCC("yyyy"): return k.fY;
    case FourCC("zzzz"): return k.fZ;
    case FourCC("xxx2"): return k.fXTrv;
    case FourCC("yyy2"): return k.fYTrv;
    case FourCC("angl"): return k.fAnglePol;
    case FourCC("rayo"): return k.fRayonPol;
    default: return k.fDistance;
  }
}
