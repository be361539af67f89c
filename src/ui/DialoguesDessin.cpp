// The property dialogs of the drafting and annotation elements. Each copies the element's fields
// into working values, binds its template's items to them, poses the window and writes the values
// back only when OK ends it; the caller took the undo snapshot. The text dialog lends the
// document's text parameters its colour and style for the palette's sample and gives them back
// however it ends.
#include "ui/DialoguesDessin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/Fonction.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "database/ElemD.h"
#include "database/Historique.h"
#include "database/StyleCotation.h"
#include "database/StyleHachure.h"
#include "database/StyleTexte.h"
#include "elements/drafting/Cercle.h"
#include "elements/drafting/Contour.h"
#include "elements/drafting/ContourPiece.h"
#include "elements/drafting/CotationA.h"
#include "elements/drafting/CotationL.h"
#include "elements/drafting/DessinDial.h"
#include "elements/drafting/PntB.h"
#include "elements/drafting/Segment3.h"
#include "elements/drafting/Texte.h"
#include "foundation/DFlag.h"
#include "foundation/ELBDD.h"
#include "foundation/EValue.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "foundation/TAngle.h"
#include "params/PreferenceDoc.h"
#include "ui/BEditVal.h"
#include "params/TexteParam.h"
#include "platform/framework/Application.h"
#include "platform/framework/ModalWindow.h"
#include "platform/framework/Window.h"
#include "ui/ActionsStyles.h"
#include "ui/Binders.h"
#include "ui/PagesPalettes.h"

// Serves the edit command for eight element types: InstallerDialoguesDessin enters one Edit
// function per type in a table, and that function returns 1 after OK and 0 after Cancel or when no
// window could be made. The fields common to all the elements pass through Attributs, read before
// the items are bound and written after OK. An item action receives nothing but the item, so
// EditCotationL shares its state with ActionStyleCot through gCumul, gCoteCumul and gEtatCotation,
// which it sets before the window is posed. That state serves one linear-dimension dialog at a
// time.
uint8_t gCumul = 0;
// Sum of the values of the parts before the edited one, whatever the style. With parts 3, 4 and 5
// and the third edited it is 7, so the field shows 12 in a cumulative style and 5 in another. It
// stays constant while the dialog is posed.
double gCoteCumul = 0.0;

namespace {

// Bit of the contour's flags that marks a contour without an area: the dialog then hides the fill
// box, shows dashes for the area and leaves the fill flag untouched.
constexpr uint32_t kContourSansSurface = 0x8000000u;

// The window of template `modele` for the document, not yet open; null (reported) when it cannot
// be made.
platform::Window* Fenetre(int16_t modele, TKivDoc* doc) {
  // Without a running application there is nowhere to report to, so null comes back with no
  // message; a template that fails to load is reported. Callers treat both alike and return 0.
  platform::Application* app = platform::Application::current();
  if (app == nullptr) return nullptr;
  std::string erreur;
  platform::Window* w = app->makeWindow(modele, doc, &erreur);
  if (w == nullptr) app->reportFailure(erreur);
  return w;
}

// Packs four characters with the first in the highest byte: "haut" gives 0x68617574. The id must
// have at least four characters, hence the trailing space in ids such as "uni ". The cast to an
// unsigned byte keeps a character above 127 from spreading its sign over the bytes already packed.
uint32_t Code(const char* id) {
  uint32_t code = 0;
  for (int i = 0; i < 4; ++i) code = code << 8 | static_cast<uint8_t>(id[i]);
  return code;
}
platform::View* Item(platform::Window* w, const char* id) { return w->findSubView(Code(id)); }
// An item the template lacks is passed over, so callers may name ids without checking them first.
void Montrer(platform::Window* w, const char* id, bool oui) {
  if (platform::View* v = Item(w, id)) v->show(oui, true);
}

// The attribute core every element dialog shares: colour, layer, reference, drawings, thickness
// and texture.
struct Attributs {
  // The binders are given the addresses of these members, so the Attributs object has to stay in
  // place until the dialog has ended and Ecrire has run.
  EULong couleur;
  EUShort calque;
  ELong reference;
  DFlag dessins;
  EShort epaisseur;
  EShort texture;

  // Reads all six fields whatever the dialog shows; the flags given to Lier and Ecrire decide
  // which of them count.
  void Lire(ElemBase& e) {
    couleur.Set(e.GetCouleur(1));
    calque.Set(e.GetCalquePropre());
    reference.Set(e.GetReference());
    dessins = *e.GetDrawingFlagPtr();
    epaisseur.Set(e.GetEpaisseur());
    texture.Set(e.GetTexture());
  }
  // Binds the items the template has; a missing one is skipped.
  void Lier(platform::Window* w, BaseDD* base, bool avecCouleur, bool avecTrait) {
    // Colour is optional because the text dialog binds "coul" to the text parameters instead, and
    // the construction point dialog does not edit it.
    if (avecCouleur) IColor(w, FourCC("coul"), &couleur, nullptr, nullptr);
    IPopMenu(w, FourCC("lmnu"), &calque, reinterpret_cast<Liste*>(base->GetListeCalque()), 0,
             nullptr, nullptr, nullptr);
    IEdit(w, FourCC("refe"), &reference, nullptr);
    IDrawingFlagList(w, FourCC("DRAF"), &dessins, reinterpret_cast<Liste*>(base->GetDrawingListe()),
                     nullptr);
    if (avecTrait) {
      ISelEp(w, FourCC("epai"), &epaisseur, nullptr, nullptr);
      ISelTx(w, FourCC("txtr"), &texture, nullptr, nullptr);
    }
  }
  // Takes the same two flags as Lier: a field that was not bound is then not written, and the
  // element keeps its own. Layer, reference and drawings are written in every case.
  void Ecrire(ElemBase& e, bool avecCouleur, bool avecTrait) {
    if (avecCouleur) e.SetCouleur(couleur.GetValeur());
    e.SetCalque(calque.GetValeur());
    e.SetReference(reference.GetValeur());
    e.SetDrawingFlags(dessins);
    if (avecTrait) {
      e.SetEpaisseur(static_cast<uint32_t>(epaisseur.GetValeur()));
      e.SetTexture(static_cast<uint32_t>(texture.GetValeur()));
    }
  }
};

// Poses the dialog; true when OK ended it.
bool PoserOK(platform::ModalWindow& dialogue) { return dialogue.pose() == FourCC("okok"); }

// ---- Item actions ----------------------------------------------------------------------------

// Shows the height field while the own-height box is ticked.
void ActionHauteur(void* item) {
  // The id test makes the action do nothing for any item other than the own-height box. The height
  // field is only hidden, so its value survives unticking and ticking again.
  auto* boite = static_cast<platform::View*>(item);
  if (boite->identifier() != FourCC("hauf")) return;
  auto* w = boite->window();
  auto* controle = dynamic_cast<platform::Control*>(boite);
  if (w != nullptr && controle != nullptr) Montrer(w, "haut", controle->value() != 0);
}

// Shows the value and the text offset of a dimension with a history while its drop box is ticked.
void ActionCot_NoHist(void* item) {
  auto* boite = static_cast<platform::View*>(item);
  platform::Window* w = boite->window();
  auto* controle = dynamic_cast<platform::Control*>(boite);
  if (w == nullptr || controle == nullptr) return;
  const bool oui = controle->value() != 0;
  // These are the same three items that the two dimension dialogs hide at the start when the
  // element has a history: ticking the box announces that the history will go, and the fields
  // become editable.
  for (const char* id : {"valu", "ptxx", "ptxy"}) Montrer(w, id, oui);
}

// What the dimension-style pop-up's action reaches: the value shown and the style list.
struct EtatCotation {
  ELBDD valeur;
  EUShort style;
  SCotListe* liste = nullptr;
};
// Null except while the linear-dimension dialog is posed, since it points to a local of
// EditCotationL. ActionStyleCot does nothing when it is null.
EtatCotation* gEtatCotation = nullptr;

// Style indices start at 1; 0 (no style), an index past the end or a null list counts as not
// cumulative. The flag is copied to a local before Unlock, and the style is not touched after it.
bool StyleCumulatif(SCotListe* liste, uint32_t index) {
  if (liste == nullptr || index == 0 || index > liste->GetNbElem()) return false;
  auto* s = static_cast<StyleCotation*>(liste->GetElement(index));
  const bool cumul = s != nullptr && s->Is(kCotCumu);
  liste->Unlock();
  return cumul;
}

// The dimension-style pop-up: a chosen style whose cumulative flag differs from the dialog's turns
// the shown value between the running total and the single value.
void ActionStyleCot(void* item) {
  auto* popup = static_cast<platform::View*>(item);
  EtatCotation* etat = gEtatCotation;
  if (etat == nullptr) return;
  const uint8_t cumul = StyleCumulatif(etat->liste, etat->style.GetValeur()) ? 1 : 0;
  // Without this test, going from one cumulative style to another would add the preceding parts a
  // second time. With a preceding sum of 7, a shown 5 becomes 12 on the first cumulative choice,
  // stays 12 on the next, and returns to 5 with a plain style.
  if (cumul == gCumul) return;
  etat->valeur.Set(cumul != 0 ? etat->valeur.Get() + gCoteCumul : etat->valeur.Get() - gCoteCumul);
  gCumul = cumul;
  // The binder shows what it last drew, so the field has to be refreshed once the value behind it
  // has changed.
  if (auto* w = popup->window()) UpdateValue(w, FourCC("valu"));
}

}  // namespace

// =============================================================================================
// Text

int16_t EditTexte(ElemBase& e, TKivDoc* doc) {
  auto& t = static_cast<Texte&>(e);
  BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
  PreferenceDoc* prefs = doc != nullptr ? doc->GetPrefs() : nullptr;
  TexteParam* tp = prefs != nullptr ? prefs->fTexteParam : nullptr;
  // The text parameters are required as well as the base, because the colour and style items are
  // bound to them and not to locals.
  if (base == nullptr || tp == nullptr) return 0;
  platform::Window* w = Fenetre(kVueTexte, doc);
  if (w == nullptr) return 0;
  platform::ModalWindow dialogue(*w);

  // The text parameters lend their colour and style; they get them back whatever the answer.
  struct Pret {
    TexteParam* tp;
    EULong couleur, style;
    // Runs on every return below, Cancel included. After OK the lent colour and style are
    // therefore read into the text before the function returns, as they are gone afterwards.
    ~Pret() {
      tp->fCouleur = couleur;
      tp->fStyle = style;
    }
  } pret{tp, tp->fCouleur, tp->fStyle};
  // Must follow the construction of pret, which saves the previous values; the other way round,
  // the text's own colour and style would be what is given back.
  tp->fCouleur.Set(t.GetCouleur(1));
  tp->fStyle.Set(t.GetStyleIndex());

  Attributs a;
  a.Lire(t);
  EShort attache(t.GetAttachPt()), cadre(t.GetEncadrement());
  TAngle angle;
  t.GetOrientation(angle);
  EAngle orientation(angle.GetAngleRadian());
  ELBDD largeur(t.GetLargeurParagraphe());
  uint8_t hauteurPropre = t.Is(kTexteHauteurPropre) ? 1 : 0;
  // The field shows the length of the height vector; its direction is not editable here and is
  // kept when the height is written back.
  ELBDD hauteur(t.GetVecHauteur().Norme());
  const bool historique = t.HasHistorique();

  if (auto* texte = dynamic_cast<platform::Control*>(Item(w, "MLTE")))
    texte->setText(t.GetCharTexte());
  IColor(w, FourCC("coul"), &tp->fCouleur, &DrawTextSample, nullptr);
  a.Lier(w, base, false, false);
  IPopMenu(w, FourCC("styl"), &tp->fStyle, reinterpret_cast<Liste*>(base->GetListeStyleTxt()), 0,
           GetKivMessage(kMessageNouveauStyle), &ActionAddStyleTexte, nullptr);
  IPopMenuAttach(w, FourCC("atch"), &attache, nullptr, 0, nullptr, nullptr, nullptr);
  IPopMenu(w, FourCC("enca"), &cadre, nullptr, 0, nullptr, nullptr, nullptr);
  // For a text with a history, the orientation, paragraph width and height items are hidden and
  // left unbound, and the matching block after OK is skipped, so these values stay as they are.
  if (historique) {
    for (const char* id : {"orie", "lart", "hauf", "haut", "sta3", "sta4"}) Montrer(w, id, false);
  } else {
    IEdit(w, FourCC("orie"), &orientation, nullptr);
    IEdit(w, FourCC("lart"), &largeur, nullptr);
    IBCheckBox(w, FourCC("hauf"), &hauteurPropre, &ActionHauteur);
    IEdit(w, FourCC("haut"), &hauteur, nullptr);
    Montrer(w, "haut", hauteurPropre != 0);
  }
  if (!PoserOK(dialogue)) return 0;

  if (auto* texte = dynamic_cast<platform::Control*>(Item(w, "MLTE"))) {
    t.SetTexteMac(texte->text().c_str());
    // The limit counts UTF-16 units, so it is checked on the text read back after SetTexteMac has
    // converted it, and not on the length of the bytes typed.
    const std::u16string u = t.GetTexte();
    if (u.size() > kMaxUnitesTexte) t.SetTexte(u.substr(0, kMaxUnitesTexte));
  }
  t.SetCouleur(tp->fCouleur.GetValeur());
  a.Ecrire(t, false, false);
  t.SetAttachPt(attache.GetValeur());
  t.SetEncadrement(cadre.GetValeur());
  // Index 0 means no style was chosen, and the text keeps the one it has; the dimension dialogs
  // follow the same rule.
  if (tp->fStyle.GetValeur() != 0) t.SetStyleIndex(tp->fStyle.GetValeur());
  if (!historique) {
    // An orientation left as it was keeps the text's own directions: made again from the angle
    // they would drift by a rounding.
    if (orientation.Get() != angle.GetAngleRadian()) {
      TAngle nouvelle(orientation.Get(), 0.0);
      t.SetOrientation(nouvelle);
    }
    t.SetLargeurParagraphe(largeur.Get());
    if (hauteurPropre != 0) {
      t.FlagON(kTexteHauteurPropre);
      const XVecteur3 v = t.GetVecHauteur();
      const double n = v.Norme();
      // The vector is scaled to the new length: from length 2 to a height of 5 the factor is 2.5.
      // A height of 0 or a vector of no length leaves it alone, since the first would lose the
      // direction and the second would divide by zero.
      if (hauteur.Get() != 0.0 && n > 0.0) {
        const XVecteur3 nv = v * (hauteur.Get() / n);
        t.SetVecHauteur(&nv);
      }
    } else {
      t.FlagOFF(kTexteHauteurPropre);
    }
  }
  t.Modified();
  return 1;
}

// =============================================================================================
// Linear dimension

int16_t EditCotationL(ElemBase& e, TKivDoc* doc) {
  auto& c = static_cast<CotationL&>(e);
  BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
  // A dimension without parts is refused here because the clamp below needs an upper bound of at
  // least 1, and a part is read right after it.
  if (base == nullptr || c.GetNbSousCotL() == 0) return 0;
  platform::Window* w = Fenetre(kVueCotationL, doc);
  if (w == nullptr) return 0;
  // Gone, its window with it, before the notice that may follow OK.
  std::optional<platform::ModalWindow> dialogue(std::in_place, *w);

  // The part nearest the last click of the active tool.
  uint32_t i = 1;
  if (Fonction* f = doc->FonctionActive()) i = c.ChercherSousCotLIndex(f->LastClickPt(), 1);
  // Brings the result of the search into the range of the parts, numbered from 1. With no active
  // tool the first part is edited.
  i = std::clamp<uint32_t>(i, 1, c.GetNbSousCotL());
  // Taken as a copy, so no pointer into the dimension is held while the dialog is posed; the part
  // is asked for again by its index after OK.
  const SousCotL part = *c.GetSousCotL(i);

  EtatCotation etat;
  etat.liste = base->GetListeStyleCot();
  etat.style.Set(static_cast<uint16_t>(c.GetStyleIndex()));
  // The flag has to be known before the value is set, as it decides whether the sum of the
  // preceding parts is added to what the field shows.
  gCumul = StyleCumulatif(etat.liste, etat.style.GetValeur()) ? 1 : 0;
  gCoteCumul = 0.0;
  for (uint32_t k = 1; k < i; ++k) gCoteCumul += c.GetSousCotL(k)->fValeur;
  etat.valeur.Set(part.fValeur + (gCumul != 0 ? gCoteCumul : 0.0));
  ELBDD ptx(part.fPosTexte.x), pty(part.fPosTexte.y);
  char texte[kTailleTexteCotation] = {};
  // The precision limits how many characters are read as well as written, so at most
  // kTailleTexteCotation - 1 are taken and the terminating zero always fits. The limit set on
  // modele keeps the typed text to the same length.
  std::snprintf(texte, sizeof texte, "%.*s", kTailleTexteCotation - 1, part.fModele);
  EVStr modele(texte);
  modele.SetLimits(0, kTailleTexteCotation - 1);
  uint8_t sansHistorique = 0;
  const bool historique = c.HasHistorique();

  Attributs a;
  a.Lire(c);
  a.Lier(w, base, true, false);
  IEdit(w, FourCC("ptxx"), &ptx, nullptr);
  IEdit(w, FourCC("ptxy"), &pty, nullptr);
  IEdit(w, FourCC("valu"), &etat.valeur, nullptr);
  IEdit(w, FourCC("text"), &modele, nullptr);
  IPopMenu(w, FourCC("styl"), &etat.style, reinterpret_cast<Liste*>(etat.liste), 0,
           GetKivMessage(kMessageNouveauStyle), &ActionStyleCot, nullptr);
  if (historique) {
    IBCheckBox(w, FourCC("nhst"), &sansHistorique, &ActionCot_NoHist);
    for (const char* id : {"valu", "ptxx", "ptxy"}) Montrer(w, id, false);
  } else {
    Montrer(w, "nhst", false);
  }
  // Set just before the pose and cleared right after it, ahead of the test of the answer, so that
  // Cancel does not leave it pointing to a dead local either.
  gEtatCotation = &etat;
  const bool ok = PoserOK(*dialogue);
  gEtatCotation = nullptr;
  if (!ok) return 0;

  // Done before the values are written, and before the final HasHistorique test: the notice then
  // appears only for a dimension that still has its history.
  if (sansHistorique != 0) c.EffaceHist(base->GetNOFonc());
  a.Ecrire(c, true, false);
  if (etat.style.GetValeur() != 0) c.SetStyleIndex(etat.style.GetValeur());
  double valeur = etat.valeur.Get();
  // Undoes the running total so that the part stores its own value: 12 shown with a preceding sum
  // of 7 stores 5. The test uses gCumul, which follows each style change, and not the style the
  // dialog opened with.
  if (gCumul != 0) valeur -= gCoteCumul;
  SousCotL* s = c.GetSousCotL(i);
  s->fValeur = valeur;
  s->fPosTexte.x = ptx.Get();
  s->fPosTexte.y = pty.Get();
  modele.Get(texte, sizeof texte);
  s->SetTexte(texte);
  c.Modified();
  dialogue.reset();
  if (c.HasHistorique()) Question1(kMessageCotationHistorique);
  return 1;
}

// =============================================================================================
// Angular dimension

int16_t EditCotationA(ElemBase& e, TKivDoc* doc) {
  auto& c = static_cast<CotationA&>(e);
  BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
  if (base == nullptr) return 0;
  platform::Window* w = Fenetre(kVueCotationA, doc);
  if (w == nullptr) return 0;
  platform::ModalWindow dialogue(*w);

  Attributs a;
  a.Lire(c);
  EUShort style(static_cast<uint16_t>(c.GetStyleIndex()));
  ELBDD ptx(c.GetPosTexte().x), pty(c.GetPosTexte().y);
  // The angle is exchanged in radians with its EAngle field, both here and when it is written
  // back.
  EAngle angle(c.GetAngle().GetAngleRadian());
  EReel rotation(c.GetRotTexte());
  char texte[kTailleTexteCotation] = {};
  std::snprintf(texte, sizeof texte, "%.*s", kTailleTexteCotation - 1, c.GetModele());
  EVStr modele(texte);
  modele.SetLimits(0, kTailleTexteCotation - 1);
  uint8_t sansHistorique = 0;

  a.Lier(w, base, true, false);
  IEdit(w, FourCC("ptxx"), &ptx, nullptr);
  IEdit(w, FourCC("ptxy"), &pty, nullptr);
  IEdit(w, FourCC("valu"), &angle, nullptr);
  IEdit(w, FourCC("text"), &modele, nullptr);
  IEdit(w, FourCC("tang"), &rotation, nullptr);
  IPopMenu(w, FourCC("styl"), &style, reinterpret_cast<Liste*>(base->GetListeStyleCot()), 0,
           GetKivMessage(kMessageNouveauStyle), &ActionAddStyleCotation, nullptr);
  if (c.HasHistorique()) {
    IBCheckBox(w, FourCC("nhst"), &sansHistorique, &ActionCot_NoHist);
    for (const char* id : {"valu", "ptxx", "ptxy"}) Montrer(w, id, false);
  } else {
    Montrer(w, "nhst", false);
  }
  if (!PoserOK(dialogue)) return 0;

  if (sansHistorique != 0) c.EffaceHist(base->GetNOFonc());
  a.Ecrire(c, true, false);
  if (style.GetValeur() != 0) c.SetStyleIndex(style.GetValeur());
  // Starts from a copy of the dimension's angle and sets only its radian value. Init then receives
  // the two radii and the stored centre unchanged, so the edit bears on the angle, the text
  // position and the text rotation.
  TAngle nouvel = c.GetAngle();
  nouvel.SetAngleRadian(angle.Get());
  c.Init(c.GetLRap1(), nouvel, c.GetLRap2(), c.CentreStocke(), XVecteur2(ptx.Get(), pty.Get()),
         rotation.Get());
  modele.Get(texte, sizeof texte);
  c.SetTexte(texte);
  c.Modified();
  return 1;
}

// =============================================================================================
// Contours and rooms

namespace {
// The contour dialog, and the room dialog that drops the end symbol and the measures and adds the
// label template and the mean height.
int16_t EditContourOuPiece(ElemBase& e, TKivDoc* doc, bool piece) {
  auto& c = static_cast<Contour&>(e);
  BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
  if (base == nullptr) return 0;
  platform::Window* w = Fenetre(piece ? kVueContourPiece : kVueContour, doc);
  if (w == nullptr) return 0;
  platform::ModalWindow dialogue(*w);

  Attributs a;
  a.Lire(c);
  EULong interieur(c.GetCouleurInt());
  const uint32_t drapeaux = c.GetFlag();
  const bool sansSurface = (drapeaux & kContourSansSurface) != 0;
  // Each flag gets a byte of its own because the check boxes bind to bytes; after OK they go back
  // one by one through SetFlag, which leaves the contour's other flags alone.
  uint8_t ferme = (drapeaux & kContourFerme) != 0, uni = (drapeaux & kContourCouleurInt) != 0,
          rempli = (drapeaux & kContourRempli) != 0, trace = (drapeaux & kContourTrace) != 0;
  EULong brosse(c.GetBrosse());
  EShort extremite(c.GetExt0Type());
  ELBDD tailleExtremite(c.GetExtVal());

  a.Lier(w, base, true, true);
  IColor(w, FourCC("cint"), &interieur, nullptr, nullptr);
  IBCheckBox(w, FourCC("clos"), &ferme, nullptr);
  IBCheckBox(w, FourCC("uni "), &uni, nullptr);
  // The "fill" and "plan" items exclude each other: a contour without an area shows "plan", any
  // other shows the fill box.
  if (sansSurface) {
    Montrer(w, "fill", false);
  } else {
    IBCheckBox(w, FourCC("fill"), &rempli, nullptr);
    Montrer(w, "plan", false);
  }
  IBCheckBox(w, FourCC("cont"), &trace, nullptr);
  IPopMenu(w, FourCC("hach"), &brosse, reinterpret_cast<Liste*>(base->GetListeHachure()), 0,
           GetKivMessage(kMessageNouveauStyle), &ActionAddHachure, nullptr);
  char etiquette[kTailleTextePiece] = {};
  EVStr modele(etiquette);
  ELBDD hauteur;
  if (piece) {
    auto& p = static_cast<ContourPiece&>(c);
    p.GetTexteBase(etiquette);
    modele.SetLimits(0, kTailleTextePiece - 1);
    // The buffer was still empty when modele was built, so the template is put into it here, once
    // GetTexteBase has filled the buffer and the limit is set.
    modele.SetStr(etiquette);
    hauteur.Set(p.GetHauteurMoyenne());
    IEdit(w, FourCC("text"), &modele, nullptr);
    IEdit(w, FourCC("haut"), &hauteur, nullptr);
    // What the template gives for this room, its fields expanded.
    char texte[kTailleTextePiece] = {};
    // Made once, before the pose, from the template stored in the room: this line does not follow
    // what is typed in the text field.
    p.GenererTexte(texte);
    IStatic(w, FourCC("etiq"), texte);
  } else {
    IBExtCot(w, FourCC("ext0"), &extremite, -1, nullptr, nullptr);
    IEdit(w, FourCC("extv"), &tailleExtremite, nullptr);
    // Two texts of at most 63 characters and the 7 characters around them make 133, which fits in
    // info.
    char perimetre[64] = {}, surface[64] = {}, info[160] = {};
    c.GetTextePerimetre(perimetre);
    if (sansSurface) {
      std::snprintf(info, sizeof info, "( %s / ---- )", perimetre);
    } else {
      c.GetTexteSurface(surface);
      std::snprintf(info, sizeof info, "( %s / %s )", perimetre, surface);
    }
    IStatic(w, FourCC("surf"), info);
  }
  if (!PoserOK(dialogue)) return 0;

  a.Ecrire(c, true, true);
  c.SetCouleurInt(interieur.GetValeur());
  c.SetFlag(kContourFerme, ferme != 0);
  // The fill box was not bound for a contour without an area, so its flag is not written from a
  // value the user never saw.
  if (!sansSurface) c.SetFlag(kContourRempli, rempli != 0);
  c.SetFlag(kContourTrace, trace != 0);
  c.SetFlag(kContourCouleurInt, uni != 0);
  c.SetBrosse(brosse.GetValeur());
  if (piece) {
    auto& p = static_cast<ContourPiece&>(c);
    modele.Get(etiquette, sizeof etiquette);
    // Template and mean height are stored before the label text is generated and before the labels
    // are rebuilt, as both take them from the room.
    p.SetTexteBase(etiquette);
    p.SetHauteurMoyenne(hauteur.Get());
    // The label text, when the room still has it, shows the new template.
    if (p.GetIDFils() != 0) {
      ElemBase* fils = base->GetElemBase(p.GetIDFils());
      // The type is checked because the cast to Texte is unchecked: an id that no longer leads to
      // a text is ignored. Unlock is called after each GetElemBase here, even when it gave null.
      if (fils != nullptr && fils->GetType() == kTypeTexte) {
        char texte[kTailleTextePiece] = {};
        p.GenererTexte(texte);
        static_cast<Texte*>(fils)->SetTexteMac(texte);
        fils->Modified();
      }
      base->Unlock();
    }
  } else {
    c.SetExtVal(tailleExtremite.Get());
    c.SetExt0Type(extremite.GetValeur());
  }
  // Comes before the rebuild of the labels, the last moment at which c may still be used.
  c.Modified();
  if (piece) {
    // The labels built on the room are built again: they read the new template and mean height
    // at once, not at the next rebuild of the document. (A label may grow and move the room's
    // record: the room is not read after this.)
    const std::vector<uint32_t> etiquettes = EtiquettesDePiece(*base, c.GetID());
    for (const uint32_t id : etiquettes) base->ExecuteHistorique(id);
  }
  return 1;
}
}  // namespace

int16_t EditContour(ElemBase& e, TKivDoc* doc) { return EditContourOuPiece(e, doc, false); }
int16_t EditContourPiece(ElemBase& e, TKivDoc* doc) { return EditContourOuPiece(e, doc, true); }

// =============================================================================================
// Circles and segments: the attribute core and a line of information.

namespace {
// The caller prepares info before the window exists; it is shown as it is and does not change
// during the dialog.
int16_t EditTrait(ElemBase& e, TKivDoc* doc, int16_t modele, const char* info) {
  BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
  if (base == nullptr) return 0;
  platform::Window* w = Fenetre(modele, doc);
  if (w == nullptr) return 0;
  platform::ModalWindow dialogue(*w);
  Attributs a;
  a.Lire(e);
  a.Lier(w, base, true, true);
  IStatic(w, FourCC("info"), info);
  if (!PoserOK(dialogue)) return 0;
  a.Ecrire(e, true, true);
  e.Modified();
  return 1;
}

// Formats a length through the same value class as the edit fields, so the information line and
// the fields write lengths alike.
std::string Longueur(double l) {
  ELBDD v(l);
  char texte[kTailleTexteValeur] = {};
  v.Get(texte);
  return texte;
}
}  // namespace

int16_t EditCercle(ElemBase& e, TKivDoc* doc) {
  auto& c = static_cast<Cercle&>(e);
  char info[160] = {};
  const std::string rayon = Longueur(c.GetRayon());
  // A whole circle has no ends to show, so only its radius appears; an arc adds its two end
  // angles, converted from radians, pi / 2 giving 90.
  if (c.EstEntier()) {
    std::snprintf(info, sizeof info, "( %s )", rayon.c_str());
  } else {
    double a0 = 0, a1 = 0, pas = 0;
    uint32_t n = 0;
    XPoint3 centre;
    XVecteur3 vx, vy;
    c.GetParam(a0, a1, pas, n, centre, vx, vy);
    // The sweep's ends in degrees, written as the fields write angles.
    std::snprintf(info, sizeof info, "( %s / %s / %s )", rayon.c_str(),
                  TexteNombre(a0 * 180.0 / TAngle::kPi).c_str(),
                  TexteNombre(a1 * 180.0 / TAngle::kPi).c_str());
  }
  return EditTrait(e, doc, kVueCercle, info);
}

int16_t EditSegment3(ElemBase& e, TKivDoc* doc) {
  auto& s = static_cast<Segment3&>(e);
  XPoint3 p, q;
  s.GetPt(&p, 0);
  s.GetPt(&q, 1);
  char info[160] = {};
  // The length is the distance between the two end points: ends 3 apart in x and 4 in y give 5.
  std::snprintf(info, sizeof info, "( %s )", Longueur((q - p).Norme()).c_str());
  return EditTrait(e, doc, kVueSegment3, info);
}

// =============================================================================================
// Construction point

int16_t EditPntB(ElemBase& e, TKivDoc* doc) {
  auto& p = static_cast<PntB&>(e);
  BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
  if (base == nullptr) return 0;
  platform::Window* w = Fenetre(kVuePntB, doc);
  if (w == nullptr) return 0;
  platform::ModalWindow dialogue(*w);

  Historique* h = nullptr;
  // True only when the history was really obtained, so h can be used without another test wherever
  // historique holds before the pose.
  const bool historique = p.HasHistorique() && p.GetHistorique(&h) == 0 && h != nullptr;
  const uint32_t fonction = historique ? h->GetNumFonction() : 0;
  double force = p.GetForce(), position = 0.0;
  // With a history, its parameter 1 replaces the point's own force as the value shown, and
  // parameter 2 is the position along the support.
  if (historique) {
    h->GetParam(&force, 1);
    h->GetParam(&position, 2);
  }
  ELBDD taille(force), distance(position);
  // The same position prepared as a whole number for the percentage and division cases: 33.4 gives
  // 33. A negative position becomes 0 before the cast, since converting a negative double to an
  // unsigned integer is undefined.
  EULong entier(static_cast<uint32_t>(std::max(0.0, std::rint(position))));

  Attributs a;
  a.Lire(p);
  a.Lier(w, base, false, false);
  IEdit(w, FourCC("forc"), &taille, nullptr);
  if (!historique) {
    Montrer(w, "DISH", false);
    Montrer(w, "DISI", false);
  } else if (fonction == kFnPntBDistance) {
    IStatic(w, FourCC("spos"), GetKivMessage(kMessagePosDistance));
    // The function that built the point decides whether "posi" is bound to the distance or to the
    // whole number; the same tests after OK choose which of the two is written, so both places
    // must change together.
    IEdit(w, FourCC("posi"), &distance, nullptr);
  } else if (fonction == kFnPntBPourcent || fonction == kFnPntBDivise) {
    IStatic(
        w, FourCC("spos"),
        GetKivMessage(fonction == kFnPntBPourcent ? kMessagePosPourcentage : kMessagePosDivision));
    IEdit(w, FourCC("posi"), &entier, nullptr);
  }
  if (!PoserOK(dialogue)) return 0;

  // The history is fetched again after the pose instead of trusting the earlier pointer. If that
  // fails, the parameters are left alone, but the attributes and the force are still written.
  if (historique && p.GetHistorique(&h) == 0 && h != nullptr) {
    h->SetParam(taille.Get(), 1);
    if (fonction == kFnPntBDistance) h->SetParam(distance.Get(), 2);
    if (fonction == kFnPntBPourcent || fonction == kFnPntBDivise)
      h->SetParam(static_cast<double>(entier.GetValeur()), 2);
    // Both parameters must be in the history before it is executed, so that the point is rebuilt
    // from the new values. The attributes and the force are written to the point afterwards.
    p.ExecuteHisto(h);
  }
  a.Ecrire(p, false, false);
  p.SetForce(taille.Get());
  p.Modified();
  return 1;
}

// =============================================================================================

void InstallerDialoguesDessin() {
  // Each function casts its element to its own class without a check, so this pairing of type and
  // function is what makes those casts valid. A new type needs its function entered here.
  InstallerDialogueDessin(kTypeTexte, &EditTexte);
  InstallerDialogueDessin(kTypeCotationL, &EditCotationL);
  InstallerDialogueDessin(kTypeCotationA, &EditCotationA);
  InstallerDialogueDessin(kTypeContour, &EditContour);
  InstallerDialogueDessin(kTypeContourPiece, &EditContourPiece);
  InstallerDialogueDessin(kTypeCercle, &EditCercle);
  InstallerDialogueDessin(kTypeSegment3, &EditSegment3);
  InstallerDialogueDessin(kTypePntB, &EditPntB);
}
