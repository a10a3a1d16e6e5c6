// The rule that tells an installed program from one run from its own folder,
// and where an installed program's assets are.
#include <gtest/gtest.h>

#include "shared/install_location.h"

using namespace larnivo;

TEST(InstallLocation, InstalledOnlyUnderUsrAndNotWritable) {
    struct Case {
        const char* dir;
        bool writable;
        bool installed;
    } cases[] = {
        {"/usr/games/", false, true},
        {"/usr/bin/", false, true},
        {"/usr/local/games/", false, true},
        {"/usr/games/", true, false},  // a folder the player may write: its own copy
        {"/home/ada/larnivo/build/", false, false},
        {"/home/ada/larnivo/build/", true, false},
        {"/opt/usr/games/", false, false},
        {"/usr", false, false},
        {"/usrlocal/games/", false, false},
        {"", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_installed_location(c.dir, c.writable), c.installed) << c.dir << " writable " << c.writable;
}

TEST(InstallLocation, InsideTheSystemsProgramFolder) {
    struct Case {
        const char* dir;
        const char* folder;
        bool inside;
    } cases[] = {
        {"C:\\Program Files\\Larnivo\\", "C:\\Program Files", true},
        {"c:\\program files\\Larnivo\\", "C:\\Program Files", true},  // letters without case
        {"C:/Program Files/Larnivo/", "C:\\Program Files\\", true},       // either slash
        {"C:\\Program Files (x86)\\Larnivo\\", "C:\\Program Files", false},
        {"C:\\Program Files\\", "C:\\Program Files", false},  // the folder itself
        {"C:\\Users\\ada\\Desktop\\Larnivo\\", "C:\\Program Files", false},
        {"D:\\Program Files\\Larnivo\\", "C:\\Program Files", false},
        {"C:\\Program Files\\Larnivo\\", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_inside_folder(c.dir, c.folder), c.inside) << c.dir << " in " << c.folder;
}

TEST(InstallLocation, DataFolderBesideTheProgramsFolder) {
    EXPECT_EQ(installed_data_dir("/usr/games/"), "/usr/share/larnivo/");
    EXPECT_EQ(installed_data_dir("/usr/games"), "/usr/share/larnivo/");
    EXPECT_EQ(installed_data_dir("/usr/local/bin/"), "/usr/local/share/larnivo/");
}

TEST(InstallLocation, TheTestProgramIsNotInstalled) {
    // It runs from the build folder, as the game does there: rows beside
    // the program, assets beside the program.
    EXPECT_FALSE(program_is_installed());
}
