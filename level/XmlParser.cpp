#include "XmlParser.h"

#include <cstdio>
#include <vector>

#include "XmlScanner.h"

namespace {

// The scanner's state lives for the whole program; each parse restarts it.
XmlScanner scanner;

// The parse stacks may grow to this many entries.
constexpr int kMaxStack = 10000;

// A deterministic parser for the level grammar
//   document   -> element | declaration doctype element
//   element    -> '<' NAME attributes '/' '>'
//               | '<' NAME attributes '>' content '<' '/' NAME '>'
//   attributes -> ε | attributes attribute
//   attribute  -> NAME | NAME '=' '"' '"' | NAME '=' '"' TEXT '"'
//   content    -> ε | content element | content text
//   text       -> piece | text piece;  piece -> TEXT | CDATA_BEGIN CDATA_TEXT CDATA_END
// Open elements are kept on an explicit stack, so nesting depth costs no
// recursion. `depth_` follows the number of entries a shift-reduce parser of
// this grammar holds, which bounds how deeply documents may nest.
class Parser {
public:
    std::unique_ptr<XmlElement> parse();

private:
    enum class Status { Ok, Failed };

    bool advance() {
        tok_ = scanner.next();
        return tok_ != TOK_ERROR;
    }
    bool shift(int entries = 1);
    bool expect(XmlToken t) { return tok_ == t && shift() && advance(); }
    bool syntaxError() { return report("parse error"); }
    bool report(const char* message) {
        if (!reported_) fprintf(stderr, "%s at line %d\n", message, scanner.line());
        reported_ = true;
        return false;
    }
    bool scanError() { return report(scanner.error()); }
    std::string tokenString() const {
        return std::string(scanner.tokenText(), scanner.tokenLength());
    }
    bool elementTail();  // after '<' NAME: attributes and the rest of the tag
    bool content();      // content of the innermost open element up to its end tag
    bool closeElement();
    bool fail() { return tok_ == TOK_ERROR ? scanError() : syntaxError(); }

    XmlToken tok_ = TOK_END;
    int depth_ = 1;
    bool inText_ = false;
    bool reported_ = false;
    std::vector<XmlElement> open_;
    std::unique_ptr<XmlElement> root_;
};

bool Parser::shift(int entries) {
    if (depth_ + entries > kMaxStack) return report("parser stack overflow");
    depth_ += entries;
    return true;
}

std::unique_ptr<XmlElement> Parser::parse() {
    if (!advance()) return scanError(), nullptr;
    if (!expect(TOK_LESS)) return fail(), nullptr;
    if (tok_ == TOK_QUESTION) {
        // <?NAME NAME="TEXT"?> followed by <!NAME NAME NAME "TEXT">
        static const XmlToken declaration[] = {TOK_QUESTION, TOK_NAME,  TOK_NAME,     TOK_EQUALS,
                                               TOK_QUOTE,    TOK_TEXT,  TOK_QUOTE,    TOK_QUESTION,
                                               TOK_GREATER};
        static const XmlToken doctype[] = {TOK_LESS, TOK_EXCLAMATION, TOK_NAME, TOK_NAME, TOK_NAME,
                                           TOK_QUOTE, TOK_TEXT, TOK_QUOTE, TOK_GREATER};
        for (XmlToken t : declaration)
            if (!expect(t)) return fail(), nullptr;
        depth_ -= 9;
        for (XmlToken t : doctype)
            if (!expect(t)) return fail(), nullptr;
        depth_ -= 8;
        if (!expect(TOK_LESS)) return fail(), nullptr;
    }
    if (tok_ != TOK_NAME) return fail(), nullptr;
    if (!elementTail()) return nullptr;
    while (!open_.empty())
        if (!content()) return nullptr;
    if (tok_ != TOK_END) return fail(), nullptr;
    return std::move(root_);
}

bool Parser::elementTail() {
    open_.emplace_back();
    XmlElement& element = open_.back();
    element.name = tokenString();
    if (!shift() || !advance() || !shift()) return tok_ == TOK_ERROR ? scanError() : false;
    while (tok_ == TOK_NAME) {
        std::string name = tokenString();
        std::string value;
        if (!shift() || !advance()) return fail();
        int entries = 1;
        if (tok_ == TOK_EQUALS) {
            if (!shift() || !advance() || !expect(TOK_QUOTE)) return fail();
            entries = 3;
            if (tok_ == TOK_TEXT) {
                value = tokenString();
                if (!shift() || !advance()) return fail();
                ++entries;
            }
            if (!expect(TOK_QUOTE)) return fail();
            ++entries;
        }
        depth_ -= entries;  // attribute reduced, then appended to attributes
        element.setAttribute(std::move(name), std::move(value));
    }
    if (tok_ == TOK_SLASH) {
        if (!shift() || !advance() || !expect(TOK_GREATER)) return fail();
        depth_ -= 4;
        return closeElement();
    }
    if (!expect(TOK_GREATER)) return fail();
    inText_ = false;
    return shift();  // empty content
}

bool Parser::closeElement() {
    XmlElement done = std::move(open_.back());
    open_.pop_back();
    if (open_.empty()) {
        root_ = std::make_unique<XmlElement>(std::move(done));
    } else {
        open_.back().children.push_back(std::move(done));
        depth_ -= 1;  // content element -> content
        inText_ = false;
    }
    return true;
}

bool Parser::content() {
    for (;;) {
        if (tok_ == TOK_TEXT || tok_ == TOK_CDATA_BEGIN) {
            if (tok_ == TOK_TEXT) {
                open_.back().text.append(scanner.tokenText(), scanner.tokenLength());
                if (!shift() || !advance()) return fail();
            } else {
                if (!expect(TOK_CDATA_BEGIN) || tok_ != TOK_CDATA_TEXT) return fail();
                open_.back().text.append(scanner.tokenText(), scanner.tokenLength());
                if (!shift() || !advance() || !expect(TOK_CDATA_END)) return fail();
                depth_ -= 2;
            }
            if (inText_) depth_ -= 1;  // text piece -> text
            inText_ = true;
            continue;
        }
        if (tok_ != TOK_LESS) return fail();
        if (inText_) {
            depth_ -= 1;  // content text -> content
            inText_ = false;
        }
        if (!shift() || !advance()) return fail();
        if (tok_ == TOK_NAME) return elementTail();
        if (!expect(TOK_SLASH) || tok_ != TOK_NAME) return fail();
        const bool same = open_.back().name.compare(0, std::string::npos, scanner.tokenText(),
                                                    scanner.tokenLength()) == 0;
        if (!shift() || !advance() || !expect(TOK_GREATER)) return fail();
        depth_ -= 8;
        if (!same) return false;  // an end tag naming another element fails silently
        return closeElement();
    }
}

std::unique_ptr<XmlElement> runParser() {
    Parser parser;
    return parser.parse();
}

}  // namespace

std::unique_ptr<XmlElement> xmlParseFile(const char* path) {
    FILE* file = fopen(path, "r");
    if (!file) return nullptr;
    scanner.start(file);
    std::unique_ptr<XmlElement> root = runParser();
    fclose(file);
    return root;
}

std::unique_ptr<XmlElement> xmlParseText(const std::string& text) {
    scanner.start(nullptr, text.data(), text.size());
    return runParser();
}
