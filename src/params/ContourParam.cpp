// ContourParam: defaults (closed contours, 6-sided polygons, rooms 2.5 m high named by message 305)
// and the stored form; the single-colour switch is not stored.
#include "params/ContourParam.h"

#include <cstdio>

#include "foundation/Messages.h"
#include "foundation/Palette.h"
#include "foundation/TKivFile.h"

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
  std::snprintf(nom, sizeof nom, "%s", GetKivMessage(kMessageNomPiece));
  fNomPiece.InitStr(nom);
}

ContourParam::~ContourParam() = default;

int16_t ContourParam::Write(TKivFile* file) const {
  int16_t s = ElemParam::Write(file);
  s |= fTexture.Write(file);
  s |= fEpaisseur.Write(file);
  s |= fHachure.Write(file);
  s |= fCouleur.Write(file);
  s |= file->Write(&fFerme);
  s |= file->Write(&fOption2);
  s |= file->Write(&fOption3);
  s |= file->Write(&fContour);
  s |= fReserve.Write(file);
  s |= fRayon.Write(file);
  s |= fHauteurPiece.Write(file);
  s |= fNbCotes.Write(file);
  s |= fNomPiece.Write(file);
  s |= fCouleurInterieur.Write(file);
  return s;
}

int16_t ContourParam::Read(TKivFile* file) {
  int16_t s = ElemParam::Read(file);
  s |= fTexture.Read(file);
  s |= fEpaisseur.Read(file);
  s |= fHachure.Read(file);
  s |= file->ReadEColor(&fCouleur);
  s |= file->Read(&fFerme);
  s |= file->Read(&fOption2);
  s |= file->Read(&fOption3);
  s |= file->Read(&fContour);
  s |= fReserve.Read(file);
  s |= fRayon.Read(file);
  s |= fHauteurPiece.Read(file);
  s |= fNbCotes.Read(file);
  s |= fNomPiece.Read(file);
  s |= file->ReadEColor(&fCouleurInterieur);
  return s;
}

void ContourParam::DoNeedDiskSpace(int32_t& size) const {
  ElemParam::DoNeedDiskSpace(size);
  fTexture.DoNeedDiskSpace(size);
  fEpaisseur.DoNeedDiskSpace(size);
  fHachure.DoNeedDiskSpace(size);
  fCouleur.DoNeedDiskSpace(size);
  size += 4;
  fReserve.DoNeedDiskSpace(size);
  fRayon.DoNeedDiskSpace(size);
  fHauteurPiece.DoNeedDiskSpace(size);
  fNbCotes.DoNeedDiskSpace(size);
  fNomPiece.DoNeedDiskSpace(size);
  fCouleurInterieur.DoNeedDiskSpace(size);
}
