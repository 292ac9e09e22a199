/*
 * Turns text into harmony and harmony into notes. Note names become pitch classes 0..11, which
 * keys and chords build on; a progression lays parsed chords on a beat grid, and voicing places a
 * chord's tones at MIDI pitches. Text that cannot be read throws std::invalid_argument, so a bad
 * symbol surfaces at parsing and not while notes are being placed.
 */
#include "theory.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <stdexcept>

namespace audiogen {
namespace {

// The remainder of a negative number is negative in C++, so 12 is added before the second one: -1
// gives 11, not -1.
int mod12(int x) { return ((x % 12) + 12) % 12; }

// Reads a note name at the start of `text`; returns its length.
size_t read_note(std::string_view text, int& pc) {
  if (text.empty()) throw std::invalid_argument("empty note name");
  static const std::map<char, int> kNatural{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                            {'G', 7}, {'A', 9}, {'B', 11}};
  const auto it = kNatural.find(text[0]);
  if (it == kNatural.end()) throw std::invalid_argument("bad note name: " + std::string(text));
  pc = it->second;
  size_t used = 1;
  // Accidentals add up, and the sum is wrapped only afterwards: "Cb" goes from 0 to -1 and then to
  // 11. Reading stops at the first other character, which leaves the "m" of "Bbm" to the caller.
  while (used < text.size() && (text[used] == '#' || text[used] == 'b')) {
    pc += text[used] == '#' ? 1 : -1;
    ++used;
  }
  pc = mod12(pc);
  return used;
}

// Keyed by what follows the root in a chord symbol, the empty key being a plain major triad.
// std::less<> allows lookup by string_view without building a string. Intervals above 11 keep
// their octave here; pitch_classes() and voice_chord() fold them, so 14 becomes 2.
const std::map<std::string, std::vector<int>, std::less<>>& qualities() {
  static const std::map<std::string, std::vector<int>, std::less<>> kQualities{
      {"", {0, 4, 7}},
      {"m", {0, 3, 7}},
      {"5", {0, 7}},
      {"6", {0, 4, 7, 9}},
      {"m6", {0, 3, 7, 9}},
      {"69", {0, 4, 7, 9, 14}},
      {"7", {0, 4, 7, 10}},
      {"9", {0, 4, 7, 10, 14}},
      {"13", {0, 4, 10, 14, 21}},
      {"maj7", {0, 4, 7, 11}},
      {"maj9", {0, 4, 7, 11, 14}},
      {"maj7#11", {0, 4, 7, 11, 18}},
      {"m7", {0, 3, 7, 10}},
      {"m9", {0, 3, 7, 10, 14}},
      {"m11", {0, 3, 7, 10, 14, 17}},
      {"mmaj7", {0, 3, 7, 11}},
      {"m7b5", {0, 3, 6, 10}},
      {"dim7", {0, 3, 6, 9}},
      {"7b9", {0, 4, 7, 10, 13}},
      {"7#9", {0, 4, 7, 10, 15}},
      {"7sus4", {0, 5, 7, 10}},
      {"9sus4", {0, 5, 7, 10, 14}},
      {"sus4", {0, 5, 7}},
      {"sus2", {0, 2, 7}},
      {"add9", {0, 4, 7, 14}},
      {"madd9", {0, 3, 7, 14}},
  };
  return kQualities;
}

}  // namespace

int pitch_class(std::string_view name) {
  int pc = 0;
  // The whole text must be a note, so "F#m" is refused here although parse_key() accepts it.
  if (read_note(name, pc) != name.size()) throw std::invalid_argument("bad note name: " + std::string(name));
  return pc;
}

std::vector<int> Key::scale() const {
  static const int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
  static const int kMinor[] = {0, 2, 3, 5, 7, 8, 10};
  std::vector<int> out;
  // Both tables need the same length: only then does the conditional yield an array that the loop
  // can range over. D minor gives 2, 4, 5, 7, 9, 10, 0.
  for (int step : minor ? kMinor : kMajor) out.push_back(mod12(tonic + step));
  return out;
}

bool Key::contains(int pitch) const {
  const auto s = scale();
  return std::find(s.begin(), s.end(), mod12(pitch)) != s.end();
}

Key parse_key(std::string_view name) {
  Key key;
  const size_t used = read_note(name, key.tonic);
  const auto rest = name.substr(used);
  if (rest == "m") {
    key.minor = true;
  } else if (!rest.empty()) {
    throw std::invalid_argument("bad key: " + std::string(name));
  }
  return key;
}

std::vector<int> Chord::pitch_classes() const {
  std::vector<int> out;
  for (int i : intervals) out.push_back(mod12(root + i));
  return out;
}

Chord parse_chord(std::string_view symbol) {
  Chord chord;
  chord.symbol = std::string(symbol);
  std::string_view body = symbol;
  std::string_view slash;
  // Split before the quality is looked up, so "E7/G#" gives root 4, quality "7" and bass 8.
  // Whatever follows the slash must be a note, which is why the six-nine chord is written "69".
  if (const auto pos = symbol.find('/'); pos != std::string_view::npos) {
    body = symbol.substr(0, pos);
    slash = symbol.substr(pos + 1);
  }
  const size_t used = read_note(body, chord.root);
  const auto quality = body.substr(used);
  const auto it = qualities().find(quality);
  if (it == qualities().end()) throw std::invalid_argument("unknown chord quality: " + std::string(symbol));
  chord.intervals = it->second;
  chord.bass = slash.empty() ? chord.root : pitch_class(slash);
  return chord;
}

const Chord& Progression::at(double beat) const {
  const double cycle = static_cast<double>(bars * beats_per_bar);
  double b = std::fmod(beat, cycle);
  // fmod keeps the sign of the beat, so in a cycle of 16 beat -1 becomes 15, the end of the
  // previous pass.
  if (b < 0) b += cycle;
  for (const auto& span : spans) {
    // The tolerance hands a beat that rounding left just short of a boundary to the next chord.
    // Just before the end of the cycle no span matches, and the last chord is returned; spans must
    // therefore not be empty.
    if (b < span.beat + span.length - 1e-9) return span.chord;
  }
  return spans.back().chord;
}

std::vector<ChordSpan> Progression::in_bar(int bar) const {
  const int local = ((bar % bars) + bars) % bars;
  std::vector<ChordSpan> out;
  const double start = local * beats_per_bar;
  for (const auto& span : spans) {
    // Chosen by where a span starts, with the same tolerance at both edges so that each start
    // falls in one bar. The copies get beats counted from the bar line.
    if (span.beat >= start - 1e-9 && span.beat < start + beats_per_bar - 1e-9) {
      ChordSpan s = span;
      s.beat -= start;
      out.push_back(s);
    }
  }
  return out;
}

Progression parse_progression(std::string_view text, int beats_per_bar) {
  Progression prog;
  prog.beats_per_bar = beats_per_bar;
  std::vector<std::string> previous_bar;
  size_t pos = 0;
  // Running up to and including text.size() means that an empty text or a trailing '|' still
  // yields a bar, which is then rejected as empty.
  while (pos <= text.size()) {
    size_t end = text.find('|', pos);
    if (end == std::string_view::npos) end = text.size();
    std::vector<std::string> symbols;
    std::string_view bar = text.substr(pos, end - pos);
    size_t i = 0;
    while (i < bar.size()) {
      while (i < bar.size() && bar[i] == ' ') ++i;
      size_t j = i;
      while (j < bar.size() && bar[j] != ' ') ++j;
      if (j > i) symbols.emplace_back(bar.substr(i, j - i));
      i = j;
    }
    // Only a lone "%" repeats. previous_bar holds the expanded symbols, so several in a row work,
    // while one in the first bar copies nothing and throws below.
    if (symbols.size() == 1 && symbols[0] == "%") symbols = previous_bar;
    if (symbols.empty()) throw std::invalid_argument("empty bar in progression");
    // "Cm7 F7 | Bbmaj7" in four beats gives spans at 0 and 2 of length 2, then one at 4 of length
    // 4.
    const double each = static_cast<double>(beats_per_bar) / static_cast<double>(symbols.size());
    for (size_t k = 0; k < symbols.size(); ++k) {
      prog.spans.push_back(
          {parse_chord(symbols[k]), prog.bars * beats_per_bar + static_cast<double>(k) * each, each});
    }
    previous_bar = symbols;
    ++prog.bars;
    pos = end + 1;
  }
  return prog;
}

// The result lies in low..low + 11: pitch class 0 from 54 gives 60.
int place_in_range(int pc, int low) { return low + mod12(pc - low); }

std::vector<int> voice_chord(const Chord& chord, int center, const std::vector<int>& previous, int count,
                             bool rootless) {
  std::vector<int> tones;
  for (size_t i = 0; i < chord.intervals.size(); ++i) {
    // Chords of three tones or fewer keep their root even when rootless is asked for.
    if (rootless && chord.intervals[i] == 0 && chord.intervals.size() > 3) continue;
    tones.push_back(mod12(chord.root + chord.intervals[i]));
  }
  // With fewer tones than voices, double from the bottom of the list (root or third) upwards.
  std::vector<int> pcs;
  // Takes tones in interval order, so with more tones than voices the later ones, usually the
  // extensions, are dropped. Four voices on a C triad get C, E, G, C.
  for (int i = 0; static_cast<int>(pcs.size()) < count; ++i) pcs.push_back(tones[i % tones.size()]);
  pcs.resize(count);

  std::vector<int> best;
  long best_cost = LONG_MAX;
  for (int rotation = 0; rotation < count; ++rotation) {
    for (int base_shift = -12; base_shift <= 0; base_shift += 12) {
      std::vector<int> notes;
      int last = center - 6 + base_shift;
      for (int k = 0; k < count; ++k) {
        const int pc = pcs[(rotation + k) % count];
        // Each voice after the first starts one semitone above the one below, so the notes rise
        // strictly and a doubled tone lands in another octave.
        int n = place_in_range(pc, last + (k == 0 ? 0 : 1));
        notes.push_back(n);
        last = n;
      }
      long cost = 0;
      // A previous voicing of another size cannot be compared voice by voice, so only the distance
      // from the center counts then.
      if (previous.size() == notes.size()) {
        for (size_t k = 0; k < notes.size(); ++k) cost += std::abs(notes[k] - previous[k]) * 4;
      }
      int sum = 0;
      for (int n : notes) sum += n;
      // Three points per semitone between the average and the center, against four per semitone
      // moved. For a C triad in three voices near 60 with no previous chord, 55, 60, 64 averages
      // 59 in whole numbers and costs 3, beating 60, 64, 67, which averages 63 and costs 9.
      cost += std::abs(sum / count - center) * 3;
      if (cost < best_cost) {
        best_cost = cost;
        best = notes;
      }
    }
  }
  return best;
}

}  // namespace audiogen
