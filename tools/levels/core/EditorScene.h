#pragma once
// Level records laid out as a level editing scene and written back: each box becomes an
// editor box object (its sprite sized to its cells, its collider, its lock with one goal box
// per objective, one editor block per cell), placed at the slot's position under one root
// that keeps the level's own fields. Writing the scene back reads the editor components, so
// a level that goes through the scene unchanged comes back identical.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "src/puzzle/data/LevelRecords.h"

namespace engine {
class Transform;
}

namespace KelvadoLevels {

using KelvadoPuzzle::AllItems;

// The level's fields that no editor component carries, on the scene's root.
class EditorLevelSettings : public engine::Component {
public:
    int levelIndex = 0;
    KelvadoPuzzle::LevelMeta levelMeta;
    std::vector<KelvadoPuzzle::Move> undoMoves;
};

// A box's fields the game does not use, kept so the record comes back whole.
class EditorSlotExtras : public engine::Component {
public:
    int type = 0;
    int index = 0;
    KelvadoPuzzle::Rotation rotation;
};

struct EditorLayout {
    float blockYoffset = 1.01f;           // the game's cell pitch
    float defaultOneBlockBoxSize = 1.3f;  // a one-cell box's height
    float boxWidth = 1.5f;
};

// Builds the level's editor scene under `parent` (nullptr: a root object); needs a current App.
engine::Transform& LayOutLevel(const AllItems& level, engine::Transform* parent = nullptr, const EditorLayout& layout = {});
// The level record the scene under `root` describes (nullopt when it is not an editor level).
std::optional<AllItems> WriteLevel(const engine::Transform& root);

// Lays every level out and writes it back; the levels whose record changed on the way.
struct RoundTripReport {
    std::vector<AllItems> written;
    std::vector<int> changedLevels;
};
RoundTripReport RoundTripLevels(const std::vector<AllItems>& levels, const EditorLayout& layout = {});

// kelvado-levels editor-roundtrip FILE [--out OUT]: exit 0 when every level came back unchanged.
int RunEditorRoundTrip(const std::string& file, const std::optional<std::string>& outPath, std::ostream& out,
                       std::ostream& err);

}  // namespace KelvadoLevels
