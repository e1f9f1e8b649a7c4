/*
 * Reads the XML list of promoted apps and builds a shuffled rotation in which an app's priority
 * sets how often it appears. ReadMoreAppsList refuses the whole text when it is too large, is not
 * XML or has the wrong root, but a bad entry is only skipped and noted in problems. BuildRotation
 * turns the accepted entries into slots that hold priorities, and EntryForSlot maps a slot back to
 * its entry. Both must be given the same entries for the slots to match.
 */
#include "services/cross_promotion/more_apps_list.h"

#include <charconv>
#include <cmath>
#include <pugixml.hpp>

#include "platform/engine/core/random.h"
#include "services/plugin/web_address.h"

namespace ToviPlugin {

namespace {

bool ParsePriority(std::string_view text, int& value) {
    // Three digits are enough for 100 and cannot overflow an int. "007" reads as 7, "101" fails
    // the upper limit and "1000" fails here.
    if (text.empty() || text.size() > 3) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size() && value <= MAX_PRIORITY;
}

// Digits with at most one "." among them, whatever the running locale says.
bool ParseScale(std::string_view text, float& value) {
    if (text.empty() || text.size() > 16) return false;
    bool point = false;
    bool digit = false;
    // Keeps out the signs, exponents and words such as "inf" that from_chars would accept. "0.75"
    // and ".5" pass; "1e-3" does not.
    for (char c : text) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            digit = true;
        } else {
            return false;
        }
    }
    // A lone "." gets through the loop and is stopped here.
    if (!digit) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size() && std::isfinite(value) && value > 0.0f &&
           value <= 1.0f;
}

// Returns the first problem found, or null when the entry is complete. Priority and scale are
// written while checking, so after a problem the entry is only partly filled and must be dropped.
// Any Align text is accepted, even an empty one.
const char* EntryProblem(const pugi::xml_node& img, XmlContent& entry) {
    const pugi::xml_attribute priority = img.attribute("priority");
    const pugi::xml_attribute scale = img.attribute("scale");
    const pugi::xml_attribute align = img.attribute("Align");
    const pugi::xml_attribute image = img.attribute("Imagelink");
    const pugi::xml_attribute click = img.attribute("ImageClicklink");
    if (!priority || !ParsePriority(priority.value(), entry.priority))
        return "priority is not a whole number from 0 to 100";
    if (!scale || !ParseScale(scale.value(), entry.scale)) return "scale is not a number above 0 and at most 1";
    if (!align) return "Align is missing";
    if (!image || !IsWebAddress(image.value(), WebSchemes::HttpsOnly)) return "Imagelink is not an https address";
    if (!click || !IsWebAddress(click.value(), WebSchemes::HttpsOnly))
        return "ImageClicklink is not an https address";
    entry.align = align.value();
    entry.buttonDownloadLink = image.value();
    entry.buttonClickLink = click.value();
    return nullptr;
}

}  // namespace

std::string XmlContent::ToString() const {
    // to_string prints a float with six decimals, so a scale of 0.5 appears as 0.500000.
    return "priority = " + std::to_string(priority) + " scale = " + std::to_string(scale) + " align = " + align +
           " button = " + buttonDownloadLink + " click = " + buttonClickLink;
}

MoreAppsList ReadMoreAppsList(std::string_view text) {
    MoreAppsList list;
    if (text.size() > MAX_LIST_BYTES) {
        list.refused = "it is larger than 256 KiB";
        return list;
    }
    pugi::xml_document document;
    // The default set of the DOM reader: the five predefined entities and character
    // references only; a document type is skipped, never expanded.
    const pugi::xml_parse_result parsed =
        document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        list.refused = std::string("it is not XML (") + parsed.description() + " at byte " +
                       std::to_string(parsed.offset) + ")";
        return list;
    }
    const pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) != "LOAD") {
        list.refused = "its root element is not LOAD";
        return list;
    }
    size_t index = 0;
    for (const pugi::xml_node& img : root.children("Img")) {
        // Counts skipped entries as well, so the number in a problem message is the entry's place
        // among the Img elements, starting from 1.
        ++index;
        // The limit applies to accepted entries; those skipped for a problem do not use up a
        // place.
        if (list.entries.size() == MAX_LIST_ENTRIES) {
            list.problems.push_back("entries after the 64th are left out");
            break;
        }
        XmlContent entry;
        if (const char* problem = EntryProblem(img, entry)) {
            list.problems.push_back("entry " + std::to_string(index) + ": " + problem);
            continue;
        }
        list.entries.push_back(std::move(entry));
    }
    return list;
}

std::vector<int> BuildRotation(const std::vector<XmlContent>& entries, engine::Random& random) {
    std::vector<int> slots;
    // An entry gets as many slots as its priority: priorities 3 and 1 give 3, 3, 3, 1, so the
    // first fills three of four turns. Priority 0 gets no slot.
    for (const XmlContent& entry : entries) slots.insert(slots.end(), static_cast<size_t>(entry.priority), entry.priority);
    const auto count = static_cast<int32_t>(slots.size());
    // A Fisher-Yates shuffle: slot j is swapped with a random one from j to the end. Range leaves
    // out count, which keeps the index inside the vector, and an empty rotation skips the loop.
    for (int32_t j = 0; j < count; ++j) std::swap(slots[j], slots[random.Range(j, count)]);
    return slots;
}

const XmlContent* EntryForSlot(const std::vector<XmlContent>& entries, const std::vector<int>& rotation, int index) {
    if (index < 0 || static_cast<size_t>(index) >= rotation.size()) return nullptr;
    // Slots hold priorities, not positions, so the first entry in list order with that priority is
    // returned.
    for (const XmlContent& entry : entries)
        if (entry.priority == rotation[index]) return &entry;
    return nullptr;
}

}  // namespace ToviPlugin
