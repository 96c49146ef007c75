/*
 * Places template copies on spawn points, with each point object's active flag as the only record
 * of whether it is taken. FillAtStart reactivates the points and then calls PlaceRandomly
 * repeatedly; PlaceRandomly draws a point and a template from the engine's random source and hands
 * the pair to PlaceAt, which takes the point and instantiates the copy.
 */
#include "game/mission_objects/random_placement.h"

#include "platform/engine/content_error.h"
#include "platform/engine/engine.h"

namespace game::mission_objects {

using platform::GameObject;

void FreeAllPoints(const SpawnPoints& points) {
    for (const auto& point : points)
        if (GameObject* p = point.get()) p->SetActive(true);
}

int FreePointCount(const SpawnPoints& points) {
    int free = 0;
    for (const auto& point : points)
        if (GameObject* p = point.get(); p && p->activeSelf()) ++free;
    return free;
}

GameObject* PlaceAt(platform::Engine& engine, const platform::TemplateRef& templ, GameObject& point,
                    std::string_view spawner) {
    // The point is taken before the template is tried, so a failed placement still uses it up and
    // later draws pass over it.
    point.SetActive(false);
    if (templ.empty()) {
        engine.log().Warningf("{}: no template to place at {}", spawner, point.name());
        return nullptr;
    }
    try {
        return &engine.Instantiate(templ, point.transform().position(),
                                   point.transform().rotation());
    } catch (const platform::ContentError& e) {
        engine.log().Warningf("{}: cannot place {}: {}", spawner, templ.name, e.what());
        return nullptr;
    }
}

GameObject* PlaceRandomly(platform::Engine& engine,
                          const std::vector<platform::TemplateRef>& templates,
                          const SpawnPoints& points, std::string_view spawner) {
    if (points.empty() || templates.empty()) return nullptr;
    // The retries below end only if some point is free.
    if (FreePointCount(points) == 0) return nullptr;
    const int pointCount = static_cast<int>(points.size());
    int index = engine.random().Range(0, pointCount);
    // Drawn once, outside the loop, so hitting a taken point redraws only the point. Both draws
    // index the vectors directly, which relies on Range excluding its upper bound.
    const int pick = engine.random().Range(0, static_cast<int>(templates.size()));
    for (;;) {
        GameObject* point = points[static_cast<size_t>(index)].get();
        if (point && point->activeSelf())
            return PlaceAt(engine, templates[static_cast<size_t>(pick)], *point, spawner);
        index = engine.random().Range(0, pointCount);
    }
}

void FillAtStart(platform::Engine& engine, const std::vector<platform::TemplateRef>& templates,
                 const SpawnPoints& points, int count, std::string_view spawner) {
    FreeAllPoints(points);
    const int n = static_cast<int>(points.size());
    // With count 5 and 3 points this runs three times; unset points leave the last calls with
    // nothing free, and they place nothing.
    for (int i = 0; i < count && i < n; ++i)
        PlaceRandomly(engine, templates, points, spawner);
}

}  // namespace game::mission_objects
