#include "elf_image.h"

#include <elf.h>

#include <fstream>
#include <sstream>

#include "target.h"

namespace {

class reader {
public:
    reader(const std::string& bytes, bool big_endian) : bytes_(bytes), big_endian_(big_endian) {}

    bool holds(std::uint64_t offset, std::uint64_t size) const
    {
        return offset <= bytes_.size() && size <= bytes_.size() - offset;
    }

    // An unsigned field of size bytes at offset, in the file's byte order.
    std::uint64_t field(std::uint64_t offset, int size) const
    {
        std::uint64_t value = 0;
        for (int i = 0; i < size; ++i) {
            const int at = big_endian_ ? i : size - 1 - i;
            value = value << 8 | static_cast<unsigned char>(bytes_[offset + static_cast<std::uint64_t>(at)]);
        }
        return value;
    }

    std::string name_at(std::uint64_t offset) const
    {
        std::string name;
        while (offset < bytes_.size() && bytes_[offset] != '\0')
            name += bytes_[offset++];
        return name;
    }

private:
    const std::string& bytes_;
    bool big_endian_;
};

} // namespace

const elf_segment* elf_image::find(std::uint32_t segment_type) const
{
    for (const auto& segment : segments)
        if (segment.type == segment_type)
            return &segment;
    return nullptr;
}

elf_image read_elf(const std::string& bytes)
{
    elf_image image;
    if (bytes.size() < EI_NIDENT || bytes.compare(0, SELFMAG, ELFMAG) != 0)
        return image;
    image.is_64_bit = bytes[EI_CLASS] == ELFCLASS64;
    image.big_endian = bytes[EI_DATA] == ELFDATA2MSB;
    const reader in(bytes, image.big_endian);
    // Field offsets and sizes of the two classes' headers.
    const bool wide = image.is_64_bit;
    const int word = wide ? 8 : 4;
    if (!in.holds(0, wide ? sizeof(Elf64_Ehdr) : sizeof(Elf32_Ehdr)))
        return image;
    image.type = static_cast<std::uint16_t>(in.field(16, 2));
    image.machine = static_cast<std::uint16_t>(in.field(18, 2));
    const std::uint64_t phoff = in.field(wide ? 32 : 28, word);
    const std::uint64_t shoff = in.field(wide ? 40 : 32, word);
    const std::uint64_t phentsize = in.field(wide ? 54 : 42, 2);
    const std::uint64_t phnum = in.field(wide ? 56 : 44, 2);
    const std::uint64_t shentsize = in.field(wide ? 58 : 46, 2);
    const std::uint64_t shnum = in.field(wide ? 60 : 48, 2);
    const std::uint64_t shstrndx = in.field(wide ? 62 : 50, 2);
    if (!in.holds(phoff, phnum * phentsize) || !in.holds(shoff, shnum * shentsize))
        return image;

    for (std::uint64_t i = 0; i < phnum; ++i) {
        const std::uint64_t at = phoff + i * phentsize;
        image.segments.push_back({
            static_cast<std::uint32_t>(in.field(at, 4)),
            static_cast<std::uint32_t>(in.field(at + (wide ? 4 : 24), 4)),
            in.field(at + (wide ? 16 : 8), word),
            in.field(at + (wide ? 40 : 20), word),
        });
    }
    std::uint64_t names = 0;
    if (shstrndx < shnum)
        names = in.field(shoff + shstrndx * shentsize + (wide ? 24 : 16), word);
    for (std::uint64_t i = 0; i < shnum; ++i) {
        const std::uint64_t at = shoff + i * shentsize;
        image.sections.push_back({
            in.name_at(names + in.field(at, 4)),
            in.field(at + 8, word),
            in.field(at + (wide ? 16 : 12), word),
            in.field(at + (wide ? 32 : 20), word),
        });
    }
    image.is_elf = true;
    return image;
}

elf_image program_image()
{
    std::ifstream file(under_test().program, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return read_elf(bytes.str());
}
