/*
 * Runs analyses on one background thread that loops in Run. Start puts the newest job into a
 * single waiting slot, replacing any job not yet begun and raising the cancel flag of one under
 * way. The thread takes the job, analyses it without the lock and then, under the lock, keeps the
 * result only if it still belongs to the newest generation. mutex_ guards every field but cancel_,
 * which the analysis reads while the lock is released. resultArrived_ wakes WaitFor, and the
 * callbacks run after the lock is dropped.
 */
#include "analysis/analysis_worker.h"

#include <exception>
#include <new>
#include <utility>

#include "messages.h"

namespace kelno {

AnalysisWorker::AnalysisWorker(Ready ready, Watch watch)
    : ready_(std::move(ready)), watch_(std::move(watch)), thread_([this] { Run(); }) {}

AnalysisWorker::~AnalysisWorker() {
    {
        // Set under the lock so that Run's wait cannot miss it. A job still waiting in next_ is
        // never started, because Run checks stopping_ first.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        cancel_.store(true, std::memory_order_relaxed);
    }
    jobArrived_.notify_all();
    thread_.join();
}

void AnalysisWorker::Start(std::uint64_t generation, Circuit circuit) {
    {
        const std::lock_guard lock(mutex_);
        next_.emplace(Job{generation, std::move(circuit)});
        newest_ = generation;
        result_.reset();
        // Raised only for a job under way: Run clears the flag when it takes the next job, so
        // raising it while idle would change nothing.
        if (running_) {
            cancel_.store(true, std::memory_order_relaxed);
        }
    }
    jobArrived_.notify_one();
}

void AnalysisWorker::Cancel() {
    const std::lock_guard lock(mutex_);
    next_.reset();
    result_.reset();
    // With newest_ at 0, a running job's result (generation 0 aside) no longer counts as current
    // when it ends.
    newest_ = 0;
    if (running_) {
        cancel_.store(true, std::memory_order_relaxed);
    }
}

std::optional<AnalysisWorker::Result> AnalysisWorker::TakeResult() {
    const std::lock_guard lock(mutex_);
    std::optional<Result> taken = std::move(result_);
    result_.reset();
    return taken;
}

bool AnalysisWorker::WaitFor(std::uint64_t generation, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    const auto there = [&] {
        // Stops waiting early when the generation was superseded, or when nothing runs or waits,
        // since no result for it can come then.
        return newest_ != generation || (result_ && result_->generation == generation) ||
               (!running_ && !next_);
    };
    resultArrived_.wait_for(lock, timeout, there);
    return result_ && result_->generation == generation;
}

bool AnalysisWorker::busy() const {
    const std::lock_guard lock(mutex_);
    return running_ || next_.has_value();
}

void AnalysisWorker::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        jobArrived_.wait(lock, [this] { return stopping_ || next_.has_value(); });
        if (stopping_) {
            return;
        }
        Job job = std::move(*next_);
        next_.reset();
        // Cleared under the lock before running_ is set, so any Start after this point sees
        // running_ and cancels this job.
        cancel_.store(false, std::memory_order_relaxed);
        running_ = true;
        lock.unlock();

        Result result{job.generation, {}, {}, {}};
        AnalyseGuarded(job, result);
        job = Job{0, Circuit()};  // the copy goes here, not under the lock
        const std::uint64_t generation = result.generation;
        const AnalysisOutcome outcome = result.report.outcome;

        lock.lock();
        running_ = false;
        // A failure is kept even when cancelled meanwhile: the owner decides whether the
        // generation still matters.
        const bool current = (!result.failure.empty() || outcome != AnalysisOutcome::Cancelled) &&
                             !next_.has_value() && generation == newest_;
        if (current) {
            result_ = std::move(result);
        }
        // Notified even when the result is dropped, so that a WaitFor woken by a newer generation
        // or an idle worker returns.
        resultArrived_.notify_all();
        lock.unlock();
        // The callbacks run without the lock, so they may call TakeResult or Start without
        // deadlocking on mutex_.
        if (watch_.ended) {
            watch_.ended(generation, outcome);
        }
        if (current && ready_) {
            ready_();
        }
        lock.lock();
    }
}

void AnalysisWorker::AnalyseGuarded(Job& job, Result& result) {
    try {
        if (watch_.started) {
            watch_.started(job.generation);
        }
        Analyze(job.circuit, &result.report, &cancel_);
        result.currents.reserve(job.circuit.ElementCount());
        for (const CircuitElement& element : job.circuit.elements()) {
            result.currents.push_back(element.current);
        }
    } catch (const std::bad_alloc&) {
        // Swapping with an empty vector releases the memory that the partial currents held, which
        // matters most after bad_alloc.
        std::vector<double>().swap(result.currents);
        result.failure = messages::kAnalysisOutOfMemory;
    } catch (...) {
        std::vector<double>().swap(result.currents);
        result.failure = messages::kAnalysisFailed;
    }
}

}  // namespace kelno
