// The events a test's controls and forms raise, each written as one line of text ("A down left
// 5,6 [shift,left]", "B enter", "Form keypress a"), so that a test compares what happened, in
// order, with one list.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <vcl/Controls.hpp>
#include <vcl/Forms.hpp>

namespace testsupport {

inline std::string ShiftText(vcl::TShiftState s) {
    static const char* const kNames[] = {"shift", "alt", "ctrl", "left", "right", "middle", "double"};
    std::string out = "[";
    for (int i = vcl::ssShift; i <= vcl::ssDouble; ++i) {
        if (!s.Contains(static_cast<vcl::TShiftStateFlag>(i))) continue;
        if (out.size() > 1) out += ",";
        out += kNames[i];
    }
    return out + "]";
}

inline std::string ButtonText(vcl::TMouseButton b) {
    return b == vcl::mbLeft ? "left" : b == vcl::mbRight ? "right" : "middle";
}

class EventLog {
public:
    void Add(std::string line) { lines_.push_back(std::move(line)); }
    // What was logged since the last Take.
    std::vector<std::string> Take() { return std::exchange(lines_, {}); }

    void WatchMouse(vcl::TControl* c) {
        std::string n = c->Name();
        c->SetOnMouseDown([this, n](vcl::TObject*, vcl::TMouseButton b, vcl::TShiftState s, int x, int y) {
            Add(n + " down " + ButtonText(b) + " " + Point(x, y) + " " + ShiftText(s));
        });
        c->SetOnMouseUp([this, n](vcl::TObject*, vcl::TMouseButton b, vcl::TShiftState s, int x, int y) {
            Add(n + " up " + ButtonText(b) + " " + Point(x, y) + " " + ShiftText(s));
        });
        c->SetOnMouseMove([this, n](vcl::TObject*, vcl::TShiftState s, int x, int y) {
            Add(n + " move " + Point(x, y) + " " + ShiftText(s));
        });
        c->SetOnClick([this, n](vcl::TObject*) { Add(n + " click"); });
        c->SetOnDblClick([this, n](vcl::TObject*) { Add(n + " dblclick"); });
    }

    void WatchFocus(vcl::TWinControl* c) {
        std::string n = c->Name();
        c->SetOnEnter([this, n](vcl::TObject*) { Add(n + " enter"); });
        c->SetOnExit([this, n](vcl::TObject*) { Add(n + " exit"); });
    }

    void WatchKeys(vcl::TWinControl* c) {
        std::string n = c->Name();
        c->SetOnKeyDown([this, n](vcl::TObject*, vcl::WORD& key, vcl::TShiftState s) {
            Add(n + " keydown " + std::to_string(key) + " " + ShiftText(s));
        });
        c->SetOnKeyUp([this, n](vcl::TObject*, vcl::WORD& key, vcl::TShiftState s) {
            Add(n + " keyup " + std::to_string(key) + " " + ShiftText(s));
        });
        c->SetOnKeyPress([this, n](vcl::TObject*, char& key) { Add(n + " keypress " + std::string(1, key)); });
    }

    // The wheel, not handled (it goes on to the parent) unless handled is true.
    void WatchWheel(vcl::TControl* c, bool handled = false) {
        std::string n = c->Name();
        c->SetOnMouseWheel([this, n, handled](vcl::TObject*, vcl::TShiftState s, int delta, vcl::TPoint pos, bool& h) {
            Add(n + " wheel " + std::to_string(delta) + " " + Point(pos.x, pos.y) + " " + ShiftText(s));
            h = handled;
        });
    }

    static std::string Point(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

private:
    std::vector<std::string> lines_;
};

}  // namespace testsupport
