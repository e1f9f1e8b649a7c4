/*
 * Turns JSON text into a detached node tree in two passes: the first creates nodes, components and
 * plain field values, the second binds the references collected on the way. Read drives both.
 * BuildNode recurses through AddChildren for child nodes and through ExpandTemplate for template
 * instances, and Resolve then walks the finished tree. The passes share state_, which holds the
 * pending references and the error; once that error is set, callers unwind by returning false or
 * null. templateStack_ and nodeCount_ also last for the reader's lifetime, so a reader is meant
 * for a single Read.
 */
#include "platform/engine/data/document_reader.h"


#include "platform/engine/core/component.h"
#include "platform/engine/core/engine_core.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/device/json_text.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/core/type_registry.h"

namespace engine {

namespace {

bool Has(const DocumentJson& j, const char* key) { return j.find(key) != j.end(); }

// Where in the text a byte offset lies, counting from 1.
void LineAndColumn(const std::string& text, size_t byte, size_t& line, size_t& column) {
    line = 1;
    column = 1;
    // The parser counts bytes from 1, so the bytes before the fault number byte - 1. Zero is
    // handled apart because the unsigned subtraction would wrap, and the cap at text.size() covers
    // a fault reported at the end of the input.
    size_t end = std::min(byte == 0 ? 0 : byte - 1, text.size());
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

// nlohmann's message is "[json.exception.parse_error.101] parse error at line L, column C: reason".
std::string ParseReason(const std::string& what) {
    size_t at = what.find("column ");
    if (at != std::string::npos) {
        size_t colon = what.find(": ", at);
        if (colon != std::string::npos) return what.substr(colon + 2);
    }
    size_t bracket = what.find("] ");
    return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

// Names, keys and paths come from the document: escaped and cut for the message.
std::string Quoted(const std::string& s) { return QuoteForLog(s); }

// "component 'IEGround'" when the field's type is registered, else a plain description.
std::string HeldType(const RefSlot& slot) {
    const std::string& name = TypeRegistry::Instance().NameOf(slot.type);
    if (slot.isNode) return "a node";
    return name.empty() ? "a component of the type this field holds" : "component " + Quoted(name);
}


}  // namespace

DocumentReader::DocumentReader(EngineCore& engine, Resources& resources, bool allowInstanceIds)
    : engine_(engine), resources_(resources) {
    // The flag sits in state_ because that is what every field reader is handed, so it holds for
    // fields inside expanded templates as well as for the document's own.
    state_.allowInstanceIds = allowInstanceIds;
}

// Returns false so that a bool method can report and leave in one statement; methods that return a
// pointer call it and then return null themselves.
bool DocumentReader::Fail(const std::string& file, const std::string& path, std::string message) {
    state_.Fail(file, path, std::move(message));
    return false;
}

// --- parsing ----------------------------------------------------------------------------

std::optional<DocumentJson> DocumentReader::Parse(const std::string& text, const std::string& file,
                                          std::optional<DocumentError>& error) {
    try {
        DocumentJson parsed = DocumentJson::parse(text, nullptr, true, false);
        // The parser keeps the last of repeated keys without a word.
        if (std::optional<std::string> repeated = FindRepeatedKey(text)) {
            error = DocumentError{file, *repeated, "key appears more than once in the same object"};
            return std::nullopt;
        }
        return parsed;
    } catch (const DocumentJson::parse_error& e) {
        // parse_error is caught ahead of its base class exception because it alone carries a byte
        // offset to turn into a line and column. The handler below has no position to give.
        size_t line = 0, column = 0;
        LineAndColumn(text, e.byte, line, column);
        error = DocumentError{file, "",
                              "bad JSON at line " + std::to_string(line) + ", column " + std::to_string(column) +
                                  ": " + JsonErrorForLog(ParseReason(e.what()))};
    } catch (const DocumentJson::exception& e) {
        error = DocumentError{file, "", "bad JSON: " + JsonErrorForLog(e.what())};
    }
    return std::nullopt;
}

bool DocumentReader::IsResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    size_t start = 0;
    // The bound is <= so that a trailing slash is noticed. For "Props/" the second round starts at
    // 6, the length of the path, finds an empty part and refuses it; with < the loop would end and
    // accept the path.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    // The split above looks at "/" alone, so "C:/Cup" or "..\Cup" would pass it as ordinary names.
    // This scan refuses the drive colon, the backslash and an embedded NUL wherever they stand.
    for (char c : path)
        if (c == '\\' || c == '\0' || c == ':') return false;
    return true;
}

// --- building ---------------------------------------------------------------------------

BuildResult DocumentReader::Read(const DocumentJson& document, const std::string& file, DocumentKind kind,
                                 const std::string& resourcePath) {
    // Puts the document itself at the bottom of the stack, where ExpandTemplate looks for cycles.
    // It is not popped, and a document given without a resource path simply has no entry.
    if (!resourcePath.empty()) templateStack_.push_back(resourcePath);
    std::unique_ptr<Node> root;
    // A screen's root may carry nothing but "name" and "children". A value that is not an object
    // skips this test and is refused by BuildNode, which names the type it got.
    if (kind == DocumentKind::Screen && document.is_object() &&
        !CheckKeys(document, file, "", {"name", "children"}, "a screen document's root (it only names the screen; "
                                                               "put components and transforms on its children)")) {
        return {nullptr, state_.error};
    }
    root = BuildNode(document, file, "", nullptr, 0);
    // References wait until the whole tree stands, because a field may name a node that is built
    // later, such as a following sibling. The outcome is read from state_.error, so Resolve's
    // return value is not needed here.
    if (!state_.error) Resolve();
    if (state_.error) return {nullptr, state_.error};
    return {std::move(root), std::nullopt};
}

bool DocumentReader::CheckKeys(const DocumentJson& j, const std::string& file, const std::string& path,
                               std::initializer_list<const char*> allowed, const char* what) {
    // Callers make sure that j is an object first, since key() throws on an iterator over an
    // array. An empty object passes.
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* a : allowed) known = known || it.key() == a;
        if (!known) return Fail(file, JsonPointer(path, it.key()), "unknown key " + Quoted(it.key()) + " in " + what);
    }
    return true;
}

// Gets the node from a template or creates it, then applies the entry's own keys on top in a fixed
// order: node keys, components, overrides, children. A null base marks the root of a document or
// template, which then becomes the base for everything below it.
std::unique_ptr<Node> DocumentReader::BuildNode(const DocumentJson& j, const std::string& file, const std::string& path,
                                                Node* base, int depth) {
    if (state_.error) return nullptr;
    if (!j.is_object()) {
        Fail(file, path, std::string("expected a node object, got ") + JsonTypeName(j));
        return nullptr;
    }
    // The root has depth 0, so depth 128 is still accepted and 129 is refused. A template's root
    // is built one level below the instance that uses it, so every nested template costs a level
    // even though it adds no parent node.
    if (depth > MAX_DEPTH) {
        Fail(file, path, "nodes are nested more than " + std::to_string(MAX_DEPTH) + " levels deep");
        return nullptr;
    }
    // Counts calls, before anything is created. An instance counts twice, once for its own entry
    // and once for the template's root, though both yield the same node. The limit matters because
    // templates multiply: five levels of ten instances each already make 100000 nodes at the
    // bottom.
    if (++nodeCount_ > MAX_NODES) {
        Fail(file, path, "the document expands to more than " + std::to_string(MAX_NODES) + " nodes");
        return nullptr;
    }

    const bool instance = Has(j, "template");
    if (instance) {
        if (!CheckKeys(j, file, path,
                       {"template", "name", "tag", "layer", "active", "transform", "components", "overrides", "children"},
                       "a template instance"))
            return nullptr;
    } else if (!CheckKeys(j, file, path, {"name", "tag", "layer", "active", "transform", "components", "children"},
                          "a node")) {
        return nullptr;
    }

    std::unique_ptr<Node> node;
    auto name = j.find("name");
    if (name != j.end() && !name->is_string()) {
        Fail(file, JsonPointer(path, "name"), std::string("expected a string, got ") + JsonTypeName(*name));
        return nullptr;
    }
    if (instance) {
        node = ExpandTemplate(j["template"], file, JsonPointer(path, "template"), depth);
        if (!node) return nullptr;
        // An instance may leave out its name and then keeps the one from the template's root; a
        // plain node has nothing to fall back on, so there the name is required.
        if (name != j.end()) node->SetName(name->get<std::string>());
    } else {
        if (name == j.end()) {
            Fail(file, path, "a node needs a \"name\"");
            return nullptr;
        }
        node = engine_.CreateDetachedNode(name->get<std::string>());
    }

    // Paths in this node's own entries are relative to the root of the document that
    // wrote them; for a document's root that is the node itself.
    Node* self = node.get();
    // Children receive b unchanged, so a reference written three levels down still starts at the
    // document's root. For an instance, b belongs to the document that uses the template, while
    // references inside the template start at the instance.
    Node* b = base ? base : self;
    // Runs after the template has been expanded, so the values given on the instance replace those
    // the template set.
    if (!ApplyNodeKeys(*self, j, file, path)) return nullptr;
    if (auto c = j.find("components"); c != j.end() && !AddComponents(*self, *c, file, JsonPointer(path, "components"), b, instance))
        return nullptr;
    // Overrides come before the instance's own children are attached, so their paths are matched
    // against the template's nodes alone. An added child with the same name as a template child
    // cannot make an override path ambiguous.
    if (auto o = j.find("overrides"); o != j.end() && !ApplyOverrides(*self, *o, file, JsonPointer(path, "overrides"), b))
        return nullptr;
    if (auto c = j.find("children"); c != j.end() && !AddChildren(*self, *c, file, JsonPointer(path, "children"), b, depth))
        return nullptr;
    return node;
}

const DocumentReader::Template* DocumentReader::LoadTemplate(const std::string& resourcePath, const std::string& file,
                                                             const std::string& path) {
    // The returned pointer stays in use while the template is being built, and nested templates
    // may be inserted meanwhile. std::map keeps its elements in place on insertion; a container
    // that moves them would leave the caller with a dangling pointer.
    if (auto it = templates_.find(resourcePath); it != templates_.end()) return &it->second;
    auto found = resources_.Find(resourcePath, ResourceKind::Document);
    if (!found) {
        Fail(file, path, "template " + Quoted(resourcePath) + " not found");
        return nullptr;
    }
    auto text = resources_.ReadText(resourcePath, ResourceKind::Document);
    if (!text) {
        Fail(file, path, "template " + Quoted(resourcePath) + " could not be read");
        return nullptr;
    }
    std::string templateFile = found->string();
    // A syntax error lands directly in state_.error under the template's own file name, so the
    // position refers to the template's text and not to the document that uses it.
    auto json = Parse(*text, templateFile, state_.error);
    if (!json) return nullptr;
    auto [it, inserted] = templates_.emplace(resourcePath, Template{templateFile, std::move(*json)});
    return &it->second;
}

std::unique_ptr<Node> DocumentReader::ExpandTemplate(const DocumentJson& value, const std::string& file,
                                                     const std::string& path, int depth) {
    if (!value.is_string()) {
        Fail(file, path, std::string("expected a template resource path, got ") + JsonTypeName(value));
        return nullptr;
    }
    const std::string resourcePath = value.get<std::string>();
    if (!IsResourcePath(resourcePath)) {
        Fail(file, path, "template path " + Quoted(resourcePath) +
                             " is not a resource path (relative, \"/\"-separated, no \".\" or \"..\" parts)");
        return nullptr;
    }
    // Only templates still being expanded count as a cycle, so two siblings may use the same one.
    // With A and B open, meeting A again gives "template cycle: A -> B -> A".
    for (const std::string& open : templateStack_)
        if (open == resourcePath) {
            std::string chain;
            for (const std::string& s : templateStack_) chain += s + " -> ";
            Fail(file, path, "template cycle: " + chain + resourcePath);
            return nullptr;
        }
    const Template* t = LoadTemplate(resourcePath, file, path);
    if (!t) {
        // A fault in another file says nothing about how that file was reached, so the place of
        // use is added. Each level does this while unwinding: a fault in C, used by B, used by A,
        // lists the use in B first and then the one in A. A fault in this same file already has
        // its path.
        if (state_.error && state_.error->file != file)
            state_.error->message += " (template " + Quoted(resourcePath) + " used by " + file + " " + path + ")";
        return nullptr;
    }
    templateStack_.push_back(resourcePath);
    // The template's own references are relative to its root, which is this instance.
    auto node = BuildNode(t->json, t->file, "", nullptr, depth + 1);
    // Popped before the result is looked at, so the stack is balanced on failure too and a later
    // sibling may use the template again.
    templateStack_.pop_back();
    if (!node && state_.error && state_.error->file != file)
        state_.error->message += " (template " + Quoted(resourcePath) + " used by " + file + " " + path + ")";
    return node;
}

// Serves plain nodes, instances and override patches alike. Keys that are absent leave the node
// untouched, which is what lets an instance or a patch change one property and keep the rest.
// "name" is left to BuildNode.
bool DocumentReader::ApplyNodeKeys(Node& node, const DocumentJson& j, const std::string& file, const std::string& path) {
    if (auto tag = j.find("tag"); tag != j.end()) {
        if (!tag->is_string())
            return Fail(file, JsonPointer(path, "tag"), std::string("expected a string, got ") + JsonTypeName(*tag));
        node.SetTag(tag->get<std::string>());
    }
    if (auto layer = j.find("layer"); layer != j.end()) {
        int index = -1;
        if (layer->is_string()) {
            index = engine_.NameToLayer(layer->get<std::string>());
            if (index < 0) return Fail(file, JsonPointer(path, "layer"), "unknown layer " + Quoted(layer->get<std::string>()));
        } else if (layer->is_number_integer() || layer->is_number_unsigned()) {
            // The range is tested on the 64-bit value before it is narrowed. A layer of 4294967296
            // is thus refused, where a direct conversion to a 32-bit int could turn it into 0.
            int64_t i = layer->get<int64_t>();
            if (i < 0 || i >= EngineCore::LAYER_COUNT)
                return Fail(file, JsonPointer(path, "layer"),
                            "layer " + std::to_string(i) + " is outside 0.." + std::to_string(EngineCore::LAYER_COUNT - 1));
            index = static_cast<int>(i);
        } else {
            return Fail(file, JsonPointer(path, "layer"), std::string("expected a layer name, got ") + JsonTypeName(*layer));
        }
        node.SetLayer(index);
    }
    if (auto active = j.find("active"); active != j.end()) {
        if (!active->is_boolean())
            return Fail(file, JsonPointer(path, "active"), std::string("expected true or false, got ") + JsonTypeName(*active));
        node.SetActive(active->get<bool>());
    }
    if (auto t = j.find("transform"); t != j.end()) return ReadTransform(node, *t, file, JsonPointer(path, "transform"));
    return true;
}

// Each part is set only if its key is present and its value was read, so an instance that gives
// just "position" keeps the template's rotation and scale. The readers fill fault, which becomes
// the error message.
bool DocumentReader::ReadTransform(Node& node, const DocumentJson& t, const std::string& file, const std::string& path) {
    if (!t.is_object()) return Fail(file, path, std::string("expected a transform object, got ") + JsonTypeName(t));
    if (!CheckKeys(t, file, path, {"position", "rotation", "scale"}, "a transform")) return false;
    std::string fault;
    if (auto p = t.find("position"); p != t.end()) {
        Vector3 v;
        if (!JsonFieldReader::ReadVector3(*p, v, 0.0f, fault)) return Fail(file, JsonPointer(path, "position"), fault);
        node.SetLocalPosition(v);
    }
    if (auto r = t.find("rotation"); r != t.end()) {
        float degrees = 0;
        if (!JsonFieldReader::ReadFloat(*r, degrees, fault)) return Fail(file, JsonPointer(path, "rotation"), fault);
        node.SetLocalRotation(degrees);
    }
    if (auto s = t.find("scale"); s != t.end()) {
        Vector3 v;
        if (!JsonFieldReader::ReadVector3(*s, v, 1.0f, fault)) return Fail(file, JsonPointer(path, "scale"), fault);
        node.SetLocalScale(v);
    }
    return true;
}

bool DocumentReader::AddComponents(Node& node, const DocumentJson& list, const std::string& file, const std::string& path,
                                   Node* base, bool merge) {
    if (!list.is_array()) return Fail(file, path, std::string("expected an array of components, got ") + JsonTypeName(list));
    // Counted per list, so an instance's "components" and each override patch start again from the
    // first component of a type.
    std::map<std::string, size_t> seenOfType;
    for (size_t i = 0; i < list.size(); ++i) {
        const DocumentJson& entry = list[i];
        const std::string at = JsonPointer(path, i);
        if (!entry.is_object()) return Fail(file, at, std::string("expected a component object, got ") + JsonTypeName(entry));
        if (!CheckKeys(entry, file, at, {"type", "enabled", "fields"}, "a component")) return false;
        auto type = entry.find("type");
        if (type == entry.end()) return Fail(file, at, "a component needs a \"type\"");
        if (!type->is_string())
            return Fail(file, JsonPointer(at, "type"), std::string("expected a type name, got ") + JsonTypeName(*type));
        const std::string typeName = type->get<std::string>();
        const TypeRegistry& registry = TypeRegistry::Instance();
        if (!registry.Has(typeName)) return Fail(file, JsonPointer(at, "type"), "unknown component type " + Quoted(typeName));

        Component* target = nullptr;
        if (merge) {
            // The n-th entry of a type overrides the n-th component of that type.
            size_t wanted = seenOfType[typeName]++;
            // Take components Light, Sound, Light and two Light entries. The second entry wants
            // number 1: the first Light is number 0, Sound fails the type test and does not
            // advance n, and the last Light matches. A third Light entry finds nothing and leaves
            // target null.
            for (size_t k = 0, n = 0; k < node.ComponentCount() && !target; ++k)
                if (node.ComponentAt(k)->TypeName() == typeName && n++ == wanted) target = node.ComponentAt(k);
        }
        // Reached with null for every entry of a plain node, where two entries of one type make
        // two components, and for a merged entry beyond those that exist, which adds a component
        // to the instance.
        if (!target) {
            target = node.AddComponent(registry.Create(typeName, node));
            if (!target) return Fail(file, JsonPointer(at, "type"), "component type " + Quoted(typeName) + " could not be created");
        }
        if (!ReadComponentBody(*target, entry, file, at, base)) return false;
    }
    return true;
}

bool DocumentReader::ReadComponentBody(Component& component, const DocumentJson& entry, const std::string& file,
                                       const std::string& path, Node* base) {
    if (auto enabled = entry.find("enabled"); enabled != entry.end()) {
        if (!enabled->is_boolean())
            return Fail(file, JsonPointer(path, "enabled"), std::string("expected true or false, got ") + JsonTypeName(*enabled));
        component.SetEnabled(enabled->get<bool>());
    }
    auto fields = entry.find("fields");
    // Without "fields" the component keeps what it has: its initial values if it is new, the
    // template's if it is being merged into.
    if (fields == entry.end()) return true;
    const std::string at = JsonPointer(path, "fields");
    if (!fields->is_object()) return Fail(file, at, std::string("expected an object of fields, got ") + JsonTypeName(*fields));
    // Plain values go straight into the component. References need the finished tree, so they are
    // left in state_ together with base, the node their paths start from, until Resolve.
    JsonFieldReader reader(*fields, file, at, base, &component, state_);
    component.Fields(reader);
    reader.Finish();
    // Neither call above reports a result here, so success is read from the shared error.
    return !state_.error;
}

bool DocumentReader::ApplyOverrides(Node& instance, const DocumentJson& overrides, const std::string& file,
                                    const std::string& path, Node* base) {
    if (!overrides.is_object())
        return Fail(file, path, std::string("expected an object of node paths, got ") + JsonTypeName(overrides));
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        const std::string at = JsonPointer(path, it.key());
        const DocumentJson& patch = it.value();
        // Not a real reference: it only carries the file and JSON path that Walk puts into its
        // error messages, and it never joins the pending list.
        PendingRef where;
        where.file = file;
        where.jsonPath = at;
        // The key is a path from the instance, such as "Arm/Hand", while references inside the
        // patch still start at base, the root of the document that wrote the override.
        Node* target = Walk(&instance, DocumentJson(it.key()), where);
        if (!target) return false;
        if (!patch.is_object()) return Fail(file, at, std::string("expected a node patch object, got ") + JsonTypeName(patch));
        // A patch cannot rename nodes or add children, so one override does not change the path
        // that another has to follow.
        if (!CheckKeys(patch, file, at, {"active", "tag", "layer", "transform", "components"}, "a node override"))
            return false;
        if (!ApplyNodeKeys(*target, patch, file, at)) return false;
        if (auto c = patch.find("components"); c != patch.end() && !AddComponents(*target, *c, file, JsonPointer(at, "components"), base, true))
            return false;
    }
    return true;
}

bool DocumentReader::AddChildren(Node& node, const DocumentJson& list, const std::string& file, const std::string& path,
                                 Node* base, int depth) {
    if (!list.is_array()) return Fail(file, path, std::string("expected an array of nodes, got ") + JsonTypeName(list));
    for (size_t i = 0; i < list.size(); ++i) {
        auto child = BuildNode(list[i], file, JsonPointer(path, i), base, depth + 1);
        if (!child) return false;
        // Neither node is in a scene, so this only links them; nothing wakes.
        Node* raw = child.get();
        // The child is moved away here, so raw is kept to compare with what Adopt returns; a
        // different pointer means that the node was not attached.
        Node* placed = engine_.Adopt(std::move(child), &node);
        if (placed != raw) return Fail(file, JsonPointer(path, i), "the node could not be attached to its parent");
    }
    return true;
}

// --- references -------------------------------------------------------------------------

Node* DocumentReader::Walk(Node* base, const DocumentJson& ref, const PendingRef& pending) {
    // The array form gives child indices counted from 0: [2, 0] is the first child of the base's
    // third child, and [] is the base itself. It can reach nodes that a name path cannot, such as
    // siblings with equal names.
    if (ref.is_array()) {
        Node* n = base;
        for (size_t i = 0; i < ref.size(); ++i) {
            size_t index = ref[i].get<size_t>();
            if (index >= n->ChildCount()) {
                Fail(pending.file, pending.jsonPath,
                     "reference " + EscapeForLog(ref.dump()) + " names no node: " + Quoted(n->Name()) + " has " +
                         std::to_string(n->ChildCount()) + " children");
                return nullptr;
            }
            n = n->Child(index);
        }
        return n;
    }
    const std::string path = ref.get<std::string>();
    Node* n = base;
    size_t start = 0;
    // "Arm/Hand" looks up "Arm" below the base and then "Hand" below that; an empty path is the
    // base itself. As in IsResourcePath, the <= lets "Arm/" produce an empty last part, which is
    // refused. There is no way upwards: ".." is looked up as a child's name like any other.
    while (!path.empty() && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty()) {
            Fail(pending.file, pending.jsonPath, "reference path " + Quoted(path) + " has an empty name");
            return nullptr;
        }
        auto [next, matches] = ChildNamed(*n, part);
        if (matches == 0) {
            Fail(pending.file, pending.jsonPath,
                 "path " + Quoted(path) + " names no node: " + Quoted(n->Name()) + " has no child " + Quoted(part));
            return nullptr;
        }
        // Several matches are refused instead of taking the first, since the choice would then
        // depend on the order of the siblings.
        if (matches > 1) {
            Fail(pending.file, pending.jsonPath,
                 "path " + Quoted(path) + " is ambiguous: " + Quoted(n->Name()) + " has " + std::to_string(matches) +
                     " children named " + Quoted(part));
            return nullptr;
        }
        n = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return n;
}

std::pair<Node*, size_t> DocumentReader::ChildNamed(Node& parent, const std::string& name) {
    // A short scan beats building an index for the few children most nodes have.
    constexpr size_t INDEX_FROM = 32;
    if (parent.ChildCount() < INDEX_FROM) {
        Node* first = nullptr;
        size_t count = 0;
        for (size_t c = 0; c < parent.ChildCount(); ++c) {
            if (parent.Child(c)->Name() != name) continue;
            // The scan goes on after the first match because Walk needs the total: two children
            // named "Leg" give the first one and a count of 2, which it reports as ambiguous.
            if (!first) first = parent.Child(c);
            ++count;
        }
        return {first, count};
    }
    auto [entry, made] = childIndex_.try_emplace(&parent);
    if (made) {
        for (size_t c = 0; c < parent.ChildCount(); ++c) {
            NamedChild& named = entry->second[parent.Child(c)->Name()];
            if (!named.first) named.first = parent.Child(c);
            ++named.count;
        }
    }
    auto it = entry->second.find(name);
    return it == entry->second.end() ? std::pair<Node*, size_t>{nullptr, 0} : std::pair{it->second.first, it->second.count};
}

bool DocumentReader::Resolve() {
    // An entry names its target in one of two ways: "object" with the id of a live object, or
    // "ref" with a path or index list, to which "component" may add an index.
    for (const PendingRef& p : state_.pending) {
        const std::string field = "field " + Quoted(p.field) + ": ";
        Object* target = nullptr;
        if (auto object = p.value.find("object"); object != p.value.end()) {
            InstanceId id = object->get<InstanceId>();
            target = Object::Find(id);
            if (!target) return Fail(p.file, p.jsonPath, field + "object #" + std::to_string(id) + " no longer exists");
        } else {
            // An entry without "object" must have "ref", because operator[] on a const JSON object
            // requires the key to exist.
            const DocumentJson& ref = p.value["ref"];
            Node* node = Walk(p.base, ref, p);
            if (!node) {
                // Walk also serves overrides and knows nothing of fields, so the field's name is
                // put in front of its message here.
                state_.error->message = field + state_.error->message;
                return false;
            }
            const std::string shown = ref.is_string() ? Quoted(ref.get<std::string>()) : EscapeForLog(ref.dump());
            if (p.slot.isNode) {
                target = node;
            } else if (auto index = p.value.find("component"); index != p.value.end()) {
                // The index runs over all the node's components whatever their type, so 1 is the
                // second component. It can pick one of the wrong type, which is left for the slot
                // to refuse below.
                size_t i = index->get<size_t>();
                if (i >= node->ComponentCount())
                    return Fail(p.file, p.jsonPath, field + "node " + shown + " has no component " + std::to_string(i));
                target = node->ComponentAt(i);
            } else {
                // With no index given, the slot looks for a component it can hold on the node, so
                // authors need to name one only when a particular component is meant.
                target = p.slot.findOn(node);
                if (!target)
                    return Fail(p.file, p.jsonPath,
                                field + "reference of the wrong type: node " + shown + " has no " +
                                    HeldType(p.slot));
            }
        }
        // Targets found by object id or by component index have not been matched against the
        // field's type yet. The slot does that as it stores the pointer, and a false result stops
        // the load.
        if (!p.slot.set(p.slot.ref, target))
            return Fail(p.file, p.jsonPath,
                        field + "reference of the wrong type: the object is not " + HeldType(p.slot));
    }
    return true;
}

}  // namespace engine
