#pragma once
// The view template "UI/LoginGatewayView": the sign-in card (title, description, the Google
// button, status line, agreement row with the terms and privacy links) over a dark page, and
// the legal document pop-up above it, laid out for a 540 x 960 screen.

namespace engine {
class Templates;
}

namespace KelvadoPuzzle {

void RegisterLoginGatewayViewTemplate(engine::Templates& templates);

}  // namespace KelvadoPuzzle
