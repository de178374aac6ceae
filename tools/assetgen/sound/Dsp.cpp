/*
 * Renders sounds offline as vectors of doubles, one sample at a time at kRate. A generator sizes
 * its buffer from a length in seconds, evaluates its curves at t = i / kRate, runs oscillators or
 * noise through stateful filters and ends with fadeTail; mix then adds the result into a longer
 * signal. voice is the longest chain, sending a harmonic tone plus noise through four resonators
 * in series. Noise comes from the caller's Rng, so the order of calls and the number of draws in
 * each decide the samples.
 */
#include "Dsp.h"

#include <algorithm>

namespace snd {

// Needs at least one point, and points sorted by time for the binary search. With (0, 0) and (2,
// 10), t = 0.5 gives 0 + 10 * 0.5 / 2 = 2.5.
double Curve::operator()(double t) const {
    if (t <= pts_.front().first) return pts_.front().second;
    if (t >= pts_.back().first) return pts_.back().second;
    // Finds the first point strictly later than t. The two returns above ensure it is neither the
    // first point nor past the end, so hi - 1 is valid. Where two inner points share a time, the
    // later one wins at that instant, which makes a clean step.
    auto hi = std::upper_bound(pts_.begin(), pts_.end(), t,
                               [](double v, const std::pair<double, double>& p) { return v < p.first; });
    auto lo = hi - 1;
    const double span = hi->first - lo->first;
    if (span <= 0.0) return hi->second;
    return lo->second + (hi->second - lo->second) * (t - lo->first) / span;
}

// The factor must be positive, since a negative one would reverse the time order that the lookup
// relies on.
Curve Curve::stretched(double factor) const {
    Curve c = *this;
    for (auto& p : c.pts_) p.first *= factor;
    return c;
}

Curve Curve::shifted(double dv) const {
    Curve c = *this;
    for (auto& p : c.pts_) p.second += dv;
    return c;
}

// Stores logarithms, so frequencies must be above zero. Halfway between 200 and 800 Hz the curve
// gives 400, not 500.
PitchCurve::PitchCurve(std::initializer_list<std::pair<double, double>> pts)
    : log_([&] {
          std::vector<std::pair<double, double>> logs;
          for (const auto& p : pts) logs.emplace_back(p.first, std::log(p.second));
          return Curve(std::move(logs));
      }()) {}

PitchCurve PitchCurve::stretched(double factor) const { return PitchCurve(log_.stretched(factor)); }
// Adding log(ratio) to each stored value multiplies the frequency by ratio, so 2 raises the glide
// an octave.
PitchCurve PitchCurve::scaled(double ratio) const { return PitchCurve(log_.shifted(std::log(ratio))); }

double midiToHz(double note) { return 440.0 * std::exp2((note - 69.0) / 12.0); }
double dbToGain(double db) { return std::pow(10.0, db / 20.0); }

double smoothStep(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

// Both branches equal 1 at t = attack, so the join has no step. With an attack of zero the sine
// branch is never reached, which avoids dividing by zero.
double attackDecay(double t, double attack, double tau) {
    if (t < 0.0) return 0.0;
    if (t < attack) return std::sin(0.5 * kPi * t / attack);
    return std::exp(-(t - attack) / tau);
}

// The release starts from whatever level held() has reached at length, so a note let go during its
// attack does not jump. The exponential alone would still be at about 0.0025 after six release
// times; the smoothStep factor brings it to exactly zero there.
double adsr(double t, double length, double attack, double decay, double sustain, double release) {
    if (t < 0.0) return 0.0;
    auto held = [&](double u) {
        if (u < attack) return std::sin(0.5 * kPi * u / attack);
        return sustain + (1.0 - sustain) * std::exp(-(u - attack) / decay);
    };
    if (t < length) return held(t);
    const double r = t - length;
    if (r >= release * 6.0) return 0.0;
    return held(length) * std::exp(-r / release) * (1.0 - smoothStep(r / (release * 6.0)));
}

// Dividing by a0 here lets process() leave it out. The sample history is left alone, so a sweep
// continues without a restart.
void Biquad::set(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

// Keeps swept frequencies below half the sample rate, where sin(w) would reach zero and leave the
// filters without damping.
static double clampFreq(double f) { return std::clamp(f, 10.0, 0.45 * kRate); }

void Biquad::lowpass(double freq, double q) {
    const double w = kTwoPi * clampFreq(freq) / kRate, c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::highpass(double freq, double q) {
    const double w = kTwoPi * clampFreq(freq) / kRate, c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::bandpass(double freq, double q) {
    const double w = kTwoPi * clampFreq(freq) / kRate, c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

// Dividing by 40 makes a the square root of the wanted gain; it appears in both numerator and
// denominator, so the centre gets a * a. At 0 dB a is 1 and the filter passes its input unchanged.
void Biquad::peaking(double freq, double q, double gainDb) {
    const double a = std::pow(10.0, gainDb / 40.0);
    const double w = kTwoPi * clampFreq(freq) / kRate, c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    set(1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a);
}

void Biquad::highShelf(double freq, double gainDb) {
    const double a = std::pow(10.0, gainDb / 40.0);
    const double w = kTwoPi * clampFreq(freq) / kRate, c = std::cos(w);
    const double alpha = std::sin(w) / 2.0 * std::sqrt(2.0), sa = 2.0 * std::sqrt(a) * alpha;
    set(a * ((a + 1) + (a - 1) * c + sa), -2 * a * ((a - 1) + (a + 1) * c), a * ((a + 1) + (a - 1) * c - sa),
        (a + 1) - (a - 1) * c + sa, 2 * ((a - 1) - (a + 1) * c), (a + 1) - (a - 1) * c - sa);
}

// A positive bandwidth keeps the pole radius below 1, so the ringing dies away, faster for wider
// bands. Deriving a_ from the other two fixes the gain at zero frequency to 1.
void Resonator::set(double freq, double bandwidth) {
    c_ = -std::exp(-kTwoPi * bandwidth / kRate);
    b_ = 2.0 * std::exp(-kPi * bandwidth / kRate) * std::cos(kTwoPi * clampFreq(freq) / kRate);
    a_ = 1.0 - b_ - c_;
}

// The index is the harmonic number, so slot 0 stays unused and at most 511 partials sound.
HarmonicOsc::HarmonicOsc(double tilt, double ceiling) : ceiling_(std::min(ceiling, 0.45 * kRate)) {
    weights_.resize(512);
    for (std::size_t k = 1; k < weights_.size(); ++k) weights_[k] = std::pow(static_cast<double>(k), -tilt);
}

// Accumulating phase, instead of multiplying frequency by time, keeps the wave continuous while
// the pitch moves.
double HarmonicOsc::next(double freq) {
    phase_ += freq / kRate;
    phase_ -= std::floor(phase_);
    return at(phase_, freq);
}

double HarmonicOsc::at(double phase, double freq) const {
    const double theta = kTwoPi * phase;
    const double s1 = std::sin(theta), twoCos = 2.0 * std::cos(theta);
    const double fade = 400.0;  // Hz over which the top partial comes and goes
    double prev = 0.0, cur = s1, sum = 0.0;
    // Each step uses sin((k+1)x) = 2 cos(x) sin(kx) - sin((k-1)x), so one sine and one cosine
    // serve all partials.
    for (std::size_t k = 1; k < weights_.size(); ++k) {
        // With a ceiling of 9000 and freq 1100, partial 8 lies 200 Hz below it and sounds at half
        // weight; partial 9 is above it and ends the loop.
        const double top = ceiling_ - static_cast<double>(k) * freq;
        if (top <= 0.0) break;
        sum += weights_[k] * cur * std::min(1.0, top / fade);
        const double nxt = twoCos * cur - prev;
        prev = cur;
        cur = nxt;
    }
    return sum;
}

Signal voice(const VoiceParams& v, Rng& rng) {
    const std::size_t n = samplesFor(v.seconds);
    Signal out(n);
    HarmonicOsc osc(v.tilt);
    Resonator r1, r2, r3, r4;
    Biquad dcBlock;
    dcBlock.highpass(90.0, 0.707);
    OnePole wander;
    wander.lowpass(4.0);
    OnePole breathColour;
    breathColour.lowpass(5000.0);
    Biquad airPass;
    airPass.highpass(3000.0, 0.7);
    // Normalise the source so breath amounts mean the same for every tilt.
    double norm = 0.0;
    for (int k = 1; k < 40; ++k) norm += std::pow(k, -2.0 * v.tilt);
    norm = 1.0 / std::sqrt(norm);
    // Drawn even when growl is zero, so switching growl on does not shift the random numbers that
    // follow.
    double growlPhase = rng.uniform();
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Formants move slowly enough to be updated every 16 samples; i = 0 is included, so the
        // resonators are set before their first use.
        if (i % 16 == 0) {
            r1.set(v.f1(t), v.b1);
            r2.set(v.f2(t), v.b2);
            r3.set(v.f3(t), v.b3);
            r4.set(v.f4(t), v.b4);
        }
        const double drift = wander.process(rng.bipolar()) * 6.0;  // roughly +-1 after the low-pass
        const double f = v.f0(t) * (1.0 + v.vibrato(t) * std::sin(kTwoPi * v.vibratoHz * t) + v.jitter * drift);
        double src = osc.next(f) * norm;
        if (v.growl > 0.0) {
            growlPhase += (v.growlHz * (1.0 + 0.3 * drift)) / kRate;
            // The factor swings between 1 and 1 - growl, so 0.4 dips the level to 0.6. Breath is
            // added afterwards and is not roughened.
            src *= 1.0 - v.growl * (0.5 + 0.5 * std::sin(kTwoPi * growlPhase));
        }
        src += v.breath(t) * breathColour.process(rng.bipolar()) * 2.0;
        const double excitation = src * v.amp(t);
        double y = r1.process(excitation);
        y = r2.process(y);
        y = r3.process(y);
        y = r4.process(y);
        out[i] = dcBlock.process(y) + v.air * airPass.process(excitation);
    }
    fadeTail(out);
    return out;
}

void mix(Signal& dst, const Signal& src, double at, double gain, bool wrap) {
    if (dst.empty()) return;
    const auto start = static_cast<long long>(std::llround(at * kRate));
    const auto len = static_cast<long long>(dst.size());
    for (std::size_t i = 0; i < src.size(); ++i) {
        long long j = start + static_cast<long long>(i);
        if (wrap) {
            // The remainder keeps the sign of j, so -3 in a loop of 100 stays -3 and needs the
            // added length to become 97. A source longer than the loop goes round again and piles
            // up.
            j %= len;
            if (j < 0) j += len;
        } else if (j < 0 || j >= len) {
            continue;
        }
        dst[static_cast<std::size_t>(j)] += gain * src[i];
    }
}

Signal partials(double seconds, const Fn& freq, const Fn& amp,
                std::initializer_list<std::pair<double, double>> ratios) {
    const std::size_t n = samplesFor(seconds);
    Signal out(n);
    std::vector<std::pair<double, double>> rs(ratios);
    std::vector<double> phases(rs.size(), 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = freq(t);
        double s = 0.0;
        for (std::size_t k = 0; k < rs.size(); ++k) {
            const double fk = f * rs[k].first;
            // Phase advances even while a partial is too high to be heard, so it comes back in
            // step with the others.
            phases[k] += fk / kRate;
            phases[k] -= std::floor(phases[k]);
            if (fk < 0.45 * kRate) s += rs[k].second * std::sin(kTwoPi * phases[k]);
        }
        out[i] = s * amp(t);
    }
    fadeTail(out);
    return out;
}

Signal bandNoise(double seconds, const Fn& centre, double q, const Fn& amp, Rng& rng) {
    const std::size_t n = samplesFor(seconds);
    Signal out(n);
    Biquad bp1, bp2;  // two stages: skirts steep enough that the band is heard as a pitch
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        if (i % 8 == 0) {
            // Both stages share coefficients but keep separate histories, so they must remain two
            // objects.
            bp1.bandpass(centre(t), q);
            bp2.bandpass(centre(t), q);
        }
        out[i] = bp2.process(bp1.process(rng.bipolar())) * amp(t) * 2.0;
    }
    fadeTail(out);
    return out;
}

Signal lowNoise(double seconds, const Fn& cutoff, const Fn& amp, Rng& rng) {
    const std::size_t n = samplesFor(seconds);
    Signal out(n);
    Biquad lp;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        if (i % 8 == 0) lp.lowpass(cutoff(t), 0.707);
        out[i] = lp.process(rng.bipolar()) * amp(t);
    }
    fadeTail(out);
    return out;
}

Signal ping(double seconds, double freq, double tau, double attack) {
    const std::size_t n = samplesFor(seconds);
    Signal out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        out[i] = std::sin(kTwoPi * freq * t) * attackDecay(t, attack, tau);
    }
    fadeTail(out);
    return out;
}

// Works backwards from the last sample, which is multiplied by zero. A signal shorter than the
// fade is faded over its whole length, and an empty one is left alone.
void fadeTail(Signal& s, double seconds) {
    const std::size_t n = std::min(s.size(), samplesFor(seconds));
    for (std::size_t i = 0; i < n; ++i) {
        const double g = static_cast<double>(i) / static_cast<double>(n);
        s[s.size() - 1 - i] *= smoothStep(g);
    }
}

void filterCircular(Signal& loop, const std::function<double(double)>& filter) {
    // The filter must keep its state between calls. This pass discards its output and only leaves
    // the history of the loop's end behind, so the first sample of the next pass follows on from
    // the last. It has to read the loop before any sample is overwritten.
    for (double x : loop) (void)filter(x);
    for (double& x : loop) x = filter(x);
}

}  // namespace snd
