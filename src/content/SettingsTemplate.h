// The table's settings: its two switches in the top corners (the settings
// panel and quick spin) and the panel itself, built into the table's tree.
#pragma once

class Cs_Settings;
class GameObject;

// The switches, drawn with the table's own buttons; the component lives on root.
Cs_Settings* MakeSettingsButtons(GameObject* root, bool english);
// The panel over the table (build it after the table's other overlays and
// before its message box, which must cover it).
void MakeSettingsPanel(GameObject* root, Cs_Settings* settings);
