// The plug-ins' page requests as Windows builds see them (heap_faults.hpp): a
// watched plug-in's imports of VirtualAlloc and VirtualFree are pointed here, so
// its reservations and commits are counted, may be made to fail, and its
// reservations are tracked until released. Operator new is compiled into each
// DLL by MinGW and stays as it is.
#include <windows.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "heap_fault_plan.hpp"
#include "heap_faults.hpp"

namespace testhost::heap {
namespace {

LPVOID WINAPI Allocate(LPVOID address, SIZE_T bytes, DWORD type, DWORD protection) {
    if (plan::Fails()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    void* p = VirtualAlloc(address, bytes, type, protection);
    if (p && (type & MEM_RESERVE)) plan::Track(p);
    return p;
}

BOOL WINAPI Release(LPVOID address, SIZE_T bytes, DWORD type) {
    const BOOL released = VirtualFree(address, bytes, type);
    if (released && type == MEM_RELEASE) plan::Untrack(address);
    return released;
}

// Points the module's import of `function` from kernel32.dll at `replacement`;
// false when the module does not import it by name.
bool Redirect(HMODULE module, const char* function, void* replacement) {
    auto* base = reinterpret_cast<unsigned char*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* dll = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         dll->Name; ++dll) {
        if (_stricmp(reinterpret_cast<const char*>(base + dll->Name), "kernel32.dll") != 0)
            continue;
        auto* name = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->OriginalFirstThunk);
        auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->FirstThunk);
        for (; name->u1.AddressOfData; ++name, ++slot) {
            if (IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal)) continue;
            const auto* by_name =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + name->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(by_name->Name), function) != 0) continue;
            DWORD was;
            VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, PAGE_READWRITE, &was);
            slot->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, was, &was);
            return true;
        }
    }
    return false;
}

}  // namespace

void watch(const char* plugin_path) {
    // By its file name: the path may be written as the build wrote it (a Unix
    // path under Wine), not as the loader keeps it.
    const std::string path = plugin_path;
    const std::string file = path.substr(path.find_last_of("/\\") + 1);
    HMODULE module = GetModuleHandleA(file.c_str());
    if (!module) throw std::runtime_error(std::string(plugin_path) + " is not loaded");
    if (!Redirect(module, "VirtualAlloc", reinterpret_cast<void*>(&Allocate)) ||
        !Redirect(module, "VirtualFree", reinterpret_cast<void*>(&Release))) {
        throw std::runtime_error(std::string(plugin_path) + " imports no VirtualAlloc/VirtualFree");
    }
}

}  // namespace testhost::heap
