#pragma once

// Tremor's file callbacks over a SoundByteStream. The stream stays owned by
// the caller: closing through Tremor does nothing.

#include <tremor/ivorbisfile.h>

#include "app/sound/readers/SoundByteStream.h"

namespace Orvo {

ov_callbacks OggCallbacksFor(SoundByteStream& stream);

}  // namespace Orvo
