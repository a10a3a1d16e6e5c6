// The page-action reader: whatever the page's consumeAction() hands back
// (any kind, any number, any text) becomes at most one input of the flow,
// and only for the exact action words (a title's id of its own form).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>

#include "engine/web_dom_overlay.h"

using namespace larnivo;

namespace {

void require(bool ok) {
    if (!ok) __builtin_trap();
}

bool is_choose_word(const std::string& a) {
    if (a.size() < 8 || a.size() > 9 || a.compare(0, 7, "choose:") != 0) return false;
    for (std::size_t i = 7; i < a.size(); ++i)
        if (a[i] < '0' || a[i] > '9') return false;
    return true;
}

// "title:" and an id of 1 to 32 lower-case ASCII letters, digits and '_'.
bool is_title_word(const std::string& a) {
    if (a.size() < 7 || a.size() > 6 + 32 || a.compare(0, 6, "title:") != 0) return false;
    for (std::size_t i = 6; i < a.size(); ++i)
        if (!((a[i] >= 'a' && a[i] <= 'z') || (a[i] >= '0' && a[i] <= '9') || a[i] == '_')) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    PageValue v;
    v.kind = static_cast<PageValue::Kind>(in.ConsumeIntegralInRange<int>(0, 5));
    v.boolean = in.ConsumeBool();
    v.number = in.ConsumeFloatingPoint<double>();
    v.text = in.ConsumeRemainingBytesAsString();

    const std::optional<std::string> action = page_action_from_value(v);
    // Nothing for null, undefined, false, zero and the empty text; otherwise
    // the text itself, unchanged.
    if (action) require(*action == v.text);
    if (v.kind == PageValue::Kind::Undefined || v.kind == PageValue::Kind::Null) require(!action);
    if (!action) return 0;

    const std::optional<Input> input = page_action_input(*action);
    if (*action == "start") require(input && input->kind == InputKind::PageStart);
    else if (*action == "next") require(input && input->kind == InputKind::PageNext);
    else if (*action == "menu") require(input && input->kind == InputKind::PageMenu);
    else if (is_choose_word(*action))
        require(input && input->kind == InputKind::PageChoose && input->option == std::atoi(action->c_str() + 7));
    else if (is_title_word(*action))
        require(input && input->kind == InputKind::PageTitle && input->title == action->substr(6));
    else require(!input);
    return 0;
}
