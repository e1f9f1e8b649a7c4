#include "framework/stub.h"

#include <utility>

void Stub::LogEvent(const std::string& name, const std::vector<std::string>& parameters) {
    // A copy, so that a listener that replaces itself keeps running to its end.
    Listener listener = CurrentListener();
    if (listener) listener(name, parameters);
}

void Stub::SetListener(Listener listener) { CurrentListener() = std::move(listener); }

Stub::Listener& Stub::CurrentListener() {
    static Listener listener;
    return listener;
}
