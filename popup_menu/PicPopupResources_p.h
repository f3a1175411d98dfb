#pragma once

// Registers the library's embedded pictures (the placeholder icon under :/picpopup/) once.
void PicPopupInitResources();
