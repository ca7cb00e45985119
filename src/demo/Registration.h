#pragma once
// Registration of the sandbox scene's components:
//   registerDemoTypes   DragToPointer, Scaler, SpringPopUp, Dropper, SandboxHud
namespace tl {
class Registry;
}

/// Registers the sandbox's component types.
void registerDemoTypes(tl::Registry& registry);
