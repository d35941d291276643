#pragma once

#include <cstdint>
#include <string>

namespace qel {

/// The request of a file-open dialog, field for field as the Windows common dialog takes it, so that a port
/// to that system only has to pass it on.
struct OpenFileName {
    int32_t structSize = 0;
    void* dlgOwner = nullptr;
    void* instance = nullptr;
    std::string
        filter;  ///< Pairs of a label and a ";"-separated pattern list, each ended by a NUL; then a NUL.
    std::string customFilter;
    int32_t maxCustFilter = 0;
    int32_t filterIndex = 0;
    std::string file;  ///< Gets the chosen path, padded with NULs to `maxFile`.
    int32_t maxFile = 0;
    std::string fileTitle;  ///< Gets its name in the same way, when that fits.
    int32_t maxFileTitle = 0;
    std::string initialDir;
    std::string title;
    int32_t flags = 0;
    int16_t fileOffset = 0;
    int16_t fileExtension = 0;
    std::string defExt;
    void* custData = nullptr;
    void* hook = nullptr;
    std::string tempateName;
    void* reservedPtr = nullptr;
    int32_t reservedInt = 0;
    int32_t flagsEx = 0;

    /// The size of the system's own structure, in which each text is a pointer.
    static constexpr int32_t MarshalledSize = sizeof(void*) == 8 ? 152 : 88;
    static constexpr int32_t KeepCurrentDirectory = 8;  ///< One of the `flags`.
};

/// Lets the user choose a file, and waits for that. False when it was cancelled. On Linux the dialog is
/// `zenity`; when it cannot be shown, the reason is logged and it counts as cancelled.
bool ShowOpenFileDialog(OpenFileName& request);

}  // namespace qel
