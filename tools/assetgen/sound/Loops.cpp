// Looped effects. The game restarts a loop the moment it ends, so each buffer is one period of a
// signal that has been playing for ever: every modulation has a whole number of cycles per loop,
// events that run past the end fold over to the start, and filters are run circularly.
#include <algorithm>

#include "Recipes.h"

namespace snd {
namespace {

double timeAt(std::size_t i) { return static_cast<double>(i) / kRate; }

// Neighbouring values are unrelated, so the step from the last sample to the first is no different
// from any other. Filtering the noise circularly afterwards keeps that true.
Signal whiteLoop(double seconds, Rng& rng) {
    Signal s(samplesFor(seconds));
    for (double& x : s) x = rng.bipolar();
    return s;
}

// The filter is copied into the lambda, and mutable lets process change that copy as samples go
// by. Build a new stage for each pass, as the callers do, so that no state leaks from one signal
// into another.
std::function<double(double)> biquadStage(const Biquad& b) {
    return [f = b](double x) mutable { return f.process(x); };
}

Biquad bandpass(double f, double q) {
    Biquad b;
    b.bandpass(f, q);
    return b;
}
Biquad lowpass(double f, double q = 0.707) {
    Biquad b;
    b.lowpass(f, q);
    return b;
}
Biquad highpass(double f, double q = 0.707) {
    Biquad b;
    b.highpass(f, q);
    return b;
}
Biquad peaking(double f, double q, double db) {
    Biquad b;
    b.peaking(f, q, db);
    return b;
}

// The envelope is read in seconds from the start of the loop. To keep the seam hidden it must come
// back to the same value and slope after one loop length.
void shape(Signal& s, const Fn& env) {
    for (std::size_t i = 0; i < s.size(); ++i) s[i] *= env(timeAt(i));
}

// Phase in cycles of a tone at f0 whose frequency is wobbled by sum a sin(2 pi r t + p): the integral
// is written out so the phase after a whole loop is exactly f0 * length.
struct Wobble {
    // Depth is a fraction of f0, rate is in Hz and offset in radians. Rate times loop length has
    // to be a whole number, and rate must not be zero because wobbledPhase divides by it.
    double depth, rate, offset;
};
// For f0 210, depth 0.05 and rate 1.5 the cosine term swings the phase by about 1.11 cycles. Over
// 2 s it makes three full turns and cancels, leaving an advance of exactly 420 cycles.
double wobbledPhase(double f0, double t, std::initializer_list<Wobble> ws) {
    double phase = f0 * t;
    for (const auto& w : ws) phase -= f0 * w.depth * std::cos(kTwoPi * w.rate * t + w.offset) / (kTwoPi * w.rate);
    return phase;
}
// The time derivative of wobbledPhase. Pass both the same wobbles, or the frequency given to the
// oscillator will not match how fast its phase moves.
double wobbledFreq(double f0, double t, std::initializer_list<Wobble> ws) {
    double f = f0;
    for (const auto& w : ws) f += f0 * w.depth * std::sin(kTwoPi * w.rate * t + w.offset);
    return f;
}

Signal germBounce(double len, Rng&) {
    Signal out(samplesFor(len));
    // The seam falls while the second boing is still ringing, so it is as smooth as any moment.
    for (auto [at, ratio] : {std::pair{0.35, 1.0}, std::pair{0.85, 1.12}}) {
        const PitchCurve glide = PitchCurve{{0, 180}, {0.08, 420}, {0.5, 300}}.scaled(ratio);
        auto freq = [glide](double t) {
            // The 18 Hz wobble starts 12% deep and fades quickly, to about 4.4% after 0.12 s,
            // which gives the springy sound.
            return glide(t) * (1.0 + 0.12 * std::exp(-t / 0.12) * std::sin(kTwoPi * 18.0 * t));
        };
        auto amp = [](double t) { return attackDecay(t, 0.004, 0.15); };
        mix(out, partials(0.5, freq, amp, {{1, 1}, {2, 0.2}, {3, 0.06}}), at, 1.0, true);
    }
    return out;
}

Signal swabRub(double len, Rng& rng) {
    Signal s = whiteLoop(len, rng);
    filterCircular(s, biquadStage(bandpass(3000, 0.9)));
    filterCircular(s, biquadStage(lowpass(6000)));
    shape(s, [](double t) {
        // Squaring the sine doubles its rate: two cycles a second become four strokes. The level
        // is 0.35 at t = 0, peaks at 1.0 at 0.125 s and is back at 0.35 by 0.25 s.
        const double stroke = std::sin(kPi * 4.0 * t);
        return 0.35 + 0.65 * stroke * stroke;
    });
    return s;
}

Signal buzz(double len, Rng& rng) {
    Signal out(samplesFor(len));
    const HarmonicOsc osc(0.8, 7000.0);
    // Two insects, each a whole number of cycles per loop (210 and 237 Hz over 2 s).
    const Wobble a1{0.05, 1.5, 0.0}, a2{0.03, 3.5, 1.0}, a3{0.02, 0.5, 2.0};
    // Wobble rates for both insects are multiples of 0.5 Hz, the slowest that still completes a
    // cycle in 2 s. A rate such as 0.7 would leave a jump at the seam.
    const Wobble b1{0.04, 2.0, 0.5}, b2{0.03, 4.5, 2.5}, b3{0.02, 1.0, 1.0};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeAt(i);
        const double pa = wobbledPhase(210.0, t, {a1, a2, a3}), fa = wobbledFreq(210.0, t, {a1, a2, a3});
        const double pb = wobbledPhase(237.0, t, {b1, b2, b3}), fb = wobbledFreq(237.0, t, {b1, b2, b3});
        // The slow swells of the two insects are 2.5 radians apart, so one tends to come forward
        // while the other recedes.
        const double levelA = 0.75 + 0.2 * std::sin(kTwoPi * 0.5 * t + 0.3) + 0.08 * std::sin(kTwoPi * 2.5 * t);
        const double levelB = 0.5 + 0.2 * std::sin(kTwoPi * 0.5 * t + 2.8) + 0.1 * std::sin(kTwoPi * 3.0 * t);
        // Subtracting the floor leaves a phase in 0..1 even when it is negative. The first insect
        // starts at about -0.71, which becomes 0.29.
        out[i] = levelA * osc.at(pa - std::floor(pa), fa) + 0.6 * levelB * osc.at(pb - std::floor(pb), fb);
    }
    filterCircular(out, biquadStage(peaking(1800, 1.0, 8.0)));
    filterCircular(out, biquadStage(lowpass(5000)));
    filterCircular(out, biquadStage(highpass(120)));
    (void)rng;
    return out;
}

Signal shaver(double len, Rng& rng) {
    Signal out(samplesFor(len));
    const HarmonicOsc osc(0.7, 6000.0);
    const Wobble w{0.004, 7.0, 0.0};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeAt(i);
        const double p = wobbledPhase(110.0, t, {w});
        // The whine at 2970 Hz is the 27th harmonic of 110 Hz, so it stays in tune with the hum
        // and also fits a whole number of cycles into one second.
        out[i] = (0.97 + 0.03 * std::sin(kTwoPi * 3.0 * t)) * osc.at(p - std::floor(p), wobbledFreq(110.0, t, {w})) +
                 0.02 * std::sin(kTwoPi * 2970.0 * t);
    }
    Signal hiss = whiteLoop(len, rng);
    filterCircular(hiss, biquadStage(bandpass(4000, 2.0)));
    mix(out, hiss, 0.0, 0.05);
    filterCircular(out, biquadStage(peaking(1500, 1.0, 6.0)));
    filterCircular(out, biquadStage(lowpass(7000)));
    filterCircular(out, biquadStage(highpass(60)));
    return out;
}

Signal shower(double len, Rng& rng) {
    Signal s = whiteLoop(len, rng);
    filterCircular(s, biquadStage(highpass(900)));
    filterCircular(s, biquadStage(lowpass(9000)));
    // One swell takes 2 s, so the loop length has to be a multiple of that. The droplets are added
    // after filtering and shaping, which leaves them untouched by both.
    shape(s, [](double t) { return 0.9 + 0.1 * std::sin(kTwoPi * 0.5 * t); });
    for (int i = 0; i < 40; ++i) {
        const double f = rng.range(1500, 4500);
        mix(s, partials(0.05, PitchCurve{{0, f}, {0.05, 1.3 * f}}, [](double t) { return attackDecay(t, 0.001, 0.008); },
                        {{1, 1}}),
            rng.range(0.0, len), rng.range(0.1, 0.35), true);
    }
    return s;
}

Signal soap(double len, Rng& rng) {
    Signal s = whiteLoop(len, rng);
    filterCircular(s, biquadStage(bandpass(1500, 0.8)));
    shape(s, [](double t) {
        // Two strokes a second, hence three in the 1.5 s loop, with the level moving between 0.25
        // and 0.55.
        const double stroke = std::sin(kPi * 2.0 * t);
        return 0.25 + 0.3 * stroke * stroke;
    });
    for (int i = 0; i < 60; ++i) {
        const double f = rng.range(1500, 3000);
        mix(s, partials(0.02, PitchCurve{{0, f}, {0.02, 2.0 * f}}, [](double t) { return attackDecay(t, 0.001, 0.005); },
                        {{1, 1}}),
            rng.range(0.0, len), rng.range(0.15, 0.4), true);
    }
    return s;
}

Signal towel(double len, Rng& rng) {
    Signal s = whiteLoop(len, rng);
    filterCircular(s, biquadStage(bandpass(700, 0.6)));
    filterCircular(s, biquadStage(lowpass(1600)));
    shape(s, [](double t) {
        // After one second this sine has the opposite sign, since three half cycles have passed.
        // Only its square repeats, so using it unsquared would break the seam.
        const double stroke = std::sin(kPi * 3.0 * t);
        return 0.3 + 0.7 * stroke * stroke * (0.9 + 0.1 * std::sin(kTwoPi * t));
    });
    return s;
}

Signal brush(double len, Rng& rng) {
    auto strokes = [](double t) {
        const double stroke = std::sin(kPi * 4.0 * t);
        // The exponent 0.6 widens each stroke: a squared sine of 0.25 becomes about 0.44. Squaring
        // first also keeps the base from going negative, where a fractional power gives NaN.
        return 0.1 + 0.9 * std::pow(stroke * stroke, 0.6) * (0.85 + 0.15 * std::sin(kTwoPi * 2.0 * t));
    };
    Signal s = whiteLoop(len, rng);
    filterCircular(s, biquadStage(highpass(2500)));
    filterCircular(s, biquadStage(peaking(6000, 1.0, 6.0)));
    Signal wet = whiteLoop(len, rng);
    filterCircular(wet, biquadStage(bandpass(1200, 1.0)));
    mix(s, wet, 0.0, 0.3);
    // Shaping comes after the mix so that bristle noise and wet layer rise and fall together.
    shape(s, strokes);
    return s;
}

}  // namespace

// A recipe with no case here leaves the buffer empty, and the resize then turns it into silence of
// the full length. A new loop therefore needs its own case, or it will be silent without any
// error.
Signal renderLoop(Recipe recipe, double s, Rng& rng) {
    Signal out;
    switch (recipe) {
        case Recipe::GermBounceLoop: out = germBounce(s, rng); break;
        case Recipe::SwabRubLoop: out = swabRub(s, rng); break;
        case Recipe::BuzzLoop: out = buzz(s, rng); break;
        case Recipe::ShaverLoop: out = shaver(s, rng); break;
        case Recipe::ShowerLoop: out = shower(s, rng); break;
        case Recipe::SoapLoop: out = soap(s, rng); break;
        case Recipe::TowelLoop: out = towel(s, rng); break;
        case Recipe::BrushLoop: out = brush(s, rng); break;
        default: break;
    }
    out.resize(samplesFor(s), 0.0);
    return out;
}

}  // namespace snd
