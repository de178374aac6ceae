// The synth recipes behind the sound table. Each returns exactly sampleCount(entry) samples at
// kSampleRate; loops return one period that joins its own start without a seam.
#pragma once

#include "Dsp.h"
#include "SoundTable.h"

namespace snd {

inline constexpr double kLeadIn = 0.006;  // seconds of silence before every one-shot

Signal renderEffect(Recipe recipe, double seconds, Rng& rng);  // effects and voices
Signal renderLoop(Recipe recipe, double seconds, Rng& rng);    // loops
Signal renderMusic(double seconds, Rng& rng);                  // the background tune

inline Signal render(const SoundEntry& e, Rng& rng) {
    switch (e.kind) {
        case Kind::Music: return renderMusic(e.seconds, rng);
        case Kind::Loop: return renderLoop(e.recipe, e.seconds, rng);
        case Kind::Effect:
        case Kind::Voice: break;
    }
    return renderEffect(e.recipe, e.seconds, rng);
}

}  // namespace snd
