// The analysis schedule as both front ends drive it: the circuit handed out to be analysed
// elsewhere, edits and replacements while it is under way, results that come back late, do
// not fit or fail, and those who wait for the readings.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/editing/edit_fixture.h"
#include "document/clipboard_commands.h"
#include "document/string_clipboard.h"
#include "core/circuit_builder.h"
#include "messages.h"

namespace kelno {
namespace {

using namespace std::chrono_literals;

using testing::CurrentsOf;

// What a worker sends back: the analysis of the circuit as it was handed out.
struct Job {
    std::uint64_t generation;
    std::vector<double> currents;
    AnalysisReport report;
};

class AnalysisScheduleTest : public testing::EditTest {
public:
    using testing::EditTest::Click;
    using testing::EditTest::doc;
    using testing::EditTest::UseTool;

    AnalysisScheduleTest() {
        doc.SetAnalysisDeferred(true);
        doc.Subscribe([this](DocumentEvent event) {
            requests += event == DocumentEvent::AnalysisRequested;
            cancels += event == DocumentEvent::AnalysisCancelled;
        });
    }

    // A battery and a bulb in a ring, as one undoable edit; its analysis is then pending.
    void BuildRing() {
        doc.Checkpoint();
        CircuitPoint* a = AddPoint(0, 0);
        CircuitPoint* b = AddPoint(2000, 0);
        CircuitPoint* c = AddPoint(2000, -2000);
        CircuitPoint* d = AddPoint(0, -2000);
        AddElement(ElementKind::Battery, a, b);
        AddElement(ElementKind::Wire, b, c);
        AddElement(ElementKind::Bulb, c, d);
        AddElement(ElementKind::Wire, d, a);
        doc.CircuitChanged();
    }

    // The circuit due for analysis, handed out and analysed as it stands now.
    std::optional<Job> HandOut() {
        const std::optional<std::uint64_t> generation = doc.TakeAnalysisRequest();
        if (!generation) {
            return std::nullopt;
        }
        Circuit copy = doc.circuit();
        Job job{*generation, {}, {}};
        Analyze(copy, &job.report);
        job.currents = CurrentsOf(copy);
        return job;
    }

    bool Deliver(const Job& job) { return doc.ApplyAnalysis(job.generation, job.currents, job.report); }

    // Hands out and delivers until nothing is due.
    void Settle() {
        for (int round = 0; round < 5; ++round) {
            const std::optional<Job> job = HandOut();
            if (!job) {
                break;
            }
            Deliver(*job);
        }
    }

    std::vector<double> AnalysedHere() const {
        Circuit copy = doc.circuit();
        Analyze(copy);
        return CurrentsOf(copy);
    }

    int requests = 0;
    int cancels = 0;
};

struct EditCase {
    const char* name;
    std::function<void(AnalysisScheduleTest&)> edit;
    AnalysisWaitEnd waiterEnd;  // how a wait begun before the edit ends
};

class EditsDuringAnalysis : public AnalysisScheduleTest,
                            public ::testing::WithParamInterface<EditCase> {};

// Each edit made while the ring's analysis is away supersedes it; once what is due has been
// analysed, the readings are current and exactly what the analysis here gives.
TEST_P(EditsDuringAnalysis, EndWithCurrentReadings) {
    BuildRing();
    const std::optional<Job> first = HandOut();
    ASSERT_TRUE(first.has_value());
    std::optional<AnalysisWaitEnd> waited;
    doc.WhenAnalysed([&](AnalysisWaitEnd end) { waited = end; });

    GetParam().edit(*this);
    EXPECT_FALSE(doc.AnalysisWanted(first->generation));
    EXPECT_FALSE(Deliver(*first)) << "a superseded result is never applied";
    Settle();

    EXPECT_EQ(doc.readingsState(), ReadingsState::Current);
    EXPECT_FALSE(doc.analysisRequestDue());
    EXPECT_EQ(CurrentsOf(doc.circuit()), AnalysedHere());
    ASSERT_TRUE(waited.has_value());
    EXPECT_EQ(*waited, GetParam().waiterEnd);
}

const std::vector<std::uint8_t>& RingFile() {
    static const std::vector<std::uint8_t> bytes = [] {
        Document other;
        CircuitPoint* a = other.circuit().AddPoint(0, 0, 0);
        CircuitPoint* b = other.circuit().AddPoint(0, 1000, 0);
        other.circuit().AddElement(DefaultRecord(ElementKind::Battery), a, b);
        other.circuit().AddElement(DefaultRecord(ElementKind::Resistor), b, a);
        other.CircuitChanged();
        return other.SaveBytes(other.windowRect());
    }();
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    AnalysisSchedule, EditsDuringAnalysis,
    ::testing::Values(
        EditCase{"Place",
                 [](AnalysisScheduleTest& t) {
                     t.UseTool(ElementKind::Resistor);
                     t.Click({6000, -6000});
                     ASSERT_EQ(t.doc.circuit().ElementCount(), 5u);
                 },
                 AnalysisWaitEnd::Current},
        EditCase{"Delete",
                 [](AnalysisScheduleTest& t) {
                     t.doc.circuit().Select(&*t.doc.circuit().elements().begin());
                     StringClipboard clipboard;
                     ASSERT_TRUE(Cut(t.doc, clipboard));
                 },
                 AnalysisWaitEnd::Current},
        EditCase{"Undo", [](AnalysisScheduleTest& t) { ASSERT_TRUE(t.doc.Undo()); },
                 AnalysisWaitEnd::Current},
        EditCase{"Paste",
                 [](AnalysisScheduleTest& t) {
                     t.doc.circuit().Select(&*t.doc.circuit().elements().begin());
                     StringClipboard clipboard;
                     ASSERT_TRUE(Copy(t.doc, clipboard));
                     ASSERT_TRUE(Paste(t.doc, clipboard));
                 },
                 AnalysisWaitEnd::Current},
        EditCase{"New", [](AnalysisScheduleTest& t) { t.doc.NewDocument(); },
                 AnalysisWaitEnd::Cancelled},
        EditCase{"Open",
                 [](AnalysisScheduleTest& t) {
                     ASSERT_EQ(t.doc.Load(RingFile(), {}).status, LoadStatus::Ok);
                 },
                 AnalysisWaitEnd::Cancelled}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// An edit that changed the elements but said it moved points only: the result of its
// generation has a current too few, is refused, and the analysis is asked for again.
TEST_F(AnalysisScheduleTest, ARefusedResultAsksAgain) {
    BuildRing();
    const std::optional<Job> job = HandOut();
    ASSERT_TRUE(job.has_value());
    doc.Checkpoint();
    AddElement(ElementKind::Resistor, AddPoint(4000, 0), AddPoint(6000, 0));
    doc.PositionsChanged();
    const std::uint64_t generation = doc.analysisGeneration();
    requests = 0;

    EXPECT_FALSE(Deliver(*job));
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(doc.analysisRequestDue());
    EXPECT_GT(doc.analysisGeneration(), generation);
    Settle();
    EXPECT_EQ(doc.readingsState(), ReadingsState::Current);
    EXPECT_EQ(CurrentsOf(doc.circuit()), AnalysedHere());

    // A worker that says it was cancelled, unasked, is asked again as well.
    BuildRing();
    std::optional<Job> cancelled = HandOut();
    cancelled->report.outcome = AnalysisOutcome::Cancelled;
    EXPECT_FALSE(Deliver(*cancelled));
    EXPECT_TRUE(doc.analysisRequestDue());
}

struct FailureCase {
    const char* name;
    std::function<void(AnalysisScheduleTest&, const Job&)> end;
    AnalysisWaitEnd waiterEnd;
    const char* message;  // how the message for the user begins
};

class FailuresReachEveryWaiter : public AnalysisScheduleTest,
                                 public ::testing::WithParamInterface<FailureCase> {};

// The readings of the ring stay as they were, stale with a reason, every waiter hears how
// the analysis ended, and the next change asks afresh.
TEST_P(FailuresReachEveryWaiter, AndTheReadingsStayStale) {
    BuildRing();
    Settle();
    const std::vector<double> before = CurrentsOf(doc.circuit());
    ASSERT_NE(before[0], 0.0);
    doc.Checkpoint();
    doc.circuit().elements().begin()->resistance = 1.0;
    doc.CircuitChanged();
    const std::optional<Job> job = HandOut();
    ASSERT_TRUE(job.has_value());
    std::vector<AnalysisWaitEnd> ends;
    for (int i = 0; i < 3; ++i) {
        doc.WhenAnalysed([&](AnalysisWaitEnd end) { ends.push_back(end); });
    }

    GetParam().end(*this, *job);
    EXPECT_EQ(ends, std::vector<AnalysisWaitEnd>(3, GetParam().waiterEnd));
    EXPECT_EQ(doc.readingsState(), ReadingsState::Stale);
    EXPECT_EQ(doc.analysisMessage().rfind(GetParam().message, 0), 0u) << doc.analysisMessage();
    EXPECT_NE(doc.analysisMessage().find(messages::kReadingsStale), std::string::npos);
    EXPECT_EQ(CurrentsOf(doc.circuit()), before);
    EXPECT_FALSE(doc.shortCircuit());
    EXPECT_FALSE(doc.analysisRequestDue());
    // A waiter that comes later hears the same at once.
    std::optional<AnalysisWaitEnd> late;
    doc.WhenAnalysed([&](AnalysisWaitEnd end) { late = end; });
    EXPECT_EQ(late, GetParam().waiterEnd);
    EXPECT_FALSE(doc.ReportAnalysisFailure(job->generation, "again")) << "ended once";

    doc.Checkpoint();
    doc.circuit().elements().begin()->resistance = 2.0;
    doc.CircuitChanged();
    EXPECT_EQ(doc.readingsState(), ReadingsState::Pending);
    EXPECT_TRUE(doc.analysisMessage().empty());
    Settle();
    EXPECT_EQ(CurrentsOf(doc.circuit()), AnalysedHere());
}

INSTANTIATE_TEST_SUITE_P(
    AnalysisSchedule, FailuresReachEveryWaiter,
    ::testing::Values(
        FailureCase{"WorkerFailed",
                    [](AnalysisScheduleTest& t, const Job& job) {
                        EXPECT_TRUE(t.doc.ReportAnalysisFailure(job.generation,
                                                                messages::kAnalysisOutOfMemory));
                    },
                    AnalysisWaitEnd::Failed, messages::kAnalysisOutOfMemory},
        FailureCase{"TooLarge",
                    [](AnalysisScheduleTest& t, Job job) {
                        job.report.outcome = AnalysisOutcome::TooLarge;
                        job.currents.assign(job.currents.size(), 0.0);
                        EXPECT_TRUE(t.Deliver(job));
                    },
                    AnalysisWaitEnd::Failed, messages::kAnalysisTooLarge},
        FailureCase{"Cancelled",
                    [](AnalysisScheduleTest& t, const Job&) {
                        t.cancels = 0;
                        t.doc.CancelAnalysis();
                        EXPECT_EQ(t.cancels, 1) << "the worker hears it";
                    },
                    AnalysisWaitEnd::Cancelled, messages::kAnalysisCancelled}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// Waiting on this thread with a limit: the pump stands for the worker's thread.
TEST_F(AnalysisScheduleTest, AWaitEndsWithTheReadingsTheLimitOrTheUser) {
    BuildRing();
    std::optional<Job> job = HandOut();
    int pumps = 0;
    const auto nothing = [&](std::chrono::milliseconds) { ++pumps; };
    EXPECT_EQ(doc.WaitForAnalysis(30ms, nothing), AnalysisWaitEnd::TimedOut);
    EXPECT_GE(pumps, 1);
    EXPECT_TRUE(doc.analysisPending());

    pumps = 0;
    EXPECT_EQ(doc.WaitForAnalysis(1ms, nothing, [] { return false; }), AnalysisWaitEnd::Cancelled);
    EXPECT_EQ(pumps, 1);

    pumps = 0;
    const auto thirdBrings = [&](std::chrono::milliseconds) {
        if (++pumps == 3) {
            Deliver(*job);
        }
    };
    EXPECT_EQ(doc.WaitForAnalysis(std::chrono::minutes(1), thirdBrings), AnalysisWaitEnd::Current);
    EXPECT_EQ(pumps, 3);
    EXPECT_EQ(doc.WaitForAnalysis(0ms, nothing), AnalysisWaitEnd::Current) << "nothing pending";

    BuildRing();
    job = HandOut();
    const auto fails = [&](std::chrono::milliseconds) {
        doc.ReportAnalysisFailure(job->generation, messages::kAnalysisFailed);
    };
    EXPECT_EQ(doc.WaitForAnalysis(std::chrono::minutes(1), fails), AnalysisWaitEnd::Failed);
}

// Without deferral a circuit too large to solve is analysed here: no readings, no short,
// and the reason instead.
TEST_F(AnalysisScheduleTest, ACircuitTooLargeToSolveIsNotAShort) {
    doc.SetAnalysisDeferred(false);
    doc.Checkpoint();
    CircuitPoint* a = AddPoint(0, 0);
    CircuitPoint* b = AddPoint(2000, 0);
    for (int i = 0; i < 2100; ++i) {
        AddElement(ElementKind::Resistor, a, b);
    }
    AddElement(ElementKind::Battery, a, b);
    doc.CircuitChanged();
    EXPECT_EQ(doc.lastAnalysis().outcome, AnalysisOutcome::TooLarge);
    EXPECT_FALSE(doc.shortCircuit());
    EXPECT_EQ(doc.readingsState(), ReadingsState::Stale);
    EXPECT_EQ(doc.analysisMessage(), messages::kAnalysisTooLarge);
}

}  // namespace
}  // namespace kelno
