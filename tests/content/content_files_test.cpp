// Checks the content the build produced: the files the game loads by path exist and are what
// their extension says, sounds are in the engine's format, loud enough to hear and never
// clipped or clicking, and every resource path written in content/'s JSON documents resolves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/resource_files.h"

namespace fs = std::filesystem;
using namespace content_check;

namespace {

const fs::path kBuildContent = MPS_BUILD_CONTENT_DIR;
// The documents are searched here, while the files they refer to are looked up in the built
// folder.
const fs::path kSourceContent = MPS_CONTENT_DIR;

// These names are pasted into resource paths, so spelling and spaces must match the built files.
// Adding one requires a portrait and the 13 template parts for it.
const std::vector<std::string> kCharacters = {
    "Blue Monster", "Dark Pink Monster", "Green Monster", "Jailer Monster", "Pink Monster",
    "Purple Monster", "Red Monster 1", "Red Monster 2", "Yellow Monster",
};

// Resource paths that the game's code loads by name.
std::vector<std::string> CodeNamedPaths() {
  std::vector<std::string> paths = {
      "Audio/ground_hit", "Audio/character_pick", "Audio/character drop", "Audio/drop",
      "Audio/pallete", "Audio/trash", "Audio/ceramic_impact", "Audio/drinking",
      "Audio/coffee machine", "Audio/eating", "Audio/light tap", "Audio/pc on and off",
      "Audio/walkie talkie sound", "Audio/chairRolling", "Audio/trolley",
      "RateUsAssets/background", "RateUsAssets/rate", "RateUsAssets/later",
  };
  // Nine portraits join the 18 fixed paths, which makes 27 in all.
  for (const std::string& name : kCharacters) paths.push_back("Sprites/" + name + " Photo");
  return paths;
}

// The parts of a character template, each drawn for every character.
const std::vector<std::string> kCharacterParts = {
    "Torso Stand", "Torso Sit", "Arm Left", "Arm Left Holding", "Arm Right", "Arm Right Holding",
    "Eyes Open", "Eyes Closed", "Mouth Open", "Mouth Closed", "Eating 1", "Eating 2", "Eating 3",
};

std::vector<std::string> Manifest() { return ReadLines(kBuildContent / "manifest.txt"); }

std::vector<std::string> ManifestSounds() {
  std::vector<std::string> sounds;
  for (const std::string& path : Manifest()) {
    // rfind with position 0 can match at the very start only, so this is a prefix test: a path
    // with "Audio/" further in is not a sound.
    if (path.rfind("Audio/", 0) == 0) sounds.push_back(path);
  }
  return sounds;
}

// Whatever lies outside Audio/ counts as a picture and is checked as a PNG, the same split
// ResolveResource makes when it picks the extension.
bool IsPicture(const std::string& path) { return path.rfind("Audio/", 0) != 0; }

// A file in the engine's sound format, checked as the game would read it.
::testing::AssertionResult IsPlayableWav(const std::string& path) {
  const std::optional<Wav> wav = ReadWav(ResolveResource(kBuildContent, path));
  if (!wav) return ::testing::AssertionFailure() << path << " is missing or not a WAV file";
  // Format 1 is uncompressed PCM. The four values are tested together, and the message prints them
  // all so that one failure shows which is off.
  if (wav->format != 1 || wav->bitsPerSample != 16 || wav->channels != 1 || wav->sampleRate != 22050) {
    return ::testing::AssertionFailure() << path << ": format " << wav->format << ", " << wav->bitsPerSample
                                         << " bits, " << wav->channels << " channels, " << wav->sampleRate << " Hz";
  }
  if (wav->samples.empty()) return ::testing::AssertionFailure() << path << " has no samples";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult IsValidPng(const std::string& path, int maxSide) {
  const std::optional<PngInfo> png = ReadPngInfo(ResolveResource(kBuildContent, path));
  if (!png) return ::testing::AssertionFailure() << path << " is missing or not a PNG file";
  // Both limits are inclusive: sides of 8 and of maxSide pass.
  if (png->width < 8 || png->height < 8 || png->width > maxSide || png->height > maxSide) {
    return ::testing::AssertionFailure() << path << " is " << png->width << "x" << png->height;
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult Exists(const std::string& path) {
  return IsPicture(path) ? IsValidPng(path, 4096) : IsPlayableWav(path);
}

// ---- Files the code names.

TEST(ContentFiles, EveryPathTheCodeLoadsIsBuilt) {
  for (const std::string& path : CodeNamedPaths()) EXPECT_TRUE(Exists(path));
}

TEST(ContentFiles, EveryCharacterHasEveryTemplatePart) {
  for (const std::string& name : kCharacters) {
    for (const std::string& part : kCharacterParts) {
      EXPECT_TRUE(Exists("Sprites/Characters/" + name + "/" + part));
    }
  }
}

TEST(ContentFiles, PortraitsFillTheSquarePhotoWindow) {
  for (const std::string& name : kCharacters) {
    // ASSERT_TRUE comes before the sizes are read, because an empty optional must not be
    // dereferenced.
    const std::optional<PngInfo> png = ReadPngInfo(ResolveResource(kBuildContent, "Sprites/" + name + " Photo"));
    ASSERT_TRUE(png) << name;
    EXPECT_EQ(png->width, png->height) << name;
  }
}

// ---- The manifest and the pivot table.

TEST(ContentManifest, ListsEveryCodeNamedPathOnce) {
  const std::vector<std::string> manifest = Manifest();
  ASSERT_FALSE(manifest.empty()) << "no manifest in " << kBuildContent;
  std::map<std::string, int> count;
  // The tally of manifest lines is checked for duplicates before the lookups by code path, since
  // those lookups insert a zero for a path that is absent. Such a path then fails as 0 against 1.
  for (const std::string& path : manifest) ++count[path];
  for (const auto& [path, n] : count) EXPECT_EQ(n, 1) << path;
  for (const std::string& path : CodeNamedPaths()) EXPECT_EQ(count[path], 1) << path;
}

TEST(ContentManifest, EveryListedPathIsBuiltAndNoPictureIsTooLarge) {
  const std::vector<std::string> manifest = Manifest();
  // With an empty manifest the loop below would check nothing and pass, so emptiness has to fail
  // first.
  ASSERT_FALSE(manifest.empty());
  for (const std::string& path : manifest) EXPECT_TRUE(Exists(path));
}

TEST(ContentManifest, EveryPictureHasAPivotInsideOrOnItsEdge) {
  std::map<std::string, std::pair<double, double>> pivots;
  for (const std::string& line : ReadLines(kBuildContent / "sprite-pivots.txt")) {
    std::istringstream fields(line);
    std::string path, x, y;
    // The fields are split at tabs because resource paths contain spaces. A line with fewer than
    // three fields stops the test here, before std::stod would throw on an empty string.
    ASSERT_TRUE(std::getline(fields, path, '\t') && std::getline(fields, x, '\t') && std::getline(fields, y)) << line;
    pivots[path] = {std::stod(x), std::stod(y)};
  }
  // The manifest drives the loop, so a picture left out of the pivot table is reported. Pivots are
  // fractions of the picture's size, with 0 and 1 on its edges.
  for (const std::string& path : Manifest()) {
    if (!IsPicture(path)) continue;
    const auto it = pivots.find(path);
    ASSERT_NE(it, pivots.end()) << path << " has no pivot";
    EXPECT_GE(it->second.first, 0.0) << path;
    EXPECT_LE(it->second.first, 1.0) << path;
    EXPECT_GE(it->second.second, 0.0) << path;
    EXPECT_LE(it->second.second, 1.0) << path;
  }
}

// ---- Sounds.

TEST(ContentSounds, AreInTheEngineFormat) {
  const std::vector<std::string> sounds = ManifestSounds();
  ASSERT_FALSE(sounds.empty());
  for (const std::string& path : sounds) EXPECT_TRUE(IsPlayableWav(path));
}

TEST(ContentSounds, PeakBelowMinusOneDbfsAndAudible) {
  for (const std::string& path : ManifestSounds()) {
    const std::optional<Wav> wav = ReadWav(ResolveResource(kBuildContent, path));
    ASSERT_TRUE(wav) << path;
    const double peak = wav->PeakDbfs();
    // In samples, -1 dBFS is about 29204 of 32768 and -20 dBFS about 3277, so the loudest sample
    // has to lie between those two.
    EXPECT_LT(peak, -1.0) << path;
    EXPECT_GT(peak, -20.0) << path << " is too quiet to hear";
  }
}

TEST(ContentSounds, StartAndEndAtSilenceSoNothingClicks) {
  for (const std::string& path : ManifestSounds()) {
    const std::optional<Wav> wav = ReadWav(ResolveResource(kBuildContent, path));
    // The size check guards front() and back(), which are undefined on an empty vector.
    ASSERT_TRUE(wav && wav->samples.size() > 2) << path;
    // Within a hundredth of full scale at the very first and last samples.
    EXPECT_LT(std::abs(wav->samples.front()), 328) << path;
    EXPECT_LT(std::abs(wav->samples.back()), 328) << path;
  }
}

TEST(ContentSounds, EffectsAreShortAndTunesAreLongLoops) {
  const std::set<std::string> tunes = {"Audio/music home", "Audio/music play"};
  // The tunes are checked by name as well, because the loop below would not notice one that the
  // manifest leaves out.
  for (const std::string& tune : tunes) EXPECT_TRUE(IsPlayableWav(tune));
  for (const std::string& path : ManifestSounds()) {
    const std::optional<Wav> wav = ReadWav(ResolveResource(kBuildContent, path));
    ASSERT_TRUE(wav) << path;
    if (tunes.count(path)) {
      EXPECT_GT(wav->Seconds(), 8.0) << path;
    } else {
      EXPECT_GT(wav->Seconds(), 0.03) << path;
      EXPECT_LT(wav->Seconds(), 3.0) << path;
    }
  }
}

// ---- References from the scene documents.

TEST(ContentReferences, EveryResourcePathInTheDocumentsResolves) {
  for (const Reference& ref : FindResourceReferences(kSourceContent)) {
    // An empty path stands for a document that could not be parsed, as the reader test with
    // broken.json shows; there is nothing to look up, so the test stops.
    ASSERT_FALSE(ref.path.empty()) << ref.document << " " << ref.pointer;
    EXPECT_TRUE(Exists(ref.path)) << "referenced by " << ref.document << " at " << ref.pointer;
  }
}

// ---- The readers themselves, on small fixtures.

class ContentReaders : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder, so tests running side by side do not share files.
    // Removing the folder first clears what an aborted run left behind.
    dir_ = fs::temp_directory_path() / ("mps_content_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const std::string& name, const std::string& bytes) {
    fs::create_directories((dir_ / name).parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are on file before a
    // reader opens it. Binary mode keeps newline bytes unchanged.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }

  // The low n bytes of v, least significant first, as WAV stores its numbers: Le(22050, 2) gives
  // hex 22 56. The PNG test also uses it for a length field.
  static std::string Le(std::uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
    return s;
  }

  // A mono 16-bit WAV with an extra chunk before the data, as some tools write.
  static std::string WavBytes(const std::vector<std::int16_t>& samples) {
    // The derived fields must agree with the format: 22050 samples of 2 bytes make 44100 bytes a
    // second, and one frame takes 2 bytes.
    std::string fmt = "fmt " + Le(16, 4) + Le(1, 2) + Le(1, 2) + Le(22050, 4) + Le(44100, 4) + Le(2, 2) + Le(16, 2);
    // The chunk declares 3 bytes but takes 4, since RIFF pads odd chunks to an even length. A
    // reader that skips just 3 would miss the data chunk after it.
    std::string list = "LIST" + Le(3, 4) + "abc" + std::string(1, '\0');
    std::string data = "data" + Le(static_cast<std::uint32_t>(samples.size() * 2), 4);
    // The cast keeps the two's complement bits: -100 becomes 65436, written as hex 9C FF.
    for (std::int16_t s : samples) data += Le(static_cast<std::uint16_t>(s), 2);
    const std::string body = "WAVE" + fmt + list + data;
    // The RIFF size counts what follows it, so the first 8 bytes are left out.
    return "RIFF" + Le(static_cast<std::uint32_t>(body.size()), 4) + body;
  }

  fs::path dir_;
};

TEST_F(ContentReaders, WavPeakIsMeasuredFromTheSamples) {
  struct Case {
    std::vector<std::int16_t> samples;
    double peak;
  };
  // Half of full scale is 20 * log10(0.5) = -6.02 dB. The second case has its peak in a negative
  // sample, so the measure must go by magnitude, and 29204 / 32768 = 0.891 gives -1 dB.
  const std::vector<Case> cases = {
      {{0, 16384, -100, 0}, -6.02},
      {{0, 1000, -32768, 0}, 0.0},
      {{0, 29204, 0}, -1.0},
  };
  for (const Case& c : cases) {
    Write("tone.wav", WavBytes(c.samples));
    const std::optional<Wav> wav = ReadWav(dir_ / "tone.wav");
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->samples.size(), c.samples.size());
    EXPECT_NEAR(wav->PeakDbfs(), c.peak, 0.01);
  }
}

TEST_F(ContentReaders, CutShortOrForeignFilesAreNotWav) {
  std::string bytes = WavBytes({1, 2, 3, 4});
  // Four samples take 8 bytes; with 3 cut off, the data chunk promises more than the file holds.
  Write("cut.wav", bytes.substr(0, bytes.size() - 3));
  Write("png.wav", "\x89PNG\r\n\x1a\n0000IHDR00000000");
  EXPECT_FALSE(ReadWav(dir_ / "cut.wav"));
  EXPECT_FALSE(ReadWav(dir_ / "png.wav"));
  EXPECT_FALSE(ReadWav(dir_ / "absent.wav"));
}

TEST_F(ContentReaders, PngSizeComesFromTheHeader) {
  // The explicit length of 8 is needed because the literal contains zero bytes, where a plain
  // conversion would stop. Width and height are big-endian: hex 01 2c is 300 and hex 64 is 100.
  // The file ends there, after 24 bytes, so the reader may not demand the rest of the header.
  Write("a.png", std::string("\x89PNG\r\n\x1a\n", 8) + Le(13, 4) + "IHDR" + std::string("\0\0\x01\x2c\0\0\0\x64", 8));
  const std::optional<PngInfo> png = ReadPngInfo(dir_ / "a.png");
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width, 300);
  EXPECT_EQ(png->height, 100);
  // The extension says PNG but the signature does not, and the signature decides.
  Write("b.png", "GIF89a....................");
  EXPECT_FALSE(ReadPngInfo(dir_ / "b.png"));
}

TEST_F(ContentReaders, ReferencesAreFoundInNestedValuesButNotInKeysOrOtherText) {
  // "not Audio/drop" holds a resource path but does not start with one, and "Sprites/Key Only" is
  // a key, so neither may be reported.
  Write("scenes/room.json", R"({
    "name": "Front Office",
    "components": [{"sprite": "Sprites/Props/Desk", "sounds": ["Audio/drop", "not Audio/drop"]}],
    "Sprites/Key Only": 3,
    "children": [{"image": "RateUsAssets/rate"}]
  })");
  Write("broken.json", "{\"sprite\": ");
  Write("notes.txt", "\"Sprites/Ignored\"");
  const std::vector<Reference> refs = FindResourceReferences(dir_);
  std::set<std::string> found;
  bool brokenReported = false;
  for (const Reference& r : refs) {
    if (r.path.empty()) {
      brokenReported = r.document == "broken.json";
    } else {
      found.insert(r.document + " " + r.pointer + " " + r.path);
    }
  }
  EXPECT_TRUE(brokenReported);
  // Comparing sets makes the order of the search irrelevant, while an unexpected extra reference
  // still fails.
  EXPECT_EQ(found, (std::set<std::string>{
                       "scenes/room.json /components/0/sprite Sprites/Props/Desk",
                       "scenes/room.json /components/0/sounds/0 Audio/drop",
                       "scenes/room.json /children/0/image RateUsAssets/rate",
                   }));
}

// The expectations compare paths alone, so no folder /c has to exist.
TEST(ContentResolve, SoundsAreWavAndEverythingElsePng) {
  EXPECT_EQ(ResolveResource("/c", "Audio/character drop"), fs::path("/c/Audio/character drop.wav"));
  EXPECT_EQ(ResolveResource("/c", "Sprites/Red Monster 2 Photo"), fs::path("/c/Sprites/Red Monster 2 Photo.png"));
  EXPECT_EQ(ResolveResource("/c", "RateUsAssets/later"), fs::path("/c/RateUsAssets/later.png"));
}

}  // namespace
