// CotaParam: defaults (dimension style 1, history kept) and the stored form.
#include "params/CotaParam.h"

#include "foundation/FileArchive.h"
#include "foundation/Palette.h"
#include "foundation/TKivFile.h"

// Gives colour, style and history explicit starting values, leaves the lengths and angle to their
// types' own defaults, and shares one field list among the file operations.
CotaParam::CotaParam() : fCouleur(ColorFromClut(0)), fStyle(1), fHistorique(1), fReserve(0) {
  fTitre = kTitreCotaParam;
}

CotaParam::~CotaParam() = default;

template <class Archive>
void CotaParam::Transfer(Archive& ar) {
  ElemParam::Transfer(ar);
  ar.Colour(fCouleur);
  // The three lengths go as one array, so changing kNbLongueurs would change the stored layout.
  ar(fStyle, fLongueur, fAngle, fHistorique);
}

int16_t CotaParam::Write(TKivFile* file) const { return WriteFields(*this, file); }

int16_t CotaParam::Read(TKivFile* file) { return ReadFields(*this, file); }

void CotaParam::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }
