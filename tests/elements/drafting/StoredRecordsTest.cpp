// The drafting folder's rows of the stored-record table (tests/support/StoredRecords.h): the
// contour and the room, each held in place with room for its block of a polyline and two arcs.
// A row writes the element record whole; reading takes its three leading longs (code, disk and
// memory sizes), which the database reads itself, then the element's own reader.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>

#include "elements/drafting/Contour.h"
#include "elements/drafting/ContourPiece.h"
#include "support/StoredRecords.h"

namespace {

template <class C>
struct Stocke {
  Stocke() : c(new (place) C) { c->SetTailleMax(sizeof place); }
  ~Stocke() { c->~C(); }
  Stocke(const Stocke&) = delete;
  Stocke& operator=(const Stocke&) = delete;

  int16_t Write(TKivFile* f) { return c->Write(f); }
  int16_t Read(TKivFile* f) {
    uint32_t entete[3] = {0, 0, 0};
    int16_t s = 0;
    for (uint32_t& v : entete) s |= f->Read(&v);
    return s | c->Read(f);
  }
  void DoNeedDiskSpace(int32_t& size) { c->DoNeedDiskSpace(size); }

  alignas(8) char place[sizeof(ContourPiece) + 512];
  C* c;
};

using ContourStocke = Stocke<Contour>;
using PieceStocke = Stocke<ContourPiece>;

// A polyline of three points and two arcs, every point at the origin until changed.
void PreparerContour(Contour& c) {
  const XPoint3 o;
  c.AddNewType(kSousElPolyligne, 3);
  for (int i = 0; i < 3; ++i) c.AddPt(&o);
  c.AddNewType(kSousElArcs, 2);
  for (int i = 0; i < 4; ++i) c.AddPt(&o);
  c.SetTaille(c.CalculTailleSansHist());
  // As any element read: its box and lists to build again.
  c.Modified();
}

void ChangerContour(Contour& c) {
  for (uint32_t i = 0; i < 7; ++i) {
    const XPoint3 p(1.5 * i, -2.25 * i, 1e9 + i);
    c.SetPt(&p, i);
  }
  c.SetCouleurInt(0x00123456);
  c.SetExt0Type(-3);
  c.SetExt1Type(4);
  c.SetExt2Type(8);
  c.SetExtVal(2500.5);
  c.SetNormal(XVecteur3(0, -0.0, 1000));
  c.SetBrosse(7);
  c.FlagON(kContourFerme | kContourRempli | kContourCouleurInt);
}

void VerifierContour(Contour& c) {
  EXPECT_EQ(c.GetNbPt(), 7u);
  XPoint3 p;
  c.GetPt(&p, 6);
  EXPECT_EQ(p, XPoint3(9, -13.5, 1e9 + 6));
  EXPECT_EQ(c.GetExt2Type(), 8);
  EXPECT_EQ(c.GetBrosse(), 7u);
}

}  // namespace

namespace kivtest {

template <>
struct Ligne<ContourStocke> {
  static constexpr int32_t kTaille = 92 + 50 + 4 + 72 + 4 + 96;
  static void Preparer(ContourStocke& s) { PreparerContour(*s.c); }
  static void Changer(ContourStocke& s) { ChangerContour(*s.c); }
  static void Verifier(ContourStocke& s) { VerifierContour(*s.c); }
};

template <>
struct Ligne<PieceStocke> {
  static constexpr int32_t kTaille = Ligne<ContourStocke>::kTaille + 2 + 8 + 40;
  static void Preparer(PieceStocke& s) {
    PreparerContour(*s.c);
    s.c->SetTexteBase("Room ^S");
  }
  static void Changer(PieceStocke& s) {
    ChangerContour(*s.c);
    s.c->SetTexteBase("Hall ^V");
    s.c->SetHauteurMoyenne(250000);
  }
  static void Verifier(PieceStocke& s) {
    VerifierContour(*s.c);
    char t[kTailleTextePiece];
    s.c->GetTexteBase(t);
    EXPECT_STREQ(t, "Hall ^V");
    EXPECT_EQ(s.c->GetHauteurMoyenne(), 250000.0);
  }
};

using LignesContour = testing::Types<ContourStocke, PieceStocke>;
INSTANTIATE_TYPED_TEST_SUITE_P(Drafting, EnregistrementTest, LignesContour, NomDeLigne);

}  // namespace kivtest
