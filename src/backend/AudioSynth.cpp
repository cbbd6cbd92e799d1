// Sound synthesis: sums of decaying sine partials, no noise source needed.
#include "backend/AudioSynth.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Buffer {
    int rate;
    std::vector<float> mono;

    Buffer(int rate, double seconds) : rate(rate), mono(static_cast<size_t>(std::lround(seconds * rate)), 0.0f) {}
    double Seconds() const { return static_cast<double>(mono.size()) / rate; }

    // A decaying partial starting at `start` seconds.
    void Ping(double start, double freq, double amp, double decay, double length) {
        const auto first = static_cast<size_t>(std::max(0.0, start * rate));
        const auto count = static_cast<size_t>(length * rate);
        for (size_t i = 0; i < count && first + i < mono.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            const double attack = std::min(1.0, t / 0.002);  // no click at the onset
            mono[first + i] += static_cast<float>(amp * attack * std::exp(-t / decay) * std::sin(2 * kPi * freq * t));
        }
    }
};

// Rounds f so that a loop of `seconds` holds a whole number of its cycles.
double Cyclic(double f, double seconds) {
    return std::max(1.0, std::round(f * seconds)) / seconds;
}

Buffer Button(int rate) {
    Buffer b(rate, 0.06);
    b.Ping(0, 2400, 0.5, 0.008, 0.06);
    b.Ping(0, 3700, 0.25, 0.005, 0.06);
    b.Ping(0, 900, 0.3, 0.012, 0.06);
    return b;
}

Buffer ReelSpin(int rate) {
    // Twelve ticks over a low whirr, 0.5 s a loop.
    const double len = 0.5;
    Buffer b(rate, len);
    const double hum1 = Cyclic(110, len), hum2 = Cyclic(166, len), wobble = Cyclic(8, len);
    for (size_t i = 0; i < b.mono.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double am = 0.6 + 0.4 * std::sin(2 * kPi * wobble * t);
        b.mono[i] =
            static_cast<float>(am * (0.12 * std::sin(2 * kPi * hum1 * t) + 0.07 * std::sin(2 * kPi * hum2 * t)));
    }
    const int ticks = 12;
    for (int k = 0; k < ticks; ++k) {
        const double start = len * k / ticks;
        // Ticks decay well within their slot, so the loop joins cleanly.
        b.Ping(start, 1800, 0.3, 0.004, len / ticks);
        b.Ping(start, 2900, 0.15, 0.003, len / ticks);
    }
    return b;
}

Buffer ReelStop(int rate) {
    Buffer b(rate, 0.18);
    // A falling thump plus a short knock.
    double phase = 0;
    for (size_t i = 0; i < b.mono.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double f = 60 + 120 * std::exp(-t / 0.03);
        phase += 2 * kPi * f / rate;
        b.mono[i] = static_cast<float>(0.8 * std::exp(-t / 0.05) * std::min(1.0, t / 0.002) * std::sin(phase));
    }
    b.Ping(0, 700, 0.25, 0.01, 0.05);
    return b;
}

Buffer Win(int rate) {
    // C E G C' E' rising, with a bell-like octave partial.
    const double notes[] = {523.25, 659.25, 783.99, 1046.5, 1318.5};
    Buffer b(rate, 0.95);
    for (int k = 0; k < 5; ++k) {
        const double start = 0.09 * k;
        const double hold = k == 4 ? 0.5 : 0.3;
        b.Ping(start, notes[k], 0.35, hold / 2.5, hold);
        b.Ping(start, notes[k] * 2, 0.12, hold / 4, hold);
        b.Ping(start, notes[k] * 3, 0.05, hold / 6, hold);
    }
    return b;
}

Buffer CoinCount(int rate) {
    // Two bright coin ticks per 0.25 s loop.
    const double len = 0.25;
    Buffer b(rate, len);
    for (int k = 0; k < 2; ++k) {
        const double start = len * k / 2;
        b.Ping(start, 3520, 0.3, 0.012, len / 2);
        b.Ping(start, 5270, 0.18, 0.008, len / 2);
        b.Ping(start, 2637, 0.12, 0.015, len / 2);
    }
    return b;
}

Buffer Beep(int rate) {
    Buffer b(rate, 0.16);
    for (size_t i = 0; i < b.mono.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double env = std::sin(kPi * t / b.Seconds());  // soft in, soft out
        b.mono[i] = static_cast<float>(0.18 * env * std::sin(2 * kPi * 880 * t));
    }
    return b;
}

}  // namespace

bool AudioSynth::IsKnownClip(const std::string& name) {
    return name == "button" || name == "reel_spin" || name == "reel_stop" || name == "win" || name == "coin_count";
}

std::vector<int16_t> AudioSynth::Clip(const std::string& name, int sampleRate) {
    const Buffer b = name == "button"       ? Button(sampleRate)
                     : name == "reel_spin"  ? ReelSpin(sampleRate)
                     : name == "reel_stop"  ? ReelStop(sampleRate)
                     : name == "win"        ? Win(sampleRate)
                     : name == "coin_count" ? CoinCount(sampleRate)
                                            : Beep(sampleRate);
    std::vector<int16_t> pcm(b.mono.size() * 2);
    for (size_t i = 0; i < b.mono.size(); ++i) {
        const float v = std::clamp(b.mono[i], -1.0f, 1.0f);
        const auto s = static_cast<int16_t>(std::lround(v * 30000.0f));
        pcm[2 * i] = s;
        pcm[2 * i + 1] = s;
    }
    return pcm;
}
