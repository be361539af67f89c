// The table of the stored parameter blocks (tests/support/StoredRecords.h): one row per block,
// its stored size and a change of its stored fields, with what a block read back must hold (stored
// changes back, limits included; memory-only fields at their defaults; the title not stored).
#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>

#include "foundation/TAngle.h"
#include "params/Acc2Param.h"
#include "params/Acc3Param.h"
#include "params/BlocParam.h"
#include "params/CercleParam.h"
#include "params/ContourParam.h"
#include "params/CotaParam.h"
#include "params/CoupeParam.h"
#include "params/ElargirBlocParam.h"
#include "params/ElemParam.h"
#include "params/HuiParam.h"
#include "params/OuvParam.h"
#include "params/PersParam.h"
#include "params/PntBParam.h"
#include "params/PreferenceApp.h"
#include "params/PrintingParam.h"
#include "params/RaccordParam.h"
#include "params/SegParam.h"
#include "params/TexteParam.h"
#include "params/Trame.h"
#include "params/ViewParams.h"
#include "support/StoredRecords.h"

namespace {

// Radians in one degree, about 0.01745. Needed where an angle field is given its value through
// Set, which the rows below feed with radians, while SetAngleDegres takes degrees directly.
// ProjParam's 20 * kDegStocke is thus about 0.349.
constexpr double kDegStocke = std::numbers::pi / 180.0;

// Changes the fields that blocks built on ElemParam have in common. A row calls it first in its
// Changer and then adds its own changes. The values are repeated as literals in VerifierElem, so a
// number altered here must be altered there too, or every row calling the pair fails.
void ModifierElem(ElemParam& e) {
  e.fCalque.Set(9);
  e.fReference.Set(77);
  e.fDessins.SetON(3);
  e.fOption2 = 5;
}

// Counterpart of ModifierElem, called at the start of a Verifier on the block that was read back.
// It looks at the common fields through the base type, so a derived block that loses its common
// part fails here before its own fields are compared.
void VerifierElem(ElemParam& e) {
  EXPECT_EQ(e.fCalque.GetValeur(), 9);
  EXPECT_EQ(e.fReference.GetValeur(), 77);
  EXPECT_TRUE(e.fDessins.IsOn(3));
  EXPECT_EQ(e.fOption2, 5);
}

}  // namespace

namespace kivtest {

// ---- The common part and the building blocks ----

template <>
struct Ligne<ElemParam> {
  // Size of the stored record in bytes, written as a literal rather than a sizeof: memory-only
  // fields and padding do not count. Adding, removing or widening a stored field changes this
  // number and the layout of existing files with it.
  static constexpr int32_t kTaille = 48;
  static void Changer(ElemParam& e) {
    ModifierElem(e);
    // Limits are stored beside the value, so they are changed as well. The 9 already set by
    // ModifierElem lies within 1 to 300 and Verifier can expect it unchanged.
    e.fCalque.SetLimits(1, 300);
    // A value that must not come back: the title is not in the record, so the block read holds
    // kTitreElemParam from its own construction and not 999.
    e.fTitre = 999;
  }
  static void Verifier(ElemParam& e) {
    VerifierElem(e);
    EXPECT_EQ(e.fCalque.Max(), 300);
    EXPECT_EQ(e.GetTitre(), kTitreElemParam);
  }
};

template <>
struct Ligne<BlocParam> {
  static constexpr int32_t kTaille = 229;
  static void Changer(BlocParam& b) {
    ModifierElem(b);
    b.fCouleur.Set(0x123456);
    // Negative values here and in fBase show that the sign survives storage; a field read back as
    // unsigned would not compare equal to -3.
    b.fAttribut = -3;
    b.fBase.Set(-5000);
    // Limits first, then the value: 300000 is set under the same range, 10 to 1e6, that is stored
    // with it and checked after reading.
    b.fHauteur.SetLimits(10, 1e6);
    b.fHauteur.Set(300000);
    b.fLongueur.Set(120000);
    b.fLargeur.Set(20000);
    b.fAngle.Set(1.0);
    b.fReserveLong = 11;
    b.fReserveShort = 12;
    b.fPosition = kBlocDroite;
    b.fJonctionDebut = kJonctionL;
    b.fJonctionFin = kJonctionT;
    b.fVert = 1;
    b.fTransfert = 2;
    b.fOptionJonction = 3;
    b.fPente.Set(-0.5);
    // These two angles and fAncrageCentre are moved away from their defaults on purpose. Were they
    // left alone, Verifier could not tell a field that is not stored from one that is stored and
    // read back.
    b.fAngleLimite1.SetAngleDegres(10);
    b.fAngleLimite2.SetAngleDegres(20);
    b.fAncrageCentre.Set(8);
  }
  static void Verifier(BlocParam& b) {
    VerifierElem(b);
    EXPECT_EQ(b.fCouleur.GetValeur(), 0x123456u);
    EXPECT_EQ(b.fAttribut, -3);
    EXPECT_EQ(b.fBase.Get(), -5000);
    EXPECT_EQ(b.fHauteur.Get(), 300000);
    EXPECT_EQ(b.fHauteur.Min(), 10);
    EXPECT_EQ(b.fHauteur.Max(), 1e6);
    EXPECT_EQ(b.fLongueur.Get(), 120000);
    EXPECT_EQ(b.fLargeur.Get(), 20000);
    EXPECT_EQ(b.fAngle.Get(), 1.0);
    EXPECT_EQ(b.fReserveLong, 11);
    EXPECT_EQ(b.fReserveShort, 12);
    EXPECT_EQ(b.fPosition, kBlocDroite);
    EXPECT_EQ(b.fJonctionDebut, kJonctionL);
    EXPECT_EQ(b.fJonctionFin, kJonctionT);
    EXPECT_EQ(b.fVert, 1);
    EXPECT_EQ(b.fTransfert, 2);
    EXPECT_EQ(b.fOptionJonction, 3);
    EXPECT_EQ(b.fPente.Get(), -0.5);
    // Held in memory only: back to the defaults.
    EXPECT_EQ(b.fAngleLimite1.GetAngleRadian(), -std::numbers::pi);
    // Compared with a tolerance because the angle is also available in radians, and a conversion
    // between radians and degrees can round the last digits. The 20 degrees set in Changer must be
    // gone.
    EXPECT_NEAR(b.fAngleLimite2.GetAngleDegres(), 179.99, 1e-9);
    EXPECT_EQ(b.fAncrageCentre.GetValeur(), 20);
  }
};

template <>
struct Ligne<OuvParam> {
  static constexpr int32_t kTaille = 178;
  static void Changer(OuvParam& o) {
    ModifierElem(o);
    o.fLargeur.Set(90000);
    o.fHauteur.Set(210000);
    o.fAllege.Set(-1000);
    // The three heights agree with one another: -1000 + 210000 = 209000. The expected values
    // therefore hold whether a height is read as stored or worked out from the other two.
    o.fLinteau.Set(209000);
    o.fProfondeur.SetLimits(0, 5e5);
    o.fProfondeur.Set(30000);
    o.fCalcul = kOuvCalculAllege;
    o.fOptions[0] = 4;
    o.fOptions[3] = 0;
    o.fSansTableau = 1;
    o.fGardeHistorique = 1;
    // Set to 1 but expected as 0 after reading, as is fVert below: neither is part of the record.
    // BlocParam has a field of the same name, fVert, that is stored, so the two rows differ on it.
    o.fOptionBase = 1;
    o.fVert = 1;
  }
  static void Verifier(OuvParam& o) {
    VerifierElem(o);
    EXPECT_EQ(o.fLargeur.Get(), 90000);
    EXPECT_EQ(o.fHauteur.Get(), 210000);
    EXPECT_EQ(o.fAllege.Get(), -1000);
    EXPECT_EQ(o.fLinteau.Get(), 209000);
    EXPECT_EQ(o.fProfondeur.Get(), 30000);
    EXPECT_EQ(o.fProfondeur.Max(), 5e5);
    EXPECT_EQ(o.fCalcul, kOuvCalculAllege);
    EXPECT_EQ(o.fOptions[0], 4);
    EXPECT_EQ(o.fOptions[3], 0);
    EXPECT_EQ(o.fSansTableau, 1);
    EXPECT_EQ(o.fGardeHistorique, 1);
    EXPECT_EQ(o.fOptionBase, 0);
    EXPECT_EQ(o.fVert, 0);
  }
};

template <>
struct Ligne<HuiParam> {
  static constexpr int32_t kTaille = 118;
  static void Changer(HuiParam& h) {
    ModifierElem(h);
    h.fEchelle.Set(2.5);
    h.fHuisserie.Set(44);
    h.fAngle.Set(0.25);
    h.fPointInsertion.Set(3);
    h.fAutoY = 0;
    h.fOptionCouleur = 1;
  }
  static void Verifier(HuiParam& h) {
    VerifierElem(h);
    EXPECT_EQ(h.fEchelle.Get(), 2.5);
    EXPECT_EQ(h.fHuisserie.GetValeur(), 44u);
    EXPECT_EQ(h.fAngle.Get(), 0.25);
    EXPECT_EQ(h.fPointInsertion.GetValeur(), 3);
    // Changer leaves fAutoX alone, so 1 is its default. With fAutoY at 0, a read that took one
    // flag for the other would show.
    EXPECT_EQ(h.fAutoX, 1);
    EXPECT_EQ(h.fAutoY, 0);
    EXPECT_EQ(h.fOptionCouleur, 1);
  }
};

template <>
struct Ligne<Acc3Param> {
  static constexpr int32_t kTaille = 214;
  static void Changer(Acc3Param& a) {
    ModifierElem(a);
    // The scales get three different values, 2, 3 and 4, as do the steps below with 7000 and 8000.
    // Equal values would hide a read that takes the axes in another order than the write.
    a.fEchelleX.Set(2);
    a.fEchelleY.Set(3);
    a.fEchelleZ.Set(4);
    a.fAccessoire.Set(6);
    a.fPasX.Set(7000);
    a.fPasY.Set(8000);
    a.fAngle.Set(0.5);
    a.fPointInsertion.Set(9);
    a.fVertical = 1;
    a.fOptions[2] = 2;
  }
  static void Verifier(Acc3Param& a) {
    VerifierElem(a);
    EXPECT_EQ(a.fEchelleX.Get(), 2);
    EXPECT_EQ(a.fEchelleY.Get(), 3);
    EXPECT_EQ(a.fEchelleZ.Get(), 4);
    EXPECT_EQ(a.fAccessoire.GetValeur(), 6u);
    EXPECT_EQ(a.fPasX.Get(), 7000);
    EXPECT_EQ(a.fPasY.Get(), 8000);
    EXPECT_EQ(a.fAngle.Get(), 0.5);
    EXPECT_EQ(a.fPointInsertion.GetValeur(), 9);
    EXPECT_EQ(a.fVertical, 1);
    EXPECT_EQ(a.fOptions[2], 2);
  }
};

template <>
struct Ligne<Acc2Param> {
  // The size fits the stored fields alone: 48 for the common part, 24 each for fEchelle and
  // fAngle, 12 for fBibliotheque and 6 for fDessin make 114. This leaves no room for
  // fDessinsAffiches or fCoupe.
  static constexpr int32_t kTaille = 114;
  static void Changer(Acc2Param& a) {
    ModifierElem(a);
    a.fEchelle.Set(0.5);
    a.fAngle.Set(1.5);
    a.fBibliotheque.Set(3);
    a.fDessin.Set(4);
    a.fDessinsAffiches.SetON(2);
    a.fCoupe.Set(5);
  }
  static void Verifier(Acc2Param& a) {
    VerifierElem(a);
    EXPECT_EQ(a.fEchelle.Get(), 0.5);
    EXPECT_EQ(a.fAngle.Get(), 1.5);
    EXPECT_EQ(a.fBibliotheque.GetValeur(), 3u);
    EXPECT_EQ(a.fDessin.GetValeur(), 4);
    // Drawing 2 was switched on and fCoupe set to 5 before writing; both are back at their
    // defaults because they are held in memory only.
    EXPECT_FALSE(a.fDessinsAffiches.IsOn(2));
    EXPECT_EQ(a.fCoupe.GetValeur(), 0u);
  }
};

template <>
struct Ligne<RaccordParam> {
  // 48 for the common part, 24 for fCoupe as a value with its two limits, and 1 for the flag
  // fRaccord: 73.
  static constexpr int32_t kTaille = 73;
  static void Changer(RaccordParam& r) {
    ModifierElem(r);
    r.fCoupe.Set(2500);
    r.fRaccord = 0;
  }
  static void Verifier(RaccordParam& r) {
    VerifierElem(r);
    EXPECT_EQ(r.fCoupe.Get(), 2500);
    EXPECT_EQ(r.fRaccord, 0);
  }
};

template <>
struct Ligne<ElargirBlocParam> {
  // The same figure as ElemParam's, but from other contents: two ranged values of 24 bytes each.
  // This row has no common part to change, hence no call to ModifierElem or VerifierElem.
  static constexpr int32_t kTaille = 48;
  static void Changer(ElargirBlocParam& e) {
    e.fElargissement.Set(-300);
    // Must come before the Set: 5.0 radians is about 286 degrees, beyond pi, so the interval is
    // first made to start at 0. The moved minimum is itself stored, and Verifier checks it.
    e.fAngle.SetAngleIntervalleMini(0);
    e.fAngle.Set(5.0);
  }
  static void Verifier(ElargirBlocParam& e) {
    EXPECT_EQ(e.fElargissement.Get(), -300);
    EXPECT_EQ(e.fAngle.Get(), 5.0);
    EXPECT_EQ(e.fAngle.Min(), 0);
  }
};

// ---- The drafting blocks ----

template <>
struct Ligne<SegParam> {
  static constexpr int32_t kTaille = 164;
  static void Changer(SegParam& p) {
    ModifierElem(p);
    p.fEpaisseur.Set(3);
    p.fPas.SetLimits(50, 1e6);
    // Set after the limits, inside 50 to 1e6. Verifier reads all three numbers back, so a record
    // that kept the value but lost its range would fail.
    p.fPas.Set(25000);
    p.fAngle.SetAngleDegres(-30);
    p.fTypeSegment = 1;
  }
  static void Verifier(SegParam& p) {
    VerifierElem(p);
    EXPECT_EQ(p.fPas.Get(), 25000.0);
    EXPECT_EQ(p.fPas.Min(), 50.0);
    EXPECT_EQ(p.fPas.Max(), 1e6);
    EXPECT_EQ(p.GetTitre(), kTitreSegParam);
  }
};

template <>
struct Ligne<CercleParam> {
  static constexpr int32_t kTaille = 144;
  static void Changer(CercleParam& p) {
    ModifierElem(p);
    p.fAngleDebut.Set(10);
    p.fRayon.SetLimits(1, 5e5);
    p.fRayon.Set(7000);
  }
  static void Verifier(CercleParam& p) {
    VerifierElem(p);
    EXPECT_EQ(p.fRayon.Get(), 7000.0);
    EXPECT_EQ(p.fRayon.Max(), 5e5);
    EXPECT_EQ(p.GetTitre(), kTitreCercleParam);
  }
};

template <>
struct Ligne<ContourParam> {
  static constexpr int32_t kTaille = 2224;
  static void Changer(ContourParam& p) {
    ModifierElem(p);
    // A local array and not a literal passed directly, since C++ does not convert a string literal
    // to a plain char pointer.
    char nom[] = "Kitchen";
    p.fNomPiece.SetStr(nom);
    p.fHachure.Set(4u);
    p.fContour = 0;
    p.fUni = 1;
  }
  static void Verifier(ContourParam& p) {
    VerifierElem(p);
    // Compares the characters; EXPECT_EQ on two char pointers would compare addresses.
    EXPECT_STREQ(p.fNomPiece.GetPtr(), "Kitchen");
    EXPECT_EQ(p.fHachure.GetValeur(), 4u);
    EXPECT_EQ(p.fContour, 0);
    EXPECT_EQ(p.fUni, 0);  // held in memory only
    EXPECT_EQ(p.GetTitre(), kTitreContourParam);
  }
};

template <>
struct Ligne<TexteParam> {
  static constexpr int32_t kTaille = 175;
  static void Changer(TexteParam& p) {
    ModifierElem(p);
    p.fStyle.Set(3u);
    p.fPosEtiquette2.Set(-2);
    p.fAttache.SetLimits(0, 8);
    p.fAttache.Set(6);
  }
  static void Verifier(TexteParam& p) {
    VerifierElem(p);
    EXPECT_EQ(p.fStyle.GetValeur(), 3u);
    EXPECT_EQ(p.fAttache.GetValeur(), 6);
    EXPECT_EQ(p.GetTitre(), kTitreTexteParam);
  }
};

template <>
struct Ligne<CotaParam> {
  static constexpr int32_t kTaille = 169;
  static void Changer(CotaParam& p) {
    ModifierElem(p);
    p.fHistorique = 0;
    p.fAngle.SetAngleDegres(90);
    p.fReserve = 1;
  }
  static void Verifier(CotaParam& p) {
    VerifierElem(p);
    EXPECT_EQ(p.fHistorique, 0);
    EXPECT_EQ(p.fReserve, 0);  // held in memory only
    EXPECT_EQ(p.GetTitre(), kTitreCotaParam);
  }
};

template <>
struct Ligne<PntBParam> {
  static constexpr int32_t kTaille = 144;
  static void Changer(PntBParam& p) {
    ModifierElem(p);
    p.fProportion.Set(12.5);
    p.fNombre.Set(17u);
  }
  static void Verifier(PntBParam& p) {
    VerifierElem(p);
    EXPECT_EQ(p.fProportion.Get(), 12.5);
    EXPECT_EQ(p.fNombre.GetValeur(), 17u);
    EXPECT_EQ(p.GetTitre(), kTitrePntBParam);
  }
};

// ---- Grid, printing, perspective and section ----

template <>
struct Ligne<Trame> {
  static constexpr int32_t kTaille = 252;
  // From this row on there is no Verifier: the row gives a size and a change, and the shared suite
  // has to accept a Ligne without that function. Add one where particular fields must be checked
  // by value.
  static void Changer(Trame& t) {
    t.fOrigineX.Set(25000);
    t.fVisible = 1;
    t.fAngle.SetAngleDegres(30);
    t.fType = kTramePolaire;
    t.fValeurCourte.SetLimits(0, 9);
    t.fValeurCourte.Set(8);
  }
};

template <>
struct Ligne<PrintingParam> {
  // 27 bytes of page counts, frame and pen flags, then five pens of 36 bytes: 27 + 5 * 36 = 207.
  static constexpr int32_t kTaille = 207;
  static void Changer(PrintingParam& p) {
    p.fNbPagesV.SetLimits(1, 20);
    p.fNbPagesV.Set(2);
    p.fCadreVisible = 1;
    // The last pen's colour is the last field of the record. It starts at 27 + 36 * 4 + 24 = 195
    // and takes 12 bytes with its limits, ending at 207, so a record cut short would lose part of
    // it.
    p.fCouleur[PrintingParam::kNbPlumes - 1].Set(0x00100000u);
  }
};

template <>
struct Ligne<PersParam> {
  static constexpr int32_t kTaille = 184;
  static void Changer(PersParam& p) {
    p.fSegments = 1;
    p.fCouleurOmbrage.Set(0x00123456u);
    p.fLatitude.Set(0.5);
    p.fEtatPers = 1;
    p.fDessins.SetON(7);
  }
};

template <>
struct Ligne<CoupeParam> {
  static constexpr int32_t kTaille = 421;
  static void Changer(CoupeParam& c) {
    c.fNbPlans.Set(3);
    c.fRendu[4].fMode = CoupeRendu::kMode2;
    // Index 3 is not below the 3 given to fNbPlans above, so the change also reaches an entry
    // beyond that count.
    c.fPlan[3].fUseRemplissage = 1;
    c.fPlan[3].fCacher = 0;
  }
};

// ---- View, selection and manipulation blocks ----

template <>
struct Ligne<ProjParam> {
  static constexpr int32_t kTaille = 52;
  static void Changer(ProjParam& p) {
    p.fPas.SetLimits(10.0, 5000.0);
    p.fPas.Set(2500.0);
    p.fPasAngle.Set(20 * kDegStocke);
    p.fOption4 = 1;
  }
};

template <>
struct Ligne<GreenParam> {
  static constexpr int32_t kTaille = 55;
  static void Changer(GreenParam& p) {
    p.fChoixPlan = 3;
    p.fZoom = 1;
  }
};

template <>
struct Ligne<PrefSnap> {
  static constexpr int32_t kTaille = 10;
  static void Changer(PrefSnap& p) { p.SwapZSnap(); }
};

template <>
struct Ligne<PrefAff> {
  static constexpr int32_t kTaille = 62;
  static void Changer(PrefAff& p) {
    p.fMode[11] = PrefAff::kCache;
    p.fCouleur.Set(0x123456u);
  }
};

template <>
struct Ligne<SelectParam> {
  static constexpr int32_t kTaille = 187;
  static void Changer(SelectParam& p) {
    p.fRayon.Set(7);
    p.fSelectionBas.Set(-5.0);
  }
};

template <>
struct Ligne<RotParam> {
  static constexpr int32_t kTaille = 84;
  static void Changer(RotParam& p) { p.fNombre.Set(9); }
};

template <>
struct Ligne<DepParam> {
  static constexpr int32_t kTaille = 108;
  static void Changer(DepParam& p) { p.fLongueur4.Set(77.0); }
};

template <>
struct Ligne<BaseParam> {
  // The smallest record that still holds something: a single byte.
  static constexpr int32_t kTaille = 1;
  static void Changer(BaseParam& p) { p.fBoiteVisible = 1; }
};

template <>
struct Ligne<WindowParam> {
  static constexpr int32_t kTaille = 502;
  static void Changer(WindowParam& p) {
    // Four different numbers, so that sides stored or read in the wrong order cannot pass for one
    // another.
    p.fFenetre[WindowParam::kFenetreOutils] = LRect{1, 2, 3, 4};
    p.fPleineTaille[18] = 1;
  }
};

template <>
struct Ligne<TriParam> {
  static constexpr int32_t kTaille = 6;
  static void Changer(TriParam& p) { p.fTriCoupes = 5; }
};

template <>
struct Ligne<OpenGLParam> {
  // Nothing of this block is stored. fAccelere is changed all the same, to have a block that
  // differs from a new one while its record stays empty.
  static constexpr int32_t kTaille = 0;
  static void Changer(OpenGLParam& p) { p.fAccelere = 1; }
};

// ---- The application preferences' blocks ----

template <>
struct Ligne<ImportParam> {
  static constexpr int32_t kTaille = 69;
  static void Changer(ImportParam& p) {
    p.fRapport.Set(2.0);
    // The index follows kNbImport, so the change stays on the last entry if the table grows.
    p.fImport[kNbImport - 1] = 0;
  }
};

template <>
struct Ligne<DWGDXFParam> {
  static constexpr int32_t kTaille = 54;
  static void Changer(DWGDXFParam& p) {
    p.fUnites = 3;
    p.fFlag2 = 1;
  }
};

template <>
struct Ligne<PrefDess> {
  static constexpr int32_t kTaille = 4;
  static void Changer(PrefDess& p) { p.fModeDessin = 2; }
};

using Lignes =
    testing::Types<ElemParam, BlocParam, OuvParam, HuiParam, Acc3Param, Acc2Param, RaccordParam,
                   ElargirBlocParam, SegParam, CercleParam, ContourParam, TexteParam, CotaParam,
                   PntBParam, Trame, PrintingParam, PersParam, CoupeParam, ProjParam, GreenParam,
                   PrefSnap, PrefAff, SelectParam, RotParam, DepParam, BaseParam, WindowParam,
                   TriParam, OpenGLParam, ImportParam, DWGDXFParam, PrefDess>;
// Runs the suite once for each type in Lignes, with NomDeLigne supplying the names. A new block
// needs both a Ligne specialisation above this point and its type in the list: a specialisation
// alone compiles but is not tested.
INSTANTIATE_TYPED_TEST_SUITE_P(Params, EnregistrementTest, Lignes, NomDeLigne);

}  // namespace kivtest
