#pragma once

// The developer's image dump: every live image as a PNG file with a 64 x 64
// JPEG thumbnail, and an HTML index "imagelist.html" that lists, largest
// first, what each of an image's buffers takes in memory, with the sums.

#include <cstdint>
#include <string>
#include <vector>

#include "app/devaids/ImageDumpFigures.h"

namespace Orvo {

class MemoryImage;

// The dump folder below the per-user data folder: dataFolder + "_dump".
std::string ImageDumpFolder(const std::string& dataFolder);

// Empties the dump folder and makes it again. Refuses (false, nothing
// deleted) an empty or relative data folder; a dump folder that is a
// symbolic link is unlinked, never followed.
bool PrepareImageDumpFolder(const std::string& dataFolder);

// Picks the 64 x 64 thumbnail of a width x height picture: pixel (x, y) is
// the source pixel whose block covers it. An empty picture gives zeros.
void MakeDumpThumbnail(const uint32_t* bits, int32_t width, int32_t height, uint32_t* thumbnail);

// Writes the index and the image files into the dump folder. images are the
// registered images in registry order; timeText is the local time as the C
// library's asctime writes it (with its newline). The caller keeps the images
// alive throughout (the application holds the display lock).
void WriteImageDump(const std::string& dataFolder, const std::vector<MemoryImage*>& images,
                    const TextureFigureReader& textures, const std::string& timeText);

}  // namespace Orvo
