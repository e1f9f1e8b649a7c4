#pragma once

namespace Core {

/// Registers the framework's component types under the names scene documents use.
void RegisterFrameworkComponents();

}  // namespace Core
