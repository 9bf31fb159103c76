#include "render/image/EmptyImage.h"

namespace Orvo {

Image gEmptyImage;

}  // namespace Orvo
