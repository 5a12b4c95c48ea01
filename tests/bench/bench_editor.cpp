// The editor's panes on generated levels of N walls and N/4 items, drawn
// offscreen at 800 x 480: a plan frame (grid and playing field), a textured
// preview frame, one click's pick in the plan, undo plus redo of a one-node
// move through the document's history, the level check run after every
// change, and one step (mouse move and plan frame) of dragging a selection
// of every wall and of a rubber band over them all.
//
//   bench_editor [--benchmark_format=json]
//
// Runs in the source tree's bin/ folder, so the levels' pictures are the
// game's own files under data/.

#include <GL/gl.h>
#include <GL/glu.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "C3DGLView.h"
#include "CEditGLView.h"
#include "CLevelMapDoc.h"
#include "FakeEditor.h"
#include "ForEachNode.h"
#include "GameSettingsNode.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "OffscreenGL.h"
#include "TexturesNode.h"
#include "Wall.h"

namespace {

constexpr int kWidth = 800, kHeight = 480;

void fail(const std::string& what) {
    std::fprintf(stderr, "bench_editor: %s\n", what.c_str());
    std::exit(1);
}

// A level of n walls and n / 4 items on a floor that grows with n (about
// five square units a node), written by the nodes themselves.
std::string writeLevel(int n) {
    std::mt19937 random(7);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    const int side = std::max(20, int(std::lround(2.5 * std::sqrt(double(n)))));
    CSGGroup root;
    root.append(std::make_unique<GameSettingsNode>());
    auto* textures = static_cast<TexturesNode*>(root.append(std::make_unique<TexturesNode>()));
    for (const char* name :
         {"bricks", "grass", "marble", "metal", "sand", "stone", "tiles", "wood"})
        textures->textures.push_back(std::string("../data/Textures/") + name + ".jpg");
    auto* field = static_cast<LevelGroupNode*>(root.append(std::make_unique<LevelGroupNode>()));
    auto* floor = static_cast<LevelFloor*>(field->append(std::make_unique<LevelFloor>()));
    floor->Width = floor->Heigth = side;
    floor->setTextureID(5);
    const float h = side / 2.0f - 1;
    for (int i = 0; i < n; ++i) {
        auto wall = std::make_unique<Wall>(uniform(-h, h), uniform(-h, h), uniform(0.5f, 4),
                                           uniform(0.5f, 1.5f));
        wall->orientationAngle = 15.0f * float(random() % 12);
        wall->setTextureID(1 + int(random() % 8));
        field->append(std::move(wall));
    }
    for (int i = 0; i < n / 4; ++i)
        field->append(std::make_unique<Item>(uniform(-h, h), 0.0f, uniform(-h, h),
                                             ITEM_LIFE_EXTRA + int(random() % 5), true));
    const std::string path =
        "/tmp/bench_editor_" + std::to_string(getpid()) + "_" + std::to_string(n) + ".xml";
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out) fail("cannot write " + path);
    root.xmlWrite(out);
    std::fclose(out);
    return path;
}

// One document with both panes per level size, made once; every pane draws
// into the one offscreen context.
struct Editor {
    FakeHost host;
    CLevelMapDoc doc{host};
    std::unique_ptr<CEditGLView> plan;
    std::unique_ptr<C3DGLView> preview;
    Wall* moved = nullptr;

    explicit Editor(int n) {
        const std::string path = writeLevel(n);
        if (!doc.OnOpenDocument(path)) fail("the generated level does not open");
        std::remove(path.c_str());
        plan = std::make_unique<CEditGLView>(doc);
        plan->onSize(kWidth, kHeight);
        preview = std::make_unique<C3DGLView>(doc);
        preview->onSize(kWidth, kHeight);
        preview->initialUpdate();
        // The first preview frame loads the pictures; frames after it only draw.
        preview->draw();
        for (int slot = 1; slot <= 8; ++slot)
            if (preview->textureName(slot) == preview->textureName(0))
                fail("a level picture did not load: run from the source tree");
        plan->draw();
        plan->SelectAt(kWidth / 2, kHeight / 2, PLAN_VIEW_TIME);
        if (doc.selection().empty()) fail("a click in the plan's centre picks nothing");
        // One move, the newest step of the history.
        for (auto& child : doc.level->levelGroup->children)
            if (auto* wall = dynamic_cast<Wall*>(child.get())) moved = wall;
        if (!moved) fail("the level has no wall");
        const float fromX = moved->x, fromZ = moved->z;
        moved->x += 2;
        doc.nodeMoved(moved, fromX, fromZ);
        if (doc.history().undoName() != "Move") fail("the move is not a step");
    }
};

OffscreenContext& context() {
    static OffscreenContext gl(kWidth, kHeight);
    if (!gl.ok()) fail("no offscreen OpenGL context");
    return gl;
}

Editor& editor(int n) {
    context();
    static std::map<int, std::unique_ptr<Editor>> editors;
    auto& e = editors[n];
    if (!e) e = std::make_unique<Editor>(n);
    return *e;
}

void BM_EditorPlanFrame(benchmark::State& state) {
    Editor& e = editor(int(state.range(0)));
    for (auto _ : state) {
        e.plan->draw();
        glFinish();
    }
}

void BM_EditorPreviewFrame(benchmark::State& state) {
    Editor& e = editor(int(state.range(0)));
    for (auto _ : state) {
        e.preview->draw();
        glFinish();
    }
}

void BM_EditorPick(benchmark::State& state) {
    Editor& e = editor(int(state.range(0)));
    e.plan->draw();
    for (auto _ : state) {
        e.doc.clearSelection();
        e.plan->SelectAt(kWidth / 2, kHeight / 2, PLAN_VIEW_TIME);
        benchmark::DoNotOptimize(e.doc.selectedNode());
    }
    e.host.statusTexts.clear();
}

void BM_EditorUndoMove(benchmark::State& state) {
    Editor& e = editor(int(state.range(0)));
    const float x = e.moved->x;
    const int updates = e.host.viewUpdates;
    for (auto _ : state) {
        e.doc.undo();
        e.doc.redo();
    }
    if (e.moved->x != x) fail("undo and redo did not give the move back");
    if (e.host.viewUpdates - updates != 2 * int(state.iterations()))
        fail("undo and redo did not both run");
}

// A window point of world point (x, z) in the plan as last drawn.
std::pair<int, int> planPixel(float x, float z) {
    GLdouble modelview[16], projection[16], wx, wy, wz;
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    gluProject(x, 1, z, modelview, projection, viewport, &wx, &wy, &wz);
    return {int(std::lround(wx)), int(std::lround(kHeight - 1 - wy))};
}

// One step of dragging a selection of every wall in the plan (the whole
// level in view): the mouse move that takes them all along, and the plan
// frame that shows it.
void BM_EditorDragSelectionStep(benchmark::State& state) {
    Editor& e = editor(int(state.range(0)));
    e.plan->zoomToLevel();
    e.plan->draw();
    std::vector<PlacedNode*> walls;
    forEachNodeOf<Wall>(*e.doc.level->levelGroup, [&](Wall& w) { walls.push_back(&w); });
    e.doc.setSelection(walls);
    const Wall* grabbed = e.moved;
    const auto [x, y] = planPixel(grabbed->x, grabbed->z);
    e.plan->onLeftDown(x, y, kNoModifier);
    if (!e.plan->dragging()) fail("the press on a selected wall does not drag the selection");
    int step = 0;
    for (auto _ : state) {
        // Two grid steps to the right and back, in turn: every step moves all.
        e.plan->onMouseMove(x + ((++step & 1) ? 40 : 0), y);
        e.plan->draw();
        glFinish();
    }
    // Released two steps on: one step of the history, taken back.
    e.plan->onMouseMove(x + 40, y);
    e.plan->onLeftUp(x + 40, y);
    if (e.doc.selection().size() != walls.size()) fail("the drag lost the selection");
    if (e.doc.history().undoName() != "Move") fail("the drag is not a step");
    e.doc.undo();
    e.doc.clearSelection();
    e.plan->setZoom(0.05f);
    e.plan->setPan(0, 0);
}

// One step of a rubber band over all the walls: the mouse move that selects
// what the band holds now, and the plan frame that shows it.
void BM_EditorRubberBandStep(benchmark::State& state) {
    Editor& e = editor(int(state.range(0)));
    e.plan->zoomToLevel();
    e.plan->draw();
    e.doc.clearSelection();
    // From the pane's corner, off the floor: nothing is under the press.
    e.plan->onLeftDown(2, 2, kNoModifier);
    int step = 0;
    size_t most = 0;
    for (auto _ : state) {
        // The far corner and a little short of it, in turn: the selection
        // changes at every step.
        const int back = (++step & 1) ? 0 : 60;
        e.plan->onMouseMove(kWidth - 3 - back, kHeight - 3 - back);
        most = std::max(most, e.doc.selection().size());
        e.plan->draw();
        glFinish();
    }
    e.plan->onLeftUp(kWidth - 3, kHeight - 3);
    if (most < size_t(state.range(0)) * 9 / 10) fail("the band did not select the walls");
    e.doc.clearSelection();
    e.plan->setZoom(0.05f);
    e.plan->setPan(0, 0);
}

// The level check the editor runs after every change.
void BM_EditorCheck(benchmark::State& state) {
    Editor& e = editor(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(e.doc.checkLevel());
}

BENCHMARK(BM_EditorPlanFrame)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorPreviewFrame)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorPick)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorUndoMove)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditorCheck)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorDragSelectionStep)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorRubberBandStep)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (chdir(COILQUEST_SOURCE_DIR "/bin") != 0) fail("cannot enter " COILQUEST_SOURCE_DIR "/bin");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
