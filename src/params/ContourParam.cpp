// ContourParam: defaults (closed contours, 6-sided polygons, rooms 2.5 m high named by message 305)
// and the stored form; the single-colour switch is not stored.
#include "params/ContourParam.h"

#include <cstdio>

#include "foundation/FileArchive.h"
#include "foundation/Messages.h"
#include "foundation/Palette.h"
#include "foundation/TKivFile.h"

// Builds the starting values of the contour tools, fetching the room name from the message list at
// construction, and passes every file operation through one field list.
ContourParam::ContourParam()
    : fTexture(0),
      fEpaisseur(0),
      fHachure(1),
      fCouleur(ColorFromClut(0)),
      fFerme(1),
      fOption2(1),
      fOption3(1),
      fContour(1),
      fReserve(0),
      fRayon(40000.0),
      fHauteurPiece(250000.0),
      fNbCotes(6),
      fCouleurInterieur(ColorFromClut(0)),
      fUni(0) {
  fTitre = kTitreContourParam;
  char nom[256];
  // The "%s" format keeps any percent sign in the message from being read as a directive, and a
  // text longer than 255 characters is cut to fit with its terminator.
  std::snprintf(nom, sizeof nom, "%s", GetKivMessage(kMessageNomPiece));
  fNomPiece.InitStr(nom);
}

ContourParam::~ContourParam() = default;

template <class Archive>
void ContourParam::Transfer(Archive& ar) {
  ElemParam::Transfer(ar);
  ar(fTexture, fEpaisseur, fHachure);
  ar.Colour(fCouleur);
  // fUni is missing from this list, so loading a block leaves the switch as it was.
  ar(fFerme, fOption2, fOption3, fContour, fReserve, fRayon, fHauteurPiece, fNbCotes, fNomPiece);
  ar.Colour(fCouleurInterieur);
}

int16_t ContourParam::Write(TKivFile* file) const { return WriteFields(*this, file); }

int16_t ContourParam::Read(TKivFile* file) { return ReadFields(*this, file); }

void ContourParam::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }
