// The list of the titles (titles/titles.cmake names them, in order): the
// program runs the first.
#include "../engine/title_entry.h"

#define LARNIVO_TITLE(id) \
    namespace larnivo::id { \
    TitleProgram title_program(); \
    }
#include "title_list.inc"
#undef LARNIVO_TITLE

namespace larnivo {

TitleProgram title_program() {
    TitleProgram (*const listed[])() = {
#define LARNIVO_TITLE(id) id::title_program,
#include "title_list.inc"
#undef LARNIVO_TITLE
    };
    return listed[0]();
}

}  // namespace larnivo
