// The style and unit dialogs. Each binds its template's items to working values read from the
// style, poses the window at the place it was last left and writes the values back only when OK
// ends it; none takes an undo snapshot. A changed hatch style makes its contours and rooms build
// their display lists anew, a changed text style marks every text and dimension; both redraw.
// The unit dialog makes the unit being edited the length unit while it is open, and always gives
// the previous one back.
#include "ui/DialoguesStyles.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandesKiV.h"
#include "app/RegistreCommandes.h"
#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ElemTypes.h"
#include "database/StyleCotation.h"
#include "database/StyleHachure.h"
#include "database/StyleTexte.h"
#include "database/StylesDial.h"
#include "foundation/ELBDD.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "foundation/Palette.h"
#include "foundation/UniteListe.h"
#include "params/PreferenceApp.h"
#include "params/PreferenceDoc.h"
#include "params/TexteParam.h"
#include "platform/framework/Application.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/Window.h"
#include "render/Fontes.h"
#include "ui/BEditVal.h"
#include "ui/BPopMenu.h"
#include "ui/Binders.h"
#include "ui/DialoguesElements.h"
#include "ui/PagesPalettes.h"

// Position counted from 1 in the font table, which is also the item number in the font pop-up. One
// past the table's count stands for the style's own font when the system lacks it. It is shared
// because the item actions receive nothing but a view.
EShort gPoliceIndex;
// One bit per face box, bit 0 for 'bold' up to bit 6 for 'extd', in the order of kFaces in
// EditStyleTexte.
int16_t gPoliceFace = 0;
// The sample the text-style dialog shows; the user may edit it there.
EVStr gSampleTexte(const_cast<char*>("abcdefgh ABCDEFGH 0123456789\n1cm 1'2\""));

namespace {

constexpr int16_t kCommandeRetracer = 32228;
constexpr int16_t kMessageUniteCourante = 422;
constexpr int16_t kMessageNouveau = 403;
// The font pop-up's item of a style's font that this system lacks.
constexpr int16_t kMessagePoliceAbsente = 949;
// The display lists of an element: its own and the working plane's.
constexpr uint32_t kListesAffichage = kElemListeGL | kElemListeGreenGL;

// The array of five takes just literals of four characters plus their terminator, so a code of the
// wrong length does not compile. Codes held as pointers in tables are packed by hand in the
// dialogs below.
constexpr uint32_t C(const char (&s)[5]) { return platform::fourCharCode(s); }

// Climbs to the topmost view, so an action can find the other items of its window from whichever
// item called it. Null gives null.
platform::View* Racine(platform::View* v) {
  while (v != nullptr && v->superView() != nullptr) v = v->superView();
  return v;
}

// An item the template does not have is passed over, as is a null root.
void Montrer(platform::View* racine, uint32_t id, bool montre) {
  if (racine == nullptr) return;
  if (platform::View* v = racine->findSubView(id)) v->show(montre, true);
}

// A style's name as a working value of at most 31 characters.
void LireNom(SElemListe& style, EVStr& nom) {
  char texte[256] = {};
  style.GetName(texte);
  // Index 31 is the 32nd byte, so bytes 0 to 30 remain: a name of 40 characters is cut to its
  // first 31.
  texte[31] = 0;
  nom.SetLimits(0, 31);
  nom.SetStr(texte);
}

// Null without a document, and also when the document's view is of another class; callers test the
// result before they redraw.
TKiVView* VueDe(TKivDoc* doc) {
  return doc != nullptr ? dynamic_cast<TKiVView*>(doc->GetKiVView()) : nullptr;
}

}  // namespace

// =============================================================================================
// Redraw of the users of a style

int32_t UpdateHacStyle(BaseDD& base, uint32_t id) {
  // Brush 0 means no style here: without this test, the contours whose GetBrosse is 0 would match
  // and be flagged.
  if (id == 0) return 0;
  // The lock state on entry decides the unlock at the end: a caller that already held the base
  // locked still holds it afterwards.
  const bool verrouillee = base.IsLocked();
  int32_t n = 0;
  const uint32_t nb = base.GetNbElem();
  // Elements are numbered from 1 to the count inclusive. A slot can be null or hold an element
  // flagged kElemTue, and both are skipped.
  for (uint32_t i = 1; i <= nb; ++i) {
    ElemBase* e = base.GetElemBase(i);
    if (e != nullptr && !e->Is(kElemTue) &&
        (e->GetType() == kTypeContour || e->GetType() == kTypeContourPiece) &&
        e->GetBrosse() == id) {
      // Setting the two display list flags is enough for a hatch change; the element itself is not
      // marked modified, unlike the texts in ActionSurTexte.
      e->FlagON(kListesAffichage);
      ++n;
    }
  }
  if (!verrouillee) base.Unlock();
  return n;
}

int32_t ActionSurTexte(BaseDD& base) {
  const bool verrouillee = base.IsLocked();
  int32_t n = 0;
  const uint32_t nb = base.GetNbElem();
  for (uint32_t i = 1; i <= nb; ++i) {
    ElemBase* e = base.GetElemBase(i);
    // Dimensions are recognised by the low byte of their type alone, so the higher bits may vary:
    // 0x010C & 0xFF is 12 and matches, as does plain 12.
    if (e != nullptr && !e->Is(kElemTue) &&
        (e->GetType() == kTypeTexte || (e->GetType() & 0xFF) == 12)) {
      e->Modified();
      ++n;
    }
  }
  if (!verrouillee) base.Unlock();
  return n;
}

// =============================================================================================
// Hatch style

void ActionSelType(void* radio) {
  // Also called directly when the dialog opens, with the radio of the style's kind. The argument
  // must be a real view, since its identifier is read without a null test.
  auto* r = static_cast<platform::View*>(radio);
  platform::View* racine = Racine(r);
  const uint32_t id = r->identifier();
  const bool lignes = id == C("hach");
  const bool motif = id == C("ptrn");
  // An identifier that is none of the three kinds leaves the items as they are.
  if (!lignes && !motif && id != C("patv")) return;
  // Resulting display: 'hach' shows the angle and spacing items and hides 'bros'; 'ptrn' shows
  // 'bros' alone; 'patv' keeps 'staa' and 'angl' and hides the rest.
  for (uint32_t item : {C("staa"), C("angl")}) Montrer(racine, item, !motif);
  for (uint32_t item : {C("stap"), C("pas_"), C("stad"), C("deca")}) Montrer(racine, item, lignes);
  Montrer(racine, C("bros"), motif);
}

int16_t EditStyleHachure(StyleHachure& s, TKivDoc* doc) {
  EVStr nom;
  LireNom(s, nom);
  EAngle angle(s.fAngle);
  ELBDD pas(s.fPas);
  pas.SetLimits(1.0, 2e20);  // a spacing of zero would draw lines without end
  ELBDD decalage(s.fDecalage);
  EULong couleur(s.GetCouleur(nullptr, 1));
  EShort texture(s.fTypePlume), epaisseur(s.fEpaisseur);
  EULong brosse(s.fMotifBitmap);
  // The radios share one 32-bit value, whereas the style keeps its kind in a byte; it is narrowed
  // again on writing back.
  int32_t genre = s.fType;

  CadreDialogue cadre(doc, kVueStyleHachure);
  platform::Window* w = cadre.Fenetre();
  if (w == nullptr) return 0;
  IEdit(w, C("name"), &nom, nullptr);
  IEdit(w, C("angl"), &angle, nullptr);
  IEdit(w, C("pas_"), &pas, nullptr);
  IEdit(w, C("deca"), &decalage, nullptr);
  IColor(w, C("coul"), &couleur, nullptr, nullptr);
  ISelTx(w, C("txtr"), &texture, nullptr, nullptr);
  ISelEp(w, C("epai"), &epaisseur, nullptr, nullptr);
  ISelBr(w, C("bros"), &brosse, nullptr, nullptr);
  IBRadio(w, C("hach"), &genre, kHachureLignes, ActionSelType);
  IBRadio(w, C("ptrn"), &genre, kHachureMotifBitmap, ActionSelType);
  // The 'patv' radio is hidden and not bound, so this kind cannot be picked here. A style that
  // already has it keeps it, because genre changes only when one of the two bound radios is
  // chosen.
  cadre.Montrer("patv", false);
  const uint32_t radio = genre == kHachureLignes       ? C("hach")
                         : genre == kHachureMotifBitmap ? C("ptrn")
                                                         : C("patv");
  // Runs the action once by hand so that the items shown at opening suit the style's present kind.
  if (platform::View* r = w->findSubView(radio)) ActionSelType(r);
  // Up to here only the local working values have changed, so returning on cancel needs no
  // undoing.
  if (!cadre.Ok()) return 0;

  s.fAngle = angle.Get();
  s.fPas = pas.Get();
  s.fDecalage = decalage.Get();
  s.fTypePlume = texture.GetValeur();
  s.fEpaisseur = epaisseur.GetValeur();
  s.fCouleur = couleur.GetValeur();
  s.fMotifBitmap = brosse.GetValeur();
  s.fType = static_cast<uint8_t>(genre);
  s.SetName(nom.GetPtr());
  // Without a document the style is still changed; there is just no base whose contours need
  // flagging. The flags are set before the view is invalidated, so the redraw finds them.
  if (BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr) {
    UpdateHacStyle(*base, s.GetID());
    base->Modified(1);
  }
  if (TKiVView* vue = VueDe(doc)) vue->InvalidateAll();
  return 1;
}

// =============================================================================================
// Text style

void DrawTextSample2(void* vue) {
  // Accepts any view of the window: the face boxes and the font pop-up pass themselves, and
  // EditStyleTexte passes the window for the first display.
  platform::View* racine = Racine(static_cast<platform::View*>(vue));
  auto* champ = racine != nullptr ? dynamic_cast<BEditVal*>(racine->findSubView(C("text"))) : nullptr;
  if (champ == nullptr) return;
  // Ends the typing in the sample before its text style is replaced.
  champ->StopEdit();
  platform::Control::TextStyle style;
  char nom[256] = {};
  // IndToName gives 0 on success. For the item of a missing font the index lies past the table, so
  // the lookup sets no name and the sample keeps the default font of TextStyle.
  if (gFontes != nullptr && gFontes->IndToName(gPoliceIndex.GetValeur(), nom) == 0 && nom[0] != 0)
    style.font = nom;
  style.face = ToStyleTexteSysteme(gPoliceFace);
  style.size = gSampleTexteSize;
  auto* doc = dynamic_cast<TKivDoc*>(champ->document());
  PreferenceDoc* prefs = doc != nullptr ? doc->GetPrefs() : nullptr;
  // The sample takes the document's text colour when there is one; the mask keeps the low 24 bits,
  // so 0xFF123456 becomes 0x123456.
  if (prefs != nullptr && prefs->fTexteParam != nullptr)
    style.colour = prefs->fTexteParam->fCouleur.GetValeur() & 0xFFFFFFu;
  champ->setTextStyle(style, false);
  champ->invalidateAll();
}

int16_t EditStyleTexte(StyleTexte& s, TKivDoc* doc) {
  constexpr const char* kFaces[7] = {"bold", "ital", "undr", "outl", "shad", "cond", "extd"};
  // The shared face and font values are loaded afresh at each opening, so what a cancelled dialog
  // left in them has no effect on the next one.
  gPoliceFace = s.GetFace();
  const int16_t nbPolices = gFontes != nullptr ? gFontes->GetNbNames() : 0;
  // A font this system lacks stays the style's unless another is chosen: it is offered last,
  // named, and chosen.
  const std::string policeStyle = s.GetPoliceName() != nullptr ? s.GetPoliceName() : "";
  // NameToInd returns 0 when it finds the name and stores its index. Without a font table, a
  // non-empty name counts as missing.
  const bool policeAbsente = !policeStyle.empty() &&
                             (gFontes == nullptr || gFontes->NameToInd(policeStyle.c_str(),
                                                                       &gPoliceIndex) != 0);
  // With 12 fonts in the table, a missing font gets index 13, the number of the extra item
  // appended to the menu below. A style with no font name starts on item 1.
  if (policeAbsente)
    gPoliceIndex.Set(nbPolices + 1);
  else if (gFontes == nullptr || gFontes->NameToInd(policeStyle.c_str(), &gPoliceIndex) != 0)
    gPoliceIndex.Set(1);
  EVStr nom;
  LireNom(s, nom);
  ELBDD hauteur(s.GetHauteurTexte()), interligne(s.GetInterligne());
  // The height may not fall below 1 nor the ratio below 0.01, so neither can be entered as zero;
  // the line spacing may.
  hauteur.SetLimits(1.0, 2e20);
  interligne.SetLimits(0.0, 2e20);
  EReel rapport(s.GetLargeurSurHauteur());
  rapport.SetLimits(0.01, 100.0);

  CadreDialogue cadre(doc, kVueStyleTexte);
  platform::Window* w = cadre.Fenetre();
  if (w == nullptr) return 0;
  IEdit(w, C("name"), &nom, nullptr);
  IEdit(w, C("haut"), &hauteur, nullptr);
  IEdit(w, C("inte"), &interligne, nullptr);
  IEdit(w, C("honl"), &rapport, nullptr);
  for (int16_t bit = 0; bit < 7; ++bit) {
    uint32_t id = 0;
    // Shifts the letters in from the left, the first ending in the highest byte: "bold" gives
    // 0x626F6C64.
    for (int k = 0; k < 4; ++k) id = id << 8 | static_cast<uint8_t>(kFaces[bit][k]);
    IBCheckBoxField(w, id, &gPoliceFace, bit, 2, DrawTextSample2);
  }
  // The font menu: the names of the font table in its order.
  if (auto* polices = dynamic_cast<BPopMenu*>(w->findSubView(C("pol1")))) {
    // The menu must hold exactly the table's fonts in table order, because the chosen item number
    // is used directly as a font index. Items already there would shift that numbering.
    polices->SupprimerItems();
    for (int16_t i = 1; i <= nbPolices; ++i) {
      char police[256] = {};
      gFontes->IndToName(i, police);
      polices->AjouterItem(police);
    }
    if (policeAbsente) {
      char absente[512];
      const std::string format = GetKivMessage(kMessagePoliceAbsente);
      // The format comes from the message texts, not from the code, so it is used only if its
      // arguments fit a single string; otherwise the bare font name is shown.
      if (ArgumentsConviennent(format.c_str(), "s")) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
        std::snprintf(absente, sizeof absente, format.c_str(), policeStyle.c_str());
#pragma GCC diagnostic pop
      } else {
        std::snprintf(absente, sizeof absente, "%s", policeStyle.c_str());
      }
      polices->AjouterItem(absente);
    }
  }
  // Bound after the menu is filled, so that the index being shown, the extra item included,
  // already has its item.
  IPopMenu(w, C("pol1"), &gPoliceIndex, nullptr, 0, nullptr, DrawTextSample2, nullptr);
  cadre.Montrer("bord", false);
  cadre.Montrer("atch", false);
  // Bound to the global text itself, not to a working copy, so an edited sample is not tied to OK
  // and is not part of the style.
  IEdit(w, C("text"), &gSampleTexte, nullptr);
  DrawTextSample2(w);
  if (!cadre.Ok()) return 0;

  s.SetHauteurTexte(hauteur.Get());
  s.SetInterligne(interligne.Get());
  s.SetLargeurSurHauteur(rapport.Get());
  s.SetFace(gPoliceFace);
  char police[256] = {};
  // False only while the missing font's item is still chosen. The style then keeps its font name,
  // so opening and confirming the dialog on a system without that font does not replace it.
  const bool autrePolice = !policeAbsente || gPoliceIndex.GetValeur() != nbPolices + 1;
  if (autrePolice && gFontes != nullptr &&
      gFontes->IndToName(gPoliceIndex.GetValeur(), police) == 0 && police[0] != 0)
    s.SetPoliceName(police);
  s.SetName(nom.GetPtr());
  BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
  // The style is already written at this point, so the answer is 1 even without a base.
  if (base == nullptr) return 1;
  ActionSurTexte(*base);
  // An empty base has no text to redraw, so the windows are left alone and no redraw command is
  // posted.
  if (base->GetNbElem() > 0) {
    if (TKiVView* vue = VueDe(doc)) vue->InvalidateAll();
    if (platform::Window* fenetre = doc->GetKiVWin()) fenetre->invalidateAll();
    if (platform::Application* app = platform::Application::current())
      app->postCommand(std::make_unique<TCommandKiV>(kCommandeRetracer, doc));
  }
  return 1;
}

// =============================================================================================
// Dimension style

namespace {
// The text style the dimension style dialog's pop-up showed before its last choice.
uint32_t gStyleTexteAvant = 0;
}  // namespace

void ActionUniteStyle(void* popup) {
  auto* p = dynamic_cast<BPopMenu*>(static_cast<platform::View*>(popup));
  if (p == nullptr) return;
  const int32_t courant = p->ItemCourant();
  // The fixed items come first and stand for no list element: with one fixed item, item 2 is the
  // first unit. A plain choice without Option does nothing here beyond RestoreValue.
  if (courant > p->GetNbFixes() && IsKivOptionKeyDown() && p->GetListe() != nullptr) {
    const uint32_t id = p->IdentifiantItem(courant);
    if (auto* unite = dynamic_cast<ElemUnite*>(p->GetListe()->GetElement(id))) {
      // The list is marked modified only if the unit's dialog ended with OK.
      if (unite->Edit(dynamic_cast<TKivDoc*>(p->document())) != 0) p->GetListe()->Modified(1);
    }
    // Unlocked after the last use of the pointer that GetElement gave, and also when the element
    // was not a unit.
    p->GetListe()->Unlock();
  }
  p->RestoreValue();
}

// The added style becomes the pop-up's own value (the dimension style's text style); the current
// text style of the document is not touched. A cancelled add keeps the style shown before.
void ActionTextStyle(void* popup) {
  auto* p = dynamic_cast<BPopMenu*>(static_cast<platform::View*>(popup));
  if (p == nullptr || p->GetListe() == nullptr) return;
  auto* doc = dynamic_cast<TKivDoc*>(p->document());
  const int32_t courant = p->ItemCourant();
  if (courant <= p->GetNbFixes()) {
    // The new style's identifier, or 0 when the add was cancelled. Starting from style 7, a cancel
    // puts 7 back, while an added style 9 becomes the value.
    const uint32_t id = p->GetListe()->DialAdd(doc);
    p->SetVal(id != 0 ? id : gStyleTexteAvant);
  } else if (IsKivOptionKeyDown()) {
    if (auto* style = dynamic_cast<StyleTexte*>(p->GetListe()->GetElement(p->IdentifiantItem(courant)))) {
      if (style->Edit(doc) != 0) p->GetListe()->Modified(1);
    }
    p->GetListe()->Unlock();
  }
  p->RestoreValue();
  // Read last, once the value is settled, so that a later cancelled add falls back to the style
  // shown now and not to the one at opening.
  gStyleTexteAvant = p->GetVal();
}

int16_t EditStyleCotation(StyleCotation& s, TKivDoc* doc) {
  // Each row ties a box to its flag, and cases[i] holds the working value of row i. The three
  // loops over seven depend on that pairing, so a new row needs their bounds and the array
  // enlarged.
  constexpr struct {
    const char* id;
    uint16_t bit;
  } kCases[] = {{"extl", kCotExtl}, {"pert", kCotPert}, {"hort", kCotHort}, {"cumu", kCotCumu},
                {"exli", kCotExli}, {"nord", kCotNord}, {"ttop", kCotTtop}};
  BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
  EVStr nom;
  LireNom(s, nom);
  EShort ext1(s.GetExt1Type()), ext2(s.GetExt2Type());
  ELBDD taille(s.GetExtVal());
  taille.SetLimits(0.0, 2e20);
  EShort unite(s.GetUniteIndex());
  EULong styleTexte(s.GetStyleTexteIndex());
  uint8_t cases[7];
  for (int i = 0; i < 7; ++i) cases[i] = s.Is(kCases[i].bit) ? 1 : 0;
  // Set before the window opens, so that a cancelled add has a style to return to even when it is
  // the first thing done.
  gStyleTexteAvant = styleTexte.GetValeur();

  CadreDialogue cadre(doc, kVueStyleCotation);
  platform::Window* w = cadre.Fenetre();
  if (w == nullptr) return 0;
  IEdit(w, C("name"), &nom, nullptr);
  IBExtCot(w, C("ext1"), &ext1, -1, nullptr, nullptr);
  IBExtCot(w, C("ext2"), &ext2, 1, nullptr, nullptr);
  IEdit(w, C("extv"), &taille, nullptr);
  IPopMenu(w, C("unit"), &unite, gPref != nullptr ? gPref->fUniteListe : nullptr, 0,
           GetKivMessage(kMessageUniteCourante), ActionUniteStyle, nullptr);
  IPopMenu(w, C("styl"), &styleTexte, base != nullptr ? base->GetListeStyleTxt() : nullptr, 1,
           GetKivMessage(kMessageNouveau), ActionTextStyle, nullptr);
  for (int i = 0; i < 7; ++i) {
    uint32_t id = 0;
    for (int k = 0; k < 4; ++k) id = id << 8 | static_cast<uint8_t>(kCases[i].id[k]);
    IBCheckBox(w, id, &cases[i], nullptr);
  }
  // Cancel leaves the dimension style untouched. Text styles added, and units or text styles
  // edited through the pop-ups, stay changed, since their own dialogs have already been confirmed.
  if (!cadre.Ok()) return 0;

  s.SetUniteIndex(unite.GetValeur());
  s.SetStyleTexteIndex(styleTexte.GetValeur());
  s.SetExt1Type(ext1.GetValeur());
  s.SetExt2Type(ext2.GetValeur());
  s.SetExtVal(taille.Get());
  // Writes all seven flags, set or cleared, so an unticked box removes its flag.
  for (int i = 0; i < 7; ++i) s.SetFlag(kCases[i].bit, cases[i]);
  s.SetName(nom.GetPtr());
  return 1;
}

// =============================================================================================
// Length unit

namespace {

// What the unit dialog edits: the working unit and the values of its counts, which carry the
// limits of the fields (the unit's own values keep theirs).
struct EtatUnite {
  // Borrowed, not owned: the unit given to Lire must outlive this object.
  Unite* travail = nullptr;
  ELong sousUnites, unitesParGrande, fraction;
  EReel pas;
  uint8_t drapeaux[6] = {};

  // Copies the unit's counts and narrows what may be typed: counts from 0 to a million, the
  // denominator from 0 to 65536, and the step never below 1e-6, hence never zero.
  void Lire(Unite& u) {
    travail = &u;
    sousUnites.Set(u.SousUnitesParUnite().GetValeur());
    sousUnites.SetLimits(0, 1e6);
    unitesParGrande.Set(u.UnitesParGrande().GetValeur());
    unitesParGrande.SetLimits(0, 1e6);
    fraction.Set(u.Denominateur().GetValeur());
    fraction.SetLimits(0, 65536);
    pas.Set(u.Pas().Get());
    pas.SetLimits(1e-6, 1e9);
    // The index is the value of Unite::Drapeau and also the row in kDrapeaux of EditUnite, so the
    // three orders must agree.
    for (int d = 0; d < 6; ++d) drapeaux[d] = u.GetDrapeau(static_cast<Unite::Drapeau>(d));
  }
  // Const for this object, yet it changes the unit behind the pointer. The name and the suffixes
  // are absent because their fields are bound directly to the working unit.
  void Ecrire() const {
    travail->SousUnitesParUnite().Set(sousUnites.GetValeur());
    travail->UnitesParGrande().Set(unitesParGrande.GetValeur());
    travail->Denominateur().Set(fraction.GetValeur());
    travail->Pas().Set(pas.Get());
    for (int d = 0; d < 6; ++d) travail->SetDrapeau(static_cast<Unite::Drapeau>(d), drapeaux[d]);
  }
};

// Set only while a unit dialog is open, as the way for ActionUpdate to reach the values being
// edited.
EtatUnite* gEtatUnite = nullptr;

}  // namespace

void ActionFraction(void* champ) {
  auto* c = dynamic_cast<BEditVal*>(static_cast<platform::View*>(champ));
  if (c == nullptr || c->GetEValue() == nullptr) return;
  // A denominator of 0 means decimal display and shows the box; 16, for instance, hides it.
  Montrer(Racine(c), C("azr0"), LireEntier(c->GetEValue()) == 0);
}

void ActionUpdate(void* bouton) {
  auto* b = static_cast<platform::View*>(bouton);
  platform::Window* w = b->window();
  if (w == nullptr || gEtatUnite == nullptr) return;
  // The field being typed in gives its text up, so that every item has stored its value.
  w->becomeTarget();
  // The edited counts must reach the working unit before it is made the length unit, or the sample
  // would be shown with the former ones.
  gEtatUnite->Ecrire();
  ELBDD::SetUnit(gEtatUnite->travail);
  UpdateValue(w, C("valr"));
}

int16_t EditUnite(ElemUnite& e, TKivDoc* doc) {
  constexpr const char* kAffixes[4] = {"fun0", "fun1", "fun2", "fun3"};
  constexpr const char* kDrapeaux[6] = {"czr0", "czr1", "azr0", "azr1", "azr2", "azr3"};
  Unite travail;
  travail.IUnite(e.GetUnitePtr());
  // The length unit in force before is given back however the dialog ends, and the document's
  // windows, drawn meanwhile in the unit being edited, show their lengths in it again.
  struct Retour {
    // A copy rather than a pointer, so the former unit survives the SetUnit calls made while the
    // dialog is open.
    Unite precedente;
    TKivDoc* doc = nullptr;
    ~Retour() {
      // Runs on each return below. Locals are destroyed in reverse order, so the dialog's frame
      // goes first and the working unit, declared earlier, last: the former unit is back in force
      // before the working one disappears.
      ELBDD::SetUnit(&precedente);
      if (doc != nullptr)
        for (platform::Window* w : doc->windows()) UpdateValue(w, 0);
    }
  } retour;
  // Must come before SetUnit(&travail), otherwise the working unit itself would be remembered as
  // the former one.
  retour.precedente = *ELBDD::GetUnit();
  retour.doc = doc;
  ELBDD::SetUnit(&travail);
  EtatUnite etat;
  etat.Lire(travail);
  struct Courant {
    EtatUnite* avant;
    // Keeps the previous pointer and puts it back, so a unit dialog opened while another is open
    // gives the outer one its state again.
    explicit Courant(EtatUnite* e) : avant(gEtatUnite) { gEtatUnite = e; }
    ~Courant() { gEtatUnite = avant; }
  } courant(&etat);
  // A length for display only, never written to the unit; the try button shows it anew in the unit
  // as edited.
  ELBDD echantillon(100000.0);

  CadreDialogue cadre(doc, kVueDialogueUnite);
  platform::Window* w = cadre.Fenetre();
  if (w == nullptr) return 0;
  // The name and the four suffixes go straight into the working unit; cancel discards them
  // together with it.
  IEdit(w, C("name"), &travail.Nom(), nullptr);
  for (int i = 0; i < 4; ++i) {
    uint32_t id = 0;
    for (int k = 0; k < 4; ++k) id = id << 8 | static_cast<uint8_t>(kAffixes[i][k]);
    IEdit(w, id, &travail.Suffixe(i), nullptr);
  }
  IEdit(w, C("rp21"), &etat.sousUnites, nullptr);
  IEdit(w, C("rp32"), &etat.unitesParGrande, nullptr);
  IEdit(w, C("rpcu"), &etat.pas, nullptr);
  IEdit(w, C("frac"), &etat.fraction, ActionFraction);
  for (int d = 0; d < 6; ++d) {
    uint32_t id = 0;
    for (int k = 0; k < 4; ++k) id = id << 8 | static_cast<uint8_t>(kDrapeaux[d][k]);
    IBCheckBox(w, id, &etat.drapeaux[d], nullptr);
  }
  IEdit(w, C("valr"), &echantillon, nullptr);
  IButton(w, C("tstv"), ActionUpdate);
  // Same condition as ActionFraction, applied once at opening, since that action answers only the
  // field.
  cadre.Montrer("azr0", etat.fraction.GetValeur() == 0);
  if (!cadre.Ok()) return 0;

  // The counts are gathered into the working unit first, because IElemUnite takes the element's
  // whole content from it.
  etat.Ecrire();
  e.IElemUnite(&travail);
  return 1;
}

// =============================================================================================
// Installation

namespace {
constexpr int16_t kPaletteTexte = 1023;
}  // namespace

// Serves both exchange commands: anything but the export is treated as an import. The answer is 2
// without a base and 0 otherwise, even after a cancel or a failed write, which is reported to the
// user here.
int16_t TextStylesImportExportText(TKivDoc& doc, int16_t commande) {
  BaseDD* base = doc.GetBase();
  if (base == nullptr) return 2;
  if (commande == kCommandeExporterStylesTexte) {
    // The file is named in the save dialog and written at that name; a write refused or failed
    // says why, as a save does.
    platform::FileDialogHost* host = platform::fileDialogHost();
    const std::optional<std::filesystem::path> nom =
        host != nullptr ? host->chooseNameToSave(GetKivMessage(kMessageExportStyles),
                                                 GetKivMessage(kMessageNomFichierStyles))
                        : std::nullopt;
    // Empty when the user cancelled or when there is no file dialog host; nothing is written.
    if (!nom) return 0;
    const int16_t status = EcrireStylesTexte(base->GetListeStyleTxt(), *nom);
    if (status != 0)
      if (platform::Application* app = platform::Application::current())
        app->reportFailure(doc.saveFailureText(*nom, status));
    return 0;
  }
  // A cancelled file dialog or a file that cannot be opened ends the command quietly.
  TextStylesImportExport(base->GetListeStyleTxt(), FourCC("read"));
  // Reached by the import alone, and even if nothing was read; the export has returned above, as
  // it leaves the list of styles unchanged.
  doc.UpdatePalKiV(kPaletteTexte, FourCC("styl"));
  return 0;
}

void InstallerDialoguesStyles() {
  InstallerDialogueStyleHachure(&EditStyleHachure);
  InstallerDialogueStyleTexte(&EditStyleTexte);
  InstallerDialogueStyleCotation(&EditStyleCotation);
  InstallerDialogueUnite(&EditUnite);
  RegistreCommandes& r = RegistreCommandes::Instance();
  // Both numbers lead to the same function, which tells them apart by the command it receives.
  r.Commande(kCommandeImporterStylesTexte, &TextStylesImportExportText);
  r.Commande(kCommandeExporterStylesTexte, &TextStylesImportExportText);
}

// Undoes the installation piece by piece: a hook or command added there needs its counterpart
// here, or it would go on pointing to these functions.
void RetirerDialoguesStyles() {
  RegistreCommandes::Instance().Retirer(kCommandeImporterStylesTexte);
  RegistreCommandes::Instance().Retirer(kCommandeExporterStylesTexte);
  InstallerDialogueStyleHachure(nullptr);
  InstallerDialogueStyleTexte(nullptr);
  InstallerDialogueStyleCotation(nullptr);
  InstallerDialogueUnite(nullptr);
}
