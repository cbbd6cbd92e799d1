// SpinHistory: the last 100 spins (window, winning lines and cells, bet, win,
// credit after) and the play statistics of this session and of the player's
// whole life with the game. Both live in the store under "Vorn_History" and
// "Vorn_Stats"; a spin is written beside its coins, so it lands in the same
// commit as the bet and the win it bought.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>

struct SpinRecord {
    std::array<uint8_t, 9> cells{};  // symbols 0..8, row by row
    uint8_t lines = 0;               // bit L: line L won
    uint16_t winCells = 0;           // bit i: cell i is part of a win
    int32_t bet = 0;
    int64_t win = 0;
    int64_t creditAfter = 0;  // the credit once the spin's own win is in
    bool operator==(const SpinRecord&) const = default;
};

struct PlayStats {
    int64_t spins = 0;
    int64_t coinsBet = 0;
    int64_t coinsWon = 0;
    int64_t biggestWin = 0;
    int64_t winningSpins = 0;
    int64_t compareWon = 0;
    int64_t compareDrawn = 0;
    int64_t compareLost = 0;

    double HitRate() const;         // 0 before the first spin
    double MeasuredReturn() const;  // coins won per coin bet; 0 before the first spin
    void Add(const SpinRecord& spin);
    bool operator==(const PlayStats&) const = default;
};

enum class CompareTurn { Won, Drawn, Lost };

struct SpinHistory {
    static constexpr size_t kKeep = 100;
    static constexpr const char* kHistoryKey = "Vorn_History";
    static constexpr const char* kStatsKey = "Vorn_Stats";

    static inline std::deque<SpinRecord> Spins{};  // oldest first, at most kKeep
    static inline PlayStats Session{};
    static inline PlayStats Lifetime{};

    // At start-up: the stored history and lifetime figures. A damaged value
    // reads as empty, with an error line.
    static void Load();
    // The spin just drawn (Vorn_Data's window, result and bet; credit is the
    // credit after the bet was taken). Writes both keys; the caller saves them
    // with the spin's coins.
    static void RecordSpin(int64_t credit);
    // The lines the spin just drawn won (bit L: line L), from Vorn_Data::LineWin.
    static uint8_t LinesWon();
    static void Record(const SpinRecord& spin);
    // A settled compare turn, written to the store; the caller saves it in
    // the commit that holds what the turn settled.
    static void CountCompareTurn(CompareTurn turn);

    static std::string EncodeSpins(const std::deque<SpinRecord>& spins);
    static bool DecodeSpins(const std::string& text, std::deque<SpinRecord>& out);
    static std::string EncodeStats(const PlayStats& stats);
    static bool DecodeStats(const std::string& text, PlayStats& out);

    // Empty history and figures, in memory only. For a fresh process.
    static void Reset();
};
