// Tests of the undo ring: random sequences of additions, transformations, undos, redos and held
// steps checked against a plain model of the expected states, then the worked cases around the
// hold, the database pointer after a swap and a snapshot that cannot be made.
#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <vector>

#include "BaseDDEssai.h"
#include "platform/Memory.h"
#include "platform/framework/Dialogs.h"

using namespace basedd_essai;

using UndoTest = BaseDDTest;

namespace {

using Etat = std::vector<XPoint3>;

Etat Lire(BaseDD& b) {
  Etat e;
  for (uint32_t id = 1; id <= b.GetNbElem(); ++id) {
    ElemEssai* el = Elem(b, id);
    EXPECT_EQ(el->GetBase(), &b) << id;
    e.push_back(el->fPos);
  }
  b.Unlock();
  return e;
}

// The expected behaviour: at most four states to go back to, the newest first; a new change
// forgets every undone state.
struct Modele {
  Etat courant;
  std::deque<Etat> arriere;
  std::vector<Etat> avant;

  void Cliche() {
    arriere.push_front(courant);
    if (arriere.size() > 4) arriere.pop_back();
    avant.clear();
  }
  void Undo() {
    avant.push_back(courant);
    courant = arriere.front();
    arriere.pop_front();
  }
  void Redo() {
    arriere.push_front(courant);
    courant = avant.back();
    avant.pop_back();
  }
};

void ToutSelectionner(BaseDD& b) {
  for (uint32_t id = 1; id <= b.GetNbElem(); ++id) b.GetElemBase(id)->FlagON(kElemSelect);
  b.Unlock();
}

void Deplacer(BaseDD& b, Modele& m, double dx) {
  ToutSelectionner(b);
  TMatrice4 t;
  t.InitTranslate(dx, 0, 0);
  ASSERT_EQ(b.Transformer(t, 1), 0);
  for (XPoint3& p : m.courant) p.x += dx;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Model check

TEST_F(UndoTest, RandomSequencesFollowTheModel) {
  for (uint32_t graine = 1; graine <= 40; ++graine) {
    BaseDD b;
    ASSERT_EQ(b.IBaseDD(nullptr, 1, 1), 0);
    Modele m;
    std::mt19937 alea(graine);
    for (int pas = 0; pas < 60; ++pas) {
      const int choix = static_cast<int>(alea() % 10);
      const double x = static_cast<double>(alea() % 1000);
      if (choix < 3) {  // a tool adds an element with a snapshot
        m.Cliche();
        Ajouter(b, {XPoint3(x, pas, 0)}, 1);
        m.courant.push_back(XPoint3(x, pas, 0));
      } else if (choix < 5) {  // a command moves everything after taking a snapshot
        b.ReserveData();
        m.Cliche();
        Deplacer(b, m, x);
      } else if (choix == 5) {  // one step of several changes under the hold
        b.ReserveData();
        m.Cliche();
        b.SetHold(1);
        Ajouter(b, {XPoint3(x, pas, 1)}, 1, 1);
        m.courant.push_back(XPoint3(x, pas, 1));
        EXPECT_EQ(b.ReserveData(), 0);
        Deplacer(b, m, 1);
        b.ReleaseHold();
      } else if (choix < 8) {
        ASSERT_EQ(b.IsUndoable(), !m.arriere.empty()) << graine << " " << pas;
        if (b.IsUndoable()) {
          b.Undo(nullptr);
          m.Undo();
        }
      } else {
        ASSERT_EQ(b.IsRedoable(), !m.avant.empty()) << graine << " " << pas;
        if (b.IsRedoable()) {
          b.Redo(nullptr);
          m.Redo();
        }
      }
      ASSERT_EQ(Lire(b), m.courant) << graine << " " << pas;
      ASSERT_EQ(b.GetUndoDepth(), m.arriere.size());
      ASSERT_EQ(b.GetRedoCount(), m.avant.size());
      ASSERT_LE(b.GetUndoDepth() + b.GetRedoCount(), 4u);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Worked cases

TEST_F(UndoTest, OnlyTheLastFourChangesCanBeUndone) {
  for (int i = 1; i <= 5; ++i) Ajouter(base, {XPoint3(i, 0, 0)}, 1);
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(base.IsUndoable());
    base.Undo(nullptr);
  }
  EXPECT_FALSE(base.IsUndoable());
  EXPECT_EQ(base.GetNbElem(), 1u);
  base.Undo(nullptr);  // refused: nothing left
  EXPECT_EQ(base.GetNbElem(), 1u);
  EXPECT_EQ(base.GetRedoCount(), 4u);
  for (int i = 0; i < 4; ++i) base.Redo(nullptr);
  EXPECT_EQ(base.GetNbElem(), 5u);
  EXPECT_FALSE(base.IsRedoable());
}

TEST_F(UndoTest, NewChangeAfterUndoForgetsTheRedoState) {
  Ajouter(base, {XPoint3(1, 0, 0)}, 1);
  Ajouter(base, {XPoint3(2, 0, 0)}, 1);
  base.Undo(nullptr);
  ASSERT_TRUE(base.IsRedoable());
  Ajouter(base, {XPoint3(3, 0, 0)}, 1);
  EXPECT_FALSE(base.IsRedoable());
  EXPECT_EQ(Lire(base), (Etat{XPoint3(1, 0, 0), XPoint3(3, 0, 0)}));
  base.Undo(nullptr);
  EXPECT_EQ(Lire(base), (Etat{XPoint3(1, 0, 0)}));
}

// A companion added with the hold leaves it set: other tools' snapshots are skipped until an
// addition with a snapshot request or the document releases it.
TEST_F(UndoTest, HoldSkipsSnapshotsUntilReleased) {
  Ajouter(base, {XPoint3(1, 0, 0)}, 1, 1);
  ASSERT_EQ(base.GetUndoDepth(), 1u);
  EXPECT_EQ(base.ReserveData(), 0);
  EXPECT_EQ(base.GetUndoDepth(), 1u);
  base.ReleaseHold();
  EXPECT_EQ(base.ReserveData(), 0);
  EXPECT_EQ(base.GetUndoDepth(), 2u);

  base.SetHold(1);
  Ajouter(base, {XPoint3(2, 0, 0)}, 1, 1);
  EXPECT_EQ(base.GetUndoDepth(), 2u);
  Ajouter(base, {XPoint3(3, 0, 0)}, 1, 0);  // releases the hold, takes no snapshot
  EXPECT_EQ(base.GetHold(), 0);
  EXPECT_EQ(base.GetUndoDepth(), 2u);
  base.Undo(nullptr);
  EXPECT_EQ(Lire(base), (Etat{XPoint3(1, 0, 0)}));
}

TEST_F(UndoTest, UndoGivesTheElementsBackTheirDatabase) {
  Ajouter(base, {XPoint3(1, 0, 0)}, 1);
  Ajouter(base, {XPoint3(2, 0, 0), {{1}}}, 1);
  Ajouter(base, {XPoint3(3, 0, 0)}, 1);
  base.Undo(nullptr);
  Lire(base);  // checks every element's database
  base.Redo(nullptr);
  Lire(base);
  // The restored elements still replay against this database.
  Elem(base, 1)->fPos = XPoint3(7, 0, 0);
  base.Unlock();
  EXPECT_EQ(base.ExecuteHistorique(2), 0);
  EXPECT_EQ(Elem(base, 2)->fPos, XPoint3(7, 0, 0));
  base.Unlock();
}

namespace {
class DialogueCompte : public platform::DialogHost {
 public:
  platform::DialogReply poseDialog(int16_t, const platform::DialogValues&) override {
    ++nb;
    return {};
  }
  int nb = 0;
};
}  // namespace

// A snapshot that cannot be made is dropped with a message; the earlier snapshots stay reachable
// and the change goes on.
TEST_F(UndoTest, FailedSnapshotKeepsEarlierStepsUndoable) {
  for (int i = 1; i <= 3; ++i) Ajouter(base, {XPoint3(i, 0, 0)}, 1);
  // Enough elements that their copy is large, then a limit that refuses one more copy.
  for (int i = 0; i < 200; ++i) Ajouter(base, {XPoint3(0, 0, 1)}, 0);
  base.Undo(nullptr);
  base.Redo(nullptr);
  ASSERT_EQ(base.GetUndoDepth(), 3u);
  DialogueCompte dialogue;
  platform::ScopedDialogHosts hosts(&dialogue, nullptr);
  {
    platform::ScopedAllocationLimit limite(1000);
    EXPECT_NE(base.ReserveData(), 0);
  }
  EXPECT_EQ(dialogue.nb, 1);
  EXPECT_EQ(base.GetUndoDepth(), 3u);
  EXPECT_EQ(base.GetRedoCount(), 0u);
  ASSERT_TRUE(base.IsUndoable());
  base.Undo(nullptr);
  EXPECT_EQ(Lire(base), (Etat{XPoint3(1, 0, 0), XPoint3(2, 0, 0)}));
  base.Undo(nullptr);
  base.Undo(nullptr);
  EXPECT_EQ(base.GetNbElem(), 0u);
  EXPECT_FALSE(base.IsUndoable());
  // The ring keeps working afterwards.
  base.Redo(nullptr);
  EXPECT_EQ(base.GetNbElem(), 1u);
  Ajouter(base, {XPoint3(9, 0, 0)}, 1);
  EXPECT_EQ(base.GetUndoDepth(), 2u);
}
