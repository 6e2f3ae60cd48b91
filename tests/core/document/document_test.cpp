/*
 * Tests Document, the state behind one open circuit: its tool choice, its edit history, its
 * modified flag, its listeners and its loading of file bytes. The fixture hands the document a
 * clock that returns the field now, so each test decides when each tool choice happens. An edit is
 * a Checkpoint, a change to the circuit, and then either CircuitChanged, which analyses, or
 * PositionsChanged, which does not. Undo and Redo analyse the circuit they restore, and Undo,
 * Redo, Load and NewDocument announce CircuitReplaced before the circuit goes. File bytes come
 * from WriteKel, and some tests cut them or write another version into the first byte to reach
 * each kind of load failure.
 */
#include "document/document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/circuit_builder.h"

namespace kelno {
namespace {

using testing::CircuitBuilder;

// A zero-resistance battery shorted by two wires: the analysis reports "Short".
void BuildShortedBattery(Circuit& circuit) {
    CircuitBuilder b(circuit);
    b.Add(ElementKind::Battery, 0, 1, 0.0, 1.5);
    b.Add(ElementKind::Wire, 1, 2);
    b.Add(ElementKind::Wire, 2, 0);
}

// A default battery and a bulb in a ring: a solvable circuit with a current.
void BuildBulbRing(Circuit& circuit) {
    // Points 0 to 3 form a single loop, so the ring has four points and four elements, which are
    // the counts later tests expect.
    CircuitBuilder b(circuit);
    b.Add(ElementKind::Battery, 0, 1);
    b.Add(ElementKind::Wire, 1, 2);
    b.Add(ElementKind::Bulb, 2, 3);
    b.Add(ElementKind::Wire, 3, 0);
}

// An edit the way the view makes one: checkpoint, change, then the closing step.
void PlacePoint(Document& doc) {
    doc.Checkpoint();
    doc.circuit().AddPoint(0, 10, -10);
    doc.PositionsChanged();
}

// A null build writes an empty circuit. The bytes are what a file saved with these contents would
// hold, so tests can cut or alter them before Load.
std::vector<std::uint8_t> FileBytes(void (*build)(Circuit&), const KelFileContents& contents) {
    Circuit circuit;
    if (build != nullptr) {
        build(circuit);
    }
    return WriteKel(circuit, contents);
}

class DocumentTest : public ::testing::Test {
protected:
    // The document's clock reads this field, so a test sets now before each ChooseTool to fix when
    // the choice happens. It starts at 1000, which is the time of the first choice in every tool
    // case.
    std::int64_t now = 1000;
    Document doc{[this] { return now; }};
};

// --- Tools ---------------------------------------------------------------------------------

struct ToolStep {
    Tool tool;
    std::int64_t time;
};

// The choices are made in order, and the last one is the tool expected to be current. oneShot says
// whether that tool should fall back after a single use.
struct ToolCase {
    const char* name;
    std::vector<ToolStep> choices;
    bool oneShot;
};

class DocumentToolTest : public DocumentTest, public ::testing::WithParamInterface<ToolCase> {};

// Two choices of the same tool whose times differ by at most one keep the tool after use. Battery
// at 1000 and then 1001 stays. Battery at 1000 and then 1002, or a different tool chosen second,
// makes the tool one-shot.
TEST_P(DocumentToolTest, ComponentToolFallsBackToTheWireToolUnlessChosenTwiceWithinASecond) {
    const ToolCase& c = GetParam();
    for (const ToolStep& step : c.choices) {
        now = step.time;
        doc.ChooseTool(step.tool);
    }
    const Tool chosen = c.choices.back().tool;
    EXPECT_EQ(doc.currentTool(), chosen);
    EXPECT_EQ(doc.toolOneShot(), c.oneShot);
    // A one-shot tool has already become Wire after the first use, while a kept tool is still
    // current after both uses.
    doc.ToolUsed();  // the first component placed
    doc.ToolUsed();  // the second
    EXPECT_EQ(doc.currentTool(), c.oneShot ? Tool::Wire : chosen);
    // Falling back to Wire also clears the last choice, so a later choice cannot pair with it.
    EXPECT_EQ(doc.lastToolChosen(), c.oneShot ? std::nullopt : std::optional<Tool>(chosen));
}

INSTANTIATE_TEST_SUITE_P(
    Choices, DocumentToolTest,
    ::testing::Values(
        ToolCase{"BatteryOnce", {{Tool::Battery, 1000}}, true},
        ToolCase{
            "BatteryTwiceInTheSameSecond", {{Tool::Battery, 1000}, {Tool::Battery, 1000}}, false},
        ToolCase{
            "BatteryTwiceOneSecondApart", {{Tool::Battery, 1000}, {Tool::Battery, 1001}}, false},
        ToolCase{
            "BatteryTwiceTwoSecondsApart", {{Tool::Battery, 1000}, {Tool::Battery, 1002}}, true},
        ToolCase{
            "ResistorRightAfterBattery", {{Tool::Battery, 1000}, {Tool::Resistor, 1000}}, true},
        ToolCase{"SwitchThriceQuickly",
                 {{Tool::Switch, 1000}, {Tool::Switch, 1000}, {Tool::Switch, 1001}},
                 false}),
    [](const ::testing::TestParamInfo<ToolCase>& info) { return std::string(info.param.name); });

// If the last choice were not cleared, two Battery choices at time 1000 would keep the tool, as in
// BatteryTwiceInTheSameSecond.
TEST_F(DocumentTest, ToolChosenAgainAfterFallingBackIsOneShotAgain) {
    doc.ChooseTool(Tool::Battery);
    doc.ToolUsed();
    ASSERT_EQ(doc.currentTool(), Tool::Wire);
    doc.ChooseTool(Tool::Battery);  // same second, but the fallback forgot the last choice
    EXPECT_TRUE(doc.toolOneShot());
}

// Choosing and using a tool is not an edit, so it sets no modified flag and adds no undo step.
TEST_F(DocumentTest, ToolChangesNeitherModifyNorTouchTheHistory) {
    doc.ChooseTool(Tool::Ammeter);
    doc.ToolUsed();
    EXPECT_FALSE(doc.modified());
    EXPECT_FALSE(doc.CanUndo());
}

// --- New document ----------------------------------------------------------------------------

TEST_F(DocumentTest, NewDocumentResetsCircuitCommentAndToolButKeepsTheOptions) {
    // Each option is set, along with a comment, a tool and a shorted circuit, so the test can tell
    // which of them NewDocument resets and which it keeps.
    DocumentOptions options;
    options.undoBufferSize = 3;
    options.showCurrentFlow = false;
    options.smoothDisplay = true;
    options.noDiagonalWires = true;
    doc.SetOptions(options);
    doc.SetComment("\x83\x52\x83\x81\x83\x93\x83\x67", 1);
    doc.ChooseTool(Tool::Bulb);
    doc.Checkpoint();
    BuildShortedBattery(doc.circuit());
    doc.CircuitChanged();
    // The short is checked here first, so the false after NewDocument shows that the flag was
    // reset.
    ASSERT_TRUE(doc.shortCircuit());

    doc.NewDocument();
    EXPECT_EQ(doc.options(), options);
    EXPECT_TRUE(doc.noDiagonalWires());
    EXPECT_EQ(doc.currentTool(), Tool::Selection);
    EXPECT_EQ(doc.circuit().PointCount(), 0u);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.CanRedo());
    EXPECT_FALSE(doc.shortCircuit());
    EXPECT_TRUE(doc.commentText().empty());
    EXPECT_EQ(doc.showCommentOnOpen(), 0);
    EXPECT_FALSE(doc.modified());
}

// --- Edits, analysis, undo and redo ------------------------------------------------------------

TEST_F(DocumentTest, CircuitChangedAnalysesMarksModifiedAndAsksForARepaint) {
    std::vector<DocumentEvent> events;
    // This is the first change since the document was made, so exactly one ModifiedChanged is
    // expected, sent before the edit's Repaint.
    doc.Subscribe([&](DocumentEvent e) { events.push_back(e); });
    doc.Checkpoint();
    BuildBulbRing(doc.circuit());
    doc.CircuitChanged();
    EXPECT_FALSE(doc.shortCircuit());
    // The battery is the first element, and in a single loop it carries the ring's current.
    EXPECT_NEAR(doc.circuit().elements().begin()->current, 1.5 / 5.1, 1e-12);
    EXPECT_TRUE(doc.modified());
    EXPECT_EQ(events,
              (std::vector<DocumentEvent>{DocumentEvent::ModifiedChanged, DocumentEvent::Repaint}));
}

TEST_F(DocumentTest, UndoAndRedoAnalyseTheRestoredCircuit) {
    doc.Checkpoint();
    BuildBulbRing(doc.circuit());
    doc.CircuitChanged();
    const double ringCurrent = doc.circuit().elements().begin()->current;
    doc.Checkpoint();
    // The second edit removes the first point and adds a shorted battery under one checkpoint, so
    // a single Undo goes back to the ring alone.
    doc.circuit().RemovePoint(&*doc.circuit().points().begin());
    BuildShortedBattery(doc.circuit());
    doc.CircuitChanged();
    ASSERT_TRUE(doc.shortCircuit());

    ASSERT_TRUE(doc.Undo());
    EXPECT_FALSE(doc.shortCircuit()) << "the restored ring has no short";
    // The comparison is exact: analysing the restored ring again must give the very value of the
    // first analysis.
    EXPECT_EQ(doc.circuit().elements().begin()->current, ringCurrent);
    ASSERT_TRUE(doc.Redo());
    EXPECT_TRUE(doc.shortCircuit());
    // After one redo nothing is left to redo, so the second Redo fails.
    EXPECT_FALSE(doc.Redo());
}

// The window shows a busy cursor for exactly the time of each analysis: after an edit, an
// undo and a redo. The scope sees the old result before it lets the analysis run.
TEST_F(DocumentTest, AnalysisScopeWrapsEveryAnalysisOnce) {
    // Each analysis records the short flag before and after it runs. The shorted edit gives
    // {false, true}. The first Undo only removes a point yet still analyses, giving {true, true}.
    // The second Undo returns to the empty circuit and gives {true, false}. PositionsChanged
    // records nothing.
    std::vector<std::pair<bool, bool>> shortBeforeAndAfter;
    doc.SetAnalysisScope([&](const std::function<void()>& analyze) {
        const bool before = doc.shortCircuit();
        analyze();
        shortBeforeAndAfter.emplace_back(before, doc.shortCircuit());
    });
    doc.Checkpoint();
    BuildShortedBattery(doc.circuit());
    doc.CircuitChanged();
    doc.Checkpoint();
    doc.circuit().AddPoint(0, 5, 5);
    doc.PositionsChanged();  // no analysis
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(shortBeforeAndAfter,
              (std::vector<std::pair<bool, bool>>{{false, true}, {true, true}, {true, false}}));
}

TEST_F(DocumentTest, UndoBufferSizeLimitsTheUndoStepsOfTheDocument) {
    // Twelve checkpointed placements are made, but a fresh document keeps only ten undo steps, so
    // ten undos leave the first two points.
    for (int i = 0; i < 12; ++i) {
        PlacePoint(doc);
    }
    int undos = 0;
    while (doc.CanUndo()) {
        ASSERT_TRUE(doc.Undo());
        ++undos;
    }
    EXPECT_EQ(undos, 10);
    EXPECT_FALSE(doc.Undo());
    EXPECT_EQ(doc.circuit().PointCount(), 2u);
}

// --- The modified flag ---------------------------------------------------------------------------

TEST_F(DocumentTest, ModifiedFollowsTheCircuitBackToTheSavedState) {
    EXPECT_FALSE(doc.modified());
    PlacePoint(doc);
    EXPECT_TRUE(doc.modified());
    doc.SaveBytes(kNewDocumentWindow);
    doc.MarkSaved();  // what saving into a file does once the bytes are stored
    EXPECT_FALSE(doc.modified());

    doc.Undo();
    EXPECT_TRUE(doc.modified()) << "undo changes what the file would hold";
    doc.Redo();
    EXPECT_FALSE(doc.modified()) << "back at the saved state";

    // A change without a checkpoint of its own, like a later step of a drag.
    doc.circuit().points().begin()->x += 5;
    doc.PositionsChanged();
    EXPECT_TRUE(doc.modified());
    doc.Undo();
    EXPECT_TRUE(doc.modified());
}

// Checkpoint itself sets modified, so an edit that never reaches CircuitChanged or
// PositionsChanged is still marked.
TEST_F(DocumentTest, CheckpointAloneMarksModifiedForEditsThatEndWithoutAClosingStep) {
    doc.Checkpoint();
    doc.circuit().AddPoint(0, 1, 1);  // say, a wire's bend swapped or a point nudged
    EXPECT_TRUE(doc.modified());
}

// With undoBufferSize 0 the checkpoint keeps no step, yet the edit must still mark the document
// modified.
TEST_F(DocumentTest, EditWithUndoBufferZeroStillMarksModified) {
    DocumentOptions options;
    options.undoBufferSize = 0;
    doc.SetOptions(options);
    doc.MarkSaved();
    PlacePoint(doc);
    EXPECT_TRUE(doc.modified());
    EXPECT_FALSE(doc.CanUndo());
}

// The comment and the options are not part of the undo history. Setting them after a save marks
// the document modified even when the values are unchanged, and even when Undo and Redo bring the
// circuit back to its saved state.
TEST_F(DocumentTest, CommentAndOptionsStayModifiedWhateverUndoDoes) {
    PlacePoint(doc);
    doc.MarkSaved();
    doc.Undo();
    doc.SetComment(doc.commentText(), doc.showCommentOnOpen());  // OK without a change
    EXPECT_TRUE(doc.modified());
    doc.Redo();
    EXPECT_TRUE(doc.modified()) << "the comment was changed after saving";
    doc.MarkSaved();
    doc.SetOptions(doc.options());
    EXPECT_TRUE(doc.modified());
}

// The counts work out as follows. Two placements give one ModifiedChanged, since only the first
// flips the flag, and two repaints. MarkSaved gives the second change. SetOptions with the same
// options marks the document modified again and repaints, giving three of each. NewDocument after
// Unsubscribe adds nothing.
TEST_F(DocumentTest, ListenersHearModifiedChangesOnceAndStopWhenUnsubscribed) {
    int modifiedChanges = 0;
    int repaints = 0;
    const auto id = doc.Subscribe([&](DocumentEvent e) {
        modifiedChanges += e == DocumentEvent::ModifiedChanged;
        repaints += e == DocumentEvent::Repaint;
    });
    PlacePoint(doc);
    PlacePoint(doc);
    EXPECT_EQ(modifiedChanges, 1);
    doc.MarkSaved();
    EXPECT_EQ(modifiedChanges, 2);
    doc.SetOptions(doc.options());
    EXPECT_EQ(repaints, 3);
    doc.Unsubscribe(id);
    doc.NewDocument();
    EXPECT_EQ(modifiedChanges, 3);
    EXPECT_EQ(repaints, 3);
}

// The first listener removes the second while the event from PositionsChanged is being sent, and
// the second must not then be called for that event.
TEST_F(DocumentTest, ListenerRemovedByAnotherDuringAnEventIsNotToldAnyMore) {
    int second = 0;
    Document::ListenerId secondId = 0;
    doc.Subscribe([&](DocumentEvent) { doc.Unsubscribe(secondId); });
    secondId = doc.Subscribe([&](DocumentEvent) { ++second; });
    doc.PositionsChanged();
    EXPECT_EQ(second, 0);
}

TEST_F(DocumentTest, CommandsThatReplaceTheCircuitAnnounceItFirstAndEditsDoNot) {
    int replaced = 0;
    std::size_t elementsWhenAnnounced = 0;
    // The element count is read inside the listener, so it shows the circuit as it was when
    // CircuitReplaced was sent.
    doc.Subscribe([&](DocumentEvent e) {
        if (e == DocumentEvent::CircuitReplaced) {
            ++replaced;
            elementsWhenAnnounced = doc.circuit().ElementCount();
        }
    });
    // Undo with an empty history fails and announces nothing.
    EXPECT_FALSE(doc.Undo());
    PlacePoint(doc);
    doc.Checkpoint();
    BuildBulbRing(doc.circuit());
    doc.CircuitChanged();
    EXPECT_EQ(replaced, 0) << "edits change the circuit in place";

    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(elementsWhenAnnounced, 4u) << "told before the circuit goes";
    ASSERT_TRUE(doc.Redo());
    // Undo and Redo make two announcements. The failed Load below adds none, the good Load adds a
    // third and NewDocument a fourth.
    EXPECT_EQ(replaced, 2);
    EXPECT_NE(doc.Load(std::vector<std::uint8_t>{1, 2, 3}, nullptr).status, LoadStatus::Ok);
    EXPECT_EQ(replaced, 2) << "a file that fails replaces nothing";
    ASSERT_EQ(doc.Load(FileBytes(BuildBulbRing, KelFileContents()), nullptr).status,
              LoadStatus::Ok);
    doc.NewDocument();
    EXPECT_EQ(replaced, 4);
}

// --- Loading -------------------------------------------------------------------------------------

KelFileContents SampleContents() {
    // Every field is set, so a load that keeps any of the document's own settings instead of the
    // file's shows up.
    KelFileContents contents;
    contents.window = {10, 20, 810, 620};
    contents.commentText = "abc";
    contents.showCommentOnOpen = 1;
    contents.noDiagonalWires = true;
    contents.smoothDisplay = true;
    contents.showCurrentFlow = false;
    contents.undoBufferSize = 3;
    return contents;
}

TEST_F(DocumentTest, LoadReplacesHistoryToolOptionsAndCommentAndAnalyses) {
    for (int i = 0; i < 3; ++i) {
        PlacePoint(doc);
    }
    doc.ChooseTool(Tool::Selection);
    const KelFileContents contents = SampleContents();
    Circuit saved;
    BuildShortedBattery(saved);
    // An element is selected before writing, and after Load both the element selection and the
    // point selection must be empty.
    saved.Select(&*saved.elements().begin());
    const LoadResult result = doc.Load(WriteKel(saved, contents), nullptr);

    ASSERT_EQ(result.status, LoadStatus::Ok) << result.error;
    EXPECT_TRUE(result.showComment);
    EXPECT_EQ(doc.circuit().ElementCount(), 3u);
    EXPECT_TRUE(doc.circuit().selection().empty());
    EXPECT_FALSE(doc.circuit().pointSelected());
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_EQ(doc.currentTool(), Tool::Wire);
    EXPECT_TRUE(doc.shortCircuit());
    EXPECT_FALSE(doc.modified());
    EXPECT_EQ(doc.commentText(), "abc");
    EXPECT_EQ(doc.showCommentOnOpen(), 1);
    EXPECT_EQ(doc.options(), (DocumentOptions{true, true, false, 3}));
    EXPECT_TRUE(doc.noDiagonalWires());
    EXPECT_EQ(doc.windowRect(), contents.window);
    EXPECT_EQ(doc.fileVersion(), kFormatVersion);
}

TEST_F(DocumentTest, FileWithoutOptionBlockLoadsWithTheDefaults) {
    for (const std::string comment : {"", "note"}) {
        KelFileContents contents = SampleContents();
        contents.commentText = comment;
        // The last 11 bytes are cut and the first byte is set to version 101, which makes a file
        // without an option block. The options then take their defaults, and showCommentOnOpen
        // follows whether the comment is empty rather than the 1 in the contents.
        std::vector<std::uint8_t> bytes = FileBytes(BuildBulbRing, contents);
        bytes.resize(bytes.size() - 11);  // int32, three bytes, int32
        bytes[0] = 101;
        doc.SetNoDiagonalWires(true);
        const LoadResult result = doc.Load(bytes, nullptr);
        ASSERT_EQ(result.status, LoadStatus::Ok) << result.error;
        EXPECT_EQ(doc.options(), (DocumentOptions{false, false, true, 10}));
        EXPECT_EQ(result.showComment, !comment.empty());
        EXPECT_EQ(doc.showCommentOnOpen(), comment.empty() ? 0 : 1);
        EXPECT_EQ(doc.fileVersion(), 101);
        EXPECT_FALSE(doc.shortCircuit());
    }
}

// Each BadFile is one way to spoil a good file. The length kept is min(size, keepBytes) minus
// min(size, dropBytes), so SIZE_MAX with 0 keeps the file whole.
struct BadFile {
    const char* name;
    std::size_t keepBytes;  // how much of a good file is handed over, at most
    std::size_t dropBytes;  // how much of its end is left off
    std::int32_t version;
    LoadStatus status;
};

class DocumentLoadFailureTest : public DocumentTest,
                                public ::testing::WithParamInterface<BadFile> {};

TEST_P(DocumentLoadFailureTest, LeavesTheDocumentExactlyAsItWas) {
    const BadFile& c = GetParam();
    doc.Checkpoint();
    BuildBulbRing(doc.circuit());
    doc.CircuitChanged();
    doc.SetComment("mine", 0);
    doc.ChooseTool(Tool::Selection);
    const std::vector<std::uint8_t> before = doc.SaveBytes(kNewDocumentWindow);

    std::vector<std::uint8_t> bytes = FileBytes(BuildShortedBattery, SampleContents());
    bytes[0] = static_cast<std::uint8_t>(c.version);
    // Empty keeps 0 bytes and CutInTheElements keeps 60. CutInTheOptions keeps all but the last 2,
    // and NewerVersionRefused keeps the whole file with 107 in its first byte.
    bytes.resize(std::min(bytes.size(), c.keepBytes) - std::min(bytes.size(), c.dropBytes));
    // The callback answers no to any newer version, and that is what refuses 107.
    const LoadResult result = doc.Load(bytes, [](std::int32_t) { return false; });

    EXPECT_EQ(result.status, c.status);
    EXPECT_FALSE(result.error.empty());
    // The saved bytes, the history, the modified flag, the tool, the short flag and
    // noDiagonalWires together show that the failed load changed nothing.
    EXPECT_EQ(doc.SaveBytes(kNewDocumentWindow), before);
    EXPECT_TRUE(doc.CanUndo());
    EXPECT_TRUE(doc.modified());
    EXPECT_EQ(doc.currentTool(), Tool::Selection);
    EXPECT_FALSE(doc.shortCircuit());
    EXPECT_FALSE(doc.noDiagonalWires());
}

INSTANTIATE_TEST_SUITE_P(
    Files, DocumentLoadFailureTest,
    ::testing::Values(BadFile{"Empty", 0, 0, 106, LoadStatus::Malformed},
                      BadFile{"CutInTheElements", 60, 0, 106, LoadStatus::Malformed},
                      BadFile{"CutInTheOptions", SIZE_MAX, 2, 106, LoadStatus::Malformed},
                      BadFile{"NewerVersionRefused", SIZE_MAX, 0, 107,
                              LoadStatus::NewerVersionRefused}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST_F(DocumentTest, NewerFileOpensWhenTheQuestionIsAnsweredYes) {
    std::vector<std::uint8_t> bytes = FileBytes(BuildBulbRing, SampleContents());
    // Version 107 is refused in the failure cases above. Here the callback records the version it
    // is asked about and answers yes, so the file opens.
    bytes[0] = 107;
    std::int32_t asked = 0;
    const LoadResult result = doc.Load(bytes, [&](std::int32_t version) {
        asked = version;
        return true;
    });
    EXPECT_EQ(result.status, LoadStatus::Ok);
    EXPECT_EQ(asked, 107);
    EXPECT_EQ(doc.circuit().ElementCount(), 4u);
}

TEST_F(DocumentTest, NegativeUndoBufferSizeFromAFileKeepsNoUndoAndLosesNothing) {
    KelFileContents contents = SampleContents();
    // A negative size read from a file is kept as it is and behaves as no undo. The ring's four
    // points plus two placements give six points, and its four elements stay.
    contents.undoBufferSize = -3;
    ASSERT_EQ(doc.Load(FileBytes(BuildBulbRing, contents), nullptr).status, LoadStatus::Ok);
    EXPECT_EQ(doc.undoBufferSize(), -3);
    PlacePoint(doc);
    PlacePoint(doc);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_EQ(doc.circuit().PointCount(), 6u);
    EXPECT_EQ(doc.circuit().ElementCount(), 4u);
}

}  // namespace
}  // namespace kelno
