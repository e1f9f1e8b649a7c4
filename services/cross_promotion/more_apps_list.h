#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Random;
}

namespace ToviPlugin {

/// One entry of the cross-promotion list: an `Img` element of the list file.
struct XmlContent {
    /// How many of the rotation's slots the entry fills ("priority").
    int priority = 0;
    /// Side of the square button as a share of the screen height ("scale").
    float scale = 0.0f;
    /// Corner of the screen: "topleft", "topright", "bottomleft" or "bottomright" ("Align").
    std::string align;
    /// Address of the thumbnail picture ("Imagelink").
    std::string buttonDownloadLink;
    /// Address of the page a tap opens ("ImageClicklink").
    std::string buttonClickLink;

    /// "priority = p scale = s align = a button = d click = c", for diagnostics.
    std::string ToString() const;
};

/// An `Img` element in `LOAD` stands for an `XmlContent`; the list file holds up to this many.
inline constexpr size_t MAX_LIST_ENTRIES = 64;
/// The largest priority an entry may have, so the rotation stays small.
inline constexpr int MAX_PRIORITY = 100;
/// Longest list file taken, in bytes.
inline constexpr size_t MAX_LIST_BYTES = 256 * 1024;

/// What reading a list file gave: the entries in file order, and what was wrong. A file
/// that is not XML, or whose root is not `LOAD`, gives no entries and `refused` set; an
/// entry with a bad attribute is left out and named in `problems`, the others stay.
struct MoreAppsList {
    std::vector<XmlContent> entries;
    /// Why the whole file was refused; empty when it was read.
    std::string refused;
    /// One line per entry left out ("entry 2: priority is not a whole number from 0 to 100").
    std::vector<std::string> problems;

    bool Read() const { return refused.empty(); }
};

/// Reads a list file (pugixml's DOM reader, which expands no entities of a document type):
/// every direct child `Img` of the root `LOAD`, in order; other elements are ignored.
/// "priority" is a whole number from 0 to MAX_PRIORITY, "scale" a decimal number with "."
/// above 0 and at most 1, "Imagelink" and "ImageClicklink" https addresses; "Align" is any
/// text (an unknown corner keeps the button where it is). Messages never quote the file.
MoreAppsList ReadMoreAppsList(std::string_view text);

/// The rotation: entry k fills `priority` slots with its own priority, in list order, then
/// the slots are shuffled in place (for each j, a uniformly random b with j <= b < n is
/// swapped with it).
std::vector<int> BuildRotation(const std::vector<XmlContent>& entries, engine::Random& random);

/// The entry for rotation slot `index`: the first one, in list order, whose priority is the
/// slot's value; null when `index` is past the rotation or nothing matches.
const XmlContent* EntryForSlot(const std::vector<XmlContent>& entries, const std::vector<int>& rotation, int index);

}  // namespace ToviPlugin
