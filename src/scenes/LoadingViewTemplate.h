#pragma once
// The view template "UI/LoadingView": the loading card (title, status, progress bar,
// percentage, tip) over a full-screen background, with its own canvas and scaler.

namespace engine {
class Templates;
}

namespace KelvadoPuzzle {

void RegisterLoadingViewTemplate(engine::Templates& templates);

}  // namespace KelvadoPuzzle
