// ui_fixture.h: a 1280 x 720 screen with one canvas at scale 1, and helpers to put boxes on it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace ui_test {

using namespace platform;

class UiFixture : public ::testing::Test {
protected:
    Engine engine;
    UiSystem& ui = engine.Module<UiSystem>();
    GameObject& canvasObject = MakeCanvas("Canvas", 0);
    Canvas& canvas = *canvasObject.GetComponent<Canvas>();

    GameObject& MakeCanvas(std::string name, int sortingOrder) {
        GameObject& o = engine.CreateObject(std::move(name));
        o.AddComponent<RectTransform>();
        o.AddComponent<Canvas>().sortingOrder = sortingOrder;
        return o;
    }

    /// A box anchored at the parent's centre, `size` canvas units, its centre at `centre`
    /// relative to the parent's centre; with an Image unless `image` is false.
    GameObject& Box(std::string name, GameObject& parent, Vec2 centre = {}, Vec2 size = {100, 100},
                    bool image = true) {
        GameObject& o = engine.CreateObject(std::move(name), &parent.transform());
        auto& r = o.AddComponent<RectTransform>();
        r.SetSizeDelta(size);
        r.SetAnchoredPosition(centre);
        if (image) o.AddComponent<Image>();
        return o;
    }
    GameObject& Box(std::string name, Vec2 centre = {}, Vec2 size = {100, 100}) {
        return Box(std::move(name), canvasObject, centre, size);
    }

    /// Screen point of a canvas-space offset from the screen centre.
    static Vec2 Screen(Vec2 fromCentre) { return Vec2{640, 360} + fromCentre; }

    GameObject* HitObject(Vec2 screen) { return ui.Raycast(screen).object(); }
};

}  // namespace ui_test
