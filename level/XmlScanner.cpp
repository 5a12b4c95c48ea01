#include "XmlScanner.h"

#include <algorithm>
#include <cstring>

namespace {
// Character classes by table: the scanner asks for every byte of the file.
struct CharClasses {
    bool blank[256] = {};
    bool name[256] = {};
    constexpr CharClasses() {
        for (int c = 0; c < 256; ++c) {
            blank[c] = c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
            name[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '_';
        }
    }
};
constexpr CharClasses kClasses;

bool isBlank(char c) { return kClasses.blank[static_cast<unsigned char>(c)]; }
bool isNameChar(char c) { return kClasses.name[static_cast<unsigned char>(c)]; }
}  // namespace

void XmlScanner::start(FILE* file, const char* text, size_t textLength) {
    file_ = file;
    text_ = text;
    textLeft_ = text ? textLength : 0;
    pos_ = end_ = 0;
    eof_ = false;
    state_ = INITIAL;
    line_ = 1;
    tokenBegin_ = nullptr;
    tokenLength_ = 0;
    error_ = nullptr;
}

size_t XmlScanner::ensure(size_t n) {
    size_t avail = end_ - pos_;
    if (avail >= n || eof_) return avail;
    if (pos_ > 0) {
        memmove(buffer_, buffer_ + pos_, avail);
        pos_ = 0;
        end_ = avail;
    }
    while (end_ < n && !eof_) {
        size_t space = kBufferSize - end_;
        if (space == 0) break;  // the buffer does not grow
        size_t want = std::min(space, kChunkSize);
        size_t got = 0;
        if (file_) {
            got = fread(buffer_ + end_, 1, want, file_);
            if (got == 0) {
                if (ferror(file_)) error_ = "read error";
                eof_ = true;
            }
        } else {
            got = std::min(want, textLeft_);
            memcpy(buffer_ + end_, text_, got);
            text_ += got;
            textLeft_ -= got;
            if (got == 0) eof_ = true;
        }
        end_ += got;
    }
    return end_ - pos_;
}

template <class Pred>
size_t XmlScanner::run(size_t from, Pred member) {
    size_t i = from;
    for (;;) {
        const char* const begin = buffer_ + pos_;
        const char* const end = buffer_ + end_;
        const char* p = begin + i;
        while (p < end && member(*p)) ++p;
        i = size_t(p - begin);
        if (p < end) return i;
        size_t avail = ensure(i + 1);
        if (error_) return 0;
        if (avail > i) continue;
        if (eof_) return i;
        error_ = "token too long";
        return 0;
    }
}

XmlToken XmlScanner::token(XmlToken t, size_t length) {
    tokenBegin_ = buffer_ + pos_;
    tokenLength_ = length;
    pos_ += length;
    return t;
}

XmlToken XmlScanner::fail(const char* message) {
    if (!error_) error_ = message;
    return TOK_ERROR;
}

void XmlScanner::echo(size_t length) {
    fwrite(buffer_ + pos_, 1, length, stdout);
    pos_ += length;
}

XmlToken XmlScanner::next() {
    // ensure() without the call when the bytes are already in the buffer.
    const auto have = [this](size_t n) {
        const size_t avail = end_ - pos_;
        return avail >= n ? avail : ensure(n);
    };
    for (;;) {
        if (error_) return TOK_ERROR;
        size_t avail = have(1);
        if (error_) return TOK_ERROR;
        if (avail == 0) return TOK_END;
        const char c = buffer_[pos_];
        if (c == '\n' && state_ != QUOTED) {
            ++line_;
            ++pos_;
            continue;
        }
        switch (state_) {
            case INITIAL: {
                if (c == '<') {
                    size_t a = have(8);
                    if (error_) return TOK_ERROR;
                    if (a >= 4 && memcmp(buffer_ + pos_, "<!--", 4) == 0) {
                        pos_ += 4;
                        state_ = COMMENT;
                        continue;
                    }
                    if (a >= 8 && memcmp(buffer_ + pos_, "<[CDATA[", 8) == 0) {
                        state_ = CDATA;
                        return token(TOK_CDATA_BEGIN, 8);
                    }
                    state_ = TAG;
                    return token(TOK_LESS, 1);
                }
                // Character data up to the next '<' or line break; a run of
                // blanks alone is skipped.
                size_t n = run(0, [](char ch) { return ch != '<' && ch != '\n'; });
                if (error_) return TOK_ERROR;
                const char* p = buffer_ + pos_;
                if (std::all_of(p, p + n, isBlank)) {
                    pos_ += n;
                    continue;
                }
                return token(TOK_TEXT, n);
            }
            case TAG:
                switch (c) {
                    case '?': return token(TOK_QUESTION, 1);
                    case '!': return token(TOK_EXCLAMATION, 1);
                    case '/': return token(TOK_SLASH, 1);
                    case '=': return token(TOK_EQUALS, 1);
                    case '"': state_ = QUOTED; return token(TOK_QUOTE, 1);
                    case '>': state_ = INITIAL; return token(TOK_GREATER, 1);
                    default: break;
                }
                if (isNameChar(c)) {
                    size_t n = run(0, isNameChar);
                    if (error_) return TOK_ERROR;
                    return token(TOK_NAME, n);
                }
                if (isBlank(c)) {
                    size_t k = pos_ + 1;  // the whole run of blanks in the buffer
                    while (k < end_ && isBlank(buffer_[k])) ++k;
                    pos_ = k;
                    continue;
                }
                echo(1);  // a character that has no place inside a tag
                continue;
            case QUOTED: {
                if (c == '"') {
                    state_ = TAG;
                    return token(TOK_QUOTE, 1);
                }
                size_t n = run(0, [](char ch) { return ch != '"'; });
                if (error_) return TOK_ERROR;
                // A line break standing alone before the closing quote is
                // counted and dropped; inside a longer value it is kept and
                // not counted.
                if (n == 1 && c == '\n') {
                    ++line_;
                    ++pos_;
                    continue;
                }
                return token(TOK_TEXT, n);
            }
            case COMMENT: {
                if (c != '-') {
                    size_t n = run(0, [](char ch) { return ch != '-' && ch != '\n'; });
                    if (error_) return TOK_ERROR;
                    pos_ += n;
                    continue;
                }
                size_t a = have(3);
                if (error_) return TOK_ERROR;
                const int c1 = a > 1 ? static_cast<unsigned char>(buffer_[pos_ + 1]) : EOF;
                const int c2 = a > 2 ? static_cast<unsigned char>(buffer_[pos_ + 2]) : EOF;
                if (c1 == EOF || c1 == '\n') {
                    echo(1);
                } else if (c1 != '-') {
                    size_t n = run(1, [](char ch) { return ch != '-' && ch != '\n'; });
                    if (error_) return TOK_ERROR;
                    pos_ += n;
                } else if (c2 == '>') {
                    pos_ += 3;
                    state_ = INITIAL;
                } else if (c2 == '\n') {
                    echo(2);
                } else if (c2 == EOF) {
                    echo(1);
                } else {
                    // "--" swallows everything up to the next '>' or line break
                    size_t n = run(2, [](char ch) { return ch != '>' && ch != '\n'; });
                    if (error_) return TOK_ERROR;
                    pos_ += n;
                }
                continue;
            }
            case CDATA: {
                if (c != ']') {
                    size_t n = run(0, [](char ch) { return ch != ']' && ch != '\n'; });
                    if (error_) return TOK_ERROR;
                    return token(TOK_CDATA_TEXT, n);
                }
                size_t a = have(3);
                if (error_) return TOK_ERROR;
                const int c1 = a > 1 ? static_cast<unsigned char>(buffer_[pos_ + 1]) : EOF;
                const int c2 = a > 2 ? static_cast<unsigned char>(buffer_[pos_ + 2]) : EOF;
                if (c1 == EOF || c1 == '\n') {
                    echo(1);
                } else if (c1 != ']') {
                    // text after a single ']' is dropped
                    size_t n = run(1, [](char ch) { return ch != ']' && ch != '\n'; });
                    if (error_) return TOK_ERROR;
                    pos_ += n;
                } else if (c2 == '>') {
                    state_ = INITIAL;
                    return token(TOK_CDATA_END, 3);
                } else if (c2 == EOF || c2 == '\n') {
                    echo(1);
                } else {
                    size_t n = run(2, [](char ch) { return ch != '>' && ch != '\n'; });
                    if (error_) return TOK_ERROR;
                    pos_ += n;
                }
                continue;
            }
        }
    }
}
