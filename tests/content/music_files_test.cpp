// Checks the two looped tunes as a child hears them for an hour: long, changing from section to
// section rather than one short phrase over and over, joined at the loop point without a click
// or a gap, and softer than the effects that play over them. The measures read the samples of
// the built files; a few small made-up signals show that each measure catches its fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "content/resource_files.h"

namespace fs = std::filesystem;
using namespace content_check;

namespace {

const fs::path kBuildContent = MPS_BUILD_CONTENT_DIR;

using Samples = std::vector<std::int16_t>;

struct Tune {
  const char* path;
  double barSeconds;  // the tune's bar: 4/4 at 120 beats a minute, and six eighths of 0.3 s
};
const std::vector<Tune> kTunes = {
    {"Audio/music home", 2.0},
    {"Audio/music play", 1.8},
};

bool IsTune(const std::string& path) {
  return std::any_of(kTunes.begin(), kTunes.end(), [&](const Tune& t) { return path == t.path; });
}

std::optional<Wav> Load(const std::string& path) { return ReadWav(ResolveResource(kBuildContent, path)); }

// ---- Measures.

double Rms(const std::int16_t* begin, std::size_t count) {
  if (count == 0) return 0;
  double sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum += double(begin[i]) * begin[i];
  return std::sqrt(sum / count);
}

double Dbfs(double rms) { return 20.0 * std::log10(std::max(rms, 1e-9) / 32768.0); }

// The RMS of the loudest stretch of the given length, or of the whole sound when it is shorter:
// how loud an effect is while it sounds, or how loud the music gets at its fullest.
double LoudestRms(const Samples& s, std::size_t window) {
  if (s.size() <= window) return Rms(s.data(), s.size());
  double sum = 0;
  for (std::size_t i = 0; i < window; ++i) sum += double(s[i]) * s[i];
  double best = sum;
  for (std::size_t i = window; i < s.size(); ++i) {
    sum += double(s[i]) * s[i] - double(s[i - window]) * s[i - window];
    best = std::max(best, sum);
  }
  return std::sqrt(std::max(best, 0.0) / window);
}

// The RMS of the sample-to-sample steps: the level times, roughly, the pitch.
double StepRms(const std::int16_t* begin, std::size_t count) {
  if (count < 2) return 0;
  double sum = 0;
  for (std::size_t i = 1; i < count; ++i) {
    const double d = double(begin[i]) - begin[i - 1];
    sum += d * d;
  }
  return std::sqrt(sum / (count - 1));
}

// The steps' RMS over the samples' RMS: it grows with the pitch of what sounds, so a change of
// register or of instrument changes it.
double Brightness(const std::int16_t* begin, std::size_t count) {
  const double level = Rms(begin, count);
  return level > 0 ? StepRms(begin, count) / level : 0;
}

// Below this a sample is near silence: -50 dBFS.
constexpr int kNearSilence = 104;

// The sound played over and over, as a looping player does, must not show where it joins: the
// step and the bend (second difference) across the joint are no larger than the largest ones
// in the 5 ms on either side, and the near silence that runs through the joint lasts no longer than
// the gap between two notes of the tune (10 ms).
::testing::AssertionResult LoopsSeamlessly(const Samples& s, int rate) {
  const long n = static_cast<long>(s.size());
  const long around = rate / 200;
  if (n < 4 * around) return ::testing::AssertionFailure() << "too short to loop: " << n << " samples";
  auto at = [&](long i) { return long{s[static_cast<std::size_t>(((i % n) + n) % n)]}; };
  auto step = [&](long i) { return std::labs(at(i + 1) - at(i)); };
  auto bend = [&](long i) { return std::labs(at(i + 1) - 2 * at(i) + at(i - 1)); };

  long nearStep = 0;
  long nearBend = 0;
  for (long i = -around; i <= around; ++i) {
    if (i != -1) nearStep = std::max(nearStep, step(i));
    if (i != -1 && i != 0) nearBend = std::max(nearBend, bend(i));
  }
  const long jointStep = step(-1);
  const long jointBend = std::max(bend(-1), bend(0));
  if (jointStep > nearStep) {
    return ::testing::AssertionFailure() << "the joint steps by " << jointStep << ", the 5 ms beside it by at most "
                                         << nearStep;
  }
  if (jointBend > nearBend) {
    return ::testing::AssertionFailure() << "the joint bends by " << jointBend << ", the 5 ms beside it by at most "
                                         << nearBend;
  }

  long leading = 0;
  while (leading < n && std::abs(s[leading]) < kNearSilence) ++leading;
  long trailing = 0;
  while (trailing < n && std::abs(s[n - 1 - trailing]) < kNearSilence) ++trailing;
  const double quietMs = 1000.0 * static_cast<double>(leading + trailing) / rate;
  if (quietMs > 10.0) {
    return ::testing::AssertionFailure() << "near silence runs " << quietMs << " ms through the joint ("
                                         << 1000.0 * leading / rate << " ms at the start, " << 1000.0 * trailing / rate
                                         << " ms at the end)";
  }
  return ::testing::AssertionSuccess();
}

// A tune that is a shorter phrase played several times looks, 10 ms by 10 ms, like itself shifted
// by the phrase's length. Each frame is described by its level (the rhythm) and by the RMS of
// its sample steps (which follows the pitch as well); over every shift from one second to half
// the tune (read round, as it loops), the two must differ from their shifted copies by at least
// 15 % of their means, averaged over the two. A tune whose bars keep their rhythm but change
// their notes passes; a phrase repeated, even one not a whole number of frames long, does not.
::testing::AssertionResult RepeatsNoShorterPhrase(const Samples& s, int rate) {
  const std::size_t frame = static_cast<std::size_t>(rate / 100);
  const std::size_t frames = s.size() / frame;
  if (frames < 400) return ::testing::AssertionFailure() << "too short to compare: " << frames << " frames";
  std::vector<double> level(frames);
  std::vector<double> motion(frames);
  double meanLevel = 0;
  double meanMotion = 0;
  for (std::size_t f = 0; f < frames; ++f) {
    level[f] = Rms(s.data() + f * frame, frame);
    motion[f] = StepRms(s.data() + f * frame, frame);
    meanLevel += level[f] / frames;
    meanMotion += motion[f] / frames;
  }
  if (meanLevel <= 0 || meanMotion <= 0) return ::testing::AssertionFailure() << "silent";
  double closest = 1e9;
  std::size_t closestShift = 0;
  for (std::size_t shift = 100; shift <= frames / 2; ++shift) {
    double levelDifference = 0;
    double motionDifference = 0;
    for (std::size_t f = 0; f < frames; ++f) {
      const std::size_t g = (f + shift) % frames;
      levelDifference += std::abs(level[f] - level[g]);
      motionDifference += std::abs(motion[f] - motion[g]);
    }
    const double difference = (levelDifference / meanLevel + motionDifference / meanMotion) / (2.0 * frames);
    if (difference < closest) {
      closest = difference;
      closestShift = shift;
    }
  }
  if (closest < 0.15) {
    return ::testing::AssertionFailure() << "shifted by " << closestShift / 100.0
                                         << " s the tune differs from itself by only " << closest;
  }
  return ::testing::AssertionSuccess();
}

// ---- The built tunes.

TEST(MusicFiles, EachTuneLastsAMinuteOrMoreInWholeBars) {
  for (const Tune& tune : kTunes) {
    const std::optional<Wav> wav = Load(tune.path);
    ASSERT_TRUE(wav && wav->sampleRate > 0) << tune.path;
    EXPECT_GE(wav->Seconds(), 60.0) << tune.path;
    // Ending on a bar line is what lets the loop land on the beat.
    const double bars = wav->samples.size() / (tune.barSeconds * wav->sampleRate);
    EXPECT_NEAR(bars, std::round(bars), 1e-9) << tune.path << " is " << bars << " bars long";
  }
}

TEST(MusicFiles, EachTuneLoopsWithoutAClickOrAGap) {
  for (const Tune& tune : kTunes) {
    const std::optional<Wav> wav = Load(tune.path);
    ASSERT_TRUE(wav) << tune.path;
    EXPECT_TRUE(LoopsSeamlessly(wav->samples, wav->sampleRate)) << tune.path;
  }
}

TEST(MusicFiles, SuccessiveTenSecondStretchesDiffer) {
  for (const Tune& tune : kTunes) {
    const std::optional<Wav> wav = Load(tune.path);
    ASSERT_TRUE(wav) << tune.path;
    const std::size_t window = static_cast<std::size_t>(10 * wav->sampleRate);
    std::vector<double> levels;
    std::vector<double> brightness;
    for (std::size_t at = 0; at + window <= wav->samples.size(); at += window) {
      levels.push_back(Dbfs(Rms(wav->samples.data() + at, window)));
      brightness.push_back(Brightness(wav->samples.data() + at, window));
    }
    ASSERT_GE(levels.size(), 6u) << tune.path;
    const auto [quietest, loudest] = std::minmax_element(levels.begin(), levels.end());
    EXPECT_GE(*loudest - *quietest, 1.5) << tune.path << ": no quieter part";
    const auto [dullest, brightest] = std::minmax_element(brightness.begin(), brightness.end());
    EXPECT_GE(*brightest / *dullest, 1.25) << tune.path << ": no change of register or instrument";
    EXPECT_TRUE(RepeatsNoShorterPhrase(wav->samples, wav->sampleRate)) << tune.path;
  }
}

// The game plays the music and the effects together at full volume, so the music sits under
// every effect: its fullest second is at least 3 dB (half the power) below each effect's loudest
// tenth of a second, and the tune as a whole at least 9 dB below the middle effect.
TEST(MusicFiles, MusicIsQuieterThanEveryEffect) {
  struct Level {
    std::string path;
    double dbfs;
  };
  std::vector<Level> effects;
  for (const std::string& path : ReadLines(kBuildContent / "manifest.txt")) {
    if (path.rfind("Audio/", 0) != 0 || IsTune(path)) continue;
    const std::optional<Wav> wav = Load(path);
    ASSERT_TRUE(wav) << path;
    effects.push_back({path, Dbfs(LoudestRms(wav->samples, static_cast<std::size_t>(wav->sampleRate / 10)))});
  }
  ASSERT_GE(effects.size(), 10u) << "the manifest lists too few effects";
  std::vector<double> sorted;
  for (const Level& e : effects) sorted.push_back(e.dbfs);
  std::sort(sorted.begin(), sorted.end());
  const double middle = sorted[sorted.size() / 2];

  for (const Tune& tune : kTunes) {
    const std::optional<Wav> wav = Load(tune.path);
    ASSERT_TRUE(wav) << tune.path;
    const double fullest = Dbfs(LoudestRms(wav->samples, static_cast<std::size_t>(wav->sampleRate)));
    const double whole = Dbfs(Rms(wav->samples.data(), wav->samples.size()));
    for (const Level& effect : effects) {
      EXPECT_LE(fullest, effect.dbfs - 3.0) << tune.path << " at " << fullest << " dBFS drowns " << effect.path << " at "
                                      << effect.dbfs << " dBFS";
    }
    EXPECT_LE(whole, middle - 9.0) << tune.path << " at " << whole << " dBFS against the middle effect at " << middle;
  }
}

// ---- The measures, on made-up signals.

constexpr int kRate = 22050;

// A tone of the given period in samples, starting at a phase away from zero.
Samples Tone(std::size_t count, double period, double amplitude) {
  Samples s(count);
  for (std::size_t i = 0; i < count; ++i) {
    s[i] = static_cast<std::int16_t>(std::lround(amplitude * std::sin(2 * std::numbers::pi * i / period + 0.9)));
  }
  return s;
}

// A tone that swells in and dies away over 5 ms at each end, as the tunes' notes do.
Samples Note(std::size_t count, double period, double amplitude) {
  Samples s = Tone(count, period, amplitude);
  const std::size_t edge = kRate / 200;
  for (std::size_t i = 0; i < edge; ++i) {
    const double gain = 0.5 - 0.5 * std::cos(std::numbers::pi * i / edge);
    s[i] = static_cast<std::int16_t>(std::lround(s[i] * gain));
    s[count - 1 - i] = static_cast<std::int16_t>(std::lround(s[count - 1 - i] * gain));
  }
  return s;
}

TEST(MusicMeasures, AJointIsSeamlessOnlyWhereTheWaveCarriesOnUnbroken) {
  // 441 whole cycles of a 50-sample period: the last sample leads straight into the first,
  // although neither is near silence.
  const Samples whole = Tone(kRate, 50, 8000);
  EXPECT_TRUE(LoopsSeamlessly(whole, kRate));
  const Samples cut(whole.begin(), whole.end() - 17);  // stops part way through a cycle
  EXPECT_FALSE(LoopsSeamlessly(cut, kRate));
}

TEST(MusicMeasures, SilenceAtEitherEndIsAGapInTheLoop) {
  const Samples note = Note(kRate, 50, 8000);
  EXPECT_TRUE(LoopsSeamlessly(note, kRate));

  Samples padded = note;  // 20 ms of silence after the end
  padded.insert(padded.end(), kRate / 50, 0);
  EXPECT_FALSE(LoopsSeamlessly(padded, kRate));

  Samples lateStart(kRate / 50, 0);  // and before the start
  lateStart.insert(lateStart.end(), note.begin(), note.end());
  EXPECT_FALSE(LoopsSeamlessly(lateStart, kRate));

  Samples both(kRate / 250, 0);  // 4 ms at each end: under 10 ms in all is a gap between notes
  both.insert(both.end(), note.begin(), note.end());
  both.insert(both.end(), kRate / 250, 0);
  EXPECT_TRUE(LoopsSeamlessly(both, kRate));
}

TEST(MusicMeasures, AShortPhrasePlayedOverAndOverIsFoundAtAnyLength) {
  // A 4 s phrase of sixteen notes of changing pitch and loudness, one sample longer than a
  // whole number of envelope frames, played fifteen times.
  Samples phrase;
  for (int note = 0; note < 16; ++note) {
    const Samples tone = Tone(kRate / 4, 40 + 7 * (note % 5), 2000 + 700 * (note % 7));
    phrase.insert(phrase.end(), tone.begin(), tone.end());
  }
  phrase.push_back(0);
  Samples repeated;
  for (int i = 0; i < 15; ++i) repeated.insert(repeated.end(), phrase.begin(), phrase.end());
  EXPECT_FALSE(RepeatsNoShorterPhrase(repeated, kRate));

  // The same notes in a changing order and loudness never line up with a shifted copy.
  Samples varied;
  unsigned seed = 7;
  for (int note = 0; note < 240; ++note) {
    seed = seed * 1103515245u + 12345u;
    const Samples tone = Tone(kRate / 4, 40 + 7 * ((seed >> 16) % 5), 1000 + 700 * ((seed >> 20) % 9));
    varied.insert(varied.end(), tone.begin(), tone.end());
  }
  EXPECT_TRUE(RepeatsNoShorterPhrase(varied, kRate));
}

TEST(MusicMeasures, LoudestStretchAndBrightness) {
  // Half a second of a quiet tone, then a tenth of a second eight times louder.
  Samples s = Tone(kRate / 2, 50, 1000);
  const Samples loud = Tone(kRate / 10, 50, 8000);
  s.insert(s.end(), loud.begin(), loud.end());
  EXPECT_NEAR(LoudestRms(s, kRate / 10), 8000 / std::sqrt(2.0), 30);
  EXPECT_NEAR(LoudestRms(loud, kRate), 8000 / std::sqrt(2.0), 30);  // shorter than the window

  // An octave up doubles the brightness of a pure tone.
  const double low = Brightness(Tone(kRate, 100, 5000).data(), kRate);
  const double high = Brightness(Tone(kRate, 50, 5000).data(), kRate);
  EXPECT_NEAR(high / low, 2.0, 0.02);
}

}  // namespace
