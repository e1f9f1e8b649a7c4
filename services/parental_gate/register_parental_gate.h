#pragma once

namespace ToviPlugin {

/// Registers the parental gate's component types and the operations its template binds
/// ("PGButton.Pressed", "ParentalGate.Exit").
void RegisterParentalGateComponents();

}  // namespace ToviPlugin
