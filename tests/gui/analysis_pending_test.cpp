#include <gtest/gtest.h>

#include <QTest>
#include <chrono>
#include <vector>

#include "gui/window_fixture.h"
#include "io/file_bytes.h"
#include "messages.h"
#include "support/circuit_generators.h"

namespace kelno {
namespace {

using namespace std::chrono_literals;
using testing::WindowTest;

// A circuit taken in as one change, which the window does not wait for.
void TakeInWithoutWaiting(CKelnoDoc& doc, Circuit circuit) {
    doc.SetAnalysisWait(0ms);
    doc.core().Checkpoint();
    doc.core().circuit() = std::move(circuit);
    doc.core().CircuitChanged();
}

TEST_F(WindowTest, ALongAnalysisVeilsTheReadingsUntilAChangeSupersedesIt) {
    frame().SetMessageText(QStringLiteral("before"));
    TakeInWithoutWaiting(doc(), testing::ResistorGrid(100, 100));
    EXPECT_TRUE(core().analysisPending());
    QTRY_VERIFY_WITH_TIMEOUT(doc().readingsPending(), 5000);
    EXPECT_EQ(frame().messageText(), QString::fromUtf8(CMainFrame::kPendingMessage));
    frame().SetMessageText(QStringLiteral("meanwhile"));
    EXPECT_EQ(frame().messageText(), QString::fromUtf8(CMainFrame::kPendingMessage));

    doc().Undo();  // back to the empty circuit: the grid's analysis is cancelled
    QTRY_VERIFY_WITH_TIMEOUT(!doc().readingsPending(), 5000);
    EXPECT_FALSE(core().analysisPending());
    // The texts sent meanwhile were held; the summary of the circuit now shown comes last.
    EXPECT_NE(frame().messageText(), QString::fromUtf8(CMainFrame::kPendingMessage));
    EXPECT_NE(frame().messageText(), QStringLiteral("before"));
}

TEST_F(WindowTest, ASaveStoresTheCurrentsOfTheCircuitItSaves) {
    TakeInWithoutWaiting(doc(), testing::ResistorGrid(30, 30));
    Circuit expected = core().circuit();
    ASSERT_TRUE(Analyze(expected));
    ASSERT_TRUE(doc().SaveTo(Path("grid.kel")));
    EXPECT_FALSE(core().analysisPending());

    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(ReadFileBytes(Path("grid.kel").toStdString(), bytes, error)) << error;
    const KelReadResult saved = ReadKel(bytes, [](std::int32_t) { return true; });
    ASSERT_EQ(saved.status, KelReadStatus::Ok);
    ASSERT_EQ(saved.circuit.ElementCount(), expected.ElementCount());
    auto want = expected.elements().begin();
    for (const CircuitElement& element : saved.circuit.elements()) {
        ASSERT_EQ(element.current, (want++)->current);
    }
}

// The number of elements in a saved file.
std::size_t ElementsInFile(const QString& path) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(ReadFileBytes(path.toStdString(), bytes, error)) << error;
    const KelReadResult saved = ReadKel(bytes, [](std::int32_t) { return true; });
    EXPECT_EQ(saved.status, KelReadStatus::Ok);
    return saved.circuit.ElementCount();
}

TEST_F(WindowTest, NewDuringAPendingAnalysisEndsIt) {
    TakeInWithoutWaiting(doc(), testing::ResistorGrid(100, 100));
    QTRY_VERIFY_WITH_TIMEOUT(doc().readingsPending(), 5000);
    doc().NewDocument();
    EXPECT_FALSE(core().analysisPending());
    EXPECT_FALSE(doc().readingsPending()) << "the empty document is not veiled";
    EXPECT_NE(frame().messageText(), QString::fromUtf8(CMainFrame::kPendingMessage));
    // The grid's analysis stops at its next step instead of keeping a core busy.
    QTRY_VERIFY_WITH_TIMEOUT(!doc().analysisBusy(), 5000);
}

// A save never waits without end: after its limit it stores the circuit with the readings
// it has, and the analysis goes on.
TEST_F(WindowTest, ASaveDuringALongAnalysisWaitsABoundedTime) {
    TakeInWithoutWaiting(doc(), testing::ResistorGrid(120, 120));
    doc().SetSaveWait(300ms);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(doc().SaveTo(Path("grid.kel")));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 20s);
    EXPECT_FALSE(doc().isModified());
    EXPECT_TRUE(core().analysisPending());
    EXPECT_EQ(ElementsInFile(Path("grid.kel")), core().circuit().ElementCount());
    ASSERT_EQ(prompts.progressShown.size(), 1u);
    EXPECT_TRUE(prompts.progressShown[0].endsWith(QStringLiteral("|待たずに保存")));
}

TEST_F(WindowTest, ASaveDuringALongAnalysisCanBeToldNotToWait) {
    TakeInWithoutWaiting(doc(), testing::ResistorGrid(120, 120));
    doc().SetSaveWait(std::chrono::minutes(10));
    prompts.progressCancelAfter = {3};
    ASSERT_TRUE(doc().SaveTo(Path("grid.kel")));
    EXPECT_EQ(prompts.progressLooks, 3);
    EXPECT_TRUE(core().analysisPending());
    EXPECT_EQ(ElementsInFile(Path("grid.kel")), core().circuit().ElementCount());
}

// Printing and pictures wait for the readings with no limit; Cancel stops the command.
TEST_F(WindowTest, WaitingForReadingsToPrintCanBeCancelled) {
    TakeInWithoutWaiting(doc(), testing::ResistorGrid(120, 120));
    prompts.progressCancelAfter = {2};
    EXPECT_FALSE(doc().WaitForAnalysis());
    EXPECT_EQ(prompts.progressLooks, 2);
    ASSERT_EQ(prompts.progressShown.size(), 1u);
    EXPECT_TRUE(prompts.progressShown[0].endsWith(QStringLiteral("|取り消し")));
    EXPECT_TRUE(core().analysisPending());
}

// A failed analysis veils the readings at once and the status bar says why.
TEST_F(WindowTest, AFailedAnalysisLeavesTheReadingsVeiledWithItsReason) {
    TakeInWithoutWaiting(doc(), testing::ResistorGrid(100, 100));
    ASSERT_TRUE(core().ReportAnalysisFailure(core().analysisGeneration(),
                                             messages::kAnalysisOutOfMemory));
    EXPECT_TRUE(doc().readingsPending());
    EXPECT_TRUE(frame().messageText().startsWith(QString::fromUtf8(messages::kAnalysisOutOfMemory)));
    QTRY_VERIFY_WITH_TIMEOUT(!doc().analysisBusy(), 5000);
    EXPECT_TRUE(doc().WaitForAnalysis()) << "nothing to wait for";
    EXPECT_TRUE(prompts.progressShown.empty());
}

}  // namespace
}  // namespace kelno
