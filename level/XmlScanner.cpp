/*
 * Turns level text held in memory into tokens, with the current state deciding what a byte means:
 * '-' is plain text between tags but may end a comment. The inline next() and quickValue() in the
 * header handle common input inside tags and quotes; next() hands the rest to nextSlow(), which
 * works on the same position, state and line counter. Tokens are pointers into the caller's bytes,
 * so those bytes must outlive them. Characters with no place go to the diagnostics list and
 * scanning goes on, while an overlong run ends it with an error.
 */
#include "XmlScanner.h"

#include <algorithm>
#include <cstdio>

#include "XmlParser.h"

// Clears both error fields, so failAtEnd() has effect only when called after this. The diagnostics
// list is kept by address and must live as long as the scanning does.
void XmlScanner::start(const char* data, size_t size, std::vector<XmlDiagnostic>& diagnostics) {
    p_ = data;
    end_ = data + size;
    state_ = INITIAL;
    line_ = 1;
    tokenBegin_ = nullptr;
    tokenLength_ = 0;
    error_ = nullptr;
    endError_ = nullptr;
    diagnostics_ = &diagnostics;
}

// Reads from p_ before moving it, so `length` must not exceed the bytes left.
void XmlScanner::echo(size_t length) {
    std::vector<XmlDiagnostic>& d = *diagnostics_;
    // Characters echoed one after another on one line make one diagnostic.
    if (!d.empty() && d.back().kind == XmlDiagnostic::Echo && d.back().line == line_)
        d.back().text.append(p_, length);
    else
        d.push_back({XmlDiagnostic::Echo, line_, std::string(p_, length)});
    p_ += length;
}

XmlToken XmlScanner::nextSlow() {
    // The length of the run of bytes from p_ + from for which `member` holds,
    // counted from p_; a run as long as the token limit fails the scan.
    const auto run = [this](size_t from, auto member) -> size_t {
        const char* q = p_ + from;
        while (q != end_ && member(*q)) ++q;
        return size_t(q - p_);
    };
    // Both helpers include `from` in the result, and `from` must not lie beyond end_, or the test
    // against end_ would never stop the loop.
    const auto until = [this](size_t from, char a, char b) -> size_t {
        const char* q = p_ + from;
        while (q != end_ && *q != a && *q != b) ++q;
        return size_t(q - p_);
    };
    for (;;) {
        // An error is final: p_ is not moved again here and the first message stays.
        if (error_) return TOK_ERROR;
        const size_t avail = size_t(end_ - p_);
        if (avail == 0) return endError_ ? fail(endError_) : TOK_END;
        const char c = *p_;
        // Line breaks are counted here, which is why the runs below stop at '\n' instead of
        // passing it. Text over two lines thus comes as two tokens without the break.
        if (c == '\n' && state_ != QUOTED) {
            ++line_;
            ++p_;
            continue;
        }
        switch (state_) {
            case INITIAL: {
                if (c == '<') {
                    if (avail >= 4 && memcmp(p_, "<!--", 4) == 0) {
                        p_ += 4;
                        state_ = COMMENT;
                        continue;
                    }
                    if (avail >= 8 && memcmp(p_, "<[CDATA[", 8) == 0) {
                        state_ = CDATA;
                        return token(TOK_CDATA_BEGIN, 8);
                    }
                    state_ = TAG;
                    return token(TOK_LESS, 1);
                }
                // Character data up to the next '<' or line break; a run of
                // blanks alone is skipped.
                const size_t n = until(0, '<', '\n');
                // Tested before the blank check, so 16384 blanks in a row fail as well.
                if (n >= kTokenLimit) return fail("token too long");
                if (std::all_of(p_, p_ + n, isBlank)) {
                    p_ += n;
                    continue;
                }
                return token(TOK_TEXT, n);
            }
            case TAG:
                switch (c) {
                    case '?':
                        return token(TOK_QUESTION, 1);
                    case '!':
                        return token(TOK_EXCLAMATION, 1);
                    case '/':
                        return token(TOK_SLASH, 1);
                    case '=':
                        return token(TOK_EQUALS, 1);
                    case '"':
                        state_ = QUOTED;
                        return token(TOK_QUOTE, 1);
                    case '>':
                        state_ = INITIAL;
                        return token(TOK_GREATER, 1);
                    default:
                        break;
                }
                // Names and blanks are needed here too: in `<a #b>` next() passes '#' on, and
                // after its echo the loop goes straight on to `b`.
                if (isNameChar(c)) {
                    const size_t n = run(0, isNameChar);
                    if (n >= kTokenLimit) return fail("token too long");
                    return token(TOK_NAME, n);
                }
                if (isBlank(c)) {
                    p_ += run(0, isBlank);
                    continue;
                }
                echo(1);  // a character that has no place inside a tag
                continue;
            case QUOTED: {
                if (c == '"') {
                    state_ = TAG;
                    return token(TOK_QUOTE, 1);
                }
                const char* q = static_cast<const char*>(memchr(p_, '"', avail));
                // Without a closing quote the value takes all the bytes left.
                const size_t n = q ? size_t(q - p_) : avail;
                if (n >= kTokenLimit) return fail("token too long");
                if (n == 1 && c == '\n') {
                    ++line_;
                    ++p_;
                    continue;
                }
                return token(TOK_TEXT, n);
            }
            case COMMENT: {
                if (c != '-') {
                    const size_t n = until(0, '-', '\n');
                    if (n >= kTokenLimit) return fail("token too long");
                    p_ += n;
                    continue;
                }
                // The cast keeps a 0xFF byte at 255, apart from the negative EOF that marks a
                // missing byte.
                const int c1 = avail > 1 ? static_cast<unsigned char>(p_[1]) : EOF;
                const int c2 = avail > 2 ? static_cast<unsigned char>(p_[2]) : EOF;
                if (c1 == EOF || c1 == '\n') {
                    echo(1);
                } else if (c1 != '-') {
                    const size_t n = until(1, '-', '\n');
                    if (n >= kTokenLimit) return fail("token too long");
                    p_ += n;
                } else if (c2 == '>') {
                    p_ += 3;
                    state_ = INITIAL;
                } else if (c2 == '\n') {
                    echo(2);
                } else if (c2 == EOF) {
                    // Only the first dash goes now; the next round echoes the second, and echo()
                    // joins them into one "--".
                    echo(1);
                } else {
                    // "--" swallows everything up to the next '>' or line break
                    const size_t n = until(2, '>', '\n');
                    if (n >= kTokenLimit) return fail("token too long");
                    // The '>' stays unread and then counts as comment text, so "--->" leaves the
                    // comment open.
                    p_ += n;
                }
                continue;
            }
            case CDATA: {
                if (c != ']') {
                    const size_t n = until(0, ']', '\n');
                    if (n >= kTokenLimit) return fail("token too long");
                    return token(TOK_CDATA_TEXT, n);
                }
                const int c1 = avail > 1 ? static_cast<unsigned char>(p_[1]) : EOF;
                const int c2 = avail > 2 ? static_cast<unsigned char>(p_[2]) : EOF;
                if (c1 == EOF || c1 == '\n') {
                    echo(1);
                } else if (c1 != ']') {
                    // text after a single ']' is dropped
                    const size_t n = until(1, ']', '\n');
                    if (n >= kTokenLimit) return fail("token too long");
                    // For `a]b]]>` the tokens are the text `a` and the end marker; `]b` is skipped
                    // here.
                    p_ += n;
                } else if (c2 == '>') {
                    state_ = INITIAL;
                    return token(TOK_CDATA_END, 3);
                } else if (c2 == EOF || c2 == '\n') {
                    echo(1);
                } else {
                    const size_t n = until(2, '>', '\n');
                    if (n >= kTokenLimit) return fail("token too long");
                    // Here the '>' left behind starts the next text token: `]]x>y` gives `>y`.
                    p_ += n;
                }
                continue;
            }
        }
    }
}
