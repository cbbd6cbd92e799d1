// SpinArray: one of the last spin's result arrays (Roll_Win, Roll_Num, LineWin,
// LineWinMode). They are pure functions of the spin's window and only the win
// presentation reads them, so a spin keeps its window aside and the arrays are
// filled from it on the first access of any of them. Every access, read or
// write, sees exactly what an eager evaluation would have left.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The window of the spin whose result arrays are still to be filled, as its
// three rows (top, middle, bottom; row a b c is (a * 9 + b) * 9 + c).
struct SpinArrayPending {
    static inline bool pending = false;
    static inline std::array<uint16_t, 3> rows{};
    // Fills the four arrays from rows; defined with Vorn_Data.
    static void Settle();
};

template <size_t N>
class SpinArray {
public:
    using value_type = int32_t;
    using iterator = int32_t*;
    using const_iterator = const int32_t*;

    static constexpr size_t size() { return N; }

    int32_t operator[](size_t i) const { return Values()[i]; }
    int32_t& operator[](size_t i) { return Values()[i]; }
    const int32_t* data() const { return Values().data(); }
    int32_t* data() { return Values().data(); }
    const int32_t* begin() const { return data(); }
    const int32_t* end() const { return data() + N; }
    int32_t* begin() { return data(); }
    int32_t* end() { return data() + N; }
    void fill(int32_t v) { Values().fill(v); }

    const std::array<int32_t, N>& array() const { return Values(); }
    operator const std::array<int32_t, N>&() const { return Values(); }
    SpinArray& operator=(const std::array<int32_t, N>& v) {
        Values() = v;
        return *this;
    }

    friend bool operator==(const SpinArray& a, const std::array<int32_t, N>& b) { return a.Values() == b; }
    friend bool operator==(const SpinArray& a, const SpinArray& b) { return a.Values() == b.Values(); }

    // Storage without settling, for the fill itself.
    std::array<int32_t, N>& Unsettled() { return v_; }

private:
    std::array<int32_t, N>& Values() const {
        if (SpinArrayPending::pending) [[unlikely]]
            SpinArrayPending::Settle();
        return v_;
    }
    mutable std::array<int32_t, N> v_{};
};
