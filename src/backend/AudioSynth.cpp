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

    // The same, for a loop: what runs past the end goes on from the start,
    // so the loop joins seamlessly whatever rings across its seam.
    void PingLooped(double start, double freq, double amp, double decay, double length) {
        const auto first = static_cast<size_t>(std::max(0.0, start * rate));
        const auto count = std::min(mono.size(), static_cast<size_t>(length * rate));
        for (size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / rate;
            const double attack = std::min(1.0, t / 0.004);
            mono[(first + i) % mono.size()] +=
                static_cast<float>(amp * attack * std::exp(-t / decay) * std::sin(2 * kPi * freq * t));
        }
    }
};

// Equal-tempered pitch of a note counted in semitones from A4 (440 Hz).
double Note(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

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

Buffer CellStop(int rate) {
    // One cell coming to rest: a short wooden knock over a soft thump.
    Buffer b(rate, 0.12);
    b.Ping(0, 110, 0.45, 0.025, 0.12);
    b.Ping(0, 440, 0.4, 0.012, 0.08);
    b.Ping(0, 1250, 0.18, 0.005, 0.04);
    return b;
}

Buffer BigWin(int rate) {
    // A run up two octaves of C major, then the chord rung out with bells.
    const int run[] = {-9, -5, -2, 3, 7, 10, 15, 19};
    Buffer b(rate, 2.2);
    for (int k = 0; k < 8; ++k) {
        b.Ping(0.06 * k, Note(run[k]), 0.28, 0.12, 0.3);
        b.Ping(0.06 * k, Note(run[k]) * 2, 0.08, 0.06, 0.2);
    }
    const double hold = 0.5;
    for (int n : {3, 7, 10, 15}) {
        b.Ping(hold, Note(n), 0.18, 0.6, 1.7);
        b.Ping(hold, Note(n) * 2.01, 0.05, 0.35, 1.2);  // slightly sharp: a shimmer
    }
    for (int k = 0; k < 6; ++k) b.Ping(hold + 0.12 * k, Note(27 + (k % 3) * 4), 0.07, 0.1, 0.3);
    return b;
}

Buffer CompareWin(int rate) {
    // A quick bright rise, G B D G, the top note held.
    const int notes[] = {10, 14, 17, 22};
    Buffer b(rate, 0.8);
    for (int k = 0; k < 4; ++k) {
        const double hold = k == 3 ? 0.55 : 0.2;
        b.Ping(0.07 * k, Note(notes[k]), 0.32, hold / 2.5, hold);
        b.Ping(0.07 * k, Note(notes[k]) * 2, 0.1, hold / 4, hold);
    }
    return b;
}

Buffer CompareDraw(int rate) {
    // Two even tones on the same note: nothing won, nothing lost.
    Buffer b(rate, 0.6);
    for (double start : {0.0, 0.2}) {
        b.Ping(start, Note(7), 0.3, 0.12, 0.35);
        b.Ping(start, Note(14), 0.08, 0.07, 0.25);
    }
    return b;
}

Buffer CompareLose(int rate) {
    // Falling, low and slow: E, C, A, the last one drooping.
    Buffer b(rate, 1.0);
    const int notes[] = {-5, -9, -12};
    for (int k = 0; k < 3; ++k) b.Ping(0.17 * k, Note(notes[k]), 0.34, k == 2 ? 0.3 : 0.12, k == 2 ? 0.66 : 0.3);
    double phase = 0;
    for (size_t i = static_cast<size_t>(0.34 * rate); i < b.mono.size(); ++i) {
        const double t = static_cast<double>(i) / rate - 0.34;
        phase += 2 * kPi * (Note(-24) * (1 - 0.15 * t)) / rate;
        b.mono[i] += static_cast<float>(0.2 * std::exp(-t / 0.25) * std::min(1.0, t / 0.01) * std::sin(phase));
    }
    return b;
}

Buffer Music(int rate) {
    // Eight seconds at 120 beats a minute: four bars of C, A minor, F and G,
    // a bass on beats one and three and a soft plucked arpeggio on the
    // eighths, with a short tune over the last two bars. Looped: every note
    // rings on across the seam.
    const double beat = 0.5;
    Buffer b(rate, 16 * beat);
    const int roots[4] = {-21, -24, -28, -26};  // C3, A2, F2, G2
    const int chords[4][3] = {{3, 7, 10}, {0, 3, 7}, {-4, 0, 3}, {-2, 2, 5}};
    for (int bar = 0; bar < 4; ++bar) {
        const double at = 4 * beat * bar;
        for (int k : {0, 2}) {
            b.PingLooped(at + k * beat, Note(roots[bar]), 0.22, 0.35, 1.0);
            b.PingLooped(at + k * beat, Note(roots[bar] + 12), 0.06, 0.2, 0.6);
        }
        for (int e = 0; e < 8; ++e) {
            const int n = chords[bar][(e % 4 == 3) ? 1 : e % 3];
            b.PingLooped(at + e * beat / 2, Note(n), 0.07, 0.18, 0.6);
        }
    }
    const struct {
        double beat;
        int note;
    } tune[] = {{8, 15}, {9, 14}, {10, 12}, {11, 10}, {12, 10}, {13, 12}, {14, 14}, {15, 7}};
    for (const auto& t : tune) b.PingLooped(t.beat * beat, Note(t.note), 0.1, 0.3, 0.9);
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

const std::vector<std::string>& AudioSynth::KnownClips() {
    static const std::vector<std::string> names = {"button",       "reel_spin",    "reel_stop", "win",
                                                   "coin_count",   "cell_stop",    "big_win",   "compare_win",
                                                   "compare_draw", "compare_lose", "music"};
    return names;
}

bool AudioSynth::IsKnownClip(const std::string& name) {
    const auto& names = KnownClips();
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::vector<int16_t> AudioSynth::Clip(const std::string& name, int sampleRate) {
    const Buffer b = name == "button"         ? Button(sampleRate)
                     : name == "reel_spin"    ? ReelSpin(sampleRate)
                     : name == "reel_stop"    ? ReelStop(sampleRate)
                     : name == "win"          ? Win(sampleRate)
                     : name == "coin_count"   ? CoinCount(sampleRate)
                     : name == "cell_stop"    ? CellStop(sampleRate)
                     : name == "big_win"      ? BigWin(sampleRate)
                     : name == "compare_win"  ? CompareWin(sampleRate)
                     : name == "compare_draw" ? CompareDraw(sampleRate)
                     : name == "compare_lose" ? CompareLose(sampleRate)
                     : name == "music"        ? Music(sampleRate)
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
