#include "render/EmptyImage.h"

namespace Orvo {

Image gEmptyImage;

}  // namespace Orvo
