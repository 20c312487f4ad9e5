// The parts of an ELF executable that say how the kernel maps it, read from
// the file whatever its class (32 or 64 bits) and byte order, so that one
// test can look at a build for any processor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct elf_segment {
    std::uint32_t type;
    std::uint32_t flags;
    std::uint64_t address;
    std::uint64_t memory_size;
};

struct elf_section {
    std::string name;
    std::uint64_t flags;
    std::uint64_t address;
    std::uint64_t size;
};

struct elf_image {
    bool is_elf = false;
    bool is_64_bit = false;
    bool big_endian = false;
    std::uint16_t type = 0;
    std::uint16_t machine = 0;
    std::vector<elf_segment> segments;
    std::vector<elf_section> sections;

    const elf_segment* find(std::uint32_t segment_type) const;
};

// Reads the file's header, program headers and section headers; is_elf stays
// false where the file is not ELF or its tables fall outside it.
elf_image read_elf(const std::string& bytes);

// The program under test's.
elf_image program_image();
