// Loop equations that the sweeps give up on, solved directly instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "analysis/analyze.h"
#include "analysis/mutual_terms.h"
#include "analysis/solve_directly.h"
#include "core/circuit_builder.h"

namespace kelno {
namespace {

using testing::CircuitBuilder;

// Equal resistors between two points, then a default battery (1.5 V, 0.1 ohm) across them:
// the loops among the resistors all share the first one, and with many of them the sweeps
// stall.
struct ParallelCase {
    int resistors;
    bool direct;  // whether the sweeps give up
};

TEST(SolveDirectlyTest, ParallelResistorsReadWhatOhmsLawSays) {
    for (const ParallelCase c :
         {ParallelCase{200, false}, ParallelCase{300, true}, ParallelCase{600, true}}) {
        Circuit circuit;
        CircuitBuilder b(circuit);
        std::vector<CircuitElement*> resistors;
        for (int i = 0; i < c.resistors; ++i) {
            resistors.push_back(b.Add(ElementKind::Resistor, 0, 1, 10.0));
        }
        CircuitElement* battery = b.Add(ElementKind::Battery, 0, 1);
        AnalysisReport report;
        ASSERT_TRUE(Analyze(circuit, &report)) << c.resistors;
        EXPECT_EQ(report.outcome, AnalysisOutcome::Solved);
        EXPECT_EQ(report.solvedDirectly, c.direct) << c.resistors;
        EXPECT_TRUE(report.failingLoop.empty());
        const double total = 1.5 / (0.1 + 10.0 / c.resistors);
        EXPECT_NEAR(battery->current, total, total * 1e-6) << c.resistors;
        for (const CircuitElement* r : resistors) {
            EXPECT_NEAR(r->current, -total / c.resistors, total * 1e-6 / c.resistors);
        }
        // What the voltmeter across the battery reads.
        EXPECT_NEAR(1.5 - 0.1 * battery->current, total * 10.0 / c.resistors, 1e-6);
    }
}

// A negative resistance that keeps the sweeps swinging back and forth, in a system that has
// a solution all the same: a battery of 1 V and 2 ohms, and -1 ohm shorted by two wires.
TEST(SolveDirectlyTest, SweepsThatSwingForEverGetTheExactSolution) {
    Circuit c;
    CircuitBuilder b(c);
    CircuitElement* shared = b.Add(ElementKind::Resistor, 0, 1, -1.0);
    CircuitElement* battery = b.Add(ElementKind::Battery, 1, 2, 2.0, 1.0);
    b.Add(ElementKind::Wire, 2, 0);
    CircuitElement* across = b.Add(ElementKind::Wire, 1, 3);
    b.Add(ElementKind::Wire, 3, 0);
    AnalysisReport report;
    ASSERT_TRUE(Analyze(c, &report));
    EXPECT_TRUE(report.solvedDirectly);
    EXPECT_EQ(report.sweeps, kMaxSweeps);
    // The wires across the resistor leave it without voltage, so without current; the
    // battery drives 1 V / 2 ohms round through them.
    EXPECT_NEAR(shared->current, 0.0, 1e-12);
    EXPECT_NEAR(std::fabs(battery->current), 0.5, 1e-12);
    EXPECT_NEAR(std::fabs(across->current), 0.5, 1e-12);
}

// Where the equations have no solution either, it stays a short, with the sweeps' reason.
TEST(SolveDirectlyTest, SingularSystemsStayShorts) {
    Circuit c;
    CircuitBuilder b(c);
    b.Add(ElementKind::Resistor, 0, 1, 2.0);
    b.Add(ElementKind::Battery, 0, 1, 2.0, 0.001);
    b.Add(ElementKind::Resistor, 0, 1, -1.0);
    AnalysisReport report;
    EXPECT_FALSE(Analyze(c, &report));
    EXPECT_EQ(report.outcome, AnalysisOutcome::NoConvergence);
    EXPECT_FALSE(report.solvedDirectly);
    EXPECT_FALSE(report.failingLoop.empty());
    for (const CircuitElement& e : c.elements()) {
        EXPECT_EQ(e.current, 0.0);
    }
}

// The mesh loops of an n x n grid of 1-ohm resistors, each cell's loop clockwise: top and
// right forwards, bottom and left backwards, so that neighbours pass their shared resistor
// in opposite directions. Loop 0 is driven by 1 V.
struct Mesh {
    LoopPassages passages;
    std::vector<double> self;
    std::vector<double> drive;
};

Mesh GridMesh(int n) {
    const auto horizontal = [n](int r, int c) { return static_cast<std::uint32_t>(r * n + c); };
    const auto vertical = [n](int r, int c) {
        return static_cast<std::uint32_t>((n + 1) * n + r * (n + 1) + c);
    };
    const std::size_t elements = 2 * static_cast<std::size_t>(n) * (n + 1);
    std::vector<std::vector<Passage>> loops;
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            std::vector<Passage> loop{{horizontal(r, c), true}, {vertical(r, c + 1), true},
                                      {horizontal(r + 1, c), false}, {vertical(r, c), false}};
            std::sort(loop.begin(), loop.end(),
                      [](const Passage& a, const Passage& b) { return a.index < b.index; });
            loops.push_back(loop);
        }
    }
    Mesh mesh;
    LoopPassages& p = mesh.passages;
    p.resistance.assign(elements, 1.0);
    p.loopFirst.push_back(0);
    std::vector<std::vector<Passage>> byElement(elements);
    for (std::uint32_t u = 0; u < loops.size(); ++u) {
        for (const Passage& passage : loops[u]) {
            p.byLoop.push_back(passage);
            byElement[passage.index].push_back({u, passage.forward});
        }
        p.loopFirst.push_back(static_cast<std::uint32_t>(p.byLoop.size()));
        mesh.self.push_back(4.0);
        mesh.drive.push_back(u == 0 ? 1.0 : 0.0);
    }
    p.elementFirst.push_back(0);
    for (const std::vector<Passage>& passages : byElement) {
        p.byElement.insert(p.byElement.end(), passages.begin(), passages.end());
        p.elementFirst.push_back(static_cast<std::uint32_t>(p.byElement.size()));
    }
    return mesh;
}

constexpr double kNoCurrentLimit = 1e300;

// The size of the factor is known before it is computed: the estimate is the very number of
// entries the factorisation then makes, on grids whose fill grows faster than their size.
TEST(SolveDirectlyTest, TheEstimateOfTheFillIsTheFactorsSize) {
    for (const int n : {1, 2, 5, 17, 40}) {
        Mesh mesh = GridMesh(n);
        MutualTerms terms(mesh.passages, std::size_t{1} << 22);
        const DirectSolution solution =
            SolveDirectly(mesh.self, mesh.drive, terms, kNoCurrentLimit);
        ASSERT_EQ(solution.outcome, DirectOutcome::Solved) << n;
        EXPECT_EQ(solution.estimatedFill, solution.factorFill) << n;
        EXPECT_GE(solution.estimatedWork, solution.estimatedFill) << n;
        EXPECT_GT(solution.currents[0], 0.0);
    }
}

// A system whose factor would pass a limit is refused before any factorisation, as too
// large, not as a system without a solution; so is one whose matrix alone is too large.
TEST(SolveDirectlyTest, ASystemBeyondTheLimitsIsRefusedBeforeFactorising) {
    Mesh mesh = GridMesh(40);
    MutualTerms terms(mesh.passages, std::size_t{1} << 22);
    const DirectSolution full = SolveDirectly(mesh.self, mesh.drive, terms, kNoCurrentLimit);
    ASSERT_EQ(full.outcome, DirectOutcome::Solved);

    const DirectSolveLimits limits[] = {
        {kDirectSolveEntryLimit, full.factorFill - 1, kDirectSolveWorkLimit},
        {kDirectSolveEntryLimit, kDirectSolveFillLimit, full.estimatedWork - 1},
        {mesh.self.size() * 3, kDirectSolveFillLimit, kDirectSolveWorkLimit},
    };
    for (const DirectSolveLimits& limit : limits) {
        const DirectSolution refused =
            SolveDirectly(mesh.self, mesh.drive, terms, kNoCurrentLimit, nullptr, limit);
        EXPECT_EQ(refused.outcome, DirectOutcome::TooLarge);
        EXPECT_EQ(refused.factorFill, 0u) << "nothing was factorised";
        EXPECT_TRUE(refused.currents.empty());
    }
}

TEST(SolveDirectlyTest, ASetCancelFlagEndsTheSolve) {
    Mesh mesh = GridMesh(17);
    MutualTerms terms(mesh.passages, std::size_t{1} << 22);
    const CancelFlag cancel{true};
    const DirectSolution solution =
        SolveDirectly(mesh.self, mesh.drive, terms, kNoCurrentLimit, &cancel);
    EXPECT_EQ(solution.outcome, DirectOutcome::Cancelled);
    EXPECT_EQ(solution.factorFill, 0u);
}

// 2100 equal resistors in parallel: the sweeps give up, and the matrix of their loops, which
// all share the first resistor, is too large to solve at once. The circuit is not a short.
TEST(SolveDirectlyTest, AnAnalysisTooLargeToSolveSaysSo) {
    Circuit circuit;
    CircuitBuilder b(circuit);
    for (int i = 0; i < 2100; ++i) {
        b.Add(ElementKind::Resistor, 0, 1, 10.0);
    }
    b.Add(ElementKind::Battery, 0, 1);
    AnalysisReport report;
    EXPECT_FALSE(Analyze(circuit, &report));
    EXPECT_EQ(report.outcome, AnalysisOutcome::TooLarge);
    EXPECT_STREQ(OutcomeName(report.outcome), "too-large");
    EXPECT_TRUE(report.failingLoop.empty());
    EXPECT_FALSE(report.solvedDirectly);
}

}  // namespace
}  // namespace kelno
