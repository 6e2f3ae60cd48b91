/*
 * Carries the core Document and its EditController, which the object owns together with the view
 * scale, across to JavaScript: each bound method converts between embind values and core calls.
 * Results reach the page as newly built plain objects, arrays and typed-array copies. Document
 * events and the controller's requests (status, capture, repaint, details) go out through the
 * optional listener by way of Tell. The constructor makes this object the controller's EditingPort
 * and installs an analysis scope that times every analysis run. Worker analysis follows the
 * document's schedule: NextAnalysis hands out saved bytes with a generation, and ApplyAnalysis
 * reads the returned report back into an AnalysisReport.
 */
#include "web_document.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <unordered_map>
#include <vector>

#include "analysis/point_potentials.h"
#include "document/clipboard_commands.h"
#include "document/picture_settings.h"
#include "document/string_clipboard.h"
#include "editing/details_rules.h"
#include "editing/press_preview.h"
#include "messages.h"
#include "render/recording_surface.h"
#include "render/short_explanation.h"
#include "text/code_page_932.h"
#include "text/details_number.h"

namespace kelno::web {

using emscripten::val;

namespace {

// A copy of numbers or bytes for JavaScript as a typed array: the view into the module's
// memory would change under the page with the memory's next growth.
template <class T>
val TypedCopy(const std::vector<T>& values) {
    // typed_memory_view wraps the vector's storage without copying, and slice() makes a new array
    // of the same element type with its own buffer, so a vector<double> becomes a Float64Array; an
    // empty vector gives an empty array.
    return val(emscripten::typed_memory_view(values.size(), values.data())).call<val>("slice");
}

// File bytes reach the page as a Uint8Array of their own, which stays valid after the vector is
// gone.
val BytesOf(const std::vector<std::uint8_t>& bytes) {
    return TypedCopy(bytes);
}

// A short JavaScript array of numbers: a point, a line's two ends, a rectangle's corners.
val NumberArray(std::initializer_list<double> numbers) {
    // Numbers are pushed in the order given, so NumberArray({3, 4}) becomes [3, 4] and a line's
    // ends become [x1, y1, x2, y2].
    val list = val::array();
    for (const double number : numbers) {
        list.call<void>("push", number);
    }
    return list;
}

// Gives the names the listener's documentEvent receives; nullptr means the event is not forwarded,
// and the constructor's subscriber skips it.
const char* EventName(DocumentEvent event) {
    switch (event) {
        case DocumentEvent::Repaint:
            return "repaint";
        case DocumentEvent::ModifiedChanged:
            return "modified";
        case DocumentEvent::ToolChanged:
            return "tool";
        case DocumentEvent::CircuitReplaced:
            return "replaced";
        case DocumentEvent::AnalysisRequested:
        case DocumentEvent::AnalysisCancelled:
            break;  // the page looks at the schedule after every event it is told
    }
    // Reached for the two analysis events and for any value outside the listed cases.
    return nullptr;
}

// Between the texts of a drawing on their way to JavaScript; no label holds it.
constexpr char kTextSeparator = '\x1f';

// Only a missing member reads as false without conversion; any present value goes through
// as<bool>.
bool Flag(const val& options, const char* name) {
    const val value = options[name];
    return !value.isUndefined() && value.as<bool>();
}

}  // namespace

// The web page is a 96 dpi screen in CSS pixels until the page says otherwise.
WebDocument::WebDocument()
    : scale_(ViewScale::FromDpi(96.0, 96.0)),
      controller_(std::make_unique<EditController>(document_, static_cast<EditingPort&>(*this), scale_)) {
    // Each analysis the document runs is timed here in milliseconds with emscripten_get_now. The
    // circuit's element count is taken afterwards, so a run started at 1000.0 and ended at 1012.5
    // leaves 12.5 ms beside the count of that moment. LastAnalysisHere reports both values.
    document_.SetAnalysisScope([this](const std::function<void()>& analyze) {
        const double started = emscripten_get_now();
        analyze();
        lastAnalysisMs_ = emscripten_get_now() - started;
        lastAnalysisElements_ = static_cast<double>(document_.circuit().ElementCount());
    });
    // Forwards every named document event to the listener's documentEvent(name).
    document_.Subscribe([this](DocumentEvent event) {
        if (const char* name = EventName(event)) {
            Tell("documentEvent", val(name));
        }
    });
}

WebDocument::~WebDocument() = default;

// A new listener replaces the old one; undefined or null silences every Tell.
void WebDocument::SetListener(val listener) {
    listener_ = std::move(listener);
}

void WebDocument::Tell(const char* method, val argument) const {
    // Each listener method is optional: a missing listener or method drops the call. A call that
    // passes no argument sends undefined, as repaint() does.
    if (listener_.isUndefined() || listener_.isNull() || listener_[method].isUndefined()) {
        return;
    }
    listener_.call<void>(method, argument);
}

// --- Files ------------------------------------------------------------------------------------

void WebDocument::NewDocument() {
    document_.NewDocument();
}

val WebDocument::Load(const std::string& bytes, bool openNewer) {
    // Stays 0 unless the document asks about a newer version, so newerVersion is 0 for files that
    // need no question.
    std::int32_t newerVersion = 0;
    const LoadResult result = document_.Load(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
        [&](std::int32_t version) {
            newerVersion = version;
            return openNewer;
        });
    // Runs whatever the load's status, so the controller always follows the document's wire option
    // afterwards.
    FollowNoDiagonalWires();
    // Indexed by the status's integer value, so these names must stay in the order of the status
    // values.
    static constexpr const char* kStatus[] = {"ok", "unreadable", "newer", "malformed"};
    val answer = val::object();
    answer.set("status", kStatus[static_cast<int>(result.status)]);
    answer.set("error", result.error);
    answer.set("showComment", result.showComment);
    answer.set("newerVersion", newerVersion);
    return answer;
}

val WebDocument::Save() {
    // Keeps the window rectangle the document already holds, from the last open or a new document.
    return BytesOf(document_.SaveBytes(document_.windowRect()));
}

val WebDocument::SaveWithWindow(int left, int top, int right, int bottom) {
    // Writes the page's rectangle into the file instead, in the order left, top, right, bottom.
    return BytesOf(document_.SaveBytes({left, top, right, bottom}));
}

val WebDocument::WindowRect() const {
    const kelno::WindowRect& rect = document_.windowRect();
    val answer = val::object();
    answer.set("left", rect.left);
    answer.set("top", rect.top);
    answer.set("right", rect.right);
    answer.set("bottom", rect.bottom);
    return answer;
}

// --- Comment and options ------------------------------------------------------------------------

std::string WebDocument::Comment() const {
    // The document keeps its comment as code page 932 text; the page receives and sends UTF-8.
    return Cp932ToUtf8(document_.commentText());
}

void WebDocument::SetComment(const std::string& utf8, int showOnOpen) {
    document_.SetComment(Utf8ToCp932(utf8), showOnOpen);
}

val WebDocument::Options() const {
    // Only these four options cross to the page; any other member of DocumentOptions stays inside.
    const DocumentOptions options = document_.options();
    val answer = val::object();
    answer.set("noDiagonalWires", options.noDiagonalWires);
    answer.set("smoothDisplay", options.smoothDisplay);
    answer.set("showCurrentFlow", options.showCurrentFlow);
    answer.set("undoBufferSize", options.undoBufferSize);
    return answer;
}

void WebDocument::SetOptions(val options) {
    // Starting from the current options keeps members the page never sends. The three flags read
    // as false when absent, while a missing undoBufferSize keeps its value.
    DocumentOptions next = document_.options();
    next.noDiagonalWires = Flag(options, "noDiagonalWires");
    next.smoothDisplay = Flag(options, "smoothDisplay");
    next.showCurrentFlow = Flag(options, "showCurrentFlow");
    if (!options["undoBufferSize"].isUndefined()) {
        next.undoBufferSize = options["undoBufferSize"].as<int>();
    }
    document_.SetOptions(next);
    // Without this the controller would keep drawing wires by the old option.
    FollowNoDiagonalWires();
}

// The web document owns the option of right-angled wires: the value its file brought or the
// options last set.
void WebDocument::FollowNoDiagonalWires() {
    controller_->SetNoDiagonalWires(document_.noDiagonalWires());
}

// --- Clipboard ------------------------------------------------------------------------------------

bool WebDocument::CanCopy() const {
    return kelno::CanCopy(document_);
}

bool WebDocument::CanCut() const {
    return kelno::CanCut(document_);
}

std::string WebDocument::CopyText() {
    StringClipboard clipboard;
    // A fresh StringClipboard receives the copy; a failed copy, or one that leaves no text, gives
    // an empty string.
    return Copy(document_, clipboard) ? clipboard.ReadText().value_or("") : std::string();
}

std::string WebDocument::CutText() {
    StringClipboard clipboard;
    return Cut(document_, clipboard) ? clipboard.ReadText().value_or("") : std::string();
}

val WebDocument::Paste(const std::string& text) {
    // The clipboard starts out holding the page's text, and kelno::Paste reads from it and may
    // write back the shifted elements.
    StringClipboard clipboard(text);
    std::string error;
    // `error` is filled only on failure and otherwise stays empty.
    const bool ok = kelno::Paste(document_, clipboard, &error);
    val answer = val::object();
    answer.set("ok", ok);
    answer.set("error", error);
    // What the clipboard holds after a paste: the same elements a step further on.
    answer.set("clipboard", clipboard.ReadText().value_or(text));
    return answer;
}

// --- The analysis -----------------------------------------------------------------------------------

val WebDocument::Report() const {
    // Combines the last analysis report with the circuit as it stands now; currents follow the
    // order of the circuit's elements.
    const AnalysisReport& report = document_.lastAnalysis();
    const Circuit& circuit = document_.circuit();
    val currents = val::array();
    for (const CircuitElement& element : circuit.elements()) {
        currents.call<void>("push", element.current);
    }
    val loop = val::array();
    // Loop positions become JavaScript numbers, which hold any position below 2^53 exactly.
    for (const std::size_t position : report.failingLoop) {
        loop.call<void>("push", static_cast<double>(position));
    }
    val potentials = val::array();
    // Potentials exist only for a solved circuit; any other outcome leaves an empty array, and a
    // point without a potential gets null.
    if (report.outcome == AnalysisOutcome::Solved) {
        for (const std::optional<double>& potential : PointPotentials(circuit)) {
            potentials.call<void>("push", potential ? val(*potential) : val::null());
        }
    }
    val answer = val::object();
    answer.set("outcome", OutcomeName(report.outcome));
    answer.set("loops", static_cast<double>(report.loops));
    answer.set("sweeps", static_cast<double>(report.sweeps));
    answer.set("currents", currents);
    answer.set("failingLoop", loop);
    answer.set("potentials", potentials);
    // The status line of a short appears only while the document reports a short circuit;
    // otherwise the text is empty.
    answer.set("shortText", document_.shortCircuit() ? ShortStatusLine(circuit, report.outcome,
                                                                       report.failingLoop)
                                                     : std::string());
    return answer;
}

bool WebDocument::ApplyAnalysis(double generation, val report) {
    // The outcomes a returned report may name; they are matched through OutcomeName, so whatever
    // Report writes for one reads back here.
    static constexpr AnalysisOutcome kOutcomes[] = {
        AnalysisOutcome::Solved,        AnalysisOutcome::ZeroResistanceLoop,
        AnalysisOutcome::CurrentLimit,  AnalysisOutcome::NoConvergence,
        AnalysisOutcome::NonFiniteValue, AnalysisOutcome::TooLarge};
    // report.outcome must be a string; any other value fails in as<std::string>.
    const std::string outcome = report["outcome"].as<std::string>();
    AnalysisReport analysis;
    const auto named = std::find_if(std::begin(kOutcomes), std::end(kOutcomes),
                                    [&](AnalysisOutcome o) { return outcome == OutcomeName(o); });
    // An unknown name refuses the whole report and leaves the document as it was.
    if (named == std::end(kOutcomes)) {
        return false;
    }
    analysis.outcome = *named;
    // JavaScript numbers are cut to whole counts, so 3.0 becomes 3.
    analysis.loops = static_cast<std::size_t>(report["loops"].as<double>());
    analysis.sweeps = static_cast<std::size_t>(report["sweeps"].as<double>());
    for (const double position : emscripten::vecFromJSArray<double>(report["failingLoop"])) {
        analysis.failingLoop.push_back(static_cast<std::size_t>(position));
    }
    // Currents are matched to elements by position inside the document, as Report listed them.
    const std::vector<double> currents = emscripten::convertJSArrayToNumberVector<double>(report["currents"]);
    return document_.ApplyAnalysis(static_cast<std::uint64_t>(generation), currents,
                                   std::move(analysis));
}

val WebDocument::NextAnalysis() {
    // Each request is handed out once: a second call returns null until the document asks for
    // another analysis.
    const std::optional<std::uint64_t> generation = document_.TakeAnalysisRequest();
    if (!generation) {
        return val::null();
    }
    val job = val::object();
    job.set("generation", static_cast<double>(*generation));
    // The worker gets the circuit as file bytes, the same as Save, and loads them into a second
    // document.
    job.set("bytes", BytesOf(document_.SaveBytes(document_.windowRect())));
    return job;
}

std::string WebDocument::AnalysisState() const {
    // Current, and any value outside the listed cases, falls through to "current".
    switch (document_.readingsState()) {
        case ReadingsState::Pending:
            return "pending";
        case ReadingsState::Stale:
            return "stale";
        case ReadingsState::Current:
            break;
    }
    return "current";
}

void WebDocument::WhenAnalysed(val done) {
    // The page's callback is captured by value, so it stays alive until the document calls it.
    // Every end that is neither Current nor Failed reads as "cancelled".
    document_.WhenAnalysed([done](AnalysisWaitEnd end) {
        const char* name = end == AnalysisWaitEnd::Current  ? "current"
                           : end == AnalysisWaitEnd::Failed ? "failed"
                                                            : "cancelled";
        done(val(name));
    });
}

// Both values stay 0 until an analysis has run on this thread.
val WebDocument::LastAnalysisHere() const {
    val answer = val::object();
    answer.set("ms", lastAnalysisMs_);
    answer.set("elements", lastAnalysisElements_);
    return answer;
}

val WebDocument::Geometry() const {
    const Circuit& circuit = document_.circuit();
    // Maps each point's address to its position in `points`. An element from the third point to
    // the first becomes [2, 0, kind, selected], and at() throws for an end that is not among the
    // circuit's points.
    std::unordered_map<const CircuitPoint*, int> numbers;
    val points = val::array();
    for (const CircuitPoint& point : circuit.points()) {
        // Taking size() before the insertion numbers the points 0, 1, 2 … in the circuit's order.
        numbers.emplace(&point, static_cast<int>(numbers.size()));
        points.call<void>("push", NumberArray({double(point.x), double(point.y)}));
    }
    val elements = val::array();
    for (const CircuitElement& element : circuit.elements()) {
        val entry = val::array();
        entry.call<void>("push", numbers.at(element.end1()));
        entry.call<void>("push", numbers.at(element.end2()));
        entry.call<void>("push", KindCode(element.kind));
        entry.call<void>("push", element.selected());
        elements.call<void>("push", entry);
    }
    val answer = val::object();
    answer.set("points", points);
    answer.set("elements", elements);
    return answer;
}

// --- Editing --------------------------------------------------------------------------------------

void WebDocument::SetScale(double pixelsPerUnitX, double pixelsPerUnitY) {
    // Draw and the controller convert between pixels and logical units with this same scale, so
    // both must change together.
    scale_ = ViewScale(pixelsPerUnitX, pixelsPerUnitY);
    controller_->SetScale(scale_);
}

void WebDocument::Nudge(int arrow) {
    static constexpr EditController::Arrow kArrows[] = {
        EditController::Arrow::Left, EditController::Arrow::Up, EditController::Arrow::Right,
        EditController::Arrow::Down};
    // Any other number changes nothing; the table's order gives 0 left, 1 up, 2 right, 3 down.
    if (arrow >= 0 && arrow < 4) {
        controller_->Nudge(kArrows[arrow]);
    }
}

void WebDocument::AnswerDetails(bool ok, double resistance, double emf) {
    // The callback is taken out and cleared before it runs, so a details request started from
    // inside it is not wiped out. A second answer with no request pending does nothing.
    DetailsDone done = std::move(pendingDetails_);
    // A moved-from std::function is left in a valid but unspecified state, so it is cleared
    // explicitly.
    pendingDetails_ = nullptr;
    if (done) {
        done(ok ? std::optional<DetailsValues>(DetailsValues{resistance, emf, 0.0})
                : std::nullopt);
    }
}

val WebDocument::ReadDetails(const std::string& resistance, const std::string& emf,
                             bool negativeResistanceAllowed) {
    val answer = val::object();
    // Records which box is refused and why, and returns the answer so that each check can end the
    // call at once.
    const auto refuse = [&answer](const char* box, const char* error) {
        answer.set("ok", false);
        answer.set("box", box);
        // As a std::string, so that embind reads it as UTF-8: a char pointer would reach the
        // page as Latin-1.
        answer.set("error", std::string(error));
        return answer;
    };
    // The resistance is checked fully before the emf, so only the first box at fault is reported:
    // with both boxes empty the box is "resistance".
    const std::optional<double> r = ParseDetailsInput(resistance);
    if (!r) {
        return refuse("resistance", messages::kNumberRequired);
    }
    // Zero always passes; a value below zero passes only when the caller allows negative
    // resistance.
    if (*r < 0.0 && !negativeResistanceAllowed) {
        return refuse("resistance", messages::kResistanceNotNegative);
    }
    const std::optional<double> v = ParseDetailsInput(emf);
    if (!v) {
        return refuse("emf", messages::kNumberRequired);
    }
    answer.set("ok", true);
    answer.set("resistance", *r);
    answer.set("emf", *v);
    // Success also carries an empty error, so the page always finds the member.
    answer.set("error", "");
    return answer;
}

std::string WebDocument::FormatDetailsValue(double value) {
    return FormatDetailsNumber(value);
}

val WebDocument::Preview() const {
    const auto pointAt = [](const CircuitPoint* point) {
        return point == nullptr ? val::null() : NumberArray({double(point->x), double(point->y)});
    };
    // Indexed by the preview action's integer value, so these names must stay in that enum's
    // order.
    static constexpr const char* kActions[] = {"move-point",     "start-wire",      "detach-link",
                                               "select-element", "deselect-element", "place-component",
                                               "select-area"};
    const std::optional<PressPreview> preview = controller_->hoverPreview();
    val answer = val::object();
    // With no hover preview, action, point and link are all null, while the prompt and the release
    // target are still sent.
    answer.set("action", preview ? val(kActions[static_cast<int>(preview->action)]) : val::null());
    answer.set("prompt", controller_->prompt());
    answer.set("point", pointAt(preview ? preview->point : nullptr));
    // The link is sent as the coordinates of its two ends.
    const CircuitElement* pulled = preview ? preview->link : nullptr;
    const val link = pulled == nullptr
                         ? val::null()
                         : NumberArray({double(pulled->end1()->x), double(pulled->end1()->y),
                                        double(pulled->end2()->x), double(pulled->end2()->y)});
    answer.set("link", link);
    // The release target comes from the controller independently of the hover preview, so it can
    // appear during a drag.
    answer.set("target", pointAt(controller_->releaseTarget()));
    return answer;
}

val WebDocument::Overlay() const {
    const auto corners = [](LogicalPoint a, LogicalPoint b) {
        return NumberArray({double(a.x), double(a.y), double(b.x), double(b.y)});
    };
    val answer = val::object();
    // Either one is absent when no wire or band is being dragged, and is then sent as null.
    const auto wire = controller_->rubberWire();
    const auto band = controller_->rubberBand();
    answer.set("wire", wire ? corners(wire->from, wire->to) : val::null());
    answer.set("band", band ? corners(band->corner1, band->corner2) : val::null());
    const std::optional<LogicalPoint> dragged = controller_->draggedEnd();
    answer.set("dragged", dragged ? NumberArray({double(dragged->x), double(dragged->y)}) : val::null());
    return answer;
}

void WebDocument::SetPointer(const std::string& kind) {
    // An unknown name keeps the pointer kind already set.
    if (const std::optional<PointerKind> known = PointerKindFromName(kind)) {
        pointer_ = *known;
    }
}

val WebDocument::PointerProfileOf(const std::string& kind) {
    // An unknown name falls back to the mouse's profile; the distances are converted to double for
    // the page.
    const PointerProfile& profile = ProfileOf(PointerKindFromName(kind).value_or(PointerKind::Mouse));
    val answer = val::object();
    answer.set("pointGrab", double(profile.pointGrab));
    answer.set("elementHit", double(profile.elementHit));
    answer.set("wireEnd", double(profile.wireEnd));
    answer.set("join", double(profile.join));
    answer.set("doubleTapDistance", double(profile.doubleTapDistance));
    answer.set("doubleTapMs", double(profile.doubleTapMs));
    answer.set("handleDiameterMm", profile.handleDiameterMm);
    return answer;
}

void WebDocument::SetStatusText(std::string_view text) {
    // Sent as a std::string, so the text reaches the page as UTF-8.
    Tell("status", val(std::string(text)));
}

void WebDocument::CaptureMouse() {
    // The page hears capture(true) here and capture(false) on release.
    Tell("capture", val(true));
}

void WebDocument::ReleaseMouse() {
    Tell("capture", val(false));
}

void WebDocument::Repaint() {
    Tell("repaint");
}

void WebDocument::RequestDetails(const DetailsValues& initial, DetailsDone done) {
    // Keeps the callback until AnswerDetails; a request still waiting is replaced without its
    // callback being called.
    pendingDetails_ = std::move(done);
    val values = val::object();
    values.set("resistance", initial.resistance);
    values.set("emf", initial.emf);
    values.set("current", initial.current);
    values.set("currentHidden", initial.currentHidden);
    values.set("negativeResistanceAllowed", initial.negativeResistanceAllowed);
    Tell("details", values);
}

// --- Drawing ----------------------------------------------------------------------------------------

val WebDocument::Draw(val options) const {
    PictureOptions picture;
    // The grid shows when the page asks for it or when the controller's toggle has it on.
    picture.showGrid = Flag(options, "grid") || controller_->showGrid();
    picture.hideCurrentFlow = Flag(options, "noFlow");
    // The wire option comes from the document, never from the options the page passes here.
    picture.noDiagonalWires = document_.noDiagonalWires();
    picture.classroom.explainShort = Flag(options, "explain");
    picture.classroom.hideReadings = Flag(options, "predict");
    picture.classroom.showPotentials = Flag(options, "potentials");
    picture.classroom.markUnjoinedEnds = Flag(options, "unjoinedEnds");
    picture.classroom.warnLargeCurrent = Flag(options, "largeCurrent");
    // A missing width or height counts as 0, which gives an extent of zero.
    const int width = options["width"].isUndefined() ? 0 : options["width"].as<int>();
    const int height = options["height"].isUndefined() ? 0 : options["height"].as<int>();
    // The drawing area in device pixels becomes the picture's extent in logical units at the
    // current scale.
    picture.extent = {scale_.PixelsToUnitsX(width), scale_.PixelsToUnitsY(height)};

    // The surface records the drawing calls as numbers and its texts apart, on a white background.
    RecordingSurface surface(scale_, Color{255, 255, 255});
    std::string status;
    // Only the last status text the drawing reports is kept.
    DrawCircuit(document_.circuit(), surface, PictureSettings(document_, picture),
                [&](std::string_view text) { status = text; });
    // The texts cross to JavaScript as one string, split there: one conversion instead of
    // one per label, which counts for a circuit of thousands of labels drawn every frame.
    std::string joined;
    // Each text is followed by the separator: "A" and "B" become "A\x1fB\x1f", which loses its
    // last separator and splits back into ["A", "B"].
    for (const std::string& text : surface.texts()) {
        joined += text;
        joined += kTextSeparator;
    }
    val texts = val::array();
    // Without texts the array stays empty; splitting an empty string would give [""]. A single
    // empty text still gives [""], since joined then holds one separator.
    if (!joined.empty()) {
        joined.pop_back();
        texts = val(joined).call<val>("split", val(std::string(1, kTextSeparator)));
    }
    const std::vector<double>& calls = surface.calls();
    val answer = val::object();
    // The calls go out as a Float64Array copy, which stays valid when the module's memory grows.
    answer.set("calls", TypedCopy(calls));
    answer.set("texts", texts);
    answer.set("status", status);
    return answer;
}

}  // namespace kelno::web
