// The history and statistics panel of the slot table, built into the table.
#pragma once

#include <vector>

class Cs_History;
class GameObject;
class Sprite;

namespace HistoryTemplate {

// The panel (hidden) over the whole table; `symbols` are the table's 18 symbol sprites.
Cs_History* Make(GameObject* parent, bool english, const std::vector<const Sprite*>& symbols);

}  // namespace HistoryTemplate
