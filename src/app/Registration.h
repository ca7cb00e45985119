#pragma once
// Registers every component and struct type of the engine modules and the game with the
// process-wide registry, in one explicit list.
namespace tl {
class Registry;
}

namespace app {
void registerAllTypes(tl::Registry& registry);
}
