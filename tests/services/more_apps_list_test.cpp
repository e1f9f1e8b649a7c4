// The readers of what the cross-promotion server sends: the list, the version text and the
// pictures' headers; and the rotation built from the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "more_apps_fixture.h"
#include "platform/engine/core/random.h"
#include "services/cross_promotion/more_apps_list.h"
#include "services/cross_promotion/picture_header.h"
#include "services/cross_promotion/version_text.h"

namespace {

using namespace ToviPlugin;
using testing_support::Img;
using testing_support::List;

// Both links are https with a host and no user part, so they pass the reader's link checks; a case
// that breaks one attribute then reports that attribute alone.
const std::string IMAGE = "https://files.tovi.example/a.png";
const std::string PAGE = "https://files.tovi.example/a.html";

// Only an Img directly under LOAD counts. The one inside Group lacks four attributes, so if it
// were read it would show up either as a third entry or as a problem, and the test expects
// neither.
TEST(MoreAppsList, ReadsEveryImgOfLoadInOrderAndIgnoresTheRest) {
    MoreAppsList list = ReadMoreAppsList("<LOAD><Img priority=\"3\" scale=\"0.125\" Align=\"topright\" Imagelink=\"" +
                                         IMAGE + "\" ImageClicklink=\"" + PAGE +
                                         "\"/><Other/><Group><Img priority=\"9\"/></Group>" +
                                         Img(0, "1", "bottomleft", IMAGE, PAGE + "?a=1&amp;b=2") + "</LOAD>");
    ASSERT_TRUE(list.Read()) << list.refused;
    EXPECT_TRUE(list.problems.empty());
    ASSERT_EQ(list.entries.size(), 2u);
    EXPECT_EQ(list.entries[0].priority, 3);
    EXPECT_FLOAT_EQ(list.entries[0].scale, 0.125f);
    EXPECT_EQ(list.entries[0].align, "topright");
    EXPECT_EQ(list.entries[1].priority, 0);
    // The link is written with &amp; in the XML and must arrive with a plain &, as the browser
    // needs it.
    EXPECT_EQ(list.entries[1].buttonClickLink, PAGE + "?a=1&b=2");
    EXPECT_EQ(list.entries[0].ToString(), "priority = 3 scale = 0.125000 align = topright button = " + IMAGE +
                                              " click = " + PAGE);
}

// Each case puts one faulty entry before a sound one. The fault must cost only its own entry: the
// list still reads, the sound entry stays, and one problem names the entry, counted from 1, and
// the attribute at fault. Priorities -1 and 101 are out of range, while 0 is accepted in the test
// above.
TEST(MoreAppsList, AttributesOutsideTheirFormLeaveTheEntryOut) {
    struct Case {
        std::string img;
        const char* problem;
    };
    const std::vector<Case> cases = {
        {Img(-1, "0.5", "topleft", IMAGE, PAGE), "priority"},
        {Img(101, "0.5", "topleft", IMAGE, PAGE), "priority"},
        {"<Img priority=\"2.0\" scale=\"0.5\" Align=\"topleft\" Imagelink=\"" + IMAGE + "\" ImageClicklink=\"" + PAGE + "\"/>",
         "priority"},
        {"<Img scale=\"0.5\" Align=\"topleft\" Imagelink=\"" + IMAGE + "\" ImageClicklink=\"" + PAGE + "\"/>", "priority"},
        {Img(1, "0,5", "topleft", IMAGE, PAGE), "scale"},
        {Img(1, "0", "topleft", IMAGE, PAGE), "scale"},
        {Img(1, "1.5", "topleft", IMAGE, PAGE), "scale"},
        {Img(1, "nan", "topleft", IMAGE, PAGE), "scale"},
        {Img(1, "1e-3", "topleft", IMAGE, PAGE), "scale"},
        {Img(1, ".", "topleft", IMAGE, PAGE), "scale"},
        {"<Img priority=\"1\" scale=\"0.5\" Imagelink=\"" + IMAGE + "\" ImageClicklink=\"" + PAGE + "\"/>", "Align"},
        {Img(1, "0.5", "topleft", "http://files.tovi.example/a.png", PAGE), "Imagelink"},
        {Img(1, "0.5", "topleft", "file:///etc/passwd", PAGE), "Imagelink"},
        {Img(1, "0.5", "topleft", IMAGE, "javascript:alert(1)"), "ImageClicklink"},
        {Img(1, "0.5", "topleft", IMAGE, "https://user@files.tovi.example/"), "ImageClicklink"},
    };
    for (const Case& c : cases) {
        MoreAppsList list = ReadMoreAppsList(List({c.img, Img(1, "0.5", "topleft", IMAGE, PAGE)}));
        ASSERT_TRUE(list.Read()) << c.img;
        EXPECT_EQ(list.entries.size(), 1u) << c.img;
        ASSERT_EQ(list.problems.size(), 1u) << c.img;
        // Searching backwards from position 0 can match only at position 0, so this is a prefix
        // test: "entry 1: scale" must open the message, and whatever follows is left free.
        EXPECT_EQ(list.problems[0].rfind(std::string("entry 1: ") + c.problem, 0), 0u) << list.problems[0];
    }
}

// Unlike a faulty entry, these inputs refuse the whole list: Read() is false and no entries are
// kept. The last one is a single byte over the limit and, being all spaces, is no XML either, so
// the expected reason shows that size takes precedence over parsing.
TEST(MoreAppsList, RefusesWhatIsNoListWithoutQuotingIt) {
    const std::vector<std::pair<std::string, const char*>> cases = {
        {"", "not XML"},
        {"<LOAD><Img priority=\"1\"", "not XML"},
        {"<html><Img/></html>", "root element is not LOAD"},
        {std::string(MAX_LIST_BYTES + 1, ' '), "larger than 256 KiB"},
    };
    for (const auto& [text, reason] : cases) {
        MoreAppsList list = ReadMoreAppsList(text);
        EXPECT_FALSE(list.Read());
        EXPECT_TRUE(list.entries.empty());
        EXPECT_NE(list.refused.find(reason), std::string::npos) << list.refused;
        // Two of the inputs contain "Img", so finding it in the reason would mean that text from
        // the server had been copied into the message.
        EXPECT_EQ(list.refused.find("Img"), std::string::npos);
    }
}

// Entity a is 10 letters, b is eight of a and c is eight of b, so expanding c would give 640
// letters. The reference has to stay as the three characters "&c;". The entry is kept with it, so
// the reader does not hold Align to a set of known names.
TEST(MoreAppsList, ExpandsNoEntityOfADocumentType) {
    const std::string laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE LOAD [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]><LOAD>" +
        Img(1, "0.5", "&c;", IMAGE, PAGE) + "</LOAD>";
    MoreAppsList list = ReadMoreAppsList(laughs);
    ASSERT_TRUE(list.Read()) << list.refused;
    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_EQ(list.entries[0].align, "&c;");
}

// Six entries are over the limit, yet they add one problem between them, not one each.
TEST(MoreAppsList, TakesAtMost64Entries) {
    std::vector<std::string> imgs(70, Img(1, "0.5", "topleft", IMAGE, PAGE));
    MoreAppsList list = ReadMoreAppsList(List(imgs));
    EXPECT_EQ(list.entries.size(), MAX_LIST_ENTRIES);
    EXPECT_EQ(list.problems, std::vector<std::string>{"entries after the 64th are left out"});
}

// Entries that differ only in priority and in the page link that ends with it. Two with the same
// priority are equal in content, so tests tell them apart by address.
std::vector<XmlContent> Priorities(const std::vector<int>& values) {
    std::vector<XmlContent> entries;
    for (int value : values) entries.push_back(XmlContent{value, 0.5f, "topleft", IMAGE, PAGE + std::to_string(value)});
    return entries;
}

// Priorities 3, 1, 0 and 2 give 3 + 1 + 0 + 2 = 6 slots, each holding the priority of its entry;
// priority 0 gets no slot. The distinct orders number 6! / (3! * 2! * 1!) = 60.
TEST(MoreAppsRotation, EachEntryFillsItsPrioritysSlotsInAShuffledOrder) {
    const std::vector<XmlContent> entries = Priorities({3, 1, 0, 2});
    engine::Random random(7);
    std::map<std::vector<int>, int> orders;
    for (int i = 0; i < 200; ++i) {
        std::vector<int> rotation = BuildRotation(entries, random);
        // Sorted as a copy, because the unsorted rotation is the key that tells one order from
        // another below.
        std::vector<int> sorted = rotation;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{1, 2, 2, 3, 3, 3}));
        ++orders[rotation];
    }
    // 60 distinct orders exist; a fair shuffle reaches most of them in 200 draws.
    EXPECT_GT(orders.size(), 40u);
}

// A slot holds a priority, not an index. Slot 4 holds 2, and the search stops at entries[0], so
// entries[2] with the same priority is never reached. The result points into the caller's entries,
// and a slot outside the rotation gives null.
TEST(MoreAppsRotation, ASlotShowsTheFirstEntryOfItsPriority) {
    const std::vector<XmlContent> entries = Priorities({2, 1, 2});
    const std::vector<int> rotation = {2, 1, 2, 2, 2};
    EXPECT_EQ(EntryForSlot(entries, rotation, 0), &entries[0]);
    EXPECT_EQ(EntryForSlot(entries, rotation, 1), &entries[1]);
    EXPECT_EQ(EntryForSlot(entries, rotation, 4), &entries[0]) << "a priority shared with an earlier entry";
    EXPECT_EQ(EntryForSlot(entries, rotation, 5), nullptr);
    EXPECT_EQ(EntryForSlot(entries, rotation, -1), nullptr);
    EXPECT_EQ(EntryForSlot({}, {}, 0), nullptr);
}

// Null means the text is acceptable; otherwise the result is the reason. Tab, carriage return and
// line feed pass with printable ASCII, while an empty text, a 65th byte, a zero byte, an escape
// byte and non-ASCII bytes do not.
TEST(VersionText, TakesPrintableTextUpTo64BytesAsItStands) {
    const std::vector<std::string> taken = {"1.0", "2024-05-01 build 7\n", "\t3\r\n", std::string(64, 'x')};
    for (const std::string& text : taken) EXPECT_EQ(VersionTextProblem(text), nullptr) << text;
    const std::vector<std::string> refused = {std::string(), std::string(65, 'x'), std::string("1\0", 2),
                                              std::string("\xc3\xa9"), std::string("\x1b[31m")};
    for (const std::string& text : refused)
        EXPECT_NE(VersionTextProblem(text), nullptr) << text.size();
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Builds a JPEG only as far as its frame header, which is where the size stands. The literals with
// zero bytes need their explicit lengths, or the string would end at the first zero.
std::string Jpeg(uint8_t frameMarker, uint16_t width, uint16_t height) {
    std::string jpeg = "\xff\xd8";
    jpeg += std::string("\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);  // APP0
    jpeg += std::string("\xff\xff", 2);                                                     // a fill byte
    jpeg += "\xff";
    jpeg.push_back(static_cast<char>(frameMarker));
    jpeg += std::string("\x00\x11\x08", 3);
    // Height comes before width in a frame header, each high byte first: 480 is 0x01 0xe0.
    jpeg.push_back(static_cast<char>(height >> 8));
    jpeg.push_back(static_cast<char>(height & 0xff));
    jpeg.push_back(static_cast<char>(width >> 8));
    jpeg.push_back(static_cast<char>(width & 0xff));
    jpeg += std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
    return jpeg;
}

TEST(PictureHeaderTest, ReadsTheSizeOfPngAndJpegPictures) {
    auto png = ReadPictureHeader(Bytes(testing_support::PngOfSize(300, 200)));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->format, PictureHeader::Format::Png);
    EXPECT_EQ(png->width, 300);
    EXPECT_EQ(png->height, 200);
    // The largest size accepted; the next value up, 0x80000000, is among the refusals below.
    auto huge = ReadPictureHeader(Bytes(testing_support::PngOfSize(0x7fffffff, 1)));
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->width, 0x7fffffff);

    // The baseline and the progressive frame markers. Width and height differ, so reading them in
    // the wrong order would fail.
    for (uint8_t marker : {0xc0, 0xc2}) {
        auto jpeg = ReadPictureHeader(Bytes(Jpeg(marker, 640, 480)));
        ASSERT_TRUE(jpeg) << int(marker);
        EXPECT_EQ(jpeg->format, PictureHeader::Format::Jpeg);
        EXPECT_EQ(jpeg->width, 640);
        EXPECT_EQ(jpeg->height, 480);
    }
    auto wide = ReadPictureHeader(Bytes(Jpeg(0xc0, 65535, 10)));
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->width, 65535);
}

// A PNG needs 24 bytes to reach the end of its height (8 signature, 8 chunk length and type, 8
// size), so 23 are one too few. Taking 12 bytes off the JPEG removes the 10 after the size and the
// width itself.
TEST(PictureHeaderTest, RefusesWhatIsNoneOfThemOrIsCutShort) {
    const std::string png = testing_support::PngOfSize(16, 16);
    const std::string jpeg = Jpeg(0xc0, 16, 16);
    const std::vector<std::string> cases = {
        "",
        "GIF89a.........................",
        png.substr(0, 23),
        testing_support::PngOfSize(0, 16),
        testing_support::PngOfSize(16, 0x80000000u),
        jpeg.substr(0, jpeg.size() - 12),
        Jpeg(0xc4, 16, 16),  // a Huffman table, not a frame: no frame follows
        Jpeg(0xc0, 0, 16),
        std::string("\xff\xd8\xff\xda\x00\x02", 6),  // image data before any frame
        std::string("\xff\xd8\xff\xe0\x00\x01", 6),  // a segment length below 2
    };
    for (const std::string& bytes : cases) EXPECT_FALSE(ReadPictureHeader(Bytes(bytes))) << bytes.size();
}

}  // namespace
