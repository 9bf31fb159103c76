/*
 * Keeps one process-wide path pointer in an atomic; installing a path neither copies nor deletes
 * it.
 */
#include "render/graphics/Graphics3DPath.h"

#include <atomic>

namespace Orvo {

namespace {
std::atomic<Graphics3DPath*> gGraphics3DPath{nullptr};
}  // namespace

Graphics3DPath* GetGraphics3DPath() { return gGraphics3DPath.load(); }

void SetGraphics3DPath(Graphics3DPath* path) { gGraphics3DPath.store(path); }

}  // namespace Orvo
