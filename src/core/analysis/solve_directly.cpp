#include "analysis/solve_directly.h"

#include <Eigen/OrderingMethods>
#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>
#include <Eigen/SparseLU>
#include <algorithm>
#include <cmath>
#include <optional>

namespace kelno {

namespace {

using SparseMatrix = Eigen::SparseMatrix<double, Eigen::ColMajor, int>;
using Vector = Eigen::VectorXd;
using Cholesky = Eigen::SimplicialLDLT<SparseMatrix>;

// A solution is taken only when every equation holds to this share of the size of its
// terms: a factorisation of a singular system can end "successfully" with a meaningless
// answer, and this is where it shows.
constexpr double kResidualTolerance = 1e-9;
// How many columns the estimate of the fill counts between two looks at the cancel flag.
constexpr int kColumnsBetweenLooks = 256;

bool IsCancelled(const CancelFlag* cancel) {
    return cancel != nullptr && cancel->load(std::memory_order_relaxed);
}

// The coefficient matrix, both triangles. A loop that shares nothing and has no resistance
// of its own gets 1.0 on its diagonal, so that its current comes out as its drive, 0.0.
std::optional<SparseMatrix> BuildMatrix(std::span<const double> selfResistance,
                                        MutualTerms& terms, std::size_t entryLimit) {
    const std::size_t n = selfResistance.size();
    std::size_t entries = n;
    for (std::size_t u = 0; u < n; ++u) {
        entries += terms.RowLength(u);
    }
    if (entries > entryLimit) {
        return std::nullopt;
    }
    std::vector<Eigen::Triplet<double, int>> triplets;
    triplets.reserve(entries);
    for (std::size_t u = 0; u < n; ++u) {
        const int row = static_cast<int>(u);
        const bool isolated = selfResistance[u] == 0.0 && terms.RowLength(u) == 0;
        triplets.emplace_back(row, row, isolated ? 1.0 : selfResistance[u]);
        for (const MutualEntry& entry : terms.Row(u)) {
            triplets.emplace_back(row, static_cast<int>(entry.loop), -entry.value);
        }
    }
    SparseMatrix matrix(static_cast<int>(n), static_cast<int>(n));
    matrix.setFromTriplets(triplets.begin(), triplets.end());
    return matrix;
}

// The size of the factor the Cholesky solver will compute, counted from the pattern alone
// before it allocates anything of it: the same fill-reducing ordering the solver takes,
// then the elimination tree, following each row's entries up the tree (the column counts
// of the symbolic factorisation), which costs time in proportion to the fill counted. The
// count stops once past a limit, so a system far too large is refused at about the cost of
// the limit. False when cancelled.
bool EstimateFactor(const SparseMatrix& matrix, const DirectSolveLimits& limits,
                    DirectSolution& estimate, const CancelFlag* cancel) {
    const int n = static_cast<int>(matrix.rows());
    Eigen::PermutationMatrix<Eigen::Dynamic, Eigen::Dynamic, int> inverse;
    {
        SparseMatrix both = matrix.selfadjointView<Eigen::Lower>();
        Eigen::AMDOrdering<int>()(both, inverse);
    }
    if (IsCancelled(cancel)) {
        return false;
    }
    const Eigen::PermutationMatrix<Eigen::Dynamic, Eigen::Dynamic, int> order = inverse.inverse();
    SparseMatrix upper(n, n);
    upper.selfadjointView<Eigen::Upper>() = matrix.selfadjointView<Eigen::Lower>().twistedBy(order);

    std::vector<int> parent(static_cast<std::size_t>(n), -1);
    std::vector<int> visited(static_cast<std::size_t>(n), -1);
    std::vector<std::uint64_t> columnCount(static_cast<std::size_t>(n), 0);
    std::uint64_t fill = 0;
    std::uint64_t work = 0;
    for (int k = 0; k < n; ++k) {
        if (k % kColumnsBetweenLooks == 0 && IsCancelled(cancel)) {
            return false;
        }
        visited[static_cast<std::size_t>(k)] = k;
        for (SparseMatrix::InnerIterator it(upper, k); it; ++it) {
            for (int i = static_cast<int>(it.index()); i < k && visited[static_cast<std::size_t>(i)] != k;
                 i = parent[static_cast<std::size_t>(i)]) {
                if (parent[static_cast<std::size_t>(i)] == -1) {
                    parent[static_cast<std::size_t>(i)] = k;
                }
                // Column i gains an entry in row k: the work of eliminating it grows by
                // (c + 1)^2 - c^2.
                std::uint64_t& count = columnCount[static_cast<std::size_t>(i)];
                work += 2 * count + 1;
                ++count;
                ++fill;
                visited[static_cast<std::size_t>(i)] = k;
            }
        }
        if (fill > limits.fill || work > limits.work) {
            break;
        }
    }
    estimate.estimatedFill = fill;
    estimate.estimatedWork = work;
    return true;
}

// True when `x` is finite, within the limit, and satisfies every equation.
bool Acceptable(const SparseMatrix& matrix, const Vector& x, const Vector& b, double currentLimit) {
    for (Eigen::Index i = 0; i < x.size(); ++i) {
        if (!(std::fabs(x[i]) <= currentLimit)) {
            return false;
        }
    }
    const Vector residual = matrix * x - b;
    const Vector scale = matrix.cwiseAbs() * x.cwiseAbs() + b.cwiseAbs();
    for (Eigen::Index i = 0; i < x.size(); ++i) {
        if (!(std::fabs(residual[i]) <= kResidualTolerance * scale[i])) {
            return false;
        }
    }
    return true;
}

template <class Solver>
std::optional<Vector> SolveWith(Solver& solver, const SparseMatrix& matrix, const Vector& b,
                                double currentLimit) {
    solver.compute(matrix);
    if (solver.info() != Eigen::Success) {
        return std::nullopt;
    }
    Vector x = solver.solve(b);
    if (solver.info() != Eigen::Success || !Acceptable(matrix, x, b, currentLimit)) {
        return std::nullopt;
    }
    return x;
}

DirectSolution Ended(DirectSolution solution, DirectOutcome outcome) {
    solution.outcome = outcome;
    return solution;
}

}  // namespace

DirectSolution SolveDirectly(std::span<const double> selfResistance, std::span<const double> drive,
                             MutualTerms& terms, double currentLimit, const CancelFlag* cancel,
                             const DirectSolveLimits& limits) {
    DirectSolution solution;
    std::optional<SparseMatrix> matrix = BuildMatrix(selfResistance, terms, limits.entries);
    if (!matrix) {
        return Ended(std::move(solution), DirectOutcome::TooLarge);
    }
    if (IsCancelled(cancel) || !EstimateFactor(*matrix, limits, solution, cancel)) {
        return Ended(std::move(solution), DirectOutcome::Cancelled);
    }
    if (solution.estimatedFill > limits.fill || solution.estimatedWork > limits.work) {
        return Ended(std::move(solution), DirectOutcome::TooLarge);
    }
    const Vector b =
        Eigen::Map<const Vector>(drive.data(), static_cast<Eigen::Index>(drive.size()));
    // The matrix is symmetric and, with positive resistances, positive definite: a
    // Cholesky factorisation serves. Negative resistances can leave it indefinite, and
    // a factorisation with pivoting takes over where the first one breaks down.
    std::optional<Vector> x;
    {
        Cholesky cholesky;
        x = SolveWith(cholesky, *matrix, b, currentLimit);
        solution.factorFill =
            static_cast<std::uint64_t>(cholesky.matrixL().nestedExpression().nonZeros());
    }
    if (IsCancelled(cancel)) {
        return Ended(std::move(solution), DirectOutcome::Cancelled);
    }
    if (!x) {
        // The pivoting factorisation keeps two triangles, each filling in about as much as
        // the symmetric one, and pivots for stability where that one could not.
        if (2 * solution.estimatedFill > limits.fill || 2 * solution.estimatedWork > limits.work) {
            return Ended(std::move(solution), DirectOutcome::TooLarge);
        }
        Eigen::SparseLU<SparseMatrix> lu;
        x = SolveWith(lu, *matrix, b, currentLimit);
        if (IsCancelled(cancel)) {
            return Ended(std::move(solution), DirectOutcome::Cancelled);
        }
    }
    if (!x) {
        return Ended(std::move(solution), DirectOutcome::Failed);
    }
    solution.currents.assign(x->data(), x->data() + x->size());
    return Ended(std::move(solution), DirectOutcome::Solved);
}

}  // namespace kelno
