// Parsing of the sound list.
#include "Manifest.h"

#include <cmath>
#include <set>
#include <sstream>
#include <stdexcept>

namespace soundgen {

// Turns the text of the sound list into Sound records, one per line that is neither blank nor a #
// comment. readManifest splits a line into words, checks the head fields and passes each remaining
// word to noteOf, which uses pitchHertz for the pitch. The helpers throw without knowing the line;
// readManifest catches that and adds the number.
double pitchHertz(const std::string& p) {
  static const int semitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (p.size() < 2 || p[0] < 'A' || p[0] > 'G') throw std::runtime_error("bad pitch \"" + p + "\"");
  int s = semitone[p[0] - 'A'];
  size_t i = 1;
  if (p[i] == '#')
    ++s, ++i;
  else if (p[i] == 'b')
    --s, ++i;
  // Exactly one octave digit must remain. For "C#" the length test fails first, so nothing is read
  // past the end.
  if (i + 1 != p.size() || p[i] < '0' || p[i] > '8')
    throw std::runtime_error("bad pitch \"" + p + "\"");
  // Octaves start at C: A4 gives 12 * 5 + 9 = 69, hence 440 Hz, and Cb4 gives 59, the same as B3.
  int midi = 12 * (p[i] - '0' + 1) + s;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

namespace {
Wave waveNamed(const std::string& w) {
  if (w == "sine") return Wave::Sine;
  if (w == "triangle") return Wave::Triangle;
  if (w == "square") return Wave::Square;
  if (w == "bell") return Wave::Bell;
  if (w == "noise") return Wave::Noise;
  throw std::runtime_error("unknown wave \"" + w + "\"");
}

Note noteOf(const std::string& token, Wave wave) {
  auto slash = token.find('/');
  if (slash == std::string::npos)
    throw std::runtime_error("a note needs /beats: \"" + token + "\"");
  std::string pitch = token.substr(0, slash);
  Note n;
  size_t used = 0;
  n.beats = std::stod(token.substr(slash + 1), &used);
  // stod stops at the first character it can't read, so "1.5x" is caught by the count; the negated
  // test also refuses NaN.
  if (used != token.size() - slash - 1 || !(n.beats > 0))
    throw std::runtime_error("bad length in \"" + token + "\"");
  // Tested before the noise rule, so rests work with every wave.
  if (pitch == "R") return n;
  if (wave == Wave::Noise) {
    if (pitch != "X") throw std::runtime_error("noise takes the pitch X");
    // Only marks the note as sounding; synthesize ignores the value for noise.
    n.hertz = 1;
    return n;
  }
  n.hertz = pitchHertz(pitch);
  return n;
}
}  // namespace

std::vector<Sound> readManifest(const std::string& text) {
  std::vector<Sound> out;
  std::set<std::string> names;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Counts skipped lines too, so the number matches the text.
    ++number;
    std::istringstream words(line);
    Sound s;
    std::string kind, wave, token;
    if (!(words >> s.name) || s.name[0] == '#') continue;
    try {
      if (!(words >> kind >> wave >> s.bpm))
        throw std::runtime_error("expected: name kind wave bpm notes");
      if (kind != "music" && kind != "jingle" && kind != "effect")
        throw std::runtime_error("unknown kind \"" + kind + "\"");
      if (!(s.bpm > 0)) throw std::runtime_error("the tempo must be above 0");
      // The name becomes the output file's name, so a second entry would overwrite the first.
      if (!names.insert(s.name).second)
        throw std::runtime_error("\"" + s.name + "\" appears twice");
      s.music = kind == "music";
      s.wave = waveNamed(wave);
      while (words >> token) s.notes.push_back(noteOf(token, s.wave));
      if (s.notes.empty()) throw std::runtime_error("no notes");
    } catch (const std::exception& e) {
      throw std::runtime_error("sounds line " + std::to_string(number) + ": " + e.what());
    }
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace soundgen
