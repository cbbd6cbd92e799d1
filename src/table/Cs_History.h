// Cs_History: the history and statistics panel over the slot table. Figures
// for this session and for the player's whole life with the game, the
// measured return beside the machine's exact one, and the last 100 spins a
// page at a time, newest first, each as a small copy of its window with the
// winning lines outlined and numbered.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "util/Wired.h"

class Cs_WinLines;
class GameObject;
class Image;
class Sprite;
class Text;
struct PlayStats;

class Cs_History : public Component, public Wired {
public:
    void ForEachWired(const Visit& visit) const override;

    // One spin's line on a page.
    struct Row {
        GameObject* Root = nullptr;
        std::array<Image*, 9> Cell{};
        std::array<Image*, 9> Frame{};  // round each cell that is part of a win
        Cs_WinLines* Lines = nullptr;
        Text* Txt_Result = nullptr;  // bet and win
        Text* Txt_Credit = nullptr;
        Text* Txt_Lines = nullptr;
    };

    // --- Wired by the template -------------------------------------------
    std::vector<const Sprite*> Roll_Tx;  // 18 symbol sprites, plain and lit
    std::array<Text*, 7> Txt_Session{};  // spins, bet, won, biggest, hit rate, compare, return
    std::array<Text*, 7> Txt_Lifetime{};
    Text* Txt_Machine = nullptr;  // the machine's exact return and hit frequency
    Text* Txt_Page = nullptr;
    Text* Txt_Empty = nullptr;
    std::vector<Row> Rows;
    bool English = false;

    int32_t Page = 0;

    void Toggle();
    void Open();
    void Close();
    void NextPage();
    void PrevPage();
    int32_t Pages() const;
    // Shows the current figures and page.
    void Refresh();

    // "47.51 %"; grouped whole part.
    static std::string Percent(double fraction);
    // The machine's exact figures as one line, or a note that they are unknown;
    // and each on its own, for the pay table.
    static std::string MachineLine(bool english);
    static std::string ExactReturnText(bool english);
    static std::string ExactHitText(bool english);

protected:
    void Update() override;

private:
    std::array<int64_t, 3> seen_{-1, -1, -1};  // what the figures showed last
    // What changes when a spin or compare turn is played: the figures' version.
    static std::array<int64_t, 3> Counts();
    void ShowStats(const std::array<Text*, 7>& column, const PlayStats& s);
    void ShowRow(Row& row, size_t spin);
};
