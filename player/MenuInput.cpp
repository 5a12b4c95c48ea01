// The menu's input: the gamepad, captured keys, the name box, keys and the
// mouse (the page stack and the items' actions: Menu.cpp).
#include <algorithm>
#include <cctype>
#include <cstring>

#include "Game.h"
#include "Menu.h"
#include "MenuLayout.h"
#include "Platform.h"
#include "SoundCues.h"
#include "menu/MenuPages.h"

namespace {
// The letters the gamepad offers in the name box, in the order Up goes.
const std::string kPadLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
}  // namespace

void Menu::padPressed(PadButton button) {
    using B = PadButton;
    if (capturing_ >= 0) {
        if (button == B::B) keyCaptured(characterKey(menukeys::kEscape));
        return;  // a key comes from the keyboard
    }
    if (nameEntry_) {
        const int n = int(kPadLetters.size());
        switch (button) {
            case B::Up:
            case B::Down: {
                if (box_.length == 0) {
                    menuKeyPressed((unsigned char)kPadLetters[0]);
                    return;
                }
                char& last = box_.text[box_.length - 1];
                const size_t at = kPadLetters.find(last);
                const int i = at == std::string::npos ? 0 : int(at);
                last = kPadLetters[size_t(((button == B::Up ? i + 1 : i - 1) % n + n) % n)];
                return;
            }
            case B::Right:
                menuKeyPressed((unsigned char)kPadLetters[0]);
                return;
            case B::Left:
            case B::B:
                menuKeyPressed(menukeys::kBackspace);
                return;
            case B::A:
            case B::Start:
                menuKeyPressed(menukeys::kEnter);
                return;
        }
        return;
    }
    switch (button) {
        case B::Up:
            menuSpecialKeyPressed(menukeys::kUp);
            break;
        case B::Down:
            menuSpecialKeyPressed(menukeys::kDown);
            break;
        case B::Left:
            menuSpecialKeyPressed(menukeys::kLeft);
            break;
        case B::Right:
            menuSpecialKeyPressed(menukeys::kRight);
            break;
        case B::A:
            menuKeyPressed(menukeys::kEnter);
            break;
        case B::B:
            back();
            break;
        case B::Start:
            toggleMenu();
            break;
    }
}

void routePadPress(Menu& menu, Game& game, PadButton button) {
    menu.setDevice(InputDevice::Gamepad);
    if (menu.shown())
        menu.padPressed(button);
    else if (button == PadButton::Start)
        menu.toggleMenu();
    else
        game.padPressed(button);
}

void Menu::toggleMute() {
    SoundLevels levels = sound_.levels();
    levels.muted = !levels.muted;
    sound_.setLevels(levels);
    markSettings();
    if (shown_ && onPage(menupages::sound)) refreshPage();
}

void Menu::keyCaptured(int key) {
    const int action = capturing_;
    capturing_ = -1;
    if (key == characterKey(menukeys::kEscape)) {
        footer_ = "Key kept";
        return;
    }
    const BindResult result = game_.keys.bind(GameAction(action), key);
    if (result.kind != BindResult::Refused) markSettings();
    refreshPage();
    selected_ = (action);
    footer_ = result.kind == BindResult::Refused ? "Refused: " + result.message
              : result.kind == BindResult::Swapped
                  ? result.message
                  : std::string(actionLabel(GameAction(action))) + ": " + keyName(key);
}

void Menu::back() {
    if (capturing_ >= 0) return;
    if (nameEntry_) {
        // The box closes with nothing entered; the page under it stays.
        nameEntry_ = false;
        afterName_ = nullptr;
        box_.length = 0;
        std::fill(std::begin(box_.text), std::end(box_.text) - 1, ' ');
        ready_ = true;
        sound_.play(Cue::Selection);
        return;
    }
    if (stack_.size() <= 1) {
        toggleMenu();  // closes over a running game only
        return;
    }
    sound_.play(Cue::Selection);
    // The page below, built anew.
    ready_ = false;
    stack_.pop_back();
    showPage(stack_.back());
    ready_ = true;
}

bool Menu::menuStep() {
    bool ran = false;
    if (ready_ && afterName_) {
        const std::function<void()> then = std::move(afterName_);
        afterName_ = nullptr;
        ready_ = false;
        then();
        if (!afterName_) ready_ = true;
        ran = true;
    }
    const int now = platform_.elapsedMilliseconds();
    if (!blinkStarted_) {
        blinkStarted_ = true;
        blinkTime_ = now;
    }
    if (now - blinkTime_ > 200) {
        blinkOn_ = !blinkOn_;
        blinkTime_ = now;
    }
    return ran;
}

bool Menu::frameDue() const {
    if (!blinkStarted_ || (ready_ && afterName_)) return true;
    return platform_.elapsedMilliseconds() - blinkTime_ > 200;
}

void Menu::askName(std::function<void()> then) {
    // The box holds the name the player has (empty before the first).
    afterName_ = std::move(then);
    ready_ = false;
    nameEntry_ = true;
    nameNote_.clear();
    const std::string& name = game_.playerName;
    box_.length = std::min(int(name.size()), box_.maximumLength);
    std::fill(std::begin(box_.text), std::end(box_.text) - 1, ' ');
    std::copy(name.begin(), name.begin() + box_.length, box_.text);
}

bool Menu::nameEntryKey(unsigned char key) {
    NameEntryBox& entry = box_;
    using namespace menukeys;
    nameNote_.clear();
    switch (key) {
        case kBackspace:
            if (entry.length > 0) {
                entry.length -= 1;
                entry.text[entry.length] = ' ';
            }
            return false;
        case kEscape:
        case kBackslash:
            return false;
        case kEnter:
            if (entry.length == 0) {
                nameNote_ = "A name needs at least one letter";
                return false;
            }
            game_.playerName.assign(entry.text, size_t(std::min(entry.length, kPlayerNameLength)));
            markSettings();
            return true;
        default:
            // A zero would end the box's text early; it never comes from a key.
            if (key != 0 && entry.length < entry.maximumLength)
                entry.text[entry.length++] = char(key);
            return false;
    }
}

void Menu::menuKeyPressed(unsigned char key) {
    if (capturing_ >= 0) {
        keyCaptured(characterKey(key));
        return;
    }
    if (nameEntry_) {
        if (key == menukeys::kEscape) {
            back();
            return;
        }
        if (nameEntryKey(key)) {
            nameEntry_ = false;
            ready_ = true;
        }
        return;
    }
    if (key == menukeys::kEnter) choose(selected_);
}

void Menu::menuSpecialKeyPressed(int key) {
    if (capturing_ >= 0) {
        keyCaptured(specialKey(key));
        return;
    }
    if (nameEntry_ || items_.empty()) return;
    if (key == menukeys::kLeft || key == menukeys::kRight) {
        adjust(key == menukeys::kRight ? +1 : -1);
        return;
    }
    const int count = int(items_.size());
    if (key == menukeys::kUp) {
        sound_.play(Cue::Selection);
        selected_ = (selected_ == 0 ? count - 1 : selected_ - 1);
    } else if (key == menukeys::kDown) {
        sound_.play(Cue::Selection);
        selected_ = ((selected_ + 1) % count);
    }
}

void Menu::followLayout(int width, int height) {
    firstRow_ = layoutMenu(*this, width, height).firstRow;
}

int Menu::itemAt(int x, int y) const {
    const int h = platform_.windowHeight();
    const MenuScreen screen = layoutMenu(*this, platform_.windowWidth(), h);
    // GLUT counts rows from the top, the layout from the bottom.
    for (const MenuScreen::ItemArea& area : screen.itemAreas)
        if (area.rect.contains(x, h - 1 - y)) return area.item;
    return -1;
}

// While the name box is shown the items are hidden: the mouse reaches none.
void Menu::menuMouseMotion(int x, int y) {
    // The pointer put in the middle of the window by the menu itself chooses
    // nothing: the page opens with its own selection.
    if (x == warpedX_ && y == warpedY_) return;
    warpedX_ = warpedY_ = -1;
    if (nameEntry_ || capturing_ >= 0) return;
    const int i = itemAt(x, y);
    if (i >= 0 && i != selected_) {
        selected_ = (i);
        sound_.play(Cue::Selection);
    }
}

void Menu::menuMouseButton(int button, int state, int x, int y) {
    if ((button == menukeys::kWheelUp || button == menukeys::kWheelDown) &&
        state == menukeys::kButtonDown && !nameEntry_ && capturing_ < 0 && !items_.empty()) {
        // The wheel moves the selection one item, without wrapping round; a
        // long list scrolls with it.
        const int next = std::clamp(selected_ + (button == menukeys::kWheelUp ? -1 : 1), 0,
                                    int(items_.size()) - 1);
        if (next != selected_) sound_.play(Cue::Selection);
        selected_ = (next);
        return;
    }
    if (button != menukeys::kLeftButton || state != menukeys::kButtonDown || nameEntry_ ||
        capturing_ >= 0)
        return;
    const int i = itemAt(x, y);
    if (i < 0) return;
    // The row under the pointer, whether or not a motion selected_ it first
    // (a double-click, a tap, a page opened under a still pointer).
    selected_ = (i);
    choose(i);
}
