// The headless framework for the item tests: an application on the test bundle of tests/data/ui
// (page 9001 holds every item kind, page 9002 a group folded in its template), the item classes
// registered, and a scripted modal dialog of a page.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/Resources.h"
#include "platform/framework/Application.h"
#include "platform/headless/HeadlessHost.h"
#include "support/DialogueScripte.h"
#include "ui/UBItem.h"

namespace items_essai {

class Items : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string erreur;
    ASSERT_TRUE(bundle_.load((std::filesystem::path(KIV_TEST_DATA) / "ui").string(), &erreur))
        << erreur;
    app_.setBundle(&bundle_);
    InitUBItem();
  }
  std::unique_ptr<kivtest::DialogueScripte> Page(int16_t modele = 9001) {
    return std::make_unique<kivtest::DialogueScripte>(app_, modele);
  }

  platform::ResourceBundle bundle_;
  platform::Application app_{platform::fourCharCode("KDOC"), platform::fourCharCode("KiV ")};
  platform::HeadlessHost host_{app_, &bundle_};
};

// Counts the calls of an item callback and keeps the last item.
struct Appels {
  static inline int n = 0;
  static inline void* dernier = nullptr;
  static void Proc(void* item) {
    ++n;
    dernier = item;
  }
  static void Zero() {
    n = 0;
    dernier = nullptr;
  }
};

}  // namespace items_essai
