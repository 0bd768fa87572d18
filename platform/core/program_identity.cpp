/*
 * Builds one string that tells this executable from another. The first call searches the program's
 * loaded note segments for a build ID, and only when that yields nothing hashes the executable's
 * own file. The result stays in a function-local static, so later calls only copy it.
 */
#include "platform/core/program_identity.hpp"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <elf.h>
#include <functional>
#include <link.h>
#include <string_view>

#include "platform/core/whole_file.hpp"

#ifndef NIMBO_VERSION
#define NIMBO_VERSION "unknown"
#endif

namespace nimbo {
namespace {

// The build ID note of the main program, as hex; empty when it has none.
std::string build_id() {
    std::string id;
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            // The callback has to be captureless to pass as a C function pointer, so the string
            // arrives through the void pointer.
            auto& found = *static_cast<std::string*>(out);
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                if (ph.p_type != PT_NOTE) continue;
                auto p = reinterpret_cast<const unsigned char*>(info->dlpi_addr + ph.p_vaddr);
                const unsigned char* end = p + ph.p_memsz;
                // Notes follow one another as header, name and descriptor, the last two padded to
                // multiples of four: a 5-byte name takes (5 + 3) & ~3 = 8 bytes.
                while (p + sizeof(ElfW(Nhdr)) <= end) {
                    ElfW(Nhdr) note;
                    std::memcpy(&note, p, sizeof note);
                    const unsigned char* name = p + sizeof note;
                    const unsigned char* desc = name + ((note.n_namesz + 3) & ~3u);
                    p = desc + ((note.n_descsz + 3) & ~3u);
                    if (p > end) break;
                    // The name's size of 4 counts the zero after GNU.
                    if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                        char hex[3];
                        for (unsigned k = 0; k < note.n_descsz; ++k) {
                            std::snprintf(hex, sizeof hex, "%02x", desc[k]);
                            found += hex;
                        }
                        return 1;
                    }
                }
            }
            return 1;  // the first object is the program itself: the libraries do not stand for it
        },
        &id);
    return id;
}

}  // namespace

const char* program_version() { return NIMBO_VERSION; }

std::string program_identity() {
    static const std::string identity = [] {
        std::string id = build_id();
        if (!id.empty()) return std::string(NIMBO_VERSION) + " build " + id;
        FileRead exe = read_file("/proc/self/exe", std::size_t{1} << 30);
        char hash[32];
        // Zero-filled to 16 hex digits: a hash of 0x2a prints as 000000000000002a.
        std::snprintf(hash, sizeof hash, "%016zx", std::hash<std::string_view>{}(exe.text()));
        return std::string(NIMBO_VERSION) + " executable " + hash;
    }();
    return identity;
}

}  // namespace nimbo
