#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The host's routines as the sibling libraries export them: GBK texts, 32-bit ints. Filled by
// bindHostRoutines; a routine that could not be bound stays null.
namespace testmanage::host::detail {

using Text = const char*;
using Int = std::int32_t;

struct HostRoutines {
    // hostcommon
    Text (*querySingle)(Int, Text, Text) = nullptr;
    Int (*queryRecordSet)(Int, Text) = nullptr;
    Int (*executeStatement)(Int, Text) = nullptr;
    Int (*recordExists)(Int, Text) = nullptr;
    Text (*serverTime)(Int) = nullptr;
    Int (*checkVersions)(Int, Text) = nullptr;
    Text (*fetchPermissions)(Int, Text, Text) = nullptr;
    Int (*showMessage)(Int, Text, Text) = nullptr;
    Text (*mainTitle)(Int) = nullptr;
    Text (*subTitle)(Int, Text) = nullptr;
    // hostbase
    void (*reportError)(Text, Text, Text) = nullptr;
    void (*writeLog)(Int, Text, Text, Text, Text) = nullptr;
    Int (*beginTransaction)(Int, Text) = nullptr;
    Int (*rollbackTransaction)(Int, Text) = nullptr;
    Int (*commitTransaction)(Int, Text) = nullptr;
    void (*about)(Int, Text, Text) = nullptr;
    // hostlogin
    Int (*connectDatabase)(Text) = nullptr;
    // hostpick
    Text (*defaultScheme)(Int, Text, Text) = nullptr;
    Int (*refreshList)(Int, Int, Text, Text, Int, Int, Text) = nullptr;
    Text (*filter)(Int, Text, Text, Text) = nullptr;
    // hostlayout
    void (*layoutInit)(Int, Text, Text, Text) = nullptr;
    void (*layoutPane)(Int, Int, Int) = nullptr;
    void (*layoutSplitter)(Int, Int, Int) = nullptr;
    // hostskin
    Int (*backgroundColor)() = nullptr;
    Int (*borderColor)() = nullptr;
    Text (*toolbarPictureGroup)() = nullptr;
    Text (*superButtonPictureGroup)() = nullptr;
    Text (*treePictureGroup)() = nullptr;
    Text (*bannerPicture)() = nullptr;
    // [button][state]: minimise, maximise, restore × normal, hot, disabled, pressed
    Text (*paneButtonPicture[3][4])() = {};
    // hostconfig
    Text (*config)(Int, Text, Text) = nullptr;
    Int (*categorySettings)(Int, Text, Text, Text, Text, Int, Text, Text, Text, Int, Text, Text,
                            Text, Text, Text, Int, Text, Text) = nullptr;
};

// The names of HostRoutines::paneButtonPicture, in the same order.
extern const char* const kPaneButtonRoutines[3][4];

const HostRoutines& routines();

// Binds each library from the first of `directories` that holds it, else, when
// `useDefaultSearch`, through the loader's search. Replaces what was bound before. False when
// something is missing (see missingHostRoutine()).
bool bindFrom(const std::vector<std::string>& directories, bool useDefaultSearch);
// Closes the libraries and forgets every routine.
void unbind();

}  // namespace testmanage::host::detail
