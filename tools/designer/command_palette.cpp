// lumivane-designer palette [--glyphs DIR] [PACKAGE...]
#include <cairo.h>

#include <filesystem>
#include <iostream>

#include "class_glyph.hpp"
#include "commands.hpp"
#include "designer_error.hpp"
#include "files.hpp"
#include "package_host.hpp"

namespace designer {
namespace {

namespace fs = std::filesystem;

void MakeFolder(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) throw DesignerError(dir, ec.message());
    if (!fs::is_directory(dir, ec)) throw DesignerError(dir, "is not a folder");
}

}  // namespace

int RunPalette(const Arguments& Args) {
    std::vector<std::string> names;
    std::string glyphDir;
    for (std::size_t i = 0; i < Args.size(); ++i) {
        if (Args[i] == "--glyphs") {
            if (++i == Args.size()) throw UsageError("--glyphs needs a folder");
            glyphDir = Args[i];
        } else if (!Args[i].empty() && Args[i][0] == '-') {
            throw UsageError("palette does not know the option " + Args[i]);
        } else {
            names.push_back(Args[i]);
        }
    }

    PackageHost host(names);

    // Every glyph is decoded and encoded before the first file is written.
    PendingFiles glyphs;
    std::vector<std::string> notes;
    if (!glyphDir.empty()) {
        for (const PackageHost::Package& p : host.Packages()) {
            for (const vcl::TPalettePage& page : p.registered) {
                for (vcl::TClass cls : page.Classes) {
                    std::optional<Surface> glyph;
                    try {
                        glyph = LoadClassGlyph(p.module, cls->ClassName);
                    } catch (const std::exception& e) {
                        throw DesignerError(p.info.FileName, e.what());
                    }
                    if (!glyph) {
                        notes.push_back(std::string(cls->ClassName) + ": no glyph (the package has no bitmap " +
                                        GlyphResourceName(cls->ClassName) + ")");
                        continue;
                    }
                    std::string file = (fs::path(glyphDir) / (std::string(cls->ClassName) + ".png")).string();
                    glyphs.Add(file, EncodePng(glyph->get()));
                    notes.push_back(file + ": " + std::to_string(cairo_image_surface_get_width(glyph->get())) + " x " +
                                    std::to_string(cairo_image_surface_get_height(glyph->get())) + " glyph of " +
                                    cls->ClassName);
                }
            }
        }
        MakeFolder(glyphDir);
        glyphs.Commit();
    }

    for (const vcl::TPalettePage& page : vcl::GetPalettePages()) {
        std::cout << page.Name << "\n";
        for (vcl::TClass cls : page.Classes) std::cout << "  " << cls->ClassName << "\n";
    }
    for (const std::string& note : notes) std::cout << note << "\n";
    return 0;
}

}  // namespace designer
