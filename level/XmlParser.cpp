#include "XmlParser.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <tuple>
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
    void storeAttributes(XmlElement& element);
    bool fail() { return tok_ == TOK_ERROR ? scanError() : syntaxError(); }

    XmlToken tok_ = TOK_END;
    int depth_ = 1;
    bool inText_ = false;
    bool reported_ = false;
    std::vector<XmlElement> open_;
    std::unique_ptr<XmlElement> root_;

    // The attributes of the start tag being read: names and values copied
    // out of the scanner's buffer into tagText_, stored into the element
    // when the tag is complete.
    struct PendingAttribute {
        size_t name, nameLength, value, valueLength;  // offsets into tagText_
    };
    std::vector<char> tagText_;
    size_t tagLength_ = 0;
    std::vector<PendingAttribute> pending_;
    // Copies the current token's text to tagText_; returns its offset.
    size_t keepToken() {
        const size_t at = tagLength_, n = scanner.tokenLength();
        if (at + n > tagText_.size()) tagText_.resize(std::max(2 * tagText_.size(), at + n + 256));
        if (n) memcpy(tagText_.data() + at, scanner.tokenText(), n);
        tagLength_ += n;
        return at;
    }
    std::vector<unsigned> order_;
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
    tagLength_ = 0;
    pending_.clear();
    while (tok_ == TOK_NAME) {
        PendingAttribute a{0, scanner.tokenLength(), 0, 0};
        a.name = keepToken();
        if (!shift() || !advance()) return fail();
        int entries = 1;
        if (tok_ == TOK_EQUALS) {
            if (!shift() || !advance() || !expect(TOK_QUOTE)) return fail();
            entries = 3;
            if (tok_ == TOK_TEXT) {
                a.valueLength = scanner.tokenLength();
                a.value = keepToken();
                if (!shift() || !advance()) return fail();
                ++entries;
            }
            if (!expect(TOK_QUOTE)) return fail();
            ++entries;
        }
        depth_ -= entries;  // attribute reduced, then appended to attributes
        pending_.push_back(a);
    }
    storeAttributes(element);
    if (tok_ == TOK_SLASH) {
        if (!shift() || !advance() || !expect(TOK_GREATER)) return fail();
        depth_ -= 4;
        return closeElement();
    }
    if (!expect(TOK_GREATER)) return fail();
    inText_ = false;
    return shift();  // empty content
}

// Stores the start tag's attributes sorted by name, a later attribute of the
// same name replacing the earlier one: the map that XmlElement::setAttribute
// builds one by one, built here in one pass (setAttribute's insertions cost
// O(n^2) for a tag with very many attributes).
void Parser::storeAttributes(XmlElement& element) {
    const size_t n = pending_.size();
    if (n == 0) return;
    const char* text = tagText_.data();
    auto name = [&](unsigned i) {
        return std::string_view(text + pending_[i].name, pending_[i].nameLength);
    };
    auto before = [&](unsigned a, unsigned b) {
        // Names are short: compare in place rather than through memcmp.
        const PendingAttribute& x = pending_[a];
        const PendingAttribute& y = pending_[b];
        const unsigned char* p = reinterpret_cast<const unsigned char*>(text + x.name);
        const unsigned char* q = reinterpret_cast<const unsigned char*>(text + y.name);
        const size_t common = std::min(x.nameLength, y.nameLength);
        for (size_t i = 0; i < common; ++i)
            if (p[i] != q[i]) return p[i] < q[i];
        return x.nameLength < y.nameLength;
    };
    order_.resize(n);
    for (unsigned i = 0; i < n; ++i) order_[i] = i;
    if (n <= 32) {
        // Stable insertion sort: an attribute moves only past greater names.
        for (size_t i = 1; i < n; ++i) {
            const unsigned current = order_[i];
            size_t j = i;
            for (; j > 0 && before(current, order_[j - 1]); --j) order_[j] = order_[j - 1];
            order_[j] = current;
        }
    } else {
        std::stable_sort(order_.begin(), order_.end(), before);
    }
    element.attributes.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        if (i + 1 < n && name(order_[i]) == name(order_[i + 1])) continue;  // the later one wins
        const PendingAttribute& a = pending_[order_[i]];
        element.attributes.emplace_back(std::piecewise_construct,
                                        std::forward_as_tuple(text + a.name, a.nameLength),
                                        std::forward_as_tuple(text + a.value, a.valueLength));
    }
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
