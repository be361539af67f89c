// TexteParam: defaults (text style 1, own height 2 cm off, framed) and the stored form.
#include "params/TexteParam.h"

#include "foundation/FileArchive.h"
#include "foundation/Palette.h"
#include "foundation/TKivFile.h"

// Keeps the starting values of the text tools, and gives Write, Read and DoNeedDiskSpace one
// shared field list, so that the size announced and the bytes moved stay in step.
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

template <class Archive>
void TexteParam::Transfer(Archive& ar) {
  // Stored order: the common part comes first, and reordering these calls would shift every later
  // field in existing files.
  ElemParam::Transfer(ar);
  // Kept apart from the plain numbers because colours pass through the file's colour mapping.
  ar.Colour(fCouleur);
  ar(fStyle, fHauteur, fAvecHauteur, fExtremite, fPosEtiquette1, fPosEtiquette2, fExtension,
     fAttache, fCadre, fDecalage);
}

int16_t TexteParam::Write(TKivFile* file) const { return WriteFields(*this, file); }

int16_t TexteParam::Read(TKivFile* file) { return ReadFields(*this, file); }

void TexteParam::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }
