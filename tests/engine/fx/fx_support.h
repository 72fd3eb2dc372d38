/*
 * Builds the inputs that the tests feed to the engine. The values from real, integer and text are
 * paired with keys as Entry, plist wraps the pairs into one XML document, and AssetFolder puts the
 * result where the shared Files object looks for assets. An embedded texture runs through
 * solidPng, then gzip or zlibStream, then base64, and ends as a text value. The asset roots belong
 * to the whole process, so two AssetFolder objects must not be alive together.
 */
#pragma once
// Helpers of the label, bar and particle tests: a scratch asset folder, property lists
// written from key/value pairs, and the encodings an embedded texture goes through.

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "gfx/image.h"
#include "platform/files.h"
#include "support/temp_folder.h"

namespace fxtest {

// A fresh folder that is the only asset root while it lives.
class AssetFolder {
public:
    // folder_ is built before this body runs, so its path already exists as a value here. The list
    // of missing assets is cleared so that a test sees just its own failed lookups.
    AssetFolder() {
        engine::Files::shared().setAssetRoots({folder_.path()});
        engine::Files::shared().clearMissingAssets();
    }
    ~AssetFolder() {
        // The body runs before folder_ is destroyed, so the roots are dropped first. They become
        // empty; an earlier setting is not restored.
        engine::Files::shared().setAssetRoots({});
    }
    // A copy's destructor would clear the roots while the first object still needs them.
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    void write(const std::string& name, const std::string& bytes) const {
        // The temporary stream closes at the end of this statement, so the file is complete when
        // write returns.
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }
    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        write(name, std::string(bytes.begin(), bytes.end()));
    }
    void link(const std::string& name, const std::string& target) const {
        // The target comes first in create_symlink, and it need not exist for the link to be made.
        std::filesystem::create_symlink(target, folder_ / name);
    }
    const std::string& path() const { return folder_.path(); }

private:
    gvtest::TempFolder folder_;
};

// One <key> and its value element, written as XML ("<real>1</real>", "<true/>").
using Entry = std::pair<std::string, std::string>;

// std::to_string prints six decimals, so 0.25 becomes <real>0.250000</real>.
inline std::string real(double v) { return "<real>" + std::to_string(v) + "</real>"; }
inline std::string integer(long v) { return "<integer>" + std::to_string(v) + "</integer>"; }
// The text goes in unescaped, so it must not contain & or <.
inline std::string text(const std::string& v) { return "<string>" + v + "</string>"; }

inline std::string plist(const std::vector<Entry>& entries) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    // Order and duplicate keys are kept, and values go in raw, which lets a test pass broken
    // elements.
    for (const auto& [key, value] : entries) xml += "  <key>" + key + "</key>\n  " + value + "\n";
    return xml + "</dict>\n</plist>\n";
}

// Works on its own copy, so the caller's list is unchanged. A key already present is repeated at
// the end, not replaced.
inline std::vector<Entry> with(std::vector<Entry> entries, const Entry& extra) {
    entries.push_back(extra);
    return entries;
}

inline std::vector<std::uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

inline std::string base64(const std::vector<std::uint8_t>& data) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < data.size(); i += 3) {
        // Packs three bytes into 24 bits, with zero for bytes past the end. "M" is 0x4D, so n is
        // 0x4D0000, the first two groups are 19 and 16, and the result is "TQ==".
        const std::uint32_t n = (std::uint32_t{data[i]} << 16) | (i + 1 < data.size() ? std::uint32_t{data[i + 1]} << 8 : 0) |
                                (i + 2 < data.size() ? std::uint32_t{data[i + 2]} : 0);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += i + 1 < data.size() ? kAlphabet[(n >> 6) & 63] : '=';
        out += i + 2 < data.size() ? kAlphabet[n & 63] : '=';
    }
    return out;
}

// windowBits 15 + 16 writes a gzip member, 15 a zlib stream.
inline std::vector<std::uint8_t> deflateWith(const std::vector<std::uint8_t>& data, int windowBits) {
    z_stream zs{};
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // Sized for the worst case, so that one deflate call with Z_FINISH can write everything.
    std::vector<std::uint8_t> out(deflateBound(&zs, data.size()) + 32);
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    // Cuts the buffer down from the bound to the bytes really written.
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}
inline std::vector<std::uint8_t> gzip(const std::vector<std::uint8_t>& data) { return deflateWith(data, 15 + 16); }
inline std::vector<std::uint8_t> zlibStream(const std::vector<std::uint8_t>& data) { return deflateWith(data, 15); }

// A small opaque image in one colour, as PNG bytes.
inline std::vector<std::uint8_t> solidPng(int width, int height, engine::Color4B color) {
    engine::Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.set(x, y, color);
    return engine::encodePng(image);
}

}  // namespace fxtest
