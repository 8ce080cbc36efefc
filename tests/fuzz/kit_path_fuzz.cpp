// Paths of the file layer. They are opened but not read, since one form names any address.
#include "gui/framework/files/kit_file.h"
#include "tests/platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool prepared = [] {
        platform::PowerOn();
        platform::AddUsbDrive().files.AddFile(u"a\\b", Bytes(9));
        platform::AddVolume({{EFI_GUID{1}, EFI_FV_FILETYPE_FREEFORM, {{EFI_SECTION_RAW, Bytes(9)}}}});
        return true;
    }();
    const std::string_view text{reinterpret_cast<const char*>(data), size};
    const size_t newline = text.find('\n');
    gKitCurrentDirectory = newline == text.npos ? "" : text.substr(0, newline);

    const std::string_view path = text.substr(newline + 1);
    KitFileOpen(path, 1);
    if (const auto file = KitFileOpenPath(path, 1, EFI_SECTION_RAW)) file->Seek(size, SeekOrigin::Current);
    return prepared ? 0 : -1;
}
