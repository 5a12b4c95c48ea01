#!/usr/bin/env bash
# Regenerates every original asset the game and the editor read:
#   data/Fonts/characters.tga            bitmap font (16 x 16 glyph cells with alpha)
#   data/snake_skin/*.jpg                snake skin and head
#   data/Textures/*.jpg                  floor and wall textures (tileable)
#   data/Textures/Special/no_texture.tga fallback texture
#   data/Textures/Player Interface/splash.bmp   menu title picture
#   data/Spheremaps/item.jpg             reflection picture of the item balls
#   data/CubeMaps/*/<name>_negx..._posz  sky boxes
#   data/sounds/*/*.WAV                  the fifteen sound cues
#   data/music/*.ogg                     the menu's and the levels' music loops
#   bin/res/Item_insert.cur              the editor's item-insertion cursor
#   bin/res/tool_*.png                   the editor's own tool-bar icons
#   packaging/icons/hicolor/*/apps/*.png the desktop icons of the game and the editor
#
# Needs python3, g++, ImageMagick's convert, the DejaVu fonts and oggenc and
# oggdec (Debian packages python3, g++, imagemagick, fonts-dejavu-core,
# vorbis-tools).
# Output is the same on every run: all randomness uses fixed seeds.
#
# Usage: tools/assets/make_assets.sh
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"

missing=()
command -v python3 >/dev/null || missing+=(python3)
command -v g++ >/dev/null || missing+=(g++)
command -v convert >/dev/null || missing+=(imagemagick)
{ command -v oggenc && command -v oggdec; } >/dev/null || missing+=(vorbis-tools)
[ -f /usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf ] || missing+=(fonts-dejavu-core)
if [ ${#missing[@]} -gt 0 ]; then
  echo "make_assets: missing ${missing[*]}; install them (apt-get install ${missing[*]})" >&2
  exit 1
fi

export PYTHONDONTWRITEBYTECODE=1   # keep tools/assets free of __pycache__
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "building the painter"
g++ -std=c++17 -O2 -Wall -Wextra -o "$work/painter" \
  "$here/painter.cpp" "$here/textures.cpp" "$here/snake.cpp" "$here/sky.cpp" "$here/splash.cpp"

cd "$here"
echo "painting pictures"
python3 make_images.py "$work/painter" "$root" "$work/images"
echo "rasterizing the font"
python3 make_font.py "$root/data/Fonts/characters.tga" "$work/font"
echo "synthesizing sounds"
python3 make_sounds.py "$root/data/sounds"
echo "composing the music"
python3 make_music.py "$root/data/music"
echo "drawing the cursor"
python3 make_cursor.py "$root/bin/res/Item_insert.cur"
echo "drawing the tool-bar icons"
python3 make_icons.py "$root/bin/res"
echo "drawing the desktop icons"
python3 make_app_icons.py "$root/packaging/icons"
echo "done"
