// The analytics event hook: game code reports what the child does through Stub::LogEvent.
#pragma once

#include <functional>
#include <string>
#include <vector>

/// The analytics event hook: the one call through which game code reports what the child
/// does. Each event goes to the sink, the analytics service that the game's start-up sets
/// (on the desktop it keeps the events in a local file); with no sink it is discarded.
///
/// Parameters are a flat list of alternating keys and values: key 1, value 1, key 2, ...
///
/// A listener may be set as well, so that tests can observe the calls; it sees every event
/// whether or not a sink is set.
class Stub {
public:
    using Listener = std::function<void(const std::string& name, const std::vector<std::string>& parameters)>;

    // Event names.
    static constexpr const char* EVENT_PICKED_FROM_PALETTE = "Picked From Palette";
    static constexpr const char* EVENT_CHARACTER_SELECTED = "Character_Selected";
    static constexpr const char* EVENT_OBJECT_SELECTED = "Object_Selected";
    static constexpr const char* EVENT_INTERACTION = "Interaction";
    static constexpr const char* EVENT_PLACED_ON_CHARACTER = "Placed_On_Character";
    static constexpr const char* EVENT_SWITCH_SCENE = "Switch Scene";
    /// The trailing blank is part of the name.
    static constexpr const char* EVENT_TAPPED = "Tapped ";

    // Parameter keys.
    static constexpr const char* KEY_NAME = "Name";
    static constexpr const char* KEY_HIERARCHY = "Hierarchy";
    static constexpr const char* KEY_INTERACTEE = "Interactee";
    static constexpr const char* KEY_INTERACTOR = "Interactor";
    static constexpr const char* KEY_ENTITY = "Entity";
    static constexpr const char* KEY_OBJECT = "Object";
    static constexpr const char* KEY_SCENE = "Scene";

    /// Hands one event to the sink and the listener, each if set. Any name and any list are
    /// accepted, empty and odd-length lists included, and passed on unchanged.
    static void LogEvent(const std::string& name, const std::vector<std::string>& parameters);

    /// Sets the observer of LogEvent calls; an empty function removes it. A listener may
    /// replace or remove itself while it is being called.
    static void SetListener(Listener listener);
    /// Sets where events go (the analytics service); an empty function drops them again.
    static void SetSink(Listener sink);

private:
    static Listener& CurrentListener();
    static Listener& CurrentSink();
};
