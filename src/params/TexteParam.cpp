// TexteParam: defaults (text style 1, own height 2 cm off, framed) and the stored form.
#include "params/TexteParam.h"

#include "foundation/Palette.h"
#include "foundation/TKivFile.h"

TexteParam::TexteParam()
    : fCouleur(ColorFromClut(0)),
      fStyle(1),
      fHauteur(20000.0),
      fAvecHauteur(0),
      fExtremite(1),
      fPosEtiquette1(0),
      fPosEtiquette2(0),
      fExtension(40000.0),
      fAttache(0),
      fCadre(1),
      fDecalage(0.0) {
  fTitre = kTitreTexteParam;
}

TexteParam::~TexteParam() = default;

int16_t TexteParam::Write(TKivFile* file) const {
  int16_t s = ElemParam::Write(file);
  s |= fCouleur.Write(file);
  s |= fStyle.Write(file);
  s |= fHauteur.Write(file);
  s |= file->Write(&fAvecHauteur);
  s |= fExtremite.Write(file);
  s |= fPosEtiquette1.Write(file);
  s |= fPosEtiquette2.Write(file);
  s |= fExtension.Write(file);
  s |= fAttache.Write(file);
  s |= fCadre.Write(file);
  s |= fDecalage.Write(file);
  return s;
}

int16_t TexteParam::Read(TKivFile* file) {
  int16_t s = ElemParam::Read(file);
  s |= file->ReadEColor(&fCouleur);
  s |= fStyle.Read(file);
  s |= fHauteur.Read(file);
  s |= file->Read(&fAvecHauteur);
  s |= fExtremite.Read(file);
  s |= fPosEtiquette1.Read(file);
  s |= fPosEtiquette2.Read(file);
  s |= fExtension.Read(file);
  s |= fAttache.Read(file);
  s |= fCadre.Read(file);
  s |= fDecalage.Read(file);
  return s;
}

void TexteParam::DoNeedDiskSpace(int32_t& size) const {
  ElemParam::DoNeedDiskSpace(size);
  fCouleur.DoNeedDiskSpace(size);
  fStyle.DoNeedDiskSpace(size);
  fHauteur.DoNeedDiskSpace(size);
  size += 1;
  fExtremite.DoNeedDiskSpace(size);
  fPosEtiquette1.DoNeedDiskSpace(size);
  fPosEtiquette2.DoNeedDiskSpace(size);
  fExtension.DoNeedDiskSpace(size);
  fAttache.DoNeedDiskSpace(size);
  fCadre.DoNeedDiskSpace(size);
  fDecalage.DoNeedDiskSpace(size);
}
