#include "framework/systems/i_input_system.h"

namespace Core::Systems {

IInputSystem::IInputSystem(InteractiveSystem& room) : iSystem(room) {}

void IInputSystem::OnPointerDown(const engine::PointerEventData&) { ++downs; }
void IInputSystem::OnDrag(const engine::PointerEventData&) { ++drags; }
void IInputSystem::OnPointerUp(const engine::PointerEventData&) { ++ups; }
void IInputSystem::OnApplicationPause() { ++pauses; }

}  // namespace Core::Systems
