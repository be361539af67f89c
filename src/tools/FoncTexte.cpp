// The text tools: the field expansion of the input text, the text built from the text parameters
// and a construction history that its replay places, and the tool that turns texts. The commands
// refuse to start on an empty input text.
#include "tools/FoncTexte.h"

#include <cstdio>
#include <cstring>

#include "app/PreparationPalette.h"
#include "app/RegistreCommandes.h"
#include "app/TKivDoc.h"
#include "app/TKivDocConversion.h"
#include "database/BaseDD.h"
#include "database/ElemTypes.h"
#include "database/Historique.h"
#include "database/StyleTexte.h"
#include "elements/drafting/Texte.h"
#include "foundation/BDate.h"
#include "foundation/Messages.h"
#include "params/PreferenceDoc.h"
#include "params/TexteParam.h"
#include "params/ViewParams.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "platform/framework/Window.h"
#include "render/CalageBase.h"
#include "render/TDessin.h"
#include "tools/NouvelElement.h"

EVStr gInputTexte;

namespace {

// The file name a field gives is cut to this length.
constexpr size_t kLongueurNomFichier = 255;

// Admits texts only.
bool TexteSeul(ElemBase* e) { return e->GetType() != kTypeTexte; }

std::string Format(const char* format, long a, long b, long c) {
  char tampon[64];
  std::snprintf(tampon, sizeof tampon, format, a, b, c);
  return tampon;
}

// The C library's ctime form of a date and time, its line end turned into a space.
std::string FormeCtime(const std::tm& t) {
  static const char* const kJours[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMois[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char tampon[64];
  std::snprintf(tampon, sizeof tampon, "%.3s %.3s%3d %.2d:%.2d:%.2d %d ",
                kJours[(t.tm_wday % 7 + 7) % 7], kMois[(t.tm_mon % 12 + 12) % 12], t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900);
  return tampon;
}

// The codes from premier to dernier of the 8-bit character set.
void Codes(std::string& out, int premier, int dernier) {
  for (int c = premier; c <= dernier; ++c) out += static_cast<char>(c);
}

std::string Alpha1() {
  std::string s;
  Codes(s, 33, 47), s += '\n', Codes(s, 48, 57), s += '\n', Codes(s, 58, 64), s += '\n';
  Codes(s, 65, 90), s += '\n', Codes(s, 91, 96), s += '\n', Codes(s, 97, 122), s += '\n';
  Codes(s, 123, 159);
  return s;
}

// 221 is left out.
std::string Alpha2() {
  std::string s;
  Codes(s, 160, 175), s += '\n', Codes(s, 176, 191), s += '\n', Codes(s, 192, 207), s += '\n';
  Codes(s, 208, 220), Codes(s, 222, 223), s += '\n', Codes(s, 224, 239);
  return s;
}

// The value of a field, braces included in its name; false for a field nobody knows.
bool Remplacement(std::string_view champ, const ChampsTexte& c, std::string& out) {
  const std::tm& t = c.maintenant;
  const long an = t.tm_year + 1900L, mois = t.tm_mon + 1L, jour = t.tm_mday;
  if (champ == "{style}") {
    out = c.style;
  } else if (champ == "{font}") {
    out = c.police;
  } else if (champ == "{now}") {
    out = FormeCtime(t);
  } else if (champ == "{date}") {
    // The short date in the user's date order.
    char date[BDate::kTexteDateCourt] = "";
    BDate(static_cast<int16_t>(an), static_cast<int16_t>(mois), static_cast<int16_t>(jour), 0, 0, 0)
        .GetShortDateTexte(date);
    out = date;
  } else if (champ == "{time}") {
    out = Format("%02ld:%02ld:%02ld", t.tm_hour, t.tm_min, t.tm_sec);
  } else if (champ == "{ymd}") {
    out = Format("%ld/%02ld/%02ld", an, mois, jour);
  } else if (champ == "{dmy}") {
    out = Format("%ld/%02ld/%02ld", jour, mois, an);
  } else if (champ == "{mdy}") {
    out = Format("%ld/%02ld/%02ld", mois, jour, an);
  } else if (champ == "{file}") {
    // A name shown as a span is kept whole (a Linux name is at most 255 bytes): cut, it would no
    // longer read as a name.
    out = c.fichier.find(platform::kShownStart) == std::string::npos
              ? c.fichier.substr(0, kLongueurNomFichier)
              : c.fichier;
  } else if (champ == "{a}") {
    out.clear();
    Codes(out, 'a', 'z'), out += '\n', Codes(out, 'A', 'Z');
  } else if (champ == "{0}") {
    out = "0123456789";
  } else if (champ == "{alpha1}") {
    out = Alpha1();
  } else if (champ == "{alpha2}") {
    out = Alpha2();
  } else {
    return false;
  }
  return true;
}

bool TexteSaisiVide() {
  char premier[2] = "";
  gInputTexte.Get(premier, sizeof premier);
  return premier[0] == '\0';
}

PntC Normale(TDessin* d) {
  XPoint3 origine(0, 0, 0);
  XVecteur3 n(0, 0, 1000);
  if (d != nullptr) d->GetPlanTravail(origine, n);
  n.Normer(1000.0);
  PntC r;
  r.Init(&n);
  return r;
}

}  // namespace

std::string ExpanserChamps(std::string_view texte, const ChampsTexte& champs) {
  std::string out;
  std::string valeur;
  size_t i = 0;
  while (i < texte.size() && out.size() < kLongueurMaxChamps) {
    const size_t ouvre = texte.find('{', i);
    const size_t ferme = ouvre == std::string_view::npos ? ouvre : texte.find('}', ouvre + 1);
    if (ferme == std::string_view::npos) {
      out.append(texte.substr(i));
      break;
    }
    out.append(texte.substr(i, ouvre - i));
    const std::string_view champ = texte.substr(ouvre, ferme - ouvre + 1);
    if (Remplacement(champ, champs, valeur))
      out += valeur;
    else
      out.append(champ);
    i = ferme + 1;
  }
  if (out.size() > kLongueurMaxChamps) {
    out.resize(kLongueurMaxChamps);
    // A name's span cut short is left out whole rather than shown as bytes.
    const size_t debut = out.rfind(platform::kShownStart);
    if (debut != std::string::npos && out.find(platform::kShownEnd, debut) == std::string::npos)
      out.resize(debut);
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// FoncCrTexte

FoncCrTexte::FoncCrTexte(uint32_t commande) : FonctionT(commande) {
  const bool ligne = commande == kCmdTexte2Pt || commande == kCmdTexteParagraphe;
  fNbClicks = ligne ? 2 : 1;
  fNbPntCHisto = ligne ? 3 : 2;
  fNbParamHisto = ligne ? 2 : 1;
  fMemePoint = 0;
}

TexteParam* FoncCrTexte::Param() const {
  PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPrefs() : nullptr;
  return prefs != nullptr ? prefs->fTexteParam : nullptr;
}

ChampsTexte FoncCrTexte::Champs() const {
  ChampsTexte c;
  c.maintenant = platform::localDateTime();
  TexteParam* p = Param();
  STxtListe* liste = fBase != nullptr ? fBase->GetListeStyleTxt() : nullptr;
  if (p != nullptr && liste != nullptr) {
    const bool verrouillee = liste->IsLocked();
    StyleTexte* style = liste->GetStyle(p->fStyle.GetValeur());
    if (style != nullptr && !style->EstEffacable()) {
      char nom[256] = "";
      style->GetName(nom);
      c.style = nom;
      const char* police = style->GetPoliceName(0);
      c.police = police != nullptr ? police : "";
    }
    if (!verrouillee) liste->Unlock();
  }
  if (fDoc != nullptr) {
    // A document without a file yet is named by its window title; a name outside Mac Roman is
    // kept whole.
    const std::string nom = fDoc->hasFile() ? fDoc->file().filename().string() : fDoc->title();
    c.fichier = platform::shownName(nom);
  }
  return c;
}

Texte* FoncCrTexte::CalculNewTexte(const PntC& reference) {
  return Construire(reference, nullptr);
}

Texte* FoncCrTexte::CalculNewTexteRepere(const PntC& reference, const XPoint3& fin,
                                         const XVecteur3& arrivee) {
  if (arrivee.EstVide()) return Construire(reference, nullptr);
  // The box lies on the side of the end that faces the direction point: one step further on.
  const XPoint3 direction = fin + arrivee;
  return Construire(reference, &direction);
}

Texte* FoncCrTexte::Construire(const PntC& reference, const XPoint3* direction) {
  TexteParam* p = Param();
  if (fBase == nullptr || p == nullptr || TexteSaisiVide()) return nullptr;
  char saisi[kTailleEVStr] = "";
  gInputTexte.Get(saisi, sizeof saisi);
  const std::string texte = ExpanserChamps(saisi, Champs());

  const int32_t nbPntC = direction != nullptr ? 3 : fNbPntCHisto;
  const int32_t nbParam = direction != nullptr ? 1 : fNbParamHisto;
  auto* t = static_cast<Texte*>(ReserverElement(*fBase, kTypeTexte, sizeof(Texte),
                                                static_cast<uint32_t>(nbPntC),
                                                static_cast<uint32_t>(nbParam)));
  if (t == nullptr) return nullptr;
  t->IElement3D(fBase, p);
  t->SetCouleur(p->fCouleur.GetValeur());
  t->SetStyleIndex(p->fStyle.GetValeur());
  t->SetFlag(kTexteHauteurPropre, p->fAvecHauteur != 0);
  t->FlagON(kTexteAttacheOutil);
  t->SetAttachPt(p->fAttache.GetValeur());
  t->FlagON(kTexteCadreOutil);
  t->SetEncadrement(p->fCadre.GetValeur());
  t->SetTexte(platform::shownTextToUtf16(texte));

  Historique* h = nullptr;
  const uint32_t fonction = direction != nullptr ? static_cast<uint32_t>(kFnTxtLTexte) : fCommande;
  if (t->GetNewHistorique(&h, fonction, static_cast<uint32_t>(nbPntC),
                          static_cast<uint32_t>(nbParam)) != 0 ||
      h == nullptr) {
    fBase->Unlock();
    return nullptr;
  }
  h->SetPntC(Normale(GetDessin()), 1);
  if (direction != nullptr) {
    h->SetPntC(reference, 2);
    PntC q;
    q.Init(direction);
    h->SetPntC(q, 3);
  } else if (fNbPntCHisto == 2) {
    h->SetPntC(reference, 2);
  } else {
    h->SetPntC(GetPntC(1), 2);
    h->SetPntC(reference, 3);
  }
  h->SetParam(p->fHauteur.Get(), 1);
  if (nbParam >= 2) h->SetParam(p->fDecalage.Get(), 2);
  if (t->ExecuteHistos() != 0) {
    fBase->Unlock();
    return nullptr;
  }
  PreferenceDoc* prefs = fDoc->GetPrefs();
  // Without the history toggle the text keeps its place and forgets what it was snapped to.
  if (prefs->fPrefSnap == nullptr || prefs->fPrefSnap->fOption[PrefSnap::kHistorique] == 0)
    t->EffaceHistorique(sizeof(Texte));
  return t;
}

void FoncCrTexte::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  TDessin* d = GetDessin();
  if (d == nullptr || fBase == nullptr) return;
  if (fNbClicks == 2 && fEtape != 1) return;
  if (Texte* t = CalculNewTexte(GetLastPntC())) t->TraceFamille(d);
  fBase->Unlock();
}

int16_t FoncCrTexte::Do() {
  fEtape = 0;
  TDessin* d = GetDessin();
  if (d == nullptr || fBase == nullptr) return -1;
  Texte* t = CalculNewTexte(GetPntC(static_cast<int16_t>(fNbClicks)));
  uint32_t id = 0;
  if (t != nullptr) {
    d->BeginDrawing(0);
    fBase->AjouterElement(t, 1, 0);
    id = t->GetID();
    if (id != 0) t->TraceFamille(d);
    d->EndDrawing(fBase);
  }
  fBase->Unlock();
  return id != 0 ? 0 : -1;
}

// ---------------------------------------------------------------------------------------------
// FoncRetournerTxt

FoncRetournerTxt::FoncRetournerTxt(uint32_t commande) : FonctionT(commande) {
  fNbClicks = 1;
  fMemePoint = 1;
}

uint32_t FoncRetournerTxt::TexteSous(XPoint3 point) {
  PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPrefs() : nullptr;
  TDessin* d = GetDessin();
  if (fBase == nullptr || prefs == nullptr || prefs->fSelectParam == nullptr || d == nullptr)
    return 0;
  const double rayon = prefs->fSelectParam->GetRayonCalage(d->GetNum(), d->GetDen());
  ElemBase* e = ChercherUn(*fBase, &point, rayon, 0x7E0, TexteSeul);
  const uint32_t id = e != nullptr ? e->GetID() : 0;
  fBase->Unlock();
  return id;
}

void FoncRetournerTxt::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  // The text last found under the pointer is the one the click turns, even when the click's own
  // point snaps off it: it stays held when the pointer leaves it.
  if (const uint32_t id = TexteSous(point)) fTexte = id;
}

int16_t FoncRetournerTxt::Do() {
  fEtape = 0;
  uint32_t id = fTexte;
  fTexte = 0;
  if (id == 0) {
    XPoint3 a;
    GetPnt3(&a, 1);
    id = TexteSous(a);
  }
  if (id == 0 || fBase == nullptr) return 0;
  // The turn is an undo step of its own.
  fBase->ReserveData();
  ElemBase* e = fBase->GetElemBase(id);
  const bool tourne = e != nullptr && e->GetType() == kTypeTexte && !e->Is(kElemTue);
  if (tourne) static_cast<Texte*>(e)->Retourner();
  fBase->Unlock();
  // What is built on the text (a leader's line) follows it, as after a move.
  if (tourne) fBase->ExecuteAllHistorique(fBase->GetHistoriqueAuto());
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Commands

namespace {

// The text palette, where the text to place is typed.
constexpr uint32_t kPaletteTexte = 1023;
constexpr uint8_t kOuvertureAvecSaisie = 4;

int16_t CommandeTexte(TKivDoc& doc, int16_t commande) {
  if (TexteSaisiVide()) {
    doc.AfficheMessage("%s", GetKivMessage(kMessageTexteVide));
    return 3;
  }
  const int16_t r = doc.ActiverOutil(new FoncCrTexte(static_cast<uint32_t>(commande)), 0);
  if (r != 0) return r;
  // Chosen by the user, the tool brings the text palette forward with its text chosen: what is
  // typed next is the text placed, never the plan's keys. The palette opens below the tool
  // palette when it was never opened.
  if (OutilRepris()) return 0;
  platform::Point ou{40, 60};
  if (platform::Window* outils = doc.GetPal(TKivDoc::kPaletteOutils))
    ou = platform::Point{outils->frame().left + 1, outils->frame().bottom + 24};
  PosterOuverturePalette(doc, kPaletteTexte, ou, kOuvertureAvecSaisie);
  return 0;
}

// With a selection, every selected text turns at once; otherwise the texts are clicked one by one.
int16_t CommandeRetournerTexte(TKivDoc& doc, int16_t commande) {
  if (RegistreCommandes::AvecSelection(doc)) {
    conversion::RetourneTxt(doc);
    return 0;
  }
  return doc.ActiverOutil(new FoncRetournerTxt(static_cast<uint32_t>(commande)), 0);
}

}  // namespace

int16_t TexteAtLaunch() {
  if (TexteSaisiVide()) {
    char defaut[] = "Text";
    gInputTexte.SetStr(defaut);
  }
  RegistreCommandes& r = RegistreCommandes::Instance();
  for (int16_t c : {kCmdTexte, kCmdTexte2Pt, kCmdTexteParagraphe}) r.Commande(c, &CommandeTexte);
  // Takes over the document's flip of the selection, which it runs when something is selected.
  r.Retirer(kCmdRetournerTexte);
  r.Commande(kCmdRetournerTexte, &CommandeRetournerTexte);
  // Enabled without a selection too: the tool then turns the texts clicked.
  r.Possible(kCmdRetournerTexte, nullptr);
  return 0;
}

void TexteAtExit() {
  RegistreCommandes& r = RegistreCommandes::Instance();
  for (int16_t c : {kCmdTexte, kCmdRetournerTexte, kCmdTexte2Pt, kCmdTexteParagraphe}) r.Retirer(c);
}
