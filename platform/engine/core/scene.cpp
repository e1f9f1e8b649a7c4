/*
 * Holds a scene's root nodes and finds one by name, without searching their children.
 */
#include "platform/engine/core/scene.h"

#include "platform/engine/core/node.h"

namespace engine {

Scene::Scene(EngineCore& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {}

// Needs the complete Node type, which the header only forward-declares.
Scene::~Scene() = default;

Node* Scene::FindRoot(const std::string& name) const {
    for (auto& root : roots_)
        if (root->Name() == name) return root.get();
    return nullptr;
}

}  // namespace engine
