// pe_table FILE.dll
// Prints what tests/windows/check_pe.sh checks of a PE image, read from the file
// itself, so that the check does not depend on any tool's output layout:
//   machine <hex>                                   the COFF header's machine type
//   exports <ordinal base> <functions> <names>      the export directory, when present
//   export <ordinal> <name>                         each exported name
//   import <dll>                                    each imported DLL, in the file's own case
// A file that is not a well-formed PE image ends it with status 2.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// PE format constants (Microsoft's "PE Format" reference).
constexpr std::size_t kPeOffsetField = 0x3c;
constexpr std::size_t kCoffHeaderSize = 20;
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::size_t kImportDescriptorSize = 20;
constexpr std::uint32_t kPe32Magic = 0x10b;
constexpr std::uint32_t kPe32PlusMagic = 0x20b;
constexpr std::uint32_t kExportDirectory = 0;
constexpr std::uint32_t kImportDirectory = 1;

struct Section {
    std::uint32_t address;  // relative virtual address
    std::uint32_t size;     // in memory
    std::uint32_t raw_offset;
    std::uint32_t raw_size;
};

struct Directory {
    std::uint32_t address;
    std::uint32_t size;
};

class Image {
public:
    explicit Image(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) { ReadHeaders(); }

    std::uint32_t machine() const { return machine_; }

    Directory directory(std::uint32_t index) const {
        if (index >= directories_.size()) return {0, 0};
        return directories_[index];
    }

    // Little-endian fields at a file offset, or at a relative virtual address.
    std::uint32_t U16(std::size_t offset) const { return Field(offset, 2); }
    std::uint32_t U32(std::size_t offset) const { return Field(offset, 4); }
    std::uint32_t U16At(std::uint32_t rva) const { return U16(Offset(rva)); }
    std::uint32_t U32At(std::uint32_t rva) const { return U32(Offset(rva)); }

    // The NUL-terminated string at a relative virtual address.
    std::string StringAt(std::uint32_t rva) const {
        std::string s;
        for (std::size_t at = Offset(rva);; ++at) {
            const std::uint32_t c = Field(at, 1);
            if (c == 0) return s;
            s.push_back(static_cast<char>(c));
        }
    }

private:
    std::uint32_t Field(std::size_t offset, std::size_t width) const {
        if (offset > bytes_.size() || bytes_.size() - offset < width) {
            throw std::runtime_error("truncated at offset " + std::to_string(offset));
        }
        std::uint32_t value = 0;
        for (std::size_t i = width; i-- > 0;) value = value << 8 | bytes_[offset + i];
        return value;
    }

    // The file offset of a relative virtual address: through the section holding it.
    std::size_t Offset(std::uint32_t rva) const {
        for (const Section& s : sections_) {
            const std::uint32_t extent = s.size > s.raw_size ? s.size : s.raw_size;
            if (rva >= s.address && rva - s.address < extent) {
                if (rva - s.address >= s.raw_size) break;  // in memory only, not in the file
                return std::size_t{s.raw_offset} + (rva - s.address);
            }
        }
        throw std::runtime_error("address " + std::to_string(rva) + " is in no section's data");
    }

    void ReadHeaders() {
        if (U16(0) != 0x5a4d) throw std::runtime_error("no MZ header");
        const std::size_t pe = U32(kPeOffsetField);
        if (U32(pe) != 0x00004550) throw std::runtime_error("no PE signature");
        const std::size_t coff = pe + 4;
        machine_ = U16(coff);
        const std::uint32_t section_count = U16(coff + 2);
        const std::size_t optional = coff + kCoffHeaderSize;
        const std::size_t optional_size = U16(coff + 16);

        // The data directories follow the optional header's fixed part, whose size
        // depends on the format (PE32 or PE32+).
        const std::uint32_t magic = U16(optional);
        if (magic != kPe32Magic && magic != kPe32PlusMagic) {
            throw std::runtime_error("unknown optional header magic " + std::to_string(magic));
        }
        const std::size_t fixed = magic == kPe32PlusMagic ? 112 : 96;
        if (optional_size < fixed) throw std::runtime_error("optional header too small");
        const std::uint32_t directory_count = U32(optional + fixed - 4);
        for (std::uint32_t i = 0; i < directory_count && 8 * (i + 1) <= optional_size - fixed;
             ++i) {
            const std::size_t at = optional + fixed + 8 * std::size_t{i};
            directories_.push_back({U32(at), U32(at + 4)});
        }

        for (std::uint32_t i = 0; i < section_count; ++i) {
            const std::size_t at = optional + optional_size + kSectionHeaderSize * i;
            sections_.push_back({U32(at + 12), U32(at + 8), U32(at + 20), U32(at + 16)});
        }
    }

    std::vector<unsigned char> bytes_;
    std::uint32_t machine_ = 0;
    std::vector<Directory> directories_;
    std::vector<Section> sections_;
};

void PrintExports(const Image& image) {
    const Directory dir = image.directory(kExportDirectory);
    if (dir.size == 0) return;
    const std::uint32_t base = image.U32At(dir.address + 16);
    const std::uint32_t functions = image.U32At(dir.address + 20);
    const std::uint32_t names = image.U32At(dir.address + 24);
    const std::uint32_t name_table = image.U32At(dir.address + 32);
    const std::uint32_t ordinal_table = image.U32At(dir.address + 36);
    std::printf("exports %u %u %u\n", base, functions, names);
    // Each name's ordinal is the base plus its index in the address table.
    for (std::uint32_t i = 0; i < names; ++i) {
        const std::uint32_t index = image.U16At(ordinal_table + 2 * i);
        const std::string name = image.StringAt(image.U32At(name_table + 4 * i));
        std::printf("export %u %s\n", base + index, name.c_str());
    }
}

void PrintImports(const Image& image) {
    const Directory dir = image.directory(kImportDirectory);
    if (dir.size == 0) return;
    // One descriptor per DLL, the list ended by an empty one; the DLL's name is
    // the fourth field.
    for (std::uint32_t at = dir.address;; at += kImportDescriptorSize) {
        const std::uint32_t name = image.U32At(at + 12);
        if (name == 0) return;
        std::printf("import %s\n", image.StringAt(name).c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pe_table FILE.dll\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "pe_table: cannot open %s\n", argv[1]);
        return 2;
    }
    try {
        const Image image(std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {}));
        std::printf("machine %04x\n", image.machine());
        PrintExports(image);
        PrintImports(image);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pe_table: %s: %s\n", argv[1], e.what());
        return 2;
    }
    return 0;
}
