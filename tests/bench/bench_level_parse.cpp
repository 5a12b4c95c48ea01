// How fast a large level is read: our reader from text to node tree, and, on
// the same bytes in memory, pugixml and tinyxml2 from text to DOM.
//
//   bench_level_parse [--benchmark_format=json]

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <pugixml.hpp>
#include <random>
#include <string>

#include "CICubeMapNode.h"
#include "CSGLight.h"
#include "CSGTransforms.h"
#include "GameSettingsNode.h"
#include "Item.h"
#include "LevelFloor.h"
#include "LevelGroupNode.h"
#include "LevelReader.h"
#include "TexturesNode.h"
#include "Wall.h"
#include "XmlElement.h"
#include "XmlParser.h"
#include "XmlText.h"

namespace {

constexpr size_t kTargetBytes = 5 << 20;

// A level of about 5 MB in the editor's exact layout: settings, textures, a
// sky box, a light, and a playing field of thousands of walls and items, some
// of them inside animated groups. Written by the nodes' own xmlWrite.
struct GeneratedLevel {
    std::string text;
    size_t fieldNodes = 0;  // children of the LevelGroupNode
};

GeneratedLevel generate() {
    std::mt19937 random(42);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random);
    };
    CSGGroup root;
    auto* sky = static_cast<CICubeMapNode*>(root.append(std::make_unique<CICubeMapNode>()));
    sky->TextureBaseName = "../data/CubeMaps/Special/default.png";
    root.append(std::make_unique<GameSettingsNode>());
    // The texture list stays empty: its entries have names made of digits,
    // which the two XML parsers rightly refuse.
    root.append(std::make_unique<TexturesNode>());
    root.append(std::make_unique<CSGLight>(0));
    auto* field = static_cast<LevelGroupNode*>(root.append(std::make_unique<LevelGroupNode>()));
    auto* floor = static_cast<LevelFloor*>(field->append(std::make_unique<LevelFloor>()));
    floor->Width = 400;
    floor->Heigth = 300;
    floor->setTextureID(1);

    GeneratedLevel level;
    size_t written = xmlText(root).size();
    for (int n = 0; written < kTargetBytes; ++n) {
        // Five walls to three items; now and then an animated decoration group.
        std::unique_ptr<CSGNode> node;
        if (n % 8 < 5) {
            auto wall = std::make_unique<Wall>(uniform(-199, 199), uniform(-149, 149),
                                               uniform(0.5f, 12), uniform(0.5f, 4));
            wall->orientationAngle = uniform(-180, 180);
            wall->setTextureID(int(random() % 24) + 1);
            wall->setScaleS(uniform(0.25f, 4));
            wall->setScaleT(uniform(0.25f, 4));
            wall->setRotation(uniform(-90, 90));
            node = std::move(wall);
        } else {
            auto item = std::make_unique<Item>(uniform(-199, 199), 0.0f, uniform(-149, 149),
                                               ITEM_LIFE_EXTRA + int(random() % 5), true);
            item->timeToLive = uniform(2, 20);
            item->amount = uniform(0.1f, 10);
            node = std::move(item);
        }
        if (n % 1000 == 999) {
            auto group = std::make_unique<CSGGroup>();
            auto spin = std::make_unique<CSGAnimRotation>();
            spin->AxisY = 1;
            spin->AngularSpeedDPS = 30;
            group->append(std::move(spin));
            group->append(std::move(node));
            node = std::move(group);
        }
        written += xmlText(*node).size();
        field->append(std::move(node));
    }
    level.fieldNodes = field->children.size();

    level.text = xmlText(root);
    return level;
}

const GeneratedLevel& level() {
    static const GeneratedLevel generated = generate();
    return generated;
}

void fail(const char* what) {
    fprintf(stderr, "bench_level_parse: %s\n", what);
    std::exit(1);
}

// Before timing anything: all three read the whole level, and agree on the
// number of nodes in the playing field.
void checkAllThreeRead(const GeneratedLevel& level) {
    LevelReader reader;
    if (!reader.loadText(level.text)) fail("our parser rejects the generated level");
    if (!reader.levelGroup || reader.levelGroup->children.size() != level.fieldNodes)
        fail("our reader lost nodes of the generated level");

    pugi::xml_document pugiDoc;
    pugi::xml_parse_result parsed = pugiDoc.load_buffer(level.text.data(), level.text.size());
    if (!parsed) {
        fprintf(stderr, "pugixml: %s at offset %td\n", parsed.description(), parsed.offset);
        fail("pugixml rejects the generated level");
    }
    size_t pugiNodes = 0;
    for (pugi::xml_node n : pugiDoc.child("CSGGroup").child("LevelGroupNode").children()) {
        (void)n;
        ++pugiNodes;
    }
    if (pugiNodes != level.fieldNodes) fail("pugixml reads another number of nodes");

    tinyxml2::XMLDocument tinyDoc;
    if (tinyDoc.Parse(level.text.data(), level.text.size()) != tinyxml2::XML_SUCCESS)
        fail("tinyxml2 rejects it");
    size_t tinyNodes = 0;
    for (auto* e = tinyDoc.FirstChildElement("CSGGroup")
                       ->FirstChildElement("LevelGroupNode")
                       ->FirstChildElement();
         e; e = e->NextSiblingElement())
        ++tinyNodes;
    if (tinyNodes != level.fieldNodes) fail("tinyxml2 reads another number of nodes");
}

void setCounters(benchmark::State& state) {
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(level().text.size()));
    state.counters["level_bytes"] = double(level().text.size());
    state.counters["field_nodes"] = double(level().fieldNodes);
}

// Text to node tree: parse into elements, build the nodes, drop the elements.
void BM_ParseLevel_Coilquest(benchmark::State& state) {
    const std::string& text = level().text;
    for (auto _ : state) {
        LevelReader reader;
        const LevelLoadResult loaded = reader.loadText(text);
        benchmark::DoNotOptimize(loaded.ok);
        benchmark::DoNotOptimize(reader.levelGroup);
    }
    setCounters(state);
}

void BM_ParseLevel_Pugixml(benchmark::State& state) {
    const std::string& text = level().text;
    for (auto _ : state) {
        pugi::xml_document doc;
        pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
        benchmark::DoNotOptimize(result);
    }
    setCounters(state);
}

void BM_ParseLevel_Tinyxml2(benchmark::State& state) {
    const std::string& text = level().text;
    for (auto _ : state) {
        tinyxml2::XMLDocument doc;
        tinyxml2::XMLError result = doc.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(result);
    }
    setCounters(state);
}

// Where our time goes: the text to element tree alone (scanner and parser).
void BM_Breakdown_CoilquestElementTree(benchmark::State& state) {
    const std::string& text = level().text;
    for (auto _ : state) {
        XmlParseResult parsed = xmlParseText(text);
        benchmark::DoNotOptimize(parsed.document.get());
    }
    setCounters(state);
}

BENCHMARK(BM_ParseLevel_Coilquest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseLevel_Pugixml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseLevel_Tinyxml2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Breakdown_CoilquestElementTree)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    checkAllThreeRead(level());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
namespace {
void BM_Breakdown_CoilquestNodes(benchmark::State& state) {
    const XmlParseResult parsed = xmlParseText(level().text);
    for (auto _ : state) {
        LevelReader reader;
        reader.rootGroup.xmlRead(*parsed.root(), reader);
        benchmark::DoNotOptimize(reader.levelGroup);
    }
    setCounters(state);
}
BENCHMARK(BM_Breakdown_CoilquestNodes)->Unit(benchmark::kMillisecond);
}  // namespace
