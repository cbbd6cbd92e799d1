// Templates of the slot table: the table in two languages, the two big-win
// banners and the three coin effects.
#pragma once

#include <string>

class Cs_MsgTip;
class GameObject;

// "tamsel/Prefabs/Tasmel_UI", "tamsel/Prefabs/Tasmel_UI_En",
// "Tamsel/Prefabs/BigWin02", "Tamsel/Prefabs/BigWin03",
// "Tamsel/Prefabs/Jp_CoinFly_B10", "Tamsel/Prefabs/Jp_CoinFly_B50",
// "Tamsel/Prefabs/Jp_CoinFly_BAll".
void RegisterTableTemplates();

// A hidden message box (full-screen dim that swallows input, a panel, a
// message, buttons "Btn_NO", "Btn_OK", "Btn_GO") under parent, with its
// Cs_MsgTip on the returned component's object. Show the object, then SetText.
Cs_MsgTip* BuildMsgTip(GameObject* parent, const std::string& name = "MsgTip");
