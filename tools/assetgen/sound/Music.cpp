// The background tune: 16 bars of 4/4 in C major, played round and round from the main menu on.
// Notes that ring past the last bar fold over to the first, so the loop has no seam.
#include <array>
#include <vector>

#include "Recipes.h"

namespace snd {
namespace {

struct Note {
    int pitch;   // MIDI number, -1 for a rest
    // Each row of the melody adds up to 8. renderMusic does not check this, but it restarts its
    // clock at every bar, so a wrong sum would shift notes within that bar only.
    int eighths;
};

// Eight bars of a bouncy opening phrase, then eight that climb and turn back towards the start.
const std::vector<std::vector<Note>> kMelody = {
    {{72, 1}, {76, 1}, {79, 2}, {79, 2}, {76, 2}},  // C
    {{74, 1}, {79, 1}, {83, 2}, {83, 2}, {79, 2}},  // G
    {{84, 2}, {83, 1}, {81, 1}, {76, 2}, {81, 2}},  // Am
    {{81, 2}, {79, 1}, {77, 1}, {77, 4}},           // F
    {{76, 1}, {79, 1}, {84, 2}, {84, 2}, {79, 2}},  // C
    {{86, 2}, {84, 1}, {83, 1}, {79, 4}},           // G
    {{81, 2}, {77, 2}, {79, 2}, {83, 2}},           // F G
    {{84, 6}, {-1, 2}},                             // C
    {{81, 1}, {81, 1}, {81, 2}, {84, 2}, {81, 2}},  // F
    {{79, 1}, {79, 1}, {79, 2}, {76, 2}, {72, 2}},  // C
    {{74, 2}, {79, 2}, {83, 2}, {86, 2}},           // G
    {{84, 3}, {83, 1}, {81, 4}},                    // Am
    {{77, 1}, {81, 1}, {84, 2}, {81, 2}, {77, 2}},  // F
    {{76, 1}, {79, 1}, {84, 2}, {79, 2}, {76, 2}},  // C
    {{77, 2}, {81, 2}, {86, 2}, {84, 2}},           // Dm
    {{83, 2}, {81, 1}, {79, 1}, {74, 4}},           // G, leading back to the top
};

// The bass part plays the root and then the note 7 semitones above it, so the fifth is not stored.
struct Chord {
    int bass;                  // root for the bass line
    std::array<int, 3> notes;  // the stab voicing
};
// Voicings are inverted to stay between 57 and 67, so the stabs move by small steps: from C to G,
// 60 goes to 59, 64 to 62, and 67 stays.
const Chord C{48, {60, 64, 67}}, G{43, {59, 62, 67}}, Am{45, {57, 60, 64}}, F{41, {57, 60, 65}},
    Dm{38, {57, 62, 65}};
// One chord per half bar.
const std::vector<Chord> kChords = {C, C, G, G, Am, Am, F, F, C, C, G, G, F, G, C, C,
                                    F, F, C, C, G, G, Am, Am, F, F, C, C, Dm, Dm, G, G};

Signal lead(double freq, double hold) {
    auto amp = [hold](double t) { return adsr(t, hold, 0.006, 0.18, 0.45, 0.08); };
    auto pitch = [freq](double t) {
        // Vibrato waits a quarter of a second and then eases in. At 2 s a bar an eighth is held
        // for only 0.23 s, so quick notes stay plain while long ones start to sing.
        const double vib = t > 0.25 ? 0.004 * smoothStep((t - 0.25) / 0.2) : 0.0;
        return freq * (1.0 + vib * std::sin(kTwoPi * 5.5 * t));
    };
    // The extra half second leaves room for the release after the hold.
    return partials(hold + 0.5, pitch, amp, {{1, 1}, {2, 0.3}, {3, 0.12}, {4, 0.05}});
}

// Partials at 2.76 and 5.4 times the pitch are not harmonics, which is what makes it sound like
// struck metal.
Signal bell(double freq) {
    return partials(0.6, Curve(freq), [](double t) { return attackDecay(t, 0.002, 0.15); },
                    {{1, 1}, {2.76, 0.2}, {5.4, 0.06}});
}

Signal bass(double freq, double hold) {
    auto amp = [hold](double t) { return adsr(t, hold, 0.004, 0.2, 0.35, 0.05); };
    return partials(hold + 0.3, Curve(freq), amp, {{1, 1}, {2, 0.35}, {3, 0.12}});
}

Signal stab(double freq) {
    return partials(0.4, Curve(freq), [](double t) { return attackDecay(t, 0.003, 0.12); },
                    {{1, 1}, {2, 0.4}, {3, 0.15}, {4, 0.08}});
}

Signal kick(Rng& rng) {
    Signal s = partials(0.35, PitchCurve{{0, 120}, {0.06, 50}, {0.35, 45}},
                        [](double t) { return attackDecay(t, 0.002, 0.12); }, {{1, 1}});
    // A very short noise tick over the falling sine gives the drum its attack.
    mix(s, bandNoise(0.01, Curve(2000), 1.0, [](double t) { return attackDecay(t, 0.0005, 0.002); }, rng), 0.0, 0.3);
    return s;
}

Signal clap(Rng& rng) {
    Signal s(samplesFor(0.2));
    for (int i = 0; i < 3; ++i) {
        // Three bursts 8 ms apart imitate hands that don't quite meet; the first two die in about
        // 6 ms and the last rings on.
        const double tau = i == 2 ? 0.04 : 0.006;
        mix(s, bandNoise(0.15, Curve(1500), 0.8, [tau](double t) { return attackDecay(t, 0.001, tau); }, rng),
            0.008 * i);
    }
    mix(s, ping(0.15, 200, 0.04), 0.0, 0.4);
    return s;
}

Signal hat(Rng& rng) {
    return bandNoise(0.06, Curve(8000), 0.7, [](double t) { return attackDecay(t, 0.0005, 0.015); }, rng);
}

Signal tom(double freq) {
    return partials(0.3, PitchCurve{{0, freq}, {0.2, freq * 0.6}}, [](double t) { return attackDecay(t, 0.002, 0.09); },
                    {{1, 1}, {2, 0.15}});
}

}  // namespace

Signal renderMusic(double seconds, Rng& rng) {
    Signal out(samplesFor(seconds));
    // Tempo follows from the length: 32 s over 16 bars gives 2 s a bar, 0.5 s a beat and 0.25 s an
    // eighth. A different length plays the whole tune faster or slower and does not cut it.
    const double bar = seconds / static_cast<double>(kMelody.size());
    const double beat = bar / 4.0, eighth = bar / 8.0;

    for (std::size_t b = 0; b < kMelody.size(); ++b) {
        double at = bar * static_cast<double>(b);
        for (const Note& n : kMelody[b]) {
            // Notes are held for 92% of their slot to separate repeated pitches. The clock still
            // advances by the full slot, so the gaps do not add up.
            const double hold = eighth * n.eighths * 0.92;
            if (n.pitch >= 0) {
                mix(out, lead(midiToHz(n.pitch), hold), at, 0.30, true);
                // From the ninth bar on, a bell doubles the melody an octave higher.
                if (b >= 8) mix(out, bell(midiToHz(n.pitch + 12)), at, 0.10, true);
            }
            at += eighth * n.eighths;
        }
    }

    for (std::size_t h = 0; h < kChords.size(); ++h) {
        const Chord& c = kChords[h];
        // Chords last two beats each, so kChords needs two entries for every melody bar, 32 for 16
        // bars.
        const double at = 2.0 * beat * static_cast<double>(h);
        mix(out, bass(midiToHz(c.bass), beat * 0.7), at, 0.32, true);
        mix(out, bass(midiToHz(c.bass + 7), beat * 0.6), at + beat, 0.26, true);
        // Chord notes enter 8 ms apart, like a quick strum.
        for (std::size_t k = 0; k < c.notes.size(); ++k)
            mix(out, stab(midiToHz(c.notes[k])), at + beat + 0.008 * k, 0.10, true);
    }

    for (std::size_t b = 0; b < kMelody.size(); ++b) {
        const double at = bar * static_cast<double>(b);
        // True for the bars at index 7 and 15, the ends of the two halves. There the toms take
        // over the last beat, so its clap is left out below.
        const bool fill = b % 8 == 7;
        for (int q = 0; q < 4; ++q) {
            const double t = at + beat * q;
            if (q % 2 == 0) mix(out, kick(rng), t, 0.45, true);
            if (q % 2 == 1 && !(fill && q == 3)) mix(out, clap(rng), t, 0.18, true);
            mix(out, hat(rng), t, 0.04, true);
            mix(out, hat(rng), t + eighth, 0.07, true);
        }
        if (fill) {
            mix(out, tom(200), at + beat * 3.0, 0.3, true);
            mix(out, tom(170), at + beat * 3.25, 0.3, true);
            mix(out, tom(140), at + beat * 3.5, 0.3, true);
            // In the last bar this lands at 31.875 s. The clap lasts 0.2 s, so its final 75 ms
            // fold over to the start of the tune.
            mix(out, clap(rng), at + beat * 3.75, 0.14, true);
        }
    }
    return out;
}

}  // namespace snd
