/*
 * Finds resource files under a list of root folders and either returns their text or reads their
 * headers for a clip's length, rate and channels or a texture's size. A load goes from the path
 * check through the search of the roots to a format reader, and the resulting facts are kept in
 * memory by path. Loaded and registered entries share the same maps, so a registered path is
 * answered without touching the disk. A load that fails leaves an empty entry, which answers later
 * loads with null until a root is added or the path is registered. Live pictures are registered as
 * textures for their size, while their pixels are held by weak reference and stay the caller's to
 * keep alive.
 */
#include "platform/engine/device/resources.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>
#include <utility>

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* DOCUMENT_EXTENSIONS[] = {".json"};
constexpr const char* TEXTURE_EXTENSIONS[] = {".png"};
// The order matters: within one root a .wav is found before an .ogg of the same name.
constexpr const char* AUDIO_EXTENSIONS[] = {".wav", ".ogg"};
constexpr const char* FONT_EXTENSIONS[] = {".ttf"};

constexpr unsigned char PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The largest possible Ogg page: 27 header bytes, 255 lacing values, 255 * 255 body bytes.
constexpr size_t MAX_OGG_PAGE = 27 + 255 + 255 * 255;
// Checksum work allowed while looking for the last page. A damaged tail can hold a
// page-like header every few bytes, each claiming a long body, and checksumming them all
// takes seconds; a sound file needs about one page's worth.
constexpr size_t MAX_TAIL_CHECKSUM_BYTES = 4 * MAX_OGG_PAGE;
// Clip facts hold the rate as an int; a header may claim up to 2^32 - 1.
constexpr uint32_t MAX_SAMPLE_RATE = static_cast<uint32_t>(std::numeric_limits<int>::max());

// N is deduced from the array, so a list can gain an extension without a count to update.
template <size_t N>
std::vector<const char*> Extensions(const char* const (&list)[N]) {
    return std::vector<const char*>(list, list + N);
}

std::vector<const char*> ExtensionsFor(ResourceKind kind) {
    switch (kind) {
        case ResourceKind::Document: return Extensions(DOCUMENT_EXTENSIONS);
        case ResourceKind::Texture: return Extensions(TEXTURE_EXTENSIONS);
        case ResourceKind::AudioClip: return Extensions(AUDIO_EXTENSIONS);
        case ResourceKind::Font: return Extensions(FONT_EXTENSIONS);
    }
    // A value that matches no case gets an empty list, so a search for it finds nothing.
    return {};
}

// ".wav or .ogg": the file names a kind looks for, for messages.
std::string ExtensionList(ResourceKind kind) {
    std::string text;
    for (const char* extension : ExtensionsFor(kind)) {
        if (!text.empty()) text += " or ";
        text += extension;
    }
    return text;
}

// The path as it can be printed: control bytes become '?'.
std::string Printable(std::string_view path) {
    std::string out;
    for (char c : path) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8
        // names would be printed as question marks.
        out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    }
    return out;
}

// Empty when `path` stays inside any root it is joined to; else why not.
std::string PathProblem(std::string_view path) {
    if (path.empty()) {
        return "it is empty";
    }
    if (path.front() == '/') {
        return "it is absolute";
    }
    for (char c : path) {
        if (c == '\\') {
            return "it contains a backslash";
        }
        if (c == '\0') {
            return "it contains a NUL byte";
        }
    }
    size_t start = 0;
    // The test is <= so that a trailing slash is caught: for "a/" the second pass starts at 2, the
    // size of the path, and sees an empty part. For "a" the next start is 2, past the size of 1,
    // and the loop ends.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        const std::string_view part = path.substr(start, end - start);
        if (part.empty()) {
            return "it has an empty part";
        }
        // Whole parts are compared, so a name such as "..a" or "a..b" is still accepted.
        if (part == "." || part == "..") {
            return "it has a '" + std::string(part) + "' part";
        }
        start = end + 1;
    }
    return {};
}

// Assembles the number byte by byte, so neither the machine's byte order nor the alignment of `p`
// matters. The bytes 0x44 0xAC give 0xAC44, which is 44100. The caller must have checked that the
// bytes are there; the same holds for the three readers below.
uint16_t U16LE(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Each byte is widened before the shift; as a plain int, a top byte of 0x80 or more would be
// shifted into the sign bit.
uint32_t U32LE(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The low half comes first, in keeping with the byte order inside each half.
uint64_t U64LE(const unsigned char* p) {
    return static_cast<uint64_t>(U32LE(p)) | (static_cast<uint64_t>(U32LE(p + 4)) << 32);
}

// PNG stores its numbers with the high byte first: 00 00 01 00 is 256.
uint32_t U32BE(const unsigned char* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

// Reads `size` bytes at `offset`; false when the file has fewer.
bool ReadAt(std::ifstream& in, uint64_t offset, unsigned char* out, size_t size) {
    // An earlier read that ran past the end leaves the stream in a failed state, in which the seek
    // and the read would do nothing.
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(size));
    // A failed seek also ends here as false, since the read then delivers no bytes. A request for
    // zero bytes succeeds.
    return static_cast<size_t>(in.gcount()) == size;
}

// The reflected CRC-32 that PNG chunks carry, starting from all ones and inverted at the end. It
// works bit by bit without a table, which is enough for the 17 bytes ReadTexture gives it.
uint32_t PngCrc(const unsigned char* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) {
            crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        }
    }
    return crc ^ 0xFFFFFFFFu;
}

// Ogg's CRC: polynomial 0x04C11DB7, not reflected, no initial or final inversion.
// The page checksum, taken with the checksum field itself (bytes 22 to 25) read as zero.
uint32_t OggCrc(const unsigned char* data, size_t size) {
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        // The index counts from the start of the page, so `data` must point at the page's first
        // byte or the wrong four bytes are blanked.
        const uint32_t byte = (i >= 22 && i < 26) ? 0u : data[i];
        // This CRC consumes the high bit first, so each byte enters at the top of the register.
        crc ^= byte << 24;
        for (int k = 0; k < 8; ++k) {
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
        }
    }
    return crc;
}

std::string At(uint64_t offset) {
    return " at byte " + std::to_string(offset);
}

// The length is in seconds. The readers return an all-zero value together with a filled `problem`,
// and callers must go by the text: a length of 0 alone can also be a valid empty clip.
struct ClipFacts {
    double length = 0.0;
    int sampleRate = 0;
    int channels = 0;
};

// Facts from a RIFF/WAVE file, or the reason it cannot be used in `problem`.
ClipFacts ReadWav(std::ifstream& in, uint64_t fileSize, std::string& problem) {
    unsigned char riff[12];
    if (!ReadAt(in, 0, riff, sizeof riff)) {
        problem = "truncated: " + std::to_string(fileSize) + " bytes is too short for a RIFF header";
        return {};
    }
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) {
        problem = "not a RIFF/WAVE file";
        return {};
    }

    bool haveFormat = false;
    bool haveData = false;
    uint16_t format = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
    uint64_t dataSize = 0;

    uint64_t offset = 12;
    // Stops as soon as both chunks are known, in either order, so whatever follows them is not
    // examined. Chunks with other names are stepped over by their size. Each pass moves the offset
    // on by at least 8 bytes, so even chunks of size 0 cannot keep the loop going.
    while (!(haveFormat && haveData)) {
        if (offset + 8 > fileSize) {
            problem = std::string("truncated: no ") + (haveFormat ? "data" : "fmt") + " chunk before the end" +
                      At(fileSize);
            return {};
        }
        unsigned char header[8];
        if (!ReadAt(in, offset, header, sizeof header)) {
            problem = "read failed" + At(offset);
            return {};
        }
        const uint32_t size = U32LE(header + 4);
        const uint64_t body = offset + 8;
        const std::string id(reinterpret_cast<const char*>(header), 4);
        // The sum is done in 64 bits, so a claimed size close to 4 GiB cannot wrap round and
        // appear to fit. After this test the chunk lies wholly inside the file.
        if (body + size > fileSize) {
            problem = "truncated: '" + Printable(id) + "' chunk" + At(offset) + " claims " + std::to_string(size) +
                      " bytes but the file ends" + At(fileSize);
            return {};
        }
        if (id == "fmt ") {
            if (size < 16) {
                problem = "fmt chunk" + At(offset) + " is " + std::to_string(size) + " bytes, needs at least 16";
                return {};
            }
            unsigned char fmt[40] = {};
            // Reads no more than the buffer holds; the rest of a longer chunk is skipped with the
            // chunk itself, because the offset advances by `size`.
            const size_t wanted = size < sizeof fmt ? size : sizeof fmt;
            if (!ReadAt(in, body, fmt, wanted)) {
                problem = "read failed" + At(body);
                return {};
            }
            format = U16LE(fmt);
            channels = U16LE(fmt + 2);
            sampleRate = U32LE(fmt + 4);
            blockAlign = U16LE(fmt + 12);
            bits = U16LE(fmt + 14);
            if (format == 0xFFFE) {
                // WAVE_FORMAT_EXTENSIBLE: the real format is the start of the sub-format GUID.
                if (wanted < 26) {
                    problem = "extensible fmt chunk" + At(offset) + " is " + std::to_string(size) +
                              " bytes, too short for its sub-format";
                    return {};
                }
                // Uses bytes 24 and 25, hence the minimum of 26 above.
                format = U16LE(fmt + 24);
            }
            haveFormat = true;
        } else if (id == "data") {
            // The size is all that the length needs, so the samples themselves are not read.
            dataSize = size;
            haveData = true;
        }
        // Chunks are padded to an even size.
        offset = body + size + (size & 1u);
    }

    // Format 1 is integer PCM and 3 is IEEE float. These tests also limit `bits` to whole bytes,
    // which the division by 8 in the block size check relies on.
    const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool ieee = format == 3 && (bits == 32 || bits == 64);
    if (!pcm && !ieee) {
        problem = "unsupported sample format " + std::to_string(format) + " with " + std::to_string(bits) +
                  " bits (PCM 8/16/24/32 and IEEE float 32/64 are read)";
        return {};
    }
    if (channels == 0) {
        problem = "fmt chunk says 0 channels";
        return {};
    }
    if (sampleRate == 0) {
        problem = "fmt chunk says a sample rate of 0";
        return {};
    }
    if (sampleRate > MAX_SAMPLE_RATE) {
        problem = "fmt chunk says a sample rate of " + std::to_string(sampleRate) + " Hz, more than " +
                  std::to_string(MAX_SAMPLE_RATE);
        return {};
    }
    // One frame holds one sample per channel: 2 channels of 16 bits must say 4. Since channels and
    // bits are known to be nonzero here, a match also means that `blockAlign` is not 0, so the
    // remainder and division below cannot divide by zero.
    if (blockAlign != static_cast<uint32_t>(channels) * (bits / 8)) {
        problem = "fmt chunk's block size " + std::to_string(blockAlign) + " does not match " +
                  std::to_string(channels) + " channels of " + std::to_string(bits) + " bits";
        return {};
    }
    if (dataSize % blockAlign != 0) {
        problem = "data chunk of " + std::to_string(dataSize) + " bytes is not a whole number of " +
                  std::to_string(blockAlign) + "-byte frames";
        return {};
    }
    // With 4-byte frames, 176400 bytes are 44100 frames, which at 44100 Hz last 1.0 second. An
    // empty data chunk gives a length of 0 and is accepted.
    const uint64_t frames = dataSize / blockAlign;
    return {static_cast<double>(frames) / sampleRate, static_cast<int>(sampleRate), channels};
}

// What ParseOggPage learns from one page. The body starts `headerSize` bytes after the page does.
// The fields are filled only once the whole page has passed its checks.
struct OggPage {
    uint64_t granule = 0;
    uint32_t serial = 0;
    unsigned char headerType = 0;
    size_t headerSize = 0;
    size_t bodySize = 0;
};

// Parses the page starting at `data[0]`, checking its checksum; false when it is not a
// whole, valid page within `size` bytes. Adds the bytes checksummed to `checksummed`.
bool ParseOggPage(const unsigned char* data, size_t size, OggPage& page, size_t& checksummed) {
    if (size < 27 || std::memcmp(data, "OggS", 4) != 0 || data[4] != 0) {
        return false;
    }
    const size_t segments = data[26];
    // The segment table is as long as byte 26 says, so its presence must be established before the
    // loop reads it.
    if (size < 27 + segments) {
        return false;
    }
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) {
        // The body size is the sum of the table's entries: 255, 255 and 10 make 520 bytes, and the
        // page is then 27 + 3 + 520 = 550 bytes long.
        body += data[27 + i];
    }
    const size_t total = 27 + segments + body;
    if (size < total) {
        return false;
    }
    // Counted before the comparison, so pages that fail it use up the caller's allowance too;
    // those are the ones the allowance is there to limit.
    checksummed += total;
    if (OggCrc(data, total) != U32LE(data + 22)) {
        return false;
    }
    page.headerType = data[5];
    page.granule = U64LE(data + 6);
    page.serial = U32LE(data + 14);
    page.headerSize = 27 + segments;
    page.bodySize = body;
    return true;
}

// Facts from an Ogg Vorbis file: rate and channels from the identification header, length
// from the granule position (the sample count) of the stream's last page.
ClipFacts ReadOggVorbis(std::ifstream& in, uint64_t fileSize, std::string& problem) {
    // No page is larger than this, so the buffer is sure to contain the whole first page, or the
    // whole file when that is smaller.
    const size_t firstSize = static_cast<size_t>(fileSize < MAX_OGG_PAGE ? fileSize : MAX_OGG_PAGE);
    std::vector<unsigned char> first(firstSize);
    if (!ReadAt(in, 0, first.data(), first.size())) {
        problem = "read failed" + At(0);
        return {};
    }
    OggPage page;
    size_t checksummed = 0;
    if (!ParseOggPage(first.data(), first.size(), page, checksummed)) {
        problem = "truncated or damaged first Ogg page" + At(0);
        return {};
    }
    const unsigned char* packet = first.data() + page.headerSize;
    // The size test comes first, since it keeps the reads up to packet[15] inside the page body.
    if (page.bodySize < 30 || packet[0] != 1 || std::memcmp(packet + 1, "vorbis", 6) != 0) {
        problem = "the first Ogg packet is not a Vorbis identification header (only Vorbis is read)";
        return {};
    }
    const int channels = packet[11];
    const uint32_t sampleRate = U32LE(packet + 12);
    if (channels == 0 || sampleRate == 0 || sampleRate > MAX_SAMPLE_RATE) {
        problem = "Vorbis header says " + std::to_string(channels) + " channels at " + std::to_string(sampleRate) +
                  " Hz";
        return {};
    }
    // An Ogg file can carry several streams; the serial number tells this stream's pages from the
    // others in the search below.
    const uint32_t serial = page.serial;

    // The last page of the stream lies within the final MAX_OGG_PAGE bytes.
    const uint64_t tailStart = fileSize > MAX_OGG_PAGE ? fileSize - MAX_OGG_PAGE : 0;
    // A file of 100000 bytes is read from byte 34693, as the largest page is 65307 bytes; a file
    // no larger than that is read whole.
    std::vector<unsigned char> tail(static_cast<size_t>(fileSize - tailStart));
    if (!ReadAt(in, tailStart, tail.data(), tail.size())) {
        problem = "read failed" + At(tailStart);
        return {};
    }
    // The first page's bytes must not count against the allowance for the tail.
    checksummed = 0;
    // Walks backwards from the last offset that leaves room for a 27-byte header, so the first
    // page accepted is the last one in the file. With a tail of 100 bytes `i` starts at 74 and the
    // test lowers it to 73 before the body runs. Decrementing inside the test also lets offset 0
    // be visited without the unsigned index wrapping.
    for (size_t i = tail.size() >= 27 ? tail.size() - 27 + 1 : 0; i-- > 0;) {
        // Tested before each parse, so the work can exceed the allowance by at most one page.
        if (checksummed > MAX_TAIL_CHECKSUM_BYTES) {
            problem = "damaged: page-like data without a valid final Ogg page from byte " +
                      std::to_string(tailStart + i) + " to the end";
            return {};
        }
        OggPage last;
        // The single-byte test is cheap and skips most offsets. The letters "OggS" occurring by
        // chance inside a body are turned away by the checksum in ParseOggPage.
        if (tail[i] != 'O' || !ParseOggPage(tail.data() + i, tail.size() - i, last, checksummed) ||
            last.serial != serial) {
            continue;
        }
        // A granule of all ones marks a page on which no packet ends.
        if (last.granule == ~0ull) {
            continue;
        }
        // Bit 0x04 marks the final page of a stream. A file cut exactly between two pages has a
        // valid last page without it, and its granule would give too short a length.
        if ((last.headerType & 0x04) == 0) {
            problem = "truncated: the last Ogg page" + At(tailStart + i) + " does not end the stream";
            return {};
        }
        // A granule of 88200 at 44100 Hz gives 2.0 seconds.
        return {static_cast<double>(last.granule) / sampleRate, static_cast<int>(sampleRate), channels};
    }
    problem = "truncated: no complete final Ogg page";
    return {};
}

}  // namespace

Resources::Resources(Log& log_) : log(log_) {}

// Appends the root, which Find therefore searches after the earlier ones. Empty entries, left by
// loads that found nothing or could not read the file, are dropped so that the next load tries
// again with the new root. Entries holding facts stay, so pointers already handed out remain
// valid, and a file of the same path in the new root does not replace them.
void Resources::AddRoot(fs::path root) {
    roots.push_back(std::move(root));
    for (auto it = clips.begin(); it != clips.end();) {
        // erase returns the following entry, so the iterator is advanced by hand only when the
        // entry is kept.
        it = it->second ? std::next(it) : clips.erase(it);
    }
    for (auto it = textures.begin(); it != textures.end();) {
        it = it->second ? std::next(it) : textures.erase(it);
    }
}

bool Resources::CheckPath(std::string_view path) const {
    const std::string problem = PathProblem(path);
    if (!problem.empty()) {
        log.Warning("Resources: refused path '" + Printable(path) + "': " + problem);
        return false;
    }
    return true;
}

// Tries every extension in one root before moving to the next, so an .ogg in the first root beats
// a .wav in the second. A refused path is logged, while a plain miss returns nothing silently and
// is left to the caller to report.
std::optional<fs::path> Resources::Find(std::string_view path, ResourceKind kind) const {
    if (!CheckPath(path)) {
        return std::nullopt;
    }
    const std::vector<const char*> extensions = ExtensionsFor(kind);
    for (const fs::path& root : roots) {
        for (const char* extension : extensions) {
            // The extension is appended, not substituted: "a.b" looks for "a.b.wav".
            fs::path candidate = root / (std::string(path) + extension);
            std::error_code ec;
            // With the error code overload, a candidate that cannot be examined counts as absent
            // instead of throwing.
            if (fs::is_regular_file(candidate, ec)) {
                return candidate;
            }
        }
    }
    return std::nullopt;
}

// Nothing is cached here: each call searches the roots and reads the file again. An absent file
// gives nullopt without a log line.
std::optional<std::string> Resources::ReadText(std::string_view path, ResourceKind kind) const {
    const std::optional<fs::path> file = Find(path, kind);
    if (!file) {
        return std::nullopt;
    }
    // Binary mode hands the bytes over as they are, with no line-end translation on any platform.
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        log.Warning("Resources: cannot open '" + file->string() + "'");
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        log.Warning("Resources: reading '" + file->string() + "' failed");
        return std::nullopt;
    }
    return text;
}

std::optional<AudioClipInfo> Resources::ReadAudioClip(std::string_view path, const fs::path& file) const {
    std::error_code ec;
    const uint64_t fileSize = fs::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    // A failed size query leaves a meaningless `fileSize`, so `ec` has to be tested before either
    // reader uses it.
    if (ec || !in) {
        log.Warning("Resources: audio clip '" + std::string(path) + "': cannot open '" + file.string() + "'");
        return std::nullopt;
    }
    std::string problem;
    // The extension picks the reader, and the reader then checks the content, so a WAV file named
    // .ogg is reported as damaged rather than read as WAV.
    const ClipFacts facts =
        file.extension() == ".ogg" ? ReadOggVorbis(in, fileSize, problem) : ReadWav(in, fileSize, problem);
    if (!problem.empty()) {
        log.Warning("Resources: audio clip '" + std::string(path) + "': '" + file.string() + "': " + problem);
        return std::nullopt;
    }
    return AudioClipInfo{std::string(path), facts.length, facts.sampleRate, facts.channels};
}

// The common path of LoadAudioClip and LoadTexture. The facts live in an object owned by the map
// entry, so the returned pointer stays good while other entries come and go. `read` must log its
// own failures, because an empty result from it is not reported here.
template <class Info, class Read>
const Info* Resources::LoadCached(std::map<std::string, std::unique_ptr<Info>, std::less<>>& cache,
                                  std::string_view path, ResourceKind kind, const char* missing, Read read) {
    const auto cached = cache.find(path);
    if (cached != cache.end()) {
        // May be null: an earlier failure is answered from the cache, without a second search or
        // log line.
        return cached->second.get();
    }
    // The slot is made before the search, so that a miss is cached (and logged) once.
    std::unique_ptr<Info>& slot = cache[std::string(path)];
    const std::optional<fs::path> file = Find(path, kind);
    if (!file) {
        // Find has already logged a refused path; this keeps it from also being reported as not
        // found.
        if (PathProblem(path).empty()) {
            log.Warning("Resources: " + std::string(missing) + " '" + std::string(path) + "' not found (" +
                        ExtensionList(kind) + " in " + std::to_string(roots.size()) + " roots)");
        }
        return nullptr;
    }
    std::optional<Info> info = read(path, *file);
    // When reading failed the slot stays empty, so a damaged file is not opened again on each
    // request.
    if (info) {
        slot = std::make_unique<Info>(std::move(*info));
    }
    return slot.get();
}

const AudioClipInfo* Resources::LoadAudioClip(std::string_view path) {
    return LoadCached(clips, path, ResourceKind::AudioClip, "audio clip",
                      [this](std::string_view p, const fs::path& f) { return ReadAudioClip(p, f); });
}

// Enters facts for a clip that needs no file, and later loads of the path return them. It also
// overrides facts that were loaded before, or fills the empty entry of a failed load. A refused
// call leaves the existing entry as it was.
const AudioClipInfo* Resources::RegisterAudioClip(std::string_view path, double length, int sampleRate,
                                                  int channels) {
    if (!CheckPath(path)) {
        return nullptr;
    }
    // isfinite is needed for NaN, which would pass the test for a negative length.
    if (!std::isfinite(length) || length < 0.0 || sampleRate <= 0 || channels <= 0) {
        log.Warning("Resources: refused audio clip '" + std::string(path) + "' with length " +
                    std::to_string(length) + ", " + std::to_string(sampleRate) + " Hz, " +
                    std::to_string(channels) + " channels");
        return nullptr;
    }
    std::unique_ptr<AudioClipInfo>& slot = clips[std::string(path)];
    // An existing object is overwritten in place, so pointers handed out earlier stay valid and
    // show the new values.
    if (!slot) {
        slot = std::make_unique<AudioClipInfo>();
    }
    *slot = AudioClipInfo{std::string(path), length, sampleRate, channels};
    return slot.get();
}

std::optional<TextureInfo> Resources::ReadTexture(std::string_view path, const fs::path& file) const {
    const std::string where = "Resources: texture '" + std::string(path) + "': '" + file.string() + "': ";
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log.Warning(where + "cannot open");
        return std::nullopt;
    }
    // Signature, then the IHDR chunk: length, type, 13 bytes of data, CRC.
    unsigned char head[33];
    in.read(reinterpret_cast<char*>(head), sizeof head);
    const size_t got = static_cast<size_t>(in.gcount());
    // The signature is judged before the length, so a short file of another type is called "not a
    // PNG file" rather than truncated. With fewer than 8 bytes there is no full signature to
    // compare, and the length test below reports the file.
    if (got >= 8 && std::memcmp(head, PNG_SIGNATURE, 8) != 0) {
        log.Warning(where + "not a PNG file (bad signature)");
        return std::nullopt;
    }
    if (got < sizeof head) {
        log.Warning(where + "truncated: " + std::to_string(got) + " bytes, a PNG header needs 33");
        return std::nullopt;
    }
    if (std::memcmp(head + 12, "IHDR", 4) != 0) {
        log.Warning(where + "the first chunk" + At(8) + " is not IHDR");
        return std::nullopt;
    }
    if (U32BE(head + 8) != 13) {
        log.Warning(where + "IHDR chunk length is " + std::to_string(U32BE(head + 8)) + ", not 13");
        return std::nullopt;
    }
    // The checksum covers the type and the 13 data bytes, 17 in all from byte 12 to 28, and is
    // stored right after them at 29. It is compared before any of the fields is interpreted.
    if (PngCrc(head + 12, 17) != U32BE(head + 29)) {
        log.Warning(where + "IHDR chunk checksum does not match" + At(29));
        return std::nullopt;
    }
    const uint32_t width = U32BE(head + 16);
    const uint32_t height = U32BE(head + 20);
    const unsigned depth = head[24];
    const unsigned colour = head[25];
    // The upper bound also guarantees that the casts to int at the end keep the value.
    if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) {
        log.Warning(where + "size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range");
        return std::nullopt;
    }
    bool depthOk = false;
    // Which bit depths are allowed depends on the colour type; a type not listed leaves `depthOk`
    // false and is refused.
    switch (colour) {
        case 0: depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16; break;
        case 3: depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8; break;
        case 2:
        case 4:
        case 6: depthOk = depth == 8 || depth == 16; break;
        default: break;
    }
    if (!depthOk || head[26] != 0 || head[27] != 0 || head[28] > 1) {
        log.Warning(where + "IHDR has an invalid combination (colour type " + std::to_string(colour) + ", depth " +
                    std::to_string(depth) + ", compression " + std::to_string(head[26]) + ", filter " +
                    std::to_string(head[27]) + ", interlace " + std::to_string(head[28]) + ")");
        return std::nullopt;
    }
    return TextureInfo{std::string(path), static_cast<int>(width), static_cast<int>(height)};
}

const TextureInfo* Resources::LoadTexture(std::string_view path) {
    return LoadCached(textures, path, ResourceKind::Texture, "texture",
                      [this](std::string_view p, const fs::path& f) { return ReadTexture(p, f); });
}

// Works as RegisterAudioClip does, including the overwrite in place, so holders of the pointer see
// a changed size.
const TextureInfo* Resources::RegisterTexture(std::string_view path, int width, int height) {
    if (!CheckPath(path)) {
        return nullptr;
    }
    if (width <= 0 || height <= 0) {
        log.Warning("Resources: refused texture '" + std::string(path) + "' of size " + std::to_string(width) +
                    "x" + std::to_string(height));
        return nullptr;
    }
    std::unique_ptr<TextureInfo>& slot = textures[std::string(path)];
    if (!slot) {
        slot = std::make_unique<TextureInfo>();
    }
    *slot = TextureInfo{std::string(path), width, height};
    return slot.get();
}

// Makes a picture held in memory available under `key`, replacing one shown there before. The
// caller must keep its shared pointer for as long as the picture is to be found.
bool Resources::ShowLivePicture(std::string_view key, const std::shared_ptr<const LivePicture>& picture) {
    // The positive size tests must come first, as a negative size converted to size_t would become
    // huge. Widening before multiplying avoids int overflow. Four bytes per pixel means that a 2x2
    // picture needs exactly 16.
    if (!picture || picture->width <= 0 || picture->height <= 0 ||
        picture->rgba.size() != static_cast<size_t>(picture->width) * static_cast<size_t>(picture->height) * 4) {
        log.Warning("Resources: refused an empty or misshapen live picture for " + QuoteForLog(key));
        return false;
    }
    // Registering first lets LoadTexture answer for the key with the picture's size, and a key
    // that fails the path check stops here before a picture is stored.
    if (!RegisterTexture(key, picture->width, picture->height)) return false;
    livePictures[std::string(key)] = picture;
    return true;
}

// Ends the showing of `picture`, but only if it is still the one under the key. When another
// picture has taken its place, a late call from the former owner changes nothing. The texture
// entry with its size remains registered.
void Resources::HideLivePicture(std::string_view key, const LivePicture* picture) {
    auto it = livePictures.find(key);
    if (it == livePictures.end()) return;
    std::shared_ptr<const LivePicture> shown = it->second.lock();
    // An entry whose picture has already been destroyed is removed whichever picture was passed.
    if (!shown || shown.get() == picture) livePictures.erase(it);
}

// The result shares ownership, so the picture cannot disappear while the caller uses it. Null
// means that the key is not shown or that its picture is gone; such a dead entry stays until it is
// hidden or replaced.
std::shared_ptr<const LivePicture> Resources::FindLivePicture(std::string_view key) const {
    if (livePictures.empty()) return nullptr;
    auto it = livePictures.find(key);
    return it == livePictures.end() ? nullptr : it->second.lock();
}

}  // namespace engine
