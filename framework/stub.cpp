#include "framework/stub.h"

#include <utility>

void Stub::LogEvent(const std::string& name, const std::vector<std::string>& parameters) {
    // Copies, so that a listener that replaces itself keeps running to its end.
    Listener sink = CurrentSink();
    if (sink) sink(name, parameters);
    Listener listener = CurrentListener();
    if (listener) listener(name, parameters);
}

void Stub::SetSink(Listener sink) { CurrentSink() = std::move(sink); }

Stub::Listener& Stub::CurrentSink() {
    static Listener sink;
    return sink;
}

void Stub::SetListener(Listener listener) { CurrentListener() = std::move(listener); }

Stub::Listener& Stub::CurrentListener() {
    static Listener listener;
    return listener;
}
