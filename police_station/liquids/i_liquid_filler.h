#pragma once

#include "platform/engine/core/math.h"

namespace Core::Enitites {
class IEntity;
}

namespace ZirevuVuririz {

/// Something that fills a carrier standing under it: the water purifier.
class ILiquidFiller {
public:
    /// The entity whose box a filling carrier must keep overlapping until the fill is done.
    virtual Core::Enitites::IEntity* GetEntity() = 0;
    /// The tint the carrier's liquid drawing takes once full.
    virtual engine::Color GetLiquidColor() = 0;

protected:
    ~ILiquidFiller() = default;
};

}  // namespace ZirevuVuririz
