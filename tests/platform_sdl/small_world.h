/*
 * Builds a small world whose colours and texts the platform tests can check exactly in
 * screenshots, logs and texture counts. The constructor makes everything, and the pointers refer
 * to objects that live in the world member, so they are good only as long as it is.
 */
#pragma once

#include "engine/core/world.h"
#include "engine/fx/camera.h"
#include "engine/fx/shape_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace sdl_test {

// A level-like picture: a camera over a dark background, an orange disc in
// the middle of the scene, and a canvas with a green panel and a score text.
struct SmallWorld {
  engine::World world;
  engine::Object* camera = nullptr;
  engine::Object* disc = nullptr;
  engine::UiRect* panel = nullptr;
  engine::Text* score = nullptr;

  explicit SmallWorld(const engine::SceneTable* scenes = nullptr) : world(scenes) {
    world.log().setEchoToStderr(false);
    // Tests that count log lines read them back through captured(), which needs this.
    world.log().setCapture(true);
    camera = &world.createObject("Main Camera");
    camera->setTag("MainCamera");
    camera->transform().setPosition({0.0f, 0.0f, -10.0f});
    camera->addComponent<engine::Camera>(engine::CameraDef{5.0f, {0.1f, 0.1f, 0.3f, 1.0f}});

    disc = &world.createObject("Disc");
    engine::ShapeRendererDef shape;
    shape.shape = engine::Shape::Circle;
    shape.size = {2.0f, 2.0f};
    // In a screenshot this is (255, 128, 0), as 0.5 * 255 = 127.5 rounds up.
    shape.color = {1.0f, 0.5f, 0.0f, 1.0f};
    disc->addComponent<engine::ShapeRenderer>(shape);

    engine::Object& canvas = world.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    engine::Object& panelObject =
        engine::createUiObject(world, "Panel", &canvas, engine::UiRectDef::pinned({0, 1}, {400, 200}, {40, -40}));
    engine::ImageDef image;
    image.color = {0.0f, 1.0f, 0.0f, 1.0f};
    panelObject.addComponent<engine::Image>(image);
    panel = panelObject.getComponent<engine::UiRect>();

    engine::Object& text =
        engine::createUiObject(world, "Score", &canvas, engine::UiRectDef::pinned({0.5f, 0}, {600, 120}, {0, 80}));
    engine::TextDef def;
    def.text = "Score 12";
    def.fontSize = 80;
    // Makes the bold font the only one this world needs; the test with missing fonts relies on it.
    def.bold = true;
    score = &text.addComponent<engine::Text>(def);
  }
};

}  // namespace sdl_test
