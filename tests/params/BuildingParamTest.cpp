// The building-element blocks: stored sizes, defaults, round trips with every stored field changed
// (values and limits back, memory-only fields back to their defaults), field offsets, the colour
// conversion of old files, and the opening's derived sill, height or lintel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Palette.h"
#include "foundation/TKivFile.h"
#include "params/Acc2Param.h"
#include "params/Acc3Param.h"
#include "params/BlocParam.h"
#include "params/ElargirBlocParam.h"
#include "params/HuiParam.h"
#include "params/OuvParam.h"
#include "params/RaccordParam.h"
#include "support/MemoryFile.h"

namespace {

using namespace kivtest;

constexpr double kPi = TAngle::kPi;

// One block kind: its stored size, a change of every stored field and of the memory-only ones,
// and a check that a block read back holds the stored changes and the memory-only defaults.
struct CasBloc {
  std::string nom;
  int32_t taille;
  std::function<int32_t()> besoin;  // DoNeedDiskSpace of a new block
  std::function<std::vector<uint8_t>()> ecrireModifie;
  std::function<void(const std::vector<uint8_t>&)> relire;
};

template <class B>
CasBloc Cas(const std::string& nom, int32_t taille, std::function<void(B&)> modifier,
            std::function<void(B&)> verifier) {
  return CasBloc{nom, taille,
                 [] {
                   auto b = std::make_unique<B>();
                   int32_t size = 0;
                   b->DoNeedDiskSpace(size);
                   return size;
                 },
                 [modifier] {
                   B b;
                   modifier(b);
                   return Ecrire(b);
                 },
                 [verifier](const std::vector<uint8_t>& bytes) {
                   B b;
                   int32_t lus = 0;
                   EXPECT_EQ(Lire(b, bytes, 3, &lus), 0);
                   EXPECT_EQ(lus, static_cast<int32_t>(bytes.size()));
                   verifier(b);
                   EXPECT_EQ(Ecrire(b), bytes);
                   // A short record is a failure.
                   B c;
                   EXPECT_NE(Lire(c, std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)), 0);
                 }};
}

void ModifierElem(ElemParam& e) {
  e.fCalque.Set(9);
  e.fReference.Set(77);
  e.fDessins.SetON(3);
  e.fOption2 = 5;
}

void VerifierElem(ElemParam& e) {
  EXPECT_EQ(e.fCalque.GetValeur(), 9);
  EXPECT_EQ(e.fReference.GetValeur(), 77);
  EXPECT_TRUE(e.fDessins.IsOn(3));
  EXPECT_EQ(e.fOption2, 5);
}

std::vector<CasBloc> TousLesBlocs() {
  return {
      Cas<BlocParam>(
          "BlocParam", 229,
          [](BlocParam& b) {
            ModifierElem(b);
            b.fCouleur.Set(0x123456);
            b.fAttribut = -3;
            b.fBase.Set(-5000);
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
            b.fAngleLimite1.SetAngleDegres(10);
            b.fAngleLimite2.SetAngleDegres(20);
            b.fAncrageCentre.Set(8);
          },
          [](BlocParam& b) {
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
            EXPECT_EQ(b.fAngleLimite1.GetAngleRadian(), -kPi);
            EXPECT_NEAR(b.fAngleLimite2.GetAngleDegres(), 179.99, 1e-9);
            EXPECT_EQ(b.fAncrageCentre.GetValeur(), 20);
          }),
      Cas<OuvParam>(
          "OuvParam", 178,
          [](OuvParam& o) {
            ModifierElem(o);
            o.fLargeur.Set(90000);
            o.fHauteur.Set(210000);
            o.fAllege.Set(-1000);
            o.fLinteau.Set(209000);
            o.fProfondeur.SetLimits(0, 5e5);
            o.fProfondeur.Set(30000);
            o.fCalcul = kOuvCalculAllege;
            o.fOptions[0] = 4;
            o.fOptions[3] = 0;
            o.fSansTableau = 1;
            o.fGardeHistorique = 1;
            o.fOptionBase = 1;
            o.fVert = 1;
          },
          [](OuvParam& o) {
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
          }),
      Cas<HuiParam>(
          "HuiParam", 118,
          [](HuiParam& h) {
            ModifierElem(h);
            h.fEchelle.Set(2.5);
            h.fHuisserie.Set(44);
            h.fAngle.Set(0.25);
            h.fPointInsertion.Set(3);
            h.fAutoY = 0;
            h.fOptionCouleur = 1;
          },
          [](HuiParam& h) {
            VerifierElem(h);
            EXPECT_EQ(h.fEchelle.Get(), 2.5);
            EXPECT_EQ(h.fHuisserie.GetValeur(), 44u);
            EXPECT_EQ(h.fAngle.Get(), 0.25);
            EXPECT_EQ(h.fPointInsertion.GetValeur(), 3);
            EXPECT_EQ(h.fAutoX, 1);
            EXPECT_EQ(h.fAutoY, 0);
            EXPECT_EQ(h.fOptionCouleur, 1);
          }),
      Cas<Acc3Param>(
          "Acc3Param", 214,
          [](Acc3Param& a) {
            ModifierElem(a);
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
          },
          [](Acc3Param& a) {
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
          }),
      Cas<Acc2Param>(
          "Acc2Param", 114,
          [](Acc2Param& a) {
            ModifierElem(a);
            a.fEchelle.Set(0.5);
            a.fAngle.Set(1.5);
            a.fBibliotheque.Set(3);
            a.fDessin.Set(4);
            a.fDessinsAffiches.SetON(2);
            a.fReglageCalque2.Set(5);
          },
          [](Acc2Param& a) {
            VerifierElem(a);
            EXPECT_EQ(a.fEchelle.Get(), 0.5);
            EXPECT_EQ(a.fAngle.Get(), 1.5);
            EXPECT_EQ(a.fBibliotheque.GetValeur(), 3u);
            EXPECT_EQ(a.fDessin.GetValeur(), 4);
            EXPECT_FALSE(a.fDessinsAffiches.IsOn(2));
            EXPECT_EQ(a.fReglageCalque2.GetValeur(), 0u);
          }),
      Cas<RaccordParam>(
          "RaccordParam", 73,
          [](RaccordParam& r) {
            ModifierElem(r);
            r.fCoupe.Set(2500);
            r.fRaccord = 0;
          },
          [](RaccordParam& r) {
            VerifierElem(r);
            EXPECT_EQ(r.fCoupe.Get(), 2500);
            EXPECT_EQ(r.fRaccord, 0);
          }),
      Cas<ElargirBlocParam>(
          "ElargirBlocParam", 48,
          [](ElargirBlocParam& e) {
            e.fElargissement.Set(-300);
            e.fAngle.SetAngleIntervalleMini(0);
            e.fAngle.Set(5.0);
          },
          [](ElargirBlocParam& e) {
            EXPECT_EQ(e.fElargissement.Get(), -300);
            EXPECT_EQ(e.fAngle.Get(), 5.0);
            EXPECT_EQ(e.fAngle.Min(), 0);
          }),
  };
}

}  // namespace

TEST(BuildingParamTest, StoredSizesAndRoundTrips) {
  for (const CasBloc& cas : TousLesBlocs()) {
    SCOPED_TRACE(cas.nom);
    EXPECT_EQ(cas.besoin(), cas.taille);
    const std::vector<uint8_t> bytes = cas.ecrireModifie();
    ASSERT_EQ(static_cast<int32_t>(bytes.size()), cas.taille);
    cas.relire(bytes);
  }
}

TEST(BuildingParamTest, Defaults) {
  BlocParam bloc;
  OuvParam ouv;
  HuiParam hui;
  Acc3Param acc3;
  Acc2Param acc2;
  RaccordParam raccord;
  ElargirBlocParam elargir;
  struct Valeur {
    const char* champ;
    double valeur;
    double attendu;
  };
  const Valeur table[] = {
      // A new document's first wall: 2.5 m high, 0.4 m thick, centred on the line, plain ends.
      {"bloc titre", static_cast<double>(bloc.GetTitre()), 101},
      {"bloc calque", static_cast<double>(bloc.fCalque.GetValeur()), 1},
      {"bloc couleur", static_cast<double>(bloc.fCouleur.GetValeur()),
       static_cast<double>(ColorFromClut(0))},
      {"bloc hauteur", bloc.fHauteur.Get(), 250000},
      {"bloc hauteur min", bloc.fHauteur.Min(), 1},
      {"bloc hauteur max", bloc.fHauteur.Max(), 2e20},
      {"bloc largeur", bloc.fLargeur.Get(), 40000},
      {"bloc largeur min", bloc.fLargeur.Min(), 1},
      {"bloc longueur", bloc.fLongueur.Get(), 100000},
      {"bloc base", bloc.fBase.Get(), 0},
      {"bloc angle", bloc.fAngle.Get(), kPi / 4},
      {"bloc angle min", bloc.fAngle.Min(), -kPi},
      {"bloc position", static_cast<double>(bloc.fPosition), kBlocCentre},
      {"bloc debut", static_cast<double>(bloc.fJonctionDebut), kJonctionSimple},
      {"bloc fin", static_cast<double>(bloc.fJonctionFin), kJonctionSimple},
      {"bloc limite 1", bloc.fAngleLimite1.GetAngleDegres(), -180},
      {"bloc ancrage", static_cast<double>(bloc.fAncrageCentre.GetValeur()), 20},
      {"ouv titre", static_cast<double>(ouv.GetTitre()), 102},
      {"ouv largeur", ouv.fLargeur.Get(), 140000},
      {"ouv hauteur", ouv.fHauteur.Get(), 120000},
      {"ouv hauteur min", ouv.fHauteur.Min(), 1},
      {"ouv allege", ouv.fAllege.Get(), 80000},
      {"ouv linteau", ouv.fLinteau.Get(), 200000},
      {"ouv profondeur", ouv.fProfondeur.Get(), 200000},
      {"ouv profondeur min", ouv.fProfondeur.Min(), 0},
      {"ouv calcul", static_cast<double>(ouv.fCalcul), kOuvCalculLinteau},
      {"ouv option 4", static_cast<double>(ouv.fOptions[3]), 1},
      {"hui titre", static_cast<double>(hui.GetTitre()), 108},
      {"hui echelle", hui.fEchelle.Get(), 1},
      {"hui insertion", static_cast<double>(hui.fPointInsertion.GetValeur()), 8},
      {"hui auto z", static_cast<double>(hui.fAutoZ), 1},
      {"acc3 titre", static_cast<double>(acc3.GetTitre()), 107},
      {"acc3 echelle z", acc3.fEchelleZ.Get(), 1},
      {"acc3 pas y", acc3.fPasY.Get(), 100000},
      {"acc2 titre", static_cast<double>(acc2.GetTitre()), 109},
      {"acc2 bibliotheque", static_cast<double>(acc2.fBibliotheque.GetValeur()), 1},
      {"acc2 dessin", static_cast<double>(acc2.fDessin.GetValeur()), 1},
      {"acc2 dessins affiches", static_cast<double>(acc2.fDessinsAffiches.IsOn(1)), 0},
      {"raccord titre", static_cast<double>(raccord.GetTitre()), 113},
      {"raccord calque", static_cast<double>(raccord.fCalque.GetValeur()), 2},
      {"raccord coupe", raccord.fCoupe.Get(), 10000},
      {"raccord switch", static_cast<double>(raccord.fRaccord), 1},
      {"elargir", elargir.fElargissement.Get(), 10000},
      {"elargir angle", elargir.fAngle.Get(), 15 * kPi / 180},
  };
  for (const Valeur& v : table) EXPECT_DOUBLE_EQ(v.valeur, v.attendu) << v.champ;
  EXPECT_NEAR(bloc.fAngleLimite2.GetAngleDegres(), 179.99, 1e-9);
}

TEST(BuildingParamTest, FieldsLieAtTheirStoredOffsets) {
  BlocParam bloc;
  bloc.fAttribut = 0x01020304;
  bloc.fPosition = kBlocGauche;
  bloc.fOptionJonction = 7;
  std::vector<uint8_t> b = Ecrire(bloc);
  EXPECT_EQ(A<uint32_t>(b, 48), ColorFromClut(0));  // colour after the common part
  EXPECT_EQ(A<int32_t>(b, 60), 0x01020304);         // attribute
  EXPECT_EQ(A<double>(b, 88), 250000.0);            // height after the base
  EXPECT_EQ(A<double>(b, 96), 1.0);                 // its minimum
  EXPECT_EQ(A<int32_t>(b, 190), kBlocGauche);       // side after the spare long and short
  EXPECT_EQ(b[204], 7);                             // join option
  EXPECT_EQ(A<double>(b, 205), 0.0);                // slope last

  OuvParam ouv;
  ouv.fCalcul = kOuvCalculHauteur;
  b = Ecrire(ouv);
  EXPECT_EQ(A<double>(b, 96), 80000.0);  // sill
  EXPECT_EQ(A<int32_t>(b, 168), kOuvCalculHauteur);
  EXPECT_EQ(b[175], 1);  // fourth option byte

  RaccordParam raccord;
  b = Ecrire(raccord);
  EXPECT_EQ(A<uint16_t>(b, 0), 2);
  EXPECT_EQ(A<double>(b, 48), 10000.0);
  EXPECT_EQ(b[72], 1);
}

TEST(BuildingParamTest, ColourIndexesOfOldFilesBecomeColours) {
  BlocParam bloc;
  bloc.fCouleur.Set(4);
  bloc.fCouleur.SetLimits(0, 100);
  const std::vector<uint8_t> bytes = Ecrire(bloc);

  BlocParam ancien;
  EXPECT_EQ(Lire(ancien, bytes, 2), 0);
  EXPECT_EQ(ancien.fCouleur.GetValeur(), Index2BColor(4));
  EXPECT_EQ(ancien.fCouleur.Max(), EULong().Max());  // default limits
  EXPECT_EQ(ancien.fHauteur.Get(), 250000);          // the rest follows in place

  BlocParam recent;
  EXPECT_EQ(Lire(recent, bytes, 3), 0);
  EXPECT_EQ(recent.fCouleur.GetValeur(), 4u);
}

TEST(BuildingParamTest, OpeningDerivesOneOfSillHeightLintel) {
  struct Cas {
    int32_t calcul;
    double allege, hauteur, linteau;  // after an edit
    double attenduAllege, attenduHauteur, attenduLinteau;
  };
  const Cas table[] = {
      // The sill edited to 1 m: the lintel follows.
      {kOuvCalculLinteau, 100000, 120000, 200000, 100000, 120000, 220000},
      // The sill edited to 1 m: the height follows.
      {kOuvCalculHauteur, 100000, 120000, 200000, 100000, 100000, 200000},
      // Any edit: the sill is reset from lintel and height.
      {kOuvCalculAllege, 100000, 150000, 200000, 50000, 150000, 200000},
      // A derived height below its minimum stays at the minimum.
      {kOuvCalculHauteur, 250000, 120000, 200000, 250000, 1, 200000},
  };
  for (const Cas& c : table) {
    SCOPED_TRACE(c.calcul);
    OuvParam o;
    o.fCalcul = c.calcul;
    o.fAllege.Set(c.allege);
    o.fHauteur.Set(c.hauteur);
    o.fLinteau.Set(c.linteau);
    o.Calculer();
    EXPECT_EQ(o.fAllege.Get(), c.attenduAllege);
    EXPECT_EQ(o.fHauteur.Get(), c.attenduHauteur);
    EXPECT_EQ(o.fLinteau.Get(), c.attenduLinteau);
  }
}
