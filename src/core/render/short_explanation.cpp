/*
 * Builds the sentence that explains why an analysis found no finite solution, from the kinds of
 * the elements in the loop it blames. Count tallies batteries, loads, wires and switches and
 * collects each displayed kind's name once. Names joins those names, Through and WhyUnlimited
 * choose a clause from the tally, and ExplainShort chooses the sentence from the analysis outcome.
 * ShortStatusLine turns the loop's element positions into elements and appends the explanation to
 * the short status text. ElementsAt resolves the same positions to mutable elements.
 */
#include "render/short_explanation.h"

#include <vector>

#include "model/element_catalogue.h"
#include "render/draw_circuit.h"
#include "render/format_value.h"

namespace kelno {

namespace {

// What a loop is made of, counted the way the sentence speaks of it.
struct LoopMakeup {
    int batteries = 0;
    int loads = 0;  // every component that is neither a battery nor a switch
    bool wires = false;
    bool switches = false;
    std::vector<std::string_view> names;  // each kind's name once, batteries first, wires last
};

// Codes beyond the catalogue are loads, named as the summary names them.
void CountOne(const ElementKindInfo* info, LoopMakeup& makeup) {
    // A null info, meaning a code beyond the catalogue, is counted as a load, and so is a meter.
    switch (info == nullptr ? ElementRole::Load : info->role) {
        case ElementRole::Source:
            ++makeup.batteries;
            break;
        case ElementRole::Switch:
            makeup.switches = true;
            break;
        case ElementRole::Wire:
            makeup.wires = true;
            break;
        case ElementRole::Load:
        case ElementRole::Meter:
            ++makeup.loads;
            break;
    }
}

LoopMakeup Count(std::span<const ElementKind> kinds) {
    LoopMakeup makeup;
    const std::span<const ElementKindInfo> catalogue = ElementCatalogue();
    // Indexed by catalogue row. The row is the offset of DisplayedKindInfo's entry from
    // catalogue.data(), so that entry must lie in this span. A kind that appears twice marks the
    // same row, so its name is listed once while CountOne still counts every element.
    std::vector<bool> seen(catalogue.size(), false);
    for (const ElementKind kind : kinds) {
        seen[static_cast<std::size_t>(&DisplayedKindInfo(kind) - catalogue.data())] = true;
        CountOne(FindKindInfo(kind), makeup);
    }
    // Components in catalogue order, then the wire.
    for (const bool wires : {false, true}) {
        // The first pass takes every row except the wire and the second takes only the wire, so a
        // loop of a wire, a battery and a switch lists battery, switch, wire in catalogue order
        // with the wire last.
        for (std::size_t row = 0; row < catalogue.size(); ++row) {
            if (seen[row] && (catalogue[row].role == ElementRole::Wire) == wires) {
                makeup.names.push_back(catalogue[row].name);
            }
        }
    }
    return makeup;
}

std::string Names(const LoopMakeup& makeup) {
    std::string text;
    for (const std::string_view name : makeup.names) {
        // The separator goes only between names; an empty list gives an empty string.
        if (!text.empty()) {
            text += "、";
        }
        text += name;
    }
    return text;
}

// "導線だけで", "導線とスイッチだけで", "スイッチだけで", or "" with nothing between.
std::string Through(const LoopMakeup& makeup) {
    if (makeup.wires && makeup.switches) {
        return "導線とスイッチだけで";
    }
    if (makeup.wires) {
        return "導線だけで";
    }
    return makeup.switches ? "スイッチだけで" : "";
}

// Why the loop has no limit to its current, as a clause that "ため" can follow.
std::string WhyUnlimited(const LoopMakeup& makeup, bool zeroResistance) {
    if (makeup.batteries == 0 && makeup.loads == 0) {
        return Names(makeup) + "の輪に起電力がある";  // a wire given an emf by a foreign file
    }
    // One load is enough to blame the loop's resistance rather than the batteries. zeroResistance
    // chooses between a loop with no resistance and one whose resistance is too small.
    if (makeup.loads > 0) {
        return Names(makeup) + (zeroResistance ? "の輪に抵抗がない" : "の輪の抵抗が小さすぎる");
    }
    const std::string through = Through(makeup);
    // With exactly one battery and no wire or switch in the loop, the battery's two ends meet at
    // one point.
    if (makeup.batteries == 1) {
        return through.empty() ? "電池の両端が同じ点につながっている"
                               : "電池が" + through + "自分自身につながっている";
    }
    // Two or more batteries, with or without wires and switches between them.
    return through.empty() ? "電池どうしが直接つながっている"
                           : "電池どうしが" + through + "つながっている";
}

template <class CircuitType>
auto ElementsAtPositions(CircuitType& circuit, std::span<const std::size_t> positions) {
    // The pointer type follows the constness of the circuit, so a const circuit yields const
    // pointers and one template serves both ShortStatusLine and ElementsAt.
    std::vector<decltype(&*circuit.elements().begin())> byPosition;
    for (auto& element : circuit.elements()) {
        byPosition.push_back(&element);
    }
    decltype(byPosition) found;
    for (const std::size_t position : positions) {
        // Positions past the end of the list are skipped. Found elements follow the order of
        // positions, and a repeated position repeats its element.
        if (position < byPosition.size()) {
            found.push_back(byPosition[position]);
        }
    }
    return found;
}

}  // namespace

std::string ExplainShort(AnalysisOutcome reason, std::span<const ElementKind> loopKinds) {
    // An empty loop gives the general sentence without building a tally.
    if (loopKinds.empty()) {
        return "回路に有限の解がありません。";
    }
    const LoopMakeup makeup = Count(loopKinds);
    // Cancelled, TooLarge and Solved fall through to the general sentence.
    switch (reason) {
        case AnalysisOutcome::ZeroResistanceLoop:
            return WhyUnlimited(makeup, true) + "ため、電流が限りなく大きくなります。";
        case AnalysisOutcome::CurrentLimit:
            return WhyUnlimited(makeup, false) + "ため、電流が 1000000 A を超えます。";
        case AnalysisOutcome::NoConvergence:
            return Names(makeup) + "の輪で電流の計算が収束しません。負の抵抗はありませんか。";
        case AnalysisOutcome::NonFiniteValue:
            return Names(makeup) + "に有限の数でない値があります。";
        case AnalysisOutcome::Cancelled:
        case AnalysisOutcome::TooLarge:
        case AnalysisOutcome::Solved:
            break;
    }
    return "回路に有限の解がありません。";
}

std::string ShortStatusLine(const Circuit& circuit, AnalysisOutcome reason,
                            std::span<const std::size_t> loop) {
    std::string line(kShortStatusText);
    // A solved circuit gets the bare status text with no explanation.
    if (reason == AnalysisOutcome::Solved) {
        return line;
    }
    std::vector<ElementKind> kinds;
    for (const CircuitElement* element : ElementsAtPositions(circuit, loop)) {
        kinds.push_back(element->kind);
    }
    return line + "  " + ExplainShort(reason, kinds);
}

std::vector<CircuitElement*> ElementsAt(Circuit& circuit, std::span<const std::size_t> positions) {
    return ElementsAtPositions(circuit, positions);
}

}  // namespace kelno
