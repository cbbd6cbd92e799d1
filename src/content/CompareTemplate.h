// The compare game's screen template, "Tamsel/Prefabs/CompareUI01".
#pragma once

void RegisterCompareTemplates();
