// qx_demo: a host program that does real work with qx_utility.dll and writes
// what it made as PNG contact sheets into the current folder.
#include <stdio.h>

#include "tests/support/crash_report.h"
#include "tools/demo/demo_host.h"

namespace {

struct Scene {
  const char* name;
  void (*run)(demo::DemoHost&);
};

// One row per scene, in the order they appear on the sheets.
const Scene kScenes[] = {
    {"files", demo::SceneFiles},     {"transitions", demo::SceneTransitions},
    {"effects", demo::SceneEffects}, {"powder", demo::ScenePowder},
    {"caption", demo::SceneCaption}, {"sound", demo::SceneSound},
    {"media", demo::SceneMedia},     {"video", demo::SceneVideo},
    {"desktop", demo::SceneDesktop},
};

}  // namespace

int main() {
  qxtest::ReportCrashes();
  demo::DemoHost host;
  if (!host.Loaded()) demo::DemoHost::Fail("qx_utility.dll did not load");
  for (const Scene& scene : kScenes) {
    printf("scene %s\n", scene.name);
    scene.run(host);
  }
  for (const std::string& file : host.WriteSheets()) printf("wrote %s\n", file.c_str());
  return 0;
}
