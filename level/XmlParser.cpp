#include "XmlParser.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "XmlScanner.h"

// ---------------------------------------------------------------------------
// The document's storage: the file's bytes, and blocks from which elements,
// attribute lists and joined texts are cut. Everything in the blocks is
// trivially destructible, so the blocks are freed at once.

XmlDocument::XmlDocument() = default;
XmlDocument::~XmlDocument() = default;

void* XmlDocument::allocate(size_t size, size_t alignment) {
    size_t pad = (alignment - reinterpret_cast<uintptr_t>(free_) % alignment) % alignment;
    if (!free_ || pad + size > freeSize_) {
        const size_t blockSize = std::max<size_t>(size + alignment, size_t(64) << 10);
        blocks_.push_back(std::unique_ptr<char[]>(new char[blockSize]));  // left uninitialised
        free_ = blocks_.back().get();
        freeSize_ = blockSize;
        pad = (alignment - reinterpret_cast<uintptr_t>(free_) % alignment) % alignment;
    }
    char* at = free_ + pad;
    free_ = at + size;
    freeSize_ -= pad + size;
    return at;
}

char* XmlDocument::reserve(size_t size, size_t alignment) {
    char* at = static_cast<char*>(allocate(size, alignment));
    free_ = at;  // given back until commit() takes what was used
    freeSize_ += size;
    return at;
}

namespace {
// The parse stacks may grow to this many entries.
constexpr int kMaxStack = 10000;
const char kEmptyValue[] = "";

uint64_t load8(const char* p) {
    uint64_t v;
    memcpy(&v, p, 8);
    return v;
}
// Eight ASCII bytes, all digits.
bool allDigits(uint64_t v) {
    return (((v + 0x4646464646464646ull) | (v - 0x3030303030303030ull)) & 0x8080808080808080ull) ==
           0;
}
// The number written by eight ASCII digits, the first in the lowest byte.
uint32_t eightDigits(uint64_t v) {
    v -= 0x3030303030303030ull;
    v = (v * 10) + (v >> 8);
    return uint32_t(((v & 0x000000FF000000FFull) * (100 + (1000000ull << 32)) +
                     ((v >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32))) >>
                    32);
}

// A value of `length` bytes in the writer's form, [-]digits.dddddd with one
// to eight digits before the point, read as (float)atof reads it. The eight
// bytes before the point must be readable. False for any other text, which
// is then read when asked for.
bool quickWriterFloat(const char* value, size_t length, float& out) {
    if (length < 8 || length > 16) return false;
    const char* point = value + length - 7;
    const bool negative = *value == '-';
    const size_t digits = size_t(point - value) - negative;
    if (*point != '.' || digits == 0 || digits > 8) return false;
    // Bytes before the first digit count as '0'.
    const uint64_t low = digits == 8 ? 0 : (uint64_t(1) << ((8 - digits) * 8)) - 1;
    const uint64_t whole = (load8(point - 8) & ~low) | (0x3030303030303030ull & low);
    // The digit before the point and the point itself count as '0' too.
    const uint64_t fraction = (load8(point - 1) & ~uint64_t(0xFFFF)) | 0x3030;
    if (!allDigits(whole) || !allDigits(fraction)) return false;
    const uint64_t m = uint64_t(eightDigits(whole)) * 1000000 + eightDigits(fraction);
    // m * 10^-6 is within three units in the last place of the double atof
    // gives; both round to the same float unless a float rounding boundary
    // lies that close, where the division decides.
    double d = double(m) * 1e-6;
    uint64_t bits;
    memcpy(&bits, &d, 8);
    const uint64_t tail = bits & 0x1FFFFFFF;
    if (tail - (0x10000000 - 8) <= 16) d = double(m) / 1e6;
    out = static_cast<float>(negative ? -d : d);
    return true;
}
}  // namespace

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
// this grammar holds (an empty `attributes` or `content` is pushed before the
// next token is read), which bounds how deeply documents may nest.
//
// Elements are built bottom-up: the children of every open element wait on
// one stack and move into the document as one block when their parent
// closes, so each element is copied once.
class XmlTreeBuilder {
public:
    XmlTreeBuilder(XmlDocument& document, std::vector<XmlDiagnostic>& diagnostics)
        : document_(document), diagnostics_(diagnostics) {
        children_.reserve(1024);
        std::string& bytes = document.bytes_;
        bufferBegin_ = bytes.data();
        scanner_.start(bytes.data(), bytes.size(), diagnostics);
    }
    // Parses `bytes`; `readFailed` makes their end a read error.
    static XmlParseResult run(std::string bytes, bool readFailed);

private:
    void failReading() { scanner_.failAtEnd("read error"); }
    bool parse();

    struct Open {
        XmlElement element;
        size_t firstChild;   // in children_
        std::string joined;  // the text when it has more than one piece
        bool textJoined = false;
    };

    bool advance() {
        tok_ = scanner_.next();
        return tok_ != TOK_ERROR;
    }
    bool shift() {
        if (depth_ + 1 > kMaxStack) return report("parser stack overflow");
        ++depth_;
        return true;
    }
    bool expect(XmlToken t) { return tok_ == t && shift() && advance(); }
    bool report(const char* message) {
        if (!reported_) {
            char text[96];
            snprintf(text, sizeof text, "%s at line %d", message, scanner_.line());
            diagnostics_.push_back({XmlDiagnostic::Message, scanner_.line(), text});
        }
        reported_ = true;
        return false;
    }
    bool fail() { return report(tok_ == TOK_ERROR ? scanner_.error() : "parse error"); }

    bool elementTail();  // after '<' NAME: attributes and the rest of the tag
    bool content();      // content of the innermost open element up to its end tag
    void storeAttributes(XmlElement& element);
    void appendText(const char* text, size_t length);
    void closeElement();

    template <class T>
    T* copyOut(const T* from, size_t n) {
        if (n == 0) return nullptr;
        T* to = static_cast<T*>(document_.allocate(n * sizeof(T), alignof(T)));
        memcpy(static_cast<void*>(to), from, n * sizeof(T));
        return to;
    }

    XmlDocument& document_;
    std::vector<XmlDiagnostic>& diagnostics_;
    XmlScanner scanner_;
    const char* bufferBegin_ = nullptr;
    XmlToken tok_ = TOK_END;
    int depth_ = 1;
    bool inText_ = false;
    bool reported_ = false;
    std::vector<Open> open_;
    size_t openCount_ = 0;  // open_ keeps its entries for reuse
    std::vector<XmlElement> children_;
    // The start tag's attributes, written straight into the document's free
    // space and taken once the tag is complete.
    XmlAttribute* attributes_ = nullptr;
    size_t attributeCount_ = 0;
    size_t attributeRoom_ = 0;
    void beginAttributes() {
        attributeRoom_ = 32;
        attributes_ = reinterpret_cast<XmlAttribute*>(
            document_.reserve(attributeRoom_ * sizeof(XmlAttribute), alignof(XmlAttribute)));
        attributeCount_ = 0;
    }
    XmlAttribute& addAttribute(std::string_view name, std::string_view value) {
        if (attributeCount_ == attributeRoom_) {
            // A new block is started for twice the room; what was written moves there.
            const XmlAttribute* written = attributes_;
            attributeRoom_ *= 2;
            attributes_ = reinterpret_cast<XmlAttribute*>(
                document_.reserve(attributeRoom_ * sizeof(XmlAttribute), alignof(XmlAttribute)));
            if (attributes_ != written)
                memmove(static_cast<void*>(attributes_), written,
                        attributeCount_ * sizeof(XmlAttribute));
        }
        return *new (&attributes_[attributeCount_++]) XmlAttribute(name, value);
    }
    std::vector<unsigned> order_;
    std::vector<char> dropped_;
};

bool XmlTreeBuilder::parse() {
    if (!advance() || !expect(TOK_LESS)) return fail();
    if (tok_ == TOK_QUESTION) {
        // <?NAME NAME="TEXT"?> followed by <!NAME NAME NAME "TEXT">
        static const XmlToken declaration[] = {TOK_QUESTION, TOK_NAME,     TOK_NAME,
                                               TOK_EQUALS,   TOK_QUOTE,    TOK_TEXT,
                                               TOK_QUOTE,    TOK_QUESTION, TOK_GREATER};
        static const XmlToken doctype[] = {TOK_LESS, TOK_EXCLAMATION, TOK_NAME,
                                           TOK_NAME, TOK_NAME,        TOK_QUOTE,
                                           TOK_TEXT, TOK_QUOTE,       TOK_GREATER};
        for (XmlToken t : declaration)
            if (!expect(t)) return fail();
        depth_ -= 9;
        for (XmlToken t : doctype)
            if (!expect(t)) return fail();
        depth_ -= 8;
        if (!expect(TOK_LESS)) return fail();
    }
    if (tok_ != TOK_NAME) return fail();
    if (!elementTail()) return false;
    while (openCount_ > 0)
        if (!content()) return false;
    if (tok_ != TOK_END) return fail();
    document_.root_ = copyOut(children_.data(), 1);
    return true;
}

bool XmlTreeBuilder::elementTail() {
    if (openCount_ == open_.size()) open_.emplace_back();
    Open& open = open_[openCount_++];
    open.element = XmlElement();
    open.element.name = std::string_view(scanner_.tokenText(), scanner_.tokenLength());
    open.element.line = scanner_.line();
    open.firstChild = children_.size();
    open.textJoined = false;
    // NAME, then the empty attribute list, then the next token.
    if (!shift() || !shift() || !advance()) return fail();
    beginAttributes();
    while (tok_ == TOK_NAME) {
        const std::string_view name(scanner_.tokenText(), scanner_.tokenLength());
        std::string_view value(kEmptyValue, 0);
        // NAME = " TEXT " taken at once: five entries pushed, then reduced.
        const char* quick;
        size_t length;
        if (depth_ + 5 <= kMaxStack && scanner_.quickValue(quick, length)) {
            float number = 0;
            bool numberKnown = false;
            if (length) {
                value = std::string_view(quick, length);
                const_cast<char*>(quick)[length] = '\0';  // the closing quote
                if (size_t(quick - bufferBegin_) + length >= 15)
                    numberKnown = quickWriterFloat(quick, length, number);
            }
            if (!advance()) return fail();
            XmlAttribute& a = addAttribute(name, value);
            if (numberKnown) a.setNumber(number);
            continue;
        }
        if (!shift() || !advance()) return fail();
        int entries = 1;
        if (tok_ == TOK_EQUALS) {
            if (!shift() || !advance() || !expect(TOK_QUOTE)) return fail();
            entries = 3;
            if (tok_ == TOK_TEXT) {
                value = std::string_view(scanner_.tokenText(), scanner_.tokenLength());
                if (!shift() || !advance()) return fail();
                ++entries;
            }
            if (tok_ != TOK_QUOTE) return fail();
            // The closing quote is behind the scanner: it ends the value as a C string.
            if (!value.empty()) const_cast<char*>(value.data())[value.size()] = '\0';
            if (!shift() || !advance()) return fail();
            ++entries;
        }
        depth_ -= entries;  // attribute reduced, then appended to attributes
        addAttribute(name, value);
    }
    storeAttributes(open.element);
    if (tok_ == TOK_SLASH) {
        if (!shift() || !advance() || !expect(TOK_GREATER)) return fail();
        depth_ -= 4;
        closeElement();
        return true;
    }
    // '>', then the empty content, then the next token.
    if (tok_ != TOK_GREATER || !shift() || !shift() || !advance()) return fail();
    inText_ = false;
    return true;
}

// Keeps the start tag's attributes in their order, each name once: of two
// attributes with the same name the later one stays.
void XmlTreeBuilder::storeAttributes(XmlElement& element) {
    const size_t n = attributeCount_;
    if (n == 0) return;
    size_t kept = n;
    if (n <= 64) {
        // A name is compared only with the earlier names of the same hash.
        uint64_t seen[4] = {0, 0, 0, 0};
        uint64_t dropped = 0;
        unsigned char hashes[64];
        for (size_t i = 0; i < n; ++i) {
            const std::string_view name = attributes_[i].name();
            const size_t len = name.size();
            const unsigned h = (unsigned(len) * 31 + unsigned(name[0]) * 7 +
                                unsigned(name[len - 1]) * 131 + unsigned(name[len / 2]) * 17) &
                               255;
            hashes[i] = static_cast<unsigned char>(h);
            if ((seen[h >> 6] >> (h & 63)) & 1) {
                for (size_t j = 0; j < i; ++j)
                    if (hashes[j] == h && !((dropped >> j) & 1) && attributes_[j].name() == name) {
                        dropped |= uint64_t(1) << j;  // replaced
                        --kept;
                        break;
                    }
            }
            seen[h >> 6] |= uint64_t(1) << (h & 63);
        }
        if (kept != n) {
            size_t to = 0;
            for (size_t i = 0; i < n; ++i)
                if (!((dropped >> i) & 1)) attributes_[to++] = attributes_[i];
        }
    } else {
        // Many attributes: sort their positions by name (stable, so equal
        // names stay in order) and drop all but the last of each name.
        order_.resize(n);
        for (unsigned i = 0; i < n; ++i) order_[i] = i;
        std::stable_sort(order_.begin(), order_.end(), [&](unsigned a, unsigned b) {
            return attributes_[a].name() < attributes_[b].name();
        });
        dropped_.assign(n, false);
        for (size_t i = 0; i + 1 < n; ++i)
            if (attributes_[order_[i]].name() == attributes_[order_[i + 1]].name()) {
                dropped_[order_[i]] = true;
                --kept;
            }
        size_t to = 0;
        for (size_t i = 0; i < n; ++i)
            if (!dropped_[i]) attributes_[to++] = attributes_[i];
    }
    element.attributes = XmlRange<XmlAttribute>(attributes_, kept);
    document_.commit(kept * sizeof(XmlAttribute));
}

void XmlTreeBuilder::appendText(const char* text, size_t length) {
    Open& open = open_[openCount_ - 1];
    XmlElement& e = open.element;
    if (!open.textJoined && e.text.empty()) {
        e.text = std::string_view(text, length);
        return;
    }
    if (!open.textJoined) {
        open.joined.assign(e.text.data(), e.text.size());
        open.textJoined = true;
    }
    open.joined.append(text, length);
}

void XmlTreeBuilder::closeElement() {
    Open& open = open_[--openCount_];
    XmlElement& e = open.element;
    const size_t count = children_.size() - open.firstChild;
    e.children = XmlRange<XmlElement>(copyOut(children_.data() + open.firstChild, count), count);
    children_.resize(open.firstChild);
    if (open.textJoined) {
        char* text = copyOut(open.joined.c_str(), open.joined.size() + 1);
        e.text = std::string_view(text, open.joined.size());
        open.joined.clear();
    }
    children_.push_back(e);
    if (openCount_ > 0) {
        depth_ -= 1;  // content element -> content
        inText_ = false;
    }
}

bool XmlTreeBuilder::content() {
    for (;;) {
        if (tok_ == TOK_TEXT) {
            appendText(scanner_.tokenText(), scanner_.tokenLength());
            if (!shift() || !advance()) return fail();
        } else if (tok_ == TOK_CDATA_BEGIN) {
            if (!expect(TOK_CDATA_BEGIN) || tok_ != TOK_CDATA_TEXT) return fail();
            appendText(scanner_.tokenText(), scanner_.tokenLength());
            if (!shift() || !advance() || !expect(TOK_CDATA_END)) return fail();
            depth_ -= 2;
        } else {
            break;
        }
        if (inText_) depth_ -= 1;  // text piece -> text
        inText_ = true;
    }
    if (tok_ != TOK_LESS) return fail();
    if (inText_) {
        depth_ -= 1;  // content text -> content
        inText_ = false;
    }
    if (!shift() || !advance()) return fail();
    if (tok_ == TOK_NAME) return elementTail();
    if (!expect(TOK_SLASH) || tok_ != TOK_NAME) return fail();
    const std::string_view endName(scanner_.tokenText(), scanner_.tokenLength());
    const std::string_view openName = open_[openCount_ - 1].element.name;
    const bool same = openName == endName;
    const int endLine = scanner_.line();
    // The token's text is the scanner's: kept before it moves on.
    const std::string mismatch = same ? std::string()
                                      : "line " + std::to_string(endLine) + ": end tag </" +
                                            std::string(endName.substr(0, 200)) +
                                            "> does not match <" +
                                            std::string(openName.substr(0, 200)) + ">";
    if (!shift() || !advance() || tok_ != TOK_GREATER || !shift()) return fail();
    // An end tag naming another element ends the parse; nothing after it is read.
    if (!same) {
        if (!reported_) diagnostics_.push_back({XmlDiagnostic::Message, endLine, mismatch});
        reported_ = true;
        return false;
    }
    depth_ -= 8;
    closeElement();
    return advance() || fail();
}

// ---------------------------------------------------------------------------

XmlParseResult XmlTreeBuilder::run(std::string bytes, bool readFailed) {
    XmlParseResult result;
    auto document = std::make_unique<XmlDocument>();
    document->bytes_ = std::move(bytes);
    XmlTreeBuilder builder(*document, result.diagnostics);
    if (readFailed) builder.failReading();
    if (builder.parse()) result.document = std::move(document);
    return result;
}

XmlParseResult xmlParseFile(const char* path) {
    FILE* file = fopen(path, "rb");
    if (!file) {
        XmlParseResult result;
        result.opened = false;
        result.openError = strerror(errno);
        return result;
    }
    std::string bytes;
    struct stat info;
    if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        bytes.reserve(size_t(info.st_size));
    char chunk[1 << 16];
    bool readFailed = false;
    for (;;) {
        const size_t got = fread(chunk, 1, sizeof chunk, file);
        bytes.append(chunk, got);
        if (got < sizeof chunk) {
            readFailed = ferror(file) != 0;
            break;
        }
    }
    fclose(file);
    return XmlTreeBuilder::run(std::move(bytes), readFailed);
}

XmlParseResult xmlParseText(std::string_view text) {
    return XmlTreeBuilder::run(std::string(text), false);
}

void printDiagnostics(const std::vector<XmlDiagnostic>& diagnostics) {
    for (const XmlDiagnostic& d : diagnostics) {
        if (d.kind == XmlDiagnostic::Echo) {
            fwrite(d.text.data(), 1, d.text.size(), stdout);
        } else if (d.kind == XmlDiagnostic::Notice) {
            printf("%s\n", d.text.c_str());
        } else {
            fflush(stdout);
            fprintf(stderr, "%s\n", d.text.c_str());
        }
    }
    fflush(stdout);
}
