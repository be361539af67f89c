// The journey of a legacy drawing with tens of thousands of layer presets: the layer page's
// Presets pop-up opens as a list, and the last preset, past 65,535 items, is chosen by keys.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

#include "journey/Journey.h"
#include "support/FourcheReglages.h"

namespace {

namespace fs = std::filesystem;

// The state of layer `rang` (from 1) in the layer chunk of a saved document: its records are the
// name's 32 bytes and the state's 16 bits, little-endian; -1 when the chunk is not there.
int EtatCalqueSauve(const std::string& octets, uint32_t rang) {
  const size_t chunk = octets.find("1LAC");
  const size_t etat = chunk + 12 + (rang - 1) * 34 + 32;
  if (chunk == std::string::npos || etat + 2 > octets.size()) return -1;
  return static_cast<uint8_t>(octets[etat]) | (static_cast<int8_t>(octets[etat + 1]) * 256);
}

}  // namespace

// The drawing opened from the File menu, Options ▸ Document Lists…, a click on the layer page's
// Presets pop-up: a list comes up at once; End and Return choose the last preset, which hides
// layer 1 and leaves layer 2 visible only, as the saved document shows.
TEST(Journey, PresetsPastSixteenBits) {
  JOURNEY_SESSION(s, "presets");
  constexpr uint32_t kNb = 69600;
  const fs::path dessin = s.folder() / "presets.drw";
  kivtest::EcrireDessinReglages(dessin, kNb, {kNb});
  ASSERT_EQ(s.OpenDocument(dessin), "presets.drw") << s.error();
  s.Settle();
  JOURNEY_QUIET(s);
  ASSERT_TRUE(s.Menu("Options", "Document Lists…")) << s.error();
  const auto lists = s.WaitWindow("Document lists");
  ASSERT_TRUE(lists) << "no document lists";
  s.Settle();
  JOURNEY_QUIET(s);
  // The layer page is the first, laid out at (175, 35) of the window; its Presets pop-up at
  // (175, 258) of the page.
  s.Click(lists->x + 175 + 175 + 40, lists->y + 35 + 258 + 10);
  bool ouvert = false;
  for (int attendu = 0; !ouvert && attendu < 30000; attendu += 50) {
    ouvert = s.Popup();
    if (!ouvert) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(ouvert) << "the Presets pop-up did not open";
  s.Settle();
  s.Key("End");
  s.Settle();
  s.Key("Return");
  s.WaitIdle();
  s.Settle();
  EXPECT_FALSE(s.Popup()) << "the list stayed";
  JOURNEY_QUIET(s);
  ASSERT_TRUE(s.CloseByWindowManager("Document lists"));
  ASSERT_TRUE(s.WaitGone("Document lists"));
  s.Settle();

  // Saved under a name of its own: layer 1 hidden (3), layer 2 visible only (2).
  const fs::path sauve = s.folder() / "presets.kiv";
  const std::vector<std::string> avant = s.Titles();
  ASSERT_TRUE(s.Menu("File", "Save As…")) << s.error();
  ASSERT_TRUE(s.AnswerFileDialog(avant, sauve)) << s.error();
  ASSERT_TRUE(journey::WaitFile(sauve)) << "nothing saved";
  s.WaitIdle();
  const std::string octets = journey::ReadBytes(sauve);
  EXPECT_EQ(EtatCalqueSauve(octets, 1) & 7, 3);
  EXPECT_EQ(EtatCalqueSauve(octets, 2) & 7, 2);
  JOURNEY_QUIET(s);
}
