#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into OUT/<target>/.

    make_seeds.py SOURCE_DIR OUT

Level targets start from every bundled level and every level fixture of the
tests; the other targets from small files in their formats made here (the
high-score file, the campaign list, the editor's backups), built around the
bundled content so that the seeds reach as far as the programs go.
"""
import glob
import os
import shutil
import struct
import sys

LEVEL_SEEDS = [
    "Levels/*.xml",
    "Levels/campaign/*.xml",
    "tests/tool/fixtures/*.xml",
    "tests/e2e/fixtures/*.xml",
    "tests/e2e/fixtures/editor/*.xml",
    "tests/editor/data/*.xml",
    "tests/fuzz/corpus/*",
    "tests/fuzz/findings/*.xml",
    "tests/hostile/files/*.xml",
]


# Small levels of one kind of node each, in short numbers: a mutation of a
# few bytes reaches every attribute (libFuzzer also steps ASCII integers).
SMALL_LEVEL = """<CSGGroup SaveLightState="1">
%(root)s<GameSettingsNode NormalItemsNumber="1" SnakeInitialPosX="0" SnakeInitialPosY="0" \
SnakeInitialPosZ="3" SnakeInitialOrientationAngle="0" SnakeTurningAngle="90" \
SnakeInitialLength="6" SnakeInitialVelocity="2"/>
<TexturesNode NumTextures="1" 1="../data/Textures/stone.jpg"/>
<LevelGroupNode SaveLightState="1">
<LevelFloor Width="12" Heigth="10" TextureID="1" TexTX="0" TexTY="0" TexScaleX="1" \
TexScaleY="1" TexRotationAngleDeg="0"/>
%(field)s</LevelGroupNode>
</CSGGroup>
"""
WALL = ('<Wall CenterX="3" CenterZ="0" Width="1" Depth="4" OrientationAngle="30" TextureID="1" '
        'TexTX="0" TexTY="0" TexScaleX="1" TexScaleY="1" TexRotationAngleDeg="15"/>\n')
SMALL_LEVELS = {
    "floor": {},
    "wall": {"field": WALL},
    "sky": {"root": '<CICubeMapNode TextureBaseName="../data/CubeMaps/Sunset/sunset.jpg"/>\n'},
    "light": {"root": '<CSGLight DC0="1" DC1="1" DC2="1" DC3="1" AC0="0" AC1="0" AC2="0" AC3="1" '
                      'SC0="1" SC1="1" SC2="1" SC3="1" PT0="0" PT1="5" PT2="0" PT3="1"/>\n'},
    "transforms": {"root": '<CSGGroup SaveLightState="0">\n'
                           '<CSGTranslation VX="0" VY="2" VZ="-6"/>\n'
                           '<CSGRotation AxisX="0" AxisY="1" AxisZ="0" AngleDeg="30"/>\n'
                           '<CSGAnimRotation AxisX="0" AxisY="0" AxisZ="1" AngularSpeedDPS="45" '
                           'StartAngleDeg="10"/>\n'
                           '<CSGAnimZPrecession DeclinationDeg="30" AngularSpeedDPS="10" '
                           'StartAngleDeg="0"/>\n'
                           '<CSGTransformation><Matrix Label="M" a00="1" a01="0" a02="0" a03="2" '
                           'a10="0" a11="1" a12="0" a13="0" a20="0" a21="0" a22="1" a23="-3" '
                           'a30="0" a31="0" a32="0" a33="1"/></CSGTransformation>\n'
                           '</CSGGroup>\n'},
}
for item_type in range(16, 22):
    SMALL_LEVELS["item_%d" % item_type] = {
        "field": '<Item ItemTypeID="%d" PosX="2" PosY="0" PosZ="-2" RespawnTime="1" '
                 'TTLBeforePicked="3" Amount="1"/>\n' % item_type}


def fdp_int(value, bits):
    """The bytes FuzzedDataProvider.ConsumeIntegral reads from the end as
    `value` for a signed type of `bits` bits (it adds the type's minimum)."""
    raw = (value + (1 << (bits - 1))) % (1 << bits)
    return raw.to_bytes(bits // 8, "little")


def fdp_uint(value, bits):
    return value.to_bytes(bits // 8, "little")


def fdp_string(text):
    """Bytes that ConsumeRandomLengthString reads as `text`, then its end."""
    return text.replace(b"\\", b"\\\\") + b"\\\n"


def write(out, target, name, data):
    folder = os.path.join(out, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def level_files(src):
    files = []
    for pattern in LEVEL_SEEDS:
        files += sorted(p for p in glob.glob(os.path.join(src, pattern)) if os.path.isfile(p))
    return files


def high_score_record(name, score):
    return name.ljust(20, b"\0")[:20] + struct.pack("<i", score)


def campaign_record(name, goal):
    return name.ljust(40, b"\0")[:40] + struct.pack("<i", goal)


def main():
    src, out = sys.argv[1], sys.argv[2]
    for target in ("fuzz_level", "fuzz_game", "fuzz_editor", "fuzz_campaign",
                   "fuzz_high_scores", "fuzz_backup", "fuzz_settings"):
        shutil.rmtree(os.path.join(out, target), ignore_errors=True)

    levels = level_files(src)
    for path in levels:
        # Two fixtures may share a file name: the seed is named by its path.
        name = os.path.relpath(path, src).replace("/", "_")
        data = open(path, "rb").read()
        for target in ("fuzz_level", "fuzz_game", "fuzz_editor"):
            write(out, target, name, data)
    for name, parts in SMALL_LEVELS.items():
        data = (SMALL_LEVEL % {"root": parts.get("root", ""), "field": parts.get("field", "")})
        for target in ("fuzz_level", "fuzz_game", "fuzz_editor"):
            write(out, target, "small_%s.xml" % name, data.encode())

    # The game's settings file: as the game writes it, and with bad lines.
    settings = (b"[player]\nname = ZOE\nskill = hard\ninput = relative\nfollow_camera = no\n\n"
                b"[keys]\nturn_left = Left\nturn_right = Right\npause = P\nmenu = Escape\ncamera = F2\n"
                b"tilt_up = W\nmute = M\n\n[sound]\neffects_volume = 60\nmusic_volume = 70\nmuted = no\n\n"
                b"[display]\nfullscreen = no\nwindow_width = 1024\nwindow_height = 768\n")
    for name, data in [
        ("written", settings),
        ("bad_values", b"[player]\nskill = legendary\n[keys]\npause = W\n[sound]\nmusic_volume = 900\n"),
        ("broken_section", b"[player\nname = X\n"),
        ("empty", b""),
    ]:
        write(out, "fuzz_settings", name, data)

    # The high-score file, then the final score (the input's last four bytes).
    table = b"".join(high_score_record(n, s) for n, s in
                     [(b"ANNA", 100), (b"BRUNO", 250), (b"CARLA", 900)])
    full = b"".join(high_score_record(b"P%d" % i, 100 * i) for i in range(1, 11))
    for name, data in [
        ("empty", fdp_int(500, 32)),
        ("three_rows_middle", table + fdp_int(300, 32)),
        ("three_rows_best", table + fdp_int(5000, 32)),
        ("full_table_too_low", full + fdp_int(50, 32)),
        ("full_table_enters", full + fdp_int(550, 32)),
        ("name_without_terminator", b"X" * 20 + struct.pack("<i", 70) + fdp_int(80, 32)),
        ("partial_record", table + b"PART\0\0" + fdp_int(-100, 32)),
    ]:
        write(out, "fuzz_high_scores", name, data)

    # The campaign list: the bundled campaign, whose levels the target
    # encrypts under these names, with small goals so that levels follow.
    names = [b"../Levels/campaign/" + os.path.splitext(os.path.basename(p))[0].encode() + b".dat"
             for p in sorted(glob.glob(os.path.join(src, "Levels/campaign/*.xml")))]
    bundled = os.path.join(src, "Levels/game.dat")
    if os.path.isfile(bundled):
        write(out, "fuzz_campaign", "bundled_game.dat", open(bundled, "rb").read())
    for name, data in [
        ("goal_one_each", b"".join(campaign_record(n, 1) for n in names)),
        ("two_levels", b"".join(campaign_record(n, 2) for n in names[:2])),
        ("damaged_level", campaign_record(b"../Levels/campaign/damaged.dat", 3)),
        ("missing_level", campaign_record(b"../Levels/campaign/missing.dat", 3)),
        ("unterminated_name", campaign_record(b"../Levels/campaign/" + b"x" * 21, 1)),
        ("negative_goal", campaign_record(names[0] if names else b"a.dat", -5)),
        ("partial_record", campaign_record(names[0] if names else b"a.dat", 1) + b"../Lev"),
    ]:
        write(out, "fuzz_campaign", name, data)

    # Backups: the note, the level text, then the file name's number and kind
    # (the last byte: odd for a level never saved).
    bundled_levels = [p for p in levels if "/Levels/" in p][:1]
    texts = [(SMALL_LEVEL % {"root": "", "field": WALL}).encode(),
             (SMALL_LEVEL % {"root": "", "field": SMALL_LEVELS["item_17"]["field"]}).encode()]
    texts += [open(p, "rb").read() for p in bundled_levels]
    for i, text in enumerate(texts):
        path = bundled_levels[0] if bundled_levels else os.path.join(src, "Levels/level.xml")
        write(out, "fuzz_backup", "untitled_%d" % i,
              fdp_string(b"") + text + fdp_int(2147483000 - i, 32) + b"\x01")
        write(out, "fuzz_backup", "saved_%d" % i,
              fdp_string(b"/nonexistent/levels/%d.xml" % i) + text +
              fdp_uint(0x0123456789abcdef + i, 64) + b"\x00")
        write(out, "fuzz_backup", "saved_older_level_%d" % i,
              fdp_string(os.path.abspath(path).encode()) + text +
              fdp_uint(0xfedcba9876543210 - i, 64) + b"\x00")


if __name__ == "__main__":
    main()
