#include "app/Icon.h"

#include <cstdio>

#include "platform/backend/Backend.h"
#include "platform/core/Core.h"
#include "platform/io/Resources.h"
#include "platform/render/Camera.h"

namespace app {

int drawIcon(tl::Engine& engine, tl::Backend& backend, const std::string& file) {
    const tl::SceneObject* art = tl::loadResource(engine, kIconTemplate);
    if (!art) {
        std::fprintf(stderr, "teddylane: cannot draw the icon: no usable template prefabs/%s.json\n",
                     kIconTemplate);
        return 1;
    }
    // The template's canvas is 10.8 world units square and the camera shows 10.8 units of height;
    // with a square viewport of its own it shows that square and no letter-box bars.
    tl::SceneObject& camera = engine.createObject("Main Camera");
    camera.transform().setPosition({0.0f, 0.0f, -10.0f});
    camera.addComponent<tl::Camera>().setViewport(
        {0.0f, 0.0f, static_cast<float>(kIconSize), static_cast<float>(kIconSize)});
    engine.instantiate(*art);

    tl::RunOptions run;
    run.frames = 1;
    run.screenshot = file;
    run.width = kIconSize;
    run.height = kIconSize;
    return backend.run(engine, run);
}

}  // namespace app
