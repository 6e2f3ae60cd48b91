// The names JavaScript sees: kelno.d.ts beside this file declares the same for TypeScript.
#include <emscripten/bind.h>

#include "document/document.h"
#include "text/number_text.h"
#include "web_document.h"

using kelno::web::WebDocument;

// Registers the JavaScript names when the module starts: one class with its methods and one free
// function. Each string is the name the page calls and each pointer is the WebDocument member
// behind it. Renaming a member changes only this side, but renaming a string breaks the page and
// the TypeScript declarations together. Entries bound with class_function are static members,
// called on the class itself, as in KelnoDocument.readDetails(...), with no document object.
EMSCRIPTEN_BINDINGS(kelno) {
    // Only the default constructor is bound, so the page makes a document with new
    // KelnoDocument(). As with any embind object, the C++ object stays in the module's memory
    // until the page calls delete() on it. Methods that return emscripten::val hand back the plain
    // objects and arrays built in web_document.cpp.
    emscripten::class_<WebDocument>("KelnoDocument")
        .constructor<>()
        .function("setListener", &WebDocument::SetListener)
        .function("newDocument", &WebDocument::NewDocument)
        .function("load", &WebDocument::Load)
        .function("save", &WebDocument::Save)
        .function("saveWithWindow", &WebDocument::SaveWithWindow)
        .function("markSaved", &WebDocument::MarkSaved)
        .function("modified", &WebDocument::Modified)
        .function("windowRect", &WebDocument::WindowRect)
        .function("undo", &WebDocument::Undo)
        .function("redo", &WebDocument::Redo)
        .function("canUndo", &WebDocument::CanUndo)
        .function("canRedo", &WebDocument::CanRedo)
        .function("historyState", &WebDocument::HistoryState)
        .function("currentTool", &WebDocument::CurrentTool)
        .function("chooseTool", &WebDocument::ChooseTool)
        .function("comment", &WebDocument::Comment)
        .function("showCommentOnOpen", &WebDocument::ShowCommentOnOpen)
        .function("setComment", &WebDocument::SetComment)
        .function("options", &WebDocument::Options)
        .function("setOptions", &WebDocument::SetOptions)
        .function("canCopy", &WebDocument::CanCopy)
        .function("canCut", &WebDocument::CanCut)
        .function("copyText", &WebDocument::CopyText)
        .function("cutText", &WebDocument::CutText)
        .function("paste", &WebDocument::Paste)
        .function("report", &WebDocument::Report)
        .function("geometry", &WebDocument::Geometry)
        .function("elementCount", &WebDocument::ElementCount)
        .function("setAnalysisDeferred", &WebDocument::SetAnalysisDeferred)
        .function("analysisPending", &WebDocument::AnalysisPending)
        .function("analysisGeneration", &WebDocument::AnalysisGeneration)
        .function("applyAnalysis", &WebDocument::ApplyAnalysis)
        .function("nextAnalysis", &WebDocument::NextAnalysis)
        .function("analysisRequestDue", &WebDocument::AnalysisRequestDue)
        .function("analysisWanted", &WebDocument::AnalysisWanted)
        .function("reportAnalysisFailure", &WebDocument::ReportAnalysisFailure)
        .function("cancelAnalysis", &WebDocument::CancelAnalysis)
        .function("analysisState", &WebDocument::AnalysisState)
        .function("analysisMessage", &WebDocument::AnalysisMessage)
        .function("whenAnalysed", &WebDocument::WhenAnalysed)
        .function("setScale", &WebDocument::SetScale)
        .function("setPointer", &WebDocument::SetPointer)
        .class_function("pointerProfile", &WebDocument::PointerProfileOf)
        .function("press", &WebDocument::Press)
        .function("move", &WebDocument::Move)
        .function("release", &WebDocument::Release)
        .function("doubleClick", &WebDocument::DoubleClick)
        .function("captureLost", &WebDocument::CaptureLost)
        .function("capturing", &WebDocument::Capturing)
        .function("nudge", &WebDocument::Nudge)
        .function("selectAll", &WebDocument::SelectAll)
        .function("toggleGrid", &WebDocument::ToggleGrid)
        .function("showGrid", &WebDocument::ShowGrid)
        .function("setReadingsHidden", &WebDocument::SetReadingsHidden)
        .function("answerDetails", &WebDocument::AnswerDetails)
        .function("overlay", &WebDocument::Overlay)
        .function("hover", &WebDocument::Hover)
        .function("hoverLeft", &WebDocument::HoverLeft)
        .function("preview", &WebDocument::Preview)
        .function("setLargeCurrentWarning", &WebDocument::SetLargeCurrentWarning)
        .class_function("readDetails", &WebDocument::ReadDetails)
        .class_function("formatDetailsValue", &WebDocument::FormatDetailsValue)
        .function("draw", &WebDocument::Draw);
    // optional_override turns the lambda, which captures nothing, into a plain function that
    // embind can bind; the page calls formatVersion() with no arguments and needs no document.
    emscripten::function("formatVersion", emscripten::optional_override([] {
                             // The file format version is an integer a hundred times the shown
                             // number, so a value of 250 would read as 2.5 once FormatGeneral has
                             // written it as text.
                             return kelno::FormatGeneral(kelno::kFormatVersion * 0.01);
                         }));
}
