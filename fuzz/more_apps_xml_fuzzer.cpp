// Reads arbitrary bytes as the cross-promotion list, as the server or a damaged cache may
// send it, and checks what is taken: at most 64 entries, each priority 0 to 100, each scale
// above 0 and at most 1, both links https addresses; a refused file gives no entries and a
// short reason without a byte of the file's own. The rotation built from what was taken has
// one slot per unit of priority, and every slot finds an entry of its priority.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/engine/core/random.h"
#include "services/cross_promotion/more_apps_list.h"
#include "services/plugin/web_address.h"

namespace {

using fuzz::Check;
using namespace ToviPlugin;

// Reasons are fixed English, with numbers at most: no input gets into them.
bool PlainReason(const std::string& reason) {
    if (reason.size() > 200) return false;
    return std::all_of(reason.begin(), reason.end(), [](char c) { return c >= 0x20 && c < 0x7f && c != '<'; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const MoreAppsList list = ReadMoreAppsList(text);
    if (!list.Read()) {
        Check(list.entries.empty());
        Check(PlainReason(list.refused));
        return 0;
    }
    Check(list.entries.size() <= MAX_LIST_ENTRIES);
    for (const std::string& problem : list.problems) Check(PlainReason(problem));
    int total = 0;
    for (const XmlContent& entry : list.entries) {
        Check(entry.priority >= 0 && entry.priority <= MAX_PRIORITY);
        Check(entry.scale > 0.0f && entry.scale <= 1.0f);
        Check(IsWebAddress(entry.buttonDownloadLink, WebSchemes::HttpsOnly));
        Check(IsWebAddress(entry.buttonClickLink, WebSchemes::HttpsOnly));
        total += entry.priority;
    }
    engine::Random random(size);
    const std::vector<int> rotation = BuildRotation(list.entries, random);
    Check(rotation.size() == static_cast<size_t>(total));
    for (size_t slot = 0; slot < rotation.size(); ++slot) {
        const XmlContent* entry = EntryForSlot(list.entries, rotation, static_cast<int>(slot));
        Check(entry != nullptr && entry->priority == rotation[slot]);
    }
    Check(EntryForSlot(list.entries, rotation, static_cast<int>(rotation.size())) == nullptr);
    return 0;
}
