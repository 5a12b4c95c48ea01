#pragma once

#include <cstdio>
#include <string>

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

// Scanner for level files with five states. Input is read in chunks of at
// most 8192 bytes into a fixed buffer of 16384 bytes; a token must fit into
// the buffer.
class XmlScanner {
public:
    static constexpr size_t kBufferSize = 16384;
    static constexpr size_t kChunkSize = 8192;

    // Starts afresh on `file` (or on `text` when file is null): empty buffer,
    // state INITIAL, line counter 1.
    void start(FILE* file, const char* text = nullptr, size_t textLength = 0);
    XmlToken next();

    int line() const { return line_; }
    // The text of the last NAME, TEXT or CDATA_TEXT token.
    const char* tokenText() const { return tokenBegin_; }
    size_t tokenLength() const { return tokenLength_; }
    const char* error() const { return error_; }

private:
    enum State { INITIAL, TAG, QUOTED, COMMENT, CDATA };

    // Makes at least `n` bytes available from pos_ unless the input ends
    // first; returns the number available. May move the buffer contents.
    size_t ensure(size_t n);
    // Length of the run starting `from` bytes after pos_ of bytes for which
    // `member` holds, extending the buffer as needed; 0 on error_.
    template <class Pred>
    size_t run(size_t from, Pred member);
    XmlToken token(XmlToken t, size_t length);
    XmlToken fail(const char* message);
    void echo(size_t length);

    FILE* file_ = nullptr;
    const char* text_ = nullptr;  // in-memory input, when not reading a file
    size_t textLeft_ = 0;
    char buffer_[kBufferSize];
    size_t pos_ = 0, end_ = 0;
    bool eof_ = true;
    State state_ = INITIAL;
    int line_ = 1;
    const char* tokenBegin_ = nullptr;
    size_t tokenLength_ = 0;
    const char* error_ = nullptr;
};
