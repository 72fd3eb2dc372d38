#pragma once
// Helpers of the desktop host's tests: the shared scratch folder, file and log helpers,
// and the smallest image.

#include <string>

#include "support/log_capture.h"
#include "support/temp_folder.h"

using namespace gvtest;  // this folder's tests use the shared helpers unqualified

// The smallest valid PNG file: one transparent pixel.
inline const std::string& tinyPng() {
    static const std::string bytes(
        "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89"
        "\0\0\0\rIDATx\x9c\x63\0\x01\0\0\x05\0\x01\x0d\x0a\x2d\xb4\0\0\0\0IEND\xae\x42\x60\x82",
        67);
    return bytes;
}
