// The synthesiser: turns small parameter files into clips at load time.
//
// Sound effects (assets/sounds/<Name>.json) are layers of tones: an oscillator (sine, triangle, square, pulse,
// saw, noise, fm) with a pitch sweep or an arpeggio, vibrato, an ADSR envelope, a swept filter, drive and bit
// crush, repeats, and an optional echo and room reverb over the whole sound.
// Tunes (assets/music/<Name>.json) are note patterns for several instruments at a tempo; note tails, echoes and
// reverb wrap around the end, so the clip loops without a seam.
// The file formats are described at the top of Synth.cpp.
#pragma once

#include <string>

#include "engine/audio/AudioClip.h"

namespace engine::Synth {

inline constexpr int kSampleRate = 44100;

// nullptr when the text is not a usable parameter file; the log names `name` and says why.
AudioClipPtr SoundFromJson(const std::string& text, const std::string& name);
AudioClipPtr MusicFromJson(const std::string& text, const std::string& name);

// The frequency of a note name ("A4" = 440, "C#3", "Eb5"); 0 for a name that is not a note.
float NoteFrequency(const std::string& note);

}  // namespace engine::Synth
