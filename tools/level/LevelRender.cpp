#include "LevelRender.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/osmesa.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "BindNodeTextures.h"
#include "CICubeMapNode.h"
#include "ForEachNode.h"
#include "GameFrame.h"
#include "GameSettingsNode.h"
#include "ImageLibrary.h"
#include "Item.h"
#include "LevelCheck.h"
#include "LevelFile.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "LevelSurvey.h"
#include "PlanView.h"
#include "TextureTable.h"
#include "TexturesNode.h"
#include "Wall.h"

namespace {
class OffscreenContext {
public:
    OffscreenContext(int width, int height) : pixels_(size_t(width) * height * 4) {
        context_ = OSMesaCreateContextExt(OSMESA_RGBA, 24, 8, 0, nullptr);
        if (context_)
            ok_ = OSMesaMakeCurrent(context_, pixels_.data(), GL_UNSIGNED_BYTE, width, height);
        if (ok_) glViewport(0, 0, width, height);
    }
    ~OffscreenContext() {
        if (context_) OSMesaDestroyContext(context_);
    }
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;
    bool ok() const { return ok_; }

private:
    OSMesaContext context_ = nullptr;
    std::vector<unsigned char> pixels_;
    bool ok_ = false;
};

// Special items are shown in the render as they are in play.
void showItems(CSGGroup& group) {
    forEachNodeOf<Item>(group, [](Item& item) { item.visible = true; });
}

// The game's frame: GL state, projection, and the free camera where its
// fly-in ends, (0, m, m) looking at the floor's centre, m the larger floor
// extent; clip planes at the floor's edges.
void drawGameView(LevelReader& reader, int width, int height, float time) {
    const int floorWidth = reader.floor ? reader.floor->Width : 20;
    const int floorHeigth = reader.floor ? reader.floor->Heigth : 16;
    const double m = std::max({std::fabs(double(floorWidth)), std::fabs(double(floorHeigth)), 1.0});

    beginGameFrame(float(width) / float(height));
    glColor3f(1, 1, 1);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glLoadIdentity();
    gluLookAt(0, m, m, 0, 0, 0, 0, 1, 0);

    beginFloorClip(floorWidth, floorHeigth);
    reader.rootGroup.render(time);
    endFloorClip();
}

// The editor's mark of the snake's start: a flat disk and a cone pointing
// along the start heading.
void drawStartMarker(const GameSettingsNode& s) {
    glPushAttrib(GL_CURRENT_BIT);
    glPushMatrix();
    glColor3f(1, 0.5f, 0.5f);
    glTranslatef(0, 0.8f, 0);
    glTranslatef(s.snakeInitialPosX, s.snakeInitialPosY, s.snakeInitialPosZ);
    glRotatef(s.snakeInitialOrientationAngle, 0, 1, 0);
    GLUquadric* disk = gluNewQuadric();
    gluDisk(disk, 0, 0.8, 12, 1);
    gluDeleteQuadric(disk);
    glRotatef(180, 0, 1, 0);
    GLUquadric* cone = gluNewQuadric();
    gluCylinder(cone, 0.8, 0, 2, 12, 1);
    gluDeleteQuadric(cone);
    glPopMatrix();
    glPopAttrib();
}

// How far from the centre the plan must reach along x and z to show the
// floor and everything placed on the field.
void planExtent(const LevelReader& reader, float& ex, float& ez) {
    ex = reader.floor ? float(std::fabs(double(reader.floor->Width)) / 2) : 10;
    ez = reader.floor ? float(std::fabs(double(reader.floor->Heigth)) / 2) : 8;
    const LevelSurvey s = surveyLevel(reader);
    auto include = [&](float x, float z, float r) {
        if (std::isfinite(x) && std::isfinite(r)) ex = std::max(ex, std::abs(x) + r);
        if (std::isfinite(z) && std::isfinite(r)) ez = std::max(ez, std::abs(z) + r);
    };
    for (const auto& w : s.walls) {
        if (!w.inField) continue;
        const float r = std::hypot(w.node->width, w.node->depth) / 2;
        include(w.node->x, w.node->z, r);
    }
    for (const auto& i : s.items)
        if (i.inField) include(i.node->x, i.node->z, 0.5f);
    if (reader.gameSettings)
        include(reader.gameSettings->snakeInitialPosX, reader.gameSettings->snakeInitialPosZ, 2.8f);
    // Keep the view usable for absurd coordinates.
    ex = std::min(std::max(ex, 1.0f), 1e4f);
    ez = std::min(std::max(ez, 1.0f), 1e4f);
}

// The editor's edit view: an orthographic plan, world x to the right and z
// down the picture, on the grid, the field drawn as lines in plan colours.
// The zoom fits the floor and everything on it, centred on the floor.
void drawPlanView(LevelReader& reader, int width, int height) {
    const float aspect = float(width) / float(height);
    float ex, ez;
    planExtent(reader, ex, ez);
    const float zoom = 1.0f / (1.06f * std::max(ez, ex / aspect));

    glClearColor(1, 1, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    setPlanRenderState();
    loadPlanCamera(aspect, zoom, 0, 0);

    drawPlanGrid(aspect, zoom, 0, 0, 1);
    if (reader.levelGroup) reader.levelGroup->render(PLAN_VIEW_TIME);
    if (reader.gameSettings) drawStartMarker(*reader.gameSettings);
}

bool saveFrame(const std::string& path, int width, int height) {
    Image frame;
    frame.width = width;
    frame.height = height;
    frame.channels = 3;
    frame.pixels.resize(size_t(width) * size_t(height) * 3);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL returns the bottom row first, the row order of Image.
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, frame.pixels.data());
    return saveImage(path, frame);
}
int drawAndSave(LevelReader& reader, const RenderOptions& options) {
    TextureTable table;
    table.fileFolder = options.fileFolder;
    ItemLists itemLists;  // shared by every item
    if (options.plan) {
        drawPlanView(reader, options.width, options.height);
    } else {
        if (reader.texturesNode) table.loadLevel(reader.texturesNode->textures);
        for (const std::string& file : table.unreadableFiles())
            fprintf(stderr, "note: image %s cannot be loaded\n", file.c_str());
        showItems(reader.rootGroup);
        bindNodeTextures(reader.rootGroup,
                         {[&table](int slot) { return table.texture(slot); },
                          [&table] { return table.itemSphereMap(); }, options.fileFolder},
                         itemLists);
        drawGameView(reader, options.width, options.height, options.time);
    }
    const bool saved = saveFrame(options.outputPath, options.width, options.height);
    itemLists.release();
    if (!saved) {
        fprintf(stderr,
                "coilquest_level: cannot write the picture %s (unknown picture format, or the "
                "folder does not exist or is not writable)\n",
                options.outputPath.c_str());
        return 1;
    }
    return 0;
}
}  // namespace

int renderLevel(const RenderOptions& options) {
    LoadedLevel level = loadLevel(options.levelPath);
    if (!level.reader) {
        const std::vector<Finding> findings = checkLevel(level);
        for (const Finding& f : findings)
            fprintf(stderr, "%s: error: %s\n", options.levelPath.c_str(), f.message.c_str());
        return 1;
    }
    if (!level.parserMessages.empty()) fputs(level.parserMessages.c_str(), stderr);
    LevelReader& reader = *level.reader;
    if (!reader.floor)
        fprintf(stderr, "%s: warning: no LevelFloor; the view is set up for a 20 x 16 floor\n",
                options.levelPath.c_str());

    OffscreenContext context(options.width, options.height);
    if (!context.ok()) {
        fprintf(stderr, "coilquest_level: cannot create an offscreen OpenGL context of %d x %d\n",
                options.width, options.height);
        return 1;
    }
    const int result = drawAndSave(reader, options);
    // The sky box's textures go while the context is still current.
    reader.clear();
    return result;
}
