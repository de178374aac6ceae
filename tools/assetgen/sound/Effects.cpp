// One-shot effects and voices. Times inside a recipe are seconds from the start of the sound.
#include <algorithm>
#include <array>

#include "Recipes.h"

namespace snd {
namespace {

// The lambda copies attack and tau, so the returned envelope stays valid after this call ends and
// can be handed straight to a generator. A smaller tau gives a shorter sound.
Fn ad(double attack, double tau) {
    return [=](double t) { return attackDecay(t, attack, tau); };
}

// A struck tone: each partial (ratio, weight) rings out, the higher ones faster, as real bells do.
Signal bell(double seconds, double freq, double tau, std::initializer_list<std::pair<double, double>> ratios,
            double attack = 0.002) {
    // Each partial is rendered over the full length and summed into one buffer. Ratios must be
    // positive, because the decay is divided by their square root: a partial at ratio 4 gets half
    // of tau, and with tau 0.11 the one at 5.4 decays with about 0.047 s.
    Signal out(samplesFor(seconds));
    for (const auto& [ratio, weight] : ratios) {
        // Partials close to half the sample rate are dropped, since anything above that limit
        // would fold back as a wrong, lower tone. High notes therefore lose their top partials
        // rather than turn harsh.
        if (freq * ratio >= 0.45 * kRate) continue;
        mix(out, ping(seconds, freq * ratio, tau / std::sqrt(ratio), attack), 0.0, weight);
    }
    return out;
}

// Both arguments are copies, so the caller's signal and filter stay as they were. The filter
// carries state from sample to sample, so the loop has to run in time order.
Signal filtered(Signal s, Biquad f) {
    for (double& x : s) x = f.process(x);
    return s;
}

// The default q of 0.707 gives a flat pass band without a resonant peak at the cutoff. A fresh
// filter is built per call, so nothing rings over from an earlier sound.
Signal lowpassed(Signal s, double freq, double q = 0.707) {
    Biquad f;
    f.lowpass(freq, q);
    return filtered(std::move(s), f);
}

// ---- buttons and tool handling --------------------------------------------------------------------

Signal buttonClick(double len, Rng& rng) {
    Signal out(samplesFor(len));
    // The tone carries the pitch of the click, sliding from 1300 to 950 Hz in 30 ms. The noise
    // below it decays about nine times faster (0.0018 against 0.016) and so marks just the moment
    // of contact.
    mix(out, partials(0.12, PitchCurve{{0, 1300}, {0.03, 950}}, ad(0.0008, 0.016), {{1, 1}, {2.02, 0.22}}), 0.0);
    mix(out, bandNoise(0.012, Curve(3200), 1.0, ad(0.0004, 0.0018), rng), 0.0, 0.6);
    return out;
}

Signal dialogPling(double len, Rng&) {
    // Ratios 2.76 and 5.4 are not whole numbers, which is what makes the tone metallic instead of
    // organ-like. The generator is accepted but unused, so this sound has no random part.
    return bell(len, midiToHz(91), 0.11, {{1, 1}, {2.0, 0.3}, {2.76, 0.28}, {5.4, 0.12}});
}

Signal pickUpBlip(double len, Rng&) {
    Signal out(samplesFor(len));
    mix(out, partials(0.18, PitchCurve{{0, 600}, {0.07, 1300}, {0.18, 1350}}, ad(0.004, 0.045),
                      {{1, 1}, {2, 0.3}, {3, 0.12}}), 0.0);
    return out;
}

Signal arrivalWhoosh(double len, Rng& rng) {
    Signal out(samplesFor(len));
    // One level curve drives both noise bands, so they swell and fade as a single gust. The second
    // band runs at roughly twice the frequency of the first and is mixed quieter to add air.
    // Loudness peaks at 0.2 s, just before the sweep tops out at 0.24 s.
    const Curve level{{0, 0}, {0.2, 1}, {0.3, 0.8}, {0.48, 0}};
    mix(out, bandNoise(0.48, PitchCurve{{0, 300}, {0.24, 3000}, {0.48, 900}}, 2.0, level, rng), 0.0);
    mix(out, bandNoise(0.48, PitchCurve{{0, 650}, {0.24, 6000}, {0.48, 1800}}, 3.0, level, rng), 0.0, 0.3);
    return out;
}

Signal taskChime(double len, Rng&) {
    Signal out(samplesFor(len));
    const std::array<double, 4> notes{84, 88, 91, 96};  // C6 E6 G6 C7
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // The last note gets a longer decay and full gain, so the run comes to rest on it while
        // the first three stay lighter.
        const double tau = i + 1 == notes.size() ? 0.28 : 0.16;
        // Notes start 60 ms apart, and each bell is shortened by its own start time so that it
        // ends exactly at len. The fourth starts at 0.18 s and lasts len - 0.18, so len has to be
        // above 0.18.
        mix(out, bell(len - 0.06 * i, midiToHz(notes[i]), tau, {{1, 1}, {2, 0.25}, {3, 0.08}}), 0.06 * i,
            i + 1 == notes.size() ? 1.0 : 0.8);
    }
    return out;
}

// A brassy note: a bright harmonic tone behind a low-pass that opens with the attack ("bwah").
Signal brass(double seconds, double freq, double hold, double vibratoFrom) {
    Signal out(samplesFor(seconds));
    HarmonicOsc osc(1.0, 7000.0);
    Biquad lp;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env = adsr(t, hold, 0.03, 0.25, 0.75, 0.09);
        // The cutoff follows the envelope: 500 Hz at silence, 3350 Hz at 0.75 and 4300 Hz at 1.
        // Recomputing it on every 16th sample saves work, and since index 0 qualifies, the filter
        // is set up before it processes its first sample.
        if (i % 16 == 0) lp.lowpass(500.0 + 3800.0 * env, 0.8);
        // Vibrato fades in over 0.3 s once vibratoFrom has passed and reaches a depth of 1.2
        // percent of the pitch. A start time beyond the end of the note switches it off.
        const double vib = t > vibratoFrom ? 0.012 * smoothStep((t - vibratoFrom) / 0.3) : 0.0;
        out[i] = lp.process(osc.next(freq * (1.0 + vib * std::sin(kTwoPi * 5.5 * t))) * env);
    }
    fadeTail(out);
    return out;
}

Signal levelFanfare(double len, Rng& rng) {
    Signal out(samplesFor(len));
    const std::array<double, 4> run{67, 72, 76, 79};  // G4 C5 E5 G5
    for (std::size_t i = 0; i < run.size(); ++i) {
        // Run notes start 0.15 s apart. The first three hold for 0.11 s, which leaves a short gap
        // before the next one, while the last holds from 0.45 to 0.71 s and so bridges into the
        // chord at 0.7 s.
        const double hold = i + 1 == run.size() ? 0.26 : 0.11;
        // The extra 0.5 s leaves room for the release after the hold. The start time of 10 s lies
        // past the end of these notes, so they play without vibrato.
        mix(out, brass(hold + 0.5, midiToHz(run[i]), hold, 10.0), 0.15 * i, 0.8);
    }
    // The held chord is C5 E5 G5 C6, at lower gain because four notes add up. Its start of 0.7 s
    // is shared by the bell, the low drop and the noise burst below, so they land as one hit; move
    // them together.
    for (double note : {72.0, 76.0, 79.0, 84.0}) mix(out, brass(1.3, midiToHz(note), 0.85, 0.25), 0.7, 0.55);
    mix(out, bell(1.2, midiToHz(96), 0.25, {{1, 1}, {2.76, 0.3}, {5.4, 0.1}}), 0.7, 0.35);
    mix(out, partials(0.5, PitchCurve{{0, 110}, {0.3, 60}}, ad(0.003, 0.12), {{1, 1}, {2, 0.2}}), 0.7, 0.5);
    mix(out, bandNoise(0.25, Curve(5000), 0.7, ad(0.002, 0.05), rng), 0.7, 0.08);
    return out;
}

// A child's "yay": y-glide into an open vowel that brightens at the end, pitch rising then falling.
Signal yay(double d, double base, Rng& rng) {
    VoiceParams v;
    v.seconds = d;
    // Pitch points are fractions of d, so a longer shout is stretched, not cut. With d = 1 and
    // base = 300 the pitch goes from 300 to 384 Hz at 0.25 s, 354 Hz at 0.7 s and 276 Hz at the
    // end.
    v.f0 = PitchCurve{{0, base}, {0.25 * d, base * 1.28}, {0.7 * d, base * 1.18}, {d, base * 0.92}};
    // The 0.06 s attack is fixed while the later points scale with d, so 0.7 * d must stay above
    // 0.06 to keep the times rising.
    v.amp = Curve{{0, 0}, {0.06, 1}, {0.7 * d, 0.8}, {d, 0}};
    // A low first and high second resonance is the "y" position. Moving them towards each other
    // over the first 15 percent of the shout opens it into the vowel.
    v.f1 = Curve{{0, 320}, {0.15 * d, 820}, {0.7 * d, 720}, {d, 450}};
    v.f2 = Curve{{0, 2400}, {0.15 * d, 1800}, {0.7 * d, 1950}, {d, 2400}};
    v.f3 = Curve(3100.0);
    v.f4 = Curve(4300.0);
    v.b1 = 130;
    v.b2 = 160;
    v.b3 = 250;
    v.b4 = 350;
    v.breath = Curve(0.12);
    v.vibrato = Curve{{0, 0}, {0.3, 0.0}, {0.5, 0.022}};
    // Drawing the vibrato rate per voice keeps stacked voices from wobbling in step, which would
    // make them sound like one.
    v.vibratoHz = rng.range(5.0, 7.0);
    v.tilt = 1.15;
    return voice(v, rng);
}

Signal clap(Rng& rng) {
    Signal out(samplesFor(0.06));
    // Two noise bands with random centres make the claps differ from one another. The higher band
    // comes 4 ms later and ends at 0.054 s, inside the 0.06 s buffer.
    mix(out, bandNoise(0.05, Curve(rng.range(900, 1600)), 1.1, ad(0.0008, 0.008), rng), 0.0);
    mix(out, bandNoise(0.05, Curve(rng.range(2200, 3200)), 0.9, ad(0.0005, 0.005), rng), 0.004, 0.5);
    return out;
}

Signal kidsCheer(double len, Rng& rng) {
    Signal out(samplesFor(len));
    for (int i = 0; i < 10; ++i) {
        // Length, pitch, start and gain are drawn per child, so ten calls of one recipe sound like
        // a group. The latest possible end is 0.35 + 1.45 = 1.8 s.
        const double d = rng.range(0.95, 1.45);
        mix(out, yay(d, rng.range(270, 430), rng), rng.range(0.0, 0.35), rng.range(0.55, 1.0));
    }
    for (int i = 0; i < 34; ++i) {
        // One draw sets both time and loudness. Squaring it crowds the claps towards the start: u
        // = 0.5 lands at 0.555 s with its gain scaled by 0.7, u near 1 lands close to 1.98 s
        // scaled by 0.4, so the applause thins out and softens together.
        const double u = rng.uniform();
        mix(out, clap(rng), 0.08 + 1.9 * u * u, rng.range(0.25, 0.55) * (1.0 - 0.6 * u));
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The whole crowd is faded from 1.6 s to the end, which takes len above 1.6 s. Before 1.6
        // s the argument is negative, and the samples stay unchanged as long as smoothStep returns
        // 0 there.
        out[i] *= 1.0 - smoothStep((t - 1.6) / (len - 1.6));
    }
    return out;
}

Signal sparkle(double len, Rng& rng) {
    Signal out(samplesFor(len));
    mix(out, partials(0.5, PitchCurve{{0, 1000}, {0.5, 3200}}, Curve{{0, 0}, {0.05, 0.35}, {0.5, 0}},
                      {{1, 1}, {2, 0.2}}), 0.0, 0.5);
    const std::array<double, 5> pentatonic{96, 98, 100, 103, 105};  // C7 D7 E7 G7 A7
    for (int i = 0; i < 18; ++i) {
        const double u = i / 18.0;
        // The exponent above 1 packs the first bells closely and spreads the later ones: bell 0
        // starts at 0.02 s, bell 9 at about 0.29 s and bell 17 at about 0.68 s.
        const double at = 0.02 + 0.72 * std::pow(u, 1.4);
        // About three in ten notes jump up an octave. The cap of 112 in the next statement pulls
        // 115 and 117 down to E8, which still belongs to the scale, so capped notes stay in tune
        // with the rest.
        const double note = pentatonic[rng.next() % pentatonic.size()] + (rng.uniform() < 0.3 ? 12 : 0);
        mix(out, bell(0.25, midiToHz(std::min(note, 112.0)), 0.09, {{1, 1}, {2.76, 0.15}}), at,
            (1.0 - 0.6 * u) * rng.range(0.6, 1.0));
    }
    return out;
}

// ---- voices --------------------------------------------------------------------------------------

Signal catMeow(double len, Rng& rng) {
    VoiceParams v;
    v.seconds = len;
    // The curves use fixed times that end at 0.88 s and do not scale with len. A different length
    // would change what follows the last point, not stretch the meow, so keep the two in step.
    v.f0 = PitchCurve{{0, 480}, {0.12, 700}, {0.32, 780}, {0.6, 640}, {0.88, 430}};
    v.amp = Curve{{0, 0}, {0.05, 0.45}, {0.13, 1}, {0.55, 0.9}, {0.8, 0.4}, {0.88, 0}};
    // The first resonance climbs from 330 to 980 Hz and sinks again, as when a mouth opens and
    // closes. Together with the falling second resonance it shapes the vowels of the meow.
    v.f1 = Curve{{0, 330}, {0.12, 420}, {0.35, 980}, {0.6, 820}, {0.88, 450}};
    v.f2 = Curve{{0, 1700}, {0.12, 2300}, {0.35, 1650}, {0.6, 1300}, {0.88, 900}};
    v.f3 = Curve{{0, 2900}, {0.35, 3100}, {0.88, 2600}};
    v.f4 = Curve(4300.0);
    v.b1 = 120;
    v.b2 = 150;
    v.b3 = 250;
    v.b4 = 350;
    v.breath = Curve{{0, 0.15}, {0.2, 0.06}, {0.88, 0.12}};
    v.tilt = 1.3;
    v.vibrato = Curve{{0, 0}, {0.3, 0.012}, {0.88, 0.025}};
    v.vibratoHz = 6.5;
    v.jitter = 0.006;
    return voice(v, rng);
}

// Builds a deep or a small bark from two separate sets of curves, then adds the shared breath,
// growl and jitter. The value of formant is used for small dogs; the big branch ignores it. The
// inner times are fixed, so d must exceed 0.15 for a big bark and 0.1 for a small one.
Signal bark(double d, double pitch, double formant, double growl, Rng& rng, bool big) {
    VoiceParams v;
    v.seconds = d;
    if (big) {
        // Dividing by the first curve value makes pitch the starting frequency and keeps the
        // contour. For pitch 160 the factor is about 0.94, so the peak of 260 becomes about 245
        // Hz.
        v.f0 = PitchCurve{{0, 170}, {0.05, 260}, {0.15, 220}, {d, 150}}.scaled(pitch / 170.0);
        v.amp = Curve{{0, 0}, {0.012, 1}, {0.07, 0.85}, {0.15, 0.4}, {d, 0}};
        v.f1 = Curve{{0, 350}, {0.05, 650}, {0.15, 600}, {d, 380}};
        v.f2 = Curve{{0, 800}, {0.05, 1150}, {d, 850}};
        v.f3 = Curve{{0, 2300}, {d, 2200}};
        v.f4 = Curve(3300.0);
        v.b1 = 110;
        v.b2 = 140;
        v.tilt = 1.0;
        v.growlHz = 45;
    } else {
        v.f0 = PitchCurve{{0, 650}, {0.03, 950}, {0.1, 800}, {d, 560}}.scaled(pitch / 650.0);
        v.amp = Curve{{0, 0}, {0.008, 1}, {0.05, 0.8}, {0.1, 0.35}, {d, 0}};
        v.f1 = Curve{{0, 600}, {0.04, 1000}, {d, 750}}.shifted(formant);
        v.f2 = Curve{{0, 1500}, {0.04, 1850}, {d, 1500}}.shifted(formant);
        v.f3 = Curve(3000.0);
        v.f4 = Curve(4200.0);
        v.b1 = 130;
        v.b2 = 160;
        v.tilt = 0.9;
        v.growlHz = 80;
    }
    // Breath is strongest at the onset and settles within 30 ms, which gives the bark its
    // explosive start.
    v.breath = Curve{{0, 0.7}, {0.03, 0.4}};
    v.air = big ? 0.25 : 0.5;
    v.growl = growl;
    v.jitter = 0.01;
    return voice(v, rng);
}

Signal smallDogYap(double len, Rng& rng) {
    Signal out(samplesFor(len));
    mix(out, bark(0.17, 650, 0, 0.3, rng, false), 0.02);
    mix(out, bandNoise(0.03, Curve(2600), 1.0, ad(0.001, 0.008), rng), 0.02, 0.25);
    // The second yap starts higher (690 against 650) and has its lower two resonances raised by
    // 60, so the pair does not sound like a repeated sample. The noise burst on the next line
    // shares its start time to sharpen the attack.
    mix(out, bark(0.19, 690, 60, 0.3, rng, false), 0.28, 0.95);
    mix(out, bandNoise(0.03, Curve(2800), 1.0, ad(0.001, 0.008), rng), 0.28, 0.25);
    return out;
}

Signal bigDogWoof(double len, Rng& rng) {
    Signal out(samplesFor(len));
    // Each array holds start, pitch and gain for one woof. The element type is spelled out because
    // a nested brace list alone gives the loop nothing to deduce from.
    for (auto [at, pitch, gain] : {std::array<double, 3>{0.02, 170, 1.0}, std::array<double, 3>{0.40, 160, 0.9}}) {
        mix(out, bark(0.24, pitch, 0, 0.35, rng, true), at, gain);
        // A thump falling from 120 to 60 Hz adds chest weight below the bark. It uses the same
        // start and half the same gain, so it follows the quieter second woof.
        mix(out, partials(0.12, PitchCurve{{0, 120}, {0.1, 60}}, ad(0.003, 0.04), {{1, 1}}), at, 0.5 * gain);
    }
    return out;
}

Signal ponyWhinny(double len, Rng& rng) {
    Signal out(samplesFor(len));
    VoiceParams v;
    v.seconds = 1.12;
    v.f0 = PitchCurve{{0, 700}, {0.08, 1150}, {0.3, 1000}, {0.7, 700}, {1.05, 380}};
    v.vibratoHz = 12.0;
    v.vibrato = Curve{{0, 0.02}, {0.2, 0.06}, {0.8, 0.1}, {1.05, 0.12}};
    const Curve level{{0, 0}, {0.04, 1}, {0.6, 0.85}, {0.9, 0.6}, {1.1, 0}};
    // Loudness trembles at the same 12 Hz as the vibrato, between half and all of the level curve,
    // which gives the whinny its shake. The curve is captured by value because the lambda is
    // stored in the voice settings.
    v.amp = [level](double t) { return level(t) * (0.75 + 0.25 * std::sin(kTwoPi * 12.0 * t)); };
    v.f1 = Curve{{0, 500}, {0.1, 700}, {0.8, 750}, {1.1, 600}};
    v.f2 = Curve{{0, 2100}, {0.3, 1800}, {1.1, 1400}};
    v.f3 = Curve(2900.0);
    v.f4 = Curve(3900.0);
    v.b1 = 120;
    v.b2 = 160;
    v.breath = Curve{{0, 0.1}, {0.8, 0.2}, {1.1, 0.3}};
    v.tilt = 1.1;
    mix(out, voice(v, rng), 0.0);
    // The closing snort: a short fluttering breath through the nose.
    Signal snort = lowNoise(0.22, Curve(900), [](double t) {
        return attackDecay(t, 0.012, 0.06) * (0.6 + 0.4 * std::sin(kTwoPi * 30.0 * t));
    }, rng);
    // The voice lasts 1.12 s, so the snort at 1.13 s follows it directly without overlap. Changing
    // the length of the voice means moving this start too.
    mix(out, snort, 1.13, 0.45);
    return out;
}

Signal friendlyGrunt(double len, Rng& rng) {
    Signal out(samplesFor(len));
    VoiceParams hum;
    hum.seconds = 0.24;
    hum.f0 = PitchCurve{{0, 140}, {0.24, 165}};
    // The hum ends at 0.15 instead of zero because the open vowel enters at 0.2 s, 40 ms before
    // the hum is over. The pitches nearly meet as well, 165 against 175 Hz, so the two voices join
    // into one phrase.
    hum.amp = Curve{{0, 0}, {0.04, 0.6}, {0.18, 0.6}, {0.24, 0.15}};
    hum.f1 = Curve(280.0);
    hum.f2 = Curve(1000.0);
    hum.f3 = Curve(2300.0);
    hum.b1 = 80;
    hum.b2 = 200;
    hum.breath = Curve(0.03);
    hum.tilt = 1.6;
    mix(out, voice(hum, rng), 0.0);
    VoiceParams aah;
    aah.seconds = 0.52;
    aah.f0 = PitchCurve{{0, 175}, {0.12, 215}, {0.3, 195}, {0.5, 150}};
    aah.amp = Curve{{0, 0}, {0.03, 1}, {0.3, 0.85}, {0.5, 0}};
    aah.f1 = Curve{{0, 450}, {0.08, 780}, {0.5, 700}};
    aah.f2 = Curve{{0, 1000}, {0.08, 1250}, {0.5, 1150}};
    aah.f3 = Curve(2600.0);
    aah.breath = Curve{{0, 0.3}, {0.06, 0.07}};
    aah.growl = 0.2;
    aah.growlHz = 30;
    aah.tilt = 1.2;
    mix(out, voice(aah, rng), 0.2);
    return out;
}

Signal dogYelp(double len, Rng& rng) {
    Signal out(samplesFor(len));
    VoiceParams yelp;
    yelp.seconds = 0.28;
    yelp.f0 = PitchCurve{{0, 1000}, {0.05, 1400}, {0.28, 700}};
    yelp.amp = Curve{{0, 0}, {0.01, 1}, {0.15, 0.7}, {0.28, 0}};
    yelp.f1 = Curve{{0, 900}, {0.1, 800}, {0.28, 450}};
    yelp.f2 = Curve{{0, 1600}, {0.1, 2100}, {0.28, 2300}};
    yelp.f3 = Curve(3200.0);
    yelp.f4 = Curve(4300.0);
    yelp.breath = Curve(0.15);
    yelp.tilt = 1.1;
    // The yelp runs from 0.01 to 0.29 s and the whimper starts at 0.31 s, leaving a 20 ms gap
    // between the cries. The whimper's own curve peaks at 0.4, so it needs no reduced gain.
    mix(out, voice(yelp, rng), 0.01);
    VoiceParams whimper;
    whimper.seconds = 0.28;
    whimper.f0 = PitchCurve{{0, 800}, {0.1, 900}, {0.28, 620}};
    whimper.amp = Curve{{0, 0}, {0.04, 0.4}, {0.2, 0.3}, {0.28, 0}};
    whimper.f1 = Curve(420.0);
    whimper.f2 = Curve(2200.0);
    whimper.f3 = Curve(3000.0);
    whimper.f4 = Curve(4200.0);
    whimper.breath = Curve(0.25);
    whimper.vibrato = Curve(0.03);
    whimper.vibratoHz = 9.0;
    whimper.tilt = 1.3;
    mix(out, voice(whimper, rng), 0.31);
    return out;
}

Signal quack(double d, double pitch, Rng& rng) {
    VoiceParams v;
    v.seconds = d;
    // As in bark, the scaling makes pitch the starting frequency. The loudness curve has a fixed
    // point at 0.12 s, so d has to be longer than that.
    v.f0 = PitchCurve{{0, 340}, {0.05, 330}, {d, 260}}.scaled(pitch / 340.0);
    v.amp = Curve{{0, 0}, {0.01, 1}, {0.12, 0.8}, {d, 0}};
    v.f1 = Curve{{0, 700}, {0.04, 1050}, {d, 850}};
    v.f2 = Curve{{0, 1500}, {0.04, 1750}, {d, 1350}};
    v.f3 = Curve(2700.0);
    v.f4 = Curve(3600.0);
    v.b1 = 160;
    v.b2 = 180;
    v.tilt = 0.6;
    v.growl = 0.4;
    v.growlHz = 70;
    v.breath = Curve(0.15);
    return voice(v, rng);
}

Signal duckQuack(double len, Rng& rng) {
    Signal out(samplesFor(len));
    mix(out, quack(0.22, 340, rng), 0.01);
    mix(out, quack(0.24, 320, rng), 0.28, 0.9);
    return out;
}

// A squeak of air through a rubber reed: a high voice with narrow, bright resonances.
Signal squeak(double d, const Fn& f0, double tilt, double wobbleHz, Rng& rng) {
    VoiceParams v;
    v.seconds = d;
    v.f0 = f0;
    // The release takes the last 60 ms whatever the length: with d = 0.2 the level holds until
    // 0.14 s. The times stay in order as long as d is above 0.08.
    v.amp = Curve{{0, 0}, {0.02, 1}, {d - 0.06, 0.8}, {d, 0}};
    v.f1 = Curve(2300.0);
    v.f2 = Curve(3400.0);
    v.f3 = Curve(4600.0);
    v.f4 = Curve(6000.0);
    v.b1 = 500;
    v.b2 = 600;
    v.b3 = 700;
    v.b4 = 900;
    v.breath = Curve(0.25);
    v.tilt = tilt;
    v.vibrato = Curve(0.02);
    v.vibratoHz = wobbleHz;
    return voice(v, rng);
}

// ---- tools ---------------------------------------------------------------------------------------

Signal scissorSnip(double len, Rng& rng) {
    Signal out(samplesFor(len));
    for (double at : {0.01, 0.14}) {
        mix(out, bandNoise(0.05, Curve{{0, 4000}, {0.05, 6500}}, 2.0, ad(0.002, 0.012), rng), at, 0.7);
        // The blades slide for 45 ms before they meet, so the click and both rings start at at +
        // 0.045. For the two snips that is 0.055 s and 0.185 s.
        mix(out, bandNoise(0.006, Curve(2500), 0.7, ad(0.0003, 0.001), rng), at + 0.045, 0.8);
        mix(out, ping(0.12, 3100, 0.03), at + 0.045, 0.3);
        mix(out, ping(0.1, 4700, 0.02), at + 0.045, 0.2);
    }
    return out;
}

Signal nailClip(double len, Rng& rng) {
    Signal out(samplesFor(len));
    // The noise and the three rings share one start so that they fuse into a single snap. The
    // higher of the two bright rings dies sooner, as in small metal parts.
    mix(out, bandNoise(0.012, Curve(4000), 0.8, ad(0.0003, 0.0015), rng), 0.005);
    mix(out, ping(0.18, 3600, 0.025), 0.005, 0.5);
    mix(out, ping(0.15, 5200, 0.015), 0.005, 0.3);
    mix(out, ping(0.1, 900, 0.01), 0.005, 0.3);
    return out;
}

Signal pluckPop(double len, Rng& rng) {
    Signal out(samplesFor(len));
    mix(out, bandNoise(0.01, Curve(3500), 1.0, ad(0.0003, 0.002), rng), 0.0, 0.5);
    // The tone enters 20 ms after the click, so the tug is heard before the pop. The pop itself is
    // the fast rise from 400 to 1200 Hz in 40 ms.
    mix(out, partials(0.2, PitchCurve{{0, 400}, {0.04, 1200}, {0.2, 1250}}, ad(0.002, 0.035), {{1, 1}, {2, 0.2}}),
        0.02);
    return out;
}

Signal hammerBonk(double len, Rng& rng) {
    Signal out(samplesFor(len));
    // The drop from 220 to 90 Hz in 80 ms is the comic "bonk". The pings at 900 and 1450 Hz are
    // not in a whole-number ratio, so they read as a knock and not as a note.
    mix(out, partials(0.33, PitchCurve{{0, 220}, {0.08, 90}, {0.33, 85}}, ad(0.001, 0.07), {{1, 1}, {2, 0.3}}), 0.0);
    mix(out, ping(0.12, 900, 0.02), 0.0, 0.5);
    mix(out, ping(0.1, 1450, 0.015), 0.0, 0.25);
    mix(out, bandNoise(0.03, Curve(1200), 1.2, ad(0.0005, 0.006), rng), 0.0, 0.6);
    return out;
}

Signal bugSquash(double len, Rng& rng) {
    Signal out(samplesFor(len));
    mix(out, bandNoise(0.28, PitchCurve{{0, 2500}, {0.15, 300}}, 1.5, ad(0.002, 0.06), rng), 0.0);
    mix(out, partials(0.15, PitchCurve{{0, 160}, {0.1, 70}}, ad(0.002, 0.04), {{1, 1}}), 0.0, 0.6);
    return out;
}

Signal creamSquish(double len, Rng& rng) {
    Signal out(samplesFor(len));
    const Curve level{{0, 0}, {0.04, 1}, {0.25, 0.7}, {0.34, 0}};
    // Noise and tone share this envelope, so they pulse together 28 times a second. The pulse
    // swings between 0.2 and 1 of the level curve and does not reach zero, so the squish bubbles
    // without breaking up.
    auto gurgle = [level](double t) { return level(t) * (0.6 + 0.4 * std::sin(kTwoPi * 28.0 * t)); };
    mix(out, bandNoise(0.34, PitchCurve{{0, 500}, {0.3, 1800}}, 3.0, gurgle, rng), 0.0);
    mix(out, partials(0.34, PitchCurve{{0, 180}, {0.3, 320}}, gurgle, {{1, 1}}), 0.0, 0.15);
    return out;
}

Signal germZap(double len, Rng&) {
    Signal out(samplesFor(len));
    // Odd partials with weights close to 1/n approximate a square wave, which gives the hollow
    // buzz of an arcade game.
    mix(out, partials(0.33, PitchCurve{{0, 1400}, {0.3, 180}}, ad(0.003, 0.09), {{1, 1}, {3, 0.33}, {5, 0.2}, {7, 0.14}}),
        0.0);
    return out;
}

Signal germSplat(double len, Rng& rng) {
    Signal out(samplesFor(len));
    mix(out, partials(0.09, PitchCurve{{0, 300}, {0.06, 1500}}, ad(0.002, 0.02), {{1, 1}, {2, 0.3}}), 0.0);
    // The splat starts at 0.06 s, exactly when the rising chirp reaches its top, so the chirp
    // seems to burst into it.
    mix(out, bandNoise(0.27, PitchCurve{{0, 1800}, {0.2, 400}}, 1.2, ad(0.002, 0.05), rng), 0.06, 0.7);
    return out;
}

Signal noseBlow(double len, Rng& rng) {
    Signal out(samplesFor(len));
    const Curve level{{0, 0}, {0.08, 0.7}, {0.25, 1}, {0.6, 0.9}, {0.85, 0}};
    VoiceParams v;
    v.seconds = 0.86;
    v.f0 = PitchCurve{{0, 130}, {0.3, 150}, {0.7, 140}, {0.85, 120}};
    // Voice and noise take their loudness from the same curve and start at the same time, so the
    // buzz and the rushing air are heard as one blow.
    v.amp = level;
    v.f1 = Curve(300.0);
    v.f2 = Curve(1100.0);
    v.f3 = Curve(2400.0);
    v.b1 = 150;
    v.b2 = 250;
    v.breath = Curve(0.8);
    v.air = 0.1;
    v.growl = 0.6;
    v.growlHz = 25;
    v.tilt = 1.0;
    mix(out, voice(v, rng), 0.02);
    mix(out, lowNoise(0.86, Curve(1200), level, rng), 0.02, 0.25);
    return out;
}

Signal trashDrop(double len, Rng& rng) {
    Signal out(samplesFor(len));
    mix(out, bandNoise(0.35, PitchCurve{{0, 600}, {0.18, 2500}, {0.35, 800}}, 1.0, Curve{{0, 0}, {0.15, 1}, {0.35, 0}},
                       rng), 0.0);
    // The swish above is over at 0.35 s, and both parts of the landing start at 0.36 s. They have
    // to stay together and after the swish to sound like a fall followed by an impact.
    mix(out, lowNoise(0.18, Curve(300), ad(0.003, 0.04), rng), 0.36, 1.2);
    mix(out, partials(0.15, PitchCurve{{0, 110}, {0.1, 70}}, ad(0.003, 0.04), {{1, 1}}), 0.36, 0.6);
    return out;
}

Signal spit(double len, Rng& rng) {
    Signal out(samplesFor(len));
    mix(out, lowNoise(0.02, Curve(800), ad(0.001, 0.006), rng), 0.0, 0.8);
    mix(out, bandNoise(0.28, PitchCurve{{0, 3500}, {0.28, 1500}}, 1.5, Curve{{0, 0}, {0.02, 1}, {0.15, 0.6}, {0.28, 0}},
                       rng), 0.02);
    VoiceParams oo;
    oo.seconds = 0.15;
    oo.f0 = PitchCurve{{0, 280}, {0.15, 240}};
    oo.amp = Curve{{0, 0}, {0.02, 1}, {0.15, 0}};
    oo.f1 = Curve(350.0);
    oo.f2 = Curve(800.0);
    mix(out, voice(oo, rng), 0.03, 0.3);
    // The spray lasts from 0.02 to 0.3 s, and this small burst begins just as it ends, like a drop
    // landing.
    mix(out, bandNoise(0.08, Curve(4000), 1.0, ad(0.001, 0.015), rng), 0.3, 0.3);
    return out;
}

Signal gulps(double len, Rng& rng) {
    Signal out(samplesFor(len));
    for (double at : {0.05, 0.33, 0.61}) {
        mix(out, partials(0.2, PitchCurve{{0, 260}, {0.12, 140}}, ad(0.006, 0.05), {{1, 1}, {2, 0.15}}), at);
        mix(out, bandNoise(0.06, Curve(700), 2.0, ad(0.002, 0.015), rng), at, 0.3);
    }
    return out;
}

// ---- bath ----------------------------------------------------------------------------------------

Signal bubblePop(double len, Rng& rng) {
    Signal out(samplesFor(len));
    // The pitch more than doubles in 30 ms while the tone decays with 15 ms, so most of the sound
    // is already gone when the sweep reaches its top.
    mix(out, partials(0.1, PitchCurve{{0, 1400}, {0.03, 3200}}, ad(0.001, 0.015), {{1, 1}}), 0.002);
    mix(out, bandNoise(0.005, Curve(5000), 0.7, ad(0.0003, 0.001), rng), 0.002, 0.3);
    return out;
}

Signal bubbleBloop(double len, Rng&) {
    Signal out(samplesFor(len));
    // The envelope reaches zero at 0.24 s, the exact length of the tone, so it ends without a
    // step. Keep both values equal when changing either.
    mix(out, partials(0.24, PitchCurve{{0, 300}, {0.12, 900}, {0.24, 1000}}, Curve{{0, 0}, {0.02, 1}, {0.12, 0.7}, {0.24, 0}},
                      {{1, 1}, {2, 0.1}}), 0.0);
    return out;
}

Signal rubberDuckSqueak(double len, Rng& rng) {
    Signal out(samplesFor(len));
    mix(out, squeak(0.34, PitchCurve{{0, 1900}, {0.12, 2400}, {0.34, 2050}}, 1.0, 25.0, rng), 0.01);
    return out;
}

Signal squeakyToy(double len, Rng& rng) {
    Signal out(samplesFor(len));
    // The first squeak rises and the second falls, like a toy being pressed and let go. A 50 ms
    // gap separates them.
    mix(out, squeak(0.2, PitchCurve{{0, 1500}, {0.2, 2200}}, 0.8, 30.0, rng), 0.01);
    mix(out, squeak(0.22, PitchCurve{{0, 2000}, {0.22, 1300}}, 0.8, 30.0, rng), 0.26, 0.9);
    return out;
}

Signal jingleToy(double len, Rng& rng) {
    Signal out(samplesFor(len));
    for (double at : {0.0, 0.12, 0.24, 0.36}) {
        for (int b = 0; b < 3; ++b) {
            // The three bells of a shake are centred on 2100, 2478 and 2856 Hz. The random detune
            // of 3 percent is smaller than the distance between them, so their order holds while
            // every shake still sounds a little different.
            const double f = 2100.0 * rng.range(0.97, 1.03) * (1.0 + 0.18 * b);
            mix(out, bell(0.2, f, rng.range(0.06, 0.12), {{1, 1}, {1.57, 0.5}, {2.31, 0.3}, {2.95, 0.15}}),
                at + rng.range(0.0, 0.012), 0.5);
        }
        mix(out, bandNoise(0.01, Curve(7000), 1.0, ad(0.0005, 0.002), rng), at, 0.2);
    }
    return out;
}

Signal cameraShutter(double len, Rng& rng) {
    Signal out(samplesFor(len));
    // The lambda writes into the shared buffer and draws from the shared generator by reference.
    // Its ring follows the noise at 2.1 times the frequency, so one argument moves the whole click
    // up or down.
    auto click = [&](double at, double freq, double gain) {
        mix(out, bandNoise(0.02, Curve(freq), 1.0, ad(0.0005, 0.004), rng), at, gain);
        mix(out, ping(0.05, freq * 2.1, 0.006), at, 0.3 * gain);
        mix(out, lowNoise(0.02, Curve(600), ad(0.0005, 0.008), rng), at, 0.5 * gain);
    };
    click(0.01, 2500, 0.8);
    // The faint whir fills the time between the clicks: it ends at 0.09 s, where the second click
    // begins.
    mix(out, bandNoise(0.06, Curve(1800), 4.0, Curve{{0, 0}, {0.01, 0.2}, {0.05, 0.2}, {0.06, 0}}, rng), 0.03);
    click(0.09, 2000, 1.0);
    mix(out, ping(0.12, 1300, 0.03), 0.09, 0.1);
    return out;
}

// ---- mini-games ----------------------------------------------------------------------------------

Signal cartoonBoom(double len, Rng& rng) {
    Signal out(samplesFor(len));
    mix(out, partials(0.78, PitchCurve{{0, 90}, {0.4, 35}}, ad(0.004, 0.22), {{1, 1}, {2, 0.25}}), 0.0);
    // The noise darkens from 3000 to 200 Hz as it fades, so the blast opens bright and rolls away
    // as a rumble over the falling low tone.
    mix(out, lowNoise(0.78, PitchCurve{{0, 3000}, {0.1, 900}, {0.78, 200}}, ad(0.002, 0.15), rng), 0.0, 0.8);
    mix(out, bandNoise(0.03, Curve(2000), 0.7, ad(0.0005, 0.006), rng), 0.0, 0.5);
    return out;
}

Signal birdTweet(double len, Rng&) {
    Signal out(samplesFor(len));
    const Curve level{{0, 0}, {0.01, 1}, {0.08, 0.7}, {0.12, 0}};
    for (int i = 0; i < 3; ++i) {
        // The first two chirps rise and fall, and the third just falls to close the phrase. They
        // start 0.18 s apart and last 0.12 s, leaving 60 ms of silence between them.
        const PitchCurve sweep = i < 2 ? PitchCurve{{0, 3000}, {0.06, 5000}, {0.12, 3800}}
                                       : PitchCurve{{0, 4600}, {0.12, 2900}};
        // The warble shifts the pitch by 5 percent 40 times a second, so at 5000 Hz it swings
        // between 4750 and 5250. The sweep is copied because it is local to this pass of the loop.
        auto freq = [sweep](double t) { return sweep(t) * (1.0 + 0.05 * std::sin(kTwoPi * 40.0 * t)); };
        mix(out, partials(0.12, freq, level, {{1, 1}, {2, 0.08}}), 0.01 + 0.18 * i, i == 1 ? 0.85 : 1.0);
    }
    return out;
}

// The parameters separate the two balloon sizes: band is the centre of the burst, tau its decay
// and body the gain of the low thump. The low pop uses half the band, a longer decay and twice the
// body of the high one.
Signal balloonPop(double len, double band, double tau, double body, Rng& rng) {
    Signal out(samplesFor(len));
    mix(out, bandNoise(0.18, Curve(band), 0.8, ad(0.0005, tau), rng), 0.002);
    mix(out, lowNoise(0.05, Curve(6000), ad(0.0002, 0.003), rng), 0.002, 0.6);
    mix(out, partials(0.08, PitchCurve{{0, 200}, {0.06, 90}}, ad(0.001, 0.02), {{1, 1}}), 0.002, body);
    return out;
}

Signal toyHorn(double len, Rng&) {
    Signal out(samplesFor(len));
    for (auto [at, d] : {std::pair{0.02, 0.18}, std::pair{0.28, 0.22}}) {
        const Curve env{{0, 0}, {0.01, 1}, {d - 0.03, 0.9}, {d, 0}};
        // The two notes form a major third, A4 and C sharp 5, at half gain since they sound
        // together. Their partials follow 1/n as in a sawtooth, and the low-pass takes the edge
        // off the top ones.
        for (double f : {440.0, 554.37}) {
            mix(out, lowpassed(partials(d, Curve(f), env, {{1, 1}, {2, 0.5}, {3, 0.33}, {4, 0.25}, {5, 0.2}}), 2500),
                at, 0.5);
        }
    }
    return out;
}

Signal copterFlyOff(double len, Rng& rng) {
    Signal out(samplesFor(len));
    const Curve away{{0, 0}, {0.05, 1}, {0.4, 1}, {1.28, 0}};
    const Curve rate{{0, 11}, {1.3, 15}};
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double before = phase;
        // Phase counts rotor beats, growing by rate / kRate per sample. Summing it, instead of
        // multiplying the rate by t, keeps the spacing right while the rate climbs from 11 to 15
        // per second.
        phase += rate(t) / kRate;
        // A beat is placed whenever the phase passes a whole number, the first one after about
        // 0.09 s. None starts from 1.2 s on, so the last 50 ms beat is finished by 1.25 s.
        if (std::floor(phase) != std::floor(before) && t < 1.2) {
            const double gain = away(t);
            mix(out, lowNoise(0.05, Curve(700), ad(0.002, 0.015), rng), t, gain);
            mix(out, partials(0.05, PitchCurve{{0, 110}, {0.05, 80}}, ad(0.002, 0.015), {{1, 1}}), t, 0.5 * gain);
        }
    }
    mix(out, partials(1.28, PitchCurve{{0, 820}, {1.28, 700}}, away, {{1, 1}, {2, 0.3}}), 0.0, 0.12);
    return out;
}

Signal collectBling(double len, Rng&) {
    Signal out(samplesFor(len));
    mix(out, bell(0.3, midiToHz(88), 0.07, {{1, 1}, {2, 0.25}, {3, 0.1}}), 0.0, 0.8);
    // The second note is a fifth above the first (E6 to B6) and rings twice as long. It enters
    // after 70 ms, when the first has already faded noticeably, so the ear follows the step up.
    mix(out, bell(0.28, midiToHz(95), 0.15, {{1, 1}, {2, 0.25}, {3, 0.1}}), 0.07);
    return out;
}

Signal carHonk(double len, Rng&) {
    Signal out(samplesFor(len));
    const Curve env{{0, 0}, {0.015, 1}, {0.35, 0.9}, {0.4, 0}};
    for (double f : {350.0, 440.0}) {
        // Both horn notes start 3 percent flat and reach pitch in 40 ms, for example 339.5 to 350
        // Hz, like a horn getting up to pressure.
        const PitchCurve bend{{0, f * 0.97}, {0.04, f}};
        mix(out, lowpassed(partials(0.4, bend, env, {{1, 1}, {2, 0.5}, {3, 0.33}, {4, 0.25}, {5, 0.2}, {6, 0.17},
                                                      {7, 0.14}, {8, 0.12}}), 2200, 0.9),
            0.02, 0.5);
    }
    return out;
}

Signal carCrash(double len, Rng& rng) {
    Signal out(samplesFor(len));
    mix(out, lowNoise(0.88, PitchCurve{{0, 8000}, {0.3, 2000}, {0.88, 600}}, ad(0.001, 0.12), rng), 0.0);
    mix(out, partials(0.4, PitchCurve{{0, 80}, {0.3, 40}}, ad(0.002, 0.1), {{1, 1}}), 0.0, 0.6);
    const std::array<double, 3> hits{0.0, 0.12, 0.3};
    for (std::size_t h = 0; h < hits.size(); ++h) {
        // Later hits are weaker: 0.5, 0.25 and about 0.17. One detune is drawn per hit and applied
        // to its five rings alike, so the clang shifts as a whole and keeps its character.
        const double g = 0.5 / (1.0 + h), detune = rng.range(0.95, 1.05);
        for (auto [f, w] : {std::pair{523.0, 1.0}, std::pair{1231.0, 0.7}, std::pair{1874.0, 0.5},
                            std::pair{2950.0, 0.35}, std::pair{4120.0, 0.2}}) {
            // Lower rings last longer: the decay is 0.30 s at 523 Hz and about 0.08 s at 4120 Hz.
            // The added 0.05 keeps the highest ones from shrinking to bare clicks.
            mix(out, ping(0.5, f * detune, 0.25 * 523.0 / f + 0.05), hits[h], g * w);
        }
    }
    for (int i = 0; i < 12; ++i) {
        // One draw places a piece of debris between 0.2 and 0.8 s and also sets its gain, so later
        // pieces are quieter and the scatter dies away.
        const double u = rng.uniform();
        mix(out, bandNoise(0.02, Curve(rng.range(3000, 6000)), 1.5, ad(0.0005, 0.004), rng), 0.2 + 0.6 * u,
            0.4 * (1.0 - u));
    }
    return out;
}

Signal tireSkid(double len, Rng& rng) {
    Signal out(samplesFor(len));
    const Curve env{{0, 0}, {0.03, 1}, {0.3, 0.8}, {0.44, 0}};
    // The noise band and the tone both follow this wobble of 4 percent around 1300 Hz, which binds
    // them into one screech. The tone sits 3 percent lower, so it rubs against the band instead of
    // matching it.
    auto wobble = [](double t) { return 1300.0 * (1.0 + 0.04 * std::sin(kTwoPi * 9.0 * t)); };
    mix(out, bandNoise(0.44, wobble, 15.0, env, rng), 0.0);
    mix(out, partials(0.44, [wobble](double t) { return wobble(t) * 0.97; }, env, {{1, 1}, {2, 0.2}}), 0.0, 0.1);
    mix(out, lowNoise(0.44, Curve(3000), env, rng), 0.0, 0.15);
    return out;
}

}  // namespace

// Chooses the recipe, renders it for s seconds and then copies it behind the lead-in. The
// generator is shared by reference, so an added or removed draw changes the random values that
// later sounds get. A new effect needs its own case here: a value that reaches the default leaves
// the buffer empty, and the result is silence instead of an error.
Signal renderEffect(Recipe recipe, double s, Rng& rng) {
    Signal out;
    switch (recipe) {
        case Recipe::ButtonClick: out = buttonClick(s, rng); break;
        case Recipe::DialogPling: out = dialogPling(s, rng); break;
        case Recipe::PickUpBlip: out = pickUpBlip(s, rng); break;
        case Recipe::ArrivalWhoosh: out = arrivalWhoosh(s, rng); break;
        case Recipe::TaskChime: out = taskChime(s, rng); break;
        case Recipe::LevelFanfare: out = levelFanfare(s, rng); break;
        case Recipe::KidsCheer: out = kidsCheer(s, rng); break;
        case Recipe::CatMeow: out = catMeow(s, rng); break;
        case Recipe::SmallDogYap: out = smallDogYap(s, rng); break;
        case Recipe::BigDogWoof: out = bigDogWoof(s, rng); break;
        case Recipe::PonyWhinny: out = ponyWhinny(s, rng); break;
        case Recipe::FriendlyGrunt: out = friendlyGrunt(s, rng); break;
        case Recipe::DogYelp: out = dogYelp(s, rng); break;
        case Recipe::DuckQuack: out = duckQuack(s, rng); break;
        case Recipe::ScissorSnip: out = scissorSnip(s, rng); break;
        case Recipe::NailClip: out = nailClip(s, rng); break;
        case Recipe::PluckPop: out = pluckPop(s, rng); break;
        case Recipe::HammerBonk: out = hammerBonk(s, rng); break;
        case Recipe::BugSquash: out = bugSquash(s, rng); break;
        case Recipe::CreamSquish: out = creamSquish(s, rng); break;
        case Recipe::GermZap: out = germZap(s, rng); break;
        case Recipe::GermSplat: out = germSplat(s, rng); break;
        case Recipe::NoseBlow: out = noseBlow(s, rng); break;
        case Recipe::TrashDrop: out = trashDrop(s, rng); break;
        case Recipe::BubblePop: out = bubblePop(s, rng); break;
        case Recipe::BubbleBloop: out = bubbleBloop(s, rng); break;
        case Recipe::RubberDuckSqueak: out = rubberDuckSqueak(s, rng); break;
        case Recipe::SqueakyToy: out = squeakyToy(s, rng); break;
        case Recipe::JingleToy: out = jingleToy(s, rng); break;
        case Recipe::Sparkle: out = sparkle(s, rng); break;
        case Recipe::Spit: out = spit(s, rng); break;
        case Recipe::Gulps: out = gulps(s, rng); break;
        case Recipe::CameraShutter: out = cameraShutter(s, rng); break;
        case Recipe::CartoonBoom: out = cartoonBoom(s, rng); break;
        case Recipe::BirdTweet: out = birdTweet(s, rng); break;
        case Recipe::BalloonPopHigh: out = balloonPop(s, 3000, 0.018, 0.3, rng); break;
        case Recipe::BalloonPopLow: out = balloonPop(s, 1500, 0.03, 0.6, rng); break;
        case Recipe::ToyHorn: out = toyHorn(s, rng); break;
        case Recipe::CopterFlyOff: out = copterFlyOff(s, rng); break;
        case Recipe::CollectBling: out = collectBling(s, rng); break;
        case Recipe::CarHonk: out = carHonk(s, rng); break;
        case Recipe::CarCrash: out = carCrash(s, rng); break;
        case Recipe::TireSkid: out = tireSkid(s, rng); break;
        default: break;  // loops and music have their own renderers
    }
    // A few milliseconds of silence in front: MP3 smears a sharp attack slightly backwards, and
    // without room for it the file would start on a tiny click.
    Signal led(samplesFor(s));
    mix(led, out, kLeadIn);
    return led;
}

}  // namespace snd
