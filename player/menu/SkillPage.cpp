#include "Game.h"
#include "MenuPages.h"
#include "SkillTable.h"
#include "SoundCues.h"

namespace menupages {

// One row per skill of the skill table, the current one selected.
MenuPageView skill(const MenuContext& c) {
    MenuPageView page;
    page.under = options;
    page.title = "SELECT YOUR SKILL";
    for (int i = 0; i < SkillTable::kCount; ++i)
        page.items.push_back(
            MenuItem::setting(SkillTable::rows[i].name, [i](const MenuActionContext& a) {
                if (i == SkillTable::kCount - 1) a.sound.play(Cue::Nightmare);
                a.game.skill = i;
                a.menu.showPage(options);
            }));
    page.items.push_back(backToOptionsItem());
    page.selected = c.game.skill;
    return page;
}

}  // namespace menupages
