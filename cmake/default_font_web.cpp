// The browser build's built-in face. The page downloads the face once, draws
// its own texts with it and writes the same bytes to LARNIVO_PAGE_FACE_PATH in
// the module's file system before the game starts, so the face is not sent a
// second time inside the module. Read on the first use and kept for the life
// of the program, as the fonts opened from it keep pointing into it.
#include <cstdio>
#include <vector>

#ifndef LARNIVO_PAGE_FACE_PATH
#define LARNIVO_PAGE_FACE_PATH "/fonts/larnivo-gothic.ttf"
#endif

extern "C" const unsigned char* larnivo_default_font(unsigned long* length) {
    static std::vector<unsigned char> bytes;
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (std::FILE* file = std::fopen(LARNIVO_PAGE_FACE_PATH, "rb")) {
            unsigned char chunk[16384];
            std::size_t n;
            while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
            std::fclose(file);
        }
    }
    *length = static_cast<unsigned long>(bytes.size());
    return bytes.empty() ? nullptr : bytes.data();
}
