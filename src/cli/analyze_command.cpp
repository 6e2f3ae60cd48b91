/*
 * Implements the analyze command. It parses the arguments and loads one .kel file through LoadKel.
 * It then prints the circuit with the outcome of its last analysis, either as a single JSON object
 * or as a readable table. Both printers read only the document's circuit and lastAnalysis(). The
 * JSON path builds one string from the helpers below and writes it with one fputs, while the table
 * path prints a header, the outcome, any failure details and one padded row per element. Elements
 * appear in list order in both outputs, so failingLoop positions refer to them directly.
 */
#include <cstdio>
#include <optional>
#include <string>

#include "analysis/point_potentials.h"
#include "command_line.h"
#include "commands.h"
#include "kel_loading.h"
#include "messages.h"
#include "model/element_catalogue.h"
#include "render/short_explanation.h"
#include "text/code_page_932.h"
#include "text/number_text.h"

namespace kelno::cli {

namespace {

// Falls back to 不明 when the kind has no catalogue entry, so an unknown kind still fills its
// column.
std::string KindName(ElementKind kind) {
    const ElementKindInfo* info = FindKindInfo(kind);
    return std::string(info != nullptr ? info->fullName : "不明");
}

// A solved circuit also says when the currents came from the direct solve. The empty string after
// the switch is reached only by a value outside the listed enumerators.
const char* OutcomeText(const AnalysisReport& report) {
    switch (report.outcome) {
        case AnalysisOutcome::Solved:
            return report.solvedDirectly
                       ? "解析成功 (反復計算が収束しないため、閉路方程式を直接解きました)"
                       : "解析成功";
        case AnalysisOutcome::ZeroResistanceLoop:
            return "Short (抵抗のない閉路に起電力があります)";
        case AnalysisOutcome::CurrentLimit:
            return "Short (電流が 1000000 A を超えます)";
        case AnalysisOutcome::NoConvergence:
            return "Short (反復計算が収束しません)";
        case AnalysisOutcome::NonFiniteValue:
            return "Short (値が有限の数ではありません)";
        case AnalysisOutcome::Cancelled:
            return "解析を中断しました";
        case AnalysisOutcome::TooLarge:
            return "解析できません (回路が大きすぎます)";
    }
    return "";
}

// A double for JSON: the shortest text that reads back to the same value; null when not finite.
std::string JsonNumber(double value) {
    const std::string text = ShortestRoundTrip(value);
    // The text is compared with the spellings of infinity and NaN, both signs, because JSON has no
    // literal for them.
    return text == "inf" || text == "-inf" || text == "nan" || text == "-nan" ? "null" : text;
}

// Puts the separator between numbers, not after the last, and an empty list gives an empty string:
// {3, 0, 7} with ", " gives "3, 0, 7".
std::string NumberList(const std::vector<std::size_t>& numbers, const char* separator) {
    std::string out;
    for (const std::size_t number : numbers) {
        if (!out.empty()) {
            out += separator;
        }
        out += std::to_string(number);
    }
    return out;
}

// Why the analysis failed and the elements of the loop that failed; null after a success,
// and when the circuit was not solved for its size (see RefusedJson).
std::string ShortJson(const AnalysisReport& report) {
    // TooLarge is left to RefusedJson, so at most one of short and refused is non-null. Cancelled
    // still gets an object here, under its own reason name.
    if (report.outcome == AnalysisOutcome::Solved || report.outcome == AnalysisOutcome::TooLarge) {
        return "null";
    }
    return std::string("{\"reason\": \"") + OutcomeName(report.outcome) + "\", \"elements\": [" +
           NumberList(report.failingLoop, ", ") + "]}";
}

// A circuit the analysis would not solve, since that would take more memory or time than
// it may: {"reason": "too-large", "message": …}; null otherwise.
std::string RefusedJson(const Document& document) {
    if (document.lastAnalysis().outcome != AnalysisOutcome::TooLarge) {
        return "null";
    }
    return std::string("{\"reason\": \"") + OutcomeName(AnalysisOutcome::TooLarge) +
           "\", \"message\": \"" + messages::kAnalysisTooLarge + "\"}";
}

// Each point's potential in volts, in point order; null for a point whose piece of the
// circuit has no battery, and for every point when the analysis failed.
std::string PotentialsJson(const Document& document) {
    const Circuit& circuit = document.circuit();
    // Potentials are computed only for a solved circuit; otherwise the list is sized by the point
    // count, so the array still has one entry per point.
    const PointPotentialList potentials = document.lastAnalysis().outcome != AnalysisOutcome::Solved
                                              ? PointPotentialList(circuit.PointCount())
                                              : PointPotentials(circuit);
    std::string out = "[";
    const char* separator = "";
    for (const std::optional<double>& potential : potentials) {
        out += separator;
        out += potential ? JsonNumber(*potential) : "null";
        separator = ", ";
    }
    return out + "]";
}

void PrintJson(const Document& document) {
    const Circuit& circuit = document.circuit();
    std::string out = "{\"ok\": ";
    // True only for Solved: every other outcome, TooLarge and Cancelled included, gives false.
    out += document.lastAnalysis().outcome == AnalysisOutcome::Solved ? "true" : "false";
    out += ", \"version\": " + std::to_string(document.fileVersion());
    out += ", \"points\": [";
    const char* separator = "";
    for (const CircuitPoint& point : circuit.points()) {
        out += separator;
        out += "[" + std::to_string(point.x) + ", " + std::to_string(point.y) + "]";
        separator = ", ";
    }
    out += "], \"elements\": [";
    separator = "";
    for (const CircuitElement& element : circuit.elements()) {
        out += separator;
        out += "{\"kind\": " + std::to_string(KindCode(element.kind));
        // Ends are written as the serial fields of their points, the same values the table prints.
        out += ", \"end1\": " + std::to_string(element.end1()->serial);
        out += ", \"end2\": " + std::to_string(element.end2()->serial);
        out += ", \"resistance\": " + JsonNumber(element.resistance);
        out += ", \"emf\": " + JsonNumber(element.emf);
        out += ", \"current\": " + JsonNumber(element.current);
        out += "}";
        separator = ", ";
    }
    out += "], \"potentials\": " + PotentialsJson(document);
    out += ", \"short\": " + ShortJson(document.lastAnalysis());
    out += ", \"refused\": " + RefusedJson(document);
    // Written for every outcome, straight from the report.
    out += ", \"solvedDirectly\": ";
    out += document.lastAnalysis().solvedDirectly ? "true" : "false";
    out += "}\n";
    std::fputs(out.c_str(), stdout);
}

// Columns padded by the width a terminal gives the text: two cells for kana, kanji and
// full-width signs, one for Latin and Greek letters and for half-width katakana.
std::string Cell(const std::string& text, std::size_t width, bool right = false) {
    std::size_t cells = 0;
    for (char32_t c : Utf8ToUtf16(text)) {
        // Code points below U+1100 and half-width katakana U+FF61–U+FF9F take one cell, all others
        // two. For example, "抵抗 [Ω]" is 4 + 1 + 1 + 1 + 1 = 8 cells, so at width 24 it gets 16
        // spaces.
        cells += (c < 0x1100 || (c >= 0xFF61 && c <= 0xFF9F)) ? 1 : 2;
    }
    // Text as wide as the column or wider gets no padding and is not cut, so a long value pushes
    // the later columns right.
    const std::string padding(width > cells ? width - cells : 0, ' ');
    return right ? padding + text : text + padding;
}

void PrintTable(const std::string& path, const Document& document) {
    const Circuit& circuit = document.circuit();
    const AnalysisReport& report = document.lastAnalysis();
    // The header gives the file version, the point and element counts, and the report's loop and
    // sweep counts.
    std::printf("%s: 版 %d, 点 %zu, 素子 %zu, 閉路 %zu, 反復 %zu\n", path.c_str(),
                document.fileVersion(), circuit.PointCount(), circuit.ElementCount(), report.loops,
                report.sweeps);
    std::printf("%s\n", OutcomeText(report));
    // TooLarge prints its fixed message instead of a loop, since failingLoop is cleared for it.
    // Every other failure lists the loop's elements and ShortStatusLine's explanation.
    if (report.outcome == AnalysisOutcome::TooLarge) {
        std::printf("%s\n", messages::kAnalysisTooLarge);
    } else if (report.outcome != AnalysisOutcome::Solved) {
        std::printf("閉路の素子: %s\n%s\n", NumberList(report.failingLoop, ", ").c_str(),
                    ShortStatusLine(circuit, report.outcome, report.failingLoop).c_str());
    }
    // Every column but the last goes through Cell, with the number and both ends right-aligned;
    // the current is printed as it is at the end of the line.
    const auto row = [](const std::string& number, const std::string& kind, const std::string& end1,
                        const std::string& end2, const std::string& resistance,
                        const std::string& emf, const std::string& current) {
        std::printf("%s  %s %s %s  %s %s %s\n", Cell(number, 5, true).c_str(),
                    Cell(kind, 8).c_str(), Cell(end1, 5, true).c_str(), Cell(end2, 5, true).c_str(),
                    Cell(resistance, 24).c_str(), Cell(emf, 24).c_str(), current.c_str());
    };
    row("番号", "種類", "端1", "端2", "抵抗 [Ω]", "起電力 [V]", "電流 [A]");
    // Rows are numbered from 0 in list order, the positions failingLoop uses, so the loop line
    // above can be read against this column.
    int number = 0;
    for (const CircuitElement& element : circuit.elements()) {
        row(std::to_string(number++), KindName(element.kind),
            std::to_string(element.end1()->serial), std::to_string(element.end2()->serial),
            ShortestRoundTrip(element.resistance), ShortestRoundTrip(element.emf),
            ShortestRoundTrip(element.current));
    }
}

}  // namespace

int RunAnalyze(const std::vector<std::string>& args) {
    CommandLine line;
    std::string error;
    // Both options are flags without values, and exactly one remaining word, the file path, is
    // accepted.
    if (!line.Parse(args, {{"--json", false}, {"--open-newer", false}}, error) ||
        line.words().size() != 1) {
        // A parse error is shown as the parser wrote it; only a wrong word count with no error
        // falls back to the usage line.
        PrintError(error.empty() ? "使い方: kelno-cli analyze FILE.kel [--json] [--open-newer]"
                                 : error);
        return kExitUsage;
    }
    LoadedKel loaded;
    // A failed load returns kExitBadInput without printing anything here.
    if (!LoadKel(line.words()[0], line.Has("--open-newer"), loaded)) {
        return kExitBadInput;
    }
    if (line.Has("--json")) {
        PrintJson(loaded.document);
    } else {
        PrintTable(line.words()[0], loaded.document);
    }
    return kExitOk;
}

}  // namespace kelno::cli
