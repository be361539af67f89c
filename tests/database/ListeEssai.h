// Surroundings shared by the tests of the database's lists: a list written as a chunk into bytes
// and read back, the name of a list element, a fixture with message texts, scripted dialogs and a
// private preferences folder, and one for the adding dialogs of a list fixture.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/FourCC.h"
#include "foundation/KivPrintf.h"
#include "foundation/Liste.h"
#include "foundation/Messages.h"
#include "foundation/TKivFile.h"
#include "platform/headless/HeadlessDialogs.h"
#include "support/MemoryFile.h"
#include "support/TempHome.h"

namespace kivtest {

// Items of the dialogs: the confirming and the cancelling buttons, the name field.
constexpr uint32_t kOkok = FourCC("okok");
constexpr uint32_t kCncl = FourCC("cncl");
constexpr uint32_t kNom = FourCC("name");

// The list written as one chunk under `tag`; the write is expected to succeed.
inline std::vector<uint8_t> EcrireListe(Liste& liste, uint32_t tag) {
  return EcrireAvec([&](TKivFile* file) { return liste.WriteListe(file, tag); });
}

// The chunk's tag skipped, then the list's reader on the rest; the reader's status.
inline int16_t LireListe(Liste& liste, std::vector<uint8_t> chunk) {
  return LireAvec(std::move(chunk), [&](TKivFile* file) {
    uint32_t tag = 0;
    file->Read(&tag);
    return liste.ReadListe(file);
  });
}

inline std::string NomElement(ElemListe* e) {
  char nom[256] = {};
  e->GetName(nom);
  return nom;
}

// Message texts, scripted dialogs (also for files) and a private $KIV_HOME for every test; no
// dialog may have met an error.
// The dialog of a record kind as a test answers it: the answer sees the record the dialog was
// given, may change it as the user would, and says whether OK ended it (1) or not (0).
template <class Record>
struct DialogueEssai {
  static inline std::function<int16_t(Record&)> reponse;
  static int16_t Poser(Record& record, class TKivDoc*) { return reponse ? reponse(record) : 0; }
};

class DialoguesTest : public testing::Test {
 protected:
  explicit DialoguesTest(const char* prefixe) : home_(prefixe) {}
  void SetUp() override { gMess = new ResSTR(1999); }
  void TearDown() override {
    EXPECT_TRUE(dialogues_.errors().empty()) << dialogues_.errors().front();
    delete gMess;
    gMess = nullptr;
    KivPrintfFermer();
  }

  TempHome home_;
  platform::HeadlessDialogs dialogues_;
  platform::ScopedDialogHosts hosts_{&dialogues_, &dialogues_};
};

// The adding dialog of the list `liste_` of fixture Base, scripted, in a private $KIV_HOME: at the
// end no dialog met an error, the whole script was used and the list is unlocked.
template <class Base>
class DialAddTest : public Base {
 protected:
  explicit DialAddTest(const char* prefixe) : home_(prefixe) {}
  void TearDown() override {
    EXPECT_TRUE(dialogues_.errors().empty()) << dialogues_.errors().front();
    EXPECT_TRUE(dialogues_.scriptDone());
    EXPECT_EQ(this->liste_.GetNbLock(), 0);
  }

  TempHome home_;
  platform::HeadlessDialogs dialogues_;
  platform::ScopedDialogHosts hosts_{&dialogues_, nullptr};
};

}  // namespace kivtest
