// Defaults, copies and file form of the perspective block. The stored part is 184 bytes; the
// lengths, tracking values and display switches held in memory survive copies but not the file.
#include "params/PersParam.h"

#include "foundation/FileArchive.h"
#include "foundation/Palette.h"
#include "foundation/TAngle.h"
#include "foundation/TKivFile.h"

// Holds the settings of the perspective and its sun, and moves them between memory and file.
// Construction gives a complete set of defaults, and both copy paths go through Copier, which
// carries the fields held in memory as well. Write, Read and DoNeedDiskSpace hand the object to
// the archive helpers, which run the one Transfer, so the three agree on the layout.
// GetDateHeliodon turns the stored day and time fields into a date.
PersParam::PersParam()
    : fSegments(1),
      fOption3(1),
      fOption4(1),
      fMonochrome(0),
      fCouleurTrait(ColorFromClut(0)),
      fCouleurOmbrage(ColorFromClut(4)),
      fFaces(0),
      fModeOmbre(0),
      fSelection(0),
      fReserve(0),
      fJour(14),
      fMois(7),
      fAnnee(2000),
      fHeure(15),
      fMinute(1),
      fLatitude(45.0 * TAngle::kPi / 180.0),
      fAttenuationOmbre(75),
      fAttenuationLumiere(0),
      fNord(0.0),
      fAngleVision(TAngle::kPi / 2.0),
      fEnvironnement(0),
      fCoupe(0),
      fEtatPers(0),
      fSensCoupe(0),
      fDialogue(0),
      fOption5(0),
      fOption6(0),
      fOption7(1),
      fOptionDessin(1),
      fSuivi{168000.0, 168000.0},
      fMenuOmbre(1),
      fCentrageAuto(0),
      fPersAffichee(0),
      fRedessinAuto(0) {
  // Hour and minute are bounded in their stored form, one above the clock value: 24 stands for 23
  // h and 60 for minute 59.
  fJour.SetLimits(1.0, 31.0);
  fMois.SetLimits(1.0, 12.0);
  fHeure.SetLimits(1.0, 24.0);
  fMinute.SetLimits(1.0, 60.0);
  fDessins.SetOFF(1);
  fDessins.SetON(128);
}

// The members are default-constructed first, then assigned by Copier; the base starts afresh and
// takes nothing from other.
PersParam::PersParam(const PersParam& other) : TObject() { Copier(other); }

PersParam& PersParam::operator=(const PersParam& other) {
  if (this != &other) Copier(other);
  return *this;
}

PersParam::~PersParam() = default;

// Fields are copied by hand, so a new member must be added here or copies silently lose it.
void PersParam::Copier(const PersParam& o) {
  fSegments = o.fSegments;
  fOption3 = o.fOption3;
  fOption4 = o.fOption4;
  fMonochrome = o.fMonochrome;
  fCouleurTrait = o.fCouleurTrait;
  fCouleurOmbrage = o.fCouleurOmbrage;
  fFaces = o.fFaces;
  fModeOmbre = o.fModeOmbre;
  fSelection = o.fSelection;
  fReserve = o.fReserve;
  fJour = o.fJour;
  fMois = o.fMois;
  fAnnee = o.fAnnee;
  fHeure = o.fHeure;
  fMinute = o.fMinute;
  fLatitude = o.fLatitude;
  fAttenuationOmbre = o.fAttenuationOmbre;
  fAttenuationLumiere = o.fAttenuationLumiere;
  fNord = o.fNord;
  fAngleVision = o.fAngleVision;
  fEnvironnement = o.fEnvironnement;
  fCoupe = o.fCoupe;
  fEtatPers = o.fEtatPers;
  fSensCoupe = o.fSensCoupe;
  fDialogue = o.fDialogue;
  fOption5 = o.fOption5;
  fOption6 = o.fOption6;
  fOption7 = o.fOption7;
  fOptionDessin = o.fOptionDessin;
  fDessins = o.fDessins;
  for (int i = 0; i < kNbLongueurs; ++i) fLongueur[i] = o.fLongueur[i];
  fSuivi[0] = o.fSuivi[0];
  fSuivi[1] = o.fSuivi[1];
  fMenuOmbre = o.fMenuOmbre;
  fCentrageAuto = o.fCentrageAuto;
  fPersAffichee = o.fPersAffichee;
  fRedessinAuto = o.fRedessinAuto;
}

// The order is the file layout: moving or inserting a field makes existing files misread, here and
// in the blocks that follow in the document's record. Fields left out, from fLongueur on, keep
// their current values through a Read.
template <class Archive>
void PersParam::Transfer(Archive& ar) {
  ar(fSegments, fOption3, fOption4, fMonochrome);
  ar.Colour(fCouleurTrait);
  ar.Colour(fCouleurOmbrage);
  ar(fFaces, fModeOmbre, fSelection, fReserve, fJour, fMois, fAnnee, fHeure, fMinute, fLatitude,
     fAttenuationOmbre, fAttenuationLumiere, fNord, fAngleVision, fEnvironnement, fCoupe, fEtatPers,
     fSensCoupe, fDialogue, fOption5, fOption6, fOption7, fOptionDessin, fDessins);
}

int16_t PersParam::Write(TKivFile* file) const { return WriteFields(*this, file); }

int16_t PersParam::Read(TKivFile* file) { return ReadFields(*this, file); }

void PersParam::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }

BDate PersParam::GetDateHeliodon() const {
  // With the defaults, hour 15 and minute 1 give 14:00:00 on 14 July 2000.
  return BDate(fAnnee.GetValeur(), fMois.GetValeur(), fJour.GetValeur(),
               static_cast<int16_t>(fHeure.GetValeur() - 1),
               static_cast<int16_t>(fMinute.GetValeur() - 1), 0);
}
