// Every sound the game plays, made by assetgen_sound at build time. One row per file: where it goes,
// what kind of sound it is, how long it lasts and which synth recipe makes it. The generator, the asset
// manifest and the sound tests all read this table, so a sound is added in one place only.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace snd {

// Shared by the length calculation below, the WAV header and the encoder's input and output rates,
// so a file's stated rate and its sample count agree. The loop context in Encode.h is counted in
// samples, so its duration depends on this too: 1152 samples are about 26 ms at this rate.
inline constexpr int kSampleRate = 44100;

// Selects the renderer: render sends Loop and Music to their own functions, while Effect and Voice
// both end up in renderEffect. Switching a row between those last two therefore does not change
// how render makes it.
enum class Kind {
    Effect,  // one-shot, starts and ends in silence
    Voice,   // a patient's or creature's voice, one-shot
    // Nothing is faded at the ends, so the recipe has to complete its cycles within the row's
    // length.
    Loop,    // played looped by the game: the file is exactly one period
    // For this kind render passes on only the length and the random generator, not the recipe. A
    // second Music row would play the same notes, at a tempo set by its own length.
    Music,   // the looped background tune
};

// Groups the two kinds whose end runs into their own start. It names them one by one, so a new
// looping kind has to be added here as well, or it will count as a one-shot.
constexpr bool isLoop(Kind k) { return k == Kind::Loop || k == Kind::Music; }

// A recipe says how to synthesise, not which file to write, so several rows can share one;
// ButtonClick, for example, serves two folders. The value has to suit the row's kind: a one-shot
// recipe on a Loop row would reach renderLoop, match no case and come out as silence.
enum class Recipe {
    ButtonClick, DialogPling, PickUpBlip, ArrivalWhoosh, TaskChime, LevelFanfare, KidsCheer,
    CatMeow, SmallDogYap, BigDogWoof, PonyWhinny, FriendlyGrunt, DogYelp, DuckQuack,
    ScissorSnip, NailClip, PluckPop, HammerBonk, BugSquash, CreamSquish, GermZap, GermSplat,
    NoseBlow, TrashDrop, BubblePop, BubbleBloop, RubberDuckSqueak, SqueakyToy, JingleToy, Sparkle,
    Spit, Gulps, CameraShutter, CartoonBoom, BirdTweet, BalloonPopHigh, BalloonPopLow, ToyHorn,
    CopterFlyOff, CollectBling, CarHonk, CarCrash, TireSkid,
    // These eight are the cases of the switch in renderLoop. Another loop needs a value here, a
    // case there and a row in the table.
    GermBounceLoop, SwabRubLoop, BuzzLoop, ShaverLoop, ShowerLoop, SoapLoop, TowelLoop, BrushLoop,
    // Fills the recipe field of the music row. Within render the choice of tune is made by the
    // kind alone.
    BackgroundTune,
};

// A plain aggregate: the rows below fill it by position, so a field inserted in the middle would
// shift the values after it. Both text fields are views that own nothing. They point at string
// literals, which live as long as the program, so copying an entry is cheap and leaves no dangling
// view.
struct SoundEntry {
    // The extension is part of the meaning here, because isWav reads the format from it. Several
    // names contain spaces, so they need quoting if they are ever passed through a shell or a
    // build script.
    std::string_view path;  // relative to the asset root; ".wav" is written as PCM, ".mp3" with LAME
    Kind kind;
    // More than a duration for looped sounds. The shower swells once every 2 s, so a length of 1.0
    // would stop it half-way and expose the seam. For the tune it also sets the tempo: 32 s for 16
    // bars is 2 s a bar, or 120 beats a minute. Loops that go to MP3 must also be longer than the
    // encoder context of 1152 samples, which the shortest one here, 44100 samples, easily is.
    double seconds;         // exact length; for loops the exact period
    Recipe recipe;
    // Text for people. The renderers are not given it, so changing a frequency here changes no
    // sound; the numbers that count are in the recipe functions, and a change there should be
    // repeated here.
    std::string_view how;   // the recipe in words
};

// The element count is deduced from the rows, so adding one needs no number updated. That
// deduction requires the same type throughout, which is why each row spells out SoundEntry. Being
// constexpr, the table can be examined at compile time, and inline gives all files that include it
// one shared object. Rows that reuse a recipe are still separate files, each with its own path and
// length.
inline constexpr std::array kSounds = {
    // Buttons and tool handling.
    SoundEntry{"sounds/btnsound.mp3", Kind::Effect, 0.15, Recipe::ButtonClick,
               "woody tock: 1.3 kHz sine dropping in pitch, 40 ms decay, noise tick"},
    SoundEntry{"fruitsminigame/btnsound.mp3", Kind::Effect, 0.15, Recipe::ButtonClick,
               "same tock as the navigation buttons"},
    SoundEntry{"sounds/birthday_candle pick up.mp3", Kind::Effect, 0.35, Recipe::DialogPling,
               "bright pling: G6 bell partials (1, 2.76, 5.4) with quick decay"},
    SoundEntry{"sounds/tool_pick_up.mp3", Kind::Effect, 0.2, Recipe::PickUpBlip,
               "rising blip 600 -> 1300 Hz with two harmonics"},
    SoundEntry{"sounds/tool_comes in-1.mp3", Kind::Effect, 0.5, Recipe::ArrivalWhoosh,
               "whoosh: band-passed noise sweeping 300 Hz -> 3 kHz -> 900 Hz, swelling"},
    SoundEntry{"popbaloonminigame/tool_comes in-1.mp3", Kind::Effect, 0.5, Recipe::ArrivalWhoosh,
               "same whoosh as the stage tools"},
    SoundEntry{"sounds/task complete task.mp3", Kind::Effect, 0.7, Recipe::TaskChime,
               "C6 E6 G6 C7 bell arpeggio, 60 ms apart"},
    SoundEntry{"popbaloonminigame/task complete task.mp3", Kind::Effect, 0.7, Recipe::TaskChime,
               "same chime as the stages"},
    SoundEntry{"sounds/level complete.mp3", Kind::Effect, 2.0, Recipe::LevelFanfare,
               "brass-like fanfare G4 C5 E5 G5 then a held C major chord with vibrato"},
    SoundEntry{"sounds/cheer.mp3", Kind::Effect, 2.2, Recipe::KidsCheer,
               "ten formant child voices singing 'yay' over scattered hand claps"},
    SoundEntry{"popbaloonminigame/cheer.mp3", Kind::Effect, 2.2, Recipe::KidsCheer,
               "another crowd of 'yay' voices and claps"},
    SoundEntry{"sounds/NailParticles.mp3", Kind::Effect, 0.9, Recipe::Sparkle,
               "shimmer: rising glissando and random high pentatonic pings thinning out"},

    // Patient and creature voices.
    SoundEntry{"sounds/cat.mp3", Kind::Voice, 0.9, Recipe::CatMeow,
               "meow: f0 500 -> 780 -> 430 Hz, formants glide ee -> aa -> ow"},
    SoundEntry{"sounds/small dog_normal sound.mp3", Kind::Voice, 0.55, Recipe::SmallDogYap,
               "two high yaps: f0 650 -> 950 -> 600 Hz, bright 'a' formants, breathy"},
    SoundEntry{"sounds/big dog_normal sound.mp3", Kind::Voice, 0.8, Recipe::BigDogWoof,
               "two low woofs: f0 170 -> 260 -> 160 Hz, 'u' -> 'uh' -> 'u', growl, chest thump"},
    SoundEntry{"sounds/pony_selection sound.mp3", Kind::Voice, 1.4, Recipe::PonyWhinny,
               "whinny: f0 1100 Hz falling to 380 Hz with a 12 Hz warble, then a soft snort"},
    SoundEntry{"sounds/grinch_aa.mp3", Kind::Voice, 0.75, Recipe::FriendlyGrunt,
               "friendly 'mm-aah': low hum then an open vowel at f0 ~190 Hz, rise and fall"},
    SoundEntry{"sounds/level2_dog_hurt.mp3", Kind::Voice, 0.6, Recipe::DogYelp,
               "short yelp 'ai' f0 1100 -> 1400 -> 650 Hz and a small whimper"},
    SoundEntry{"popbaloonminigame/duck_sound.mp3", Kind::Voice, 0.55, Recipe::DuckQuack,
               "two nasal quacks: buzzy pulse at ~320 Hz, formants 1 kHz / 1.7 kHz"},

    // Cleaning and care tools.
    SoundEntry{"sounds/scissor.mp3", Kind::Effect, 0.3, Recipe::ScissorSnip,
               "two metallic snips: short 5 kHz noise scrape, click and a 3.1 kHz ring"},
    SoundEntry{"sounds/nail_cutter.mp3", Kind::Effect, 0.2, Recipe::NailClip,
               "sharp clip: 2 ms click and a 3.6 kHz ping decaying in 50 ms"},
    SoundEntry{"sounds/bugs_plucker1.mp3", Kind::Effect, 0.25, Recipe::PluckPop,
               "tweezers pluck: tick then a 400 -> 1200 Hz pop"},
    SoundEntry{"sounds/hammer.mp3", Kind::Effect, 0.35, Recipe::HammerBonk,
               "toy hammer bonk: 220 -> 90 Hz thump and a woody 900 Hz knock"},
    SoundEntry{"sounds/level 2_bee killing sound.mp3", Kind::Effect, 0.3, Recipe::BugSquash,
               "cartoon splat: noise band sweeping 2.5 kHz -> 300 Hz over a low thump"},
    SoundEntry{"sounds/level 2_cream sound.mp3", Kind::Effect, 0.35, Recipe::CreamSquish,
               "squish: gurgling noise band 500 -> 1800 Hz"},
    SoundEntry{"sounds/level 5_gems_kill sound 1.mp3", Kind::Effect, 0.35, Recipe::GermZap,
               "germ zap: square-ish chirp 1400 -> 180 Hz"},
    SoundEntry{"sounds/level 5_germs_kill sound 2.mp3", Kind::Effect, 0.35, Recipe::GermSplat,
               "germ pop: up-pop 300 -> 1500 Hz then a small wet splat"},
    SoundEntry{"sounds/tissue_blow_nose.mp3", Kind::Effect, 0.9, Recipe::NoseBlow,
               "nose blow: fluttering nasal honk at ~140 Hz with breath noise"},
    SoundEntry{"sounds/trash.mp3", Kind::Effect, 0.55, Recipe::TrashDrop,
               "swish into the basket and a soft cloth thud"},
    SoundEntry{"sounds/spit sound.mp3", Kind::Effect, 0.4, Recipe::Spit,
               "'ptoo': lip plosive then a falling fricative and a tiny splash"},
    SoundEntry{"sounds/leve 2_drink syrup.mp3", Kind::Effect, 0.9, Recipe::Gulps,
               "three gulps: resonant 260 -> 140 Hz glugs"},

    // Bath.
    SoundEntry{"sounds/baby bath_bubble pop 2.mp3", Kind::Effect, 0.12, Recipe::BubblePop,
               "bubble pop: 1.4 -> 3.2 kHz blip in 30 ms with a click"},
    SoundEntry{"sounds/bubleblow.mp3", Kind::Effect, 0.25, Recipe::BubbleBloop,
               "bubble bloop: sine rising 300 -> 900 Hz"},
    SoundEntry{"sounds/duck.mp3", Kind::Effect, 0.4, Recipe::RubberDuckSqueak,
               "rubber duck squeak: 1.9 -> 2.4 -> 2 kHz reedy tone"},
    SoundEntry{"sounds/toysound1.mp3", Kind::Effect, 0.5, Recipe::SqueakyToy,
               "squeaky toy: squeeze up 1.5 -> 2.2 kHz, release down 2 -> 1.3 kHz"},
    SoundEntry{"sounds/toysound2.mp3", Kind::Effect, 0.6, Recipe::JingleToy,
               "toy bell: four shakes of inharmonic jingle partials"},
    SoundEntry{"sounds/camera.wav", Kind::Effect, 0.35, Recipe::CameraShutter,
               "shutter: two mechanical clicks 80 ms apart and a short whirr"},

    // Mini-games.
    SoundEntry{"popbaloonminigame/bird-crash.mp3", Kind::Effect, 0.8, Recipe::CartoonBoom,
               "boom: 90 -> 35 Hz sine drop and low-passed noise rumble"},
    SoundEntry{"hammerminigame/bird-crash.mp3", Kind::Effect, 0.8, Recipe::CartoonBoom,
               "same boom as the balloon bomb"},
    SoundEntry{"popbaloonminigame/birdsound.mp3", Kind::Effect, 0.6, Recipe::BirdTweet,
               "three tweets: warbling sine sweeps 3 -> 5 kHz"},
    SoundEntry{"popbaloonminigame/bubbleblow1.mp3", Kind::Effect, 0.2, Recipe::BalloonPopHigh,
               "balloon pop: bright noise crack through 3 kHz band"},
    SoundEntry{"popbaloonminigame/bubbleblow2.mp3", Kind::Effect, 0.2, Recipe::BalloonPopLow,
               "balloon pop: duller crack through 1.5 kHz band with more body"},
    SoundEntry{"popbaloonminigame/car_horn.mp3", Kind::Effect, 0.55, Recipe::ToyHorn,
               "toy horn 'beep beep': 440 + 554 Hz pulse chord"},
    SoundEntry{"popbaloonminigame/copter.mp3", Kind::Effect, 1.3, Recipe::CopterFlyOff,
               "toy helicopter flying away: rotor thwops speeding up, motor whine, fading"},
    SoundEntry{"fruitsminigame/fruits-collect2.mp3", Kind::Effect, 0.35, Recipe::CollectBling,
               "collect bling: E6 then B6 bright tones"},
    SoundEntry{"hammerminigame/fruits-collect2.mp3", Kind::Effect, 0.35, Recipe::CollectBling,
               "same bling as the fruit catch"},
    SoundEntry{"carracingminigame/car_horn.mp3", Kind::Effect, 0.5, Recipe::CarHonk,
               "one honk: 350 + 440 Hz saw chord through a low-pass"},
    SoundEntry{"carracingminigame/crashcrash.mp3", Kind::Effect, 0.9, Recipe::CarCrash,
               "cartoon crash: noise burst, metallic clangs and rattling debris"},
    SoundEntry{"carracingminigame/tireskid.mp3", Kind::Effect, 0.45, Recipe::TireSkid,
               "tyre squeal: resonant noise around 1.3 kHz with a wobble"},

    // Loops: each file is exactly one period, rendered circularly.
    SoundEntry{"sounds/level 5_mini game_germs jump.mp3", Kind::Loop, 1.0, Recipe::GermBounceLoop,
               "two springy boings per second"},
    SoundEntry{"sounds/cotton_swab.mp3", Kind::Loop, 1.0, Recipe::SwabRubLoop,
               "soft rubbing: 2-4 kHz noise, four strokes a second"},
    SoundEntry{"sounds/fly_loop.mp3", Kind::Loop, 2.0, Recipe::BuzzLoop,
               "insect buzz: 210 Hz buzzy pulse with wandering pitch and level"},
    SoundEntry{"sounds/level 1_shaver.mp3", Kind::Loop, 1.0, Recipe::ShaverLoop,
               "electric shaver hum: 110 Hz buzz with motor whine"},
    SoundEntry{"sounds/shower.mp3", Kind::Loop, 2.0, Recipe::ShowerLoop,
               "shower spray: high-passed noise with droplet plinks"},
    SoundEntry{"sounds/soap.mp3", Kind::Loop, 1.5, Recipe::SoapLoop,
               "lather: soft mid noise with tiny bubble pops"},
    SoundEntry{"sounds/towel.mp3", Kind::Loop, 1.0, Recipe::TowelLoop,
               "towel rub: 300-1500 Hz noise, three strokes a second"},
    SoundEntry{"sounds/baby bath_brush teeth.mp3", Kind::Loop, 1.0, Recipe::BrushLoop,
               "tooth brushing: bright bristle noise, four strokes a second"},
    SoundEntry{"sounds/bgmusic.mp3", Kind::Music, 32.0, Recipe::BackgroundTune,
               "16 bars at 120 bpm in C major: mallet melody, plucked bass, chord stabs, "
               "soft kick, clap and hats"},
};

// The exact number of samples a rendered row must have. Doubling it gives the data size of a WAV:
// camera.wav lasts 0.35 s, which is 15435 samples, 30870 data bytes and 30914 bytes with the
// 44-byte header.
constexpr std::size_t sampleCount(const SoundEntry& e) {
    // Adding 0.5 before the cast rounds to the nearest sample. Decimal lengths such as 0.35 have
    // no exact binary form, so a product can land just below the whole number, and plain
    // truncation would then lose a sample. This form of rounding relies on the length not being
    // negative.
    return static_cast<std::size_t>(e.seconds * kSampleRate + 0.5);
}

// Compares the exact lower-case ending, so ".WAV" or a name with no extension gives false. Of the
// rows above only camera.wav gives true.
constexpr bool isWav(std::string_view path) { return path.ends_with(".wav"); }

}  // namespace snd
