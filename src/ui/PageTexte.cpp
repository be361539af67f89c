// The text page of the palettes: the text the text tools place and the values of the next text
// (style, colour, own height, leader end, attach point, frame, offset, layer), the text shown as a
// sample in the chosen style.
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "database/StyleTexte.h"
#include "foundation/Messages.h"
#include "foundation/Palette.h"
#include "params/PreferenceDoc.h"
#include "params/TexteParam.h"
#include "render/Fontes.h"
#include "tools/FoncTexte.h"
#include "ui/ActionsStyles.h"
#include "ui/BEditVal.h"
#include "ui/Binders.h"
#include "ui/PagesPalettes.h"
#include "ui/PalKiV.h"

// The font size of the text samples; 0 is the system's size.
int16_t gSampleTexteSize = 0;

namespace {

constexpr uint32_t C(const char (&s)[5]) { return platform::fourCharCode(s); }

}  // namespace

void InitPalTexte(PalKiV& p) {
  TKivDoc* doc = p.Document();
  PreferenceDoc* prefs = doc != nullptr ? doc->GetPrefs() : nullptr;
  TexteParam* t = prefs != nullptr ? prefs->fTexteParam : nullptr;
  if (t == nullptr || doc->GetBase() == nullptr) return;
  IEdit(&p, C("text"), &gInputTexte, nullptr);
  IColor(&p, C("coul"), &t->fCouleur, DrawTextSample, nullptr);
  IBCheckBox(&p, C("hau0"), &t->fAvecHauteur, ActionCheckBoxValue);
  IEdit(&p, C("hau1"), &t->fHauteur, nullptr);
  IPopMenu(&p, C("styl"), &t->fStyle, doc->GetBase()->GetListeStyleTxt(), 1, GetKivMessage(403),
           ActionAddStyleTexte, nullptr);
  DrawTextSample(&p);
  IPopMenu(&p, C("lmnu"), &t->fCalque, doc->GetBase()->GetListeCalque(), 0, GetKivMessage(205),
           ActionEditDestination, reinterpret_cast<char*>(t));
  IBExtCot(&p, C("ext0"), &t->fExtremite, -1, nullptr, nullptr);
  IEdit(&p, C("extv"), &t->fExtension, nullptr);
  IPopMenuAttach(&p, C("atch"), &t->fAttache, nullptr, 0, nullptr, nullptr, nullptr);
  IPopMenu(&p, C("enca"), &t->fCadre, nullptr, 0, nullptr, nullptr, nullptr);
  IEdit(&p, C("deca"), &t->fDecalage, nullptr);
  // The own height shows only while it is asked for.
  if (platform::View* boite = p.findSubView(C("hau0"))) ActionCheckBoxValue(boite);
}

// Outline: the field ends its typing; the style of TexteParam, looked up in the document's text
// styles, gives the font (when the font table knows its name) and the face; the size is the
// samples' size; the colour is the block's text colour, as packed (never a table index).
void DrawTextSample(void* vue) {
  auto* v = static_cast<platform::View*>(vue);
  platform::View* racine = v;
  while (racine != nullptr && racine->superView() != nullptr) racine = racine->superView();
  if (racine == nullptr) return;
  auto* champ = dynamic_cast<BEditVal*>(racine->findSubView(C("text")));
  if (champ == nullptr || champ->standardSignature() != kSignatureBEditVal) return;
  champ->StopEdit();
  auto* doc = dynamic_cast<TKivDoc*>(champ->document());
  PreferenceDoc* prefs = doc != nullptr ? doc->GetPrefs() : nullptr;
  TexteParam* t = prefs != nullptr ? prefs->fTexteParam : nullptr;
  if (t == nullptr || doc->GetBase() == nullptr) return;

  platform::Control::TextStyle style;
  if (STxtListe* styles = doc->GetBase()->GetListeStyleTxt()) {
    if (const StyleTexte* s = styles->GetStyle(t->fStyle.GetValeur())) {
      int16_t numero = 0;
      if (gFontes != nullptr && gFontes->NameToRef(s->GetPoliceName(), &numero) == 0)
        style.font = s->GetPoliceName();
      style.face = ToStyleTexteSysteme(s->GetFace());
      styles->Unlock();
    }
  }
  style.size = gSampleTexteSize;
  // The colour is a packed colour, as the text will be drawn in (black is 0, not an index).
  style.colour = t->fCouleur.GetValeur() & 0xFFFFFFu;
  champ->setTextStyle(style, false);
  champ->invalidateAll();
}
