#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <vector>

#include "analysis/analysis_worker.h"
#include "document/clipboard_commands.h"
#include "document/document.h"
#include "document/string_clipboard.h"
#include "core/circuit_builder.h"
#include "messages.h"
#include "support/circuit_generators.h"

namespace kelno {
namespace {

using namespace std::chrono_literals;

using testing::CurrentsOf;

// The document as the editor's window holds it: every analysis goes to a worker thread, and
// its results are taken on this thread whenever the test looks, between edits.
class AnalysisInBackgroundTest : public ::testing::Test {
protected:
    AnalysisInBackgroundTest() {
        doc.SetAnalysisDeferred(true);
        doc.Subscribe([this](DocumentEvent event) {
            if (event == DocumentEvent::AnalysisRequested) {
                worker.Start(doc.analysisGeneration(), doc.circuit());
            }
        });
    }

    void TakeResults() {
        while (std::optional<AnalysisWorker::Result> result = worker.TakeResult()) {
            applied += doc.ApplyAnalysis(result->generation, result->currents,
                                         std::move(result->report));
        }
    }

    void Settle() {
        for (int tries = 0; doc.analysisPending() && tries < 600; ++tries) {
            worker.WaitFor(doc.analysisGeneration(), 1s);
            TakeResults();
        }
        ASSERT_FALSE(doc.analysisPending());
    }

    // The currents the analysis here gives the live circuit.
    std::vector<double> AnalysedHere() const {
        Circuit copy = doc.circuit();
        Analyze(copy);
        return CurrentsOf(copy);
    }

    Document doc;
    int applied = 0;
    std::atomic<int> ready{0};
    AnalysisWorker worker{[this] { ready.fetch_add(1); }};  // last: stops before the rest goes
};

// Edits, undo, redo and paste while earlier analyses still run: only the result of the last
// circuit is applied, and it is exactly the analysis here.
TEST_F(AnalysisInBackgroundTest, EditsUndoAndPasteDuringAnalysesEndWithTheLastCircuitsReadings) {
    doc.Checkpoint();
    doc.circuit() = testing::ResistorGrid(24, 24);
    doc.CircuitChanged();
    StringClipboard clipboard;
    for (int round = 0; round < 6; ++round) {
        doc.Checkpoint();
        CircuitElement& first = *doc.circuit().elements().begin();
        first.resistance += 1.0;
        doc.circuit().Select(&first);
        doc.CircuitChanged();
        ASSERT_TRUE(Copy(doc, clipboard));
        std::string error;
        ASSERT_TRUE(Paste(doc, clipboard, &error)) << error;
        doc.Undo();
        if (round % 2 == 0) {
            doc.Redo();
        }
        doc.Checkpoint();
        doc.circuit().points().begin()->x += 10;
        doc.PositionsChanged();
        TakeResults();
    }
    Settle();
    const std::vector<double> expected = AnalysedHere();
    const std::vector<double> shown = CurrentsOf(doc.circuit());
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        ASSERT_EQ(shown[i], expected[i]) << "element " << i;
    }
    EXPECT_FALSE(doc.shortCircuit());
    EXPECT_GE(applied, 1);
}

// What the worker's thread did, as it told its watch: a job begins, a job ends with its
// outcome. The tests wait on these instead of sleeping, so that a cancel is tested on an
// analysis that has certainly begun, and an analysis that was not cancelled shows as ended
// without being cancelled, however long it took.
class WorkerLog {
public:
    AnalysisWorker::Watch Watch() {
        return {[this](std::uint64_t generation) { Record(started_, generation, {}); },
                [this](std::uint64_t generation, AnalysisOutcome outcome) {
                    Record(ended_, generation, outcome);
                }};
    }
    bool WaitStarted(std::uint64_t generation) { return Wait(started_, generation).has_value(); }
    std::optional<AnalysisOutcome> WaitEnded(std::uint64_t generation) {
        return Wait(ended_, generation);
    }

private:
    using Events = std::map<std::uint64_t, AnalysisOutcome>;
    void Record(Events& events, std::uint64_t generation, AnalysisOutcome outcome) {
        {
            const std::lock_guard lock(mutex_);
            events[generation] = outcome;
        }
        changed_.notify_all();
    }
    // Long enough for the largest analysis here to end by itself on a loaded machine.
    std::optional<AnalysisOutcome> Wait(const Events& events, std::uint64_t generation) {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, 600s, [&] { return events.count(generation) != 0; })) {
            return std::nullopt;
        }
        return events.at(generation);
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    Events started_;
    Events ended_;
};

// A grid whose analysis takes many seconds: cancelled, it ends at its next step.
Circuit LargeGrid() {
    return testing::ResistorGrid(90, 90);
}

TEST(AnalysisWorker, ANewerCircuitCancelsTheAnalysisUnderWayAndOnlyItsResultComes) {
    WorkerLog log;
    AnalysisWorker worker({}, log.Watch());
    worker.Start(1, LargeGrid());
    ASSERT_TRUE(log.WaitStarted(1));
    Circuit small = testing::Ladder(3);
    const std::vector<double> expected = [&] {
        Circuit copy = small;
        Analyze(copy);
        return CurrentsOf(copy);
    }();
    worker.Start(2, small);
    EXPECT_EQ(log.WaitEnded(1), AnalysisOutcome::Cancelled);
    ASSERT_TRUE(worker.WaitFor(2, 600s));
    const std::optional<AnalysisWorker::Result> result = worker.TakeResult();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->generation, 2u);
    EXPECT_EQ(result->currents, expected);
    EXPECT_TRUE(result->failure.empty());
    EXPECT_FALSE(worker.TakeResult().has_value()) << "a result is taken once";
}

TEST(AnalysisWorker, CancelDropsTheAnalysisUnderWayAndItsResult) {
    WorkerLog log;
    AnalysisWorker worker({}, log.Watch());
    worker.Start(1, LargeGrid());
    ASSERT_TRUE(log.WaitStarted(1));
    worker.Cancel();
    EXPECT_EQ(log.WaitEnded(1), AnalysisOutcome::Cancelled);
    EXPECT_FALSE(worker.TakeResult().has_value());
}

TEST(AnalysisWorker, EndsPromptlyWhileALargeAnalysisRuns) {
    WorkerLog log;
    std::optional<AnalysisWorker> worker;
    worker.emplace(AnalysisWorker::Ready(), log.Watch());
    worker->Start(1, testing::ResistorGrid(120, 120));
    ASSERT_TRUE(log.WaitStarted(1));
    const auto started = std::chrono::steady_clock::now();
    worker.reset();
    const auto ending = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(log.WaitEnded(1), AnalysisOutcome::Cancelled);
    // The whole analysis of that grid takes far longer; cancelled, it ends at the next step.
    EXPECT_LT(ending, 10s);
}

// An analysis that throws, as one that runs out of memory does, is a result with a failure
// for the owner to report; the thread goes on with the next circuit.
TEST(AnalysisWorker, AnAnalysisThatThrowsBecomesAReportedFailure) {
    AnalysisWorker worker({}, {[](std::uint64_t generation) {
                                   if (generation == 1) {
                                       throw std::bad_alloc();
                                   }
                               },
                               {}});
    worker.Start(1, testing::Ladder(3));
    ASSERT_TRUE(worker.WaitFor(1, 600s));
    std::optional<AnalysisWorker::Result> result = worker.TakeResult();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->failure, messages::kAnalysisOutOfMemory);
    EXPECT_TRUE(result->currents.empty());

    worker.Start(2, testing::Ladder(3));
    ASSERT_TRUE(worker.WaitFor(2, 600s));
    result = worker.TakeResult();
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->failure.empty());
    EXPECT_EQ(result->currents.size(), testing::Ladder(3).ElementCount());
}

}  // namespace
}  // namespace kelno
