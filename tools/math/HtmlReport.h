// The math report as one self-contained web page: inline SVG charts (return
// and hit rate by kind of spin, the win distribution on log scales, the losing
// streaks, the compare game's strategies by stake) beside the report's tables.
#pragma once

#include <string>
#include <vector>

#include "tools/math/SlotMath.h"

namespace HtmlReport {

// The whole page; sim may be null (no simulation was run).
std::string Page(const SlotMath::ExactReport& exact, const std::vector<SlotMath::CompareReport>& compare,
                 const SlotMath::SimReport* sim);

// Writes Page to path; false (with an error logged) when it cannot.
bool Write(const std::string& path, const SlotMath::ExactReport& exact,
           const std::vector<SlotMath::CompareReport>& compare, const SlotMath::SimReport* sim);

}  // namespace HtmlReport
