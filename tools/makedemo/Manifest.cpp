/*
 * Builds the framework's resource manifest as one XML string from fixed raw-string pieces.
 * FrontEndLoadingFonts is spliced into the "Loading" group; FrontEndGameSounds and the caller's
 * extraSounds go into the "Game" group between its own sounds and its fonts. Order carries
 * meaning, because a SetDefaults line sets the path and id prefix for the elements that follow it.
 */
#include "tools/makedemo/Manifest.h"

#include "tools/makedemo/frontend/FrontEndContent.h"

namespace demo {

// The spliced pieces go in verbatim, with no escaping, so they must already be well-formed XML and
// end with a line break. FrontEndGameSounds leaves the id prefix empty, and extraSounds starts
// from that state unless it sets its own defaults. The fonts' SetDefaults after it must stay
// there: it resets path and prefix whatever the extra lines left behind.
std::string ManifestText(const std::map<std::string, std::string>& ownSoundFiles, const std::string& extraSounds) {
  // Paths use backslashes as the game's data does; the file layer finds
  // them in main.pak or below the game folder.
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- The framework's resource groups of the demo content, made by tools/makedemo. -->
<ResourceManifest>
  <!-- Loaded at start-up; its files are in main.pak. -->
  <Resources id="Loading">
    <SetDefaults path="images\loading\" idprefix=""/>
    <Image id="IMAGE_TITLE" path="title.jpg" nopal />
    <SetDefaults path="fonts\"/>
    <Font id="FONT_DEFAULT" path="default.txt"/>
    <Font id="FONT_SYSTEM" path="!sys:DejaVu Sans" size="14"/>
)" + FrontEndLoadingFonts() + R"(  </Resources>

  <!-- Loaded by the loading thread; loose files, one picture per format. -->
  <Resources id="Game">
    <SetDefaults path="images\gallery\" idprefix="IMAGE_"/>
    <Image id="GEM" path="gem.png"/>
    <Image id="SUNSET" path="sunset.jpg" nopal />
    <Image id="SHELL" path="shell.tga" nopal />
    <Image id="FLOWER" path="flower.gif"/>
    <Image id="STONE" path="stone.j2k" nopal />
    <Image id="MOSS" path="moss.jp2" nopal />
    <!-- Without an extension every format is tried; the alpha comes from
         the "_leaf" picture beside it. -->
    <Image id="LEAF" path="leaf" nopal />
    <Image id="MOON" path="moon.jpg" alphaimage="moon_alpha.png" nopal />
    <Image id="COIN" path="coin.png" cols="8" anim="loop" framedelay="6"/>
    <Image id="LANTERN" path="lantern.jpg" cols="3" rows="2" alphagrid="lantern_alpha.png" anim="pingpong" framedelay="12" nopal />
    <SetDefaults path="sounds\" idprefix="SOUND_"/>
    <Sound id="CHIME" path="chime"/>
    <Sound id="CLICK" path="click" volume="0.7"/>
    <Sound id="HARP" path="harp" pan="-500"/>
    <!-- The journal's page sound, which the game plays by name. -->
    <SetDefaults path="sounds\game\" idprefix="SOUND_"/>
    <Sound id="BTN_BOOK" path="btn_book"/>
)" + FrontEndGameSounds(ownSoundFiles) + extraSounds + R"(    <SetDefaults path="fonts\" idprefix=""/>
    <Font id="FONT_GOLD" path="gold.txt" image="fonts\gold.png"/>
    <Font id="FONT_TITLE" path="!ref:FONT_DEFAULT" tags="GLOW"/>
  </Resources>
</ResourceManifest>
)";
}

}  // namespace demo
