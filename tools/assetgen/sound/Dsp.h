// Small synthesis toolkit for the sound generator: a seeded noise source, breakpoint curves,
// oscillators, biquads, formant resonators and a voice model. Everything is plain double maths
// with no global state, so the same recipe gives the same samples on every run.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <utility>
#include <vector>

#include "SoundTable.h"

namespace snd {

constexpr double kRate = kSampleRate;
constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Signal = std::vector<double>;
using Fn = std::function<double(double)>;  // a value over time in seconds

inline std::size_t samplesFor(double seconds) { return static_cast<std::size_t>(seconds * kRate + 0.5); }

// splitmix64: tiny, fast and identical everywhere (std distributions are not).
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }  // [0, 1)
    double bipolar() { return 2.0 * uniform() - 1.0; }                           // [-1, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

private:
    std::uint64_t state_;
};

// Piecewise-linear breakpoints (time, value); flat before the first and after the last point.
class Curve {
public:
    Curve(double constant) : pts_{{0.0, constant}} {}  // implicit on purpose: a number is a flat curve
    Curve(std::initializer_list<std::pair<double, double>> pts) : pts_(pts) {}
    explicit Curve(std::vector<std::pair<double, double>> pts) : pts_(std::move(pts)) {}
    double operator()(double t) const;
    // The same curve with every time scaled, so one shape can be reused at another length.
    Curve stretched(double factor) const;
    Curve shifted(double dv) const;  // every value plus dv

private:
    std::vector<std::pair<double, double>> pts_;
};

// Frequency glide that is linear in pitch between breakpoints, which sounds even to the ear.
class PitchCurve {
public:
    PitchCurve(std::initializer_list<std::pair<double, double>> pts);
    double operator()(double t) const { return std::exp(log_(t)); }
    PitchCurve stretched(double factor) const;
    PitchCurve scaled(double ratio) const;  // the same glide transposed

private:
    explicit PitchCurve(Curve log) : log_(std::move(log)) {}
    Curve log_;
};

double midiToHz(double note);
double dbToGain(double db);

// Envelopes. Attack is a smooth quarter-sine rise; decay is exponential with time constant tau.
double attackDecay(double t, double attack, double tau);
double adsr(double t, double length, double attack, double decay, double sustain, double release);
double smoothStep(double x);  // 0..1 -> 0..1 with zero slope at both ends

// RBJ biquad with state; coefficients may be changed while running.
class Biquad {
public:
    void lowpass(double freq, double q);
    void highpass(double freq, double q);
    void bandpass(double freq, double q);  // 0 dB at the centre
    void peaking(double freq, double q, double gainDb);
    void highShelf(double freq, double gainDb);
    double process(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }
    void reset() { x1_ = x2_ = y1_ = y2_ = 0.0; }

private:
    void set(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

class OnePole {
public:
    void lowpass(double freq) { k_ = 1.0 - std::exp(-kTwoPi * freq / kRate); }
    double process(double x) { return y_ += k_ * (x - y_); }

private:
    double k_ = 1.0, y_ = 0.0;
};

// Two-pole formant resonator with unity gain at DC, so a cascade of them shapes a vowel.
class Resonator {
public:
    void set(double freq, double bandwidth);
    double process(double x) {
        const double y = a_ * x + b_ * y1_ + c_ * y2_;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double a_ = 1, b_ = 0, c_ = 0, y1_ = 0, y2_ = 0;
};

// Band-limited harmonic tone: the sum of k^-tilt sin(k phase) up to `ceiling` Hz, the top partial
// faded in and out as the pitch moves so nothing clicks.
class HarmonicOsc {
public:
    explicit HarmonicOsc(double tilt, double ceiling = 9000.0);
    double next(double freq);                    // advances its own phase
    double at(double phase, double freq) const;  // phase in cycles, for exactly periodic loops

private:
    std::vector<double> weights_;
    double ceiling_;
    double phase_ = 0.0;
};

// Everything about a voice is a curve over the sound's own time.
struct VoiceParams {
    double seconds = 1.0;
    Fn f0 = Curve(200.0);          // pitch in Hz
    Fn amp = Curve(1.0);           // level
    Fn f1 = Curve(700.0), f2 = Curve(1200.0), f3 = Curve(2600.0), f4 = Curve(3600.0);
    double b1 = 90.0, b2 = 110.0, b3 = 170.0, b4 = 250.0;  // formant bandwidths in Hz
    Fn breath = Curve(0.05);       // aspiration noise, relative to the voiced source
    double tilt = 1.2;             // spectral slope of the source
    double vibratoHz = 5.5;
    Fn vibrato = Curve(0.0);       // depth as a fraction of f0
    double jitter = 0.004;         // slow random pitch wander, fraction of f0
    double growl = 0.0;            // depth of amplitude roughness
    double growlHz = 35.0;
    double air = 0.6;              // high-passed excitation beside the formants: the brightness a
                                   // cascade of resonators alone rolls off
};

Signal voice(const VoiceParams& params, Rng& rng);

// Mixing helpers. `at` is the start time in seconds; with wrap the source folds around the end of
// `dst`, which is how loops are made seamless.
void mix(Signal& dst, const Signal& src, double at, double gain = 1.0, bool wrap = false);

// A tone of a few partials (ratio, weight) following a frequency and an amplitude curve, both over
// the tone's own time.
Signal partials(double seconds, const Fn& freq, const Fn& amp,
                std::initializer_list<std::pair<double, double>> ratios);

// White noise through a 4th-order band-pass whose centre follows `centre`; `amp` shapes the level.
Signal bandNoise(double seconds, const Fn& centre, double q, const Fn& amp, Rng& rng);
// White noise through a low-pass whose cutoff follows `cutoff`.
Signal lowNoise(double seconds, const Fn& cutoff, const Fn& amp, Rng& rng);

// An exponentially decaying sine ping (bells, rings, clicks).
Signal ping(double seconds, double freq, double tau, double attack = 0.001);

// Fades the last few milliseconds to zero so an event never ends on a step.
void fadeTail(Signal& s, double seconds = 0.004);

// Runs `filter` over a loop as if it had been playing for ever: once to settle, then for real.
void filterCircular(Signal& loop, const std::function<double(double)>& filter);

}  // namespace snd
