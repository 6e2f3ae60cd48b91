#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "analysis/analyze.h"
#include "analysis/mutual_terms.h"

namespace kelno {

// Most non-zero coefficients a system may have for SolveDirectly to build its matrix;
// beyond this the matrix alone would not fit in the memory an analysis may use.
inline constexpr std::size_t kDirectSolveEntryLimit = std::size_t{1} << 22;
// Most entries the factor may have. The factor of a sparse matrix fills in far beyond the
// matrix's own entries (a grid of n loops: about n^1.5), so it is the factor that decides
// the memory, and it is known from the matrix's pattern before any number is computed.
inline constexpr std::uint64_t kDirectSolveFillLimit = std::uint64_t{1} << 23;
// Most multiply-adds the factorisation may take, about a few seconds on a school laptop;
// a dense system of 2,000 loops would need 2.7e9.
inline constexpr std::uint64_t kDirectSolveWorkLimit = std::uint64_t{1} << 32;

// The limits above, in one place, so that a test can refuse a small system.
struct DirectSolveLimits {
    std::size_t entries = kDirectSolveEntryLimit;
    std::uint64_t fill = kDirectSolveFillLimit;
    std::uint64_t work = kDirectSolveWorkLimit;
};

enum class DirectOutcome {
    Solved,
    Failed,     // singular, not finite, beyond the current limit, or not satisfying the equations
    TooLarge,   // the matrix or its factor would exceed the limits
    Cancelled,  // the flag was set between two steps
};

struct DirectSolution {
    DirectOutcome outcome = DirectOutcome::Failed;
    std::vector<double> currents;  // the loop currents when solved
    // The factor's entries below the diagonal and its multiply-adds, as estimated from the
    // pattern before factorising; 0 when the matrix itself was too large to build. The
    // estimate stops counting once past a limit.
    std::uint64_t estimatedFill = 0;
    std::uint64_t estimatedWork = 0;
    // The entries of the factor actually computed by the first factorisation, when it ran:
    // the estimate is exact for it.
    std::uint64_t factorFill = 0;
};

// Solves the loop equations at once, for when the sweeps do not settle: for each loop u,
// selfResistance[u] * I[u] - sum over t of mutual[u][t] * I[t] = drive[u], with the mutual
// terms from `terms` and `drive` as the loops' electromotive forces summed before any
// sweep. A loop without resistance and without drive carries nothing, as in the sweeps.
// The system is refused as too large before any factorisation that would exceed the limits,
// and `cancel` is looked at between the steps.
DirectSolution SolveDirectly(std::span<const double> selfResistance, std::span<const double> drive,
                             MutualTerms& terms, double currentLimit,
                             const CancelFlag* cancel = nullptr,
                             const DirectSolveLimits& limits = {});

}  // namespace kelno
