#pragma once

// Registers the library's embedded pictures (the placeholder icon under :/picpopup/) once.
namespace picpopup {

void InitResources();

}  // namespace picpopup
