#include "MenuPages.h"
#include "SoundCues.h"

namespace menupages {

MenuPageView sound(const MenuContext& c) {
    const SoundLevels& l = c.sound.levels();
    MenuPageView page;
    page.under = options;
    page.title = "SOUND";
    page.items = {
        {MenuCommand::EffectsVolume, "Effects volume: " + std::to_string(l.effects) + "%"},
        {MenuCommand::MusicVolume, "Music volume: " + std::to_string(l.music) + "%"},
        {MenuCommand::Mute, std::string("Mute (M): ") + (l.muted ? "on" : "off")},
        backToOptionsItem()};
    return page;
}

}  // namespace menupages
