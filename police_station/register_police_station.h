#pragma once

namespace ZirevuVuririz {

/// Registers the police station's own component types under the names scene documents use.
void RegisterPoliceStationComponents();

}  // namespace ZirevuVuririz
