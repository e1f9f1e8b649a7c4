/*
 * Builds small WAV, Ogg and PNG files byte by byte, writes them below temporary root folders, and
 * checks what Resources finds, which lengths and sizes it reads from the headers, and what it
 * logs. The byte helpers stack up: PutLE and PutBE feed chunks, pages and headers, which are then
 * joined into whole files, with real checksums where the format has them. That lets a test break
 * one field and leave the rest valid, so the logged reason can be matched exactly. Resources
 * remembers both hits and misses by path, so the table-driven tests give each case a path of its
 * own and clear the log before a case that counts entries.
 */
#include "platform/engine/device/resources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace engine {
namespace {
namespace fs = std::filesystem;

using Bytes = std::string;

// Appends the low `size` bytes of v, least significant first, as RIFF and Ogg store numbers: 44100
// (0xAC44) in four bytes becomes 44 AC 00 00. Higher bytes are dropped silently, and `size` must
// not exceed 8, or the shift would pass the width of v.
void PutLE(Bytes& b, uint64_t v, int size) {
    for (int i = 0; i < size; ++i) {
        b += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

// PNG stores its numbers most significant byte first, so a length of 13 becomes 00 00 00 0D.
void PutBE(Bytes& b, uint32_t v) {
    for (int i = 3; i >= 0; --i) {
        b += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

// A RIFF chunk with its padding byte; `claimed` overrides the size field.
Bytes Chunk(const char* id, const Bytes& body, int64_t claimed = -1) {
    Bytes b(id, 4);
    // The size field counts the body without the padding byte, so a reader has to round an odd
    // size up by itself to find the next chunk.
    PutLE(b, claimed >= 0 ? static_cast<uint64_t>(claimed) : body.size(), 4);
    b += body;
    if (body.size() % 2 != 0) {
        b += '\0';
    }
    return b;
}

Bytes FmtBody(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, int blockAlign = -1) {
    // The derived block size suits whole-byte samples: 2 channels of 16 bits give 4. With 12 bits
    // the integer division gives 1, and with 4 bits it gives 0, so those cases pass their own
    // value. Passing one is also how a test makes the field disagree with the channels and bits.
    const uint16_t align = blockAlign >= 0 ? static_cast<uint16_t>(blockAlign) : channels * bits / 8;
    Bytes b;
    PutLE(b, format, 2);
    PutLE(b, channels, 2);
    PutLE(b, rate, 4);
    // The byte rate is computed in 32 bits and wraps for extreme rates: 0x80000000 times a block
    // of 2 is stored as 0.
    PutLE(b, rate * align, 4);
    PutLE(b, align, 2);
    PutLE(b, bits, 2);
    return b;
}

// Makes the 40-byte form of the fmt body: the 16 common bytes, the extension size, and the 22
// bytes it announces (2 + 4 + 16). The outer format code only says "extensible"; the real one is
// the first two bytes of the 16-byte sub-format.
Bytes ExtensibleFmtBody(uint16_t subFormat, uint16_t channels, uint32_t rate, uint16_t bits) {
    Bytes b = FmtBody(0xFFFE, channels, rate, bits);
    PutLE(b, 22, 2);    // extension size
    PutLE(b, bits, 2);  // valid bits
    PutLE(b, 3, 4);     // channel mask
    PutLE(b, subFormat, 2);
    // The explicit length is needed because the literal holds zero bytes; without it the string
    // would end at the first one.
    b += Bytes("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    return b;
}

// The RIFF size counts "WAVE" and all chunks but not the 8 bytes before it, so the file is 8 bytes
// longer than the field says. The first chunk starts at byte 12, an offset the error messages
// below rely on.
Bytes Riff(const std::vector<Bytes>& chunks) {
    Bytes body = "WAVE";
    for (const Bytes& c : chunks) {
        body += c;
    }
    Bytes b = "RIFF";
    PutLE(b, body.size(), 4);
    return b + body;
}

// With a 16-byte fmt body the data chunk header sits at byte 36 and the samples start at byte 44.
// So 100 mono frames of 16 bits make 200 data bytes and a file of 244.
Bytes Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t frames) {
    return Riff({Chunk("fmt ", FmtBody(format, channels, rate, bits)),
                 Chunk("data", Bytes(static_cast<size_t>(frames) * channels * bits / 8, '\x11'))});
}

// The CRC-32 that PNG uses, one bit at a time: least significant bit first, starting from all ones
// and inverted at the end. The loop takes unsigned char because a negative char would be
// sign-extended and disturb the upper bits of the sum.
uint32_t Crc32(const Bytes& data) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : data) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) {
            crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        }
    }
    return crc ^ 0xFFFFFFFFu;
}

// The defaults describe a valid 1x1 image with 8-bit RGBA pixels, so a test names only the fields
// it changes. `length`, `type` and `breakCrc` exist to spoil the chunk around the header; they do
// not change how many bytes Png writes.
struct PngHeader {
    uint32_t width = 1;
    uint32_t height = 1;
    uint8_t depth = 8;
    uint8_t colour = 6;
    uint8_t interlace = 0;
    uint32_t length = 13;
    const char* type = "IHDR";
    bool breakCrc = false;
};

Bytes Png(const PngHeader& h) {
    Bytes b("\x89PNG\r\n\x1A\n", 8);
    PutBE(b, h.length);
    // The checksum covers the chunk type and its data but not the length, so these bytes are
    // gathered apart. Since it is computed after the fields are set, an odd width, type or colour
    // still has a matching checksum and is refused for its own reason.
    Bytes typed(h.type, 4);
    PutBE(typed, h.width);
    PutBE(typed, h.height);
    typed += static_cast<char>(h.depth);
    typed += static_cast<char>(h.colour);
    // Compression and filter method; zero is the only value PNG defines for either.
    typed += '\0';
    typed += '\0';
    typed += static_cast<char>(h.interlace);
    b += typed;
    PutBE(b, Crc32(typed) ^ (h.breakCrc ? 1u : 0u));
    // Enough of the rest of a file that only the header decides.
    b += Bytes("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
    return b;
}

// Ogg uses another CRC than PNG: most significant bit first, starting at zero and not inverted at
// the end. Crc32 above cannot stand in for it.
uint32_t OggCrc(const Bytes& data) {
    uint32_t crc = 0;
    for (unsigned char c : data) {
        crc ^= static_cast<uint32_t>(c) << 24;
        for (int k = 0; k < 8; ++k) {
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
        }
    }
    return crc;
}

// Builds one page holding `body` as a single packet. The checksum is taken over the whole page
// while its own field is still zero, then written into that field, so any later change to a byte
// makes the page invalid. The segment count has to fit in one byte, which limits `body` to 65024
// bytes.
Bytes OggPage(uint8_t headerType, uint64_t granule, uint32_t sequence, const Bytes& body) {
    Bytes b = "OggS";
    b += '\0';
    b += static_cast<char>(headerType);
    PutLE(b, granule, 8);
    PutLE(b, 0x1234, 4);  // stream serial
    PutLE(b, sequence, 4);
    PutLE(b, 0, 4);  // checksum, filled in below
    Bytes lacing;
    size_t left = body.size();
    // A packet is listed as segments of 255 bytes and closed by one shorter than that: 600 gives
    // 255, 255, 90. An exact multiple still needs a closing zero, 510 giving 255, 255, 0, which is
    // why the loop tests n and not the bytes left.
    do {
        const size_t n = left < 255 ? left : 255;
        lacing += static_cast<char>(n);
        left -= n;
        if (n < 255) {
            break;
        }
    } while (true);
    b += static_cast<char>(lacing.size());
    b += lacing;
    b += body;
    const uint32_t crc = OggCrc(b);
    for (int i = 0; i < 4; ++i) {
        // The checksum field starts at byte 22, after 4 + 1 + 1 + 8 + 4 + 4 bytes of header.
        b[22 + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
    }
    return b;
}

// The 30-byte packet that opens a Vorbis stream. The tests vary only the channel count and the
// sample rate, the two values the clip information takes from it.
Bytes VorbisIdentification(uint8_t channels, uint32_t rate) {
    Bytes b = "\x01vorbis";
    PutLE(b, 0, 4);
    b += static_cast<char>(channels);
    PutLE(b, rate, 4);
    b += Bytes(12, '\0');  // bit rates
    b += '\xB8';
    b += '\x01';
    return b;
}

// Gives each test an empty folder with two roots, `source` searched before `build`. Files written
// straight into `folder` lie outside both roots.
class ResourcesTest : public testing::Test {
protected:
    void SetUp() override {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep parallel runs apart. Anything left under the same
        // name by an earlier run is removed first, since a stale file could turn an expected miss
        // into a hit.
        folder = fs::temp_directory_path() / ("mps-res-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(folder);
        source = folder / "source";
        build = folder / "build";
        fs::create_directories(source);
        fs::create_directories(build);
        resources.AddRoot(source);
        resources.AddRoot(build);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Creates missing parent folders and returns the full path, which the log checks look for. The
    // stream is closed on return, so the file is complete before a test loads it.
    static fs::path Write(const fs::path& root, const std::string& name, const Bytes& bytes) {
        const fs::path file = root / name;
        fs::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out << bytes;
        return file;
    }

    // The order of declaration matters: the sink and the resources are both built from `log`, so
    // it has to be constructed before them and destroyed after them.
    Log log;
    MemoryLogSink logged{log};
    Resources resources{log};
    fs::path folder;
    fs::path source;
    fs::path build;
};

TEST_F(ResourcesTest, FindsByKindInRootOrder) {
    Write(source, "Scenes/MainScene.json", "{\"from\":\"source\"}");
    Write(build, "Scenes/MainScene.json", "{\"from\":\"build\"}");
    Write(build, "Sprites/Props/Glass.png", Png({}));
    Write(build, "Audio/drop.ogg", "ogg");
    Write(build, "Audio/door open.wav", "wav");
    Write(build, "Audio/door open.ogg", "ogg");
    Write(source, "Consent PrivacyPolicy.json", "[]");

    // Names are given without an extension; the kind supplies it. Where both roots hold the file
    // the first root wins, and where one folder holds a .wav and an .ogg the .wav wins. The audio
    // files here are not valid audio, so Find must answer without reading them.
    EXPECT_EQ(resources.Find("Scenes/MainScene", ResourceKind::Document), source / "Scenes/MainScene.json");
    EXPECT_EQ(resources.ReadText("Scenes/MainScene", ResourceKind::Document), "{\"from\":\"source\"}");
    EXPECT_EQ(resources.Find("Sprites/Props/Glass", ResourceKind::Texture), build / "Sprites/Props/Glass.png");
    EXPECT_EQ(resources.Find("Sprites/Props/Glass", ResourceKind::Document), std::nullopt);
    EXPECT_EQ(resources.Find("Audio/drop", ResourceKind::AudioClip), build / "Audio/drop.ogg");
    EXPECT_EQ(resources.Find("Audio/door open", ResourceKind::AudioClip), build / "Audio/door open.wav");
    EXPECT_EQ(resources.Find("Consent PrivacyPolicy", ResourceKind::Document), source / "Consent PrivacyPolicy.json");

    // Missing files and folders that share the name are plain misses, not warnings.
    fs::create_directories(source / "Folder.json");
    EXPECT_EQ(resources.Find("Folder", ResourceKind::Document), std::nullopt);
    EXPECT_EQ(resources.Find("Audio/none", ResourceKind::AudioClip), std::nullopt);
    EXPECT_EQ(resources.ReadText("Scenes/None", ResourceKind::Document), std::nullopt);
    EXPECT_TRUE(logged.Entries().empty());
}

TEST_F(ResourcesTest, PathsThatCouldLeaveARootAreRefused) {
    // Real files outside the roots, so a path that escaped would find something.
    Write(folder, "secret.json", "outside");
    Write(folder, "source2/x.json", "outside");
    // The kind's extension is added to the name, so "../secret" taken from `source` would reach
    // the real secret.json. The last entry needs its explicit length of 11 to keep the zero byte
    // and the text behind it.
    const std::string refused[] = {
        "",
        "/etc/passwd",
        (folder / "secret").string(),
        "../secret",
        "Audio/../../secret",
        "..",
        "Audio\\drop",
        "..\\secret",
        "Audio/./drop",
        ".",
        "Audio//drop",
        "Audio/drop/",
        std::string("secret\0.png", 11),
    };
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        logged.Clear();
        EXPECT_EQ(resources.Find(path, ResourceKind::Document), std::nullopt);
        EXPECT_EQ(resources.ReadText(path, ResourceKind::Document), std::nullopt);
        EXPECT_EQ(resources.LoadAudioClip(path), nullptr);
        EXPECT_EQ(resources.LoadTexture(path), nullptr);
        EXPECT_EQ(resources.RegisterAudioClip(path, 1.0), nullptr);
        EXPECT_EQ(resources.RegisterTexture(path, 1, 1), nullptr);
        // One warning for each of the six calls. A refused path is reported every time, unlike a
        // missing or broken file, which is reported once.
        EXPECT_EQ(logged.Count("refused path"), 6u);
    }

    // Names that only look odd are fine.
    Write(source, "..hidden.json", "a");
    Write(source, "a..b/c.json", "b");
    logged.Clear();
    // Dots matter only when they are a whole path component: "..hidden" and "a..b" contain two in
    // a row, but neither component equals "..".
    EXPECT_EQ(resources.ReadText("..hidden", ResourceKind::Document), "a");
    EXPECT_EQ(resources.ReadText("a..b/c", ResourceKind::Document), "b");
    EXPECT_TRUE(logged.Entries().empty());
}

TEST_F(ResourcesTest, WavLengthsAreExact) {
    struct Case {
        const char* name;
        Bytes bytes;
        int rate;
        int channels;
        double frames;
    };
    // The chunk cases check how the file is walked. The 5-byte LIST is followed by a padding byte
    // that must be skipped to find fmt, data may come before the format that gives it meaning, and
    // bytes after the RIFF body are ignored.
    const Bytes pcm16 = FmtBody(1, 1, 44100, 16);
    const Case cases[] = {
        {"pcm8 stereo", Wav(1, 2, 8000, 8, 8000), 8000, 2, 8000},
        {"pcm16 mono", Wav(1, 1, 44100, 16, 22050), 44100, 1, 22050},
        {"pcm24 mono", Wav(1, 1, 48000, 24, 12000), 48000, 1, 12000},
        {"pcm32 stereo", Wav(1, 2, 22050, 32, 7), 22050, 2, 7},
        {"float32", Wav(3, 1, 44100, 32, 441), 44100, 1, 441},
        {"float64 stereo", Wav(3, 2, 96000, 64, 1000), 96000, 2, 1000},
        {"empty data", Wav(1, 1, 44100, 16, 0), 44100, 1, 0},
        {"extensible pcm",
         Riff({Chunk("fmt ", ExtensibleFmtBody(1, 2, 44100, 16)), Chunk("data", Bytes(4 * 300, '\0'))}), 44100, 2,
         300},
        {"extensible float",
         Riff({Chunk("fmt ", ExtensibleFmtBody(3, 2, 48000, 32)), Chunk("data", Bytes(8 * 48, '\0'))}), 48000, 2,
         48},
        {"unknown chunks with odd sizes",
         Riff({Chunk("LIST", Bytes(5, 'x')), Chunk("fmt ", pcm16), Chunk("fact", Bytes(3, 'y')),
               Chunk("data", Bytes(2 * 100, '\0'))}),
         44100, 1, 100},
        {"data before fmt", Riff({Chunk("data", Bytes(2 * 50, '\0')), Chunk("fmt ", pcm16)}), 44100, 1, 50},
        {"trailing junk after both chunks",
         Riff({Chunk("fmt ", pcm16), Chunk("data", Bytes(2 * 10, '\0'))}) + "junk", 44100, 1, 10},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = "Audio/clip" + std::to_string(n++);
        Write(build, path + ".wav", c.bytes);
        const AudioClipInfo* info = resources.LoadAudioClip(path);
        ASSERT_NE(info, nullptr) << (logged.Entries().empty() ? "" : logged.Entries().back().message);
        EXPECT_EQ(info->path, path);
        // Compared for exact equality, so the length must come from one division in double
        // precision: 22050 frames at 44100 Hz is exactly 0.5. A sum of rounded steps or a detour
        // through float could miss the last bit.
        EXPECT_EQ(info->length, c.frames / c.rate);
        EXPECT_EQ(info->sampleRate, c.rate);
        EXPECT_EQ(info->channels, c.channels);
    }
    EXPECT_TRUE(logged.Entries().empty());
}

TEST_F(ResourcesTest, BrokenWavHeadersAreRefusedOnceWithTheReason) {
    const Bytes pcm16 = FmtBody(1, 1, 44100, 16);
    const Bytes good = Wav(1, 1, 44100, 16, 100);
    struct Case {
        const char* name;
        Bytes bytes;
        const char* problem;
    };
    // The cuts follow the layout of `good`, 244 bytes long. At 30 the fmt body, which runs from
    // byte 20 to 36, is incomplete; at 40 the data chunk header is; one byte less than the whole
    // leaves 199 of the 200 bytes claimed. The partial frame has 6 bytes where a frame takes 4.
    const Case cases[] = {
        {"empty file", "", "too short for a RIFF header"},
        {"cut inside the RIFF header", good.substr(0, 10), "too short for a RIFF header"},
        {"not riff", "RIFX" + good.substr(4), "not a RIFF/WAVE file"},
        {"not wave", good.substr(0, 8) + "AVI " + good.substr(12), "not a RIFF/WAVE file"},
        {"header only", good.substr(0, 12), "no fmt chunk before the end"},
        {"cut inside fmt", good.substr(0, 30), "'fmt ' chunk at byte 12 claims 16 bytes"},
        {"cut inside data", good.substr(0, good.size() - 1), "'data' chunk at byte 36 claims 200 bytes"},
        {"cut inside a chunk header", good.substr(0, 40), "no data chunk before the end"},
        {"no fmt", Riff({Chunk("data", Bytes(20, '\0'))}), "no fmt chunk before the end"},
        {"no data", Riff({Chunk("fmt ", pcm16)}), "no data chunk before the end"},
        {"unknown chunk too long", Riff({Chunk("LIST", "ab", 1000), Chunk("fmt ", pcm16)}), "'LIST' chunk"},
        {"short fmt", Riff({Chunk("fmt ", pcm16.substr(0, 14)), Chunk("data", "")}), "needs at least 16"},
        {"adpcm", Riff({Chunk("fmt ", FmtBody(2, 1, 44100, 4, 1)), Chunk("data", "")}),
         "unsupported sample format 2"},
        {"pcm 12 bits", Riff({Chunk("fmt ", FmtBody(1, 1, 44100, 12, 2)), Chunk("data", "")}),
         "unsupported sample format 1 with 12 bits"},
        {"float 16 bits", Riff({Chunk("fmt ", FmtBody(3, 1, 44100, 16)), Chunk("data", "")}),
         "unsupported sample format 3 with 16 bits"},
        {"short extensible", Riff({Chunk("fmt ", FmtBody(0xFFFE, 1, 44100, 16)), Chunk("data", "")}),
         "too short for its sub-format"},
        {"no channels", Riff({Chunk("fmt ", FmtBody(1, 0, 44100, 16, 2)), Chunk("data", "")}), "0 channels"},
        {"no rate", Riff({Chunk("fmt ", FmtBody(1, 1, 0, 16)), Chunk("data", "")}), "sample rate of 0"},
        {"rate beyond an int", Riff({Chunk("fmt ", FmtBody(1, 1, 0x80000000u, 16)), Chunk("data", "")}),
         "sample rate of 2147483648 Hz, more than 2147483647"},
        {"wrong block size", Riff({Chunk("fmt ", FmtBody(1, 2, 44100, 16, 2)), Chunk("data", "")}),
         "block size 2 does not match 2 channels of 16 bits"},
        {"partial frame", Riff({Chunk("fmt ", FmtBody(1, 2, 44100, 16)), Chunk("data", Bytes(6, '\0'))}),
         "not a whole number of 4-byte frames"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = "Audio/broken" + std::to_string(n++);
        const fs::path file = Write(build, path + ".wav", c.bytes);
        logged.Clear();
        EXPECT_EQ(resources.LoadAudioClip(path), nullptr);
        EXPECT_EQ(resources.LoadAudioClip(path), nullptr);
        // Two loads but one entry: the failure is remembered, so a clip asked for again and again
        // does not flood the log.
        ASSERT_EQ(logged.Entries().size(), 1u);
        const LogEntry& line = logged.Entries()[0];
        EXPECT_EQ(line.level, LogLevel::Warning);
        EXPECT_NE(line.message.find(file.string()), std::string::npos) << line.message;
        EXPECT_NE(line.message.find(c.problem), std::string::npos) << line.message;
    }
}

TEST_F(ResourcesTest, OggVorbisLengthComesFromTheLastPage) {
    // The position on the last page is 99225 samples, 2.25 seconds at 44100 Hz. The middle page
    // stands at 1 second, so a reader that stopped there would give a visibly wrong length.
    const Bytes id = OggPage(0x02, 0, 0, VorbisIdentification(2, 44100));
    const Bytes middle = OggPage(0x00, 44100, 1, Bytes(600, 'a'));
    const Bytes noPacketEnds = OggPage(0x00, ~0ull, 2, Bytes(255, 'b'));
    const Bytes last = OggPage(0x04, 99225, 3, Bytes(100, 'c'));

    Write(build, "Audio/music.ogg", id + middle + last);
    const AudioClipInfo* music = resources.LoadAudioClip("Audio/music");
    ASSERT_NE(music, nullptr) << (logged.Entries().empty() ? "" : logged.Entries().back().message);
    EXPECT_EQ(music->length, 99225.0 / 44100);
    EXPECT_EQ(music->sampleRate, 44100);
    EXPECT_EQ(music->channels, 2);

    // Pages with no packet end carry no position and are skipped.
    Write(build, "Audio/skip.ogg", id + last + noPacketEnds);
    const AudioClipInfo* skip = resources.LoadAudioClip("Audio/skip");
    ASSERT_NE(skip, nullptr);
    EXPECT_EQ(skip->length, 99225.0 / 44100);

    struct Case {
        const char* name;
        Bytes bytes;
        const char* problem;
    };
    Bytes damaged = id + middle + last;
    // Changes a byte in the body of the last page. Its header stays intact, so only the checksum
    // can reveal the damage.
    damaged[damaged.size() - 3] ^= 0x55;
    // A page-like header every six bytes, each claiming a body of some ten thousand bytes
    // with a checksum that fails: checking them all is seconds of work.
    Bytes pageLike;
    // The repeated text is 66000 bytes long, more than the 65307 an Ogg page can take, so the real
    // last page lies further back than one page length from the end. The segment count, 26 bytes
    // into a header, falls on a 'g' and so reads as 103 segments.
    for (int k = 0; k < 11000; ++k) {
        pageLike += Bytes("OggS\0\xFF", 6);
    }
    const Case cases[] = {
        {"cut in the last page", id + middle + last.substr(0, 40), "does not end the stream"},
        {"damaged last page", damaged, "does not end the stream"},
        {"cut in the first page", id.substr(0, 30), "first Ogg page"},
        {"not ogg", "RIFF....WAVE", "first Ogg page"},
        {"opus", OggPage(0x02, 0, 0, "OpusHead" + Bytes(11, '\1')) + last, "not a Vorbis identification header"},
        {"no rate", OggPage(0x02, 0, 0, VorbisIdentification(2, 0)) + last, "2 channels at 0 Hz"},
        {"page-like junk at the end", id + middle + last + pageLike, "page-like data without a valid final Ogg page"},
        {"rate beyond an int", OggPage(0x02, 0, 0, VorbisIdentification(2, 0xFFFE1F40u)) + last,
         "2 channels at 4294844224 Hz"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = "Audio/bad" + std::to_string(n++);
        const fs::path file = Write(build, path + ".ogg", c.bytes);
        logged.Clear();
        EXPECT_EQ(resources.LoadAudioClip(path), nullptr);
        ASSERT_EQ(logged.Entries().size(), 1u);
        EXPECT_NE(logged.Entries()[0].message.find(file.string()), std::string::npos);
        EXPECT_NE(logged.Entries()[0].message.find(c.problem), std::string::npos) << logged.Entries()[0].message;
    }
}

TEST_F(ResourcesTest, ClipCacheKeepsPointersAndMissesAreLoggedOnce) {
    const fs::path file = Write(build, "Audio/drop.wav", Wav(1, 1, 44100, 16, 4410));
    const AudioClipInfo* drop = resources.LoadAudioClip("Audio/drop");
    ASSERT_NE(drop, nullptr);
    // 4410 / 44100 rounds to the same double as the literal 0.1, so exact comparison holds.
    EXPECT_EQ(drop->length, 0.1);

    // Later loads come from the cache, even when the file is gone.
    fs::remove(file);
    EXPECT_EQ(resources.LoadAudioClip("Audio/drop"), drop);

    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(resources.LoadAudioClip("Audio/bell"), nullptr);
    }
    EXPECT_EQ(logged.Count("'Audio/bell' not found"), 1u);

    // Fill the cache so that a container that moved its elements would show.
    for (int i = 0; i < 200; ++i) {
        resources.RegisterAudioClip("Audio/filler" + std::to_string(i), i * 0.5);
    }
    EXPECT_EQ(drop->path, "Audio/drop");
    EXPECT_EQ(drop->length, 0.1);

    // Registering over a loaded clip updates it in place.
    EXPECT_EQ(resources.RegisterAudioClip("Audio/drop", 2.5, 22050, 2), drop);
    EXPECT_EQ(drop->length, 2.5);
    EXPECT_EQ(drop->sampleRate, 22050);
    EXPECT_EQ(drop->channels, 2);

    // A clip with no file at all, for tests and backends.
    const AudioClipInfo* voice = resources.RegisterAudioClip("Audio/voice", 1.25);
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(resources.LoadAudioClip("Audio/voice"), voice);
    EXPECT_EQ(voice->sampleRate, 44100);
    EXPECT_EQ(voice->channels, 1);
    // A registered clip also replaces a remembered miss: "Audio/bell" was looked up in vain above.
    EXPECT_EQ(resources.RegisterAudioClip("Audio/bell", 3.0)->length, 3.0);
    EXPECT_EQ(resources.LoadAudioClip("Audio/bell")->length, 3.0);

    logged.Clear();
    const double badLengths[] = {-1.0, std::nan(""), INFINITY};
    for (double length : badLengths) {
        EXPECT_EQ(resources.RegisterAudioClip("Audio/odd", length), nullptr);
    }
    EXPECT_EQ(resources.RegisterAudioClip("Audio/odd", 1.0, 0, 1), nullptr);
    EXPECT_EQ(resources.RegisterAudioClip("Audio/odd", 1.0, 44100, 0), nullptr);
    // Three bad lengths, a zero rate and a zero channel count, each with its own warning although
    // the path is the same.
    EXPECT_EQ(logged.CountLevel(LogLevel::Warning), 5u);
    // A refused registration leaves the existing clip as it was, so the length stays at 2.5.
    EXPECT_EQ(resources.RegisterAudioClip("Audio/drop", -1.0), nullptr);
    EXPECT_EQ(drop->length, 2.5);
}

TEST_F(ResourcesTest, NewRootForgetsCachedMisses) {
    // These lookups have to come first: they store the misses that AddRoot must then drop. Without
    // them the later loads would succeed even if old misses were kept.
    EXPECT_EQ(resources.LoadAudioClip("Audio/late"), nullptr);
    EXPECT_EQ(resources.LoadTexture("Sprites/late"), nullptr);
    const fs::path extra = folder / "extra";
    Write(extra, "Audio/late.wav", Wav(1, 1, 8000, 8, 4000));
    Write(extra, "Sprites/late.png", Png({.width = 30, .height = 40}));
    resources.AddRoot(extra);
    ASSERT_NE(resources.LoadAudioClip("Audio/late"), nullptr);
    EXPECT_EQ(resources.LoadAudioClip("Audio/late")->length, 0.5);
    ASSERT_NE(resources.LoadTexture("Sprites/late"), nullptr);
    EXPECT_EQ(resources.LoadTexture("Sprites/late")->height, 40);
    // A new root goes to the end of the search order, so it cannot hide files in the earlier ones.
    EXPECT_EQ(resources.Roots(), (std::vector<fs::path>{source, build, extra}));
}

TEST_F(ResourcesTest, PngSizeComesFromAValidHeader) {
    // The well-known checksum of a 1x1 RGBA header, so the fixture itself is checked.
    PngHeader one;
    // The checksum starts at byte 29, after the 8-byte signature, 4 bytes of length, 4 of type and
    // 13 of header data.
    EXPECT_EQ(Png(one).substr(29, 4), Bytes("\x1F\x15\xC4\x89", 4));

    struct Case {
        PngHeader header;
        int width;
        int height;
    };
    // The valid cases cover each colour type with a depth it allows, and both interlace values.
    // The width 0x7FFFFFFF is the largest PNG permits and still fits in an int.
    const Case cases[] = {
        {{}, 1, 1},
        {{.width = 640, .height = 480, .depth = 8, .colour = 2}, 640, 480},
        {{.width = 3000, .height = 17, .depth = 16, .colour = 6, .interlace = 1}, 3000, 17},
        {{.width = 12, .height = 9, .depth = 4, .colour = 3}, 12, 9},
        {{.width = 5, .height = 5, .depth = 1, .colour = 0}, 5, 5},
        {{.width = 0x7FFFFFFF, .height = 2, .depth = 8, .colour = 4}, 0x7FFFFFFF, 2},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = "Sprites/ok" + std::to_string(n++);
        Write(build, path + ".png", Png(c.header));
        const TextureInfo* info = resources.LoadTexture(path);
        ASSERT_NE(info, nullptr) << path;
        EXPECT_EQ(info->path, path);
        EXPECT_EQ(info->width, c.width);
        EXPECT_EQ(info->height, c.height);
        EXPECT_EQ(resources.LoadTexture(path), info);
    }
    EXPECT_TRUE(logged.Entries().empty());

    // Registering over a loaded texture replaces its size, and later loads return the registered
    // entry instead of reading the file again.
    const TextureInfo* registered = resources.RegisterTexture("Sprites/ok0", 64, 32);
    EXPECT_EQ(registered, resources.LoadTexture("Sprites/ok0"));
    EXPECT_EQ(registered->width, 64);
    EXPECT_EQ(resources.RegisterTexture("Sprites/none", 0, 5), nullptr);
    EXPECT_EQ(resources.RegisterTexture("Sprites/none", 5, -1), nullptr);
    EXPECT_EQ(logged.CountLevel(LogLevel::Warning), 2u);
    // The two refusals above leave nothing behind that blocks a valid registration under the same
    // path.
    EXPECT_NE(resources.RegisterTexture("Sprites/none", 5, 5), nullptr);
}

TEST_F(ResourcesTest, BrokenPngHeadersAreRefusedOnceWithTheReason) {
    const Bytes good = Png({});
    Bytes badSignature = good;
    badSignature[1] = 'Q';
    struct Case {
        const char* name;
        Bytes bytes;
        const char* problem;
    };
    // Most cases change one field while Png computes a matching checksum, so the check named in
    // the message is the one that refuses the file. The JPEG has only 10 bytes yet must report its
    // signature, so that is checked before the header is found too short. The height 0x80000000 is
    // one above the largest size allowed.
    const Case cases[] = {
        {"empty", "", "truncated: 0 bytes"},
        {"cut in the header", good.substr(0, 20), "truncated: 20 bytes"},
        {"bad signature", badSignature, "bad signature"},
        {"a jpeg", Bytes("\xFF\xD8\xFF\xE0\0\x10JFIF", 10), "bad signature"},
        {"first chunk not IHDR", Png({.type = "IDAT"}), "is not IHDR"},
        {"wrong IHDR length", Png({.length = 12}), "IHDR chunk length is 12"},
        {"checksum", Png({.breakCrc = true}), "checksum does not match"},
        {"zero width", Png({.width = 0}), "size 0x1 is out of range"},
        {"too tall", Png({.height = 0x80000000u}), "is out of range"},
        {"rgb with 4 bits", Png({.depth = 4, .colour = 2}), "colour type 2, depth 4"},
        {"unknown colour type", Png({.colour = 5}), "colour type 5"},
        {"bad interlace", Png({.interlace = 2}), "interlace 2"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = "Sprites/broken" + std::to_string(n++);
        const fs::path file = Write(build, path + ".png", c.bytes);
        logged.Clear();
        EXPECT_EQ(resources.LoadTexture(path), nullptr);
        EXPECT_EQ(resources.LoadTexture(path), nullptr);
        ASSERT_EQ(logged.Entries().size(), 1u);
        EXPECT_NE(logged.Entries()[0].message.find(file.string()), std::string::npos);
        EXPECT_NE(logged.Entries()[0].message.find(c.problem), std::string::npos) << logged.Entries()[0].message;
    }
    // A texture with no file behaves like a missing clip: repeated loads give null and one log
    // entry.
    logged.Clear();
    EXPECT_EQ(resources.LoadTexture("Sprites/none"), nullptr);
    EXPECT_EQ(resources.LoadTexture("Sprites/none"), nullptr);
    EXPECT_EQ(logged.Count("'Sprites/none' not found"), 1u);
}

}  // namespace
}  // namespace engine
