#pragma once

namespace GameFlow {

/// Registers the game flow's component types under the names scene documents use.
void RegisterGameFlowComponents();

}  // namespace GameFlow
