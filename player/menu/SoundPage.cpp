/*
 * Builds the sound page's rows from the levels in force at that moment. An action on a volume row
 * reads the levels afresh, changes one of them and hands the whole set back, so the other volume
 * and the mute state go through unchanged.
 */
#include <algorithm>

#include "MenuPages.h"
#include "SoundCues.h"

namespace menupages {

namespace {

constexpr int kVolumeStep = 10;

// Right goes up to full, Enter round from full to silent; Left down to 0.
int stepVolume(int volume, int step, bool wrap) {
    // From 95 a step up stops at 100 even with wrap; only a further one at 100 gives 0. A step of
    // 0 or less goes down: 5 becomes 0, not -5.
    if (step > 0) return (volume >= 100 && wrap) ? 0 : std::min(100, volume + kVolumeStep);
    return std::max(0, volume - kVolumeStep);
}

void effectsVolume(const MenuActionContext& a, int step, bool wrap) {
    SoundLevels levels = a.sound.levels();
    levels.effects = stepVolume(levels.effects, step, wrap);
    a.sound.setLevels(levels);
    a.sound.play(Cue::Selection);  // a sample of the new loudness
}

void musicVolume(const MenuActionContext& a, int step, bool wrap) {
    SoundLevels levels = a.sound.levels();
    levels.music = stepVolume(levels.music, step, wrap);
    a.sound.setLevels(levels);
}

}  // namespace

MenuPageView sound(const MenuContext& c) {
    const SoundLevels& l = c.sound.levels();
    MenuPageView page;
    page.under = options;
    page.title = "SOUND";
    page.items = {
        MenuItem::slider("Effects volume: " + std::to_string(l.effects) + "%", effectsVolume),
        MenuItem::slider("Music volume: " + std::to_string(l.music) + "%", musicVolume),
        MenuItem::choice(std::string("Mute (M): ") + (l.muted ? "on" : "off"),
                         [](const MenuActionContext& a, int, bool) { a.menu.toggleMute(); }),
        backToOptionsItem()};
    return page;
}

}  // namespace menupages
