// Accelerators and word wrapping.
#include "controls/caption_text.hpp"

#include <cctype>

namespace vcl::controls {

// The character after an '&' is taken literally, and the first one that is not itself '&' becomes
// the accelerator: "Save &As" gives "Save As" with accel 5, "A && B" gives "A & B" with none. An
// '&' at the very end has nothing to mark and stays in the text.
CaptionText ParseCaption(const std::string& Caption, bool ShowAccel) {
    if (!ShowAccel) return {Caption, -1};
    CaptionText out;
    for (std::size_t i = 0; i < Caption.size(); ++i) {
        if (Caption[i] == '&' && i + 1 < Caption.size()) {
            ++i;
            if (Caption[i] != '&' && out.accel < 0) out.accel = static_cast<int>(out.text.size());
        }
        out.text += Caption[i];
    }
    return out;
}

bool IsAccelerator(WORD Key, const std::string& Caption) {
    const CaptionText c = ParseCaption(Caption);
    if (c.accel < 0) return false;
    const unsigned char ch = static_cast<unsigned char>(c.text[static_cast<std::size_t>(c.accel)]);
    // The VK_ codes of letters and digits equal their upper-case ASCII characters, so "&save"
    // answers to the S key. Bytes from 0x80 up and punctuation never match.
    return ch < 0x80 && std::isalnum(ch) && std::toupper(ch) == Key;
}

void DrawCaption(TCanvas* Canvas, int X, int Y, const CaptionText& Caption) {
    Canvas->TextOut(X, Y, Caption.text);
    if (Caption.accel < 0) return;
    // The underline: under the accelerator's advance, just above the bottom of the line.
    const std::size_t at = static_cast<std::size_t>(Caption.accel);
    // Steps over UTF-8 continuation bytes, so that a character of several bytes is measured and
    // underlined whole.
    std::size_t end = at + 1;
    while (end < Caption.text.size() && (static_cast<unsigned char>(Caption.text[end]) & 0xC0) == 0x80) ++end;
    const int x0 = X + Canvas->TextWidth(Caption.text.substr(0, at));
    const int x1 = X + Canvas->TextWidth(Caption.text.substr(0, end));
    const TSize line = Canvas->TextExtent(Caption.text);
    const int y = Y + line.cy * 17 / 20;
    TPen* pen = Canvas->Pen();
    // The pen belongs to the canvas, so its colour is put back after the underline has been drawn
    // in the text's colour.
    const TColor penColor = pen->Color();
    pen->SetColor(Canvas->Font()->Color());
    Canvas->MoveTo(x0, y);
    Canvas->LineTo(x1, y);
    pen->SetColor(penColor);
}

std::vector<std::string> WrapLines(TCanvas* Canvas, const std::string& Text, int Width) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t newline = Text.find('\n', start);
        const std::string paragraph = Text.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
        std::string line;
        std::size_t i = 0;
        // The <= gives an empty paragraph one pass with an empty word, and a blank line in Text
        // remains a blank line in the result.
        while (i <= paragraph.size()) {
            std::size_t space = paragraph.find(' ', i);
            if (space == std::string::npos) space = paragraph.size();
            const std::string word = paragraph.substr(i, space - i);
            const std::string joined = line.empty() ? word : line + " " + word;
            // Breaks before the word that would overflow. If "aa bb" fits and "aa bb cc" does not,
            // the lines are "aa bb" and "cc". An empty line takes its word whatever the width, so
            // the loop always advances.
            if (!line.empty() && Canvas->TextWidth(joined) > Width) {
                lines.push_back(line);
                line = word;
            } else {
                line = joined;
            }
            i = space + 1;
        }
        lines.push_back(line);
        if (newline == std::string::npos) break;
        start = newline + 1;
    }
    return lines;
}

}  // namespace vcl::controls
