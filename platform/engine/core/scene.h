#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class EngineCore;
class Node;

/// A loaded screen: the root nodes of one document, or the persistent scene that keeps
/// nodes alive across screen loads.
class Scene {
public:
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return name_; }
    /// Position in the build's screen list; -1 for scenes that are not in it.
    int BuildIndex() const { return buildIndex_; }
    size_t RootCount() const { return roots_.size(); }
    Node* Root(size_t index) const { return roots_[index].get(); }
    /// The first root node with this name, or null.
    Node* FindRoot(const std::string& name) const;

private:
    friend class EngineCore;
    friend class Node;

    Scene(EngineCore& engine, std::string name, int buildIndex);

    EngineCore& engine_;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<Node>> roots_;
};

}  // namespace engine
