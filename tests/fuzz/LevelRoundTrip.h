#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct XmlElement;

// Runs one input through everything that reads level bytes and checks what
// must hold for any input, hostile or not:
//  - the in-memory and the file entry of the parser agree (both fail, or both
//    give the same element tree); `scratchFile` is overwritten for this;
//  - a tree that was read writes a text that parses again, and that text
//    read and written once more gives the same bytes.
// Returns an empty string when all holds, otherwise what went wrong.
std::string checkLevelBytes(const uint8_t* data, size_t size, const std::string& scratchFile);

// Where two element trees differ, or an empty string when they are equal.
std::string elementDifference(const XmlElement& a, const XmlElement& b);
