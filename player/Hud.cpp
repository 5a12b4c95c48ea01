#include "Hud.h"

#include <algorithm>
#include <cctype>

#include "BitmapFont.h"
#include "Game.h"
#include "MenuLayout.h"
#include "Palette.h"
#include "Platform.h"

namespace {

// What the paused game says, SPACE standing for the key that goes on.
const char* const kPausedPrompt = "PAUSED - Press [SPACE] to go on";

// The name of what starts and pauses: the bound key, or the pad's A.
std::string pauseKeyName(const KeyBindings& keys, InputDevice device) {
    return device == InputDevice::Gamepad ? "A" : keyName(keys.key(GameAction::Pause));
}

// The game's messages say SPACE; the player may have bound another key or
// be playing with the gamepad.
std::string withPauseKey(std::string message, const KeyBindings& keys, InputDevice device) {
    std::string name = pauseKeyName(keys, device);
    for (char& c : name) c = char(std::toupper((unsigned char)c));
    if (name == "SPACE") return message;
    for (size_t at = message.find("SPACE"); at != std::string::npos;
         at = message.find("SPACE", at + name.size()))
        message.replace(at, 5, name);
    return message;
}

}  // namespace

std::vector<HudText> hudLayout(const Game& game, int w, int h, InputDevice device) {
    const int g = glyphSizeFor(w, h);
    const int margin = 10 * g / 16;
    const int spacing = g + 5 * g / 16;
    auto line = [&](int x, int y, const std::string& text, bool yellow = false) {
        HudText t{x, y, formatText("%s", text.c_str())};
        t.yellow = yellow;
        t.glyph = g;
        return t;
    };
    auto centred = [&](const std::string& text) {
        return std::max(margin, (w - int(text.size()) * g) / 2);
    };
    std::vector<HudText> lines;

    // The lives at the bottom right; the score to their left, on as many
    // lines as it needs, the first one on top.
    const std::string lives = formatText("LIVES: %i", game.lives);
    const int livesX = std::max(margin, w - margin - int(lives.size()) * g);
    const int scoreColumns = std::max(8, (livesX - g - margin) / g);
    // The score line's parts, joined by " - " as far as a line holds them; a
    // game without a player's name (a level played on its own) starts at the score.
    std::vector<std::string> parts;
    if (!game.playerName.empty()) parts.push_back(game.playerName);
    parts.push_back(formatText("SCORE: %i", game.score));
    if (game.campaign) {
        parts.push_back(formatText("ITEMS: %d", game.itemsEaten));
        parts.push_back(formatText("GOAL: %d", game.goal));
    }
    std::vector<std::string> joined = {parts.front()};
    for (size_t i = 1; i < parts.size(); ++i) {
        const std::string longer = joined.back() + " - " + parts[i];
        if (int(longer.size()) <= scoreColumns)
            joined.back() = longer;
        else
            joined.push_back(parts[i]);
    }
    std::vector<std::string> scoreLines;
    for (const std::string& part : joined)
        for (const std::string& piece : wrapText(part, scoreColumns)) scoreLines.push_back(piece);
    const int scoreLineCount = int(scoreLines.size());
    for (int k = 0; k < scoreLineCount; ++k)
        lines.push_back(
            line(margin, margin + (scoreLineCount - 1 - k) * spacing, scoreLines[size_t(k)]));
    int above = margin + (scoreLineCount - 1) * spacing + g;  // the top of what is drawn so far
    // Each running timed effect above them, in the table's order.
    for (size_t k = 0; k < itemKinds().size(); ++k) {
        const ItemKind& kind = itemKinds()[k];
        const float left = game.effectSeconds[k];
        if (!kind.timed || left == 0) continue;
        const std::string spell =
            formatText("%s - %5.2f seconds remaining", kind.timedName, double(left));
        lines.push_back(line(centred(spell), above + 14 * g / 16, spell));
        above += 14 * g / 16 + g;
    }
    lines.push_back(line(livesX, margin, lives));
    HudText title{50, h - 20, kTitleLine};
    title.raster = true;
    lines.push_back(title);

    if (!game.paused) return lines;
    // Over the rest, centred: the message, its last line 100 pixels (at
    // 16-pixel glyphs) above the bottom or above the lines under it.
    std::vector<std::pair<std::string, bool>> message;  // text, yellow
    const std::string key = pauseKeyName(game.keys, device);
    if (game.lives < 1 && game.running) {
        message = {{"GAME OVER", true},
                   {formatText("Final score: %i", game.score), false},
                   {"Press " + key + " to continue", false}};
    } else {
        for (const std::string& part :
             wrapText(withPauseKey(game.message == kPausedMessage ? kPausedPrompt : game.message,
                                   game.keys, device),
                      (w - 2 * margin) / g))
            message.push_back({part, true});
    }
    const int lowest = std::max(100 * g / 16, above + g / 2);
    const int count = int(message.size());
    for (int k = 0; k < count; ++k) {
        const std::string& text = message[size_t(k)].first;
        lines.push_back(line(centred(text), lowest + (count - 1 - k) * spacing, text,
                             message[size_t(k)].second));
    }
    return lines;
}

HudPlate hudPlate(const HudText& line) {
    const int n = int(line.text.size());
    if (line.raster)  // the raster font's baseline is 4 pixels above the cell's foot
        return {line.x - 4, line.y - 8, n * kRasterGlyphWidth + 8, kRasterGlyphHeight + 8};
    const int pad = line.glyph / 4;
    return {line.x - pad, line.y - pad, n * line.glyph + 2 * pad, line.glyph + 2 * pad};
}

void drawHud(const Game& game, const BitmapFont& font, InputDevice device) {
    const int w = font.screen ? font.screen->windowWidth() : 0;
    const int h = font.screen ? font.screen->windowHeight() : 0;
    drawHudLines(hudLayout(game, w, h, device), font, w, h);
}

void drawHudLines(const std::vector<HudText>& lines, const BitmapFont& font, int w, int h) {
    // The text stays filled when the level is shown as wireframe.
    glPushAttrib(GL_CURRENT_BIT | GL_POLYGON_BIT | GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

    // Dark plates under the lines, so they read over any level.
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, w, 0, h, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const Rgb& plate = palette::kHudPlate;
    glColor4f(plate.r, plate.g, plate.b, palette::kHudPlateAlpha);
    glBegin(GL_QUADS);
    for (const HudText& line : lines) {
        const HudPlate p = hudPlate(line);
        glVertex2i(p.x, p.y);
        glVertex2i(p.x + p.width, p.y);
        glVertex2i(p.x + p.width, p.y + p.height);
        glVertex2i(p.x, p.y + p.height);
    }
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);

    for (const HudText& line : lines) {
        const Rgb& c = line.yellow ? palette::kHudMessage : palette::kHudText;
        glColor3f(c.r, c.g, c.b);
        if (line.raster)
            glRasterPrint(font, line.x, line.y, "%s", line.text.c_str());
        else
            drawText(font, line.glyph, line.x, line.y, line.text);
    }
    glPopAttrib();
}
