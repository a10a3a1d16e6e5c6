// The care worker's screen: its pages, what each input does on them, and
// the view they show.
#include "admin_screen.h"

namespace larnivo {

AdminScreen::AdminScreen(AdminContext context, const TitleConstants& constants, const TextSource& texts)
    : context_(std::move(context)), constants_(constants), texts_(texts) {}

void AdminScreen::open() {
    open_ = true;
    page_ = context_.load_code_hash && context_.load_code_hash() ? Page::CodeAsk : Page::Main;
}

bool AdminScreen::handle(const Input& input) {
    if (!open_) return false;
    if (input.kind == InputKind::Escape || input.kind == InputKind::Close) open_ = false;
    return open_;
}

Rect AdminScreen::text_input_rect() const { return Rect{}; }

AdminView AdminScreen::view() const {
    AdminView v;
    v.page = page_;
    v.heading = texts_.get_text("admin_heading");
    return v;
}

}  // namespace larnivo
