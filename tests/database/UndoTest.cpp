// Tests of the undo ring: random sequences of additions, transformations, undos, redos and held
// steps checked against a plain model of the expected states, then the worked cases around the
// hold, the database pointer after a swap and a snapshot that cannot be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "BaseDDEssai.h"
#include "database/ElemTypes.h"
#include "database/Groupe.h"
#include "database/ServicesDocument.h"
#include "platform/Memory.h"
#include "platform/framework/Dialogs.h"

using namespace basedd_essai;

using UndoTest = BaseDDTest;

namespace {

using Etat = std::vector<XPoint3>;

Etat LireEtat(BaseDD& b, bool verifierBase = true) {
  Etat e;
  for (uint32_t id = 1; id <= b.GetNbElem(); ++id) {
    ElemEssai* el = Elem(b, id);
    if (verifierBase) {
      EXPECT_EQ(el->GetBase(), &b) << id;
    }
    e.push_back(el->fPos);
  }
  b.Unlock();
  return e;
}

// The expected behaviour: at most four states to go back to, the newest first; a new change
// forgets every undone state.
struct ModeleUndo {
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

void Deplacer(BaseDD& b, ModeleUndo& m, double dx) {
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
    ModeleUndo m;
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
      ASSERT_EQ(LireEtat(b), m.courant) << graine << " " << pas;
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
  EXPECT_EQ(LireEtat(base), (Etat{XPoint3(1, 0, 0), XPoint3(3, 0, 0)}));
  base.Undo(nullptr);
  EXPECT_EQ(LireEtat(base), (Etat{XPoint3(1, 0, 0)}));
}

// A gesture is one undo step whatever snapshots it took, and none when it changed nothing (a
// dialog left by Cancel): undo then goes back past it to the change before.
TEST_F(UndoTest, AGestureIsOneStepAndNoneWhenItChangesNothing) {
  const struct {
    const char* quoi;
    int ajouts;      // additions before the gesture, each a step (five fill the ring)
    int cliches;     // snapshots the gesture takes
    bool change;
    uint32_t profondeur;  // the undo depth after it
  } cas[] = {
      {"cancelled", 2, 1, false, 2},
      {"cancelled, ring full", 5, 1, false, 3},  // the oldest step was pushed out by the snapshot
      {"cancelled after a second snapshot", 2, 2, false, 2},
      {"changed after two snapshots", 2, 2, true, 3},
      {"changed, ring full", 5, 2, true, 3},  // each snapshot pushed one out
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.quoi);
    BaseDD b;
    ASSERT_EQ(b.IBaseDD(nullptr, 1, 1), 0);
    for (int i = 1; i <= c.ajouts; ++i) Ajouter(b, {XPoint3(i, 0, 0)}, 1);
    const Etat avant = LireEtat(b);
    Etat precedent = avant;
    precedent.pop_back();
    const uint32_t nb = b.GetNbReserves();
    ModeleUndo m;
    m.courant = avant;
    for (int i = 0; i < c.cliches; ++i) ASSERT_EQ(b.ReserveData(), 0);
    if (c.change) Deplacer(b, m, 10);
    b.FinGeste(nb, c.change);
    EXPECT_EQ(b.GetNbReserves(), nb + (c.change ? 1 : 0));
    EXPECT_EQ(b.GetUndoDepth(), c.profondeur);
    b.Undo(nullptr);
    EXPECT_EQ(LireEtat(b), c.change ? avant : precedent);
  }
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
  EXPECT_EQ(LireEtat(base), (Etat{XPoint3(1, 0, 0)}));
}

TEST_F(UndoTest, UndoGivesTheElementsBackTheirDatabase) {
  Ajouter(base, {XPoint3(1, 0, 0)}, 1);
  Ajouter(base, {XPoint3(2, 0, 0), {{1}}}, 1);
  Ajouter(base, {XPoint3(3, 0, 0)}, 1);
  base.Undo(nullptr);
  LireEtat(base);  // checks every element's database
  base.Redo(nullptr);
  LireEtat(base);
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
  EXPECT_EQ(LireEtat(base), (Etat{XPoint3(1, 0, 0), XPoint3(2, 0, 0)}));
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

namespace {

// A kind that owns something outside its record: every twin must get its own copy through its
// EClone, and every record give it back.
class ElemPossede : public ElemEssai {
 public:
  ElemPossede() { SetTaille(sizeof(ElemPossede)); }
  ~ElemPossede() override { ++gRendus; }
  int16_t EClone(Liste* copy) override {
    ++gClones;
    return ElemBase::EClone(copy);
  }
  static inline int gClones = 0;
  static inline int gRendus = 0;
};
// The same, under no entry of the element-type table.
class ElemPossedeInconnu : public ElemPossede {};

template <class C>
uint32_t AjouterDe(BaseDD& b) {
  auto* e = new (b.GetNouveau(sizeof(C))) C;
  e->IElemBase(&b, nullptr);
  EXPECT_EQ(b.AjouterElement(e, 0, 0), 0);
  const uint32_t id = e->GetID();
  b.Unlock();
  return id;
}

class ListesGLRendues : public ServicesDocument {
 public:
  void DetruireListeGL(uint32_t name) override { noms.push_back(name); }
  std::vector<uint32_t> noms;
};

}  // namespace

// Records of kinds that own nothing outside the block are copied as bytes; the others still get
// their EClone and destructor, and the OpenGL lists of any element stay with it alone.
TEST_F(UndoTest, SnapshotClonesAndDestroysOnlyWhatOwnsOutsideItsRecord) {
  ASSERT_EQ(EnregistrerTypeElem<ElemEssai>(0x7E5AFE01, kTailleOrigineElemBase), 0);
  ASSERT_EQ(EnregistrerTypeElem<ElemPossede>(0x7E5AFE02, kTailleOrigineElemBase), 0);
  ListesGLRendues listes;
  ServicesDocument::Installer(&listes);
  const uint32_t simple = Ajouter(base, {XPoint3(1, 0, 0)});
  AjouterDe<ElemPossede>(base);
  AjouterDe<ElemPossedeInconnu>(base);
  base.GetElemBase(simple)->SetIndexGL(5);
  base.GetElemBase(simple)->SetIndexGreenGL(6);
  base.Unlock();

  const int clones = ElemPossede::gClones;
  const int rendus = ElemPossede::gRendus;
  ASSERT_EQ(base.ReserveData(), 0);
  EXPECT_EQ(ElemPossede::gClones - clones, 2);
  auto* jumeau = static_cast<ElemBase*>(base.GetUndoSlot(0)->GetElement(simple));
  EXPECT_EQ(jumeau->GetIndexGL(), 0u);
  EXPECT_EQ(jumeau->GetIndexGreenGL(), 0u);
  EXPECT_EQ(base.GetElemBase(simple)->GetIndexGL(), 5u);  // the element keeps its own
  base.GetUndoSlot(0)->Unlock();
  base.Unlock();

  // The undo puts the elements holding the lists into the ring; the next snapshot reuses that
  // slot, so its records are destroyed: the lists and the outside memory are given back.
  base.Undo(nullptr);
  ASSERT_EQ(base.ReserveData(), 0);
  EXPECT_EQ(ElemPossede::gRendus - rendus, 2);
  EXPECT_EQ(listes.noms, (std::vector<uint32_t>{5, 6}));
  // That snapshot is reused in its turn, four snapshots later.
  for (int i = 0; i < 4; ++i) ASSERT_EQ(base.ReserveData(), 0);
  EXPECT_EQ(ElemPossede::gRendus - rendus, 4);
  ServicesDocument::Installer(nullptr);
}

// A list larger than the pieces the snapshot copies at a time: every twin, wherever its record
// falls against a piece's end, drops the OpenGL lists its element keeps.
TEST_F(UndoTest, SnapshotOfALargeListDropsEveryTwinsLists) {
  ASSERT_EQ(EnregistrerTypeElem<ElemEssai>(0x7E5AFE01, kTailleOrigineElemBase), 0);
  ListesGLRendues listes;
  ServicesDocument::Installer(&listes);
  for (int i = 0; i < 5000; ++i) Ajouter(base, {XPoint3(i, 0, 0)});
  ASSERT_GT(base.GetTailleData(), 2u * 256 * 1024);
  for (uint32_t id = 1; id <= base.GetNbElem(); ++id) base.GetElemBase(id)->SetIndexGL(id);
  base.Unlock();
  ASSERT_EQ(base.ReserveData(), 0);
  Liste* cliche = base.GetUndoSlot(0);
  uint32_t gardees = 0;
  for (uint32_t id = 1; id <= base.GetNbElem(); ++id) {
    EXPECT_EQ(static_cast<ElemBase*>(cliche->GetElement(id))->GetIndexGL(), 0u) << id;
    gardees += base.GetElemBase(id)->GetIndexGL() == id ? 1 : 0;
  }
  cliche->Unlock();
  base.Unlock();
  EXPECT_EQ(gardees, base.GetNbElem());
  for (uint32_t id = 1; id <= base.GetNbElem(); ++id) base.GetElemBase(id)->SetIndexGL(0);
  base.Unlock();
  ServicesDocument::Installer(nullptr);
}

// Elements come back from the ring naming the database they come back into, whichever database
// took the snapshot: a copy's ring holds byte copies of the source's, and a snapshot may hold
// elements (copied as bytes or through their EClone) that named another database when it was taken.
TEST_F(UndoTest, UndoGivesTheElementsTheirDatabaseWhoeverTookTheSnapshot) {
  ASSERT_EQ(EnregistrerTypeElem<ElemEssai>(0x7E5AFE01, kTailleOrigineElemBase), 0);
  ASSERT_EQ(EnregistrerTypeElem<ElemPossede>(0x7E5AFE02, kTailleOrigineElemBase), 0);
  Ajouter(base, {XPoint3(1, 0, 0)}, 1);
  Ajouter(base, {XPoint3(2, 0, 0)}, 1);
  {
    BaseDD copie(&base);
    copie.Undo(nullptr);
    EXPECT_EQ(LireEtat(copie), (Etat{XPoint3(1, 0, 0)}));
    copie.Redo(nullptr);
    EXPECT_EQ(LireEtat(copie), (Etat{XPoint3(1, 0, 0), XPoint3(2, 0, 0)}));
    copie.Undo(nullptr);
    copie.Undo(nullptr);
    EXPECT_EQ(LireEtat(copie), Etat{});
  }

  BaseDD autre;
  ASSERT_EQ(autre.IBaseDD(nullptr, 1, 1), 0);
  const uint32_t possede = AjouterDe<ElemPossede>(base);
  for (const uint32_t etranger : {1u, possede}) {
    SCOPED_TRACE(etranger);
    base.GetElemBase(etranger)->SetBase(&autre);
    base.Unlock();
    const Etat avant = LireEtat(base, false);
    Ajouter(base, {XPoint3(3, 0, 0)}, 1);
    base.Undo(nullptr);
    EXPECT_EQ(LireEtat(base), avant);
  }
}

// ---------------------------------------------------------------------------------------------
// Model check with every edit

namespace {

// What the database holds, whatever the identifiers: the positions of the live elements outside
// any group, and of each live group's members, sorted.
struct Contenu {
  std::vector<XPoint3> libres;
  std::vector<std::vector<XPoint3>> groupes;
  bool operator==(const Contenu&) const = default;
};

bool Avant(const XPoint3& a, const XPoint3& b) {
  return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
}

void Trier(Contenu& c) {
  std::sort(c.libres.begin(), c.libres.end(), Avant);
  for (auto& g : c.groupes) std::sort(g.begin(), g.end(), Avant);
  std::sort(c.groupes.begin(), c.groupes.end(), [](const auto& a, const auto& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), Avant);
  });
}

void PrintTo(const Contenu& c, std::ostream* os) {
  *os << "libres";
  for (const XPoint3& p : c.libres) *os << " " << testing::PrintToString(p);
  for (const auto& g : c.groupes) {
    *os << " | groupe";
    for (const XPoint3& p : g) *os << " " << testing::PrintToString(p);
  }
}

Contenu LireContenu(BaseDD& b) {
  Contenu c;
  std::map<uint32_t, std::vector<XPoint3>> groupes;
  for (uint32_t id = 1; id <= b.GetNbElem(); ++id) {
    ElemBase* e = b.GetElemBase(id);
    EXPECT_EQ(e->GetBase(), &b) << id;
    if (e->Is(kElemTue)) continue;
    if (e->GetType() == kTypeGroupe) {
      groupes[id];
      continue;
    }
    const XPoint3 p = static_cast<ElemEssai*>(e)->fPos;
    if (e->GetIDPere() != 0)
      groupes[e->GetIDPere()].push_back(p);
    else
      c.libres.push_back(p);
  }
  b.Unlock();
  for (auto& [id, membres] : groupes) c.groupes.push_back(membres);
  Trier(c);
  return c;
}

// The ring of ModeleUndo above, over whole contents.
struct ModeleComplet {
  Contenu courant;
  std::deque<Contenu> arriere;
  std::vector<Contenu> avant;

  void Cliche() {
    arriere.push_front(courant);
    if (arriere.size() > 4) arriere.pop_back();
    avant.clear();
  }
  // A snapshot that could not be made: the ring is as before, less the slot dropped first.
  void ClicheManque() {
    if (arriere.size() > 3) arriere.pop_back();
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

class UndoModeleTest : public BaseDDTest {
 protected:
  void SetUp() override {
    BaseDDTest::SetUp();
    ASSERT_EQ(EnregistrerGroupe(), 0);
    if (gPressePapier == nullptr) {
      ASSERT_EQ(BaseDD::AtLaunch(), 0);
      fPressePapier = true;
    }
    if (ElemBase::gCloneTable == nullptr) {
      ASSERT_EQ(ElemBase::AtLaunch(), 0);
      fCloneTable = true;
    }
  }
  void TearDown() override {
    if (fCloneTable) ElemBase::AtExit();
    if (fPressePapier) BaseDD::AtExit();
    BaseDDTest::TearDown();
  }

  // Selects the elements outside any group (each with probability 1/2, at least one when there is
  // one) and returns how many.
  static uint32_t ChoisirLibres(BaseDD& b, std::mt19937& alea, uint32_t type) {
    std::vector<uint32_t> ids;
    for (uint32_t id = 1; id <= b.GetNbElem(); ++id) {
      ElemBase* e = b.GetElemBase(id);
      e->FlagOFF(kElemSelect);
      if (!e->Is(kElemTue) && e->GetIDPere() == 0 && e->GetType() == type) ids.push_back(id);
    }
    uint32_t n = 0;
    for (uint32_t id : ids)
      if (alea() % 2 == 0 || (n == 0 && id == ids.back())) {
        b.GetElemBase(id)->FlagON(kElemSelect | kElemSelectionnable | kElemCalqueEditable);
        ++n;
      }
    b.Unlock();
    return n;
  }

  bool fPressePapier = false;
  bool fCloneTable = false;
};

}  // namespace

// Long random sequences of additions, kills, moves, groupings, ungroupings, pastes, snapshots
// (some refused for lack of memory), undos and redos, each step compared with the model.
TEST_F(UndoModeleTest, LongSequencesOfEveryEditFollowTheModel) {
  DialogueCompte dialogue;
  platform::ScopedDialogHosts hosts(&dialogue, nullptr);
  std::map<std::string, int> faits;  // steps done of each kind, refused snapshots included
  for (uint32_t graine = 1; graine <= 12; ++graine) {
    BaseDD b;
    ASSERT_EQ(b.IBaseDD(nullptr, 1, 1), 0);
    ModeleComplet m;
    std::mt19937 alea(graine);
    for (int pas = 0; pas < 150; ++pas) {
      const XPoint3 p(static_cast<double>(alea() % 1000), pas, graine);
      const uint32_t choix = alea() % 11;
      std::string quoi;
      if (choix == 0) {
        quoi = "add";
        m.Cliche();
        Ajouter(b, {p}, 1);
        m.courant.libres.push_back(p);
      } else if (choix == 1) {
        quoi = "kill";
        if (ChoisirLibres(b, alea, 0x7E) == 0) continue;
        ASSERT_EQ(b.ReserveData(), 0);
        m.Cliche();
        Contenu c;
        for (uint32_t id = 1; id <= b.GetNbElem(); ++id) {
          ElemBase* e = b.GetElemBase(id);
          if (!e->Is(kElemTue) && e->GetIDPere() == 0 && !e->Is(kElemSelect) &&
              e->GetType() != kTypeGroupe)
            c.libres.push_back(static_cast<ElemEssai*>(e)->fPos);
        }
        b.Unlock();
        m.courant.libres = c.libres;
        b.Effacer(1);
      } else if (choix == 2) {
        quoi = "move";
        ASSERT_EQ(b.ReserveData(), 0);
        m.Cliche();
        for (uint32_t id = 1; id <= b.GetNbElem(); ++id) {
          ElemBase* e = b.GetElemBase(id);
          if (e->GetIDPere() == 0) e->FlagON(kElemSelect | kElemCalqueEditable);
        }
        b.Unlock();
        TMatrice4 t;
        t.InitTranslate(p.x, 0, 0);
        ASSERT_EQ(b.Transformer(t, 1), 0);
        for (XPoint3& q : m.courant.libres) q.x += p.x;
        for (auto& g : m.courant.groupes)
          for (XPoint3& q : g) q.x += p.x;
      } else if (choix == 3) {
        quoi = "group";
        if (ChoisirLibres(b, alea, 0x7E) < 2) continue;
        ASSERT_EQ(b.ReserveData(), 0);
        m.Cliche();
        std::vector<XPoint3> membres;
        std::vector<XPoint3> restent;
        for (uint32_t id = 1; id <= b.GetNbElem(); ++id) {
          ElemBase* e = b.GetElemBase(id);
          if (e->Is(kElemTue) || e->GetIDPere() != 0 || e->GetType() == kTypeGroupe) continue;
          (e->Is(kElemSelect) ? membres : restent).push_back(static_cast<ElemEssai*>(e)->fPos);
        }
        b.Unlock();
        b.Grouper(nullptr, 1, 1, 0, 0);
        m.courant.libres = restent;
        m.courant.groupes.push_back(membres);
      } else if (choix == 4) {
        quoi = "ungroup";
        if (m.courant.groupes.empty()) continue;
        if (ChoisirLibres(b, alea, kTypeGroupe) == 0) continue;
        ASSERT_EQ(b.ReserveData(), 0);
        m.Cliche();
        // The selected groups' members become free.
        std::map<uint32_t, bool> choisi;
        for (uint32_t id = 1; id <= b.GetNbElem(); ++id)
          choisi[id] =
              b.GetElemBase(id)->GetType() == kTypeGroupe && b.GetElemBase(id)->Is(kElemSelect);
        Contenu c;
        std::map<uint32_t, std::vector<XPoint3>> groupes;
        for (uint32_t id = 1; id <= b.GetNbElem(); ++id) {
          ElemBase* e = b.GetElemBase(id);
          if (e->Is(kElemTue)) continue;
          if (e->GetType() == kTypeGroupe) {
            if (!choisi[id]) groupes[id];
            continue;
          }
          const XPoint3 q = static_cast<ElemEssai*>(e)->fPos;
          if (e->GetIDPere() != 0 && !choisi[e->GetIDPere()])
            groupes[e->GetIDPere()].push_back(q);
          else
            c.libres.push_back(q);
        }
        b.Unlock();
        for (auto& [id, g] : groupes) c.groupes.push_back(g);
        b.Degrouper();
        m.courant = c;
      } else if (choix == 5) {
        quoi = "paste";
        if (ChoisirLibres(b, alea, 0x7E) == 0) continue;
        b.Copier();
        ASSERT_EQ(b.ReserveData(), 0);
        m.Cliche();
        for (uint32_t id = 1; id <= b.GetNbElem(); ++id) {
          ElemBase* e = b.GetElemBase(id);
          if (e->Is(kElemSelect) && !e->Is(kElemTue))
            m.courant.libres.push_back(static_cast<ElemEssai*>(e)->fPos);
        }
        b.Unlock();
        b.Coller(nullptr);
      } else if (choix == 6) {
        quoi = "snapshot";
        // Now and then the snapshot meets the allocation limit and is refused.
        if (alea() % 3 == 0) {
          platform::ScopedAllocationLimit limite(64);
          if (b.ReserveData() != 0) {
            quoi = "refused snapshot";
            m.ClicheManque();
          } else {
            m.Cliche();
          }
        } else {
          ASSERT_EQ(b.ReserveData(), 0);
          m.Cliche();
        }
      } else if (choix < 9) {
        quoi = "undo";
        ASSERT_EQ(b.IsUndoable(), !m.arriere.empty()) << graine << " " << pas;
        if (!b.IsUndoable()) continue;
        b.Undo(nullptr);
        m.Undo();
      } else {
        quoi = "redo";
        ASSERT_EQ(b.IsRedoable(), !m.avant.empty()) << graine << " " << pas;
        if (!b.IsRedoable()) continue;
        b.Redo(nullptr);
        m.Redo();
      }
      ++faits[quoi];
      Trier(m.courant);
      ASSERT_EQ(LireContenu(b), m.courant) << "seed " << graine << " step " << pas << " " << quoi;
      ASSERT_EQ(b.GetUndoDepth(), m.arriere.size()) << graine << " " << pas << " " << quoi;
      ASSERT_EQ(b.GetRedoCount(), m.avant.size()) << graine << " " << pas << " " << quoi;
      ASSERT_FALSE(b.IsLocked());
    }
  }
  for (const char* quoi : {"add", "kill", "move", "group", "ungroup", "paste", "snapshot",
                           "refused snapshot", "undo", "redo"})
    EXPECT_GT(faits[quoi], 10) << quoi;
  EXPECT_EQ(dialogue.nb, faits["refused snapshot"]);
}
