// The music ids and their files, in the order the loading thread registers
// them.

#include "frontend/loading/MusicTracks.h"

namespace Orvo {

const std::array<MusicRegistration, kMusicRegistrationCount> kMusicRegistrations = {{
    {1, "loc\\music\\GameMusic01.ogg"},
    {2, "loc\\music\\GameMusic02.ogg"},
    {3, "loc\\music\\GameMusic03.ogg"},
    {4, "loc\\music\\GameMusic04.ogg"},
    {0, "loc\\music\\menu.ogg"},
    {5, "loc\\music\\intro.ogg"},
    {6, "loc\\music\\music-06.mod"},
    {7, "loc\\music\\amb-01.ogg"},
    {8, "loc\\music\\music-07.ogg"},
    {9, "loc\\music\\amb-02.ogg"},
    {10, "loc\\music\\amb-03.ogg"},
    {11, "loc\\music\\music-07.ogg"},
    {11, "loc\\music\\music-07.ogg"},
    {12, "loc\\music\\music-02.ogg"},
    {13, "loc\\music\\music-05.ogg"},
}};

}  // namespace Orvo
