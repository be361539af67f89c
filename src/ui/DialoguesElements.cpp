// The common frame of the element dialogs, the attribute core and the building element dialogs:
// block, opening with its frame, face and plain 3D element.
#include "ui/DialoguesElements.h"

#include <cstdio>

#include "app/CommandesKiV.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "database/ElemBase.h"
#include "database/ElemBaseDial.h"
#include "database/ElemD.h"
#include "database/ElemTypes.h"
#include "database/Element3D.h"
#include "elements/building/Accessoire.h"
#include "elements/building/Bloc.h"
#include "elements/building/Ouv.h"
#include "foundation/ELBDD.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "foundation/Unite.h"
#include "platform/framework/Application.h"
#include "platform/framework/Window.h"
#include "ui/BControles.h"
#include "ui/Binders.h"
#include "ui/DialoguesBiblio.h"
#include "ui/DialoguesListes.h"
#include "ui/TKiVDisclosureTriangle.h"

namespace {

// Each Edit function runs the same sequence: copy the element's attributes into local working
// values, build a CadreDialogue, bind its items to those values, pose it, and touch the element
// only after 'okok'. The write phase calls ReserveData first, fetches the element again by its ID,
// writes it, then unlocks the base; an element without a base is written directly. Opening and
// frame dialogs share SectionHuisserie for the frame's library, sizes, angle and insertion point.
// The last two functions put these dialogs into the element table and take them out again.
constexpr uint32_t kItemOk = FourCC("okok");
constexpr uint32_t kToutesAretes = 0xFFF;  // the 12 edges of a block
constexpr int16_t kCommandeRejouer = 32229;

// The element `id` of the base; locks the base (Unlock after use).
ElemBase* Element(BaseDD& base, uint32_t id) { return base.GetElemBase(id); }

// "( a / b )" with two lengths in the base's length unit.
void TexteDeuxLongueurs(BaseDD* base, double a, double b, char* out, size_t taille) {
  // Both buffers start as empty strings. Each holds at most 63 characters, so the joined text
  // needs at most 2 + 63 + 3 + 63 + 2 = 133 characters plus the terminator, which fits the
  // 160-byte buffers of the callers.
  char ta[64] = "", tb[64] = "";
  Unite* unite = base != nullptr ? base->GetUniteLongeur() : nullptr;
  if (unite != nullptr) {
    unite->NumToPouce(a, ta, sizeof ta);
    unite->NumToPouce(b, tb, sizeof tb);
  } else {
    ELBDD(a).Get(ta, static_cast<int32_t>(sizeof ta));
    ELBDD(b).Get(tb, static_cast<int32_t>(sizeof tb));
  }
  // A smaller buffer would get a cut text, still terminated, since snprintf never writes more than
  // taille bytes.
  std::snprintf(out, taille, "( %s / %s )", ta, tb);
}

}  // namespace

// ---- Common frame --------------------------------------------------------------------------------

CadreDialogue::CadreDialogue(TKivDoc* doc, int16_t modele, int32_t place) {
  platform::Application* app = platform::Application::current();
  // Leaving early keeps both members null. Callers test Fenetre() before binding anything, and
  // Poser then answers with the cancel item.
  if (app == nullptr) return;
  std::string erreur;
  fFenetre = app->makeWindow(modele, doc, &erreur);
  if (fFenetre == nullptr) {
    app->reportFailure(erreur);
    return;
  }
  // The modal wrapper exists only when the window does, so a null fModal is how Poser recognises a
  // failed construction.
  fModal = std::make_unique<platform::ModalWindow>(*fFenetre, place);
}

// Destroys the modal wrapper through its unique_ptr; the raw window pointer is not deleted here.
CadreDialogue::~CadreDialogue() = default;

void CadreDialogue::Montrer(const char* id, bool montre) {
  if (fFenetre == nullptr) return;
  uint32_t code = 0;
  // Packs up to four characters with the first in the highest byte: "bros" gives 0x62726F73. The
  // loop stops at the terminator, so a shorter name yields a smaller code and is not read past its
  // end.
  for (int i = 0; i < 4 && id[i] != 0; ++i) code = code << 8 | static_cast<uint8_t>(id[i]);
  if (platform::View* v = fFenetre->findSubView(code)) v->show(montre, false);
}

// Every call poses the dialog anew, so call it once per dialog and keep the answer. Any ending
// item other than 'okok' counts as a cancel here; use Poser when the items must be told apart.
bool CadreDialogue::Ok() { return Poser() == kItemOk; }

platform::ItemId CadreDialogue::Poser() {
  return fModal != nullptr ? fModal->pose() : platform::kCancelItem;
}

// ---- Attribute core ------------------------------------------------------------------------------

void AttributsElement::Lire(ElemBase& e) {
  // Only copies are taken, so a cancelled dialog has nothing to undo on the element.
  couleur.Set(e.GetCouleur(1));
  calque.Set(e.GetCalque());
  reference.Set(e.GetReference());
  dessins = e.GetDrawingFlag();
  texture.Set(e.GetTexture());
  epaisseur.Set(e.GetEpaisseur());
  brosse.Set(e.GetBrosse());
}

void AttributsElement::Lier(platform::Window* fenetre, BaseDD* base) {
  // The items receive the addresses of these members and the members are read back after the
  // dialog ends. The object must therefore stay in place from here until then. Without a base the
  // layer and drawing lists are passed as null.
  IColor(fenetre, FourCC("coul"), &couleur, nullptr, nullptr);
  IPopMenu(fenetre, FourCC("lmnu"), &calque, base != nullptr ? base->GetListeCalque() : nullptr,
           0, nullptr, nullptr, nullptr);
  IEdit(fenetre, FourCC("refe"), &reference, nullptr);
  IDrawingFlagList(fenetre, FourCC("DRAF"), &dessins,
                   base != nullptr ? base->GetDrawingListe() : nullptr, nullptr);
  ISelTx(fenetre, FourCC("txtr"), &texture, nullptr, nullptr);
  ISelEp(fenetre, FourCC("epai"), &epaisseur, nullptr, nullptr);
  ISelBr(fenetre, FourCC("bros"), &brosse, nullptr, nullptr);
}

void AttributsElement::EcrireBase(ElemBase& e, bool famille) const {
  e.SetCouleur(couleur.GetValeur());
  const auto c = static_cast<uint16_t>(calque.GetValeur());
  // With famille the layer goes to the element's whole family, otherwise to this element alone.
  // EditBloc passes true, EditAttributs false.
  if (famille)
    e.SetCalqueFamille(c);
  else
    e.SetCalque(c);
  e.SetReference(reference.GetValeur());
  e.SetDrawingFlags(dessins);
}

void AttributsElement::EcrireMatiere(ElemBase& e) const {
  e.SetTexture(static_cast<uint32_t>(texture.GetValeur()));
  e.SetEpaisseur(static_cast<uint32_t>(epaisseur.GetValeur()));
  e.SetBrosse(brosse.GetValeur());
}

// ---- Block ---------------------------------------------------------------------------------------

int16_t EditBloc(ElemBase& e, TKivDoc* doc) {
  BaseDD* base = e.GetBase();
  // The ID is noted before the dialog because the write phase looks the element up again instead
  // of relying on e.
  const uint32_t id = e.GetID();
  AttributsElement a;
  a.Lire(e);
  uint8_t transparent = e.Is(kElemTransparent) ? 1 : 0;
  auto* bloc = dynamic_cast<Bloc*>(&e);
  // True only when all 12 edge bits are clear. A mask of 0x00F gives 0, so a block with some edges
  // hidden opens with the box clear, as one with every edge shown does.
  const uint8_t sansAretes = bloc != nullptr && (bloc->GetVisibilite() & kToutesAretes) == 0;
  uint8_t nseg = sansAretes;
  EULong hachure(bloc != nullptr ? bloc->GetHachure() : 0);
  char info[160] = "";
  if (bloc != nullptr) TexteDeuxLongueurs(base, bloc->GetLargeur(), bloc->GetLongeur(), info, sizeof info);

  CadreDialogue cadre(doc, kDialBloc, kPlaceBloc);
  if (cadre.Fenetre() == nullptr) return 0;
  a.Lier(cadre.Fenetre(), base);
  // A block takes no brush: its cut faces show the hatch chosen below.
  cadre.Montrer("bros", false);
  IBCheckBox(cadre.Fenetre(), FourCC("tran"), &transparent, nullptr);
  IBCheckBox(cadre.Fenetre(), FourCC("nseg"), &nseg, nullptr);
  IStatic(cadre.Fenetre(), FourCC("info"), info);
  // The hatch its cut faces show in a section: a style of the document, or "No Fill".
  IPopMenu(cadre.Fenetre(), FourCC("hach"), &hachure,
           base != nullptr ? reinterpret_cast<Liste*>(base->GetListeHachure()) : nullptr, 0,
           base != nullptr ? GetKivMessage(kMessageSansRemplissage) : nullptr, nullptr, nullptr);
  if (!cadre.Ok()) return 0;

  // The snapshot has to come before the first setter, or it would already hold new values.
  if (base != nullptr) base->ReserveData();
  ElemBase* el = base != nullptr ? Element(*base, id) : &e;
  if (el == nullptr) {
    // Looking up the element locks the base even when nothing is found, so this exit has to unlock
    // too.
    if (base != nullptr) base->Unlock();
    return 0;
  }
  a.EcrireBase(*el, true);
  el->SetFlag(kElemTransparent, transparent != 0);
  bool rejouer = false;
  if (auto* b = dynamic_cast<Bloc*>(el)) b->SetHachure(hachure.GetValeur());
  // Edges are touched only when the box was changed. With a mask of 0x00F and the box left clear,
  // nseg and sansAretes are both 0 and the partial mask survives; writing it regardless would turn
  // all 12 edges on.
  if (auto* b = dynamic_cast<Bloc*>(el); b != nullptr && nseg != sansAretes) {
    if (nseg != 0) {
      b->VisibiliteOFF(kToutesAretes);
    } else {
      b->VisibiliteON(kToutesAretes);
      rejouer = true;
    }
  }
  if (base != nullptr) base->Unlock();
  // The command is posted after the base is unlocked, and only when the edges were turned back on;
  // hiding them posts nothing.
  if (rejouer && doc != nullptr)
    if (platform::Application* app = platform::Application::current())
      app->postCommand(std::make_unique<TCommandKiV>(kCommandeRejouer, doc));
  return 1;
}

// ---- Frame section (opening dialog and frame dialog) ---------------------------------------------

namespace {

// These three tables run in parallel: index 0 is x, 1 is y and 2 is z in the flags, the size
// fields and the boxes, as well as in dil and aut. Keep their order the same when changing one.
constexpr uint32_t kAuto[3] = {kAccAutoX, kAccAutoY, kAccAutoZ};
constexpr const char* kChampsDil[3] = {"dilx", "dily", "dilz"};
constexpr const char* kBoitesAuto[3] = {"xaut", "yaut", "zaut"};

// The frame items' working values.
struct SectionHuisserie {
  EULong bib;
  EReel dil[3];
  EReel angle;
  EShort insertion;
  uint8_t aut[3] = {0, 0, 0};

  void Lire(Accessoire3D& h) {
    bib.Set(h.GetBibID());
    const XVecteur3 dirs[3] = {h.GetDirX(), h.GetDirY(), h.GetDirZ()};
    for (int i = 0; i < 3; ++i) {
      // The size shown is the length of the axis vector divided by 1000, so a vector of length
      // 1500 reads 1.5. Ecrire applies the reverse factor.
      dil[i].Set(dirs[i].Norme() / 1000.0);
      aut[i] = h.Is(kAuto[i]) ? 1 : 0;
    }
    angle.Set(h.GetOrientationDegres());
    insertion.Set(h.GetInsertPtType());
  }
  void Lier(CadreDialogue& cadre, BaseDD* base) {
    platform::Window* f = cadre.Fenetre();
    IPopMenu(f, FourCC("popd"), &bib, base != nullptr ? base->GetHuiListe() : nullptr, 0, nullptr,
             nullptr, nullptr);
    for (int i = 0; i < 3; ++i) {
      uint32_t code = 0;
      for (int k = 0; k < 4; ++k) code = code << 8 | static_cast<uint8_t>(kChampsDil[i][k]);
      IEdit(f, code, &dil[i], nullptr);
      code = 0;
      for (int k = 0; k < 4; ++k) code = code << 8 | static_cast<uint8_t>(kBoitesAuto[i][k]);
      // The callback gets the box itself and finds the matching size field from its identifier, so
      // the names in both tables must agree with the template.
      IBCheckBox(f, code, &aut[i], &CalculDilatationAuto);
      // A ticked axis hides its field from the start.
      if (aut[i] != 0) cadre.Montrer(kChampsDil[i], false);
    }
    IEdit(f, FourCC("angl"), &angle, nullptr);
    IInsertPt(f, FourCC("inpt"), &insertion, nullptr, nullptr);
  }
  void Ecrire(Accessoire3D& h) const {
    h.SetInsertPtType(insertion.GetValeur());
    for (int i = 0; i < 3; ++i) h.SetFlag(kAuto[i], aut[i] != 0);
    h.SetOrientation(angle.Get());
    h.SetBibID(bib.GetValeur());
    // The vectors are read after the angle and the library are set, so any change those setters
    // make to them is included before the sizes are applied.
    XVecteur3 dirs[3] = {h.GetDirX(), h.GetDirY(), h.GetDirZ()};
    for (int i = 0; i < 3; ++i) {
      const double n = dirs[i].Norme();
      // Scales the vector to the typed size and keeps its direction: length 1000 with 1.5 typed
      // gives a factor of 1.5 * 1000 / 1000, hence length 1500. A ticked axis keeps its vector
      // here, and a null vector is skipped because it has no direction and would divide by zero.
      if (aut[i] == 0 && n > 0) dirs[i] = dirs[i] * (dil[i].Get() * 1000.0 / n);
    }
    h.SetDirs(dirs[0], dirs[1], dirs[2]);
    h.CalculVecteurDirAuto();
    // Another library or fit puts the frame's box elsewhere: it goes back onto its opening.
    h.CalerSurPere();
  }
};

// The first frame accessory child of the opening; 0 when it has none.
uint32_t HuisserieDe(ElemBase& ouv) {
  // Both the type and the class are checked, so a child of the frame type that is not an
  // Accessoire3D is passed over and the search goes on.
  for (ElemBase* c : EnfantsDe(&ouv))
    if (c->GetType() == kTypeHuisserie && dynamic_cast<Accessoire3D*>(c) != nullptr)
      return c->GetID();
  return 0;
}

}  // namespace

void CalculDilatationAuto(void* boite) {
  // The pointer must have been passed as a platform::Control*, since a cast from void* cannot
  // check or adjust it.
  auto* b = static_cast<platform::Control*>(boite);
  platform::Window* f = b->window();
  if (f == nullptr) return;
  // The callback stores the new tick itself before the field is updated.
  if (auto* c = dynamic_cast<BCheckBox*>(b)) c->StoreValue();
  for (int i = 0; i < 3; ++i) {
    uint32_t code = 0;
    for (int k = 0; k < 4; ++k) code = code << 8 | static_cast<uint8_t>(kBoitesAuto[i][k]);
    if (code != b->identifier()) continue;
    code = 0;
    for (int k = 0; k < 4; ++k) code = code << 8 | static_cast<uint8_t>(kChampsDil[i][k]);
    // Unlike the hiding done while binding, this runs with the dialog on screen, so the second
    // argument asks for a redraw.
    if (platform::View* champ = f->findSubView(code)) champ->show(b->value() == 0, true);
  }
}

// ---- Opening and its frame -----------------------------------------------------------------------

int16_t EditOuv(ElemBase& e, TKivDoc* doc) {
  BaseDD* base = e.GetBase();
  const uint32_t id = e.GetID();
  AttributsElement a;
  a.Lire(e);
  auto* ouv = dynamic_cast<Ouv*>(&e);
  uint8_t sansTableau = ouv != nullptr && ouv->IsOuvSansTab() ? 1 : 0;
  const bool historique = e.Is(kElemHistorique);
  // Starts ticked, so the history is erased only if the user clears the box. When the element has
  // no history the item is hidden and this stays 1.
  uint8_t garder = 1;
  char info[160] = "";
  if (ouv != nullptr)
    TexteDeuxLongueurs(base, ouv->GetLongeur(), ouv->GetHauteur(), info, sizeof info);

  CadreDialogue cadre(doc, kDialOuv, kDialOuv);
  if (cadre.Fenetre() == nullptr) return 0;
  platform::Window* f = cadre.Fenetre();
  IPopMenu(f, FourCC("lmnu"), &a.calque, base != nullptr ? base->GetListeCalque() : nullptr, 0,
           nullptr, nullptr, nullptr);
  IEdit(f, FourCC("refe"), &a.reference, nullptr);
  IDrawingFlagList(f, FourCC("DRAF"), &a.dessins,
                   base != nullptr ? base->GetDrawingListe() : nullptr, nullptr);
  IBCheckBox(f, FourCC("stab"), &sansTableau, nullptr);
  if (historique)
    IBCheckBox(f, FourCC("keep"), &garder, nullptr);
  else
    cadre.Montrer("keep", false);
  IStatic(f, FourCC("info"), info);
  // The frame section, folded at first; without a frame accessory it and its triangle are hidden.
  SectionHuisserie section;
  uint32_t idHuisserie = HuisserieDe(e);
  if (idHuisserie != 0 && base != nullptr) {
    if (auto* h = dynamic_cast<Accessoire3D*>(Element(*base, idHuisserie))) section.Lire(*h);
    // The frame's values are copied by now, so the base is not left locked while the dialog is up.
    base->Unlock();
    section.Lier(cadre, base);
  } else {
    // Clearing the ID also covers an opening that has a frame but no base: the write phase tests
    // only this ID before it dereferences base.
    idHuisserie = 0;
    cadre.Montrer("DISA", false);
    cadre.Montrer("DISB", false);
  }
  if (auto* triangle = dynamic_cast<TKiVDisclosureTriangle*>(f->findSubView(FourCC("DISB"))))
    triangle->ChangeSize(false);
  if (!cadre.Ok()) return 0;

  if (base != nullptr) base->ReserveData();
  ElemBase* el = base != nullptr ? Element(*base, id) : &e;
  if (el == nullptr) {
    if (base != nullptr) base->Unlock();
    return 0;
  }
  if (auto* o = dynamic_cast<Ouv*>(el)) o->SetOuvSansTab(sansTableau);
  if (historique && garder == 0 && base != nullptr) el->EffaceHist(base->GetNOFonc());
  // The setters are called one by one because EcrireBase would also write the colour, which this
  // dialog does not offer.
  el->SetCalqueFamille(static_cast<uint16_t>(a.calque.GetValeur()));
  el->SetReference(a.reference.GetValeur());
  el->SetDrawingFlags(a.dessins);
  if (idHuisserie != 0)
    if (auto* h = dynamic_cast<Accessoire3D*>(Element(*base, idHuisserie))) {
      // The frame is written after the opening's own values, as Ecrire ends by setting it back
      // onto that opening.
      section.Ecrire(*h);
      base->Unlock();
    }
  if (base != nullptr) base->Unlock();
  return 1;
}

int16_t EditHuisserie(ElemBase& e, TKivDoc* doc) {
  auto* acc = dynamic_cast<Accessoire3D*>(&e);
  // A 3D library object that is no frame has its own dialog.
  if (acc == nullptr || !e.Is(kAccHuisserie)) return EditAccessoire3D(e, doc);
  BaseDD* base = e.GetBase();
  const uint32_t id = e.GetID();
  AttributsElement a;
  a.Lire(e);
  const bool historique = e.Is(kElemHistorique);
  uint8_t garder = 1;
  uint8_t monochrome = e.Is(kAccMonoCouleur) ? 1 : 0;
  SectionHuisserie section;
  section.Lire(*acc);

  CadreDialogue cadre(doc, kDialHuisserie, kDialHuisserie);
  platform::Window* f = cadre.Fenetre();
  if (f == nullptr) return 0;
  IPopMenu(f, FourCC("lmnu"), &a.calque, base != nullptr ? base->GetListeCalque() : nullptr, 0,
           nullptr, nullptr, nullptr);
  IEdit(f, FourCC("refe"), &a.reference, nullptr);
  IDrawingFlagList(f, FourCC("DRAF"), &a.dessins,
                   base != nullptr ? base->GetDrawingListe() : nullptr, nullptr);
  if (historique)
    IBCheckBox(f, FourCC("keep"), &garder, nullptr);
  else
    cadre.Montrer("keep", false);
  IBCheckBox(f, FourCC("bcol"), &monochrome, nullptr);
  section.Lier(cadre, base);
  if (!cadre.Ok()) return 0;

  if (base != nullptr) base->ReserveData();
  ElemBase* el = base != nullptr ? Element(*base, id) : &e;
  // The cast of a null pointer is null, so the test below covers both an element that is gone and
  // one of another class.
  auto* h = dynamic_cast<Accessoire3D*>(el);
  if (h == nullptr) {
    if (base != nullptr) base->Unlock();
    return 0;
  }
  // Only the frame itself changes layer here, whereas EditOuv moves the opening's whole family.
  h->SetCalque(static_cast<uint16_t>(a.calque.GetValeur()));
  h->SetReference(a.reference.GetValeur());
  h->SetDrawingFlags(a.dessins);
  if (historique && garder == 0 && base != nullptr) h->EffaceHist(base->GetNOFonc());
  h->SetFlag(kAccMonoCouleur, monochrome != 0);
  section.Ecrire(*h);
  if (base != nullptr) base->Unlock();
  return 1;
}

// ---- Face and plain 3D element -------------------------------------------------------------------

namespace {
// An attribute-only dialog: the core items, OK writes them (and texture and thickness when
// `matiere`) after an undo snapshot.
int16_t EditAttributs(ElemBase& e, TKivDoc* doc, int16_t modele, bool matiere) {
  BaseDD* base = e.GetBase();
  const uint32_t id = e.GetID();
  AttributsElement a;
  a.Lire(e);
  // The template number doubles as the key of the remembered position, so each template used here
  // keeps its own place.
  CadreDialogue cadre(doc, modele, modele);
  if (cadre.Fenetre() == nullptr) return 0;
  a.Lier(cadre.Fenetre(), base);
  if (!cadre.Ok()) return 0;
  if (base != nullptr) base->ReserveData();
  ElemBase* el = base != nullptr ? Element(*base, id) : &e;
  if (el == nullptr) {
    if (base != nullptr) base->Unlock();
    return 0;
  }
  a.EcrireBase(*el, false);
  if (matiere) {
    el->SetEpaisseur(static_cast<uint32_t>(a.epaisseur.GetValeur()));
    el->SetTexture(static_cast<uint32_t>(a.texture.GetValeur()));
  }
  if (base != nullptr) base->Unlock();
  return 1;
}
}  // namespace

int16_t EditMultiFace(ElemBase& e, TKivDoc* doc) {
  return EditAttributs(e, doc, kDialMultiFace, true);
}

int16_t EditElement3D(ElemBase& e, TKivDoc* doc) {
  // The dialog of every 3D kind without one of its own; other kinds have none.
  if (dynamic_cast<Element3D*>(&e) == nullptr) {
    // The message is passed as an argument, not as the format, so a percent sign in it is printed
    // as it stands.
    PrintMessage("%s", GetKivMessage(5));
    return 0;
  }
  return EditAttributs(e, doc, kDialElement3D, false);
}

// ---- Installation --------------------------------------------------------------------------------

void InstallerDialoguesElements() {
  // Type 0 is the fallback entry; EditElement3D itself turns away elements that are not Element3D.
  InstallerDialogueElement(0, &EditElement3D);
  InstallerDialogueElement(kTypeBloc, &EditBloc);
  InstallerDialogueElement(kTypeOuverture, &EditOuv);
  InstallerDialogueElement(kTypeMultiFace, &EditMultiFace);
  InstallerDialogueElement(kTypeHuisserie, &EditHuisserie);
  InstallerDialogueSelection(&EditAllSelection);
  InstallerDialoguesBiblio();
}

void RetirerDialoguesElements() {
  // This list must match the types installed above, or a dialog added there would stay in the
  // table after removal. The 0u keeps all entries of one type, which the braced list needs to
  // compile.
  for (uint32_t type : {0u, kTypeBloc, kTypeOuverture, kTypeMultiFace, kTypeHuisserie})
    InstallerDialogueElement(type, nullptr);
  InstallerDialogueSelection(nullptr);
  RetirerDialoguesBiblio();
}
