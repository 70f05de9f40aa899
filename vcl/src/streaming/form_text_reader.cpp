// The text form encoding read into a tree.
#include <algorithm>
#include <limits>

#include "streaming/form_names.hpp"
#include "streaming/form_numbers.hpp"
#include "streaming/form_text_lexer.hpp"
#include "vcl/FormTree.hpp"

namespace vcl {

namespace {

using streaming::TextLexer;
using streaming::TextToken;

// Recursive descent over the lexer's one token of look-ahead. Each Read method is entered with the
// first token of its construct current and leaves the token after the construct current; a new
// method must do the same or its caller will misread what follows. Errors throw, so no partial
// tree is returned.
class TextFormReader {
public:
    explicit TextFormReader(std::string_view text) : lex_(text) {}

    FormObject ReadRoot() {
        FormObject root = ReadObject(1);
        // Text after the root's 'end', such as a second object, is refused.
        if (Tok().kind != TextToken::End) lex_.Expected("end of file");
        return root;
    }

private:
    // The reference is to the lexer's own token, which Next overwrites. Anything needed later must
    // be copied before moving on.
    const TextToken& Tok() const { return lex_.Current(); }

    // Bounds the recursion, so deeply nested input ends in an error and not in an exhausted stack.
    // Objects, lists and collections share one count; sets and binary blocks do not nest and are
    // not counted.
    void CheckDepth(int depth) const {
        if (depth > kFormMaxNesting)
            lex_.Fail(Tok().line, "nesting deeper than " + std::to_string(kFormMaxNesting) + " levels");
    }

    bool AtObjectHeader() const {
        return Tok().IsKeyword("object") || Tok().IsKeyword("inherited") || Tok().IsKeyword("inline");
    }

    void ExpectSymbol(char c) {
        if (!Tok().IsSymbol(c)) lex_.Expected(std::string("'") + c + "'");
        lex_.Next();
    }

    std::int32_t ReadIndexModifier() {  // `[n]`, the current token being '['
        lex_.Next();
        if (Tok().kind != TextToken::Integer) lex_.Expected("integer");
        // The lexer accepts 64-bit integers, so the range is checked before narrowing.
        if (Tok().integer < std::numeric_limits<std::int32_t>::min() ||
            Tok().integer > std::numeric_limits<std::int32_t>::max())
            lex_.Fail(Tok().line, "index out of range");
        const auto n = static_cast<std::int32_t>(Tok().integer);
        lex_.Next();
        ExpectSymbol(']');
        return n;
    }

    // Order matters inside an object: header, properties, children, 'end'. A property placed after
    // a child is not accepted, because the property loop has finished by then and 'end' is
    // expected.
    FormObject ReadObject(int depth) {
        CheckDepth(depth);
        FormObject obj;
        if (Tok().IsKeyword("inherited")) obj.header = FormObjectHeader::Inherited;
        else if (Tok().IsKeyword("inline")) obj.header = FormObjectHeader::Inline;
        else if (!Tok().IsKeyword("object")) lex_.Expected("'object'");
        lex_.Next();

        if (Tok().kind != TextToken::Name) lex_.Expected("object name or class name");
        // Whether this is the object's name or its class is known only at the next token: "object
        // Button1: TButton" has both, "object TButton" has just the class. Text and line are kept
        // because Next replaces the token.
        std::string first = Tok().text;
        const int firstLine = Tok().line;
        lex_.Next();
        if (Tok().IsSymbol(':')) {
            // The lexer joins dotted parts into one name token, so the object name needs a check
            // of its own. The class name is taken as it was lexed.
            if (!streaming::IsName(first, false))
                lex_.Fail(firstLine, "object name expected but '" + first + "' found");
            obj.name = std::move(first);
            lex_.Next();
            if (Tok().kind != TextToken::Name) lex_.Expected("class name");
            obj.className = Tok().text;
            lex_.Next();
        } else {
            obj.className = std::move(first);
        }
        if (Tok().IsSymbol('[')) obj.childPosition = ReadIndexModifier();

        // Object keywords end the properties, so a nested 'object' or the closing 'end' is not
        // read as a property name.
        while (Tok().kind == TextToken::Name && !streaming::IsObjectKeyword(Tok().text))
            obj.properties.push_back(ReadProperty(depth));
        while (AtObjectHeader()) obj.children.push_back(ReadObject(depth + 1));
        if (!Tok().IsKeyword("end")) lex_.Expected("'end'");
        lex_.Next();
        return obj;
    }

    // The callers have already checked that a name is current. A property adds no nesting level;
    // only the list or collection in its value does.
    FormProperty ReadProperty(int depth) {
        FormProperty p;
        p.name = Tok().text;
        lex_.Next();
        ExpectSymbol('=');
        p.value = ReadValue(depth);
        return p;
    }

    // Single-token values are built in the switch and share the Next at the end. Bracketed values
    // return directly, because their readers have already consumed the closing bracket; falling
    // through would lose a token.
    FormValue ReadValue(int depth) {
        const TextToken& t = Tok();
        FormValue v;
        switch (t.kind) {
            case TextToken::Integer:
                // The digit count is stored in one byte, so it is capped: '$' followed by 300
                // zeros is kept as 255 digits.
                v = FormInteger{t.integer, static_cast<std::uint8_t>(std::min(t.hexDigits, 255))};
                break;
            case TextToken::Float:
                v = ReadFloat(t);
                break;
            case TextToken::String: {
                // A character above 255 decides first, whatever the length. Otherwise the count of
                // characters, not bytes, chooses: 255 still give String, 256 give LString.
                FormStringKind kind = t.wide ? FormStringKind::WString
                                      : t.characters <= 255 ? FormStringKind::String
                                                            : FormStringKind::LString;
                v = FormString{t.text, kind};
                break;
            }
            case TextToken::Name:
                // Catches a missing value: in "Left =" followed by 'end', the keyword would
                // otherwise be stored as an identifier.
                if (streaming::IsObjectKeyword(t.text)) lex_.Expected("value");
                if (t.IsKeyword("true")) v = FormBoolean{true};
                else if (t.IsKeyword("false")) v = FormBoolean{false};
                else if (t.IsKeyword("nil")) v = FormNil{};
                else v = FormIdent{t.text};
                break;
            case TextToken::Symbol:
                switch (t.symbol) {
                    case '[': return ReadSet();
                    case '(': return ReadList(depth + 1);
                    case '<': return ReadCollection(depth + 1);
                    case '{': return FormBinary{lex_.ReadHexBlock()};
                    default: lex_.Expected("value");
                }
            case TextToken::End:
                lex_.Expected("value");
        }
        lex_.Next();
        return v;
    }

    // The suffix selects both the parser and the resulting type: 1.5s is a single, 1.5c a currency
    // value scaled to 15000, 1.5d a date and a bare 1.5 extended. An empty result means overflow;
    // outOfRange then throws, so the dereferences below it are reached only with a value.
    FormValue ReadFloat(const TextToken& t) {
        const auto outOfRange = [&]() { lex_.Fail(t.line, "number " + t.text + " out of range"); };
        switch (t.floatSuffix) {
            case 's': {
                const auto f = streaming::ParseSingle(t.text);
                if (!f) outOfRange();
                return FormSingle{*f};
            }
            case 'c': {
                const auto c = streaming::ParseCurrency(t.text);
                if (!c) outOfRange();
                return FormCurrency{*c};
            }
            case 'd': {
                const auto d = streaming::ParseDouble(t.text);
                if (!d) outOfRange();
                return FormDate{*d};
            }
            default: {
                const auto e = streaming::ParseExtended(t.text);
                if (!e) outOfRange();
                return FormExtended{*e};
            }
        }
    }

    FormValue ReadSet() {
        FormSet set;
        lex_.Next();
        // The empty set is handled before the loop, which demands a member after each comma and so
        // refuses "[a,]".
        if (Tok().IsSymbol(']')) {
            lex_.Next();
            return set;
        }
        for (;;) {
            if (Tok().kind != TextToken::Name || !streaming::IsName(Tok().text, false))
                lex_.Expected("set member");
            set.members.push_back(Tok().text);
            lex_.Next();
            if (Tok().IsSymbol(']')) break;
            if (!Tok().IsSymbol(',')) lex_.Expected("',' or ']'");
            lex_.Next();
        }
        lex_.Next();
        return set;
    }

    // Values follow one another with blanks alone between them: "(1 2)" holds two. Strings stay
    // apart as well, since the lexer joins them only across a '+'.
    FormValue ReadList(int depth) {
        CheckDepth(depth);
        FormList list;
        lex_.Next();
        while (!Tok().IsSymbol(')')) {
            // A missing ')' shows as the object's 'end' (or the end of the file) in its place.
            if (Tok().kind == TextToken::End || (Tok().kind == TextToken::Name && streaming::IsObjectKeyword(Tok().text)))
                lex_.Expected("')'");
            // Passes this list's own depth; a list or collection inside it adds one more.
            list.values.push_back(ReadValue(depth));
        }
        lex_.Next();
        return list;
    }

    // Items carry no class or name, only an optional [n] and properties, each closed by its own
    // 'end'. The items of one collection share its depth.
    FormValue ReadCollection(int depth) {
        CheckDepth(depth);
        FormCollection collection;
        lex_.Next();
        while (!Tok().IsSymbol('>')) {
            if (!Tok().IsKeyword("item")) lex_.Expected("'item' or '>'");
            lex_.Next();
            FormCollectionItem item;
            if (Tok().IsSymbol('[')) item.order = ReadIndexModifier();
            while (Tok().kind == TextToken::Name && !streaming::IsObjectKeyword(Tok().text))
                item.properties.push_back(ReadProperty(depth));
            if (!Tok().IsKeyword("end")) lex_.Expected("'end'");
            lex_.Next();
            collection.items.push_back(std::move(item));
        }
        lex_.Next();
        return collection;
    }

    // All parsing state is here; the tree is built in return values.
    TextLexer lex_;
};

}  // namespace

// The reader lives for this one call, and the result owns its strings, so the input need not
// outlive it.
FormObject ParseFormText(std::string_view text) { return TextFormReader(text).ReadRoot(); }

}  // namespace vcl
