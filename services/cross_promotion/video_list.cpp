/*
 * Turns the XML text of the video list into entries ready for use. Faults of the whole document,
 * such as its size, syntax or root element, end the reading with an empty result, while a fault in
 * one Link skips only that entry. Each entry passes its address checks before the referral tag is
 * joined, and the joined address is checked once more.
 */
#include "services/cross_promotion/video_list.h"

#include <pugixml.hpp>

#include <cstring>
#include <string>

#include "platform/engine/core/log.h"
#include "services/plugin/web_address.h"

namespace ToviPlugin {

namespace {

constexpr const char* CONTEXT = "MoreAppsVideo";

}  // namespace

std::vector<URL> ReadVideoList(std::string_view xml, std::string_view referral, engine::Log& log) {
    std::vector<URL> entries;
    // Tested before parsing, so an oversized text costs no parse; exactly 262144 bytes is still
    // read.
    if (xml.size() > MAX_VIDEO_LIST_BYTES) {
        log.Warning("The video list is " + std::to_string(xml.size()) + " bytes, more than the " +
                        std::to_string(MAX_VIDEO_LIST_BYTES) + " read",
                    CONTEXT);
        return entries;
    }
    pugi::xml_document document;
    // No DOCTYPE is taken in (parse_doctype is off by default) and no entity beyond XML's
    // own is expanded, so a list cannot grow in the reading.
    const pugi::xml_parse_result parsed =
        document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        log.Warning("The video list is not XML: " + std::string(parsed.description()) + " at byte " +
                        std::to_string(parsed.offset),
                    CONTEXT);
        return entries;
    }
    const pugi::xml_node root = document.document_element();
    if (std::strcmp(root.name(), "LOAD") != 0) {
        log.Warning("The video list's root element is " + engine::QuoteForLog(root.name()) + ", not 'LOAD'", CONTEXT);
        return entries;
    }
    int place = 0;
    for (const pugi::xml_node link : root.children("Link")) {
        // Raised before any check, so skipped entries count: if the first of three is bad, the
        // next is still reported as entry 2.
        ++place;
        URL entry;
        // The name is not checked, so an entry without AppName is kept with an empty one.
        entry.AppName = link.attribute("AppName").as_string();
        entry.VideoLink = link.attribute("VideoLink").as_string();
        const std::string appLink = link.attribute("AppLink").as_string();
        const std::string which = "Video list entry " + std::to_string(place);
        if (const char* problem = WebAddressProblem(entry.VideoLink, WebSchemes::HttpsOnly)) {
            log.Warning(which + " skipped: its VideoLink is not an https address (" + problem + ")", CONTEXT);
            continue;
        }
        // Tests the link as the list gives it; the tag is joined only to a link that has passed.
        if (!IsHttpsStoreLink(appLink)) {
            log.Warning(which + " skipped: its AppLink is not an https address of a store", CONTEXT);
            continue;
        }
        entry.AppLink = WithReferral(appLink, referral);
        // Joining changes the text already checked, so the result has to pass the address rules
        // itself.
        if (const char* problem = WebAddressProblem(entry.AppLink, WebSchemes::HttpsOnly)) {
            log.Warning(which + " skipped: its AppLink with the referral tag is not an address (" + problem + ")",
                        CONTEXT);
            continue;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace ToviPlugin
