/*
 * Holds one circuit document: an undo history whose current state is the live circuit, the
 * analysis schedule and last report, the tool, the comment and options, and the saved-state mark.
 * Public changes are bracketed by a ModifiedWatch, whose destructor sends ModifiedChanged after
 * the change's own events, only when modified() differs from its value at construction. A change
 * of connections calls RunAnalysis, which requests a generation and then analyses here or, while
 * deferred, sends AnalysisRequested; ApplyAnalysis later takes an outside result only when the
 * schedule judges it wanted and fitting. Notify tells listeners in subscription order.
 */
#include "document/document.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "messages.h"

namespace kelno {

namespace {

std::int64_t SystemTime() {
    // Whole seconds, which ChooseTool compares.
    return static_cast<std::int64_t>(std::time(nullptr));
}

LoadStatus StatusOf(KelReadStatus status) {
    switch (status) {
        case KelReadStatus::Ok:
            return LoadStatus::Ok;
        case KelReadStatus::NewerVersionRefused:
            return LoadStatus::NewerVersionRefused;
        case KelReadStatus::Malformed:
            return LoadStatus::Malformed;
    }
    // Reached only for a value outside the listed cases, which counts as malformed.
    return LoadStatus::Malformed;
}

}  // namespace

class Document::ModifiedWatch {
public:
    explicit ModifiedWatch(Document& document)
        : ModifiedWatch(document, document.modified()) {}
    ModifiedWatch(Document& document, bool wasModified)
        : document_(document), wasModified_(wasModified) {}
    ~ModifiedWatch() { document_.NotifyIfModifiedChanged(wasModified_); }
    ModifiedWatch(const ModifiedWatch&) = delete;
    ModifiedWatch& operator=(const ModifiedWatch&) = delete;

private:
    Document& document_;
    bool wasModified_;
};

// An empty Clock falls back to calendar time; the empty history's state is taken as saved, so a
// new document starts unmodified.
Document::Document(Clock clock) : clock_(clock ? std::move(clock) : Clock(SystemTime)) {
    savedState_ = history_.CurrentState();
}

// --- The circuit and its history -------------------------------------------------------

void Document::Checkpoint() {
    const ModifiedWatch watch(*this);
    history_.Checkpoint(undoBufferSize_);
}

void Document::CircuitChanged() {
    const ModifiedWatch watch(*this);
    // The analysis runs before the repaint, so the repaint sees its readings, or the pending state
    // while deferred.
    RunAnalysis();
    MarkCircuitChanged();
    Notify(DocumentEvent::Repaint);
}

void Document::PositionsChanged() {
    const ModifiedWatch watch(*this);
    MarkCircuitChanged();
    Notify(DocumentEvent::Repaint);
}

// --- Scoped edits ------------------------------------------------------------------------

void Document::BeginEdit() {
    // Kept for CommitEdit and AbandonEdit, whose watches compare against the state before the
    // whole edit.
    editWasModified_ = modified();
    history_.BeginEdit(undoBufferSize_);
}

void Document::CommitEdit(bool circuitChanged) {
    const ModifiedWatch watch(*this, editWasModified_);
    history_.EndEdit();
    if (circuitChanged) {
        RunAnalysis();
    }
    MarkCircuitChanged();
    Notify(DocumentEvent::Repaint);
}

// After a change, the circuit before the edit comes back as another object: whoever holds
// points or elements of the edited one lets go of them first. An edit that changed nothing
// leaves the circuit as it is, with no undo step.
void Document::AbandonEdit(bool changed) {
    const ModifiedWatch watch(*this, editWasModified_);
    if (changed) {
        // Sent before the history puts the old circuit back, while listeners still hold objects of
        // the edited one.
        CircuitReplaced();
    }
    history_.AbandonEdit(changed);
    if (changed) {
        Notify(DocumentEvent::Repaint);
    }
}

void Document::CircuitReplaced() {
    Notify(DocumentEvent::CircuitReplaced);
}

bool Document::Undo() {
    // The && skips MoveInHistory when there is nothing to undo, so no event is sent and no
    // analysis runs.
    return history_.CanUndo() && MoveInHistory(&CircuitHistory::Undo);
}

bool Document::Redo() {
    return history_.CanRedo() && MoveInHistory(&CircuitHistory::Redo);
}

bool Document::MoveInHistory(bool (CircuitHistory::*move)()) {
    const ModifiedWatch watch(*this);
    // Listeners let go of the live circuit before the history swaps it.
    CircuitReplaced();
    (history_.*move)();
    RunAnalysis();
    Notify(DocumentEvent::Repaint);
    return true;
}

void Document::RunAnalysis() {
    schedule_.Request();
    if (analysisDeferred_) {
        Notify(DocumentEvent::AnalysisRequested);
        return;
    }
    AnalyseHere();
}

// Analyses the live circuit in place. A circuit too large to solve has no readings (the
// analysis left every current 0.0), which is not a short: the reason says what happened.
void Document::AnalyseHere() {
    // The report is reset before Analyze fills it; only outcomes other than Solved and TooLarge
    // set the short flag.
    const auto analyze = [this] {
        lastAnalysis_ = AnalysisReport();
        Analyze(history_.Current(), &lastAnalysis_);
        shortCircuit_ = lastAnalysis_.outcome != AnalysisOutcome::Solved &&
                        lastAnalysis_.outcome != AnalysisOutcome::TooLarge;
    };
    // The scope must call analyze exactly once; the schedule is updated after it returns.
    if (analysisScope_) {
        analysisScope_(analyze);
    } else {
        analyze();
    }
    if (lastAnalysis_.outcome == AnalysisOutcome::TooLarge) {
        // A too-large circuit ends the generation as failed, so the readings are stale with that
        // reason rather than current.
        schedule_.Fail(schedule_.generation(), messages::kAnalysisTooLarge);
    } else {
        schedule_.Settle();
    }
}

// What runs elsewhere hears that it is no longer wanted once the readings are here.
void Document::AnalyseNow() {
    const bool wasPending = schedule_.pending();
    if (!wasPending) {
        // A generation is requested first, because the Fail in AnalyseHere only ends a pending,
        // wanted generation.
        schedule_.Request();
    }
    AnalyseHere();
    if (wasPending) {
        // AnalysisCancelled is sent only when a generation was pending and so may have been handed
        // out elsewhere.
        Notify(DocumentEvent::AnalysisCancelled);
    }
    Notify(DocumentEvent::Repaint);
}

void Document::SetAnalysisDeferred(bool deferred) {
    analysisDeferred_ = deferred;
    // Turning deferral on changes nothing until the next change asks for an analysis.
    if (!deferred && schedule_.pending()) {
        AnalyseNow();
    }
}

bool Document::ApplyAnalysis(std::uint64_t generation, std::span<const double> currents,
                             AnalysisReport report) {
    Circuit& live = circuit();
    // A result fits only with one current per element; a cancelled report never fits. Example: 12
    // currents for 13 elements are refused and a new generation requested.
    const bool fits = currents.size() == live.ElementCount() &&
                      report.outcome != AnalysisOutcome::Cancelled;
    switch (schedule_.Judge(generation, fits)) {
        case AnalysisSchedule::Verdict::Superseded:
            return false;
        case AnalysisSchedule::Verdict::Refused:
            Notify(DocumentEvent::AnalysisRequested);
            return false;
        case AnalysisSchedule::Verdict::Take:
            break;
    }
    if (report.outcome == AnalysisOutcome::TooLarge) {
        // Judge left the generation pending and wanted, so ReportAnalysisFailure can still end it;
        // no current is applied.
        return ReportAnalysisFailure(generation, messages::kAnalysisTooLarge);
    }
    std::size_t index = 0;
    // Currents go in the circuit's element order; the size check above keeps the index in range.
    for (CircuitElement& element : live.elements()) {
        element.current = currents[index++];
    }
    // TooLarge returned above, so every outcome other than Solved counts as a short here.
    shortCircuit_ = report.outcome != AnalysisOutcome::Solved;
    lastAnalysis_ = std::move(report);
    schedule_.Settle();
    Notify(DocumentEvent::Repaint);
    return true;
}

bool Document::ReportAnalysisFailure(std::uint64_t generation, const std::string& reason) {
    // Fail refuses a generation no longer wanted, and then nothing is sent.
    if (!schedule_.Fail(generation, reason + messages::kReadingsStale)) {
        return false;
    }
    Notify(DocumentEvent::AnalysisCancelled);  // whatever still runs for it may stop
    Notify(DocumentEvent::Repaint);
    return true;
}

void Document::CancelAnalysis() {
    if (schedule_.Cancel(std::string(messages::kAnalysisCancelled) + messages::kReadingsStale)) {
        Notify(DocumentEvent::AnalysisCancelled);
        Notify(DocumentEvent::Repaint);
    }
}

void Document::EndAnalysisForReplacement() {
    // The old circuit's short flag and report are dropped whether or not anything was pending.
    shortCircuit_ = false;
    lastAnalysis_ = AnalysisReport();
    if (schedule_.Replace()) {
        Notify(DocumentEvent::AnalysisCancelled);
    }
}

// A change made after the checkpoint (say, a later step of a drag) must not leave the
// live circuit looking like the state that was saved.
void Document::MarkCircuitChanged() {
    history_.MarkCurrentChanged();
}

// --- Tools -------------------------------------------------------------------------------

void Document::ChooseTool(Tool tool) {
    const std::int64_t now = clock_();
    // One-shot unless the same tool is chosen again within one second. Example: the same tool at
    // times 100 and 101 is kept; at 100 and 102 it is one-shot.
    toolOneShot_ = !(tool == lastToolChosen_ && now - lastToolTime_ <= 1);
    lastToolChosen_ = tool;
    lastToolTime_ = now;
    SetCurrentTool(tool);
}

void Document::ToolUsed() {
    if (toolOneShot_) {
        // With no last choice, the next choice starts one-shot even for the same tool.
        lastToolChosen_.reset();
        SetCurrentTool(Tool::Wire);
    }
}

void Document::SetCurrentTool(Tool tool) {
    // Choosing the present tool again sends no ToolChanged.
    if (currentTool_ != tool) {
        currentTool_ = tool;
        Notify(DocumentEvent::ToolChanged);
    }
}

// --- Comment and options -----------------------------------------------------------------

void Document::SetComment(std::string commentText, std::int32_t showCommentOnOpen) {
    const ModifiedWatch watch(*this);
    commentText_ = std::move(commentText);
    showCommentOnOpen_ = showCommentOnOpen;
    // The comment dialog's OK counts as unsaved work even when nothing differs.
    settingsModified_ = true;
}

DocumentOptions Document::options() const {
    return {noDiagonalWires_, smoothDisplay_, showCurrentFlow_, undoBufferSize_};
}

void Document::SetOptions(const DocumentOptions& options) {
    const ModifiedWatch watch(*this);
    noDiagonalWires_ = options.noDiagonalWires;
    smoothDisplay_ = options.smoothDisplay;
    showCurrentFlow_ = options.showCurrentFlow;
    undoBufferSize_ = options.undoBufferSize;
    settingsModified_ = true;
    Notify(DocumentEvent::Repaint);
}

// --- New, open and save ------------------------------------------------------------------

void Document::NewDocument() {
    const ModifiedWatch watch(*this);
    CircuitReplaced();
    SetCurrentTool(Tool::Selection);
    // The history is reset after CircuitReplaced, so listeners let go of the old circuit first.
    history_.Reset();
    EndAnalysisForReplacement();  // an empty circuit: nothing to analyse
    commentText_.clear();
    showCommentOnOpen_ = 0;
    windowRect_ = kNewDocumentWindow;
    fileVersion_ = kFormatVersion;
    // The empty circuit becomes the saved state, so a new document is unmodified.
    ForgetChanges();
    Notify(DocumentEvent::Repaint);
}

LoadResult Document::Load(std::span<const std::uint8_t> bytes, const NewerVersionQuestion& ask) {
    // Everything is parsed aside first, so a file that fails leaves the document alone.
    KelReadResult file = ReadKel(bytes, ask);
    if (file.status != KelReadStatus::Ok) {
        return {StatusOf(file.status), file.error, false};
    }
    // The watch starts only once the read succeeded, so a failed load sends no events.
    const ModifiedWatch watch(*this);
    CircuitReplaced();
    const KelFileContents& contents = file.contents;
    history_.Reset(std::move(file.circuit));
    Circuit& loaded = history_.Current();
    loaded.ClearSelection();
    loaded.ClearPointSelection();
    SetCurrentTool(Tool::Wire);
    commentText_ = contents.commentText;
    showCommentOnOpen_ = contents.showCommentOnOpen;
    noDiagonalWires_ = contents.noDiagonalWires;
    smoothDisplay_ = contents.smoothDisplay;
    showCurrentFlow_ = contents.showCurrentFlow;
    undoBufferSize_ = contents.undoBufferSize;
    windowRect_ = contents.window;
    fileVersion_ = contents.version;
    // The state of the circuit before belongs to that circuit, also while this one waits
    // for its analysis elsewhere.
    EndAnalysisForReplacement();
    // The old circuit's analysis ends before a generation is requested for the loaded one, which
    // while deferred sends AnalysisRequested.
    RunAnalysis();
    // The loaded circuit is the saved state.
    ForgetChanges();
    Notify(DocumentEvent::Repaint);
    return {LoadStatus::Ok, std::string(), showCommentOnOpen_ != 0};
}

std::vector<std::uint8_t> Document::SaveBytes(const WindowRect& window) {
    KelFileContents contents;
    // The caller's rectangle is saved, not windowRect_.
    contents.window = window;
    contents.commentText = commentText_;
    contents.showCommentOnOpen = showCommentOnOpen_;
    contents.noDiagonalWires = noDiagonalWires_;
    contents.smoothDisplay = smoothDisplay_;
    contents.showCurrentFlow = showCurrentFlow_;
    contents.undoBufferSize = undoBufferSize_;
    return WriteKel(history_.Current(), contents);
}

void Document::MarkSaved() {
    const ModifiedWatch watch(*this);
    ForgetChanges();
}

void Document::ForgetChanges() {
    savedState_ = history_.CurrentState();
    settingsModified_ = false;
}

bool Document::modified() const {
    // Comparing history states makes undoing back to the saved state read as unmodified, unless a
    // setting changed.
    return settingsModified_ || history_.CurrentState() != savedState_;
}

// --- Listeners ---------------------------------------------------------------------------

Document::ListenerId Document::Subscribe(Listener listener) {
    // Ids only grow from 1, so one unsubscribed is never reused.
    const ListenerId id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void Document::Unsubscribe(ListenerId id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void Document::Notify(DocumentEvent event) {
    // A listener may subscribe or unsubscribe listeners while it is told: those added are
    // told from the next event on, and those removed are not told any more.
    std::vector<ListenerId> ids;
    ids.reserve(listeners_.size());
    for (const auto& entry : listeners_) {
        ids.push_back(entry.first);
    }
    for (const ListenerId id : ids) {
        const auto found = std::find_if(listeners_.begin(), listeners_.end(),
                                        [id](const auto& entry) { return entry.first == id; });
        if (found != listeners_.end()) {
            // The listener is copied before the call, so it stays alive even if it unsubscribes
            // itself and its entry is erased.
            const Listener listener = found->second;
            listener(event);
        }
    }
}

void Document::NotifyIfModifiedChanged(bool wasModified) {
    if (modified() != wasModified) {
        Notify(DocumentEvent::ModifiedChanged);
    }
}

}  // namespace kelno
