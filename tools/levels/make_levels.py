#!/usr/bin/env python3
"""Writes the bundled training levels (Levels/*.xml), the versus arenas
(Levels/arenas/*.xml) and the campaign sources (Levels/campaign/*.xml and
campaign.txt) in the exact layout the level writer
produces, so `coilquest_level format` reproduces every file byte for byte.

Run from anywhere: python3 tools/levels/make_levels.py
"""
import math
import os
import struct

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))

TEX = "../data/Textures/"
SKY = "../data/CubeMaps/"


def f32(v):
    return struct.unpack("f", struct.pack("f", float(v)))[0]


def F(v):
    return "%f" % f32(v)


class Level:
    def __init__(self, width, height, textures, floor_tex=1, sky=None, settings=None):
        self.width, self.height = width, height
        self.textures = textures
        self.floor = dict(tex=floor_tex, tx=0, ty=0, sx=1, sy=1, rot=0)
        self.sky = sky
        self.settings = dict(items=2, x=0, y=0, z=0, heading=0, turn=90, length=8, speed=2)
        if settings:
            self.settings.update(settings)
        self.field = []        # walls and items inside the level group
        self.decorations = []  # element texts outside it
        self.field_prefix = []  # nodes at the front of the level group (lights)

    def floor_tex(self, **kw):
        self.floor.update(kw)
        return self

    def wall(self, cx, cz, w, d, angle=0, tex=2, tx=0, ty=0, sx=1, sy=1, rot=0):
        self.field.append(wall_text(cx, cz, w, d, angle, tex, tx, ty, sx, sy, rot))
        return self

    def border(self, tex=2, gaps=()):
        """Walls along the four edges, leaving the listed gaps (side, centre, size)."""
        hw, hh = self.width / 2.0, self.height / 2.0
        for side in ("n", "s", "w", "e"):
            length = self.width if side in "ns" else self.height
            cuts = sorted((c - s / 2.0, c + s / 2.0) for sd, c, s in gaps if sd == side)
            start = -length / 2.0
            pieces = []
            for a, b in cuts + [(length / 2.0, length / 2.0)]:
                if a > start:
                    pieces.append((start, a))
                start = max(start, b)
            for a, b in pieces:
                mid, size = (a + b) / 2.0, b - a
                if side == "n":
                    self.wall(mid, -hh + 0.5, size, 1, tex=tex)
                elif side == "s":
                    self.wall(mid, hh - 0.5, size, 1, tex=tex)
                elif side == "w":
                    self.wall(-hw + 0.5, mid, 1, size, tex=tex)
                else:
                    self.wall(hw - 0.5, mid, 1, size, tex=tex)
        return self

    def item(self, kind, x, z, respawn, ttl, amount):
        self.field.append(
            "<Item\n  ItemTypeID = \"%i\" PosX = \"%s\" PosY = \"%s\" PosZ = \"%s\" "
            "RespawnTime = \"%s\" TTLBeforePicked = \"%s\" Amount = \"%s\"\n/>\n"
            % (kind, F(x), F(0), F(z), F(respawn), F(ttl), F(amount)))
        return self

    def light(self, diffuse, ambient, specular, position, inside=False):
        text = "<CSGLight\n"
        for prefix, v in (("DC", diffuse), ("AC", ambient), ("SC", specular), ("PT", position)):
            text += " ".join("%s%i= \"%s\"" % (prefix, i, F(v[i])) for i in range(4)) + " \n"
        text += "/>\n"
        (self.field_prefix if inside else self.decorations).append(text)
        return self

    def decorate(self, text):
        self.decorations.append(text)
        return self

    def text(self):
        s = self.settings
        out = "<CSGGroup SaveLightState = \"1\" >\n"
        if self.sky:
            out += "<CICubeMapNode\n  TextureBaseName = \"%s\"\n/>\n" % self.sky
        out += ("<GameSettingsNode\n  NormalItemsNumber = \"%i\" SnakeInitialPosX = \"%s\" "
                "SnakeInitialPosY = \"%s\" SnakeInitialPosZ = \"%s\" "
                "SnakeInitialOrientationAngle = \"%s\" SnakeTurningAngle = \"%s\" "
                "SnakeInitialLength = \"%s\" SnakeInitialVelocity = \"%s\"\n/>\n"
                % (s["items"], F(s["x"]), F(s["y"]), F(s["z"]), F(s["heading"]), F(s["turn"]),
                   F(s["length"]), F(s["speed"])))
        out += "<TexturesNode\n  NumTextures = \"%i\"\n" % len(self.textures)
        for k, name in enumerate(self.textures, 1):
            out += "  %i = \"%s\"\n" % (k, name)
        out += "/>\n"
        out += "".join(self.decorations)
        out += "<LevelGroupNode SaveLightState = \"1\" >\n"
        out += "".join(self.field_prefix)
        fl = self.floor
        out += ("<LevelFloor\n  Width = \"%i\" Heigth = \"%i\" TextureID = \"%i\" TexTX = \"%s\" "
                "TexTY = \"%s\" TexScaleX = \"%s\" TexScaleY = \"%s\" TexRotationAngleDeg = \"%s\"\n/>\n"
                % (self.width, self.height, fl["tex"], F(fl["tx"]), F(fl["ty"]), F(fl["sx"]),
                   F(fl["sy"]), F(fl["rot"])))
        out += "".join(self.field)
        out += "</LevelGroupNode>\n</CSGGroup>\n"
        return out


def wall_text(cx, cz, w, d, angle=0, tex=2, tx=0, ty=0, sx=1, sy=1, rot=0):
    return ("<Wall\n  CenterX = \"%s\" CenterZ = \"%s\" Width = \"%s\" Depth = \"%s\" "
            "OrientationAngle = \"%s\" TextureID = \"%i\" TexTX = \"%s\" TexTY = \"%s\" "
            "TexScaleX = \"%s\" TexScaleY = \"%s\" TexRotationAngleDeg = \"%s\"\n/>\n"
            % (F(cx), F(cz), F(w), F(d), F(angle), tex, F(tx), F(ty), F(sx), F(sy), F(rot)))


def group(children, save_light=1):
    return "<CSGGroup SaveLightState = \"%i\" >\n%s</CSGGroup>\n" % (save_light, "".join(children))


def translation(x, y, z):
    return "<CSGTranslation\n  VX = \"%s\" VY = \"%s\" VZ = \"%s\" \n/>\n" % (F(x), F(y), F(z))


def rotation(ax, ay, az, angle):
    return ("<CSGRotation\n  AxisX = \"%s\" AxisY = \"%s\" AxisZ = \"%s\" AngleDeg= \"%s\"\n/>\n"
            % (F(ax), F(ay), F(az), F(angle)))


def anim_rotation(ax, ay, az, speed, start=0):
    return ("<CSGAnimRotation\n  AxisX = \"%s\" AxisY = \"%s\" AxisZ = \"%s\" "
            "AngularSpeedDPS = \"%s\" StartAngleDeg= \"%s\"\n/>\n"
            % (F(ax), F(ay), F(az), F(speed), F(start)))


def precession(declination, speed, start=0):
    return ("<CSGAnimZPrecession\n  DeclinationDeg = \"%s\" AngularSpeedDPS = \"%s\" "
            "StartAngleDeg= \"%s\"\n/>\n" % (F(declination), F(speed), F(start)))


def matrix(rows):
    text = "<CSGTransformation>\n<Matrix Label=\"M\"\n"
    for r in range(4):
        v = rows[r]
        text += "a%i0=\"%s\" a%i1=\"%s\" a%i2=\"%s \" a%i3=\"%s\" \n" % (
            r, F(v[0]), r, F(v[1]), r, F(v[2]), r, F(v[3]))
    return text + "/>\n</CSGTransformation>\n"


# Decorations hang above the field: the game clips everything beyond the
# floor's edges, and they stay out of the level group so nothing collides.
def spinning_pillar(x, z, tex, speed, height=2.5):
    """A turning block floating above the field."""
    return group([translation(x, height, z), anim_rotation(0, 1, 0, speed),
                  wall_text(0, 0, 1.2, 1.2, 0, tex, sx=0.5, sy=0.5)])


def wobbling_ring(x, y, z, tex, speed, count=8, radius=2.0):
    """Blocks on a ring that sweeps a cone, floating above the field."""
    parts = [translation(x, y, z), rotation(1, 0, 0, -90), precession(20, speed)]
    for i in range(count):
        a = 2 * math.pi * i / count
        parts.append(wall_text(radius * math.cos(a), radius * math.sin(a), 0.6, 0.6,
                               math.degrees(-a), tex))
    return group(parts)


ITEM_LIFE, ITEM_NO_GROWTH, ITEM_SHORTER, ITEM_FASTER, ITEM_SLOWER = 17, 18, 19, 20, 21

STONE, GRASS, METAL, WOOD, SAND, TILES = (TEX + n for n in (
    "stone.jpg", "grass.jpg", "metal.jpg", "wood.jpg", "sand.jpg", "tiles.jpg"))
SKY_DEFAULT = SKY + "Special/default.png"
SKY_DUSK = SKY + "Sunset/sunset.jpg"
SKY_NIGHT = SKY + "Night/night.jpg"
SKY_NEBULA = SKY + "Nebula/nebula.jpg"


def training_levels():
    levels = {}

    # An open meadow: few walls, wide space, a spare life now and then.
    lv = Level(20, 16, [GRASS, STONE], sky=SKY_DEFAULT,
               settings=dict(items=3, z=5, speed=2))
    lv.floor_tex(sx=0.5, sy=0.5)
    lv.wall(-5, -3, 4, 1).wall(5, -3, 4, 1).wall(-3, 3, 1, 3)
    lv.item(ITEM_LIFE, -7, 5, 30, 8, 1)
    lv.decorate(spinning_pillar(-8, -6.5, 2, 30)).decorate(spinning_pillar(8, -6.5, 2, -30))
    levels["meadow"] = lv

    # A stone hall with pillars and a closed border but for two gates.
    lv = Level(24, 18, [STONE, WOOD], settings=dict(items=3, x=0, z=6, speed=2.2))
    lv.floor_tex(sx=0.25, sy=0.25, rot=45)
    lv.border(tex=2, gaps=[("n", 0, 4), ("s", 0, 4)])
    for x in (-7, 7):
        for z in (-4, 2):
            lv.wall(x, z, 2, 2, tex=2, sx=0.5, sy=0.5)
    lv.item(ITEM_NO_GROWTH, 0, -5, 25, 10, 15)
    lv.light([1, 0.9, 0.7, 1], [0.2, 0.2, 0.2, 1], [1, 1, 1, 1], [0.3, 1, 0.5, 0], inside=True)
    levels["stone_hall"] = lv

    # Walls set at 45 degrees; the snake turns by 45 degrees too.
    lv = Level(22, 22, [TILES, METAL], sky=SKY_DUSK,
               settings=dict(items=3, x=0, z=8, turn=45, speed=2))
    lv.floor_tex(sx=0.5, sy=0.5, rot=45)
    for i in range(4):
        a = math.radians(90 * i)
        cx, cz = 5 * math.sin(a), -5 * math.cos(a)
        lv.wall(cx, cz, 5, 1, angle=45 + 90 * i, tex=2)
    lv.item(ITEM_FASTER, 0, 0, 20, 8, 0.5)
    lv.decorate(wobbling_ring(0, 3.5, -8, 2, 40))
    levels["pinwheel"] = lv

    # A wide desert: 60-degree turns, a faster start, speed items both ways.
    lv = Level(30, 24, [SAND, STONE], sky=SKY_DUSK,
               settings=dict(items=4, x=0, z=8, turn=60, speed=2.6))
    lv.floor_tex(sx=0.3, sy=0.3, tx=0.2)
    lv.wall(-8, -4, 6, 1, angle=30).wall(8, -4, 6, 1, angle=-30).wall(0, -8, 1, 4)
    lv.item(ITEM_FASTER, -10, 6, 20, 10, 0.6).item(ITEM_SLOWER, 10, 6, 20, 10, 0.6)
    lv.decorate(group([translation(0, 4, -10), anim_rotation(0, 0, 1, 45),
                       wall_text(0, 0, 6, 0.6, 0, 2), wall_text(0, 0, 0.6, 0.6, 0, 2)]))
    lv.decorate(wobbling_ring(-12, 2.5, -8, 2, 25, count=6, radius=1.5))
    lv.decorate(wobbling_ring(12, 2.5, -8, 2, -25, count=6, radius=1.5))
    levels["desert"] = lv

    # A metal maze of corridors; a tilted sign made by a matrix floats behind it.
    lv = Level(24, 20, [METAL, TILES], sky=SKY_NIGHT,
               settings=dict(items=3, x=-10, z=8, speed=2))
    lv.floor_tex(sx=0.5, sy=0.5)
    lv.wall(-6, -6, 1, 6, tex=2).wall(-2, 2, 8, 1, tex=2).wall(6, -4, 1, 8, tex=2)
    lv.wall(2, -6, 6, 1, tex=2).wall(4, 6, 1, 6, tex=2, sx=2).wall(-8, 2, 1, 4, tex=2)
    lv.item(ITEM_SHORTER, 0, -2, 25, 10, 3)
    c, s = math.cos(math.radians(20)), math.sin(math.radians(20))
    lv.decorate(group([matrix([[2, 0, 0, 0], [0, c, -s, 3.5], [0, s, c, -8.5], [0, 0, 0, 1]]),
                       wall_text(0, 0, 4, 0.5, 0, 2)]))
    levels["metal_maze"] = lv

    # Wooden posts in a forest-like grid; gentle 30-degree turns.
    lv = Level(26, 20, [GRASS, WOOD], sky=SKY_DEFAULT,
               settings=dict(items=4, x=0, z=7, turn=30, speed=2))
    lv.floor_tex(sx=0.4, sy=0.4)
    for x in (-9, -3, 3, 9):
        for z in (-6, 0):
            lv.wall(x + (1.5 if z else 0), z, 1, 1, angle=15, tex=2, rot=90)
    lv.item(ITEM_NO_GROWTH, -6, 4, 20, 8, 12).item(ITEM_SHORTER, 6, 4, 25, 8, 2)
    levels["woodland"] = lv

    # Tiled courtyard lit by two coloured lights.
    lv = Level(20, 20, [TILES, STONE], settings=dict(items=3, x=0, z=6, speed=2.2))
    lv.floor_tex(sx=0.5, sy=0.5, rot=30, ty=0.25)
    lv.light([1, 0.6, 0.4, 1], [0.15, 0.1, 0.1, 1], [1, 1, 1, 1], [-1, 1, 0.3, 0], inside=True)
    lv.light([0.4, 0.6, 1, 1], [0.05, 0.05, 0.1, 1], [1, 1, 1, 1], [1, 1, -0.3, 0], inside=True)
    lv.wall(0, -4, 8, 1, tex=2, rot=90).wall(-6, 3, 1, 5, tex=2).wall(6, 3, 1, 5, tex=2)
    lv.item(ITEM_LIFE, 0, 0, 40, 8, 1).item(ITEM_SLOWER, 0, -7, 20, 8, 0.4)
    levels["courtyard"] = lv

    # A ring of blocks around the centre; decorations circle overhead.
    lv = Level(24, 24, [STONE, METAL], sky=SKY_NEBULA,
               settings=dict(items=4, x=0, z=10, turn=90, speed=2.4))
    lv.floor_tex(sx=0.35, sy=0.35)
    for i in range(10):
        a = 2 * math.pi * i / 10
        if i in (0, 5):
            continue  # two gates, north and south
        lv.wall(6 * math.sin(a), 6 * math.cos(a), 2, 1, angle=math.degrees(a), tex=2)
    lv.item(ITEM_FASTER, 0, 0, 15, 6, 0.5).item(ITEM_LIFE, -9, -9, 45, 8, 1)
    lv.decorate(group([translation(0, 6, 0), anim_rotation(0, 1, 0, 20),
                       translation(0, 0, -9), precession(25, 60),
                       wall_text(0, 0, 1.5, 1.5, 0, 2)]))
    levels["orbit"] = lv
    return levels


def turned(x, z, quarter):
    """(x, z) turned by quarter * 90 degrees about the floor's centre."""
    for _ in range(quarter % 4):
        x, z = -z, x
    return x, z


def quartet_walls(lv, cx, cz, w, d, angle=0, **kw):
    """A wall and its three copies turned by 90, 180 and 270 degrees about the centre."""
    for q in range(4):
        x, z = turned(cx, cz, q)
        lv.wall(x, z, w, d, angle=angle - 90 * q, **kw)
    return lv


def arena_levels():
    """Square floors that look the same turned by a quarter about their centre: a
    match's other snakes start at the first start turned the same way, so every
    start finds the field the first one has."""
    levels = {}

    # Crossroads: four corner blocks leave a cross through the middle and a lane
    # round the edge; the fast item waits where the roads meet.
    lv = Level(24, 24, [STONE, METAL], sky=SKY_NIGHT,
               settings=dict(items=6, x=-4, z=9, heading=270, length=6, speed=2.4))
    lv.floor_tex(sx=0.3, sy=0.3, rot=45)
    quartet_walls(lv, 6, 4.5, 1, 4, tex=2)
    quartet_walls(lv, 4.5, 6, 4, 1, tex=2)
    lv.item(ITEM_FASTER, 0, 0, 20, 8, 0.5)
    lv.light([0.9, 0.9, 1, 1], [0.15, 0.15, 0.2, 1], [1, 1, 1, 1], [0.2, 1, 0.4, 0], inside=True)
    lv.decorate(group([translation(0, 5, 0), anim_rotation(0, 1, 0, 25),
                       wall_text(0, 0, 7, 0.6, 0, 2), wall_text(0, 0, 0.6, 7, 0, 2)]))
    levels["crossroads"] = lv

    # The mill: four arms turned about an open hub, a post in each corner.
    lv = Level(26, 26, [GRASS, WOOD], sky=SKY_DEFAULT,
               settings=dict(items=6, x=-2, z=10, heading=270, length=6, speed=2.3))
    lv.floor_tex(sx=0.4, sy=0.4)
    quartet_walls(lv, 4.5, -1.5, 6, 1, tex=2, rot=90)
    quartet_walls(lv, 9, 9, 1.5, 1.5, angle=45, tex=2)
    lv.item(ITEM_SHORTER, 0, 0, 25, 8, 3).item(ITEM_LIFE, 11, -11, 45, 8, 1)
    lv.decorate(spinning_pillar(0, 0, 2, -40, height=4))
    levels["mill"] = lv

    # The pillar hall: posts in rings, coloured lights from two sides.
    lv = Level(24, 24, [TILES, STONE], sky=SKY_NEBULA, settings=dict(items=6, x=-2, z=10, heading=270,
                                                      length=6, speed=2.4))
    lv.floor_tex(sx=0.5, sy=0.5, rot=30)
    lv.light([1, 0.6, 0.4, 1], [0.12, 0.1, 0.1, 1], [1, 1, 1, 1], [-1, 1, 0.3, 0], inside=True)
    lv.light([0.4, 0.6, 1, 1], [0.05, 0.05, 0.1, 1], [1, 1, 1, 1], [1, 1, -0.3, 0], inside=True)
    quartet_walls(lv, 4, 4, 1, 1, tex=2)
    quartet_walls(lv, 8, 0, 1, 1, tex=2)
    quartet_walls(lv, 8, 8, 1, 1, angle=45, tex=2)
    lv.item(ITEM_SLOWER, 0, 0, 20, 8, 0.5).item(ITEM_NO_GROWTH, 0, 4, 25, 8, 10)
    levels["pillar_hall"] = lv

    # The sand ring: a broken ring of blocks with four gates; 60-degree turns.
    lv = Level(28, 28, [SAND, STONE], sky=SKY_DUSK,
               settings=dict(items=6, x=-5, z=12, heading=270, turn=60, length=6, speed=2.4))
    lv.floor_tex(sx=0.3, sy=0.3, tx=0.2)
    for i in range(12):
        if i % 3 == 0:
            continue  # the gates, north, east, south and west
        a = 2 * math.pi * i / 12
        lv.wall(8 * math.sin(a), 8 * math.cos(a), 3, 1, angle=math.degrees(a), tex=2)
    lv.item(ITEM_FASTER, 0, 0, 20, 8, 0.6).item(ITEM_SLOWER, 0, -12, 20, 8, 0.6)
    lv.decorate(group([translation(0, 5, 0), anim_rotation(0, 1, 0, 20),
                       translation(0, 0, -6), precession(25, 60),
                       wall_text(0, 0, 1.5, 1.5, 0, 2)]))
    levels["sand_ring"] = lv
    return levels


def campaign_levels():
    """Six levels of rising difficulty and their goals."""
    levels = []

    lv = Level(20, 16, [GRASS, WOOD], sky=SKY_DEFAULT, settings=dict(items=2, z=5, speed=2))
    lv.floor_tex(sx=0.5, sy=0.5)
    lv.wall(-6, -3, 3, 1).wall(6, -3, 3, 1)
    levels.append(("01_first_steps", lv, 5))

    lv = Level(22, 16, [SAND, STONE], sky=SKY_DUSK, settings=dict(items=2, z=5, speed=2.2))
    lv.floor_tex(sx=0.3, sy=0.3)
    lv.wall(0, -2, 8, 1).wall(-8, 3, 1, 4).wall(8, 3, 1, 4)
    lv.item(ITEM_LIFE, 0, -6, 40, 8, 1)
    levels.append(("02_dunes", lv, 6))

    lv = Level(24, 18, [STONE, WOOD], sky=SKY_DEFAULT, settings=dict(items=2, x=0, z=6, speed=2.4))
    lv.floor_tex(sx=0.25, sy=0.25, rot=45)
    lv.border(tex=2, gaps=[("n", 0, 4), ("s", 0, 4), ("w", 0, 4), ("e", 0, 4)])
    lv.wall(-5, -2, 2, 2).wall(5, -2, 2, 2)
    lv.item(ITEM_NO_GROWTH, 0, -4, 25, 10, 15)
    levels.append(("03_walled_yard", lv, 8))

    lv = Level(24, 20, [METAL, TILES], sky=SKY_NIGHT, settings=dict(items=2, x=-9, z=8, speed=2.6))
    lv.floor_tex(sx=0.5, sy=0.5)
    lv.wall(-5, -5, 1, 6, tex=2).wall(0, 1, 8, 1, tex=2).wall(6, -4, 1, 6, tex=2)
    lv.item(ITEM_SHORTER, 0, -3, 25, 10, 3).item(ITEM_SLOWER, 8, 6, 20, 8, 0.5)
    levels.append(("04_machine_room", lv, 10))

    lv = Level(26, 22, [TILES, STONE], sky=SKY_DUSK,
               settings=dict(items=2, x=0, z=9, turn=90, speed=2.8))
    lv.floor_tex(sx=0.5, sy=0.5, rot=30)
    for i in range(8):
        a = 2 * math.pi * (i + 0.5) / 8
        lv.wall(6 * math.sin(a), 6 * math.cos(a), 2.5, 1, angle=math.degrees(a), tex=2)
    lv.item(ITEM_LIFE, 0, 0, 45, 8, 1).item(ITEM_FASTER, -9, -8, 20, 8, 0.4)
    levels.append(("05_stone_circle", lv, 12))

    lv = Level(28, 22, [STONE, METAL], sky=SKY_NEBULA,
               settings=dict(items=3, x=0, z=9, turn=90, speed=3.0))
    lv.floor_tex(sx=0.35, sy=0.35)
    lv.border(tex=2, gaps=[("n", -6, 4), ("s", 6, 4), ("w", 0, 4), ("e", 0, 4)])
    lv.wall(-6, -3, 1, 6, tex=2).wall(6, 3, 1, 6, tex=2).wall(0, 0, 4, 1, tex=2)
    lv.item(ITEM_SHORTER, -9, 6, 20, 10, 3).item(ITEM_NO_GROWTH, 9, -6, 25, 10, 12)
    levels.append(("06_fortress", lv, 15))
    return levels


def main():
    levels_dir = os.path.join(ROOT, "Levels")
    campaign_dir = os.path.join(levels_dir, "campaign")
    os.makedirs(campaign_dir, exist_ok=True)
    for name, lv in training_levels().items():
        with open(os.path.join(levels_dir, name + ".xml"), "w", newline="\n") as f:
            f.write(lv.text())
    arenas_dir = os.path.join(levels_dir, "arenas")
    os.makedirs(arenas_dir, exist_ok=True)
    for name, lv in arena_levels().items():
        with open(os.path.join(arenas_dir, name + ".xml"), "w", newline="\n") as f:
            f.write(lv.text())
    manifest = ["# campaign level source, goal (normal items to eat); in playing order"]
    for name, lv, goal in campaign_levels():
        with open(os.path.join(campaign_dir, name + ".xml"), "w", newline="\n") as f:
            f.write(lv.text())
        manifest.append("%s.xml %i" % (name, goal))
    with open(os.path.join(campaign_dir, "campaign.txt"), "w", newline="\n") as f:
        f.write("\n".join(manifest) + "\n")


if __name__ == "__main__":
    main()
