// The sound list (sounds.txt): each sound's name, kind, wave, tempo and notes.
// A malformed line stops the build with its line number.
#pragma once

#include <string>
#include <vector>

namespace soundgen {

enum class Wave { Sine, Triangle, Square, Bell, Noise };

struct Note {
  double hertz = 0;  // 0 for a rest
  double beats = 0;
};

struct Sound {
  std::string name;
  bool music = false;  // music is encoded at a higher rate than jingles and effects
  Wave wave = Wave::Sine;
  double bpm = 120;
  std::vector<Note> notes;
};

// Throws std::runtime_error naming the line at fault.
std::vector<Sound> readManifest(const std::string& text);

// "A4" -> 440, "C#5", "Bb3"; throws on anything else.
double pitchHertz(const std::string& pitch);

}  // namespace soundgen
