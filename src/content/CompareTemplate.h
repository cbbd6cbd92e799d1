// The compare game's screen template, "Tamsel/Prefabs/CompareUI01".
#pragma once

inline constexpr const char* kCompareTemplatePath = "Tamsel/Prefabs/CompareUI01";

void RegisterCompareTemplates();
