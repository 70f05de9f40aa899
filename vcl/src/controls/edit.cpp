// One-line edits.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "controls/bevel.hpp"
#include "controls/edit_words.hpp"
#include "controls/measuring_canvas.hpp"
#include "controls/published.hpp"
#include "vcl/StdCtrls.hpp"

namespace vcl {
namespace {

bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The offsets of the characters before and after the one at i (byte offsets, UTF-8).
int NextChar(const std::string& s, int i) {
    if (i >= static_cast<int>(s.size())) return static_cast<int>(s.size());
    ++i;
    while (i < static_cast<int>(s.size()) && Continuation(s[static_cast<std::size_t>(i)])) ++i;
    return i;
}

int PrevChar(const std::string& s, int i) {
    if (i <= 0) return 0;
    --i;
    while (i > 0 && Continuation(s[static_cast<std::size_t>(i)])) --i;
    return i;
}

int CharCount(const std::string& s) {
    return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) { return !Continuation(c); }));
}

// The first Count characters of s.
std::string FirstChars(const std::string& s, int Count) {
    int end = 0;
    for (int i = 0; i < Count && end < static_cast<int>(s.size()); ++i) end = NextChar(s, end);
    return s.substr(0, static_cast<std::size_t>(end));
}

std::string Utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Where the text starts inside the edit: inside the sunken edge and a pixel of margin.
int TextLeft(TBorderStyle Border) { return Border == bsSingle ? 3 : 1; }

}  // namespace

TClass TEdit::StaticClass() {
    using C = TEdit;
    static const TMetaClass meta{
        "TEdit", &TCustomControl::StaticClass, "StdCtrls", [](TComponent* owner) -> TComponent* { return new TEdit(owner); },
        controls::PublishedList(
            TCustomControl::StaticClass(),
            {
                OrdProperty<&C::AutoSelect, &C::SetAutoSelect>("AutoSelect", &TypeInfoBoolean, true),
                OrdProperty<&C::BorderStyle, &C::SetBorderStyle>("BorderStyle", &TypeInfoTBorderStyle, bsSingle),
                OrdProperty<&C::MaxLength, &C::SetMaxLength>("MaxLength", &TypeInfoInteger, 0),
                OrdProperty<&C::ParentColor, &C::SetParentColor>("ParentColor", &TypeInfoBoolean, false),
                StrProperty<&C::PasswordCharText, &C::SetPasswordCharText>(
                    "PasswordChar", [](const TObject* o) { return static_cast<const C*>(o)->PasswordChar() != 0; }),
                OrdProperty<&C::ReadOnly, &C::SetReadOnly>("ReadOnly", &TypeInfoBoolean, false),
                OrdProperty<&C::TabStop, &C::SetTabStop>("TabStop", &TypeInfoBoolean, true),
                StrProperty<&C::Text, &C::SetText>("Text"),
                EventProperty<&C::onChange_>("OnChange", &TypeInfoTNotifyEvent),
            },
            {"AutoSelect", "BorderStyle", "Color", "DragCursor", "DragMode", "Enabled", "Font", "MaxLength",
             "ParentColor", "ParentFont", "ParentShowHint", "PasswordChar", "PopupMenu", "ReadOnly", "ShowHint",
             "TabOrder", "TabStop", "Text", "Visible", "OnChange", "OnClick", "OnDblClick", "OnDragDrop",
             "OnDragOver", "OnEndDrag", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown",
             "OnMouseMove", "OnMouseUp", "OnStartDrag"})};
    return &meta;
}

TEdit::TEdit(TComponent* AOwner) : TCustomControl(AOwner) {
    SetBounds(Left(), Top(), 121, 21);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
}

// ---- Text and selection ----------------------------------------------------------------------

void TEdit::SetText(const AnsiString& Value) {
    if (Value == text_) return;
    ClearUndo();
    text_ = Value;
    caret_ = anchor_ = 0;
    scroll_ = 0;
    Invalidate();
    Change();
}

void TEdit::SetPasswordChar(char Value) {
    if (Value == passwordChar_) return;
    passwordChar_ = Value;
    Invalidate();
}

void TEdit::SetBorderStyle(TBorderStyle Value) {
    if (Value == borderStyle_) return;
    borderStyle_ = Value;
    Invalidate();
}

int TEdit::SelStart() const { return std::min(caret_, anchor_); }
int TEdit::SelLength() const { return std::abs(caret_ - anchor_); }
AnsiString TEdit::SelText() const {
    return text_.substr(static_cast<std::size_t>(SelStart()), static_cast<std::size_t>(SelLength()));
}

// Offsets snap back to the start of the character they fall in.
void TEdit::SetSelStart(int Value) {
    int at = std::clamp(Value, 0, static_cast<int>(text_.size()));
    while (at > 0 && at < static_cast<int>(text_.size()) && Continuation(text_[static_cast<std::size_t>(at)])) --at;
    caret_ = anchor_ = at;
    CaretMoved();
    Invalidate();
}

void TEdit::SetSelLength(int Value) {
    const int start = SelStart();
    int end = std::clamp(start + std::max(Value, 0), 0, static_cast<int>(text_.size()));
    while (end < static_cast<int>(text_.size()) && Continuation(text_[static_cast<std::size_t>(end)])) ++end;
    anchor_ = start;
    caret_ = end;
    CaretMoved();
    Invalidate();
}

void TEdit::SetSelText(const AnsiString& Value) {
    ClearUndo();
    ReplaceSelection(Value);
}

void TEdit::SelectAll() {
    anchor_ = 0;
    caret_ = static_cast<int>(text_.size());
    CaretMoved();
    Invalidate();
}

void TEdit::ClearSelection() {
    if (SelLength() == 0) return;
    BeginUserEdit(EditKind::Other);
    ReplaceSelection("");
    lastEditCaret_ = caret_;
}

void TEdit::ReplaceSelection(const std::string& Value) {
    const int start = SelStart();
    std::string text = text_;
    text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(SelLength()), Value);
    const bool changed = text != text_;
    text_ = text;
    caret_ = anchor_ = start + static_cast<int>(Value.size());
    CaretMoved();
    Invalidate();
    if (changed) Change();
}

void TEdit::BeginUserEdit(EditKind Kind) {
    const bool goesOn = Kind != EditKind::Other && Kind == lastEdit_ && SelLength() == 0 && caret_ == lastEditCaret_;
    if (!goesOn) {
        undoText_ = text_;
        undoCaret_ = caret_;
        undoAnchor_ = anchor_;
        canUndo_ = true;
    }
    lastEdit_ = Kind;
}

void TEdit::Undo() {
    if (!canUndo_ || readOnly_) return;
    std::swap(text_, undoText_);
    std::swap(caret_, undoCaret_);
    std::swap(anchor_, undoAnchor_);
    lastEdit_ = EditKind::Nothing;  // what the next change is begins a change of its own
    CaretMoved();
    Invalidate();
    Change();
}

void TEdit::Insert(const std::string& Value, EditKind Kind) {
    if (readOnly_) return;
    std::string value = Value;
    // One line: a pasted line break ends what is taken.
    if (const std::size_t end = value.find_first_of("\r\n"); end != std::string::npos) value.resize(end);
    if (maxLength_ > 0) {
        const int room = maxLength_ - (CharCount(text_) - CharCount(SelText()));
        value = FirstChars(value, std::max(room, 0));
    }
    if (value.empty() && SelLength() == 0) return;
    BeginUserEdit(Kind);
    ReplaceSelection(value);
    lastEditCaret_ = caret_;
}

void TEdit::CopyToClipboard() {
    if (passwordChar_ || SelLength() == 0) return;
    const AnsiString selected = SelText();
    if (!OpenClipboard(Handle())) return;
    EmptyClipboard();
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, selected.size() + 1)) {
        std::memcpy(GlobalLock(block), selected.c_str(), selected.size() + 1);
        GlobalUnlock(block);
        if (!SetClipboardData(CF_TEXT, block)) GlobalFree(block);
    }
    CloseClipboard();
}

void TEdit::CutToClipboard() {
    if (readOnly_ || passwordChar_ || SelLength() == 0) return;
    CopyToClipboard();
    ClearSelection();
}

void TEdit::PasteFromClipboard() {
    if (!OpenClipboard(Handle())) return;
    std::string text;
    if (HANDLE block = GetClipboardData(CF_TEXT)) {
        text = static_cast<const char*>(GlobalLock(block));
        GlobalUnlock(block);
    }
    CloseClipboard();
    if (!text.empty()) Insert(text, EditKind::Other);
}

// The middle button's paste: the primary selection at the point clicked, as X programs do.
void TEdit::PastePrimarySelection(int X) {
    if (readOnly_) return;
    std::string text;
    if (HGLOBAL block = GetPrimarySelectionText()) {
        text = static_cast<const char*>(GlobalLock(block));
        GlobalUnlock(block);
        GlobalFree(block);
    }
    if (text.empty()) return;
    MoveCaret(OffsetAt(X), false);
    Insert(text, EditKind::Other);
}

// Text selected, by the user or the program, is offered as the primary selection for other
// programs to paste with the middle button; a password is not.
void TEdit::OfferSelection() {
    if (passwordChar_ || SelLength() == 0 || !HandleAllocated()) return;
    const AnsiString selected = SelText();
    SetPrimarySelectionText(selected.c_str(), selected.size());
}

void TEdit::Change() {
    if (onChange_) onChange_(this);
}

// ---- Where things are ------------------------------------------------------------------------

std::string TEdit::Shown() const {
    if (!passwordChar_) return text_;
    return std::string(static_cast<std::size_t>(CharCount(text_)), passwordChar_);
}

int TEdit::ShownOffset(int TextOffset) const {
    return passwordChar_ ? CharCount(text_.substr(0, static_cast<std::size_t>(TextOffset))) : TextOffset;
}

int TEdit::TextOffsetOf(int ShownOffset) const {
    if (!passwordChar_) return ShownOffset;
    return static_cast<int>(FirstChars(text_, ShownOffset).size());
}

// The character boundary nearest to X. A prefix is never narrower than a shorter one, so the
// boundary where the prefixes' widths pass the point is found by halving the range: a few
// measurements of a long text rather than one per character.
int TEdit::OffsetAt(int X) {
    TCanvas* measure = controls::MeasuringCanvas(Font());
    const std::string shown = Shown();
    const int target = X - TextLeft(borderStyle_) + scroll_;
    std::vector<int> bounds{0};
    for (int i = NextChar(shown, 0); i <= static_cast<int>(shown.size()); i = NextChar(shown, i)) {
        bounds.push_back(i);
        if (i == static_cast<int>(shown.size())) break;
    }
    auto widthTo = [&](std::size_t k) {
        return measure->TextWidth(shown.substr(0, static_cast<std::size_t>(bounds[k])));
    };
    // The first boundary whose prefix reaches the point, or past the end when none does.
    std::size_t lo = 0, hi = bounds.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (widthTo(mid) < target) lo = mid + 1;
        else hi = mid;
    }
    std::size_t best = std::min(lo, bounds.size() - 1);
    if (lo > 0 && lo < bounds.size() && target - widthTo(lo - 1) <= widthTo(lo) - target) best = lo - 1;
    return TextOffsetOf(bounds[best]);
}

// After every change of the text or the caret: the text scrolled to show the caret, the caret
// shown at once, its blinking started again (a caret that moves is never caught hidden), and the
// selection offered to other programs.
void TEdit::CaretMoved() {
    ScrollToCaret();
    RestartCaretBlink();
    OfferSelection();
}

void TEdit::RestartCaretBlink() {
    if (!Focused()) return;
    caretShown_ = true;
    SetTimer(Handle(), kCaretBlinkTimer, GetCaretBlinkTime(), nullptr);
}

// Every GetCaretBlinkTime() while the edit has the focus the caret goes or comes back; without
// the focus there is no caret and no timer.
void TEdit::WMTimer(TMessage& Message) {
    if (Message.WParam != kCaretBlinkTimer) return DefaultHandler(&Message);
    if (!Focused()) {
        KillTimer(Handle(), kCaretBlinkTimer);
        return;
    }
    caretShown_ = !caretShown_;
    Invalidate();
}

void TEdit::ScrollToCaret() {
    TCanvas* measure = controls::MeasuringCanvas(Font());
    const std::string shown = Shown();
    const int x = measure->TextWidth(shown.substr(0, static_cast<std::size_t>(ShownOffset(caret_))));
    const int room = std::max(Width() - 2 * TextLeft(borderStyle_), 1);
    if (x - scroll_ > room) scroll_ = x - room;
    if (x < scroll_) scroll_ = x;
    // Nothing scrolled out while all of the text fits.
    if (measure->TextWidth(shown) <= room) scroll_ = 0;
}

void TEdit::DeleteUserSelection(int Other) {
    if (SelLength() > 0) return ClearSelection();
    if (Other == caret_) return;  // nothing there to delete
    BeginUserEdit(EditKind::Deleting);
    anchor_ = Other;
    ReplaceSelection("");
    lastEditCaret_ = caret_;
}

void TEdit::MoveCaret(int Offset, bool Extend) {
    lastEdit_ = EditKind::Nothing;
    caret_ = std::clamp(Offset, 0, static_cast<int>(text_.size()));
    if (!Extend) anchor_ = caret_;
    CaretMoved();
    Invalidate();
}

// ---- Input -----------------------------------------------------------------------------------

void TEdit::WMSetCursor(TWMSetCursor& Message) {
    if (Message.HitTest == HTCLIENT && Cursor() == crDefault && Screen->Cursor() == crDefault) {
        ::vcl::SetCursor(Screen->Cursors(crIBeam));
        Message.Result = 1;
        return;
    }
    TCustomControl::WMSetCursor(Message);
}

void TEdit::WMGetDlgCode(TMessage& Message) { Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; }

// Characters past ASCII are typed here; KeyPress (and OnKeyPress) sees the ASCII ones.
void TEdit::WMChar(TWMKey& Message) {
    if (Message.CharCode >= 0x80) {
        Insert(Utf8(Message.CharCode), EditKind::Typing);
        return;
    }
    TCustomControl::WMChar(Message);
}

void TEdit::KeyPress(char& Key) {
    TCustomControl::KeyPress(Key);
    const unsigned char key = static_cast<unsigned char>(Key);
    if (key == VK_BACK) {
        if (readOnly_) return;
        DeleteUserSelection(PrevChar(text_, caret_));
    } else if (key >= 0x20 && key != 0x7F) {
        Insert(std::string(1, Key), EditKind::Typing);
    }
}

void TEdit::KeyDown(WORD& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    const bool shift = Shift.Contains(ssShift), ctrl = Shift.Contains(ssCtrl);
    switch (Key) {
        // Ctrl moves by words; a password, having no words to show, goes to its ends.
        case VK_LEFT:
            if (ctrl) MoveCaret(passwordChar_ ? 0 : controls::WordStartBefore(text_, caret_), shift);
            else MoveCaret(!shift && SelLength() ? SelStart() : PrevChar(text_, caret_), shift);
            break;
        case VK_RIGHT:
            if (ctrl)
                MoveCaret(passwordChar_ ? static_cast<int>(text_.size()) : controls::NextWordStart(text_, caret_), shift);
            else
                MoveCaret(!shift && SelLength() ? SelStart() + SelLength() : NextChar(text_, caret_), shift);
            break;
        case VK_HOME: MoveCaret(0, shift); break;
        case VK_END: MoveCaret(static_cast<int>(text_.size()), shift); break;
        case VK_DELETE:
            if (readOnly_) break;
            if (shift) {
                CutToClipboard();
                break;
            }
            DeleteUserSelection(NextChar(text_, caret_));
            break;
        case VK_INSERT:
            if (ctrl) CopyToClipboard();
            if (shift) PasteFromClipboard();
            break;
        case 'A': if (ctrl) SelectAll(); break;
        case 'Z': if (ctrl) Undo(); break;
        case 'C': if (ctrl) CopyToClipboard(); break;
        case 'X': if (ctrl) CutToClipboard(); break;
        case 'V': if (ctrl) PasteFromClipboard(); break;
        default: break;
    }
}

// A press puts the caret at the point (Shift: extends the selection to it); a double click selects
// the word there (a password, having no words to show, all of it), and the drag that follows
// extends the selection by words.
void TEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        selectingWords_ = false;
        if (!Shift.Contains(ssDouble)) {
            MoveCaret(OffsetAt(X), Shift.Contains(ssShift));
        } else if (passwordChar_) {
            SelectAll();
        } else {
            const controls::TextRange word = controls::WordAt(text_, OffsetAt(X));
            selectingWords_ = true;
            wordStart_ = word.start;
            wordEnd_ = word.end;
            anchor_ = word.start;
            MoveCaret(word.end, true);
        }
    }
    if (Button == mbMiddle) PastePrimarySelection(X);
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TEdit::MouseMove(TShiftState Shift, int X, int Y) {
    if (Shift.Contains(ssLeft) && MouseCapture()) {
        const int at = OffsetAt(X);
        if (!selectingWords_) {
            MoveCaret(at, true);
        } else if (at >= wordStart_) {  // forwards: from the double-clicked word to the end of the word reached
            anchor_ = wordStart_;
            MoveCaret(std::max(wordEnd_, controls::WordAt(text_, at).end), true);
        } else {  // backwards: from its end to the start of the word reached
            anchor_ = wordEnd_;
            MoveCaret(controls::WordAt(text_, at).start, true);
        }
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TEdit::DoEnter() {
    if (autoSelect_) SelectAll();
    TCustomControl::DoEnter();
    RestartCaretBlink();
    Invalidate();
}

void TEdit::DoExit() {
    TCustomControl::DoExit();
    KillTimer(Handle(), kCaretBlinkTimer);
    caretShown_ = true;
    Invalidate();
}

// ---- Drawing ---------------------------------------------------------------------------------

// The text on the edit's colour inside a sunken edge; while the edit has the focus, the selection
// in the highlight colours and the caret, while it is in the shown half of its blink, as a line at
// its end.
void TEdit::Paint() {
    TCanvas* window = Canvas();
    window->SetFont(Font());
    const bool focused = Focused();
    controls::PaintBuffered(window, Width(), Height(), [&](TCanvas* c) {
        const TRect all(0, 0, Width(), Height());
        c->Brush()->SetColor(Enabled() ? Color() : clBtnFace);
        c->FillRect(all);
        const std::string shown = Shown();
        const int lineHeight = c->TextHeight("Wg");
        const int x = TextLeft(borderStyle_) - scroll_, y = (Height() - lineHeight) / 2;
        auto widthTo = [&](int textOffset) {
            return c->TextWidth(shown.substr(0, static_cast<std::size_t>(ShownOffset(textOffset))));
        };
        c->Brush()->SetStyle(bsClear);
        c->Font()->SetColor(Enabled() ? Font()->Color() : clGrayText);
        c->TextOut(x, y, shown);
        if (focused && SelLength() > 0) {
            const int from = ShownOffset(SelStart()), to = ShownOffset(SelStart() + SelLength());
            const int x0 = x + widthTo(SelStart()), x1 = x + widthTo(SelStart() + SelLength());
            c->Brush()->SetStyle(bsSolid);
            c->Brush()->SetColor(clHighlight);
            c->FillRect(TRect(x0, y, x1, y + lineHeight));
            c->Brush()->SetStyle(bsClear);
            c->Font()->SetColor(clHighlightText);
            c->TextOut(x0, y, shown.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
        }
        if (focused && caretShown_) {
            c->Brush()->SetStyle(bsSolid);
            c->Brush()->SetColor(clWindowText);
            const int cx = x + widthTo(caret_);
            c->FillRect(TRect(cx, y, cx + 1, y + lineHeight));
        }
        // The edge last: it covers text scrolled past either side.
        TRect edge = all;
        if (borderStyle_ == bsSingle) {
            controls::DrawSunkenEdge(c, edge);
        }
    });
}

}  // namespace vcl
