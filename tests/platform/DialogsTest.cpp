// Dialogs as the program poses them: how a template reads as a dialog, the scripted answers of the
// headless back end (and its refusal to hang or pass a wrong script), the current hosts, and the
// command lists of scripted sessions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Resources.h"
#include "platform/framework/Commands.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/Dialogs.h"
#include "platform/headless/HeadlessDialogs.h"
#include "support/TempHome.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// Builds dialogs from a small JSON resource and checks them without a screen. The fixture writes
// the JSON to a temporary folder and loads it as a bundle; tests that pose dialogs give that
// bundle to a HeadlessDialogs of their own, so no script or record passes from one test to
// another. Answers are queued first, then used up in order by the posing calls, after which the
// reply, the record of what was posed and the error list are compared. Command list parsing is
// tested apart, with no bundle.
constexpr ItemId kHeight = fourCharCode("haut");
// These codes must match the "id" strings of the JSON character for character; shorter names are
// padded with blanks to four, as in "ok  ".
constexpr ItemId kLabel = fourCharCode("text");
constexpr ItemId kBothFaces = fourCharCode("chk1");
constexpr ItemId kLeft = fourCharCode("rad1");
constexpr ItemId kRight = fourCharCode("rad2");

// Dialog 500: a label, an edit field, a group with a check box and two radio buttons, Cancel and
// OK. Dialog 501 names its default and cancel items on the root; dialog 502 has no button at all.
const char* const kDialogs = R"({"View": {
  "500": {"class": "dlog", "frame": [0, 0, 300, 200], "settings": {"title": "Wall"},
    "subviews": [
      {"id": "text", "class": "stat", "frame": [10, 10, 290, 30], "settings": {"text": "Height:"}},
      {"id": "haut", "class": "edit", "frame": [10, 40, 150, 60], "settings": {"text": "250"}},
      {"id": "grp1", "class": "view", "frame": [10, 70, 290, 130], "subviews": [
        {"id": "chk1", "class": "chkb", "frame": [0, 0, 140, 20], "settings": {"text": "Both faces", "value": 1}},
        {"id": "rad1", "class": "rbtn", "frame": [0, 30, 140, 50], "settings": {"text": "Left", "value": 1}},
        {"id": "rad2", "class": "rbtn", "frame": [150, 30, 280, 50], "settings": {"text": "Right"}}]},
      {"class": "stat", "frame": [10, 135, 290, 150], "settings": {"text": "no identifier"}},
      {"id": "cncl", "class": "butn", "frame": [120, 160, 200, 180], "settings": {"text": "Cancel"}},
      {"id": "ok  ", "class": "butn", "frame": [210, 160, 290, 180], "settings": {"text": "OK", "default": true}}]},
  "501": {"class": "dlog", "frame": [0, 0, 200, 80], "settings": {"defaultItem": "go  ", "cancelItem": "stop"},
    "subviews": [
      {"id": "stop", "class": "butn", "frame": [10, 50, 90, 70], "settings": {"text": "Stop"}},
      {"id": "go  ", "class": "butn", "frame": [110, 50, 190, 70], "settings": {"text": "Go"}}]},
  "502": {"class": "dlog", "frame": [0, 0, 200, 80],
    "subviews": [{"id": "note", "class": "stat", "frame": [10, 10, 190, 70], "settings": {"text": "Wait"}}]}
}})";

class DialogsTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test goes on with a bundle that
  // did not load.
  void SetUp() override {
    // The stream is a temporary: it is flushed and closed at the end of this statement, before
    // load() reads the folder.
    std::ofstream(folder_ / "dialogs.json") << kDialogs;
    std::string error;
    ASSERT_TRUE(bundle_.load(folder_.string(), &error)) << error;
  }

  // The number must be one that kDialogs defines, since the result is dereferenced at once; the
  // missing template 999 is tested through poseDialog instead.
  const ViewTemplate& view(int16_t id) { return *bundle_.findView(id); }

  // Declared before folder_, whose initialiser calls temp_.root().
  kivtest::TempHome temp_{"dialogs"};
  fs::path folder_ = temp_.root();
  ResourceBundle bundle_;
};

}  // namespace

TEST_F(DialogsTest, TemplateGivesItemsValuesAndDismissers) {
  // Items inside the group are listed flat beside the others. The group itself, the label without
  // identifier and the two buttons have no entry, and "Right", which sets no value, reads as 0.
  const DialogValues expected = {
      {kLabel, ItemValue::ofText("Height:")}, {kHeight, ItemValue::ofText("250")},
      {kBothFaces, ItemValue::ofNumber(1)},   {kLeft, ItemValue::ofNumber(1)},
      {kRight, ItemValue::ofNumber(0)},
  };
  EXPECT_EQ(templateValues(view(500)), expected);
  // The order counts in this comparison: Cancel comes before OK, as in the template.
  EXPECT_EQ(dismissingItems(view(500)), (std::vector<ItemId>{kCancelItem, kOkItem}));

  // In 500 the default comes from the button's own setting and Cancel is found with nothing named
  // on the root; in 501 both come from the root's settings.
  const struct {
    int16_t id;
    ItemId defaultItem, cancelItem;
  } cases[] = {
      {500, kOkItem, kCancelItem},
      {501, fourCharCode("go  "), fourCharCode("stop")},
      {502, kNoItem, kCancelItem},  // Escape still closes it, as cancelled
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(defaultItem(view(c.id)), c.defaultItem);
    EXPECT_EQ(cancelItem(view(c.id)), c.cancelItem);
  }
}

TEST_F(DialogsTest, ScriptedAnswerOverlaysPosedValues) {
  HeadlessDialogs dialogs(&bundle_);
  // Both answers are queued before anything is posed: the first goes to dialog 500, the second to
  // 501.
  dialogs.answerDialog(kOkItem,
                       {{kHeight, ItemValue::ofText("300")}, {kRight, ItemValue::ofNumber(1)}});
  dialogs.answerDialog(fourCharCode("go  "));

  // Three layers meet here: the template gives height 250 and check box 1, the caller poses check
  // box 0, and the answer sets height 300 and "Right" 1. The later layer wins, item by item.
  const DialogReply reply = dialogs.poseDialog(500, {{kBothFaces, ItemValue::ofNumber(0)}});
  EXPECT_FALSE(reply.failed()) << reply.error;
  EXPECT_FALSE(reply.cancelled());
  EXPECT_EQ(reply.dismisser, kOkItem);
  EXPECT_EQ(reply.values.at(kHeight).text, "300");  // from the answer
  EXPECT_EQ(reply.values.at(kBothFaces).value, 0);  // as posed
  EXPECT_EQ(reply.values.at(kLeft).value, 1);       // from the template
  // "Left" is still 1 too: the answer is laid over the values as given, and switching one radio
  // button on does not switch its neighbour off.
  EXPECT_EQ(reply.values.at(kRight).value, 1);
  EXPECT_EQ(dialogs.poseDialog(501, {}).dismisser, fourCharCode("go  "));

  ASSERT_EQ(dialogs.posedDialogs().size(), 2u);
  EXPECT_EQ(dialogs.posedDialogs()[0].templateNumber, 500);
  // The record holds just what the caller passed, without the template's values or the answer's.
  EXPECT_EQ(dialogs.posedDialogs()[0].initial,
            (DialogValues{{kBothFaces, ItemValue::ofNumber(0)}}));
  EXPECT_EQ(dialogs.posedDialogs()[1].templateNumber, 501);
  EXPECT_TRUE(dialogs.errors().empty());
  EXPECT_TRUE(dialogs.scriptDone());
}

TEST_F(DialogsTest, FaultsAnswerCancelAndAreRecorded) {
  // The first three faults make the reply itself fail. An unknown item in the posed or answered
  // values is recorded as an error, yet the dialog is still dismissed by OK.
  const struct {
    const char* what;
    int16_t templateNumber;
    bool scripted;
    ItemId dismisser;
    DialogValues initial, answered;
    bool failed;           // the reply itself is a failure (cancelled, with an error)
    const char* recorded;  // part of the recorded error
  } cases[] = {
      {"empty script", 500, false, kNoItem, {}, {}, true, "no answer"},
      {"missing template", 999, true, kOkItem, {}, {}, true, "999"},
      {"item that is no button", 500, true, kHeight, {}, {}, true, "haut"},
      {"posed value for a missing item",
       500,
       true,
       kOkItem,
       {{fourCharCode("zzzz"), {}}},
       {},
       false,
       "zzzz"},
      {"answer for a missing item",
       500,
       true,
       kOkItem,
       {},
       {{fourCharCode("yyyy"), {}}},
       false,
       "yyyy"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new back end for each case, so that the single error expected below can come from this
    // case alone.
    HeadlessDialogs dialogs(&bundle_);
    if (c.scripted) dialogs.answerDialog(c.dismisser, c.answered);
    const DialogReply reply = dialogs.poseDialog(c.templateNumber, c.initial);
    EXPECT_EQ(reply.failed(), c.failed) << reply.error;
    EXPECT_EQ(reply.cancelled(), c.failed);
    ASSERT_EQ(dialogs.errors().size(), 1u);
    EXPECT_NE(dialogs.errors()[0].find(c.recorded), std::string::npos) << dialogs.errors()[0];
    EXPECT_TRUE(dialogs.scriptDone());  // an answer meant for a failed dialog is used up
  }
}

TEST_F(DialogsTest, FileDialogsAnswerFromScriptAndRecordTheQuestion) {
  HeadlessDialogs dialogs(&bundle_);
  dialogs.answerFile("/tmp/plan.kiv");
  // This entry goes to the save dialog, the second one asked.
  dialogs.cancelFile();
  const std::vector<FileTypeFilter> filters = {{"Drawings", {"*.kiv"}}};

  EXPECT_EQ(dialogs.chooseFileToOpen("Open a drawing", filters), fs::path("/tmp/plan.kiv"));
  // A scripted cancel and an exhausted script both return nullopt; the error list is what tells
  // them apart.
  EXPECT_EQ(dialogs.chooseNameToSave("Save as", "Plan 1"), std::nullopt);
  EXPECT_TRUE(dialogs.errors().empty());
  // Nothing scripted any more: cancelled, and the fault is recorded.
  EXPECT_EQ(dialogs.chooseNameToSave("Save as", "Plan 2"), std::nullopt);
  ASSERT_EQ(dialogs.errors().size(), 1u);
  EXPECT_NE(dialogs.errors()[0].find("save"), std::string::npos);

  const auto& posed = dialogs.posedFileDialogs();
  // The unscripted question is recorded as well, hence three.
  ASSERT_EQ(posed.size(), 3u);
  EXPECT_EQ(posed[0].kind, HeadlessDialogs::FileDialogKind::Open);
  EXPECT_EQ(posed[0].prompt, "Open a drawing");
  ASSERT_EQ(posed[0].filters.size(), 1u);
  EXPECT_EQ(posed[0].filters[0].patterns, std::vector<std::string>{"*.kiv"});
  EXPECT_EQ(posed[1].kind, HeadlessDialogs::FileDialogKind::Save);
  EXPECT_EQ(posed[1].proposedName, "Plan 1");
}

TEST_F(DialogsTest, CurrentHostsAreScopedAndAbsentHostFails) {
  // The checks below depend on no host being left installed by an earlier test.
  ASSERT_EQ(dialogHost(), nullptr);
  const DialogReply none = poseDialog(500);
  EXPECT_TRUE(none.failed());
  EXPECT_TRUE(none.cancelled());

  HeadlessDialogs dialogs(&bundle_);
  {
    // The same object is passed twice because it serves as both dialog host and file dialog host.
    ScopedDialogHosts hosts(&dialogs, &dialogs);
    EXPECT_EQ(fileDialogHost(), &dialogs);
    dialogs.answerDialog(kCancelItem);
    EXPECT_TRUE(poseDialog(500).cancelled());
    // An absent host also answers cancelled, so the record is what proves that the question
    // reached this back end.
    EXPECT_FALSE(dialogs.posedDialogs().empty());
  }
  EXPECT_EQ(dialogHost(), nullptr);
  EXPECT_EQ(fileDialogHost(), nullptr);
}

TEST(CommandListTest, ReadsNumbersAndCountsTheRest) {
  // Blanks, commas, semicolons and tabs all separate. In the last row "36x", "quit", "-4", "0" and
  // the overlong number are rejected, which makes 5, and 32 after them is still read.
  const struct {
    const char* text;
    std::vector<CommandNumber> commands;
    int rejected;
  } cases[] = {
      {"36", {36}, 0},
      {" 10, 36 ;20\t31 ", {10, 36, 20, 31}, 0},
      {"", {}, 0},
      {"36x, quit, -4, 0, 99999999999, 32", {32}, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts at a value no row expects, so a count that is never written fails even where 0 is
    // right.
    int rejected = -1;
    EXPECT_EQ(parseCommandList(c.text, &rejected), c.commands);
    EXPECT_EQ(rejected, c.rejected);
  }
}
