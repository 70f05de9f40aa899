// lumivane-designer palette [--glyphs DIR] [PACKAGE...]
#include <cairo.h>

#include <filesystem>
#include <iostream>

#include "class_glyph.hpp"
#include "commands.hpp"
#include "designer_error.hpp"
#include "diagnostics.hpp"
#include "files.hpp"
#include "package_host.hpp"

namespace designer {
namespace {

namespace fs = std::filesystem;

// An existing folder is no error to create_directories, so ec, not its return value, tells whether
// it failed.
void MakeFolder(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) throw DesignerError(dir, ec.message());
    if (!fs::is_directory(dir, ec)) throw DesignerError(dir, "is not a folder");
}

}  // namespace

const CommandSyntax kPaletteSyntax{
    "palette", "[PACKAGE...]", "load and register packages (default: Lumivane) and list the component palette",
    {{nullptr, "--glyphs", "DIR", "also write DIR/<class>.png, the palette glyph of each class"}},
    0, CommandSyntax::kMany,
    "PACKAGE is a package name, found as LoadPackage finds it (LUMIVANE_PACKAGE_PATH, ...), or the\n"
    "path of a package module.\n"};

int RunPalette(const ParsedCommand& Args) {
    const std::vector<std::string>& names = Args.operands;
    std::string glyphDir = Args.Value("--glyphs");
    // Must come before GetPalettePages is read below, since loading the packages is what registers
    // their classes. The glyph loop also takes its modules and class pointers from this host.
    PackageHost host(names);

    // Every glyph is decoded and encoded before the first file is written.
    PendingFiles glyphs;
    // Held back until the files are written and the palette is listed, so a failure on a later
    // glyph leaves no lines about files that were never made.
    std::vector<std::string> notes, warnings;
    if (!glyphDir.empty()) {
        for (const PackageHost::Package& p : host.Packages()) {
            for (const vcl::TPalettePage& page : p.registered) {
                for (vcl::TClass cls : page.Classes) {
                    std::optional<Surface> glyph;
                    // A glyph that cannot be decoded ends the command, with the package's file
                    // named in the error; a missing one only adds a warning, and the loop goes on.
                    try {
                        glyph = LoadClassGlyph(p.module, cls->ClassName);
                    } catch (const std::exception& e) {
                        throw DesignerError(p.info.FileName, e.what());
                    }
                    if (!glyph) {
                        warnings.push_back(std::string(cls->ClassName) + ": no glyph (the package has no bitmap " +
                                           GlyphResourceName(cls->ClassName) + ")");
                        continue;
                    }
                    // The file keeps the class name's own case, unlike the resource: for TOpenGL
                    // with --glyphs out, the bitmap TOPENGL goes to out/TOpenGL.png.
                    std::string file = (fs::path(glyphDir) / (std::string(cls->ClassName) + ".png")).string();
                    glyphs.Add(file, EncodePng(glyph->get()));
                    notes.push_back(file + ": " + std::to_string(cairo_image_surface_get_width(glyph->get())) + " x " +
                                    std::to_string(cairo_image_surface_get_height(glyph->get())) + " glyph of " +
                                    cls->ClassName);
                }
            }
        }
        // Placed after the loops, so a bad glyph leaves no new folder behind, and before Commit,
        // which needs the folder to write into. It is made even when no class had a glyph.
        MakeFolder(glyphDir);
        glyphs.Commit();
    }

    // Lists the pages of the global palette, merged over the packages, where the glyph loop went
    // through each package's own registrations.
    for (const vcl::TPalettePage& page : vcl::GetPalettePages()) {
        std::cout << page.Name << "\n";
        for (vcl::TClass cls : page.Classes) std::cout << "  " << cls->ClassName << "\n";
    }
    for (const std::string& note : notes) std::cout << note << "\n";
    for (const std::string& warning : warnings) Warn(warning);
    return 0;
}

}  // namespace designer
