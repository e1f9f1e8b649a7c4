/*
 * Acts as a visitor that fills a component from a JSON object: for a field the component names,
 * Take finds the key, a conversion checks the value, and the result is stored or a fault recorded.
 * The first fault goes into the shared ReadState and makes later Take calls return null, so the
 * remaining visits change nothing. References are only checked for shape here and queued in that
 * state for later resolution. Finish has to run after the component has visited its fields,
 * because it reports the keys that no visit asked for.
 */
#include "platform/engine/data/json_field_reader.h"

#include <cmath>
#include <limits>

#include "platform/engine/core/component.h"
#include "platform/engine/core/log.h"

namespace engine {

// The article is part of the text so that it fits straight into "expected ..., got ..." messages.
const char* JsonTypeName(const DocumentJson& value) {
    switch (value.type()) {
        case DocumentJson::value_t::null: return "null";
        case DocumentJson::value_t::object: return "an object";
        case DocumentJson::value_t::array: return "an array";
        case DocumentJson::value_t::string: return "a string";
        case DocumentJson::value_t::boolean: return "a boolean";
        case DocumentJson::value_t::number_integer:
        case DocumentJson::value_t::number_unsigned:
        case DocumentJson::value_t::number_float: return "a number";
        default: return "an unusable value";
    }
}

namespace {

// Non-negative integers may be stored as signed or unsigned, so both are accepted. A float is
// refused even when whole, such as 2.0.
bool IsIndex(const DocumentJson& v) { return v.is_number_unsigned() || (v.is_number_integer() && v.get<int64_t>() >= 0); }

std::string Expected(const char* what, const DocumentJson& got) { return std::string("expected ") + what + ", got " + JsonTypeName(got); }

// Gives 0 to 15 for a digit of either case, so 'b' is 11, and -1 for other characters.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// --- conversions ------------------------------------------------------------------------

bool JsonFieldReader::ReadInt(const DocumentJson& v, int32_t& out, std::string& fault) {
    // A double holds each int32_t value exactly, so one pair of bounds serves the integer and
    // float branches alike.
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    // Unsigned values have to be tested first, since is_number_integer is true for them too. Read
    // as int64_t, 18446744073709551615 would wrap to -1 and pass the range check.
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(hi)) {
            fault = "integer " + std::to_string(u) + " is out of range";
            return false;
        }
        out = static_cast<int32_t>(u);
        return true;
    }
    if (v.is_number_integer()) {
        int64_t i = v.get<int64_t>();
        if (i < lo || i > hi) {
            fault = "integer " + std::to_string(i) + " is out of range";
            return false;
        }
        out = static_cast<int32_t>(i);
        return true;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // A whole number written as a float is accepted, so 1e3 gives 1000, while 2.5 is refused.
        if (!std::isfinite(d) || d != std::trunc(d)) {
            fault = "expected an integer, got " + v.dump();
            return false;
        }
        // The range is checked before the cast because converting an out-of-range double to an
        // integer is undefined behaviour.
        if (d < lo || d > hi) {
            fault = "integer " + v.dump() + " is out of range";
            return false;
        }
        out = static_cast<int32_t>(d);
        return true;
    }
    fault = Expected("an integer", v);
    return false;
}

bool JsonFieldReader::ReadFloat(const DocumentJson& v, float& out, std::string& fault) {
    if (!v.is_number()) {
        fault = Expected("a number", v);
        return false;
    }
    double d = v.get<double>();
    // Compared as a double, before narrowing: 1e39 is finite here but beyond the largest float.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        fault = "number " + v.dump() + " is out of range";
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool JsonFieldReader::ReadVector2(const DocumentJson& v, Vector2& out, std::string& fault) {
    if (!v.is_array() || v.size() != 2) {
        fault = "expected [x, y], got " + (v.is_array() ? "an array of " + std::to_string(v.size()) : std::string(JsonTypeName(v)));
        return false;
    }
    // Filled locally first, so that a bad y does not leave the caller with a new x and an old y.
    Vector2 r;
    if (!ReadFloat(v[0], r.x, fault) || !ReadFloat(v[1], r.y, fault)) return false;
    out = r;
    return true;
}

bool JsonFieldReader::ReadVector3(const DocumentJson& v, Vector3& out, float defaultZ, std::string& fault) {
    if (!v.is_array() || (v.size() != 2 && v.size() != 3)) {
        fault = "expected [x, y] or [x, y, z], got " +
                (v.is_array() ? "an array of " + std::to_string(v.size()) : std::string(JsonTypeName(v)));
        return false;
    }
    // A third element overwrites the default z; with two elements it stays, so [1, 2] and a
    // default of 0 give (1, 2, 0).
    Vector3 r{0, 0, defaultZ};
    if (!ReadFloat(v[0], r.x, fault) || !ReadFloat(v[1], r.y, fault)) return false;
    if (v.size() == 3 && !ReadFloat(v[2], r.z, fault)) return false;
    out = r;
    return true;
}

// Accepts a hex string or an array of numbers. Hex channels always land in 0 to 1, but array
// channels are taken as written and not clamped.
bool JsonFieldReader::ReadColor(const DocumentJson& v, Color& out, std::string& fault) {
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') {
            fault = "colour \"" + EscapeForLog(s) + "\" is not #RRGGBB or #RRGGBBAA";
            return false;
        }
        // Alpha starts at 1, so the six-digit form gives an opaque colour.
        float channel[4] = {1, 1, 1, 1};
        // i steps over digit pairs after the '#' while k counts channels. The length is 7 or 9, so
        // s[i + 1] stays inside the string and k stays below 4. "#FF8000" gives 1, 128/255 (about
        // 0.502), 0 and the preset alpha of 1.
        for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
            int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) {
                fault = "colour \"" + EscapeForLog(s) + "\" has a character that is not a hex digit";
                return false;
            }
            channel[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = Color{channel[0], channel[1], channel[2], channel[3]};
        return true;
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) {
        fault = "expected a colour [r, g, b, a] or \"#RRGGBB(AA)\", got " +
                (v.is_array() ? "an array of " + std::to_string(v.size()) : std::string(JsonTypeName(v)));
        return false;
    }
    // With three elements, alpha keeps the value of a default-constructed Color.
    Color c;
    if (!ReadFloat(v[0], c.r, fault) || !ReadFloat(v[1], c.g, fault) || !ReadFloat(v[2], c.b, fault)) return false;
    if (v.size() == 4 && !ReadFloat(v[3], c.a, fault)) return false;
    out = c;
    return true;
}

// --- visitor ----------------------------------------------------------------------------

JsonFieldReader::JsonFieldReader(const DocumentJson& fields, std::string file, std::string path, Node* base,
                                 Component* component, ReadState& state)
    : fields_(fields), file_(std::move(file)), path_(std::move(path)), base_(base), component_(component),
      state_(state) {}

// Null means that the key is absent or that the read has already failed; in both cases the caller
// leaves its field alone. A key present with a JSON null is different: it returns a pointer to
// that null, which plain fields then refuse as a wrong type. The key is marked seen before its
// value is checked, so Finish complains only about names that no visit used.
const DocumentJson* JsonFieldReader::Take(const char* name) {
    if (state_.error) return nullptr;
    auto it = fields_.find(name);
    if (it == fields_.end()) return nullptr;
    seen_.insert(name);
    return &*it;
}

// Points the error at the field's own place in the document. The state keeps only the first error,
// so a later call does not replace it.
void JsonFieldReader::Fail(const char* name, const std::string& fault) {
    state_.Fail(file_, JsonPointer(path_, name), "field '" + std::string(name) + "': " + fault);
}

void JsonFieldReader::Refuse(const char* name, const std::string& fault) { Fail(name, fault); }

// For faults deeper than the field itself, such as one list element. The path must already be
// complete, and the message should name the field, as nothing is added here.
void JsonFieldReader::FailAt(const std::string& path, const std::string& fault) { state_.Fail(file_, path, fault); }

void JsonFieldReader::Field(const char* name, bool& value) {
    const DocumentJson* v = Take(name);
    if (!v) return;
    // No conversion is made from other types, so 0, 1 and "true" are refused.
    if (!v->is_boolean()) return Fail(name, Expected("true or false", *v));
    value = v->get<bool>();
}

void JsonFieldReader::Field(const char* name, int32_t& value) {
    const DocumentJson* v = Take(name);
    if (!v) return;
    std::string fault;
    // ReadInt writes to the field only on success, so a refused value leaves the old one in place.
    if (!ReadInt(*v, value, fault)) Fail(name, fault);
}

void JsonFieldReader::Field(const char* name, float& value) {
    const DocumentJson* v = Take(name);
    if (!v) return;
    std::string fault;
    if (!ReadFloat(*v, value, fault)) Fail(name, fault);
}

void JsonFieldReader::Field(const char* name, std::string& value) {
    const DocumentJson* v = Take(name);
    if (!v) return;
    if (!v->is_string()) return Fail(name, Expected("a string", *v));
    value = v->get<std::string>();
}

void JsonFieldReader::Field(const char* name, Vector2& value) {
    const DocumentJson* v = Take(name);
    if (!v) return;
    std::string fault;
    if (!ReadVector2(*v, value, fault)) Fail(name, fault);
}

void JsonFieldReader::Field(const char* name, Vector3& value) {
    const DocumentJson* v = Take(name);
    if (!v) return;
    std::string fault;
    // A missing z becomes 0 and does not keep the current value: [1, 2] read over (7, 8, 9) gives
    // (1, 2, 0).
    if (!ReadVector3(*v, value, 0.0f, fault)) Fail(name, fault);
}

void JsonFieldReader::Field(const char* name, Color& value) {
    const DocumentJson* v = Take(name);
    if (!v) return;
    std::string fault;
    if (!ReadColor(*v, value, fault)) Fail(name, fault);
}

namespace {

// Reads every element or nothing, so a bad element leaves the field as it was.
template <class T, class ReadOne>
bool ReadList(const DocumentJson& v, std::vector<T>& out, ReadOne readOne, std::string& fault, size_t& badIndex) {
    if (!v.is_array()) {
        fault = Expected("an array", v);
        // Marks a fault of the value as a whole, which FailList reports against the field and not
        // against an element.
        badIndex = SIZE_MAX;
        return false;
    }
    std::vector<T> list(v.size());
    for (size_t i = 0; i < v.size(); ++i)
        if (!readOne(v[i], list[i], fault)) {
            badIndex = i;
            return false;
        }
    // The new list replaces the old one without merging, so an empty array empties the field.
    out = std::move(list);
    return true;
}

}  // namespace

// An element fault is located one level below the field: element 2 of "points" is reported at the
// field's pointer followed by /2.
void JsonFieldReader::FailList(const char* name, size_t badIndex, const std::string& fault) {
    if (badIndex == SIZE_MAX)
        Fail(name, fault);
    else
        FailAt(JsonPointer(JsonPointer(path_, name), badIndex),
               "field '" + std::string(name) + "' element " + std::to_string(badIndex) + ": " + fault);
}

void JsonFieldReader::Field(const char* name, std::vector<int32_t>& value) {
    const DocumentJson* v = Take(name);
    std::string fault;
    size_t bad = 0;
    if (v && !ReadList(*v, value, ReadInt, fault, bad)) FailList(name, bad, fault);
}

void JsonFieldReader::Field(const char* name, std::vector<float>& value) {
    const DocumentJson* v = Take(name);
    std::string fault;
    size_t bad = 0;
    if (v && !ReadList(*v, value, ReadFloat, fault, bad)) FailList(name, bad, fault);
}

void JsonFieldReader::Field(const char* name, std::vector<Vector2>& value) {
    const DocumentJson* v = Take(name);
    std::string fault;
    size_t bad = 0;
    if (v && !ReadList(*v, value, ReadVector2, fault, bad)) FailList(name, bad, fault);
}

void JsonFieldReader::Field(const char* name, std::vector<std::string>& value) {
    // Has the same signature as the static conversions, so ReadList can treat strings like the
    // other element types.
    auto readString = [](const DocumentJson& e, std::string& out, std::string& fault) {
        if (!e.is_string()) {
            fault = Expected("a string", e);
            return false;
        }
        out = e.get<std::string>();
        return true;
    };
    const DocumentJson* v = Take(name);
    std::string fault;
    size_t bad = 0;
    if (v && !ReadList(*v, value, readString, fault, bad)) FailList(name, bad, fault);
}

// Removes what an earlier read queued for this field, so that a later document layer overrides it.
// A list field may have many entries in the pending list but has one pair in the set, so a single
// erase there matches removing them all here.
void JsonFieldReader::DropPending(const char* name) {
    // When nothing was queued for the field, the scan of the pending list is skipped.
    if (!state_.pendingFields.erase({component_, name})) return;
    auto& pending = state_.pending;
    size_t kept = 0;
    for (size_t i = 0; i < pending.size(); ++i)
        if (!(pending[i].component == component_ && pending[i].field == name)) {
            // Entries to keep are shifted down in order: dropping A from A, B, A, C leaves B, C.
            // The test avoids moving an entry onto itself.
            if (kept != i) pending[kept] = std::move(pending[i]);
            ++kept;
        }
    pending.resize(kept);
}

// Checks the shape of one reference and queues it without looking up the target, because the tree
// may not be complete yet. A null is the exception: there is nothing to resolve, so the slot is
// cleared immediately.
void JsonFieldReader::QueueRef(const char* name, const DocumentJson& v, RefSlot slot, const std::string& path) {
    if (v.is_null()) {
        slot.set(slot.ref, nullptr);
        return;
    }
    const std::string what = "field '" + std::string(name) + "': ";
    if (!v.is_object()) return FailAt(path, what + "expected {\"ref\": \"<path>\"} or null, got " + JsonTypeName(v));
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string& key = it.key();
        if (key == "ref" || key == "component") continue;
        // Instance ids count as a known key only when the state allows them; otherwise "object" is
        // reported like a misspelt key.
        if (key == "object" && state_.allowInstanceIds) continue;
        return FailAt(JsonPointer(path, key), what + "unknown key " + QuoteForLog(key) + " in a reference");
    }
    auto ref = v.find("ref");
    auto object = v.find("object");
    if (object != v.end()) {
        // An instance id names its target alone, so it cannot be combined with a path or a
        // component index.
        if (ref != v.end() || v.contains("component") || !object->is_number_integer())
            return FailAt(path, what + "malformed instance reference");
    } else if (ref == v.end()) {
        return FailAt(path, what + "a reference needs \"ref\"");
    } else if (ref->is_array()) {
        // The array form lists child indices from the base node downwards, as DocumentWriter
        // writes it when names are ambiguous. The fault points at the exact bad step.
        for (size_t i = 0; i < ref->size(); ++i)
            if (!IsIndex((*ref)[i]))
                return FailAt(JsonPointer(JsonPointer(path, "ref"), i), what + "a child index must be a whole number of 0 or more");
    } else if (!ref->is_string()) {
        return FailAt(JsonPointer(path, "ref"), what + "expected a node path, got " + JsonTypeName(*ref));
    }
    // The index is optional for a component slot, but a node slot must not have one.
    if (auto component = v.find("component"); component != v.end()) {
        if (slot.isNode) return FailAt(JsonPointer(path, "component"), what + "a node reference takes no \"component\"");
        if (!IsIndex(*component))
            return FailAt(JsonPointer(path, "component"), what + "\"component\" must be a component index of 0 or more");
    }
    // The base node, file and path travel with the entry, because resolution happens after this
    // reader's work and needs them to find the target and to place errors.
    state_.pending.push_back(PendingRef{component_, name, slot, base_, v, file_, path});
    state_.pendingFields.insert({component_, name});
}

void JsonFieldReader::RefField(const char* name, RefSlot slot) {
    const DocumentJson* v = Take(name);
    if (!v) return;
    // Has to come before queuing, even for a null: an older queued entry would otherwise be
    // resolved later and fill the slot that was just cleared.
    DropPending(name);
    QueueRef(name, *v, slot, JsonPointer(path_, name));
}

void JsonFieldReader::RefListField(const char* name, std::vector<RefSlot> /*slots*/,
                                   const std::function<std::vector<RefSlot>(size_t)>& resize) {
    const DocumentJson* v = Take(name);
    if (!v) return;
    if (!v->is_array()) return Fail(name, Expected("an array of references", *v));
    // Earlier queued entries point into the list that resize replaces.
    DropPending(name);
    // The list takes its new size at once, while its references are filled in later. resize must
    // not return more slots than it was asked for, since each slot reads the array element at the
    // same index.
    std::vector<RefSlot> slots = resize(v->size());
    const std::string path = JsonPointer(path_, name);
    // Stops after the first bad element, as only the first error is kept.
    for (size_t i = 0; i < slots.size() && !state_.error; ++i) QueueRef(name, (*v)[i], slots[i], JsonPointer(path, i));
}

void JsonFieldReader::Finish() {
    if (state_.error) return;
    // Reports the first unknown key in document order and ignores any others.
    for (auto it = fields_.begin(); it != fields_.end(); ++it)
        if (!seen_.count(it.key())) {
            state_.Fail(file_, JsonPointer(path_, it.key()),
                        "unknown field " + QuoteForLog(it.key()) + " for component type '" + component_->TypeName() + "'");
            return;
        }
}

}  // namespace engine
