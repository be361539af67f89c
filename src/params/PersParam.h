// PersParam: how the document's hidden-line perspectives and sections are computed and shown
// (lines or faces, colours, shadows and the sun, working environment and section). Held by the
// document's PreferenceDoc and copied whole by named drawings and saved views.
#pragma once

#include <cstdint>

#include "foundation/BDate.h"
#include "foundation/DFlag.h"
#include "foundation/ELBDD.h"
#include "foundation/EValue.h"
#include "foundation/TObject.h"

class TKivFile;

class PersParam : public TObject {
 public:
  static constexpr int kNbLongueurs = 12;

  PersParam();
  // Every field, those held in memory only included.
  PersParam(const PersParam& other);
  PersParam& operator=(const PersParam& other);
  ~PersParam();

  int16_t Write(TKivFile* file) const;
  int16_t Read(TKivFile* file);  // the two colours pass through the file's colour mapping
  void DoNeedDiskSpace(int32_t& size) const;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

  // The sun's date: year, month, day as stored, the hour and minute less 1, second 0.
  BDate GetDateHeliodon() const;

  // Stored, in this order.
  uint8_t fSegments;       // draw the visible segments ('segm')
  uint8_t fOption3;        // passed to the perspective engine
  uint8_t fOption4;        // passed to the perspective engine
  uint8_t fMonochrome;     // every segment in fCouleurTrait ('mono')
  EULong fCouleurTrait;    // ('coul')
  EULong fCouleurOmbrage;  // colour from which the grey shading of faces is derived
  uint8_t fFaces;          // compute and draw faces ('face')
  uint8_t fModeOmbre;      // shadow choice; the pop-up shows it plus 1
  uint8_t fSelection;      // only selected elements take part ('selc')
  uint8_t fReserve;
  EShort fJour;  // sun day, 1 to 31 ('mnuJ')
  EShort fMois;  // 1 to 12 ('mnuM')
  EShort fAnnee;
  EShort fHeure;                // hour plus 1, 1 to 24 ('mnuH')
  EShort fMinute;               // minute plus 1, 1 to 60 ('mnuI')
  EAngle fLatitude;             // ('lati')
  EUShort fAttenuationOmbre;    // percent ('onbr')
  EUShort fAttenuationLumiere;  // percent
  EAngle fNord;                 // direction of north ('nord')
  EAngle fAngleVision;          // ('visi')
  EUShort fEnvironnement;       // saved working environment, 0 for none ('plan')
  EUShort fCoupe;               // section of the section list applied ('stig')
  uint8_t fEtatPers;            // perspective state: 0 perspective, 1 section (with fPersAffichee)
  uint8_t fSensCoupe;           // ('sens')
  uint8_t fDialogue;            // read by the perspective dialog
  uint8_t fOption5;
  uint8_t fOption6;  // read when a named drawing is created
  uint8_t fOption7;
  int32_t fOptionDessin;  // read when a named drawing is created from the perspective
  DFlag fDessins;         // drawings given to the perspective's result
  // Held in memory only.
  ELBDD fLongueur[kNbLongueurs];
  double fSuivi[2];       // read by the perspective tool while it tracks the pointer
  EUShort fMenuOmbre;     // the shadow pop-up
  uint8_t fCentrageAuto;  // ('acen')
  uint8_t fPersAffichee;  // the views show the perspective
  uint8_t fRedessinAuto;  // ('auto')

 private:
  void Copier(const PersParam& other);
};
