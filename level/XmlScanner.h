#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

struct XmlDiagnostic;

// Tokens the scanner hands to the parser.
enum XmlToken {
    TOK_END = 0,
    TOK_NAME,
    TOK_TEXT,
    TOK_CDATA_BEGIN,
    TOK_CDATA_TEXT,
    TOK_CDATA_END,
    TOK_LESS,
    TOK_SLASH,
    TOK_GREATER,
    TOK_QUOTE,
    TOK_QUESTION,
    TOK_EXCLAMATION,
    TOK_EQUALS,
    TOK_ERROR,  // token too long or read error; `error` says which
};

// Character classes by table: the scanner asks for every byte of the file.
struct XmlCharClasses {
    bool blank[256] = {};
    bool name[256] = {};
    constexpr XmlCharClasses() {
        for (int c = 0; c < 256; ++c) {
            blank[c] = c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
            name[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '_';
        }
    }
};
inline constexpr XmlCharClasses kXmlCharClasses{};

// Scanner for level files with five states, over bytes held in memory.
// A token, and a run of characters skipped inside a comment or a
// character-data section, must be shorter than kTokenLimit bytes (the size
// of the buffer the format was first read through). Characters without a
// place inside a tag or comment are handed on as echo diagnostics.
class XmlScanner {
public:
    static constexpr size_t kTokenLimit = 16384;

    // Starts on `size` bytes at `data`: state INITIAL, line counter 1.
    void start(const char* data, size_t size, std::vector<XmlDiagnostic>& diagnostics);
    // Makes the end of the bytes fail with `message` instead of ending the input.
    void failAtEnd(const char* message) { endError_ = message; }

    inline XmlToken next() __attribute__((always_inline));

    // After a NAME token inside a tag: when the bytes ahead are `= "value"`
    // (blanks and line breaks between the three allowed, the value an
    // ordinary token), takes them at once and gives the value; otherwise
    // takes nothing. The same tokens one by one are EQUALS QUOTE TEXT QUOTE.
    inline bool quickValue(const char*& value, size_t& length) __attribute__((always_inline));

    int line() const { return line_; }
    // The text of the last NAME, TEXT or CDATA_TEXT token.
    const char* tokenText() const { return tokenBegin_; }
    size_t tokenLength() const { return tokenLength_; }
    const char* error() const { return error_; }

private:
    enum State { INITIAL, TAG, QUOTED, COMMENT, CDATA };

    static bool isBlank(char c) { return kXmlCharClasses.blank[static_cast<unsigned char>(c)]; }
    static bool isNameChar(char c) { return kXmlCharClasses.name[static_cast<unsigned char>(c)]; }

    XmlToken token(XmlToken t, size_t length) {
        tokenBegin_ = p_;
        tokenLength_ = length;
        p_ += length;
        return t;
    }
    XmlToken fail(const char* message) {
        if (!error_) error_ = message;
        return TOK_ERROR;
    }
    XmlToken nextSlow();
    // The end of the run of name characters from q on: eight bytes at a time
    // while eight are left, each byte tested against the ranges 0-9, A-Z,
    // a-z and '_' in its own lane.
    const char* nameEnd(const char* q) const {
        constexpr uint64_t ones = 0x0101010101010101ull, high = 0x8080808080808080ull;
        for (; end_ - q >= 8; q += 8) {
            uint64_t v;
            memcpy(&v, q, 8);
            const uint64_t x = v & ~high;  // seven low bits; a set high bit is no name byte
            const auto inRange = [x](unsigned lo, unsigned hi) {
                return (x + ones * (0x80 - lo)) & ~(x + ones * (0x7F - hi));
            };
            const uint64_t underscore = ~((x ^ (ones * '_')) + ones * 0x7F);
            const uint64_t name =
                (inRange('0', '9') | inRange('A', 'Z') | inRange('a', 'z') | underscore) & ~v &
                high;
            const uint64_t other = ~name & high;
            if (other) return q + (__builtin_ctzll(other) >> 3);
        }
        while (q != end_ && isNameChar(*q)) ++q;
        return q;
    }
    // The first '"' from q on, or null. Values are short: the first sixteen
    // bytes are searched a word at a time.
    const char* findQuote(const char* q) const {
        for (int word = 0; word < 2 && end_ - q >= 8; ++word, q += 8) {
            uint64_t v;
            memcpy(&v, q, 8);
            v ^= 0x2222222222222222ull;  // '"' bytes become zero
            const uint64_t zero = (v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull;
            if (zero) return q + (__builtin_ctzll(zero) >> 3);
        }
        return static_cast<const char*>(memchr(q, '"', size_t(end_ - q)));
    }
    void echo(size_t length);

    const char* p_ = nullptr;
    const char* end_ = nullptr;
    State state_ = INITIAL;
    int line_ = 1;
    const char* tokenBegin_ = nullptr;
    size_t tokenLength_ = 0;
    const char* error_ = nullptr;
    const char* endError_ = nullptr;
    std::vector<XmlDiagnostic>* diagnostics_ = nullptr;
};

bool XmlScanner::quickValue(const char*& value, size_t& length) {
    const char* q = p_;
    int lines = 0;
    uint32_t head = 0;
    if (end_ - q > 4) memcpy(&head, q, 4);
    if (head == 0x22203D20u) {  // ' = "', as the writer writes it (little-endian bytes)
        q += 4;
    } else if (end_ - q > 2 && q[0] == '=' && q[1] == '"') {
        q += 2;
    } else {
        const auto space = [&] {
            for (; q != end_; ++q) {
                if (*q == '\n')
                    ++lines;
                else if (!isBlank(*q))
                    break;
            }
        };
        space();
        if (q == end_ || *q != '=') return false;
        ++q;
        space();
        if (q == end_ || *q != '"') return false;
        ++q;
    }
    const char* close = findQuote(q);
    if (!close) return false;
    const size_t n = size_t(close - q);
    if (n >= kTokenLimit || (n == 1 && *q == '\n')) return false;
    value = q;
    length = n;
    line_ += lines;
    p_ = close + 1;
    return true;
}

// Tokens inside a tag and quoted values are by far the most frequent: they
// are scanned here, everything else out of line.
XmlToken XmlScanner::next() {
    if (state_ == TAG) {
        for (;;) {
            if (p_ == end_) return nextSlow();
            const char c = *p_;
            if (c == '\n') {
                ++line_;
                ++p_;
                continue;
            }
            if (isBlank(c)) {
                ++p_;
                continue;
            }
            if (isNameChar(c)) {
                const char* q = nameEnd(p_ + 1);
                const size_t n = size_t(q - p_);
                if (n >= kTokenLimit) return fail("token too long");
                return token(TOK_NAME, n);
            }
            switch (c) {
                case '=':
                    return token(TOK_EQUALS, 1);
                case '"':
                    state_ = QUOTED;
                    return token(TOK_QUOTE, 1);
                case '>':
                    state_ = INITIAL;
                    return token(TOK_GREATER, 1);
                case '/':
                    return token(TOK_SLASH, 1);
                default:
                    return nextSlow();
            }
        }
    }
    if (state_ == QUOTED && p_ != end_) {
        if (*p_ == '"') {
            state_ = TAG;
            return token(TOK_QUOTE, 1);
        }
        const char* q = static_cast<const char*>(memchr(p_, '"', size_t(end_ - p_)));
        const size_t n = size_t((q ? q : end_) - p_);
        if (n >= kTokenLimit) return fail("token too long");
        // A line break standing alone before the closing quote is counted and
        // dropped; inside a longer value it is kept and not counted.
        if (n == 1 && *p_ == '\n') {
            ++line_;
            ++p_;
            if (p_ == end_) return nextSlow();
            state_ = TAG;
            return token(TOK_QUOTE, 1);
        }
        return token(TOK_TEXT, n);
    }
    return nextSlow();
}
