// The editor's panes on generated levels of N walls and N/4 items, drawn
// offscreen at 800 x 480: a plan frame (grid and playing field), a textured
// preview frame, one click's pick in the plan, and undo plus redo of a
// one-node move through the document's history, and the level check run
// after every change.
//
//   bench_editor [--benchmark_format=json]
//
// Runs in the source tree's bin/ folder, so the levels' pictures are the
// game's own files under data/.

#include <GL/gl.h>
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
    for (const char* name : {"bricks", "grass", "marble", "metal", "sand", "stone", "tiles", "wood"})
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
    const std::string path = "/tmp/bench_editor_" + std::to_string(getpid()) + "_" +
                             std::to_string(n) + ".xml";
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

}  // namespace

int main(int argc, char** argv) {
    if (chdir(COILQUEST_SOURCE_DIR "/bin") != 0) fail("cannot enter " COILQUEST_SOURCE_DIR "/bin");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
