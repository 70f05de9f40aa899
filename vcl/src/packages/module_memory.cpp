// Anonymous copies of a module's mapped pages.
#include "packages/module_memory.hpp"

#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace vcl::packages {
namespace {

struct Range {
    std::uintptr_t start, end;
};

struct Mapping {
    std::uintptr_t start, end;
    int prot;
};

// The page span of the loadable segments of the module loaded at `base`.
std::vector<Range> ModuleSpan(std::uintptr_t base) {
    struct Walk {
        std::uintptr_t base;
        std::vector<Range> spans;
    } walk{base, {}};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* w = static_cast<Walk*>(data);
            if (info->dlpi_addr != w->base) return 0;
            const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
            Range r{UINTPTR_MAX, 0};
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                if (ph.p_type != PT_LOAD) continue;
                r.start = std::min<std::uintptr_t>(r.start, (info->dlpi_addr + ph.p_vaddr) & ~(page - 1));
                r.end = std::max<std::uintptr_t>(r.end, (info->dlpi_addr + ph.p_vaddr + ph.p_memsz + page - 1) & ~(page - 1));
            }
            if (r.start < r.end) w->spans.push_back(r);
            return 1;
        },
        &walk);
    return walk.spans;
}

// The readable file-backed mappings inside the spans, with their protections as they are now
// (the linker has made the relocated part read-only by then).
std::vector<Mapping> FileMappingsIn(const std::vector<Range>& spans) {
    std::vector<Mapping> found;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        std::istringstream in(line);
        std::string range, perms, offset, device;
        unsigned long inode = 0;
        if (!(in >> range >> perms >> offset >> device >> inode) || inode == 0 || perms.size() < 3 || perms[0] != 'r')
            continue;
        const std::size_t dash = range.find('-');
        const std::uintptr_t start = std::stoull(range.substr(0, dash), nullptr, 16);
        const std::uintptr_t end = std::stoull(range.substr(dash + 1), nullptr, 16);
        for (const Range& s : spans)
            if (start >= s.start && end <= s.end)
                found.push_back({start, end, PROT_READ | (perms[1] == 'w' ? PROT_WRITE : 0) | (perms[2] == 'x' ? PROT_EXEC : 0)});
    }
    return found;
}

// Reads the pages through the kernel's copy, which reports a page past the end of the file as a
// short read instead of raising SIGBUS.
bool ReadOwnMemory(void* to, std::uintptr_t from, std::size_t size) {
    iovec local{to, size};
    iovec remote{reinterpret_cast<void*>(from), size};
    ssize_t n = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
    return n == static_cast<ssize_t>(size);
}

bool Detach(const Mapping& m, std::string& error) {
    const std::size_t size = m.end - m.start;
    void* copy = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (copy == MAP_FAILED) {
        error = std::string("no memory for a copy of the module: ") + std::strerror(errno);
        return false;
    }
    if (!ReadOwnMemory(copy, m.start, size)) {
        munmap(copy, size);
        error = "truncated package: the file shrank while it was being mapped";
        return false;
    }
    if (mprotect(copy, size, m.prot) != 0 ||
        mremap(copy, size, size, MREMAP_MAYMOVE | MREMAP_FIXED, reinterpret_cast<void*>(m.start)) == MAP_FAILED) {
        error = std::string("the module cannot be moved into memory: ") + std::strerror(errno);
        munmap(copy, size);
        return false;
    }
    return true;
}

}  // namespace

bool DetachModuleFromFile(void* Dl, std::string& Error) {
    link_map* map = nullptr;
    if (dlinfo(Dl, RTLD_DI_LINKMAP, &map) != 0 || !map || map->l_addr == 0) return true;  // not a shared object
    for (const Mapping& m : FileMappingsIn(ModuleSpan(map->l_addr)))
        if (!Detach(m, Error)) return false;
    return true;
}

}  // namespace vcl::packages
