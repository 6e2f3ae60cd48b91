#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelno {

// Whether the readings on show belong to the circuit as it stands.
enum class ReadingsState {
    Current,  // they do
    Pending,  // an analysis of the circuit is asked for and has not come back
    Stale,    // they belong to an earlier circuit, and no analysis is under way (it failed or was cancelled)
};

// How a wait for current readings ended.
enum class AnalysisWaitEnd {
    Current,    // the readings belong to the circuit
    Failed,     // the analysis failed; the readings are stale
    Cancelled,  // the analysis was cancelled, the circuit replaced, or the waiter gave up
    TimedOut,   // the limit passed first
};

// The schedule of the analyses of one document's circuit, wherever they run: every change
// that asks for one starts a new generation, which makes every result of an earlier one
// worthless; the generation asked for is handed out once to whoever analyses it (a thread,
// a worker of a web page), and its result is judged when it comes back. A result that does
// not fit the circuit is refused and the analysis asked for again, so that the readings
// never stay pending for want of a request. Those who wait for current readings are told
// how their wait ended, also when the analysis fails or is cancelled.
//
// It belongs to one thread, the document's; those who analyse elsewhere report back there.
class AnalysisSchedule {
public:
    using Waiter = std::function<void(AnalysisWaitEnd)>;
    using WaiterId = std::size_t;
    // Waits at most the time given for the analysis elsewhere and hands over what came back.
    using Pump = std::function<void(std::chrono::milliseconds)>;
    // Asked between steps of a wait: false gives up (a progress dialog's Cancel).
    using KeepWaiting = std::function<bool()>;

    enum class Verdict {
        Take,        // the result of the generation asked for, and it fits: apply it, then Settle
        Superseded,  // a later change or a replacement made it worthless
        Refused,     // it does not fit the circuit: a new generation is asked for instead
    };

    // A change asks for an analysis: a new generation, pending. Returns it.
    std::uint64_t Request();
    // The readings now belong to the circuit (a result applied, or the analysis done here).
    void Settle();
    // The circuit was replaced (New, Open): what was pending ends, its waiters are told that
    // it was cancelled, and every result still under way is superseded. The new circuit's
    // readings start out current; an analysis of it is asked for with Request. True when
    // an analysis was pending.
    bool Replace();

    // The generation to analyse elsewhere, once: nothing when none is due, or when it was
    // handed out already.
    std::optional<std::uint64_t> TakeRequest();
    bool requestDue() const { return state_ == ReadingsState::Pending && handedOut_ != generation_; }
    // Whether a result of `generation` would still be taken.
    bool Wanted(std::uint64_t generation) const {
        return state_ == ReadingsState::Pending && generation == generation_;
    }

    // Judges a result of `generation` that does or does not fit the circuit.
    Verdict Judge(std::uint64_t generation, bool fits);
    // The analysis of `generation` failed: the readings stay, stale, with `message`, and the
    // waiters are told. False when that generation was no longer wanted.
    bool Fail(std::uint64_t generation, std::string message);
    // Ends the pending analysis without a result: the readings stay, stale, with `message`.
    // False when nothing was pending.
    bool Cancel(std::string message);

    // Calls `waiter` once the readings are current, the analysis failed or was cancelled, or
    // the circuit was replaced; at once when nothing is pending.
    WaiterId WhenSettled(Waiter waiter);
    // Forgets a waiter that has not been called yet.
    void Forget(WaiterId id);

    // Waits on this thread for the end of the pending analysis, at most `limit`, running
    // `pump` in short steps for the analysis elsewhere to come back through it.
    AnalysisWaitEnd Wait(std::chrono::milliseconds limit, const Pump& pump,
                         const KeepWaiting& keepWaiting = {});

    std::uint64_t generation() const { return generation_; }
    ReadingsState state() const { return state_; }
    bool pending() const { return state_ == ReadingsState::Pending; }
    // Why the readings are stale, for the user; empty otherwise.
    const std::string& message() const { return message_; }

private:
    void End(ReadingsState state, AnalysisWaitEnd end, std::string message);

    std::uint64_t generation_ = 0;
    std::uint64_t handedOut_ = 0;
    ReadingsState state_ = ReadingsState::Current;
    AnalysisWaitEnd staleEnd_ = AnalysisWaitEnd::Failed;  // how the stale readings came about
    std::string message_;
    std::vector<std::pair<WaiterId, Waiter>> waiters_;
    WaiterId nextWaiterId_ = 1;
};

}  // namespace kelno
