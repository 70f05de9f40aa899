// What the installation tests share: running commands, the README's example made a program, and
// building the outside programs against an installed tree with its CMake package or pkg-config.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace install_support {

namespace fs = std::filesystem;

inline int Shell(const std::string& cmd) { return std::system((cmd + " >" + "/dev/null 2>&1").c_str()); }

// What a command writes on stdout, without the last newline.
inline std::string Output(const std::string& cmd) {
    std::string text;
    if (FILE* pipe = popen(cmd.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
        pclose(pipe);
    }
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// The first ```cpp block after the README's "## Using the control" heading, made a program: its
// #include lines stay at file scope, every other line becomes the body of main. Empty when the
// README has no such block.
inline std::string ReadmeSnippetProgram() {
    std::ifstream readme(LUMIVANE_SOURCE_DIR "/README.md");
    std::string line, includes, body;
    bool inSection = false, inBlock = false;
    while (std::getline(readme, line)) {
        if (!inSection) {
            inSection = line == "## Using the control";
        } else if (!inBlock) {
            if (line.rfind("## ", 0) == 0) return "";
            inBlock = line == "```cpp";
        } else if (line == "```") {
            return includes + "\nint main() {\n" + body + "    return 0;\n}\n";
        } else {
            (line.rfind("#include", 0) == 0 ? includes : body) += line + "\n";
        }
    }
    return "";
}

// Configures and builds tests/install/outside against the installation under Prefix (its own
// program and, when Snippet is given, the README's example) in Build. Empty on success, else the
// command that failed.
inline std::string BuildWithCMake(const fs::path& Prefix, const fs::path& Build, const fs::path& Snippet) {
    std::string configure = "cmake -S '" LUMIVANE_SOURCE_DIR "/tests/install/outside' -B '" + Build.string() +
                            "' -DCMAKE_PREFIX_PATH='" + Prefix.string() + "' -DREADME_SNIPPET='" +
                            Snippet.string() + "' -DEXPECTED_VERSION=" LUMIVANE_PROJECT_VERSION;
    if (Shell(configure) != 0) return configure;
    std::string build = "cmake --build '" + Build.string() + "'";
    if (Shell(build) != 0) return build;
    return "";
}

// Compiles Source with nothing but what pkg-config gives for the installation whose lumivane.pc is
// in PcFolder (no -std: the flags must be enough on the compiler's default standard), into Exe.
// Empty on success, else the command that failed.
inline std::string BuildWithPkgConfig(const fs::path& PcFolder, const fs::path& LibFolder, const fs::path& Source,
                                      const fs::path& Exe) {
    std::string env = "PKG_CONFIG_PATH='" + PcFolder.string() + "' ";
    std::string cmd = env + "c++ '" + Source.string() + "' -o '" + Exe.string() + "' $(" + env +
                      "pkg-config --cflags --libs lumivane) -Wl,-rpath,'" + LibFolder.string() + "'";
    return Shell(cmd) == 0 ? "" : cmd;
}

}  // namespace install_support
