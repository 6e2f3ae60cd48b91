/*
 * Keeps the generation counter and readings state of one document's analyses, and tells waiters
 * how each pending analysis ended. Request and Judge move the generation on; Settle, Replace, Fail
 * and Cancel all go through End, which sets the state before calling the waiters it took out.
 * TakeRequest records which generation was handed out, and Wait pumps in short steps until a
 * waiter it registered through WhenSettled is called.
 */
#include "document/analysis_schedule.h"

#include <algorithm>

namespace kelno {

namespace {

// The longest step of a wait between two looks at whether to go on.
constexpr std::chrono::milliseconds kWaitStep{50};

}  // namespace

std::uint64_t AnalysisSchedule::Request() {
    // A new generation makes Wanted false for every earlier result, and makes requestDue true
    // again because handedOut_ no longer matches.
    ++generation_;
    state_ = ReadingsState::Pending;
    message_.clear();
    return generation_;
}

void AnalysisSchedule::Settle() {
    End(ReadingsState::Current, AnalysisWaitEnd::Current, std::string());
}

bool AnalysisSchedule::Replace() {
    // Read before End sets the state to Current.
    const bool wasPending = pending();
    ++generation_;
    End(ReadingsState::Current, AnalysisWaitEnd::Cancelled, std::string());
    return wasPending;
}

std::optional<std::uint64_t> AnalysisSchedule::TakeRequest() {
    if (!requestDue()) {
        return std::nullopt;
    }
    // Example: after Request makes generation 5, the first call returns 5 and a second returns
    // nothing until the next Request.
    handedOut_ = generation_;
    return generation_;
}

AnalysisSchedule::Verdict AnalysisSchedule::Judge(std::uint64_t generation, bool fits) {
    if (!Wanted(generation)) {
        return Verdict::Superseded;
    }
    if (!fits) {
        // A refused result asks for the same circuit again as a new generation, so the readings
        // stay pending with a request due.
        Request();
        return Verdict::Refused;
    }
    return Verdict::Take;
}

bool AnalysisSchedule::Fail(std::uint64_t generation, std::string message) {
    if (!Wanted(generation)) {
        return false;
    }
    End(ReadingsState::Stale, AnalysisWaitEnd::Failed, std::move(message));
    return true;
}

bool AnalysisSchedule::Cancel(std::string message) {
    if (!pending()) {
        return false;
    }
    End(ReadingsState::Stale, AnalysisWaitEnd::Cancelled, std::move(message));
    return true;
}

// The state changes before any waiter hears of it, so that a waiter that looks (or asks for
// a new analysis) sees the end it is told of; waiters added meanwhile wait for the next end.
void AnalysisSchedule::End(ReadingsState state, AnalysisWaitEnd end, std::string message) {
    state_ = state;
    message_ = std::move(message);
    if (state == ReadingsState::Stale) {
        staleEnd_ = end;
    }
    // Swapping the list out keeps the loop on a list that no waiter can change while it is called.
    std::vector<std::pair<WaiterId, Waiter>> told;
    told.swap(waiters_);
    for (auto& [id, waiter] : told) {
        waiter(end);
    }
}

AnalysisSchedule::WaiterId AnalysisSchedule::WhenSettled(Waiter waiter) {
    switch (state_) {
        case ReadingsState::Current:
            waiter(AnalysisWaitEnd::Current);
            // Stored ids start at 1, so Forget(0) removes nothing.
            return 0;
        case ReadingsState::Stale:
            waiter(staleEnd_);
            return 0;
        case ReadingsState::Pending:
            break;
    }
    const WaiterId id = nextWaiterId_++;
    waiters_.emplace_back(id, std::move(waiter));
    return id;
}

void AnalysisSchedule::Forget(WaiterId id) {
    std::erase_if(waiters_, [id](const auto& entry) { return entry.first == id; });
}

AnalysisWaitEnd AnalysisSchedule::Wait(std::chrono::milliseconds limit, const Pump& pump,
                                       const KeepWaiting& keepWaiting) {
    std::optional<AnalysisWaitEnd> end;
    // The waiter writes into the local `end`, which is already set when nothing is pending, and
    // then the loop never runs.
    const WaiterId id = WhenSettled([&end](AnalysisWaitEnd how) { end = how; });
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    while (!end) {
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
        if (waited >= limit) {
            Forget(id);
            return AnalysisWaitEnd::TimedOut;
        }
        // Example: with a limit of 120 ms and 100 ms waited, the pump is given 20 ms, not 50.
        pump(std::min(kWaitStep, limit - waited));
        if (!end && keepWaiting && !keepWaiting()) {
            // Each early return forgets the waiter, because it refers to the local `end`.
            Forget(id);
            return AnalysisWaitEnd::Cancelled;
        }
    }
    return *end;
}

}  // namespace kelno
